/*
 * Keeps the connections between routing ports and the constraints on them, and offers them through
 * interface classes and C functions. The shared PortConnectionState holds the indices:
 * connectionOf leads from either port to its connection, while engagements and angleConstraints
 * lead from an ordered port pair to a constraint. Index entries are remembered before they change
 * and new objects are recorded, so that an undo can restore both. Two ports must be connected to
 * each other before they can be locked, and deleting their connection removes the constraints
 * between them. The C functions first ask for a scripted outcome, then work on the state directly
 * or through an interface.
 */
#include "base/Machine.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "part/PartState.hpp"
#include "part/Undo.hpp"
#include "part/UndoLog.hpp"
#include "part/UpdateFailures.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SegmentLengthLock.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Velt::host {

PortConnectionState& portConnections() {
    static PortConnectionState state;
    return state;
}

namespace {

using Routing::PortConnection;
using Routing::PortConstraint;

// Puts the lower tag first so that both orders share one key: (9, 4) and (4, 9) both become {4,
// 9}.
std::pair<tag_t, tag_t> pairOf(tag_t a, tag_t b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

// The entry is remembered while it still has its old value, then erased. A missing key logs
// nothing.
template <class Map, class Key> void forgetEntry(Map& map, const Key& key) {
    if (map.count(key)) {
        RememberEntry(map, key);
        map.erase(key);
    }
}

// Takes the constraint out of the indices, and its expression out of the model.
void unindexConstraint(const PortConstraint& held) {
    auto& s = portConnections();
    const auto key = pairOf(held.FirstPort(), held.SecondPort());
    auto& index = held.GetKind() == PortConstraint::Kind::Angle ? s.angleConstraints : s.engagements;
    // The pair may have a newer constraint by now, as when a rotation was unlocked and locked
    // again while the old object was still alive. Only an entry that names this very constraint is
    // dropped.
    if (auto found = index.find(key); found != index.end() && found->second == held.Tag())
        forgetEntry(index, key);
    // Engagements are made with a null expression, so this concerns angle constraints. The list is
    // remembered whole before the tag leaves it, and the object goes last.
    if (const tag_t expression = held.Expression(); OM::ObjectOfTag(expression)) {
        RememberValue(expr().expressions);
        std::erase(expr().expressions, expression);
        RemoveObject(OM::ObjectOfTag(expression));
    }
}

// Unindexing reads the ports, kind and expression from the object, so it has to come before the
// removal. A tag that is not a constraint is ignored.
void removeConstraint(tag_t constraint) {
    if (auto* held = Geom::Find<PortConstraint>(constraint)) {
        unindexConstraint(*held);
        RemoveObject(held);
    }
}

void unindexConnection(const PortConnection& c) {
    auto& index = portConnections().connectionOf;
    for (tag_t port : {c.FirstPort(), c.SecondPort()}) {
        // An entry that names another connection by now is kept.
        if (auto found = index.find(port); found != index.end() && found->second == c.Tag())
            forgetEntry(index, port);
    }
}

// Every constraint that holds the port, those no longer indexed (an unlocked angle constraint
// waiting for its deletion) included.
std::vector<tag_t> constraintsOn(tag_t port) {
    // Tags are collected here and removed by the callers afterwards, so the set of live objects
    // does not change while it is being walked.
    std::vector<tag_t> found;
    for (OM::Object* object : OM::LiveObjects()) {
        if (auto* c = dynamic_cast<PortConstraint*>(object);
            c && (c->FirstPort() == port || c->SecondPort() == port))
            found.push_back(c->Tag());
    }
    return found;
}

} // namespace

void PortConnectionAccess::SetForcedValid(PortConnection& c, const UString& reason, const std::string& user) {
    // All three members are remembered before the first is written, so an undo takes back the flag
    // together with its reason and user.
    RememberMember(c, c.m_forcedValid);
    RememberMember(c, c.m_reason);
    RememberMember(c, c.m_user);
    c.m_forcedValid = true;
    c.m_reason = reason;
    c.m_user = user;
}

// Follows occurrences through nested levels to the underlying port: if 30 is an occurrence of 20
// and 20 of 10, the answer is 10. A port that is no occurrence comes back unchanged. notMating and
// clockIncrements are looked up with this tag, so one entry serves all occurrences of a port.
tag_t PortPrototype(tag_t port) {
    const auto& occurrences = assembly().occurrences;
    for (auto found = occurrences.find(port); found != occurrences.end(); found = occurrences.find(port))
        port = found->second.prototype;
    return port;
}

// The checks come before the object is made, so a refused pair leaves nothing behind. A port takes
// part in at most one connection, because connectionOf has room for a single tag per port.
PortConnection* CreatePortConnection(tag_t first, tag_t second) {
    auto& s = portConnections();
    for (tag_t port : {first, second}) {
        if (!Geom::Find<ROUTE_port>(port))
            ERROR_raise("ports", __LINE__, Geom::BadObjectCode, "Tag %u is not a port", port);
        if (s.connectionOf.count(port))
            ERROR_raise("ports", __LINE__, ROUTE_ERR_PORT_CONNECTED_ALREADY, "Port %u is connected already",
                        port);
    }
    if (first == second)
        ERROR_raise("ports", __LINE__, Geom::BadObjectCode, "Port %u cannot be connected to itself", first);
    auto* made = new PortConnection(first, second);
    OM::AdoptHostObject(made);
    RecordCreated(made);
    // Both ends lead to the same connection, so it can be found from either port. The old state
    // has to be remembered before the write.
    for (tag_t port : {first, second}) {
        RememberEntry(s.connectionOf, port);
        s.connectionOf[port] = made->Tag();
    }
    return made;
}

// The constraints between the two ports of a connection.
void removeConstraintsBetween(const PortConnection& c) {
    // Asking for one port is enough, since a constraint between the two holds both. The pair
    // comparison spares constraints that tie the first port to a third one.
    for (tag_t constraint : constraintsOn(c.FirstPort())) {
        const auto* held = Geom::Find<PortConstraint>(constraint);
        if (held && pairOf(held->FirstPort(), held->SecondPort()) == pairOf(c.FirstPort(), c.SecondPort()))
            removeConstraint(constraint);
    }
}

// The object goes last because the two steps before it read its ports. An unknown tag is ignored.
void DeletePortConnection(tag_t connection) {
    if (auto* c = Geom::Find<PortConnection>(connection)) {
        removeConstraintsBetween(*c);
        unindexConnection(*c);
        RemoveObject(c);
    }
}

// Clears away what depends on the given object but leaves the object itself in place. A port loses
// its connection and constraints, a connection its constraints and index entries, a constraint its
// index entry and expression.
void DropPortConnectionParts(tag_t object) {
    auto& s = portConnections();
    if (Geom::Find<ROUTE_port>(object)) {
        if (auto found = s.connectionOf.find(object); found != s.connectionOf.end())
            DeletePortConnection(found->second);
        // Deleting the connection removed only the constraints between its two ports; this takes
        // those that remain, such as ones with a third port.
        for (tag_t constraint : constraintsOn(object))
            removeConstraint(constraint);
    } else if (auto* c = Geom::Find<PortConnection>(object)) {
        // The routing model removes the object itself.
        removeConstraintsBetween(*c);
        unindexConnection(*c);
    } else if (auto* held = Geom::Find<PortConstraint>(object)) {
        unindexConstraint(*held);
    }
}

} // namespace Velt::host

