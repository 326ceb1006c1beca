/*
 * Sets the host values that Quick Path reads and gives back the errors reported to the user.
 * Machine code, port types and pending commit errors are written straight into host state.
 */
#include "control/quick_path_control.hpp"

#include "base/Machine.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "routing/QuickPathQueries.hpp"

namespace hostsim {

using namespace Velt;

void QuickPath::setLocalMachine(int code) { host::machine().localMachine = code; }

void QuickPath::setPortType(tag_t port, int type) { host::quickPath().portTypes[port] = type; }

tag_t QuickPath::pointOn(tag_t object) const {
    const auto* entity = Geom::Find<Geom::Entity>(object);
    // Filled by AskLocation, and used only if that call succeeds.
    Math::Point3 at;
    if (!entity || !entity->AskLocation(&at))
        throw host::ScriptError("pointOn: the object stands at no one position");
    Geom::Point* point = Geom::CreatePoint(entity->Part(), at);
    point->SetDefiningObject(object);
    return point->Tag();
}

void QuickPath::addCommitError(int code, tag_t object) {
    host::quickPath().nextCommitErrors.emplace_back(code, object);
}

const std::vector<host::ErrorReport>& QuickPath::errorReports() const { return host::errorReports(); }

void ResetQuickPathFamilies() {
    // This replaces the whole machine state, so the user set through Ports::setUser goes too.
    host::machine() = host::MachineState{};
    // Cleared in place, so a reference from errorReports() stays valid and reads as empty.
    host::errorReports().clear();
    host::quickPath() = host::QuickPathState{};
}

} // namespace hostsim
