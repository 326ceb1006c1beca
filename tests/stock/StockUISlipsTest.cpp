// "Stock": which of the user's changes draw the preview again. Every change the dialog handles
// draws it anew with the values then set; flipping the stock alone is no handled change.
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_StockUI.hpp"
#include "control/hostsim.hpp"
#include "geom/PreviewBody.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace Velt;
using RoutingUI::PathStockPreference;
using RoutingUI::StockUI;

namespace {

// A path along X of two segments; a pipe drawn in both solid styles with an unnamed anchor and
// one named "TOP", offered as the preferred stock.
class StockPreview : public ::testing::Test {
protected:
    // Declared before path because members are initialised in declaration order and path's
    // initialiser calls host.model(); swapping the two would use a host not yet built.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    Routing::CharxMap pipe{{"PART_NAME", Routing::RouteCharacteristicValue(UString("PIPE_10"))}};

    void SetUp() override {
        const tag_t outline =
            host.model().line(host.model().controlPoint({0, 90, 0}), host.model().controlPoint({0, 95, 0}));
        host.partFiles().setFullPath("stock.prt", "/library/stock.prt");
        const tag_t data = host.stock().data(pipe, ROUTE_cross_section::Circle(10), "stock.prt");
        host.stock().styledCross(data, 1, {outline});
        host.stock().styledCross(data, 2, {outline});
        // The order of the two anchor calls fixes the list index: entry 0 chooses no anchor, 1 is
        // the unnamed one and 2 is "TOP", which the anchor case chooses.
        host.stock().anchor(data);
        host.stock().anchor(data, "TOP");
        host.stock().setPreferred(0, pipe);
        host.stock().setInitialMethod(PathStockPreference::PreferredStock);
    }

    using Script = std::function<void(hostsim::Dialog&, StockUI&)>;
    // Queues the script for the next opening of the dialog and then opens it, so next() has to
    // come before createCommand. The script ends in Cancel, so no case lays a stock that a later
    // case would find on the path.
    void Run(const Script& script) {
        std::set<tag_t> preselected{path.segment(0)};
        host.user().next(StockUI::kFullName, [&](hostsim::Dialog& dialog) {
            script(dialog, static_cast<StockUI&>(dialog.component()));
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(StockUI::kFullName, nullptr, &preselected);
    }
    // Gives the last of the bodies on show, or null when there are none; with two segments picked
    // that is one body of the two.
    static const Geom::PreviewBody* Shown(StockUI& ui) {
        const std::vector<tag_t>& bodies = ui.ask_preview_bodies();
        return bodies.empty() ? nullptr : Geom::Find<Geom::PreviewBody>(bodies.back());
    }
};

} // namespace

TEST_F(StockPreview, EachHandledChangeDrawsThePreviewAgainAndAFlipAloneDoesNot) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Dialog&)> change;
        bool drawnAgain;
        // What the preview drawn last shows after the change.
        const char* anchor;
        int style;
        std::size_t bodies;
        bool chosenLater = false; // the part is chosen in the stock block only as the change
    };
    const Case cases[] = {
        {"anchor", [](hostsim::Dialog& d) { d.child("m_stockAnchorIndex").choose(2); }, true, "TOP",
         StockUI::SimpleSolid, 1},
        {"flip", [](hostsim::Dialog& d) { d.child("m_flipStock").toggle(true); }, false, "",
         StockUI::SimpleSolid, 1},
        {"profile at path end", [](hostsim::Dialog& d) { d.child("m_swapProfile").toggle(true); }, true, "",
         StockUI::SimpleSolid, 1},
        {"rotation", [](hostsim::Dialog& d) { EXPECT_TRUE(d.child("m_rotationValue").type(30)); }, true, "",
         StockUI::SimpleSolid, 1},
        {"style", [](hostsim::Dialog& d) { d.child("m_stockStyle").choose(StockUI::DetailedSolid); }, true,
         "", StockUI::DetailedSolid, 1},
        {"segments",
         [this](hostsim::Dialog& d) {
             EXPECT_TRUE(d.child("m_segmentCollector").child("m_routingObjects").pick(path.segment(1)));
         },
         true, "", StockUI::SimpleSolid, 2},
        {"stock part",
         [](hostsim::Dialog& d) {
             d.child("m_stockSettings")
                 .child("m_assignStockMethod")
                 .choose(PathStockPreference::PreferredStock);
         },
         true, "", StockUI::SimpleSolid, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the "stock part" case the dialog has to open with nothing chosen, or the preferred
        // stock would be in force from the start and choosing it would be no change.
        host.stock().setInitialMethod(c.chosenLater ? PathStockPreference::NoStock
                                                    : PathStockPreference::PreferredStock);
        Run([&](hostsim::Dialog& dialog, StockUI& ui) {
            EXPECT_TRUE(dialog.child("m_rotationValue").type(10)); // a preview to start from
            const std::vector<tag_t> before = ui.ask_preview_bodies();
            // With a part and one segment the typed rotation leaves one body; with no part yet
            // there is nothing to draw, so the list is empty and the later choice makes the first
            // body.
            ASSERT_EQ(before.size(), c.chosenLater ? 0u : 1u);
            c.change(dialog);
            // A new drawing makes new bodies, so the tags differ even where the count stays at
            // one; after the flip the list must hold the very tags it held before.
            EXPECT_EQ(ui.ask_preview_bodies() != before, c.drawnAgain);
            EXPECT_EQ(ui.ask_preview_bodies().size(), c.bodies);
            const Geom::PreviewBody* shown = Shown(ui);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Anchor(), c.anchor);
            EXPECT_EQ(shown->GetShape().style, c.style);
            // Holds for the flip case too: the body on show was drawn by the typed rotation,
            // before the toggle was set.
            EXPECT_FALSE(shown->IsFlipped()) << "a flip shows with the next change drawn";
        });
    }
}
