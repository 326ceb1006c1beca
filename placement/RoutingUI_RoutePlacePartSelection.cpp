#include "RoutingUI_RoutePlacePartSelection.hpp"

namespace Velt::RoutingUI {

namespace {
// The host's interpart selection modes that make links: always associative, or as the block's
// associative setting says.
constexpr int kInterpartAssociative = 3;
constexpr int kInterpartAsSet = 2;
} // namespace

tag_t RoutePlacePartSelection::AddAndWaveLink(tag_t object, const Math::Point3& point) {
    if (object == NULL_TAG)
        return NULL_TAG;
    tag_t listed = object;
    if (IsInterpartTag(object)) {
        const int mode = GetInterpartSelection();
        const bool associative =
            mode == kInterpartAssociative || (mode == kInterpartAsSet && GetAssociativeInterpartSelection());
        // Without a copy the pick itself is still taken: the placement can go on from it.
        if (const tag_t copy = DoInterPartCopy(object, associative); copy != NULL_TAG)
            listed = copy;
    }
    insert_full_data(listed, &point);
    return listed;
}

} // namespace Velt::RoutingUI
