// A plug-in of two classes, loaded and unloaded by the tests to watch registration come and go.
#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI::Probe {

VOXA_CLASS_ID(ProbeParent)
class ProbeParent : public UICOMP {
    VOXA_UI_CLASS(ProbeParent, UICOMP, "Velt::RoutingUI::Probe::ProbeParent", 0x80000001, KindUi,
                  VOXA_NO_ATTRIBUTES)
};

#define VOXA_ATTRIBUTES_ProbeChild(A, V) A(Integer, m_value, Value, 0x80000000)
VOXA_CLASS_ID(ProbeChild)
class ProbeChild : public ProbeParent {
    VOXA_UI_CLASS(ProbeChild, ProbeParent, "Velt::RoutingUI::Probe::ProbeChild", 0x80000002, KindUi,
                  VOXA_ATTRIBUTES_ProbeChild)
};

VOXA_SCHEMA("Velt::RoutingUI::Probe::ProbeParent")
VOXA_REGISTER_CLASS(ProbeParent, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(ProbeChild, VOXA_ATTRIBUTES_ProbeChild)

} // namespace Velt::RoutingUI::Probe

// Lets the test see the holders after the library's own unload sequence has run.
extern "C" bool voxa_probe_holders_null() {
    using namespace Velt::RoutingUI::Probe;
    return ProbeParent::s_registrant.Get() == nullptr && ProbeChild::s_registrant.Get() == nullptr;
}
extern "C" void voxa_probe_release() {
    using namespace Velt::RoutingUI::Probe;
    ProbeChild::s_registrant.Release();
    ProbeParent::s_registrant.Release();
}
