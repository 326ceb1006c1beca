// What the compatibility-table dialog is to edit: the connection table or the branch table of a
// specification. Whoever opens that dialog makes the object, sets it and deletes it afterwards.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_CompatTableOptions(A, V)                                                             \
    A(Logical, m_allowUserToAddTitles, AllowUserToAddTitles, 0x8000001D)                                     \
    A(Logical, m_isConnTable, IsConnTable, 0x8000001E)

VOXA_CLASS_ID(CompatTableOptions)
class CompatTableOptions : public OM::MethodicObject {
    VOXA_OM_CLASS(CompatTableOptions, OM::MethodicObject, "Velt::RoutingUI::CompatTableOptions", 0x8000002C,
                  VOXA_ATTRIBUTES_CompatTableOptions)
public:
    // Both flags false: the branch table, without titles of the user's own.
    void InitCreate();
};

struct CompatTableOptionsFactory {
    // A new options object with both flags false, made through the host's object factory; the
    // caller owns it and deletes it with OM_delete_object.
    static CompatTableOptions* Create();
};

} // namespace Velt::RoutingUI
