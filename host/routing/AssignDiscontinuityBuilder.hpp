// The assign-discontinuity builder: makes discontinuities (MultiSegmentCorner, routing/Corners.hpp)
// at route control points. Of type Simple (0) each control point its simple-point collector
// holds, where exactly two segments meet, gets one between its two segments; of type Complex (1)
// its complex point, where three or more segments meet, gets one for each pair of its segment-pair
// list. Made by the route manager (CreateAssignDiscontinuityBuilder) for the work part and an
// object: a control point given starts in the simple-point collector. Committed through "Builder"
// (the dialog's framework apply).
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_simplePoint" from its
// simple-point collector, every other block from the builder itself; the selection block
// "m_complexPoint" binds to it (UI::FW::ISelectionBinding) and its complex point is what that
// block holds. Its type is no bound value: whoever changes the type writes it (SetType).
//
// Its segment pairs are Routing::SegmentPairBuilder objects that its journalled interface
// "Routing.AssignDiscontinuityBuilder" makes in it (CreateSegmentPairBuilder). A pair builder
// belongs to no object: the block it is attached to takes it along when it goes (a list deleting
// its rows' builders), and the assign builder deletes those still there when it goes itself.
// The segment-pair list (GetSegPairList) holds the pair builders made and still there, in the
// order made; a list block binds to it under "segPairList" (its value: the number of pairs).
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

// One pair of segments of a complex discontinuity: the segments the selection block bound to it
// holds (UI::FW::ISelectionBinding), in the order selected. Committing it changes nothing.
class SegmentPairBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding {
public:
    SegmentPairBuilder();
    const char* BuilderClassName() const override { return "SegmentPairBuilder"; }
    // The segments of the pair; empty before a block is bound.
    std::vector<tag_t> GetSegments() const;
    // The same as an SM_alloc array the caller frees (null when none).
    void GetSegments(int* count, tag_t** segments) const;
    void BindSelection(UICOMP_selection* block) override;

private:
    tag_t m_block = NULL_TAG;
};

class AssignDiscontinuityBuilder;

// The segment pairs of an assign-discontinuity builder.
class SegmentPairList : public UI::FW::IBoundValues {
public:
    int GetNumberOfPairs() const;
    // The pair builders in the order made; null outside them.
    SegmentPairBuilder* GetPair(int index) const;
    std::vector<tag_t> Pairs() const;
    // "segPairList": the number of pairs; the list writes nothing back.
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

private:
    friend class AssignDiscontinuityBuilder;
    std::vector<tag_t> m_made;
};

class AssignDiscontinuityBuilder : public JAX_BUILDER,
                                   public UI::FW::ISubBuilders,
                                   public UI::FW::ISelectionBinding {
public:
    static constexpr int SimpleType = 0;
    static constexpr int ComplexType = 1;

    // The complex point: what the bound selection block holds (its last object's prototype);
    // before a block is bound, what SetValue gave. SetValue makes the block hold that one point
    // (none for null).
    class ComplexPointSelection {
    public:
        tag_t GetValue() const;
        void SetValue(tag_t controlPoint);

    private:
        friend class AssignDiscontinuityBuilder;
        explicit ComplexPointSelection(AssignDiscontinuityBuilder& builder) : m_builder(&builder) {}
        AssignDiscontinuityBuilder* m_builder;
    };

    // A builder of the part of type Simple; a control point given starts in its collector.
    AssignDiscontinuityBuilder(tag_t part, tag_t object);
    ~AssignDiscontinuityBuilder() override;
    const char* BuilderClassName() const override { return "AssignDiscontinuityBuilder"; }
    tag_t Part() const { return m_part; }

    // Each null only when scripted empty.
    RouteObjectCollectorBuilder* GetSimplePoint() const;
    ComplexPointSelection* GetComplexPoint();
    SegmentPairList* GetSegPairList();
    int GetType() const;
    // Simple (0) or Complex (1); another value is refused (1, nothing written).
    int SetType(int type);

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    void BindSelection(UICOMP_selection* block) override;

    // --- Operation of "Routing.AssignDiscontinuityBuilder" -----------------------------------
    // A new segment-pair builder in the segment-pair list; its tag into *pair (a null output
    // answers 1, nothing made).
    int CreateSegmentPairBuilder(tag_t* pair);

protected:
    // Checks everything before making anything; a refusal changes nothing. Simple: at least one
    // point (ROUTE_ERR_DISCONTINUITY_NO_POINT), each a control point where exactly two segments
    // meet (ROUTE_ERR_DISCONTINUITY_NOT_TWO_SEGMENTS) that carries no bend or miter
    // (ROUTE_ERR_DISCONTINUITY_ON_CORNER). Complex: a complex point (ROUTE_ERR_DISCONTINUITY_NO_POINT)
    // where three or more segments meet (ROUTE_ERR_DISCONTINUITY_NOT_COMPLEX), each pair two
    // different segments ending there (ROUTE_ERR_DISCONTINUITY_PAIR_NOT_AT_POINT). Then makes each
    // discontinuity the point does not carry yet (between the same two segments, in either order),
    // once; the existing ones stay. Answers the last one made (null when none was).
    int DoCommit(tag_t* result) override;

private:
    friend class ComplexPointSelection;
    tag_t ComplexPoint() const;

    tag_t m_part;
    int m_type = SimpleType;
    tag_t m_simplePoint = NULL_TAG;
    tag_t m_complexBlock = NULL_TAG;
    tag_t m_complexValue = NULL_TAG;
    ComplexPointSelection m_complexSelection{*this};
    SegmentPairList m_pairs;
};

// "Routing.AssignDiscontinuityBuilder"; a null builder answers 1.
class AssignDiscontinuityBuilderInterface : public JAM::JournalledInterface {
public:
    AssignDiscontinuityBuilderInterface() : JAM::JournalledInterface("Routing.AssignDiscontinuityBuilder") {}
    int CreateSegmentPairBuilder(AssignDiscontinuityBuilder* builder, tag_t* pair);
};

} // namespace Velt::Routing
