// The clock-part builder: turns a placed component about one of its ports in the steps the port's
// clocking increment allows, and sets the engagement and rotation locks of that port's
// connection. Made by the route manager (CreateClockPartBuilder), driven through
// "Routing.ClockPartBuilder" and committed through "Builder".
//
// The port selection is the selection block built from the builder (UI::FW::ISelectionBinding),
// which holds one port: the port the builder was made with when that is a port, else what the
// user picks. The queries (port valid, the locks) are about the port it holds. A port is valid for
// clocking when it is a port of a component, connected to a port that is, like it, a valid mating
// port, and both have a rotate vector.
//
// A port is taken for clocking by activating it; a turn (Rotate) moves the component of the port
// taken about the port's alignment axis through the port, through the model's edits
// (TransformObjects), so that the angle between the port and its mate becomes the nearest step of
// the increment. The locks the builder is told are kept until the commit, which writes them into
// the ports' constraints and keeps the turns; a builder ended without a commit turns the
// component back to where it stood at the last commit (or when made) and writes no lock.
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <map>
#include <optional>

namespace Velt::Routing {

class ClockPartBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding {
public:
    // The builder's port selection: what the bound selection block holds.
    class PortSelection {
    public:
        // The port the selection holds (its last object); before a block is bound, the port the
        // builder was made with; null when it holds none.
        tag_t GetSelectedObject() const;

    private:
        friend class ClockPartBuilder;
        explicit PortSelection(const ClockPartBuilder& builder) : m_builder(&builder) {}
        const ClockPartBuilder* m_builder;
    };

    // A builder of the part starting on the object (null: none); only a port is taken into the
    // selection.
    ClockPartBuilder(tag_t part, tag_t object);
    // Turns the component back by what was turned since the last commit.
    ~ClockPartBuilder() override;
    const char* BuilderClassName() const override { return "ClockPartBuilder"; }

    // Never null but when scripted empty.
    PortSelection* GetPortSelection();
    void BindSelection(UICOMP_selection* block) override;

    // --- Queries (unjournalled) about the port of the selection ---------------------------
    bool IsPortValid() const;
    // The engagement lock: the one told since the port was selected, else the one the port's
    // connection carries; false for a port that is not valid.
    bool IsEngagementLocked() const;
    // The rotation can be locked once the engagement is.
    bool IsRotationLockable() const;
    bool IsRotationLocked() const;
    // The angle (degrees, in [0, 360)) a turn asked to the requested angle ends at: the nearest
    // multiple of the increment; the requested angle itself for an increment that is not above 0.
    double GetAngleResult(double requested, double increment) const;
    // Whether a port is taken for clocking now.
    bool HoldsClockedPort() const;
    tag_t GetClockedPort() const { return m_clocked; }
    // The port set to clock about (SetPort); null before one.
    tag_t GetPort() const { return m_port; }
    // Releases the port when it is the one taken for clocking; turnBack also turns the
    // component back by what was turned about it since it was taken. Another port, the null
    // tag included, changes nothing. Unjournalled: the host's own clean-up.
    void ReleasePort(tag_t port, bool turnBack);

    // --- Operations of "Routing.ClockPartBuilder" -------------------------------------------
    // take true takes the port for clocking (releasing the one taken before);
    // ROUTE_ERR_PORT_NOT_CLOCKABLE for a port that is not valid for clocking. take false
    // releases it as ReleasePort(port, false) does.
    int ActivatePort(tag_t port, bool take);
    // Turns by the angle difference (degrees) from where the port stands now, to the step
    // GetAngleResult gives; ROUTE_ERR_NO_CLOCKED_PORT while no port is taken, and for an angle
    // that is no finite number, changing nothing.
    int Rotate(double degrees);
    // The port to clock about, whose locks the commit writes; null clears it.
    // ROUTE_ERR_PORT_NOT_CLOCKABLE for another port that is not valid, changing nothing.
    int SetPort(tag_t port);
    // The locks of the selection's port, written at the commit.
    int LockRotation(bool locked);
    int LockEngagement(bool locked);

protected:
    // Writes the locks told for the port set into its connection's constraints (the rotation
    // lock only with the engagement locked) and keeps the turns. ROUTE_ERR_CLOCK_WITHOUT_PORT,
    // changing nothing, when no valid port is set.
    int DoCommit(tag_t* result) override;

private:
    struct Locks {
        tag_t port = NULL_TAG;
        std::optional<bool> engagement;
        std::optional<bool> rotation;
    };
    tag_t Subject() const;
    // The locks told for the port, else those its connection carries.
    bool EngagementOf(tag_t port) const;
    bool RotationOf(tag_t port) const;
    Locks& LocksOf(tag_t port);
    // Turns the port's component about the port's axis by the angle (degrees).
    void Turn(tag_t port, double degrees);

    tag_t m_part;
    tag_t m_initial;
    tag_t m_bound = NULL_TAG;
    PortSelection m_selection{*this};
    tag_t m_port = NULL_TAG;
    tag_t m_clocked = NULL_TAG;
    Locks m_locks;
    // What each component was turned by since the last commit, and the clocked port's component
    // since the port was taken.
    std::map<tag_t, Math::Transform> m_turned;
    Math::Transform m_turnedAboutClocked = Math::Transform::Identity();
};

// "Routing.ClockPartBuilder"; each operation on a null builder answers 1.
class ClockPartBuilderInterface : public JAM::JournalledInterface {
public:
    ClockPartBuilderInterface() : JAM::JournalledInterface("Routing.ClockPartBuilder") {}
    int ActivatePort(ClockPartBuilder* builder, tag_t port, bool take);
    int Rotate(ClockPartBuilder* builder, double degrees);
    int SetPort(ClockPartBuilder* builder, tag_t port);
    int LockRotation(ClockPartBuilder* builder, bool locked);
    int LockEngagement(ClockPartBuilder* builder, bool locked);
};

} // namespace Velt::Routing
