/*
 * Answers a block's class name without its namespaces, and the block that takes focus by default.
 */
#include "om/OM.hpp"
#include "ui/UICOMP.hpp"

#include <cstring>

namespace Velt {

const char* UICOMP::AskBlockName() const {
    const char* name = OM_ask_class_name(ClassId());
    if (!name)
        return "";
    // The last colon ends the qualifier: "Velt::GatewayUI::AttributeProperties" gives
    // "AttributeProperties", and a name without one is answered whole.
    const char* last = std::strrchr(name, ':');
    return last ? last + 1 : name;
}

UICOMP* UICOMP::ask_default_focus() { return this; }

} // namespace Velt
