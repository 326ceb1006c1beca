// "Space Reservation": its set-up and starting method, editing a space-reservation stock (folded
// ones included), the pick filter, the handles on the longest picked segment, the preview bodies,
// the refused stock choices, and what OK and Cancel leave in the model.
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SpaceReservationUI.hpp"
#include "StockDialogTexts.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Display.hpp"
#include "geom/PreviewBody.hpp"
#include "routing/Route.hpp"
#include "routing/SpaceReservationBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::PathStockPreference;
using RoutingUI::SpaceReservationUI;
using stock_texts::Property;
using stock_texts::Shown;

namespace {

// A path of three segments along X, 10, 10 and 5 long, and one apart; the stock builders start
// with a diameter of 25.
class SpaceReservationDialog : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each TEST_F, so no test sees another's model. Cases
    // looped over inside one test do share this host, with its journal, messages and stocks. It
    // must stay declared ahead of the paths, because members are initialised in order of
    // declaration and both paths are built from its model.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {25, 0, 0}});
    hostsim::Path apart = host.model().linearPath({{0, 20, 0}, {10, 20, 0}});

    tag_t Reservation(const std::vector<tag_t>& segments, const ROUTE_cross_section& section) {
        return host.model().stock(segments, section, Routing::StockKind::SpaceReservation);
    }
    // What the stock block's "Preferred Stock" offers for a space reservation (builder kind 3).
    static Routing::CharxMap Part(const std::vector<std::pair<const char*, int>>& entries) {
        // The map always holds PART_NAME, so even Part({}) is not empty. Tests can therefore tell
        // a part without a known shape from a choice that was cleared, and titles built from an
        // accepted part read "DUCT".
        Routing::CharxMap charx;
        charx[UString("PART_NAME")] = Routing::RouteCharacteristicValue(UString("DUCT"));
        // The flags are stored as integers while the name above is a string, so a flag given as 0
        // is a value that is present, which differs from a flag left out.
        for (const auto& [title, value] : entries)
            charx[UString(title)] = Routing::RouteCharacteristicValue(value);
        return charx;
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, SpaceReservationUI&)>;
    // Opens the dialog by its full name and plays the script in it, then hands back the command's
    // result. A null initObject and a null preselected set mean starting from nothing.
    int Run(const Script& script, void* initObject = nullptr, std::set<tag_t>* preselected = nullptr) {
        // The script is queued before the command is created, since the dialog runs inside
        // createCommand. The inner lambda holds the script by reference, which is good only until
        // Run returns, so the script may not be put off beyond that call.
        host.user().next(SpaceReservationUI::kFullName, [&](hostsim::Dialog& dialog) {
            // The cast has no check at run time; it holds because the script is queued under the
            // same full name that the command is created with.
            return script(dialog, static_cast<SpaceReservationUI&>(dialog.component()));
        });
        return host.framework().createCommand(SpaceReservationUI::kFullName, initObject, preselected);
    }
    // The stock goes in as the init object and no preselection is passed. A test that needs both
    // calls Run itself.
    int Edit(tag_t stock, const Script& script) { return Run(script, TAG_ask_pointer_of_tag(stock)); }

    static hostsim::Dialog Picks(hostsim::Dialog& dialog) {
        return dialog.child("m_segmentCollector").child("m_routingObjects");
    }
    // The user chooses a method of the stock block, which tells the dialog of its change.
    static void ChooseMethod(hostsim::Dialog& dialog, int method) {
        dialog.child("m_stockSettings").child("m_assignStockMethod").choose(method);
    }
    // Asks the method control for the visibility of each index from 0 up to kMethodCount, so the
    // result is in rising order and can be compared with a plain list such as {1, 4, 6}.
    static std::vector<int> OfferedMethods(SpaceReservationUI& ui) {
        std::vector<int> offered;
        for (int method = 0; method < PathStockPreference::kMethodCount; ++method)
            if (ui.GetStockSettings()->GetAssignStockMethod()->ask_option_visibility(method))
                offered.push_back(method);
        return offered;
    }
    static UICOMP_two_sided_linear* Diameter(SpaceReservationUI& ui) {
        return ui.GetStockSettings()->GetDiameterValue();
    }
    // The preview bodies the dialog handed the framework: the segments they lie along (null for a
    // transition) and their sections.
    static std::vector<std::pair<tag_t, std::string>> Preview(SpaceReservationUI& ui) {
        std::vector<std::pair<tag_t, std::string>> shown;
        for (tag_t body : ui.ask_preview_bodies()) {
            const auto* preview = Geom::Find<Geom::PreviewBody>(body);
            // A fatal ASSERT cannot stand in a function that returns a value, so a missing body is
            // recorded here and then skipped by the test below it.
            EXPECT_NE(preview, nullptr);
            if (preview)
                shown.emplace_back(preview->Along(), preview->GetShape().section);
        }
        return shown;
    }
    // The host keeps the messages of earlier runs. A test that loops over cases passes the message
    // count it took before the run, so that only this run's texts are compared.
    std::vector<std::string> Displayed(std::size_t from = 0) { return Shown(host, "display", from); }
};

} // namespace

