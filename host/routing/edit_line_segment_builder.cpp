/*
 * Edits the length of one straight route segment, along with its length lock, its eccentric state,
 * the end it is measured from and a possible detach. SelectLine loads a segment into the builder,
 * bound values and interface calls alter that pending state, and DoCommit writes it to the routing
 * data. The length lives in an expression object, which the preview, the commit and the bound
 * value read. m_reversed picks the fixed end: index 0 of the segment's ends when false, index 1
 * when true; the other end moves.
 */
#include "routing/EditLineSegmentBuilder.hpp"

#include "expr/ExprState.hpp"
#include "part/UndoLog.hpp"
#include "routing/BuilderExpressions.hpp"
#include "routing/PathCreationState.hpp"
#include "routing/RoutingState.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace Velt::Routing {

namespace {

using host::routing;

// Null unless the tag is both a line and an entry in the segment map. The pointer leads into that
// map, so do not hold it across changes to the map.
const host::SegmentData* lineData(tag_t segment) {
    if (!Geom::Find<Geom::Line>(segment))
        return nullptr;
    auto found = routing().segments.find(segment);
    return found == routing().segments.end() ? nullptr : &found->second;
}

JAM::Value builderValue(const EditLineSegmentBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

// The segment another end of which meets the control point first, other than the segment.
tag_t neighbourAt(tag_t controlPoint, tag_t segment) {
    auto at = routing().segmentsAt.find(controlPoint);
    if (at == routing().segmentsAt.end())
        return NULL_TAG;
    for (tag_t other : at->second) {
        if (other != segment)
            return other;
    }
    return NULL_TAG;
}

} // namespace

EditLineSegmentBuilder::EditLineSegmentBuilder(tag_t part, tag_t line) : m_part(part) {
    // The expression is named after the builder, so the builder needs its tag first.
    const tag_t self = OM::AdoptHostObject(this);
    // Zero is only a starting value; SelectLine below sets the measured length.
    m_length =
        OM::AdoptHostObject(new Expr::Expression(part, "EditLine" + std::to_string(self) + "_Length", "0"));
    // Known to the part by its name, so that a dimension can follow it.
    host::expr().expressions.push_back(m_length);
    SelectLine(line);
}

EditLineSegmentBuilder::~EditLineSegmentBuilder() {
    // The tag leaves the shared list before the object is deleted, so the list does not keep a tag
    // without an expression.
    std::erase(host::expr().expressions, m_length);
    if (OM::Object* e = OM::ObjectOfTag(m_length))
        OM::DeleteObject(e);
}

EditLineSegmentBuilder* MakeEditLineSegmentBuilder(tag_t part, tag_t line) {
    return new EditLineSegmentBuilder(part, line);
}

// Checks the stored tag anew on each call, so a line deleted after it was picked counts as no
// selection.
tag_t EditLineSegmentBuilder::GetSelectedLine() const { return lineData(m_line) ? m_line : NULL_TAG; }

// The fixed end and the unit direction towards the moving end. For a line from (0,0,0) to (10,0,0)
// that is (0,0,0) and +X; reversed, it is (10,0,0) and -X. Without a line the outputs are still
// filled, with a default point and +X, so check the result.
bool EditLineSegmentBuilder::HasLine(Math::Point3* origin, Math::Vector3* direction) const {
    const auto* line = Geom::Find<Geom::Line>(GetSelectedLine());
    Math::Point3 from, to;
    if (line) {
        from = m_reversed ? line->EndPoint() : line->StartPoint();
        to = m_reversed ? line->StartPoint() : line->EndPoint();
    }
    if (origin)
        *origin = from;
    if (direction)
        *direction = line ? Math::Unit(to - from) : Math::Vector3{1, 0, 0};
    return line != nullptr;
}

// Concerns the fixed end, not the moving one. Detaching needs another segment at that control
// point, no corner there and no detach already pending.
bool EditLineSegmentBuilder::IsDetachImpossible() const {
    const host::SegmentData* data = lineData(GetSelectedLine());
    if (!data || m_detachEnd >= 0)
        return true;
    const tag_t active = data->ends[m_reversed ? 1 : 0];
    return neighbourAt(active, m_line) == NULL_TAG || routing().cornerAt.count(active) > 0;
}

// Drops pending choices of the previous line, including a requested detach. A tag that is no line
// segment clears the selection.
void EditLineSegmentBuilder::SelectLine(tag_t segment) {
    const host::SegmentData* data = lineData(segment);
    m_line = data ? segment : NULL_TAG;
    m_reversed = false;
    m_detachEnd = -1;
    m_dragging = false;
    // The choices start from what the segment is, so that a commit keeps what the user left alone.
    m_lockLength = data && data->lengthLocked;
    m_convertEccentric = data && host::pathCreation().eccentricSegments.count(segment) > 0;
    // Must come before UpdatePreview, which reads the length back from the expression.
    host::SetExpressionValue(m_length, m_line ? host::SegmentLength(m_line) : 0.0);
    UpdatePreview(false);
    ShowBoundValues();
}

// With origin (0,0,0), direction +X and length 25 the preview end is (25,0,0). Without a line it
// falls on the default origin.
void EditLineSegmentBuilder::UpdatePreview(bool dragging) {
    Math::Point3 origin;
    Math::Vector3 direction;
    m_previewEnd =
        HasLine(&origin, &direction) ? origin + direction * host::ExpressionValue(m_length) : origin;
    m_dragging = dragging;
}

void EditLineSegmentBuilder::MakeEccentric(tag_t segment, bool eccentric) {
    auto& eccentricSegments = host::pathCreation().eccentricSegments;
    // An unchanged state returns here, so committing a segment that is already eccentric does not
    // touch its stocks or its recorded parent.
    if ((eccentricSegments.count(segment) > 0) == eccentric)
        return;
    // Remembered before the entry changes, so the undo log sees the earlier state.
    host::RememberEntry(eccentricSegments, segment);
    if (!eccentric) {
        eccentricSegments.erase(segment);
        return;
    }
    // An eccentric branch carries no stock of its own: every stock on the segment goes.
    const std::vector<tag_t> stocks = host::StocksOver(segment);
    for (tag_t stock : stocks)
        host::DeleteModelObject(stock);
    const host::SegmentData& data = routing().segments.at(segment);
    const tag_t fixed = data.ends[m_reversed ? 1 : 0];
    const tag_t moving = data.ends[m_reversed ? 0 : 1];
    // The neighbour at the fixed end is preferred as parent, then the one at the moving end. With
    // neither, the segment is still entered, with NULL_TAG as parent.
    tag_t parent = neighbourAt(fixed, segment);
    if (parent == NULL_TAG)
        parent = neighbourAt(moving, segment);
    eccentricSegments[segment] = parent;
}

// Without a selected line this succeeds and does nothing. Otherwise the order matters: a detach of
// the moving end, the move, a detach of the fixed end, then the lock and the eccentric state.
int EditLineSegmentBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const tag_t segment = GetSelectedLine();
    if (segment == NULL_TAG)
        return 0;
    const double tolerance = ROUTE_ask_length_tolerance();
    const double length = host::ExpressionValue(m_length);
    // Written as a negated comparison so that NaN is refused too. With a tolerance of 0.01 the
    // shortest length accepted is 0.02.
    if (!(length >= 2.0 * tolerance))
        return ROUTE_ERR_SEGMENT_LENGTH_TOO_SHORT;
    Math::Point3 origin;
    Math::Vector3 direction;
    HasLine(&origin, &direction);
    const int movingEnd = m_reversed ? 0 : 1;
    const bool moves = std::fabs(length - host::SegmentLength(segment)) > tolerance;
    if (moves && m_detachEnd == movingEnd) {
        // The end let go is the one that moves (the user reversed after asking): it leaves the
        // shared control point first, so the segments that keep that point stay where they are.
        // The control point it then holds alone carries nothing else and follows without fail.
        host::DetachSegmentEnd(segment, m_detachEnd);
        m_detachEnd = -1;
    }
    if (moves) {
        // Looked up after the detach above, because that gives the end a control point of its own.
        const tag_t moving = routing().segments.at(segment).ends[movingEnd];
        try {
            // The move either carries everything on the moved end along or changes nothing.
            host::MoveControlPoint(moving, origin + direction * length);
        } catch (const Error::Exception& failure) {
            // A failed move ends the commit before the lock and eccentric choices are written.
            return failure.Code();
        }
    }
    // Handles the fixed end after a move, or either end when the length did not change. Asked for
    // unreversed, m_detachEnd is 0 while end 1 moves, so it is handled here; if the user then
    // reverses, end 0 moves and the branch above takes it.
    if (m_detachEnd >= 0) {
        host::DetachSegmentEnd(segment, m_detachEnd);
        m_detachEnd = -1;
    }
    host::SetSegmentLengthLocked(segment, m_lockLength);
    // Runs after the detach, so the parent is sought among the connections that remain.
    MakeEccentric(segment, m_convertEccentric);
    UpdatePreview(false);
    if (result)
        *result = segment;
    return 0;
}

