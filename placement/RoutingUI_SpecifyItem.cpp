/*
 * Gathers the characteristics of one chosen part, from a library browse view or from a file or
 * component selection, and hands them back through the caller's SpecifyItemData. implement_init
 * stores that record and creates the browse view and the characteristics map before create_tree;
 * implement_destroy frees the map and resets the library specification. Both sources write to
 * m_partCharx, so a newly recorded choice replaces the one before. update routes the event to its
 * source's handler, okay requires a choice with no required characteristic pending, and on_apply
 * merges the results into the record.
 */
#include "RoutingUI_SpecifyItem.hpp"

#include "RoutingUI_ReuseMemberViewItem.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "library/PartFiles.hpp"
#include "library/ReuseLibrary.hpp"
#include "nav/Navigator.hpp"
#include "part/Assembly.hpp"
#include "routing/PartPlacement.hpp"

#include <cstring>
#include <memory>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_SpecifyItem";
constexpr const char* kNoStartNodeData = "Specify Item is being launched without start node data.";
constexpr const char* kPartName = "PART_NAME";
constexpr const char* kDatabasePartName = "DB_PART_NAME";
constexpr const char* kLibraryPartType = "PLibPartType";
constexpr int kDialogItemCount = 3;
// The characteristics of a picked component that identify it (ROUTE_AskAllCharx).
constexpr int kAllCharacteristics = 6;
constexpr int kPartDisplayKind = 6;
constexpr int kBrowseViewHeight = 600;
constexpr int kBrowseViewMinimumHeight = 100;

// The browse view's options: a whole-library palette of the current application.
ToolingUI::ReuseBrowseViewOptions BrowseViewOptions() {
    ToolingUI::ReuseBrowseViewOptions options{};
    for (int flag : {4, 5, 6, 16})
        options.bytes[flag] = 1;
    const int application = APP_ask_current_application();
    // memcpy writes the application number into the byte array at offset 20, where a store through
    // an int pointer would depend on alignment and aliasing.
    std::memcpy(options.bytes + 20, &application, sizeof application);
    return options;
}

// The host's array of file names with every name in it.
struct HostNames {
    char** names = nullptr;
    int count = 0;
    HostNames() = default;
    HostNames(const HostNames&) = delete;
    HostNames& operator=(const HostNames&) = delete;
    ~HostNames() {
        if (names) {
            for (int i = 0; i < count; ++i)
                SM_free(names[i]);
        }
        SM_free(names);
    }
};

bool Holds(const Routing::CharxMap& charx, const char* title) { return charx.count(UString(title)) > 0; }

} // namespace

void SpecifyItem::implement_init(void* initObject) {
    auto* data = static_cast<SpecifyItemData*>(initObject);
    if (!data) {
        if (ERROR_ask_checking_level() > 0)
            ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "specifyItemData != NULL", kNoStartNodeData);
        // Without the record there is no start node to browse from and nowhere to hand the
        // choice back: the dialog does not open at any checking level.
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_SPECIFY_ITEM_WITHOUT_DATA, "%s", kNoStartNodeData);
    }
    SetSpecifyItemData(data);
    const ToolingUI::ReuseBrowseViewOptions options = BrowseViewOptions();
    SetBrowseView(ToolingUI::ReuseBrowseViewDialogFactory::Create(&options));
    // The library's specification name is saved before UseSpecificationOfSelectedRun is called, so
    // that implement_destroy can pass this earlier name to ResetSpecification.
    SetActiveSpecification(new UString(Routing::ReuseLibraryDatabase::Get()->GetSpecificationName()));
    UseSpecificationOfSelectedRun();
    SetPartCharx(new Routing::CharxMap);
    create_tree(false);
}

// Copes with fields that implement_init did not fill: deleting a null map does nothing, and a null
// saved name skips the reset.
void SpecifyItem::implement_destroy() {
    delete m_partCharx;
    SetPartCharx(nullptr);
    if (UString* active = m_activeSpecification) {
        // The unique_ptr keeps the name alive while ResetSpecification reads it and frees it even
        // if that call raises. The field is cleared before that, so it does not point to freed
        // text.
        const std::unique_ptr<UString> release(active);
        SetActiveSpecification(nullptr);
        Routing::ReuseLibraryDatabase::Get()->ResetSpecification(*active);
    }
}

UString SpecifyItem::GetCustomRoot() {
    return m_specifyItemData ? m_specifyItemData->startNodeName : UString();
}

