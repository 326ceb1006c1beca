// Characteristics: written into a host list, found, defaulted and checked.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"

namespace Velt::RoutingUI {

// Writes every entry of the map, in map order, into the list through "Routing.CharacteristicList":
// integers, reals and strings with their setters, the further string kind 6 with the typed
// setter (type code 7). An entry of any other type cannot be written; it is left out and a note
// names it. A setter that refuses its entry raises the host's error with its status; the entries
// before it stay written, so a caller that needs all or nothing writes into a list it discards.
void WriteCharacteristicList(const Routing::CharxMap& charx, Routing::CharacteristicList* list);

// A characteristic list held for one use and released through "Routing.CharacteristicList" when
// the holder goes, also when a host error passes through.
class HeldCharacteristicList {
public:
    HeldCharacteristicList() = default;
    HeldCharacteristicList(const HeldCharacteristicList&) = delete;
    HeldCharacteristicList& operator=(const HeldCharacteristicList&) = delete;
    ~HeldCharacteristicList();
    Routing::CharacteristicList* Get() const { return m_list; }
    Routing::CharacteristicList** Out() { return &m_list; }
    // The list, held no longer: for a list handed over to an owner that deletes it.
    Routing::CharacteristicList* Take() {
        Routing::CharacteristicList* list = m_list;
        m_list = nullptr;
        return list;
    }
    void Release();

private:
    Routing::CharacteristicList* m_list = nullptr;
};

// A new, empty list of the part-library preferences into the holder ("Preferences.RoutingPartLibrary");
// answers the host's status, the holder empty unless it is 0.
int NewCharacteristicList(HeldCharacteristicList& list);

// The value of the title: from the map when it holds the title, else from the characteristic
// environment; an empty value (type 7) when neither has one.
void FindCharacteristicValue(int environment, const UString& title, const Routing::CharxMap* charx,
                             Routing::RouteCharacteristicValue* value);

// Adds (title, found) to the map, or a blank of the legacy type when found has no value (an
// unknown legacy type adds nothing). An entry already present under the title stays.
void AddBlankCharacteristic(Routing::CharxMap& charx, int legacyType, const UString& title,
                            const Routing::RouteCharacteristicValue& found);

// Adds the application view's default optional and required characteristics of the part kind
// (2 stock, 4 fabrication, 5 watertight fittings, else part) to the two maps, with the values
// the given map or the environment holds. Entries already in the maps keep their values. Without
// an application view there are no defaults and the maps stay as they are.
void InitializeCharacteristicsFromDefaults(int partKind, const Routing::CharxMap* given,
                                           Routing::CharxMap& optional, Routing::CharxMap& required);

// Whether a text is a value of the characteristic value type (0 integer, 1 real, others any
// text). An empty text never is. For a number the trailing blanks are first taken off the text
// (in place) and what is left must evaluate as an expression of the work part; an integer may
// have a fraction (it is cut toward zero where it is stored) but must lie within the integers'
// range. Callers show "The value entered is not valid." when it answers false.
bool IsValidCharxValue(UString& value, int type);
// The text without its trailing blanks.
UString WithoutTrailingBlanks(const UString& text);

} // namespace Velt::RoutingUI
