// Port-to-port connections and what the assembly constraint solver holds between two connected
// ports: the engagement of one in the other and the angle of their rotate vectors about the
// connection's axis. Also the ports' rotate vectors and clocking increments, whether a port is a
// valid mating port, the journalled "Routing.Port", "Routing.PortConnection",
// "Positioning.Constraint", "Session" and "Update" interfaces that change that state, and the
// display's forced showing of ports.
//
// A connection joins two ports of one part (two port occurrences of the displayed assembly, or
// two ports of the work part); each port has at most one. Connections and constraints are model
// objects: every change is recorded for undo, and a connection or constraint goes with either
// of its ports.
//
// The angle between two ports (ROUTE_ask_rot_angle_between_ports of port and other) is the
// angle, in degrees in [0, 360), that turns the other port's rotate vector into the port's about
// the port's align vector, both taken in the plane normal to that vector. Turning the port's
// component by d degrees about the port's align vector therefore adds d (modulo 360).
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "journal/JAM.hpp"
#include "om/OM.hpp"

#include <string>

namespace Velt::host {
struct PortConnectionAccess;
} // namespace Velt::host

namespace Velt::Routing {

// Two ports joined. The order is the one they were connected in: the port connected first.
class PortConnection : public OM::TaggedObject {
public:
    PortConnection(tag_t first, tag_t second) : m_ports{first, second} {}
    tag_t FirstPort() const { return m_ports[0]; }
    tag_t SecondPort() const { return m_ports[1]; }
    // The port of the connection that is not the given one (the first when the given one is
    // neither).
    tag_t OtherPort(tag_t port) const { return port == m_ports[0] ? m_ports[1] : m_ports[0]; }
    // Valid when both ports are valid mating ports (ROUTE_port_mate_is_valid_mating_port).
    bool IsValid() const;
    // Whether a user declared the connection valid ("Routing.PortConnection" ForceValid).
    bool IsForcedValid() const { return m_forcedValid; }
    // The reason stored when it was forced valid, as given; empty when it was not.
    UString GetForcedValidReason() const { return m_reason; }
    // The host's user at the time it was forced valid (MACH_ask_username); empty when it was not.
    const std::string& GetForcedValidUser() const { return m_user; }

private:
    friend struct host::PortConnectionAccess;
    tag_t m_ports[2];
    bool m_forcedValid = false;
    UString m_reason;
    std::string m_user;
};

// What the solver holds between two connected ports: the engagement of one in the other, or
// the angle between their rotate vectors as an expression of the ports' part (an angle
// constraint). The ports are kept in the order they were locked in.
class PortConstraint : public OM::TaggedObject {
public:
    enum class Kind { Engagement, Angle };
    PortConstraint(Kind kind, tag_t first, tag_t second, tag_t expression)
        : m_kind(kind), m_ports{first, second}, m_expression(expression) {}
    Kind GetKind() const { return m_kind; }
    tag_t FirstPort() const { return m_ports[0]; }
    tag_t SecondPort() const { return m_ports[1]; }
    // The angle's expression object (an Expr::Expression); null for an engagement.
    tag_t Expression() const { return m_expression; }

private:
    Kind m_kind;
    tag_t m_ports[2];
    tag_t m_expression;
};

// Whether the port has a rotate vector (a port without one may turn freely about its axis);
// false for a tag that is no port.
bool GetRotateVectorFlag(tag_t port);
// The port's clocking increment in degrees: the steps it may be turned in about its axis (360:
// one position only; 0: none given). 0 for a tag that is no port.
double GetClockAngle(tag_t port);

// "Routing.Port": each operation takes the port (or the two ports of a connection, the selected
// one first) and answers a status; a refusal changes nothing.
class PortInterface : public JAM::JournalledInterface {
public:
    PortInterface() : JAM::JournalledInterface("Routing.Port") {}
    // Connects a port that is not connected to the port of another owner that stands at the same
    // position (within the length tolerance) in the same part and is not connected either, one
    // whose align vector opposes the port's first. The connection made, the port's connection
    // when it has one already, or null when no port stands there (status 0 all the same);
    // Geom::BadObjectCode (null) for a tag that is no port.
    int Connect(tag_t port, tag_t* connection);
    // Removes the port's connection with the constraints between its ports; nothing for a port
    // that is not connected. Geom::BadObjectCode for a tag that is no port.
    int Disconnect(tag_t port);
    // Locks the engagement (or the rotation: an angle constraint holding the angle between the
    // two as it is now) of two ports connected to each other. The constraints made go to the
    // SM_alloc array the caller frees (count 0 and null when the lock was there already).
    // ROUTE_ERR_PORTS_NOT_CONNECTED for ports not connected to each other; locking the rotation,
    // ROUTE_ERR_PORT_WITHOUT_ROTATE_VECTOR when either port has no rotate vector.
    int LockEngagement(tag_t selected, tag_t connected, int* count, tag_t** constraints);
    int LockRotation(tag_t selected, tag_t connected, int* count, tag_t** constraints);
    // The engagement constraint between the two goes. The angle constraint no longer holds the
    // two (ROUTE_qtr3_get_angle_constraint_between_ports answers null) but stays in the model until
    // it is deleted (UPDATE_log_entity_to_delete and the next update). Nothing for a lock that is
    // not there; ROUTE_ERR_PORTS_NOT_CONNECTED for ports not connected to each other.
    int UnlockEngagement(tag_t selected, tag_t connected);
    int UnlockRotation(tag_t selected, tag_t connected);
};

// "Routing.PortConnection".
class PortConnectionInterface : public JAM::JournalledInterface {
public:
    PortConnectionInterface() : JAM::JournalledInterface("Routing.PortConnection") {}
    // Records the connection as forced valid with the reason and the host's current user
    // (MACH_ask_username: who is signed in, not a name the caller gives). A later call replaces
    // both. Geom::BadObjectCode for a tag that is no connection; ROUTE_ERR_FORCE_VALID_NO_REASON
    // for a null reason or one of white space only.
    int ForceValid(tag_t connection, const char* reason);
};

// "Positioning.Constraint".
class ConstraintInterface : public JAM::JournalledInterface {
public:
    ConstraintInterface() : JAM::JournalledInterface("Positioning.Constraint") {}
    // The expression of an angle constraint; null for an engagement. Geom::BadObjectCode (null)
    // for a tag that is no port constraint.
    int ConstraintExpression(tag_t constraint, tag_t* expression);
};

// "Session".
class SessionInterface : public JAM::JournalledInterface {
public:
    SessionInterface() : JAM::JournalledInterface("Session") {}
    // The newest live visible undo mark; ROUTE_ERR_NO_VISIBLE_UNDO_MARK (mark 0) when there is none.
    int NewestVisibleUndoMark(int* mark);
    // Sets an undo mark of the visibility (UNDO_visible, UNDO_invisible) and name (null: unnamed)
    // as UNDO_set_mark does; its identifier goes to mark. Answers 0; 1 for a null output or
    // another visibility (no mark set).
    int SetUndoMark(int visibility, const char* name, int* mark);
};

// "Update".
class UpdateInterface : public JAM::JournalledInterface {
public:
    UpdateInterface() : JAM::JournalledInterface("Update") {}
    // Brings the model up to date under the mark: brings the locked segment lengths to their lock
    // expressions (SegmentLengthLock.hpp), then deletes what was logged for deletion
    // (UPDATE_log_entity_to_delete); the update's own status (the first failure) goes to status
    // as well.
    // ROUTE_ERR_NO_VISIBLE_UNDO_MARK (nothing updated) for a mark that is not live.
    int DoUpdate(int mark, int* status);
    // Whether the session delays the solving of assembly constraints. Answers 0; 1 for a null
    // output.
    int AskDelayAssemblyConstraints(bool* delayed);
    // Deletes the count objects now, with what only they hold together (DeleteModelObject:
    // recorded for undo; an object another in the list took along is passed over). Answers 0; 1 for a null
    // array with a non-zero count or a negative count, Geom::BadObjectCode for a tag that names no object
    // (nothing deleted).
    int DeleteObjects(int count, const tag_t* objects);
};

} // namespace Velt::Routing