// Reads the whole starting state from inside the open dialog, then checks in the journal that the
// starting method was really set on the builder and not just shown by the block.
TEST_F(SpaceReservationDialog, OpensWithItsBlocksAndStartsCircularForANewBuilder) {
    struct Case {
        const char* name;
        int initialMethod;
        int method;
    };
    const Case cases[] = {
        {"\"None\" becomes \"Circular\"", PathStockPreference::NoStock, PathStockPreference::Circular},
        {"another method stays", PathStockPreference::Rectangular, PathStockPreference::Rectangular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder's starting method is given to the host before the dialog opens, so that the
        // dialog meets it while setting itself up.
        host.stock().setInitialMethod(c.initialMethod);
        Run([&](hostsim::Dialog&, SpaceReservationUI& ui) {
            EXPECT_EQ(ui.ask_title().str(), "Space Reservation");
            EXPECT_EQ(static_cast<UICOMP_group*>(ui.GetRoutingSelectionGroup())->ask_members(),
                      std::vector<UICOMP*>{ui.GetSegmentCollector()});
            EXPECT_EQ(Property(ui.GetRoutingSelectionGroup(), "Title").str(), "##13Segments");
            EXPECT_EQ(Property(ui.GetRoutingSelectionGroup(), "Cue").str(), "Select Routing Segments");
            RoutingUI::RouteObjectCollector* collector = ui.GetSegmentCollector();
            EXPECT_EQ(Property(collector, "Title").str(),
                      "Select Routing Segments or Space Reservation Stock");
            EXPECT_EQ(Property(collector, "Cue").str(),
                      "Select Routing Segments to assign or Space Reservation stock to edit");
            EXPECT_EQ(Property(collector, "Selection Label").str(), "Select Routing Object");
            EXPECT_EQ(collector->GetRoutingObjects()->ask_tooltip_string().str(), "Routing Segments");
            EXPECT_EQ(Property(collector, "Selection Cue").str(),
                      "Select Routing Segments to assign Space Reservation Stock");
            EXPECT_TRUE(collector->GetRoutingObjects()->ask_secondary_visibility());
            const RoutingUI::RouteSSHandler* handler = collector->GetRoutingObjects()->GetHandler();
            // The script returns a Press, which rules out a fatal ASSERT; the pointer is tested
            // again before it is used so that a null handler fails the test without a crash.
            EXPECT_NE(handler, nullptr);
            if (handler) {
                EXPECT_EQ(handler->GetRouteTypes(), 2) << "segments only";
            }
            EXPECT_EQ(OfferedMethods(ui), (std::vector<int>{1, 3, 4, 5, 6}))
                << "no None, Start Object, Default";
            Routing::PathStockBuilder* stock = ui.GetRoutingBuilder()->GetStockSettings();
            // The stock builder must be of the space-reservation kind from the start.
            EXPECT_EQ(stock->GetItemKind(), Routing::PathStockBuilder::SpaceReservationItem);
            EXPECT_EQ(stock->GetAssignMethod(), c.method);
            auto* preview = static_cast<UICOMP_preview*>(ui.ask_preview_block());
            EXPECT_TRUE(preview->ask_visibility());
            EXPECT_TRUE(preview->ask_option(1));
            EXPECT_TRUE(preview->ask_option(2));
            EXPECT_FALSE(preview->ask_group_expanded_state());
            EXPECT_FALSE(ui.ask_editing());
            // With no segment or stock picked OK is refused, even though a valid method is already
            // set.
            EXPECT_FALSE(ui.okay()) << "nothing picked";
            EXPECT_EQ(ui.update(), OM::UpdateResult(1)) << "always 1";
            return hostsim::Press::Cancel;
        });
        // The journal runs on through both cases, so only the last recorded call belongs to the
        // present one. Its args[1] is the method: Circular after the first case, Rectangular after
        // the second.
        const auto set = host.journal().calls("Routing.PathStockBuilder", "SetAssignMethod");
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(set.back().args[1], JAM::Value(static_cast<long long>(c.method)));
    }
}

// Gives the dialog an init object and a preselection together, to fix which one wins: the builder
// gets the stock alone, and the preselected segment is neither collected nor dropped from the
// caller's set.
TEST_F(SpaceReservationDialog, OpenedOnAStockItEditsThatStockAlone) {
    const tag_t edited = Reservation({path.segment(2)}, ROUTE_cross_section::Rectangle(40, 20));
    // This segment belongs to the path apart and has nothing to do with the edited stock, so
    // finding it in the collector could only come from the preselection.
    std::set<tag_t> preselected{apart.segment(0)};
    Run(
        [&](hostsim::Dialog&, SpaceReservationUI& ui) {
            EXPECT_TRUE(ui.ask_editing());
            EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(),
                      std::vector<tag_t>{edited});
            // The method is read off the stock being edited: its 40 x 20 section makes the block
            // start on Rectangular.
            EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSettings()->GetAssignMethod(),
                      PathStockPreference::Rectangular);
            EXPECT_TRUE(DSS_HILT_is_highlighted(edited));
            EXPECT_EQ(ui.ask_init_object(), nullptr) << "the init object is forgotten";
            return hostsim::Press::Cancel;
        },
        TAG_ask_pointer_of_tag(edited), &preselected);
    const auto created = host.journal().calls("Routing.RouteManager", "CreateSpaceReservationBuilder");
    ASSERT_EQ(created.size(), 1u);
    // args[2] is the list of objects the builder starts with. It shows that the stock was there at
    // creation and was not added afterwards.
    EXPECT_EQ(created[0].args[2], JAM::Value(std::vector<tag_t>{edited}));
    // The set is passed by pointer, so the dialog could change it; the caller must get it back as
    // it was.
    EXPECT_EQ(preselected, std::set<tag_t>{apart.segment(0)});
    EXPECT_FALSE(DSS_HILT_is_highlighted(edited));
}

