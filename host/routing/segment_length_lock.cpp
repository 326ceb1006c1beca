/*
 * Keeps line segments at a length given by an expression. Locking stores an expression and a flag
 * in the segment's record, and the solve later compares each locked line with its expression and
 * moves one control point to restore the length. Fix constraints, made and given references by the
 * positioner functions here, decide which end has to stay. Model changes are put in the undo log,
 * in most places just before the value is overwritten. The C functions check for a scripted
 * failure first and then work directly or pass the call to the segment interface.
 */
#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"
#include "om/OMState.hpp"
#include "part/Assembly.hpp"
#include "part/UndoLog.hpp"
#include "routing/BuilderExpressions.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SegmentLengthLock.hpp"

#include <cmath>
#include <string>

namespace Velt::Routing {

using Geom::BadObjectCode;
using Geom::Find;
using JAM::TagValue;

namespace {

// Both tests are needed: a line need not be a routing segment, and a segment need not be a line.
bool isLineSegment(tag_t segment) {
    return host::routing().segments.count(segment) != 0 && Find<Geom::Line>(segment) != nullptr;
}

// A new expression object of the part holding the value.
tag_t expressionOf(tag_t part, double value) {
    // The list and the counter are both remembered, so undoing the creation also gives the number
    // back. With the counter at 12 the expression is named p12 and the counter goes to 13.
    auto& e = host::expr();
    host::RememberValue(e.expressions);
    host::RememberValue(e.nextNumber);
    auto* made = new Expr::Expression(part, "p" + std::to_string(e.nextNumber++), host::NumberText(value));
    OM::AdoptHostObject(made);
    host::RecordCreated(made);
    e.expressions.push_back(made->Tag());
    return made->Tag();
}

} // namespace

// Walks all live objects on each call and matches by tag, so the cost grows with the size of the
// session.
bool IsHeldByFixConstraint(tag_t object) {
    for (OM::Object* live : OM::LiveObjects()) {
        const auto* c = dynamic_cast<const PositionerConstraint*>(live);
        if (!c || c->Type() != POSITIONER_CONSTRAINT_FIX)
            continue;
        for (const PositionerConstraint::Reference& reference : c->References()) {
            if (reference.object == object)
                return true;
        }
    }
    return false;
}

// Locking twice is harmless: the second call finds a live expression and answers the same tag. The
// output may be null, and it is cleared first so that a failed call leaves NULL_TAG in it.
int SegmentInterface::LockLength(tag_t segment, tag_t* expression) {
    return Invoke("LockLength", {TagValue{segment}}, [&] {
        if (expression)
            *expression = NULL_TAG;
        if (!isLineSegment(segment))
            return BadObjectCode;
        host::SegmentData& data = host::routing().segments.at(segment);
        // The second test catches an expression that was deleted after the lock was made; a fresh
        // one then replaces it.
        if (data.lengthExpression == NULL_TAG || !Find<Expr::Expression>(data.lengthExpression)) {
            // The expression starts from the segment's present length, so the lock holds the line
            // as it is now.
            const tag_t made = expressionOf(Find<Geom::Line>(segment)->Part(), host::SegmentLength(segment));
            host::RememberEntry(host::routing().segments, segment);
            data.lengthExpression = made;
            data.lengthLocked = true;
            host::Touch();
        }
        Result(TagValue{data.lengthExpression});
        if (expression)
            *expression = data.lengthExpression;
        return 0;
    });
}

// Accepts any routing segment, line or not. Clearing the flag also drops the link to the
// expression, but the expression object itself is not deleted here.
int SegmentInterface::UnlockLength(tag_t segment) {
    return Invoke("UnlockLength", {TagValue{segment}}, [&] {
        if (host::routing().segments.count(segment) == 0)
            return BadObjectCode;
        host::SetSegmentLengthLocked(segment, false);
        return 0;
    });
}

} // namespace Velt::Routing

namespace Velt::host {

// Answers NULL_TAG both for an unlocked segment and for a tag that is no segment.
tag_t SegmentLengthLockExpression(tag_t segment) {
    const auto found = routing().segments.find(segment);
    return found != routing().segments.end() && found->second.lengthLocked ? found->second.lengthExpression
                                                                           : NULL_TAG;
}

// Visits each locked line once and stops at the first failure with its code. Moves already made
// for earlier segments are not taken back here, so undoing them is left to the caller.
int SolveLengthLocks() {
    using Routing::IsHeldByFixConstraint;
    // The segments first: a move below changes the map's entries, not its keys.
    std::vector<tag_t> locked;
    for (const auto& [segment, data] : routing().segments) {
        if (data.lengthLocked && data.lengthExpression != NULL_TAG && Geom::Find<Geom::Line>(segment))
            locked.push_back(segment);
    }
    const double tolerance = routing().lengthTolerance;
    for (tag_t segment : locked) {
        // Record and positions are read afresh for each segment, because a move for an earlier one
        // may have shifted an end they share.
        const SegmentData& data = routing().segments.at(segment);
        const auto* start = Geom::Find<ROUTE_position>(data.ends[0]);
        const auto* end = Geom::Find<ROUTE_position>(data.ends[1]);
        if (!start || !end)
            continue;
        const double wanted = ExpressionValue(data.lengthExpression);
        const Math::Vector3 along = end->GetPosition() - start->GetPosition();
        const double length = Math::Norm(along);
        // A line of no length has no direction to stretch along, and skipping it also keeps the
        // division below from dividing by zero.
        if (std::fabs(length - wanted) <= tolerance || length <= 0.0)
            continue;
        const bool startHeld = IsHeldByFixConstraint(data.ends[0]);
        const bool endHeld = IsHeldByFixConstraint(data.ends[1]);
        // Reached only when the length is off, so a line fixed at both ends is no error while it
        // still agrees with its expression.
        if (startHeld && endHeld)
            return ROUTE_ERR_LENGTH_LOCK_OVERCONSTRAINED;
        const Math::Vector3 unit = along * (1.0 / length);
        // The end moves unless it is held. For a line from (0, 0, 0) to (4, 0, 0) with 10 wanted,
        // the end goes to (10, 0, 0); with the end held, the start goes to (-6, 0, 0) instead.
        const tag_t moving = endHeld ? data.ends[0] : data.ends[1];
        const Math::Point3 to =
            endHeld ? end->GetPosition() - unit * wanted : start->GetPosition() + unit * wanted;
        try {
            // The move either carries everything on the moved end along or changes nothing.
            MoveControlPoint(moving, to);
        } catch (const Error::Exception& failure) {
            // The exception stops here and becomes a return code, like the other failures of the
            // solve.
            return failure.Code();
        }
    }
    return 0;
}

} // namespace Velt::host

