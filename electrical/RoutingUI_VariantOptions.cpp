/*
 * Loads the variant options that refer to a target object into an editable tree and writes the
 * rows back on apply. implement_init checks the target and makes the set of deleted tags, and
 * dialog_post_constructor fills the tree. While the dialog is open the rows hold the edits, with a
 * reference to their host option if they have one. on_apply creates or changes options from the
 * rows, logs the recorded deletions and ends with one update.
 */
#include "RoutingUI_VariantOptions.hpp"

#include "RoutingUI_VariantOptionNode.hpp"
#include "RoutingUI_VariantOptionsApplication.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/Variants.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kStem = "RoutingUI_VariantOptions";
// The tree's size, kept from one opening to the next while the library is loaded.
int s_treeWidth = 405;
int s_treeHeight = 200;
} // namespace

void VariantOptions::implement_init(void* initObject) {
    // Options are made for the target at apply: without one the dialog has nothing to edit.
    auto* target = dynamic_cast<OM::VersionedObject*>(static_cast<OM::Object*>(initObject));
    // A null init object and one that is not a VersionedObject both arrive here as null, and the
    // error is raised before the tree or the set is made.
    if (!target)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_VARIANT_EDITOR_NO_TARGET, "%s",
                    "Variant Options needs the object whose options it edits.");
    SetBuilder(nullptr);
    create_tree(ask_framework_object() != NULL_TAG);
    SetTarget(target);
    // The dialog owns this set; implement_destroy deletes it.
    SetDeletedOptionsSet(new VariantObjectSet);
}

void VariantOptions::implement_destroy() {
    delete m_deletedOptionsSet;
    // Nulled after the delete so that the attribute does not keep a pointer to freed memory.
    SetDeletedOptionsSet(nullptr);
}

void VariantOptions::set_default_configuration() {
    ask_ui_options()->SetDockPolicy(false);
    set_title(UString("Variant Options"));
    m_group0->AddMember(m_variantOptionsTreeControl);
    m_group0->AddMember(m_button0);
    m_button0->set_visibility(false);
    UI::FW::SetStringProperty(m_group0, "Title", UString(nat110("Options")));
    UI::FW::SetStringProperty(m_button0, "Title", UString(nat110("Inherit from object...")));
    ask_dialog_layout()->set_left_attachment(m_button0, nullptr);
    // The first opening uses 405 by 200; later ones use the size that the last Apply stored.
    m_variantOptionsTreeControl->SetWidth(s_treeWidth);
    m_variantOptionsTreeControl->SetHeight(s_treeHeight);
}

void VariantOptions::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    TL_tree_list* treeList = m_variantOptionsTreeControl->ask_tree_list();
    treeList->SetApplication(VariantOptionsApplicationFactory::Create());
    treeList->AddColumn(UString(nat110("Name")), 0, 100, -1);
    treeList->AddColumn(UString(nat110("Values")), 1, 300, 0);
    treeList->SetTreeAttributes(VariantEditableTreeAttributes());
    int count = 0;
    tag_t* options = nullptr;
    // The options are found as VariantOption objects that reference the target, and a failing call
    // is raised as an error before the array is read.
    RaiseIfFailed(OM_ask_referencing_top_objects(OM_ask_object_tag(m_target),
                                                 Routing::Electrical::VariantOption::ClassId(), &count,
                                                 &options),
                  kStem, __LINE__, "OM_ask_referencing_top_objects");
    // A tag whose object is not a VariantOption fails the cast and gets no row.
    for (int i = 0; i < count; ++i)
        if (auto* option =
                dynamic_cast<Routing::Electrical::VariantOption*>(TAG_ask_pointer_of_tag(options[i])))
            CreateOptionNode(option);
    // This frees the array of tags; the options it named remain in use by the rows.
    SM_free(options);
    MT_update_dialog_data(m_variantOptionsTreeControl->ask_dialog());
}

VariantOptionNode* VariantOptions::CreateOptionNode(Routing::Electrical::VariantOption* option) {
    VariantOptionNode* node = VariantOptionNodeFactory::Create(option);
    // The node is inserted before its texts are set, because they are kept as cells of the tree
    // list.
    m_variantOptionsTreeControl->ask_tree_list()->InsertNode(node, TL_NULL_ITEM, TL_POSITION_SORTED);
    node->SetName(option->GetName());
    node->SetValues(option->GetValues());
    return node;
}

void VariantOptions::AddDeletedOption(VariantOptionNode* node) {
    // The option's tag is recorded, not the node, since the node goes with its row while the set
    // is read later, at apply. Being a set, it holds a tag once even if it is recorded twice.
    if (node && node->GetVariantOption())
        m_deletedOptionsSet->insert(OM_ask_object_tag(node->GetVariantOption()));
}

int VariantOptions::on_apply() {
    TL_tree_list* treeList = m_variantOptionsTreeControl->ask_tree_list();
    // Walks the top-level rows by sibling; option rows have no level below them to visit.
    for (TL_item item = treeList->AskFirstItem(); item != TL_NULL_ITEM;
         item = treeList->AskNextSiblingItem(item)) {
        auto* node = dynamic_cast<VariantOptionNode*>(treeList->AskNode(item));
        if (!node)
            continue;
        Routing::Electrical::VariantOption* option = node->GetVariantOption();
        if (!option) {
            option = Routing::Electrical::VariantOptionFactory::Create(node->GetName(), node->GetValues(),
                                                                       OM_ask_object_tag(m_target));
            if (!option)
                ERROR_raise(kStem, __LINE__, ROUTE_ERR_VARIANT_NOT_CREATED, "Create variant option %s failed",
                            node->GetName().c_str());
            // The row keeps its option, so that a second Apply writes into it.
            node->SetVariantOption(option);
            // The option was created with the row's name and values, so there is nothing left to
            // compare.
            continue;
        }
        // Name and values are written only where they differ, so an option whose row was not
        // edited is not modified by Apply.
        if (option->GetName() != node->GetName())
            option->SetName(node->GetName());
        if (option->GetValues() != node->GetValues())
            option->SetValues(node->GetValues());
    }
    // Logged after the rows are written and before UPDATE_do_update, so that one update covers the
    // edits and the deletions.
    for (tag_t deleted : *m_deletedOptionsSet)
        UPDATE_log_object_to_delete(deleted);
    // Emptied so that a second Apply in the same dialog does not log the same tags again.
    m_deletedOptionsSet->clear();
    UICOMP* dialog = m_variantOptionsTreeControl->ask_dialog();
    // The size is taken back from the dialog: one 423 wide and 264 high gives a tree of 405 by
    // 200, the starting values.
    s_treeWidth = MT_ask_dialog_width(dialog) - 18;
    s_treeHeight = MT_ask_dialog_height(dialog) - 64;
    UPDATE_do_update();
    return 0;
}

} // namespace Velt::RoutingUI
