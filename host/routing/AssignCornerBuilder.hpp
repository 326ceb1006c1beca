// The assign-corner builder: gives route control points (and, for U-bends, segments) a corner of
// the type its corner-type builder holds: none, a miter, a bend, an S-bend or S-elbow between two
// control points, a U-bend, a U-elbow, a cope of the stocks meeting at a control point, or a
// mitered bend. Made by the route manager (CreateAssignCornerBuilder), applied through "Builder"
// (the dialog's framework apply), told the S-bend solution and the cope stocks through its
// journalled interface "Routing.AssignCornerBuilder".
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_routeAssignCornerRouteSelection"
// from its route collector, "m_uBendSelection" from its U-bend collector, the two control-point
// selections "m_routeAssignCornerStartObject" and "m_routeAssignCornerEndObject" from collectors
// of their own, "m_selectCopeStock" from its cope-stock picks, "m_routeAssignCornerCornerBlock"
// from its corner-type builder, every other block from the builder itself.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/CopeStocks.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Velt::Routing {

class CornerTypeBuilder;

// What an S-bend search keeps: the geometry of the two segment lines and the solutions found,
// each an S-bend type (1 to 5), a solution curve and whether it was found from the second control
// point to the first. The element setters take an index up to the length (which appends) and
// raise the object model's index error beyond it, as the element getters do at and beyond it.
class BendCornerData {
public:
    double GetRouteBendCornerDataLineDistance() const { return m_lineDistance; }
    void SetRouteBendCornerDataLineDistance(double d) { m_lineDistance = d; }
    double GetRouteBendCornerDataLineWidth() const { return m_lineWidth; }
    void SetRouteBendCornerDataLineWidth(double w) { m_lineWidth = w; }
    bool GetRouteBendCornerSegmentsParallel() const { return m_parallel; }
    void SetRouteBendCornerSegmentsParallel(bool parallel) { m_parallel = parallel; }
    int GetRouteBendCornerDataNumSolutions() const { return m_solutions; }
    void SetRouteBendCornerDataNumSolutions(int count) { m_solutions = count; }

    int GetRouteBendCornerDataTypeOfBendLength() const { return static_cast<int>(m_types.size()); }
    void SetRouteBendCornerDataTypeOfBendLength(int length);
    int GetRouteBendCornerDataTypeOfBend(int index) const;
    void SetRouteBendCornerDataTypeOfBend(int index, int type);

    int GetRouteBendCornerDataBendCurveLength() const { return static_cast<int>(m_curves.size()); }
    void SetRouteBendCornerDataBendCurveLength(int length);
    tag_t GetRouteBendCornerDataBendCurve(int index) const;
    void SetRouteBendCornerDataBendCurve(int index, tag_t curve);

    int GetRouteBendCornerDataReverseOrderLength() const { return static_cast<int>(m_reverse.size()); }
    void SetRouteBendCornerDataReverseOrderLength(int length);
    bool GetRouteBendCornerDataReverseOrder(int index) const;
    void SetRouteBendCornerDataReverseOrder(int index, bool reverse);

private:
    friend class AssignCornerBuilder;
    double m_lineDistance = 0.0;
    double m_lineWidth = 0.0;
    bool m_parallel = false;
    int m_solutions = 0;
    std::vector<int> m_types;
    std::vector<tag_t> m_curves;
    std::vector<bool> m_reverse;
};

// The object that carries the user attributes a new corner takes over (GetAttributeHolder).
class CornerAttributeHolder : public OM::TaggedObject {};

class AssignCornerBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders {
public:
    // The corner types and bend methods, as the corner-type builder holds them.
    enum CornerType { None = 0, Miter, Bend, SBend, SElbow, UBend, UElbow, Cope, MiteredBend };
    enum BendMethod { Radius = 0, Ratio, BendTable };
    // Reasons IsSBendTypeFeasible gives: the radius is too small or too large for the type.
    enum SBendReason { FeasibleType = 0, RadiusTooSmall = 1, RadiusTooLarge = 2, WrongLineLayout = 3 };

    // A builder of the part with empty selections and a corner-type builder of its own.
    explicit AssignCornerBuilder(tag_t part);
    ~AssignCornerBuilder() override;
    const char* BuilderClassName() const override { return "AssignCornerBuilder"; }

    tag_t Part() const { return m_part; }
    RouteObjectCollectorBuilder* GetRouteSelection() const;
    RouteObjectCollectorBuilder* GetUBendSelection() const;
    // The two control points of an S-bend, S-elbow or U-elbow: what the two plain selections hold.
    RouteObjectCollectorBuilder* GetStartObject() const;
    RouteObjectCollectorBuilder* GetEndObject() const;
    // The cope-stock picks: the objects the stock selection block lists.
    RouteObjectCollectorBuilder* GetSelectCopeStock() const;
    CornerTypeBuilder* GetRouteAssignCornerCornerBlock() const;
    BendCornerData* GetRouteAssignCornerBendCornerData() { return &m_bendData; }
    tag_t GetAttributeHolder() const { return m_attributeHolder; }

    // The corner type and bend method of the corner-type builder (None and Radius without one).
    int GetCornerType() const;
    int GetBendMethod() const;
    // The chosen bend radius table's name ("" when none).
    std::string GetBendTableName() const;

