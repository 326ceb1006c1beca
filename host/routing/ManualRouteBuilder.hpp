// The manual route builder and its journalled interface "Routing.ManualRouteBuilder": a route
// steered through locations the designer chooses, among the alternative paths the route search
// offers between the route's ends.
//
// The alternatives are the route paths (RoutePaths.hpp) declared for manual routes
// (RoutingState::manualRouteAlternatives), in the order declared; a path passes a location when the
// location's point lies on one of its segments. Of them:
// - the available paths pass every location the builder holds (none while it holds none);
// - the candidate paths pass at least one location it holds (every alternative while it holds
//   none).
// The current path is one of the available paths, or none. Each change of the locations keeps
// the current path while it is still available and otherwise makes the first available path
// current (none when none is).
//
// Locations. The builder routes through the locations it holds, in the order it holds them.
// InitialSolve makes a point for each position given and holds those; AddLocation adds one more
// after them; SolveFromLocations holds the ones it is given instead. The list block bound to its
// point list ("pointList", UI::FW::IBoundValues) is its view of them, read whenever it answers:
// - a location held that a row of the list showed and no row shows any more (its row deleted,
//   its row's block gone, or another point put into the row) is let go;
// - a solve while the list reports a change of one of its rows (the row being dragged) holds
//   that row's location too, at its row's place among the given ones that the list shows.
// What a solve answers as the route's objects are the segments of the current path in path
// order (none without a current path). The path objects are what SetPathObjects was last given
// (none clears them); they leave the locations and the current path as they are.
//
// The commit keeps the current path's segments as the builder's route and changes nothing in the
// model.
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

class ManualRouteBuilder : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    ManualRouteBuilder(tag_t part, int kind, tag_t reference);
    const char* BuilderClassName() const override { return "ManualRouteBuilder"; }
    tag_t Part() const { return m_part; }
    int Kind() const { return m_kind; }
    tag_t Reference() const { return m_reference; }

    const std::vector<tag_t>& Locations() const;
    std::vector<tag_t> AvailablePaths() const;
    std::vector<tag_t> CandidatePaths() const;
    tag_t CurrentPath() const;
    const std::vector<tag_t>& PathObjects() const { return m_pathObjects; }
    // The segments of the path current at the commit; empty before a commit.
    const std::vector<tag_t>& CommittedRoute() const { return m_committed; }
    // The tags the cycle button's action was given, in order.
    const std::vector<tag_t>& ButtonActions() const { return m_buttonActions; }

    // ROUTE_ERR_MANUAL_ROUTE_NO_PATH while no path is current: there is no route to lay.
    int Validate() const override;

    // "pointList": the list of the route's locations (answers how many the builder holds; the
    // builder reads the list, the list writes nothing back).
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    int DoCommit(tag_t* result) override;

private:
    friend class ManualRouteBuilderInterface;
    // After the locations changed: the current path kept while available, else the first.
    void Resolve() const;
    // The segments of the current path (none without one).
    std::vector<tag_t> RouteObjects() const;
    bool Passes(tag_t path, tag_t location) const;
    // The locations the bound list shows, and the point of the row it reports as changed (null:
    // none), read from the list now.
    struct ListView {
        std::vector<tag_t> shown;
        tag_t changed = NULL_TAG;
    };
    ListView ReadPointList() const;
    // Lets go of the locations the bound list showed and shows no more (see the header comment).
    void FollowPointList() const;

    tag_t m_part;
    int m_kind;
    tag_t m_reference;
    mutable std::vector<tag_t> m_locations;
    // The locations held that a row of the bound list has shown.
    mutable std::vector<tag_t> m_listed;
    mutable tag_t m_currentPath = NULL_TAG;
    std::vector<tag_t> m_pathObjects;
    std::vector<tag_t> m_committed;
    std::vector<tag_t> m_buttonActions;
};

class ManualRouteBuilderInterface : public JAM::JournalledInterface {
public:
    ManualRouteBuilderInterface() : JAM::JournalledInterface("Routing.ManualRouteBuilder") {}
    // Each takes the builder first; a null builder (or a null output) answers 1 and changes
    // nothing. Arrays answered are SM_alloc'ed (null for none); the caller frees them.
    // The builder's list of locations, to bind a list block to (see AskBoundValue).
    int GetPointList(ManualRouteBuilder* builder, UI::FW::IBoundValues** list);
    // What a button of the builder's dialog was pressed for; recorded.
    int ButtonAction(ManualRouteBuilder* builder, tag_t button);
    int AskAvailablePaths(ManualRouteBuilder* builder, int* count, tag_t** paths);
    int AskCandidatePaths(ManualRouteBuilder* builder, int* count, tag_t** paths);
    // Count 0 (the objects may be null) clears the path objects.
    int SetPathObjects(ManualRouteBuilder* builder, int count, const tag_t* objects);
    // Success false, with nothing held, for a location that is no point, is held already, or
    // that no alternative passes.
    int AddLocation(ManualRouteBuilder* builder, tag_t location, bool* success);
    // Success false, with nothing changed, when a tag is no point or no available path would
    // pass them all; else the locations are those given (with the changed row's, see the
    // header's comment) and the route's objects are answered.
    int SolveFromLocations(ManualRouteBuilder* builder, int count, const tag_t* locations, int* objectCount,
                           tag_t** objects, bool* success);
    int AskCurrentPath(ManualRouteBuilder* builder, tag_t* path);
    // Null: none. A path that is not available answers 1 and changes nothing.
    int SetCurrentPath(ManualRouteBuilder* builder, tag_t path);
    // A point of the work part at each position, held as the locations; answers them and the
    // route's objects.
    int InitialSolve(ManualRouteBuilder* builder, int count, const Math::Point3* points, int* locationCount,
                     tag_t** locations, int* objectCount, tag_t** objects);
};

} // namespace Velt::Routing
