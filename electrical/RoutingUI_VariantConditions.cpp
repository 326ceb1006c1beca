/*
 * Turns the condition of one object into a flat list of rows and back again. The post constructor
 * sets up both trees, looks up the condition and the options that reference the target, and fills
 * the trees from them; on_apply parses the rows and replaces the contents of the condition's
 * group. Nesting exists in the tree as "(" and ")" rows, so the recursive writer
 * CreateCondtionNodesFromGroup and the recursive reader ReadConditionals must agree on that
 * layout. A connective travels as code 0 or 1 in the model and as text in the rows, where anything
 * but "OR" is read back as 0.
 */
#include "RoutingUI_VariantConditions.hpp"

#include "RoutingUI_VariantConditionNode.hpp"
#include "RoutingUI_VariantConditionsApplication.hpp"
#include "RoutingUI_VariantConditionsAvailableOptionNode.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "ui/UIFW.hpp"

#include <cstring>
#include <utility>
#include <vector>

namespace Velt::RoutingUI {

using Routing::Electrical::VariantCondition;
using Routing::Electrical::VariantConditional;
using Routing::Electrical::VariantConditionalGroup;
using Routing::Electrical::VariantOption;
using Routing::Electrical::VariantOptionConditional;

namespace {
constexpr const char* kStem = "RoutingUI_VariantConditions";
// The trees' sizes, kept from one opening to the next while the library is loaded.
int s_treeWidth = 365;
int s_conditionsTreeHeight = 200;
int s_availableTreeHeight = 200;

// Whether the object is a connector device standing for an occurrence of a loaded part.
bool IsConnectorOfLoadedPart(tag_t object) {
    // An object of another class casts to null here, which leaves the occurrence NULL_TAG and the
    // answer false.
    const auto* device =
        dynamic_cast<const Routing::Electrical::ConnectorDevice*>(TAG_ask_pointer_of_tag(object));
    const tag_t occurrence = device ? device->GetZkEquivalent() : NULL_TAG;
    // The order of the tests matters: the loaded state is asked of a tag already known to be a
    // part occurrence.
    return occurrence != NULL_TAG && OCC_is_part_occurrence(occurrence) &&
           OCC_is_part_of_part_occ_loaded(occurrence);
}

// Lets a factory call be checked inside a larger expression. The line number reported is that of
// this helper, so the text in what is what tells one failed creation from another.
template <class T> T* CheckCreated(T* made, const char* what) {
    if (!made)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_VARIANT_NOT_CREATED, "Create %s failed", what);
    return made;
}

// The row goes in at the end of the top level with its cells still unset, and callers write them
// afterwards. Row order is therefore the order of the calls, on which the bracket layout depends.
VariantConditionNode* AppendRow(TL_tree_list* treeList) {
    VariantConditionNode* node = VariantConditionNodeFactory::Create();
    treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_LAST);
    return node;
}

// The result is null when the first item has no condition row behind it, so a caller that may meet
// an empty tree has to test it.
VariantConditionNode* FirstRow(const TL_tree_list* treeList) {
    return dynamic_cast<VariantConditionNode*>(treeList->AskNode(treeList->AskFirstItem()));
}

// The host column record of the conditions tree's columns: mask 32, the flag it governs off.
TL_column_settings_s ConditionColumnSettings() {
    TL_column_settings_s settings;
    settings.first = 32;
    return settings;
}

// The look of the available tree: mask 0x23 and its three flags on.
TL_tree_attributes_s AvailableTreeAttributes() {
    TL_tree_attributes_s attributes;
    attributes.mask = 0x23;
    // The flags are numbered by the bits of the mask: 0x23 is 1 + 2 + 32, hence bits 0, 1 and 5.
    // Change both together.
    for (int bit : {0, 1, 5})
        attributes.flags[bit] = true;
    return attributes;
}
} // namespace

