/*
 * Runs a dialog that edits the default corner of routing paths through one embedded CornerTypeUI
 * block. The block is loaded from the stored preference in set_data_from_customer_default, the
 * user changes it, okay checks the choice, and on_apply reads the block and writes the values
 * through the journalled preferences interface. The chosen bend table is not read from a field: it
 * is asked from the block's corner-type builder. That builder stays with the block until
 * implement_destroy logs it for deletion, so whatever asks for the table has to run before then.
 */
#include "RoutingUI_CornerPreference.hpp"

#include "RoutingUI_Utilities.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "ui/UIFW.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_CornerPreference";
constexpr const char* kTitle = "Corner Preference";
constexpr int kHandled = 1;

// The corner types of "Preferences.RoutingPath".
constexpr int kNoCorner = -1;
constexpr int kBendCorner = 0;
constexpr int kMiterCorner = 1;
constexpr int kTableBendCorner = 2;

Preferences::RoutingPathInterface* RoutingPathJournal() {
    return JAM::GetInterface<Preferences::RoutingPathInterface>("Preferences.RoutingPath");
}

} // namespace

void CornerPreference::implement_init(void* initObject) { create_tree(initObject != nullptr); }

void CornerPreference::set_default_configuration() {
    set_title(kTitle);
    m_groupAttrib->AddMember(m_routeAssignCornerCornerBlock);
    UI::FW::SetStringProperty(m_groupAttrib, "Title", "Corner");
    // ApplyCornerPreference sets the visibility of these two types again from the application
    // view's corner mask, so this hiding holds just until the preference is loaded.
    m_routeAssignCornerCornerBlock->SetCornerTypeVisibility(CornerTypeUI::SBend, false);
    m_routeAssignCornerCornerBlock->SetCornerTypeVisibility(CornerTypeUI::SElbow, false);
}

void CornerPreference::set_data_from_customer_default() {
    m_routeAssignCornerCornerBlock->ApplyCornerPreference();
}

OM::UpdateResult CornerPreference::update() {
    // CornerTypeUI::update raises this flag when its type or method option changes and clears it
    // at the start of its next update. A radius typed by the user therefore does not bring the
    // preferred value back over it.
    if (ask_event(m_routeAssignCornerCornerBlock) &&
        m_routeAssignCornerCornerBlock->GetRouteCornerIsBendOptionsUpdated())
        m_routeAssignCornerCornerBlock->ApplyPreferredValue();
    return OM::UpdateResult(kHandled);
}

std::string CornerPreference::ChosenTableName(bool journalled) {
    std::string name;
    Routing::CornerTypeBuilder* builder = m_routeAssignCornerCornerBlock->GetCornerTypeBuilder();
    if (!builder)
        return name;
    const char* const interfaceName = "Routing.CornerTypeBuilder";
    auto* corners = journalled
                        ? JAM::GetInterface<Routing::CornerTypeBuilderInterface>(interfaceName)
                        : JAM::GetUnjournalledInterface<Routing::CornerTypeBuilderInterface>(interfaceName);
    RaiseIfFailed(corners->AskBendRadiusTableName(builder, &name), kStem, __LINE__,
                  "Ask the chosen bend radius table");
    return name;
}

bool CornerPreference::okay() {
    CornerTypeUI* corner = m_routeAssignCornerCornerBlock;
    if (corner->GetCornerType() != CornerTypeUI::Bend ||
        corner->GetBendMethod() != CornerTypeUI::BendRadiusTable)
        return true;
    // A check, not part of what the session replays.
    return !ChosenTableName(false).empty();
}

int CornerPreference::on_apply() {
    CornerTypeUI* corner = m_routeAssignCornerCornerBlock;
    Preferences::RoutingPath* preferences = Preferences::RoutingPath::Get();
    Preferences::RoutingPathInterface* journal = RoutingPathJournal();
    // Each write in turn; the first the preferences refuse is told and ends the apply.
    int refused = 0;
    // Once refused is nonzero the later calls are skipped, so the first status is the one kept. If
    // SetBendRatio answers 5, SetBendMethod is not called and on_apply answers 5, while the corner
    // type written before it stays written.
    auto write = [&](const std::function<int()>& call) {
        if (refused == 0)
            refused = call();
        return refused == 0;
    };
    switch (corner->GetCornerType()) {
    case CornerTypeUI::None:
        write([&] { return journal->SetCornerType(preferences, kNoCorner); });
        break;
    case CornerTypeUI::Miter:
        write([&] { return journal->SetCornerType(preferences, kMiterCorner); });
        break;
    case CornerTypeUI::Bend:
        if (!write([&] { return journal->SetCornerType(preferences, kBendCorner); }))
            break;
        switch (corner->GetBendMethod()) {
        case CornerTypeUI::RatioToDiameter:
            if (write([&] { return journal->SetBendRatio(preferences, corner->GetRatio()); }))
                write([&] { return journal->SetBendMethod(preferences, CornerTypeUI::RatioToDiameter); });
            break;
        case CornerTypeUI::Radius:
            if (write([&] { return journal->SetBendRadius(preferences, corner->GetRadius()); }))
                write([&] { return journal->SetBendMethod(preferences, CornerTypeUI::Radius); });
            break;
        case CornerTypeUI::BendRadiusTable:
            // The corner type was written as 0 above and becomes 2 here. The table name goes
            // before the method, so the method is not switched to the table when its name was
            // refused.
            if (!write([&] { return journal->SetCornerType(preferences, kTableBendCorner); }))
                break;
            if (corner->GetCornerTypeBuilder() &&
                !write([&] { return journal->SetBendTableName(preferences, ChosenTableName(true).c_str()); }))
                break;
            write([&] { return journal->SetBendMethod(preferences, CornerTypeUI::BendRadiusTable); });
            break;
        default:
            break;
        }
        break;
    default:
        // The other corners are no default of new paths.
        break;
    }
    if (refused != 0)
        UIFW_ask_uifw()->Error(HostErrorText(refused), true);
    return refused;
}

void CornerPreference::implement_destroy() {
    Routing::CornerTypeBuilder* builder =
        m_routeAssignCornerCornerBlock ? m_routeAssignCornerCornerBlock->GetCornerTypeBuilder() : nullptr;
    if (builder)
        UPDATE_log_entity_to_delete(builder->Tag());
    UPDATE_do_update();
    // After the update the builder pointer is compared with null but no longer followed, because
    // the object was logged for deletion. Clearing it keeps the block from holding on to it.
    if (builder)
        m_routeAssignCornerCornerBlock->SetBuilder(nullptr);
}

int CornerPreference::ask_num_dialog_items() { return 1; }

void CornerPreference::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_groupAttrib});
}

} // namespace Velt::RoutingUI
