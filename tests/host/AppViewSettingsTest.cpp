// The application view's selection settings and the link-selection managers.
#include "prefs/AppViewSettings.hpp"
#include "control/hostsim.hpp"
#include "selection/LinkSelection.hpp"

#include <gtest/gtest.h>

using namespace Velt;

namespace {
// Checks that the application view's highlight, branch-confirmation and transform-path settings,
// and the link-selection managers, agree with a simulated host. The tests work from both ends:
// they set state on the host and read it through the free functions, or write through those
// functions and look at what the host recorded. Each test gets its own fixture and so its own
// Host. Where a test calls Host::reset part way, it fetches the view or the global manager again
// before using it.
struct AppViewSettings : ::testing::Test {
    hostsim::Host host;
};
} // namespace

TEST_F(AppViewSettings, HighlightingSettingsAreReadBackAndRecorded) {
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(ROUTE_ask_app_view_highlight_stock(view));
    EXPECT_TRUE(ROUTE_ask_app_view_highlight_wire_path(view));
    // A new host starts with both highlights on and confirmation off, and the changes below are
    // measured against that.
    EXPECT_FALSE(ROUTE_ask_app_view_confirm_branch_sel(view));

    ROUTE_set_app_view_highlight_stock(view, false);
    ROUTE_set_app_view_highlight_wire_path(view, false);
    // Stock ends on the value it started with, so only the record of writes can show that both of
    // its calls arrived.
    ROUTE_set_app_view_highlight_stock(view, true);
    EXPECT_TRUE(ROUTE_ask_app_view_highlight_stock(view));
    EXPECT_FALSE(host.appView().highlightWirePath());
    // The record keeps repeats and order: three calls on two settings give three entries. It is
    // copied into a vector so that it compares with a literal.
    const std::vector<std::pair<std::string, bool>> writes(host.appView().highlightWrites().begin(),
                                                           host.appView().highlightWrites().end());
    EXPECT_EQ(writes, (std::vector<std::pair<std::string, bool>>{
                          {"stock", false}, {"wire path", false}, {"stock", true}}));

    host.appView().setConfirmBranchSelection(true);
    EXPECT_TRUE(ROUTE_ask_app_view_confirm_branch_sel(view));
}

