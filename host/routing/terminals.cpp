/*
 * Answers queries about multiports, terminal ports, cut backs, extensions and the paths that leave
 * a multiport, and creates extension data and slope-controlled splines. Most of the port data
 * comes from one shared TerminalsState, while segment lengths and connectivity come from the
 * routing state. ROUTE_find_explicit_path walks the segments from a multiport into a path, which
 * ROUTE_validate_cut_back_length and ROUTE_find_terminal_paths can then measure against. A
 * scripted status or empty answer is consulted before the arguments are looked at, and it ends the
 * call with the outputs untouched.
 */
#include "routing/Terminals.hpp"

#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/ExtensionData.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/TerminalsState.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace Velt::Routing {
namespace {

// A tag that is not a routing segment, or has no curve, has length 0, so it adds nothing to the
// distance walked along a path.
double SegmentLength(tag_t segment) {
    const Geom::Curve* curve =
        host::routing().segments.count(segment) ? Geom::Find<Geom::Curve>(segment) : nullptr;
    return curve ? Geom::CurveLength(*curve) : 0.0;
}

} // namespace
} // namespace Velt::Routing

namespace Velt::host {

// One instance is created on first use and shared by reference, so a change made through it is
// seen by the later queries.
TerminalsState& terminals() {
    static TerminalsState state;
    return state;
}

namespace {

ROUTE_port* PortOf(tag_t port) { return dynamic_cast<ROUTE_port*>(OM::ObjectOfTag(port)); }

// Returns a copy, or a value-initialized result for a missing key: 0.0 for a length, an empty list
// for a vector. Callers therefore cannot tell a missing entry from an empty one.
template <class Map> typename Map::mapped_type Lookup(const Map& map, tag_t key) {
    const auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

// The segments ending at the control point that join it to others (riding segments do not).
std::vector<tag_t> JoiningSegments(tag_t controlPoint) {
    const auto found = routing().segmentsAt.find(controlPoint);
    return found == routing().segmentsAt.end() ? std::vector<tag_t>{} : found->second;
}

} // namespace

} // namespace Velt::host

using namespace Velt;

extern "C" {

// The cut back is both input and output: one longer than the path is cut down to the path's
// length. In that case the segment and parameter are still filled in, though the status is
// nonzero. The other errors return before the outputs are written.
int ROUTE_validate_cut_back_length(const Routing::PathDef* path, double* cutBack, tag_t* segment,
                                   double* parameter) {
    if (auto s = host::ScriptedStatus("ROUTE_validate_cut_back_length"))
        return *s;
    if (!cutBack)
        return 1;
    if (!path || path->Size() == 0)
        return ROUTE_ERR_NO_EXPLICIT_PATH;
    const double tolerance = host::routing().lengthTolerance;
    if (*cutBack <= tolerance)
        return ROUTE_ERR_CUT_BACK_NOT_POSITIVE;
    const double length = path->Length();
    int status = 0;
    if (*cutBack > length + tolerance) {
        *cutBack = length;
        status = ROUTE_ERR_CUT_BACK_EXCEEDS_PATH;
    }
    // The segment the cut back ends on, and how far along it (its share of the segment's length,
    // counted from the segment's end 0).
    double before = 0.0;
    for (int i = 0; i < path->Size(); ++i) {
        const double piece = Routing::SegmentLength(path->GetSegment(i));
        // Stops at the first segment that reaches the cut back; a cut back ending exactly on a
        // joint belongs to the earlier segment. The last segment is taken regardless, which covers
        // rounding and a cut back within the tolerance beyond the end.
        if (*cutBack <= before + piece || i == path->Size() - 1) {
            // With pieces of 40 and 60 and a cut back of 55, the second piece is hit at (55 - 40)
            // / 60 = 0.25. A zero-length piece gives 0 without dividing.
            const double share = piece > 0.0 ? std::clamp((*cutBack - before) / piece, 0.0, 1.0) : 0.0;
            if (segment)
                *segment = path->GetSegment(i);
            // The path may run through the segment from end 1 to end 0. The share is then turned
            // round to count from end 0, so 0.25 becomes 0.75.
            if (parameter)
                *parameter = path->IsSegmentReversed(i) ? 1.0 - share : share;
            break;
        }
        before += piece;
    }
    return status;
}

tag_t ROUTE_ask_port_multiport(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_ask_port_multiport"))
        return NULL_TAG;
    // A port occurrence belongs to the multiport of its prototype.
    return host::Lookup(host::terminals().multiportOf, host::PortPrototype(port));
}

tag_t ROUTE_ask_terminal_multiport(tag_t terminalPort) {
    if (host::ScriptedEmpty("ROUTE_ask_terminal_multiport"))
        return NULL_TAG;
    // The map leads from multiport to ports, so the reverse question needs a search through the
    // lists.
    for (const auto& [multiport, ports] : host::terminals().terminalPorts)
        if (std::find(ports.begin(), ports.end(), terminalPort) != ports.end())
            return multiport;
    return NULL_TAG;
}

int ROUTE_ask_port_terminal_ports(tag_t multiport, int* count, tag_t** ports) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_port_terminal_ports"))
        return *s;
    if (!count || !ports)
        return 1;
    // A multiport without an entry is answered as an empty list.
    return host::answerArray(host::Lookup(host::terminals().terminalPorts, multiport), count, ports);
}

int ROUTE_ask_terminal_port_uid(tag_t port, char** uid) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_terminal_port_uid"))
        return *s;
    const auto& identifiers = host::terminals().identifiers;
    const auto found = identifiers.find(port);
    if (found == identifiers.end() || !uid)
        return Geom::BadObjectCode;
    *uid = SM_string_copy(found->second.c_str());
    return 0;
}

