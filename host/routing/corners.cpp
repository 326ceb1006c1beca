// The corner kinds of the routing model: their edits and the host's queries on them.
#include "routing/Corners.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/EntityTypes.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <set>

namespace Velt::Routing {

void CopeCorner::AskStocks(int* count, tag_t** stocks) const {
    // A scripted empty answer still goes through answerArray, so the caller gets the same reply as
    // from a cope with no stocks.
    if (host::ScriptedEmpty("Routing::CopeCorner::AskStocks")) {
        host::answerArray({}, count, stocks);
        return;
    }
    host::answerArray(m_stocks, count, stocks);
}

void MultiSegmentCorner::AskSegments(int* count, tag_t** segments) const {
    if (host::ScriptedEmpty("Routing::MultiSegmentCorner::AskSegments")) {
        host::answerArray({}, count, segments);
        return;
    }
    host::answerArray(m_segments, count, segments);
}

} // namespace Velt::Routing

namespace Velt::host {

namespace {

tag_t prototype(tag_t object) { return PrototypeOf(object); }

SegmentData* segment(tag_t tag) {
    auto found = routing().segments.find(tag);
    return found == routing().segments.end() ? nullptr : &found->second;
}

// Guards the rule of one corner per control point in cornerAt: the creators that end in adoptAt
// call this first. It relies on ERROR_raise not returning, as the pointer is used right after.
ROUTE_control_point& freeControlPoint(tag_t cp) {
    auto* at = Geom::Find<ROUTE_control_point>(cp);
    if (!at)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a route control point", cp);
    if (routing().cornerAt.count(cp))
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Control point %u already has a corner", cp);
    return *at;
}

// Registers a new corner as the one at its control point. RememberEntry is called before each map
// change so that the undo log can hold the earlier state; a new map write added here needs the
// same call ahead of it.
template <class T> T* adoptAt(T* corner, tag_t cp) {
    Geom::Adopt(corner);
    RecordCreated(corner);
    auto& s = routing();
    RememberEntry(s.cornerAt, cp);
    s.cornerAt.insert_or_assign(cp, corner->Tag());
    // A bend also claims the segments that end at the point, which is how cornerOf gets from a
    // segment to its bend.
    if (corner->Code() == Routing::BendCornerCode) {
        if (auto segs = s.segmentsAt.find(cp); segs != s.segmentsAt.end()) {
            for (tag_t seg : segs->second) {
                RememberEntry(s.segments, seg);
                s.segments[seg].bendCorner = corner->Tag();
            }
        }
    }
    Touch();
    return corner;
}

// Raises unless each stock lies on a segment ending at the control point, once.
void checkCopeStocks(tag_t cp, const std::vector<tag_t>& stocks) {
    const std::vector<tag_t> at = StocksAt(cp);
    const std::set<tag_t> atPoint(at.begin(), at.end());
    std::set<tag_t> seen;
    for (tag_t stock : stocks) {
        // The insert fails on a repeat, so the list 17, 25, 17 raises at its third entry even when
        // both stocks meet here. An empty list passes.
        if (!atPoint.count(stock) || !seen.insert(stock).second)
            ERROR_raise("route", __LINE__, Geom::BadObjectCode,
                        "Stock %u does not meet at control point %u once", stock, cp);
    }
}

// Counterpart of adoptAt for corners that sit on a whole segment. The segment's entry must exist,
// which the callers ensure through bareSegment.
template <class T> T* adoptOn(T* corner, tag_t seg) {
    Geom::Adopt(corner);
    RecordCreated(corner);
    RememberEntry(routing().segments, seg);
    segment(seg)->segmentCorner = corner->Tag();
    Touch();
    return corner;
}

bool isSegmentOf(tag_t seg, int entityType) {
    const auto* curve = Geom::Find<Geom::Curve>(seg);
    return segment(seg) && curve && curve->EntityType() == entityType;
}

// Raises unless the segment has the wanted curve type and carries no corner of its own yet. The
// data pointer may be null at first; it is read only after isSegmentOf has confirmed the entry.
SegmentData& bareSegment(tag_t seg, int entityType, const char* what) {
    SegmentData* data = segment(seg);
    if (!isSegmentOf(seg, entityType))
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a %s segment", seg, what);
    if (data->segmentCorner != NULL_TAG)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Segment %u already has a corner", seg);
    return *data;
}

// The corner an object has: itself, a control point's, a segment's S-bend or U-bend, else the
// bend its segment belongs to.
Routing::Corner* cornerOf(tag_t object) {
    const tag_t tag = prototype(object);
    if (auto* corner = Geom::Find<Routing::Corner>(tag))
        return corner;
    auto& s = routing();
    if (auto at = s.cornerAt.find(tag); at != s.cornerAt.end())
        return Geom::Find<Routing::Corner>(at->second);
    if (const SegmentData* data = segment(tag)) {
        // A segment's own corner wins over the bend it belongs to, so a line that ends at a bend
        // and carries a U-bend answers with the U-bend.
        if (data->segmentCorner != NULL_TAG)
            return Geom::Find<Routing::Corner>(data->segmentCorner);
        return Geom::Find<Routing::Corner>(data->bendCorner);
    }
    return nullptr;
}

// A segment answers with the S-bend it carries, any other object only if it is itself an S-bend.
// Unlike in cornerOf, a control point is not followed to its corner.
const Routing::SBendCorner* sBendOf(tag_t object) {
    const tag_t tag = prototype(object);
    if (const SegmentData* data = segment(tag))
        return Geom::Find<Routing::SBendCorner>(data->segmentCorner);
    return Geom::Find<Routing::SBendCorner>(tag);
}

// A segment without a corner of its own, or with one of another subtype, still succeeds and gives
// NULL_TAG; a tag that is no segment is an error.
int segmentCorner(const char* name, tag_t seg, tag_t* corner, int subtype) {
    if (auto s = ScriptedStatus(name))
        return *s;
    const SegmentData* data = segment(prototype(seg));
    if (!data)
        return Geom::BadObjectCode;
    const auto* found = Geom::Find<Routing::Corner>(data->segmentCorner);
    if (corner)
        *corner = found && found->EntitySubtype() == subtype ? found->Tag() : NULL_TAG;
    return 0;
}
} // namespace

// Follows occurrence to prototype until a tag has no occurrence entry: 90 to 50 to 12 gives 12
// when 12 is no occurrence. A tag that is already a prototype comes back unchanged, so callers may
// apply this more than once. The 16 steps bound the walk even if entries form a loop.
tag_t PrototypeOf(tag_t object) {
    const auto& occurrences = assembly().occurrences;
    for (int depth = 0; depth < 16; ++depth) {
        auto found = occurrences.find(object);
        if (found == occurrences.end())
            break;
        object = found->second.prototype;
    }
    return object;
}

// Going through a set lists a stock once though it may cover two of the point's segments, and
// returns the tags in ascending order. Only objects of kind Stock are taken.
std::vector<tag_t> StocksAt(tag_t controlPoint) {
    std::set<tag_t> stocks;
    if (auto segs = routing().segmentsAt.find(controlPoint); segs != routing().segmentsAt.end()) {
        for (tag_t seg : segs->second) {
            for (tag_t stock : StocksOver(seg)) {
                const auto* st = Geom::Find<ROUTE_stock>(stock);
                if (st && st->GetKind() == Routing::StockKind::Stock)
                    stocks.insert(stock);
            }
        }
    }
    return {stocks.begin(), stocks.end()};
}

// Makes a corner with bare starting values: a bend without ratio and with radius 0, a mitered bend
// with one miter, a cope without stocks. A code not listed raises.
Routing::Corner* CreateCorner(tag_t cp, int code) {
    switch (code) {
    case Routing::BendCornerCode:
        return CreateBendCorner(cp, std::nullopt, 0.0);
    case Routing::MiterCornerCode:
        return CreateMiterCorner(cp);
    case Routing::CopeCornerCode:
        return CreateCopeCorner(cp, {});
    case Routing::MiteredBendCornerCode:
        return CreateMiteredBendCorner(cp, 1, 0.0);
    default:
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "No corner at a control point has code %d", code);
    }
}

