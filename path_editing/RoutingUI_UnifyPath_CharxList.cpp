// Unify Path's characteristic list: the rows (name, value) of the collected objects'
// characteristics, typed and menu values, Clear and Clear All, and the reference object.
#include "RoutingUI_UnifyPath.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "base/SMFormat.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/Overstock.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/Reducers.hpp"
#include "routing/Route.hpp"
#include "routing/StockData.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Velt::RoutingUI {

namespace {

// The column numbers serve twice: as the host's column index and as the position in the texts
// RowTexts returns and SetRowText writes. The name must therefore stay first in all three places.
constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kValueColumnWidth = 100;
constexpr int kListHeight = 150;
// The message area of the host window that tells of a value the builder could not take.
constexpr int kMessageArea = 1;

constexpr const char* kNotValid = "The value entered is not valid.";
constexpr const char* kNullPointer = "Encountered NULL pointer";
constexpr const char* kIncorrectEntry = "Incorrect entry ('%s')";
constexpr const char* kNotEvaluated = "The input '%s' could not be evaluated.";
constexpr const char* kReferenceLabel = "Reference Object: %s";
constexpr const char* kSelectReference = "Select Reference Object";
constexpr const char* kNoSharedName =
    "The reference object has descriptor characteristics which are different from those selected.";

// The host's list options, passed as they stand.
const ROUTE_EASYTL_options_s kListOptions = [] {
    ROUTE_EASYTL_options_s options;
    options.first = 63;
    options.second = 257;
    options.eighthWord = 2;
    return options;
}();
// The host's settings of the value column, passed as they stand: the word 512, the byte 2 at 41.
constexpr int kValueColumnWord = 512;
constexpr int kValueColumnByte = 41;
constexpr unsigned char kValueColumnByteValue = 2;

// Row identifiers: counted for every Unify Path dialog alike, started again when a dialog's data
// are set up.
unsigned g_nodeCounter = 0;

// The cast is only valid because CreateCharxList hands over this, a UnifyPath pointer, as the
// list's user data. Passing a pointer to a base class there would break every callback.
UnifyPath* Self(void* dialog) { return static_cast<UnifyPath*>(dialog); }

// The characteristic's value as a reference row shows it, by its type.
UString ReferenceText(const Routing::RouteCharacteristicValue& value) {
    // A real is cut to four significant digits, so 0.123456 becomes 0.1235 and 12345.6 becomes
    // 1.235e+04. ApplyReferenceValues gives this same text to the builder, so the rounding reaches
    // the builder and not just the display. A type without a case here gives the empty text.
    switch (value.GetType()) {
    case Routing::RouteCharacteristicValue::Integer:
        return UString::format("%d", value.GetIntValue());
    case Routing::RouteCharacteristicValue::Real:
        return UString::format("%.4g", value.GetRealValue());
    case Routing::RouteCharacteristicValue::String:
        return value.GetUStringValue();
    default:
        return UString();
    }
}

} // namespace

void UnifyPath::ResetNodeCounter() { g_nodeCounter = 0; }

// Wires the list to the dialog: the host calls the static callbacks, which get the dialog back as
// user data and pass on to its member functions. The call that sets up the list makes the name
// column, so the value column added next gets index 1, as kValueColumn expects.
ROUTE_EASYTL_app* UnifyPath::CreateCharxList() {
    ROUTE_EASYTL_fns_s fns;
    fns.nodePopup = &BuildMenu;
    fns.nodeAction = &MenuChosen;
    fns.nodeEvent = &RowEvent;
    // The options are passed by address; they live at namespace scope and so outlast this
    // function, unlike fns.
    fns.options = &kListOptions;
    fns.labelEditAllowed = &MayEditCell;
    fns.labelEditAccepted = &CellEdited;
    fns.firstColumnWidth = kListHeight;
    ROUTE_EASYTL_app* list =
        UI_ROUTE_init_easytl(m_charxList->ask_tree_list(), nat110("Characteristics"), &fns, this);
    RaiseIfFailed(UI_ROUTE_add_column_to_easytl(list, nat110("Value"), kValueColumnWidth), kStem, __LINE__,
                  "UI_ROUTE_add_column_to_easytl");
    TL_column_settings_s settings;
    settings.first = kValueColumnWord;
    // The offset 41 is reduced by 4 to index the byte array, so the byte written is bytes[37].
    settings.bytes[kValueColumnByte - 4] = kValueColumnByteValue;
    // The value column must have been added before this call, as the settings are addressed to it
    // by its index.
    RaiseIfFailed(m_charxList->ask_tree_list()->SetColumnSettings(kValueColumn, &settings), kStem, __LINE__,
                  "TL_tree_list::SetColumnSettings");
    return list;
}

