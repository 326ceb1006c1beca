/*
 * Creates the row through the glue helper by its class identifier.
 */
#include "RoutingUI_SegmentPairFactory.hpp"

namespace Velt::RoutingUI {

SegmentPair* SegmentPairFactory::Create() { return Glue::CreateWithFactory<SegmentPair>(SegmentPairClassId); }

} // namespace Velt::RoutingUI
