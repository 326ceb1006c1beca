/*
 * Moves characteristics between a title-to-value map, an array of C records and a case-insensitive
 * entry list, and looks titles up in each form. Many of the entry points first ask a Scripted
 * function, which can end the call before the real work starts. Map copies pass type numbers
 * through the two legacy conversions, which must stay inverse to each other. The copies allocate
 * through the SM functions, and the two free functions here release them. List setters run through
 * Invoke and share one helper that replaces or appends an entry.
 */
#include "library/Characteristics.hpp"
#include "base/ScriptedFailures.hpp"
#include "library/CharacteristicList.hpp"
#include "library/LibraryState.hpp"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

using Velt::UString;
using Velt::Routing::CharxMap;
using Velt::Routing::RouteCharacteristicValue;

namespace {

// The legacy type of a value type: the inverse of ROUTE_ConvertFromLegacyType; -1 for a
// value type without a legacy form.
int legacyTypeOf(int valueType) {
    switch (valueType) {
    case 0:
    case 1:
    case 2:
        return valueType;
    // Value type 6 takes legacy number 3, which pushes value types 3, 4 and 5 up to 4, 5 and 6. A
    // change here needs the mirrored change in ROUTE_ConvertFromLegacyType.
    case 6:
        return 3;
    case 3:
    case 4:
    case 5:
        return valueType + 1;
    default:
        return -1;
    }
}

// The copy belongs to whoever receives the record, and is released with SM_free.
char* copyText(const UString& text) { return SM_string_copy(text.utf8_str()); }

// Expects a legacyType that legacyTypeOf accepted for this value. Types other than 0 and 1 travel
// as text, while str_value stays null for those two.
void fillLegacy(PLIB_charx_s& out, const UString& title, const RouteCharacteristicValue& value,
                int legacyType) {
    // The record may lie in raw SM_alloc storage, so every field is set before the one matching
    // value is filled in.
    out = PLIB_charx_s{copyText(title), legacyType, 0, 0.0, nullptr};
    if (legacyType == 0)
        out.int_value = value.GetIntValue();
    else if (legacyType == 1)
        out.real_value = value.GetRealValue();
    else
        out.str_value = copyText(value.GetUStringValue());
}

} // namespace

extern "C" {

// A null value pointer asks just whether the title exists. On false, the caller's value is left as
// it was.
bool ROUTE_FindByTitleInCharx(const CharxMap* charx, const UString* title, RouteCharacteristicValue* value) {
    if (Velt::host::ScriptedEmpty("ROUTE_FindByTitleInCharx"))
        return false;
    if (!charx || !title)
        return false;
    auto found = charx->find(*title);
    if (found == charx->end())
        return false;
    if (value)
        *value = found->second;
    return true;
}

// Returns 0 when found and 1 for a null title, an unknown environment or a missing title, unless a
// script supplies the status. The value is written just before the 0 return.
int ROUTE_FindCharxInEnvironment(int environment, const UString* title, RouteCharacteristicValue* value) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_FindCharxInEnvironment"))
        return *s;
    if (!title)
        return 1;
    auto& environments = Velt::host::library().environment;
    // Uses find rather than indexing, so asking about an unknown environment does not create an
    // empty one.
    auto env = environments.find(environment);
    if (env == environments.end())
        return 1;
    auto found = env->second.find(*title);
    if (found == env->second.end())
        return 1;
    if (value)
        *value = found->second;
    return 0;
}

// Undoes the shift of legacyTypeOf: legacy 3 becomes 6, and legacy 4, 5 and 6 become 3, 4 and 5.
// Any other number outside 0 to 2 gives NoValue.
int ROUTE_ConvertFromLegacyType(int legacyType) {
    Velt::host::ScriptedRaise("ROUTE_ConvertFromLegacyType");
    switch (legacyType) {
    case 0:
    case 1:
    case 2:
        return legacyType;
    case 3:
        return 6;
    case 4:
    case 5:
    case 6:
        return legacyType - 1;
    default:
        return RouteCharacteristicValue::NoValue;
    }
}