// The init object must really be an OM::Object, because the cast from void* checks nothing. The
// dynamic_cast after it turns null or an object of another class into a null target.
void VariantConditions::implement_init(void* initObject) {
    // The condition is made for the target at apply: without one (or with an object the host
    // keeps no versions of) the dialog has nothing to edit.
    auto* target = dynamic_cast<OM::VersionedObject*>(static_cast<OM::Object*>(initObject));
    if (!target)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_VARIANT_EDITOR_NO_TARGET, "%s",
                    "Variant Conditions needs the object whose condition it edits.");
    SetBuilder(nullptr);
    create_tree(ask_framework_object() != NULL_TAG);
    SetTarget(target);
}

void VariantConditions::set_default_configuration() {
    ask_ui_options()->SetDockPolicy(false);
    set_title(UString("Variant Conditions"));
    m_group0->AddMember(m_variantConditionsTreeControl);
    m_group1->AddMember(m_availableOptionsTreeControl);
    UI::FW::SetStringProperty(m_group0, "Title", UString(nat110("Variant Conditions")));
    UI::FW::SetStringProperty(m_group1, "Title", UString(nat110("Available Options")));
    // These sizes are rewritten by on_apply, so a dialog opened after an Apply starts with the
    // size the last one had then. Closing without applying leaves them as they were.
    m_variantConditionsTreeControl->SetWidth(s_treeWidth);
    m_variantConditionsTreeControl->SetHeight(s_conditionsTreeHeight);
    m_availableOptionsTreeControl->SetWidth(s_treeWidth);
    m_availableOptionsTreeControl->SetHeight(s_availableTreeHeight);
}

void VariantConditions::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    TL_tree_list* conditions = m_variantConditionsTreeControl->ask_tree_list();
    conditions->SetApplication(VariantConditionsApplicationFactory::Create());
    // The second argument is the column's id and the last one the id of the column before it, -1
    // for the first. The ids are also the cell numbers the rows use, for example 3 for the value,
    // so they can't be renumbered here alone.
    conditions->AddColumn(UString(nat110(" ")), 0, 40, -1);
    conditions->AddColumn(UString(nat110("Option")), 1, 140, 0);
    conditions->AddColumn(UString(nat110(" ")), 2, 40, 1);
    conditions->AddColumn(UString(nat110("Value")), 3, 140, 2);
    const TL_column_settings_s column = ConditionColumnSettings();
    for (int i = 0; i < 4; ++i)
        conditions->SetColumnSettings(i, &column);
    conditions->SetTreeAttributes(VariantEditableTreeAttributes());
    MT_update_dialog_data(m_variantConditionsTreeControl->ask_dialog());

    TL_tree_list* available = m_availableOptionsTreeControl->ask_tree_list();
    available->AddColumn(UString(nat110("Option Name")), 0, 140, -1);
    available->AddColumn(UString(nat110("Option Value")), 1, 220, 0);
    available->SetTreeAttributes(AvailableTreeAttributes());
    MT_update_dialog_data(m_availableOptionsTreeControl->ask_dialog());

    // The target doesn't lead to its condition or options; they refer to it, so both are found by
    // asking for the referencing objects of the wanted class.
    const tag_t target = OM_ask_object_tag(m_target);
    int count = 0;
    tag_t* found = nullptr;
    RaiseIfFailed(OM_ask_referencing_top_objects(target, VariantCondition::ClassId(), &count, &found), kStem,
                  __LINE__, "OM_ask_referencing_top_objects");
    // The first condition found is the one edited. The pointer is taken before the array is
    // released; with nothing found it stays null, the tree starts empty and on_apply makes the
    // condition.
    auto* condition = count > 0 ? dynamic_cast<VariantCondition*>(TAG_ask_pointer_of_tag(found[0])) : nullptr;
    SM_free(found);
    if (condition) {
        SetVariantCondition(condition);
        CreateCondtionNodes(condition);
    }

    VariantOptionValueMap options;
    // Both variables are used again, and found still points at the array just released.
    count = 0;
    found = nullptr;
    RaiseIfFailed(OM_ask_referencing_top_objects(target, VariantOption::ClassId(), &count, &found), kStem,
                  __LINE__, "OM_ask_referencing_top_objects");
    bool deviceOfLoadedPart = false;
    for (int i = 0; i < count; ++i)
        if (auto* option = dynamic_cast<VariantOption*>(TAG_ask_pointer_of_tag(found[i]))) {
            // Options that share a name are merged into one entry of the map, so a value two of
            // them define is listed once.
            AddOptionValuesToMap(option, options);
            deviceOfLoadedPart = deviceOfLoadedPart || IsConnectorOfLoadedPart(option->GetTarget());
        }
    SM_free(found);
    // A connector device also offers the options of the parts. They are the same whichever of
    // the device's options leads to them, so they are added once.
    if (deviceOfLoadedPart)
        if (Routing::Electrical::ElectricalDataRoot* root = ELEC_ask_data_root_p(NULL_TAG)) {
            // This array holds pointers, not tags as above. Releasing it frees the list and leaves
            // the options themselves alone.
            int all = 0;
            VariantOption** every = nullptr;
            root->AskAllVariantOptions(&all, &every);
            for (int i = 0; i < all; ++i) {
                // Empty entries are passed over, and so are options whose target isn't a part or a
                // subclass of it, such as those of other devices.
                const OM::Object* of = every[i] ? TAG_ask_pointer_of_tag(every[i]->GetTarget()) : nullptr;
                if (of && OM::IsSubClass(of->ClassId(), RM_partClassId()))
                    AddOptionValuesToMap(every[i], options);
            }
            SM_free(every);
        }
    // The rows are made after the last merge, since the map is what removes duplicates; rows made
    // per option could repeat a value.
    CreateAvailableOptionNodes(options);
}