namespace Velt::Routing {

using JAM::TagValue;

namespace {

const ROUTE_port* portOf(tag_t tag) { return Geom::Find<ROUTE_port>(tag); }

PortConnection* connectionOf(tag_t port) {
    auto& index = host::portConnections().connectionOf;
    auto found = index.find(port);
    // An entry whose object no longer exists reads as not connected.
    return found == index.end() ? nullptr : Geom::Find<PortConnection>(found->second);
}

bool connectedToEachOther(tag_t a, tag_t b) {
    const PortConnection* c = connectionOf(a);
    return c && a != b && c->OtherPort(a) == b;
}

// Ports can mate unless notMating lists their prototype. A tag that is not a port answers false.
bool isMating(tag_t port) {
    return portOf(port) && !host::portConnections().notMating.count(host::PortPrototype(port));
}

// The angle of the rotate vectors; both ports have one.
double angleBetween(const ROUTE_port& port, const ROUTE_port& other) {
    // Only the turn about port's align axis counts, so both rotate vectors are first projected
    // onto the plane across it. The angle runs from other's vector to port's: with the axis along
    // +Z, other along X and port along Y give 90 degrees. With the two vectors exchanged, atan2
    // gives -90, which becomes 270.
    const Math::Vector3 axis = Math::Unit(port.GetAlignVector());
    const auto inPlane = [&](const Math::Vector3& v) { return v - axis * Math::Dot(v, axis); };
    const Math::Vector3 from = inPlane(other.GetRotateVector());
    const Math::Vector3 to = inPlane(port.GetRotateVector());
    double degrees =
        std::atan2(Math::Dot(Math::Cross(from, to), axis), Math::Dot(from, to)) * 180.0 / Math::Pi;
    if (degrees < 0.0)
        degrees += 360.0;
    // Turning by a full circle lands on 360 through rounding; it is the same position as 0.
    return degrees >= 360.0 - 1e-9 ? 0.0 : degrees;
}

// The mate Connect joins a port to: an unconnected port of another owner at its position in its
// part, the one whose align vector opposes the port's first, then the lowest tag.
tag_t mateOf(const ROUTE_port& port) {
    const double tolerance = host::routing().lengthTolerance;
    tag_t best = NULL_TAG;
    bool bestOpposes = false;
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* other = dynamic_cast<const ROUTE_port*>(object);
        // The owner test applies only if the port has an owner; otherwise two ports without one
        // would count as having the same owner and could not mate. A distance equal to the
        // tolerance still passes.
        if (!other || other == &port || other->Part() != port.Part() ||
            (port.GetOwner() != NULL_TAG && other->GetOwner() == port.GetOwner()) ||
            host::portConnections().connectionOf.count(other->Tag()) ||
            Math::Distance(other->GetPosition(), port.GetPosition()) > tolerance)
            continue;
        // Opposing here means more than 90 degrees apart, not exactly opposite.
        const bool opposes = Math::Dot(other->GetAlignVector(), port.GetAlignVector()) < 0.0;
        // An opposing port beats one that is not, whatever their tags, so the result does not
        // depend on the order of the live objects. With 12 not opposing and 30 and 25 opposing,
        // the answer is 25.
        if (best == NULL_TAG || (opposes && !bestOpposes) ||
            (opposes == bestOpposes && other->Tag() < best)) {
            best = other->Tag();
            bestOpposes = opposes;
        }
    }
    return best;
}

// The constraints a lock made: none when it was there already.
std::vector<tag_t> madeList(tag_t made) {
    return made == NULL_TAG ? std::vector<tag_t>{} : std::vector<tag_t>{made};
}

// Clears the outputs before the test, so the caller finds an empty list when the ports are not
// connected.
int lockChecked(tag_t selected, tag_t connected, int* count, tag_t** constraints) {
    if (count)
        *count = 0;
    if (constraints)
        *constraints = nullptr;
    return connectedToEachOther(selected, connected) ? 0 : ROUTE_ERR_PORTS_NOT_CONNECTED;
}

// Stores the angle as formula text with up to 12 significant digits, so 90.0 becomes "90". Both
// the list and the counter are remembered first, so an undo also gives back the number used in the
// name.
tag_t expressionOfAngle(tag_t part, double degrees) {
    char formula[64];
    std::snprintf(formula, sizeof formula, "%.12g", degrees);
    auto& e = host::expr();
    host::RememberValue(e.expressions);
    host::RememberValue(e.nextNumber);
    // With nextNumber at 7 the expression is called p7 and the counter moves on to 8.
    auto* made = new Expr::Expression(part, "p" + std::to_string(e.nextNumber++), formula);
    OM::AdoptHostObject(made);
    host::RecordCreated(made);
    e.expressions.push_back(made->Tag());
    return made->Tag();
}

// The index key is ordered, while the constraint receives the ports as given. An existing entry
// would be overwritten, so both lock functions call indexed first. Engagements pass NULL_TAG as
// expression.
tag_t constrain(PortConstraint::Kind kind, tag_t first, tag_t second, tag_t expression) {
    auto* made = new PortConstraint(kind, first, second, expression);
    OM::AdoptHostObject(made);
    host::RecordCreated(made);
    auto& s = host::portConnections();
    auto& index = kind == PortConstraint::Kind::Angle ? s.angleConstraints : s.engagements;
    const auto key = host::pairOf(first, second);
    host::RememberEntry(index, key);
    index[key] = made->Tag();
    return made->Tag();
}

// The live constraint of the index between the two, or null.
tag_t indexed(const std::map<std::pair<tag_t, tag_t>, tag_t>& index, tag_t a, tag_t b) {
    auto found = index.find(host::pairOf(a, b));
    return found != index.end() && Geom::Find<PortConstraint>(found->second) ? found->second : NULL_TAG;
}

// Walks backwards so that the mark added last wins. With mark 1 visible, 2 visible but deleted and
// 3 invisible, the answer is 1; 0 means there is none.
int latestVisibleMark() {
    const auto& marks = host::part().marks;
    for (auto m = marks.rbegin(); m != marks.rend(); ++m) {
        if (!m->deleted && m->visibility == UNDO_visible)
            return m->id;
    }
    return 0;
}

// Null, empty and whitespace-only text all count as blank. The cast is required because isspace is
// undefined for negative char values, which bytes above 127 can become.
bool blank(const char* text) {
    for (; text && *text; ++text) {
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    }
    return true;
}

} // namespace

} // namespace Velt::Routing

