// "Create Fabrication" as the host runs it: the preselection and the layout, the builder it
// starts, the part name, the status line, the pick filter, when OK and Apply are allowed, what
// Apply makes of the collection, and what a refused or raised fabrication leaves behind.
#include "RoutingUI_CreateFabrication.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "fixtures/NewPartName.hpp"
#include "fixtures/PickOffers.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::CreateFabrication;
using Value = Routing::RouteCharacteristicValue;

namespace {

// A failed lookup is recorded as a non-fatal failure that names the property, and the empty value
// is still returned. The caller's comparison therefore runs as well and fails beside it.
UString Property(UICOMP* block, const char* name) {
    UString value;
    EXPECT_TRUE(UI::FW::AskStringProperty(block, name, &value)) << name;
    return value;
}

// A path of three segments along X: a pipe with a tape over it on the first, a hose shown in no
// style on the second, a tube on the third. The application view gives fabrications a
// required text "DRAWING" and an optional integer "SPOOL".
class FabricationDialog : public ::testing::Test {
protected:
    // The host has to be declared first. The members below are initialised in declaration order,
    // and their initialisers already build the path and the stocks in this host's model.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    tag_t pipe = host.model().stock({path.segment(0)});
    // Pipe and tape both lie on segment 0, so that segment has two stocks and a test can tell
    // which of them stands for it. Apply is expected to take the pipe and leave the tape.
    tag_t tape =
        host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(12), Routing::StockKind::Overstock);
    tag_t hose = host.model().stock({path.segment(1)});
    tag_t tube = host.model().stock({path.segment(2)});

    // The hose is the one stock here that is given no style, which makes segment 1 the one
    // expected to be highlighted after Apply. Pipe and tube keep the style they were made with.
    FabricationDialog() {
        host.stock().setStyle(hose, Routing::NoStockStyle);
        SetDefaults();
    }
    // Kept apart from the constructor because a test that resets the host in mid-run has to
    // register the defaults again before it opens a dialog. The first list holds the optional
    // attributes, the second the required ones.
    void SetDefaults() {
        host.appView().setDefaults(hostsim::AppView::Kind::Fabrication,
                                   {{UString("SPOOL"), Value(UString(), 0)}},
                                   {{UString("DRAWING"), Value(UString(), 2)}});
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, CreateFabrication&)>;
    // Queues the script first and then starts the command, because the script has to be waiting
    // when the dialog opens. The queued lambda refers to the script by reference, so it may run
    // only while this call lasts. The script's return value is the button that ends the dialog,
    // and the result is what the command answered. Checks on the dialog's blocks belong inside the
    // script, checks on what remains come after Run.
    int Run(const Script& script, std::set<tag_t>* preselected = nullptr) {
        host.user().next(CreateFabrication::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<CreateFabrication&>(dialog.component()));
        });
        return host.framework().createCommand(CreateFabrication::kFullName, nullptr, preselected);
    }
    static hostsim::Dialog Picks(hostsim::Dialog& dialog) {
        return dialog.child("m_routeSelectionStock").child("m_routingObjects");
    }
    // Reads the collection from the routing builder and not from the selection block, so the tests
    // see the objects the command itself works on.
    static std::vector<tag_t> Collected(CreateFabrication& ui) {
        return ui.GetRoutingBuilder()->GetRouteSelectionStock();
    }
    // "Specify Name" pressed; the File New dialog answers the name (empty: the user gave none).
    void Name(hostsim::Dialog& dialog, const std::string& name) {
        // The answer has to be queued before the button is pressed, since the press opens the File
        // New dialog and needs it at once. An exception raised while the name is taken over comes
        // out of the press and so out of this helper.
        fixtures::AnswerNewPartName(host, name);
        dialog.child("m_choosePartFileButton").press();
    }
    static void Drawing(CreateFabrication& ui, const std::string& text) {
        // Index 0 is enough because the defaults hold a single required text. Without those
        // defaults there would be no element to type into.
        hostsim::Dialog(*ui.GetOptionalReqCharx()->GetRequiredStrings()[0]).typeText(text);
    }
    // A ready dialog: the objects picked, the part named, the drawing typed.
    void Ready(hostsim::Dialog& dialog, CreateFabrication& ui, const std::vector<tag_t>& picks,
               const std::string& name = "/spools/spool_0042.prt") {
        // The picks go through the dialog's filter, so this is fit only for objects the filter
        // accepts. A refused one is reported as a failure, but the script goes on.
        for (tag_t object : picks)
            EXPECT_TRUE(Picks(dialog).pick(object));
        Name(dialog, name);
        Drawing(ui, "D-1");
    }
    // The information dialogs shown, as "title: text".
    std::vector<std::string> Informed() {
        // Other kinds of message are passed over, so a test can compare the whole list and notice
        // a missing dialog as well as an extra one.
        std::vector<std::string> shown;
        for (const auto& message : host.messages().all()) {
            if (message.kind == "information")
                shown.push_back(message.title + ": " + message.shown);
        }
        return shown;
    }
};

} // namespace