extern "C" {
// Whether the port is connected to another port; false for a tag that is no port.
bool ES_ROUTE_is_port_connected(tag_t port);
// The port's connection (null when it has none). Answers 0, or Geom::BadObjectCode (null) for a
// tag that is no port.
int ES_ROUTE_ask_port_connection(tag_t port, tag_t* connection);
// The two ports of a connection, the one connected first first. Answers 0, or
// Geom::BadObjectCode (both null) for a tag that is no connection.
int ES_ROUTE_ask_connection_ports(tag_t connection, tag_t ports[2]);
// The port the port is connected to, or null.
tag_t ROUTE_ask_port_connected_port(tag_t port);
// Whether the port may mate with another: a port of a part that has not been marked as one that
// mates with nothing. False for a tag that is no port.
bool ROUTE_port_mate_is_valid_mating_port(tag_t port);
// The angle between two ports (see the top of this header); 0 for tags that are no ports or a
// port without a rotate vector.
double ROUTE_ask_rot_angle_between_ports(tag_t port, tag_t otherPort);

// The solver's view, the selected port first. Whether the engagement of the two ports is locked.
bool ROUTE_qtr3_is_port_engaged(tag_t port, tag_t otherPort);
// The angle constraint holding the two ports (in either order), or null. Answers 0, or 1 for a
// null output.
int ROUTE_qtr3_get_angle_constraint_between_ports(tag_t port, tag_t otherPort, tag_t* constraint);
// Whether an angle constraint holds the port's rotation against any port.
bool ROUTE_qtr3_is_port_rotation_locked(tag_t port);
// Whether the object (a component) is fixed in the assembly (grounded).
bool ROUTE_qtr3_is_object_grounded(tag_t object);

// Shows every port while ports are forced visible, regardless of their display; calls nest, each
// force undone by one dont_force.
void ROUTE_display_force_show_ports(void);
void ROUTE_display_dont_force_show_ports(void);

// The host's direct C routing functions (the reduced library calls them where the library uses
// the journalled "Routing.Port", "Session" and "Update"): each applies what the interface's
// operation of the same arguments applies, through the interface's unjournalled instance (the
// host's unjournalled log holds the call, the journal does not), and answers its status.
int JA_ROUTE_PORT_connect(tag_t port, tag_t* connection);
// The stand-in's own: takes back a port's connection as Routing.Port's Disconnect does.
int JA_ROUTE_PORT_disconnect(tag_t port);
int JA_ROUTE_PORT_lock_engagement(tag_t selected, tag_t connected, int* count, tag_t** constraints);
int JA_ROUTE_PORT_lock_rotation(tag_t selected, tag_t connected, int* count, tag_t** constraints);
int JA_ROUTE_PORT_unlock_engagement(tag_t selected, tag_t connected);
int JA_ROUTE_PORT_unlock_rotation(tag_t selected, tag_t connected);
int JA_SESSION_get_newest_visible_undo_mark(int* mark);
int JA_UPDATE_do_update(int mark, int* status);
// Whether the port has a rotate vector. Answers 0, or Geom::BadObjectCode (false) for a tag that
// is no port; 1 for a null output.
int ES_ROUTE_ask_port_rotate_flag(tag_t port, bool* flag);
}
