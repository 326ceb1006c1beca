// Integrate Runs' two run selections when a block hands the dialog an object past its filter: a
// pick of the run the other selection already holds is cleared, any other run stays picked.
#include "RoutingUI_IntegrateRuns.hpp"

#include "control/hostsim.hpp"
#include "routing/IntegrateRunsBuilder.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::IntegrateRuns;

namespace {

constexpr const char* kIntegrateRuns = "Velt::RoutingUI::IntegrateRuns";

struct IntegrateRunsPicks : ::testing::Test {
    hostsim::Host host;
    hostsim::Path first = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    hostsim::Path second = host.model().extend(first.end(), {{200, 100, 0}, {200, 200, 0}});
    tag_t run1 = host.model().run({first.segments.begin(), first.segments.end()});
    tag_t run2 = host.model().run({second.segments.begin(), second.segments.end()});
};

TEST_F(IntegrateRunsPicks, APickOfTheRunTheOtherSelectionHoldsIsCleared) {
    host.user().next(kIntegrateRuns, [&](Dialog& dlg) {
        auto& ui = dynamic_cast<IntegrateRuns&>(dlg.component());
        EXPECT_TRUE(dlg.child("m_firstRun").pick(first.segment(0)));
        auto& secondRun = static_cast<UICOMP_selection&>(dlg.child("m_secondRun").component());
        // Run 1 again, past the filter: the selection is emptied.
        secondRun.insert(first.segment(1));
        ui.changed(&secondRun, 2);
        EXPECT_EQ(secondRun.ask_selected(), std::vector<tag_t>{});
        // Run 2: the run itself stands in the selection.
        secondRun.insert(second.segment(0));
        ui.changed(&secondRun, 2);
        EXPECT_EQ(secondRun.ask_selected(), std::vector<tag_t>{run2});
        // And the first selection handed Run 2 is emptied in turn.
        auto& firstRun = static_cast<UICOMP_selection&>(dlg.child("m_firstRun").component());
        firstRun.remove_all();
        firstRun.insert(second.segment(1));
        ui.changed(&firstRun, 2);
        EXPECT_EQ(firstRun.ask_selected(), std::vector<tag_t>{});
        return Press::Cancel;
    });
    host.framework().createCommand(kIntegrateRuns);
}

} // namespace
