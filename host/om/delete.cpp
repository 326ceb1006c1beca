#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"

extern "C" int OM_delete_object(tag_t object) {
    if (auto s = Velt::host::ScriptedStatus("OM_delete_object"))
        return *s;
    Velt::OM::Object* found = Velt::OM::ObjectOfTag(object);
    if (!found)
        return 1;
    Velt::OM::DeleteObject(found);
    return 0;
}
