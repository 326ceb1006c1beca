// The host's attribute dialog on an object's user attributes.
#include "RoutingUI_Utilities_AttributeDialog.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Attributes.hpp"
#include "ui/AttributeProperties.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

bool EditUserAttributes(UICOMP* dialog, tag_t holder, AttributeRecordAs as) {
    // Without what the holder carried, a Cancel could not be undone: the dialog does not open.
    Attr::UserAttributes before;
    if (TellIfRefused(dialog, Attr::AskUserAttributes(holder, &before)))
        return false;
    AttributePropertiesData data{{holder}};
    const int answer = as == AttributeRecordAs::InitObject
                           ? UIFW_create_command("Velt::GatewayUI::AttributeProperties", &data, nullptr)
                           : UIFW_create_command("Velt::GatewayUI::AttributeProperties", nullptr, &data);
    return answer != UIFW_CANCELLED || !TellIfRefused(dialog, Attr::SetUserAttributes(holder, before));
}

} // namespace Velt::RoutingUI
