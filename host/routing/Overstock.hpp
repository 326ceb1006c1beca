// Overstock laid over segments: the overstock (a stock of kind Overstock that covers other
// stocks), the segment set that says where along its path it lies, the scalars the segment set
// keeps its values in, and the host's queries on them. Overstock is made by committing a
// Routing::OverstockBuilder (OverstockBuilder.hpp) or by the test-control API.
//
// Every query below that answers a status answers non-zero for a tag of the wrong kind and leaves
// its outputs as they were; arrays are SM_alloc'ed for the caller to free, null when empty.
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "library/Characteristics.hpp"
#include "routing/Route.hpp"

#include <string>
#include <vector>

namespace Velt::host {
struct OverstockAccess;
} // namespace Velt::host

namespace Velt::Routing {

// A value the segment set keeps with its dimensionality: 1 a length, 0 a ratio (a percentage of
// the path length for an offset).
class Scalar : public OM::TaggedObject {
public:
    Scalar(double value, int dimensionality) : m_value(value), m_dimensionality(dimensionality) {}
    double Value() const { return m_value; }
    int Dimensionality() const { return m_dimensionality; }

private:
    double m_value;
    int m_dimensionality;
};

// A cross section as a model object: a stock's own section, or a section of its stock data
// drawn for one display style (1 Simple Solid, 2 Detailed Solid; 0 a centerline drawing), outlined
// by its curves in loop order. Its cover flag tells whether overstock may lie on it.
class CrossSectionObject : public OM::TaggedObject {
public:
    CrossSectionObject(const ROUTE_cross_section& section, bool cover, int style = 1,
                       std::vector<tag_t> curves = {})
        : m_section(section), m_cover(cover), m_style(style), m_curves(std::move(curves)) {}
    const ROUTE_cross_section& Section() const { return m_section; }
    bool CoverFlag() const { return m_cover; }
    int Style() const { return m_style; }
    const std::vector<tag_t>& Curves() const { return m_curves; }

private:
    ROUTE_cross_section m_section;
    bool m_cover;
    int m_style;
    std::vector<tag_t> m_curves;
};

} // namespace Velt::Routing

// Where an overstock lies along the segments it was laid on. Method (0 entire segments, 1
// interval, 2 point to point, 3 point and length), offsets measured from the set's start control
// point, interval values, the defining points and the defining direction (1 start, 2 middle, 3
// end) as the builder committed them.
class ROUTE_segment_set : public Velt::OM::TaggedObject {
public:
    ROUTE_segment_set() = default;
    const std::vector<tag_t>& Segments() const { return m_segments; }
    tag_t Start() const { return m_start; }
    int Method() const { return m_method; }
    // Scalars (Velt::Routing::Scalar), null when the set has none.
    tag_t StartOffset() const { return m_startOffset; }
    tag_t EndOffset() const { return m_endOffset; }
    double PieceLength() const { return m_pieceLength; }
    double Gap() const { return m_gap; }
    double NumberOfPieces() const { return m_numberOfPieces; }
    int DefiningDirection() const { return m_definingDirection; }
    const tag_t* DefiningPoints() const { return m_definingPoints; }
    // The overstocks laid along this set, in the order made.
    const std::vector<tag_t>& Overstocks() const { return m_overstocks; }

private:
    friend struct Velt::host::OverstockAccess;
    std::vector<tag_t> m_segments;
    tag_t m_start = NULL_TAG;
    int m_method = 0;
    tag_t m_startOffset = NULL_TAG, m_endOffset = NULL_TAG;
    double m_pieceLength = 0, m_gap = 0, m_numberOfPieces = 0;
    int m_definingDirection = 0;
    tag_t m_definingPoints[2] = {NULL_TAG, NULL_TAG};
    std::vector<tag_t> m_overstocks;
};

// An overstock: a stock of kind Overstock laid along a segment set, over the stocks it covers.
// Wrapping: application type 0 spot, 1 overlap spiral, 2 striped spiral, with its number of
// wraps, overlap and gap distance (scalars, null when not given).
class ROUTE_overstock : public ROUTE_stock {
public:
    ROUTE_overstock(tag_t part, const ROUTE_cross_section& section)
        : ROUTE_stock(part, section, Velt::Routing::StockKind::Overstock) {}
    tag_t SegmentSet() const { return m_segmentSet; }
    const std::vector<tag_t>& CoveredStocks() const { return m_covered; }
    int ApplicationType() const { return m_applicationType; }
    // The overstock's own flag; its cover property is its negation.
    bool NoCoverFlag() const { return m_noCover; }
    // A temporary overstock exists only while a command asks what a builder would make; the end
    // check reports one left in the model.
    bool IsTemporary() const { return m_temporary; }
    // The overstock a temporary one stands in for: the one its builder edits; null otherwise.
    tag_t StandsFor() const { return m_standsFor; }

private:
    friend struct Velt::host::OverstockAccess;
    tag_t m_segmentSet = NULL_TAG;
    std::vector<tag_t> m_covered;
    int m_applicationType = 1;
    tag_t m_wraps = NULL_TAG, m_overlap = NULL_TAG, m_gapDistance = NULL_TAG;
    bool m_noCover = false;
    bool m_temporary = false;
    tag_t m_standsFor = NULL_TAG;
};