// --- Rows ------------------------------------------------------------------------------------

std::vector<tag_t> UnifyPath::Rows() {
    // The identifiers are collected in list order before anything is done with them, so callers
    // may change or remove rows while going through the result without disturbing the walk over
    // the items.
    std::vector<tag_t> rows;
    const TL_tree_list* list = m_charxList->ask_tree_list();
    for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item))
        rows.push_back(UI_ROUTE_get_tag_from_item_easytl(GetTreeApp(), item));
    return rows;
}

std::vector<tag_t> UnifyPath::SelectedRows() {
    std::vector<tag_t> rows;
    const TL_tree_list* list = m_charxList->ask_tree_list();
    for (TL_item item = list->AskFirstSelectedItem(); item != TL_NULL_ITEM;
         item = list->AskNextSelectedItem(item))
        rows.push_back(UI_ROUTE_get_tag_from_item_easytl(GetTreeApp(), item));
    return rows;
}

// Counted afresh from the list at each call; no selection count is stored that could fall behind
// the screen.
int UnifyPath::GetSelectedRowCount() { return static_cast<int>(SelectedRows().size()); }

namespace {
// The row's texts (name, value) as the list shows them.
std::vector<UString> RowTexts(ROUTE_EASYTL_app* list, tag_t node) {
    // Each text and then the array are the dialog's to free.
    HostTextArray texts;
    RaiseIfFailed(UI_ROUTE_get_node_column_values_easytl(list, node, &texts.count, &texts.items),
                  UnifyPath::kStem, __LINE__, "UI_ROUTE_get_node_column_values_easytl");
    std::vector<UString> columns;
    for (int i = 0; i < texts.count; ++i)
        columns.emplace_back(texts.items[i] ? texts.items[i] : "");
    // A row added by RefreshCharxList is given its name only, so the host may answer fewer than
    // two texts. Filling up to two lets RowName and RowValue index the result without a check; a
    // missing value reads as empty.
    columns.resize(2);
    return columns;
}
} // namespace

UString UnifyPath::RowName(tag_t node) { return RowTexts(GetTreeApp(), node)[kNameColumn]; }
UString UnifyPath::RowValue(tag_t node) { return RowTexts(GetTreeApp(), node)[kValueColumn]; }

void UnifyPath::SetRowText(tag_t node, const UString& value) {
    // The host call sets both columns together, so the name is read back and written again
    // unchanged. The local copy also keeps the text alive that the pointer array refers to.
    const UString name = RowName(node);
    const char* const texts[] = {name.utf8_str(), value.utf8_str()};
    RaiseIfFailed(UI_ROUTE_set_node_column_values_easytl(GetTreeApp(), node, 2, texts), kStem, __LINE__,
                  "UI_ROUTE_set_node_column_values_easytl");
}

// The lookup is exact, so "NPS" and "nps" are different names. A name that is not found does not
// raise; SetCharxValue goes on with the no-value type.
int UnifyPath::GetCharxType(const UString& name) {
    const UnifyPathData::NameToTypeMap& names = *GetCharxNameToTypeMap();
    const auto found = names.find(name.str());
    return found == names.end() ? Routing::RouteCharacteristicValue::NoValue : found->second;
}