// An unknown name returns false and leaves the value untouched. A null value pointer still tells
// whether the name is known.
bool EditLineSegmentBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string n = name ? name : "";
    UI::FW::PropertyValue v;
    if (n == "length")
        v = host::ExpressionValue(m_length);
    else if (n == "lockLength")
        v = m_lockLength;
    else if (n == "convertEccentricSegment")
        v = m_convertEccentric;
    else if (n == "reverseDirection")
        v = m_reversed;
    else
        return false;
    if (value)
        *value = v;
    return true;
}

// The length must arrive as a double and the other values as a bool; another type is refused.
// Setting the length does not call UpdatePreview here; the LengthChanged calls do.
bool EditLineSegmentBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string n = name ? name : "";
    if (n == "length") {
        const double* length = std::get_if<double>(&value);
        if (!length)
            return false;
        host::SetExpressionValue(m_length, *length);
        return true;
    }
    const bool* flag = std::get_if<bool>(&value);
    if (!flag)
        return false;
    if (n == "lockLength")
        m_lockLength = *flag;
    else if (n == "convertEccentricSegment")
        m_convertEccentric = *flag;
    else if (n == "reverseDirection") {
        // The length stays; it is measured from the other end now.
        m_reversed = *flag;
        UpdatePreview(false);
    } else
        return false;
    return true;
}

