/*
 * Builds a route by hand from a list of locations. The alternatives held in host::routing() are
 * filtered by the locations they pass, and a path that passes all of them can become the current
 * path. Locations, current path and m_listed are shared state that even const methods may change:
 * reads first go through FollowPointList, which drops locations whose rows have left the point
 * list and then picks the path again. The interface class wraps this in Invoke calls that return 1
 * for bad arguments and hand arrays out as copies.
 */
#include "routing/ManualRouteBuilder.hpp"

#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Geometry.hpp"
#include "routing/RoutePaths.hpp"
#include "routing/RoutingState.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/PointBlock.hpp"

#include <algorithm>
#include <cstring>

namespace Velt::Routing {

namespace {

// Where a location stands; false for a tag that stands nowhere.
bool LocationOf(tag_t location, Math::Point3* at) {
    const auto* entity = Geom::Find<Geom::Entity>(location);
    return entity && entity->AskLocation(at);
}

// An SM_alloc'ed copy the caller frees (null for none).
tag_t* HandOut(const std::vector<tag_t>& tags, int* count) {
    *count = static_cast<int>(tags.size());
    if (tags.empty())
        return nullptr;
    auto* array = static_cast<tag_t*>(SM_alloc(tags.size() * sizeof(tag_t)));
    std::memcpy(array, tags.data(), tags.size() * sizeof(tag_t));
    return array;
}

// Invoke's arguments are built before its lambda tests the builder, so a null builder has to be
// turned into NULL_TAG here.
JAM::Value BuilderValue(const ManualRouteBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

} // namespace

ManualRouteBuilder::ManualRouteBuilder(tag_t part, int kind, tag_t reference)
    : m_part(part), m_kind(kind), m_reference(reference) {}

// False also when the path tag is no RoutePath or the location stands nowhere, so callers may pass
// stale tags without checking them first.
bool ManualRouteBuilder::Passes(tag_t path, tag_t location) const {
    const auto* route = dynamic_cast<const RoutePath*>(OM::ObjectOfTag(path));
    Math::Point3 at;
    return route && LocationOf(location, &at) && PathPassesPoint(*route, at);
}

// Collects the tags in row order over all lists bound to "pointList"; rows without a point tag are
// left out. If several lists report a changed point row, the last one sets view.changed, which may
// be NULL_TAG.
ManualRouteBuilder::ListView ManualRouteBuilder::ReadPointList() const {
    ListView view;
    for (UICOMP_widget* block : BoundBlocks("pointList")) {
        const auto* list = dynamic_cast<const UICOMP_list*>(block);
        if (!list)
            continue;
        for (int row = 0; row < list->GetSize(); ++row) {
            if (const auto* point = dynamic_cast<const UICOMP_point*>(list->GetItem(row));
                point && point->ask_point_tag() != NULL_TAG)
                view.shown.push_back(point->ask_point_tag());
        }
        if (const auto* changed = dynamic_cast<const UICOMP_point*>(list->AskChangedItem()))
            view.changed = changed->ask_point_tag();
    }
    return view;
}

// Drops a location only if it was listed before and is no longer shown; one that never had a row
// is kept, since its row may still be to come. With locations {A, B, C}, m_listed {A, B} and only
// A shown, B goes, C stays and m_listed becomes {A}.
void ManualRouteBuilder::FollowPointList() const {
    const std::vector<tag_t> shown = ReadPointList().shown;
    auto isShown = [&](tag_t l) { return std::find(shown.begin(), shown.end(), l) != shown.end(); };
    auto wasListed = [&](tag_t l) {
        return std::find(m_listed.begin(), m_listed.end(), l) != m_listed.end();
    };
    const auto gone = std::remove_if(m_locations.begin(), m_locations.end(),
                                     [&](tag_t l) { return wasListed(l) && !isShown(l); });
    // Must be read before the erase, which invalidates the iterator.
    const bool dropped = gone != m_locations.end();
    m_locations.erase(gone, m_locations.end());
    std::vector<tag_t> listed;
    for (tag_t l : m_locations) {
        if (wasListed(l) || isShown(l))
            listed.push_back(l);
    }
    // Has to be stored before Resolve, which comes back here through AvailablePaths. That second
    // pass then finds nothing more to drop for an unchanged list, and the recursion ends.
    m_listed = std::move(listed);
    if (dropped)
        Resolve();
}

const std::vector<tag_t>& ManualRouteBuilder::Locations() const {
    FollowPointList();
    return m_locations;
}

tag_t ManualRouteBuilder::CurrentPath() const {
    FollowPointList();
    return m_currentPath;
}

// Paths that pass every location. Without locations the result is empty, not all alternatives,
// because all_of would accept every path for an empty list.
std::vector<tag_t> ManualRouteBuilder::AvailablePaths() const {
    FollowPointList();
    std::vector<tag_t> available;
    if (m_locations.empty())
        return available;
    for (tag_t path : host::routing().manualRouteAlternatives) {
        if (std::all_of(m_locations.begin(), m_locations.end(), [&](tag_t l) { return Passes(path, l); }))
            available.push_back(path);
    }
    return available;
}

std::vector<tag_t> ManualRouteBuilder::CandidatePaths() const {
    FollowPointList();
    std::vector<tag_t> candidates;
    for (tag_t path : host::routing().manualRouteAlternatives) {
        // Passes rejects dead tags by itself, but it is not called when there are no locations, so
        // they are filtered here.
        if (!OM::ObjectOfTag(path))
            continue;
        // One passed location is enough here, and with no locations every live alternative is a
        // candidate. For locations {A, B}, a path through A alone is a candidate but not
        // available.
        if (m_locations.empty() ||
            std::any_of(m_locations.begin(), m_locations.end(), [&](tag_t l) { return Passes(path, l); }))
            candidates.push_back(path);
    }
    return candidates;
}

// Keeps the current path while it is still available, so a user's choice survives added locations.
// With {P2, P3} available, P3 stays P3 but P1 is replaced by P2; with none available the path
// becomes NULL_TAG.
void ManualRouteBuilder::Resolve() const {
    const std::vector<tag_t> available = AvailablePaths();
    if (std::find(available.begin(), available.end(), m_currentPath) == available.end())
        m_currentPath = available.empty() ? NULL_TAG : available.front();
}

std::vector<tag_t> ManualRouteBuilder::RouteObjects() const {
    FollowPointList();
    return m_currentPath ? GetSegmentVector(m_currentPath) : std::vector<tag_t>{};
}

int ManualRouteBuilder::Validate() const { return CurrentPath() ? 0 : ROUTE_ERR_MANUAL_ROUTE_NO_PATH; }

bool ManualRouteBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!name || std::strcmp(name, "pointList") != 0)
        return false;
    // Counts the builder's locations, which can be more than the rows shown when some have no row
    // yet.
    if (value)
        *value = static_cast<int>(Locations().size());
    return true;
}

