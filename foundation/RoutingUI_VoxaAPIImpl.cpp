#include "RoutingUI_VoxaAPIImpl.hpp"

#include "RoutingUI_ReuseDragDropHandlers.hpp"
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_Utilities.hpp"

#include "events/Callback.hpp"
#include "library/PostPlacementManager.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/RoutingPartTypes.hpp"
#include "library/XMLSpecificationsManager.hpp"

#include <utility>

namespace Velt::RoutingUI {

namespace {

// Set by the first InitializeNavigatorsAndCallbacks of the load; the rules and subscriptions it
// made are never withdrawn, so it is never reset.
bool navigatorsInitialized = false;

// The application view or the discipline changed: the specification manager reads the file of
// the new view, and both palettes show what it holds. The callbacks handle no error: one raised by a
// refresh reaches the host, which raised the event.
void OnApplicationViewChanged(int, const void* callData, void*) {
    if (!callData)
        return;
    Routing::XMLSpecificationsManager::NotifyApplicationChanged();
    ReuseRules::UpdateNavigator();
    ReuseSpecificationRules::UpdateNavigator();
}

// Another specification was made current: the library takes note, and both palettes show it.
void OnSpecificationChanged(int, const void*, void*) {
    Routing::ReuseLibraryDatabase::Get()->UpdateSpecificationChanged();
    if (ReuseRootNode* root = ReuseRules::GetRoutingRootNode())
        root->RefreshRoot(root->GetTreeList(), root->AskItem(), nullptr);
    ReuseSpecificationRules::UpdateNavigator();
}

// The call data points at the new connection, which post placement takes over.
void OnConnectionCreated(int, const void* callData, void*) {
    if (!callData)
        return;
    Routing::PostPlacementManager::HandleConnectionPostPlacement(*static_cast<const tag_t*>(callData));
}

// Part types of product-template items that are placed as parts.
bool PlacedAsPart(int partType) {
    return (partType >= 2 && partType <= 4) || (partType >= 6 && partType <= 10);
}

} // namespace

bool VoxaAPIImpl::SpecifyLibraryItem(int* itemKind, Routing::CharxMap& itemCharacteristics,
                                     Routing::CharxMap& attributeCharacteristics) {
    UString startNode;
    GetReuseStartNodeName(*itemKind, startNode);
    return RunSpecifyItem(startNode, itemCharacteristics, attributeCharacteristics);
}

bool VoxaAPIImpl::SpecifyLibraryItemLegacy(int* itemKind, PLIB_part_lib_part_s* part, int* charxCount,
                                           PLIB_charx_s** charx) {
    Routing::CharxMap item;
    Routing::CharxMap attributes;
    const bool chosen = SpecifyLibraryItem(itemKind, item, attributes);
    if (chosen) {
        Routing::Routing_CopyUStringCharxMapToLegacy(item, part, false);
        Routing::Routing_CopyUStringCharxMapToLegacy(attributes, charxCount, charx, false);
    }
    return chosen;
}

void VoxaAPIImpl::InitializeNavigatorsAndCallbacks() {
    if (navigatorsInitialized)
        return;
    ReuseRules::RegisterRulesWithKRUNAV();
    ReuseSpecificationRules::RegisterRulesWithKRUNAV();
    // The reasons are the host's globals as they stand now.
    CALLBACK_add_function(ROUTE_app_view_changed_reason, &OnApplicationViewChanged, nullptr);
    CALLBACK_add_function(ROUTE_disc_changed_reason, &OnApplicationViewChanged, nullptr);
    CALLBACK_add_function(ROUTE_spec_changed_reason, &OnSpecificationChanged, nullptr);
    CALLBACK_add_function(ROUTE_connection_created_reason, &OnConnectionCreated, nullptr);
    navigatorsInitialized = true;
}

int VoxaAPIImpl::PlaceItemByPartName(UString partFileName, tag_t dropObject, const Math::Point3* dropPoint) {
    int partType = 0;
    if (!Routing::Routing_AskRoutingPartType(partFileName.utf8_str(), &partType))
        return 0;
    return PlaceLibraryItemByName(partType, partFileName, dropObject, dropPoint);
}

int VoxaAPIImpl::PlaceWTXPart(tag_t templatePart, tag_t templateInstance, Routing::ReuseDragDrop* request,
                              bool* notPlacedAsPart) {
    int partType = -1;
    ROUTE_ask_part_part_type(templatePart, &partType);
    if (PlacedAsPart(partType))
        partType = 0;
    if (notPlacedAsPart)
        *notPlacedAsPart = partType != 0;
    if (partType != 0 && partType != 1 && partType != 5 && partType != 11)
        return 0;
    return PlaceWTXItem(partType, templatePart, templateInstance, request);
}

int VoxaAPIImpl::PlacePartFromCharx(int itemKind, Routing::CharxMap partCharacteristics, tag_t dropObject,
                                    const Math::Point3* dropPoint,
                                    const Routing::CharxMap& optionalRequiredOverride,
                                    const UString& partNameOverride, std::set<tag_t>* placedOccs) {
    return DropReusePart(itemKind, partCharacteristics, dropObject, dropPoint, optionalRequiredOverride,
                         partNameOverride, itemKind == 5, placedOccs);
}

int VoxaAPIImpl::PlacePartLegacy(int itemKind, const PLIB_part_lib_part_s* legacyCharx, tag_t dropObject,
                                 const Math::Point3* dropPoint,
                                 const Routing::CharxMap& optionalRequiredOverride,
                                 const UString& partNameOverride, std::set<tag_t>* placedOccs) {
    Routing::CharxMap partCharacteristics;
    if (legacyCharx)
        Routing::Routing_CopyLegacyCharxToCharxMap(legacyCharx->num_charx, legacyCharx->charx,
                                                   &partCharacteristics, false);
    return PlacePartFromCharx(itemKind, std::move(partCharacteristics), dropObject, dropPoint,
                              optionalRequiredOverride, partNameOverride, placedOccs);
}

void VoxaAPIImpl::SetCharacteristicList(const Routing::CharxMap& charx, Routing::CharacteristicList* list) {
    WriteCharacteristicList(charx, list);
}

void VoxaAPIImpl::LaunchPostPlacementResults(Routing::CharxMapList* candidates) {
    RoutingUI::LaunchPostPlacementResults(candidates);
}

} // namespace Velt::RoutingUI
