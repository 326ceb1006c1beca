#include "RoutingUI_VariantConditionNode.hpp"

#include "RoutingUI_VariantConditions.hpp"
#include "nav/Navigator.hpp"
#include "routing/Variants.hpp"

#include <array>
#include <cstring>

namespace Velt::RoutingUI {

namespace {
constexpr std::array<const char*, 6> kComparisons = {"=", "<>", "<", ">", "<=", ">="};

VariantConditionNode* ConditionRow(const TL_tree_list* treeList, TL_item item) {
    return dynamic_cast<VariantConditionNode*>(treeList->AskNode(item));
}

// +1 for an opening row, -1 for a closing row, 0 for any other.
int BracketOf(const VariantConditionNode* node) {
    if (!node)
        return 0;
    return node->IsOpening() ? 1 : node->IsClosing() ? -1 : 0;
}

// Widens the span [first, last] of rows (given by their brackets) until every bracket in it has
// its partner in it too; unpartnered brackets (rows that are not balanced) are left as they are.
void WidenToBalancedSpan(const std::vector<int>& brackets, std::size_t& first, std::size_t& last) {
    for (bool widened = true; widened;) {
        widened = false;
        int depth = 0;
        for (std::size_t i = first; i <= last && !widened; ++i) {
            depth += brackets[i];
            if (depth >= 0)
                continue;
            // A closing row whose opening row stands before the span: the span starts there.
            int open = 0;
            for (std::size_t j = first; j-- > 0;) {
                open += brackets[j];
                if (open > 0) {
                    first = j;
                    widened = true;
                    break;
                }
            }
            if (!widened)
                return;
        }
        if (widened || depth <= 0)
            continue;
        // An opening row whose closing row stands after the span: the span ends there.
        for (std::size_t j = last + 1; j < brackets.size() && !widened; ++j) {
            depth += brackets[j];
            if (depth == 0) {
                last = j;
                widened = true;
            }
        }
    }
}

TL_item InsertAfter(TL_tree_list* treeList, VariantConditionNode* node, TL_item after) {
    return after == TL_NULL_ITEM ? treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_FIRST)
                                 : treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_AFTER, after);
}

// Group: an opening row before the first selected row and a closing row after the last, the
// span first widened to the partners of the brackets it would cut, so that brackets stay
// balanced and no rows change their nesting unasked.
void GroupSelectedRows(TL_tree_list* treeList) {
    const std::vector<TL_item> selected = SelectedRows(treeList);
    if (selected.empty())
        return;
    std::vector<TL_item> rows;
    std::vector<int> brackets;
    std::size_t first = 0;
    std::size_t last = 0;
    for (TL_item item = treeList->AskFirstItem(); item != TL_NULL_ITEM;
         item = treeList->AskNextSiblingItem(item)) {
        if (item == selected.front())
            first = rows.size();
        if (item == selected.back())
            last = rows.size();
        rows.push_back(item);
        brackets.push_back(BracketOf(ConditionRow(treeList, item)));
    }
    WidenToBalancedSpan(brackets, first, last);
    VariantConditionNode* firstRow = ConditionRow(treeList, rows[first]);
    VariantConditionNode* opening = VariantConditionNodeFactory::Create();
    InsertAfter(treeList, opening, treeList->AskPrevSiblingItem(rows[first]));
    opening->SetOptionName(UString("("));
    opening->SetConnective(firstRow && firstRow->IsOrConnective() ? 1 : 0);
    if (firstRow)
        firstRow->SetConnectiveText(UString());
    VariantConditionNode* closing = VariantConditionNodeFactory::Create();
    InsertAfter(treeList, closing, rows[last]);
    closing->SetOptionName(UString(")"));
    // "IF" first, and no connective on a bracket opened right after another.
    VariantConditions::NormalizeConditionConnectives(treeList);
}

// Delete: from the last selected row to the first; a closing row is never deleted by itself, an
// opening row takes its closing row with it.
void DeleteSelectedRows(TL_tree_list* treeList) {
    CancelLabelEditReopen(VariantConditionNode::PendingEdit());
    const std::vector<TL_item> selected = SelectedRows(treeList);
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        const VariantConditionNode* node = ConditionRow(treeList, *row);
        if (node && node->IsClosing())
            continue;
        if (node && node->IsOpening()) {
            int depth = 1;
            for (TL_item next = treeList->AskNextSiblingItem(*row); next != TL_NULL_ITEM;
                 next = treeList->AskNextSiblingItem(next)) {
                depth += BracketOf(ConditionRow(treeList, next));
                if (depth == 0) {
                    treeList->DeleteItem(next);
                    break;
                }
            }
        }
        treeList->DeleteItem(*row);
    }
    VariantConditions::NormalizeConditionConnectives(treeList);
}
} // namespace

