// The instance-name lookup builder: holds the instance name a designer chose for the part to
// place. Made by the route manager (CreateInstanceNameLookupBuilder) for a part; the text block
// built from it shows and changes the name as "instanceNameCombo" (UI::FW::IBoundValues).
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "base/UString.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt::Routing {

class InstanceNameLookupBuilder : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    explicit InstanceNameLookupBuilder(tag_t part);
    const char* BuilderClassName() const override { return "InstanceNameLookupBuilder"; }

    tag_t GetPart() const { return m_part; }
    // The chosen instance name; empty until one is chosen.
    const UString& GetInstanceNameCombo() const { return m_instanceName; }
    void SetInstanceNameCombo(const UString& name) { m_instanceName = name; }
    // ROUTE_ERR_NO_INSTANCE_NAME while no name is chosen.
    int Validate() const override;

    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    // Takes only a text.
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Placing the part is the command's: the commit changes nothing of the model and answers no
    // object. Refused, like Validate, while no name is chosen.
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    UString m_instanceName;
};

} // namespace Velt::Routing
