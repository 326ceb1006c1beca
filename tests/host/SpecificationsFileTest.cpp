// The specifications file behind the specification commands, and the database's list of the
// specifications it knows: reading by name, saving and removing, the file's access statuses and
// making a specification current.
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/XMLSpecificationsManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using Routing::ReuseLibraryDatabase;
using Routing::Specification;
using Routing::XMLSpecificationsManager;
using Access = host::SpecificationsFileState::Access;

namespace {

// The specifications file is simulated by the library of this host, so the tests set its contents
// and its access there and then call the real interface through the manager or the database.
struct SpecificationsFile : ::testing::Test {
    hostsim::Host host;

    // The list and the current name come from one call, which fills the name through its reference
    // argument. A test that does not care about the current name passes nothing, and the null
    // pointer is then skipped.
    std::vector<std::string> Names(std::string* active = nullptr) {
        UString current;
        std::vector<std::string> out;
        for (const UString& name : ReuseLibraryDatabase::Get()->GetSpecificationNames(current))
            out.push_back(name.str());
        if (active)
            *active = current.str();
        return out;
    }
};

// The discipline gives specifications of the same name something to differ in, so a test can tell
// a replaced one from one left alone.
Specification Named(const char* name, int discipline = 0) { return Specification(UString(name), discipline); }

} // namespace

TEST_F(SpecificationsFile, ReadsAStoredSpecificationByNameWithoutRegardToCase) {
    host.library().addSpecification(Named("Steam", 3));
    Specification read;
    ASSERT_TRUE(XMLSpecificationsManager::GetSpecificationByName(UString("STEAM"), read));
    EXPECT_EQ(read, Named("Steam", 3));

    // The argument starts with contents of its own, so the check after the failed read shows that
    // a name not found leaves the caller's object as it was.
    Specification untouched = Named("Kept", 1);
    EXPECT_FALSE(XMLSpecificationsManager::GetSpecificationByName(UString("Water"), untouched));
    EXPECT_EQ(untouched, Named("Kept", 1));
}

TEST_F(SpecificationsFile, AddingReplacesTheSpecificationOfItsNameOrAppendsAndSaves) {
    host.library().addSpecification(Named("Steam", 1));
    host.library().addSpecification(Named("Water", 1));
    EXPECT_EQ(XMLSpecificationsManager::AddSpecificationAndSave(Named("STEAM", 2)), 0);
    EXPECT_EQ(XMLSpecificationsManager::AddSpecificationAndSave(Named("Glycol", 1)), 0);
    // STEAM takes over the first place and brings its own spelling, while Glycol, a new name, goes
    // to the end.
    EXPECT_EQ(Names(), (std::vector<std::string>{"STEAM", "Water", "Glycol"}));
    // The discipline changed from 1 to 2, so the contents were replaced and not just the name.
    EXPECT_EQ(host.library().specification("steam")->GetDiscipline(), 2);
    EXPECT_EQ(host.library().specificationSaves(), (std::vector<std::string>{"add STEAM", "add Glycol"}));

    EXPECT_EQ(XMLSpecificationsManager::AddSpecificationAndSave(Specification()), ROUTE_ERR_SPEC_NO_NAME);
    // The specification without a name was refused, so the count stays at three: the two stored at
    // first and Glycol.
    EXPECT_EQ(host.library().specifications().size(), 3u);
}

