/*
 * Registers, during static initialization, a factory for RouteManager under its interface name.
 */
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

namespace {
JAM::InterfaceRegistration routeManager("Routing.RouteManager", [] { return new RouteManager(); });
} // namespace

} // namespace Velt::Routing
