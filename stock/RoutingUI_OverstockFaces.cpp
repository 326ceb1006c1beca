/*
 * Sets up the face selection dialog, attaches the builder created for the work part and decides
 * whether a face still has to be picked. Creation, attachment and building of the tree run in that
 * order in implement_init. From then on step_status takes the picked faces from the builder, not
 * from the selection block.
 */
#include "RoutingUI_OverstockFaces.hpp"

#include "RoutingUI_Utilities.hpp"
#include "part/Assembly.hpp"
#include "routing/FittingOverstockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "selection/SelectionFilter.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kStem = "RoutingUI_OverstockFaces";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 49;
} // namespace

Routing::OverstockFacesBuilder* OverstockFaces::GetRoutingBuilder() {
    return dynamic_cast<Routing::OverstockFacesBuilder*>(GetBuilder());
}

void OverstockFaces::implement_init(void*) {
    tag_t builderTag = NULL_TAG;
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateOverstockFacesBuilder(CONTEXT_ask_work_part(), &builderTag);
    AttachCreatedBuilder<Routing::OverstockFacesBuilder>(this, status, builderTag, "OverstockFacesBuilder",
                                                         kStem, kCreateBuilderLine);
    // Built last, once the builder has been handed to the dialog.
    create_tree(ask_ui_options()->IsEditMode());
}

void OverstockFaces::set_default_configuration() {
    set_title("Overstock Faces");
    m_selectFaceGroup->AddMember(m_faces);
    UI::FW::SetStringProperty(m_selectFaceGroup, "Title", "Faces to Qualify");
    SEL_enable_all_faces(m_faces->ask_filter());
    m_faces->set_scope(SelectionScope::WorkPart);
    UI::FW::SetIntegerProperty(m_faces, "Many", 1);
    UI::FW::SetIntegerProperty(m_faces, "StepStatus", 1);
    UI::FW::SetStringProperty(m_faces, "Cue", "Select faces to qualify for overstock application");
    UI::FW::SetStringProperty(m_faces, "Icon", "select_face");
    UI::FW::SetStringProperty(m_faces, "Label", "Select Face");
    UI::FW::SetStringProperty(m_faces, "ToolTip", "Face");
}

// The work part is asked first, so a qualified part stays optional even with no faces and no
// builder. Otherwise a builder of another type counts like an empty face list and the step stays
// required.
int OverstockFaces::step_status(UICOMP*) {
    if (Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication(CONTEXT_ask_work_part()))
        return UIFW_STEP_STATUS_OPTIONAL;
    Routing::OverstockFacesBuilder* builder = GetRoutingBuilder();
    return builder && !builder->GetFaces().empty() ? UIFW_STEP_STATUS_OPTIONAL : UIFW_STEP_STATUS_REQUIRED;
}

// Must equal the number of entries that ask_dialog_items fills in.
int OverstockFaces::ask_num_dialog_items() { return 1; }

void OverstockFaces::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_selectFaceGroup});
}

} // namespace Velt::RoutingUI
