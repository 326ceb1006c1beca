/*
 * Keeps placeable part files by part name and reports the file name recorded for a part tag.
 * Storing and finding share one upper-casing key function, so names match whatever their case.
 */
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "library/LibraryParts.hpp"
#include "library/LibraryState.hpp"
#include "library/PartFiles.hpp"
#include "part/Assembly.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Velt::host {

namespace {
std::string keyOf(const std::string& partName) {
    std::string key = partName;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    return key;
}
} // namespace

const LibraryPartFile* FindLibraryPartFile(const std::string& partName) {
    auto& parts = library().placeableParts;
    auto found = parts.find(keyOf(partName));
    // Points into the stored map, so adding the same name again changes what the caller sees.
    return found == parts.end() ? nullptr : &found->second;
}

void AddLibraryPartFile(const LibraryPartFile& file) {
    if (file.partName.empty())
        throw ScriptError("a library part file needs a part name");
    // Adding "bolt" after "BOLT" replaces the first file.
    library().placeableParts.insert_or_assign(keyOf(file.partName), file);
}

} // namespace Velt::host

extern "C" {

int PART_ask_filename_of_part(tag_t part, char* fileName) {
    if (auto s = Velt::host::ScriptedStatus("PART_ask_filename_of_part"))
        return *s;
    if (!Velt::Geom::Find<Velt::Assy::Part>(part))
        return Velt::Geom::BadObjectCode;
    if (!fileName)
        return 1;
    auto& names = Velt::host::library().partFileNames;
    auto found = names.find(part);
    // Clearing the buffer here means both later failures leave an empty name, while the earlier
    // returns leave the buffer untouched.
    fileName[0] = '\0';
    if (found == names.end())
        return ROUTE_ERR_PART_LOAD_FAILED;
    // A name that does not fit the buffer is refused, never cut into another name.
    if (found->second.size() + 1 > static_cast<std::size_t>(MAX_FSPEC_BUFSIZE))
        return ROUTE_ERR_PART_LOAD_FAILED;
    // The extra byte copies the terminator.
    std::memcpy(fileName, found->second.c_str(), found->second.size() + 1);
    return 0;
}
}
