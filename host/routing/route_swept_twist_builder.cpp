/*
 * Edits the twist of a rectangular stock along its spine. A chosen stock yields a spine, twist
 * points measure their places along it, and a commit turns the points into pairs of percent and
 * degrees kept per stock in the state that sweptTwists() shares. Preview and commit read the
 * points through the same ordered list, while AskStockTwists reads back what was last stored.
 * Points taken off the list stay alive until a later call clears them. The interface classes at
 * the end wrap the builder's calls in Invoke and record their results.
 */
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"
#include "geom/PreviewBody.hpp"
#include "part/UndoLog.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSweptTwistBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SweptStock.hpp"
#include "routing/SweptTwistState.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace Velt::host {
// One state for the whole process, built on the first call. It is handed out by reference, so a
// change made through it is seen by later callers.
SweptTwistState& sweptTwists() {
    static SweptTwistState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing {

namespace {

constexpr const char* kStockBlock = "m_stock";
constexpr const char* kListValue = "twistPointList";
// Two twist points closer than this along the spine stand at one place.
constexpr double kSameLocation = 1e-10;

// Gives null both for a tag without an object and for an object of another type, so callers need a
// single test.
template <class T> T* Live(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }
tag_t TagOf(const JAX_BUILDER* builder) { return builder ? builder->Tag() : NULL_TAG; }

// The stock an object stands for: a stock itself, else the stock of a segment or stock body.
tag_t StockOf(tag_t object) {
    // Lookups go through the prototype, so an occurrence leads to the same stock as the object it
    // stands for.
    const tag_t tag = host::PrototypeOf(object);
    if (Geom::Find<ROUTE_stock>(tag))
        return tag;
    if (const auto body = host::routing().bodyStock.find(tag); body != host::routing().bodyStock.end())
        return body->second;
    // A segment may carry several stocks; the first one still found with kind Stock wins, and
    // other kinds are passed over.
    if (const auto segment = host::routing().segments.find(tag); segment != host::routing().segments.end())
        for (tag_t stock : segment->second.stocks)
            if (const auto* laid = Geom::Find<ROUTE_stock>(stock);
                laid && laid->GetKind() == StockKind::Stock)
                return stock;
    return NULL_TAG;
}

// Copies into SM_alloc memory that passes to the caller. An empty list gives null instead of a
// zero-sized block, so the count has to be read along with the pointer.
double* CopyOut(const std::vector<double>& values) {
    if (values.empty())
        return nullptr;
    auto* out = static_cast<double*>(SM_alloc(sizeof(double) * values.size()));
    std::copy(values.begin(), values.end(), out);
    return out;
}

} // namespace

// Answers with a copy, and looks up with find because operator[] would add an empty entry for a
// stock that was merely asked about.
std::vector<RouteSweptTwistBuilder::Twist> StockTwists(tag_t stock) {
    const auto found = host::sweptTwists().twists.find(stock);
    return found == host::sweptTwists().twists.end() ? std::vector<RouteSweptTwistBuilder::Twist>{}
                                                     : found->second;
}

// --- Twist points ------------------------------------------------------------------------------

TwistPointBuilder::TwistPointBuilder(tag_t part, tag_t spine, double angle) {
    // The tag must exist first, since it makes the expression name unique: tag 41 gives
    // "TwistPoint41_Angle".
    const tag_t self = OM::AdoptHostObject(this);
    char* formula = EXP_format_value(angle);
    m_angle = OM::AdoptHostObject(
        new Expr::Expression(part, "TwistPoint" + std::to_string(self) + "_Angle", formula ? formula : "0"));
    // Freed once the expression has been built from the text; a null text falls back to the
    // formula "0".
    SM_free(formula);
    // Known to the part by its name, so that a dimension can follow it.
    host::expr().expressions.push_back(m_angle);
    SetPathObject(spine);
}

// Takes the angle's tag out of the shared expression list before deleting the expression, so that
// the list does not keep a tag without an object.
TwistPointBuilder::~TwistPointBuilder() {
    std::erase(host::expr().expressions, m_angle);
    if (OM::Object* e = OM::ObjectOfTag(m_angle))
        OM::DeleteObject(e);
}

// The angle is evaluated on every call, so a changed formula shows at once. An expression that
// fails to evaluate counts as 0 degrees.
double TwistPointBuilder::AskAngle() const {
    const Expr::Result result = Expr::ValueOf(m_angle);
    return result.error == 0 ? result.value : 0.0;
}

// Tags whose object is gone are skipped, so the count, the validation and the twists all work on
// live points even while m_points still holds a dead tag.
std::vector<TwistPointBuilder*> TwistPointList::Points() const {
    std::vector<TwistPointBuilder*> live;
    for (tag_t point : m_points)
        if (auto* p = Live<TwistPointBuilder>(point))
            live.push_back(p);
    return live;
}

int TwistPointList::GetNumberOfPoints() const { return static_cast<int>(Points().size()); }

bool TwistPointList::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!name || std::strcmp(name, kListValue) != 0)
        return false;
    // A null value pointer is allowed: the return alone tells whether the name is the list's.
    if (value)
        *value = GetNumberOfPoints();
    return true;
}