TEST_F(FabricationDialog, OpensWithACopyOfThePreselectionAndItsLayout) {
    const tag_t body = host.model().stockBodies(tube).front();
    // A set hands its tags out in ascending order. The expected vectors below list the segment
    // before the body for that reason, not because of the order written here.
    std::set<tag_t> preselected{path.segment(0), body};
    Run(
        [&](hostsim::Dialog&, CreateFabrication& ui) {
            EXPECT_EQ(ui.ask_title().str(), "Create Fabrication");
            EXPECT_EQ(Property(ui.GetSelectedObjects(), "Title").str(), "Routing Objects");
            EXPECT_EQ(ui.GetSelectedObjects()->ask_members(),
                      std::vector<UICOMP*>{ui.GetRouteSelectionStock()});
            EXPECT_EQ(Property(ui.GetFabricationPartName(), "Title").str(), "Fabrication Part Name");
            EXPECT_EQ(ui.GetFabricationPartName()->ask_members(),
                      (std::vector<UICOMP*>{ui.GetFilenameLabel(), ui.GetChoosePartFileButton()}));
            EXPECT_EQ(ui.GetFilenameLabel()->ask_text().str(), "Not Specified");
            EXPECT_EQ(Property(ui.GetChoosePartFileButton(), "Title").str(), "Specify Name");
            EXPECT_EQ(Property(ui.GetChoosePartFileButton(), "Icon").str(), "create_new_parent");
            RoutingUI::RouteObjectCollector* collector = ui.GetRouteSelectionStock();
            EXPECT_EQ(Property(collector, "Title").str(), "Routing Object");
            EXPECT_EQ(Property(collector, "Selection Label").str(), "Select Routing Object");
            EXPECT_EQ(ui.GetRoutingBuilder()->GetRouteObjectCollector()->GetScope(), 1);
            RoutingUI::SelectionIntent* picks = collector->GetRoutingObjects();
            EXPECT_EQ(picks->GetMethod(), RoutingUI::RouteMethodStandard);
            // A missing handler counts as 0, which differs from the expected mask, so the check
            // fails instead of the test crashing on a null pointer.
            EXPECT_EQ(picks->GetHandler() ? picks->GetHandler()->GetRouteTypes() : 0,
                      Routing::RouteTypeSegments | Routing::RouteTypeStock | Routing::RouteTypeControlPoints);
            RoutingUI::OptionalRequiredCharx* attributes = ui.GetOptionalReqCharx();
            EXPECT_EQ(attributes->GetNumRequiredStrings(), 1);
            EXPECT_EQ(attributes->GetRequiredStrings(0)->ask_title().str(), "DRAWING");
            EXPECT_EQ(attributes->GetNumOptionalIntegers(), 1);
            EXPECT_EQ(attributes->GetOptionalInteger(0)->ask_title().str(), "SPOOL");
            EXPECT_EQ(ui.ask_num_dialog_items(), 3);
            EXPECT_EQ(Collected(ui), (std::vector<tag_t>{path.segment(0), body}));
            // The stored name is empty although the label already reads "Not Specified". The label
            // is only a display, and the two have to be checked separately.
            EXPECT_EQ(ui.GetFilename(), UString());
            EXPECT_FALSE(ui.okay()) << "no name yet";
            return hostsim::Press::Cancel;
        },
        &preselected);
    EXPECT_TRUE(preselected.empty()) << "the host's set is emptied once copied";
    // The journal outlives the dialog, so the call made at opening can still be examined after
    // Cancel. The size is asserted first because the lines below index the first entry.
    const auto created = host.journal().calls("Routing.RouteManager", "CreateFabricationBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[0]).value, CONTEXT_ask_work_part());
    EXPECT_EQ(std::get<std::vector<tag_t>>(created[0].args[2]), (std::vector<tag_t>{path.segment(0), body}))
        << "in ascending tag order";
    // The builder was made when the dialog opened, but Cancel must not lead to a fabrication or a
    // component.
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateFabrication"), 0u);
    EXPECT_TRUE(host.fabrications().components().empty());
}

TEST_F(FabricationDialog, ABuilderNotMadeIsRaisedAndLeavesNothing) {
    for (const fixtures::BuilderNotMade& c :
         fixtures::BuilderNotMadeCases("Routing.RouteManager.CreateFabricationBuilder")) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh host, so one scripted failure cannot reach the next. The
        // case then makes its own path, because the fixture's tags belong to the model as it was
        // before the reset.
        hostsim::Host::reset();
        std::set<tag_t> preselected{host.model().linearPath({{0, 0, 0}, {5, 0, 0}}).segment(0)};
        // The failure is armed after the reset and before the opening, so that it meets the
        // builder call this case is about.
        c.script(host.failures());
        // The copied set goes with the dialog.
        fixtures::ExpectOpeningRaises(
            host, CreateFabrication::kFullName, &preselected,
            {"RoutingUI_CreateFabrication", 91, c.code, "Create Fabrication Builder failed"});
    }
}

