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
    m_routeAssignCornerCornerBlock->SetCornerTypeVisibility(CornerTypeUI::SBend, false);
    m_routeAssignCornerCornerBlock->SetCornerTypeVisibility(CornerTypeUI::SElbow, false);
}

void CornerPreference::set_data_from_customer_default() {
    m_routeAssignCornerCornerBlock->ApplyCornerPreference();
}

OM::UpdateResult CornerPreference::update() {
    if (ask_event(m_routeAssignCornerCornerBlock) &&
        m_routeAssignCornerCornerBlock->GetRouteCornerIsBendOptionsUpdated())
        m_routeAssignCornerCornerBlock->ApplyPreferredValue();
    return OM::UpdateResult(kHandled);
}

std::string CornerPreference::ChosenTableName() {
    std::string name;
    if (Routing::CornerTypeBuilder* builder = m_routeAssignCornerCornerBlock->GetCornerTypeBuilder())
        RaiseIfFailed(JAM::GetInterface<Routing::CornerTypeBuilderInterface>("Routing.CornerTypeBuilder")
                          ->AskBendRadiusTableName(builder, &name),
                      kStem, __LINE__, "Ask the chosen bend radius table");
    return name;
}

bool CornerPreference::okay() {
    CornerTypeUI* corner = m_routeAssignCornerCornerBlock;
    if (corner->GetCornerType() != CornerTypeUI::Bend ||
        corner->GetBendMethod() != CornerTypeUI::BendRadiusTable)
        return true;
    return !ChosenTableName().empty();
}

int CornerPreference::on_apply() {
    CornerTypeUI* corner = m_routeAssignCornerCornerBlock;
    Preferences::RoutingPath* preferences = Preferences::RoutingPath::Get();
    Preferences::RoutingPathInterface* journal = RoutingPathJournal();
    std::vector<std::function<int()>> writes;
    switch (corner->GetCornerType()) {
    case CornerTypeUI::None:
        writes.push_back([&] { return journal->SetCornerType(preferences, kNoCorner); });
        break;
    case CornerTypeUI::Miter:
        writes.push_back([&] { return journal->SetCornerType(preferences, kMiterCorner); });
        break;
    case CornerTypeUI::Bend: {
        writes.push_back([&] { return journal->SetCornerType(preferences, kBendCorner); });
        switch (corner->GetBendMethod()) {
        case CornerTypeUI::RatioToDiameter: {
            const double ratio = corner->GetRatio();
            writes.push_back([=] { return journal->SetBendRatio(preferences, ratio); });
            writes.push_back(
                [&] { return journal->SetBendMethod(preferences, CornerTypeUI::RatioToDiameter); });
            break;
        }
        case CornerTypeUI::Radius: {
            const double radius = corner->GetRadius();
            writes.push_back([=] { return journal->SetBendRadius(preferences, radius); });
            writes.push_back([&] { return journal->SetBendMethod(preferences, CornerTypeUI::Radius); });
            break;
        }
        case CornerTypeUI::BendRadiusTable:
            writes.push_back([&] { return journal->SetCornerType(preferences, kTableBendCorner); });
            if (corner->GetCornerTypeBuilder()) {
                const std::string table = ChosenTableName();
                writes.push_back([=] { return journal->SetBendTableName(preferences, table.c_str()); });
            }
            writes.push_back(
                [&] { return journal->SetBendMethod(preferences, CornerTypeUI::BendRadiusTable); });
            break;
        default:
            break;
        }
        break;
    }
    default:
        // The other corners are no default of new paths.
        break;
    }
    for (const auto& write : writes) {
        if (const int status = write(); status != 0) {
            UIFW_ask_uifw()->Error(HostErrorText(status), true);
            return status;
        }
    }
    return 0;
}

void CornerPreference::implement_destroy() {
    if (Routing::CornerTypeBuilder* builder = m_routeAssignCornerCornerBlock
                                                  ? m_routeAssignCornerCornerBlock->GetCornerTypeBuilder()
                                                  : nullptr) {
        UPDATE_log_entity_to_delete(builder->Tag());
        UPDATE_do_update();
        m_routeAssignCornerCornerBlock->SetBuilder(nullptr);
    }
}

int CornerPreference::ask_num_dialog_items() { return 1; }

void CornerPreference::ask_dialog_items(UIFW_dialog_item_s* items) {
    if (items)
        items[0] = RoutingDialogItem(m_groupAttrib);
}

} // namespace Velt::RoutingUI
