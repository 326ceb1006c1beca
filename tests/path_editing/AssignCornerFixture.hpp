// What the Assign Corner suites share: the dialog run by its registered name with a scripted
// user, its blocks as the user reaches them, and small models of the cases they pick.
#pragma once

#include "RoutingUI_AssignCornerUI.hpp"
#include "control/hostsim.hpp"
#include "geom/Construction.hpp"
#include "journal/JAM.hpp"
#include "routing/AssignCornerBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace assign_corner {

using Velt::RoutingUI::AssignCornerUI;

class AssignCornerTest : public ::testing::Test {
protected:
    // Every corner type offered: the base application that has copes and elbows.
    AssignCornerTest() { host.appView().setBaseApplication(82); }
    // A fresh host for the next case of a table, every corner type offered again.
    void ResetHost() {
        hostsim::Host::reset();
        host.appView().setBaseApplication(82);
    }

    hostsim::Host host;

    using Script = std::function<hostsim::Press(hostsim::Dialog&, AssignCornerUI&)>;
    // Opens Assign Corner with the script as its user; answers the command's answer.
    int Run(const Script& script, void* initObject = nullptr, void* initData = nullptr) {
        host.user().next(AssignCornerUI::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<AssignCornerUI&>(dialog.component()));
        });
        return host.framework().createCommand(AssignCornerUI::kFullName, initObject, initData);
    }

    static hostsim::Dialog Corner(hostsim::Dialog& d) { return d.child("m_routeAssignCornerCornerBlock"); }
    static void ChooseType(hostsim::Dialog& d, int type) {
        Corner(d).child("m_routeCornerTypeOptions").choose(type);
    }
    static void ChooseMethod(hostsim::Dialog& d, int method) {
        Corner(d).child("m_routeCornerBendOptions").choose(method);
    }
    // A bend by radius, the radius typed, as the route selection's corner.
    static void ChooseBend(hostsim::Dialog& d, double radius) {
        ChooseType(d, 2);
        ChooseMethod(d, 0);
        Corner(d).child("m_routeCornerRadius").type(radius);
    }
    static hostsim::Dialog RoutePicks(hostsim::Dialog& d) {
        return d.child("m_routeAssignCornerRouteSelection").child("m_routingObjects");
    }
    static hostsim::Dialog UBendPicks(hostsim::Dialog& d) {
        return d.child("m_uBendSelection").child("m_routingObjects");
    }
    static hostsim::Dialog First(hostsim::Dialog& d) { return d.child("m_routeAssignCornerStartObject"); }
    static hostsim::Dialog Second(hostsim::Dialog& d) { return d.child("m_routeAssignCornerEndObject"); }
    static hostsim::Dialog StockPicks(hostsim::Dialog& d) { return d.child("m_selectCopeStock"); }
    static hostsim::Dialog StockList(hostsim::Dialog& d) { return d.child("m_copeStockList"); }

    static Velt::JAM::ZKObjectInterface* ZKObject() {
        return Velt::JAM::GetInterface<Velt::JAM::ZKObjectInterface>("ZKObject");
    }
    static Velt::Routing::AssignCornerBuilder& Builder(AssignCornerUI& ui) { return *ui.GetRoutingBuilder(); }
    static std::vector<tag_t> RouteObjects(AssignCornerUI& ui) {
        return Builder(ui).GetRouteSelectionObjects();
    }

    // The texts the diagnostics panel received, in order.
    std::vector<std::string> Diagnostics() {
        std::vector<std::string> texts;
        for (const auto& message : host.messages().all())
            if (message.kind == "diagnostic")
                texts.push_back(message.shown);
        return texts;
    }
    // The last of them; empty when there is none.
    std::string LastDiagnostic() {
        const std::vector<std::string> texts = Diagnostics();
        return texts.empty() ? std::string() : texts.back();
    }

    // Two path ends facing each other across the lines 10 apart along X: A at (50,0,0) at the
    // end of a line from the origin, B at (80,10,0) at the end of a line from (110,10,0). The
    // second line's foot of the perpendicular through A lies 30 from B.
    struct OffsetEnds {
        hostsim::Path first, second;
        tag_t a() const { return first.end(); }
        tag_t b() const { return second.end(); }
    };
    OffsetEnds Offset(double d = 10.0, double w = 30.0) {
        return {host.model().linearPath({{0, 0, 0}, {50, 0, 0}}),
                host.model().linearPath({{50 + w + 30, d, 0}, {50 + w, d, 0}})};
    }
};

} // namespace assign_corner
