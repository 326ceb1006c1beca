// A small model for Place Part: a path of three segments, straight through its second control
// point and turning at its third, and three library parts (a two-port elbow, a flange that is
// flexible, a part file that cannot be loaded). The request is the caller's, as the drop
// handling holds it; the dialog runs through the framework with the scripted user.
#pragma once

#include "control/hostsim.hpp"
#include "control/place_part_control.hpp"
#include "geom/Geometry.hpp"
#include "library/ReuseDragDrop.hpp"
#include "part/AssemblyState.hpp"
#include "routing/PlacePartBuilder.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace placepart {

using Velt::UString;
using Velt::Routing::CharxMap;
using Value = Velt::Routing::RouteCharacteristicValue;
using hostsim::Dialog;
using hostsim::Press;

inline constexpr const char* kPlacePart = "Velt::RoutingUI::PlacePart";

struct PlacePartFixture : ::testing::Test {
    hostsim::Host host;
    // 0 (0,0,0) - 1 (100,0,0) - 2 (200,0,0) - 3 (200,100,0): straight through 1, a corner at 2.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {200, 100, 0}});
    // The request of the next run (made anew by dropOn).
    std::optional<Velt::Routing::ReuseDragDrop> held;
    Velt::Routing::ReuseDragDrop& request() { return *held; }

    PlacePartFixture() {
        hostsim::LibraryPartFile elbow;
        elbow.partName = "ELBOW_90";
        elbow.fileName = "elbow_90.prt";
        elbow.displayName = "Elbow 90";
        elbow.charx = {{"NPS", Value(UString("2"))}};
        elbow.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}, {{10, 10, 0}, {0, 1, 0}, 0}};
        elbow.referenceSets = {"MODEL"};
        host.placeParts().addPartFile(elbow);
        hostsim::LibraryPartFile flange;
        flange.partName = "FLANGE_50";
        flange.fileName = "flange_50.prt";
        flange.displayName = "Flange 50";
        flange.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}, {{5, 0, 0}, {1, 0, 0}, 0}};
        flange.flexible = true;
        host.placeParts().addPartFile(flange);
        hostsim::LibraryPartFile broken;
        broken.partName = "BROKEN";
        broken.loadFails = true;
        host.placeParts().addPartFile(broken);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
    }

    // The request of a part of that name (type 0, or an elbow) dropped on the object at the point.
    void dropOn(const std::string& partName, tag_t object, const Velt::Math::Point3& at, int partType = 0) {
        held.emplace();
        request().SetPartCharacteristics(
            {{"PART_NAME", Value(UString(partName))}, {"PLibPartType", Value(partType)}});
        request().SetDropData(at, object);
        request().SetNeedsPlacementLocation(false);
    }

    // Runs Place Part on the request with the user's script.
    int run(std::function<Press(Dialog&)> script) {
        host.user().next(kPlacePart, std::move(script));
        return host.framework().createCommand(kPlacePart, &request());
    }
    // Runs Place Part on the request and presses OK.
    int placeWithOk() {
        return run([](Dialog&) { return Press::Ok; });
    }

    // Loads the part file once (as a session loads a part file once) and gives its ports (the
    // first count of them) rotate vectors clocked from +Z; the request is made anew by the next
    // dropOn.
    void clockPortsOf(const std::string& partName, std::size_t count = SIZE_MAX) {
        dropOn(partName, NULL_TAG, {0, 0, 0});
        run([&](Dialog&) {
            const tag_t loaded = OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance());
            const std::vector<tag_t>& ports = Velt::host::routing().componentPorts.at(loaded);
            for (std::size_t i = 0; i < ports.size() && i < count; ++i)
                host.ports().setRotateVector(Velt::host::PortPrototype(ports[i]), {0, 0, 1});
            return Press::Cancel;
        });
    }
    // A free port of the work part, along +X and clocked from +Z, for a part to be placed onto.
    tag_t clockedPort(const Velt::Math::Point3& at) {
        const tag_t port = host.model().port(at, {1, 0, 0});
        host.ports().setRotateVector(port, {0, 0, 1});
        return port;
    }

    Velt::Routing::PlacePartBuilder* builder() { return host.placeParts().lastBuilder(); }
    std::size_t calls(const char* operation) {
        return host.journal().count("Routing.PlacePartBuilder", operation);
    }
    // The components of the part standing in the model.
    static std::set<tag_t> componentsOf(tag_t part) {
        std::set<tag_t> found;
        for (const auto& [tag, data] : Velt::host::assembly().occurrences) {
            const auto* occ = Velt::Geom::Find<Velt::Assy::PartOccurrence>(tag);
            if (occ && data.partOccurrence == tag && occ->ComponentPart() == part)
                found.insert(tag);
        }
        return found;
    }
};

} // namespace placepart
