/*
 * Lets a user pick faces of stock bodies and a colour for them, while a builder attached to the
 * dialog holds the job. Initialisation creates and attaches that builder before it builds the
 * block tree. From then on each candidate face goes through the builder's own test, and each
 * change of the picks is thinned so that a newer face replaces an older one on the same body. The
 * filter uses the builder without a null test, so the attachment must come first.
 */
#include "RoutingUI_StockColor.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Topology.hpp"
#include "part/Assembly.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockColorBuilder.hpp"
#include "selection/SelectionFilter.hpp"

#include <algorithm>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_StockColor";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 48;
// The face block takes faces (entity bits 16), by every face rule its mask 3711 offers, and the
// faces of stock besides.
constexpr int kFaceEntityBits = 16;
constexpr int kFaceMethodMask = 3711;
constexpr SEL_filter_triple_s kStockFaces{224, 2, 20};

} // namespace

Routing::StockColorBuilder* StockColor::GetRoutingBuilder() {
    return dynamic_cast<Routing::StockColorBuilder*>(GetBuilder());
}

void StockColor::implement_init(void* initObject) {
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateStockColorBuilder(CONTEXT_ask_work_part(), &made);
    AttachCreatedBuilder<Routing::StockColorBuilder>(this, status, made, "StockColorBuilder", kStem,
                                                     kCreateBuilderLine);
    create_tree(initObject != nullptr);
}

void StockColor::set_default_configuration() {
    set_title("Pin 1 ID Color");
    UI::FW::SetStringProperty(m_selectionGroup, "Title", "Stock Face");
    m_selectionGroup->AddMember(m_routeStockSelectStockFace);
    UI::FW::SetStringProperty(m_colorGroup, "Title", "Color");
    m_colorGroup->AddMember(m_routeStockPickColor);

    UICOMP_face_select* faces = m_routeStockSelectStockFace;
    UI::FW::SetStringProperty(faces, "Cue", "Select face to color");
    UI::FW::SetStringProperty(faces, "Label", "Select Stock Face ");
    UI::FW::SetStringProperty(faces, "ToolTip", "Stock Face");
    UI::FW::SetLogicalProperty(faces, "AutoProgress", true);
    UI::FW::SetIntegerProperty(faces, "EntityType", kFaceEntityBits);
    UI::FW::SetIntegerProperty(faces, "FaceMethodMask", kFaceMethodMask);
    faces->set_selection_filter(1, &kStockFaces, true);
    UI::FW::SetStringProperty(m_routeStockPickColor, "Title", "Color");
}

void StockColor::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    // The filter only narrows: a candidate refused earlier stays refused and the builder is not
    // asked about it.
    if (accept && *accept)
        *accept = GetRoutingBuilder()->IsStockFace(candidate) != 0;
}

OM::UpdateResult StockColor::update() {
    if (ask_event(m_routeStockSelectStockFace) == 0)
        return OM::UpdateResult(0);
    RemoveDuplicateBodyFace();
    // The refresh comes after the removal, so it works on the thinned selection.
    m_routeStockSelectStockFace->refresh_face_list();
    return OM::UpdateResult(1);
}

void StockColor::RemoveDuplicateBodyFace() {
    const std::vector<tag_t> faces = m_routeStockSelectStockFace->ask_selected();
    if (faces.size() < 2)
        return;
    // The last entry of the selection counts as the newest pick, and its body is the one to clear
    // of older faces.
    const tag_t body = ES_solid_ask_parent_body(faces.back());
    if (body == NULL_TAG)
        return;
    // The search stops short of the last face, which would otherwise match itself. With faces A1,
    // B1, A2 on bodies A and B, the body is A, A1 is found and removed, and B1, A2 remain.
    const auto earlier = std::find_if(faces.begin(), faces.end() - 1,
                                      [body](tag_t face) { return ES_solid_ask_parent_body(face) == body; });
    if (earlier != faces.end() - 1)
        m_routeStockSelectStockFace->remove(*earlier);
}

int StockColor::ask_num_dialog_items() { return 2; }

void StockColor::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_selectionGroup, m_colorGroup});
}

} // namespace Velt::RoutingUI
