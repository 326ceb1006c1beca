// The connected-curves builder: a chain of wireframe curves joined end to end, made into routing
// segments when committed. The selection block built from it holds the picked curves
// (UI::FW::ISelectionBinding). Created through "Routing.RouteManager", driven through
// "Routing.ConnectedCurvesBuilder".
#pragma once

#include "journal/Builder.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <vector>

namespace Velt::Routing {

class ConnectedCurvesBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding {
public:
    explicit ConnectedCurvesBuilder(tag_t part) : m_part(part) {}
    const char* BuilderClassName() const override { return "ConnectedCurvesBuilder"; }
    tag_t Part() const { return m_part; }
    // The curves the bound selection block lists.
    std::vector<tag_t> GetCurves() const;
    // The wireframe curves of the part (lines, arcs, splines that are no segment) reached from
    // the picked curves through shared end points (within the host's length tolerance), the
    // picked ones first, in the order reached.
    std::vector<tag_t> ConnectedCurves() const;
    void BindSelection(UICOMP_selection* block) override;

protected:
    // A segment along each picked curve, between control points at its ends (one control point
    // where chain ends meet, an existing one of the part where one stands there). Nothing picked,
    // or a curve already carrying segments, answers 1 and changes nothing.
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    tag_t m_bound = NULL_TAG;
};

class ConnectedCurvesBuilderInterface : public JAM::JournalledInterface {
public:
    ConnectedCurvesBuilderInterface() : JAM::JournalledInterface("Routing.ConnectedCurvesBuilder") {}
    // The connected curves as an SM_alloc array the caller frees (null when none); a null
    // builder or output answers 1.
    int AskConnectedCurves(ConnectedCurvesBuilder* builder, int* count, tag_t** curves);
};

} // namespace Velt::Routing
