/*
 * Finds a library part by an instance name and places it. The start checks that the ship
 * identifier, the lookup node and at least one row for the ship exist, and raises an error
 * otherwise; then the names are gathered once, and typing filters that gathered list. Applying
 * goes in steps: the name gives a lookup row, the row gives one further characteristic, and that
 * characteristic gives the library member to place. The start, the filling of the field and the
 * apply each query the defaults and the library afresh through the same helpers. The chosen name
 * is read from the builder, and on_apply relies on okay having found one.
 */
#include "RoutingUI_InstanceNameLookup.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "base/TextMatch.hpp"
#include "library/ReuseLibrary.hpp"
#include "part/Assembly.hpp"
#include "prefs/CustomerDefaults.hpp"
#include "routing/InstanceNameLookupBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_InstanceNameLookup";
// The lines the host's errors of a lookup that cannot start name for this dialog.
constexpr int kNoShipIdentifierLine = 66;
constexpr int kNoLookupNodeLine = 85;
constexpr int kNoShipRowsLine = 95;
constexpr int kCreateBuilderLine = 100;

constexpr const char* kTitle = "Instance Name Lookup";
constexpr const char* kShipIdentifierDefault = "RTE_ShipIdentifier";
constexpr const char* kLookupNodeName = "INSTANCE_NAME_LOOKUP";
constexpr const char* kShipIdentifier = "SHIP_IDENTIFIER";
constexpr const char* kInstanceName = "INSTANCE_NAME";
// The field lists its choices in a drop-down.
constexpr int kChoiceListStyle = 3;
// An OK that leaves the dialog up.
constexpr int kStayUp = 1;

constexpr const char* kNoShipIdentifierText =
    "Cannot find the preference \"Ship Identifier\" in Customer Defaults";
constexpr const char* kNoLookupNodeText =
    "Cannot find node INSTANCE_NAME_LOOKUP in the loaded parts library.";
constexpr const char* kNoShipRowsFormat = "Cannot find nodes for the given Ship Identifier \"%s\".";
constexpr const char* kNoMatchingRowFormat =
    "No Matching node found in INSTANCE_NAME_LOOKUP node(s) for the given Instance name \"%s\".";
constexpr const char* kNoCriterionFormat =
    "No Part Member Criteria found in the INSTANCE_NAME_LOOKUP row for the given Instance name \"%s\".";
constexpr const char* kEmptyCriterionFormat =
    "Matching Part Member Criteria not defined for the given Instance name \"%s\".";
// The places take the instance name, the criterion's name and its value, in this order. Name P-100
// with criterion PART_NO 77 ends in: "P-100" and PART_NO "77".
constexpr const char* kNoPartMemberFormat =
    "No Matching Part Member found for the given Instance name \"%s\" and %s \"%s\".";

// Shows the one line; the line is shown as it stands, never read as a format.
void Inform(const UString& line) {
    const char* lines[] = {line.utf8_str()};
    mtInformationDialog(nat110(kTitle), lines, 1, true, nullptr);
}

// The site's ship identifier; none when the customer defaults do not define it, or it cannot be
// read.
std::optional<UString> AskShipIdentifier() {
    // Asked first, so that the value is read only for a default that exists. An identifier that is
    // defined but empty is still returned as a text; only an unknown default, a failed read or a
    // null value gives none.
    if (!PMAN_is_known_default(kShipIdentifierDefault))
        return std::nullopt;
    char* value = nullptr;
    if (PMAN_ask_string(kShipIdentifierDefault, &value) != 0 || !value)
        return std::nullopt;
    const HostText held(value);
    return UString(held.get());
}

// Null both when the library has no master root and when the node is not found; callers report the
// two alike.
Routing::ReuseNode* FindLookupNode() {
    Routing::ReuseNode* root = Routing::ReuseLibraryDatabase::Get()->GetMasterRoot();
    return root ? root->FindChild(UString(kLookupNodeName)) : nullptr;
}

Routing::CharxMapList SearchRows(const Routing::ReuseNode& node, const Routing::CharxMap& criteria) {
    Routing::CharxMapList rows;
    node.SearchChildren(criteria, rows, true);
    return rows;
}

Routing::CharxMap ShipCriteria(const UString& shipIdentifier) {
    return {{UString(kShipIdentifier), Routing::RouteCharacteristicValue(shipIdentifier)}};
}

// The instance name of a lookup row; empty when the row has none.
UString InstanceNameOf(const Routing::CharxMap& row) {
    const auto found = row.find(UString(kInstanceName));
    return found == row.end() ? UString() : found->second.GetUStringValue();
}

// These are the two keys on_apply searches the lookup rows by, so an entry that is neither can
// serve as the part criterion. Letter case is ignored.
bool IsLookupKey(const UString& name) {
    return name.CompareNoCase(UString(kShipIdentifier)) == 0 ||
           name.CompareNoCase(UString(kInstanceName)) == 0;
}