// Accepts the list's name but stores nothing, because the value is a count that follows from the
// points themselves.
bool TwistPointList::SetBoundValue(const char* name, const UI::FW::PropertyValue&) {
    return name && std::strcmp(name, kListValue) == 0;
}

// Adds the row through the builder's CreateTwistPoint, so a point made from the list gets the same
// spine, starting angle and ownership as one made by a direct call. A list without a builder,
// another name or a failed creation gives null.
OM::Object* TwistPointList::MakeListElement(const char* name) {
    tag_t made = NULL_TAG;
    if (!m_builder || !name || std::strcmp(name, kListValue) != 0 || m_builder->CreateTwistPoint(&made) != 0)
        return nullptr;
    return OM::ObjectOfTag(made);
}

void TwistPointList::ReleaseListElement(const char* name, OM::Object* element) {
    if (!m_builder || !element || !name || std::strcmp(name, kListValue) != 0)
        return;
    const tag_t point = element->Tag();
    // Only a point that was really in the list is queued for deletion. The object itself lives on
    // until DeleteRemovedPoints runs, so the caller's element pointer stays usable through this
    // call.
    if (std::erase(m_points, point) != 0)
        m_builder->m_removed.push_back(point);
}

// --- The builder -------------------------------------------------------------------------------

RouteSweptTwistBuilder::RouteSweptTwistBuilder(tag_t part, tag_t stock)
    : m_part(part), m_stockSelection(stock) {
    // The list reaches back to its builder to create and release rows, so it needs this pointer
    // before it is used.
    m_list.m_builder = this;
    OM::AdoptHostObject(this);
    MakeSpine(StockOf(stock));
}

// Deletes the points it made and then the spine. Looking up each tag first skips objects that were
// already deleted elsewhere.
RouteSweptTwistBuilder::~RouteSweptTwistBuilder() {
    std::vector<tag_t> owned = m_made;
    owned.push_back(m_spine);
    for (tag_t tag : owned)
        if (OM::Object* object = OM::ObjectOfTag(tag))
            OM::DeleteObject(object);
}

// Replaces the spine with one for the given stock and moves the live points onto it. A tag that is
// not a stock leaves both m_stock and m_spine null, which Validate later refuses.
void RouteSweptTwistBuilder::MakeSpine(tag_t stock) {
    m_stock = Geom::Find<ROUTE_stock>(stock) ? stock : NULL_TAG;
    // The member is cleared before the delete, so it does not name the old spine while that object
    // goes away.
    if (OM::Object* spine = OM::ObjectOfTag(std::exchange(m_spine, NULL_TAG)))
        OM::DeleteObject(spine);
    m_spine = m_stock == NULL_TAG ? NULL_TAG : CreateStockSpine(m_stock);
    // The points measure along the spine there is now.
    for (TwistPointBuilder* point : m_list.Points())
        point->SetPathObject(m_spine);
    // DoCommit skips writing while this is set, so a commit straight after taking up a stock
    // leaves its stored twists as they were.
    m_nullEdit = true;
}

