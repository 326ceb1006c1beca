#include "om/TagSet.hpp"

#include "base/ScriptedFailures.hpp"

namespace Velt::OM {

Set* Set::Create() {
    if (host::ScriptedEmpty("Velt::OM::Set::Create"))
        return nullptr;
    auto* made = new Set();
    AdoptHostObject(made);
    return made;
}

} // namespace Velt::OM