// Accepts the name but ignores the value; the locations change through the rows and the interface
// calls instead.
bool ManualRouteBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue&) {
    return name && std::strcmp(name, "pointList") == 0;
}

int ManualRouteBuilder::DoCommit(tag_t* result) {
    // Without a current path the commit stops here, leaving m_committed and *result untouched.
    if (const int missing = Validate())
        return missing;
    m_committed = RouteObjects();
    if (result)
        *result = CurrentPath();
    return 0;
}

// --- "Routing.ManualRouteBuilder" ---------------------------------------------------------------

int ManualRouteBuilderInterface::GetPointList(ManualRouteBuilder* builder, UI::FW::IBoundValues** list) {
    // The builder itself serves as the list, so the pointer handed out is valid only as long as
    // the builder.
    return Invoke("GetPointList", {BuilderValue(builder)}, [&] {
        if (!builder || !list)
            return 1;
        *list = builder;
        return 0;
    });
}

int ManualRouteBuilderInterface::ButtonAction(ManualRouteBuilder* builder, tag_t button) {
    return Invoke("ButtonAction", {BuilderValue(builder), JAM::TagValue{button}}, [&] {
        if (!builder)
            return 1;
        builder->m_buttonActions.push_back(button);
        return 0;
    });
}

int ManualRouteBuilderInterface::AskAvailablePaths(ManualRouteBuilder* builder, int* count, tag_t** paths) {
    return Invoke("AskAvailablePaths", {BuilderValue(builder)}, [&] {
        if (!builder || !count || !paths)
            return 1;
        const std::vector<tag_t> available = builder->AvailablePaths();
        *paths = HandOut(available, count);
        Result(available);
        return 0;
    });
}

int ManualRouteBuilderInterface::AskCandidatePaths(ManualRouteBuilder* builder, int* count, tag_t** paths) {
    return Invoke("AskCandidatePaths", {BuilderValue(builder)}, [&] {
        if (!builder || !count || !paths)
            return 1;
        const std::vector<tag_t> candidates = builder->CandidatePaths();
        *paths = HandOut(candidates, count);
        Result(candidates);
        return 0;
    });
}

int ManualRouteBuilderInterface::SetPathObjects(ManualRouteBuilder* builder, int count,
                                                const tag_t* objects) {
    // Copied before Invoke because the copy is also one of its arguments. A null array or a count
    // of zero or less gives an empty range; null with a positive count is then refused inside.
    const std::vector<tag_t> given(objects, objects + (objects && count > 0 ? count : 0));
    return Invoke("SetPathObjects", {BuilderValue(builder), static_cast<long long>(count), given}, [&] {
        if (!builder || (count > 0 && !objects))
            return 1;
        builder->m_pathObjects = given;
        return 0;
    });
}

