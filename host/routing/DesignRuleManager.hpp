// "Routing.DesignRuleManager": runs the routing design-rule checks on objects.
#pragma once

#include "base/Types.hpp"
#include "journal/JAM.hpp"

namespace Velt::Routing {

class DesignRuleManagerInterface : public JAM::JournalledInterface {
public:
    DesignRuleManagerInterface() : JAM::JournalledInterface("Routing.DesignRuleManager") {}
    // Checks the design rules of the object (recorded in the store's checks). Geom::BadObjectCode
    // for a tag that names nothing (nothing checked).
    int CheckDesignRules(tag_t object);
};

} // namespace Velt::Routing
