// Selection checks: picks the framework excludes or warns of; the display's highlights taken off.
#pragma once

#include "base/Types.hpp"

namespace Velt::RoutingUI {

// Whether the object is a solid body, face or edge whose body the framework excludes from picks.
bool IsExcludedBodyFaceOrEdge(tag_t object);
// Whether the object is an occurrence in a component positioned individually per arrangement.
bool IsInIndividuallyPositionedComponent(tag_t object);
// Tells the user that a picked object is in such a component.
void WarnIndividuallyPositioned();

// Takes the highlight off every object the display shows highlighted, whoever highlighted it.
void UnhighlightAll();

} // namespace Velt::RoutingUI
