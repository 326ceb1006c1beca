// Choosing a part file to place and asking for the name of a new part file: the host dialogs'
// answers, managed data, the File New dialog and its classic replacement, names too long for
// the file name buffer.
#include "RoutingUI_Utilities.hpp"
#include "base/Env.hpp"
#include "control/hostsim.hpp"
#include "fixtures/JournalText.hpp"
#include "library/FileNew.hpp"
#include "library/PartFiles.hpp"
#include "part/WorkPart.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <optional>

using namespace Velt;
using Routing::CharxMap;
using Value = Routing::RouteCharacteristicValue;

namespace {

struct PartFileChoice : ::testing::Test {
    hostsim::Host host;
};

// Gives an empty string when nothing was shown, since back() on an empty container is undefined;
// the comparison then fails as a plain mismatch.
std::string lastShown(hostsim::Host& host) {
    return host.messages().all().empty() ? std::string() : host.messages().all().back().shown;
}

} // namespace

TEST_F(PartFileChoice, AnswersOfTheSelectionDialogAndTheFileBox) {
    struct Case {
        const char* name;
        const char* initialName;
        int dialogAnswer;
        const char* dialogFile;
        std::optional<std::pair<int, const char*>> fileBox; // answer and chosen file
        int expected;
        const char* expectedFilter;   // null: no file box
        const char* expectedPartName; // null: nothing written
    };
    const Case cases[] = {
        {"cancelled", "elbow", 1, "", std::nullopt, UIFW_CANCELLED, nullptr, nullptr},
        {"chosen in the dialog", "elbow", 2, "/plib/elbow_90.prt", std::nullopt, -2, nullptr,
         "/plib/elbow_90.prt"},
        {"also chosen in the dialog", "elbow", 3, "/plib/tee.prt", std::nullopt, -2, nullptr,
         "/plib/tee.prt"},
        {"file box without a name", "", 4, "", std::make_pair(-2, "/plib/reducer.prt"), -2, "*.prt",
         "/plib/reducer.prt"},
        {"file box over an expanded name", "$PLIB/*.prt", 0, "", std::make_pair(-2, "/srv/plib/cap.prt"), -2,
         "/srv/plib/*.prt", "/srv/plib/cap.prt"},
        {"file box cancelled", "", 4, "", std::make_pair(2, ""), 2, "*.prt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per row keeps the counts below independent; with a shared one the second row
        // would already see two selection dialogs.
        hostsim::Host fresh;
        fresh.partFiles().setEnvironment("PLIB", "/srv/plib");
        fresh.partFiles().answerPartFileDialog(c.dialogAnswer, c.dialogFile);
        if (c.fileBox)
            fresh.partFiles().answerFileBox(c.fileBox->first, c.fileBox->second);
        CharxMap charx;
        EXPECT_EQ(RoutingUI::ChoosePartFileToPlace(UString(c.initialName), charx), c.expected);

        ASSERT_EQ(fresh.partFiles().partFileDialogs().size(), 1u);
        const auto& dialog = fresh.partFiles().partFileDialogs()[0];
        EXPECT_EQ(dialog.title, "Choose Part File To Place");
        EXPECT_EQ(dialog.cue, "Choose Item");
        // The dialog gets the name unexpanded, with "$PLIB" still in it; the expansion shows up in
        // the file box filter.
        EXPECT_EQ(dialog.fileName, c.initialName);
        if (c.expectedFilter) {
            ASSERT_EQ(fresh.partFiles().fileBoxes().size(), 1u);
            const auto& box = fresh.partFiles().fileBoxes()[0];
            EXPECT_EQ(box.title, "Choose Part File To Place");
            EXPECT_EQ(box.cue, "Choose Item");
            EXPECT_EQ(box.fileName, c.expectedFilter) << "the filter, and no default name";
        } else {
            EXPECT_TRUE(fresh.partFiles().fileBoxes().empty());
        }
        // The whole map is compared, so an additional entry, such as a template mark outside
        // managed mode, fails too.
        if (c.expectedPartName)
            EXPECT_EQ(charx, (CharxMap{{"PART_NAME", Value(UString(c.expectedPartName))}}));
        else
            EXPECT_TRUE(charx.empty());
    }
}

TEST_F(PartFileChoice, ManagedDataMarksTemplatesAndTakesTheDisplayName) {
    host.partFiles().setManagedMode(true);
    host.partFiles().addTemplateFile("@DB/0042/A");
    host.partFiles().setDisplayName("@DB/0042/A", "0042/A skid frame");
    host.partFiles().setDisplayName("@DB/0043/A", "0043/A elbow");
    struct Case {
        const char* chosen;
        CharxMap expected;
    };
    // Both files have a display name, but just the first is registered as a template. Its map
    // gains WTX_TEMPLATE_PART with the value 1; for the other the key is absent, not 0.
    const Case cases[] = {
        {"@DB/0042/A", {{"PART_NAME", Value(UString("0042/A skid frame"))}, {"WTX_TEMPLATE_PART", Value(1)}}},
        {"@DB/0043/A", {{"PART_NAME", Value(UString("0043/A elbow"))}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The host is shared by the rows, so the display name calls add up and the check below
        // looks at the last one.
        host.partFiles().answerPartFileDialog(2, c.chosen);
        CharxMap charx;
        EXPECT_EQ(RoutingUI::ChoosePartFileToPlace(UString(), charx), -2);
        EXPECT_EQ(charx, c.expected);
        EXPECT_EQ(host.partFiles().displayNameCalls().back(), std::make_pair(std::string(c.chosen), 6));
    }
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the display name is released";
}

// The map already holds both entries this choice would write, as the file is a template in managed
// mode. Neither is overwritten: the mark stays 0 instead of becoming 1. The key "part_name" counts
// as PART_NAME despite its case, since no second name entry appears next to it.
TEST_F(PartFileChoice, EntriesAlreadyThereAreKept) {
    host.partFiles().setManagedMode(true);
    host.partFiles().addTemplateFile("@DB/0042/A");
    host.partFiles().answerPartFileDialog(3, "@DB/0042/A");
    CharxMap charx = {{"part_name", Value(UString("kept"))}, {"WTX_TEMPLATE_PART", Value(0)}};
    EXPECT_EQ(RoutingUI::ChoosePartFileToPlace(UString(), charx), -2);
    EXPECT_EQ(charx, (CharxMap{{"part_name", Value(UString("kept"))}, {"WTX_TEMPLATE_PART", Value(0)}}));
}

TEST_F(PartFileChoice, ANameTooLongForTheFileNameBufferIsRefused) {
    // 256 characters fit the 257-byte buffer with its terminator.
    const std::string fits(256, 'n');
    // Answer 1 cancels, so the name that fits returns UIFW_CANCELLED just as the refused one does.
    // The dialog count and the messages tell the two apart.
    host.partFiles().answerPartFileDialog(1);
    CharxMap charx;
    EXPECT_EQ(RoutingUI::ChoosePartFileToPlace(UString(fits), charx), UIFW_CANCELLED);
    ASSERT_EQ(host.partFiles().partFileDialogs().size(), 1u);
    EXPECT_EQ(host.partFiles().partFileDialogs()[0].fileName, fits);
    EXPECT_TRUE(host.messages().all().empty());

    // One more character makes 257 and leaves no room for the terminator. The name is refused
    // before a dialog opens, hence the count still at 1 from the call above.
    EXPECT_EQ(RoutingUI::ChoosePartFileToPlace(UString(fits + "x"), charx), UIFW_CANCELLED);
    EXPECT_EQ(host.partFiles().partFileDialogs().size(), 1u) << "no dialog for a name that does not fit";
    EXPECT_EQ(lastShown(host), "Unable to choose a part file: the name given is longer than 256 characters.");
    EXPECT_EQ(host.messages().all().back().title, "Routing Dialog Error");

    // The expansion is bounded by the same buffer.
    host.partFiles().setEnvironment("DEEP", std::string(250, 'd'));
    host.partFiles().answerPartFileDialog(4);
    EXPECT_EQ(RoutingUI::ChoosePartFileToPlace(UString("$DEEP/pipes/*.prt"), charx), UIFW_CANCELLED);
    EXPECT_TRUE(host.partFiles().fileBoxes().empty()) << "no file box over a shortened filter";
    EXPECT_EQ(lastShown(host),
              "Unable to choose a part file: the expanded name is longer than 256 characters.");
    EXPECT_TRUE(charx.empty());
}

// --- New part names ----------------------------------------------------------------------------

namespace {

constexpr const char* kFileNew = "Velt::GatewayUI::FileNew";

struct NewPartName : ::testing::Test {
    hostsim::Host host;
    // Baseline for the leak checks, taken after the work part has been asked for, so that the work
    // part is included in the count.
    std::size_t liveAtStart = 0;
    void SetUp() override {
        ASSEMBLY_ask_work_part(); // the work part stays alive through the test
        liveAtStart = host.om().liveObjects();
    }
};

} // namespace

// An empty option list ends the call early: the name passed in keeps its text and no framework
// command is issued. OpenFileNewDialog, called directly, leaves the set-up pointer null in the
// same case.
TEST_F(NewPartName, NoTemplateOptionsAnswers68WithoutAnyDialog) {
    UString name("untouched");
    EXPECT_EQ(RoutingUI::AskNewPartName("New Spool", {}, name), 68);
    EXPECT_EQ(name, UString("untouched"));
    EXPECT_TRUE(host.framework().commands().empty());
    Gateway::FileNewUiType* uiType = nullptr;
    RoutingUI::OpenFileNewDialog("New Spool", {}, &uiType);
    EXPECT_EQ(uiType, nullptr);
    EXPECT_TRUE(host.framework().commands().empty());
}

TEST_F(NewPartName, TheFileNewDialogIsSetUpAndItsBuilderNameTaken) {
    struct Case {
        const char* title;
        int workPartUnits;
        const char* expectedTitle;
        int expectedUnits;
    };
    // A null title falls back to "Part Name". The unit codes are swapped on the way: a work part
    // with 0 gives the dialog 1, and one with 1 gives it 0.
    const Case cases[] = {{"New Spool", 0, "New Spool", 1}, {nullptr, 1, "Part Name", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedTitle);
        host.appView().setWorkPartUnits(c.workPartUnits);
        // Drops the builder calls of the row before, since the Destroy list further down has to
        // hold exactly one entry.
        host.journal().clear();
        tag_t builderTag = NULL_TAG;
        // Runs in place of the File New dialog while AskNewPartName is still active, so it can
        // check the set-up object before that is deleted. The builder created here carries the
        // name back: AskNewPartName takes the name from it once the dialog has ended, and destroys
        // it.
        host.user().standIn(kFileNew, [&](void* initObject, void* initData) {
            EXPECT_EQ(initData, nullptr);
            auto* type = static_cast<Gateway::FileNewUiType*>(initObject);
            EXPECT_EQ(type->GetDialogTitle(), UString(c.expectedTitle));
            EXPECT_EQ(type->GetTemplateOptions(), (std::vector<int>{3, 5}));
            EXPECT_EQ(type->GetPartUnits(), c.expectedUnits);
            EXPECT_TRUE(type->GetNewPartAsRootPart());
            EXPECT_FALSE(type->GetPostInstantiation());
            EXPECT_TRUE(type->GetBuilderData());
            EXPECT_EQ(host.messages().status().back(), "Enter name for new part file");
            builderTag = type->CreateBuilder(UString("spool_0042"))->Tag();
            return 0;
        });
        UString name;
        EXPECT_EQ(RoutingUI::AskNewPartName(c.title, {3, 5}, name), 0);
        EXPECT_EQ(name, UString("spool_0042"));
        EXPECT_EQ(fixtures::ShowCalls(host.journal().calls("Builder")),
                  std::vector<std::string>{"Destroy(#" + std::to_string(builderTag) + ")"});
        EXPECT_EQ(host.om().liveObjects(), liveAtStart) << "builder and set-up object are gone";
    }
}

TEST_F(NewPartName, WithoutABuilderTheNameIsEmpty) {
    // The dialog reports 0 without calling CreateBuilder, so there is no builder to destroy. The
    // set-up object still has to go, which the object count shows.
    host.user().standIn(kFileNew, [](void*, void*) { return 0; });
    UString name;
    RoutingUI::AskNewPartName("New Spool", {3}, name);
    EXPECT_EQ(host.messages().status(), std::vector<std::string>{"Enter name for new part file"});
    ASSERT_FALSE(host.framework().commands().empty());
    EXPECT_EQ(host.framework().commands().back().className, kFileNew);
    EXPECT_EQ(name, UString()) << "no builder: no name";
    EXPECT_TRUE(host.journal().calls("Builder").empty());
    EXPECT_EQ(host.om().liveObjects(), liveAtStart);
}

TEST_F(NewPartName, AFailingFileNewDialogLeavesNothingBehind) {
    // The builder is created before the error is raised, so both it and the set-up object need
    // cleaning up when the exception passes through AskNewPartName. The return type is spelled out
    // because the body has no return statement to deduce int from.
    host.user().standIn(kFileNew, [](void* initObject, void*) -> int {
        static_cast<Gateway::FileNewUiType*>(initObject)->CreateBuilder(UString("half"));
        ERROR_raise("gateway_filenew", 12, 640010, "Template not found");
    });
    UString name("untouched");
    try {
        RoutingUI::AskNewPartName("New Spool", {3}, name);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 640010);
        EXPECT_EQ(e.Message(), "Template not found");
    }
    // The caller's string is not touched until the dialog has succeeded, so an error leaves it as
    // it was.
    EXPECT_EQ(name, UString("untouched"));
    EXPECT_EQ(host.journal().count("Builder", "Destroy"), 1u);
    EXPECT_EQ(host.om().liveObjects(), liveAtStart);
}

TEST_F(NewPartName, TheClassicDialogReplacesFileNewWhenTheSettingIsSet) {
    host.partFiles().setEnvironment(ENV_CLASSIC_FILE_NEW, "1");
    host.appView().setWorkPartUnits(0);
    host.partFiles().answerClassicCreatePart("spool_0043");
    UString name;
    EXPECT_EQ(RoutingUI::AskNewPartName("New Spool", {3, 5}, name), 0);
    EXPECT_EQ(name, UString("spool_0043"));
    EXPECT_TRUE(host.framework().commands().empty()) << "no File New dialog";
    ASSERT_EQ(host.partFiles().classicCreateParts().size(), 1u);
    const auto& call = host.partFiles().classicCreateParts()[0];
    EXPECT_EQ(call.prompt, "Enter name for new part file");
    EXPECT_EQ(call.mode, 12);
    // The same swap of unit codes as for File New: the work part has 0, the call gets 1.
    EXPECT_EQ(call.units, 1);
    EXPECT_FALSE(call.validated);
    EXPECT_FALSE(call.errorData);
    EXPECT_EQ(call.addMaster.master, NULL_TAG);
    EXPECT_EQ(call.addMaster.reference_set, 0);
    EXPECT_EQ(call.addMaster.layer, 0);
    EXPECT_TRUE(call.addMaster.add_master);
}
