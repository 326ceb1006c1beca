/*
 * Turns a component about the axis of one of its connected ports, and writes the locks of that
 * connection when the builder commits. ActivatePort takes a port, Rotate turns its component in
 * the model at once, and SetPort names the port that DoCommit works on, while the lock calls only
 * stage their answers. Turns are added up per component, so destroying the builder without a
 * commit turns the components back, and also since activation, so ReleasePort can take back just
 * those. The interface class at the end forwards its calls to the builder.
 */
#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "routing/ClockPartBuilder.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/PortConnections.hpp"
#include "routing/RoutingState.hpp"

#include <cmath>
#include <functional>
#include <vector>

namespace Velt::Routing {

namespace {

// What the builder asks of the ports family, unscripted: a script meant for the library's calls
// is not used up by the builder's.
const ROUTE_port* PortOf(tag_t port) { return Geom::Find<ROUTE_port>(port); }

tag_t MateOf(tag_t port) {
    const auto& index = host::portConnections().connectionOf;
    auto found = index.find(port);
    // The index can hold the tag of a connection that no longer resolves; the port then counts as
    // having no mate.
    const auto* connection = found == index.end() ? nullptr : Geom::Find<PortConnection>(found->second);
    return connection ? connection->OtherPort(port) : NULL_TAG;
}

bool Mates(tag_t port) {
    // A port mates unless its prototype is listed, so one entry rules out all occurrences of that
    // prototype.
    return PortOf(port) && !host::portConnections().notMating.count(host::PortPrototype(port));
}

// The component a port belongs to (the component a port occurrence stands in); null for a port
// of no component.
tag_t ComponentOf(tag_t port) {
    const ROUTE_port* p = PortOf(port);
    return p && Geom::Find<Assy::PartOccurrence>(p->GetOwner()) ? p->GetOwner() : NULL_TAG;
}

// A port of a component connected to a mate, both valid mating ports with a rotate vector.
bool Clockable(tag_t port) {
    const ROUTE_port* p = PortOf(port);
    const tag_t mate = p ? MateOf(port) : NULL_TAG;
    const ROUTE_port* m = PortOf(mate);
    // Mates(port) stands ahead of p->HasRotateVector() and guards it, being false when p is null;
    // keep that order. The mate itself need not belong to a component.
    return m && ComponentOf(port) != NULL_TAG && Mates(port) && Mates(mate) && p->HasRotateVector() &&
           m->HasRotateVector();
}

double IncrementOf(tag_t port) {
    const auto& increments = host::portConnections().clockIncrements;
    auto found = increments.find(host::PortPrototype(port));
    // Zero stands for no increment, which makes Step keep the requested angle without rounding.
    return found == increments.end() ? 0.0 : found->second;
}

tag_t ConstraintBetween(const std::map<std::pair<tag_t, tag_t>, tag_t>& index, tag_t a, tag_t b) {
    // The key is the pair with the smaller tag first, so either order of the ports finds the same
    // constraint: 9 and 4 are looked up as {4, 9}. An entry whose constraint is gone counts as
    // none.
    auto found = index.find(a < b ? std::pair{a, b} : std::pair{b, a});
    return found != index.end() && Geom::Find<PortConstraint>(found->second) ? found->second : NULL_TAG;
}

bool EngagedInModel(tag_t port) {
    return ConstraintBetween(host::portConnections().engagements, port, MateOf(port)) != NULL_TAG;
}

bool RotationLockedInModel(tag_t port) {
    return ConstraintBetween(host::portConnections().angleConstraints, port, MateOf(port)) != NULL_TAG;
}

// The port's position and align vector as it stands.
bool PortFrame(tag_t port, Math::Point3* at, Math::Vector3* axis) {
    const ROUTE_port* p = PortOf(port);
    if (!p)
        return false;
    *at = p->GetPosition();
    *axis = Math::Unit(p->GetAlignVector());
    return true;
}

double Normalized(double degrees) {
    // fmod keeps the sign of its argument, hence the correction below: -90 becomes 270 and 360
    // becomes 0. A tiny negative such as -1e-12 is lifted to just under 360 and then set to 0, so
    // the result stays in [0, 360).
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    // A step that lands a rounding error short of a whole turn is the start of the next.
    if (360.0 - angle < 1e-9)
        angle = 0.0;
    return angle;
}

// The step of the increment nearest to the requested angle.
double Step(double requested, double increment) {
    // Written as a negation so that a NaN increment, for which each comparison is false, also ends
    // up here.
    if (!(increment > 0.0) || !std::isfinite(increment))
        return Normalized(requested);
    // With an increment of 15, a request of 50 gives 45, and 355 rounds to 360 and so to 0. Halves
    // go away from zero: 22.5 gives 30.
    return Normalized(std::round(requested / increment) * increment);
}

// The port's locks against its mate written into the solver by the ports family's own writes
// (the library's "Routing.Port" calls are neither journalled nor used up by them), the rotation
// lock undone before the engagement it needs and made after it. A refused write takes back those
// made before it and answers its status: nothing is half-written. Each write can be scripted to
// fail as "Routing::ClockPartBuilder::WriteEngagementLock" / "WriteRotationLock".
int WriteLocks(tag_t port, bool engagement, bool rotation) {
    const tag_t mate = MateOf(port);
    // Read before any write, because the tag is still needed for the deletion once the lock has
    // been undone.
    const tag_t angle = ConstraintBetween(host::portConnections().angleConstraints, port, mate);
    const bool wasEngaged = EngagedInModel(port);
    const bool wasRotation = angle != NULL_TAG;
    // A step is added only after its write has succeeded, so a refused write is not itself
    // reversed. The steps capture locals by reference and must run before this function returns.
    std::vector<std::function<void()>> undo;
    const auto write = [](bool rotationLock, const std::function<int()>& run) {
        // A scripted status is answered without calling run, so the solver stays untouched. The
        // undo steps bypass this wrapper, so a script cannot make them fail.
        if (auto s = host::ScriptedStatus(rotationLock ? "Routing::ClockPartBuilder::WriteRotationLock"
                                                       : "Routing::ClockPartBuilder::WriteEngagementLock"))
            return *s;
        return run();
    };
    const auto lock = [&](bool rotationLock) {
        tag_t made = NULL_TAG;
        return rotationLock ? host::LockPortRotation(port, mate, &made)
                            : host::LockPortEngagement(port, mate, &made);
    };
    int status = 0;
    // A lock already in the wanted state matches none of the four conditions and is not written
    // again. Once status is non-zero, the remaining writes are skipped.
    if (wasRotation && !rotation &&
        (status = write(true, [&] { return host::UnlockPortRotation(port, mate); })) == 0) {
        // The angle constraint held no longer goes at the next update.
        UPDATE_log_entity_to_delete(angle);
        undo.push_back([&] { lock(true); });
    }
    if (status == 0 && wasEngaged && !engagement &&
        (status = write(false, [&] { return host::UnlockPortEngagement(port, mate); })) == 0)
        undo.push_back([&] { lock(false); });
    if (status == 0 && !wasEngaged && engagement && (status = write(false, [&] { return lock(false); })) == 0)
        undo.push_back([&] { host::UnlockPortEngagement(port, mate); });
    if (status == 0 && !wasRotation && rotation && (status = write(true, [&] { return lock(true); })) == 0)
        undo.push_back([&] { host::UnlockPortRotation(port, mate); });
    if (status != 0) {
        // Reverse order brings the engagement back before the rotation lock that needs it.
        for (auto step = undo.rbegin(); step != undo.rend(); ++step)
            (*step)();
    }
    return status;
}
} // namespace

tag_t ClockPartBuilder::PortSelection::GetSelectedObject() const {
    if (host::ScriptedEmpty("Routing::ClockPartBuilder::PortSelection::GetSelectedObject"))
        return NULL_TAG;
    // Asks the builder on each call, so the answer follows the bound block as its selection
    // changes.
    return m_builder->Subject();
}

// The object is not checked here; Subject and BindSelection use it only if it is a port.
ClockPartBuilder::ClockPartBuilder(tag_t part, tag_t object) : m_part(part), m_initial(object) {
    OM::AdoptHostObject(this);
}

ClockPartBuilder::~ClockPartBuilder() {
    // After a commit the map is empty and nothing moves. Otherwise one inverse takes back the
    // whole sum: turns of 30 and 15 degrees about one axis are undone by a single turn of -45.
    for (const auto& [component, turned] : m_turned) {
        // A component deleted meanwhile has nothing to turn back.
        if (Geom::Find<Assy::PartOccurrence>(component))
            host::TransformObjects({component}, turned.Inverse());
    }
}

ClockPartBuilder::PortSelection* ClockPartBuilder::GetPortSelection() {
    if (host::ScriptedEmpty("Routing::ClockPartBuilder::GetPortSelection"))
        return nullptr;
    return &m_selection;
}

void ClockPartBuilder::BindSelection(UICOMP_selection* block) {
    // Passing null unbinds the block, and Subject goes back to the initial object.
    m_bound = block ? block->Tag() : NULL_TAG;
    if (!block)
        return;
    // The selection holds one port.
    block->set_many(false);
    if (Geom::Find<ROUTE_port>(m_initial))
        block->insert(m_initial);
}

tag_t ClockPartBuilder::Subject() const {
    if (m_bound == NULL_TAG)
        return Geom::Find<ROUTE_port>(m_initial) ? m_initial : NULL_TAG;
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(m_bound));
    // Once a block is bound the initial port no longer counts, so an emptied selection gives
    // NULL_TAG. A tag that no longer resolves to a selection block does the same.
    if (!block || block->ask_selected().empty())
        return NULL_TAG;
    return block->ask_selected().back();
}

