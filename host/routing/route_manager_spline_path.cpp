/*
 * Creates spline path builders and supplies each part's default down direction, kept in the shared
 * spline path state.
 */
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplinePathBuilder.hpp"
#include "routing/SplinePathState.hpp"

namespace Velt::Routing {

int RouteManager::CreateSplinePathBuilder(tag_t part, tag_t spline, tag_t* builder) {
    return Invoke("CreateSplinePathBuilder", {JAM::TagValue{part}, JAM::TagValue{spline}}, [&] {
        if (!builder)
            return 1;
        // The spline is optional, but a tag other than NULL_TAG must name a curve.
        if (spline != NULL_TAG && !Geom::Find<Geom::Curve>(spline))
            return Geom::BadObjectCode;
        *builder = MakeSplinePathBuilder(part, spline)->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

int RouteManager::AskDefaultDownDirection(tag_t part, tag_t* direction) {
    return Invoke("AskDefaultDownDirection", {JAM::TagValue{part}}, [&] {
        if (!direction)
            return 1;
        // A null part falls back to the work part, so both ways of asking share one direction.
        const tag_t owner = part != NULL_TAG ? part : CONTEXT_ask_work_part();
        if (!Geom::Find<Assy::Part>(owner))
            return Geom::BadObjectCode;
        // One direction object per part, made again only when the one handed out is gone.
        tag_t& known = host::splinePaths().downDirections[owner];
        // The reference points into the map, so assigning to it stores the new tag. A part asked
        // about for the first time gets a fresh entry that names no direction, and so takes this
        // branch too.
        if (!Geom::Find<Geom::Direction>(known))
            known = Geom::CreateDirection(owner, {}, {0.0, 0.0, -1.0})->Tag();
        *direction = known;
        Result(JAM::TagValue{known});
        return 0;
    });
}

} // namespace Velt::Routing