TEST_F(FabricationDialog, OkayWaitsForObjectsANameAndTheRequiredTexts) {
    struct Case {
        const char* name;
        bool pick, named, drawing;
        const char* partName;
        bool okay;
    };
    // The first row gives all three inputs, and the next three rows each take one away. With
    // nothing collected, for example, the name and the drawing are still given and okay() must be
    // false, which shows that no input makes up for another.
    const Case cases[] = {
        {"everything given", true, true, true, "/spools/spool_0042.prt", true},
        {"nothing collected", false, true, true, "/spools/spool_0042.prt", false},
        {"no name", true, false, true, "", false},
        {"required text empty", true, true, false, "/spools/spool_0042.prt", false},
        // The label then reads "Not Specified" as it did before a name was chosen; the name is
        // what counts.
        {"a part named Not Specified", true, true, true, "/spools/not specified.prt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog& dialog, CreateFabrication& ui) {
            if (c.pick) {
                EXPECT_TRUE(Picks(dialog).pick(path.segment(2)));
            }
            // Without this step the name stays empty as at opening, so the empty partName of the
            // "no name" row is not used.
            if (c.named)
                Name(dialog, c.partName);
            if (c.drawing)
                Drawing(ui, "D-1");
            EXPECT_EQ(ui.okay(), c.okay);
            // Cancel makes nothing, so the rows leave no fabrication behind and the count of one
            // after the last run belongs to that run alone.
            return hostsim::Press::Cancel;
        });
    }
    // The part named like the label's placeholder is made.
    const int answer = Run([&](hostsim::Dialog& dialog, CreateFabrication& ui) {
        Ready(dialog, ui, {path.segment(2)}, "/spools/Not Specified.prt");
        // The directory and the extension are dropped for the label, so "/spools/Not
        // Specified.prt" gives the same text as the placeholder. A rule based on the label would
        // block OK here.
        EXPECT_EQ(ui.GetFilenameLabel()->ask_text().str(), "Not Specified");
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    ASSERT_EQ(host.fabrications().components().size(), 1u);
    EXPECT_EQ(host.fabrications().of(host.fabrications().components()[0])->name, "/spools/Not Specified.prt");
}

TEST_F(FabricationDialog, SpecifyNameStoresTheFullNameAndShowsTheSimpleOne) {
    Run([&](hostsim::Dialog& dialog, CreateFabrication& ui) {
        fixtures::AnswerNewPartName(host, "/spools/spool_0042.prt", "Fabrication Part Name", {6, 4});
        dialog.child("m_choosePartFileButton").press();
        EXPECT_EQ(ui.GetFilename(), UString("/spools/spool_0042.prt"));
        EXPECT_EQ(ui.GetFilenameLabel()->ask_text().str(), "spool_0042");

        // No name given, and a simple name the host refuses: name and label stay.
        Name(dialog, "");
        // Armed only after the press with the empty name, so that it strikes the press for
        // "/spools/other.prt". It is used up there, and the later refusal with a text has to be
        // scripted separately.
        host.failures().failNext("CFI_get_simple_name", 9);
        EXPECT_THROW(Name(dialog, "/spools/other.prt"), Error::Exception);
        // The stored name and the label have to change together. If the full name were stored
        // before the simple name was obtained, it would read "/spools/other.prt" here while the
        // label still read "spool_0042".
        EXPECT_EQ(ui.GetFilename(), UString("/spools/spool_0042.prt"));
        EXPECT_EQ(ui.GetFilenameLabel()->ask_text().str(), "spool_0042");
        // A refusal that hands back a text all the same: the text is freed, nothing changes.
        const std::size_t held = host.memory().outstanding();
        host.partFiles().failSimpleNameWithText(10, "half an answer");
        try {
            Name(dialog, "/spools/third.prt");
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), 10);
            EXPECT_EQ(e.Stem(), "RoutingUI_CreateFabrication");
            EXPECT_EQ(e.Message(), "CFI_get_simple_name failed");
        }
        EXPECT_EQ(host.memory().outstanding(), held);
        EXPECT_EQ(ui.GetFilename(), UString("/spools/spool_0042.prt"));
        EXPECT_EQ(ui.GetFilenameLabel()->ask_text().str(), "spool_0042");
        return hostsim::Press::Cancel;
    });
    // Counted after the dialog has closed. Three of the four presses were answered with a path,
    // and two of those ended in an exception, so a builder destroyed only on success would leave
    // the count too low.
    EXPECT_EQ(host.journal().count("Builder", "Destroy"), 3u) << "each name builder went";
}