namespace Velt::host {

// made must not be null. It stays NULL_TAG when the pair is engaged already, so a repeated lock
// succeeds without a second constraint.
int LockPortEngagement(tag_t selected, tag_t connected, tag_t* made) {
    using namespace Routing;
    *made = NULL_TAG;
    if (!connectedToEachOther(selected, connected))
        return ROUTE_ERR_PORTS_NOT_CONNECTED;
    if (indexed(portConnections().engagements, selected, connected) == NULL_TAG)
        *made = constrain(PortConstraint::Kind::Engagement, selected, connected, NULL_TAG);
    return 0;
}

// Freezes the angle the ports have now by writing it into a new expression in the selected port's
// part. No engagement is required here; ApplyConstraints adds that condition for itself.
int LockPortRotation(tag_t selected, tag_t connected, tag_t* made) {
    using namespace Routing;
    *made = NULL_TAG;
    if (!connectedToEachOther(selected, connected))
        return ROUTE_ERR_PORTS_NOT_CONNECTED;
    if (!portOf(selected)->HasRotateVector() || !portOf(connected)->HasRotateVector())
        return ROUTE_ERR_PORT_WITHOUT_ROTATE_VECTOR;
    if (indexed(portConnections().angleConstraints, selected, connected) == NULL_TAG) {
        const double degrees = angleBetween(*portOf(selected), *portOf(connected));
        *made = constrain(PortConstraint::Kind::Angle, selected, connected,
                          expressionOfAngle(portOf(selected)->Part(), degrees));
    }
    return 0;
}

// A connected pair without an engagement counts as success and changes nothing.
int UnlockPortEngagement(tag_t selected, tag_t connected) {
    using namespace Routing;
    if (!connectedToEachOther(selected, connected))
        return ROUTE_ERR_PORTS_NOT_CONNECTED;
    if (const tag_t engagement = indexed(portConnections().engagements, selected, connected))
        removeConstraint(engagement);
    return 0;
}

// Lookups through the index see the rotation as unlocked at once, although the constraint and its
// expression still exist. Locking again before the deletion makes a second constraint beside the
// old one.
int UnlockPortRotation(tag_t selected, tag_t connected) {
    using namespace Routing;
    if (!connectedToEachOther(selected, connected))
        return ROUTE_ERR_PORTS_NOT_CONNECTED;
    // The constraint object stays for the caller to log for deletion.
    forgetEntry(portConnections().angleConstraints, pairOf(selected, connected));
    return 0;
}

// Locks are found through the component's ports. A tag that is no component gives the default
// answer, and a component without listed ports reports only whether it is fixed.
ComponentConstraints ComponentConstraintsOf(tag_t component) {
    ComponentConstraints held;
    if (!Geom::Find<Assy::PartOccurrence>(component))
        return held;
    held.fixed = IsComponentFixed(component);
    const auto& ports = routing().componentPorts;
    auto of = ports.find(component);
    if (of == ports.end())
        return held;
    // One live constraint with either end on the component is enough. Entries whose constraint is
    // gone are passed over.
    const auto holds = [&](const std::map<std::pair<tag_t, tag_t>, tag_t>& index) {
        for (const auto& [pair, constraint] : index) {
            if (!Geom::Find<PortConstraint>(constraint))
                continue;
            if (std::find(of->second.begin(), of->second.end(), pair.first) != of->second.end() ||
                std::find(of->second.begin(), of->second.end(), pair.second) != of->second.end())
                return true;
        }
        return false;
    };
    held.engagementLocked = holds(portConnections().engagements);
    held.rotationLocked = holds(portConnections().angleConstraints);
    return held;
}

} // namespace Velt::host

