// The design-rule store: the rules the routing rule check knows, the violations it found with
// their objects and locations, the overrides a designer recorded on them, and the viewer builder
// a command steps through them with.
//
// Rules, violations and overrides are model objects of the tag table (hostsim's designRules()
// makes them). A violation's locations are Routing::DesignRuleViolationLocation objects
// (Route.hpp), each referring to the model objects that show one place of the violation. The
// journalled "Routing.DesignRuleViolation" and "Routing.DesignRuleOverride" change overrides
// under the undo log; the rest only reads.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "geom/Geometry.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "om/OM.hpp"

#include <set>
#include <vector>

namespace Velt::host {
struct DesignRuleAccess;
}

namespace Velt::Routing {

class DesignRule : public OM::TaggedObject {
public:
    DesignRule(UString name, UString description)
        : m_name(std::move(name)), m_description(std::move(description)) {}
    const UString& GetRuleName() const { return m_name; }
    const UString& GetDescription() const { return m_description; }

private:
    UString m_name;
    UString m_description;
};

// Who accepted a violation, why and when. GetUser is the name the command gave; GetHostUser is
// the user signed in to the host (MACH_ask_username) when the override was made or its user last
// set, which no command can give otherwise.
class DesignRuleOverride : public OM::TaggedObject {
public:
    DesignRuleOverride(UString user, UString hostUser, UString reason, long long date)
        : m_user(std::move(user)), m_hostUser(std::move(hostUser)), m_reason(std::move(reason)),
          m_date(date) {}
    const UString& GetUser() const { return m_user; }
    const UString& GetHostUser() const { return m_hostUser; }
    const UString& GetReason() const { return m_reason; }
    // Seconds since 1970-01-01 00:00 UTC, as CLOCK_gmt gives them.
    long long GetDate() const { return m_date; }

private:
    friend class DesignRuleOverrideInterface;
    UString m_user;
    UString m_hostUser;
    UString m_reason;
    long long m_date;
};

// Location step directions of DesignRuleViolation::AskLocationStep.
inline constexpr int DRV_LOCATION_PREVIOUS = 0;
inline constexpr int DRV_LOCATION_NEXT = 1;
inline constexpr int DRV_LOCATION_FIRST = 2;
inline constexpr int DRV_LOCATION_LAST = 3;

class DesignRuleViolation : public OM::TaggedObject {
public:
    DesignRuleViolation(tag_t rule, UString shortDescription, UString longDescription, long long date,
                        std::vector<tag_t> objects, std::vector<tag_t> locations)
        : m_rule(rule), m_short(std::move(shortDescription)), m_long(std::move(longDescription)),
          m_date(date), m_objects(std::move(objects)), m_locations(std::move(locations)) {}

