/*
 * Lets tests make path creation builders on the work part and set the values that path creation
 * and its views start from. The factories hand each new object to the test through testsOwn, while
 * the setters write to two shared host states that last until ResetPathCreationFamilies.
 */
#include "control/path_creation_control.hpp"

#include "control/hostsim.hpp"

#include "part/Assembly.hpp"
#include "prefs/PathAppViewState.hpp"
#include "routing/PathCreationState.hpp"

namespace hostsim {

using namespace Velt;

namespace {
// A builder made here stands for one its test's own dialog holds, so it is the test's to leave.
template <class B> B* testsOwn(B* builder) {
    // A null builder has no tag to register, so it is passed through for the caller to see.
    if (builder)
        Host::leaves(builder->Tag());
    return builder;
}
} // namespace

Routing::LinearPathBuilder* PathCreation::builder() const {
    return testsOwn(Routing::MakeLinearPathBuilder(CONTEXT_ask_work_part()));
}

Routing::LinearPathSettings* PathCreation::settings() const {
    return testsOwn(Routing::MakeLinearPathSettings(CONTEXT_ask_work_part()));
}

Routing::ElbowSnapSettings* PathCreation::elbowSnap() const {
    return testsOwn(Routing::MakeElbowSnapSettings(CONTEXT_ask_work_part()));
}

Routing::PathStockBuilder* PathCreation::stockBuilder() const {
    return testsOwn(Routing::CreatePathStockBuilder(CONTEXT_ask_work_part()));
}

// Both tags are written on every call, so passing null for one clears what an earlier call
// attached. Tags are kept, not pointers.
void PathCreation::attachToNewBuilders(Routing::PathStockBuilder* stock,
                                       Routing::LinearPathSettings* settings) {
    host::pathCreation().newBuilderStock = stock ? stock->Tag() : NULL_TAG;
    host::pathCreation().newBuilderSettings = settings ? settings->Tag() : NULL_TAG;
}

// A null parent removes the entry, so a segment listed in the map always has a parent as far as
// this method sets it. Clearing a segment that was not listed does nothing.
void PathCreation::setEccentric(tag_t segment, tag_t parent) {
    if (parent == NULL_TAG)
        host::pathCreation().eccentricSegments.erase(segment);
    else
        host::pathCreation().eccentricSegments[segment] = parent;
}

void PathCreation::setConstraintSolverActive(bool active) {
    host::pathCreation().constraintSolverActive = active;
}

void PathCreation::setDefaultElbow(const std::string& identifier) {
    host::pathAppView().defaultElbow = identifier;
}

void PathCreation::setHealPathCurveType(int code) { host::pathAppView().healPathCurveType = code; }
int PathCreation::healPathCurveType() const { return host::pathAppView().healPathCurveType; }
void PathCreation::setCreateTangencyDefault(bool on) { host::pathAppView().createTangency = on; }
void PathCreation::setAddPointsOnSubdivideDefault(bool on) { host::pathAppView().addPointsOnSubdivide = on; }

// Both states have to be replaced, since the setters above are split between them.
void ResetPathCreationFamilies() {
    host::pathCreation() = host::PathCreationState{};
    host::pathAppView() = host::PathAppViewState{};
}

} // namespace hostsim
