/*
 * Lays overstock over route segments, keeps its values, and answers queries about stocks,
 * overstocks, segment sets and scalars through C-linkage functions. An overstock and its segment
 * set refer to each other by tag: the set holds the covered segments, offsets and piece layout,
 * while the overstock holds wraps, overlap, gap distance and appearance. Offsets, wraps, overlap
 * and gap distance are separate scalar objects, so replacing or deleting values must also remove
 * the old scalars. Value changes go through OverstockAccess, which records the previous value for
 * undo before writing. Most query functions first ask a scripted-failure hook under their own
 * name, then look the tag up and answer a neutral value or an error code when it has the wrong
 * type.
 */
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/OverstockState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockDisplay.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace Velt::host {

// Built on the first call and shared by later callers, who receive a reference to the one state
// rather than a copy.
OverstockState& overstocks() {
    static OverstockState state;
    return state;
}

// Writes of overstock and segment sets, each recorded for undo.
struct OverstockAccess {
    // The member must be remembered while it still holds its old value; with the two steps
    // swapped, undo would record the new value and restore nothing.
    template <class Owner, class T> static void Write(Owner& owner, T& member, const T& value) {
        RememberMember(owner, member);
        member = value;
    }
    // The start and the two offsets arrive as tags, already resolved by the caller. The fields
    // v.start, v.startOffset and v.endOffset are not read here, because the offsets first have to
    // become scalar objects.
    static void SetValues(ROUTE_segment_set& set, const OverstockValues& v, tag_t start, tag_t startOffset,
                          tag_t endOffset) {
        Write(set, set.m_start, start);
        Write(set, set.m_method, v.method);
        Write(set, set.m_startOffset, startOffset);
        Write(set, set.m_endOffset, endOffset);
        Write(set, set.m_pieceLength, v.pieceLength);
        Write(set, set.m_gap, v.gap);
        Write(set, set.m_numberOfPieces, v.numberOfPieces);
        Write(set, set.m_definingDirection, v.definingDirection);
        // The points form a plain array, which Write cannot assign as a whole, so both old tags
        // are captured by value and restored together. The restoring step works on the object
        // handed to it, not on a reference captured here.
        RememberObject<ROUTE_segment_set>(
            set, [old0 = set.m_definingPoints[0], old1 = set.m_definingPoints[1]](ROUTE_segment_set& live) {
                live.m_definingPoints[0] = old0;
                live.m_definingPoints[1] = old1;
            });
        set.m_definingPoints[0] = v.definingPoints[0];
        set.m_definingPoints[1] = v.definingPoints[1];
    }
    // This and Overstocks hand out the stored list itself, and changes made through it are not
    // recorded. A caller that edits the list of an existing set has to call RememberMember first,
    // as DeleteOverstockParts does.
    static std::vector<tag_t>& Segments(ROUTE_segment_set& set) { return set.m_segments; }
    static std::vector<tag_t>& Overstocks(ROUTE_segment_set& set) { return set.m_overstocks; }
    static void SetOverstock(ROUTE_overstock& o, const OverstockValues& v, tag_t wraps, tag_t overlap,
                             tag_t gapDistance) {
        Write(o, o.m_covered, v.covered);
        Write(o, o.m_applicationType, v.applicationType);
        Write(o, o.m_wraps, wraps);
        Write(o, o.m_overlap, overlap);
        Write(o, o.m_gapDistance, gapDistance);
        Write(o, o.m_flip, v.flip);
        Write(o, o.m_profileFlag, v.profileFlag);
        Write(o, o.m_rotation, v.rotation);
        Write(o, o.m_anchor, v.anchor);
        Write(o, o.m_noCover, v.noCoverFlag);
    }
    static void SetSegmentSet(ROUTE_overstock& o, tag_t set) { Write(o, o.m_segmentSet, set); }
    static void SetTemporary(ROUTE_overstock& o, bool temporary, tag_t standsFor) {
        o.m_temporary = temporary;
        o.m_standsFor = temporary ? standsFor : NULL_TAG;
    }
    // Gathers the values back from the overstock, its segment set and their scalars. Without a
    // segment set, the fields that come from it keep the defaults of OverstockValues.
    static OverstockValues Read(const ROUTE_overstock& o) {
        OverstockValues v;
        if (const auto* set = dynamic_cast<const ROUTE_segment_set*>(OM::ObjectOfTag(o.m_segmentSet))) {
            v.method = set->m_method;
            v.start = set->m_start;
            auto scalar = [](tag_t tag) {
                return dynamic_cast<const Routing::Scalar*>(OM::ObjectOfTag(tag));
            };
            if (const auto* s = scalar(set->m_startOffset)) {
                v.startOffset = s->Value();
                // Dimensionality 1 marks a length; an offset of another dimensionality is read as
                // a percentage, matching what setSegmentSetValues writes and
                // ROUTE_convert_scalar_as_length computes.
                v.offsetsArePercent = s->Dimensionality() != 1;
            }
            if (const auto* s = scalar(set->m_endOffset))
                v.endOffset = s->Value();
            v.pieceLength = set->m_pieceLength;
            v.gap = set->m_gap;
            v.numberOfPieces = set->m_numberOfPieces;
            v.definingDirection = set->m_definingDirection;
            v.definingPoints[0] = set->m_definingPoints[0];
            v.definingPoints[1] = set->m_definingPoints[1];
        }
        // A missing scalar reads as -1.0, which scalarOrNull turns back into NULL_TAG. Values that
        // are read and then passed to ReviseOverstock therefore stay absent instead of becoming
        // zero.
        auto value = [](tag_t tag) {
            const auto* s = dynamic_cast<const Routing::Scalar*>(OM::ObjectOfTag(tag));
            return s ? s->Value() : -1.0;
        };
        v.applicationType = o.m_applicationType;
        v.numberOfWraps = value(o.m_wraps);
        v.overlap = value(o.m_overlap);
        v.gapDistance = value(o.m_gapDistance);
        v.flip = o.m_flip;
        v.profileFlag = o.m_profileFlag;
        v.rotation = o.m_rotation;
        v.anchor = o.m_anchor;
        v.covered = o.m_covered;
        v.noCoverFlag = o.m_noCover;
        return v;
    }
    // Lists the scalars that belong to the overstock itself, for removal. The offset scalars are
    // not among them: they belong to the segment set and are removed with its values.
    static std::vector<tag_t> Scalars(const ROUTE_overstock& o) {
        return {o.m_wraps, o.m_overlap, o.m_gapDistance};
    }
    static tag_t Wraps(const ROUTE_overstock& o) { return o.m_wraps; }
    static tag_t Overlap(const ROUTE_overstock& o) { return o.m_overlap; }
    static tag_t GapDistance(const ROUTE_overstock& o) { return o.m_gapDistance; }
};

namespace {

// Registers a new object and records its creation for undo. The returned pointer lets the caller
// go on filling the object in, so objects made here should pass through this function rather than
// be registered by hand.
template <class T> T* adopt(T* object) {
    Geom::Adopt(object);
    RecordCreated(object);
    return object;
}

// Dimensionality 1 stands for a length and 0 for a plain number or a percentage. The tag returned
// is what the owning overstock or segment set stores.
tag_t makeScalar(double value, int dimensionality) {
    return adopt(new Routing::Scalar(value, dimensionality))->Tag();
}

// Only a negative value means absent: -1 gives NULL_TAG, while 0 still makes a scalar holding
// zero.
tag_t scalarOrNull(double value, int dimensionality) {
    return value < 0 ? NULL_TAG : makeScalar(value, dimensionality);
}

void removeTag(tag_t tag) {
    if (tag != NULL_TAG)
        RemoveObject(OM::ObjectOfTag(tag));
}

// A start given by the caller wins, and with no segments it is returned as it came. Otherwise the
// free end of the first segment is chosen: with ends 11 and 10 followed by a segment with ends 11
// and 12, end 11 is shared, so the start is 10. A single segment starts at its first end.
tag_t startOf(const std::vector<tag_t>& segments, tag_t start) {
    if (start != NULL_TAG || segments.empty())
        return start;
    // Both stay NULL_TAG when the first segment is not in the routing table, and the start is then
    // NULL_TAG too.
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    if (auto found = routing().segments.find(segments.front()); found != routing().segments.end()) {
        ends[0] = found->second.ends[0];
        ends[1] = found->second.ends[1];
    }
    // A path of several segments starts at the end of the first one that the second does not share.
    if (segments.size() > 1) {
        if (auto next = routing().segments.find(segments[1]); next != routing().segments.end()) {
            const tag_t* n = next->second.ends;
            // Only the first end needs testing. If it is shared, the path starts at the other one;
            // if it is not, the function falls through and returns the first end.
            if (ends[0] == n[0] || ends[0] == n[1])
                return ends[1];
        }
    }
    return ends[0];
}

// The scalars of the set's offsets, as the values give them; a negative offset is none.
void setSegmentSetValues(ROUTE_segment_set& set, const OverstockValues& v,
                         const std::vector<tag_t>& segments) {
    const int dimensionality = v.offsetsArePercent ? 0 : 1;
    // The old offsets go first, while the set still holds their tags. Once SetValues has
    // overwritten those tags, the old scalars could no longer be reached from the set.
    removeTag(set.StartOffset());
    removeTag(set.EndOffset());
    OverstockAccess::SetValues(set, v, startOf(segments, v.start),
                               scalarOrNull(v.startOffset, dimensionality),
                               scalarOrNull(v.endOffset, dimensionality));
}

// Replaces the three scalars rather than changing them in place, so the old ones are removed
// before their tags are overwritten. Wraps and overlap are made with dimensionality 0, the gap
// distance with 1, as it is a length.
void setOverstockValues(ROUTE_overstock& overstock, const OverstockValues& v) {
    for (tag_t scalar : OverstockAccess::Scalars(overstock))
        removeTag(scalar);
    OverstockAccess::SetOverstock(overstock, v, scalarOrNull(v.numberOfWraps, 0), scalarOrNull(v.overlap, 0),
                                  scalarOrNull(v.gapDistance, 1));
}

// Both lookups give null for a tag that names another kind of object, which lets callers use them
// as type tests as well.
ROUTE_overstock* overstock(tag_t tag) { return Geom::Find<ROUTE_overstock>(tag); }
ROUTE_segment_set* segmentSet(tag_t tag) { return dynamic_cast<ROUTE_segment_set*>(OM::ObjectOfTag(tag)); }

// Accepts a segment set or an overstock. For an overstock the segments of its set come first,
// since those are the covered ones; its own segments merely ride on them and serve as the answer
// only when it has no set.
std::vector<tag_t> segmentsOf(tag_t segmentSetOrOverstock) {
    if (auto* set = segmentSet(segmentSetOrOverstock))
        return set->Segments();
    if (auto* o = overstock(segmentSetOrOverstock)) {
        if (auto* set = segmentSet(o->SegmentSet()))
            return set->Segments();
        return o->GetSegments();
    }
    return {};
}

// Shared ending of the list queries. It returns 1 without writing anything if either output
// pointer is null, and 0 on success, including for an empty list.
int answerTags(const std::vector<tag_t>& tags, int* count, tag_t** array) {
    if (!count || !array)
        return 1;
    *count = static_cast<int>(tags.size());
    *array = HostTagArray(tags);
    return 0;
}

// Folds a null map and an empty one into the same null answer, so callers need a single test for
// having no characteristics.
const Routing::CharxMap* nonEmpty(const Routing::CharxMap* charx) {
    return charx && !charx->empty() ? charx : nullptr;
}

// Searches depth first down the chain of covered stocks. If 30 covers 20 and 20 covers 10, then 30
// covers target 10. The starting stock is not itself compared with the targets, and a plain stock
// ends the search along its branch.
bool coversAny(tag_t stock, const std::set<tag_t>& targets, std::set<tag_t>& seen) {
    auto* o = overstock(stock);
    // The seen set stops an overstock from being searched twice, which also ends the recursion if
    // overstocks cover one another in a circle.
    if (!o || !seen.insert(stock).second)
        return false;
    for (tag_t covered : o->CoveredStocks()) {
        if (targets.count(covered) || coversAny(covered, targets, seen))
            return true;
    }
    return false;
}

} // namespace

// Gives a characteristic as text whatever its stored type. Reals are printed with %g, so six
// significant digits survive: 0.1234567 becomes 0.123457. A missing name gives an empty text,
// which callers cannot tell from a characteristic that is present but empty.
UString CharxText(const Routing::CharxMap& charx, const char* name) {
    auto found = charx.find(UString(name));
    if (found == charx.end())
        return {};
    const Routing::RouteCharacteristicValue& v = found->second;
    char text[64];
    switch (v.GetType()) {
    case Routing::RouteCharacteristicValue::Integer:
        std::snprintf(text, sizeof text, "%d", v.GetIntValue());
        return UString(text);
    case Routing::RouteCharacteristicValue::Real:
        std::snprintf(text, sizeof text, "%g", v.GetRealValue());
        return UString(text);
    default:
        return v.GetUStringValue();
    }
}

// Numeric characteristics are returned directly and others are parsed as text. The fallback covers
// both a missing name and a text that does not begin with a number.
double CharxNumber(const Routing::CharxMap& charx, const char* name, double fallback) {
    auto found = charx.find(UString(name));
    if (found == charx.end())
        return fallback;
    const Routing::RouteCharacteristicValue& v = found->second;
    if (v.GetType() == Routing::RouteCharacteristicValue::Real)
        return v.GetRealValue();
    if (v.GetType() == Routing::RouteCharacteristicValue::Integer)
        return v.GetIntValue();
    const char* text = v.GetUStringValue().c_str();
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // strtod leaves end at the beginning when it could read no number. Trailing characters are
    // accepted, so "12.5 mm" gives 12.5, while "abc" gives the fallback.
    return end != text ? parsed : fallback;
}

// Compares without regard to case, so "Overstock" matches as well. A part with no STOCK_TYPE
// yields an empty text and is not overstock.
bool IsOverstockPart(const Routing::CharxMap& charx) {
    std::string type = CharxText(charx, "STOCK_TYPE").str();
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char can hold for characters outside ASCII.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    return type == "OVERSTOCK";
}

// Makes the riding segments, lays the overstock on them, and then links it with a new segment set
// that names the covered segments. The two need each other's tags, so both objects must exist
// before the links are written.
ROUTE_overstock* CreateOverstock(tag_t part, const std::vector<tag_t>& segments,
                                 const ROUTE_cross_section& section, const OverstockValues& values,
                                 bool temporary) {
    // The whole list is checked before anything is created, so a bad tag leaves no riders behind.
    // A segment that itself rides on another is refused, which keeps riders from being stacked.
    for (tag_t segment : segments) {
        auto data = routing().segments.find(segment);
        if (data == routing().segments.end() || data->second.Rides())
            ERROR_raise("overstock", __LINE__, Geom::BadObjectCode,
                        "Tag %u is no segment to lay overstock over", segment);
    }
    // As the host does, the overstock lies on segments of its own that follow the ones it covers,
    // so that the stock below keeps its segments to itself.
    std::vector<tag_t> riders;
    for (tag_t segment : segments)
        riders.push_back(CreatePiggyBackSegment(part, segment));
    // The unique_ptr owns the overstock until release hands it to LayStock. The temporary mark is
    // set before that, so the overstock already carries it when it is laid.
    auto made = std::make_unique<ROUTE_overstock>(part, section);
    OverstockAccess::SetTemporary(*made, temporary, values.standsFor);
    auto* laid = static_cast<ROUTE_overstock*>(LayStock(made.release(), riders));
    auto* set = adopt(new ROUTE_segment_set());
    // The set keeps the segments the caller passed, not the riders. The lists are filled directly
    // because adopt has just recorded the set as created, leaving no earlier contents to restore.
    OverstockAccess::Segments(*set) = segments;
    OverstockAccess::Overstocks(*set).push_back(laid->Tag());
    setSegmentSetValues(*set, values, segments);
    OverstockAccess::SetSegmentSet(*laid, set->Tag());
    setOverstockValues(*laid, values);
    if (temporary)
        ++overstocks().temporariesMade;
    return laid;
}

// Changes values only; the covered segments, the section and the temporary mark stay. The scalars
// are replaced, so scalar tags obtained before the call no longer name the current values. If the
// values carry no start, it is worked out again from the set's segments.
void ReviseOverstock(ROUTE_overstock& o, const OverstockValues& values) {
    if (auto* set = segmentSet(o.SegmentSet()))
        setSegmentSetValues(*set, values, set->Segments());
    setOverstockValues(o, values);
}

// Public way into OverstockAccess::Read, whose result can be edited and given to ReviseOverstock.
OverstockValues ReadOverstockValues(const ROUTE_overstock& o) { return OverstockAccess::Read(o); }

// Removes what hangs on the overstock, not the overstock itself: its scalars, its entry in the
// segment set and, with the last entry, the set.
void DeleteOverstockParts(ROUTE_overstock& o) {
    for (tag_t scalar : OverstockAccess::Scalars(o))
        removeTag(scalar);
    if (auto* set = segmentSet(o.SegmentSet())) {
        auto& list = OverstockAccess::Overstocks(*set);
        // The list is reached by reference and edited in place, so its old contents have to be
        // recorded before the erase.
        RememberMember(*set, list);
        std::erase(list, o.Tag());
        // Other overstocks may still share the set, so the set and its offsets go only once the
        // list is empty. The offsets are removed first, while the set can still give their tags.
        if (list.empty()) {
            removeTag(set->StartOffset());
            removeTag(set->EndOffset());
            RemoveObject(set);
        }
    }
}

} // namespace Velt::host