bool ClockPartBuilder::IsPortValid() const {
    if (host::ScriptedEmpty("Routing::ClockPartBuilder::IsPortValid"))
        return false;
    return Clockable(Subject());
}

// A staged answer wins over the model, but only for the port it was staged for. A port that cannot
// be clocked is reported as unlocked whatever was staged.
bool ClockPartBuilder::EngagementOf(tag_t port) const {
    if (!Clockable(port))
        return false;
    if (m_locks.port == port && m_locks.engagement)
        return *m_locks.engagement;
    return EngagedInModel(port);
}

bool ClockPartBuilder::RotationOf(tag_t port) const {
    if (!Clockable(port))
        return false;
    if (m_locks.port == port && m_locks.rotation)
        return *m_locks.rotation;
    return RotationLockedInModel(port);
}

bool ClockPartBuilder::IsEngagementLocked() const {
    if (host::ScriptedEmpty("Routing::ClockPartBuilder::IsEngagementLocked"))
        return false;
    return EngagementOf(Subject());
}

bool ClockPartBuilder::IsRotationLockable() const {
    if (host::ScriptedEmpty("Routing::ClockPartBuilder::IsRotationLockable"))
        return false;
    // A rotation lock needs the engagement, so this gives the same answer as IsEngagementLocked,
    // staged value included.
    return EngagementOf(Subject());
}

