// Assign Corner's cope: one control point kept in the route selection, an existing cope loaded
// into the stock selection and list, stock picks (a segment standing for its first stock, a stock
// on a listed stock's segment refused), the list's order handed to the builder, and a removed
// pick emptying list, builder and selection alike.
#include "AssignCornerFixture.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/Corners.hpp"

using namespace Velt;
using assign_corner::AssignCornerTest;
using RoutingUI::AssignCornerUI;

namespace {

// Three segments meeting at the control point of an L with a branch, each with a stock of its
// own. The branch is an arc: the stock selection offers arc segments to stand for their stock.
class AssignCornerCope : public AssignCornerTest {
protected:
    // The members are initialised in the order they are declared, and each later one needs the
    // earlier: the corner comes from the path, the branch starts at the corner, and the stocks lie
    // on the segments. Moving a line up would use a tag that is not set yet.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    tag_t corner = path.controlPoint(1);
    // The centre (100, -50, 0) is 50 away from both ends, (100, 0, 0) and (150, -50, 0), so the
    // arc is valid.
    tag_t branch = host.model().arc(corner, host.model().controlPoint({150, -50, 0}), {100, -50, 0});
    tag_t first = host.model().stock({path.segment(0)});
    tag_t second = host.model().stock({path.segment(1)});
    tag_t third = host.model().stock({branch});

    // An ASSERT leaves just the function it stands in. If the pick fails the test is marked
    // failed, but the calling test goes on with its next line.
    void StartCope(hostsim::Dialog& d) {
        ChooseType(d, AssignCornerUI::Cope);
        ASSERT_TRUE(RoutePicks(d).pick(corner));
    }
    static std::vector<std::string> Lines(AssignCornerUI& ui) {
        std::vector<std::string> lines;
        for (const UString& line : ui.GetCopeStockList()->GetListItems())
            lines.push_back(line.str());
        return lines;
    }
    // Turns stocks into the texts expected in the list, using the builder's own label map so that
    // no test spells a label out. The result follows the order of the stocks asked for, not the
    // map's, which lets a comparison with Lines check the order too. A stock without a label adds
    // nothing and makes the result shorter.
    std::vector<std::string> LabelsOf(AssignCornerUI& ui, const std::vector<tag_t>& stocks) {
        const auto labels = Builder(ui).AskStockLabelMap();
        std::vector<std::string> out;
        for (tag_t stock : stocks)
            for (const auto& [label, labelled] : labels)
                if (labelled == stock)
                    out.push_back(label.str());
        return out;
    }
    // Gives what the builder was told last. An empty result means either that it was never told or
    // that it was told an empty list, so tests compare it with a filled list.
    std::vector<tag_t> LastCopeStocks() {
        const auto told = host.journal().calls("Routing.AssignCornerBuilder", "SetCopeStocks");
        return told.empty() ? std::vector<tag_t>{} : std::get<std::vector<tag_t>>(told.back().args[2]);
    }
};

} // namespace

TEST_F(AssignCornerCope, OnlyTheFirstControlPointStaysAndItsStocksAreLabelled) {
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::Cope);
        // Three objects come in at once, a segment and two control points, and the selection must
        // keep just the corner. The three labels that follow belong to the two segments of the L
        // and the arc.
        RoutePicks(d).pickSeveral({path.segment(0), corner, path.controlPoint(2)});
        EXPECT_EQ(RouteObjects(ui), std::vector<tag_t>{corner});
        std::vector<std::string> texts;
        for (const auto& preview : host.display().previews())
            if (preview.kind == "text")
                texts.push_back(preview.text);
        EXPECT_EQ(texts.size(), 3u) << "one label per stock meeting there";
        // EXPECT does not stop the test, so this guard keeps texts[0] from being read when no
        // label was shown. The suffix compared is five characters long, with the spaces inside the
        // brackets.
        if (!texts.empty()) {
            EXPECT_EQ(texts[0].substr(texts[0].size() - 5), "( 1 )");
            EXPECT_EQ(texts[0].front(), ' ');
        }
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(host.display().previews().empty()) << "the labels go with the dialog";
}