// The map copy below calls legacyTypeOf directly, so a failure scripted under this name reaches
// callers of this function but not that copy.
int ROUTE_ConvertToLegacyType(int valueType) {
    Velt::host::ScriptedRaise("ROUTE_ConvertToLegacyType");
    return legacyTypeOf(valueType);
}

// Titles match when they are equal apart from case, or when one synonym group holds both. A null
// title matches nothing, not even another null.
bool ROUTE_SynonymMatchCharxTitle(const char* title, const char* other) {
    if (Velt::host::ScriptedEmpty("ROUTE_SynonymMatchCharxTitle"))
        return false;
    if (!title || !other)
        return false;
    auto upper = [](std::string text) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values, which bytes beyond ASCII can have.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string a = upper(title), b = upper(other);
    if (a == b)
        return true;
    // Both titles must be in the same group. Groups are not chained: A with B in one group and B
    // with C in another does not make A match C. The groups are asked for the upper-cased titles.
    for (const auto& group : Velt::host::library().titleSynonyms)
        if (group.count(a) && group.count(b))
            return true;
    return false;
}

// Frees the strings inside the records but not the array itself, which stays with the caller.
void ROUTE_free_charx_array(int count, PLIB_charx_s* charx) {
    Velt::host::ScriptedRaise("ROUTE_free_charx_array");
    if (!charx)
        return;
    for (int i = 0; i < count; ++i) {
        SM_free(charx[i].title);
        SM_free(charx[i].str_value);
        // Clearing the pointers keeps a second pass over the same array from freeing the same
        // strings twice.
        charx[i].title = nullptr;
        charx[i].str_value = nullptr;
    }
}

// Empties the record but does not free the record itself. Afterwards it holds no characteristics,
// no name and part type -1, the same start state the map copy gives it.
void PLIB_free_part_lib_part(PLIB_part_lib_part_s* part) {
    if (!part)
        return;
    // The strings go first, since they can be reached only through the array that is freed next.
    ROUTE_free_charx_array(part->num_charx, part->charx);
    SM_free(part->charx);
    SM_free(part->part_name);
    *part = PLIB_part_lib_part_s{0, nullptr, nullptr, -1};
}
}