namespace Velt::Routing {

// Adds the scripted hook to StockName, which holds the naming rules and can be called without the
// hook.
UString CommonStockUtils::AskStockName(tag_t stock) {
    if (Velt::host::ScriptedEmpty("Routing::CommonStockUtils::AskStockName"))
        return {};
    return StockName(stock);
}

// Tries the sources from most to least specific: the user's name, the part name, then a
// description built from kind and section. A circular overstock of diameter 12.5 becomes
// "Overstock 12.5", and a 20 by 5 one "Overstock 20 x 5". A tag that is neither a laid stock nor a
// fitting overstock gets an empty name.
UString CommonStockUtils::StockName(tag_t stock) {
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid && !Geom::Find<FittingOverstock>(stock))
        return {};
    // A name the user gave (SetStockName) comes first.
    if (std::string given = host::UserName(stock); !given.empty())
        return UString(given);
    // The first test has ruled out other objects, so a tag that is not a laid stock must be a
    // fitting overstock here. It has no section to describe, hence the fixed text when PART_NAME
    // is empty.
    if (!laid) {
        const UString part =
            host::CharxText(Geom::Find<FittingOverstock>(stock)->Characteristics(), "PART_NAME");
        return part.str().empty() ? UString("Fitting Overstock") : part;
    }
    // Missing stock data and stock data with an empty part name both fall through to the
    // description below.
    if (const auto* data = dynamic_cast<const StockData*>(OM::ObjectOfTag(GetStockData(stock))))
        if (!data->PartName().empty())
            return UString(data->PartName());
    const char* kind = "Stock";
    switch (laid->GetKind()) {
    case StockKind::Overstock:
        kind = "Overstock";
        break;
    case StockKind::Filler:
        kind = "Filler";
        break;
    case StockKind::SpaceReservation:
        kind = "Space Reservation";
        break;
    case StockKind::Stock:
        break;
    }
    const ROUTE_cross_section& s = laid->GetCrossSection();
    char text[96];
    if (s.IsCircular())
        std::snprintf(text, sizeof text, "%s %g", kind, s.GetDiameter());
    else
        std::snprintf(text, sizeof text, "%s %g x %g", kind, s.GetWidth(), s.GetHeight());
    return UString(text);
}