// --- "Routing.EditLineSegmentBuilder" -------------------------------------------------------

int EditLineSegmentBuilderInterface::SetLineSegment(EditLineSegmentBuilder* builder, tag_t segment) {
    return Invoke("SetLineSegment", {builderValue(builder), JAM::TagValue{segment}}, [&] {
        if (!builder)
            return 1;
        // NULL_TAG is allowed and clears the selection. Another tag that is no line segment is
        // refused and the current selection stays.
        if (segment != NULL_TAG && !lineData(segment))
            return Geom::BadObjectCode;
        builder->SelectLine(segment);
        return 0;
    });
}

int EditLineSegmentBuilderInterface::LengthChangedEvent1(EditLineSegmentBuilder* builder) {
    return Invoke("LengthChangedEvent1", {builderValue(builder)}, [&] {
        if (!builder || builder->m_suspended)
            return 1;
        builder->UpdatePreview(true);
        return 0;
    });
}

int EditLineSegmentBuilderInterface::LengthChangedOtherEvent(EditLineSegmentBuilder* builder) {
    return Invoke("LengthChangedOtherEvent", {builderValue(builder)}, [&] {
        if (!builder || builder->m_suspended)
            return 1;
        builder->UpdatePreview(false);
        return 0;
    });
}

int EditLineSegmentBuilderInterface::SuspendEdit(EditLineSegmentBuilder* builder) {
    return Invoke("SuspendEdit", {builderValue(builder)}, [&] {
        if (!builder)
            return 1;
        // Until ResumeEdit, both LengthChanged calls return 1 and leave the preview as it is.
        builder->m_suspended = true;
        return 0;
    });
}

int EditLineSegmentBuilderInterface::ResumeEdit(EditLineSegmentBuilder* builder) {
    return Invoke("ResumeEdit", {builderValue(builder)}, [&] {
        if (!builder)
            return 1;
        builder->m_suspended = false;
        // What the other command changed shows from here on.
        builder->UpdatePreview(false);
        return 0;
    });
}

int EditLineSegmentBuilderInterface::DetachActiveControlPoint(EditLineSegmentBuilder* builder) {
    return Invoke("DetachActiveControlPoint", {builderValue(builder)}, [&] {
        if (!builder || builder->IsDetachImpossible())
            return 1;
        // Only notes the end; DoCommit does the detaching. An index is kept rather than "the
        // active end", so a later reversal does not change which end was meant.
        builder->m_detachEnd = builder->m_reversed ? 1 : 0;
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration editLineSegmentBuilderInterface("Routing.EditLineSegmentBuilder", [] {
    return new EditLineSegmentBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
