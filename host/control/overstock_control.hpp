// Test control of overstock: overstock parts with their anchors and preferred anchor, overstocks
// laid on segments with their segment sets, the cover property of stocks and sections, piggy-back
// segments, the overstock builders made, temporary overstocks, and the user's ticks in an easy
// tree list. Folded stock is stock on fold segments (Model::setFold).
#pragma once

#include "library/Characteristics.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"
#include "ui/EasyTreeList.hpp"

#include <string>
#include <vector>

namespace hostsim {

// An overstock part as the part library describes it.
struct OverstockPart {
    std::string partName = "OVERSTOCK_TAPE";
    int type = 1;          // OVERSTOCK_TYPE: 0 plain, 1 wrapped, 2 sleeve, 3 profiled
    double width = 4.0;    // WIDTH, what a spot wrap takes as its length
    double minWidth = 2.0; // MIN_WIDTH, W
    double thickness = 0.5;
    // Anchor names in order; "" makes an unnamed anchor.
    std::vector<std::string> anchors;
};

// Where an overstock laid by the test lies and how it is wrapped.
struct OverstockLay {
    int method = 0;           // definition method 0-3
    tag_t start = NULL_TAG;   // the segment set's start control point (null: the path's source)
    double startOffset = 0.0; // as a length, or a percentage when offsetsArePercent
    double endOffset = 0.0;
    bool offsetsArePercent = false;
    double pieceLength = 0.0;
    double gap = 0.0;
    double numberOfPieces = 1.0;
    int definingDirection = 1; // 1 start, 2 middle, 3 end
    tag_t definingPoints[2] = {NULL_TAG, NULL_TAG};
    int applicationType = 1; // 0 spot, 1 overlap spiral, 2 striped spiral
    // The wrapping values the overstock keeps; a negative one is not kept.
    double numberOfWraps = -1, overlap = -1, gapDistance = -1;
    bool flip = false;
    int profileFlag = 0;
    double rotation = 0.0; // radians
    tag_t anchor = NULL_TAG;
    std::vector<tag_t> covered;
    bool noCoverFlag = false;
};

class Overstock {
public:
    // The characteristics of an overstock part (STOCK_TYPE "OVERSTOCK", PART_NAME, OVERSTOCK_TYPE,
    // WIDTH, MIN_WIDTH, THICKNESS); and stock data for them, with its anchors, which the
    // dialog's stock block can then choose.
    Velt::Routing::CharxMap characteristics(const OverstockPart& part) const;
    tag_t data(const OverstockPart& part);
    // The anchors of a stock data, in order.
    std::vector<tag_t> anchors(tag_t stockData) const;
    void setPreferredAnchor(const std::string& name);

    // An overstock laid along the segments (one path) with a segment set holding the values.
    tag_t lay(const std::vector<tag_t>& segments, tag_t stockData, const OverstockLay& lay = {});
    tag_t segmentSet(tag_t overstock) const;

    // The cover property: a stock's own cross-section object with its flag; cross sections of a
    // stock data (several: a stock laid from it without its own takes their common flag).
    tag_t setSectionCoverFlag(tag_t stock, bool cover);
    std::vector<tag_t> setStockDataSections(tag_t stockData, const std::vector<bool>& coverFlags);
    // The segment rides on followed (a curve or another segment).
    void setPiggyBack(tag_t segment, tag_t followed);
    // The piggy-back segments the host laid under overstock that are in the model, in tag order.
    std::vector<tag_t> piggyBackSegments() const;

    // The segments a builder's collector holds while no selection block is bound to it (as a
    // preselection would give them), for tests of the builder alone.
    void pick(Velt::Routing::OverstockBuilder* builder, const std::vector<tag_t>& segments) const;
    // The overstock builders made since the host started, oldest first (null once deleted).
    std::vector<Velt::Routing::OverstockBuilder*> builders() const;
    Velt::Routing::OverstockBuilder* lastBuilder() const;
    // Temporary overstocks alive now, and how many were made in all.
    std::vector<tag_t> temporaryOverstocks() const;
    int temporaryOverstocksMade() const;
    // The overstocks in the model (not temporary), in the order made.
    std::vector<tag_t> overstocks() const;

    // Overstock on routing parts: faces of a part qualified to carry it (as Overstock Faces
    // records them), and the fitting overstocks in the model, in the order made.
    void qualifyFaces(tag_t part, const std::vector<tag_t>& faces);
    std::vector<tag_t> qualifiedFaces(tag_t part) const;
    std::vector<tag_t> fittingOverstocks() const;

    // A user's click on the check box of the object's row in the easy tree list; ScriptError when
    // the list has no such row or its tree control (or a block it lies in) is hidden or
    // insensitive.
    void tick(ROUTE_EASYTL_app* list, tag_t object) const;
};

// Back to the just-loaded state (part of Host::reset).
void ResetOverstockFamilies();

} // namespace hostsim
