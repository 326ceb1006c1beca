/*
 * Manages the overrides of design rule violations, steps through a violation's locations, and
 * colors, highlights and lists what is violated. The methods that change an override run inside
 * Invoke, resolve the tag first, call RememberMember before a field is overwritten and Touch after
 * the change. A violation refers to its override by tag, and replacing or removing the override
 * also removes the old object. Colors live in the shared state under the object's tag, where a
 * missing entry means uncolored.
 */
#include "routing/DesignRules.hpp"

#include "base/Machine.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/UndoLog.hpp"
#include "routing/DesignRuleState.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <ctime>
#include <string>

namespace Velt::host {
DesignRuleState& designRules() {
    static DesignRuleState state;
    return state;
}

// Replaces whatever override the violation has, so it never refers to more than one. The new
// record keeps both the user name passed in and the machine's own user.
tag_t DesignRuleAccess::Override(Routing::DesignRuleViolation& violation, const UString& user,
                                 const UString& reason, long long date) {
    if (auto* old = violation.GetOverride())
        RemoveObject(old);
    auto* made = new Routing::DesignRuleOverride(user, machine().user, reason, date);
    OM::AdoptHostObject(made);
    RecordCreated(made);
    // Has to precede the assignment, while the field still holds its former value.
    RememberMember(violation, violation.m_override);
    violation.m_override = made->Tag();
    Touch();
    return made->Tag();
}
} // namespace Velt::host

