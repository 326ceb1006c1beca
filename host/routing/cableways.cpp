/*
 * Keeps the harness data of route segments, their layout views and the connector proxies in one
 * static state object that the queries, interfaces and builders share. Queries reach a segment's
 * record through its prototype and fall back to defaults when there is none. The view interface
 * and both builder commits hand the old entry or member to the host's Remember calls before they
 * write, and that order has to be kept. The builders only stage values until DoCommit, which
 * writes them to the shared state.
 */
#include "routing/Cableways.hpp"

#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"
#include "expr/Expression.hpp"
#include "geom/Geometry.hpp"
#include "part/UndoLog.hpp"
#include "routing/BuilderExpressions.hpp"
#include "routing/CablewaysState.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/VectorBlock.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace Velt::host {

// The state is built on the first call and the same object is returned from then on, so changes
// made through the reference are seen by later callers.
CablewaysState& cableways() {
    static CablewaysState state;
    return state;
}

// The lookup goes by the prototype, so segments with the same prototype share one record. Null
// means nothing is recorded; the pointer leads into the map itself and must not be kept past a
// change that could remove the entry.
const HarnessSegment* HarnessOf(tag_t segment) {
    const auto& segments = cableways().segments;
    const auto found = segments.find(PrototypeOf(segment));
    return found == segments.end() ? nullptr : &found->second;
}

} // namespace Velt::host

namespace Velt::Routing {

namespace {
// harnessOrDefault returns this by reference, so it has to outlive the call; a temporary in its
// place would dangle.
const host::HarnessSegment kNoHarness{};
const host::HarnessSegment& harnessOrDefault(tag_t segment) {
    const host::HarnessSegment* harness = host::HarnessOf(segment);
    return harness ? *harness : kNoHarness;
}
} // namespace

double SegmentParms::GetSpecifiedFillPercentage() const {
    host::ScriptedRaise("Routing::SegmentParms::GetSpecifiedFillPercentage");
    return harnessOrDefault(m_segment).specifiedFill;
}
double SegmentParms::GetCurrentFillPercentage() const {
    host::ScriptedRaise("Routing::SegmentParms::GetCurrentFillPercentage");
    return harnessOrDefault(m_segment).currentFill;
}
bool SegmentParms::GetAllowNewCables() const {
    host::ScriptedRaise("Routing::SegmentParms::GetAllowNewCables");
    return harnessOrDefault(m_segment).allowNewCables;
}

} // namespace Velt::Routing

namespace Velt::Routing::Electrical {

using host::cableways;
using host::HarnessOf;

// A scripted status takes the place of the count. Without one, a segment that has no record counts
// 0 bundles.
int GetNumberOfBundlesOnSegment(tag_t segment) {
    if (auto s = host::ScriptedStatus("Routing::Electrical::GetNumberOfBundlesOnSegment"))
        return *s;
    const host::HarnessSegment* harness = HarnessOf(segment);
    return harness ? harness->bundles : 0;
}

bool IsCabletrayOrRectSROverSegment(tag_t segment) {
    if (host::ScriptedEmpty("Routing::Electrical::IsCabletrayOrRectSROverSegment"))
        return false;
    const host::HarnessSegment* harness = HarnessOf(segment);
    return harness && (harness->cableTray || harness->rectangularSpaceReservation);
}

bool IsCableDeviceOverSegment(tag_t segment) {
    if (host::ScriptedEmpty("Routing::Electrical::IsCableDeviceOverSegment"))
        return false;
    const host::HarnessSegment* harness = HarnessOf(segment);
    return harness && harness->cableDevice;
}

bool IsCableLayoutOverThisSegment(tag_t segment) {
    if (host::ScriptedEmpty("Routing::Electrical::IsCableLayoutOverThisSegment"))
        return false;
    // A recorded view counts only while its tag still resolves to an object: with two tags, one of
    // them dead, the answer is true, and with both dead it is false. The views' own valid flag is
    // not asked here.
    const host::HarnessSegment* harness = HarnessOf(segment);
    return harness && std::any_of(harness->layoutViews.begin(), harness->layoutViews.end(),
                                  [](tag_t view) { return OM::ObjectOfTag(view) != nullptr; });
}

bool IsCablewaysLayoutValid(tag_t view) {
    if (host::ScriptedEmpty("Routing::Electrical::IsCablewaysLayoutValid"))
        return false;
    // The segment is looked up again on each call, so a view stops being valid once its segment
    // leaves the routing state, even though its own flag was never cleared.
    const auto* found = Geom::Find<CablewaysLayoutView>(view);
    return found && found->IsValid() && host::routing().segments.count(found->Segment()) != 0;
}

// --- Layout views ----------------------------------------------------------------------------

void CablewaysLayoutView::SetIsViewAtTheOrigin(bool atOrigin) {
    host::ScriptedRaise("Routing::Electrical::CablewaysLayoutView::SetIsViewAtTheOrigin");
    // The old value must be handed over before the assignment, since afterwards the member no
    // longer holds it.
    host::RememberMember(*this, m_atOrigin);
    m_atOrigin = atOrigin;
}

bool CablewaysLayoutView::IsOriginAtModelOrigin() const {
    if (host::ScriptedEmpty("Routing::Electrical::CablewaysLayoutView::IsOriginAtModelOrigin"))
        return false;
    // The answer comes from the placed origin and not from m_atOrigin. Comparing with the length
    // tolerance lets an origin that is off by a rounding error still count.
    return Math::Norm(m_origin - Math::Point3{}) <= ROUTE_ask_length_tolerance();
}

// Writes the frame without an undo record and without the checks SetOrientation makes, so a caller
// that needs either must see to it beforehand.
void CablewaysLayoutViewAccess::Place(CablewaysLayoutView& view, const Math::Matrix3& matrix,
                                      const Math::Point3& origin) {
    view.m_matrix = matrix;
    view.m_origin = origin;
}

// The view object and its tag stay; only the flag changes, after which SetOrientation refuses the
// view with ROUTE_ERR_INVALID_LAYOUT_VIEW.
void CablewaysLayoutViewAccess::Invalidate(CablewaysLayoutView& view) {
    host::RememberMember(view, view.m_valid);
    view.m_valid = false;
}

namespace {

CablewaysLayoutView* viewOf(tag_t view) { return Geom::Find<CablewaysLayoutView>(view); }

// Whether the rows are unit length and perpendicular to each other, within a loose tolerance.
bool isRotation(const Math::Matrix3& m) {
    constexpr double tolerance = 1e-6;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(Math::Norm(m.rows[i]) - 1.0) > tolerance)
            return false;
        // Starting at i + 1 tests the pairs 0-1, 0-2 and 1-2 once each. A row of length 1.001 has
        // already failed above, being 1e-3 off.
        for (int j = i + 1; j < 3; ++j)
            if (std::abs(Math::Dot(m.rows[i], m.rows[j])) > tolerance)
                return false;
    }
    return true;
}

} // namespace