namespace Velt::Routing {

// Judged from the two ports alone; the mark set by SetForcedValid does not enter into it.
bool PortConnection::IsValid() const { return isMating(m_ports[0]) && isMating(m_ports[1]); }

bool GetRotateVectorFlag(tag_t port) {
    if (host::ScriptedEmpty("Routing::GetRotateVectorFlag"))
        return false;
    const ROUTE_port* p = portOf(port);
    return p && p->HasRotateVector();
}

// 0.0 is the answer both for a tag that is not a port and for a port without an entry.
double GetClockAngle(tag_t port) {
    host::ScriptedRaise("Routing::GetClockAngle");
    if (!portOf(port))
        return 0.0;
    const auto& increments = host::portConnections().clockIncrements;
    auto found = increments.find(host::PortPrototype(port));
    return found == increments.end() ? 0.0 : found->second;
}

// A connected port answers with the connection it has. Finding no mate is no error either: the
// status is 0 and the connection is NULL_TAG, so callers have to look at the tag. Touch is called
// only when a connection was made.
int PortInterface::Connect(tag_t port, tag_t* connection) {
    return Invoke("Connect", {TagValue{port}}, [&] {
        if (connection)
            *connection = NULL_TAG;
        const ROUTE_port* p = portOf(port);
        if (!p)
            return Geom::BadObjectCode;
        tag_t made = NULL_TAG;
        if (const PortConnection* existing = connectionOf(port)) {
            made = existing->Tag();
        } else if (const tag_t mate = mateOf(*p); mate != NULL_TAG) {
            made = host::CreatePortConnection(port, mate)->Tag();
            host::Touch();
        }
        Result(TagValue{made});
        if (connection)
            *connection = made;
        return 0;
    });
}

// Disconnecting a port that has no connection succeeds and changes nothing.
int PortInterface::Disconnect(tag_t port) {
    return Invoke("Disconnect", {TagValue{port}}, [&] {
        if (!portOf(port))
            return Geom::BadObjectCode;
        if (const PortConnection* c = connectionOf(port)) {
            host::DeletePortConnection(c->Tag());
            host::Touch();
        }
        return 0;
    });
}

int PortInterface::LockEngagement(tag_t selected, tag_t connected, int* count, tag_t** constraints) {
    return Invoke("LockEngagement", {TagValue{selected}, TagValue{connected}}, [&] {
        // Comes first because it clears the outputs; LockPortEngagement tests the pair again but
        // knows nothing of them. An existing lock gives status 0 and an empty list.
        if (const int status = lockChecked(selected, connected, count, constraints))
            return status;
        tag_t made = NULL_TAG;
        if (const int status = host::LockPortEngagement(selected, connected, &made))
            return status;
        Result(madeList(made));
        return host::answerArray(madeList(made), count, constraints);
    });
}

int PortInterface::LockRotation(tag_t selected, tag_t connected, int* count, tag_t** constraints) {
    return Invoke("LockRotation", {TagValue{selected}, TagValue{connected}}, [&] {
        if (const int status = lockChecked(selected, connected, count, constraints))
            return status;
        tag_t made = NULL_TAG;
        // Can still fail after the pair test, when either port has no rotate vector; count and
        // constraints are cleared by then.
        if (const int status = host::LockPortRotation(selected, connected, &made))
            return status;
        Result(madeList(made));
        return host::answerArray(madeList(made), count, constraints);
    });
}

int PortInterface::UnlockEngagement(tag_t selected, tag_t connected) {
    return Invoke("UnlockEngagement", {TagValue{selected}, TagValue{connected}},
                  [&] { return host::UnlockPortEngagement(selected, connected); });
}

int PortInterface::UnlockRotation(tag_t selected, tag_t connected) {
    return Invoke("UnlockRotation", {TagValue{selected}, TagValue{connected}},
                  [&] { return host::UnlockPortRotation(selected, connected); });
}

// The tag is tested before the reason, so a bad connection is reported first. The user on record
// comes from the machine state, not from the caller.
int PortConnectionInterface::ForceValid(tag_t connection, const char* reason) {
    return Invoke("ForceValid", {TagValue{connection}, std::string(reason ? reason : "")}, [&] {
        auto* c = Geom::Find<PortConnection>(connection);
        if (!c)
            return Geom::BadObjectCode;
        if (blank(reason))
            return ROUTE_ERR_FORCE_VALID_NO_REASON;
        host::PortConnectionAccess::SetForcedValid(*c, UString(reason), host::machine().user);
        Result(host::machine().user);
        return 0;
    });
}

// An engagement answers 0 with a null expression, because it is made without one.
int ConstraintInterface::ConstraintExpression(tag_t constraint, tag_t* expression) {
    return Invoke("ConstraintExpression", {TagValue{constraint}}, [&] {
        if (expression)
            *expression = NULL_TAG;
        const auto* c = Geom::Find<PortConstraint>(constraint);
        if (!c)
            return Geom::BadObjectCode;
        Result(TagValue{c->Expression()});
        if (expression)
            *expression = c->Expression();
        return 0;
    });
}

int SessionInterface::NewestVisibleUndoMark(int* mark) {
    return Invoke("NewestVisibleUndoMark", {}, [&] {
        const int newest = latestVisibleMark();
        // Written before the test, so the caller reads 0 when there is no visible mark.
        if (mark)
            *mark = newest;
        if (newest == 0)
            return ROUTE_ERR_NO_VISIBLE_UNDO_MARK;
        Result(static_cast<long long>(newest));
        return 0;
    });
}

// Bad arguments are refused before a mark is set. A null name is passed to Invoke as an empty
// string but to UNDO_set_mark unchanged.
int SessionInterface::SetUndoMark(int visibility, const char* name, int* mark) {
    return Invoke("SetUndoMark", {static_cast<long long>(visibility), std::string(name ? name : "")}, [&] {
        if (!mark || (visibility != UNDO_visible && visibility != UNDO_invisible))
            return 1;
        *mark = UNDO_set_mark(visibility, name);
        Result(static_cast<long long>(*mark));
        return 0;
    });
}

int UpdateInterface::DoUpdate(int mark, int* status) {
    return Invoke("DoUpdate", {static_cast<long long>(mark)}, [&] {
        const auto& marks = host::part().marks;
        // The mark has to exist and not be deleted; an invisible one is accepted. Otherwise
        // nothing is updated and the error code goes to both status and the return value.
        const bool live = std::any_of(marks.begin(), marks.end(),
                                      [&](const host::UndoMark& m) { return m.id == mark && !m.deleted; });
        int updated = ROUTE_ERR_NO_VISIBLE_UNDO_MARK;
        if (live) {
            // Counted like every other write of the model: an undone update does not count.
            host::RememberValue(host::part().updates);
            ++host::part().updates;
            // Logged deletions are carried out even when the length locks fail to solve. The
            // solver's error then takes precedence: 5 from the solver and 3 from the deletion give
            // 5.
            const int solved = host::SolveLengthLocks();
            const int deleted = host::DeleteLogged();
            updated = solved != 0 ? solved : deleted;
            host::EndUpdate();
        }
        if (status)
            *status = updated;
        Result(static_cast<long long>(updated));
        return updated;
    });
}

int UpdateInterface::DeleteObjects(int count, const tag_t* objects) {
    // A null array or a count below 1 yields an empty list, so nothing is read through a bad
    // pointer before the lambda can refuse the arguments.
    const std::vector<tag_t> list(objects, objects + (objects && count > 0 ? count : 0));
    return Invoke("DeleteObjects", {static_cast<long long>(count), list}, [&] {
        if (count < 0 || (count > 0 && !objects))
            return 1;
        // The whole list is checked before the first deletion, so one bad tag leaves all objects
        // in place.
        for (tag_t object : list) {
            if (!OM::ObjectOfTag(object))
                return Geom::BadObjectCode;
        }
        for (tag_t object : list)
            host::DeleteModelObject(object);
        return 0;
    });
}

int UpdateInterface::AskDelayAssemblyConstraints(bool* delayed) {
    return Invoke("AskDelayAssemblyConstraints", {}, [&] {
        if (!delayed)
            return 1;
        *delayed = host::portConnections().delayAssemblyConstraints;
        Result(*delayed);
        return 0;
    });
}

namespace {
// These objects register their factories during static initialisation. The C functions below ask
// for "Routing.Port", "Session" and "Update" by the same strings, so a renamed interface has to
// change in both places.
JAM::InterfaceRegistration portInterface("Routing.Port", [] { return new PortInterface(); });
JAM::InterfaceRegistration portConnectionInterface("Routing.PortConnection",
                                                   [] { return new PortConnectionInterface(); });
JAM::InterfaceRegistration constraintInterface("Positioning.Constraint",
                                               [] { return new ConstraintInterface(); });
JAM::InterfaceRegistration sessionInterface("Session", [] { return new SessionInterface(); });
JAM::InterfaceRegistration updateInterface("Update", [] { return new UpdateInterface(); });
} // namespace

} // namespace Velt::Routing

