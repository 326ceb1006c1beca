#include "routing/RouteManager.hpp"

namespace Velt::Routing {

RouteManager* RouteManager::Get() {
    static RouteManager manager;
    return &manager;
}

namespace {
JAM::InterfaceRegistration routeManager("Routing.RouteManager", [] { return new RouteManagerInterface(); });
} // namespace

} // namespace Velt::Routing