int ManualRouteBuilderInterface::AddLocation(ManualRouteBuilder* builder, tag_t location, bool* success) {
    return Invoke("AddLocation", {BuilderValue(builder), JAM::TagValue{location}}, [&] {
        if (!builder || !success)
            return 1;
        // Reading through Locations first drops points whose rows were removed, so such a point is
        // not mistaken for a duplicate. A refused location still returns 0, with *success false.
        // One alternative through the new location suffices, even if it misses the others; Resolve
        // may then leave no current path.
        const auto& held = builder->Locations();
        const auto& alternatives = host::routing().manualRouteAlternatives;
        Math::Point3 at;
        *success = LocationOf(location, &at) && std::find(held.begin(), held.end(), location) == held.end() &&
                   std::any_of(alternatives.begin(), alternatives.end(),
                               [&](tag_t path) { return builder->Passes(path, location); });
        if (*success) {
            builder->m_locations.push_back(location);
            builder->Resolve();
        }
        Result(*success);
        return 0;
    });
}

int ManualRouteBuilderInterface::SolveFromLocations(ManualRouteBuilder* builder, int count,
                                                    const tag_t* locations, int* objectCount, tag_t** objects,
                                                    bool* success) {
    const std::vector<tag_t> given(locations, locations + (locations && count > 0 ? count : 0));
    return Invoke("SolveFromLocations", {BuilderValue(builder), static_cast<long long>(count), given}, [&] {
        if (!builder || !objectCount || !objects || !success || (count > 0 && !locations))
            return 1;
        *objectCount = 0;
        *objects = nullptr;
        // Kept so that a failed solve can put the old locations back.
        const std::vector<tag_t> before = builder->Locations();
        // The row being dragged is read from the list: its location goes in at its row's place.
        const ManualRouteBuilder::ListView view = builder->ReadPointList();
        std::vector<tag_t> held = given;
        // Inserts the changed point before the first given location whose row lies below it, or at
        // the end if there is none. With rows {A, X, B}, X changed and {A, B} given, the result is
        // {A, X, B}.
        if (view.changed != NULL_TAG && std::find(held.begin(), held.end(), view.changed) == held.end()) {
            const auto rowOf = [&](tag_t l) { return std::find(view.shown.begin(), view.shown.end(), l); };
            const auto after = std::find_if(held.begin(), held.end(), [&](tag_t l) {
                return rowOf(l) != view.shown.end() && rowOf(l) > rowOf(view.changed);
            });
            held.insert(after, view.changed);
        }
        Math::Point3 at;
        const bool located =
            std::all_of(held.begin(), held.end(), [&](tag_t l) { return LocationOf(l, &at); });
        // Set on trial, because AvailablePaths works on m_locations. An empty list counts as
        // success and resolves to no path and no objects.
        builder->m_locations = held;
        *success = located && (held.empty() || !builder->AvailablePaths().empty());
        if (!*success) {
            builder->m_locations = before;
        } else {
            builder->Resolve();
            const std::vector<tag_t> route = builder->RouteObjects();
            *objects = HandOut(route, objectCount);
            Result(route);
        }
        Result(*success);
        return 0;
    });
}

int ManualRouteBuilderInterface::AskCurrentPath(ManualRouteBuilder* builder, tag_t* path) {
    return Invoke("AskCurrentPath", {BuilderValue(builder)}, [&] {
        if (!builder || !path)
            return 1;
        *path = builder->CurrentPath();
        Result(JAM::TagValue{*path});
        return 0;
    });
}

int ManualRouteBuilderInterface::SetCurrentPath(ManualRouteBuilder* builder, tag_t path) {
    return Invoke("SetCurrentPath", {BuilderValue(builder), JAM::TagValue{path}}, [&] {
        if (!builder)
            return 1;
        // A path that does not pass all locations is refused with 1, while NULL_TAG is accepted
        // and clears the choice.
        const std::vector<tag_t> available = builder->AvailablePaths();
        if (path != NULL_TAG && std::find(available.begin(), available.end(), path) == available.end())
            return 1;
        builder->m_currentPath = path;
        return 0;
    });
}

int ManualRouteBuilderInterface::InitialSolve(ManualRouteBuilder* builder, int count,
                                              const Math::Point3* points, int* locationCount,
                                              tag_t** locations, int* objectCount, tag_t** objects) {
    // Replaces the held locations with one new point per input, in input order. It returns 0 even
    // if no alternative passes them all; the objects then come back as null with count 0.
    return Invoke("InitialSolve", {BuilderValue(builder), static_cast<long long>(count)}, [&] {
        if (!builder || !locationCount || !locations || !objectCount || !objects || (count > 0 && !points))
            return 1;
        std::vector<tag_t> made;
        for (int i = 0; i < count; ++i)
            made.push_back(Geom::CreatePoint(builder->m_part, points[i])->Tag());
        builder->m_locations = made;
        builder->Resolve();
        const std::vector<tag_t> route = builder->RouteObjects();
        *locations = HandOut(made, locationCount);
        *objects = HandOut(route, objectCount);
        Result(made);
        Result(route);
        return 0;
    });
}

namespace {
// Constructed during static initialization, which registers the factory under this name.
JAM::InterfaceRegistration manualRouteBuilderInterface("Routing.ManualRouteBuilder",
                                                       [] { return new ManualRouteBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