void VariantConditions::CreateCondtionNodes(VariantCondition* condition) {
    VariantConditionalGroup* group = condition ? condition->GetConditional() : nullptr;
    if (!group)
        return;
    // "IF" goes to the first row of the outermost group. The recursion can't set it, as it would
    // then mark the first row inside each bracket too.
    if (VariantConditionNode* first = CreateCondtionNodesFromGroup(group))
        first->SetConnectiveText(UString("IF"));
}

// The connective of a nested group stands on its "(" row. For example, A = 1 AND (B = 2 OR C = 3)
// gives five rows: "IF A = 1", "AND (", "B = 2" with no connective, "OR C = 3" and ")" with no
// connective.
VariantConditionNode* VariantConditions::CreateCondtionNodesFromGroup(VariantConditionalGroup* group) {
    TL_tree_list* treeList = m_variantConditionsTreeControl->ask_tree_list();
    const std::vector<VariantConditional*> conditionals = group->GetConditionals();
    const std::vector<int> connectives = group->GetConnectives();
    VariantConditionNode* first = nullptr;
    for (std::size_t i = 0; i < conditionals.size(); ++i) {
        VariantConditionNode* node = AppendRow(treeList);
        // The two lists run in parallel, so connectives needs an entry for each conditional. Entry
        // 0 isn't shown, because nothing stands before the first conditional.
        if (i > 0)
            node->SetConnective(connectives[i]);
        else
            first = node;
        if (auto* nested = dynamic_cast<VariantConditionalGroup*>(conditionals[i])) {
            node->SetOptionName(UString("("));
            // The nested rows are appended to the same flat tree, so the closing row has to wait
            // until this call returns.
            CreateCondtionNodesFromGroup(nested);
            AppendRow(treeList)->SetOptionName(UString(")"));
        } else if (auto* comparison = dynamic_cast<VariantOptionConditional*>(conditionals[i])) {
            node->SetOptionName(comparison->GetLhs());
            node->SetComparison(comparison->GetLogicalComparison());
            node->SetValue(comparison->GetRhs());
        }
    }
    return first;
}

