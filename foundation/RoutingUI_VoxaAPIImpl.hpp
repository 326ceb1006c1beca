// The library's interface object: each operation hands the application's arguments to the shared
// utilities, the library drops of the part library or a dialog by its class name.
#pragma once

#include "RoutingUI_VoxaAPI.hpp"

namespace Velt::RoutingUI {

// Holds no data of its own: the one lasting state, whether the navigators are set up, is shared by
// all instances. The legacy forms convert between C structures and characteristic maps around a
// call to their map-based counterparts, so both follow one path.
class VoxaAPIImpl final : public VoxaAPI {
public:
    constexpr VoxaAPIImpl() = default;

    // The outputs are written only when an item was chosen; on false they keep the caller's
    // values.
    bool SpecifyLibraryItemLegacy(int* itemKind, PLIB_part_lib_part_s* part, int* charxCount,
                                  PLIB_charx_s** charx) override;
    bool SpecifyLibraryItem(int* itemKind, Routing::CharxMap& itemCharacteristics,
                            Routing::CharxMap& attributeCharacteristics) override;
    // Repeat calls return at once, since a second registration would run each callback twice per
    // event.
    void InitializeNavigatorsAndCallbacks() override;
    int PlaceItemByPartName(UString partFileName, tag_t dropObject, const Math::Point3* dropPoint) override;
    // Types 2 to 4 and 6 to 10 are placed as type 0: 7 becomes 0 and clears the flag, 5 stays 5
    // and sets it, 12 sets it and returns 0 with nothing placed.
    int PlaceWTXPart(tag_t templatePart, tag_t templateInstance, Routing::ReuseDragDrop* request,
                     bool* notPlacedAsPart) override;
    // A null legacyCharx places with an empty map.
    int PlacePartLegacy(int itemKind, const PLIB_part_lib_part_s* legacyCharx, tag_t dropObject,
                        const Math::Point3* dropPoint, const Routing::CharxMap& optionalRequiredOverride,
                        const UString& partNameOverride, std::set<tag_t>* placedOccs) override;
    int PlacePartFromCharx(int itemKind, Routing::CharxMap partCharacteristics, tag_t dropObject,
                           const Math::Point3* dropPoint, const Routing::CharxMap& optionalRequiredOverride,
                           const UString& partNameOverride, std::set<tag_t>* placedOccs) override;
    void SetCharacteristicList(const Routing::CharxMap& charx, Routing::CharacteristicList* list) override;
    void LaunchPostPlacementResults(Routing::CharxMapList* candidates) override;
};

} // namespace Velt::RoutingUI
