#include "base/ScriptedFailures.hpp"
#include "journal/Builder.hpp"
#include "om/OMState.hpp"
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <algorithm>

namespace Velt::host {

namespace {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr ClassAttributeStruct ListAttribute(OM::AttributeId* id, const char* name, std::uint16_t type,
                                             std::uint32_t flags, std::size_t offset, std::uint16_t count) {
    ClassAttributeStruct a = BlockAttribute(&UICOMP_list::s_classId, id, name, type, flags, offset, nullptr);
    a.count = count;
    return a;
}
constexpr ClassAttributeStruct kListAttributes[] = {
    // The rows' blocks, owned by the list: child blocks of its tree.
    ListAttribute(&UICOMP_list::entriesAttId, "entries", OM::TypeReference, OM::FlagSubObject | OM::FlagArray,
                  __builtin_offsetof(UICOMP_list, m_entries), OM::VariableCount),
    // The template for new rows, owned by the list: a child block of its tree, and no row.
    ListAttribute(&UICOMP_list::seedAttId, "seed", OM::TypeReference, OM::FlagSubObject,
                  __builtin_offsetof(UICOMP_list, m_seed), 0),
    // A plain reference to a row: cleared when the row's block is deleted.
    ListAttribute(&UICOMP_list::currentAttId, "current", OM::TypeAnyReference, 0x1,
                  __builtin_offsetof(UICOMP_list, m_current), 0),
};
#pragma GCC diagnostic pop
} // namespace

const OM::HostClassParts kUICOMP_listParts{&CreateBlock<UICOMP_list>, &SizeOfBlock<UICOMP_list>,
                                           kListAttributes, 3, &UICOMP_list::s_classId};
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_list", "Velt::UICOMP_widget", &kUICOMP_listParts},
};

void BlockAccess::ReportListChange(UICOMP_list& list, UICOMP* item, int row, int event) {
    list.ReportChange({{item, row}}, event);
}

} // namespace Velt::host

