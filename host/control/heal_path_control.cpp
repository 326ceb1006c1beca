/*
 * Lets a test set and read the state that routing commands work from, kept in host records for
 * control points, displayables, path creation and the application view. HealPath has no data of
 * its own, so separate instances see the same values. Lookups by tag go through find and answer a
 * default for an unknown tag, so asking never adds an entry.
 */
#include "control/heal_path_control.hpp"

#include "geom/DisplayableState.hpp"
#include "prefs/PathAppViewState.hpp"
#include "routing/PathCreationState.hpp"

namespace hostsim {

using namespace Velt;

void HealPath::setConstraintSolverActive(tag_t part, bool active) {
    if (active)
        host::pathCreation().constraintSolverParts.insert(part);
    else
        host::pathCreation().constraintSolverParts.erase(part);
}

const std::vector<host::SolverLock>& HealPath::solverLocks() const {
    return host::controlPoints().solverLocks;
}

tag_t HealPath::elbowAt(tag_t controlPoint) const {
    const auto& elbows = host::controlPoints().elbowAt;
    const auto found = elbows.find(controlPoint);
    return found == elbows.end() ? NULL_TAG : found->second;
}

void HealPath::setLogicalPart(tag_t part, bool logical) {
    if (logical)
        host::controlPoints().logicalParts.insert(part);
    else
        host::controlPoints().logicalParts.erase(part);
}

const std::vector<tag_t>& HealPath::concurrentLog() const { return host::controlPoints().concurrentLog; }

const std::vector<tag_t>& HealPath::stockUpdated() const { return host::controlPoints().stockUpdated; }

int HealPath::redisplays(tag_t object) const {
    const auto found = host::displayable().redisplays.find(object);
    return found == host::displayable().redisplays.end() ? 0 : found->second;
}

int HealPath::lineFont(tag_t object) const {
    const auto found = host::displayable().lineFonts.find(object);
    return found == host::displayable().lineFonts.end() ? 0 : found->second;
}

int HealPath::refreshes() const { return host::displayable().refreshes; }

void HealPath::setMergeDuplicates(bool merge) { host::pathAppView().mergeDuplicateControlPoints = merge; }

// Covers the control-point and displayable records; the solver parts and the merge preference set
// through HealPath live in other records and are untouched here.
void ResetHealPathFamilies() {
    host::controlPoints() = host::ControlPointState{};
    host::displayable() = host::DisplayableState{};
}

} // namespace hostsim