TEST_F(AssignCornerCope, AnExistingCopeFillsSelectionAndListAndAllowsOkAtOnce) {
    // The cope is made as second, then first, against the order in which the stocks were created.
    // Selection, list and builder can then match only if they take the cope's own order.
    host.model().cope(corner, {second, first});
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        StartCope(d);
        std::vector<tag_t> bodies = host.model().stockBodies(second);
        for (tag_t body : host.model().stockBodies(first))
            bodies.push_back(body);
        EXPECT_EQ(ui.GetSelectCopeStock()->ask_selected(), bodies);
        EXPECT_EQ(Lines(ui), LabelsOf(ui, {second, first}));
        EXPECT_EQ(LastCopeStocks(), (std::vector<tag_t>{second, first}));
        // Two stocks are already loaded, so OK is open without a single stock pick.
        EXPECT_TRUE(ui.okay());
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerCope, PicksAddTheirStockOnceASegmentStandingForItsFirstStock) {
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        StartCope(d);
        EXPECT_TRUE(StockPicks(d).pick(host.model().stockBodies(first).front()));
        // The arc itself is picked here. What ends up in the selection is the first body of its
        // stock, and in the list the label of that stock, as though the body had been picked.
        EXPECT_TRUE(StockPicks(d).pick(branch)) << "a segment with stock is taken";
        EXPECT_EQ(Lines(ui), LabelsOf(ui, {first, third}));
        EXPECT_EQ(ui.GetSelectCopeStock()->ask_selected(),
                  (std::vector<tag_t>{host.model().stockBodies(first).front(),
                                      host.model().stockBodies(third).front()}))
            << "the segment is replaced by its stock's first body";
        EXPECT_EQ(LastCopeStocks(), (std::vector<tag_t>{first, third}));
        EXPECT_TRUE(ui.okay());
        // A second arc with radius 50 about the same centre, but with no stock laid on it, so the
        // selection must not even offer it.
        const tag_t bare = host.model().arc(corner, host.model().controlPoint({50, -50, 0}), {100, -50, 0});
        EXPECT_FALSE(StockPicks(d).offer(bare)) << "a segment without stock stands for none";
        return hostsim::Press::Ok;
    });
    tag_t cope = NULL_TAG;
    int subtype = -1;
    // The result is read from the model after OK, not from the dialog. The subtype is asserted
    // before the corner is looked up as a cope, since that lookup is dereferenced at once.
    ASSERT_EQ(ES_ROUTE_ask_rcp_corner(corner, &cope, &subtype), 0);
    ASSERT_EQ(subtype, EntitySubtype::CopeCorner);
    EXPECT_EQ(Geom::Find<Routing::CopeCorner>(cope)->Stocks(), (std::vector<tag_t>{first, third}));
}

TEST_F(AssignCornerCope, AStockOnAListedStocksSegmentIsRefusedOnEitherRoad) {
    // A second stock on segment 0, which already carries the first one. With the rider listed, the
    // first stock is a neighbour on the same segment and cannot join it.
    const tag_t rider = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(4.0));
    for (bool bySegment : {false, true}) {
        SCOPED_TRACE(bySegment ? "picked as its segment" : "picked as its body");
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            StartCope(d);
            StockPicks(d).pick(host.model().stockBodies(rider).front());
            const std::vector<std::string> before = Lines(ui);
            // The segment's first stock is the rider's neighbour laid first.
            StockPicks(d).pick(bySegment ? path.segment(0) : host.model().stockBodies(first).front());
            EXPECT_EQ(Lines(ui), before) << "nothing is added";
            // The refused pick must leave the selection as well as the list; otherwise the two
            // would disagree on which stocks are chosen. Cancel then leaves no cope behind for the
            // second pass.
            EXPECT_EQ(ui.GetSelectCopeStock()->ask_selected(), host.model().stockBodies(rider));
            EXPECT_NE(LastDiagnostic().find("are on same segment and cannot be coped"), std::string::npos);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerCope, TheListsOrderIsTheCopesAndARemovedPickEmptiesAllThree) {
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        StartCope(d);
        for (tag_t stock : {first, second, third})
            StockPicks(d).pick(host.model().stockBodies(stock).front());
        EXPECT_EQ(LastCopeStocks(), (std::vector<tag_t>{first, second, third}));
        // Lines count from 0, so this is the third stock. Moving it up one place turns first,
        // second, third into first, third, second, and both the call to the builder and the
        // builder's own list must follow.
        StockList(d).selectLine(2);
        EXPECT_TRUE(StockList(d).moveLines(true));
        EXPECT_EQ(Lines(ui), LabelsOf(ui, {first, third, second}));
        EXPECT_EQ(LastCopeStocks(), (std::vector<tag_t>{first, third, second}));
        EXPECT_EQ(Builder(ui).GetStockTagList(), (std::vector<tag_t>{first, third, second}));

        // Taking out one of three stocks does not leave the other two: the list, the builder and
        // the selection are all emptied together, and OK closes with them.
        StockPicks(d).deselect(host.model().stockBodies(second).front());
        EXPECT_TRUE(Lines(ui).empty());
        EXPECT_TRUE(Builder(ui).GetStockTagList().empty()) << "the builder's list agrees with the list";
        EXPECT_TRUE(ui.GetSelectCopeStock()->ask_selected().empty());
        EXPECT_FALSE(ui.okay());
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerCope, ABendCornerIsNoPlaceForACope) {
    const tag_t bend = host.model().bend(corner, 5.0);
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::Cope);
        RoutePicks(d).pick(corner);
        // The control point is dropped from the selection again, so the user has to choose anew
        // after reading the message.
        EXPECT_TRUE(RouteObjects(ui).empty());
        EXPECT_EQ(LastDiagnostic(),
                  "Cope corner cannot be created on bend corner, remove bend corner by using "
                  "none option then create cope corner");
        return hostsim::Press::Cancel;
    });
    // Refusing the cope must not touch the bend that was in its way; it still exists after the
    // dialog.
    EXPECT_NE(OM::ObjectOfTag(bend), nullptr);
}

