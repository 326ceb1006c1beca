// The host's attribute dialog "Velt::GatewayUI::AttributeProperties", run by the framework by
// that name like any dialog (a scripted user answers it, host.user().next): opened on the
// objects of an AttributePropertiesData record (ui/AttributeProperties.hpp), given as init
// object or as init data. The user types a title (m_attributeTitle) and a value (m_attributeValue): the
// integer user attribute of that title takes the value on every object at once. The attributes are edited in
// place: OK and Cancel alike leave what was set.
#pragma once

#include "ui/UICOMP.hpp"

#include <vector>

namespace Velt {
class UICOMP_integer;
class UICOMP_string;
} // namespace Velt

namespace Velt::GatewayUI {

extern int AttributePropertiesClassId;

class AttributeProperties : public UICOMP {
public:
    AttributeProperties(int i, void* data) : UICOMP(i, data) {}
    void SetInitializationData(void* data) override;
    void init(void* initObject) override;
    void set_default_configuration() override;
    OM::UpdateResult update() override;
    // The objects the dialog was opened on, in the record's order.
    const std::vector<tag_t>& Objects() const { return m_objects; }

    static OM::AttributeId attributeTitleAttId;
    static OM::AttributeId attributeValueAttId;
    UICOMP_string* m_attributeTitle = nullptr;
    UICOMP_integer* m_attributeValue = nullptr;

private:
    void TakeObjects(const void* record);

    std::vector<tag_t> m_objects;
};

} // namespace Velt::GatewayUI
