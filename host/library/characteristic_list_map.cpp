/*
 * Converts between the host's CharacteristicList objects and CharxMap values, compares two such
 * maps, and implements the list interface's calls to read a number and release a list. Reading and
 * writing mirror each other: integers and reals keep their own fields, other types travel as text
 * with their type code, and one string kind has a different code on each side. Lists made here are
 * handed to OM, and Release deletes them through it.
 */
#include "library/CharacteristicListMap.hpp"

#include "om/OM.hpp"

namespace Velt::Routing {

namespace {
// The list's type code of the further string kind 6, and back.
constexpr int kListStringKind6 = 7;
constexpr int kValueStringKind6 = 6;
} // namespace

// True when the maps have at least one title in common and agree on the value of each common
// title. Titles found in one map only are ignored: held {A=1, B=2} agrees with {B=2, C=3}, but not
// with {C=3} or an empty map.
bool CharacteristicsAgree(const CharxMap& held, const CharxMap& charx) {
    bool shared = false;
    for (const auto& [title, value] : charx) {
        auto found = held.find(title);
        if (found == held.end())
            continue;
        if (!(found->second == value))
            return false;
        shared = true;
    }
    return shared;
}

CharxMap ReadCharacteristicList(const CharacteristicList* list) {
    CharxMap map;
    if (!list)
        return map;
    // emplace does not overwrite, so when titles repeat under the map's comparison the first
    // entry's value is the one kept.
    for (const CharacteristicList::Entry& e : list->Entries()) {
        const UString title(e.title);
        switch (e.type) {
        case CharacteristicList::IntegerEntry:
            map.emplace(title, RouteCharacteristicValue(static_cast<int>(e.integer)));
            break;
        case CharacteristicList::RealEntry:
            map.emplace(title, RouteCharacteristicValue(e.real));
            break;
        case kListStringKind6:
            map.emplace(title, RouteCharacteristicValue(UString(e.text), kValueStringKind6));
            break;
        default:
            map.emplace(title, RouteCharacteristicValue(UString(e.text), e.type));
            break;
        }
    }
    return map;
}

CharacteristicList* MakeCharacteristicList() {
    auto* list = new CharacteristicList();
    OM::AdoptHostObject(list);
    return list;
}

CharacteristicList* MakeCharacteristicList(const CharxMap& charx) {
    CharacteristicList* list = MakeCharacteristicList();
    PutIntoCharacteristicList(list, charx);
    return list;
}

void PutIntoCharacteristicList(CharacteristicList* list, const CharxMap& charx) {
    for (const auto& [title, value] : charx) {
        // Checked before Put, so a title without a value leaves the list untouched.
        if (value.GetType() == RouteCharacteristicValue::NoValue)
            continue;
        CharacteristicList::Entry& e = list->Put(title.str());
        switch (value.GetType()) {
        case RouteCharacteristicValue::Integer:
            e.type = CharacteristicList::IntegerEntry;
            e.integer = value.GetIntValue();
            break;
        case RouteCharacteristicValue::Real:
            e.type = CharacteristicList::RealEntry;
            e.real = value.GetRealValue();
            break;
        case kValueStringKind6:
            // List code 7 stands for value type 6, the reverse of the mapping in
            // ReadCharacteristicList; change both together or the kind is lost on a round trip.
            e.type = kListStringKind6;
            e.text = value.GetUStringValue().str();
            break;
        default:
            e.type = value.GetType();
            e.text = value.GetUStringValue().str();
            break;
        }
    }
}

int CharacteristicListInterface::GetRealValue(CharacteristicList* list, const char* title, double* value) {
    // These arguments are built before the body's null checks run, so they need their own guards:
    // a std::string must not be constructed from a null pointer.
    return Invoke(
        "GetRealValue", {JAM::TagValue{list ? list->Tag() : NULL_TAG}, std::string(title ? title : "")}, [&] {
            if (!list || !title || !value)
                return 1;
            // An integer entry is widened, so 3 reads as 3.0; a missing title or a text entry
            // answers 1 and leaves *value as it was.
            const CharacteristicList::Entry* entry = list->Find(title);
            if (!entry || (entry->type != CharacteristicList::RealEntry &&
                           entry->type != CharacteristicList::IntegerEntry))
                return 1;
            *value = entry->type == CharacteristicList::RealEntry ? entry->real
                                                                  : static_cast<double>(entry->integer);
            Result(*value);
            return 0;
        });
}

int CharacteristicListInterface::Release(CharacteristicList* list) {
    // The tag is taken while the list still exists, before the body deletes it.
    return Invoke("Release", {JAM::TagValue{list ? list->Tag() : NULL_TAG}}, [&] {
        if (!list)
            return 1;
        OM::DeleteObject(list);
        return 0;
    });
}

} // namespace Velt::Routing