VariantConditionNode* VariantConditions::CreateCondtionNodeFromOptionNode(VariantOptionNode* available) {
    TL_tree_list* treeList = m_variantConditionsTreeControl->ask_tree_list();
    VariantConditionNode* node = AppendRow(treeList);
    node->SetConnectiveText(UString("AND"));
    node->SetOptionName(available->GetName());
    node->SetComparison(0);
    node->SetValue(available->GetValues());
    // When the new row is the only one, this replaces the "AND" just written; otherwise it writes
    // the first row's "IF" again. The tree can't be empty here, as a row was just appended.
    FirstRow(treeList)->SetConnectiveText(UString("IF"));
    return node;
}

void VariantConditions::CreateAvailableOptionNodes(const VariantOptionValueMap& options) {
    TL_tree_list* treeList = m_availableOptionsTreeControl->ask_tree_list();
    for (const auto& [name, values] : options)
        for (const UString& value : values) {
            // The name is repeated on each row: an option A with the values 1 and 2 gives the rows
            // "A 1" and "A 2". An option without values gives none.
            VariantConditionsAvailableOptionNode* node =
                VariantConditionsAvailableOptionNodeFactory::Create();
            treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_SORTED);
            node->SetName(name);
            node->SetValues(value);
        }
}

void VariantConditions::NormalizeConditionConnectives(TL_tree_list* treeList) {
    VariantConditionNode* node = FirstRow(treeList);
    if (!node)
        return;
    node->SetConnectiveText(UString("IF"));
    // Carries to the next row whether the one before it was "(", which decides if that row starts
    // a bracket and so has no connective.
    bool afterOpening = node->IsOpening();
    // A row that has left the first place still reads "IF", which isn't "OR" and so becomes "AND".
    // Moving B to the front of "IF A", "OR B" gives "IF B", "AND A".
    for (node = dynamic_cast<VariantConditionNode*>(node->GetNextNode()); node;
         node = dynamic_cast<VariantConditionNode*>(node->GetNextNode())) {
        if (afterOpening)
            node->SetConnectiveText(UString());
        else if (!node->IsClosing())
            node->SetConnective(node->IsOrConnective() ? 1 : 0);
        afterOpening = node->IsOpening();
    }
}

namespace {
// Reads rows from the cursor until a closing row (where the cursor stays) or the last row (the
// cursor then null), handing each conditional it makes, with its connective, to hand. A
// conditional that hand refuses goes again at once.
template <class Hand> void ReadConditionals(VariantConditionNode*& cursor, const Hand& hand) {
    // Until hand has taken the conditional, nothing else holds it, so an exception from hand would
    // leave it behind in the model.
    const auto handOver = [&hand](VariantConditional* made, int connective) {
        try {
            hand(made, connective);
        } catch (...) {
            OM_delete_object(OM_ask_object_tag(made));
            throw;
        }
    };
    while (cursor) {
        // "IF", "AND" and an empty cell all give 0, so the first row of a sequence needs no case
        // of its own.
        const int connective = cursor->IsOrConnective() ? 1 : 0;
        if (cursor->IsClosing())
            return;
        if (cursor->IsOpening()) {
            VariantConditionalGroup* nested = CheckCreated(
                Routing::Electrical::VariantConditionalGroupFactory::Create(), "variant conditional group");
            // Handed over at once, so that the group goes with its holder whatever happens next.
            handOver(nested, connective);
            // Steps over the "(" row. The nested call stops on the matching ")" row, and the step
            // at the end of the loop passes it; if the nested call moved past it as well, the row
            // after the bracket would be lost.
            cursor = dynamic_cast<VariantConditionNode*>(cursor->GetNextNode());
            VariantConditions::BuildConditionalGroupFromNodes(cursor, nested);
            // The rows ended before a closing row, so the end of the list closes the bracket.
            // There is no row left to step from.
            if (!cursor)
                return;
        } else {
            // The cells go in as they stand: a row "IF A = 1" makes a conditional from "A", 0 and
            // "1", with connective 0.
            handOver(CheckCreated(Routing::Electrical::VariantOptionConditionalFactory::Create(
                                      cursor->GetOptionName(), cursor->GetComparison(), cursor->GetValue()),
                                  "variant option conditional"),
                     connective);
        }
        cursor = dynamic_cast<VariantConditionNode*>(cursor->GetNextNode());
    }
}
} // namespace

