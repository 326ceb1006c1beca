/*
 * Places and edits folds on rectangular stock. A RouteSweptFoldBuilder takes a stock, AskFoldPath
 * lays a path along it, and AskLocation turns the fold location's distance along that path into a
 * segment and a percentage. Validate guards both Preview and DoCommit; for a new fold it needs
 * AskFoldPath to have run, because AskLocation does not build the path itself. DoCommit writes the
 * values to the edited fold or creates one. The last function computes a frame on a segment,
 * independently of the builder.
 */
#include "routing/RouteSweptFoldBuilder.hpp"

#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "geom/PreviewBody.hpp"
#include "om/OM.hpp"
#include "part/UndoLog.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockData.hpp"
#include "routing/StockTransition.hpp"
#include "routing/SweptStock.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Velt::Routing {

// Read when a fold object is constructed and again when EditedFold looks for folds; the class
// parts below hold its address.
int RouteFoldObjectClassId = 0;

namespace {
const OM::HostClassParts kFoldObjectParts{nullptr, nullptr, nullptr, 0, &RouteFoldObjectClassId};
const OM::HostClassRegistrar foldObjectRegistrar{
    {"Velt::Routing::RouteFoldObject", "Velt::OM::TaggedObject", &kFoldObjectParts},
};

constexpr const char* kStockSelectionBlock = "m_stockSelection";
constexpr const char* kFoldLocationBlock = "m_foldLocation";

// A null name matches nothing, so callers can pass theirs on unchecked.
bool Named(const char* name, const char* value) { return name && std::strcmp(name, value) == 0; }

double Tolerance() { return host::routing().lengthTolerance; }

// Null for a tag outside the segment table, even when it is a curve.
const Geom::Curve* SegmentCurve(tag_t segment) {
    return host::routing().segments.count(segment) ? Geom::Find<Geom::Curve>(segment) : nullptr;
}

bool IsFold(tag_t segment) {
    auto found = host::routing().segments.find(segment);
    return found != host::routing().segments.end() && found->second.fold;
}

// The curve parameter at a share (0 to 1) of the curve's length from its start.
double ParameterAtShare(const Geom::Curve& curve, double share) {
    // The parameter need not grow evenly with length, so it is found by bisection, which relies on
    // length increasing with the parameter. On a straight line of length 100 over 0 to 1, a share
    // of 0.25 wants 25; the midpoint 0.5 gives 50, so the upper bound moves down, and the bounds
    // close in on 0.25.
    const double total = Geom::CurveLength(curve);
    const double wanted = std::clamp(share, 0.0, 1.0) * total;
    double low = curve.Start(), high = curve.End();
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (Geom::CurveLength(curve, curve.Start(), mid) < wanted ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// The stocks of kind Stock on the segment.
tag_t StockOfSegment(tag_t segment) {
    auto found = host::routing().segments.find(segment);
    if (found == host::routing().segments.end())
        return NULL_TAG;
    // The first match in the segment's list is the answer, even if several stocks qualify.
    for (tag_t stock : found->second.stocks) {
        const auto* laid = Geom::Find<ROUTE_stock>(stock);
        if (laid && laid->GetKind() == StockKind::Stock)
            return stock;
    }
    return NULL_TAG;
}

const PathObject* PathOf(tag_t path) { return dynamic_cast<const PathObject*>(OM::ObjectOfTag(path)); }
} // namespace

// --- Fold objects ------------------------------------------------------------------------------

RouteFoldObject::RouteFoldObject(tag_t segment, const Values& values)
    : ReferencingObject(RouteFoldObjectClassId, {segment}), m_values(values) {}

void RouteFoldObject::SetValues(const Values& values) {
    // The old values have to be remembered before they are overwritten.
    host::RememberMember(*this, m_values);
    m_values = values;
}

// Raises for a tag that is not a segment before anything is created. The fold flag it sets on the
// segment is what IsFold tests, so a fold object made without it would not be recognised as a
// fold.
RouteFoldObject* CreateFold(tag_t segment, const RouteFoldObject::Values& values) {
    auto& segments = host::routing().segments;
    auto found = segments.find(segment);
    if (found == segments.end())
        ERROR_raise("route_swept_fold", __LINE__, Geom::BadObjectCode, "Tag %u is not a segment",
                    static_cast<unsigned>(segment));
    auto* fold = new RouteFoldObject(segment, values);
    OM::AdoptHostObject(fold);
    host::RecordCreated(fold);
    // Remembers the segment's entry as it was, so it must come before the flag changes.
    host::RememberEntry(segments, segment);
    found->second.fold = true;
    return fold;
}

// The first rule that fails supplies the message; on success the message is left untouched.
// message may be null.
bool IsStockValidForFoldPlacement(tag_t stock, UString* message) {
    const auto refuse = [&](const char* why) {
        if (message)
            *message = UString(why);
        return false;
    };
    if (host::ScriptedEmpty("Routing::IsStockValidForFoldPlacement"))
        return refuse("Stock is not valid for fold placement.");
    const auto* laid = Geom::Find<ROUTE_stock>(stock);
    if (!laid)
        return refuse("No stock selected.");
    if (laid->GetKind() != StockKind::Stock || IsStockTransition(stock))
        return refuse("Fold can only be placed on stock.");
    if (laid->GetCrossSection().GetShape() != ROUTE_cross_section::Shape::Rectangular)
        return refuse("Fold can only be placed on rectangular stock.");
    // The empty list is tested before FormPaths is called; two or more separate paths are refused
    // just like none.
    if (laid->GetSegments().empty() || FormPaths(laid->GetSegments()).size() != 1)
        return refuse("Stock segments do not form a single path.");
    return true;
}

// --- The swept-fold builder --------------------------------------------------------------------

RouteSweptFoldBuilder::RouteSweptFoldBuilder(tag_t part, tag_t edited) : m_part(part) {
    // The builder registers itself here, which is why its creator can ask for Tag() straight after
    // construction.
    OM::AdoptHostObject(this);
    m_location = OM::AdoptHostObject(new OnPathDimBuilder());
    // A tag that is not a fold segment is ignored, and the builder then places a new fold.
    if (IsFold(edited)) {
        m_editSegment = edited;
        m_stock = StockOfSegment(edited);
        m_stockSelection.SetValue(m_stock);
        if (const auto* fold = Geom::Find<RouteFoldObject>(EditedFold())) {
            m_values = fold->GetValues();
            m_rotationReversed = m_values.rotation < 0;
            // The dialog shows the angle from the other side and keeps the sign as a flag: a
            // stored rotation of -30 becomes 60 with reversed set. DoCommit undoes this: (90 - 60)
            // * -1 = -30.
            m_rotationAngle = 90.0 - std::abs(m_values.rotation);
        }
    }
}

RouteSweptFoldBuilder::~RouteSweptFoldBuilder() {
    // Must come before the location is deleted, because DropPath detaches the path from it.
    DropPath();
    if (OM::Object* location = OM::ObjectOfTag(m_location))
        OM::DeleteObject(location);
}

tag_t RouteSweptFoldBuilder::EditedFold() const {
    if (m_editSegment == NULL_TAG)
        return NULL_TAG;
    const std::vector<tag_t> folds = host::ReferencingTopObjects(m_editSegment, RouteFoldObjectClassId);
    return folds.empty() ? NULL_TAG : folds.front();
}

void RouteSweptFoldBuilder::DropPath() {
    // Detached before the path is deleted, so that the location does not keep the tag of a deleted
    // object. A location that measures on some other path is left alone.
    if (OnPathDimBuilder* location = GetFoldLocation(); location && location->GetPathObject() == m_path)
        location->SetPathObject(NULL_TAG);
    if (OM::Object* path = OM::ObjectOfTag(m_path))
        OM::DeleteObject(path);
    m_path = NULL_TAG;
}

SELECT_OBJECT* RouteSweptFoldBuilder::GetStockSelection() {
    if (host::ScriptedEmpty("Routing::RouteSweptFoldBuilder::GetStockSelection"))
        return nullptr;
    return &m_stockSelection;
}

tag_t RouteSweptFoldBuilder::GetStock() const {
    if (host::ScriptedEmpty("Routing::RouteSweptFoldBuilder::GetStock"))
        return NULL_TAG;
    // The tag is checked again on each call, as the stock may have been deleted since it was set.
    return Geom::Find<ROUTE_stock>(m_stock) ? m_stock : NULL_TAG;
}

tag_t RouteSweptFoldBuilder::GetEditFoldSeg() const {
    if (host::ScriptedEmpty("Routing::RouteSweptFoldBuilder::GetEditFoldSeg"))
        return NULL_TAG;
    return host::routing().segments.count(m_editSegment) ? m_editSegment : NULL_TAG;
}

OnPathDimBuilder* RouteSweptFoldBuilder::GetFoldLocation() const {
    return dynamic_cast<OnPathDimBuilder*>(OM::ObjectOfTag(m_location));
}

// Answers false and changes nothing for a tag that is not a stock; NULL_TAG clears the stock.
bool RouteSweptFoldBuilder::SetStock(tag_t stock) {
    if (stock != NULL_TAG && !Geom::Find<ROUTE_stock>(stock))
        return false;
    // The path was laid along the old stock, so it cannot serve the new one; AskFoldPath builds
    // another when asked.
    if (stock != m_stock)
        DropPath();
    m_stock = stock;
    // A bend is never tighter than the sheet is thick: the radius starts at the thickness.
    if (stock != NULL_TAG && m_values.radius < StockThickness(stock)) {
        m_values.radius = StockThickness(stock);
        ShowBoundValues();
    }
    return true;
}

// Builds the path on first use and again if the object behind m_path is gone; otherwise it answers
// the same tag. NULL_TAG means there is no valid stock or no path could be made.
tag_t RouteSweptFoldBuilder::AskFoldPath() {
    if (!PathOf(m_path)) {
        m_path = NULL_TAG;
        if (GetStock() == NULL_TAG || !IsStockValidForFoldPlacement(m_stock, nullptr))
            return NULL_TAG;
        m_path = CreateStockSpine(m_stock);
        if (OnPathDimBuilder* location = GetFoldLocation(); location && m_path != NULL_TAG)
            location->SetPathObject(m_path);
    }
    return m_path;
}

FoldLocation RouteSweptFoldBuilder::AskLocation() const {
    const PathObject* path = PathOf(m_path);
    if (!path || path->Path().Size() == 0)
        return {};
    const PathDef& def = path->Path();
    const double t = Tolerance();
    // While the fold location measures along the fold path its value places the fold; once it
    // let the path go (the dialog's apply) the fold frame's origin does.
    const OnPathDimBuilder* location = GetFoldLocation();
    double along = 0.0;
    // A reversed location measures from the far end: on a path of length 150 a value of 30 lies at
    // 120 from the start.
    if (location && location->GetPathObject() == m_path)
        along = location->IsReversed() ? def.Length() - location->GetValue() : location->GetValue();
    else
        along = def.Project(m_values.origin);
    along = std::clamp(along, 0.0, def.Length());
    double before = 0.0;
    // Walks the segments with before as the length already passed. On segments of 100 and 50 a
    // distance of 120 skips the first and falls in the second at (120 - 100) / 50, which is 40
    // percent.
    for (int i = 0; i < def.Size(); ++i) {
        const Geom::Curve* curve = SegmentCurve(def.GetSegment(i));
        const double length = curve ? Geom::CurveLength(*curve) : 0.0;
        // The last segment takes whatever is left, so rounding in the summed lengths cannot push
        // the location off the path.
        const bool last = i + 1 == def.Size();
        if (along <= before + length + t || last) {
            FoldLocation found;
            found.segment = def.GetSegment(i);
            // A segment without a curve has length 0 and would otherwise divide by zero.
            const double share = length > 0 ? std::clamp((along - before) / length, 0.0, 1.0) : 0.0;
            // At a joint the segment before it holds the location and the next one is met there.
            if (std::abs(along - before - length) <= t && !last)
                found.second = def.GetSegment(i + 1);
            else if (std::abs(along - before) <= t && i > 0)
                found.second = def.GetSegment(i - 1);
            // Within tolerance of the segment's end the share is made exactly 1.
            const double pathShare = std::abs(along - before - length) <= t ? 1.0 : share;
            // The percentage runs along the segment's own direction: 40 percent along the path is
            // 60 on a segment the path passes backwards.
            found.percentage = 100.0 * (def.IsSegmentReversed(i) ? 1.0 - pathShare : pathShare);
            return found;
        }
        before += length;
    }
    return {};
}

// The bend's arc length at half the sheet's thickness, stretched by the slant of the fold line.
// With radius 3, thickness 2 and a bend of 90 degrees it is 4 * pi / 2, about 6.28, for a rotation
// angle of 90, and twice that for 30, where the sine is 0.5.
double RouteSweptFoldBuilder::ComputeLengthAdjustment(tag_t stock, double bendAngle, double radius,
                                                      double rotationAngle) const {
    // Also keeps the sine below from being zero at a rotation angle of 0.
    if (!Geom::Find<ROUTE_stock>(stock) || rotationAngle <= 0.0)
        return 0.0;
    const double degrees = std::numbers::pi / 180.0;
    return (radius + StockThickness(stock) / 2.0) * bendAngle * degrees / std::sin(rotationAngle * degrees);
}

// The width of a rectangular stock, or 10.0 when there is none to measure.
double RouteSweptFoldBuilder::GetDisplayValue() const {
    const auto* laid = Geom::Find<ROUTE_stock>(m_stock);
    if (!laid || laid->GetCrossSection().GetShape() != ROUTE_cross_section::Shape::Rectangular)
        return 10.0;
    return laid->GetCrossSection().GetWidth();
}

int RouteSweptFoldBuilder::Validate() const {
    const double t = Tolerance();
    // Angles are in degrees and compared with the length tolerance: the rotation angle may run
    // from the tolerance to 90, the bend angle from just above it to 180, both with the tolerance
    // allowed on top.
    if (m_rotationAngle < t || m_rotationAngle > 90.0 + t || m_values.bendAngle <= t ||
        m_values.bendAngle > 180.0 + t)
        return ROUTE_ERR_FOLD_NOT_DEFINED;
    // An existing fold needs its stock and its fold object; the radius and location rules below
    // apply to new folds.
    if (GetEditFoldSeg() != NULL_TAG)
        return StockOfSegment(m_editSegment) != NULL_TAG && EditedFold() != NULL_TAG
                   ? 0
                   : ROUTE_ERR_FOLD_NOT_DEFINED;
    if (GetStock() == NULL_TAG || !IsStockValidForFoldPlacement(m_stock, nullptr) ||
        m_values.radius < StockThickness(m_stock) - t)
        return ROUTE_ERR_FOLD_NOT_DEFINED;
    const FoldLocation at = AskLocation();
    // At a joint both neighbours count, so a fold cannot be placed where its segment meets one
    // that is already a fold.
    if (at.segment == NULL_TAG || IsFold(at.segment) || IsFold(at.second))
        return ROUTE_ERR_FOLD_NOT_DEFINED;
    return 0;
}

void RouteSweptFoldBuilder::Preview(int* count, tag_t** bodies) const {
    if (!count || !bodies)
        return;
    *count = 0;
    *bodies = nullptr;
    // The outputs are cleared above, so a refused preview answers zero bodies rather than leaving
    // old values.
    if (Validate() != 0)
        return;
    const tag_t segment = GetEditFoldSeg() != NULL_TAG ? m_editSegment : AskLocation().segment;
    const auto* laid =
        Geom::Find<ROUTE_stock>(GetEditFoldSeg() != NULL_TAG ? StockOfSegment(segment) : m_stock);
    if (!laid)
        return;
    // One body for the whole segment, shaped by the stock's cross-section, rotation and style; the
    // fold's angles and radius do not enter into it.
    const std::vector<tag_t> made = {Geom::CreatePreviewBody(
        m_part, segment, PreviewShapeOf(laid->GetCrossSection(), laid->GetRotation(), laid->GetStyle()))};
    host::answerArray(made, count, bodies);
}

// Any name other than the fold location's, null included, leads back to this builder.
JAX_BUILDER* RouteSweptFoldBuilder::AskSubBuilder(const char* attribute) {
    if (Named(attribute, kFoldLocationBlock))
        return GetFoldLocation();
    return this;
}

void RouteSweptFoldBuilder::BindSelection(UICOMP_selection* block) {
    // Other selection blocks of the dialog are ignored.
    if (block && host::BlockPath(*block, nullptr) == kStockSelectionBlock)
        m_stockSelection.Bind(block);
}

// A null value merely asks whether the name is known. The names here and in SetBoundValue have to
// match, or a field could be shown but not stored.
bool RouteSweptFoldBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::pair<const char*, double> reals[] = {
        {"foldRotationAngle", m_rotationAngle},
        {"bendAngle", m_values.bendAngle},
        {"foldStartRotationAngle", m_values.startRotation},
        {"bendRadius", m_values.radius},
        {"lengthAdjustment", m_lengthAdjustment},
    };
    for (const auto& [named, real] : reals)
        if (Named(name, named)) {
            if (value)
                *value = real;
            return true;
        }
    const std::pair<const char*, bool> flags[] = {
        {"reverseFoldRotationAngle", m_rotationReversed},
        {"reverseBendAngle", m_bendReversed},
        {"reverseFixedSegment", m_fixedReversed},
    };
    for (const auto& [named, flag] : flags)
        if (Named(name, named)) {
            if (value)
                *value = flag;
            return true;
        }
    return false;
}

bool RouteSweptFoldBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    // The value's type picks the group of names, so a real offered for a flag, or the reverse, is
    // refused.
    if (const double* real = std::get_if<double>(&value)) {
        double* const target = Named(name, "foldRotationAngle")        ? &m_rotationAngle
                               : Named(name, "bendAngle")              ? &m_values.bendAngle
                               : Named(name, "foldStartRotationAngle") ? &m_values.startRotation
                               : Named(name, "bendRadius")             ? &m_values.radius
                               : Named(name, "lengthAdjustment")       ? &m_lengthAdjustment
                                                                       : nullptr;
        // Values are stored without a range check; Validate judges them later.
        if (!target)
            return false;
        *target = *real;
        return true;
    }
    if (const bool* flag = std::get_if<bool>(&value)) {
        bool* const target = Named(name, "reverseFoldRotationAngle") ? &m_rotationReversed
                             : Named(name, "reverseBendAngle")       ? &m_bendReversed
                             : Named(name, "reverseFixedSegment")    ? &m_fixedReversed
                                                                     : nullptr;
        if (!target)
            return false;
        *target = *flag;
        return true;
    }
    return false;
}

int RouteSweptFoldBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (const int refused = Validate())
        return refused;
    RouteFoldObject::Values values = m_values;
    // Worked out on a copy, so m_values keeps its own rotation and a second commit starts from the
    // same state.
    values.rotation = (90.0 - m_rotationAngle) * (m_rotationReversed ? -1.0 : 1.0);
    tag_t made = NULL_TAG;
    // With a fold to edit just its values change, and it stays on its segment.
    if (auto* fold = Geom::Find<RouteFoldObject>(EditedFold())) {
        fold->SetValues(values);
        made = fold->Tag();
    } else {
        made = CreateFold(AskLocation().segment, values)->Tag();
    }
    if (result)
        *result = made;
    return 0;
}

// --- Journalled interfaces ---------------------------------------------------------------------

int RouteSweptFoldBuilderInterface::SetStock(RouteSweptFoldBuilder* builder, tag_t stock) {
    // Status 1 covers both a missing builder and a tag the builder refuses.
    return Invoke("SetStock", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, JAM::TagValue{stock}},
                  [&] { return builder && builder->SetStock(stock) ? 0 : 1; });
}

int RouteSweptFoldBuilderInterface::AskFoldPath(RouteSweptFoldBuilder* builder, tag_t* path) {
    return Invoke("AskFoldPath", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}}, [&] {
        if (!builder || !path)
            return 1;
        *path = builder->AskFoldPath();
        // A path of NULL_TAG is a valid answer here: the status is still 0, so callers must look
        // at the tag.
        Result(JAM::TagValue{*path});
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration foldBuilderInterface("Routing.RouteSweptFoldBuilder",
                                                [] { return new RouteSweptFoldBuilderInterface(); });
} // namespace

