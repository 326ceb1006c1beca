// The plug-in's global: it tells the host log whether the plug-in's class was registered when
// the global was built and when it was destroyed.
#include "RoutingUI_ClassGlue.hpp"

namespace {

const char* Registered() {
    return Velt::OM::FindClass("Velt::RoutingUI::OrderProbe::Ordered") ? "registered" : "not registered";
}

struct Witness {
    Witness() { ERROR_lprintf("order probe global built: class %s", Registered()); }
    ~Witness() { ERROR_lprintf("order probe global destroyed: class %s", Registered()); }
};

VOXA_MODULE_GLOBAL Witness witness;

} // namespace