bool ClockPartBuilder::IsRotationLocked() const {
    if (host::ScriptedEmpty("Routing::ClockPartBuilder::IsRotationLocked"))
        return false;
    return RotationOf(Subject());
}

double ClockPartBuilder::GetAngleResult(double requested, double increment) const {
    host::ScriptedRaise("Routing::ClockPartBuilder::GetAngleResult");
    return Step(requested, increment);
}

bool ClockPartBuilder::HoldsClockedPort() const {
    return !host::ScriptedEmpty("Routing::ClockPartBuilder::HoldsClockedPort") && m_clocked != NULL_TAG;
}

void ClockPartBuilder::ReleasePort(tag_t port, bool turnBack) {
    host::ScriptedRaise("Routing::ClockPartBuilder::ReleasePort");
    // Only the port now held can be released; a call for another one changes nothing.
    if (port == NULL_TAG || port != m_clocked)
        return;
    if (turnBack) {
        const tag_t component = ComponentOf(port);
        // Takes back only the turns since activation. With 30 degrees from an earlier activation
        // and 45 since, about the same axis, the component turns by -45 and its total is left at
        // 30. Without turnBack the total keeps all 75, which the destructor still undoes if no
        // commit follows.
        const Math::Transform back = m_turnedAboutClocked.Inverse();
        host::TransformObjects({component}, back);
        Math::Transform& turned = m_turned[component];
        turned = back.After(turned);
    }
    m_clocked = NULL_TAG;
    m_turnedAboutClocked = Math::Transform::Identity();
}

int ClockPartBuilder::ActivatePort(tag_t port, bool take) {
    if (!take) {
        ReleasePort(port, false);
        return 0;
    }
    if (!Clockable(port))
        return ROUTE_ERR_PORT_NOT_CLOCKABLE;
    // Taking a second port replaces the first without turning anything back. The first port's
    // turns stay in m_turned, but ReleasePort can no longer take them back.
    m_clocked = port;
    m_turnedAboutClocked = Math::Transform::Identity();
    return 0;
}

int ClockPartBuilder::Rotate(double degrees) {
    // A NaN or infinite angle is answered with the same code as having no active port.
    if (m_clocked == NULL_TAG || !std::isfinite(degrees))
        return ROUTE_ERR_NO_CLOCKED_PORT;
    const tag_t mate = MateOf(m_clocked);
    const double now = host::RotAngleBetweenPorts(m_clocked, mate);
    // The resulting angle is rounded, not the requested turn, so the port lands on a multiple of
    // the increment: at 10 degrees, asking for 20 more with an increment of 45 rounds 30 to 45 and
    // turns by 35.
    const double target = Step(now + degrees, IncrementOf(m_clocked));
    // From 350, asking for 20 more without an increment gives a target of 10 and a difference of
    // -340, which becomes 20. A half turn ends up as +180 from either side.
    double turn = target - now;
    // The shorter way round to the step.
    if (turn > 180.0)
        turn -= 360.0;
    else if (turn <= -180.0)
        turn += 360.0;
    if (turn != 0.0)
        Turn(m_clocked, turn);
    return 0;
}