namespace Velt::Routing {

using Geom::BadObjectCode;
using Geom::Find;
using JAM::TagValue;

namespace {

// Building a std::string from a null pointer is undefined, so null becomes empty text.
std::string text(const char* value) { return value ? value : ""; }

// The objects one location of a violation refers to.
std::vector<tag_t> locationObjects(tag_t location) {
    // A location that no longer resolves, or that refers to nothing by type, gives an empty list.
    const auto* referencing = dynamic_cast<const ReferencingObject*>(OM::ObjectOfTag(location));
    return referencing ? referencing->Referenced() : std::vector<tag_t>{};
}

// Every object the violation's locations refer to, each once, in location order.
std::vector<tag_t> displayObjects(const DesignRuleViolation& violation) {
    // Locations referring to 5, 7 and then 7, 9 give 5, 7, 9.
    std::vector<tag_t> objects;
    for (tag_t location : violation.GetLocations())
        for (tag_t object : locationObjects(location))
            if (std::find(objects.begin(), objects.end(), object) == objects.end())
                objects.push_back(object);
    return objects;
}

int askOverride(tag_t violation, tag_t* override) {
    if (!override)
        return 1;
    *override = NULL_TAG;
    const auto* drv = Find<DesignRuleViolation>(violation);
    if (!drv)
        return BadObjectCode;
    // Having no override is a success with a null tag; only a tag that is not a violation is an
    // error.
    const auto* record = drv->GetOverride();
    *override = record ? record->Tag() : NULL_TAG;
    return 0;
}

// A negative color erases the entry, which is how UnColorViolatedObjects uses it.
void setColor(tag_t object, int color) {
    auto& colors = host::designRules().colors;
    host::RememberEntry(colors, object);
    if (color < 0)
        colors.erase(object);
    else
        colors[object] = color;
}

} // namespace

// Moves from the current location to another and hands back the objects that one refers to. The
// current tag may be a location or an object it refers to, and stepping wraps around at both ends.
bool DesignRuleViolation::AskLocationStep(tag_t current, int direction, std::vector<tag_t>* objects) const {
    if (objects)
        objects->clear();
    if (host::ScriptedEmpty("Routing::DesignRuleViolation::AskLocationStep"))
        return false;
    const int count = static_cast<int>(m_locations.size());
    // The range test relies on the previous and last directions being the lowest and highest
    // values.
    if (!objects || count == 0 || direction < DRV_LOCATION_PREVIOUS || direction > DRV_LOCATION_LAST)
        return false;
    // Stays -1 when the current tag is null or not found. The search stops at the first match, so
    // an object shared by several locations counts as being at the first.
    int at = -1;
    for (int i = 0; current != NULL_TAG && i < count && at < 0; ++i) {
        const auto referred = locationObjects(m_locations[i]);
        if (m_locations[i] == current ||
            std::find(referred.begin(), referred.end(), current) != referred.end())
            at = i;
    }
    int step = 0;
    switch (direction) {
    case DRV_LOCATION_FIRST:
        step = 0;
        break;
    case DRV_LOCATION_LAST:
        step = count - 1;
        break;
    case DRV_LOCATION_NEXT:
        // With three locations, next from index 2 gives (2 + 1) % 3 = 0; an unknown position
        // starts at the first.
        step = at < 0 ? 0 : (at + 1) % count;
        break;
    default:
        // Adding the count keeps the left side from going negative: from index 0 of three, (0 + 3
        // - 1) % 3 = 2. An unknown position starts at the last.
        step = at < 0 ? count - 1 : (at + count - 1) % count;
        break;
    }
    *objects = locationObjects(m_locations[step]);
    // True even when the location reached refers to no objects and the list is empty.
    return true;
}

int DesignRuleViolationInterface::GetOverride(tag_t violation, tag_t* override) {
    return Invoke("GetOverride", {TagValue{violation}}, [&] {
        const int status = askOverride(violation, override);
        // The out pointer may be null on failure, so it is read only after success.
        if (status == 0)
            Result(TagValue{*override});
        return status;
    });
}

int DesignRuleViolationInterface::AskOverride(tag_t violation, tag_t* override) {
    if (auto s = host::ScriptedStatus("Routing.DesignRuleViolation.AskOverride"))
        return *s;
    return askOverride(violation, override);
}

int DesignRuleViolationInterface::CreateOverride(tag_t violation, const char* user, const char* reason,
                                                 long long time, tag_t* override) {
    return Invoke("CreateOverride", {TagValue{violation}, text(user), text(reason), time}, [&] {
        // The out tag is optional here, unlike in GetOverride, where null is answered with status
        // 1.
        if (override)
            *override = NULL_TAG;
        auto* drv = Find<DesignRuleViolation>(violation);
        if (!drv)
            return BadObjectCode;
        const tag_t made = host::DesignRuleAccess::Override(*drv, text(user), text(reason), time);
        Result(TagValue{made});
        if (override)
            *override = made;
        return 0;
    });
}

int DesignRuleViolationInterface::RemoveOverride(tag_t violation) {
    return Invoke("RemoveOverride", {TagValue{violation}}, [&] {
        auto* drv = Find<DesignRuleViolation>(violation);
        if (!drv)
            return BadObjectCode;
        auto* old = drv->GetOverride();
        // Removing an absent override succeeds and changes nothing, so Touch is not called.
        if (!old)
            return 0;
        // The violation lets go of the tag before the object is removed.
        host::RememberMember(*drv, drv->m_override);
        drv->m_override = NULL_TAG;
        host::RemoveObject(old);
        host::Touch();
        return 0;
    });
}

int DesignRuleOverrideInterface::SetUser(tag_t override, const char* user) {
    return Invoke("SetUser", {TagValue{override}, text(user)}, [&] {
        auto* record = Find<DesignRuleOverride>(override);
        if (!record)
            return BadObjectCode;
        host::RememberMember(*record, record->m_user);
        // The machine's user is refreshed along with the given name, so the record shows who made
        // the latest user change.
        host::RememberMember(*record, record->m_hostUser);
        record->m_user = text(user);
        record->m_hostUser = host::machine().user;
        host::Touch();
        return 0;
    });
}

int DesignRuleOverrideInterface::SetReason(tag_t override, const char* reason) {
    return Invoke("SetReason", {TagValue{override}, text(reason)}, [&] {
        auto* record = Find<DesignRuleOverride>(override);
        if (!record)
            return BadObjectCode;
        host::RememberMember(*record, record->m_reason);
        record->m_reason = text(reason);
        host::Touch();
        return 0;
    });
}

void ColorRoutingObjects(const std::set<tag_t>& objects, int color) {
    host::ScriptedRaise("Routing::ColorRoutingObjects");
    // Tags that no longer resolve are skipped without an error.
    for (tag_t object : objects)
        if (OM::ObjectOfTag(object))
            setColor(object, color);
}

void UnColorViolatedObjects(tag_t violation) {
    host::ScriptedRaise("Routing::UnColorViolatedObjects");
    const auto* drv = Find<DesignRuleViolation>(violation);
    if (!drv)
        return;
    // Only objects that have a color go to setColor, so no entry is remembered for the others.
    for (tag_t object : drv->GetObjects())
        if (host::designRules().colors.count(object))
            setColor(object, -1);
}

namespace {
JAM::InterfaceRegistration violationInterface("Routing.DesignRuleViolation",
                                              [] { return new DesignRuleViolationInterface(); });
JAM::InterfaceRegistration overrideInterface("Routing.DesignRuleOverride",
                                             [] { return new DesignRuleOverrideInterface(); });
} // namespace

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

int ROUTE_highlight_violation_display_objects(tag_t violation, int option) {
    if (auto s = host::ScriptedStatus("ROUTE_highlight_violation_display_objects"))
        return *s;
    const auto* drv = Geom::Find<Routing::DesignRuleViolation>(violation);
    if (!drv)
        return Geom::BadObjectCode;
    // Option 0 passes true to RouteHighlight and option 1 passes false; other values are refused.
    if (option != 0 && option != 1)
        return 1;
    const auto objects = Routing::displayObjects(*drv);
    UI::RouteHighlight(static_cast<int>(objects.size()), objects.data(), option == 0);
    return 0;
}

void UI_RULE_list_violation_summary(int count, const tag_t* violations, int) {
    host::ScriptedRaise("UI_RULE_list_violation_summary");
    UI::ListingWrite("Design Rule Violations: " + std::to_string(std::max(count, 0)) + "\n");
    // Numbers follow the array position, so a tag that is not a violation keeps its place, such as
    // "2. (no violation)".
    for (int i = 0; violations && i < count; ++i) {
        const auto* drv = Geom::Find<Routing::DesignRuleViolation>(violations[i]);
        std::string line = std::to_string(i + 1) + ". ";
        if (!drv) {
            line += "(no violation)";
        } else {
            const auto* rule = drv->GetRule();
            line += drv->GetShortDescription().str() + " | Rule: " + (rule ? rule->GetRuleName().str() : "") +
                    " | Override: " + (drv->IsOverridden() ? "Yes" : "No");
        }
        UI::ListingWrite(line + "\n");
    }
}

// Takes seconds since the epoch and formats them in GMT: 86400 gives "1970-01-02 00:00:00 GMT".
// The text is returned as a copy made by SM_string_copy.
char* RULE_get_date_string(long long date) {
    if (host::ScriptedEmpty("RULE_get_date_string"))
        return nullptr;
    const std::time_t seconds = static_cast<std::time_t>(date);
    std::tm parts{};
    char shown[64] = "";
    // A date that cannot be converted or formatted gives a copy of the empty string, while null
    // comes only from the scripted case.
    if (!gmtime_r(&seconds, &parts) ||
        std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S GMT", &parts) == 0)
        return SM_string_copy("");
    return SM_string_copy(shown);
}

} // extern "C"