// The stored link can outlive the object it names, so the followed tag is returned only while that
// object exists.
tag_t SegmentParms::GetFollowCurve(tag_t segment) {
    if (Velt::host::ScriptedEmpty("Routing::SegmentParms::GetFollowCurve"))
        return NULL_TAG;
    auto found = host::routing().segments.find(segment);
    const tag_t followed = found == host::routing().segments.end() ? NULL_TAG : found->second.follows;
    return OM::ObjectOfTag(followed) ? followed : NULL_TAG;
}

// False also covers a tag that names no laid stock, so false does not mean that the section is
// circular.
bool IsNonCircularOverstock(tag_t stock) {
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    return laid && laid->GetKind() == StockKind::Overstock && !laid->GetCrossSection().IsCircular();
}

} // namespace Velt::Routing

using namespace Velt;
using Velt::host::overstocks;

extern "C" {

bool ROUTE_IsStockPartOverstock(const Routing::CharxMap* charx) {
    if (host::ScriptedEmpty("ROUTE_IsStockPartOverstock"))
        return false;
    return charx && host::IsOverstockPart(*charx);
}

// Returns -1 for a null map or a part that is not overstock, and 0 when the part is overstock
// without a type. atoi also gives 0 for a type text that does not begin with a number.
int ROUTE_AskOverstockPartType(const Routing::CharxMap* charx) {
    if (auto s = host::ScriptedStatus("ROUTE_AskOverstockPartType"))
        return *s;
    if (!charx || !host::IsOverstockPart(*charx))
        return -1;
    const UString type = host::CharxText(*charx, "OVERSTOCK_TYPE");
    return type.str().empty() ? 0 : std::atoi(type.c_str());
}

// Returns a copy because the text is local and ends with the call. A numeric width arrives as text
// too, so a real 25.4 gives "25.4"; a missing or empty width gives null.
char* ROUTE_FindOverstockWidth(const Routing::CharxMap* charx) {
    if (host::ScriptedEmpty("ROUTE_FindOverstockWidth") || !host::nonEmpty(charx))
        return nullptr;
    const UString width = host::CharxText(*charx, "WIDTH");
    return width.str().empty() ? nullptr : SM_string_copy(width.c_str());
}

// Stock data is returned only when exactly one agrees with the characteristics; none or several
// both give NULL_TAG. The cross section is cleared before the early returns so that the caller
// never reads an old tag, and style 0 leaves it NULL_TAG.
tag_t ROUTE_RetrieveStockData(const Routing::CharxMap* charx, const char*, int style, tag_t* crossSection) {
    if (crossSection)
        *crossSection = NULL_TAG;
    if (host::ScriptedEmpty("ROUTE_RetrieveStockData") || !host::nonEmpty(charx))
        return NULL_TAG;
    const auto agreeing = host::AgreeingStockData(*charx);
    if (agreeing.size() != 1)
        return NULL_TAG;
    const tag_t data = agreeing.front()->Tag();
    if (crossSection && style != 0)
        *crossSection = Routing::AskStyledCross(data, style);
    return data;
}

// A tag that is not stock data is an error, while stock data without anchors succeeds with a count
// of zero. Anchors whose objects are gone are left out.
int ES_ROUTE_ask_stock_data_anchors(tag_t stockData, int* count, tag_t** anchors) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_stock_data_anchors"))
        return *s;
    if (!dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(stockData)))
        return Geom::BadObjectCode;
    auto found = host::stock().anchors.find(stockData);
    std::vector<tag_t> live;
    if (found != host::stock().anchors.end())
        for (tag_t anchor : found->second)
            if (OM::ObjectOfTag(anchor))
                live.push_back(anchor);
    return host::answerTags(live, count, anchors);
}