int ROUTE_ask_port_cut_back_length(tag_t port, double* length) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_port_cut_back_length"))
        return *s;
    // A real port with no recorded cut back reports 0.0 with status 0; only a tag that is not a
    // port is an error.
    if (!host::PortOf(port) || !length)
        return Geom::BadObjectCode;
    *length = host::Lookup(host::terminals().cutBacks, port);
    return 0;
}

int ES_ROUTE_ask_port_extension_obj(tag_t port, tag_t* extension) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_port_extension_obj"))
        return *s;
    if (!host::PortOf(port) || !extension)
        return Geom::BadObjectCode;
    const tag_t held = host::Lookup(host::terminals().extensionObjects, port);
    *extension = OM::ObjectOfTag(held) ? held : NULL_TAG;
    return 0;
}

// Parses the text as a length, then creates the extension object and sets the port's extension
// length, recording the earlier state for undo. A port that already has an extension gets that one
// back, and the new value is not applied.
int ROUTE_create_extension_data(tag_t port, const char* value, tag_t* extension) {
    if (auto s = host::ScriptedStatus("ROUTE_create_extension_data"))
        return *s;
    ROUTE_port* p = host::PortOf(port);
    if (!p || !value || !extension)
        return Geom::BadObjectCode;
    char* end = nullptr;
    const double length = std::strtod(value, &end);
    // The whole text must be a number: 12.5 passes, while 12.5mm stops at the m and is refused, as
    // is text with no number at all.
    if (end == value || *end != '\0')
        return Geom::BadObjectCode;
    if (ES_ROUTE_ask_port_extension_obj(port, extension) == 0 && *extension != NULL_TAG)
        return 0;
    auto* made = Geom::Adopt(new Routing::ExtensionData(p->Part(), port, value));
    host::RecordCreated(made);
    auto& objects = host::terminals().extensionObjects;
    // The old map entry has to be recorded before it is overwritten, or undo would have nothing to
    // restore.
    host::RememberEntry(objects, port);
    // An entry may still be there for an extension object that no longer exists. A plain insert
    // would keep that dead tag.
    objects.insert_or_assign(port, made->Tag());
    // The old length is captured by value before SetExtension changes it below.
    host::RememberObject<ROUTE_port>(
        *p, [old = p->GetExtensionLength()](ROUTE_port& q) { host::RoutingAccess::SetExtension(q, old); });
    host::RoutingAccess::SetExtension(*p, length);
    *extension = made->Tag();
    return 0;
}

