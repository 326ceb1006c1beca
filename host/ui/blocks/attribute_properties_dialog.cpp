/*
 * Registers a dialog block with a title field and a value field, and stores what is entered as a
 * user attribute on a set of objects. The objects arrive in an initialization record, through
 * SetInitializationData or init, and stay in m_objects. When update finds that the value field
 * raised an event, it writes the value under the title for the objects that still exist.
 */
#include "ui/blocks/AttributePropertiesDialog.hpp"

#include "geom/GeomState.hpp"
#include "om/OM.hpp"
#include "ui/AttributeProperties.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::GatewayUI {
int AttributePropertiesClassId = 0;
OM::AttributeId AttributeProperties::attributeTitleAttId;
OM::AttributeId AttributeProperties::attributeValueAttId;
} // namespace Velt::GatewayUI

namespace Velt::host {
namespace {
using GatewayUI::AttributeProperties;
constexpr const char* const kStringClass[1] = {"Velt::UICOMP_string"};
constexpr const char* const kIntegerClass[1] = {"Velt::UICOMP_integer"};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr ClassAttributeStruct kAttributePropertiesAttributes[] = {
    BlockAttribute(&GatewayUI::AttributePropertiesClassId, &AttributeProperties::attributeTitleAttId,
                   "m_attributeTitle", OM::TypeReference, OM::FlagSubObject | 0x1,
                   __builtin_offsetof(AttributeProperties, m_attributeTitle), kStringClass),
    BlockAttribute(&GatewayUI::AttributePropertiesClassId, &AttributeProperties::attributeValueAttId,
                   "m_attributeValue", OM::TypeReference, OM::FlagSubObject | 0x1,
                   __builtin_offsetof(AttributeProperties, m_attributeValue), kIntegerClass),
};
#pragma GCC diagnostic pop
// The literal 2 is the length of kAttributePropertiesAttributes and has to change with it.
const OM::HostClassParts kAttributePropertiesParts{
    &CreateBlock<AttributeProperties>, &SizeOfBlock<AttributeProperties>, kAttributePropertiesAttributes, 2,
    &GatewayUI::AttributePropertiesClassId};
const OM::HostClassRegistrar attributePropertiesRegistrar{
    {"Velt::GatewayUI::AttributeProperties", "Velt::UICOMP", &kAttributePropertiesParts},
};
} // namespace
} // namespace Velt::host

namespace Velt::GatewayUI {

void AttributeProperties::TakeObjects(const void* record) {
    // The cast is unchecked, so a non-null record must be an AttributePropertiesData. Null leaves
    // the current list alone, so init(nullptr) keeps objects handed over earlier.
    if (const auto* data = static_cast<const AttributePropertiesData*>(record))
        m_objects = data->objects;
}

void AttributeProperties::SetInitializationData(void* data) { TakeObjects(data); }

void AttributeProperties::init(void* initObject) {
    UICOMP::init(initObject);
    TakeObjects(initObject);
    create_tree(false);
}

void AttributeProperties::set_default_configuration() {
    set_title("Attribute Properties");
    UI::FW::SetStringProperty(m_attributeTitle, "Label", "Title");
    UI::FW::SetStringProperty(m_attributeValue, "Label", "Value");
}

OM::UpdateResult AttributeProperties::update() {
    // An event on the title alone stores nothing, and an empty title gives no key to store under.
    if (ask_event(m_attributeValue) == 0 || m_attributeTitle->ask_value().empty())
        return OM::UpdateResult(1);
    // Tags that no longer lead to an object are skipped, so nothing is stored for deleted ones. An
    // entry already under the same title is overwritten.
    for (tag_t object : m_objects)
        if (OM::ObjectOfTag(object))
            host::geom().userAttributes[object][m_attributeTitle->ask_value().str()] =
                m_attributeValue->ask_value();
    return OM::UpdateResult(1);
}

} // namespace Velt::GatewayUI
