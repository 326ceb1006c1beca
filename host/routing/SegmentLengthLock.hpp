// A line segment's length held by a lock expression, and the assembly positioner whose
// constraints hold objects while the update solves such a lock.
//
// A segment whose length is locked through JA_ROUTE_LSEG_lock_length gets a lock expression (an
// expression object of its part, holding the length it had). Each update (Update's DoUpdate)
// brings such a segment to its expression's value: the end a fix constraint holds stays, the
// other end moves along the segment (carrying what it holds, as host::MoveControlPoint does);
// with neither end held the start stays. A segment whose two ends are both held cannot change
// and fails the update (ROUTE_ERR_LENGTH_LOCK_OVERCONSTRAINED, nothing moved). Unlocking the
// length (JA_ROUTE_LSEG_unlock_length, or any other unlock of the segment) drops the expression.
//
// The positioner of an assembly holds its constraints. The stand-in knows constraint type 3,
// the fix: each of its references holds its object (a control point) where it stands. All of it
// is model state, recorded for undo; a constraint goes with UPDATE_log_entity_to_delete and the
// next update like any object.
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "om/OM.hpp"

#include <vector>

namespace Velt::Routing {

// The constraint types the positioner knows.
inline constexpr int POSITIONER_CONSTRAINT_FIX = 3;

// The positioner of an assembly (made with the first question for it, recorded for undo).
class Positioner : public OM::TaggedObject {
public:
    explicit Positioner(tag_t assembly) : m_assembly(assembly) {}
    tag_t Assembly() const { return m_assembly; }

private:
    tag_t m_assembly;
};

// A constraint of a positioner; a fix constraint's references are the objects it holds.
class PositionerConstraint : public OM::TaggedObject {
public:
    struct Reference {
        tag_t object = NULL_TAG;
        Math::Point3 helpPoint;
    };
    PositionerConstraint(tag_t positioner, int type) : m_positioner(positioner), m_type(type) {}
    tag_t GetPositioner() const { return m_positioner; }
    int Type() const { return m_type; }
    const std::vector<Reference>& References() const { return m_references; }
    std::vector<Reference>& MutableReferences() { return m_references; }

private:
    tag_t m_positioner;
    int m_type;
    std::vector<Reference> m_references;
};

// Whether a live fix constraint holds the object.
bool IsHeldByFixConstraint(tag_t object);

} // namespace Velt::Routing

namespace Velt::host {
// The segment's lock expression; null when its length is not locked through one.
tag_t SegmentLengthLockExpression(tag_t segment);
// Brings every locked segment to its lock expression's value (see the top of this header); 0, or
// the first refusal (what failed changed nothing). Update's DoUpdate runs it.
int SolveLengthLocks();
} // namespace Velt::host

extern "C" {
// The unit direction of a line from its start to its end. Answers 0; Geom::BadObjectCode (output
// unchanged) for a tag that is no line, 1 for a null output.
int LINE_ask_direction(tag_t line, double direction[3]);
// The positioner of the assembly that holds the part (the stand-in's parts are their own
// assemblies). Answers 0; Geom::BadObjectCode (null) for a tag that is no part, 1 for a null
// output.
int POSITIONER_ask_assembly_positioner(tag_t part, tag_t* positioner);
// A new constraint of the type on the positioner, without references. Answers 0; 1 (null, nothing
// made) for a null output or a type the positioner does not know, Geom::BadObjectCode for a tag
// that is no positioner.
int POSITIONER_create_constraint(tag_t positioner, int type, tag_t* constraint);
// Adds a reference to the object at the help point (a point on it) to the constraint. Answers 0;
// Geom::BadObjectCode for a tag that is no constraint or an object that is no control point, 1 for
// a null help point.
int POSITIONER_add_constraint_reference(tag_t constraint, tag_t object, const double helpPoint[3]);

// The host's direct C functions of a line segment's length lock (the reduced library calls them):
// each applies what Routing.ISegment's operation of the same arguments applies, through the
// interface's unjournalled instance (the host's unjournalled log holds the call, the journal
// does not), and answers its status.
int JA_ROUTE_LSEG_lock_length(tag_t segment, tag_t* expression);
int JA_ROUTE_LSEG_unlock_length(tag_t segment);
}
