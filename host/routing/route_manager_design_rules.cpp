/*
 * Creates a viewer for a list of design rule violations and adds its tag to the shared design rule
 * state, where the viewers are listed in the order made.
 */
#include "base/RoutingErrorCodes.hpp"
#include "routing/DesignRuleState.hpp"
#include "routing/DesignRules.hpp"
#include "routing/RouteManager.hpp"

#include <algorithm>

namespace Velt::Routing {

int RouteManager::CreateDesignRuleViolationViewer(tag_t part, int count, const tag_t* violations,
                                                  tag_t* builder) {
    const std::vector<tag_t> list(violations, violations + (violations && count > 0 ? count : 0));
    return Invoke(
        "CreateDesignRuleViolationViewer", {JAM::TagValue{part}, static_cast<long long>(count), list}, [&] {
            if (!builder || (count > 0 && !violations))
                return 1;
            *builder = NULL_TAG;
            // One tag that is not a violation rejects the whole list before a viewer is made. An
            // empty list passes, so a viewer without violations is possible.
            if (std::any_of(list.begin(), list.end(),
                            [](tag_t t) { return !dynamic_cast<DesignRuleViolation*>(OM::ObjectOfTag(t)); }))
                return ROUTE_ERR_NOT_A_VIOLATION;
            auto* viewer = new DesignRuleViolationViewer(part, list);
            *builder = OM::AdoptHostObject(viewer);
            // Listed only after adoption, since that is what supplies the tag.
            host::designRules().viewers.push_back(*builder);
            Result(JAM::TagValue{*builder});
            return 0;
        });
}

} // namespace Velt::Routing
