// The session's part-library preferences and their journalled interface
// "Preferences.RoutingPartLibrary".
#pragma once

#include "journal/JAM.hpp"
#include "library/CharacteristicList.hpp"

namespace Velt::Preferences {

class RoutingPartLibrary {
public:
    static RoutingPartLibrary* Get();
};

class RoutingPartLibraryInterface : public JAM::JournalledInterface {
public:
    RoutingPartLibraryInterface() : JAM::JournalledInterface("Preferences.RoutingPartLibrary") {}
    // A new, empty characteristic list into *list, which the caller releases through
    // "Routing.CharacteristicList". A null output answers 1.
    int CreateCharacteristicList(RoutingPartLibrary* preferences, Routing::CharacteristicList** list);
};

} // namespace Velt::Preferences
