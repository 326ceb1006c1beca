/*
 * Keeps entry fields for named characteristics, text, integer or real, split into an optional and
 * a required set with a group for each under one main group. InitializeCharx turns defaults and
 * given values into fields through the Add methods, which append to one of six arrays and then
 * refresh the groups' visibility and member lists. Those arrays are the state the methods share,
 * and a field's title is its key: GetAllCharxMap reads values out under it and UpdateCharx looks
 * new ones up by it. The groups have to exist before a field is added, since showing it goes
 * through them.
 */
#include "RoutingUI_OptionalRequiredCharx.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "part/PartUnits.hpp"

#include <memory>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_OptionalRequiredCharx";

// A title in the host's locale encoding, released with the host's allocator.
using LocaleText = HostText;

// An array grown by its length setter holds empty places until fields are stored there; they
// count for nothing but a missing required text.

// The fields of a group's member list, in the order the group shows them.
template <class... Arrays> std::vector<UICOMP*> MembersOf(const Arrays&... arrays) {
    // The fold runs the lambda for one array after the other, left to right, and skips null
    // places: strings {a, null}, integers {b} and no reals give {a, b}.
    std::vector<UICOMP*> members;
    (
        [&] {
            for (auto* field : arrays) {
                if (field)
                    members.push_back(field);
            }
        }(),
        ...);
    return members;
}

// Hands the list to the group as the host takes it: a count and an array of its own allocator.
void GiveMembers(UICOMP_group* group, const std::vector<UICOMP*>& members) {
    if (members.empty()) {
        group->SetMembers(0, nullptr);
        return;
    }
    // The array belongs to this function and is freed once SetMembers returns; the fields it
    // points to are not.
    auto* array = static_cast<UICOMP**>(SM_alloc(members.size() * sizeof(UICOMP*)));
    for (std::size_t i = 0; i < members.size(); ++i)
        array[i] = members[i];
    group->SetMembers(static_cast<int>(members.size()), array);
    SM_free(array);
}

// The field's characteristic name, back from the host's locale encoding.
UString NameOf(const UICOMP* field) { return UString(field->ask_title().c_str()); }

// Null for an empty place and for a name the map lacks; UpdateCharx takes both as "leave the field
// alone". The pointer leads into the map, so it must not outlive the entry.
const Routing::RouteCharacteristicValue* FindByTitle(const Routing::CharxMap& charx, const UICOMP* field) {
    if (!field)
        return nullptr;
    const auto found = charx.find(NameOf(field));
    return found == charx.end() ? nullptr : &found->second;
}

} // namespace

void OptionalRequiredCharx::implement_init(void*) {
    // The block's fields take and give their values through its operations only: none of them
    // is bound to the owner's builder.
    SetBuilder(nullptr);
    create_tree(false);
}

void OptionalRequiredCharx::set_default_configuration() {
    // Required is listed ahead of Optional. All three groups start hidden and collapsed, and
    // SetVisibilities opens them up once there are fields.
    GiveMembers(m_mainGroup, {m_reqGroup, m_optGroup});
    m_mainGroup->set_title("Attributes");
    m_optGroup->set_title("Optional");
    m_reqGroup->set_title("Required");
    for (UICOMP_group* group : {m_mainGroup, m_optGroup, m_reqGroup}) {
        group->set_visibility(false);
        group->SetExpanded(false);
    }
}

// A change in a field triggers nothing here: values are read from the fields when they are asked
// for.
OM::UpdateResult OptionalRequiredCharx::update() { return OM::UpdateResult(1); }

// Has to agree with the single group that ask_dialog_items fills in; the other two groups come
// with it as its members.
int OptionalRequiredCharx::ask_num_dialog_items() { return 1; }

void OptionalRequiredCharx::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_mainGroup});
}

// The title is converted first, so a name the host refuses raises before a field is made and the
// arrays stay as they were. Storing at the current count appends: with two reals held at 0 and 1,
// the new one goes to 2.
void OptionalRequiredCharx::AddRealCharx(const UString& name, double value, bool required) {
    const LocaleText title(LocaleTitle(name));
    UICOMP_double* field =
        UICOMP_doubleFactory::Create(title.get(), value, UNIT_ask_default_unit_obj_for_measure(0));
    if (required)
        SetRequiredReals(GetNumRequiredReals(), field);
    else
        SetOptionalReals(GetNumOptionalReals(), field);
    // Both calls read the arrays, so they come after the field is stored.
    SetVisibilities();
    UpdateDialog();
}

void OptionalRequiredCharx::AddIntegerCharx(const UString& name, int value, bool required) {
    const LocaleText title(LocaleTitle(name));
    UICOMP_integer* field = UICOMP_integerFactory::Create(title.get(), value);
    if (required)
        SetRequiredInteger(GetNumRequiredIntegers(), field);
    else
        SetOptionalInteger(GetNumOptionalIntegers(), field);
    SetVisibilities();
    UpdateDialog();
}

