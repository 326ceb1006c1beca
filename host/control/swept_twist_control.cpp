/*
 * Stores a stock's twists directly in the shared swept-twist state and reads them back through the
 * routing library's own lookup.
 */
#include "control/swept_twist_control.hpp"

#include "routing/SweptTwistState.hpp"

#include <algorithm>

namespace hostsim {

void SweptTwists::set(tag_t stock, std::vector<Twist> twists) {
    // Stable, so twists at one location keep the caller's order: 50, 20, 50 becomes 20 and then
    // the two 50s as given.
    std::stable_sort(twists.begin(), twists.end(),
                     [](const Twist& a, const Twist& b) { return a.location < b.location; });
    Velt::host::sweptTwists().twists[stock] = std::move(twists);
}

std::vector<SweptTwists::Twist> SweptTwists::of(tag_t stock) const {
    return Velt::Routing::StockTwists(stock);
}

void ResetSweptTwistFamilies() { Velt::host::sweptTwists() = Velt::host::SweptTwistState{}; }

} // namespace hostsim
