/*
 * Builds a stock transition along one continuous run of segments, between the stocks that continue
 * at its two ends. FillProfileCurves must succeed before a commit or preview can: it finds the run
 * and its end stocks, and places copies of their cross section curves at both ends. The user then
 * picks one origin curve per end in the bound selection blocks, and DoCommit stores the positions
 * of those curves, the directions and the chosen characteristics in a new or edited transition. A
 * refill discards the earlier curves and frames, so origins must be picked again from the new
 * ones.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/PreviewBody.hpp"
#include "part/UndoLog.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockState.hpp"
#include "routing/PathFinder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"
#include "routing/StockTransition.hpp"
#include "routing/StockTransitionBuilder.hpp"
#include "ui/UIState.hpp"

#include <string>
#include <utility>

namespace Velt::host {

// Writes of a transition's own values, recorded for undo.
struct StockTransitionAccess {
    static void Set(Routing::StockTransition& t, tag_t startStock, tag_t endStock, int startOrigin,
                    int endOrigin, bool startAlong, bool endAlong, const Routing::CharxMap& charx) {
        Write(t, t.m_startStock, startStock);
        Write(t, t.m_endStock, endStock);
        Write(t, t.m_startOrigin, startOrigin);
        Write(t, t.m_endOrigin, endOrigin);
        Write(t, t.m_startAlong, startAlong);
        Write(t, t.m_endAlong, endAlong);
        Write(t, t.m_characteristics, charx);
    }

private:
    template <class T> static void Write(Routing::StockTransition& t, T& member, const T& value) {
        // The member is recorded before it is assigned; the other way round, undo would hold the
        // new value.
        RememberMember(t, member);
        member = value;
    }
};

} // namespace Velt::host

namespace Velt::Routing {

namespace {

constexpr const char* kStartSelection = "m_startProfileOriginCurve";
constexpr const char* kEndSelection = "m_endProfileOriginCurve";
constexpr const char* kStartDirection = "startProfileOriginCurveDirection";
constexpr const char* kEndDirection = "endProfileOriginCurveDirection";

template <class T> T* Live(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

// A stock a transition may start or end at: a plain stock that is no transition itself.
bool IsEndStock(tag_t stock) {
    // Both tests are needed: a transition is itself laid as a stock, so finding a ROUTE_stock does
    // not rule it out.
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    return laid && laid->GetKind() == StockKind::Stock && !Geom::Find<StockTransition>(stock);
}

// One end of a run: the stock there, its own cross section, and the frame its profile is placed
// in: at the control point, its Z along the run.
struct RunEnd {
    tag_t stock = NULL_TAG;
    tag_t section = NULL_TAG;
    Math::Transform frame;
};

Math::Transform FrameAt(const Math::Point3& at, const Math::Vector3& along) {
    const Math::Vector3 z = Math::Unit(along);
    // The reference must not be parallel to z, or the cross product below would vanish. World Z
    // serves while |z.z| is below 0.9, world X otherwise. For a run along (0,0,2), z is (0,0,1),
    // the reference is X, x becomes (0,-1,0) and y becomes (1,0,0).
    const Math::Vector3 reference = std::abs(z.z) < 0.9 ? Math::Vector3{0, 0, 1} : Math::Vector3{1, 0, 0};
    const Math::Vector3 x = Math::Unit(Math::Cross(reference, z));
    const Math::Vector3 y = Math::Cross(z, x);
    Math::Transform frame;
    // The axes are given as rows and then transposed, so they end up as the columns of the
    // rotation and profile coordinates are carried onto x, y and z.
    frame.rotation = Math::Matrix3::FromRows(x, y, z).Transposed();
    frame.translation = Math::AsVector(at);
    return frame;
}

// The end of the path at its source (start) or target: the one stock of the segment that goes
// on from the path there, and its cross section. False when there is none.
bool ReadEnd(const PathDef& path, bool start, RunEnd* end) {
    const tag_t controlPoint = start ? path.GetSourceRcp() : path.GetTargetRcp();
    // The path's own outermost segment at this end; it is left out below so that the search looks
    // beyond the run.
    const tag_t own = path.GetSegment(start ? 0 : path.Size() - 1);
    const auto* point = Geom::Find<ROUTE_control_point>(controlPoint);
    const auto at = host::routing().segmentsAt.find(controlPoint);
    if (!point || at == host::routing().segmentsAt.end())
        return false;
    tag_t neighbour = NULL_TAG;
    // The first other segment at the control point is taken as the continuation, and further ones
    // are not looked at. With none, neighbour stays NULL_TAG.
    for (tag_t segment : at->second)
        if (segment != own && neighbour == NULL_TAG)
            neighbour = segment;
    const auto data = host::routing().segments.find(neighbour);
    if (data == host::routing().segments.end() || data->second.builtInPath)
        return false;
    for (tag_t stock : data->second.stocks) {
        if (!IsEndStock(stock))
            continue;
        // A second suitable stock makes the end ambiguous, so the reading fails instead of
        // choosing. The end may then be partly filled, and the caller must not use it after false.
        if (end->stock != NULL_TAG)
            return false;
        end->stock = stock;
    }
    const auto section = host::stock().stockSection.find(end->stock);
    if (section == host::stock().stockSection.end() || !OM::ObjectOfTag(section->second))
        return false;
    end->section = section->second;
    // The frame is set last, once the stock and a live section are known. Its direction is asked
    // for this end of the path, so the two frames of a bent run can differ.
    end->frame = FrameAt(point->GetPosition(), PathDirection(path, start));
    return true;
}

// Whether the curve can be placed as a profile curve: lines and arcs can.
bool Placeable(tag_t curve) { return Geom::Find<Geom::Line>(curve) || Geom::Find<Geom::Arc>(curve); }

tag_t Placed(tag_t part, tag_t curve, const Math::Transform& frame) {
    if (const auto* line = Geom::Find<Geom::Line>(curve))
        return Geom::CreateLine(part, frame.Apply(line->StartPoint()), frame.Apply(line->EndPoint()))->Tag();
    const auto* arc = Geom::Find<Geom::Arc>(curve);
    // Only the centre and the axes are transformed. The frame turns and shifts without scaling, so
    // radius and angles carry over unchanged. The curve must have passed Placeable, since anything
    // that is not a line is taken to be an arc here.
    return Geom::CreateArc(part, frame.Apply(arc->Centre()), frame.ApplyVector(arc->XAxis()),
                           frame.ApplyVector(arc->YAxis()), arc->Radius(), arc->Start(), arc->End())
        ->Tag();
}

const std::vector<tag_t>& SectionCurves(tag_t section) {
    // The section must be live and a cross section: the cast is to a reference, which throws for
    // another type instead of giving null. ReadEnd has checked that the object exists.
    return dynamic_cast<const CrossSectionObject&>(*OM::ObjectOfTag(section)).Curves();
}

void DeleteLive(tag_t tag) {
    if (OM::Object* object = OM::ObjectOfTag(tag))
        OM::DeleteObject(object);
}

} // namespace

bool IsStockTransition(tag_t object) {
    if (host::ScriptedEmpty("Routing::IsStockTransition"))
        return false;
    return Geom::Find<StockTransition>(object) != nullptr;
}

StockTransitionBuilder::StockTransitionBuilder(tag_t part, const std::vector<tag_t>& objects)
    : SegmentStockBuilder(part, "m_segmentCollector") {
    OM::AdoptHostObject(this);
    std::vector<tag_t> picks = objects;
    // Editing starts when the one object given is a transition. Several objects, even with a
    // transition among them, are taken as picks for a new one.
    const auto* edited = objects.size() == 1 ? Geom::Find<StockTransition>(objects.front()) : nullptr;
    if (edited) {
        m_edited = objects.front();
        picks = edited->GetSegments();
        // The transition stores whether the direction runs along the curve, the builder whether it
        // is reversed, so the flag is negated here and again in DoCommit. A stored true reads as
        // reversed false and is written back as true.
        m_startReversed = !edited->GetStartDirectionFlag();
        m_endReversed = !edited->GetEndDirectionFlag();
    }
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(picks));
    m_stockSettings = CreatePathStockBuilder(part)->Tag();
    // The profiles of the stocks the transition now runs between; none when they no longer make
    // a run with cross sections at both ends.
    if (edited)
        FillProfileCurves();
}

void StockTransitionBuilder::SetNumStartCSCrvs(int count) {
    // Entries already present keep their place, new ones start as NULL_TAG, and a negative count
    // is treated as 0. OriginIndex skips the empty places.
    m_startCurves.resize(count > 0 ? count : 0, NULL_TAG);
}
void StockTransitionBuilder::SetNumEndCSCrvs(int count) {
    m_endCurves.resize(count > 0 ? count : 0, NULL_TAG);
}
void StockTransitionBuilder::SetNumGuideCrvs(int count) {
    m_guideCurves.resize(count > 0 ? count : 0, NULL_TAG);
}

int StockTransitionBuilder::Validate() const {
    const RouteObjectCollectorBuilder* collector = GetSegmentCollector();
    const std::vector<tag_t> objects = collector ? collector->GetObjects() : std::vector<tag_t>{};
    if (objects.empty())
        return ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED;
    for (tag_t object : objects)
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
    // An edited transition can disappear while the builder is open. Without this check the commit
    // would find none and lay a new one instead.
    if (m_edited != NULL_TAG && !Geom::Find<StockTransition>(m_edited))
        return Geom::BadObjectCode;
    const PathStockBuilder* stock = GetStockSettings();
    const CharxMap chosen = stock ? stock->GetChosenStockCharacteristics() : CharxMap();
    // An empty choice passes; a choice is refused when it names an overstock or a filler stock
    // part.
    if (!chosen.empty() && (host::IsOverstockPart(chosen) || IsFillerStockPart(chosen)))
        return ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED;
    return 0;
}

int StockTransitionBuilder::OriginIndex(const char* selection, const std::vector<tag_t>& curves) const {
    const auto* block =
        Live<UICOMP_selection>(std::string(selection) == kStartSelection ? m_startSelection : m_endSelection);
    if (!block || block->ask_selected().empty())
        return -1;
    // The result is the place of the picked curve in the list, not its tag, and that index is what
    // the transition stores. If the list holds 41, 42, 43 and 42 is picked, the answer is 1. A
    // pick left over from an earlier fill matches nothing and gives -1.
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (curves[i] != NULL_TAG && curves[i] == block->ask_selected().front())
            return static_cast<int>(i);
    return -1;
}

void StockTransitionBuilder::Preview(int* count, tag_t** bodies) const {
    *count = 0;
    *bodies = nullptr;
    const auto* endStock = Geom::Find<ROUTE_stock>(m_endStock);
    // Much the same conditions as in DoCommit, but a run that is not ready gives an empty preview
    // instead of an error.
    if (!endStock || m_startCurves.empty() || m_startCurves.size() != m_endCurves.size() ||
        OriginIndex(kStartSelection, m_startCurves) < 0 || OriginIndex(kEndSelection, m_endCurves) < 0)
        return;
    std::vector<tag_t> made;
    // Segments that have since gone are left out here, whereas DoCommit refuses the whole run for
    // one of them. The shape comes from the end stock's cross section and style.
    for (tag_t segment : m_run)
        if (host::routing().segments.count(segment))
            made.push_back(Geom::CreatePreviewBody(
                m_part, segment, PreviewShapeOf(endStock->GetCrossSection(), 0.0, endStock->GetStyle()),
                true));
    host::answerArray(made, count, bodies);
}

int StockTransitionBuilder::FillProfileCurves() {
    const RouteObjectCollectorBuilder* collector = GetSegmentCollector();
    const std::vector<PathDef> paths =
        FindContinuousPaths(collector ? collector->GetObjects() : std::vector<tag_t>{});
    // What an earlier fill made and nobody took over goes first, also when this fill fails: the
    // profiles of another run must not stay to be committed for this one.
    for (const std::vector<tag_t>* list : {&m_startCurves, &m_endCurves, &m_guideCurves})
        for (tag_t tag : *list)
            DeleteLive(tag);
    // The member is set to NULL_TAG as its old tag is taken for deletion, so no stale tag stays
    // behind if the fill stops further down.
    for (tag_t* xform : {&m_startXform, &m_endXform})
        DeleteLive(std::exchange(*xform, NULL_TAG));
    m_startCurves.clear();
    m_endCurves.clear();
    m_guideCurves.clear();
    m_run.clear();
    // The stocks are cleared along with the curves and the run, so a failed fill leaves nothing
    // that Preview or DoCommit would accept.
    m_startStock = m_endStock = NULL_TAG;
    RunEnd start, end;
    // The size is tested first because front() needs a path to exist. Picks that fall apart into
    // several paths, or form none, are refused.
    if (paths.size() != 1 || !ReadEnd(paths.front(), true, &start) || !ReadEnd(paths.front(), false, &end))
        return ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED;
    // The curves of both ends are tested before anything is created, so a failure here leaves no
    // half-made profile in the part.
    for (const RunEnd* at : {&start, &end})
        for (tag_t curve : SectionCurves(at->section))
            if (!Placeable(curve))
                return ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED;
    m_startXform = Geom::CreateXform(m_part, start.frame)->Tag();
    m_endXform = Geom::CreateXform(m_part, end.frame)->Tag();
    for (tag_t curve : SectionCurves(start.section))
        m_startCurves.push_back(Placed(m_part, curve, start.frame));
    for (tag_t curve : SectionCurves(end.section))
        m_endCurves.push_back(Placed(m_part, curve, end.frame));
    m_run = paths.front().GetSegmentArray();
    // There is one guide curve per segment, in the order of m_run.
    for (tag_t segment : m_run)
        m_guideCurves.push_back(Geom::Adopt(new Geom::FollowingCurve(m_part, segment))->Tag());
    m_startStock = start.stock;
    m_endStock = end.stock;
    return 0;
}

int StockTransitionBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (const int status = Validate())
        return status;
    const int startOrigin = OriginIndex(kStartSelection, m_startCurves);
    const int endOrigin = OriginIndex(kEndSelection, m_endCurves);
    const auto* endStock = Geom::Find<ROUTE_stock>(m_endStock);
    // Start and end curves must match in number: 4 at one end and 3 at the other are refused.
    // Since m_endStock is looked up anew, an end stock deleted after the fill is caught here too.
    if (m_startCurves.empty() || m_startCurves.size() != m_endCurves.size() || startOrigin < 0 ||
        endOrigin < 0 || !endStock || m_run.empty())
        return ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED;
    for (tag_t segment : m_run)
        if (!host::routing().segments.count(segment))
            return ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED;
    const CharxMap charx = GetStockSettings()->GetChosenStockCharacteristics();
    // Validate has already refused an edited tag that is no longer a transition, so finding none
    // here means a new one is to be made. It is laid on m_run with the end stock's cross section;
    // for an existing transition, just the values set below are replaced.
    auto* transition = Geom::Find<StockTransition>(m_edited);
    if (!transition)
        transition = static_cast<StockTransition*>(
            host::LayStock(new StockTransition(m_part, endStock->GetCrossSection()), m_run));
    host::StockTransitionAccess::Set(*transition, m_startStock, m_endStock, startOrigin, endOrigin,
                                     !m_startReversed, !m_endReversed, charx);
    if (result)
        *result = transition->Tag();
    return 0;
}

void StockTransitionBuilder::BindSelection(UICOMP_selection* block) {
    if (!block)
        return;
    // The block's path tells which end it serves. Blocks with other paths are ignored, and so is
    // null, which leaves earlier bindings in place.
    const std::string path = host::BlockPath(*block, nullptr);
    if (path == kStartSelection)
        m_startSelection = block->Tag();
    else if (path == kEndSelection)
        m_endSelection = block->Tag();
}

bool StockTransitionBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string bound = name ? name : "";
    if (bound != kStartDirection && bound != kEndDirection)
        return false;
    // A null value pointer still answers true, so a caller can ask merely whether the name is
    // known.
    if (value)
        *value = bound == kStartDirection ? m_startReversed : m_endReversed;
    return true;
}

bool StockTransitionBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string bound = name ? name : "";
    // The variant must hold a bool; an int of 0 or 1 is not converted, and the call is refused
    // without a change.
    const bool* reversed = std::get_if<bool>(&value);
    if (!reversed || (bound != kStartDirection && bound != kEndDirection))
        return false;
    (bound == kStartDirection ? m_startReversed : m_endReversed) = *reversed;
    return true;
}

int StockTransitionBuilderInterface::CreateProfileCurves(StockTransitionBuilder* builder) {
    // A null builder is recorded as NULL_TAG and returns 1; otherwise the status of the fill is
    // passed on.
    return Invoke("CreateProfileCurves", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}},
                  [&] { return builder ? builder->FillProfileCurves() : 1; });
}

namespace {
JAM::InterfaceRegistration stockTransitionBuilderInterface("Routing.StockTransitionBuilder", [] {
    return new StockTransitionBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
