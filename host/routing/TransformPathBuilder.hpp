// The transform-path builder: moves routing objects of a part, or copies them one or more times.
//
// Its path selection (a RouteObjectCollectorBuilder, the sub-builder of "m_pathSelection") holds
// what the designer picked; Refresh takes it up as the builder's object list (control points,
// segments, ports, stock and components: what TransformObjects moves), with the control points
// the list moves and the segments that stretch as its two object tables. Every other block of the
// dialog is built from the builder itself; its value blocks are bound to "moveOrCopyOption" (0
// move, 1 copy), "numberOfCopies", "checkForDuplicates", "acrossAssemblies",
// "moveWithExtensionSegments", "copyConnectedParts" and "copyAttr". The two bound toggles hold
// what the designer chose; the extension-segment and connected-parts modes a move and a copy act
// on change only by the journalled operations that switch them.
//
// Moving is live: between BeginDrag and EndDrag each Drag places the objects at the transform
// given, taken from where they stood at BeginDrag, through the builder's positioning network
// (COMPOS_network, made on first ask). While clash checking holds a position back (part/Clash.hpp)
// the objects stay at the last position it let through and the network's stop query says so.
// With extension segments on and the object list one path, the segments at the path's two ends
// and their far control points go along rigidly. Copying previews: the copy transform is kept
// and the preview shows it; the commit makes the copies.
//
// The builder sets an invisible undo mark when it is made. Committed, it keeps what it did (the
// mark goes, the changes stay with the marks before it, and the positioning network reports no
// change); destroyed uncommitted, it takes everything back to that mark, the moves of its drags
// included. The first drag that moves the objects after a commit sets a new mark, which a
// destroy without a further commit takes them back to.
//
// Collision: the candidates are the segments of the part outside the object list with an end on
// a position (within the length tolerance) where a control point of the object list stands after
// the current move, or, copying, after the copy transform; the collision object is the first
// candidate unless one was set. Its characteristics (host::stock().objectCharacteristics) are the
// first source map; those of the object list's first object the second. The copied map and the
// characteristic list are the dialog's to fill; the commit writes the copied map into every object
// of the result sets that is a segment.
//
// Made by the route manager (CreateTransformPathBuilder); driven through
// "Routing.TransformPathBuilder".
#pragma once

#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "geom/ModlMotion.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/Widget.hpp"

#include <set>
#include <vector>

class COMPOS_network;