// NULL_TAG is accepted and clears the port, after which DoCommit refuses. This port is kept apart
// from the active one and from the selection.
int ClockPartBuilder::SetPort(tag_t port) {
    if (port != NULL_TAG && !Clockable(port))
        return ROUTE_ERR_PORT_NOT_CLOCKABLE;
    m_port = port;
    return 0;
}

ClockPartBuilder::Locks& ClockPartBuilder::LocksOf(tag_t port) {
    // Locks are staged for one port at a time; moving to another drops what was staged for the one
    // before.
    if (m_locks.port != port)
        m_locks = Locks{port, std::nullopt, std::nullopt};
    return m_locks;
}

int ClockPartBuilder::LockRotation(bool locked) {
    LocksOf(Subject()).rotation = locked;
    return 0;
}

int ClockPartBuilder::LockEngagement(bool locked) {
    LocksOf(Subject()).engagement = locked;
    return 0;
}

int ClockPartBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // The commit works on the port given to SetPort, so locks staged for a different selected port
    // do not count here.
    if (!Clockable(m_port))
        return ROUTE_ERR_CLOCK_WITHOUT_PORT;
    // The answers are worked out before WriteLocks changes the model they are partly read from. A
    // rotation lock staged without engagement is dropped, and a refused write leaves the turns
    // pending.
    const bool engagement = EngagementOf(m_port);
    if (const int status = WriteLocks(m_port, engagement, engagement && RotationOf(m_port)))
        return status;
    // The turns are the commit's: a later end of the builder keeps them.
    m_turned.clear();
    // Without this reset, a later ReleasePort that turns back would undo turns the commit has
    // kept.
    m_turnedAboutClocked = Math::Transform::Identity();
    if (result)
        *result = m_port;
    return 0;
}

void ClockPartBuilder::Turn(tag_t port, double degrees) {
    Math::Point3 at;
    Math::Vector3 axis;
    const tag_t component = ComponentOf(port);
    if (component == NULL_TAG || !PortFrame(port, &at, &axis))
        return;
    Math::Transform turn;
    turn.rotation = Math::Matrix3::Rotation(axis, degrees * Math::Pi / 180.0);
    // Chosen so that the port's position p stays fixed under the turn. If the rotation takes p =
    // (1,0,0) to (0,1,0), the translation is (1,-1,0) and p lands on (1,0,0) again.
    turn.translation = Math::AsVector(at) - turn.rotation * Math::AsVector(at);
    host::TransformObjects({component}, turn);
    auto [entry, made] = m_turned.try_emplace(component, Math::Transform::Identity());
    // The new turn is applied after the earlier ones. Rotations about different axes do not
    // commute, so swapping the two would spoil the inverse used to turn back.
    entry->second = turn.After(entry->second);
    (void)made;
    if (port == m_clocked)
        m_turnedAboutClocked = turn.After(m_turnedAboutClocked);
}

namespace {
// Lets the argument list be built for a null builder; the lambdas below then answer 1 for it.
tag_t TagOf(const ClockPartBuilder* builder) { return builder ? builder->Tag() : NULL_TAG; }
} // namespace

int ClockPartBuilderInterface::ActivatePort(ClockPartBuilder* builder, tag_t port, bool take) {
    return Invoke("ActivatePort", {JAM::TagValue{TagOf(builder)}, JAM::TagValue{port}, take},
                  [&] { return builder ? builder->ActivatePort(port, take) : 1; });
}

int ClockPartBuilderInterface::Rotate(ClockPartBuilder* builder, double degrees) {
    return Invoke("Rotate", {JAM::TagValue{TagOf(builder)}, degrees},
                  [&] { return builder ? builder->Rotate(degrees) : 1; });
}

int ClockPartBuilderInterface::SetPort(ClockPartBuilder* builder, tag_t port) {
    return Invoke("SetPort", {JAM::TagValue{TagOf(builder)}, JAM::TagValue{port}},
                  [&] { return builder ? builder->SetPort(port) : 1; });
}

int ClockPartBuilderInterface::LockRotation(ClockPartBuilder* builder, bool locked) {
    return Invoke("LockRotation", {JAM::TagValue{TagOf(builder)}, locked},
                  [&] { return builder ? builder->LockRotation(locked) : 1; });
}

int ClockPartBuilderInterface::LockEngagement(ClockPartBuilder* builder, bool locked) {
    return Invoke("LockEngagement", {JAM::TagValue{TagOf(builder)}, locked},
                  [&] { return builder ? builder->LockEngagement(locked) : 1; });
}

namespace {
JAM::InterfaceRegistration clockPartBuilderInterface("Routing.ClockPartBuilder",
                                                     [] { return new ClockPartBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