// A null out pointer answers 1. On the other refusals *view has already been set to NULL_TAG, so
// the caller is not left with a stale tag.
int CablewaysLayoutViewCollectionInterface::CreateLayoutView(tag_t part, tag_t segment, tag_t* view) {
    return Invoke("CreateLayoutView", {JAM::TagValue{part}, JAM::TagValue{segment}}, [&] {
        if (!view)
            return 1;
        *view = NULL_TAG;
        // The segment must be known to the routing state and also be an entity of the given part;
        // a segment of another part is refused like an unknown one.
        const auto found = host::routing().segments.find(segment);
        const auto* entity = Geom::Find<Geom::Entity>(segment);
        if (found == host::routing().segments.end() || !entity || entity->Part() != part)
            return Geom::BadObjectCode;
        auto* made = new CablewaysLayoutView(part, segment);
        *view = OM::AdoptHostObject(made);
        host::RecordCreated(made);
        auto& harnesses = cableways().segments;
        // This has to come before operator[], which adds a missing entry; called later, it would
        // find the new entry and not the fact that there was none.
        host::RememberEntry(harnesses, segment);
        harnesses[segment].layoutViews.push_back(*view);
        Result(JAM::TagValue{*view});
        return 0;
    });
}

int CablewaysLayoutViewInterface::SetOrientation(tag_t view, const Math::Matrix3* matrix,
                                                 const Math::Point3* origin) {
    std::vector<JAM::Value> args{JAM::TagValue{view}};
    if (matrix)
        for (const Math::Vector3& row : matrix->rows)
            args.emplace_back(row);
    if (origin)
        args.emplace_back(*origin);
    // A null matrix or origin is turned down only inside the body, so Invoke still receives the
    // call with the arguments there are. A complete call passes five: the view, three rows and the
    // origin.
    return Invoke("SetOrientation", std::move(args), [&] {
        CablewaysLayoutView* found = viewOf(view);
        if (!found)
            return Geom::BadObjectCode;
        // All checks come before the first write, so a refused call leaves the old frame whole. A
        // missing pointer, an invalidated view and a skewed matrix share one error code.
        if (!matrix || !origin || !found->IsValid() || !isRotation(*matrix))
            return ROUTE_ERR_INVALID_LAYOUT_VIEW;
        host::RememberMember(*found, found->m_matrix);
        host::RememberMember(*found, found->m_origin);
        found->m_matrix = *matrix;
        found->m_origin = *origin;
        return 0;
    });
}