// The stock is looked up again on each call, since it may have been deleted after it was taken up.
tag_t RouteSweptTwistBuilder::GetTakenStock() const {
    return Geom::Find<ROUTE_stock>(m_stock) ? m_stock : NULL_TAG;
}

tag_t RouteSweptTwistBuilder::GetSpine() const {
    if (host::ScriptedEmpty("Routing::RouteSweptTwistBuilder::GetSpine"))
        return NULL_TAG;
    return Live<PathObject>(m_spine) ? m_spine : NULL_TAG;
}

void RouteSweptTwistBuilder::BindSelection(UICOMP_selection* block) {
    // Blocks with any other path are ignored, so the caller may offer blocks without sorting them
    // first.
    if (block && host::BlockPath(*block, nullptr) == kStockBlock)
        m_stockSelection.Bind(block);
}

// Sorts the lengths and counts the gaps wider than kSameLocation. Lengths 0, 25 and 25 give 2. A
// point without a value counts as standing at 0.
int RouteSweptTwistBuilder::CountDistinctLocations() const {
    if (host::ScriptedEmpty("Routing::RouteSweptTwistBuilder::CountDistinctLocations"))
        return 0;
    std::vector<double> lengths;
    for (const TwistPointBuilder* point : m_list.Points())
        lengths.push_back(point->GetValue() == NULL_TAG ? 0.0 : point->AskLength());
    std::sort(lengths.begin(), lengths.end());
    int distinct = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i)
        if (i == 0 || lengths[i] - lengths[i - 1] > kSameLocation)
            ++distinct;
    return distinct;
}

// Turns lengths into percent of the spine: a point at 12.5 on a spine of length 50 becomes 25.
// Without a spine, or with one of zero length, the location is 0, which avoids a division by zero.
std::vector<RouteSweptTwistBuilder::Twist> RouteSweptTwistBuilder::AskListedTwists() const {
    const auto* spine = Live<PathObject>(m_spine);
    const double length = spine ? spine->Path().Length() : 0.0;
    std::vector<Twist> twists;
    for (const TwistPointBuilder* point : m_list.Points())
        twists.push_back({length > 0 ? point->AskLength() * 100.0 / length : 0.0, point->AskAngle()});
    return twists;
}

// Checks run from the stock to the points, because the later ones need a live stock and spine. The
// first failure decides the code returned.
int RouteSweptTwistBuilder::Validate() const {
    if (auto s = host::ScriptedStatus("Routing::RouteSweptTwistBuilder::Validate"))
        return *s;
    const auto* stock = Geom::Find<ROUTE_stock>(m_stock);
    if (!stock || !Live<PathObject>(m_spine))
        return ROUTE_ERR_TWIST_NO_STOCK;
    if (stock->GetCrossSection().GetShape() != ROUTE_cross_section::Shape::Rectangular)
        return ROUTE_ERR_TWIST_NOT_RECTANGULAR;
    const double length = Live<PathObject>(m_spine)->Path().Length();
    // The tolerance admits points that rounding puts just past an end of the spine. A point
    // measured along another path object is refused even if its length would fit.
    for (const TwistPointBuilder* point : m_list.Points())
        if (point->GetPathObject() != m_spine || point->AskLength() < -kSameLocation ||
            point->AskLength() > length + kSameLocation)
            return ROUTE_ERR_TWIST_OFF_SPINE;
    // Fewer places than points means that at least two share a place, where the twist would have
    // two angles.
    if (CountDistinctLocations() < m_list.GetNumberOfPoints())
        return ROUTE_ERR_TWIST_NOT_UNIQUE;
    return 0;
}