    const UString& GetShortDescription() const { return m_short; }
    const UString& GetLongDescription() const { return m_long; }
    // Seconds since 1970-01-01 00:00 UTC, as CLOCK_gmt gives them.
    long long GetDate() const { return m_date; }
    // The rule violated; null when the rule is gone.
    DesignRule* GetRule() const { return Geom::Find<DesignRule>(m_rule); }
    // The override; null while the violation has none.
    DesignRuleOverride* GetOverride() const { return Geom::Find<DesignRuleOverride>(m_override); }
    bool IsOverridden() const { return GetOverride() != nullptr; }
    // The model objects that violate the rule, as the check found them.
    const std::vector<tag_t>& GetObjects() const { return m_objects; }
    // The violation's location objects (DesignRuleViolationLocation), first to last; empty when
    // the violation has none.
    const std::vector<tag_t>& GetLocations() const { return m_locations; }
    // The objects of one location to show when stepping from the location that current is an
    // object of (null or an object of no location: none) in the direction (DRV_LOCATION_*): the
    // next or previous wraps round the ends, and from no location reaches the first or the last.
    // False, with objects emptied, when the violation has no locations or the direction is no
    // direction. The objects are the caller's.
    bool AskLocationStep(tag_t current, int direction, std::vector<tag_t>* objects) const;

private:
    friend class DesignRuleViolationInterface;
    friend struct host::DesignRuleAccess;
    tag_t m_rule;
    UString m_short;
    UString m_long;
    long long m_date;
    std::vector<tag_t> m_objects;
    std::vector<tag_t> m_locations;
    tag_t m_override = NULL_TAG;
};

// The builder a viewer steps through violations with: it holds them in the order given.
class DesignRuleViolationViewer : public JAX_BUILDER {
public:
    DesignRuleViolationViewer(tag_t part, std::vector<tag_t> violations)
        : m_part(part), m_violations(std::move(violations)) {}
    const char* BuilderClassName() const override { return "DesignRuleViolationViewer"; }
    tag_t GetPart() const { return m_part; }
    const std::vector<tag_t>& GetViolations() const { return m_violations; }

private:
    tag_t m_part;
    std::vector<tag_t> m_violations;
};

// "Routing.DesignRuleViolation". Each operation answers 0, or Geom::BadObjectCode for a tag that
// names no violation (outputs null, nothing changed).
class DesignRuleViolationInterface : public JAM::JournalledInterface {
public:
    DesignRuleViolationInterface() : JAM::JournalledInterface("Routing.DesignRuleViolation") {}
    // The violation's override into *override (null when none); a null output answers 1.
    int GetOverride(tag_t violation, tag_t* override);
    // The same, not journalled (a viewer asks it to decide what to write); scripted as
    // "Routing.DesignRuleViolation.AskOverride".
    int AskOverride(tag_t violation, tag_t* override);
    // A new override of the given user and reason at the time, recording the host's current user
    // beside the given one; it replaces an override the violation had. Null user or reason is
    // the empty text. The new override's tag into *override when not null.
    int CreateOverride(tag_t violation, const char* user, const char* reason, long long time,
                       tag_t* override = nullptr);
    // The violation's override goes; a violation without one stays as it is.
    int RemoveOverride(tag_t violation);
};

// "Routing.DesignRuleOverride". Each answers 0, or Geom::BadObjectCode for a tag that names no
// override (nothing changed). The date stays.
class DesignRuleOverrideInterface : public JAM::JournalledInterface {
public:
    DesignRuleOverrideInterface() : JAM::JournalledInterface("Routing.DesignRuleOverride") {}
    // The given user replaces the override's, and the host's current user is recorded again.
    int SetUser(tag_t override, const char* user);
    int SetReason(tag_t override, const char* reason);
};

} // namespace Velt::Routing

namespace Velt::host {
// The store's own edits, for the test-control API.
struct DesignRuleAccess {
    // Gives the violation a new override made as the host makes one: user, the host's current
    // user beside it, reason and date. An earlier override goes. Undone like any model edit.
    static tag_t Override(Routing::DesignRuleViolation& violation, const UString& user, const UString& reason,
                          long long date);
};
} // namespace Velt::host

namespace Velt::Routing {

// Violated objects shown in a colour of the host's palette instead of their own; each object
// keeps the colour until it is coloured again or its violations are uncoloured. Undone like any
// model edit. Raise can be scripted for each.
void ColorRoutingObjects(const std::set<tag_t>& objects, int color);
// The objects of the violation shown in their own colour again.
void UnColorViolatedObjects(tag_t violation);

} // namespace Velt::Routing

extern "C" {
// Highlights (option 0) or takes the highlight off (option 1) the display objects of the
// violation: the objects its locations refer to, each once. Answers 0; Geom::BadObjectCode for a
// tag that names no violation, 1 for another option (nothing done).
int ROUTE_highlight_violation_display_objects(tag_t violation, int option);
// The summary of the count violations in the listing window: a heading and one line per
// violation (its number, short description, rule and whether it is overridden); a tag that
// names no violation is listed as such. The mode is the host's (callers pass 0).
void UI_RULE_list_violation_summary(int count, const tag_t* violations, int mode);
// The display text of a date ("2026-12-20 03:26:31 GMT"), a host text (SM_alloc) the caller
// frees with SM_free; null when the host cannot give one (scripted empty).
char* RULE_get_date_string(long long date);
}