namespace Velt {

namespace {
// Frees what a creation callback handed over.
void freeTexts(int count, char** texts) {
    for (int i = 0; texts && i < count; ++i)
        SM_free(texts[i]);
    SM_free(texts);
}

void requireFree(const UICOMP* item, const char* what) {
    if (item && item->Owner())
        ERROR_raise("list", __LINE__, OM::UnknownClassCode, "A block that has an owner cannot become %s",
                    what);
}
} // namespace

const char* UICOMP_list::ComponentTypeIdentifier() const { return "{UICOMP_list}"; }

void UICOMP_list::SetCreationCallback(UICOMP_list_create_cb callback, void* clientData) {
    m_create = callback;
    m_createElement = nullptr;
    m_createData = clientData;
}

void UICOMP_list::SetCreationCallback(UICOMP_list_create_element_cb callback, void* clientData) {
    m_createElement = callback;
    m_create = nullptr;
    m_createData = clientData;
}

void UICOMP_list::SetDeleteCallback(UICOMP_list_delete_cb callback, void* clientData) {
    m_delete = callback;
    m_deleteData = clientData;
}

int UICOMP_list::GetSize() const { return static_cast<int>(m_entries.size()); }

void UICOMP_list::CheckRow(int row) const {
    if (row < 0 || row >= GetSize())
        OM::ThrowIndexOutOfRange(row, 0, GetSize() - 1);
}

UICOMP* UICOMP_list::GetItem(int row) const {
    CheckRow(row);
    return dynamic_cast<UICOMP*>(m_entries[static_cast<std::uint32_t>(row)]);
}

int UICOMP_list::GetItemPosition(const UICOMP* item) const {
    // Compared by address only: the block may have been deleted. The search runs from the last
    // row, where rows are appended and removed.
    if (!item)
        return -1;
    for (int row = GetSize() - 1; row >= 0; --row) {
        if (m_entries[static_cast<std::uint32_t>(row)] == item)
            return row;
    }
    return -1;
}

UICOMP* UICOMP_list::GetLastFilledItem() const {
    for (int row = GetSize() - 1; row >= 0; --row) {
        if (UICOMP* item = GetItem(row))
            return item;
    }
    return nullptr;
}

void UICOMP_list::InsertItem(int row, UICOMP* item, int columnCount, const char* const* texts) {
    host::ScriptedRaise("UICOMP_list::InsertItem");
    const int size = GetSize();
    if (row < 0 || row > size)
        OM::ThrowIndexOutOfRange(row, 0, size);
    // Only a block the list owns can be one of its rows: a new block is not looked for.
    if (item && item->Owner() == this && GetItemPosition(item) >= 0)
        ERROR_raise("list", __LINE__, OM::UnknownClassCode, "The block is a row of the list already");
    requireFree(item, "a row");
    OM_set_array_length(this, &entriesAttId, size + 1);
    // The new last slot is empty; the rows from row on move down one without changing owner.
    for (int at = size; at > row; --at)
        m_entries[static_cast<std::uint32_t>(at)] = m_entries[static_cast<std::uint32_t>(at - 1)];
    m_entries[static_cast<std::uint32_t>(row)] = nullptr;
    if (item)
        OM::SetReferencedSubObjectAt(this, entriesAttId, static_cast<std::uint32_t>(row), item);
    m_texts.insert(m_texts.begin() + row, std::vector<UString>{});
    SetItemTexts(row, columnCount, texts);
    if (item && m_configured) {
        try {
            host::ConfigureTree(*item);
        } catch (...) {
            // The row is not taken: the item goes back to its giver, the rows as they were.
            m_entries[static_cast<std::uint32_t>(row)] = nullptr;
            OM::ObjectAccess::SetOwner(item, nullptr);
            for (int at = row; at < size; ++at)
                m_entries[static_cast<std::uint32_t>(at)] = m_entries[static_cast<std::uint32_t>(at + 1)];
            m_entries[static_cast<std::uint32_t>(size)] = nullptr;
            OM_set_array_length(this, &entriesAttId, size);
            m_texts.erase(m_texts.begin() + row);
            throw;
        }
    }
    // In a list whose edits carry over to other rows ("Multiple Edit"), a row whose update answers
    // 1 has changed: the list hears of it, and tells its owner.
    bool multipleEdit = false;
    if (item && UI::FW::AskLogicalProperty(this, "Multiple Edit", &multipleEdit) && multipleEdit)
        host::ui().answerForwarders.insert(item);
}

void UICOMP_list::set_default_configuration() {
    UICOMP_widget::set_default_configuration();
    m_configured = true;
}

void UICOMP_list::AppendItem(UICOMP* item, int columnCount, const char* const* texts) {
    InsertItem(GetSize(), item, columnCount, texts);
}

void UICOMP_list::SetSeedItem(UICOMP* item) {
    if (item == m_seed)
        return;
    requireFree(item, "the seed");
    // The seed it replaces goes as a row goes: its tree is torn down, then it is deleted (by
    // the object model, as the child the new seed replaces).
    if (m_seed)
        m_seed->cascade_destroy();
    OM::SetReferencedSubObject(this, seedAttId, item);
}

void UICOMP_list::TakeTexts(int row, int columnCount, char** texts) {
    struct Free {
        int count;
        char** texts;
        ~Free() { freeTexts(count, texts); }
    } release{columnCount, texts};
    SetItemTexts(row, texts ? columnCount : 0, texts);
}

UICOMP* UICOMP_list::InitiateCreation(OM::Object* element) {
    if (!m_create && !m_createElement)
        return nullptr;
    // The element the bound builder value makes for the row goes back to it when no row takes it.
    UI::FW::IBoundValues* bound = element || !m_createElement ? nullptr : ask_bound();
    if (bound)
        element = bound->MakeListElement(ask_bound_name().c_str());
    struct Release {
        UI::FW::IBoundValues* maker;
        const std::string& name;
        OM::Object* element;
        ~Release() {
            if (maker && element)
                maker->ReleaseListElement(name.c_str(), element);
        }
    } release{bound, ask_bound_name(), element};
    int columnCount = 0;
    char** texts = nullptr;
    UICOMP* item = m_createElement ? m_createElement(this, element, &columnCount, &texts, m_createData)
                                   : m_create(this, &columnCount, &texts, m_createData);
    if (!item) {
        freeTexts(columnCount, texts);
        return nullptr;
    }
    release.element = nullptr;
    try {
        AppendItem(item);
    } catch (...) {
        freeTexts(columnCount, texts);
        // The callback made the row for the list alone: untaken, it ends here, and the element
        // made for it goes back.
        if (!item->Owner())
            EndRow(item);
        release.element = element;
        throw;
    }
    TakeTexts(GetSize() - 1, columnCount, texts);
    return item;
}

void UICOMP_list::EndRow(UICOMP* item) {
    // The framework takes the row's previews and highlights down with it.
    item->cascade_destroy();
    OM::ObjectAccess::SetOwner(item, nullptr);
    OM::DeleteObject(item);
}

void UICOMP_list::RemoveRow(int row, bool tornDown) {
    const int size = GetSize();
    OM::Object* leaving = m_entries[static_cast<std::uint32_t>(row)];
    m_entries[static_cast<std::uint32_t>(row)] = nullptr;
    tag_t builder = NULL_TAG;
    if (auto* block = dynamic_cast<UICOMP*>(leaving);
        m_deleteJaItem && block && block->GetBuilder() && block->GetBuilder() != GetBuilder())
        builder = block->GetBuilder()->Tag();
    if (auto* block = dynamic_cast<UICOMP*>(leaving); block && !tornDown) {
        EndRow(block);
    } else if (leaving) {
        OM::ObjectAccess::SetOwner(leaving, nullptr);
        OM::DeleteObject(leaving);
    }
    if (OM::Object* live = OM::ObjectOfTag(builder); live && !live->Owner())
        OM::DeleteObject(live);
    for (int at = row; at + 1 < size; ++at)
        m_entries[static_cast<std::uint32_t>(at)] = m_entries[static_cast<std::uint32_t>(at + 1)];
    m_entries[static_cast<std::uint32_t>(size - 1)] = nullptr;
    OM_set_array_length(this, &entriesAttId, size - 1);
    m_texts.erase(m_texts.begin() + row);
}

bool UICOMP_list::DeleteItem(int row) {
    CheckRow(row);
    UICOMP* item = GetItem(row);
    // An empty entry holds nothing of the owner's: it goes without asking.
    if (!item || !m_delete) {
        RemoveRow(row, false);
        return true;
    }
    // The owner may delete the row's block itself in its callback, past the framework's reach:
    // its tree (previews, highlights) is torn down before it is handed over. A row the owner
    // keeps stays with its values and shows its previews again as it is used.
    item->cascade_destroy();
    const tag_t tag = item->Tag();
    if (m_delete(this, item, row, m_deleteData) != 0)
        return false;
    // The callback may have deleted the block (its entry is then empty) or moved rows.
    int at = OM::ObjectOfTag(tag) == item ? GetItemPosition(item) : -1;
    if (at < 0)
        at = row < GetSize() && !GetItem(row) ? row : -1;
    if (at < 0)
        return false;
    RemoveRow(at, true);
    return true;
}

int UICOMP_list::DeleteAllItems() {
    host::ScriptedRaise("UICOMP_list::DeleteAllItems");
    int went = 0;
    for (int row = GetSize() - 1; row >= 0; --row) {
        if (row < GetSize() && DeleteItem(row))
            ++went;
    }
    return went;
}

void UICOMP_list::SetCurrentItem(UICOMP* item) {
    if (item && GetItemPosition(item) < 0)
        return;
    OM::SetReferencedObject(this, currentAttId, static_cast<OM::Object*>(item));
}

void UICOMP_list::set_selected_comp(UICOMP* item) {
    host::ScriptedRaise("UICOMP_list::set_selected_comp");
    if (!item || GetItemPosition(item) < 0)
        return;
    SetCurrentItem(item);
    m_selection = {item->Tag()};
    if (UIFW_uifw* framework = UIFW_ask_uifw())
        framework->set_focus(item);
}

std::vector<UICOMP*> UICOMP_list::GetSelectedItems() const {
    host::ScriptedRaise("UICOMP_list::GetSelectedItems");
    std::vector<UICOMP*> selected;
    for (int row = 0; row < GetSize(); ++row)
        if (UICOMP* item = GetItem(row); item && Selected(item))
            selected.push_back(item);
    return selected;
}

bool UICOMP_list::IsSelected(const UICOMP* item) const {
    if (host::ScriptedEmpty("UICOMP_list::IsSelected"))
        return false;
    return Selected(item);
}

bool UICOMP_list::Selected(const UICOMP* item) const {
    return item && std::find(m_selection.begin(), m_selection.end(), item->Tag()) != m_selection.end();
}

void UICOMP_list::SetSelectedItems(const std::vector<UICOMP*>& items) {
    host::ScriptedRaise("UICOMP_list::SetSelectedItems");
    m_selection.clear();
    for (UICOMP* item : items)
        Select(item);
}

void UICOMP_list::AddToSelection(UICOMP* item) {
    host::ScriptedRaise("UICOMP_list::AddToSelection");
    Select(item);
}

void UICOMP_list::Select(UICOMP* item) {
    if (item && GetItemPosition(item) >= 0 && !Selected(item))
        m_selection.push_back(item->Tag());
}

void UICOMP_list::NotifyItemFocus(UICOMP* item) {
    if (item && GetItemPosition(item) >= 0)
        SetCurrentItem(item);
}

UICOMP* UICOMP_list::GetItemInFocus() const {
    const UIFW_uifw* framework = UIFW_ask_uifw();
    for (const UICOMP* b = framework ? framework->ask_focus() : nullptr; b; b = b->ask_parent()) {
        if (b->ask_parent() == this && GetItemPosition(b) >= 0)
            return const_cast<UICOMP*>(b);
    }
    return nullptr;
}

void UICOMP_list::SetItemText(int row, int column, const UString& text) {
    CheckRow(row);
    if (column < 0)
        OM::ThrowIndexOutOfRange(column, 0, GetItemColumnCount(row));
    std::vector<UString>& columns = m_texts[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= columns.size())
        columns.resize(static_cast<std::size_t>(column) + 1);
    columns[static_cast<std::size_t>(column)] = text;
}

void UICOMP_list::SetItemTexts(int row, int columnCount, const char* const* texts) {
    CheckRow(row);
    std::vector<UString> columns;
    for (int i = 0; texts && i < columnCount; ++i)
        columns.emplace_back(texts[i]);
    m_texts[static_cast<std::size_t>(row)] = std::move(columns);
}

const char* UICOMP_list::GetItemText(int row, int column) const {
    if (row < 0 || row >= GetSize() || column < 0)
        return nullptr;
    const std::vector<UString>& columns = m_texts[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < columns.size()
               ? columns[static_cast<std::size_t>(column)].c_str()
               : nullptr;
}

int UICOMP_list::GetItemColumnCount(int row) const {
    CheckRow(row);
    return static_cast<int>(m_texts[static_cast<std::size_t>(row)].size());
}

void UICOMP_list::SetSetting(int slot, int value) { m_settings[slot] = value; }
void UICOMP_list::SetSetting(int slot) { m_settings[slot] = std::nullopt; }

std::optional<int> UICOMP_list::AskSetting(int slot) const {
    auto found = m_settings.find(slot);
    return found == m_settings.end() ? std::nullopt : found->second;
}

bool UICOMP_list::ChangePending() const {
    const UICOMP* owner = ask_parent();
    return owner && owner->ask_event(this) != 0;
}

UICOMP* UICOMP_list::AskChangedItem() const {
    return ChangePending() && !m_changedRows.empty() ? m_changedRows.front().first : nullptr;
}

int UICOMP_list::AskChangedRow() const {
    return ChangePending() && !m_changedRows.empty() ? m_changedRows.front().second : -1;
}

std::vector<std::pair<UICOMP*, int>> UICOMP_list::AskChangedItems() const {
    return ChangePending() ? m_changedRows : std::vector<std::pair<UICOMP*, int>>{};
}

void UICOMP_list::ReportChange(const std::vector<std::pair<UICOMP*, int>>& rows, int event) {
    UICOMP* owner = ask_parent();
    if (!owner)
        return;
    // The owner is told which rows raised it: the rows reported and every row changed in this
    // refresh.
    std::map<const UICOMP*, int> raised;
    for (const auto& changed : rows)
        if (changed.first)
            raised[changed.first] = event;
    for (int at = 0; at < GetSize(); ++at) {
        const UICOMP* changed = GetItem(at);
        if (const int rowEvent = changed ? ask_event(changed) : 0)
            raised[changed] = rowEvent;
    }
    const auto tell = [&] {
        host::ReportRaisedBy(*owner, *this, raised, [&] { owner->changed(this, event); });
    };
    const host::UIState& state = host::ui();
    const bool toCome =
        state.gathering > 0 ||
        std::find(state.waitingOwners.begin(), state.waitingOwners.end(), owner) != state.waitingOwners.end();
    if (toCome) {
        // The owner's update sees these rows with those reported before it runs.
        if (!ChangePending())
            m_changedRows.clear();
        for (const auto& changed : rows)
            if (std::find(m_changedRows.begin(), m_changedRows.end(), changed) == m_changedRows.end())
                m_changedRows.push_back(changed);
        std::sort(m_changedRows.begin(), m_changedRows.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        tell();
        return;
    }
    struct Restore {
        UICOMP_list& list;
        std::vector<std::pair<UICOMP*, int>> rows;
        ~Restore() { list.m_changedRows = std::move(rows); }
    } restore{*this, m_changedRows};
    m_changedRows = rows;
    tell();
}

OM::UpdateResult UICOMP_list::update() {
    std::vector<std::pair<UICOMP*, int>> rows;
    int event = 0;
    for (int row = 0; row < GetSize(); ++row) {
        UICOMP* item = GetItem(row);
        if (const int rowEvent = item ? ask_event(item) : 0) {
            rows.emplace_back(item, row);
            if (event == 0)
                event = rowEvent;
        }
    }
    if (rows.empty())
        return OM::UpdateResult(0);
    ReportChange(rows, event);
    return OM::UpdateResult(1);
}

int UICOMP_list::ask_num_popup_items() {
    UICOMP* owner = ask_parent();
    return owner ? owner->ask_num_popup_items() : 0;
}

int UICOMP_list::ask_popup_items(DYN_POP_item_s* items) {
    UICOMP* owner = ask_parent();
    return owner ? owner->ask_popup_items(items) : 0;
}

} // namespace Velt
