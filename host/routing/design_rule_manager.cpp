/*
 * Logs design rule checks: a tag that resolves to an object is appended to a shared list and
 * reported as success, with no rule evaluated here.
 */
#include "routing/DesignRuleManager.hpp"

#include "geom/Geometry.hpp"
#include "om/OM.hpp"
#include "routing/DesignRuleState.hpp"

namespace Velt::Routing {

int DesignRuleManagerInterface::CheckDesignRules(tag_t object) {
    return Invoke("CheckDesignRules", {JAM::TagValue{object}}, [&] {
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
        // Repeated checks of one object are each kept, in call order.
        host::designRules().checks.push_back(object);
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration designRuleManager("Routing.DesignRuleManager",
                                             [] { return new DesignRuleManagerInterface(); });
} // namespace

} // namespace Velt::Routing