void SpecifyItem::set_default_configuration() {
    set_title(UString("Specify Item"));
    set_cue(UString("Choose Item"));

    // The part kind also stands when the record names no start node or the library has no master
    // root.
    ROUTE_charx_env_type_e kind = ROUTE_CHARX_ENV_PART;
    if (const UString root = GetCustomRoot(); !root.empty()) {
        // A start node the library does not hold shows a part's characteristics, as no start node does.
        const Routing::ReuseNode* master = Routing::ReuseLibraryDatabase::Get()->GetMasterRoot();
        if (const Routing::ReuseNode* node = master ? master->FindChild(root) : nullptr)
            kind = Routing::Routing_GetCharxEnv(node);
    }

    // PartSelectionChanged names the choice from the first selected part alone, so with multiple
    // selection the others would be dropped silently.
    m_fileSelect->SetMultiSelectEnabled(false);
    m_fileSelect->SetComponentPickEnabled(true);
    m_fileSelect->set_with_group(true);
    m_fileSelect->set_title(UString("Select Existing Part"));

    m_optReqCharx->ClearCharxData();
    m_optReqCharx->InitializeCharx(kind, nullptr);

    m_browseView->set_with_group(true);
    m_browseView->SetHeight(kBrowseViewHeight, kBrowseViewMinimumHeight);

    ask_ui_options()->SetHideApply(true);
}

OM::UpdateResult SpecifyItem::update() {
    if (ask_event(m_browseView) != 0)
        BrowseViewChanged();
    else if (ask_event(m_fileSelect) != 0)
        PartSelectionChanged();
    return OM::UpdateResult(1);
}

// A cleared selection empties m_partCharx, which makes okay answer false. An item of none of the
// three kinds changes nothing.
void SpecifyItem::BrowseViewChanged() {
    OM::Object* item = m_browseView->GetMemberSelectWidget()->GetCurrentItem();
    if (!item) {
        m_partCharx->clear();
        return;
    }
    // A row item and a classification are member items too, so they are told apart first.
    if (OM::IsKindOf(item, ReuseMemberViewItemClassId))
        HandleRouteNodeSelection(static_cast<ReuseMemberViewItem*>(item));
    else if (OM::IsKindOf(item, ToolingUI::MemberViewClassificationItemClassId))
        HandleClassificationSelection(static_cast<ToolingUI::MemberViewClassificationItem*>(item));
    else if (OM::IsKindOf(item, ToolingUI::MemberViewItemClassId))
        HandleGenericItemSelection(static_cast<ToolingUI::MemberViewItem*>(item));
}

// Afterwards the map holds exactly one entry, so nothing from an earlier choice can mix with the
// new name.
void SpecifyItem::ReplacePartCharx(const char* title, const UString& value) {
    m_partCharx->clear();
    m_partCharx->emplace(UString(title), Routing::RouteCharacteristicValue(value));
}

void SpecifyItem::HandleRouteNodeSelection(ReuseMemberViewItem* item) {
    const Routing::ReuseNode* node = item ? item->GetRouteDBNode() : nullptr;
    if (!node || item->GetPTBRowIndex() < 0)
        return;
    const Routing::CharxMap& row = node->GetRowData(item->GetPTBRowIndex());
    m_optReqCharx->UpdateCharx(row);
    // The row belongs to the node and is const, so the part type is added to a copy. The
    // characteristics block was given the row without that addition.
    Routing::CharxMap chosen = row;
    // A row that carries its own part type keeps it; the node's type only fills the gap.
    chosen.emplace(
        UString(kLibraryPartType),
        Routing::RouteCharacteristicValue(Routing::ReuseLibraryDatabase::Get()->GetPLibPartType(node)));
    *m_partCharx = std::move(chosen);
}

// The choice is replaced once decoding has given a non-empty name; a null or empty result leaves
// m_partCharx as it was.
void SpecifyItem::RecordDatabaseName(const UString& pathId) {
    char* decoded = nullptr;
    QVMGR_decode_cli_part_file(pathId.utf8_str(), &decoded);
    const HostText name(decoded);
    if (name && *name)
        ReplacePartCharx(kDatabasePartName, UString(name.get()));
}

// The member's path id is decoded whether or not RTENV_ask_qvmanager_active holds, unlike in
// HandleGenericItemSelection.
void SpecifyItem::HandleClassificationSelection(ToolingUI::MemberViewClassificationItem* item) {
    const ToolingUI::MemberViewItem* member = item ? item->GetMemberItem() : nullptr;
    if (member && !member->GetPathId().empty())
        RecordDatabaseName(member->GetPathId());
}

// The same path id serves two ways: with the manager active it is decoded and recorded as
// DB_PART_NAME, otherwise it is taken unchanged as PART_NAME.
void SpecifyItem::HandleGenericItemSelection(ToolingUI::MemberViewItem* item) {
    const UString pathId = item ? item->GetPathId() : UString();
    if (pathId.empty())
        return;
    if (RTENV_ask_qvmanager_active())
        RecordDatabaseName(pathId);
    else
        ReplacePartCharx(kPartName, pathId);
}

