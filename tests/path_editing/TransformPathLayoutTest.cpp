// Transform Path's layout as the host opens it: what each group holds and in which order, the
// titles, tooltips and icons of its blocks, where the two arrow buttons and the cycle button are
// attached, and the settings the customer default gives.
#include "TransformPathRun.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/blocks/ValueBlocks.hpp"
#include "ui/blocks/Widget.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;
using transform_path::Fixture;

namespace {

using TransformPathLayout = Fixture;

// Looks the block up by its name in the running dialog and hands back the address of the component
// itself, not a copy. The tests below compare these addresses, so a match means the very same
// block and not merely one with an equal title.
UICOMP* Block(Dialog& dlg, const char* name) { return &dlg.child(name).component(); }

// The members of a group in the order the group reports them. A block that is missing its group
// type is recorded as a failure and answered with an empty list, so the caller's comparison still
// runs. EXPECT is used because the ASSERT macros return without a value and would not compile in a
// function that returns one.
std::vector<UICOMP*> Members(Dialog& dlg, const char* group) {
    auto* block = dynamic_cast<UICOMP_group*>(Block(dlg, group));
    EXPECT_NE(block, nullptr) << group;
    return block ? block->ask_members() : std::vector<UICOMP*>{};
}

// Compares whole member lists, so an added, missing or reordered block fails the row of its group.
// The fixture gives each test its own host, and the checks run inside the script because the
// blocks are reached through the open dialog.
TEST_F(TransformPathLayout, EachGroupHoldsItsBlocksInOrderUnderItsTitle) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI&) {
        struct Case {
            const char* group;
            const char* title;
            std::vector<const char*> members;
        };
        // The copied and destination groups appear twice: as rows of their own and as members of
        // m_copyAttrGroup, which pins the nesting as well as the contents.
        const Case cases[] = {
            {"m_resultsGroup", "Result", {"m_moveOrCopyOption", "m_numberOfCopies"}},
            {"m_settingsGroup",
             "Settings",
             {"m_moveWithExtensionSegments", "m_copyConnectedParts", "m_checkForDuplicates",
              "m_acrossAssemblies", "m_clashBlock"}},
            {"m_copiedAttrGroup", "Copied Attributes", {"m_copiedAttr", "m_delFromCopiedList"}},
            {"m_destinationAttrGroup", "Destination Attributes", {"m_destinationAttr", "m_addToCopiedList"}},
            {"m_copyAttrGroup",
             "Copy Attributes",
             {"m_copyAttr", "m_copiedAttrGroup", "m_destinationAttrGroup", "m_cycleAttributeList"}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.group);
            std::vector<UICOMP*> expected;
            for (const char* member : c.members)
                expected.push_back(Block(dlg, member));
            // Both sides are vectors of pointers, so this checks identity and order together.
            EXPECT_EQ(Members(dlg, c.group), expected);
            EXPECT_EQ(Block(dlg, c.group)->ask_title().str(), c.title);
        }
        // Nothing was moved, so Cancel asks no question and the script needs no answer queued for
        // the user.
        return Press::Cancel;
    });
}

TEST_F(TransformPathLayout, ItsBlocksCarryTheirTitlesTooltipsAndIcons) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI&) {
        struct Case {
            const char* block;
            const char* title;
        };
        const Case titles[] = {
            {"m_numberOfCopies", "Number of Copies"},
            {"m_checkForDuplicates", "Check for Duplicates"},
            {"m_acrossAssemblies", "Allow Transformation across Assemblies"},
            {"m_moveWithExtensionSegments", "Move with Extension Segments"},
            {"m_copyConnectedParts", "Copy Connected Parts"},
            {"m_copiedAttr", "AllCharx"},
            {"m_addToCopiedList", ""},
            {"m_delFromCopiedList", ""},
        };
        for (const Case& c : titles)
            EXPECT_EQ(Block(dlg, c.block)->ask_title().str(), c.title) << c.block;
        EXPECT_EQ(Block(dlg, "m_addToCopiedList")->ask_tooltip().str(), "Add to Copied List");
        EXPECT_EQ(Block(dlg, "m_delFromCopiedList")->ask_tooltip().str(), "Delete from Copied List");
        EXPECT_EQ(dynamic_cast<UICOMP_widget*>(Block(dlg, "m_addToCopiedList"))->ask_icon().str(), "arrowup");
        EXPECT_EQ(dynamic_cast<UICOMP_widget*>(Block(dlg, "m_delFromCopiedList"))->ask_icon().str(),
                  "delete");
        // One string serves both reads: each value has to be checked before the next call writes
        // over it.
        UString text;
        UI::FW::AskStringProperty(Block(dlg, "m_cycleAttributeList"), "Title", &text);
        EXPECT_EQ(text.str(), "Cycle Through Attribute Lists");
        UI::FW::AskStringProperty(Block(dlg, "m_cycleAttributeList"), "Icon", &text);
        EXPECT_EQ(text.str(), "cycle_solutions");
        return Press::Cancel;
    });
}

