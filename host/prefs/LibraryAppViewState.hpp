// Internal state of the application view's part-library settings, shared with the test-control
// API. Not for library code.
#pragma once

#include "prefs/LibraryAppView.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Velt::host {

// Which start node or default set a setting belongs to.
enum class LibraryKind {
    Part,
    Stock,
    SpaceReservation,
    Filler,
    Overstock,
    CableConduit,
    Fabrication,
    Watertight
};

struct LibraryAppViewState {
    int discipline = 0;
    int partLayer = 0;
    std::map<LibraryKind, std::string> startNodes = {
        {LibraryKind::Part, "PART"},
        {LibraryKind::Stock, "STOCK"},
        {LibraryKind::SpaceReservation, "SPACE_RESERVATION"},
        {LibraryKind::Filler, "FILLER"},
        {LibraryKind::Overstock, "OVERSTOCK"},
        {LibraryKind::CableConduit, "CABLE_CONDUIT"},
    };
    // Fold types: rotation angle and bend angle, degrees.
    std::vector<std::pair<double, double>> foldTypes;
    std::map<LibraryKind, Routing::CharxMap> optionalDefaults;
    std::map<LibraryKind, Routing::CharxMap> requiredDefaults;
};

LibraryAppViewState& libraryAppView();

} // namespace Velt::host