Routing::OldBendCorner* CreateBendCorner(tag_t cp, std::optional<double> ratio, double radius,
                                         const std::string& bendTable) {
    // Checked before the corner is allocated, so a raise leaves nothing behind.
    auto& at = freeControlPoint(cp);
    return adoptAt(new Routing::OldBendCorner(at.Part(), cp, ratio, radius, bendTable), cp);
}

Routing::Corner* CreateMiterCorner(tag_t cp) {
    auto& at = freeControlPoint(cp);
    return adoptAt(new Routing::Corner(at.Part(), cp, Routing::MiterCornerCode, EntitySubtype::MiterCorner),
                   cp);
}

Routing::MiteredBendCorner* CreateMiteredBendCorner(tag_t cp, int miters, double radius) {
    auto& at = freeControlPoint(cp);
    if (miters < 1)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "A mitered bend needs a miter, not %d", miters);
    return adoptAt(new Routing::MiteredBendCorner(at.Part(), cp, miters, radius), cp);
}

Routing::ConstrainedBendCorner* CreateConstrainedBendCorner(tag_t cp, double radius) {
    auto& at = freeControlPoint(cp);
    return adoptAt(new Routing::ConstrainedBendCorner(at.Part(), cp, radius), cp);
}

Routing::CopeCorner* CreateCopeCorner(tag_t cp, const std::vector<tag_t>& stocks) {
    auto& at = freeControlPoint(cp);
    checkCopeStocks(cp, stocks);
    return adoptAt(new Routing::CopeCorner(at.Part(), cp, stocks), cp);
}

