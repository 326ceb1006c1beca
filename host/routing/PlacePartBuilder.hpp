// The place-part builder, which loads one library part into the work part, keeps where and how it
// is to be placed, and places it; with its journalled interface "Routing.PlacePartBuilder". Made
// by the route manager (CreatePlacePartBuilder) from the characteristics of the library item.
//
// The part comes from the library's part files (library/LibraryParts.hpp), found by the item's
// "PART_NAME". Loading makes the part (once per session, with its ports and reference sets) and
// a new instance of it in the work part: one component under every part occurrence that shows
// the work part, each with occurrences of the part's ports, standing at the placement object (or
// the drop point). Until it is placed the loaded component is the builder's: unloading it, a
// failed load, or the builder's end without a placement takes it out of the model again. So is
// each component an absolute placement positioned (SetPositionedOccurrence) until it is placed.
//
// Placing keeps them: the components of the loaded instance, and each occurrence an absolute
// placement positioned, become the placed occurrences, named and given the item's
// characteristics with the optional and required ones. The part is then loaded again as a fresh
// instance, so that the dialog that applied can place once more. A placement runs under its own visible
// undo mark "Place Part", so an undo to that mark takes it back whole. Every operation checks
// what it is given first: a refused one answers its code and changes nothing.
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "base/UString.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

class PlacePartBuilder : public JAX_BUILDER {
public:
    // A builder of the part for the item the list describes (copied: the list stays the caller's),
    // with the drop object (null: none) and point.
    PlacePartBuilder(tag_t part, const CharxMap& item, tag_t dropObject, const Math::Point3& dropPoint);
    // Takes the loaded component out of the model when it was never placed.
    ~PlacePartBuilder() override;
    const char* BuilderClassName() const override { return "PlacePartBuilder"; }

    tag_t Part() const { return m_part; }
    // The characteristics the builder was made with.
    const CharxMap& ItemCharacteristics() const { return m_item; }
    // The loaded part and its instance in the work part; null when nothing is loaded.
    tag_t GetLoadedPart() const { return m_loadedPart; }
    tag_t GetLoadedInstance() const { return m_loadedInstance; }
    // Forgets the loaded instance (null) or takes another one as loaded; the model is not
    // changed, and the part becomes that instance's part. A tag that names no instance is taken
    // as null.
    void SetLoadedInstance(tag_t instance);
    // The occurrences the last placement made, in the order placed; empty before one.
    const std::vector<tag_t>& GetPlacedOccurrences() const { return m_placed; }

    // What was set on the builder.
    tag_t PlacementObject() const { return m_placementObject; }
    const Math::Point3& PlacementPoint() const { return m_placementPoint; }
    const std::string& ReferenceSet() const { return m_referenceSet; }
    int LayerOption() const { return m_layerOption; }
    int Layer() const { return m_layer; }
    bool Replace() const { return m_replace; }
    tag_t TemplatePart() const { return m_templatePart; }
    tag_t TemplateInstance() const { return m_templateInstance; }
    const std::vector<tag_t>& PositionedOccurrences() const { return m_positioned; }
    const Math::Point3& ScrewSeatIntersection() const { return m_screwSeatIntersection; }
    const Math::Point3& ScrewSeatEnd() const { return m_screwSeatEnd; }
    bool HasScrewSeatPoints() const { return m_screwSeatSet; }
    // Whether the last placement asked for the part's default overstock.
    bool PlacedWithDefaultOverstock() const { return m_defaultOverstock; }

private:
    friend class PlacePartBuilderInterface;
    int Load();
    void Unload();
    int Place(const CharacteristicList* optional, const CharacteristicList* required, const std::string& name,
              int layerOption, int layer, bool defaultOverstock);

    tag_t m_part;
    CharxMap m_item;
    tag_t m_placementObject;
    Math::Point3 m_placementPoint;
    tag_t m_loadedPart = NULL_TAG;
    tag_t m_loadedInstance = NULL_TAG;
    std::string m_referenceSet;
    int m_layerOption = 0;
    int m_layer = 1;
    bool m_replace = false;
    tag_t m_templatePart = NULL_TAG;
    tag_t m_templateInstance = NULL_TAG;
    std::vector<tag_t> m_positioned;
    Math::Point3 m_screwSeatIntersection;
    Math::Point3 m_screwSeatEnd;
    bool m_screwSeatSet = false;
    bool m_defaultOverstock = false;
    std::vector<tag_t> m_placed;
};

// Each operation takes the builder first; a null builder (or a null output) answers 1 and
// changes nothing. Statuses are 0 or a code of base/RoutingErrorCodes.hpp.
class PlacePartBuilderInterface : public JAM::JournalledInterface {
public:
    PlacePartBuilderInterface() : JAM::JournalledInterface("Routing.PlacePartBuilder") {}