TEST_F(AppViewSettings, TransformPathAttributeListsAreTheViewsInItsOrder) {
    using Ask = void (*)(const Routing::ApplicationView*, std::vector<UString>*);
    const Ask lists[] = {ROUTE_ask_app_view_transformpath_destination_attributes,
                         ROUTE_ask_app_view_transformpath_source_attributes,
                         ROUTE_ask_app_view_transformpath_omitted_attributes};
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    const auto names = [&](Ask ask) {
        // The leftover entry proves that asking replaces the list: if names were appended, the
        // check for an empty list would find one.
        std::vector<UString> out{"left from before"};
        ask(view, &out);
        std::vector<std::string> texts;
        for (const UString& name : out)
            texts.push_back(name.str());
        return texts;
    };
    for (Ask ask : lists)
        EXPECT_TRUE(names(ask).empty()) << "none until the view has them";

    // The lists differ in length and are not all sorted, and "Schedule" and "SCHEDULE" differ only
    // in case, so mixing up the lists, sorting them or folding case would each fail.
    const std::vector<std::vector<std::string>> set = {
        {"PIPE_SPEC", "MATERIAL", "Schedule"}, {"MATERIAL"}, {"SCHEDULE", "PIPE_SPEC"}};
    host.appView().setTransformPathAttributes(set[0], set[1], set[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(names(lists[i]), set[i]) << i;

    // From here the current view comes back null, and each ask must throw on it instead of
    // returning an empty list.
    host.failures().emptyAlways("ROUTE_ask_current_app_view");
    for (Ask ask : lists) {
        std::vector<UString> out;
        EXPECT_THROW(ask(ROUTE_ask_current_app_view(), &out), Error::Exception);
    }
}

TEST_F(AppViewSettings, WithoutAViewThereIsNothingToAsk) {
    // Moved off its default so that the reset further down has something to restore.
    host.appView().setHighlightStock(false);
    host.failures().emptyAlways("ROUTE_ask_current_app_view");
    EXPECT_EQ(ROUTE_ask_current_app_view(), nullptr);
    EXPECT_THROW(ROUTE_ask_app_view_highlight_stock(nullptr), Error::Exception);
    EXPECT_THROW(ROUTE_set_app_view_highlight_wire_path(nullptr, true), Error::Exception);
    // Neither the host's own setter nor the refused write on a null view counts as a recorded
    // write.
    EXPECT_TRUE(host.appView().highlightWrites().empty());

    // The reset undoes both the scripted failure and the changed setting.
    hostsim::Host::reset();
    ASSERT_NE(ROUTE_ask_current_app_view(), nullptr);
    EXPECT_TRUE(ROUTE_ask_app_view_highlight_stock(ROUTE_ask_current_app_view()));
}

TEST_F(AppViewSettings, LinksAreFoundByObjectAndAssociativity) {
    UI::Comp::LinkSelectionManager* global = UI::Comp::GetLinkSelectionManager();
    ASSERT_EQ(global, host.links().global());
    host.links().add(41, true);
    host.links().add(42, false, true);
    EXPECT_TRUE(global->IsLinkPresent(41, true));
    // Both the object and the flag must match: 41 is held as associative only.
    EXPECT_FALSE(global->IsLinkPresent(41, false));
    EXPECT_FALSE(global->IsLinkPresent(43, true));

    // With duplicates prevented, adding 42 again leaves two links, 41 and 42.
    global->SetPreventDuplicateLinks(true);
    host.links().add(42, false, true);
    EXPECT_EQ(global->Links().size(), 2u);

    // Of the two links only 42, added with true as its third argument, outlives this call.
    global->ReleaseAllLinksNotReferencedByAFeature(false);
    EXPECT_FALSE(global->IsLinkPresent(41, true));
    EXPECT_TRUE(global->IsLinkPresent(42, false));
    EXPECT_EQ(global->ReleaseCalls(), std::vector<bool>{false});

    EXPECT_TRUE(SEL__ask_associative_interpart_toggle());
    host.links().setAssociativeInterpart(false);
    EXPECT_FALSE(SEL__ask_associative_interpart_toggle());

    host.links().removeGlobalManager();
    EXPECT_EQ(UI::Comp::GetLinkSelectionManager(), nullptr);
    // With no global manager the add throws and also leaves a message, which takeScriptErrors
    // returns.
    EXPECT_THROW(host.links().add(44, true), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(),
              (std::vector<std::string>{"no global link-selection manager"}));
    hostsim::Host::reset();
    ASSERT_NE(UI::Comp::GetLinkSelectionManager(), nullptr);
    EXPECT_TRUE(UI::Comp::GetLinkSelectionManager()->Links().empty());
}

TEST_F(AppViewSettings, EachDialogHasItsOwnLinkManager) {
    auto* first = dynamic_cast<UICOMP*>(OM::CreateObjectByName("Velt::RoutingUI::Testing::TestDialog"));
    auto* second = dynamic_cast<UICOMP*>(OM::CreateObjectByName("Velt::RoutingUI::Testing::TestDialog"));
    // The casts give null for a missing object or one of another type, so this guards the calls
    // below.
    ASSERT_TRUE(first && second);
    first->create_tree(false);
    ASSERT_FALSE(first->ask_children().empty());
    UI::Comp::LinkSelectionManager* own = UI::Comp::GetLinkSelectionManager(first);
    // A child block resolves to the manager of the dialog it sits in.
    EXPECT_EQ(UI::Comp::GetLinkSelectionManager(first->ask_children().front()), own);
    EXPECT_NE(UI::Comp::GetLinkSelectionManager(second), own);
    EXPECT_NE(own, UI::Comp::GetLinkSelectionManager());
    EXPECT_EQ(host.links().of(first), own);
    OM::DeleteObject(first);
    OM::DeleteObject(second);
}