PendingLabelEdit& VariantConditionNode::PendingEdit() {
    static PendingLabelEdit pending;
    return pending;
}

void* VariantConditionNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t* cell) {
    if (IsOpening() || IsClosing())
        return nullptr;
    return cell->column == 1 || cell->column == 3 ? this : nullptr;
}

int VariantConditionNode::OnEndLabelEdit(TL_tree_list* treeList, const TL_cell_t* cell, const char* text) {
    if (!text)
        return 2;
    // A bracket typed as an option name would be read as a bracket row that no partner balances.
    const char* name = text + std::strspn(text, " ");
    const bool bracket = std::strcmp(name, "(") == 0 || std::strcmp(name, ")") == 0;
    if (cell->column == 1 && (bracket || Routing::Electrical::isBlank(text))) {
        ReopenLabelEdit(PendingEdit(), treeList, cell->item, cell->column);
        return 2;
    }
    if (GetEditingAllCells()) {
        if (cell->column == 1) {
            ReopenLabelEdit(PendingEdit(), treeList, cell->item, 3);
        } else {
            OM::OM__log(this);
            SetEditingAllCells(false);
        }
    }
    return 3;
}

TL_menu* VariantConditionNode::GetContextMenu(TL_tree_list*, const TL_cell_t* cell, int, int) {
    static const TL_menu_entry_s kMany[] = {
        {TL_MENU_COMMAND, 10, "##22Group"}, {TL_MENU_COMMAND, 11, "Delete"}, {TL_MENU_END, 0, nullptr}};
    static const TL_menu_entry_s kConnectives[] = {
        {TL_MENU_COMMAND, 0, "AND"}, {TL_MENU_COMMAND, 1, "OR"}, {TL_MENU_END, 0, nullptr}};
    static const TL_menu_entry_s kBracket[] = {{TL_MENU_COMMAND, 10, "##20Group"},
                                               {TL_MENU_COMMAND, 11, "Delete"},
                                               {TL_MENU_COMMAND, 12, "##15Insert"},
                                               {TL_MENU_END, 0, nullptr}};
    static const TL_menu_entry_s kOption[] = {{TL_MENU_COMMAND, 8, "Edit"},
                                              {TL_MENU_COMMAND, 10, "##19Group"},
                                              {TL_MENU_COMMAND, 11, "Delete"},
                                              {TL_MENU_COMMAND, 12, "##14Insert"},
                                              {TL_MENU_END, 0, nullptr}};
    static const TL_menu_entry_s kComparisonMenu[] = {{TL_MENU_COMMAND, 2, "="},  {TL_MENU_COMMAND, 3, "<>"},
                                                      {TL_MENU_COMMAND, 4, "<"},  {TL_MENU_COMMAND, 5, ">"},
                                                      {TL_MENU_COMMAND, 6, "<="}, {TL_MENU_COMMAND, 7, ">="},
                                                      {TL_MENU_END, 0, nullptr}};
    static const TL_menu_entry_s kValue[] = {{TL_MENU_COMMAND, 9, "Edit"},
                                             {TL_MENU_COMMAND, 10, "##21Group"},
                                             {TL_MENU_COMMAND, 11, "Delete"},
                                             {TL_MENU_COMMAND, 12, "##16Insert"},
                                             {TL_MENU_END, 0, nullptr}};
    if (SelectClickedRow(this) > 1)
        return NAV_create_translated_menu(kMany);
    const bool bracket = IsOpening() || IsClosing();
    switch (cell->column) {
    case 0: {
        const std::string connective = GetCellText(0).str();
        return connective.empty() || connective == "IF" ? nullptr : NAV_create_translated_menu(kConnectives);
    }
    case 1:
        return NAV_create_translated_menu(bracket ? kBracket : kOption);
    case 2:
        return GetCellText(2).str().empty() ? nullptr : NAV_create_translated_menu(kComparisonMenu);
    case 3:
        return bracket ? nullptr : NAV_create_translated_menu(kValue);
    default:
        return nullptr;
    }
}

