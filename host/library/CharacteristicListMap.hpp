// A characteristic list read back as a characteristic map.
#pragma once

#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"

namespace Velt::Routing {

// Integer, real and string entries become values of those types; a typed string becomes a string
// value of the matching value type (the list's code 7 is the further string kind 6). A null list
// gives the empty map.
CharxMap ReadCharacteristicList(const CharacteristicList* list);

// A new, empty list (a host object, deleted by the "Routing.CharacteristicList" Release).
CharacteristicList* MakeCharacteristicList();
// A new list holding the map's values (a value of no type is left out).
CharacteristicList* MakeCharacteristicList(const CharxMap& charx);
// Puts the map's values into the list (a value of no type is left out), each replacing the
// list's value of its title.
void PutIntoCharacteristicList(CharacteristicList* list, const CharxMap& charx);

} // namespace Velt::Routing
