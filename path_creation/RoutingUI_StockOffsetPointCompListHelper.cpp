/*
 * Builds point-list rows through one static callback, CreateListItem, which serves the seed,
 * AppendNewPointRow and the list itself. A row made with texts is stored as m_lastCreated and
 * becomes the model for the next, so the values given to SetProperty matter only while
 * m_lastCreated is null. InitializeList has to run before AppendNewPointRow, which raises without
 * a list. List positions may hold empty entries, so point numbers go through CountPointRows and
 * RowOfPoint. Popups work in two stages: AskPopupItems stores tags in file-wide records, and
 * OnPopupAction later turns them back into objects.
 */
#include "RoutingUI_StockOffsetPointCompListHelper.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Geometry.hpp"
#include "ui/UIFW.hpp"

#include <bit>

namespace Velt::RoutingUI {

namespace {

constexpr int kColumnCount = 4;
constexpr const char* const kNewPointTexts[kColumnCount] = {"New Point", "", "", ""};
constexpr int kRowTextSize = 133;
// The list settings the helper sets: the one a new row resets, and the two it sets up.
constexpr int kRowCreatedSetting = 1;
constexpr int kSetUpSetting = 2;
constexpr int kSetUpFlagSetting = 3;
// The extension direction's block reports a flip with this change code.
constexpr int kFlipChangeCode = 3;
// Where the remembered values come from: the dialog's memory.
constexpr unsigned kPropertySource = 2;
constexpr const char* kMethodProperty = "SOPPointMethod";
constexpr const char* kExpressionProperty = "SOPPointExpression";

// What a popup item acts on. By tag: the row or the helper may be gone by the time the user
// chooses, and an action on something gone does nothing.
struct PopupRecord {
    tag_t component;
    tag_t helper;
};
// One record per action, shared by all helpers. The popup items point at them after AskPopupItems
// has returned, hence the static storage; filling an item overwrites the target its action had
// before.
PopupRecord s_editRecord{};
PopupRecord s_flipRecord{};
PopupRecord s_deselectRecord{};

// The texts of a new-point row, host-allocated for the list to free.
char** NewPointTexts() {
    // The array and each of its strings are separate allocations, so both levels have to be freed.
    auto** texts = static_cast<char**>(SM_alloc(kColumnCount * sizeof(char*)));
    for (int i = 0; i < kColumnCount; ++i)
        texts[i] = SM_string_copy(kNewPointTexts[i]);
    return texts;
}

// Also null when the tag's object is of another class, so callers need just one null check.
template <class T> T* LiveObject(tag_t tag) {
    return tag != NULL_TAG ? dynamic_cast<T*>(TAG_ask_pointer_of_tag(tag)) : nullptr;
}

} // namespace

StockOffsetPointCompListHelper* StockOffsetPointCompListHelperFactory::Create() {
    return dynamic_cast<StockOffsetPointCompListHelper*>(
        OM::ObjectFactory::CreateObject(StockOffsetPointCompListHelperClassId, 1, nullptr));
}

// Copies m_lastCreated when there is one. Otherwise a request with texts takes the stored method
// and expression, and one without texts passes a null source and gets a blank component. Example:
// with method 2 stored and no row yet, the seed is blank, the first appended row gets method 2,
// and the second row copies the first as it stands by then.
UICOMP* StockOffsetPointCompListHelper::CreateListItem(UICOMP_list* list, int* columnCount, char*** texts,
                                                       void* clientData) {
    auto* self = static_cast<StockOffsetPointCompListHelper*>(clientData);
    const bool withTexts = columnCount && texts;
    // Extension handles need an init object, so a component made without a list cannot show them.
    const tag_t initObject = list ? list->Tag() : NULL_TAG;
    StockOffsetPointComp* component = nullptr;
    if (!withTexts || self->m_lastCreated) {
        component = StockOffsetPointCompFactory::Create(self->m_lastCreated, initObject);
    } else {
        const UString expression = self->GetOffsetExpression();
        component = StockOffsetPointCompFactory::Create(self->m_pointMethod, expression.c_str(), initObject);
    }
    if (!component)
        return nullptr;
    try {
        // The seed must not be recorded here: the first real row would then copy the blank seed
        // instead of taking the stored method and expression.
        if (withTexts)
            self->SetLastCreated(component);
        if (UICOMP_list* target = list ? list : self->m_pointList)
            target->SetSetting(kRowCreatedSetting, 0);
        component->SetUseExtensions(true);
        if (withTexts) {
            *texts = NewPointTexts();
            *columnCount = kColumnCount;
        }
    } catch (...) {
        // On a throw the caller never receives the pointer, so the component has to be deleted
        // here.
        OM::DeleteObject(component);
        throw;
    }
    return component;
}

void StockOffsetPointCompListHelper::InitializeList(UICOMP_list* list) {
    if (!list)
        ERROR_raise("RoutingUI_StockOffsetPointCompListHelper", __LINE__, OM::UnknownClassCode,
                    "The point list is missing");
    SetPointList(list);
    // The null text pointers mark this as a seed request, which leaves m_lastCreated as it was.
    UICOMP* seed = CreateListItem(list, nullptr, nullptr, this);
    try {
        list->SetSeedItem(seed);
    } catch (...) {
        OM::DeleteObject(seed);
        throw;
    }
    list->set_title("List of Path Points");
    list->SetColumnTitles({"Points", "XC", "YC", "ZC"});
    // CreateListItem casts this client data back without a check, so it must be a helper, and one
    // that lives as long as the list may call.
    list->SetCreationCallback(&CreateListItem, this);
    list->SetSetting(kSetUpSetting);
    list->SetSetting(kSetUpFlagSetting, 1);
}

void StockOffsetPointCompListHelper::AppendNewPointRow() {
    UICOMP_list* list = m_pointList;
    if (!list)
        ERROR_raise("RoutingUI_StockOffsetPointCompListHelper", __LINE__, OM::UnknownClassCode,
                    "The point list is not set up");
    int columnCount = 0;
    char** texts = nullptr;
    UICOMP* row = CreateListItem(list, &columnCount, &texts, this);
    // Frees the texts on each way out from here: no row, a refused append, or success.
    struct Free {
        int& count;
        char**& texts;
        ~Free() { FreeTexts(count, texts); }
    } release{columnCount, texts};
    // No row made: an empty entry would be a row without a point component.
    if (!row)
        return;
    try {
        list->AppendItem(row, columnCount, texts);
    } catch (...) {
        row->cascade_destroy();
        OM::DeleteObject(row);
        throw;
    }
}

int StockOffsetPointCompListHelper::CountPointRows(int n) {
    const int size = m_pointList ? m_pointList->GetSize() : 0;
    // n equal to the size is valid and counts the whole list; without a list only 0 passes.
    if (n < 0 || n > size)
        OM::ThrowIndexOutOfRange(n, 0, size);
    int filled = 0;
    for (int row = 0; row < n; ++row) {
        if (m_pointList->GetItem(row))
            ++filled;
    }
    return filled;
}

// The inverse of CountPointRows. With entries A, empty, B: k = 0 gives row 0, k = 1 gives row 2,
// and k = 2 gives 3, the size. A negative k matches nothing and also gives the size.
int StockOffsetPointCompListHelper::RowOfPoint(int k) {
    const int size = m_pointList ? m_pointList->GetSize() : 0;
    for (int row = 0, filled = 0; row < size; ++row) {
        // The test for an entry comes first, so an empty one does not advance the count.
        if (m_pointList->GetItem(row) && filled++ == k)
            return row;
    }
    return size;
}

// Climbs from the item to its owning block. An item inside a smartcs block sits one level deeper,
// so that block is stepped over before the cast decides.
StockOffsetPointComp* StockOffsetPointCompListHelper::GetPointComponent(int id) {
    const UIFW_uifw* framework = UIFW_ask_uifw();
    UICOMP* item = framework ? framework->ask_item(id) : nullptr;
    UICOMP* owner = item ? item->ask_parent() : nullptr;
    if (auto* smart = dynamic_cast<UICOMP_smartcs*>(owner))
        owner = smart->ask_parent();
    return dynamic_cast<StockOffsetPointComp*>(owner);
}

int StockOffsetPointCompListHelper::AskPopupOptions(int id) {
    StockOffsetPointComp* component = GetPointComponent(id);
    if (!component || !m_pointList)
        return 0;
    UICOMP* newPointRow = m_pointList->GetLastFilledItem();
    if (component == newPointRow)
        return 0;
    int options = StockOffsetPopupSeparator | StockOffsetPopupEditExtension;
    // Deselect moves the focus to the new-point row: only another row's focus is there to move.
    if (UICOMP* focused = m_pointList->GetItemInFocus(); focused && focused != newPointRow)
        options |= StockOffsetPopupDeselect;
    // A flip is offered only when there is a direction and at least one extension is longer than
    // the margin; otherwise it would change nothing visible.
    if (component->m_extVectorTool->has_vector() &&
        (component->AskForwardExtension() > kMargin || component->AskBackExtension() > kMargin))
        options |= StockOffsetPopupFlipExtension;
    return options;
}

// Each option bit yields exactly one item in AskPopupItems, so the bit count is the array size
// needed. Options 1 + 2 + 8 = 11 give 3 items. A new option needs a push there and a place in this
// mask.
int StockOffsetPointCompListHelper::AskNumPopupItems(int id) {
    const int all = StockOffsetPopupSeparator | StockOffsetPopupEditExtension | StockOffsetPopupDeselect |
                    StockOffsetPopupFlipExtension;
    return std::popcount(static_cast<unsigned>(AskPopupOptions(id) & all));
}

int StockOffsetPointCompListHelper::AskPopupItems(int id, DYN_POP_item_s* items) {
    if (!items)
        return 0;
    const int options = AskPopupOptions(id);
    StockOffsetPointComp* component = GetPointComponent(id);
    const tag_t row = component ? component->Tag() : NULL_TAG;
    int count = 0;
    auto push = [&](const char* label, int action, PopupRecord& record, tag_t target) {
        record = {target, Tag()};
        DYN_POP_item_s& item = items[count++];
        item = DYN_POP_item_s{};
        item.kind = DYN_POP_PUSH_ITEM;
        item.label = nat110(label);
        item.valueKind = 2;
        item.value = action;
        item.callback = &OnPopupAction;
        item.clientData = &record;
    };
    if (options & StockOffsetPopupSeparator) {
        items[count] = DYN_POP_item_s{};
        items[count++].kind = DYN_POP_SEPARATOR;
    }
    if (options & StockOffsetPopupEditExtension)
        push("Edit Extension", StockOffsetPopupEditExtension, s_editRecord, row);
    if (options & StockOffsetPopupFlipExtension)
        push("Flip Extension", StockOffsetPopupFlipExtension, s_flipRecord, row);
    // Deselect acts through the helper alone, so its record carries no row.
    if (options & StockOffsetPopupDeselect)
        push("Deselect", StockOffsetPopupDeselect, s_deselectRecord, NULL_TAG);
    return count;
}

void StockOffsetPointCompListHelper::OnPopupAction(int action, void* data) {
    const auto* record = static_cast<const PopupRecord*>(data);
    auto* helper = record ? LiveObject<StockOffsetPointCompListHelper>(record->helper) : nullptr;
    if (!helper)
        return;
    auto* component = LiveObject<StockOffsetPointComp>(record->component);
    switch (action) {
    case StockOffsetPopupEditExtension:
        if (!component)
            return;
        if (helper->m_pointList)
            helper->m_pointList->NotifyItemFocus(component);
        // The framework focus is set last so that it ends on the extension direction and not on
        // the component's own choice of block.
        component->focus(true);
        component->ask_framework()->set_focus(component->m_extVectorTool);
        break;
    case StockOffsetPopupDeselect:
        helper->FocusNewPointRow();
        break;
    case StockOffsetPopupFlipExtension:
        // Checked again because the direction may have gone between showing the popup and choosing
        // from it.
        if (!component || !component->m_extVectorTool->has_vector())
            return;
        // The direction object itself is reversed, so the component has to be told through
        // changed() that its block has a new value.
        DIRR_flip_direction(component->m_extVectorTool->ask_direction_tag());
        component->changed(component->m_extVectorTool, kFlipChangeCode);
        helper->FocusNewPointRow();
        break;
    default:
        break;
    }
}

// Reads the component rather than m_pointMethod and m_offsetExpression, so what the user edited in
// the row is what gets remembered. With no component at all it reports method 0 and an empty text.
void StockOffsetPointCompListHelper::AskProperties(OM::Object* object, UI::FW::PropertyList& properties) {
    StockOffsetPointComp* source = m_lastCreated;
    if (!source && m_pointList)
        source = dynamic_cast<StockOffsetPointComp*>(m_pointList->GetCurrentItem());
    const int method = source ? source->GetPointMethod() : 0;
    const UString expression = source ? source->GetOffsetExpression() : UString();
    const int classId = object ? object->ClassId() : 0;
    properties.push_back({kMethodProperty, method, classId, kPropertySource});
    properties.push_back({kExpressionProperty, expression, classId, kPropertySource});
}

// A value of the wrong type is ignored like an unknown name, and the stored setting stays.
void StockOffsetPointCompListHelper::SetProperty(const UI::FW::Property& property) {
    if (property.privateName == UString(kMethodProperty)) {
        if (const int* method = std::get_if<int>(&property.value))
            SetPointMethod(*method);
    } else if (property.privateName == UString(kExpressionProperty)) {
        if (const UString* expression = std::get_if<UString>(&property.value))
            SetOffsetExpression(*expression);
    }
}

void StockOffsetPointCompListHelper::FocusNewPointRow() {
    if (!m_pointList)
        return;
    auto* newPointRow = dynamic_cast<StockOffsetPointComp*>(m_pointList->GetLastFilledItem());
    if (!newPointRow)
        return;
    // The list is notified only when the current row really changes; the point focus below is set
    // either way.
    if (m_pointList->GetCurrentItem() != newPointRow)
        m_pointList->NotifyItemFocus(newPointRow);
    newPointRow->FocusActivePoint();
}

void StockOffsetPointCompListHelper::SetRowText(StockOffsetPointComp* row, const Math::Point3& coordinates) {
    const int position = m_pointList ? m_pointList->GetItemPosition(row) : -1;
    if (position < 0)
        return;
    char text[kRowTextSize];
    // The number counts filled rows before this one, plus one: at position 2 with an empty entry
    // at 1, CountPointRows(2) is 1 and the text is "Point 2".
    STR_snprintf(text, kRowTextSize, nat110("Point %d"), CountPointRows(position) + 1);
    m_pointList->SetItemText(position, 0, text);
    const double values[3] = {coordinates.x, coordinates.y, coordinates.z};
    for (int column = 1; column < kColumnCount; ++column) {
        // Column 0 holds the label, so column 1 takes values[0]. "%g" keeps six significant
        // digits: 1234.5678 shows as 1234.57.
        STR_snprintf(text, kRowTextSize, "%g", values[column - 1]);
        m_pointList->SetItemText(position, column, text);
    }
}

void StockOffsetPointCompListHelper::ResetRowText(StockOffsetPointComp* row) {
    if (!row)
        return;
    // The point is cleared even when the component is not in the list; only the text reset depends
    // on a position.
    row->ClearPoint();
    const int position = m_pointList ? m_pointList->GetItemPosition(row) : -1;
    if (position >= 0)
        m_pointList->SetItemTexts(position, kColumnCount, kNewPointTexts);
}

} // namespace Velt::RoutingUI