TEST_F(SpecificationsFile, RemovingTakesOutTheSpecificationOfTheName) {
    host.library().addSpecification(Named("Steam"));
    host.library().addSpecification(Named("Water"));
    EXPECT_EQ(XMLSpecificationsManager::RemoveSpecificationAndSave(Named("steam")), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Water"}));
    // The second removal finds nothing, although the name is spelled as it was stored at first,
    // and gets an error status instead of a quiet success.
    EXPECT_EQ(XMLSpecificationsManager::RemoveSpecificationAndSave(Named("Steam")),
              ROUTE_ERR_SPEC_NOT_IN_FILE);
    // Only the removal that worked was saved, and it is noted in the spelling the caller used.
    EXPECT_EQ(host.library().specificationSaves(), (std::vector<std::string>{"remove steam"}));
}

// A file that cannot be written refuses every change and says why; one that is missing also
// holds nothing to read.
TEST_F(SpecificationsFile, AFileThatCannotBeWrittenRefusesChangesWithItsReason) {
    struct Case {
        const char* name;
        Access access;
        int status;
        bool readable;
    };
    // The readable column is kept apart from the status, because a write protected file refuses
    // changes but can still be read.
    const Case cases[] = {
        {"writable", Access::Writable, 0, true},
        {"write protected", Access::WriteProtected, ROUTE_ERR_SPEC_FILE_WRITE_PROTECTED, true},
        {"missing", Access::Missing, ROUTE_ERR_SPEC_FILE_NOT_FOUND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's host serves all three rows, so it is reset here; otherwise specifications
        // and saves from one row would count in the next.
        hostsim::Host::reset();
        host.library().addSpecification(Named("Steam"));
        host.library().setSpecificationFileAccess(c.access);
        // Starting at -1 means that the 0 expected for a writable file must have been written by
        // the call.
        int status = -1;
        EXPECT_EQ(XMLSpecificationsManager::CanWriteToSpecificationFile(status), c.status == 0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(XMLSpecificationsManager::AddSpecificationAndSave(Named("Water")), c.status);
        Specification read;
        EXPECT_EQ(XMLSpecificationsManager::GetSpecificationByName(UString("Steam"), read), c.readable);
        EXPECT_EQ(XMLSpecificationsManager::RemoveSpecificationAndSave(Named("Steam")), c.status);
        // One specification remains in each row, but not the same one. A writable file gains Water
        // and then loses Steam; the other two refuse both calls and keep Steam, even the missing
        // file that could not be read.
        ASSERT_EQ(host.library().specifications().size(), 1u);
        EXPECT_EQ(host.library().specifications()[0].GetName().str(), c.status == 0 ? "Water" : "Steam");
        // Two saves are one for the addition and one for the removal; a refused change must not be
        // noted as saved.
        EXPECT_EQ(host.library().specificationSaves().size(), c.status == 0 ? 2u : 0u);
    }
}

TEST_F(SpecificationsFile, TheDatabaseListsNoneThenLegacyThenTheFileWithTheActiveName) {
    host.library().addSpecification(Named("Steam"));
    host.library().addLegacySpecification("Old Water");
    host.library().setListsNoneSpecification(true);
    host.library().setSpecificationName("Steam");
    std::string active;
    // The expected order is fixed by kind and not by the order of the setup calls, where Steam was
    // added before Old Water.
    EXPECT_EQ(Names(&active), (std::vector<std::string>{"None", "Old Water", "Steam"}));
    EXPECT_EQ(active, "Steam");

    const ReuseLibraryDatabase& database = *ReuseLibraryDatabase::Get();
    EXPECT_TRUE(database.IsLegacySpecification(UString("OLD WATER")));
    EXPECT_FALSE(database.IsLegacySpecification(UString("Steam")));
    // A name counts as used whether it is None, a legacy name or one from the file, and in any of
    // these letter cases. A check against the file alone would let a new specification take a
    // legacy name.
    for (const char* used : {"none", "old water", "STEAM"})
        EXPECT_TRUE(database.IsSpecNameUsed(UString(used))) << used;
    EXPECT_FALSE(database.IsSpecNameUsed(UString("Glycol")));
}

TEST_F(SpecificationsFile, SettingTheCurrentSpecificationTakesOnlyANameTheDatabaseKnows) {
    host.library().addSpecification(Named("Steam"));
    ReuseLibraryDatabase& database = *ReuseLibraryDatabase::Get();
    EXPECT_EQ(database.SetCurrentSpecification(UString("steam")), 0);
    // The request said "steam", but the current name takes the spelling stored in the file.
    EXPECT_EQ(host.library().specificationName(), "Steam");
    EXPECT_EQ(database.SetCurrentSpecification(UString("Glycol")), ROUTE_ERR_SPEC_UNKNOWN);
    EXPECT_EQ(host.library().specificationName(), "Steam");
    // None is accepted although this test never switched on its listing, so it can be chosen
    // without appearing among the names.
    EXPECT_EQ(database.SetCurrentSpecification(UString("None")), 0);
    EXPECT_EQ(host.library().specificationName(), "None");
    // The next call is made to fail with 7. Steam is a known name, so without this the call would
    // succeed; the status must reach the caller and the current name must stay None.
    host.failures().failNext("Routing::ReuseLibraryDatabase::SetCurrentSpecification", 7);
    EXPECT_EQ(database.SetCurrentSpecification(UString("Steam")), 7);
    EXPECT_EQ(host.library().specificationName(), "None");
    // Requests are noted as the caller spelled them, including the unknown name and the one made
    // to fail, so this list tells what was asked for and not what took effect.
    EXPECT_EQ(host.library().currentSpecificationRequests(),
              (std::vector<std::string>{"steam", "Glycol", "None", "Steam"}));
}

TEST_F(SpecificationsFile, ApplicationChangesAreCounted) {
    XMLSpecificationsManager::NotifyApplicationChanged();
    XMLSpecificationsManager::NotifyApplicationChanged();
    // Two calls give a count of two, so repeated notices are not merged into one.
    EXPECT_EQ(host.library().applicationChangedNotes(), 2);
}