// The two choices offer their options in order, presented in the style the dialog gives them.
TEST_F(TransformPathLayout, TheTwoChoicesOfferTheirOptionsInTheirStyle) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI&) {
        struct Case {
            const char* block;
            std::vector<UString> options;
        };
        // The order matters beyond display: the other suites switch to copying with choose(1),
        // which is "Copy Original" only while "Move Original" stays at index 0.
        const Case cases[] = {
            {"m_moveOrCopyOption", {UString("Move Original"), UString("Copy Original")}},
            {"m_copyAttr", {UString("Defaults"), UString("User Specified")}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.block);
            auto* choice = dynamic_cast<UICOMP_enum*>(Block(dlg, c.block));
            EXPECT_NE(choice, nullptr);
            // EXPECT_NE does not stop the test, so a failed cast has to be skipped here before the
            // pointer is used; the other choice is still checked.
            if (!choice)
                continue;
            EXPECT_EQ(choice->ask_options(), c.options);
            EXPECT_EQ(choice->ask_presentation_style(), 1);
        }
        return Press::Cancel;
    });
}

// The delete button stands right of the copied tree and under its group's top, the add button
// likewise by the destination tree, the cycle button under the destination group.
TEST_F(TransformPathLayout, TheButtonsAreAttachedByTheirTreesAndGroups) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI& ui) {
        const UIFW_dialog_layout* layout = ui.ask_dialog_layout();
        using Side = UIFW_dialog_layout::Side;
        struct Case {
            const char* block;
            Side side;
            const char* target;
        };
        // Left tied to a tree puts the button on the tree's right. Top means two things here: the
        // arrow buttons are members of the group they name, so they hang from its top inside it,
        // while the cycle button is a sibling of the destination group and so follows below it.
        const Case cases[] = {
            {"m_delFromCopiedList", Side::Left, "m_copiedAttr"},
            {"m_delFromCopiedList", Side::Top, "m_copiedAttrGroup"},
            {"m_addToCopiedList", Side::Left, "m_destinationAttr"},
            {"m_addToCopiedList", Side::Top, "m_destinationAttrGroup"},
            {"m_cycleAttributeList", Side::Top, "m_destinationAttrGroup"},
        };
        for (const Case& c : cases) {
            // A block can have two rows, so the side is part of the trace. std::to_string takes it
            // only while Side converts implicitly to a number; a scoped enum would not compile
            // here.
            SCOPED_TRACE(std::string(c.block) + " " + std::to_string(c.side));
            const UIFW_dialog_layout::Attachment attachment =
                layout->ask_attachment(Block(dlg, c.block), c.side);
            EXPECT_TRUE(attachment.attached);
            EXPECT_EQ(attachment.target, Block(dlg, c.target));
        }
        // The counterpart to the rows above: a side with no attachment must be reported as such,
        // so a layout that answered "attached" for everything would fail.
        EXPECT_FALSE(layout->ask_attachment(Block(dlg, "m_cycleAttributeList"), Side::Right).attached);
        return Press::Cancel;
    });
}

// Opened anew: extension segments and connected parts off, duplicates checked, no transformation
// across assemblies, one copy, the settings and the clash block collapsed.
TEST_F(TransformPathLayout, TheCustomerDefaultSetsTheTogglesTheCopiesAndCollapsesTheSettings) {
    run({path.segment(0)}, [&](Dialog& dlg, TransformPathUI&) {
        struct Toggle {
            const char* block;
            bool value;
        };
        const Toggle toggles[] = {{"m_moveWithExtensionSegments", false},
                                  {"m_copyConnectedParts", false},
                                  {"m_checkForDuplicates", true},
                                  {"m_acrossAssemblies", false}};
        for (const Toggle& t : toggles) {
            auto* toggle = dynamic_cast<UICOMP_toggle*>(Block(dlg, t.block));
            // The null test comes first, so a block of another type fails the expectation instead
            // of being dereferenced.
            EXPECT_TRUE(toggle && toggle->ask_value() == t.value) << t.block;
        }
        // The dialog opens on moving, where this block is hidden; its value is still there to read
        // and is what a switch to copying starts from.
        EXPECT_EQ(dynamic_cast<UICOMP_integer*>(Block(dlg, "m_numberOfCopies"))->ask_value(), 1);
        EXPECT_FALSE(dynamic_cast<UICOMP_group*>(Block(dlg, "m_settingsGroup"))->ask_expanded());
        // The clash block lies inside the settings group but keeps an expanded state of its own,
        // so it is checked separately from the group's.
        EXPECT_FALSE(Block(dlg, "m_clashBlock")->ask_group_expanded_state());
        return Press::Cancel;
    });
}

} // namespace