TEST_F(AssignCornerCope, AComponentPickAddsTheStockItCarries) {
    const tag_t component = host.model().component(host.model().part("slave"));
    // The component has no segment of its own in this test; the pick is resolved through the stock
    // set on it, and second is listed as if its body had been picked.
    host.stock().setComponentStock(component, second);
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        StartCope(d);
        EXPECT_TRUE(StockPicks(d).pick(host.model().stockBodies(first).front()));
        EXPECT_TRUE(StockPicks(d).pick(component));
        EXPECT_EQ(Lines(ui), LabelsOf(ui, {first, second}));
        EXPECT_EQ(LastCopeStocks(), (std::vector<tag_t>{first, second}));
        EXPECT_TRUE(ui.okay());
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerCope, TheBodiesOfTheChosenLinesStocksAreHighlighted) {
    // A stock over both segments of the L, one body on each: only its first body is picked, so
    // its second is highlighted only while its line is chosen.
    const tag_t across =
        host.model().stock({path.segment(0), path.segment(1)}, ROUTE_cross_section::Circle(4.0));
    const std::vector<tag_t> acrossBodies = host.model().stockBodies(across);
    const tag_t thirdBody = host.model().stockBodies(third).front();
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        StartCope(d);
        // The other stock in this test is third, on the branch. The stock across lies on both
        // segments of the L, so first or second would be refused beside it for sharing a segment.
        StockPicks(d).pick(acrossBodies.at(0));
        StockPicks(d).pick(thirdBody);
        EXPECT_EQ(Lines(ui), LabelsOf(ui, {across, third}));
        EXPECT_FALSE(host.display().highlighted(acrossBodies.at(1))) << "not picked, not chosen";
        StockList(d).selectLine(1);
        EXPECT_FALSE(host.display().highlighted(acrossBodies.at(1))) << "another stock's line chosen";
        StockList(d).selectLine(0);
        EXPECT_TRUE(host.display().highlighted(acrossBodies.at(1))) << "its stock's line chosen";
        return hostsim::Press::Cancel;
    });
    // The highlight must end with the dialog, even though the line was still chosen when it was
    // cancelled.
    EXPECT_FALSE(host.display().highlighted(acrossBodies.at(1)));
}