int ROUTE_ask_prefs_stock_anchor(char** name) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_prefs_stock_anchor"))
        return *s;
    if (!name)
        return 1;
    *name = SM_string_copy(host::stock().preferredAnchor.c_str());
    return 0;
}

bool ROUTE_is_stock_overstock(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_is_stock_overstock"))
        return false;
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    return laid && laid->GetKind() == Routing::StockKind::Overstock;
}

bool ROUTE_is_fold_segment(tag_t segment) {
    if (host::ScriptedEmpty("ROUTE_is_fold_segment"))
        return false;
    auto found = host::routing().segments.find(segment);
    return found != host::routing().segments.end() && found->second.fold;
}

// True if at least one of the stock's segments is folded, directly or through the segment it rides
// on.
bool ROUTE_IsFoldedStock(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_IsFoldedStock"))
        return false;
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid)
        return false;
    const auto& segments = host::routing().segments;
    return std::any_of(laid->GetSegments().begin(), laid->GetSegments().end(), [&](tag_t segment) {
        auto found = segments.find(segment);
        // An overstock lies on riders, so the fold is looked up on the segment being followed.
        // That segment may be absent from the table, which is why the iterator is tested again
        // afterwards.
        if (found != segments.end() && found->second.Rides())
            found = segments.find(found->second.follows);
        return found != segments.end() && found->second.fold;
    });
}