// An empty value is accepted; in a required field it then counts as pending in
// HasPendingRequiredCharx.
void OptionalRequiredCharx::AddStringCharx(const UString& name, const UString& value, bool required) {
    const LocaleText title(LocaleTitle(name));
    const std::string text = value.str();
    UICOMP_string* field = UICOMP_stringFactory::Create(title.get(), text.c_str());
    if (required)
        SetRequiredStrings(GetNumRequiredStrings(), field);
    else
        SetOptionalStrings(GetNumOptionalStrings(), field);
    SetVisibilities();
    UpdateDialog();
}

// Only text can be missing, so the required integers and reals are not looked at. Required texts
// "A" and "" give true; no required texts at all gives false.
bool OptionalRequiredCharx::HasPendingRequiredCharx() {
    for (const UICOMP_string* field : m_requiredStrings) {
        if (!field || field->ask_value().empty())
            return true;
    }
    return false;
}

void OptionalRequiredCharx::GetAllCharx(Routing::CharacteristicList* optional,
                                        Routing::CharacteristicList* required) {
    // Going through maps means that a name held by two fields of one set is written once, by the
    // rule in GetAllCharxMap.
    Routing::CharxMap optionalMap;
    Routing::CharxMap requiredMap;
    GetAllCharxMap(optionalMap, requiredMap);
    WriteCharacteristicList(optionalMap, optional);
    WriteCharacteristicList(requiredMap, required);
}

void OptionalRequiredCharx::GetAllCharxMap(Routing::CharxMap& optional, Routing::CharxMap& required) {
    using Value = Routing::RouteCharacteristicValue;
    // The order of the three loops settles duplicates within a set: a text field "Size" wins over
    // an integer field "size". The caller's maps are not cleared, so entries they already hold win
    // over the fields.
    const auto collect = [](Routing::CharxMap& out, const auto& strings, const auto& integers,
                            const auto& reals) {
        // emplace keeps an entry already there under the name in any letter case.
        const auto add = [&out](const auto* field) {
            if (field)
                out.emplace(NameOf(field), Value(field->ask_value()));
        };
        for (const UICOMP_string* field : strings)
            add(field);
        for (const UICOMP_integer* field : integers)
            add(field);
        for (const UICOMP_double* field : reals)
            add(field);
    };
    collect(optional, m_optionalStrings, m_optionalIntegers, m_optionalReals);
    collect(required, m_requiredStrings, m_requiredIntegers, m_requiredReals);
}

// Adds to the fields already there and clears nothing; ClearCharxData is the call that empties the
// block.
void OptionalRequiredCharx::InitializeCharx(ROUTE_charx_env_type_e kind, const Routing::CharxMap* values) {
    Routing::CharxMap optional;
    Routing::CharxMap required;
    InitializeCharacteristicsFromDefaults(kind, values, optional, required);
    // Taken before the first add, since each add changes both the array lengths and the groups'
    // state.
    const Shown before = AskShown();
    const auto add = [this](const Routing::CharxMap& charx, bool isRequired) {
        for (const auto& [name, value] : charx) {
            switch (value.GetType()) {
            case Routing::RouteCharacteristicValue::Integer:
                AddIntegerCharx(name, value.GetIntValue(), isRequired);
                break;
            case Routing::RouteCharacteristicValue::Real:
                AddRealCharx(name, value.GetRealValue(), isRequired);
                break;
            // Each type other than integer and real gets a text field.
            default:
                AddStringCharx(name, value.GetUStringValue(), isRequired);
                break;
            }
        }
    };
    try {
        add(optional, false);
        add(required, true);
    } catch (...) {
        // A fill that stops part-way would leave the owner some of the kind's fields: the block
        // goes back to what it showed.
        ShowAgain(before);
        throw;
    }
}

void OptionalRequiredCharx::ClearCharxData() {
    SetNumOptionalStrings(0);
    SetNumOptionalReals(0);
    SetNumOptionalIntegers(0);
    SetNumRequiredStrings(0);
    SetNumRequiredReals(0);
    SetNumRequiredIntegers(0);
    // The groups are emptied by hand because UpdateDialog skips an empty list and would leave them
    // the old fields. SetVisibilities follows the length changes, as it decides by the counts.
    m_optGroup->SetMembers(0, nullptr);
    m_reqGroup->SetMembers(0, nullptr);
    SetVisibilities();
}

// Changes values only: a field without an entry in the map keeps its value, and an entry without a
// field adds none. The kind of field, not the type of the value, picks the getter.
void OptionalRequiredCharx::UpdateCharx(const Routing::CharxMap& charx) {
    const auto update = [&charx](const auto& strings, const auto& integers, const auto& reals) {
        for (UICOMP_string* field : strings) {
            if (const auto* value = FindByTitle(charx, field))
                field->set_value(value->GetUStringValue());
        }
        for (UICOMP_integer* field : integers) {
            if (const auto* value = FindByTitle(charx, field))
                field->set_value(value->GetIntValue());
        }
        for (UICOMP_double* field : reals) {
            // A value the field's observer refuses leaves the field's own.
            if (const auto* value = FindByTitle(charx, field))
                field->set_value(value->GetRealValue(), 0);
        }
    };
    update(m_optionalStrings, m_optionalIntegers, m_optionalReals);
    update(m_requiredStrings, m_requiredIntegers, m_requiredReals);
}