// A discontinuity does not need a free control point: several can share it, beside the one corner
// in cornerAt. Hence they are kept in a list per point and adoptAt is not used.
Routing::MultiSegmentCorner* CreateDiscontinuityCorner(tag_t cp, const std::vector<tag_t>& segments) {
    auto* at = Geom::Find<ROUTE_control_point>(cp);
    if (!at)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a route control point", cp);
    const auto ending = routing().segmentsAt.find(cp);
    std::set<tag_t> seen;
    for (tag_t seg : segments) {
        const bool endsHere =
            ending != routing().segmentsAt.end() &&
            std::find(ending->second.begin(), ending->second.end(), seg) != ending->second.end();
        if (!endsHere || !seen.insert(seg).second)
            ERROR_raise("route", __LINE__, Geom::BadObjectCode,
                        "Segment %u does not end at control point %u once", seg, cp);
    }
    // By now the segments are known to be distinct, so the size counts real ones; an empty list
    // skips the loop and is caught here.
    if (segments.size() < 2)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "A discontinuity needs two segments, not %zu",
                    segments.size());
    auto* corner = new Routing::MultiSegmentCorner(at->Part(), cp, segments);
    Geom::Adopt(corner);
    RecordCreated(corner);
    auto& s = routing();
    RememberEntry(s.discontinuitiesAt, cp);
    s.discontinuitiesAt[cp].push_back(corner->Tag());
    Touch();
    return corner;
}

void SetCopeStocks(tag_t cope, const std::vector<tag_t>& stocks) {
    auto* corner = Geom::Find<Routing::CopeCorner>(cope);
    if (!corner)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a cope corner", cope);
    // The new list is checked in full before the old one is touched, so a raise leaves the cope as
    // it was. RememberMember has to come before the assignment, while the list still holds the old
    // stocks.
    checkCopeStocks(corner->ControlPoint(), stocks);
    auto& list = RoutingAccess::CopeStocks(*corner);
    RememberMember(*corner, list);
    list = stocks;
    Touch();
}

Routing::SBendCorner* CreateSBendCorner(tag_t spline, bool byRatio, double value, int type) {
    // Called for its checks alone; after it the spline is known to be a segment, which adoptOn
    // needs.
    bareSegment(spline, EntityType::Spline, "spline");
    if (type < 1 || type > 5)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "No S-bend type %d", type);
    const tag_t part = Geom::Find<Geom::Entity>(spline)->Part();
    return adoptOn(new Routing::SBendCorner(part, spline, byRatio, value, type), spline);
}