// Looks at the stored link alone. A segment can therefore be piggy back here while GetFollowCurve
// gives NULL_TAG, if the followed object no longer exists.
bool ROUTE_is_segment_piggy_back(tag_t segment) {
    if (host::ScriptedEmpty("ROUTE_is_segment_piggy_back"))
        return false;
    auto found = host::routing().segments.find(segment);
    return found != host::routing().segments.end() && found->second.follows != NULL_TAG;
}

// Answers from the table of section tags kept per stock, not from the section held by the laid
// stock, so a stock without an entry there gives NULL_TAG.
tag_t ROUTE_stock_ask_cross_section(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_stock_ask_cross_section"))
        return NULL_TAG;
    auto found = host::stock().stockSection.find(stock);
    return found == host::stock().stockSection.end() ? NULL_TAG : found->second;
}

tag_t ROUTE_stock_ask_stock_data(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_stock_ask_stock_data"))
        return NULL_TAG;
    return Routing::GetStockData(stock);
}

int ROUTE_stock_data_ask_cross_sections(tag_t stockData, int* count, tag_t** sections) {
    if (auto s = host::ScriptedStatus("ROUTE_stock_data_ask_cross_sections"))
        return *s;
    if (!dynamic_cast<Routing::StockData*>(OM::ObjectOfTag(stockData)))
        return Geom::BadObjectCode;
    return host::answerTags(Routing::AskStockDataCrosses(stockData), count, sections);
}