int CablewaysLayoutViewInterface::GetOrientation(tag_t view, Math::Matrix3* matrix, Math::Point3* origin) {
    return Invoke("GetOrientation", {JAM::TagValue{view}}, [&] {
        const CablewaysLayoutView* found = viewOf(view);
        if (!found)
            return Geom::BadObjectCode;
        const Math::Matrix3& axes = found->Matrix();
        // The columns of the stored matrix become the rows of the answer, which is thus the
        // transpose of what SetOrientation stored. Stored rows (0,1,0), (-1,0,0), (0,0,1) come
        // back as (0,-1,0), (1,0,0), (0,0,1).
        const Math::Matrix3 frame = Math::Matrix3::FromRows(axes.Column(0), axes.Column(1), axes.Column(2));
        for (const Math::Vector3& row : frame.rows)
            Result(row);
        Result(found->Origin());
        // Either pointer may be null; the full frame has already been handed to Result by then.
        if (matrix)
            *matrix = frame;
        if (origin)
            *origin = found->Origin();
        return 0;
    });
}

int CablewaysLayoutViewInterface::TakeUp(tag_t view) {
    return Invoke("TakeUp", {JAM::TagValue{view}}, [&] {
        CablewaysLayoutView* found = viewOf(view);
        if (!found)
            return Geom::BadObjectCode;
        host::RememberMember(*found, found->m_takenUp);
        // Take-ups are counted, so two of them need two calls of Release to get back to zero.
        ++found->m_takenUp;
        return 0;
    });
}

int CablewaysLayoutViewInterface::Release(tag_t view) {
    return Invoke("Release", {JAM::TagValue{view}}, [&] {
        CablewaysLayoutView* found = viewOf(view);
        if (!found)
            return Geom::BadObjectCode;
        // A Release without a matching TakeUp still answers 0, but leaves the count at zero and
        // records nothing.
        if (found->m_takenUp > 0) {
            host::RememberMember(*found, found->m_takenUp);
            --found->m_takenUp;
        }
        return 0;
    });
}

// --- Builders --------------------------------------------------------------------------------

namespace {
// These names are compared exactly, case included, with those the callers pass in, so a changed
// spelling here cuts the binding.
constexpr const char* kSegmentBlock = "m_routeObjectCollector";
constexpr const char* kFillValue = "fillPercentage";
constexpr const char* kAllowValue = "allowNewCables";
} // namespace

CablewaysBuilder::CablewaysBuilder(tag_t part, const std::vector<tag_t>& objects) : m_part(part) {
    // The expression is named after the builder, so the builder needs its tag first.
    const tag_t self = OM::AdoptHostObject(this);
    m_selection = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
    // The tag in the name keeps the expressions of two living builders apart: tag 57 gives
    // "Cableways57_FillPercentage". The formula starts at "100".
    m_fillPercentage = OM::AdoptHostObject(
        new Expr::Expression(part, "Cableways" + std::to_string(self) + "_FillPercentage", "100"));
    host::expr().expressions.push_back(m_fillPercentage);
}

// The tag leaves the expression list before the object is deleted, so the list does not keep the
// tag of a dead expression. Both objects are looked up by tag again because they may already be
// gone.
CablewaysBuilder::~CablewaysBuilder() {
    std::erase(host::expr().expressions, m_fillPercentage);
    if (OM::Object* e = OM::ObjectOfTag(m_fillPercentage))
        OM::DeleteObject(e);
    if (OM::Object* selection = OM::ObjectOfTag(m_selection))
        OM::DeleteObject(selection);
}

RouteObjectCollectorBuilder* CablewaysBuilder::GetSegmentSelection() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_selection));
}

tag_t CablewaysBuilder::GetFillPercentage() const {
    if (host::ScriptedEmpty("Routing::Electrical::CablewaysBuilder::GetFillPercentage"))
        return NULL_TAG;
    return m_fillPercentage;
}

void CablewaysBuilder::SetAllowNewCables(bool allow) {
    host::ScriptedRaise("Routing::Electrical::CablewaysBuilder::SetAllowNewCables");
    // Only the builder's member changes here; the segments get the value in DoCommit.
    m_allowNewCables = allow;
}

JAX_BUILDER* CablewaysBuilder::AskSubBuilder(const char* attribute) {
    if (std::string(attribute ? attribute : "") == kSegmentBlock)
        return GetSegmentSelection();
    // Any other name, a null one included, is answered with the builder itself.
    return this;
}

// The return value tells whether the name is known, so a caller can pass a null value pointer to
// ask just that.
bool CablewaysBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string asked = name ? name : "";
    if (asked == kFillValue) {
        if (value)
            *value = host::ExpressionValue(m_fillPercentage);
        return true;
    }
    if (asked == kAllowValue) {
        if (value)
            *value = m_allowNewCables;
        return true;
    }
    return false;
}