int ES_ROUTE_ask_port_stock(tag_t port, tag_t* stock) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_port_stock"))
        return *s;
    const ROUTE_port* p = host::PortOf(port);
    if (!stock)
        return Geom::BadObjectCode;
    *stock = NULL_TAG;
    // The output was cleared first, so a port that is not a stock port, or whose owner is not a
    // stock, leaves NULL_TAG along with the error.
    if (!p || !p->IsStockPort() || !dynamic_cast<ROUTE_stock*>(OM::ObjectOfTag(p->GetOwner())))
        return Geom::BadObjectCode;
    *stock = p->GetOwner();
    return 0;
}

// Follows segments from the multiport's control point for as long as the way on is unambiguous.
// Finding no path is not an error: the status is 0 and the path stays empty, which
// ROUTE_validate_cut_back_length reports as ROUTE_ERR_NO_EXPLICIT_PATH.
int ROUTE_find_explicit_path(tag_t multiport, Routing::PathDef* path) {
    if (auto s = host::ScriptedStatus("ROUTE_find_explicit_path"))
        return *s;
    if (!path)
        return 1;
    *path = Routing::PathDef();
    const ROUTE_port* p = host::PortOf(multiport);
    const tag_t start = p ? p->GetControlPoint() : NULL_TAG;
    std::vector<tag_t> first = host::JoiningSegments(start);
    // With no segment there is nothing to follow, and with several there is no single direction to
    // take.
    if (start == NULL_TAG || first.size() != 1)
        return 0;
    std::vector<tag_t> segments;
    std::vector<bool> reversed;
    tag_t at = start, segment = first.front();
    while (true) {
        // A segment whose end 0 is not the current point is being entered from its end 1, so it is
        // marked reversed and left through end 0.
        const bool backwards = host::SegmentEnd(segment, 0) != at;
        segments.push_back(segment);
        reversed.push_back(backwards);
        at = host::SegmentEnd(segment, backwards ? 0 : 1);
        const std::vector<tag_t> next = host::JoiningSegments(at);
        // Exactly two segments mean this one and its continuation. One is a dead end and three or
        // more a branch. For A-B-C with a branch at C, the path holds A-B and B-C and ends at C.
        if (at == start || next.size() != 2)
            break;
        segment = next[0] == segment ? next[1] : next[0];
    }
    *path = Routing::PathDef(segments, reversed, start, at);
    return 0;
}

bool ROUTE_is_segment_reversed(tag_t segment, tag_t sourceRcp) {
    if (host::ScriptedEmpty("ROUTE_is_segment_reversed"))
        return false;
    // Without the null test, a segment lacking a control point at end 1 could match a null source.
    return sourceRcp != NULL_TAG && host::SegmentEnd(segment, 1) == sourceRcp;
}

int ROUTE_find_terminal_paths(tag_t terminalPort, const Routing::PathDef* path, int* count,
                              tag_t** segments) {
    if (auto s = host::ScriptedStatus("ROUTE_find_terminal_paths"))
        return *s;
    if (!path || !count || !segments)
        return 1;
    std::vector<tag_t> found;
    const double tolerance = host::routing().lengthTolerance;
    // Keeps the terminal's segments whose end 1 lies on the path, within the length tolerance.
    // Segments whose end has no position object are skipped, and an empty path gives an empty list
    // without being projected on.
    for (tag_t segment : host::Lookup(host::terminals().terminalSegments, terminalPort)) {
        const auto* end = dynamic_cast<const ROUTE_position*>(OM::ObjectOfTag(host::SegmentEnd(segment, 1)));
        if (!end || path->Size() == 0)
            continue;
        Math::Point3 nearest;
        path->Project(end->GetPosition(), &nearest);
        if (Math::Norm(nearest - end->GetPosition()) <= tolerance)
            found.push_back(segment);
    }
    return host::answerArray(found, count, segments);
}