TEST_F(FabricationDialog, PicksOfOverstockAreRefusedAndTheCountIsShown) {
    // Segment 0 is accepted although the tape lies over its pipe. What counts is whether the
    // candidate itself is overstock or a body of it, not what else lies on the segment.
    const std::vector<fixtures::Offered> offers = {
        {"segment under overstock", path.segment(0), true},
        {"stock body", host.model().stockBodies(pipe).front(), true},
        {"control point", path.controlPoint(1), true},
        {"overstock body", host.model().stockBodies(tape).front(), false},
        {"overstock itself", tape, false},
    };
    // What the framework asks the dialog after others have judged the candidate (earlier), for
    // the collector's picks or another block's.
    struct Asked {
        const char* name;
        bool collectorsPick;
        tag_t candidate;
        bool earlier, accepted;
    };
    // The rows fix how the dialog's verdict combines with the earlier one. For the collector a
    // refused segment is turned into an accepted one, while a refused stock body stays refused.
    // For another block the earlier verdict stands both ways, even true for an overstock body.
    const Asked asked[] = {
        {"segment refused before", true, path.segment(1), false, true},
        {"stock body refused before", true, host.model().stockBodies(pipe).front(), false, false},
        {"overstock body for another block", false, host.model().stockBodies(tape).front(), true, true},
        {"segment refused before by another block", false, path.segment(1), false, false},
    };
    Run([&](hostsim::Dialog& dialog, CreateFabrication& ui) {
        fixtures::ExpectOffers(Picks(dialog), offers);
        for (const Asked& c : asked) {
            SCOPED_TRACE(c.name);
            UICOMP* requester = c.collectorsPick
                                    ? static_cast<UICOMP*>(ui.GetRouteSelectionStock()->GetRoutingObjects())
                                    : ui.GetOptionalReqCharx();
            // The verdict is passed in and out: it carries the earlier judgement into the filter
            // and holds the final one afterwards. It needs a fresh variable for each row.
            bool verdict = c.earlier;
            ui.filter(requester, c.candidate, &verdict);
            EXPECT_EQ(verdict, c.accepted);
        }
        EXPECT_TRUE(Picks(dialog).pick(path.segment(1)));
        EXPECT_TRUE(Picks(dialog).pick(path.controlPoint(3)));
        // The last status line must count both picks, so the objects offered before them must not
        // have stayed in the collection. The leading blank is part of the text.
        EXPECT_EQ(host.messages().status().back(), " 2 objects selected");
        return hostsim::Press::Cancel;
    });
}

