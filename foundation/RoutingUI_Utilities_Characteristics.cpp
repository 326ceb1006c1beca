// Characteristics: written into a host list, found, defaulted and checked.
#include "RoutingUI_Utilities_Characteristics.hpp"

#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_Utilities_Internal.hpp"
#include "expr/Expression.hpp"
#include "part/Assembly.hpp"
#include "prefs/LibraryAppView.hpp"
#include "prefs/RoutingPartLibrary.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Velt::RoutingUI {

void WriteCharacteristicList(const Routing::CharxMap& charx, Routing::CharacteristicList* list) {
    for (const auto& [title, value] : charx) {
        // Holds the converted title for the whole pass, because the setters below take only a raw
        // pointer into it.
        const HostText localTitle(title.to_locale());
        auto* lists = JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList");
        // Stays 0 for the kinds that are noted and skipped, so the check after the switch raises
        // only for a setter that refused its entry.
        int status = 0;
        switch (value.GetType()) {
        case 0:
            status = lists->SetIntegerValue(list, localTitle.get(), value.GetIntValue());
            break;
        case 1:
            status = lists->SetRealValue(list, localTitle.get(), value.GetRealValue());
            break;
        case 2:
            status = lists->SetStringValue(list, localTitle.get(), value.GetUStringValue().utf8_str());
            break;
        case 6:
            // The list knows this string kind under its own type code.
            status =
                lists->SetTypedStringValue(list, localTitle.get(), value.GetUStringValue().utf8_str(), 7);
            break;
        case Routing::RouteCharacteristicValue::NoValue:
            ERROR_note(kStem, __LINE__,
                       "Characteristic %s has no value and is not written to the characteristic list",
                       title.utf8_str());
            break;
        default:
            ERROR_note(kStem, __LINE__,
                       "Characteristic %s has value type %d, which a characteristic list cannot take; it is "
                       "not written",
                       title.utf8_str(), value.GetType());
            break;
        }
        // A value the list did not take must not pass for written.
        if (status != 0)
            ERROR_raise(kStem, __LINE__, status,
                        "Writing characteristic %s to the characteristic list failed", title.utf8_str());
    }
}

HeldCharacteristicList::~HeldCharacteristicList() {
    // An exception leaving a destructor would end the program, so whatever Release raises has to
    // stop here.
    try {
        Release();
    } catch (...) {
        // Already unwinding from the host error that matters.
    }
}

void HeldCharacteristicList::Release() {
    // The member is cleared before the host call. If that call raises, the destructor finds null
    // and does not release the list a second time; repeated calls do nothing for the same reason.
    if (Routing::CharacteristicList* list = std::exchange(m_list, nullptr))
        JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList")->Release(list);
}

int NewCharacteristicList(HeldCharacteristicList& list) {
    // Out() exposes the pointer itself, so a list still held would be overwritten and lost unless
    // it is released first.
    list.Release();
    return JAM::GetInterface<Preferences::RoutingPartLibraryInterface>("Preferences.RoutingPartLibrary")
        ->CreateCharacteristicList(Preferences::RoutingPartLibrary::Get(), list.Out());
}

void FindCharacteristicValue(int environment, const UString& title, const Routing::CharxMap* charx,
                             Routing::RouteCharacteristicValue* value) {
    *value = Routing::RouteCharacteristicValue();
    // A null map is allowed and leaves the environment as the only source. A title found in the
    // map ends the search, so the map's value wins over the environment's.
    if (charx && ROUTE_FindByTitleInCharx(charx, &title, value))
        return;
    // Without a value in the environment the output stays empty.
    ROUTE_FindCharxInEnvironment(environment, &title, value);
}

