// The list box: lines set as a whole, the selection the owner sets and the one the user makes,
// one line at a time or several.
#include "control/hostsim.hpp"
#include "om/OM.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Velt;

namespace {

// Tests a list box from both sides: the owner's calls on the box itself and the user's clicks and
// button presses, played through hostsim::Dialog. The fixture gives each test its own host and a
// box holding lines a, b and c, and ends the box through the host's framework. A refused owner's
// call throws Error::Exception, while a refused user's action throws ScriptError and also leaves
// an entry for takeScriptErrors. Selections are read back as zero-based indices in ascending
// order, whatever order they were made in.
struct ListBoxTest : ::testing::Test {
    hostsim::Host host;
    UICOMP_list_box* box = nullptr;

    void SetUp() override {
        box = dynamic_cast<UICOMP_list_box*>(OM::CreateObjectByName("Velt::UICOMP_list_box"));
        // A wrong or missing class leaves box null. The fatal check returns here, before the next
        // line would use it.
        ASSERT_NE(box, nullptr);
        box->SetListItems({UString("a"), UString("b"), UString("c")});
    }
    void TearDown() override { host.framework().end(box); }
};

} // namespace

TEST_F(ListBoxTest, TheUserSelectsOneLineAtATimeOrSeveral) {
    struct Case {
        const char* name;
        int mode;
        std::vector<std::pair<int, bool>> clicks;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"several", UICOMP_LIST_BOX_MULTIPLE_SELECTION, {{2, true}, {0, true}}, {0, 2}},
        {"several, one taken out",
         UICOMP_LIST_BOX_MULTIPLE_SELECTION,
         {{2, true}, {0, true}, {2, false}},
         {0}},
        {"one at a time", UICOMP_LIST_BOX_SINGLE_SELECTION, {{2, true}, {0, true}}, {0}},
        {"one at a time, taken out", UICOMP_LIST_BOX_SINGLE_SELECTION, {{1, true}, {1, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one box, so the selection is emptied first. Otherwise {0, 2} from the
        // first case would be there before the second one clicks.
        box->SetSelectedItems({});
        box->SetSelectionMode(c.mode);
        for (const auto& [line, selected] : c.clicks)
            hostsim::Dialog(*box).selectLine(line, selected);
        EXPECT_EQ(box->GetSelectedIndices(), c.selected);
        EXPECT_EQ(box->GetNumberOfSelectedItems(), static_cast<int>(c.selected.size()));
    }
    // Three lines have the indices 0 to 2, so 3 is the first one outside. The refusal shows both
    // as the exception and as a single recorded script error.
    EXPECT_THROW(hostsim::Dialog(*box).selectLine(3), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 1u);
}

TEST_F(ListBoxTest, TheOwnersSelectionIsCheckedAndNewLinesClearIt) {
    // A repeated line counts once and the order given doesn't matter: {2, 0, 2} is held as {0, 2}.
    box->SetSelectedItems({2, 0, 2});
    EXPECT_EQ(box->GetSelectedIndices(), (std::vector<int>{0, 2}));
    // A line outside the lines, or two where one is taken: refused, the selection stays.
    EXPECT_THROW(box->SetSelectedItems({1, 3}), Error::Exception);
    EXPECT_THROW(box->SetSelectedItems({-1}), Error::Exception);
    EXPECT_EQ(box->GetSelectedIndices(), (std::vector<int>{0, 2}));
    // Going to one line at a time with two selected isn't refused: the lowest index is kept, so
    // {0, 2} becomes {0}.
    box->SetSelectionMode(UICOMP_LIST_BOX_SINGLE_SELECTION);
    EXPECT_EQ(box->GetSelectedIndices(), std::vector<int>{0});
    EXPECT_THROW(box->SetSelectedItems({0, 1}), Error::Exception);
    EXPECT_EQ(box->GetSelectedIndices(), std::vector<int>{0});

    box->SetListItems({UString("x"), UString("y")});
    EXPECT_EQ(box->GetListItems(), (std::vector<UString>{UString("x"), UString("y")}));
    EXPECT_EQ(box->GetNumberOfSelectedItems(), 0);
}

namespace {
std::vector<std::string> Texts(const UICOMP_list_box& list) {
    std::vector<std::string> texts;
    for (const UString& item : list.GetListItems())
        texts.push_back(item.str());
    return texts;
}
} // namespace

TEST_F(ListBoxTest, PropertiesSetTheModeTheHeightAndTheButtons) {
    UI::FW::SetLogicalProperty(box, "SingleSelect", true);
    UI::FW::SetIntegerProperty(box, "Height", 6);
    EXPECT_EQ(box->AskSelectionMode(), UICOMP_LIST_BOX_SINGLE_SELECTION);
    EXPECT_EQ(box->AskVisibleLines(), 6);
    // Neither button has been asked for yet, so both start hidden.
    EXPECT_FALSE(box->HasDeleteButton());
    EXPECT_FALSE(box->HasMoveUpDownButtons());
    // Setting the property to false switches back to several lines, so it works both ways and not
    // just as a one-time switch.
    UI::FW::SetLogicalProperty(box, "SingleSelect", false);
    UI::FW::SetLogicalProperty(box, "ShowDeleteButton", true);
    UI::FW::SetLogicalProperty(box, "ShowMoveUpDownButtons", true);
    EXPECT_EQ(box->AskSelectionMode(), UICOMP_LIST_BOX_MULTIPLE_SELECTION);
    EXPECT_TRUE(box->HasDeleteButton());
    EXPECT_TRUE(box->HasMoveUpDownButtons());
    // Without a callback the shown button lets the selected lines go.
    hostsim::Dialog(*box).selectLine(1);
    EXPECT_TRUE(hostsim::Dialog(*box).deleteLines());
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ListBoxTest, TheMoveButtonsMoveTheSelectedLinesTogether) {
    box->SetListItems({UString("a"), UString("b"), UString("c"), UString("d")});
    // Moving is refused as long as the move buttons are hidden, which is why they are shown before
    // the first real move.
    EXPECT_THROW(hostsim::Dialog(*box).moveLines(true), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 1u);
    box->ShowMoveUpDownButtons(true);
    // Lines b and c are selected. Moving up puts a below them, giving b, c, a, d, and the
    // selection follows to {0, 1}.
    box->SetSelectedItems({1, 2});
    EXPECT_TRUE(hostsim::Dialog(*box).moveLines(true));
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_EQ(box->GetSelectedIndices(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(hostsim::Dialog(*box).moveLines(true)) << "the top lines stay";
    // Two moves down: b, c, a, d becomes a, b, c, d and then a, d, b, c, where the pair stands at
    // the bottom.
    EXPECT_TRUE(hostsim::Dialog(*box).moveLines(false));
    EXPECT_TRUE(hostsim::Dialog(*box).moveLines(false));
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"a", "d", "b", "c"}));
    EXPECT_FALSE(hostsim::Dialog(*box).moveLines(false)) << "the bottom lines stay";
    // The selection is now a and c. The last line can't go down, but a changes places with d, and
    // one moved line is enough for a true result.
    box->SetSelectedItems({0, 3});
    EXPECT_TRUE(hostsim::Dialog(*box).moveLines(false));
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"d", "a", "b", "c"}))
        << "the last stays, the first moves";
    EXPECT_EQ(box->GetSelectedIndices(), (std::vector<int>{1, 3}));
}