void VariantConditionNode::OnMenuCommand(TL_tree_list* treeList, TL_item item, int command, void*) {
    switch (command) {
    case 0:
    case 1:
        SetConnective(command);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        SetComparison(command - 2);
        break;
    case 8:
    case 9:
        treeList->BeginLabelEdit({item, command == 8 ? 1 : 3});
        break;
    case 10:
        GroupSelectedRows(treeList);
        break;
    case 11:
        // The rows go, this one perhaps among them.
        DeleteSelectedRows(treeList);
        break;
    case 12: {
        const TL_item before = treeList->AskPrevSiblingItem(item);
        VariantConditionNode* node = VariantConditionNodeFactory::Create();
        const TL_item made = InsertAfter(treeList, node, before);
        node->SetConnective(0);
        node->SetComparison(0);
        node->SetEditingAllCells(true);
        if (before == TL_NULL_ITEM) {
            SetConnective(0);
            node->SetConnectiveText(UString("IF"));
        }
        node->SetOptionName(UString("Option Name"));
        // A row put first inside a bracket shows no connective, and the row it displaced shows
        // its "AND", which its menu can then turn into "OR".
        VariantConditions::NormalizeConditionConnectives(treeList);
        treeList->SetCurrentCell({made, 1}, TL_CURRENT_FOR_EDIT);
        treeList->SelectItem(made, true);
        treeList->BeginLabelEdit({made, 1});
        break;
    }
    default:
        break;
    }
}

bool VariantConditionNode::IsDragAllowed(TL_tree_list* treeList, TL_item) {
    for (TL_item row : SelectedRows(treeList))
        if (BracketOf(ConditionRow(treeList, row)) != 0)
            return false;
    return true;
}

bool VariantConditionNode::IsValidDropSite(TL_tree_list*, TL_item, TL_item, int) { return true; }

void VariantConditionNode::OnDrop(TL_tree_list* treeList, TL_item target, TL_item, int position) {
    // The rows that move go: no edit may open again on one of them.
    CancelLabelEditReopen(PendingEdit());
    const TL_item after = position == TL_DROP_BEFORE ? treeList->AskPrevSiblingItem(target) : target;
    const std::vector<TL_item> selected = SelectedRows(treeList);
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        const VariantConditionNode* moved = ConditionRow(treeList, *row);
        if (!moved)
            continue;
        VariantConditionNode* copy = VariantConditionNodeFactory::Create();
        InsertAfter(treeList, copy, after);
        copy->SetConnective(moved->IsOrConnective() ? 1 : 0);
        copy->SetOptionName(moved->GetOptionName());
        copy->SetComparison(moved->GetComparison());
        copy->SetValue(moved->GetValue());
    }
    // This row, the target, may be among those that go. The connectives are rewritten once the
    // rows stand where they end: a copy that stood first or right after an opening row on its
    // way would otherwise lose its "OR".
    for (TL_item row : selected)
        treeList->DeleteItem(row);
    VariantConditions::NormalizeConditionConnectives(treeList);
}

bool VariantConditionNode::IsOrConnective() const { return GetCellText(0).str() == "OR"; }

void VariantConditionNode::SetConnective(int code) { SetConnectiveText(UString(code == 1 ? "OR" : "AND")); }

void VariantConditionNode::SetConnectiveText(const UString& text) { SetCellText(text, 0); }

UString VariantConditionNode::GetOptionName() const {
    const std::string name = GetCellText(1).str();
    const std::size_t first = name.find_first_not_of(' ');
    return UString(first == std::string::npos ? std::string() : name.substr(first));
}

void VariantConditionNode::SetOptionName(const UString& name) { SetCellText(name, 1); }

int VariantConditionNode::GetComparison() const {
    const std::string text = GetCellText(2).str();
    for (std::size_t code = 0; code < kComparisons.size(); ++code)
        if (text == kComparisons[code])
            return static_cast<int>(code);
    return 0;
}

void VariantConditionNode::SetComparison(int code) {
    const bool known = code >= 0 && static_cast<std::size_t>(code) < kComparisons.size();
    SetCellText(UString(known ? kComparisons[static_cast<std::size_t>(code)] : "="), 2);
}

VariantConditionNode* VariantConditionNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantConditionNode>(VariantConditionNodeClassId);
}

} // namespace Velt::RoutingUI