void VariantConditions::BuildConditionalGroupFromNodes(VariantConditionNode*& cursor,
                                                       VariantConditionalGroup* group) {
    // Calls back into ReadConditionals, so the recursion goes as deep as the brackets do. Inside a
    // bracket the conditionals are added directly to the nested group, which already has a holder.
    ReadConditionals(cursor, [group](VariantConditional* made, int connective) {
        group->AddConditional(made, connective);
    });
}

void VariantConditions::AddOptionValuesToMap(const VariantOption* option, VariantOptionValueMap& map) {
    // Looking up the name creates its entry if there is none, even when no value follows.
    std::set<UString>& values = map[option->GetName()];
    // strtok writes terminators into the text it splits, so it works on a copy. "10, 20,10" gives
    // 10 and 20: runs of separators count as one and the set drops the repeat. strtok also keeps
    // its place between calls, so nothing in the loop may start another split.
    char* copy = SM_string_copy(option->GetValues().c_str());
    for (char* piece = std::strtok(copy, " ,"); piece; piece = std::strtok(nullptr, " ,"))
        values.insert(UString(piece));
    SM_free(copy);
}

int VariantConditions::on_apply() {
    TL_tree_list* treeList = m_variantConditionsTreeControl->ask_tree_list();
    // The rows are read into conditionals that no group holds yet, so that the condition is
    // changed only once every part of the new one was made; what was made and is held by nothing
    // goes again when the apply stops.
    std::vector<std::pair<VariantConditional*, int>> made;
    // Counts the conditionals the group has taken over, which the cleanup must not delete. If the
    // second of three can't be added, held is 1: the first stays with the group, and the second
    // and third are deleted.
    std::size_t held = 0;
    try {
        // With no rows, nothing is made and the condition's group ends up empty; the condition
        // itself stays.
        if (VariantConditionNode* cursor = FirstRow(treeList))
            ReadConditionals(cursor, [&made](VariantConditional* conditional, int connective) {
                made.emplace_back(conditional, connective);
            });
        VariantCondition* condition = GetVariantCondition();
        if (!condition) {
            condition = CheckCreated(
                Routing::Electrical::VariantConditionFactory::Create(OM_ask_object_tag(m_target)),
                "variant condition");
            // Kept, so that a second Apply writes into the same condition.
            SetVariantCondition(condition);
        }
        VariantConditionalGroup* group = condition->GetConditional();
        // The old conditionals go only after parsing has succeeded and a condition exists, so a
        // row that can't be converted leaves the old contents in place.
        group->RemoveAllConditionals();
        for (; held < made.size(); ++held)
            group->AddConditional(made[held].first, made[held].second);
    } catch (...) {
        for (std::size_t i = held; i < made.size(); ++i)
            OM_delete_object(OM_ask_object_tag(made[i].first));
        // Passing the error on also skips the size bookkeeping and the model update below.
        throw;
    }

    UICOMP* dialog = m_variantConditionsTreeControl->ask_dialog();
    // The sizes are worked out from the dialog, not read from the trees. A width of 383 gives 365;
    // a height of 473 gives (473 - 73) / 2 = 200 for the upper tree and (473 - 74) / 2 = 199 for
    // the lower, as the division drops the half.
    s_treeWidth = MT_ask_dialog_width(dialog) - 18;
    s_conditionsTreeHeight = (MT_ask_dialog_height(dialog) - 73) / 2;
    s_availableTreeHeight = (MT_ask_dialog_height(dialog) - 74) / 2;
    // The changed condition takes effect in the active configuration.
    ReapplyActiveVariantConfiguration();
    // Comes last, after both the condition and the reapplied configuration have made their
    // changes.
    UPDATE_do_update();
    return 0;
}

} // namespace Velt::RoutingUI