namespace Velt::Routing {

UString RouteCharacteristicValue::NumberText(int value) { return UString(std::to_string(value)); }

// Writes the shortest text that reads back as the same double, whatever the locale: 0.1 gives
// "0.1" and 2.0 gives "2". The longest such text has 24 characters, so 32 are enough.
UString RouteCharacteristicValue::NumberText(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // to_chars adds no terminator, so the end of the text has to come from written.ptr.
    return UString(std::string(text, written.ptr));
}

// Adds to the map without clearing it. As emplace keeps an existing key, a title already in the
// map, or earlier in the array, wins over a later one. The last parameter is ignored.
void Routing_CopyLegacyCharxToCharxMap(int count, const PLIB_charx_s* charx, CharxMap* map, bool) {
    if (!map || !charx)
        return;
    for (int i = 0; i < count; ++i) {
        const PLIB_charx_s& c = charx[i];
        const UString title(c.title);
        // Types 0 and 1 read their number field, and all others read str_value with the converted
        // type. A record of legacy type 4 thus becomes a text value of type 3.
        if (c.type == 0)
            map->emplace(title, RouteCharacteristicValue(c.int_value));
        else if (c.type == 1)
            map->emplace(title, RouteCharacteristicValue(c.real_value));
        else
            map->emplace(title,
                         RouteCharacteristicValue(UString(c.str_value), ROUTE_ConvertFromLegacyType(c.type)));
    }
}

// Hands out a new array that the caller releases with ROUTE_free_charx_array and then SM_free.
// Values without a legacy form are dropped: value types 0, 6 and 9 give a count of 2, with legacy
// types 0 and 3.
void Routing_CopyUStringCharxMapToLegacy(const CharxMap& map, int* count, PLIB_charx_s** charx, bool flag) {
    if (!count || !charx)
        ERROR_raise("plib", __LINE__, 1, "Routing_CopyUStringCharxMapToLegacy without outputs");
    // The flag is recorded for later inspection and has no influence on the conversion.
    host::library().legacyConversionFlags.push_back(flag);
    int n = 0;
    // This pass sizes the array and the second one fills it. Both must apply the same test, or the
    // fill would run past the end or leave records unset.
    for (const auto& [title, value] : map)
        n += legacyTypeOf(value.GetType()) >= 0 ? 1 : 0;
    *count = n;
    *charx = nullptr;
    // With nothing to convert, the caller gets a count of 0 and a null array.
    if (n == 0)
        return;
    auto* out = static_cast<PLIB_charx_s*>(SM_alloc(sizeof(PLIB_charx_s) * static_cast<std::size_t>(n)));
    int i = 0;
    for (const auto& [title, value] : map) {
        const int legacyType = legacyTypeOf(value.GetType());
        if (legacyType >= 0)
            fillLegacy(out[i++], title, value, legacyType);
    }
    *charx = out;
}

// Overwrites the record without freeing what it held, so a filled record must go through
// PLIB_free_part_lib_part first. The name and type are extracted in addition to the array, where
// their own entries stay too.
void Routing_CopyUStringCharxMapToLegacy(const CharxMap& map, PLIB_part_lib_part_s* part, bool flag) {
    if (!part)
        ERROR_raise("plib", __LINE__, 1, "Routing_CopyUStringCharxMapToLegacy without a part record");
    *part = PLIB_part_lib_part_s{0, nullptr, nullptr, -1};
    Routing_CopyUStringCharxMapToLegacy(map, &part->num_charx, &part->charx, flag);
    if (auto name = map.find(UString("PART_NAME")); name != map.end())
        part->part_name = copyText(name->second.GetUStringValue());
    // Only an integer value is taken as the part type. If the title is missing or holds another
    // type, part_type remains -1.
    if (auto type = map.find(UString("PLibPartType")); type != map.end() && type->second.GetType() == 0)
        part->part_type = type->second.GetIntValue();
}

// --- The characteristic list ----------------------------------------------------------------

const CharacteristicList::Entry* CharacteristicList::Find(const std::string& title) const {
    // Titles compare without case and the first match wins. The result points into the list, so
    // use it before the next Put or Remove.
    for (const Entry& e : m_entries) {
        if (UString(e.title).CompareNoCase(UString(title)) == 0)
            return &e;
    }
    return nullptr;
}

// Returns true if at least one entry went, false if the title was not there.
bool CharacteristicList::Remove(const std::string& title) {
    return std::erase_if(m_entries, [&](const Entry& e) {
               return UString(e.title).CompareNoCase(UString(title)) == 0;
           }) != 0;
}

// Returns an entry that has just its title set, leaving type and value to the caller. Putting
// "size" over "SIZE" keeps one entry, at its old position, now titled "size".
CharacteristicList::Entry& CharacteristicList::Put(const std::string& title) {
    for (Entry& e : m_entries) {
        if (UString(e.title).CompareNoCase(UString(title)) == 0) {
            // Resetting the whole entry stops an old value from surviving a change of type, such
            // as text left behind in an integer entry.
            e = Entry();
            e.title = title;
            return e;
        }
    }
    m_entries.emplace_back().title = title;
    return m_entries.back();
}

namespace {
// Building a std::string from a null pointer is undefined, so null becomes empty text.
std::string textOf(const char* text) { return text ? text : ""; }
JAM::Value listValue(const CharacteristicList* list) { return JAM::TagValue{list ? list->Tag() : NULL_TAG}; }

// Writes the entry that fill completes; a null list or title sets nothing.
template <class Fill> int put(CharacteristicList* list, const char* title, int type, Fill fill) {
    if (!list || !title)
        return 1;
    // The null checks must come before this, because Put changes the list at once.
    auto& entry = list->Put(title);
    entry.type = type;
    fill(entry);
    return 0;
}
} // namespace

// Invoke receives the call's name, its arguments and the function that does the work. That
// function returns 1 for a null list or title and 0 once the entry is written.
int CharacteristicListInterface::SetIntegerValue(CharacteristicList* list, const char* title, int value) {
    return Invoke("SetIntegerValue", {listValue(list), textOf(title), static_cast<long long>(value)}, [&] {
        return put(list, title, CharacteristicList::IntegerEntry, [&](auto& e) { e.integer = value; });
    });
}

int CharacteristicListInterface::SetRealValue(CharacteristicList* list, const char* title, double value) {
    return Invoke("SetRealValue", {listValue(list), textOf(title), value}, [&] {
        return put(list, title, CharacteristicList::RealEntry, [&](auto& e) { e.real = value; });
    });
}

// A null value is stored as empty text and still counts as success, unlike a null title.
int CharacteristicListInterface::SetStringValue(CharacteristicList* list, const char* title,
                                                const char* utf8Value) {
    return Invoke("SetStringValue", {listValue(list), textOf(title), textOf(utf8Value)}, [&] {
        return put(list, title, CharacteristicList::StringEntry,
                   [&](auto& e) { e.text = textOf(utf8Value); });
    });
}

// The type is stored as given, and the value goes into the entry's text field whichever type that
// is.
int CharacteristicListInterface::SetTypedStringValue(CharacteristicList* list, const char* title,
                                                     const char* utf8Value, int type) {
    return Invoke("SetTypedStringValue",
                  {listValue(list), textOf(title), textOf(utf8Value), static_cast<long long>(type)},
                  [&] { return put(list, title, type, [&](auto& e) { e.text = textOf(utf8Value); }); });
}

namespace {
// Constructing this object during static initialisation registers the factory, so no other call in
// this code is needed.
JAM::InterfaceRegistration characteristicListInterface("Routing.CharacteristicList",
                                                       [] { return new CharacteristicListInterface(); });
} // namespace

} // namespace Velt::Routing

