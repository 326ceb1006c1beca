// Characteristics: the typed values of the part library, specifications and routing objects,
// the case-insensitive characteristic map, the characteristic environment and the legacy records.
#pragma once

#include "base/Base.hpp"
#include "base/UString.hpp"

#include <map>
#include <vector>

namespace Velt::Routing {

// A typed characteristic value. The type codes are the host's: 0 integer, 1 real, 2 string,
// 3 to 6 further string kinds, 7 no value. A value made from text may carry any type code; the
// application view's defaults carry their legacy type in it. A number also answers its text (a
// real in the shortest form that reads back as the same number), as lists show values.
class RouteCharacteristicValue {
public:
    enum Type { Integer = 0, Real = 1, String = 2, NoValue = 7 };

    RouteCharacteristicValue() = default;
    explicit RouteCharacteristicValue(int value) : m_type(Integer), m_int(value), m_text(NumberText(value)) {}
    explicit RouteCharacteristicValue(double value)
        : m_type(Real), m_real(value), m_text(NumberText(value)) {}
    explicit RouteCharacteristicValue(const UString& value, int type = String)
        : m_type(type), m_text(value) {}

    int GetType() const { return m_type; }
    // A value of another type answers 0 or 0.0; a value of no type the empty text.
    int GetIntValue() const { return m_type == Integer ? m_int : 0; }
    double GetRealValue() const { return m_type == Real ? m_real : 0.0; }
    const UString& GetUStringValue() const { return m_text; }

    // Equal when of one type and value; a number's text follows from its value.
    friend bool operator==(const RouteCharacteristicValue& a, const RouteCharacteristicValue& b) {
        if (a.m_type != b.m_type)
            return false;
        if (a.m_type == Integer)
            return a.m_int == b.m_int;
        if (a.m_type == Real)
            return a.m_real == b.m_real;
        return a.m_text == b.m_text;
    }
    // Ordered by type, then by value (a number's, else the text's, byte by byte), as sets of
    // values keep them.
    friend bool operator<(const RouteCharacteristicValue& a, const RouteCharacteristicValue& b) {
        if (a.m_type != b.m_type)
            return a.m_type < b.m_type;
        if (a.m_type == Integer)
            return a.m_int < b.m_int;
        if (a.m_type == Real)
            return a.m_real < b.m_real;
        return a.m_text.str() < b.m_text.str();
    }

private:
    static UString NumberText(int value);
    static UString NumberText(double value);

    int m_type = NoValue;
    int m_int = 0;
    double m_real = 0.0;
    UString m_text;
};

// Characteristic name to value; names compare without regard to letter case, so inserting a
// name already present in other letters keeps the present entry.
using CharxMap = std::map<UString, RouteCharacteristicValue, UString::BytewiseComparatorNoCase>;

// An ordered list of characteristic maps, such as the candidate parts a post-placement query
// returns.
using CharxMapList = std::vector<CharxMap>;

} // namespace Velt::Routing

// The characteristic environment, also the part kind of the application view's defaults.
enum ROUTE_charx_env_type_e {
    ROUTE_CHARX_ENV_PART = 0,
    ROUTE_CHARX_ENV_STOCK = 2,
    ROUTE_CHARX_ENV_FABRICATION = 4,
    ROUTE_CHARX_ENV_WATERTIGHT_FITTINGS = 5,
};

// One legacy characteristic: its title, legacy type (0 integer, 1 real, 2 to 6 string kinds)
// and value. Texts are host strings (SM_alloc).
struct PLIB_charx_s {
    char* title;
    int type;
    int int_value;
    double real_value;
    char* str_value;
};

// A library part with its characteristics. The first two members are also the legacy list
// that placement takes.
struct PLIB_part_lib_part_s {
    int num_charx;
    PLIB_charx_s* charx;
    char* part_name; // "PART_NAME", or null
    int part_type;   // "PLibPartType", or -1
};

extern "C" {
// Finds the title in the map (without regard to case); copies the value out when found.
bool ROUTE_FindByTitleInCharx(const Velt::Routing::CharxMap* charx, const Velt::UString* title,
                              Velt::Routing::RouteCharacteristicValue* value);
// The environment's value for the title; 0 when there is one, else non-zero and the value is
// left as it was.
int ROUTE_FindCharxInEnvironment(int environment, const Velt::UString* title,
                                 Velt::Routing::RouteCharacteristicValue* value);
// The value type of a legacy type: 0 integer, 1 real, 2 string, 3 to 6 the string kinds 6, 3,
// 4 and 5; any other legacy type answers 7 (no value).
int ROUTE_ConvertFromLegacyType(int legacyType);
// The legacy type of a value type, the other way round: 0, 1 and 2 as they are, the string kinds
// 6, 3, 4 and 5 as 3 to 6; -1 for any other (no value).
int ROUTE_ConvertToLegacyType(int valueType);
// The part name of an item's characteristics, the text of "PART_NAME"; and its member name, the
// text of "MEMBER_NAME", else the part name. Each answers whether it found one (the name is left
// as it was when not, and for a null map).
bool ROUTE_FindPartNameInCharx(const Velt::Routing::CharxMap* charx, Velt::UString* name);
bool ROUTE_FindMemberNameInCharx(const Velt::Routing::CharxMap* charx, Velt::UString* name);
// Frees the texts of a legacy array's entries; the array itself stays the caller's, to be freed
// with SM_free.
void ROUTE_free_charx_array(int count, PLIB_charx_s* charx);
// Whether two characteristic titles name the same characteristic by the host's synonym rules:
// equal without regard to case, or synonyms of one group the library declares.
bool ROUTE_SynonymMatchCharxTitle(const char* title, const char* other);
// Frees what a part record holds (not the record itself) and zeroes it.
void PLIB_free_part_lib_part(PLIB_part_lib_part_s* part);
}

namespace Velt::Routing {
// Whether the characteristics agree with those an item holds: they share at least one title and
// every shared title has the same value.
bool CharacteristicsAgree(const CharxMap& held, const CharxMap& charx);
// Legacy records into a map; a title met twice keeps its first value.
void Routing_CopyLegacyCharxToCharxMap(int count, const PLIB_charx_s* charx, CharxMap* map, bool flag);
// A map into a part record: the array is allocated with SM_alloc, "PART_NAME" and
// "PLibPartType" are also copied into their fields. Values without a legacy form (no value)
// are left out.
void Routing_CopyUStringCharxMapToLegacy(const CharxMap& map, PLIB_part_lib_part_s* part, bool flag);
void Routing_CopyUStringCharxMapToLegacy(const CharxMap& map, int* count, PLIB_charx_s** charx, bool flag);
} // namespace Velt::Routing