namespace Velt::Routing {

// An anchor of a stock data: a named point of the section the stock is placed by. Its name is the
// object's user name (OM::UserObjectName).
class StockAnchor : public OM::TaggedObject {
public:
    explicit StockAnchor(tag_t stockData) : m_stockData(stockData) {}
    tag_t StockData() const { return m_stockData; }

private:
    tag_t m_stockData;
};

namespace CommonStockUtils {
// The stock's name as the stock browser lists it: the name a user gave it (SetStockName), else
// the part name of its stock data, else "<kind> <size>" ("Stock 10", "Overstock 12 x 4"); for a
// fitting overstock its "PART_NAME", else "Fitting Overstock"; empty for another tag.
UString AskStockName(tag_t stock);
// The same name for the host's own use: a failure scripted for the library's call is not used up.
UString StockName(tag_t stock);
} // namespace CommonStockUtils

// The parameters of a segment as the host's path code reads them: its end control points and
// what it rides on. A piggy-back segment follows a curve (another segment or a wireframe curve);
// others follow none. They are the segment's smart-object parameters (SO_ask_parms).
class SegmentParms : public Geom::SmartObjectParms {
public:
    explicit SegmentParms(tag_t segment) : m_segment(segment) {}
    // The curve the segment follows, null for none or another tag.
    static tag_t GetFollowCurve(tag_t segment);
    // The control point at end 0 (start) or 1; null for another end, or once the segment is gone.
    tag_t GetEndRCP(int end) const;
    // Harness segments (Cableways.hpp): the fill percentage the segment specifies (the greatest
    // share of its cross-section the cables through it may fill), the share they fill now, and
    // whether new cables may still be routed through it. A segment without harness data
    // specifies 100, is filled 0 and allows new cables.
    double GetSpecifiedFillPercentage() const;
    double GetCurrentFillPercentage() const;
    bool GetAllowNewCables() const;

private:
    tag_t m_segment;
};

// The parameters of the segment (the host keeps them with it); null for a tag that is no segment.
const SegmentParms* GetSegmentParms(tag_t segment);

// ROUTE_is_stock_non_circular_overstock without its script, for the host's own use.
bool IsNonCircularOverstock(tag_t stock);

} // namespace Velt::Routing

