/*
 * Holds one instance name as text and exposes it as a named bound value. Committing makes no
 * object: it sets the result tag to null and answers with the name check alone, so an empty name
 * is the one way to fail.
 */
#include "routing/InstanceNameLookupBuilder.hpp"

#include "om/OM.hpp"

#include <cstring>

namespace Velt::Routing {

namespace {
constexpr const char* kInstanceNameValue = "instanceNameCombo";

bool IsInstanceNameValue(const char* name) { return name && std::strcmp(name, kInstanceNameValue) == 0; }
} // namespace

InstanceNameLookupBuilder::InstanceNameLookupBuilder(tag_t part) : m_part(part) { OM::AdoptHostObject(this); }

int InstanceNameLookupBuilder::Validate() const {
    return m_instanceName.empty() ? ROUTE_ERR_NO_INSTANCE_NAME : 0;
}

bool InstanceNameLookupBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!IsInstanceNameValue(name))
        return false;
    // A null value pointer still answers true, so a caller can ask just whether the name is known.
    if (value)
        *value = m_instanceName;
    return true;
}

bool InstanceNameLookupBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const UString* text = std::get_if<UString>(&value);
    if (!IsInstanceNameValue(name) || !text)
        return false;
    m_instanceName = *text;
    return true;
}

int InstanceNameLookupBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    return Validate();
}

} // namespace Velt::Routing