void AddBlankCharacteristic(Routing::CharxMap& charx, int legacyType, const UString& title,
                            const Routing::RouteCharacteristicValue& found) {
    // A found value goes in with its own type, even where that differs from legacyType, which
    // matters only for blanks.
    if (found.GetType() != Routing::RouteCharacteristicValue::NoValue) {
        charx.emplace(title, found);
        return;
    }
    // Type 0 gives the integer 0, type 1 the real 0.0, and types 2 to 6 an empty string whose
    // value type comes from ROUTE_ConvertFromLegacyType. Anything else, such as 7 or -1, matches
    // no branch.
    if (legacyType == 0)
        charx.emplace(title, Routing::RouteCharacteristicValue(0));
    else if (legacyType == 1)
        charx.emplace(title, Routing::RouteCharacteristicValue(0.0));
    else if (legacyType >= 2 && legacyType <= 6)
        charx.emplace(title,
                      Routing::RouteCharacteristicValue(UString(), ROUTE_ConvertFromLegacyType(legacyType)));
}

void InitializeCharacteristicsFromDefaults(int partKind, const Routing::CharxMap* given,
                                           Routing::CharxMap& optional, Routing::CharxMap& required) {
    const Routing::ApplicationView* view = CurrentAppView();
    // Without an application view there are no defaults to add.
    if (!view)
        return;
    Routing::CharxMap defaultOptional;
    Routing::CharxMap defaultRequired;
    // partKind serves twice: here it picks the pair of default lists, and in addDefaults it names
    // the environment that is searched for values. Kinds without a case of their own take the part
    // lists.
    switch (partKind) {
    case ROUTE_CHARX_ENV_STOCK:
        ROUTE_AskAppViewStockOptionalCharx(view, &defaultOptional);
        ROUTE_AskAppViewStockRequiredCharx(view, &defaultRequired);
        break;
    case ROUTE_CHARX_ENV_FABRICATION:
        ROUTE_AskAppViewFabOptionalCharx(view, &defaultOptional);
        ROUTE_AskAppViewFabRequiredCharx(view, &defaultRequired);
        break;
    case ROUTE_CHARX_ENV_WATERTIGHT_FITTINGS:
        ROUTE_ask_app_view_watertight_fittings_optional_charx(view, &defaultOptional);
        ROUTE_ask_app_view_watertight_fittings_required_charx(view, &defaultRequired);
        break;
    default:
        ROUTE_AskAppViewPartOptionalCharx(view, &defaultOptional);
        ROUTE_AskAppViewPartRequiredCharx(view, &defaultRequired);
        break;
    }
    // Only the title and type of a default are used, not its value. An integer default of 5 whose
    // title is found neither in the given map nor in the environment therefore enters as 0.
    const auto addDefaults = [&](const Routing::CharxMap& defaults, Routing::CharxMap& out) {
        for (const auto& [title, defaultValue] : defaults) {
            Routing::RouteCharacteristicValue found;
            FindCharacteristicValue(partKind, title, given, &found);
            AddBlankCharacteristic(out, defaultValue.GetType(), title, found);
        }
    };
    addDefaults(defaultOptional, optional);
    addDefaults(defaultRequired, required);
}

UString WithoutTrailingBlanks(const UString& text) {
    std::string trimmed = text.str();
    // For "ab \t" the last character kept is at 1, so erasing from 2 leaves "ab". With nothing but
    // blanks the search gives npos, and npos + 1 wraps to 0, which clears the whole text.
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    return UString(trimmed);
}

bool IsValidCharxValue(UString& value, int type) {
    if (value.empty())
        return false;
    // Text kinds are accepted as they stand, with their trailing blanks kept; even a single blank
    // counts as a value.
    if (type != Routing::RouteCharacteristicValue::Integer && type != Routing::RouteCharacteristicValue::Real)
        return true;
    value = WithoutTrailingBlanks(value);
    // The range check uses the truncated value, so for an integer 2147483647.9 passes as
    // 2147483647 while 2147483648 is refused. A real only has to evaluate.
    double evaluated = 0.0;
    if (EXP_ask_value_of_exp_str_safe(CONTEXT_ask_work_part(), value.utf8_str(), &evaluated) != 0)
        return false;
    // An integer that cannot be stored would be lost on the way to the list.
    return type != Routing::RouteCharacteristicValue::Integer ||
           (std::trunc(evaluated) >= static_cast<double>(std::numeric_limits<int>::min()) &&
            std::trunc(evaluated) <= static_cast<double>(std::numeric_limits<int>::max()));
}

} // namespace Velt::RoutingUI
