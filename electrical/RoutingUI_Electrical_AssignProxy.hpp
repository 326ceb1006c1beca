// "Assign Proxy": gives one object a connector proxy, a point and a direction in the group
// "Connector". A thin shell around the host's assign-proxy builder made for the object the
// framework hands the dialog as its init object: the point and vector blocks are bound to the
// builder when the block tree is built, and the framework's apply commits it.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"
#include "ui/blocks/VectorBlock.hpp"

namespace Velt::RoutingUI::Electrical {

#define VOXA_ATTRIBUTES_AssignProxy(A, V)                                                                    \
    A(ChildBlock<UICOMP_group>, m_group, Group, 0x80000000)                                                  \
    A(ChildBlock<UICOMP_point>, m_point, Point, 0x80000001)                                                  \
    A(ChildBlock<UICOMP_vector>, m_vector, Vector, 0x80000002)

VOXA_CLASS_ID(AssignProxy)
class AssignProxy : public UICOMP {
    VOXA_UI_CLASS(AssignProxy, UICOMP, "Velt::RoutingUI::Electrical::AssignProxy", 0x80000003, KindUi,
                  VOXA_ATTRIBUTES_AssignProxy)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    void set_default_configuration() override;
    void set_data_from_customer_default() override;

private:
    // The init object (an OM::Object) is the one object the builder is made for, whatever
    // else is selected. Without one the dialog does not open: "Assign Proxy needs the object to
    // give the proxy to" is raised. A refused creation raises "Create AssignProxyBuilder failed"
    // with the host's status.
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI::Electrical