extern "C" {
// Stock parts. The characteristics describe a library part.
// Whether the part is an overstock part (its "STOCK_TYPE" is "OVERSTOCK"); false for an empty map.
bool ROUTE_IsStockPartOverstock(const Velt::Routing::CharxMap* charx);
// Host overstock part type, from "OVERSTOCK_TYPE": 0 plain, 1 wrapped, 2 sleeve, 3 profiled,
// -1 when not an overstock part.
int ROUTE_AskOverstockPartType(const Velt::Routing::CharxMap* charx);
// The part's "WIDTH" as text (SM_alloc'ed, caller frees), null when it has none.
char* ROUTE_FindOverstockWidth(const Velt::Routing::CharxMap* charx);
// The stock data that agree with the characteristics, null when none or several do (unlike
// ROUTE_FindStockData it raises nothing), and into *crossSection (when given) their cross section
// drawn for the style: null for style 0 (Centerline needs none) or when none is drawn for it.
// anchorName names the anchor the section is placed by ("" none); the stand-in's sections do not
// depend on it.
tag_t ROUTE_RetrieveStockData(const Velt::Routing::CharxMap* charx, const char* anchorName, int style,
                              tag_t* crossSection);
// The anchors of a stock data in their order (array SM_alloc'ed, caller frees).
int ES_ROUTE_ask_stock_data_anchors(tag_t stockData, int* count, tag_t** anchors);
// The anchor name the stock preferences prefer (SM_alloc'ed text, caller frees; "" when none).
int ROUTE_ask_prefs_stock_anchor(char** name);

// Stocks.
bool ROUTE_is_stock_overstock(tag_t stock);
// Folded stock: stock laid on fold segments (flattened harness stock).
bool ROUTE_IsFoldedStock(tag_t stock);
bool ROUTE_is_fold_segment(tag_t segment);
bool ROUTE_is_segment_piggy_back(tag_t segment);
// The stock's own cross-section object, null when the stock takes its sections from its stock data.
tag_t ROUTE_stock_ask_cross_section(tag_t stock);
// The stock data a stock was laid from (null when none).
tag_t ROUTE_stock_ask_stock_data(tag_t stock);
// The cross-section objects of a stock data (SM_alloc'ed, caller frees); the two calls answer
// alike.
int ROUTE_stock_data_ask_cross_sections(tag_t stockData, int* count, tag_t** sections);
int ES_ROUTE_ask_stock_data_cross(tag_t stockData, int* count, tag_t** sections);
// A cross-section object's cover flag; non-zero for another tag.
int ROUTE_cross_section_ask_cover_flag(tag_t section, bool* flag);
// Orientation of a laid stock (an overstock or any stock): flipped, profile at path end (0/1),
// rotation in radians, anchor (null when none). Its display style: routing/StockDisplay.hpp.
bool ROUTE_stock_ask_stock_flip(tag_t stock);
int ROUTE_stock_ask_stock_profile_flag(tag_t stock);
double ROUTE_stock_ask_stock_rotation(tag_t stock);
tag_t ROUTE_stock_ask_stock_anchor(tag_t stock);
// The text the listing shows for an object's level in the route ("Work Part", "Component
// <name>"); SM_alloc'ed, caller frees; null for a null tag.
char* ROUTE_ask_object_tile(tag_t object);

// Overstocks.
// Whether the stock is an overstock whose cross section is not circular (a tape, a profile): such
// overstock is drawn from its own section in every style.
bool ROUTE_is_stock_non_circular_overstock(tag_t stock);
tag_t ROUTE_ask_overstock_segment_set(tag_t overstock);
int ROUTE_ask_overstock_covered_stocks(tag_t overstock, int* count, tag_t** stocks);
// Host value 0 spot, 1 overlap spiral, 2 striped spiral; -1 for another tag.
int ROUTE_ask_overstock_application_type(tag_t overstock);
// Scalars of the wrapping values, null when the overstock has none.
tag_t ROUTE_ask_overstock_number_of_wraps(tag_t overstock);
tag_t ROUTE_ask_overstock_overlap(tag_t overstock);
tag_t ROUTE_ask_overstock_gap_distance(tag_t overstock);
// The overstock's cover flag (see ROUTE_overstock::NoCoverFlag); false for another tag.
bool ROUTE_ask_overstock_no_cover_flag(tag_t overstock);
// The stocks an overstock laid along the segment set's segments may cover: every stock on those
// segments that is not itself an overstock, plus the overstocks laid on the same segments before
// it, in segment order, each once; never the overstock itself nor those laid with it along its
// segment set. For a segment set, an overstock or a temporary overstock (one made while its
// builder edits an overstock stands in the edited one's place).
int ROUTE_overstock_find_coverable_stocks(tag_t segmentSetOrOverstock, int* count, tag_t** stocks);
// Whether the stock covers one of the overstocks (it is an overstock that lists one of them among
// its covered stocks, directly or through the overstocks it covers).
bool ROUTE_overstock_covers_overstock(tag_t stock, int count, const tag_t* overstocks);

// Segment sets.
int ROUTE_ask_segment_set_segments(tag_t segmentSet, int* count, tag_t** segments);
int ROUTE_ask_segment_set_overstock(tag_t segmentSet, int* count, tag_t** overstocks);
tag_t ROUTE_ask_segment_set_start(tag_t segmentSet);
tag_t ROUTE_ask_segment_set_start_offset_exp(tag_t segmentSet);
tag_t ROUTE_ask_segment_set_end_offset_exp(tag_t segmentSet);
double ROUTE_ask_segment_set_piece_length_value(tag_t segmentSet);
double ROUTE_ask_segment_set_gap_value(tag_t segmentSet);
double ROUTE_ask_segment_set_number_of_pieces_value(tag_t segmentSet);
int ROUTE_ask_segment_set_definition_method(tag_t segmentSet);
int ROUTE_ask_segment_set_defining_direction(tag_t segmentSet);
// The two defining points (either may be null).
int ROUTE_ask_segment_set_defining_points(tag_t segmentSet, tag_t points[2]);

// Scalars (Velt::Routing::Scalar).
int SCALAR_ask_dimensionality(tag_t scalar, int* dimensionality);
// The scalar's value; raises for another tag.
double ROUTE_convert_scalar_to_double(tag_t scalar);
// The scalar as a length along a path of that length: a length as it is, a ratio as a percentage
// of the length; 0 for a null scalar (no offset kept).
double ROUTE_convert_scalar_as_length(tag_t scalar, double length);
}
