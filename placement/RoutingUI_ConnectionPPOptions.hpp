// Which kind of post-placement component the Connection Post Placement dialog finds criteria
// for; its opener makes it, sets the kind and deletes it after the dialog.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_ConnectionPPOptions(A, V)                                                            \
    A(Integer, m_postPlacementTableType, PostPlacementTableType, 0x8000002A)

VOXA_CLASS_ID(ConnectionPPOptions)
class ConnectionPPOptions : public OM::MethodicObject {
    VOXA_OM_CLASS(ConnectionPPOptions, OM::MethodicObject, "Velt::RoutingUI::ConnectionPPOptions", 0x8000002E,
                  VOXA_ATTRIBUTES_ConnectionPPOptions)
public:
    // Sets nothing: the opener names the kind.
    void InitCreate() {}
};

struct ConnectionPPOptionsFactory {
    // A new options object made through the host's object factory; the caller owns it and
    // deletes it with OM_delete_object.
    static ConnectionPPOptions* Create();
};

} // namespace Velt::RoutingUI
