// The scene of the Lock Part tests: two parts' ports that meet, a spare one, and the dialog
// opened on a preselection with the scripted user.
#pragma once

#include "RoutingUI_LockPartUI.hpp"
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "geom/Display.hpp"
#include "part/Undo.hpp"
#include "routing/PortConnections.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A valve whose outlet (along +X, clocked from +Y) meets a flange's inlet (along -X, clocked from
// +Z) at the origin, and a spare valve port that meets nothing; all are port occurrences of the
// displayed assembly, under a visible undo mark of the session.
struct LockPartScene {
    hostsim::Host host;
    tag_t valvePart = host.model().part("valve");
    tag_t flangePart = host.model().part("flange");
    tag_t outletPort = host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, valvePart);
    tag_t sparePort = host.model().port({0, 40, 0}, {0, 1, 0}, NULL_TAG, valvePart);
    tag_t inletPort = host.model().port({0, 0, 0}, {-1, 0, 0}, NULL_TAG, flangePart);
    tag_t valve = host.model().component(valvePart);
    tag_t flange = host.model().component(flangePart);
    tag_t outlet = host.model().occurrence(outletPort, valve);
    tag_t spare = host.model().occurrence(sparePort, valve);
    tag_t inlet = host.model().occurrence(inletPort, flange);

    LockPartScene() {
        host.ports().setRotateVector(outletPort, {0, 1, 0});
        host.ports().setRotateVector(inletPort, {0, 0, 1});
        UNDO_set_mark(UNDO_visible, "session");
    }

    int Open(tag_t preselected, std::function<hostsim::Press(hostsim::Dialog&)> script) {
        host.user().next(Velt::RoutingUI::LockPartUI::kFullName, std::move(script));
        return host.framework().createCommand(Velt::RoutingUI::LockPartUI::kFullName,
                                              TAG_ask_pointer_of_tag(preselected));
    }
    static Velt::RoutingUI::LockPartUI& Of(hostsim::Dialog& dialog) {
        return static_cast<Velt::RoutingUI::LockPartUI&>(dialog.component());
    }
    static std::vector<std::string> Operations(const std::vector<Velt::JAM::Call>& calls) {
        std::vector<std::string> out;
        for (const auto& call : calls)
            out.push_back(call.operation);
        return out;
    }
    // The port operations the dialog sent, in order: the reduced library sends them through the
    // host's direct functions, which apply them through the interface's unjournalled instance.
    std::vector<std::string> PortCalls() {
#ifdef VOXA_REDUCED_BUILD
        return Operations(host.journal().unjournalledCalls("Routing.Port"));
#else
        return Operations(host.journal().calls("Routing.Port"));
#endif
    }
    void Lock(bool engagement, bool rotation) {
        auto* ports = Velt::JAM::GetInterface<Velt::Routing::PortInterface>("Routing.Port");
        int count = 0;
        tag_t* made = nullptr;
        if (engagement) {
            ASSERT_EQ(ports->LockEngagement(outlet, inlet, &count, &made), 0);
            SM_free(made);
        }
        if (rotation) {
            ASSERT_EQ(ports->LockRotation(outlet, inlet, &count, &made), 0);
            SM_free(made);
        }
        host.journal().clear();
    }
    static bool Highlighted(tag_t object) { return DSS_HILT_is_highlighted(object); }

    // The locks of the connected pair before OK, the toggles as the user leaves them, the port
    // operations sent (PortCalls) and the locks after.
    struct OkCase {
        const char* name;
        bool engagedBefore, rotationBefore;
        bool engagement, rotation;
        std::vector<std::string> sent;
        bool engagedAfter, rotationAfter;
    };
    // Connects and locks the pair as the case has it before, opens the dialog on the outlet and
    // presses OK after setToggles: the model is updated once, and the pair is engaged and has an
    // angle constraint as the case has them after. Answers the angle constraint there was before.
    tag_t PressOk(const OkCase& c, const std::function<void(hostsim::Dialog&)>& setToggles) {
        host.ports().connect(outlet, inlet);
        Lock(c.engagedBefore, c.rotationBefore);
        const tag_t constraintBefore = host.ports().angleConstraint(outlet, inlet);
        const int updates = host.updates();
        Open(outlet, [&](hostsim::Dialog& dialog) {
            setToggles(dialog);
            return hostsim::Press::Ok;
        });
        EXPECT_EQ(host.updates(), updates + 1);
        EXPECT_EQ(ROUTE_qtr3_is_port_engaged(outlet, inlet), c.engagedAfter);
        EXPECT_EQ(host.ports().angleConstraint(outlet, inlet) != NULL_TAG, c.rotationAfter);
        return constraintBefore;
    }
};