namespace {
// The twist (degrees) at a place (percent) between the sorted twists: linear between two, the
// nearer end's beyond them, 0 without any.
double TwistAt(const std::vector<RouteSweptTwistBuilder::Twist>& sorted, double location) {
    if (sorted.empty())
        return 0.0;
    if (location <= sorted.front().location)
        return sorted.front().angle;
    // With 10 degrees at 20 percent and 50 degrees at 60 percent, a place at 30 percent gets 10 +
    // 40 * 10 / 40 = 20 degrees.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const auto& a = sorted[i - 1];
        const auto& b = sorted[i];
        if (location <= b.location) {
            const double span = b.location - a.location;
            // The span test guards the division when two neighbours are not in rising order, as
            // can happen in a list taken unsorted.
            return span > 0 ? a.angle + (b.angle - a.angle) * (location - a.location) / span : b.angle;
        }
    }
    return sorted.back().angle;
}

void SortAlongSpine(std::vector<RouteSweptTwistBuilder::Twist>& twists) {
    // A stable sort keeps twists at equal locations in their list order.
    std::stable_sort(twists.begin(), twists.end(),
                     [](const auto& a, const auto& b) { return a.location < b.location; });
}
} // namespace

std::vector<RouteSweptTwistBuilder::Twist> RouteSweptTwistBuilder::OrderedTwists() const {
    std::vector<Twist> twists = AskListedTwists();
    // A list the builder was told is in spine order is taken as it stands.
    if (!m_sorted)
        SortAlongSpine(twists);
    return twists;
}

// Makes one body per spine segment, turned by the twist at the segment's middle, so a twist shows
// as steps. Without a stock or spine the answer is a count of 0 and a null array.
void RouteSweptTwistBuilder::Preview(int* count, tag_t** bodies) const {
    if (!count || !bodies)
        return;
    *count = 0;
    *bodies = nullptr;
    const auto* stock = Geom::Find<ROUTE_stock>(m_stock);
    const auto* spine = Live<PathObject>(m_spine);
    if (!stock || !spine)
        return;
    const std::vector<Twist> twists = OrderedTwists();
    const PathDef& path = spine->Path();
    const double length = path.Length();
    std::vector<tag_t> made;
    double start = 0.0;
    for (tag_t segment : path.GetSegmentArray()) {
        // A path of this one segment gives its length. For pieces of 30 and 70 the middles lie at
        // 15 and 65 percent of the spine.
        const double piece = PathDef({segment}, {false}, NULL_TAG, NULL_TAG).Length();
        const double middle = length > 0 ? (start + piece / 2.0) * 100.0 / length : 0.0;
        start += piece;
        // Twists are held in degrees, so they are converted to radians before being added to the
        // stock's own rotation.
        const double rotation = stock->GetRotation() + TwistAt(twists, middle) * M_PI / 180.0;
        made.push_back(Geom::CreatePreviewBody(
            m_part, segment, PreviewShapeOf(stock->GetCrossSection(), rotation, stock->GetStyle())));
    }
    host::answerArray(made, count, bodies);
}

// Deletes the points that left the list since the last call. The set drops repeated tags, and
// m_made forgets the points so that the destructor does not look for them again.
void RouteSweptTwistBuilder::DeleteRemovedPoints() {
    if (m_removed.empty())
        return;
    const std::set<tag_t> removed(m_removed.begin(), m_removed.end());
    m_removed.clear();
    std::erase_if(m_made, [&](tag_t made) { return removed.count(made) != 0; });
    for (tag_t tag : removed)
        if (OM::Object* object = OM::ObjectOfTag(tag))
            OM::DeleteObject(object);
}

int RouteSweptTwistBuilder::CreateTwistPoint(tag_t* point) {
    DeleteRemovedPoints();
    if (!point)
        return 1;
    // The builder owns the point through m_made, while m_points only orders the rows; removal
    // takes it from the latter first.
    auto* made = new TwistPointBuilder(m_part, GetSpine(), m_initialValue);
    m_made.push_back(made->Tag());
    m_list.m_points.push_back(made->Tag());
    *point = made->Tag();
    return 0;
}

// Reads whatever the selection holds now. An empty or unsuitable selection still returns 0, so
// callers learn the outcome from GetTakenStock.
int RouteSweptTwistBuilder::TakeUpStock() {
    DeleteRemovedPoints();
    MakeSpine(StockOf(m_stockSelection.Held()));
    return 0;
}

