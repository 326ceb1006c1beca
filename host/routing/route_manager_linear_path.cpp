/*
 * Creates linear path builders and the settings objects that go with them, and offers the same
 * creation as free functions. A new path builder starts from the stock builder and settings named
 * in the shared path creation state, so what is stored there beforehand shapes each builder made
 * later. The free functions go through CreateDirectly, which adds a scripted status of their own
 * and then calls the same methods on the unjournalled manager.
 */
#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathCreationState.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateLinearPathBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateLinearPathBuilder", part, builder, [&] {
        LinearPathBuilder* made = MakeLinearPathBuilder(part);
        const host::PathCreationState& state = host::pathCreation();
        // When the state names no object of the expected type the cast gives null, and null is
        // what gets applied. The settings below are handled the same way.
        made->ApplySetPathStockBuilder(dynamic_cast<JAX_BUILDER*>(OM::ObjectOfTag(state.newBuilderStock)));
        made->ApplySetLinearPathSettings(
            dynamic_cast<LinearPathSettings*>(OM::ObjectOfTag(state.newBuilderSettings)));
        return made;
    });
}

int RouteManager::CreateLinearPathSettings(tag_t part, tag_t* settings) {
    return CreateFor("CreateLinearPathSettings", part, settings,
                     [&] { return MakeLinearPathSettings(part); });
}

int RouteManager::CreateElbowSnapSettings(tag_t part, tag_t* settings) {
    return CreateFor("CreateElbowSnapSettings", part, settings, [&] { return MakeElbowSnapSettings(part); });
}

} // namespace Velt::Routing

namespace Velt::Routing {
int RouteManager::SetPathContext(tag_t part, int context) {
    // The context is passed to Invoke as an argument but not stored here, and any value, even a
    // negative one, is answered with 0 by the lambda.
    return Invoke("SetPathContext", {JAM::TagValue{part}, static_cast<long long>(context)}, [] { return 0; });
}
} // namespace Velt::Routing

namespace {
// A direct creation function: its scripted status, else what the route manager's unjournalled
// instance makes.
int CreateDirectly(const char* function, int (Velt::Routing::RouteManager::*create)(tag_t, tag_t*),
                   tag_t part, tag_t* made) {
    if (auto s = Velt::host::ScriptedStatus(function))
        return *s;
    // The member pointer lets one helper serve every creation method with this signature.
    return (
        Velt::JAM::GetUnjournalledInterface<Velt::Routing::RouteManager>("Routing.RouteManager")->*create)(
        part, made);
}
} // namespace

int JA_ROUTE_PART_TYPE_create_linear_path_builder(tag_t part, tag_t* builder) {
    return CreateDirectly("JA_ROUTE_PART_TYPE_create_linear_path_builder",
                          &Velt::Routing::RouteManager::CreateLinearPathBuilder, part, builder);
}

int JA_ROUTE_PART_TYPE_create_linear_path_settings(tag_t part, tag_t* settings) {
    return CreateDirectly("JA_ROUTE_PART_TYPE_create_linear_path_settings",
                          &Velt::Routing::RouteManager::CreateLinearPathSettings, part, settings);
}

int JA_ROUTE_PART_TYPE_create_elbow_snap_settings(tag_t part, tag_t* settings) {
    return CreateDirectly("JA_ROUTE_PART_TYPE_create_elbow_snap_settings",
                          &Velt::Routing::RouteManager::CreateElbowSnapSettings, part, settings);
}

// Unlike its neighbours, this one forwards to a method defined apart from the linear path code,
// next to the path stock builder.
int JA_ROUTE_PART_TYPE_create_path_stock_builder(tag_t part, tag_t* builder) {
    return CreateDirectly("JA_ROUTE_PART_TYPE_create_path_stock_builder",
                          &Velt::Routing::RouteManager::CreatePathStockBuilder, part, builder);
}