// Builds the choice in layers: the characteristics of a picked component if the host gives them,
// then a name where none is present, then, when not managed, the display name over PART_NAME. The
// map is cleared before the count is tested, so deselecting leaves no choice and okay answers
// false.
void SpecifyItem::PartSelectionChanged() {
    HostNames files;
    tag_t* parts = nullptr;
    m_fileSelect->AskSelectedParts(&files.count, &parts, &files.names);
    const std::unique_ptr<tag_t, HostFree> releaseParts(parts);

    m_partCharx->clear();
    if (files.count < 1 || !files.names)
        return;
    const UString name(files.names[0] ? files.names[0] : "");
    const bool managed = RTENV_ask_qvmanager_active();

    const tag_t picked = m_fileSelect->AskSelectedObject();
    // The pick counts as a component only when it is its own part occurrence. When
    // OCC_ask_part_occurrence answers with another tag, the choice is named from the file instead.
    if (picked != NULL_TAG && OCC_is_occurrence(picked) && OCC_ask_part_occurrence(picked) == picked) {
        const tag_t partOccurrence = OCC_ask_part_occ_of_instance(OCC_ask_instance_of_part_occ(picked));
        if (partOccurrence != NULL_TAG) {
            // Filled apart from m_partCharx, so a failed call cannot leave part of a set there.
            Routing::CharxMap carried;
            // A component whose characteristics the host cannot give is still the chosen part:
            // it is named below like a file.
            if (ROUTE_AskAllCharx(partOccurrence, kAllCharacteristics, &carried) == 0)
                *m_partCharx = std::move(carried);
        }
    }

    // Adds the name when the component brought none. It also ensures that a PART_NAME entry exists
    // whenever managed is false, which the display-name step below relies on.
    if (!managed && !Holds(*m_partCharx, kPartName)) {
        m_partCharx->emplace(UString(kPartName), Routing::RouteCharacteristicValue(name));
    } else if (managed && !Holds(*m_partCharx, kDatabasePartName) && !name.empty()) {
        char* number = nullptr;
        QVMGR_decode_part_filename(name.utf8_str(), &number, nullptr);
        const HostText partNumber(number);
        if (partNumber)
            m_partCharx->emplace(UString(kDatabasePartName),
                                 Routing::RouteCharacteristicValue(UString(partNumber.get())));
    }

    if (!managed && parts) {
        char* file = nullptr;
        const int status = PART_ask_filename_of_tag(parts[0], &file);
        const HostText fileName(file);
        // Stays null when the file name could not be had; the name set above then stands.
        char* shown = nullptr;
        if (status == 0 && fileName)
            PART_name_for_display(fileName.get(), kPartDisplayKind, &shown);
        const HostText display(shown);
        if (display && *display) {
            const UString displayName(display.get());
            // Used without a test against end(), because the unmanaged branch above has made sure
            // of the entry. If it holds "A" and the display name is "B", it becomes "B"; an equal
            // name is left alone.
            auto present = m_partCharx->find(UString(kPartName));
            const UString current = present->second.GetUStringValue();
            if (current.empty() || current != displayName)
                present->second = Routing::RouteCharacteristicValue(displayName);
        }
    }

    // Comes last so that the characteristics block receives the final name, after the display name
    // has been applied.
    m_optReqCharx->UpdateCharx(*m_partCharx);
}

// A null or empty map means nothing has been chosen. A choice alone is not enough, since a
// required characteristic still pending also holds OK back.
bool SpecifyItem::okay() {
    if (!m_partCharx || m_partCharx->empty())
        return false;
    return !m_optReqCharx->HasPendingRequiredCharx();
}

int SpecifyItem::on_apply() {
    SpecifyItemData* data = m_specifyItemData;
    if (!data)
        return 0;
    // insert adds titles the record lacks and leaves those it already holds, so an existing entry
    // is not overwritten.
    if (m_partCharx)
        data->itemCharacteristics.insert(m_partCharx->begin(), m_partCharx->end());
    Routing::CharxMap optional;
    Routing::CharxMap required;
    m_optReqCharx->GetAllCharxMap(optional, required);
    // The optional values go in first, so for a title found in both maps the optional value is the
    // one kept.
    data->attributeCharacteristics.insert(optional.begin(), optional.end());
    data->attributeCharacteristics.insert(required.begin(), required.end());
    return 0;
}

int SpecifyItem::ask_num_dialog_items() { return kDialogItemCount; }

// The three blocks listed here must agree with kDialogItemCount, which ask_num_dialog_items
// reports.
void SpecifyItem::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_browseView, m_fileSelect, m_optReqCharx});
}

} // namespace Velt::RoutingUI