// Same answer as ROUTE_stock_data_ask_cross_sections, reached through it, so a status scripted
// under either name takes effect.
int ES_ROUTE_ask_stock_data_cross(tag_t stockData, int* count, tag_t** sections) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_stock_data_cross"))
        return *s;
    return ROUTE_stock_data_ask_cross_sections(stockData, count, sections);
}

// A null flag pointer gives the same error code as a tag of the wrong kind, and the flag is
// written only on success.
int ROUTE_cross_section_ask_cover_flag(tag_t section, bool* flag) {
    if (auto s = host::ScriptedStatus("ROUTE_cross_section_ask_cover_flag"))
        return *s;
    const auto* object = dynamic_cast<const Routing::CrossSectionObject*>(OM::ObjectOfTag(section));
    if (!object || !flag)
        return Geom::BadObjectCode;
    *flag = object->CoverFlag();
    return 0;
}

bool ROUTE_stock_ask_stock_flip(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_stock_ask_stock_flip"))
        return false;
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    return laid && laid->GetFlip();
}

int ROUTE_stock_ask_stock_profile_flag(tag_t stock) {
    if (auto s = host::ScriptedStatus("ROUTE_stock_ask_stock_profile_flag"))
        return *s;
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    return laid ? laid->GetProfileFlag() : 0;
}

// The result is a double with no room for a status code, so a scripted failure is raised here
// instead of returned. Zero stands both for no rotation and for a tag that is no stock.
double ROUTE_stock_ask_stock_rotation(tag_t stock) {
    host::ScriptedRaise("ROUTE_stock_ask_stock_rotation");
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    return laid ? laid->GetRotation() : 0.0;
}

// The stock may still hold the tag of an anchor that has been removed; such a tag is answered as
// NULL_TAG.
tag_t ROUTE_stock_ask_stock_anchor(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_stock_ask_stock_anchor"))
        return NULL_TAG;
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    const tag_t anchor = laid ? laid->GetAnchor() : NULL_TAG;
    return OM::ObjectOfTag(anchor) ? anchor : NULL_TAG;
}

// Labels an object by the part that holds it: "Work Part" for the current one, otherwise
// "Component" followed by the part's name, or the bare word if the part cannot be found.
char* ROUTE_ask_object_tile(tag_t object) {
    if (host::ScriptedEmpty("ROUTE_ask_object_tile") || object == NULL_TAG)
        return nullptr;
    const auto* entity = Geom::Find<Geom::Entity>(object);
    const tag_t part = entity ? entity->Part() : NULL_TAG;
    // With no work part set, the displayed part takes its place in the comparison.
    const tag_t work =
        host::assembly().workPart != NULL_TAG ? host::assembly().workPart : host::DisplayPart();
    if (part == work)
        return SM_string_copy("Work Part");
    const auto* owner = Geom::Find<Assy::Part>(part);
    const std::string text = owner ? "Component " + owner->Name() : std::string("Component");
    return SM_string_copy(text.c_str());
}

bool ROUTE_is_stock_non_circular_overstock(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_is_stock_non_circular_overstock"))
        return false;
    return Routing::IsNonCircularOverstock(stock);
}

tag_t ROUTE_ask_overstock_segment_set(tag_t o) {
    if (host::ScriptedEmpty("ROUTE_ask_overstock_segment_set"))
        return NULL_TAG;
    const auto* laid = host::overstock(o);
    return laid && OM::ObjectOfTag(laid->SegmentSet()) ? laid->SegmentSet() : NULL_TAG;
}

// Covered stocks that no longer exist are dropped, so the count can be smaller than the list the
// overstock keeps.
int ROUTE_ask_overstock_covered_stocks(tag_t o, int* count, tag_t** stocks) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_overstock_covered_stocks"))
        return *s;
    const auto* laid = host::overstock(o);
    if (!laid)
        return Geom::BadObjectCode;
    std::vector<tag_t> live;
    for (tag_t stock : laid->CoveredStocks())
        if (OM::ObjectOfTag(stock))
            live.push_back(stock);
    return host::answerTags(live, count, stocks);
}

int ROUTE_ask_overstock_application_type(tag_t o) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_overstock_application_type"))
        return *s;
    const auto* laid = host::overstock(o);
    return laid ? laid->ApplicationType() : -1;
}

// Gives the tag of a scalar, not the number itself; ROUTE_convert_scalar_to_double reads the
// value. NULL_TAG can mean that no wraps were given, and the converter raises an error for it, so
// test the tag first.
tag_t ROUTE_ask_overstock_number_of_wraps(tag_t o) {
    if (host::ScriptedEmpty("ROUTE_ask_overstock_number_of_wraps"))
        return NULL_TAG;
    const auto* laid = host::overstock(o);
    return laid ? host::OverstockAccess::Wraps(*laid) : NULL_TAG;
}

