// The part files of library items that can be placed: what loading one makes (its ports and
// reference sets), its file name, its display name and characteristics, and whether it is
// flexible or cannot be loaded at all. Tests declare them (hostsim::PlaceParts); the place-part
// builder loads them (routing/PlacePartBuilder.hpp). Not for library code.
#pragma once

#include "geom/Math.hpp"
#include "library/Characteristics.hpp"

#include <map>
#include <string>
#include <vector>

namespace Velt::host {

struct LibraryPortSpec {
    Math::Point3 at; // in the part's coordinates
    Math::Vector3 align{1, 0, 0};
    int type = 0; // port type bits (Routing::FixturePortType for a fixture port)
};

struct LibraryPartFile {
    std::string partName;    // the item's "PART_NAME" it is found by (letter case ignored)
    std::string fileName;    // the file's name, PART_ask_filename_of_part
    std::string displayName; // the item's name the builder gives
    Routing::CharxMap charx; // the part file's own characteristics
    int charxKind = 0;       // ROUTE_charx_env_type_e of the item
    std::vector<LibraryPortSpec> ports;
    // The reference sets, in order; "Entire Part" is always there too, first.
    std::vector<std::string> referenceSets;
    bool flexible = false;
    bool loadFails = false;
};

// The part file of the part name (letter case ignored), or null.
const LibraryPartFile* FindLibraryPartFile(const std::string& partName);
void AddLibraryPartFile(const LibraryPartFile& file);

// The reference set every part has.
inline constexpr const char* EntirePartReferenceSet = "Entire Part";

} // namespace Velt::host
