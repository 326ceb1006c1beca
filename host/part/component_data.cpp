/*
 * Looks up the names of a component from its instance tag. The instance leads to its child part,
 * and a bad tag at either step gives BadObjectCode with both outputs untouched. Either output may
 * be null.
 */
#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "part/UserObjectName.hpp"

using namespace Velt;

extern "C" int ASSY_ask_component_data(tag_t instance, UString* partName, UString* instanceName) {
    if (auto s = host::ScriptedStatus("ASSY_ask_component_data"))
        return *s;
    const auto* made = Geom::Find<Assy::Instance>(instance);
    const auto* part = made ? Geom::Find<Assy::Part>(made->ChildPart()) : nullptr;
    if (!part)
        return Geom::BadObjectCode;
    const UString shown(part->Name());
    if (partName)
        *partName = shown;
    if (instanceName) {
        // The occurrence's user name wins, then the instance's, then the part's name: with no name
        // on the occurrence, "Left" on the instance and "Valve" on the part, the answer is "Left".
        UString given = OM::UserObjectName::Get(made->PartOccurrence());
        if (given.empty())
            given = OM::UserObjectName::Get(instance);
        *instanceName = given.empty() ? shown : given;
    }
    return 0;
}
