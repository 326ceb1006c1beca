// The mix-in with which a path-creating dialog or block decides whether a picked object may
// serve path creation: where a path starts, passes or ends.
#pragma once

#include "base/Types.hpp"
#include "ui/UICOMP.hpp"

namespace Velt::RoutingUI {

// A second base beside UICOMP; the deriving class calls it from its filter. It holds no state:
// every verdict comes from host queries on the picked object at the moment of the pick.
class IPathCreationFilter {
public:
    // The object's counterpart in the work part: itself for an object that is no occurrence,
    // the work part's object for an occurrence; the null tag when the occurrence has none in
    // the work part (or only another occurrence).
    virtual tag_t GetWorkPartObject(tag_t object);

    // Whether a work-part object may carry a new path. Rejects the null tag, objects about to be
    // deleted, corner objects, facet bodies, control points and segments on bends, segments
    // built in a path, segments picked near an end that is itself rejected, points of a stock
    // offset, bodies and ports carrying stock or excluded by the framework, objects being
    // dragged, and objects a design-rule violation refers to. An occurrence passes unless it
    // is a facet body.
    virtual bool IsValidPathCreationObject(UIFW_git_client* client, tag_t object);

    // Whether a pick is acceptable: a pick with a work-part object as IsValidPathCreationObject
    // says; one without is accepted only as a new interpart link.
    virtual bool FilterPathCreationObject(UIFW_git_client* client, tag_t object);

    // Releases the links no feature refers to and prevents duplicate links from now on; called
    // when a dialog opens.
    virtual void ReleaseUnusedLinks();

    virtual ~IPathCreationFilter();
};

} // namespace Velt::RoutingUI