// Works out the difference instead of rebuilding the list, since the typed values live in the
// rows. With rows A and D and a map of A, B and C, row A stays with its value, D is removed, and B
// and C are added with names only. The map must be up to date before this is called.
void UnifyPath::RefreshCharxList() {
    const UnifyPathData::NameToTypeMap& names = *GetCharxNameToTypeMap();
    std::set<std::string> kept;
    std::vector<tag_t> gone;
    // Rows to drop are only noted here and removed afterwards, so the list does not change while
    // its rows are being sorted into the two groups.
    for (tag_t row : Rows()) {
        const std::string name = RowName(row).str();
        if (names.count(name) != 0)
            kept.insert(name);
        else
            gone.push_back(row);
    }
    std::sort(gone.begin(), gone.end());
    for (tag_t row : gone)
        RaiseIfFailed(UI_ROUTE_remove_node_from_easytl(GetTreeApp(), row), kStem, __LINE__,
                      "UI_ROUTE_remove_node_from_easytl");
    // The counter is shared by every Unify Path dialog and started again when one is set up, so it
    // can come back to an identifier this list holds; the list takes each one once, so such a
    // value is passed over.
    const std::vector<tag_t> remaining = Rows();
    std::set<tag_t> used(remaining.begin(), remaining.end());
    for (const auto& [name, type] : names) {
        if (kept.count(name) != 0)
            continue;
        // The counter is raised before use, so the first identifier after a restart is 1. If the
        // list still holds 1 and 2 at that point, the loop passes over both and the new row gets
        // 3.
        tag_t node = ++g_nodeCounter;
        while (used.count(node) != 0)
            node = ++g_nodeCounter;
        used.insert(node);
        const char* const texts[] = {name.c_str()};
        RaiseIfFailed(UI_ROUTE_add_node_to_easytl(GetTreeApp(), texts, 1, node, UI_ROUTE_EASYTL_STATE_NONE),
                      kStem, __LINE__, "UI_ROUTE_add_node_to_easytl");
    }
}

// --- Values ----------------------------------------------------------------------------------

void UnifyPath::SetCharxValue(const UString& name, const UString& value) {
    // The type comes from the name-to-type map, not from the text, and is converted twice: to the
    // legacy type, then to the journalled one the interface takes. An empty value takes the same
    // way; that is how the Clear functions reach the builder.
    const int legacy = ROUTE_ConvertToLegacyType(GetCharxType(name));
    // The call goes through the journalled interface instead of straight to the builder.
    // GetRoutingBuilder may answer null here, where RoutingBuilder would raise; the outcome is
    // judged by the status below.
    const int status = JAM::GetInterface<Routing::UnifyPathBuilderInterface>("Routing.UnifyPathBuilder")
                           ->SetCharxValue(GetRoutingBuilder(), Routing::JournalledCharxType(legacy),
                                           name.utf8_str(), value.utf8_str());
    if (status == 0)
        return;
    UString line;
    // This status gets the error box alone. Any other failure also writes to the message line: for
    // the input abc the line reads "Incorrect entry ('abc')" and the box says that 'abc' could not
    // be evaluated.
    if (status == ROUTE_ERR_NULL_STOCK) {
        line = UString(kNullPointer);
    } else {
        qvUIupdateMessage(kMessageArea,
                          UString::format(nat110(kIncorrectEntry), value.utf8_str()).utf8_str());
        line = UString::format(nat110(kNotEvaluated), value.utf8_str());
    }
    const char* lines[] = {line.utf8_str()};
    mtErrorDialog(kTitle, lines, 1, true, nullptr);
}

// Does not depend on the selection. The row is written before the builder is asked, so a refused
// value stays visible in the list.
void UnifyPath::SetRowValue(const UString& name, const UString& value) {
    for (tag_t row : Rows()) {
        if (RowName(row) != name)
            continue;
        SetRowText(row, value);
        SetCharxValue(name, value);
        return;
    }
}

void UnifyPath::ClearSelectedValues() {
    for (tag_t row : SelectedRows()) {
        // Rows that are already empty are skipped, which spares the builder a call that would
        // change nothing in the list.
        if (RowValue(row).empty())
            continue;
        SetRowText(row, UString());
        // The name can still be read after the row was cleared, because SetRowText writes it back
        // along with the empty value.
        SetCharxValue(RowName(row), UString());
    }
}

void UnifyPath::ClearAllValues() {
    for (tag_t row : Rows()) {
        if (RowValue(row).empty())
            continue;
        SetRowText(row, UString());
        SetCharxValue(RowName(row), UString());
    }
}

// Only values may be typed. The name ties a row to the map and to the builder's characteristic, so
// an edited name would cut the row off from both.
bool UnifyPath::MayEditCell(ROUTE_EASYTL_app*, tag_t, int column, void*) { return column == kValueColumn; }

bool UnifyPath::CellEdited(ROUTE_EASYTL_app*, tag_t node, int, char* text, void* dialog) {
    return Self(dialog)->OnCellEdited(node, text);
}

