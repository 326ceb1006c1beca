/*
 * Serves the specifications file and the database's list of specification names, both from the
 * shared library state. The manager's methods look up, add and remove entries, subject to whether
 * the file is missing, write protected or writable. The database's methods work from the legacy
 * names and the file's entries, and compare names without regard to letter case. Scripted failures
 * can replace the normal outcome of each public method.
 */
#include "library/XMLSpecificationsManager.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "library/LibraryState.hpp"

#include <algorithm>

namespace Velt::Routing {

namespace {

using host::library;
using host::SpecificationsFileState;

constexpr const char* kNoSpecification = "None";

SpecificationsFileState& file() { return library().specificationsFile; }

bool SameName(const UString& a, const UString& b) { return a.CompareNoCase(b) == 0; }

// The status of a write: the file must exist and be writable.
int WriteStatus() {
    switch (file().access) {
    case SpecificationsFileState::Access::Missing:
        return ROUTE_ERR_SPEC_FILE_NOT_FOUND;
    case SpecificationsFileState::Access::WriteProtected:
        return ROUTE_ERR_SPEC_FILE_WRITE_PROTECTED;
    case SpecificationsFileState::Access::Writable:
        break;
    }
    return 0;
}

// Every name the database knows, in its order.
std::vector<UString> KnownNames() {
    // Duplicates are kept: a name that is both legacy and in the file appears twice, the legacy
    // one first.
    std::vector<UString> names;
    const auto& state = file();
    if (state.listsNone)
        names.emplace_back(kNoSpecification);
    for (const std::string& legacy : state.legacyNames)
        names.emplace_back(legacy);
    // A missing file removes only its own entries from the list; the legacy names stay known.
    if (state.access != SpecificationsFileState::Access::Missing) {
        for (const Specification& spec : state.Specifications())
            names.push_back(spec.GetName());
    }
    return names;
}

} // namespace

// --- The specifications file ---------------------------------------------------------------

bool XMLSpecificationsManager::GetSpecificationByName(const UString& name, Specification& specification) {
    if (host::ScriptedEmpty("Routing::XMLSpecificationsManager::GetSpecificationByName"))
        return false;
    if (file().access == SpecificationsFileState::Access::Missing)
        return false;
    const Specification* found = file().Find(name);
    if (!found)
        return false;
    // The caller's object is assigned only on success, so after a false answer it still holds what
    // it held before.
    specification = *found;
    return true;
}

int XMLSpecificationsManager::AddSpecificationAndSave(const Specification& specification) {
    if (auto s = host::ScriptedStatus("Routing::XMLSpecificationsManager::AddSpecificationAndSave"))
        return *s;
    // This comes before the file check, so a nameless specification gets this code even when the
    // file is missing.
    if (specification.GetName().empty())
        return ROUTE_ERR_SPEC_NO_NAME;
    // Any nonzero status ends the call before the file's entries or its save record are touched.
    if (const int status = WriteStatus())
        return status;
    file().Store(specification);
    file().saves.push_back("add " + specification.GetName().str());
    return 0;
}

int XMLSpecificationsManager::RemoveSpecificationAndSave(const Specification& specification) {
    if (auto s = host::ScriptedStatus("Routing::XMLSpecificationsManager::RemoveSpecificationAndSave"))
        return *s;
    if (const int status = WriteStatus())
        return status;
    // Only the name is used to find the entry; the other contents of the passed specification play
    // no part. When nothing was removed, no save is recorded.
    if (!file().Remove(specification.GetName()))
        return ROUTE_ERR_SPEC_NOT_IN_FILE;
    file().saves.push_back("remove " + specification.GetName().str());
    return 0;
}

bool XMLSpecificationsManager::CanWriteToSpecificationFile(int& status) {
    if (auto s = host::ScriptedStatus("Routing::XMLSpecificationsManager::CanWriteToSpecificationFile")) {
        status = *s;
        return false;
    }
    // This is the same check that adding and removing make, so the answer agrees with theirs while
    // the access state stays unchanged.
    status = WriteStatus();
    return status == 0;
}

void XMLSpecificationsManager::NotifyApplicationChanged() {
    host::ScriptedRaise("Routing::XMLSpecificationsManager::NotifyApplicationChanged");
    ++file().applicationChangedNotes;
}

// --- The database's specification list -----------------------------------------------------

std::vector<UString> ReuseLibraryDatabase::GetSpecificationNames(UString& active) const {
    host::ScriptedRaise("Routing::ReuseLibraryDatabase::GetSpecificationNames");
    // The active name is handed out as stored, without checking that it is in the returned list.
    active = UString(library().specificationName);
    return KnownNames();
}

bool ReuseLibraryDatabase::IsLegacySpecification(const UString& name) const {
    host::ScriptedRaise("Routing::ReuseLibraryDatabase::IsLegacySpecification");
    // Only the legacy names are searched, so the file's access state has no effect on the answer.
    const auto& legacy = file().legacyNames;
    return std::any_of(legacy.begin(), legacy.end(),
                       [&](const std::string& known) { return SameName(UString(known), name); });
}

bool ReuseLibraryDatabase::IsSpecNameUsed(const UString& name) const {
    host::ScriptedRaise("Routing::ReuseLibraryDatabase::IsSpecNameUsed");
    // The name "None" is reserved in any letter case, even when the list is set not to show it and
    // the search below would miss it.
    if (SameName(name, UString(kNoSpecification)))
        return true;
    const std::vector<UString> names = KnownNames();
    return std::any_of(names.begin(), names.end(),
                       [&](const UString& known) { return SameName(known, name); });
}

int ReuseLibraryDatabase::SetCurrentSpecification(const UString& name) {
    // The request is recorded before anything can refuse it, so scripted failures and unknown
    // names leave a trace too.
    file().currentRequests.push_back(name.str());
    if (auto s = host::ScriptedStatus("Routing::ReuseLibraryDatabase::SetCurrentSpecification"))
        return *s;
    if (SameName(name, UString(kNoSpecification))) {
        // The constant's spelling is stored, so a request for "NONE" makes "None" current. This
        // works whether or not the list shows that entry.
        library().specificationName = kNoSpecification;
        return 0;
    }
    for (const UString& known : KnownNames()) {
        if (SameName(known, name)) {
            // The first match wins and its known spelling is stored, not the caller's: if "Steam"
            // is listed, asking for "STEAM" stores "Steam".
            library().specificationName = known.str();
            return 0;
        }
    }
    // An unknown name leaves the current specification as it was.
    return ROUTE_ERR_SPEC_UNKNOWN;
}

} // namespace Velt::Routing
