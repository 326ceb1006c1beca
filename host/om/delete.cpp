#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"

extern "C" int OM_delete_object(tag_t object) {
    if (auto s = Velt::host::ScriptedStatus("OM_delete_object"))
        return *s;
    Velt::OM::Object* found = TAG_ask_pointer_of_tag(object);
    if (!found)
        return 1;
    Velt::OM::DeleteObject(found);
    return 0;
}