bool ELEC_is_terminal_port_used_by_a_connection(tag_t terminalPort) {
    if (host::ScriptedEmpty("ELEC_is_terminal_port_used_by_a_connection"))
        return false;
    return host::terminals().usedByConnection.count(terminalPort) != 0;
}

bool ELEC_is_terminal_port_routed(tag_t terminalPort) {
    if (host::ScriptedEmpty("ELEC_is_terminal_port_routed"))
        return false;
    // Having recorded segments is not enough: at least one must still be present in the routing
    // state.
    for (tag_t segment : host::Lookup(host::terminals().terminalSegments, terminalPort))
        if (host::routing().segments.count(segment))
            return true;
    return false;
}

int ROUTE_get_pnt_from_object_and_assoc(tag_t object, int, Math::Point3* point) {
    if (auto s = host::ScriptedStatus("ROUTE_get_pnt_from_object_and_assoc"))
        return *s;
    const auto* entity = dynamic_cast<const Geom::Entity*>(OM::ObjectOfTag(object));
    if (!point || !entity || !entity->AskLocation(point))
        return Geom::BadObjectCode;
    return 0;
}

// A port answers with its align vector as stored. A segment answers with the unit tangent at its
// start for end 0 and at its finish for other values. Both tangents follow the curve's own
// direction, so the first points into the curve and the second out of it.
int ROUTE_get_slp_from_object_and_assoc(tag_t object, int, int end, Math::Vector3* slope) {
    if (auto s = host::ScriptedStatus("ROUTE_get_slp_from_object_and_assoc"))
        return *s;
    if (!slope)
        return Geom::BadObjectCode;
    if (const ROUTE_port* port = host::PortOf(object)) {
        *slope = port->GetAlignVector();
        return 0;
    }
    const Geom::Curve* curve =
        host::routing().segments.count(object) ? Geom::Find<Geom::Curve>(object) : nullptr;
    if (!curve)
        return Geom::BadObjectCode;
    *slope = Math::Unit(curve->DerivativeAt(end == 0 ? curve->Start() : curve->End()));
    return 0;
}

int BCURVE_create_slope_extens(int updateOption, int pointCount, const Math::Point3* points, const double*,
                               int, int, const Math::Vector3* slopes, const tag_t*, tag_t, int,
                               tag_t* curve) {
    if (auto s = host::ScriptedStatus("BCURVE_create_slope_extens"))
        return *s;
    if (pointCount < 2 || !points || !curve)
        return Geom::BadObjectCode;
    const std::vector<Math::Point3> through(points, points + pointCount);
    std::optional<Math::Vector3> start, end;
    // Slopes are optional. If given, the array must reach pointCount entries, though only the
    // first and last are used.
    if (slopes) {
        start = slopes[0];
        end = slopes[pointCount - 1];
    }
    const double tolerance = host::routing().lengthTolerance;
    // Neighbouring points closer than the tolerance are refused, as are zero slopes below, since
    // they carry no direction. These checks come before creation, so a refusal leaves no curve
    // behind.
    for (int i = 1; i < pointCount; ++i)
        if (Math::Norm(points[i] - points[i - 1]) <= tolerance)
            return Geom::BadObjectCode;
    if ((start && Math::Norm(*start) == 0.0) || (end && Math::Norm(*end) == 0.0))
        return Geom::BadObjectCode;
    *curve = Geom::CreateInterpolatingSpline(host::WorkPart(), through, start, end)->Tag();
    // Only this option value also enters the new curve in the shared condemned set.
    if (updateOption == 1)
        host::geom().condemned.insert(*curve);
    return 0;
}

} // extern "C"