// Fields show by kind, not in the order they were added: an integer added before a text still
// stands after it.
void OptionalRequiredCharx::UpdateDialog() {
    const std::vector<UICOMP*> optional = MembersOf(m_optionalStrings, m_optionalIntegers, m_optionalReals);
    if (!optional.empty())
        GiveMembers(m_optGroup, optional);
    const std::vector<UICOMP*> required = MembersOf(m_requiredStrings, m_requiredIntegers, m_requiredReals);
    if (!required.empty())
        GiveMembers(m_reqGroup, required);
}

// Recomputed from the counts on each add. With no required and two optional fields, the main group
// shows collapsed, Required is hidden and Optional shows collapsed; one required field makes the
// main group and Required open.
void OptionalRequiredCharx::SetVisibilities() {
    const bool anyRequired =
        GetNumRequiredStrings() > 0 || GetNumRequiredReals() > 0 || GetNumRequiredIntegers() > 0;
    const bool anyOptional =
        GetNumOptionalStrings() > 0 || GetNumOptionalReals() > 0 || GetNumOptionalIntegers() > 0;
    if (!anyRequired && !anyOptional) {
        // Hiding the main group is enough here; the flags of the two inner groups stay as they
        // are.
        m_mainGroup->set_visibility(false);
        return;
    }
    if (anyRequired) {
        m_mainGroup->set_visibility(true);
        m_mainGroup->SetExpanded(true);
        m_reqGroup->set_visibility(true);
        m_reqGroup->SetExpanded(true);
    } else {
        // The main group is not shown yet at this point: without required fields there must be
        // optional ones, and the end of the method shows it for them.
        m_mainGroup->SetExpanded(false);
        m_reqGroup->set_visibility(false);
    }
    if (!anyOptional) {
        m_optGroup->set_visibility(false);
        return;
    }
    m_mainGroup->set_visibility(true);
    m_optGroup->set_visibility(true);
    m_optGroup->SetExpanded(false);
}

// The caller owns the returned text; the Add methods hand it to LocaleText for release. The error
// quotes the name in UTF-8 because the locale conversion is what failed.
char* OptionalRequiredCharx::LocaleTitle(const UString& name) {
    char* title = name.to_locale();
    if (!title)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_CHARX_NAME_NOT_CONVERTED,
                    "Characteristic %s cannot be given a field: the host did not take its name",
                    name.utf8_str());
    return title;
}

OptionalRequiredCharx::Shown OptionalRequiredCharx::AskShown() const {
    // The values are matched by position, so their order must follow the members of Shown. Both
    // flag lists run main, optional, required, the order ShowAgain reads them in.
    return {GetNumOptionalIntegers(),
            GetNumOptionalReals(),
            GetNumOptionalStrings(),
            GetNumRequiredIntegers(),
            GetNumRequiredReals(),
            GetNumRequiredStrings(),
            {m_mainGroup->ask_visibility(), m_optGroup->ask_visibility(), m_reqGroup->ask_visibility()},
            {m_mainGroup->ask_expanded(), m_optGroup->ask_expanded(), m_reqGroup->ask_expanded()}};
}

// Works because adding only appends: cutting an array from 3 back to 2 drops just the field the
// failed fill added. It cannot bring back fields removed since AskShown.
void OptionalRequiredCharx::ShowAgain(const Shown& shown) {
    SetNumOptionalIntegers(shown.optionalIntegers);
    SetNumOptionalReals(shown.optionalReals);
    SetNumOptionalStrings(shown.optionalStrings);
    SetNumRequiredIntegers(shown.requiredIntegers);
    SetNumRequiredReals(shown.requiredReals);
    SetNumRequiredStrings(shown.requiredStrings);
    // Both lists are given even when empty: the groups must not keep fields that went.
    GiveMembers(m_optGroup, MembersOf(m_optionalStrings, m_optionalIntegers, m_optionalReals));
    GiveMembers(m_reqGroup, MembersOf(m_requiredStrings, m_requiredIntegers, m_requiredReals));
    UICOMP_group* const groups[] = {m_mainGroup, m_optGroup, m_reqGroup};
    for (int i = 0; i < 3; ++i) {
        // The saved flags are put back directly, since SetVisibilities would collapse an Optional
        // group that stood open before the fill.
        groups[i]->set_visibility(shown.visible[i]);
        groups[i]->SetExpanded(shown.expanded[i]);
    }
}

} // namespace Velt::RoutingUI