using namespace Velt;

namespace Velt::host {
// Guards angleBetween, which needs a rotate vector on both ports. The 0.0 for unusable input
// cannot be told from a true angle of 0.
double RotAngleBetweenPorts(tag_t port, tag_t otherPort) {
    const ROUTE_port* p = Routing::portOf(port);
    const ROUTE_port* other = Routing::portOf(otherPort);
    if (!p || !other || !p->HasRotateVector() || !other->HasRotateVector())
        return 0.0;
    return Routing::angleBetween(*p, *other);
}
} // namespace Velt::host

namespace {

// Lets the JA_ROUTE_PORT functions share the rules of PortInterface instead of repeating them.
Velt::Routing::PortInterface* DirectPorts() {
    return Velt::JAM::GetUnjournalledInterface<Velt::Routing::PortInterface>("Routing.Port");
}

} // namespace

extern "C" {

bool ES_ROUTE_is_port_connected(tag_t port) {
    if (host::ScriptedEmpty("ES_ROUTE_is_port_connected"))
        return false;
    return Routing::connectionOf(port) != nullptr;
}

// An unconnected port succeeds with NULL_TAG; only a tag that is not a port is an error. A
// scripted status returns before the output is written.
int ES_ROUTE_ask_port_connection(tag_t port, tag_t* connection) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_port_connection"))
        return *s;
    if (connection)
        *connection = NULL_TAG;
    if (!Routing::portOf(port))
        return Geom::BadObjectCode;
    if (const Routing::PortConnection* c = Routing::connectionOf(port); c && connection)
        *connection = c->Tag();
    return 0;
}