tag_t ROUTE_ask_overstock_overlap(tag_t o) {
    if (host::ScriptedEmpty("ROUTE_ask_overstock_overlap"))
        return NULL_TAG;
    const auto* laid = host::overstock(o);
    return laid ? host::OverstockAccess::Overlap(*laid) : NULL_TAG;
}

tag_t ROUTE_ask_overstock_gap_distance(tag_t o) {
    if (host::ScriptedEmpty("ROUTE_ask_overstock_gap_distance"))
        return NULL_TAG;
    const auto* laid = host::overstock(o);
    return laid ? host::OverstockAccess::GapDistance(*laid) : NULL_TAG;
}

bool ROUTE_ask_overstock_no_cover_flag(tag_t o) {
    if (host::ScriptedEmpty("ROUTE_ask_overstock_no_cover_flag"))
        return false;
    const auto* laid = host::overstock(o);
    return laid && laid->NoCoverFlag();
}

// Walks the stocks over the subject's segments and keeps the ones it could cover, in the order
// they are met. The subject may be an overstock or a segment set; another tag is an error.
int ROUTE_overstock_find_coverable_stocks(tag_t subject, int* count, tag_t** stocks) {
    if (auto s = host::ScriptedStatus("ROUTE_overstock_find_coverable_stocks"))
        return *s;
    if (!host::segmentSet(subject) && !host::overstock(subject))
        return Geom::BadObjectCode;
    // An overstock covers what was on its segments before it: the stocks, and the overstocks
    // laid earlier, never itself nor the overstocks laid with it along its segment set. A
    // temporary overstock stands after every lasting one, unless its builder edits an overstock:
    // then it takes the edited one's place. A segment set stands where its first overstock does.
    tag_t self = NULL_TAG;
    // These defaults hold for a segment set that has no overstock yet: nothing is excluded as
    // itself, and the lasting overstocks on its segments count as earlier.
    bool after = true;
    const ROUTE_segment_set* ownSet = host::segmentSet(subject);
    if (const auto* o = host::overstock(subject)) {
        // While an overstock is being edited, the temporary one takes the edited one's tag as its
        // own. The set is then read from the edited one, so its companions are excluded as well.
        self = o->StandsFor() != NULL_TAG ? o->StandsFor() : subject;
        after = o->IsTemporary() && o->StandsFor() == NULL_TAG;
        if (const auto* standing = host::overstock(self))
            ownSet = host::segmentSet(standing->SegmentSet());
    } else if (ownSet && !ownSet->Overstocks().empty()) {
        self = ownSet->Overstocks().front();
        after = false;
    }
    auto laidWith = [&](tag_t stock) {
        return ownSet && std::find(ownSet->Overstocks().begin(), ownSet->Overstocks().end(), stock) !=
                             ownSet->Overstocks().end();
    };
    std::vector<tag_t> found;
    for (tag_t segment : host::segmentsOf(subject)) {
        for (tag_t stock : host::StocksOver(segment)) {
            const auto* other = Geom::Find<ROUTE_stock>(stock);
            // A stock running along several of the segments is met once for each of them, so the
            // ones already found are skipped.
            if (!other || stock == self || laidWith(stock) ||
                std::find(found.begin(), found.end(), stock) != found.end())
                continue;
            if (const auto* o = host::overstock(stock)) {
                // Tags serve as the order of laying, a larger tag meaning later. For an overstock
                // 50, number 40 can be covered and 60 cannot; when the subject stands after the
                // rest, both can. Other temporary overstocks are left out either way.
                if (o->IsTemporary() || (!after && stock > self))
                    continue;
            } else if (other->GetKind() != Routing::StockKind::Stock) {
                // Fillers and space reservations are not coverable; apart from overstocks, only
                // plain stock is.
                continue;
            }
            found.push_back(stock);
        }
    }
    return host::answerTags(found, count, stocks);
}

// True if the stock covers at least one of the given tags, directly or through other overstocks. A
// null array or a count of zero or less gives false before the array is read.
bool ROUTE_overstock_covers_overstock(tag_t stock, int count, const tag_t* overstockTags) {
    if (host::ScriptedEmpty("ROUTE_overstock_covers_overstock"))
        return false;
    if (!overstockTags || count <= 0)
        return false;
    std::set<tag_t> targets(overstockTags, overstockTags + count);
    std::set<tag_t> seen;
    return host::coversAny(stock, targets, seen);
}

int ROUTE_ask_segment_set_segments(tag_t set, int* count, tag_t** segments) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_segment_set_segments"))
        return *s;
    const auto* found = host::segmentSet(set);
    if (!found)
        return Geom::BadObjectCode;
    std::vector<tag_t> live;
    for (tag_t segment : found->Segments())
        if (OM::ObjectOfTag(segment))
            live.push_back(segment);
    return host::answerTags(live, count, segments);
}