Routing::UBendCorner* CreateUBendCorner(tag_t line, double radius) {
    bareSegment(line, EntityType::Line, "line");
    const tag_t part = Geom::Find<Geom::Entity>(line)->Part();
    return adoptOn(new Routing::UBendCorner(part, line, radius), line);
}

// Ties an arc to the bend it forms part of. Nothing here requires the arc to end at the bend's
// control point, so this also covers segments that adoptAt does not mark.
void SetBendSegment(tag_t arc, tag_t bend) {
    SegmentData* data = segment(arc);
    auto* corner = Geom::Find<Routing::Corner>(bend);
    if (!isSegmentOf(arc, EntityType::Arc) || !corner || corner->Code() != Routing::BendCornerCode)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "No bend segment %u of bend %u", arc, bend);
    RememberEntry(routing().segments, arc);
    data->bendCorner = bend;
    Touch();
}

// Removes a corner from the tables that refer to it: the discontinuities and the one corner at its
// point, and the segments it marks. Each match is by the corner's own tag, so other corners at the
// same point stay.
void ForgetCorner(const Routing::Corner& corner) {
    auto& s = routing();
    if (auto at = s.discontinuitiesAt.find(corner.ControlPoint()); at != s.discontinuitiesAt.end()) {
        auto& list = at->second;
        if (std::find(list.begin(), list.end(), corner.Tag()) != list.end()) {
            RememberEntry(s.discontinuitiesAt, corner.ControlPoint());
            std::erase(list, corner.Tag());
            // An emptied list goes altogether, so a point that loses its last discontinuity has no
            // entry.
            if (list.empty())
                s.discontinuitiesAt.erase(at);
        }
    }
    if (auto at = s.cornerAt.find(corner.ControlPoint());
        at != s.cornerAt.end() && at->second == corner.Tag()) {
        RememberEntry(s.cornerAt, corner.ControlPoint());
        s.cornerAt.erase(at);
    }
    // All segments are scanned because SetBendSegment may have tied the corner to arcs away from
    // its control point.
    for (auto& [seg, data] : s.segments) {
        if (data.bendCorner == corner.Tag() || data.segmentCorner == corner.Tag()) {
            RememberEntry(s.segments, seg);
            if (data.bendCorner == corner.Tag())
                data.bendCorner = NULL_TAG;
            if (data.segmentCorner == corner.Tag())
                data.segmentCorner = NULL_TAG;
        }
    }
}

// Takes the stock out of each cope that lists it and leaves the cope standing even with fewer than
// two stocks, unlike the builder's DoCommit, which deletes such a cope. The stock lists change but
// cornerAt does not, so looping over it stays valid.
void DropStockFromCopes(tag_t stock) {
    for (const auto& [cp, tag] : routing().cornerAt) {
        auto* cope = Geom::Find<Routing::CopeCorner>(tag);
        if (!cope || std::find(cope->Stocks().begin(), cope->Stocks().end(), stock) == cope->Stocks().end())
            continue;
        auto& list = RoutingAccess::CopeStocks(*cope);
        RememberMember(*cope, list);
        std::erase(list, stock);
    }
}

} // namespace Velt::host

using namespace Velt;

int ES_ROUTE_ask_rcp_corner(tag_t controlPoint, tag_t* corner, int* subtype) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_rcp_corner"))
        return *s;
    const tag_t cp = host::prototype(controlPoint);
    if (!Geom::Find<ROUTE_control_point>(cp))
        return Geom::BadObjectCode;
    auto& at = host::routing().cornerAt;
    auto found = at.find(cp);
    // A point without a corner is a success, with a null corner and subtype -1; the error above is
    // kept for a tag that is no control point.
    const auto* c = found == at.end() ? nullptr : Geom::Find<Routing::Corner>(found->second);
    if (corner)
        *corner = c ? c->Tag() : NULL_TAG;
    if (subtype)
        *subtype = c ? c->EntitySubtype() : -1;
    return 0;
}