int ES_ROUTE_ask_connection_ports(tag_t connection, tag_t ports[2]) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_connection_ports"))
        return *s;
    const auto* c = Geom::Find<Routing::PortConnection>(connection);
    // Filled on failure too, with NULL_TAG in both places.
    if (ports) {
        ports[0] = c ? c->FirstPort() : NULL_TAG;
        ports[1] = c ? c->SecondPort() : NULL_TAG;
    }
    return c ? 0 : Geom::BadObjectCode;
}

tag_t ROUTE_ask_port_connected_port(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_ask_port_connected_port"))
        return NULL_TAG;
    const Routing::PortConnection* c = Routing::connectionOf(port);
    return c ? c->OtherPort(port) : NULL_TAG;
}

bool ROUTE_port_mate_is_valid_mating_port(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_port_mate_is_valid_mating_port"))
        return false;
    return Routing::isMating(port);
}

double ROUTE_ask_rot_angle_between_ports(tag_t port, tag_t otherPort) {
    host::ScriptedRaise("ROUTE_ask_rot_angle_between_ports");
    return host::RotAngleBetweenPorts(port, otherPort);
}

// Asks about this pair, in either order. Ports that are connected but not locked are not engaged.
bool ROUTE_qtr3_is_port_engaged(tag_t port, tag_t otherPort) {
    if (host::ScriptedEmpty("ROUTE_qtr3_is_port_engaged"))
        return false;
    return Routing::indexed(host::portConnections().engagements, port, otherPort) != NULL_TAG;
}