// Returns whether the text passed the check for its type. A value the builder refuses still
// returns true, because SetCharxValue reports the refusal to the user itself and hands nothing
// back.
bool UnifyPath::OnCellEdited(tag_t node, char* text) {
    const UString name = RowName(node);
    UString value(text ? text : "");
    // The length is taken before the check, which may shorten the value; it is the limit for
    // writing back into the host's buffer below.
    const std::size_t typed = value.str().size();
    bool valid = true;
    // An empty text skips the check and goes to the builder as a cleared value, whatever the type
    // of the characteristic.
    if (!value.empty() && !IsValidCharxValue(value, GetCharxType(name))) {
        valid = false;
        UIFW::error(this, 0, UString(nat110(kNotValid)), true);
    } else {
        SetCharxValue(name, value);
    }
    // The check trims a number's trailing blanks: the cell shows what went to the builder.
    if (text) {
        // Typing "12" followed by two blanks gives a typed length of 4 and a kept length of 2, so
        // the terminator goes to position 2. Taking the smaller length keeps the write within the
        // text the host passed in, even if the value had grown.
        const std::size_t kept = std::min(value.str().size(), typed);
        std::memcpy(text, value.str().data(), kept);
        text[kept] = '\0';
    }
    return valid;
}

// --- Value sets and the popup menu -----------------------------------------------------------

void UnifyPath::LoadCharxValueSets() {
    const std::vector<tag_t> selected = SelectedRows();
    // Leaves before the sets are emptied, so they go on holding the values of the row loaded last.
    // MakeMenu reads them from there and does not load them itself.
    if (selected.size() != 1)
        return;
    UnifyPathData::ValueSet& objects = *GetSelObjValues();
    UnifyPathData::ValueSet& workPart = *GetWorkPartValues();
    UnifyPathData::ValueSet& library = *GetPartTableValues();
    objects.clear();
    workPart.clear();
    library.clear();
    RoutingBuilder(__LINE__)->GetCharxValueSets(RowName(selected.front()).str(), &objects, &workPart,
                                                &library);
}

void UnifyPath::RowEvent(ROUTE_EASYTL_app*, tag_t, int event, void* dialog) {
    UnifyPath* self = Self(dialog);
    // Deselecting matters as well: with A and B selected, dropping B leaves A alone, and the sets
    // must then be loaded for A.
    if ((event == UI_ROUTE_EASYTL_SELECTED || event == UI_ROUTE_EASYTL_DESELECTED) &&
        self->GetSelectedRowCount() == 1)
        self->LoadCharxValueSets();
}

TL_menu_entry_s* UnifyPath::BuildMenu(ROUTE_EASYTL_app*, tag_t, void* dialog) {
    return Self(dialog)->MakeMenu();
}

void UnifyPath::MenuChosen(ROUTE_EASYTL_app*, int action, tag_t node, const char* text, void* dialog) {
    Self(dialog)->OnMenuChosen(action, node, text);
}

namespace {
// Entries with an identifier of the set get the flag, in the menu and the submenus hung on it.
void FlagEntries(TL_menu_entry_s* menu, const std::set<int>& identifiers, int flag) {
    // The array has no count; the walk ends at the end entry, which must therefore close each menu
    // and submenu. A cascade without a submenu passes null and ends at once.
    for (TL_menu_entry_s* entry = menu; entry && entry->kind != TL_MENU_END; ++entry) {
        if (identifiers.count(entry->action) != 0)
            entry->flags |= flag;
        if (entry->kind == TL_MENU_CASCADE)
            FlagEntries(entry->submenu, identifiers, flag);
    }
}
// The first entry of the identifier, the submenus hung so far included; null when none has it.
TL_menu_entry_s* FindEntry(TL_menu_entry_s* menu, int identifier) {
    // Searches depth first, so a cascade is met before the values hung under it, which carry the
    // same identifier. That order is what makes MakeMenu find the cascade and not one of its
    // values.
    for (TL_menu_entry_s* entry = menu; entry && entry->kind != TL_MENU_END; ++entry) {
        if (entry->action == identifier)
            return entry;
        if (entry->kind == TL_MENU_CASCADE)
            if (TL_menu_entry_s* found = FindEntry(entry->submenu, identifier))
                return found;
    }
    return nullptr;
}
// An entry of the menu: its kind, identifier and label (the second text; the first stays empty).
TL_menu_entry_s MenuEntry(int kind, int identifier, const char* label, const char* text = nullptr) {
    TL_menu_entry_s entry{};
    entry.kind = kind;
    entry.action = identifier;
    entry.label = label;
    entry.text = text;
    return entry;
}
// A persistent host array holding the entries, for a menu the list takes over; null when the host
// gives no memory for it.
TL_menu_entry_s* NewMenuArray(const TL_menu_entry_s* first, const TL_menu_entry_s* last) {
    // The block is raw memory, hence the uninitialized copy. The range must include the end entry:
    // for the main menu that is 8 entries, seven shown and the closing one.
    auto* array = static_cast<TL_menu_entry_s*>(
        SM_alloc_persistent(sizeof(TL_menu_entry_s) * static_cast<std::size_t>(last - first)));
    if (array)
        std::uninitialized_copy(first, last, array);
    return array;
}
} // namespace