// Reports the twists stored for the stock, not the points being edited. Locations and angles are
// parallel arrays, both null when the count is 0.
int RouteSweptTwistBuilder::AskStockTwists(int* count, double** locations, double** angles) {
    DeleteRemovedPoints();
    if (!count || !locations || !angles)
        return 1;
    std::vector<double> at, by;
    for (const Twist& twist : StockTwists(GetTakenStock())) {
        at.push_back(twist.location);
        by.push_back(twist.angle);
    }
    *count = static_cast<int>(at.size());
    *locations = CopyOut(at);
    *angles = CopyOut(by);
    return 0;
}

int RouteSweptTwistBuilder::RemoveTwistPoint(tag_t point) {
    // From the last point: rows go last first when a list is emptied.
    auto& points = m_list.m_points;
    const auto found = std::find(points.rbegin(), points.rend(), point);
    if (point == NULL_TAG || found == points.rend())
        return 1;
    // A reverse iterator's base lies one past its element, hence the step: removing 8 from 7, 8, 9
    // needs the iterator to 8, while found.base() is at 9.
    points.erase(std::next(found).base());
    m_removed.push_back(point);
    // A point taken away is an edit: the commit must write the twists that remain.
    m_nullEdit = false;
    return 0;
}

// A refused validation returns before anything is written. An edit that leaves no points stores an
// empty list.
int RouteSweptTwistBuilder::DoCommit(tag_t* result) {
    if (const int refused = Validate())
        return refused;
    if (!m_nullEdit) {
        std::vector<Twist> twists = OrderedTwists();
        std::vector<Twist>& stored = host::sweptTwists().twists[m_stock];
        // Must come before the assignment, while stored still holds the previous twists.
        host::RememberValue(stored);
        stored = std::move(twists);
        m_sorted = true;
    }
    if (result)
        *result = m_stock;
    return 0;
}

// --- "Routing.RouteSweptTwistBuilder" and the route manager -------------------------------------

int RouteSweptTwistBuilderInterface::CreateTwistPoint(RouteSweptTwistBuilder* builder, tag_t* point) {
    return Invoke("CreateTwistPoint", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder)
            return 1;
        const int status = builder->CreateTwistPoint(point);
        // The point is read only on success, which CreateTwistPoint returns only for a non-null
        // pointer.
        if (status == 0)
            Result(JAM::TagValue{*point});
        return status;
    });
}

int RouteSweptTwistBuilderInterface::TakeUpStock(RouteSweptTwistBuilder* builder) {
    return Invoke("TakeUpStock", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder)
            return 1;
        const int status = builder->TakeUpStock();
        // Records the stock actually taken up, or a null tag when the selection led to none.
        Result(JAM::TagValue{builder->GetTakenStock()});
        return status;
    });
}

int RouteSweptTwistBuilderInterface::AskStockTwists(RouteSweptTwistBuilder* builder, int* count,
                                                    double** locations, double** angles) {
    return Invoke("AskStockTwists", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder)
            return 1;
        const int status = builder->AskStockTwists(count, locations, angles);
        if (status == 0)
            Result(static_cast<long long>(*count));
        return status;
    });
}

int RouteSweptTwistBuilderInterface::RemoveTwistPoint(RouteSweptTwistBuilder* builder, tag_t point) {
    return Invoke("RemoveTwistPoint", {JAM::TagValue{TagOf(builder)}, JAM::TagValue{point}},
                  [&] { return builder ? builder->RemoveTwistPoint(point) : 1; });
}

int RouteManager::CreateRouteSweptTwistBuilder(tag_t part, tag_t stock, tag_t* builder) {
    return Invoke("CreateRouteSweptTwistBuilder", {JAM::TagValue{part}, JAM::TagValue{stock}}, [&] {
        if (!builder)
            return 1;
        *builder = (new RouteSweptTwistBuilder(part, stock))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

namespace {
// Registered during static initialization, with a factory that makes the interface object when
// called.
JAM::InterfaceRegistration routeSweptTwistBuilderInterface("Routing.RouteSweptTwistBuilder", [] {
    return new RouteSweptTwistBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
