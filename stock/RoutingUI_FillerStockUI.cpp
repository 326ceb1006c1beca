/*
 * Drives the dialog that assigns filler stock to picked routing segments. implement_init gathers
 * the starting objects, has the route manager create a builder for them and attaches it before the
 * block tree is built; the later steps reach the picks, the chosen stock and the highlight object
 * through that builder. update reports an unsuitable stock without undoing the choice, so okay
 * repeats the test as a condition for OK. The highlight set in dialog_post_constructor is taken
 * off in on_cancel and in implement_destroy.
 */
#include "RoutingUI_FillerStockUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "part/Assembly.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <initializer_list>
#include <set>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_FillerStockUI";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 98;

} // namespace

Routing::FillerStockBuilder* FillerStockUI::GetRoutingBuilder() {
    return dynamic_cast<Routing::FillerStockBuilder*>(GetBuilder());
}

Routing::CharxMap FillerStockUI::ChosenStock() {
    return GetRoutingBuilder()->GetStockSettings()->GetChosenStockCharacteristics();
}

void FillerStockUI::implement_init(void* initObject) {
    // The cast from void is unchecked, so the pointer must really be an OM::Object. Null is fine:
    // the dynamic cast below then yields null and the preselection is tried instead.
    auto* object = static_cast<OM::Object*>(initObject);
    HostTagArray objects;
    if (dynamic_cast<ROUTE_filler*>(object)) {
        std::set<tag_t> edited{object->Tag()};
        CopyTagSetToArray(edited, &objects.count, &objects.items);
    } else if (auto* preselected = static_cast<std::set<tag_t>*>(m_preselObjects)) {
        CopyTagSetToArray(*preselected, &objects.count, &objects.items);
        // Emptied once its tags are copied, so that a second init does not pick the same objects
        // up again. The set itself is not freed here.
        preselected->clear();
    }
    tag_t builderTag = NULL_TAG;
    const int status =
        JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
            ->CreateFillerStockBuilder(CONTEXT_ask_work_part(), objects.count, objects.items, &builderTag);
    AttachCreatedBuilder<Routing::FillerStockBuilder>(this, status, builderTag, "FillerStockBuilder", kStem,
                                                      kCreateBuilderLine);
    create_tree(initObject != nullptr);
    // Works on a child block, so it has to follow create_tree.
    m_stockSettings->ValidateSensitivity();
}

void FillerStockUI::SetInitializationData(void* data) { SetPreselObjects(data); }

void FillerStockUI::set_default_configuration() {
    set_title("Filler Stock");

    m_routeSelection->set_with_group(true);
    m_routeSelection->set_title("##10Segments");
    m_routeSelection->SetSelectionLabel("Select Routing Segments");
    m_routeSelection->SetSelectionTooltip("Routing Segments");
    m_routeSelection->SetSelectionCue("Select segments to assign stock to");
    m_routeSelection->SetSelectionScope(SelectionScope::WorkPart);
    m_routeSelection->SetRouteTypes(Routing::RouteTypeSegments);
    m_routeSelection->SetSelectionMethod(RouteMethodStandard);
    if (SelectionIntent* intent = m_routeSelection->GetRoutingObjects())
        intent->set_secondary_visibility(true);
    UI::FW::SetStringProperty(m_routeSelection, "Title", "##11Segments");

    for (int hidden :
         {PathStockPreference::StartObject, PathStockPreference::NoStock, PathStockPreference::Circular,
          PathStockPreference::Rectangular, PathStockPreference::FlatOval, PathStockPreference::DefaultStock})
        m_stockSettings->HideAssignStockMethod(hidden);
    m_stockSettings->SetSpecifyItemMode(kFillerItemMode);

    ShowCollapsedPreview(this, false);

    UI::FW::SetStringProperty(m_settingsGroup, "Title", "Settings");
    m_settingsGroup->AddMember(m_removeExistingStock);
    m_settingsGroup->set_group_expanded_state(false);
    UI::FW::SetStringProperty(m_removeExistingStock, "Title", "Remove Existing Filler Stock");
}

void FillerStockUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // An earlier refusal stands, and picks from other blocks keep the verdict they came with. The
    // requester is compared with the collector's inner selection block, not with the collector
    // itself.
    if (!accept || !*accept || requester != m_routeSelection->GetRoutingObjects())
        return;
    *accept = ROUTE_ask_object_in_work(candidate) != NULL_TAG && ROUTE_is_segment(candidate);
}

void FillerStockUI::dialog_post_constructor() {
    UI_ROUTE_selobj_hilite_tag(GetRoutingBuilder()->GetHighlightObject());
}

OM::UpdateResult FillerStockUI::update() {
    // A change of the segments returns 1; a change of the stock alone returns 0.
    const OM::UpdateResult result = ask_event(m_routeSelection) != 0 ? 1 : 0;
    if (ask_event(m_stockSettings) != 0) {
        const Routing::CharxMap charx = ChosenStock();
        // Having no stock chosen yet is not an error here; okay is what holds the dialog back in
        // that case.
        if (!charx.empty() && !ROUTE_IsStockPartFiller(&charx))
            UIFW::error(this, ROUTE_ERR_STOCK_NOT_FILLER,
                        "Stock type is not Filler Stock.\nSpecify Filler Stock to assign.", true);
    }
    m_stockSettings->ValidateSensitivity();
    return result;
}

bool FillerStockUI::okay() {
    const Routing::CharxMap charx = ChosenStock();
    // The empty test comes first, so the filler test is not run on an empty map.
    return !charx.empty() && GetRoutingBuilder()->GetRouteSelection()->GetObjectCount() > 0 &&
           ROUTE_IsStockPartFiller(&charx);
}

int FillerStockUI::on_cancel() {
    UI_ROUTE_selobj_unhilite_tag(GetRoutingBuilder()->GetHighlightObject());
    return 1;
}

void FillerStockUI::implement_destroy() {
    if (Routing::FillerStockBuilder* builder = GetRoutingBuilder())
        UI_ROUTE_selobj_unhilite_tag(builder->GetHighlightObject());
}

// Must equal the number of blocks listed in ask_dialog_items. The removal toggle is not counted,
// because it is a member of the settings group.
int FillerStockUI::ask_num_dialog_items() { return 3; }

void FillerStockUI::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_routeSelection, m_stockSettings, m_settingsGroup});
}

} // namespace Velt::RoutingUI