namespace {
// The corners at a control point whose entity subtype the test admits: its one corner, then its
// discontinuities.
template <class Admits> int cornersAt(tag_t controlPoint, Admits admits, int* count, tag_t** corners) {
    const tag_t cp = host::prototype(controlPoint);
    if (!Geom::Find<ROUTE_control_point>(cp))
        return Geom::BadObjectCode;
    std::vector<tag_t> out;
    auto& s = host::routing();
    std::vector<tag_t> there;
    if (auto found = s.cornerAt.find(cp); found != s.cornerAt.end())
        there.push_back(found->second);
    if (auto found = s.discontinuitiesAt.find(cp); found != s.discontinuitiesAt.end())
        there.insert(there.end(), found->second.begin(), found->second.end());
    // The one corner comes first, so a bend with two discontinuities gives three candidates for
    // the test. Tags that do not resolve to a corner are skipped.
    for (tag_t tag : there) {
        const auto* c = Geom::Find<Routing::Corner>(tag);
        if (c && admits(c->EntitySubtype()))
            out.push_back(c->Tag());
    }
    return host::answerArray(out, count, corners);
}
} // namespace

int ES_ROUTE_ask_rcp_corners(tag_t controlPoint, int* count, tag_t** corners) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_rcp_corners"))
        return *s;
    return cornersAt(
        controlPoint, [](int subtype) { return subtype != EntitySubtype::DiscontinuityCorner; }, count,
        corners);
}

int ES_ROUTE_ask_rcp_cope_corners(tag_t controlPoint, int* count, tag_t** corners) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_rcp_cope_corners"))
        return *s;
    return cornersAt(
        controlPoint, [](int subtype) { return subtype == EntitySubtype::CopeCorner; }, count, corners);
}

int ES_ROUTE_ask_rcp_disc_corners(tag_t controlPoint, int* count, tag_t** corners) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_rcp_disc_corners"))
        return *s;
    return cornersAt(
        controlPoint, [](int subtype) { return subtype == EntitySubtype::DiscontinuityCorner; }, count,
        corners);
}

int ES_ROUTE_ask_rcp_bend_corners(tag_t controlPoint, int* count, tag_t** corners) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_rcp_bend_corners"))
        return *s;
    return cornersAt(
        controlPoint,
        [](int subtype) {
            // Three subtypes count as bends here, while ROUTE_is_rcp_bend_corner compares the
            // corner's code. A mitered bend, which has a code of its own, is listed here but is no
            // bend there.
            return subtype == EntitySubtype::BendCorner || subtype == EntitySubtype::ConstrainedBendCorner ||
                   subtype == EntitySubtype::MiteredBendCorner;
        },
        count, corners);
}

int ES_ROUTE_ask_rcp_miter_corners(tag_t controlPoint, int* count, tag_t** corners) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_rcp_miter_corners"))
        return *s;
    return cornersAt(
        controlPoint, [](int subtype) { return subtype == EntitySubtype::MiterCorner; }, count, corners);
}

bool ROUTE_is_rcp_bend_seg_rcp(tag_t controlPoint) {
    if (host::ScriptedEmpty("ROUTE_is_rcp_bend_seg_rcp"))
        return false;
    auto& s = host::routing();
    auto segs = s.segmentsAt.find(host::prototype(controlPoint));
    if (segs == s.segmentsAt.end())
        return false;
    // Only an arc tied to a bend counts. Lines ending at a bend also carry its tag, set by
    // adoptAt, and must not make their far points qualify. isSegmentOf runs first because it
    // proves the entry that is then read.
    return std::any_of(segs->second.begin(), segs->second.end(), [](tag_t seg) {
        return host::isSegmentOf(seg, EntityType::Arc) && host::segment(seg)->bendCorner != NULL_TAG;
    });
}

bool ROUTE_is_rcp_bend_corner(tag_t controlPoint) {
    if (host::ScriptedEmpty("ROUTE_is_rcp_bend_corner"))
        return false;
    auto& corners = host::routing().cornerAt;
    auto at = corners.find(host::prototype(controlPoint));
    const auto* corner = at == corners.end() ? nullptr : Geom::Find<Routing::Corner>(at->second);
    return corner && corner->Code() == Routing::BendCornerCode;
}