TEST_F(FabricationDialog, ApplyMakesTheFabricationOfTheSegmentsStocksAndEmptiesTheCollection) {
    const tag_t body = host.model().stockBodies(tube).front();
    // The preselection passes no pick filter: the tape and its body come into the collection.
    std::set<tag_t> preselected{tape, host.model().stockBodies(tape).front()};
    // Starts at -1 because Apply is expected to answer 0 or 1 in these tests, so a script that did
    // not get as far as Apply cannot pass for either.
    int answer = -1;
    Run(
        [&](hostsim::Dialog& dialog, CreateFabrication& ui) {
            EXPECT_EQ(Collected(ui).size(), 2u);
            Ready(dialog, ui, {path.segment(0), path.segment(1), body, path.controlPoint(3)});
            hostsim::Dialog(*ui.GetOptionalReqCharx()->GetOptionalIntegers()[0]).type(7);
            // Clears away what the opening and the picks recorded. The counts after the run then
            // cover Apply and the closing of the dialog only.
            host.journal().clear();
            answer = dialog.apply();
            EXPECT_TRUE(Collected(ui).empty()) << "a second fabrication needs a new collection";
            EXPECT_FALSE(ui.okay());
            // The highlight has to be checked while the dialog is open, because closing it takes
            // the highlight away. Segment 1 carries the hose, which has no style, and segment 0
            // the pipe, which has one.
            EXPECT_TRUE(host.display().highlighted(path.segment(1)))
                << "its stock is shown in no solid style";
            EXPECT_FALSE(host.display().highlighted(path.segment(0)));
            return hostsim::Press::Cancel;
        },
        &preselected);
    EXPECT_EQ(answer, 0);
    const auto calls = host.journal().calls("Routing.RouteManager", "CreateFabrication");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(calls[0].args[0]).value, CONTEXT_ask_work_part());
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "/spools/spool_0042.prt");
    // Traced through: segment 0 becomes the pipe, segment 1 the hose, while the tube's body and
    // the control point are passed on as they were picked. The two preselected tape objects came
    // first in the collection and must be gone.
    EXPECT_EQ(std::get<std::vector<tag_t>>(calls[0].args[3]),
              (std::vector<tag_t>{pipe, hose, body, path.controlPoint(3)}))
        << "segments became their stocks, the tape and its preselected body are left out";
    // Two characteristic lists are made for one Apply, and both have to be released. The pair of
    // counts catches a list that is leaked as well as one released twice.
    EXPECT_EQ(host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList"), 2u);
    EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"), 2u);

    ASSERT_EQ(host.fabrications().components().size(), 1u);
    const tag_t component = host.fabrications().components()[0];
    const Routing::Fabrication* made = host.fabrications().of(component);
    // The manager was handed the tube's body, but the fabrication holds the tube itself. The
    // control point is kept in a list of its own and not among the stocks.
    EXPECT_EQ(made->stocks, (std::vector<tag_t>{pipe, hose, tube}));
    EXPECT_EQ(made->controlPoints, std::vector<tag_t>{path.controlPoint(3)});
    EXPECT_EQ(host.fabrications().holding(tape), NULL_TAG);
    // The typed values have to arrive on the new component with their types: "D-1" as a text and 7
    // as an integer, in place of the default 0.
    EXPECT_EQ(Routing::AskObjectCharacteristics(component),
              (Routing::CharxMap{{UString("DRAWING"), Value(UString("D-1"))}, {UString("SPOOL"), Value(7)}}));
    ASSERT_EQ(host.undoMarks().size(), 1u);
    EXPECT_EQ(host.undoMarks()[0].visibility, 1);
    EXPECT_EQ(host.undoMarks()[0].name, "");
    EXPECT_TRUE(host.undoMarks()[0].deleted) << "the changes stay, the mark goes";
    EXPECT_FALSE(host.display().highlighted(path.segment(1))) << "the highlight went with the dialog";
}

