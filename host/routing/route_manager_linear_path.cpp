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
    return Invoke("SetPathContext", {JAM::TagValue{part}, static_cast<long long>(context)}, [] { return 0; });
}
} // namespace Velt::Routing

int JA_ROUTE_PART_TYPE_create_linear_path_builder(tag_t part, tag_t* builder) {
    if (auto s = Velt::host::ScriptedStatus("JA_ROUTE_PART_TYPE_create_linear_path_builder"))
        return *s;
    return Velt::JAM::GetUnjournalledInterface<Velt::Routing::RouteManager>("Routing.RouteManager")
        ->CreateLinearPathBuilder(part, builder);
}