// However the dialog reaches the folded stock, it offers only the rectangular methods.
TEST_F(SpaceReservationDialog, AFoldedStockOffersOnlyRectangularMethods) {
    // The fold belongs to the segment, and both stocks laid along segment 2 count as folded
    // through it. The pipe on segment 0 lies straight and serves as the counterpart.
    host.model().setFold(path.segment(2), true);
    const tag_t folded = Reservation({path.segment(2)}, ROUTE_cross_section::Rectangle(40, 20));
    const tag_t foldedPipe = host.model().stock({path.segment(2)});
    const tag_t pipe = host.model().stock({path.segment(0)});
    struct Case {
        const char* name;
        tag_t edited;                // the init object, or null
        std::set<tag_t> preselected; // else these
        std::vector<int> offered;
    };
    // The offered methods depend on the fold and not on how the stock was reached: 3 and 5 drop
    // out for both folded starts, while the straight stock keeps all five.
    const Case cases[] = {
        {"opened on a folded reservation", folded, {}, {1, 4, 6}},
        {"a picked segment carrying a folded stock", NULL_TAG, {path.segment(2)}, {1, 4, 6}},
        {"a picked segment carrying a straight stock", NULL_TAG, {path.segment(0)}, {1, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const and the command takes a pointer to a set it may write to, so each
        // run gets its own copy.
        std::set<tag_t> preselected = c.preselected;
        Run(
            [&](hostsim::Dialog&, SpaceReservationUI& ui) {
                EXPECT_EQ(OfferedMethods(ui), c.offered);
                return hostsim::Press::Cancel;
            },
            c.edited == NULL_TAG ? nullptr : TAG_ask_pointer_of_tag(c.edited), &preselected);
    }
    // Starting from a segment that carries a stock and then cancelling must leave that stock in
    // the model.
    EXPECT_NE(Geom::Find<ROUTE_stock>(foldedPipe), nullptr);
    EXPECT_NE(Geom::Find<ROUTE_stock>(pipe), nullptr);
}

// A folded stock may become only another rectangular stock: a part that says it is not
// rectangular is taken back as much as one that does not say.
TEST_F(SpaceReservationDialog, AFoldedStockTakesBackAChoiceThatIsNotRectangular) {
    host.model().setFold(path.segment(2), true);
    const tag_t folded = Reservation({path.segment(2)}, ROUTE_cross_section::Rectangle(40, 20));
    struct Case {
        const char* name;
        Routing::CharxMap part;
        bool refused;
    };
    // The two refused parts differ in that the first has no RECTANGULAR_STOCK entry and the second
    // has it at 0. Only the value 1 lets the part through.
    const Case cases[] = {
        {"a part of no known shape", Part({}), true},
        {"a part that is not rectangular", Part({{"RECTANGULAR_STOCK", 0}}), true},
        {"a rectangular part", Part({{"RECTANGULAR_STOCK", 1}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = host.messages().all().size();
        // The preferred part has to be in place before the method is chosen, because choosing
        // "Preferred Stock" is what brings the part in and gets it judged.
        host.stock().setPreferred(3, c.part);
        Edit(folded, [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
            ChooseMethod(dialog, PathStockPreference::PreferredStock);
            Routing::PathStockBuilder* stock = ui.GetRoutingBuilder()->GetStockSettings();
            if (c.refused) {
                // A refusal restores both the method and the section: the builder goes from
                // PreferredStock back to Rectangular and its name reads "40 x 20" again, from
                // Rectangle(40, 20).
                EXPECT_EQ(stock->GetAssignMethod(), PathStockPreference::Rectangular)
                    << "back to the folded stock's own";
                EXPECT_EQ(stock->GetStockDisplayName().str(), "40 x 20");
                // The block is titled after the stock it went back to, not the refused part.
                EXPECT_EQ(ui.GetStockSettings()->ask_title().str(), "Space Reservation : 40 x 20");
                EXPECT_EQ(ui.GetStockSettings()->GetStockSelection()->ask_label().str(),
                          "Space Reservation : 40 x 20");
            } else {
                EXPECT_EQ(stock->GetAssignMethod(), PathStockPreference::PreferredStock);
                // An accepted part arrives whole, with the name and the flag as they were offered.
                EXPECT_EQ(stock->GetChosenStockCharacteristics(), c.part);
            }
            return hostsim::Press::Cancel;
        });
        // Exactly one message is expected for a refusal, so a second judgement of the same choice
        // that repeats the text would fail here. The accepted part must display nothing.
        EXPECT_EQ(
            Displayed(before),
            c.refused
                ? std::vector<std::string>{"Folded stock can be edited to another rectangular stock only"}
                : std::vector<std::string>{});
    }
}

// Works on a bare straight segment, so there is no earlier stock to return to: a refused part
// leaves the choice empty, whereas the folded case goes back to the edited stock's section.
TEST_F(SpaceReservationDialog, OverstockAndFillerPartsAreTakenBack) {
    struct Case {
        const char* name;
        Routing::CharxMap part;
        bool refused;
    };
    // OVERSTOCK_TYPE or BUNDLE_FILLER set to 1 is enough for refusal. The first and the last part
    // are both rectangular and differ only in the overstock entry, which shows that the shape is
    // not what decides.
    const Case cases[] = {
        {"an overstock part", Part({{"RECTANGULAR_STOCK", 1}, {"OVERSTOCK_TYPE", 1}}), true},
        {"a filler part", Part({{"RECTANGULAR_STOCK", 0}, {"BUNDLE_FILLER", 1}}), true},
        {"a duct part", Part({{"RECTANGULAR_STOCK", 1}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = host.messages().all().size();
        host.stock().setPreferred(3, c.part);
        std::set<tag_t> preselected{path.segment(0)};
        Run(
            [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
                ChooseMethod(dialog, PathStockPreference::PreferredStock);
                // Refused means that the characteristics are emptied. An accepted part holds at
                // least its PART_NAME, so emptiness tells the two apart.
                EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSettings()->GetChosenStockCharacteristics().empty(),
                          c.refused);
                // The cleared choice also blocks OK, although a segment is picked.
                EXPECT_EQ(ui.okay(), !c.refused);
                // The block's title names what the stock choice now is: nothing, once refused.
                const std::string title = c.refused ? "Space Reservation : " : "Space Reservation : DUCT";
                EXPECT_EQ(ui.GetStockSettings()->ask_title().str(), title);
                EXPECT_EQ(ui.GetStockSettings()->GetStockSelection()->ask_label().str(), title);
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
        EXPECT_EQ(Displayed(before),
                  c.refused
                      ? std::vector<std::string>{"Overstock or Filler stock cannot be assigned as Space "
                                                 "Reservation stock."}
                      : std::vector<std::string>{});
    }
}

TEST_F(SpaceReservationDialog, PicksAreSegmentsOrSpaceReservationsButNoFoldOrEccentricSegments) {
    // A separate path supplies the two odd segments, so the fold and the eccentricity do not touch
    // the segments that the other candidates use.
    const hostsim::Path more = host.model().linearPath({{0, 40, 0}, {10, 40, 0}, {20, 40, 0}});
    host.model().setFold(more.segment(0), true);
    host.pathCreation().setEccentric(more.segment(1), apart.segment(0));
    const tag_t reservation = Reservation({path.segment(0)}, ROUTE_cross_section::Circle(10));
    const tag_t pipe = host.model().stock({path.segment(1)});
    struct Case {
        const char* name;
        tag_t candidate;
        bool accepted;
    };
    // Each kind of candidate comes with a near relative of the opposite verdict: a reservation
    // beside a plain stock, and an ordinary segment beside a fold and an eccentric one. A filter
    // going by object type alone would fail.
    const Case cases[] = {
        {"a segment", path.segment(2), true},
        {"a space reservation", reservation, true},
        {"a plain stock", pipe, false},
        {"a control point", path.start(), false},
        {"a fold segment", more.segment(0), false},
        {"an eccentric line segment", more.segment(1), false},
    };
    Run([&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Picks(dialog).offer(c.candidate), c.accepted);
        }
        // The verdict must be given: a broken invariant while the host checks them.
        ui.filter(ui.GetSegmentCollector()->GetRoutingObjects(), path.segment(2), nullptr);
        // The call just above passes a null place for the verdict at the host's starting level and
        // goes through. At level 1 the very same call must throw, so it is the checking level that
        // makes the difference.
        host.setCheckingLevel(1);
        EXPECT_THROW(ui.filter(ui.GetSegmentCollector()->GetRoutingObjects(), path.segment(2), nullptr),
                     Error::Exception);
        // Put back before the script ends, so that closing the dialog runs at level 0 and not at
        // the stricter one.
        host.setCheckingLevel(0);
        return hostsim::Press::Cancel;
    });
}

// The handle sits at the middle of the longest picked segment. The segments run 0 to 10, 10 to 20
// and 20 to 25 along X, so the expected places are 5, 15 and 22.5.
TEST_F(SpaceReservationDialog, TheDiameterHandleFollowsTheLongestPickedSegment) {
    std::set<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
            // Adding the segment of length 5 must not move the handle, since two of length 10 are
            // already picked, and of those equals the first one keeps it.
            EXPECT_TRUE(Picks(dialog).pick(path.segment(2)));
            EXPECT_EQ(Diameter(ui)->ask_origin(), (Math::Point3{5, 0, 0})) << "the first of two as long";
            EXPECT_TRUE(Diameter(ui)->ask_handle_visibility(1));
            Picks(dialog).deselect(path.segment(0));
            EXPECT_EQ(Diameter(ui)->ask_origin(), (Math::Point3{15, 0, 0}));
            Picks(dialog).deselect(path.segment(1));
            EXPECT_EQ(Diameter(ui)->ask_origin(), (Math::Point3{22.5, 0, 0}));
            // Taking away the last pick leaves nowhere to put a handle or a body, so both must
            // disappear and not stay at the place they had last.
            Picks(dialog).deselect(path.segment(2));
            EXPECT_FALSE(Diameter(ui)->ask_handle_visibility(1)) << "nothing picked";
            EXPECT_TRUE(ui.ask_preview_bodies().empty());
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
}

TEST_F(SpaceReservationDialog, APickedStockPutsTheHandleOnItsLongestSegment) {
    // The shorter segment is listed first. A dialog that took the stock's first segment would put
    // the handle at 22.5; the longest one, from 10 to 20, gives 15.
    const tag_t picked = Reservation({path.segment(2), path.segment(1)}, ROUTE_cross_section::Circle(10));
    Run([&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
        EXPECT_TRUE(Picks(dialog).pick(picked));
        // Picking a reservation makes it the builder's selected stock, which is what turns the
        // assignment into an edit.
        EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSettings()->GetSelectedStock(), picked);
        EXPECT_EQ(Diameter(ui)->ask_origin(), (Math::Point3{15, 0, 0}));
        return hostsim::Press::Cancel;
    });
}

// Compares the bodies in order as well as by content, so the transition, which lies along no
// segment and is given as a null tag, must come ahead of the body along segment 2.
TEST_F(SpaceReservationDialog, PreviewShowsTheBodiesAlongTheSegmentsAndTheTransition) {
    struct Case {
        const char* name;
        int style;
        bool editRectangular; // edit a 40 x 20 reservation on segment 2 and make it circular
        std::vector<std::pair<tag_t, std::string>> bodies;
    };
    // The first case has one segment preselected and one picked, and gives a body for each without
    // a transition. A transition appears only in the last case, where the section changes from
    // rectangular to circular.
    const Case cases[] = {
        {"picked segments", 1, false, {{path.segment(0), "CIRCULAR"}, {path.segment(2), "CIRCULAR"}}},
        {"a centerline style shows none", 0, false, {}},
        {"a stock changed from rectangular",
         2,
         true,
         {{NULL_TAG, "CIRCULAR"}, {path.segment(2), "CIRCULAR"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The style comes from the path preferences and is set before the dialog opens. Style 0
        // must yield no bodies even though the same two segments are picked as in the first case.
        host.pathPreferences().setStockStyle(c.style);
        const Script script = [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
            if (c.editRectangular)
                ChooseMethod(dialog, PathStockPreference::Circular);
            else
                Picks(dialog).pick(path.segment(2));
            EXPECT_EQ(Preview(ui), c.bodies);
            return hostsim::Press::Cancel;
        };
        if (c.editRectangular) {
            // The reservation is made only for the case that edits it, so the earlier cases work
            // on a segment 2 that carries no stock.
            Edit(Reservation({path.segment(2)}, ROUTE_cross_section::Rectangle(40, 20)), script);
        } else {
            std::set<tag_t> preselected{path.segment(0)};
            Run(script, nullptr, &preselected);
        }
        // The end check finds any preview body the framework did not take away with the dialog.
    }
}

// Mixes a reservation and a bare segment in one preselection. A single commit must cover both: the
// old stock goes, and segment 2, which it lay along, gets the new one together with segment 0.
TEST_F(SpaceReservationDialog, OkLaysAReservationAlongThePicksOrReplacesThePickedOne) {
    const tag_t edited = Reservation({path.segment(2)}, ROUTE_cross_section::Rectangle(40, 20));
    std::set<tag_t> preselected{edited, path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
            ChooseMethod(dialog, PathStockPreference::Circular);
            EXPECT_TRUE(ui.okay());
            return hostsim::Press::Ok;
        },
        nullptr, &preselected);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    EXPECT_EQ(Geom::Find<ROUTE_stock>(edited), nullptr) << "the edited reservation is replaced";
    for (tag_t segment : {path.segment(0), path.segment(2)}) {
        SCOPED_TRACE(segment);
        int count = 0;
        tag_t* stocks = nullptr;
        ROUTE_ask_segment_all_stocks(segment, &count, &stocks);
        // One stock on each segment shows that segment 2 had its old reservation replaced and not
        // a second one laid over it.
        ASSERT_EQ(count, 1);
        const auto* laid = Geom::Find<ROUTE_stock>(stocks[0]);
        // The array comes from the ROUTE call and is released with SM_free by the caller. The
        // stock itself belongs to the model, so the pointer looked up above stays usable.
        SM_free(stocks);
        ASSERT_NE(laid, nullptr);
        EXPECT_EQ(laid->GetKind(), Routing::StockKind::SpaceReservation);
        EXPECT_TRUE(laid->GetCrossSection().IsCircular());
        // No diameter is typed in the script, so the result is the builder's starting 25 and takes
        // nothing from the 40 x 20 section it replaces.
        EXPECT_DOUBLE_EQ(laid->GetCrossSection().GetDiameter(), 25.0);
    }
    EXPECT_FALSE(DSS_HILT_is_highlighted(edited));
}

TEST_F(SpaceReservationDialog, CancelLeavesTheModelAsItWas) {
    const tag_t edited = Reservation({path.segment(2)}, ROUTE_cross_section::Rectangle(40, 20));
    // Taken after the reservation is made, so the comparison covers only what the dialog did.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    Edit(edited, [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
        ChooseMethod(dialog, PathStockPreference::Circular);
        // Shows that the edit really had an effect on screen; otherwise an unchanged model after
        // Cancel would prove little.
        EXPECT_FALSE(ui.ask_preview_bodies().empty());
        // Called directly for its return value, after which the script presses Cancel as well. The
        // model must be unchanged after both.
        EXPECT_EQ(ui.on_cancel(), 1);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_FALSE(DSS_HILT_is_highlighted(edited));
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

// The stock the dialog highlighted at the start goes unhighlighted even when another stock was
// picked since (Cancel takes the highlight off the stock chosen last only).
TEST_F(SpaceReservationDialog, NoStockStaysHighlightedAfterAnotherWasPicked) {
    const tag_t first = Reservation({path.segment(2)}, ROUTE_cross_section::Circle(10));
    const tag_t second = Reservation({path.segment(0)}, ROUTE_cross_section::Circle(12));
    Edit(first, [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
        EXPECT_TRUE(DSS_HILT_is_highlighted(first));
        // The first stock is deselected before the second is picked, which leaves the builder with
        // the second as its selected stock while the highlight set at the start belongs to the
        // first.
        Picks(dialog).deselect(first);
        EXPECT_TRUE(Picks(dialog).pick(second));
        EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSettings()->GetSelectedStock(), second);
        return hostsim::Press::Cancel;
    });
    EXPECT_FALSE(DSS_HILT_is_highlighted(first));
    EXPECT_FALSE(DSS_HILT_is_highlighted(second));
}

// The same for a stock that came with the preselection: once the picks change, the stock chosen
// last is another, and the one highlighted at the start must still go unhighlighted.
TEST_F(SpaceReservationDialog, NoPreselectedStockStaysHighlightedAfterThePicksChanged) {
    const tag_t first = Reservation({path.segment(2)}, ROUTE_cross_section::Circle(10));
    const tag_t second = Reservation({path.segment(0)}, ROUTE_cross_section::Circle(12));
    // A bare segment accompanies the stock, so the dialog has to find the stock to highlight among
    // mixed preselected objects, with no init object to point to it.
    std::set<tag_t> preselected{path.segment(1), first};
    Run(
        [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
            EXPECT_TRUE(DSS_HILT_is_highlighted(first));
            Picks(dialog).deselect(first);
            EXPECT_TRUE(Picks(dialog).pick(second));
            EXPECT_EQ(ui.GetRoutingBuilder()->GetStockSettings()->GetSelectedStock(), second);
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    EXPECT_FALSE(DSS_HILT_is_highlighted(first));
    EXPECT_FALSE(DSS_HILT_is_highlighted(second));
}

// Only the objects that are neither segments nor reservations and that the collector refuses are
// reported, each once.
TEST_F(SpaceReservationDialog, PicksTheCollectorRefusesAreReportedOnePerObject) {
    // Two distinct points are used so that one message per object can be told from one message per
    // check: the expected result is the same text twice.
    const tag_t point = host.model().point({5, 5, 0});
    const tag_t another = host.model().point({6, 6, 0});
    const tag_t reservation = Reservation({path.segment(2)}, ROUTE_cross_section::Circle(10));
    std::set<tag_t> preselected{point, another, path.segment(0), reservation};
    Run(
        [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
            // The refusals are set while the dialog is already up, and the pick that follows makes
            // it go through its objects. Four are refused, yet only the two points may be
            // reported.
            for (tag_t refused : {point, another, path.segment(0), reservation})
                host.collectors().refuse(refused);
            Picks(dialog).pick(path.segment(1));
            // The collector does refuse the segment and the reservation; they are not reported.
            Routing::RouteObjectCollectorBuilder* collector = ui.GetRoutingBuilder()->GetSegmentCollector();
            EXPECT_FALSE(collector->IsObjectValid(path.segment(0)));
            EXPECT_FALSE(collector->IsObjectValid(reservation));
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    const std::string invalid = "Only Routing Segments and Space Reservation stocks are valid selection for "
                                "assigning or editing Space Reservation stock.";
    EXPECT_EQ(Displayed(), (std::vector<std::string>{invalid, invalid})) << "the two points, nothing else";
}

// Creates the command directly, without a queued script, because the builder fails before any
// dialog could play one.
TEST_F(SpaceReservationDialog, FailedBuilderCreationRaisesCreateSpaceReservationBuilderFailed) {
    host.failures().failNext("Routing.RouteManager.CreateSpaceReservationBuilder", 7);
    std::set<tag_t> preselected{path.segment(0)};
    try {
        host.framework().createCommand(SpaceReservationUI::kFullName, nullptr, &preselected);
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "the dialog opened without a builder";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_SpaceReservationUI");
        EXPECT_EQ(e.Line(), 126);
        // The 7 is the code handed to failNext, so the builder's own failure is carried on and not
        // replaced by a general one.
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create SpaceReservationBuilder failed");
    }
    // A start that fails halfway must leave no open dialog and no memory still held.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// The dialog judges its own segment pick only: under "Specified Stock" the stock block's pick
// takes a stock body, which the segment pick refuses.
TEST_F(SpaceReservationDialog, TheStockBlocksPickIsLeftToTheStockBlock) {
    // The body is taken from a plain stock, not from a reservation.
    const tag_t body = host.model().stockBodies(host.model().stock({path.segment(1)}))[0];
    struct Case {
        const char* name;
        // Kept as a function because the block can be looked up only in a running dialog, and the
        // cases are written before one is opened.
        std::function<hostsim::Dialog(hostsim::Dialog&)> block;
        bool accepted;
    };
    const Case cases[] = {
        {"the segment pick", [](hostsim::Dialog& dialog) { return Picks(dialog); }, false},
        {"the stock block's pick",
         [](hostsim::Dialog& dialog) { return dialog.child("m_stockSettings").child("m_stockSelection"); },
         true},
    };
    Run([&](hostsim::Dialog& dialog, SpaceReservationUI&) {
        // The method comes first: the stock block's pick is tried under "Specified Stock". The
        // same body is then offered to both picks, so only the place of the pick can change the
        // verdict.
        ChooseMethod(dialog, PathStockPreference::SpecifiedStock);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.block(dialog).offer(body), c.accepted);
        }
        return hostsim::Press::Cancel;
    });
}

// What the dialog decides about editing, through every road the builder can be made on.
TEST_F(SpaceReservationDialog, ItEditsWhenItStartsFromAStock) {
    const tag_t pipe = host.model().stock({path.segment(1)});
    const tag_t reservation = Reservation({path.segment(2)}, ROUTE_cross_section::Circle(10));
    struct Case {
        const char* name;
        tag_t initObject;
        // A std::set hands its tags over in tag order, whatever order a case lists them in.
        std::set<tag_t> preselected;
        bool editing;
    };
    // Any stock at the start counts, not only a reservation: the third case edits through a
    // segment that carries a plain pipe. A bare segment picked along with a reservation does not
    // turn editing off.
    const Case cases[] = {
        {"nothing picked", NULL_TAG, {}, false},
        {"a bare segment", NULL_TAG, {path.segment(0)}, false},
        {"a segment carrying a stock", NULL_TAG, {path.segment(1)}, true},
        {"a segment first, then a reservation", NULL_TAG, {path.segment(0), reservation}, true},
        {"opened on a reservation", reservation, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<tag_t> preselected = c.preselected;
        Run(
            [&](hostsim::Dialog&, SpaceReservationUI& ui) {
                EXPECT_EQ(ui.ask_editing(), c.editing);
                return hostsim::Press::Cancel;
            },
            c.initObject == NULL_TAG ? nullptr : TAG_ask_pointer_of_tag(c.initObject), &preselected);
    }
    EXPECT_NE(Geom::Find<ROUTE_stock>(pipe), nullptr);
}

// Rectangular and flat-oval reservations put their size and orientation handles on the longest
// picked segment, and move them when the picks change.
TEST_F(SpaceReservationDialog, TheOrientationHandlesFollowTheLongestPickedSegment) {
    struct Case {
        const char* name;
        int method;
        // Picks the width control that belongs to the case's method, so that one script can serve
        // both shapes.
        std::function<UICOMP_two_sided_linear*(PathStockPreference&)> width;
    };
    const Case cases[] = {
        {"rectangular", PathStockPreference::Rectangular,
         [](PathStockPreference& block) { return block.GetRectangularWidth(); }},
        {"flat oval", PathStockPreference::FlatOval,
         [](PathStockPreference& block) { return block.GetFlatOvalWidth(); }},
    };
    host.stock().setInitialSizes(25, "40", "20", "30", "10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three segments are preselected and then removed one by one, so the handle has to
        // move to 15 and then to 22.5 as the longest segment changes.
        std::set<tag_t> preselected{path.segment(0), path.segment(1), path.segment(2)};
        Run(
            [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
                ChooseMethod(dialog, c.method);
                UICOMP_two_sided_linear* width = c.width(*ui.GetStockSettings());
                EXPECT_EQ(width->ask_origin(), (Math::Point3{5, 0, 0})) << "the first of two as long";
                EXPECT_TRUE(width->ask_handle_visibility(1));
                Picks(dialog).deselect(path.segment(0));
                EXPECT_EQ(width->ask_origin(), (Math::Point3{15, 0, 0}));
                Picks(dialog).deselect(path.segment(1));
                EXPECT_EQ(width->ask_origin(), (Math::Point3{22.5, 0, 0}));
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
    }
}

// The reservation bodies are turned by the orientation of a rectangular or flat-oval section, in
// radians within one turn, and drawn in the preference's stock style.
TEST_F(SpaceReservationDialog, PreviewBodiesAreTurnedByTheSectionsOrientation) {
    // Pi divided by 180, for turning the typed degrees into the radians in which a body stores its
    // rotation.
    constexpr double kPerDegree = 0.01745329251994328;
    struct Case {
        const char* name;
        int method;
        const char* rotationBlock; // typed into before the method is chosen last
        double degrees;
        double rotation;
    };
    // 400 degrees is a full turn and 40 more, so the body must be turned by 40 degrees, about
    // 0.698 radians. The circular case types 30 into the rectangular block first, which shows that
    // a value left over from another shape is ignored.
    const Case cases[] = {
        {"rectangular", PathStockPreference::Rectangular, "m_rectangularRotation", 30, 30 * kPerDegree},
        {"rectangular beyond a turn", PathStockPreference::Rectangular, "m_rectangularRotation", 400,
         40 * kPerDegree},
        {"flat oval", PathStockPreference::FlatOval, "m_flatOvalRotation", 45, 45 * kPerDegree},
        {"circular is never turned", PathStockPreference::Circular, "m_rectangularRotation", 30, 0.0},
    };
    host.stock().setInitialSizes(25, "40", "20", "30", "10");
    host.pathPreferences().setStockStyle(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<tag_t> preselected{path.segment(0)};
        Run(
            [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
                // The shape that owns the rotation block is worked out from the block's name,
                // since the value is typed under that shape's method. For the circular case this
                // is Rectangular, and the switch to Circular follows the typing.
                const int shaped = std::string(c.rotationBlock) == "m_flatOvalRotation"
                                       ? PathStockPreference::FlatOval
                                       : PathStockPreference::Rectangular;
                ChooseMethod(dialog, shaped);
                dialog.child("m_stockSettings").child(c.rotationBlock).type(c.degrees);
                if (c.method != shaped)
                    ChooseMethod(dialog, c.method);
                const std::vector<tag_t> bodies = ui.ask_preview_bodies();
                EXPECT_EQ(bodies.size(), 1u);
                // The count above is only an EXPECT, so the list may still be empty here and is
                // checked before its first element is read.
                const auto* body = bodies.empty() ? nullptr : Geom::Find<Geom::PreviewBody>(bodies[0]);
                EXPECT_NE(body, nullptr);
                if (body) {
                    EXPECT_EQ(body->Along(), path.segment(0));
                    EXPECT_NEAR(body->GetShape().rotation, c.rotation, 1e-12);
                    EXPECT_EQ(body->GetShape().style, 2);
                }
                return hostsim::Press::Cancel;
            },
            nullptr, &preselected);
    }
}

// Why the stock builder could make no preview body is shown; the dialog stays up.
TEST_F(SpaceReservationDialog, APreviewTheStockBuilderCannotMakeIsExplained) {
    std::set<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, SpaceReservationUI& ui) {
            // The failure is set up once the dialog is open and applies to the next call only. The
            // preview made at opening is thus left alone, and the one caused by the pick below
            // fails.
            host.failures().failNext("Routing::PathStockBuilder::CreatePreviewBodies", 640003);
            Picks(dialog).pick(path.segment(1));
            // The bodies shown for segment 0 before the pick must not linger once the new preview
            // has failed.
            EXPECT_TRUE(ui.ask_preview_bodies().empty());
            return hostsim::Press::Cancel;
        },
        nullptr, &preselected);
    EXPECT_EQ(Displayed(), std::vector<std::string>{"Invalid object"});
}

// Whatever was drawn over the model while the dialog was up is gone after Apply and OK, and after
// a commit that failed.
TEST_F(SpaceReservationDialog, ApplyAndOkEraseTheTemporaryDisplay) {
    // The three endings take different ways out: Apply is pressed inside the script and leaves the
    // dialog up, OK ends it normally, and a failed commit leaves the command by an exception.
    enum class Ending { Apply, Ok, FailedCommit };
    struct Case {
        const char* name;
        Ending ending;
    };
    const Case cases[] = {
        {"Apply", Ending::Apply},
        {"OK", Ending::Ok},
        {"a failed commit", Ending::FailedCommit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is not reset between the cases, so what Apply lays along segment 0 is still
        // there when the next case opens on it.
        std::set<tag_t> preselected{path.segment(0)};
        const Math::Point3 at{1, 2, 3};
        const Script script = [&](hostsim::Dialog& dialog, SpaceReservationUI&) {
            DSS_TEMP_display_text("drawn", &at, {0, -6}, 3, 0.125, 0);
            // Makes sure there is something to erase; otherwise the checks for an empty display
            // would hold without any erasing.
            EXPECT_FALSE(host.display().previews().empty());
            if (c.ending == Ending::Apply) {
                dialog.apply();
                EXPECT_TRUE(host.display().previews().empty()) << "while the dialog stays up";
                return hostsim::Press::Cancel;
            }
            // Set up just before OK is pressed, so that it meets the commit that OK starts.
            if (c.ending == Ending::FailedCommit)
                host.failures().failNext("Builder.Commit", 9);
            return hostsim::Press::Ok;
        };
        try {
            Run(script, nullptr, &preselected);
            // Runs only when no exception came, so it fails the test if the refused commit went
            // unnoticed. The catch below is its mirror and fails if Apply or OK throws.
            EXPECT_NE(c.ending, Ending::FailedCommit) << "a failed commit reported as success";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(c.ending, Ending::FailedCommit);
            EXPECT_EQ(e.Code(), 9);
        }
        // Placed after the try block so that it is checked on both ways out, the normal one and
        // the exception.
        EXPECT_TRUE(host.display().previews().empty());
    }
}