TEST_F(FabricationDialog, ASegmentIsHighlightedOnlyWhenItsStockIsShownInNoStyle) {
    struct Case {
        const char* name;
        int style;
        bool highlighted;
    };
    const Case cases[] = {
        {"Centerline", 0, false},
        {"Simple Solid", 1, false},
        {"Detailed Solid", 2, false},
        {"no style", Routing::NoStockStyle, true},
    };
    // Five points give four segments, one for each case. A further case needs a further point, or
    // the loop below asks for a segment that does not exist.
    const hostsim::Path styled =
        host.model().linearPath({{0, 10, 0}, {10, 10, 0}, {20, 10, 0}, {30, 10, 0}, {40, 10, 0}});
    std::vector<tag_t> segments, stocks;
    // Case, segment and stock share one index. The check after Apply relies on this to match a
    // highlight with the style that caused it.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        segments.push_back(styled.segment(static_cast<int>(i)));
        stocks.push_back(host.model().stock({segments.back()}));
        host.stock().setStyle(stocks.back(), cases[i].style);
    }
    int answer = -1;
    Run([&](hostsim::Dialog& dialog, CreateFabrication& ui) {
        Ready(dialog, ui, segments);
        answer = dialog.apply();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(host.display().highlighted(segments[i]), cases[i].highlighted);
        }
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(host.fabrications().components().size(), 1u);
    // The stocks are compared as a whole vector, so they must also come in the order in which
    // their segments were picked.
    EXPECT_EQ(host.fabrications().of(host.fabrications().components()[0])->stocks, stocks)
        << "every stock is kept, styled or not";
}

TEST_F(FabricationDialog, AFailedFabricationLeavesNoTraceAndEmptiesTheCollection) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&)> script;
        const char* shown;
        // The error acknowledged once the model was rolled back: "" when the host refused
        // rather than raised.
        std::string acknowledged;
    };
    const Case cases[] = {
        // The second stock is the earlier fabrication's: the host has made the part and taken
        // the first stock in when it raises. Failing part-way, it has made the part and its
        // component.
        {"raised part-way", [](hostsim::Host&) {}, "The stock belongs to another fabrication",
         "acknowledged error 1525504 at RoutingUI_CreateFabrication:184: Stock "},
        {"refused",
         [](hostsim::Host& h) {
             // A refusal is a returned error code, not an exception, so the message is shown but
             // no acknowledged error is expected in the log.
             h.failures().failNext("Routing.RouteManager.CreateFabrication",
                                   ROUTE_ERR_FABRICATION_PART_EXISTS);
         },
         "A part of that name exists already", ""},
        {"refused part-way", [](hostsim::Host& h) { h.fabrications().failPartWay([] { return 1525001; }); },
         "Routing error", ""},
        {"raised with a code the catalogue does not know",
         [](hostsim::Host& h) {
             // Here the code is raised, not returned. The user sees only the number, while the log
             // keeps the text "lost" beside it.
             h.failures().raiseNext("Routing.RouteManager.CreateFabrication", 4711, "lost");
         },
         "Unknown error 4711", "acknowledged error 4711 at RoutingUI_CreateFabrication:184: lost"},
        {"a standard exception part-way",
         [](hostsim::Host& h) {
             // An exception from outside the host's own error class is reported as error 4. Its
             // text goes to the log and not to the user, who reads "Unknown error 4". The next
             // case expects the same code for a thrown int, which has no text to log.
             h.fabrications().failPartWay([]() -> int { throw std::length_error("spool table full"); });
         },
         "Unknown error 4", "acknowledged error 4 at RoutingUI_CreateFabrication:184: spool table full"},
        {"something that is no exception part-way",
         [](hostsim::Host& h) { h.fabrications().failPartWay([]() -> int { throw 7; }); }, "Unknown error 4",
         "acknowledged error 4 at RoutingUI_CreateFabrication:184: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below expect exactly one message, one undo mark and two releases per case,
        // which holds only if nothing is left over from the case before.
        hostsim::Host::reset();
        SetDefaults();
        hostsim::Path fresh = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        const tag_t first = host.model().stock({fresh.segment(0)});
        const tag_t second = host.model().stock({fresh.segment(1)});
        tag_t earlier = NULL_TAG;
        // Made directly through the manager, without a dialog, so it adds no undo mark and no
        // characteristic list to the counts below. It is asserted because every case later checks
        // that this fabrication still holds the second stock.
        ASSERT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                      ->CreateFabrication(CONTEXT_ask_work_part(), "/spools/earlier.prt", 1, &second, nullptr,
                                          nullptr, &earlier),
                  0);
        // This has to follow the earlier fabrication. A failure armed for the next
        // CreateFabrication call would otherwise strike that one and not the Apply under test.
        c.script(host);
        int answer = -1;
        Run([&](hostsim::Dialog& dialog, CreateFabrication& ui) {
            Ready(dialog, ui, {fresh.segment(0), fresh.segment(1)});
            // Taken after the dialog has been filled in and directly before Apply, so that a
            // difference can come only from Apply. An empty difference means that a part and a
            // component made half-way were rolled back too.
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            answer = dialog.apply();
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            EXPECT_TRUE(Collected(ui).empty()) << "spent, made or not";
            EXPECT_FALSE(ui.okay());
            return hostsim::Press::Cancel;
        });
        // A failure of the manager, returned or raised, ends as the answer 1 and one information
        // dialog. It does not leave Apply as an exception, unlike a failed stock query.
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(Informed(), std::vector<std::string>{std::string("Create Fabrication: ") + c.shown});
        // The first stock must be free again even where the host had already taken it in, and the
        // second must still belong to the earlier fabrication. A rollback that reached too far
        // would break the second check.
        EXPECT_EQ(host.fabrications().holding(first), NULL_TAG);
        EXPECT_EQ(host.fabrications().holding(second), earlier);
        ASSERT_EQ(host.undoMarks().size(), 1u);
        EXPECT_TRUE(host.undoMarks()[0].deleted);
        // Both characteristic lists have to be released on the failing paths as well, including
        // those where an exception cuts the work short.
        EXPECT_EQ(host.journal().count("Routing.CharacteristicList", "Release"), 2u);
        std::vector<std::string> acknowledged;
        for (const std::string& line : host.messages().log()) {
            if (line.rfind("acknowledged error", 0) == 0)
                acknowledged.push_back(line);
        }
        if (c.acknowledged.empty()) {
            EXPECT_TRUE(acknowledged.empty());
        } else {
            ASSERT_EQ(acknowledged.size(), 1u);
            // Only the beginning of the line is compared. The first case, for example, ends its
            // expectation at "Stock ", and whatever the message goes on to say is left open.
            EXPECT_EQ(acknowledged[0].rfind(c.acknowledged, 0), 0u) << acknowledged[0];
        }
    }
}