// The lookup node and the rows of the ship: the names to offer. Empty when any is missing (the
// start has told the user already).
Routing::CharxMapList ShipRows() {
    const std::optional<UString> ship = AskShipIdentifier();
    // Without a ship identifier the node stays null, so the next line dereferences the identifier
    // only when there is one.
    const Routing::ReuseNode* node = ship ? FindLookupNode() : nullptr;
    return node ? SearchRows(*node, ShipCriteria(*ship)) : Routing::CharxMapList{};
}

} // namespace

Routing::InstanceNameLookupBuilder* InstanceNameLookup::GetLookupBuilder() const {
    // Gives null when no builder is attached or it is of another type; okay depends on this to
    // refuse.
    return dynamic_cast<Routing::InstanceNameLookupBuilder*>(GetBuilder());
}

void InstanceNameLookup::implement_init(void*) {
    // The checks run before the builder is created, so a start that fails here leaves none behind.
    // Each ERROR_raise must not return, because the code after it dereferences the identifier or
    // the node.
    const std::optional<UString> ship = AskShipIdentifier();
    if (!ship) {
        Inform(UString(nat110(kNoShipIdentifierText)));
        ERROR_raise(kStem, kNoShipIdentifierLine, ROUTE_ERR_INSTANCE_NAME_LOOKUP, "%s",
                    kNoShipIdentifierText);
    }
    const Routing::ReuseNode* node = FindLookupNode();
    if (!node) {
        Inform(UString(nat110(kNoLookupNodeText)));
        ERROR_raise(kStem, kNoLookupNodeLine, ROUTE_ERR_INSTANCE_NAME_LOOKUP, "%s", kNoLookupNodeText);
    }
    // Only the existence of a row counts here. A row without an instance name passes this check,
    // though it adds nothing to the choices.
    if (SearchRows(*node, ShipCriteria(*ship)).empty()) {
        Inform(UString::format(nat110(kNoShipRowsFormat), ship->utf8_str()));
        ERROR_raise(kStem, kNoShipRowsLine, ROUTE_ERR_INSTANCE_NAME_LOOKUP, kNoShipRowsFormat,
                    ship->utf8_str());
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateInstanceNameLookupBuilder(CONTEXT_ask_work_part(), &made);
    // The list goes with the dialog, also when the builder turns out unusable below.
    SetAllInstanceNames(new std::vector<UString>());
    AttachCreatedBuilder<Routing::InstanceNameLookupBuilder>(this, status, made, "InstanceNameLookupBuilder",
                                                             kStem, kCreateBuilderLine);
    create_tree(false);
}

void InstanceNameLookup::set_default_configuration() {
    set_title(kTitle);
    m_instanceNameGroup->AddMember(m_instanceNameCombo);
    UI::FW::SetStringProperty(m_instanceNameGroup, "Title", "Instance Name");
    UI::FW::SetStringProperty(m_instanceNameCombo, "Title", "Instance Name");
    UI::FW::SetIntegerProperty(m_instanceNameCombo, "PresentationStyle", kChoiceListStyle);
    ask_ui_options()->SetHideApply(true);

    // Needs the list allocated in implement_init. Names are stored in the order the search returns
    // them.
    const Routing::CharxMapList rows = ShipRows();
    for (const Routing::CharxMap& row : rows) {
        const UString name = InstanceNameOf(row);
        if (!name.empty())
            m_allInstanceNames->push_back(name);
    }
    // The rows are tested, not the names: a ship whose rows all lack an instance name still gets
    // an enabled field, with no choices in it.
    if (!rows.empty()) {
        UICOMP_string_entries* entries = m_instanceNameCombo->ask_entries();
        entries->set_enabled(true);
        entries->set_entries(*m_allInstanceNames);
        UI::FW::SetLogicalProperty(m_instanceNameCombo, "ReadOnlyString", true);
    }
}

OM::UpdateResult InstanceNameLookup::update() {
    if (ask_event(m_instanceNameCombo) != 0) {
        const UString text = m_instanceNameCombo->ask_value();
        std::vector<UString> choices;
        if (text.empty()) {
            choices = *m_allInstanceNames;
        } else {
            // Filtering starts from the full list each time, not from the choices now shown, so
            // shortening the text brings names back. Of P-100, P-200 and V-100, the pattern P*
            // keeps the first two.
            for (const UString& name : *m_allInstanceNames) {
                if (QV_STRING_standard_filter(name.utf8_str(), text.utf8_str()))
                    choices.push_back(name);
            }
            if (choices.empty())
                choices.emplace_back();
        }
        m_instanceNameCombo->ask_entries()->set_entries(choices);
    }
    return OM::UpdateResult(1);
}

bool InstanceNameLookup::okay() {
    const Routing::InstanceNameLookupBuilder* builder = GetLookupBuilder();
    return builder && !builder->GetInstanceNameCombo().empty();
}

int InstanceNameLookup::on_apply() {
    // Read once and used for the search, the messages, the placement and the naming, so that all
    // of them concern the same name.
    const UString chosen = GetLookupBuilder()->GetInstanceNameCombo();
    // What the start found may have gone since; the user is told as at the start.
    const std::optional<UString> ship = AskShipIdentifier();
    if (!ship) {
        Inform(UString(nat110(kNoShipIdentifierText)));
        return kStayUp;
    }
    const Routing::ReuseNode* node = FindLookupNode();
    if (!node) {
        Inform(UString(nat110(kNoLookupNodeText)));
        return kStayUp;
    }
    Routing::CharxMap criteria = ShipCriteria(*ship);
    // Both entries are given to the search: ship S1 and name P-100 ask for the row of P-100 on S1,
    // not for a row of the same name on another ship.
    criteria.emplace(UString(kInstanceName), Routing::RouteCharacteristicValue(chosen));
    const Routing::CharxMapList rows = SearchRows(*node, criteria);
    if (rows.empty()) {
        Inform(UString::format(nat110(kNoMatchingRowFormat), chosen.utf8_str()));
        return kStayUp;
    }

    // The criterion is the first entry of the row, in its name order, that is no lookup key.
    const Routing::CharxMap& row = rows.front();
    // A row with INSTANCE_NAME P-100, PART_NO 77 and SHIP_IDENTIFIER S1 yields PART_NO. If the row
    // also had MATERIAL, that would be taken instead, as it sorts earlier.
    const auto criterion =
        std::find_if(row.begin(), row.end(), [](const auto& entry) { return !IsLookupKey(entry.first); });
    if (criterion == row.end()) {
        Inform(UString::format(nat110(kNoCriterionFormat), chosen.utf8_str()));
        return kStayUp;
    }
    // Refers into rows, which therefore has to outlive the last use of the name in the message
    // below.
    const UString& criterionName = criterion->first;
    const UString criterionValue = criterion->second.GetUStringValue();
    // Stopping here keeps an empty value from becoming the search criterion for the part.
    if (criterionValue.empty()) {
        Inform(UString::format(nat110(kEmptyCriterionFormat), chosen.utf8_str()));
        return kStayUp;
    }

    // The master root exists at this point, since FindLookupNode reached its node through it. The
    // search starts above the lookup node, so the hits may include lookup rows, which carry the
    // same entry.
    const Routing::CharxMapList members =
        SearchRows(*Routing::ReuseLibraryDatabase::Get()->GetMasterRoot(),
                   {{criterionName, Routing::RouteCharacteristicValue(criterionValue)}});
    // Hits without a part name have nothing to place and are passed over; the first one with a
    // part name is used, even if several match.
    const auto member = std::find_if(members.begin(), members.end(), [](const Routing::CharxMap& candidate) {
        return !Routing::ReuseNode::GetPartName(candidate).empty();
    });
    if (member == members.end()) {
        Inform(UString::format(nat110(kNoPartMemberFormat), chosen.utf8_str(), criterionName.utf8_str(),
                               criterionValue.utf8_str()));
        return kStayUp;
    }

    // The lookup is done: Place Part has the placement (and told the user of its own failures),
    // so the command ends whatever it placed.
    std::set<tag_t> placed;
    // The occurrences come back through placed. After a cancelled placement it is empty, the loop
    // below does nothing, and the result is still 0, which ends the dialog.
    DropReusePart(0, *member, NULL_TAG, nullptr, Routing::CharxMap{}, chosen, false, &placed);

    auto* characteristics = JAM::GetInterface<Routing::ICharacteristicInterface>("Routing.ICharacteristic");
    std::vector<int> refusals;
    for (tag_t occurrence : placed) {
        const int status =
            characteristics->SetStringCharacteristic(occurrence, kInstanceName, chosen.utf8_str());
        // A refusal does not stop the loop, so the remaining occurrences still get their name.
        // Statuses are collected without repeats: 5, 5, 7 are kept as 5, 7 and shown as two
        // messages.
        if (status != 0 && std::find(refusals.begin(), refusals.end(), status) == refusals.end())
            refusals.push_back(status);
    }
    // The placement stands; each reason a name could not be written is told once.
    for (int status : refusals)
        Inform(HostErrorText(status));
    return 0;
}

void InstanceNameLookup::implement_destroy() {
    // Frees the list made in implement_init. Neither set_default_configuration nor update may run
    // after this, as both dereference the list untested.
    delete GetAllInstanceNames();
    SetAllInstanceNames(nullptr);
}

// Must match the single group listed in ask_dialog_items; the name field is a member of that group
// and is not counted.
int InstanceNameLookup::ask_num_dialog_items() { return 1; }

void InstanceNameLookup::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_instanceNameGroup});
}

} // namespace Velt::RoutingUI
