// "Subdivide Segment": splits one routing segment of an existing path. The designer picks the
// segment and chooses a type: "At Point" (one new control point, by arc length, percentage or
// through a point), "Equal Segments" (the stretch between a start and an end percentage in a
// number of equal pieces) or "Arc Length Segments" (that stretch in pieces of an arc length). The
// spline settings show only while the host's constraint solver is active in the work part.
//
// The dialog drives the host's Routing::SubdivideSegmentBuilder, which the framework's apply
// commits. Started by the host with the selected-object record of the user's pick (a
// SEL_selected_object_s, the caller's) as init object, or with none. The last accepted start and
// end percentages and arc length are kept for the life of the library, shared by every instance:
// a value typed out of bounds is replaced by the one remembered.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/DirectionBlock.hpp"
#include "ui/blocks/OnPathDimension.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::Routing {
class SubdivideSegmentBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_SubdivideSegmentUI(A, V)                                                             \
    A(ChildBlock<UICOMP_group>, m_subdivideSegmentGroup, SubdivideSegmentGroup, 0x80000000)                  \
    A(ChildBlock<UICOMP_selection>, m_segment, SegmentBlock, 0x80000001)                                     \
    A(ChildBlock<UICOMP_group>, m_subdivideSettingsGroup, SubdivideSettingsGroup, 0x80000002)                \
    A(ChildBlock<UICOMP_on_path_dim>, m_subdividePoint, SubdividePoint, 0x80000003)                          \
    A(ChildBlock<UICOMP_direction>, m_reverseSubdividePoint, ReverseSubdividePoint, 0x80000004)              \
    A(ChildBlock<UICOMP_enum>, m_equalSegmentsOption, EqualSegmentsOption, 0x80000005)                       \
    A(ChildBlock<UICOMP_on_path_dim>, m_subdivideStartPercentage, SubdivideStartPercentage, 0x80000006)      \
    A(ChildBlock<UICOMP_on_path_dim>, m_subdivideEndPercentage, SubdivideEndPercentage, 0x80000007)          \
    A(ChildBlock<UICOMP_integer>, m_subdivideNumSegments, SubdivideNumSegments, 0x80000008)                  \
    A(ChildBlock<UICOMP_on_path_dim>, m_subdivideArcLength, SubdivideArcLength, 0x80000009)                  \
    A(ChildBlock<UICOMP_group>, m_splineSettingsGroup, SplineSettingsGroup, 0x8000000A)                      \
    A(ChildBlock<UICOMP_toggle>, m_createTangency, CreateTangency, 0x8000000B)                               \
    A(ChildBlock<UICOMP_toggle>, m_addPoints, AddPoints, 0x8000000C)                                         \
    A(ChildBlock<UICOMP_toggle>, m_addFixConstraint, AddFixConstraint, 0x8000000D)

VOXA_CLASS_ID(SubdivideSegmentUI)
class SubdivideSegmentUI : public UICOMP {
    VOXA_UI_CLASS(SubdivideSegmentUI, UICOMP, "Velt::RoutingUI::SubdivideSegmentUI", 0x8000000E, KindUi,
                  VOXA_ATTRIBUTES_SubdivideSegmentUI)
public:
    // The values remembered for every instance.
    static double LastStartPercentage();
    static double LastEndPercentage();
    static double LastArcLength();

    // The segment changed: the dimensions follow it. A spline toggle changed: the three settings go
    // to the builder. The point, the arrow, the start, the end, the arc length and the number of
    // segments are each checked and corrected as they change (see the source).
    OM::UpdateResult update() override;
    // The builder's own check passes.
    bool okay() override;
    int ask_num_types() override;
    void ask_types(UICOMP_type_s* types) override;
    // Lays the dialog out for type 0, 1 or 2; the input focus then goes to the segment pick when
    // the builder holds one.
    void type_changed(int type) override;
    void on_panic(void* callbackData, const UIFW_notification* notification) override;
    void set_default_configuration() override;
    // The spline settings go to the builder again.
    void reactivate() override;

    virtual void ShowAtPointBlocks();
    virtual void ShowEqualSegmentsBlocks();
    virtual void ShowArcLengthSegmentsBlocks();
    // Puts the dimensions of the builder's type on the builder's segment (an eccentric line segment
    // is taken out of the pick instead) and makes the value blocks sensitive while a segment is
    // held. A point measured in length that is longer than a newly taken segment is set to half its
    // length first.
    virtual void AttachSegmentToDimensions();
    // The arrow at the end the dimensions measure from, pointing into the segment; nothing for the
    // null tag or an end the host cannot tell.
    virtual void PlaceReverseDirection(tag_t segment);
    // For Arc Length Segments: the arc length counts from the start percentage, and a length that
    // no longer fits the stretch becomes half of it.
    virtual void LimitArcLength();
    virtual Routing::SubdivideSegmentBuilder* GetSubdivideSegmentBuilder();
    // Whether the segment was last picked (gesture 1) nearer its end than its start, by curve
    // parameter. An evaluation error is raised again, from here, once the evaluator is freed.
    bool IsPickNearSegmentEnd();

private:
    // Raises "Create SubdivideSegmentBuilder failed" when the route manager makes no builder. The
    // value blocks get their options and starting values once they are built, then the values of
    // the pick: the point or the stretch's nearer end at the share of the segment picked.
    void implement_init(void* initObject);
    // Picks of the segment block: refused when the host cannot subdivide the object, when an
    // earlier filter refused it, when it is the builder's segment or an eccentric line segment.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    void SetUpValueBlocks();
    void SendSplineSettings();
    void ShowDimension(UICOMP_dim* dimension, bool shown);
    void SetValueBlocksSensitive(bool sensitive);
    tag_t BuilderSegment();
    // The largest number of pieces of the arc length the available length takes; 0 for no length.
    int FittingCount(double arcLength, double available) const;
    void RememberStretch(bool arcLengthToo);
    // Equal Segments and Arc Length Segments, which differ in the option and the arc length shown.
    void ShowStretchBlocks(bool arcLength);
};

} // namespace Velt::RoutingUI
