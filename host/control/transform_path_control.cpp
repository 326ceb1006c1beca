/*
 * Forwards test settings to the host's shared debug flags, clock, clash, override and
 * update-failure states, and reads back the counters and settings kept there. The class has no
 * data of its own, so all instances act on the same host.
 */
#include "control/transform_path_control.hpp"

#include "base/Clock.hpp"
#include "base/Debug.hpp"
#include "part/Clash.hpp"
#include "part/PartLoad.hpp"
#include "part/UpdateFailures.hpp"
#include "part/UserObjectName.hpp"

namespace hostsim {

namespace host = Velt::host;

void TransformPath::setDebugFlag(const std::string& name, int value) {
    host::SetDebugFlag(name.c_str(), value);
}

void TransformPath::setTimedStep(double cpuSeconds, double realSeconds) {
    host::clock().stepCpuSeconds = cpuSeconds;
    host::clock().stepRealSeconds = realSeconds;
}

void TransformPath::setClashActive(bool active) { host::clash().active = active; }

void TransformPath::addObstacle(const Velt::Math::Point3& low, const Velt::Math::Point3& high) {
    host::clash().obstacles.push_back({low, high});
}

bool TransformPath::ignoresClashes() const { return host::clash().ignore; }
const std::vector<bool>& TransformPath::ignoreClashSettings() const { return host::clash().ignoreSettings; }
int TransformPath::unprocessCalls() const { return host::clash().unprocessCalls; }
int TransformPath::processedViolations() const { return host::clash().processed; }

void TransformPath::setOverride(tag_t component, bool has, int kind) {
    // The kind comes before the flag here, the reverse of this method's own parameters; an int and
    // a bool convert silently, so a swap would still compile.
    host::SetOverride(component, kind, has);
}

void TransformPath::failNextUpdate(tag_t object, const std::string& reason) {
    // The name is taken now and stored with the failure, so renaming the object later does not
    // change it. An unnamed object with tag 57 is recorded as "Object 57".
    const std::string given = Velt::OM::UserObjectName::Get(object).str();
    host::updateFailures().pending.push_back(
        {object, given.empty() ? "Object " + std::to_string(object) : given, reason});
}

int TransformPath::hostFailureHandlerRuns() const { return host::updateFailures().hostHandlerRuns; }

void ResetTransformPathFamilies() {
    host::ResetDebugFlags();
    // Assigning a fresh state drops the obstacles, the recorded ignore settings and both counters
    // at once.
    host::clash() = host::ClashState{};
    host::ResetOverrides();
    host::updateFailures() = host::UpdateFailureState{};
}

} // namespace hostsim
