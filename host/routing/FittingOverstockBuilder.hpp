// Overstock on routing parts: the overstock-faces builder, which qualifies faces of a part to carry
// overstock, and the fitting-overstock builder, which lays overstock bodies over qualified routing
// parts (components) or faces of them, with its journalled interface
// "Routing.FittingOverstockBuilder".
//
// The fitting-overstock dialog's child blocks are built from the builder (UI::FW::ISubBuilders):
// "m_overstockSettings" from its path-stock builder (item kind overstock), every other block from
// the builder itself. Its selection blocks bind to it (UI::FW::ISelectionBinding) by their
// attribute: "m_routingParts" lists the routing parts, "m_faces" the faces (editing, each starts
// with what the edited overstock lies on), "m_firstPlane" and "m_secondPlane" the trim planes
// (editing: those the overstock kept, once loaded). It shows two values
// (UI::FW::IBoundValues): "type" (the application type 0-2; the dialog's type choice) and
// "faceTrimMethod" (0 "Trim Plane", 1 "Between Planes").
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/StockData.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <map>
#include <string>
#include <vector>

namespace Velt::Routing {

// Qualifies faces of a part to carry overstock: its commit adds the faces its "m_faces" block
// lists to the part's qualified faces.
class OverstockFacesBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding {
public:
    explicit OverstockFacesBuilder(tag_t part);
    const char* BuilderClassName() const override { return "OverstockFacesBuilder"; }
    tag_t Part() const { return m_part; }
    // The faces listed now.
    std::vector<tag_t> GetFaces() const;
    void BindSelection(UICOMP_selection* block) override;

protected:
    // Without faces: nothing to record, 0 for a part that already qualifies and
    // ROUTE_ERR_NO_OVERSTOCK_FACES for one that does not; Geom::BadObjectCode for a listed object
    // that is no face of the part, and nothing is recorded then.
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    tag_t m_faces = NULL_TAG;
};

class FittingOverstockBuilder : public JAX_BUILDER,
                                public UI::FW::ISubBuilders,
                                public UI::FW::IBoundValues,
                                public UI::FW::ISelectionBinding {
public:
    enum Type { EntirePart = 0, EntireFace = 1, PartialFace = 2 };
    enum TrimMethod { TrimPlane = 0, BetweenPlanes = 1 };

    // A builder of the part for a new overstock (edited null) or for the fitting overstock given,
    // whose type, trim method, faces and overstock it then holds.
    FittingOverstockBuilder(tag_t part, tag_t edited);
    ~FittingOverstockBuilder() override;
    const char* BuilderClassName() const override { return "FittingOverstockBuilder"; }

    tag_t Part() const { return m_part; }
    tag_t GetEditedOverstock() const { return m_edited; }
    int GetType() const { return m_type; }
    int GetTrimMethod() const { return m_trimMethod; }
    PathStockBuilder* GetOverstockSettings() const;
    // What the bound blocks list now.
    std::vector<tag_t> GetRoutingParts() const;
    std::vector<tag_t> GetFaces() const;
    // The trim planes loaded from the edited overstock (LoadPartialFaceData).
    const FittingOverstockTrim& GetTrim() const { return m_trim; }

    // How many base faces the overstock would lie on with these trim planes (null: none given);
    // partial faces need the first plane, and the second too between planes.
    int AskApplicationCount(tag_t firstPlane, tag_t secondPlane) const;
    // Bodies showing the overstock on those base faces: count and an SM_alloc array (null when
    // none) of bodies the builder keeps until its next preview or its end; message: why there
    // are none, or what is wrong with them (empty otherwise).
    void CreatePreviewBodies(tag_t firstPlane, tag_t secondPlane, int* count, tag_t** bodies,
                             UString* message);
    void DeletePreviewBodies();

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    void BindSelection(UICOMP_selection* block) override;

protected:
    // Lays (or, editing, lays again) one fitting overstock per component over its base faces;
    // the last one laid is the result. Refuses ROUTE_ERR_NO_STOCK_FOR_METHOD without an overstock,
    // ROUTE_ERR_OVERSTOCK_ON_NO_FACE without a base face, and raises ROUTE_ERR_OVERSTOCK_SELF_INTERSECTING
    // when the overstock is thicker than the radius of a cylindrical base face; nothing is laid then.
    int DoCommit(tag_t* result) override;

private:
    friend class FittingOverstockBuilderInterface;
    // The base faces the overstock would lie on, by component, and the overstock each gets.
    struct Target {
        std::vector<tag_t> faces;
        CharxMap charx;
    };
    std::map<tag_t, Target> Targets(tag_t firstPlane, tag_t secondPlane) const;
    std::vector<tag_t> Listed(const char* attribute) const;
    // The plane a bound plane block shows; null when none.
    tag_t BoundPlane(const char* attribute) const;
    // Why the overstock cannot lie on the targets (ROUTE_ERR_OVERSTOCK_SELF_INTERSECTING), or 0.
    int CheckCurvature(const std::map<tag_t, Target>& targets) const;

    tag_t m_part;
    tag_t m_edited;
    int m_type = EntirePart;
    int m_trimMethod = TrimPlane;
    FittingOverstockTrim m_trim;
    tag_t m_overstockSettings = NULL_TAG;
    std::map<std::string, tag_t> m_bound; // attribute -> the selection block bound
    std::vector<tag_t> m_previewBodies;
};

class FittingOverstockBuilderInterface : public JAM::JournalledInterface {
public:
    FittingOverstockBuilderInterface() : JAM::JournalledInterface("Routing.FittingOverstockBuilder") {}
    // Takes the trim planes the edited overstock kept for partial faces and shows them in the
    // bound plane blocks; a null builder or data answers 1.
    int LoadPartialFaceData(FittingOverstockBuilder* builder, const FittingOverstockTrim* data);
};

} // namespace Velt::Routing

namespace Velt::host {
// Unscripted twins of FittingOverstockUtils for the host's own use.
bool PartQualifiedForOverstock(tag_t partOrComponent);
// The occurrences in the component of its part's qualified faces.
std::vector<tag_t> QualifiedFacesOf(tag_t component);
} // namespace Velt::host
