// Delete Routing Objects: collects routing objects and deletes them through the host's
// delete-objects builder, which the framework's apply commits. A part to be deleted that defines
// overstock is warned about first.
#pragma once

#include "RoutingUI_SelectObjects.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(DeleteObjects)
class DeleteObjects : public SelectObjects {
    VOXA_UI_CLASS(DeleteObjects, SelectObjects, "Velt::RoutingUI::DeleteObjects", 0x80000002, KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    OM::UpdateResult update() override;
    void set_default_configuration() override;

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