TEST_F(ListBoxTest, InsertedLinesGoBeforeTheIndexAndTheSelectionStaysOnItsLines) {
    struct Case {
        const char* name;
        int index;
        std::vector<std::string> lines;
        std::vector<int> selected;
    };
    // An index equal to the number of lines appends. In the middle case a stays at 0, while c goes
    // from 2 to 4 because two lines came in before it.
    const Case cases[] = {
        {"after the last", 3, {"a", "b", "c", "x", "y"}, {0, 2}},
        {"in the middle", 1, {"a", "x", "y", "b", "c"}, {0, 4}},
        {"first", 0, {"x", "y", "a", "b", "c"}, {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines are set before the selection, since setting lines clears it.
        box->SetListItems({UString("a"), UString("b"), UString("c")});
        box->SetSelectedItems({0, 2});
        box->InsertListItems(c.index, {UString("x"), UString("y")});
        EXPECT_EQ(Texts(*box), c.lines);
        EXPECT_EQ(box->GetSelectedIndices(), c.selected);
    }
    box->SetListItems({UString("a")});
    // With one line, 0 and 1 are the indices that can be inserted at, so 2 and -1 lie just outside
    // on either side.
    EXPECT_THROW(box->InsertListItems(2, {UString("x")}), Error::Exception);
    EXPECT_THROW(box->InsertListItems(-1, {UString("x")}), Error::Exception);
    EXPECT_EQ(Texts(*box), std::vector<std::string>{"a"}) << "nothing inserted";
}