TEST_F(AssignCornerCope, TheSameStockPickedTwiceIsListedOnce) {
    // A stock over both segments of the L, one body on each.
    const tag_t across =
        host.model().stock({path.segment(0), path.segment(1)}, ROUTE_cross_section::Circle(4.0));
    const std::vector<tag_t> bodies = host.model().stockBodies(across);
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        StartCope(d);
        EXPECT_TRUE(StockPicks(d).pick(bodies.at(0)));
        // The second body leads to a stock that is already listed. It adds no line, and the check
        // for shared segments must not report the stock against itself. Since lines count and not
        // bodies, OK stays closed until third joins.
        EXPECT_TRUE(StockPicks(d).pick(bodies.at(1)));
        EXPECT_EQ(Lines(ui), LabelsOf(ui, {across}));
        EXPECT_EQ(ui.GetSelectCopeStock()->ask_selected(), bodies) << "both bodies stay picked";
        EXPECT_TRUE(Diagnostics().empty()) << "a stock shares its segments with itself only";
        EXPECT_FALSE(ui.okay()) << "one stock is no cope";
        EXPECT_TRUE(StockPicks(d).pick(host.model().stockBodies(third).front()));
        EXPECT_TRUE(ui.okay());
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerCope, EachStockThereIsLabelledByNameAndNumberAtThePortOfItsProfile) {
    for (int profile : {0, 1}) {
        SCOPED_TRACE(profile);
        // The second pass makes the query for the profile flag fail, and the label is then
        // expected at port 1 of the stock; in the first pass, with the query left alone, it is
        // expected at port 0.
        if (profile == 1)
            host.failures().failAlways("ROUTE_stock_ask_stock_profile_flag", 1);
        Run([&](hostsim::Dialog& d, AssignCornerUI&) {
            // Previews that were there before the pick are left out by remembering their count;
            // the labels are the texts added after it.
            const std::size_t before = host.display().previews().size();
            StartCope(d);
            std::vector<Velt::host::TempDisplay> labels;
            for (std::size_t i = before; i < host.display().previews().size(); ++i)
                if (host.display().previews()[i].kind == "text")
                    labels.push_back(host.display().previews()[i]);
            const std::vector<tag_t> stocks = host.model().stocksAt(corner);
            EXPECT_EQ(labels.size(), stocks.size());
            // The loop stops at the shorter of the two lists, because a wrong count is reported by
            // EXPECT but does not end the test.
            for (std::size_t i = 0; i < stocks.size() && i < labels.size(); ++i) {
                SCOPED_TRACE(i);
                // Label order follows the stocks at the corner and numbering starts at 1, so index
                // 0 reads as a space, the stock's name and "( 1 )".
                EXPECT_EQ(labels[i].text, " " + Routing::CommonStockUtils::AskStockName(stocks[i]).str() +
                                              "( " + std::to_string(i + 1) + " )");
                EXPECT_EQ(labels[i].points.size(), 1u);
                EXPECT_EQ(labels[i].points.empty() ? Math::Point3{} : labels[i].points[0],
                          host.model().position(host.model().stockPorts(stocks[i]).at(profile)));
                EXPECT_EQ(labels[i].height, 0.125);
                EXPECT_EQ(labels[i].context, 3);
                EXPECT_EQ(labels[i].view.view, 0);
                EXPECT_EQ(labels[i].view.mode, -6);
            }
            return hostsim::Press::Cancel;
        });
        // Without this the failure set for the second pass would stay in force after it.
        host.failures().clear();
    }
}

TEST_F(AssignCornerCope, APickedControlPointHandsTheFocusToTheStockSelectionUnlessItIsACope) {
    // A separate L, 300 away in Y, whose corner already has a cope, so one dialog can meet both
    // kinds of control point.
    const hostsim::Path coped = host.model().linearPath({{0, 300, 0}, {100, 300, 0}, {100, 400, 0}});
    const tag_t a = host.model().stock({coped.segment(0)});
    const tag_t b = host.model().stock({coped.segment(1)});
    host.model().cope(coped.controlPoint(1), {a, b});
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::Cope);
        EXPECT_TRUE(RoutePicks(d).pick(coped.controlPoint(1)));
        EXPECT_NE(ui.ask_framework()->ask_focus(), ui.GetSelectCopeStock()) << "its cope is loaded";
        // The selection keeps one control point, so the first is taken out before the corner is
        // picked. The corner has no cope yet, and the next thing needed is its stocks, which is
        // where the focus goes.
        RoutePicks(d).deselect(coped.controlPoint(1));
        EXPECT_TRUE(RoutePicks(d).pick(corner));
        EXPECT_EQ(ui.ask_framework()->ask_focus(), ui.GetSelectCopeStock());
        return hostsim::Press::Cancel;
    });
}
