// "Overstock": what the dialog answers the framework for each change it hears of. A handled change
// answers 1, so that the framework redraws and passes the change on; a new anchor is sent to the
// builder and answers 0.
#include "OverstockUIFixture.hpp"
#include "RoutingUI_PathStockPreference.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Velt;
using overstock_fixture::OverstockDialog;
using RoutingUI::OverstockUI;
using RoutingUI::PathStockPreference;

TEST_F(OverstockDialog, EachHandledChangeAnswersOneAndANewAnchorZero) {
    struct Case {
        const char* name;
        bool plainPart; // a plain part: its anchor is the user's to choose, it is not wrapped
        std::function<void(hostsim::Dialog&)> change;
        int answer;
        // What the user did before, unmeasured: the direction shows with the interval methods only.
        bool byInterval = false;
    };
    const Case cases[] = {
        {"segments", false,
         [this](hostsim::Dialog& d) {
             EXPECT_TRUE(d.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(1)));
         },
         1},
        {"stock part", false,
         [](hostsim::Dialog& d) {
             d.child("m_stockSettings")
                 .child("m_assignStockMethod")
                 .choose(PathStockPreference::PreferredStock);
         },
         1},
        {"start and end switched", false, [](hostsim::Dialog& d) { d.child("m_switchStartEnd").flip(); }, 1,
         true},
        {"application method", false,
         [](hostsim::Dialog& d) { d.child("m_applicationMethod").choose(OverstockUI::Interval); }, 1},
        {"wrap type", false,
         [](hostsim::Dialog& d) { d.child("m_wrapMethod").choose(OverstockUI::StripedSpiral); }, 1},
        {"anchor", true, [](hostsim::Dialog& d) { d.child("m_stockAnchorIndex").choose(2); }, 0},
    };
    const std::vector<tag_t> preselected{path.segment(0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tape.type = c.plainPart ? 0 : 1;
        tape.anchors = {"LEFT", "CENTER"};
        OfferPart(tape);
        if (std::string(c.name) == "stock part")
            host.stock().setInitialMethod(PathStockPreference::NoStock);
        Run(
            [&](hostsim::Dialog& dialog, OverstockUI& ui) {
                if (c.byInterval)
                    dialog.child("m_applicationMethod").choose(OverstockUI::Interval);
                const std::size_t before = host.framework().updateResults(&ui).size();
                c.change(dialog);
                const std::vector<int> all = host.framework().updateResults(&ui);
                const std::vector<int> answers(all.begin() + static_cast<long>(before), all.end());
                EXPECT_FALSE(answers.empty());
                for (int answer : answers)
                    EXPECT_EQ(answer, c.answer);
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
    }
}