int ROUTE_ask_object_bend_radius(tag_t object, double* radius) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_object_bend_radius"))
        return *s;
    const Routing::Corner* corner = host::cornerOf(object);
    double r = 0.0;
    if (const auto* bend = dynamic_cast<const Routing::OldBendCorner*>(corner)) {
        // The stored radius stays in force for a ratio bend when none of its segments has a
        // circular stock.
        r = bend->GetRadius();
        if (bend->HasRatio()) {
            auto& at = host::routing().segmentsAt;
            auto segs = at.find(bend->ControlPoint());
            bool found = false;
            for (tag_t seg : segs == at.end() ? std::vector<tag_t>{} : segs->second) {
                for (tag_t stock : host::StocksOver(seg)) {
                    const auto* st = Geom::Find<ROUTE_stock>(stock);
                    // The first circular stock in segment order sets the diameter, and found shuts
                    // out later ones: ratio 1.5 on a diameter of 60 gives 90.
                    if (!found && st && st->GetCrossSection().IsCircular()) {
                        r = bend->GetRatio() * st->GetCrossSection().GetDiameter();
                        found = true;
                    }
                }
            }
        }
    } else if (const auto* held = dynamic_cast<const Routing::ConstrainedBendCorner*>(corner)) {
        r = held->GetRadius();
    } else if (const auto* mitered = dynamic_cast<const Routing::MiteredBendCorner*>(corner)) {
        r = mitered->GetRadius();
    } else {
        // Reached when the object has no corner, as well as for kinds with no radius to give, such
        // as a miter; radius is left untouched.
        return Geom::BadObjectCode;
    }
    if (radius)
        *radius = r;
    return 0;
}

int ES_ROUTE_ask_segment_sbend_crnr(tag_t segment, tag_t* corner) {
    return host::segmentCorner("ES_ROUTE_ask_segment_sbend_crnr", segment, corner,
                               EntitySubtype::SBendCorner);
}

int ROUTE_ask_segment_ubend_crnr(tag_t segment, tag_t* corner) {
    return host::segmentCorner("ROUTE_ask_segment_ubend_crnr", segment, corner, EntitySubtype::UBendCorner);
}

int ROUTE_ask_segment_corner(tag_t segment, tag_t* corner) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_segment_corner"))
        return *s;
    const tag_t tag = host::prototype(segment);
    const host::SegmentData* data = host::segment(tag);
    if (!data)
        return Geom::BadObjectCode;
    // Order of preference: the segment's own corner, the bend it belongs to, then the corner at
    // its first end that has one. With corners at both ends the first end wins, as found is no
    // longer null at the second. A segment with none of these succeeds with NULL_TAG.
    tag_t found = data->segmentCorner != NULL_TAG ? data->segmentCorner : data->bendCorner;
    for (tag_t end : data->ends) {
        auto at = host::routing().cornerAt.find(end);
        if (found == NULL_TAG && at != host::routing().cornerAt.end())
            found = at->second;
    }
    if (corner)
        *corner = found;
    return 0;
}

int ES_ROUTE_ask_object_sbend_radius(tag_t object, bool* byRatio, double* value) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_object_sbend_radius"))
        return *s;
    const Routing::SBendCorner* bend = host::sBendOf(object);
    if (!bend)
        return Geom::BadObjectCode;
    // The flag tells how to read the value, as a ratio when true and a radius otherwise, so
    // callers need both.
    if (byRatio)
        *byRatio = bend->IsByRatio();
    if (value)
        *value = bend->GetValue();
    return 0;
}

int ES_ROUTE_ask_sbend_type(tag_t object, int* type) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_sbend_type"))
        return *s;
    const Routing::SBendCorner* bend = host::sBendOf(object);
    if (!bend)
        return Geom::BadObjectCode;
    // Lies within 1 to 5 for an S-bend made by CreateSBendCorner.
    if (type)
        *type = bend->GetSBendType();
    return 0;
}