    // Loads the part the builder's characteristics name (see the file comment).
    // ROUTE_ERR_PART_ALREADY_LOADED while one is loaded; ROUTE_ERR_LIBRARY_PART_NOT_FOUND when no
    // part file has the item's "PART_NAME"; ROUTE_ERR_PART_LOAD_FAILED for a part file that cannot
    // be loaded. Nothing is made then.
    int LoadPart(PlacePartBuilder* builder);
    // Takes the loaded component out of the model (the part file stays loaded);
    // ROUTE_ERR_NO_PART_LOADED when nothing is loaded.
    int UnloadPart(PlacePartBuilder* builder);
    // The loaded part and instance (null tags when none).
    int AskLoadedPart(PlacePartBuilder* builder, tag_t* part, tag_t* instance);

    // Where the part goes: an object (null: the point alone) and a point in absolute coordinates.
    // Geom::BadObjectCode for a tag that names no object.
    int SetPlacementObject(PlacePartBuilder* builder, tag_t object, const Math::Point3& point);
    // The reference set the component shows; ROUTE_ERR_NO_SUCH_REFERENCE_SET for a name the loaded
    // part has no reference set of (any name while nothing is loaded; empty: the whole part).
    int SetReferenceSet(PlacePartBuilder* builder, const char* name);
    // Layer option 0 (the work layer), 1 (the original layer) or 2 (the layer given, 1 to 256);
    // ROUTE_ERR_BAD_LAYER otherwise.
    int SetLayer(PlacePartBuilder* builder, int option, int layer);
    // The placement replaces the component the placement object belongs to.
    int SetReplace(PlacePartBuilder* builder, bool replace);
    // A product-template placement: the template's part and instance (both null: none).
    // Geom::BadObjectCode for tags that name no part and instance of it.
    int SetTemplateData(PlacePartBuilder* builder, tag_t part, tag_t instance);
    // A component an absolute placement made of the loaded part; it is placed with the rest.
    // Geom::BadObjectCode for a tag that is no component of the loaded part.
    int SetPositionedOccurrence(PlacePartBuilder* builder, tag_t occurrence);
    // Where a screw seat meets the path, and where its end is; a placement puts the seat's origin
    // at the intersection.
    int SetScrewSeatIntersection(PlacePartBuilder* builder, const Math::Point3& point);
    int SetScrewSeatEnd(PlacePartBuilder* builder, const Math::Point3& point);

    // Places the loaded part (or, for a product template with nothing loaded, the template
    // instance's components) under the undo mark "Place Part": the component name (empty: the
    // part's own name) and layer go to every placed occurrence, with the item's characteristics
    // and those of the two lists (either may be null); a replacement removes the component
    // replaced. Afterwards GetPlacedOccurrences lists them and a loaded part is loaded again as a
    // fresh instance at the placement object (a template placement loads nothing).
    // ROUTE_ERR_NO_PART_LOADED when there is nothing to place, ROUTE_ERR_BAD_LAYER for a bad
    // layer; nothing is placed then (and no mark is set).
    int Place(PlacePartBuilder* builder, const CharacteristicList* optional,
              const CharacteristicList* required, const char* componentName, int layerOption, int layer,
              bool defaultOverstock);

    // The placement object and point (null tag and the drop point when none was set).
    int AskPlacementObject(PlacePartBuilder* builder, tag_t* object, Math::Point3* point);
    // The loaded item's characteristics (the part file's, completed by the builder's) and its
    // display name; the builder's own and its "PART_NAME" while nothing is loaded.
    int AskItemCharacteristics(PlacePartBuilder* builder, CharxMap* charx, UString* name);
    // The characteristic environment of the item (ROUTE_charx_env_type_e) the Attributes block
    // offers characteristics of.
    int AskCharacteristicKind(PlacePartBuilder* builder, int* kind);
    // The names of the loaded part's reference sets, in the part file's order (empty while
    // nothing is loaded).
    int AskReferenceSets(PlacePartBuilder* builder, std::vector<UString>* names);
    // A screw seat on a tee: the placement object (a control point, or a port connected to one)
    // where exactly three segments meet. The intersection is that control point; the end lies
    // along the branch (the segment not in line with another) at the seat's length, the farthest
    // of the occurrence's fixture ports from its origin. *success false, points unchanged, for
    // any other object or an occurrence without fixture ports; answers 0 either way.
    int AskTeeScrewSeat(PlacePartBuilder* builder, tag_t placementObject, tag_t occurrence, Math::Point3* end,
                        Math::Point3* intersection, bool* success);
};

// Port type bit of a fixture port (ES_ROUTE_ask_port_type): a screw seat holds measurement
// fixtures by such ports.
inline constexpr int FixturePortType = 4;
// Whether the instance's component has a fixture port; false for another tag.
bool IsFixturePortFound(tag_t instance);

} // namespace Velt::Routing

extern "C" {
// The part of a library part name (letter case ignored): the part loaded for it before, else its
// part file loaded now as a part of the session, placed nowhere. Answers 0 and the part;
// ROUTE_ERR_LIBRARY_PART_NOT_FOUND or ROUTE_ERR_PART_LOAD_FAILED (null) for a name of no part
// file or a file that does not load; 1 for a null name or output.
int ROUTE_find_or_load_part(const char* partName, tag_t* part);
}