// A pair without an angle constraint gives status 0 and NULL_TAG.
int ROUTE_qtr3_get_angle_constraint_between_ports(tag_t port, tag_t otherPort, tag_t* constraint) {
    if (auto s = host::ScriptedStatus("ROUTE_qtr3_get_angle_constraint_between_ports"))
        return *s;
    if (!constraint)
        return 1;
    *constraint = Routing::indexed(host::portConnections().angleConstraints, port, otherPort);
    return 0;
}

bool ROUTE_qtr3_is_port_rotation_locked(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_qtr3_is_port_rotation_locked"))
        return false;
    // The index is keyed by pairs, so finding a single port means looking at either end of the
    // entries.
    for (const auto& [ports, constraint] : host::portConnections().angleConstraints) {
        if ((ports.first == port || ports.second == port) && Geom::Find<Routing::PortConstraint>(constraint))
            return true;
    }
    return false;
}

bool ROUTE_qtr3_is_object_grounded(tag_t object) {
    if (host::ScriptedEmpty("ROUTE_qtr3_is_object_grounded"))
        return false;
    return Geom::Find<Assy::PartOccurrence>(object) && host::IsComponentFixed(object);
}

// forcedShow counts nested requests, so two calls need two releases. forceShowCalls is not lowered
// by a release.
void ROUTE_display_force_show_ports(void) {
    host::ScriptedRaise("ROUTE_display_force_show_ports");
    auto& s = host::portConnections();
    ++s.forcedShow;
    ++s.forceShowCalls;
}

