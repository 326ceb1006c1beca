// "Assign Discontinuity": marks route control points as discontinuities of a path. Of type Simple
// the designer picks any number of control points where exactly two segments meet; of type
// Complex one control point where three or more meet, and pairs of its segments between which a
// discontinuity lies, each pair a row of the segment-pair list (SegmentPair). The dialog drives
// the host's Routing::AssignDiscontinuityBuilder: the simple points are its collector's, the
// complex point its complex-point selection's, and every row carries a Routing::SegmentPairBuilder
// made in it through "Routing.AssignDiscontinuityBuilder". The framework's own apply commits it.
//
// A simple pick where more than two segments meet turns the dialog Complex with that point, and
// the discontinuities the point carries already are listed; picking the same two segments again,
// in either order, selects their row instead of adding one.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::Routing {
class AssignDiscontinuityBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_AssignDiscontinuity(A, V)                                                            \
    A(ChildBlock<UICOMP_group>, m_groupPntSelection, GroupPntSelection, 0x80000000)                          \
    A(ChildBlock<RouteObjectCollector>, m_simplePoint, SimplePoint, 0x80000001)                              \
    A(ChildBlock<UICOMP_selection>, m_complexPoint, ComplexPoint, 0x80000002)                                \
    A(ChildBlock<UICOMP_group>, m_groupSegSelection, GroupSegSelection, 0x80000003)                          \
    A(ChildBlock<UICOMP_selection>, m_segmentPair, SegmentPair, 0x80000004)                                  \
    A(ChildBlock<UICOMP_list>, m_segPairList, SegPairList, 0x80000005)

VOXA_CLASS_ID(AssignDiscontinuity)
class AssignDiscontinuity : public UICOMP {
    VOXA_UI_CLASS(AssignDiscontinuity, UICOMP, "Velt::RoutingUI::AssignDiscontinuity", 0x80000006, KindUi,
                  VOXA_ATTRIBUTES_AssignDiscontinuity)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // Whether a control point suits the builder's type: Simple where exactly two segments meet,
    // Complex where three or more do. A null tag, a failed query or another type: false.
    virtual bool IsRCPValid(tag_t controlPoint);
    // The attached builder; null when it is of another class.
    virtual Routing::AssignDiscontinuityBuilder* GetADBuilder();
    // A pair row. With both outputs null: a blank row (the list's template) from the factory,
    // its selection hidden. Otherwise a row carrying the object as its segment-pair builder, or
    // without one a new builder made in the dialog's; the two segments go into its hidden pair
    // selection, and the outputs receive its one name " Segment Pair %d" (the list's row count
    // plus 1) as a host-allocated array the caller frees. A row that cannot be made or set up
    // takes the builder made for it along (null or the raise); an object given stays its giver's.
    virtual UICOMP* CreateListitem(OM::MethodicObject* object, tag_t first, tag_t second, int* nameCount,
                                   char*** names);
    // The list's delete callback: empties the row's pair selection (when it still has one) and
    // lets the list remove the row (a block that is no row is deleted); the list goes insensitive
    // when it is left empty, and the last row left takes the focus. Answers 0.
    virtual int DeleteListItem(UICOMP* item, int index);
    // Of the points, each replaced in the array by its prototype: a point where one segment ends
    // sets oneSegment, a point with a bend or miter sets hasCorner. The flags are only ever set.
    virtual void ProcessRcps(int count, tag_t* points, int* hasCorner, int* oneSegment);
    // The first position of the wanted tag from 0; -1 when absent or when count is below 1.
    virtual int FindTagIndex(int count, const tag_t* tags, tag_t wanted);
    // 1, with that row selected, when a row holds the two segments (either order); else 0.
    virtual int CheckPair(tag_t first, tag_t second);
    // A row for each discontinuity the control point carries that no row holds yet.
    virtual void FindCorners(tag_t controlPoint);

    static UICOMP* CreateListitemStatic(UICOMP_list* list, int* nameCount, char*** names, void* client);
    static int DeleteListitemStatic(UICOMP_list* list, UICOMP* item, int index, void* client);

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    // Pair picks become rows, simple picks are checked (and one where more than two segments
    // meet turns the dialog Complex), a complex point lists its discontinuities. Answers 1, or 0
    // for a change of the complex point while the builder holds none.
    OM::UpdateResult update() override;
    // Simple: at least one point, none with a corner or a single segment. Complex: a complex
    // point with a pair listed or a discontinuity already there; the simple points, hidden then,
    // are not judged.
    bool okay() override;
    int ask_num_types() override;
    void ask_types(UICOMP_type_s* types) override;
    // Writes the type into the builder, which judges the control points by it, then shows the
    // blocks of the type (Simple also empties the pair list). Other values change nothing; a type
    // the builder refuses is raised with the type block back on the builder's type.
    void type_changed(int type) override;
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

protected:
    // A row for the two segments in the list, named, focused and shown.
    void CreateNewItem(tag_t first, tag_t second);

private:
    // Raises "Create AssignDiscontinuityBuilder failed" when the route manager makes no builder.
    void implement_init(void* initObject);
    // Objects outside the work part are refused; control-point picks are judged by IsRCPValid
    // (the complex point only while none is held); a pair pick must be one of the complex point's
    // segments. Picks of other blocks keep the framework's answer.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // A row gaining the focus hands it to its own pair selection.
    void implement_focus_notify(OM::Object* object, bool gained);

    // The builder's complex point; null without a builder or a point.
    tag_t ComplexPointOf();
    // The builder's simple points (prototypes), examined by ProcessRcps into the flags.
    std::vector<tag_t> SimplePoints(int* hasCorner, int* oneSegment);
    // Writes the builder's type (a refusal raises "SetType failed" with its status).
    void WriteType(int type);
    // The type block shows the type.
    void ShowType(int type);
};

} // namespace Velt::RoutingUI