extern "C" {

// Writes the zero-based position of the first match, ignoring case, and returns 0. On 1, index is
// untouched, so test the status before using it.
int ROUTE_find_title_in_charx(int count, const Velt::Routing::CharacteristicList::Entry* entries,
                              const char* title, int* index) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_find_title_in_charx"))
        return *s;
    if (!entries || !title || !index)
        return 1;
    for (int i = 0; i < count; ++i) {
        if (Velt::UString(entries[i].title).CompareNoCase(Velt::UString(title)) == 0) {
            *index = i;
            return 0;
        }
    }
    return 1;
}

bool ROUTE_FindPartNameInCharx(const Velt::Routing::CharxMap* charx, Velt::UString* name) {
    // The script is asked first, so it is consulted even when an argument is null.
    if (Velt::host::ScriptedEmpty("ROUTE_FindPartNameInCharx") || !charx || !name)
        return false;
    auto found = charx->find(Velt::UString("PART_NAME"));
    if (found == charx->end())
        return false;
    *name = found->second.GetUStringValue();
    return true;
}

// A member without its own name goes by its part name. The name is left alone when neither title
// is present.
bool ROUTE_FindMemberNameInCharx(const Velt::Routing::CharxMap* charx, Velt::UString* name) {
    if (Velt::host::ScriptedEmpty("ROUTE_FindMemberNameInCharx") || !charx || !name)
        return false;
    auto found = charx->find(Velt::UString("MEMBER_NAME"));
    if (found == charx->end())
        found = charx->find(Velt::UString("PART_NAME"));
    if (found == charx->end())
        return false;
    *name = found->second.GetUStringValue();
    return true;
}
}
