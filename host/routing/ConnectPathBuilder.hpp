// The connect-path builder: merges route control points that lie within its tolerance of each
// other, so that separate paths become connected. The selection block built from it holds the
// control points to merge (UI::FW::ISelectionBinding); the tolerance is the bound value
// "tolerance" of the value block built from it (UI::FW::IBoundValues). Created through
// "Routing.RouteManager".
#pragma once

#include "journal/Builder.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

// The tolerance of a merge is no real value greater than 0.
inline constexpr int ROUTE_ERR_TOLERANCE_NOT_POSITIVE = 1525267;

namespace Velt {

class ConnectPathBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding, public UI::FW::IBoundValues {
public:
    // Starts with the host's length tolerance.
    explicit ConnectPathBuilder(tag_t part);
    const char* BuilderClassName() const override { return "ConnectPathBuilder"; }
    tag_t Part() const { return m_part; }
    double GetTolerance() const { return m_tolerance; }
    void SetTolerance(double tolerance) { m_tolerance = tolerance; }
    // The control points the bound selection block lists.
    std::vector<tag_t> GetControlPoints() const;

    void BindSelection(UICOMP_selection* block) override;
    // "tolerance": a double.
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Merges each group of picked control points within the tolerance into its first, then the
    // ends of each group of duplicate segments of the part into those of its first, deleting the
    // duplicates. A tolerance that is not positive answers 1 and changes nothing.
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    double m_tolerance;
    tag_t m_bound = NULL_TAG;
};

} // namespace Velt
