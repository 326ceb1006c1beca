/*
 * Gives out the part library preferences object and makes characteristic lists through its
 * journalled interface, registered by name at static initialization.
 */
#include "prefs/RoutingPartLibrary.hpp"

#include "library/CharacteristicListMap.hpp"

namespace Velt::Preferences {

RoutingPartLibrary* RoutingPartLibrary::Get() {
    static RoutingPartLibrary preferences;
    return &preferences;
}

int RoutingPartLibraryInterface::CreateCharacteristicList(RoutingPartLibrary*,
                                                          Routing::CharacteristicList** list) {
    return Invoke("CreateCharacteristicList", {}, [&] {
        // Checked before anything is made, so a refused call leaves no list behind.
        if (!list)
            return 1;
        *list = Routing::MakeCharacteristicList();
        // Must follow the creation above, since the new list's tag is the result.
        Result(JAM::TagValue{(*list)->Tag()});
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration routingPartLibrary("Preferences.RoutingPartLibrary",
                                              [] { return new RoutingPartLibraryInterface(); });
} // namespace

} // namespace Velt::Preferences
