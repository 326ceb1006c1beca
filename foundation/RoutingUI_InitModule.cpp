// The library's entry point, in a unit of its own: a build of the library without the interface
// object leaves this unit out.
#include "RoutingUI_VoxaAPIImpl.hpp"

#include <type_traits>

// The application keeps the object after the library has gone: nothing of it may run at exit.
static_assert(std::is_trivially_destructible_v<Velt::RoutingUI::VoxaAPIImpl>);

extern "C" Velt::RoutingUI::VoxaAPI* VOXA_init_module(int* version) {
    // The one interface object: trivially destructible, so that it is never destroyed and no
    // exit-time destructor is registered for it.
    static Velt::RoutingUI::VoxaAPIImpl api;
    if (version)
        *version = Velt::RoutingUI::kVoxaInterfaceVersion;
    return &api;
}