    std::vector<tag_t> GetRouteSelectionObjects() const;
    std::vector<tag_t> GetUBendSelectionObjects() const;
    // The control points and segments the objects (route selection objects as read) stand for, each
    // once in their order: a control point or segment itself, a stock
    // (or a body of one) its segments; a corner stands for its control point, an S-bend or U-bend
    // for its segment. Other objects stand for nothing.
    std::vector<tag_t> ExpandRouteSelection(const std::vector<tag_t>& objects) const;

    // Called once when the dialog starts: no segment edited, no solution, no stock listed.
    void Initialize();
    // Deletes the S-bend solution curves and empties the solutions.
    void DiscardBendSolutions();

    // The segment whose S-bend is edited (null: none).
    void SetRouteAssignCornerSegmentTag(tag_t segment) { m_segment = segment; }
    tag_t GetRouteAssignCornerSegmentTag() const { return m_segment; }
    // The segment a picked object stands for: a segment of the model (an occurrence's prototype
    // in the work part), else null.
    tag_t AskSegmentOfObject(tag_t object) const;

    // The S-elbow radius: the "BEND_RADIUS" of the elbow part's characteristics the corner-type
    // builder was handed (0 without one).
    double AskSElbowRadius() const;
    // Turns a ratio into the radius of a bend at the control point: the ratio times the diameter
    // of the stock on the control point's first line segment (0 without a circular stock).
    void AskRadiusFromRatio(tag_t controlPoint, double* value) const;
    // Whether S-bend type k (1 to 5) can join two lines d apart with w along the second line to
    // the common perpendicular, at radius r; when not, *reason tells why (see SBendReason).
    // Types 1 (two arcs) and 2 (two arcs with a line between, which the linear toggle asks for)
    // join parallel lines; types 3, 4 and 5 join perpendicular ones (3 and 5 with a line between).
    bool IsSBendTypeFeasible(int k, double r, bool linear, bool parallel, double d, double w,
                             int* reason) const;
    // The point of a control point and the direction into it along its line segment (from the
    // segment's other end); non-zero for a control point without a line segment.
    int AskControlPointFrame(tag_t controlPoint, Math::Point3* point, Math::Vector3* direction) const;

    // The S-bend solution the dialog chose (through "Routing.AssignCornerBuilder").
    int GetChosenSolution() const { return m_chosenSolution; }

    // The cope stocks, in the order the cope takes them (routing/CopeStocks.hpp).
    void SetStockTagListLength(int length);
    // An index within the length; outside it the object model's index error.
    void SetStockTagList(int index, tag_t stock);
    const std::vector<tag_t>& GetStockTagList() const { return m_stockTags.Entries(); }
    // The stocks that meet at the control point, ascending by tag.
    std::set<tag_t> AskStocksAtControlPoint(tag_t controlPoint) const;
    // The labels of the stocks at the one control point of the route selection (empty unless it
    // holds exactly one), each naming its stock.
    CopeLabelMap AskStockLabelMap() const;
    // The name a cope's messages give the stock.
    UString AskStockName(tag_t stock) const;

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;

protected:
    // Makes the corner of the corner-type builder's type, recorded for undo: at each control point
    // the route selection stands for (None takes their corners away, and the U-bends of its
    // segments), a cope of the stock list at its one control point (a cope there already takes
    // the list's order), the chosen S-bend solution's curve as the S-bend's segment between its two
    // control points, U-bends on the U-bend selection's lines, bends at a U-elbow's two control
    // points. A bend takes over the attribute holder's user attributes. Refuses, changing nothing,
    // with ROUTE_ERR_NO_CORNER_POINT, ROUTE_ERR_COPE_NEEDS_TWO_STOCKS or ROUTE_ERR_NO_SBEND_SOLUTION.
    int DoCommit(tag_t* result) override;

private:
    friend class AssignCornerBuilderInterface;
    // What the corner-type builder holds.
    struct CornerValues {
        int type = None;
        int method = Radius;
        double radius = 0.0;
        double ratio = 0.0;
        int miters = 1;
        std::string bendTable;
    };
    CornerValues AskCornerValues() const;
    // The two control points a solution curve joins, in the curve's direction; non-zero when a
    // curve end is at no control point.
    int SolutionEnds(tag_t curve, tag_t ends[2]) const;
    tag_t m_part;
    tag_t m_routeSelection = NULL_TAG;
    tag_t m_uBendSelection = NULL_TAG;
    tag_t m_copeStockPicks = NULL_TAG;
    tag_t m_startObject = NULL_TAG;
    tag_t m_endObject = NULL_TAG;
    tag_t m_cornerType = NULL_TAG;
    tag_t m_attributeHolder = NULL_TAG;
    tag_t m_segment = NULL_TAG;
    BendCornerData m_bendData;
    int m_chosenSolution = 0;
    CopeStockList m_stockTags;
};

class AssignCornerBuilderInterface : public JAM::JournalledInterface {
public:
    AssignCornerBuilderInterface() : JAM::JournalledInterface("Routing.AssignCornerBuilder") {}
    // Each takes the builder first; a null builder answers 1 and changes nothing.
    // The S-bend solution a commit makes: its index among the builder's solutions.
    int CommitSolutionChoice(AssignCornerBuilder* builder, int solution);
    // The cope stocks in order (count 0: none); a null array with a non-zero count answers 1.
    int SetCopeStocks(AssignCornerBuilder* builder, int count, const tag_t* stocks);
};

} // namespace Velt::Routing