void ROUTE_display_dont_force_show_ports(void) {
    host::ScriptedRaise("ROUTE_display_dont_force_show_ports");
    auto& s = host::portConnections();
    // Stops at zero, so a surplus release does not cancel a later request.
    if (s.forcedShow > 0)
        --s.forcedShow;
}

int JA_ROUTE_PORT_connect(tag_t port, tag_t* connection) {
    if (auto s = host::ScriptedStatus("JA_ROUTE_PORT_connect"))
        return *s;
    return DirectPorts()->Connect(port, connection);
}

int JA_ROUTE_PORT_disconnect(tag_t port) {
    if (auto s = host::ScriptedStatus("JA_ROUTE_PORT_disconnect"))
        return *s;
    return DirectPorts()->Disconnect(port);
}

int JA_ROUTE_PORT_lock_engagement(tag_t selected, tag_t connected, int* count, tag_t** constraints) {
    if (auto s = host::ScriptedStatus("JA_ROUTE_PORT_lock_engagement"))
        return *s;
    return DirectPorts()->LockEngagement(selected, connected, count, constraints);
}

int JA_ROUTE_PORT_lock_rotation(tag_t selected, tag_t connected, int* count, tag_t** constraints) {
    if (auto s = host::ScriptedStatus("JA_ROUTE_PORT_lock_rotation"))
        return *s;
    return DirectPorts()->LockRotation(selected, connected, count, constraints);
}

int JA_ROUTE_PORT_unlock_engagement(tag_t selected, tag_t connected) {
    if (auto s = host::ScriptedStatus("JA_ROUTE_PORT_unlock_engagement"))
        return *s;
    return DirectPorts()->UnlockEngagement(selected, connected);
}

int JA_ROUTE_PORT_unlock_rotation(tag_t selected, tag_t connected) {
    if (auto s = host::ScriptedStatus("JA_ROUTE_PORT_unlock_rotation"))
        return *s;
    return DirectPorts()->UnlockRotation(selected, connected);
}

int JA_SESSION_get_newest_visible_undo_mark(int* mark) {
    if (auto s = host::ScriptedStatus("JA_SESSION_get_newest_visible_undo_mark"))
        return *s;
    return Velt::JAM::GetUnjournalledInterface<Velt::Routing::SessionInterface>("Session")
        ->NewestVisibleUndoMark(mark);
}

// A scripted status replaces the whole update: the model and the status output stay untouched.
int JA_UPDATE_do_update(int mark, int* status) {
    if (auto s = host::ScriptedStatus("JA_UPDATE_do_update"))
        return *s;
    return Velt::JAM::GetUnjournalledInterface<Velt::Routing::UpdateInterface>("Update")->DoUpdate(mark,
                                                                                                   status);
}

// The flag is written for a bad tag as well: false, together with BadObjectCode.
int ES_ROUTE_ask_port_rotate_flag(tag_t port, bool* flag) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_port_rotate_flag"))
        return *s;
    if (!flag)
        return 1;
    const ROUTE_port* p = Velt::Geom::Find<ROUTE_port>(port);
    *flag = p && p->HasRotateVector();
    return p ? 0 : Velt::Geom::BadObjectCode;
}

} // extern "C"