// The list is returned as stored, without the check for live objects that the segments get;
// DeleteOverstockParts takes an overstock out of it.
int ROUTE_ask_segment_set_overstock(tag_t set, int* count, tag_t** overstockTags) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_segment_set_overstock"))
        return *s;
    const auto* found = host::segmentSet(set);
    if (!found)
        return Geom::BadObjectCode;
    return host::answerTags(found->Overstocks(), count, overstockTags);
}

// The start was settled when the set's values were written: the caller's own choice, or the end
// that startOf picked.
tag_t ROUTE_ask_segment_set_start(tag_t set) {
    if (host::ScriptedEmpty("ROUTE_ask_segment_set_start"))
        return NULL_TAG;
    const auto* found = host::segmentSet(set);
    return found ? found->Start() : NULL_TAG;
}

// NULL_TAG means either that the tag is no segment set or that the set has no start offset.
// ROUTE_convert_scalar_as_length accepts it and gives a length of zero.
tag_t ROUTE_ask_segment_set_start_offset_exp(tag_t set) {
    if (host::ScriptedEmpty("ROUTE_ask_segment_set_start_offset_exp"))
        return NULL_TAG;
    const auto* found = host::segmentSet(set);
    return found ? found->StartOffset() : NULL_TAG;
}

tag_t ROUTE_ask_segment_set_end_offset_exp(tag_t set) {
    if (host::ScriptedEmpty("ROUTE_ask_segment_set_end_offset_exp"))
        return NULL_TAG;
    const auto* found = host::segmentSet(set);
    return found ? found->EndOffset() : NULL_TAG;
}

// Piece length, gap and number of pieces are plain doubles in the set, not scalars, so these three
// queries return the value directly, with 0.0 for a tag that is no segment set.
double ROUTE_ask_segment_set_piece_length_value(tag_t set) {
    host::ScriptedRaise("ROUTE_ask_segment_set_piece_length_value");
    const auto* found = host::segmentSet(set);
    return found ? found->PieceLength() : 0.0;
}

double ROUTE_ask_segment_set_gap_value(tag_t set) {
    host::ScriptedRaise("ROUTE_ask_segment_set_gap_value");
    const auto* found = host::segmentSet(set);
    return found ? found->Gap() : 0.0;
}

double ROUTE_ask_segment_set_number_of_pieces_value(tag_t set) {
    host::ScriptedRaise("ROUTE_ask_segment_set_number_of_pieces_value");
    const auto* found = host::segmentSet(set);
    return found ? found->NumberOfPieces() : 0.0;
}

int ROUTE_ask_segment_set_definition_method(tag_t set) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_segment_set_definition_method"))
        return *s;
    const auto* found = host::segmentSet(set);
    return found ? found->Method() : 0;
}

int ROUTE_ask_segment_set_defining_direction(tag_t set) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_segment_set_defining_direction"))
        return *s;
    const auto* found = host::segmentSet(set);
    return found ? found->DefiningDirection() : 0;
}

// The caller must provide room for two tags, as the array parameter is only a pointer. A point
// whose object is gone comes back as NULL_TAG in its own slot, so the other keeps its position.
int ROUTE_ask_segment_set_defining_points(tag_t set, tag_t points[2]) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_segment_set_defining_points"))
        return *s;
    const auto* found = host::segmentSet(set);
    if (!found || !points)
        return Geom::BadObjectCode;
    for (int i = 0; i < 2; ++i)
        points[i] = OM::ObjectOfTag(found->DefiningPoints()[i]) ? found->DefiningPoints()[i] : NULL_TAG;
    return 0;
}

int SCALAR_ask_dimensionality(tag_t scalar, int* dimensionality) {
    if (auto s = host::ScriptedStatus("SCALAR_ask_dimensionality"))
        return *s;
    const auto* found = dynamic_cast<const Routing::Scalar*>(OM::ObjectOfTag(scalar));
    if (!found || !dimensionality)
        return Geom::BadObjectCode;
    *dimensionality = found->Dimensionality();
    return 0;
}

// Returns the stored number whatever its dimensionality, so a percentage of 25 comes back as 25. A
// tag that is no scalar, NULL_TAG included, raises an error; the dereference below relies on that
// call not returning.
double ROUTE_convert_scalar_to_double(tag_t scalar) {
    host::ScriptedRaise("ROUTE_convert_scalar_to_double");
    const auto* found = dynamic_cast<const Routing::Scalar*>(OM::ObjectOfTag(scalar));
    if (!found)
        ERROR_raise("overstock", __LINE__, Geom::BadObjectCode, "Tag %u is not a scalar", scalar);
    return found->Value();
}

// Turns an offset into a length along something of the given length. A scalar of dimensionality 1
// is returned unchanged; another is taken as a percentage, so 25 with a length of 200 gives 50.
double ROUTE_convert_scalar_as_length(tag_t scalar, double length) {
    host::ScriptedRaise("ROUTE_convert_scalar_as_length");
    // A segment set without an offset keeps none: no length.
    if (scalar == NULL_TAG)
        return 0.0;
    const auto* found = dynamic_cast<const Routing::Scalar*>(OM::ObjectOfTag(scalar));
    if (!found)
        ERROR_raise("overstock", __LINE__, Geom::BadObjectCode, "Tag %u is not a scalar", scalar);
    return found->Dimensionality() == 1 ? found->Value() : found->Value() * length / 100.0;
}
}