TL_menu_entry_s* UnifyPath::MakeMenu() {
    const TL_menu_entry_s kTemplate[] = {
        MenuEntry(TL_MENU_CASCADE, 0, "Selected Objects"),
        MenuEntry(TL_MENU_CASCADE, 1, "Work Part"),
        MenuEntry(TL_MENU_CASCADE, 2, "Part Library"),
        MenuEntry(TL_MENU_COMMAND, 3, "Reference Object"),
        MenuEntry(TL_MENU_SEPARATOR, 6, ""),
        MenuEntry(TL_MENU_COMMAND, 4, "Clear"),
        MenuEntry(TL_MENU_COMMAND, 5, "Clear All"),
        MenuEntry(TL_MENU_END, 0, nullptr),
    };
    // The menu and its submenus are the list's once loaded: it frees them when the menu closes.
    TL_menu_entry_s* array = NewMenuArray(std::begin(kTemplate), std::end(kTemplate));
    if (!array)
        return nullptr;
    TL_menu_entry_s* menu = TL_menu_load(array, nullptr);
    if (!menu) {
        SM_free(array);
        return nullptr;
    }
    // The order of the sets must match the identifiers 0, 1 and 2 of the cascades in the template,
    // as the loop index serves for both.
    const UnifyPathData::ValueSet* sets[] = {GetSelObjValues(), GetWorkPartValues(), GetPartTableValues()};
    for (int identifier = 0; identifier < 3; ++identifier) {
        std::vector<TL_menu_entry_s> items;
        for (const Routing::RouteCharacteristicValue& value : *sets[identifier]) {
            const char* text = value.GetUStringValue().utf8_str();
            // Each value carries the identifier of its cascade, not one of its own. OnMenuChosen
            // thus learns the value from the text alone, and greying a cascade by its identifier
            // greys its values too.
            items.push_back(MenuEntry(TL_MENU_COMMAND, identifier, text, text));
        }
        items.push_back(MenuEntry(TL_MENU_END, 0, nullptr));
        TL_menu_entry_s* cascade = FindEntry(menu, identifier);
        if (!cascade)
            continue;
        TL_menu_entry_s* submenu = NewMenuArray(items.data(), items.data() + items.size());
        // Without memory for its values the cascade stays without them.
        if (!submenu)
            continue;
        cascade->submenu = TL_menu_load(submenu, cascade + 1);
        // Not loaded, it is no one's but ours.
        if (!cascade->submenu)
            SM_free(submenu);
    }
    // The sets hold the values of a single row's characteristic, so they cannot be offered for
    // several rows at once. Clear, Clear All and the reference object stay open to a larger
    // selection.
    if (GetSelectedRowCount() > 1)
        FlagEntries(menu, {0, 1, 2}, TL_MENU_FLAG_INSENSITIVE);
    // The step becomes satisfied in TakeReferenceObject once an object with a name was taken;
    // until then there are no values to apply.
    if (step_status(m_referenceObject) != UIFW_STEP_STATUS_SATISFIED)
        FlagEntries(menu, {3}, TL_MENU_FLAG_INSENSITIVE);
    return menu;
}

void UnifyPath::OnMenuChosen(int action, tag_t node, const char* text) {
    if (action < 0)
        return;
    // The value entries act on the row the menu was opened on, while the reference object and
    // Clear act on the selected rows and Clear All on the whole list.
    switch (action) {
    case 0:
    case 1:
    case 2: {
        const UString chosen(text ? text : "");
        SetCharxValue(RowName(node), chosen);
        // The row shows the value chosen, whatever the builder answered.
        SetRowText(node, chosen);
        break;
    }
    case 3:
        ApplyReferenceValues();
        break;
    case 4:
        ClearSelectedValues();
        break;
    case 5:
        ClearAllValues();
        break;
    default:
        break;
    }
}