bool CablewaysBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string asked = name ? name : "";
    // A value of the wrong type is refused like an unknown name: a bool offered for fillPercentage
    // returns false and changes nothing.
    if (asked == kFillValue && std::holds_alternative<double>(value)) {
        host::SetExpressionValue(m_fillPercentage, std::get<double>(value));
        return true;
    }
    if (asked == kAllowValue && std::holds_alternative<bool>(value)) {
        m_allowNewCables = std::get<bool>(value);
        return true;
    }
    return false;
}

int CablewaysBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // Evaluated once ahead of the loop, so the picked segments all get the same number. An
    // expression that fails to evaluate commits a fill of 0.0.
    const double fill = host::ExpressionValue(m_fillPercentage);
    const RouteObjectCollectorBuilder* selection = GetSegmentSelection();
    auto& harnesses = cableways().segments;
    for (tag_t picked : selection ? selection->GetObjects() : std::vector<tag_t>{}) {
        // Two picks with one prototype write the same entry twice with equal values. A pick that
        // is no route segment is skipped without an error.
        const tag_t segment = host::PrototypeOf(picked);
        if (host::routing().segments.count(segment) == 0)
            continue;
        host::RememberEntry(harnesses, segment);
        host::HarnessSegment& harness = harnesses[segment];
        harness.specifiedFill = fill;
        harness.allowNewCables = m_allowNewCables;
    }
    return 0;
}

bool AssignProxyBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string asked = name ? name : "";
    if (asked != "point" && asked != "vector")
        return false;
    // The blocks hold the values themselves; the builder reads them when it commits.
    if (value)
        *value = UString(asked);
    return true;
}

bool AssignProxyBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue&) {
    const std::string asked = name ? name : "";
    // Accepts the two names without storing anything, which leaves the blocks as the one place the
    // values live.
    return asked == "point" || asked == "vector";
}

namespace {
// The point and the direction the bound blocks hold; false while either holds nothing.
bool proxyOfBlocks(const std::vector<UICOMP_widget*>& points, const std::vector<UICOMP_widget*>& vectors,
                   ConnectorProxy* proxy) {
    // Only the first block bound to each name is read. The chain below stops at the first failure,
    // so the proxy may be half filled and must be used only when the answer is true.
    const auto* point = points.empty() ? nullptr : dynamic_cast<const UICOMP_point*>(points.front());
    const auto* vector = vectors.empty() ? nullptr : dynamic_cast<const UICOMP_vector*>(vectors.front());
    return point && vector && point->ask_point(&proxy->point) && vector->ask_vector(&proxy->direction) != 0;
}
} // namespace

int AssignProxyBuilder::Validate() const {
    ConnectorProxy proxy;
    return proxyOfBlocks(BoundBlocks("point"), BoundBlocks("vector"), &proxy) ? 0
                                                                              : ROUTE_ERR_PROXY_INCOMPLETE;
}

int AssignProxyBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // The blocks are read anew, since they may have changed after an earlier Validate. Both
    // refusals come before the shared map is touched.
    ConnectorProxy proxy;
    if (!proxyOfBlocks(BoundBlocks("point"), BoundBlocks("vector"), &proxy))
        return ROUTE_ERR_PROXY_INCOMPLETE;
    if (!OM::ObjectOfTag(m_object))
        return Geom::BadObjectCode;
    auto& proxies = cableways().proxies;
    host::RememberEntry(proxies, m_object);
    // A second commit for the same object replaces its proxy, so an object has one at most.
    proxies.insert_or_assign(m_object, proxy);
    if (result)
        *result = m_object;
    return 0;
}

// Hands out a copy, which does not follow later commits. When the object has no proxy, *proxy is
// left as it was.
bool AskConnectorProxy(tag_t object, ConnectorProxy* proxy) {
    const auto& proxies = cableways().proxies;
    const auto found = proxies.find(object);
    if (found == proxies.end())
        return false;
    if (proxy)
        *proxy = found->second;
    return true;
}

namespace {
// These namespace-scope objects register a factory under each name as they are constructed during
// static initialization.
JAM::InterfaceRegistration layoutViewCollection("Routing.Electrical.CablewaysLayoutViewCollection",
                                                [] { return new CablewaysLayoutViewCollectionInterface(); });
JAM::InterfaceRegistration layoutView("Routing.Electrical.CablewaysLayoutView",
                                      [] { return new CablewaysLayoutViewInterface(); });
} // namespace

} // namespace Velt::Routing::Electrical

void UI_ROUTE_check_concurrent(int kind) {
    Velt::host::ScriptedRaise("UI_ROUTE_check_concurrent");
    // Repeated kinds are kept, so the list shows the number and order of the calls.
    Velt::host::cableways().concurrentChecks.push_back(kind);
}
