// The line-segment builder: edits one straight segment of a path (its length from either end, its
// length lock, its conversion into an eccentric branch segment, leaving the control point it
// shares at its active end) and its journalled interface "Routing.EditLineSegmentBuilder".
//
// The length is measured from the active end, the segment's start, or its end once the segment
// is reversed; the commit moves the other end. The builder shows its values to the blocks built
// from it (UI::FW::IBoundValues): "length" (the value of its length expression), "lockLength",
// "convertEccentricSegment" and "reverseDirection" (logical values).
#pragma once

#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt::Routing {

// A commit refused because the length is not above twice the length tolerance.
inline constexpr int ROUTE_ERR_SEGMENT_LENGTH_TOO_SHORT = 1525160;

class EditLineSegmentBuilder : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    // A builder of the part for the line segment (null or another object: none); its length
    // expression is made in the part.
    EditLineSegmentBuilder(tag_t part, tag_t line);
    ~EditLineSegmentBuilder() override;
    const char* BuilderClassName() const override { return "EditLineSegmentBuilder"; }

    tag_t Part() const { return m_part; }
    // The line segment being edited; null when none (or when it has left the model).
    tag_t GetSelectedLine() const;
    // Whether a line is selected; its active end and the unit direction towards the other end go
    // to the outputs (either may be null), the origin and (1, 0, 0) without a line.
    bool HasLine(Math::Point3* origin, Math::Vector3* direction) const;
    // True without a line, while the control point at the active end holds no other segment
    // (nothing to leave) or a corner, and once leaving it is asked for.
    bool IsDetachImpossible() const;
    // The length expression (an expression object of the builder's part).
    tag_t GetLength() const { return m_length; }
    bool IsReversed() const { return m_reversed; }
    bool GetLockLength() const { return m_lockLength; }
    bool GetConvertEccentricSegment() const { return m_convertEccentric; }
    // The end (0 start, 1 end) whose control point the commit replaces; -1 when none is asked for.
    int GetDetachEnd() const { return m_detachEnd; }
    bool IsSuspended() const { return m_suspended; }
    // Where the other end is shown while the length changes: the active end plus the length along
    // the direction at the last length event; whether that event was a drag.
    const Math::Point3& GetPreviewEnd() const { return m_previewEnd; }
    bool IsDragging() const { return m_dragging; }

    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Without a line nothing is done. Otherwise: refuses a length below twice the length
    // tolerance (ROUTE_ERR_SEGMENT_LENGTH_TOO_SHORT) and a move the model cannot make (its code),
    // changing nothing; then moves the other end to the length (when it differs by more than the
    // tolerance), gives the segment its own control point at the end asked for (before the move
    // when that end is the one that moves, so no other segment moves with it), sets the length
    // lock as chosen, and makes the segment an eccentric branch segment (its stock deleted) or a
    // plain one as chosen. The segment goes to result.
    int DoCommit(tag_t* result) override;

private:
    friend class EditLineSegmentBuilderInterface;
    // Takes the line segment (null or anything else clears it): the length, the lock and eccentric
    // choices start from the segment, the edit from its start; the blocks bound to the builder
    // show these values.
    void SelectLine(tag_t segment);
    void UpdatePreview(bool dragging);
    void MakeEccentric(tag_t segment, bool eccentric);

    tag_t m_part;
    tag_t m_line = NULL_TAG;
    tag_t m_length = NULL_TAG;
    bool m_reversed = false;
    bool m_lockLength = false;
    bool m_convertEccentric = false;
    int m_detachEnd = -1;
    bool m_suspended = false;
    bool m_dragging = false;
    Math::Point3 m_previewEnd;
};

// Creates a builder of the part for the line segment (null or another object: none), as the route
// manager does for a command.
EditLineSegmentBuilder* MakeEditLineSegmentBuilder(tag_t part, tag_t line);

class EditLineSegmentBuilderInterface : public JAM::JournalledInterface {
public:
    EditLineSegmentBuilderInterface() : JAM::JournalledInterface("Routing.EditLineSegmentBuilder") {}
    // Each takes the builder first; a null builder answers 1 and changes nothing.
    // The segment to edit; null clears it, a tag that is no line segment answers
    // Geom::BadObjectCode and changes nothing. A new segment is edited from its start, with its
    // own length, lock and eccentric state, and no control point to leave.
    int SetLineSegment(EditLineSegmentBuilder* builder, tag_t segment);
    // The length changed by a drag of its handle, or otherwise; answers 1 while suspended.
    int LengthChangedEvent1(EditLineSegmentBuilder* builder);
    int LengthChangedOtherEvent(EditLineSegmentBuilder* builder);
    // Another command runs over the edit, and it comes back.
    int SuspendEdit(EditLineSegmentBuilder* builder);
    int ResumeEdit(EditLineSegmentBuilder* builder);
    // Asks the commit to give the segment its own control point at the active end; answers 1
    // (nothing asked) while that is impossible.
    int DetachActiveControlPoint(EditLineSegmentBuilder* builder);
};

} // namespace Velt::Routing