namespace Velt::Routing {

class TransformPathBuilder : public JAX_BUILDER,
                             public UI::FW::ISubBuilders,
                             public UI::FW::IBoundValues,
                             public Modl::IMotionHolder {
public:
    // A builder of the part whose path selection starts with the objects.
    TransformPathBuilder(tag_t part, const std::vector<tag_t>& objects);
    ~TransformPathBuilder() override;
    const char* BuilderClassName() const override { return "TransformPathBuilder"; }
    tag_t GetPart() const { return m_part; }

    RouteObjectCollectorBuilder* GetPathSelection() const;
    // The objects being transformed (as the last Refresh took them up), and the two object tables:
    // the control points they move and the segments that stretch (one end moved).
    const std::vector<tag_t>& GetObjectList() const { return m_objects; }
    const std::set<tag_t>& GetMovedPoints() const { return m_movedPoints; }
    const std::set<tag_t>& GetStretchedSegments() const { return m_stretched; }
    // Empties the object list and both tables.
    void ClearObjects();
    // Takes up the path selection as the object list, and refreshes the candidates.
    void Refresh();
    // The last gesture's additions and removals, as the dialog reports them; kept for the session.
    void SelectionChanged(const std::vector<tag_t>& added, const std::vector<tag_t>& removed);
    const std::vector<tag_t>& LastAdded() const { return m_lastAdded; }
    const std::vector<tag_t>& LastRemoved() const { return m_lastRemoved; }

    // The motion object the dialog's motion block edits (its tag; null until one is given). The
    // builder deletes the one it holds when it goes or is given another.
    tag_t GetTransformTag() const { return m_motion; }
    void SetTransformTag(tag_t motion);
    // The motion object (made, and kept by tag, when the builder has none); the motion block of the
    // dialog edits it.
    Modl::ModlMotion* GetTransform();
    Modl::ModlMotion* AskMotion() override { return GetTransform(); }

    // Drag state.
    bool IsDragging() const { return m_dragging; }
    // The positioning network, made when missing; its tag. Null only after a scripted failure.
    tag_t AskPositioningNetwork();
    // The network's tag without making one (null when none).
    tag_t GetPositioningNetwork() const { return m_network; }
    COMPOS_network* GetNetwork() const;
    void ReleasePositioningNetwork();
    void BeginDrag();
    // Places the objects at the transform from where they stood at BeginDrag (nothing without a
    // begun drag); held back by clash checking, they stay where they were.
    void Drag(const Math::Transform& transform);
    void EndDrag();
    // Ends the drag and makes where the objects stand now the start of the next.
    void ResetDragForSelection();
    // The transform applied since the drag began (identity when none).
    const Math::Transform& GetDragTransform() const { return m_applied; }
    // 1 while a drag is in progress, else 0.
    int GetState() const { return m_dragging ? 1 : 0; }

    void SetCopyTransform(const Math::Transform& transform) { m_copyTransform = transform; }
    const Math::Transform& GetCopyTransform() const { return m_copyTransform; }
    void SetExtensionSegments(bool on) { m_extensionSegments = on; }
    bool GetExtensionSegments() const { return m_extensionSegments; }
    void SetCopyConnectedParts(bool on) { m_copyConnectedParts = on; }
    bool GetCopyConnectedParts() const { return m_copyConnectedParts; }
    bool IsCopy() const { return m_copyOption == 1; }
    int GetNumberOfCopies() const { return m_numberOfCopies; }

    // Preview of the copies: on or off, and the bodies (one per segment of the object list while
    // copying with a copy transform that moves), made for the framework, which takes them over.
    void SetPreview(bool on) { m_preview = on; }
    bool GetPreview() const { return m_preview; }
    void PreviewBody(int* count, tag_t** bodies);

    // Collision.
    std::set<tag_t>& GetCandidates() { return m_candidates; }
    const std::set<tag_t>& GetCandidates() const { return m_candidates; }
    // Refreshes the candidate set; the collision object stays when it still is a candidate, else
    // becomes the first one (null when none).
    void RefreshCandidates();
    // Collects the candidates into the tag set (an OM::Set); refreshes the candidate set first.
    void CollectCollisionCandidates(tag_t set);
    tag_t GetCollisionObject() const { return m_collision; }
    void SetCollisionObject(tag_t object) { m_collision = object; }
    const CharxMap& GetFirstSourceMap() const { return m_firstSource; }
    CharxMap& GetSecondSourceMap() { return m_secondSource; }
    CharxMap& GetCopiedMap() { return m_copied; }
    // The list the dialog handed over: the builder owns it from then on (it deletes the one it held
    // and, at its end, the last); null deletes the one held.
    void SetCharacteristicList(CharacteristicList* list);
    CharacteristicList* GetCharacteristicList() const;

    // The default orientation for moving the objects: the position of their first control point
    // (in tag order; a segment's start, a component's origin), X along the first segment when there
    // is one (Z completed towards absolute Z, or Y when X is along Z), else the absolute axes.
    // Answers 0, or 1 for no objects (the origin and the identity).
    int AskDefaultOrientation(const std::set<tag_t>& objects, Math::Point3* origin,
                              Math::Matrix3* orientation) const;
    // The motion that takes the base frame (origin, orientation rows its axes) to the given one,
    // as a 4 x 4 matrix (MTX4_invert's layout).
    void DetermineDynamicTransform(const Math::Point3& baseOrigin, const Math::Matrix3& baseOrientation,
                                   const Math::Point3& origin, const Math::Matrix3& orientation,
                                   double transform[16]) const;

    // After a commit: set 0 the transformed objects, set i the objects of copy i.
    int GetResultSetCount() const { return static_cast<int>(m_results.size()); }
    std::vector<tag_t> GetResultSet(int index) const;

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    // 1 without objects to transform.
    int Validate() const override;

protected:
    // Moving keeps the objects where the drags put them; copying makes the number of copies, copy
    // i by the copy transform applied i times (control points, line segments, components; with
    // copy connected parts the components whose ports are connected at copied control points too).
    // Either runs the end of an update. Refused, changing nothing: what Validate refuses, or a copy
    // of a segment that is no line (Geom::BadObjectCode).
    int DoCommit(tag_t* result) override;

private:
    std::vector<tag_t> MovedSet() const;
    std::vector<Math::Point3> PositionsAfter(const Math::Transform& transform) const;
    void Apply(const Math::Transform& transform);

    tag_t m_part;
    tag_t m_collector = NULL_TAG;
    tag_t m_motion = NULL_TAG;
    tag_t m_network = NULL_TAG;
    tag_t m_list = NULL_TAG;
    int m_mark = 0;
    std::vector<tag_t> m_objects;
    std::set<tag_t> m_movedPoints, m_stretched;
    std::vector<tag_t> m_lastAdded, m_lastRemoved;
    bool m_dragging = false;
    Math::Transform m_applied;
    Math::Transform m_copyTransform;
    // The modes the journalled operations switch; the two toggles bound to the same names hold
    // only what the user chose, which the builder does not act on by itself.
    bool m_extensionSegments = false;
    bool m_copyConnectedParts = false;
    bool m_moveWithExtensionSegments = false;
    bool m_copyConnectedPartsChosen = false;
    bool m_preview = false;
    int m_copyOption = 0;
    int m_numberOfCopies = 1;
    bool m_checkForDuplicates = true;
    bool m_acrossAssemblies = false;
    int m_copyAttr = 0;
    std::set<tag_t> m_candidates;
    tag_t m_collision = NULL_TAG;
    CharxMap m_firstSource, m_secondSource, m_copied;
    std::vector<std::vector<tag_t>> m_results;
};

// "Routing.TransformPathBuilder"; every operation takes the builder first and answers 1 for a null
// builder (a null array with a non-zero count too).
class TransformPathBuilderInterface : public JAM::JournalledInterface {
public:
    TransformPathBuilderInterface() : JAM::JournalledInterface("Routing.TransformPathBuilder") {}
    int BeginDrag(TransformPathBuilder* builder);
    // Translation and rotation (rows) of the transform from where the objects stood at BeginDrag.
    int Drag(TransformPathBuilder* builder, const Math::Vector3& translation, const Math::Matrix3& rotation);
    int EndDrag(TransformPathBuilder* builder);
    int ResetDragForSelection(TransformPathBuilder* builder);
    int SetCopyTransform(TransformPathBuilder* builder, const Math::Vector3& translation,
                         const Math::Matrix3& rotation);
    // The objects of result set i as an SM_alloc array the caller frees (null when none); 1 for an
    // index out of range or a null output.
    int GetResultSet(TransformPathBuilder* builder, int index, int* count, tag_t** objects);
    int ExtensionSegmentsOn(TransformPathBuilder* builder);
    int ExtensionSegmentsOff(TransformPathBuilder* builder);
    // The builder's state (GetState) and how many objects it transforms.
    int AskState(TransformPathBuilder* builder, int* state);
    int AskObjectCount(TransformPathBuilder* builder, int* count);
    int CopyConnectedPartsOff(TransformPathBuilder* builder);
    int CopyConnectedPartsOn(TransformPathBuilder* builder);
    int SelectionChanged(TransformPathBuilder* builder, int addedCount, const tag_t* added, int removedCount,
                         const tag_t* removed);
    int Refresh(TransformPathBuilder* builder);
    // Any object, or null; Geom::BadObjectCode for a tag that names nothing.
    int SetCollisionObject(TransformPathBuilder* builder, tag_t object);
    // The builder takes the list over (see TransformPathBuilder::SetCharacteristicList).
    int SetCharacteristicList(TransformPathBuilder* builder, CharacteristicList* list);
};

} // namespace Velt::Routing

extern "C" {
// The occurrence in the displayed part of a part occurrence: in this host every component lives
// in the displayed assembly, so the component itself; null for a tag that is no component.
tag_t ROUTE_ask_part_occ_in_displayed_part(tag_t partOccurrence);
}