using namespace Velt;

extern "C" {

int LINE_ask_direction(tag_t line, double direction[3]) {
    if (auto s = host::ScriptedStatus("LINE_ask_direction"))
        return *s;
    if (!direction)
        return 1;
    const auto* l = Geom::Find<Geom::Line>(line);
    if (!l)
        return Geom::BadObjectCode;
    const Math::Vector3 along = l->EndPoint() - l->StartPoint();
    const double length = Math::Norm(along);
    // A line of no length answers the X axis, so on success the caller gets a unit vector and not
    // a division by zero.
    const Math::Vector3 unit = length > 0.0 ? along * (1.0 / length) : Math::Vector3{1.0, 0.0, 0.0};
    direction[0] = unit.x;
    direction[1] = unit.y;
    direction[2] = unit.z;
    return 0;
}

int POSITIONER_ask_assembly_positioner(tag_t part, tag_t* positioner) {
    if (auto s = host::ScriptedStatus("POSITIONER_ask_assembly_positioner"))
        return *s;
    if (!positioner)
        return 1;
    *positioner = NULL_TAG;
    if (!Geom::Find<Assy::Part>(part))
        return Geom::BadObjectCode;
    // An existing positioner of the part is reused, so asking again does not create a second one.
    for (OM::Object* live : OM::LiveObjects()) {
        if (const auto* p = dynamic_cast<const Routing::Positioner*>(live); p && p->Assembly() == part) {
            *positioner = p->Tag();
            return 0;
        }
    }
    // Made with the first question for it, as a change of the model (undone with what followed).
    auto* p = new Routing::Positioner(part);
    OM::AdoptHostObject(p);
    host::RecordCreated(p);
    *positioner = p->Tag();
    return 0;
}

int POSITIONER_create_constraint(tag_t positioner, int type, tag_t* constraint) {
    if (auto s = host::ScriptedStatus("POSITIONER_create_constraint"))
        return *s;
    if (!constraint)
        return 1;
    *constraint = NULL_TAG;
    if (!Geom::Find<Routing::Positioner>(positioner))
        return Geom::BadObjectCode;
    // Fix is the only type accepted, and it is the type the solve looks for when it picks the end
    // to move.
    if (type != Routing::POSITIONER_CONSTRAINT_FIX)
        return 1;
    auto* made = new Routing::PositionerConstraint(positioner, type);
    OM::AdoptHostObject(made);
    host::RecordCreated(made);
    host::Touch();
    *constraint = made->Tag();
    return 0;
}

// Only control points can be referenced, as these are what the solve compares with a segment's
// ends. The help point is stored with the reference but plays no part in that comparison.
int POSITIONER_add_constraint_reference(tag_t constraint, tag_t object, const double helpPoint[3]) {
    if (auto s = host::ScriptedStatus("POSITIONER_add_constraint_reference"))
        return *s;
    auto* c = Geom::Find<Routing::PositionerConstraint>(constraint);
    if (!c || !Geom::Find<ROUTE_control_point>(object))
        return Geom::BadObjectCode;
    if (!helpPoint)
        return 1;
    // Remembered before the append, so that undo brings back the list without the new reference.
    host::RememberValue(c->MutableReferences());
    c->MutableReferences().push_back({object, Math::Point3{helpPoint[0], helpPoint[1], helpPoint[2]}});
    host::Touch();
    return 0;
}

int JA_ROUTE_LSEG_lock_length(tag_t segment, tag_t* expression) {
    if (auto s = host::ScriptedStatus("JA_ROUTE_LSEG_lock_length"))
        return *s;
    return JAM::GetUnjournalledInterface<Routing::SegmentInterface>("Routing.ISegment")
        ->LockLength(segment, expression);
}

int JA_ROUTE_LSEG_unlock_length(tag_t segment) {
    if (auto s = host::ScriptedStatus("JA_ROUTE_LSEG_unlock_length"))
        return *s;
    return JAM::GetUnjournalledInterface<Routing::SegmentInterface>("Routing.ISegment")
        ->UnlockLength(segment);
}

} // extern "C"