int RouteManager::CreateRouteSweptFoldBuilder(tag_t part, tag_t object, tag_t* builder) {
    return Invoke("CreateRouteSweptFoldBuilder", {JAM::TagValue{part}, JAM::TagValue{object}}, [&] {
        // Checked before the builder is made, since its tag could not be handed back.
        if (!builder)
            return 1;
        *builder = (new RouteSweptFoldBuilder(part, object))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

// parameter is a share of the segment's length from 0 to 1, not a curve parameter. orientation and
// origin are written together at the end, so the early returns leave them untouched.
int ROUTE_FindXformOrientationOnSegment(int count, const tag_t* segments, tag_t segment, double parameter,
                                        Math::Matrix3* orientation, Math::Point3* origin) {
    if (auto s = host::ScriptedStatus("ROUTE_FindXformOrientationOnSegment"))
        return *s;
    if (!segments || count <= 0 || !orientation || !origin)
        return Geom::BadObjectCode;
    const std::vector<tag_t> list(segments, segments + count);
    const auto at = std::find(list.begin(), list.end(), segment);
    const Geom::Curve* curve = Routing::SegmentCurve(segment);
    if (at == list.end() || !curve)
        return Geom::BadObjectCode;
    // Which way the path runs through the segment: towards the next listed segment, away from the
    // one listed before.
    const std::size_t index = static_cast<std::size_t>(at - list.begin());
    // True when the given end of a is also one of b's ends.
    const auto shares = [](tag_t a, int end, tag_t b) {
        const tag_t cp = host::SegmentEnd(a, end);
        return cp != NULL_TAG && (host::SegmentEnd(b, 0) == cp || host::SegmentEnd(b, 1) == cp);
    };
    // A forward segment touches the next one at end 1. If it does so at end 0 alone, the path runs
    // through it backwards; the last segment is judged by its predecessor with the ends swapped. A
    // single segment, or one sharing both ends or neither, keeps the curve's direction.
    bool reversed = false;
    if (index + 1 < list.size())
        reversed = !shares(segment, 1, list[index + 1]) && shares(segment, 0, list[index + 1]);
    else if (index > 0)
        reversed = !shares(segment, 0, list[index - 1]) && shares(segment, 1, list[index - 1]);
    const double t = Routing::ParameterAtShare(*curve, parameter);
    Math::Vector3 along = Math::Unit(curve->DerivativeAt(t));
    if (reversed)
        along = along * -1.0;
    Math::Vector3 up;
    // Derived from the direction after any flip, so the reversal has to come first.
    ROUTE_compute_port_up_vector(&along, &up);
    up = Math::Unit(up);
    // This order makes the frame right-handed: with along on x and up on z, across is y.
    const Math::Vector3 across = Math::Cross(up, along);
    *orientation = Math::Matrix3::FromRows(along, across, up);
    *origin = curve->PointAt(t);
    return 0;
}
}
