// The subdivide-segment builder: splits one routing segment of its part by new control points.
// Its subdivision type ("type", the dialog's type choice: 0 one point, 1 equal segments, 2 pieces
// of an arc length) says where they go:
// - 0: at the subdivide point (its on-path dimension builder "m_subdividePoint", a length along the
//   segment);
// - 1: dividing the stretch between the start and end percentages ("subdivideStartPercentage",
//   "subdivideEndPercentage", of the segment's length) into "subdivideNumSegments" pieces of equal
//   length ("equalSegmentsOption" 0) or equal parameter (1; the same on a line), a point at each
//   end of the stretch that lies inside the segment;
// - 2: pieces of the arc length (the on-path dimension builder "m_subdivideArcLength") from the
//   start percentage on, at most "subdivideNumSegments" of them, none beyond the end percentage,
//   with a point at the end of the stretch too.
// While "reverseSubdividePoint" is set, every value measures from the segment's end. The segment
// selection is bound to the block "m_segment" (UI::FW::ISelectionBinding); the spline settings
// come through "Routing.SubdivideSegmentBuilder" (they matter only to a spline, which this host
// does not subdivide). Made by the route manager (CreateSubdivideSegmentBuilder), committed
// through "Builder".
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/OverstockBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

class SubdivideSegmentBuilder : public JAX_BUILDER,
                                public UI::FW::ISubBuilders,
                                public UI::FW::ISelectionBinding,
                                public UI::FW::IBoundValues {
public:
    enum Type { AtPoint = 0, EqualSegments = 1, ArcLengthSegments = 2 };

    // The segment selection.
    class SegmentSelection {
    public:
        // The segment the bound block holds; before a block is bound, the segment the builder was
        // made with; null when none.
        tag_t GetValue() const;

    private:
        friend class SubdivideSegmentBuilder;
        explicit SegmentSelection(const SubdivideSegmentBuilder& builder) : m_builder(&builder) {}
        const SubdivideSegmentBuilder* m_builder;
    };

    // A builder of the part for the segment (null: none yet) picked at the point. Its on-path
    // dimension builders measure along that segment; the start is at 0 %, the end at 100 %, the
    // arc length 1, the number of pieces 2; its type is the one last set on such a builder.
    SubdivideSegmentBuilder(tag_t part, tag_t segment, const Math::Point3& pickPoint);
    ~SubdivideSegmentBuilder() override;
    const char* BuilderClassName() const override { return "SubdivideSegmentBuilder"; }
    tag_t GetPart() const { return m_part; }
    const Math::Point3& GetPickPoint() const { return m_pickPoint; }

    SegmentSelection* GetSegment();
    int GetSubdivideType() const;
    // The length of the segment held (0 without one).
    double GetSegmentLength() const;
    // The length of the stretch between the start and end percentages: what pieces of an arc
    // length may cover (0 without a segment).
    double GetAvailableLength() const;
    bool GetReverseDirection() const;
    OnPathDimBuilder* GetSubdividePoint() const;
    OnPathDimBuilder* GetArcLength() const;
    double GetStartPercentage() const { return m_startPercentage; }
    double GetEndPercentage() const { return m_endPercentage; }
    int GetNumberOfSegments() const { return m_numberOfSegments; }
    int GetEqualSegmentsOption() const { return m_equalSegmentsOption; }
    bool GetCreateTangency() const { return m_createTangency; }
    bool GetAddPoints() const { return m_addPoints; }
    bool GetAddFixConstraint() const { return m_addFixConstraint; }
    void SetSplineSettings(bool createTangency, bool addPoints, bool addFixConstraint);
    // Where the new control points would go, as lengths from the segment's start, ascending: those
    // strictly inside the segment, each once.
    std::vector<double> SubdivisionLengths() const;

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    void BindSelection(UICOMP_selection* block) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    // ROUTE_ERR_NO_SEGMENT_TO_SUBDIVIDE without a segment; ROUTE_ERR_SUBDIVISION_OUTSIDE_SEGMENT when
    // the values place no new control point inside it.
    int Validate() const override;

protected:
    // New control points at SubdivisionLengths, the segment replaced by line segments through them
    // from its start to its end (recorded for undo); the first new control point is the result.
    // Refused, changing nothing: what Validate refuses, and a segment that is no line or carries
    // stock (ROUTE_ERR_SEGMENT_NOT_SUBDIVIDABLE).
    int DoCommit(tag_t* result) override;

private:
    tag_t Segment() const;

    tag_t m_part;
    tag_t m_initialSegment;
    Math::Point3 m_pickPoint;
    int m_type;
    SegmentSelection m_selection{*this};
    tag_t m_bound = NULL_TAG;
    tag_t m_point = NULL_TAG;
    tag_t m_arcLength = NULL_TAG;
    double m_startPercentage = 0.0;
    double m_endPercentage = 100.0;
    int m_numberOfSegments = 2;
    int m_equalSegmentsOption = 0;
    bool m_reverse = false;
    bool m_createTangency = false;
    bool m_addPoints = false;
    bool m_addFixConstraint = false;
};

// "Routing.SubdivideSegmentBuilder".
class SubdivideSegmentBuilderInterface : public JAM::JournalledInterface {
public:
    SubdivideSegmentBuilderInterface() : JAM::JournalledInterface("Routing.SubdivideSegmentBuilder") {}
    // The spline settings, in this order; 1 for a null builder.
    int SetSplineSettings(SubdivideSegmentBuilder* builder, bool createTangency, bool addPoints,
                          bool addFixConstraint);
};

} // namespace Velt::Routing

extern "C" {
// Whether the object is a segment the host can subdivide: 0, else a non-zero code (Geom::
// BadObjectCode for an object that is no segment, ROUTE_ERR_SEGMENT_NOT_SUBDIVIDABLE for a
// piggy-back segment riding on another or a fold segment). The null tag names no segment to refuse:
// 0.
int ROUTE_validate_subseg_segment(tag_t object);
// The share of the segment's length (0 to 1) from its start to the point at the normalised curve
// parameter (0 at the start, 1 at the end; clamped). 0 for an object that is no segment.
double RSS_convert_param_to_percent(tag_t segment, double normalizedParameter);
}
