// The interface object the routing application keeps once it has loaded the library: the services
// it asks of the library that no menu command starts. The application calls the operations by
// their place in the table, so their order is fixed; it never deletes the object.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "geom/Math.hpp"
#include "library/Characteristics.hpp"

#include <set>

namespace Velt::Routing {
class CharacteristicList;
class ReuseDragDrop;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The version of the interface that VOXA_init_module hands the application.
inline constexpr int kVoxaInterfaceVersion = 2;

class VoxaAPI {
public:
    // Lets the user specify an item of the kind (the item kinds of GetReuseStartNodeName) from the
    // part library. When the user chose one: the chosen row's characteristics into the part
    // record, the values entered for its optional and required characteristics into the count
    // and array, all allocated by the host for the caller to free; true. After a cancel: false,
    // and nothing is written.
    virtual bool SpecifyLibraryItemLegacy(int* itemKind, PLIB_part_lib_part_s* part, int* charxCount,
                                          PLIB_charx_s** charx) = 0;
    // The same into two maps, whose contents are replaced (both emptied after a cancel).
    virtual bool SpecifyLibraryItem(int* itemKind, Routing::CharxMap& itemCharacteristics,
                                    Routing::CharxMap& attributeCharacteristics) = 0;
    // Once per load: the part-library and specification navigator rules, and the routing events
    // that keep the navigators, the specification manager and post placement current.
    virtual void InitializeNavigatorsAndCallbacks() = 0;
    // Places the part file as if dropped from the library on the object at the point (not null).
    // 0, and nothing placed, for a file that is no routing part; else the library drop's answer.
    virtual int PlaceItemByPartName(UString partFileName, tag_t dropObject,
                                    const Math::Point3* dropPoint) = 0;
    // Places an item of a product template with the request. *notPlacedAsPart tells whether the
    // template's part type made it anything but a part. 0 for a part type that is not placed.
    virtual int PlaceWTXPart(tag_t templatePart, tag_t templateInstance, Routing::ReuseDragDrop* request,
                             bool* notPlacedAsPart) = 0;
    // Places a part of the legacy characteristic list (the record's count and array; the list
    // stays the caller's), as PlacePartFromCharx does.
    virtual int PlacePartLegacy(int itemKind, const PLIB_part_lib_part_s* legacyCharx, tag_t dropObject,
                                const Math::Point3* dropPoint,
                                const Routing::CharxMap& optionalRequiredOverride,
                                const UString& partNameOverride, std::set<tag_t>* placedOccs) = 0;
    // Places the part of the characteristics on the object at the point (null: the user is asked
    // for a location), replacing a part for item kind 5; the placed occurrences into *placedOccs.
    // The answer is the placement's.
    virtual int PlacePartFromCharx(int itemKind, Routing::CharxMap partCharacteristics, tag_t dropObject,
                                   const Math::Point3* dropPoint,
                                   const Routing::CharxMap& optionalRequiredOverride,
                                   const UString& partNameOverride, std::set<tag_t>* placedOccs) = 0;
    // Writes the map into the host's characteristic list.
    virtual void SetCharacteristicList(const Routing::CharxMap& charx, Routing::CharacteristicList* list) = 0;
    // Lets the user choose one of the candidates: afterwards the list holds only the chosen one,
    // or all of them after a cancel; emptied when the dialog cannot run (the user is told).
    virtual void LaunchPostPlacementResults(Routing::CharxMapList* candidates) = 0;

protected:
    VoxaAPI() = default;
    VoxaAPI(const VoxaAPI&) = default;
    VoxaAPI& operator=(const VoxaAPI&) = default;
    // Not virtual: no one deletes the object through the interface.
    ~VoxaAPI() = default;
};

} // namespace Velt::RoutingUI

extern "C" {
// The library's entry point: writes the interface version into *version and answers the one
// interface object, the same on every call.
Velt::RoutingUI::VoxaAPI* VOXA_init_module(int* version);
}