// --- The reference object ----------------------------------------------------------------------

void UnifyPath::TakeReferenceObject() {
    const tag_t picked = ROUTE_scope_object(RoutingBuilder(__LINE__)->GetReferenceObject(), kReferenceScope);
    UString name;
    bool named = false;
    if (picked != NULL_TAG && ROUTE_is_route_object(picked)) {
        // Stock takes precedence: the part occurrence is looked up only if the picked object
        // carries no stock. A part counts as a reference only when its component data, and with
        // them its name, can be read.
        if (const tag_t stock = ROUTE_ask_object_stock(picked); stock != NULL_TAG) {
            name = Routing::CommonStockUtils::AskStockName(stock);
            named = true;
            SetReferenceObject(stock);
        } else if (const tag_t part = Routing::GetPartOccurrence(picked); part != NULL_TAG) {
            named = ASSY_ask_component_data(OCC_ask_instance_of_part_occ(part), nullptr, &name) == 0;
            if (named)
                SetReferenceObject(part);
        }
    }
    if (named) {
        m_referenceObject->set_label_string(UString::format(nat110(kReferenceLabel), name.utf8_str()));
        m_referenceObject->SetSelectionOptionsStepStatus(UIFW_STEP_STATUS_SATISFIED);
        // Must follow SetReferenceObject, whose stored characteristics it reads. The rows selected
        // at this moment take the values at once; rows selected later get them through the menu
        // entry.
        ApplyReferenceValues();
    } else {
        SetReferenceObject(NULL_TAG);
        m_referenceObject->set_label_string(UString(kSelectReference));
    }
    // The pick is emptied whether or not it was usable, so the label is what still names the
    // object taken.
    m_referenceObject->remove_all();
}

void UnifyPath::ReleaseReferenceCharx() {
    UnifyPathData::ReferenceCharx* held = GetReferenceObjectCharx();
    if (!held)
        return;
    // The contents are freed first, as that needs both the count and the array, and the array
    // itself after them. Count and pointer are then reset so that the freed memory is not reached
    // through the holder again.
    ROUTE_free_charx_array(held->count, held->charx);
    SM_free(held->charx);
    held->count = 0;
    held->charx = nullptr;
}

void UnifyPath::SetReferenceObject(tag_t object) {
    if (object == NULL_TAG)
        return;
    // The old characteristics must go before the query below, which writes a new count and array
    // over the same fields; otherwise the old array would be lost without being freed.
    ReleaseReferenceCharx();
    if (!GetReferenceObjectCharx())
        SetReferenceObjectCharx(new UnifyPathData::ReferenceCharx());
    int type = 0;
    // If the type cannot be asked, the object itself is queried, just like a part occurrence.
    const tag_t source = RM_ask_entity_type(object, &type) == 0 && type == EntityType::Stock
                             ? Routing::GetStockData(object)
                             : object;
    UnifyPathData::ReferenceCharx* held = GetReferenceObjectCharx();
    RaiseIfFailed(ROUTE_ask_object_desc_charx(source, &held->count, &held->charx), kStem, __LINE__,
                  "ROUTE_ask_object_desc_charx");
}

void UnifyPath::ApplyReferenceValues() {
    // Runs before the early return, so the reference step becomes the active one even when there
    // is nothing to apply.
    ask_framework()->activate(m_referenceObject);
    const UnifyPathData::ReferenceCharx* held = GetReferenceObjectCharx();
    const std::vector<tag_t> selected = SelectedRows();
    // With no row selected or no characteristics stored, the function ends without a message; the
    // message below is for a reference object that has characteristics, none of them named by a
    // selected row.
    if (selected.empty() || !held || held->count == 0)
        return;
    Routing::CharxMap reference;
    Routing::Routing_CopyLegacyCharxToCharxMap(held->count, held->charx, &reference, false);
    bool any = false;
    for (tag_t row : selected) {
        const UString name = RowName(row);
        Routing::RouteCharacteristicValue value;
        if (!ROUTE_FindByTitleInCharx(&reference, &name, &value))
            continue;
        any = true;
        const UString text = ReferenceText(value);
        // The builder is asked first and the row is written after it regardless of the answer, so
        // a refused value still shows in the row.
        SetCharxValue(name, text);
        SetRowText(row, text);
    }
    if (!any)
        ask_framework()->DisplayMessage(UString(nat110(kNoSharedName)), false);
}

} // namespace Velt::RoutingUI