TEST_F(FabricationDialog, AnEmptyRequiredTextIsToldAndNothingIsMade) {
    int answer = -1;
    Run([&](hostsim::Dialog& dialog, CreateFabrication& ui) {
        EXPECT_TRUE(Picks(dialog).pick(path.segment(2)));
        Name(dialog, "/spools/spool_0042.prt");
        host.journal().clear();
        // The method is called directly because okay() is false while the required text is empty.
        // This reaches the check Apply makes for itself.
        answer = ui.on_apply();
        // Segment 2 was picked, yet the tube is collected, so the segments are exchanged for their
        // stocks before the texts are checked. Unlike after a failed fabrication the collection is
        // not emptied, and the user can type the text and apply again.
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{tube}) << "the segment stands for its stock, kept";
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(Informed(),
              std::vector<std::string>{"Create Fabrication: Required attributes can not be empty. "
                                       "Please enter required attributes"});
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateFabrication"), 0u);
    EXPECT_EQ(host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList"), 0u);
    // A deleted mark would still be listed, as the other tests show, so an empty list means that
    // no mark was set at all. The check of the texts has to come before the mark and before the
    // characteristic lists.
    EXPECT_TRUE(host.undoMarks().empty());
}

TEST_F(FabricationDialog, AFailedStockQueryAtApplyChangesNothing) {
    Run([&](hostsim::Dialog& dialog, CreateFabrication& ui) {
        Ready(dialog, ui, {path.segment(0), path.segment(2)});
        // The query for a segment's stocks is made to fail during Apply. It is armed after the
        // picks so that it does not disturb them.
        host.failures().failNext("ROUTE_ask_segment_all_stocks", 12);
        try {
            // This failure leaves Apply as an exception, so the code after the call must not be
            // reached. Without the explicit failure there, a silent return would pass the test.
            dialog.apply();
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), 12);
            EXPECT_EQ(e.Stem(), "RoutingUI_CreateFabrication");
        }
        // Both segments must still be in the collection as they were picked. Had they been
        // exchanged one by one in place, a query failing midway would leave a mixture of stocks
        // and segments.
        EXPECT_EQ(Collected(ui), (std::vector<tag_t>{path.segment(0), path.segment(2)}));
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateFabrication"), 0u);
    EXPECT_TRUE(host.fabrications().components().empty());
}
