/*
 * Deletes an object by its tag and records each finished call with its answer, so that releasing
 * one tag twice shows as 0 and then 1.
 */
#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"
#include "om/OMState.hpp"

namespace {

int DeleteOfTag(tag_t object) {
    if (auto s = Velt::host::ScriptedStatus("OM_delete_object"))
        return *s;
    Velt::OM::Object* found = Velt::OM::ObjectOfTag(object);
    if (!found)
        return 1;
    Velt::OM::DeleteObject(found);
    return 0;
}

} // namespace

extern "C" int OM_delete_object(tag_t object) {
    const int answer = DeleteOfTag(object);
    Velt::OM::om().deleteCalls.push_back({object, answer});
    return answer;
}
