// Place Part started as the drop handling starts it: its refusals at init, what it places at OK
// and Apply and writes back into the request, the drop location an Apply uses up, the messages of
// the default overstock, flexible components, and a placement the host refuses.
#include "PlacePartFixture.hpp"

#include "RoutingUI_PlacePartFactory.hpp"
#include "RoutingUI_PlacePartOptions.hpp"
#include "RoutingUI_PlacementSolutions.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "part/AssemblyState.hpp"
#include "part/PartContents.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/StockState.hpp"
#include "ui/blocks/ListBox.hpp"

#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using namespace placepart;
using namespace Velt;

namespace {

struct PlacePart : PlacePartFixture {
    std::size_t listsMade() {
        return host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList");
    }
    std::size_t listsReleased() { return host.journal().count("Routing.CharacteristicList", "Release"); }
    // The component name of every placement the builder was asked for, in order.
    std::vector<std::string> placedUnder() {
        std::vector<std::string> names;
        for (const auto& call : host.journal().calls("Routing.PlacePartBuilder", "Place"))
            names.push_back(std::get<std::string>(call.args.at(1)));
        return names;
    }
};

TEST_F(PlacePart, InitRefusesWhatCannotDefineAPartAndLeavesNothing) {
    struct Case {
        const char* name;
        bool withRequest;
        bool emptyCharx;
        bool productTemplate;
        std::function<void(hostsim::Host&)> script;
        int code; // 0: the dialog opens
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"no request", false, false, false, nullptr, 1525271, 149, "Missing Drag Data!"},
        {"a part without characteristics", true, true, false, nullptr, 1525271, 171,
         "Missing Part Defining Data!"},
        {"a product template without characteristics", true, true, true, nullptr, 0, 0, ""},
        {"the builder refused", true, false, false,
         [](hostsim::Host& h) { h.failures().failNext("Routing.RouteManager.CreatePlacePartBuilder", 77); },
         77, 175, "Create PlacePartBuilder failed"},
        {"the item's characteristics refused", true, false, false,
         [](hostsim::Host& h) { h.failures().failNext("Routing.CharacteristicList.SetStringValue", 78); }, 78,
         -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.reset();
        hostsim::LibraryPartFile flange;
        flange.partName = "FLANGE_50";
        flange.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}};
        host.placeParts().addPartFile(flange);
        Routing::ReuseDragDrop drop;
        drop.SetPartCharacteristics(c.emptyCharx ? CharxMap{}
                                                 : CharxMap{{"PART_NAME", Value(UString("FLANGE_50"))}});
        if (c.productTemplate)
            drop.SetProductTemplateOperation(NULL_TAG, NULL_TAG);
        if (c.script)
            c.script(host);
        std::optional<std::string> label;
        if (c.code == 0)
            host.user().next(kPlacePart, [&](Dialog& dlg) {
                label = dlg.child("m_partsLabel").component().ask_title().str();
                EXPECT_FALSE(dlg.okay()) << "nothing is loaded";
                return Press::Cancel;
            });
        try {
            EXPECT_EQ(host.framework().createCommand(kPlacePart, c.withRequest ? &drop : nullptr), -3);
            EXPECT_EQ(c.code, 0) << "no error";
            EXPECT_EQ(label, std::optional<std::string>("WTX Template"));
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), c.code);
            if (c.line >= 0) {
                EXPECT_EQ(e.Stem(), "RoutingUI_PlacePart");
                EXPECT_EQ(e.Line(), c.line);
                EXPECT_EQ(e.Message(), c.message);
            }
            EXPECT_FALSE(label) << "the dialog never came up";
        }
        EXPECT_EQ(listsReleased(), listsMade()) << "every characteristic list is released";
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

TEST_F(PlacePart, OkPlacesThePartAtTheDropAndTheRequestCollectsTheOccurrence) {
    EXPECT_EQ(placeWithOk(), UIFW_ACCEPTED);
    ASSERT_EQ(request().GetPlacedOccs().size(), 1u);
    const tag_t placed = *request().GetPlacedOccs().begin();
    const host::PlacedComponent* how = host.placeParts().placed(placed);
    ASSERT_NE(how, nullptr);
    EXPECT_EQ(calls("Place"), 1u);
    EXPECT_EQ(listsReleased(), listsMade());
    EXPECT_EQ(host.memory().outstanding(), 0u);
    // The Attributes block is set up from the item's kind, asked before its characteristics.
    std::vector<std::string> asked;
    for (const auto& call : host.journal().calls("Routing.PlacePartBuilder"))
        if (call.operation == "AskCharacteristicKind" || call.operation == "AskItemCharacteristics")
            asked.push_back(call.operation);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0], "AskCharacteristicKind");
    EXPECT_EQ(asked[1], "AskItemCharacteristics");
}

// The drop location an Apply used is not used again by a Place Part started while the dialog is
// still up; once the dialog is gone (OK, or Cancel after the Apply) the next drop is placed where
// it was dropped.
TEST_F(PlacePart, TheDropLocationOfAnApplyIsUsedUpOnlyWhileTheDialogIsUp) {
    struct Case {
        const char* name;
        Press endFirst;
    };
    for (const Case& c : {Case{"apply then OK", Press::Ok}, Case{"apply then cancel", Press::Cancel}}) {
        SCOPED_TRACE(c.name);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        Routing::ReuseDragDrop nested;
        nested.SetPartCharacteristics({{"PART_NAME", Value(UString("FLANGE_50"))}});
        nested.SetDropData({100, 0, 0}, path.controlPoint(1));
        std::optional<bool> nestedNeedsLocation;
        tag_t nestedObject = 1;
        run([&](Dialog& dlg) {
            EXPECT_EQ(dlg.apply(), 0);
            EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
            host.user().next(kPlacePart, [&](Dialog& second) {
                nestedNeedsLocation = std::get<bool>(second.get("m_needPlacementLocation"));
                nestedObject = builder()->PlacementObject();
                EXPECT_FALSE(second.okay()) << "it waits for a location";
                return Press::Cancel;
            });
            EXPECT_EQ(host.framework().createCommand(kPlacePart, &nested), -3);
            return c.endFirst == Press::Ok && dlg.okay() ? Press::Ok : Press::Cancel;
        });
        EXPECT_EQ(nestedNeedsLocation, std::optional<bool>(true));
        EXPECT_EQ(nestedObject, NULL_TAG) << "the nested dialog starts without the drop object";

        Routing::ReuseDragDrop next;
        next.SetPartCharacteristics({{"PART_NAME", Value(UString("FLANGE_50"))}});
        next.SetDropData({100, 0, 0}, path.controlPoint(1));
        std::optional<bool> needsLocation;
        tag_t object = NULL_TAG;
        host.user().next(kPlacePart, [&](Dialog& dlg) {
            needsLocation = std::get<bool>(dlg.get("m_needPlacementLocation"));
            object = builder()->PlacementObject();
            return Press::Cancel;
        });
        host.framework().createCommand(kPlacePart, &next);
        EXPECT_EQ(needsLocation, std::optional<bool>(false));
        EXPECT_EQ(object, path.controlPoint(1)) << "the next drop is placed where it was dropped";
    }
}

// After an Apply the dialog stays up ready to place again: OK places the part a second time,
// Cancel leaves exactly the first placement. Once the dialog that applied is gone, with no other
// Place Part started meanwhile to take the drop location's turn, the next drop is placed where
// it was dropped.
TEST_F(PlacePart, AfterApplyTheDialogPlacesAgainAtOkAndTheNextDropIsPlacedWhereItWasDropped) {
    struct Case {
        const char* name;
        Press end;
        std::size_t placements;
    };
    for (const Case& c : {Case{"apply then OK", Press::Ok, 2}, Case{"apply then cancel", Press::Cancel, 1}}) {
        SCOPED_TRACE(c.name);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        tag_t part = NULL_TAG;
        std::set<tag_t> applied, standing;
        const std::size_t placesBefore = calls("Place");
        run([&](Dialog& dlg) {
            part = builder()->GetLoadedPart();
            standing = componentsOf(part);
            EXPECT_EQ(dlg.apply(), 0);
            EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
            applied = {request().GetPlacedOccs().begin(), request().GetPlacedOccs().end()};
            EXPECT_TRUE(dlg.okay()) << "the part is ready to be placed again";
            return c.end;
        });
        EXPECT_EQ(calls("Place") - placesBefore, c.placements);
        ASSERT_EQ(request().GetPlacedOccs().size(), c.placements);
        const std::set<tag_t> placed(request().GetPlacedOccs().begin(), request().GetPlacedOccs().end());
        for (tag_t occ : applied)
            EXPECT_TRUE(placed.count(occ)) << "the first placement stays";
        std::set<tag_t> expected = standing;
        expected.insert(placed.begin(), placed.end());
        EXPECT_EQ(componentsOf(part), expected) << "nothing but what was placed is left";

        dropOn("FLANGE_50", path.controlPoint(1), {100, 0, 0});
        std::optional<bool> needsLocation;
        tag_t object = NULL_TAG;
        run([&](Dialog& dlg) {
            needsLocation = std::get<bool>(dlg.get("m_needPlacementLocation"));
            object = builder()->PlacementObject();
            return Press::Cancel;
        });
        EXPECT_EQ(needsLocation, std::optional<bool>(false));
        EXPECT_EQ(object, path.controlPoint(1)) << "the next drop is placed where it was dropped";
    }
}

// A dialog that applied and is then ended by the session without OK or Cancel (the user's
// session breaks off) leaves the drop location free for the next drop all the same.
TEST_F(PlacePart, ADialogEndedWithoutOkOrCancelAfterApplyLeavesTheNextDropWhereItWasDropped) {
    EXPECT_THROW(run([&](Dialog& dlg) -> Press {
                     EXPECT_EQ(dlg.apply(), 0);
                     throw std::runtime_error("the session broke off");
                 }),
                 std::runtime_error);
    EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
    dropOn("FLANGE_50", path.controlPoint(1), {100, 0, 0});
    std::optional<bool> needsLocation;
    run([&](Dialog& dlg) {
        needsLocation = std::get<bool>(dlg.get("m_needPlacementLocation"));
        EXPECT_EQ(builder()->PlacementObject(), path.controlPoint(1));
        return Press::Cancel;
    });
    EXPECT_EQ(needsLocation, std::optional<bool>(false));
}

// A builder query the host refuses while the framework asks the dialog something (whether OK
// may be pressed, whether a pick is taken, what a change of the options means) is told with the
// host's code, and the dialog answers the safe way: OK refused, the pick refused, nothing done.
TEST_F(PlacePart, ABuilderQueryRefusedWhileTheFrameworkAsksIsToldAndAnsweredTheSafeWay) {
    enum class Asked { Okay, Filter, Update };
    struct Case {
        const char* name;
        Asked asked;
        bool raised;
    };
    const Case cases[] = {
        {"okay, refused", Asked::Okay, false},     {"okay, raised", Asked::Okay, true},
        {"filter, refused", Asked::Filter, false}, {"filter, raised", Asked::Filter, true},
        {"update, refused", Asked::Update, false}, {"update, raised", Asked::Update, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        run([&](Dialog& dlg) {
            // The framework's first pick brings up the view picks are made in, which is not the
            // dialog's doing: a pick of the part being placed (refused) does that beforehand.
            if (c.asked == Asked::Filter) {
                EXPECT_FALSE(dlg.child("m_placementLocation")
                                 .pick(OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance())));
            }
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            const std::size_t messages = host.messages().all().size();
            const std::size_t positionings = host.placeParts().positioningCalls().size();
            const int code = c.raised ? 79 : 77;
            if (c.raised)
                host.failures().raiseNext("Routing.PlacePartBuilder.AskLoadedPart", code, "busy");
            else
                host.failures().failNext("Routing.PlacePartBuilder.AskLoadedPart", code);
            switch (c.asked) {
            case Asked::Okay:
                EXPECT_FALSE(dlg.okay());
                break;
            case Asked::Filter:
                EXPECT_FALSE(dlg.child("m_placementLocation").pick(path.controlPoint(1), {100, 0, 0}));
                EXPECT_EQ(builder()->PlacementObject(), path.controlPoint(2));
                break;
            case Asked::Update:
                // The absolute placement would open the host's dialog: it is not reached.
                dlg.child("m_placePartOptions").child("m_alternatePlacement").choose(3);
                EXPECT_EQ(host.placeParts().positioningCalls().size(), positionings);
                break;
            }
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            const auto& all = host.messages().all();
            EXPECT_EQ(all.size(), messages + 1);
            if (all.size() == messages + 1) {
                EXPECT_EQ(all.back().code, code);
                EXPECT_EQ(all.back().shown, c.asked == Asked::Update
                                                ? "Updating the placement failed."
                                                : "Asking the place-part builder failed.");
                EXPECT_TRUE(all.back().flag);
            }
            EXPECT_TRUE(dlg.okay()) << "the builder answers again";
            return Press::Cancel;
        });
        EXPECT_TRUE(request().GetPlacedOccs().empty());
    }
}

// What the dialog shows of the loaded part: its name in the label, one "name: value" line per
// characteristic in the map's order, the component name (the request's override when it has
// one) and the request's attribute values in the Attributes block; OK places the part under the
// name shown, with those attributes. A request without a drop location loads the part again at
// the pick: the request's name and attributes stay.
TEST_F(PlacePart, TheLoadedPartIsShownWithItsCharacteristicsAndTheRequestsOverridesArePlaced) {
    host.appView().setDefaults(hostsim::AppView::Kind::Part, {{"NOTE", Value(UString(), 2)}},
                               {{"TAG", Value(UString(), 2)}});
    struct Case {
        const char* name;
        const char* nameOverride;
        CharxMap attributes;
        const char* component;
        bool pending;
        bool pickedLater = false; // no drop location: the user picks it in the dialog
    };
    const CharxMap attributes{{"TAG", Value(UString("T-1"))}, {"NOTE", Value(UString("hot"))}};
    const Case cases[] = {
        {"the library's name, the attributes left empty", "", {}, "Elbow 90", true},
        {"the request's name and attributes", "E-7", attributes, "E-7", false},
        {"the request's name and attributes, the location picked after the start", "E-7", attributes, "E-7",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("ELBOW_90", path.controlPoint(3), {200, 100, 0}, 5);
        if (c.pickedLater) {
            request().SetDropData({}, NULL_TAG);
            request().SetNeedsPlacementLocation(true);
        }
        request().SetPartNameOverride(UString(c.nameOverride));
        request().SetOptionalRequiredOverride(c.attributes);
        const std::size_t placementsBefore = placedUnder().size();
        run([&](Dialog& dlg) {
            if (c.pickedLater) {
                EXPECT_FALSE(dlg.okay()) << "it waits for a location";
                EXPECT_TRUE(dlg.child("m_placementLocation").pick(path.controlPoint(3), {200, 100, 0}));
                EXPECT_EQ(builder()->PlacementObject(), path.controlPoint(3));
            }
            EXPECT_EQ(dlg.child("m_partsLabel").component().ask_title().str(), "Elbow 90");
            std::vector<std::string> lines;
            for (const UString& line :
                 static_cast<UICOMP_list_box&>(dlg.child("m_allCharx").component()).GetListItems())
                lines.push_back(line.str());
            EXPECT_EQ(lines, (std::vector<std::string>{"NPS: 2", "PART_NAME: ELBOW_90", "PLibPartType: 5"}));
            auto& options =
                static_cast<RoutingUI::PlacePartOptions&>(dlg.child("m_placePartOptions").component());
            EXPECT_EQ(options.GetPartName().str(), c.component);
            EXPECT_EQ(dlg.okay(), !c.pending) << "a required attribute left empty holds OK back";
            return c.pending ? Press::Cancel : Press::Ok;
        });
        if (c.pending) {
            EXPECT_TRUE(request().GetPlacedOccs().empty());
            continue;
        }
        const std::vector<std::string> placements = placedUnder();
        ASSERT_EQ(placements.size(), placementsBefore + 1);
        EXPECT_EQ(placements.back(), c.component) << "the builder places it under the name shown";
        ASSERT_EQ(request().GetPlacedOccs().size(), 1u);
        const tag_t placed = *request().GetPlacedOccs().begin();
        EXPECT_EQ(host::UserName(placed), c.component);
        const auto& charx = host::stock().objectCharacteristics.at(placed);
        EXPECT_EQ(charx.at(UString("TAG")), Value(UString("T-1")));
        EXPECT_EQ(charx.at(UString("NOTE")), Value(UString("hot")));
    }
}

// A reference set or layer chosen in the options goes to the builder at once (a layer after the
// host's preview of it on the loaded part), and the part is placed with it.
TEST_F(PlacePart, TheReferenceSetAndLayerChosenInTheOptionsAreThoseThePartIsPlacedWith) {
    struct Case {
        const char* name;
        const char* referenceSet; // null: left as it is
        int layerOption;          // -1: left as it is
        int layer;                // 0: left as it is
        std::string placedIn;
        int placedOption, placedLayer;
        std::optional<int> previewed; // the layer the host previews, if any
    };
    // The default layer of the application view is the work layer; the reference set chosen is
    // remembered for the next use, so the cases that leave it come first.
    const Case cases[] = {
        {"the layer option Original", nullptr, 1, 0, "Entire Part", 1, 1, -1},
        {"a layer as specified", nullptr, 2, 7, "Entire Part", 2, 7, 7},
        {"the reference set", "MODEL", -1, 0, "MODEL", 0, 1, std::nullopt},
        {"both, the layer last", "Entire Part", 2, 9, "Entire Part", 2, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("ELBOW_90", path.controlPoint(3), {200, 100, 0}, 5);
        tag_t part = NULL_TAG, instance = NULL_TAG;
        std::size_t previews = 0;
        run([&](Dialog& dlg) {
            part = builder()->GetLoadedPart();
            instance = builder()->GetLoadedInstance();
            previews = host::assembly().layerPreviews.size();
            Dialog options = dlg.child("m_placePartOptions");
            if (c.referenceSet)
                options.child("m_referenceSet").chooseText(c.referenceSet);
            if (c.layerOption >= 0)
                options.child("m_layerOptions").choose(c.layerOption);
            if (c.layer > 0)
                options.child("m_layer").type(c.layer);
            const auto setSets = host.journal().calls("Routing.PlacePartBuilder", "SetReferenceSet");
            const auto setLayers = host.journal().calls("Routing.PlacePartBuilder", "SetLayer");
            EXPECT_EQ(std::get<std::string>(setSets.back().args.at(1)), c.placedIn);
            EXPECT_EQ(setLayers.back().args.at(1), JAM::Value(static_cast<long long>(c.placedOption)));
            EXPECT_EQ(setLayers.back().args.at(2), JAM::Value(static_cast<long long>(c.placedLayer)));
            return Press::Ok;
        });
        ASSERT_EQ(request().GetPlacedOccs().size(), 1u);
        const host::PlacedComponent* how = host.placeParts().placed(*request().GetPlacedOccs().begin());
        ASSERT_NE(how, nullptr);
        EXPECT_EQ(how->referenceSet, c.placedIn);
        EXPECT_EQ(how->layerOption, c.placedOption);
        EXPECT_EQ(how->layer, c.placedLayer);
        const auto& made = host::assembly().layerPreviews;
        if (c.previewed) {
            ASSERT_GT(made.size(), previews);
            EXPECT_EQ(made.back().part, part);
            EXPECT_EQ(made.back().instance, instance);
            EXPECT_EQ(made.back().referenceSet, ASSY_find_ref_from_name(part, c.placedIn.c_str()));
            EXPECT_EQ(made.back().layer, *c.previewed);
        } else {
            EXPECT_EQ(made.size(), previews) << "a reference set alone previews no layer";
        }
    }
}

// Every change of a child is answered with the update result 1, whatever the child and whatever
// the options changed (or could not act on, with no part loaded).
TEST_F(PlacePart, EveryChangeOfAChildIsAnsweredWithOne) {
    struct Case {
        const char* name;
        const char* part;
        std::function<void(Dialog&)> change;
    };
    const auto options = [](Dialog& dlg) { return dlg.child("m_placePartOptions"); };
    const Case cases[] = {
        {"a reference set chosen", "ELBOW_90",
         [&](Dialog& dlg) { options(dlg).child("m_referenceSet").chooseText("MODEL"); }},
        {"a layer option chosen", "ELBOW_90",
         [&](Dialog& dlg) { options(dlg).child("m_layerOptions").choose(1); }},
        {"a layer typed", "ELBOW_90",
         [&](Dialog& dlg) {
             options(dlg).child("m_layerOptions").choose(2);
             EXPECT_TRUE(options(dlg).child("m_layer").type(7));
         }},
        {"the routing placement chosen", "ELBOW_90",
         [&](Dialog& dlg) { options(dlg).child("m_alternatePlacement").choose(0); }},
        {"an option with no part loaded", "BROKEN",
         [&](Dialog& dlg) { options(dlg).child("m_layerOptions").choose(1); }},
        {"a placement location picked", "ELBOW_90",
         [&](Dialog& dlg) {
             EXPECT_TRUE(dlg.child("m_placementLocation").pick(path.controlPoint(3), {200, 100, 0}));
         }},
        {"the next solution", "ELBOW_90",
         [&](Dialog& dlg) { dlg.child("m_placementSolutions").child("m_nextSolution").press(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn(c.part, path.controlPoint(3), {200, 100, 0});
        run([&](Dialog& dlg) {
            const std::size_t before = host.framework().updateResults(&dlg.component()).size();
            c.change(dlg);
            const std::vector<int> results = host.framework().updateResults(&dlg.component());
            EXPECT_GT(results.size(), before);
            EXPECT_EQ(std::vector<int>(results.begin() + static_cast<long>(before), results.end()),
                      std::vector<int>(results.size() - before, 1));
            return Press::Cancel;
        });
    }
}

// When another command over the dialog ends, the solutions take the focus back once the
// location is known; a dialog still waiting for its location leaves the focus where it was.
TEST_F(PlacePart, BackFromAnotherCommandTheSolutionsTakeTheFocusOnceTheLocationIsKnown) {
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "waiting for a location" : "at the drop location");
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        request().SetNeedsPlacementLocation(waiting);
        run([&](Dialog& dlg) {
            UIFW_uifw* framework = dlg.component().ask_framework();
            UICOMP* solutions = &dlg.child("m_placementSolutions").component();
            UICOMP* location = &dlg.child("m_placementLocation").component();
            framework->set_focus(location);
            dlg.suspend();
            dlg.resume();
            const UICOMP* focused = framework->ask_focus();
            bool inSolutions = false;
            for (const UICOMP* b = focused; b; b = b->ask_parent())
                inSolutions = inSolutions || b == solutions;
            EXPECT_EQ(inSolutions, !waiting);
            if (waiting) {
                EXPECT_EQ(focused, location);
            }
            return Press::Cancel;
        });
    }
}

TEST_F(PlacePart, ARefusedPlacementIsToldAnswersItsStatusAndLeavesModelAndRequestAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&)> script;
        int answer;
    };
    const Case cases[] = {
        {"the placement refused",
         [](hostsim::Host& h) { h.failures().failNext("Routing.PlacePartBuilder.Place", 77); }, 77},
        {"the placement raised",
         [](hostsim::Host& h) { h.failures().raiseNext("Routing.PlacePartBuilder.Place", 79, "no room"); },
         79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        const std::size_t messagesBefore = host.messages().all().size();
        run([&](Dialog& dlg) {
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            c.script(host);
            try {
                EXPECT_EQ(dlg.apply(), c.answer);
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), c.answer);
            }
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            return Press::Cancel;
        });
        EXPECT_TRUE(request().GetPlacedOccs().empty());
        if (c.answer == 77) { // a raised error is the framework's to show
            ASSERT_EQ(host.messages().all().size(), messagesBefore + 1);
            EXPECT_EQ(host.messages().all().back().code, 77);
            EXPECT_EQ(host.messages().all().back().shown, "Placing the part failed.");
        }
        EXPECT_EQ(listsReleased(), listsMade());
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

// What the dialog shows of the placement solutions: the label, whether the block's group is up,
// the port of the current solution.
struct SolutionsShown {
    std::string label;
    bool shown;
    tag_t port;
    bool operator==(const SolutionsShown&) const = default;
};
SolutionsShown SolutionsOf(Dialog& dlg) {
    auto& block = static_cast<RoutingUI::PlacementSolutions&>(dlg.child("m_placementSolutions").component());
    return {block.GetSolNumber()->ask_text().str(), block.GetMainGroup()->ask_visibility(),
            block.GetUsedPort()};
}
std::ostream& operator<<(std::ostream& out, const SolutionsShown& s) {
    return out << s.label << (s.shown ? " shown" : " hidden") << " port " << s.port;
}
Math::Point3 WhereIs(tag_t component) {
    return Math::AsPoint(Geom::Find<Assy::PartOccurrence>(component)->AbsolutePlacement().translation);
}

// A placement the host refuses leaves the dialog as it was: the solution the user chose and the
// locks set are those a retried Apply places with.
TEST_F(PlacePart, ARefusedPlacementLeavesTheChosenSolutionAndLocksForTheRetry) {
    clockPortsOf("FLANGE_50");
    const tag_t target = clockedPort({300, 0, 0});
    dropOn("FLANGE_50", target, {300, 0, 0});
    tag_t component = NULL_TAG;
    Math::Point3 chosenAt;
    run([&](Dialog& dlg) {
        component = OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance());
        dlg.child("m_placementSolutions").child("m_nextSolution").press();
        const SolutionsShown chosen = SolutionsOf(dlg);
        EXPECT_TRUE(chosen.shown);
        EXPECT_NE(chosen.port, NULL_TAG);
        chosenAt = WhereIs(component);
        // Away from the defaults (both locks on, no fix): the engagement alone, and the fix.
        dlg.child("m_placePartOptions").child("m_lockEngagement").toggle(true);
        dlg.child("m_placePartOptions").child("m_lockRotation").toggle(false);
        dlg.child("m_placePartOptions").child("m_fixPart").toggle(true);

        host.failures().failNext("Routing.PlacePartBuilder.Place", 77);
        EXPECT_EQ(dlg.apply(), 77);
        EXPECT_EQ(SolutionsOf(dlg), chosen) << "the solutions stay as chosen";
        const auto refused = host::ComponentConstraintsOf(component);
        EXPECT_FALSE(refused.rotationLocked || refused.engagementLocked || refused.fixed);

        EXPECT_EQ(dlg.apply(), 0);
        return Press::Cancel;
    });
    ASSERT_EQ(request().GetPlacedOccs(), (std::set<tag_t>{component}));
    const auto placed = host::ComponentConstraintsOf(component);
    EXPECT_TRUE(placed.engagementLocked) << "the locks set before the refusal";
    EXPECT_FALSE(placed.rotationLocked);
    EXPECT_TRUE(placed.fixed);
    const Math::Point3 at = WhereIs(component);
    EXPECT_NEAR(Math::Distance(at, chosenAt), 0.0, 1e-9) << "placed at the solution chosen";
}

// After an Apply the part loaded again gets the solutions of the location, and what the user
// sets for it goes onto it: the component placed before keeps what it was placed with. The
// location's port is the first component's once it is placed; the second goes onto another port,
// where both locks can be placed again.
TEST_F(PlacePart, AfterApplyTheLocksSetGoOntoTheNextPlacementOnly) {
    clockPortsOf("FLANGE_50");
    const tag_t target = clockedPort({300, 0, 0});
    const tag_t next = clockedPort({400, 0, 0});
    dropOn("FLANGE_50", target, {300, 0, 0});
    tag_t first = NULL_TAG, second = NULL_TAG, secondPort = NULL_TAG;
    host::ComponentConstraints applied;
    run([&](Dialog& dlg) {
        first = OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance());
        const SolutionsShown before = SolutionsOf(dlg);
        dlg.child("m_placePartOptions").child("m_lockRotation").toggle(false);
        EXPECT_EQ(dlg.apply(), 0);
        applied = host::ComponentConstraintsOf(first);
        EXPECT_TRUE(applied.engagementLocked);
        EXPECT_FALSE(applied.rotationLocked || applied.fixed);
        second = OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance());
        EXPECT_NE(second, first);
        const SolutionsShown after = SolutionsOf(dlg);
        EXPECT_TRUE(after.shown) << "the solutions are the fresh instance's";
        EXPECT_EQ(after.label, before.label);
        EXPECT_NE(after.port, NULL_TAG);
        EXPECT_NE(after.port, before.port) << "a port of the fresh instance";

        EXPECT_TRUE(dlg.child("m_placementLocation").pick(next, {400, 0, 0}));
        secondPort = SolutionsOf(dlg).port;
        for (const char* toggle : {"m_lockRotation", "m_fixPart"}) {
            EXPECT_TRUE(dlg.child("m_placePartOptions").child(toggle).component().ask_visibility()) << toggle;
            dlg.child("m_placePartOptions").child(toggle).toggle(true);
        }
        return Press::Ok;
    });
    ASSERT_EQ(request().GetPlacedOccs(), (std::set<tag_t>{first, second}));
    const auto placed = host::ComponentConstraintsOf(second);
    EXPECT_TRUE(placed.engagementLocked && placed.rotationLocked && placed.fixed);
    EXPECT_TRUE(host.ports().engaged(secondPort, next)) << "locked against the port it went onto";
    const auto kept = host::ComponentConstraintsOf(first);
    EXPECT_EQ(kept.fixed, applied.fixed) << "the first keeps what it was placed with";
    EXPECT_EQ(kept.rotationLocked, applied.rotationLocked);
    EXPECT_EQ(kept.engagementLocked, applied.engagementLocked);
}

TEST_F(PlacePart, ApplyDefaultOverstockTellsWhatThePartLacksAndPlacesAllTheSame) {
    struct Case {
        const char* name;
        bool qualified;
        bool hasDefault;
        const char* message; // null: none
    };
    // A part once qualified stays so: the unqualified cases come first.
    const Case cases[] = {
        {"neither", false, false,
         "Cannot apply overstock, because the part has no qualified faces or no default overstock specified "
         "in "
         "the part table."},
        {"not qualified, with a default", false, true,
         "Cannot apply overstock, because the part does not have qualified faces."},
        {"qualified without", true, false,
         "Cannot apply overstock, because the part has no default overstock specified in the part table."},
        {"qualified with a default", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        const std::size_t messagesBefore = host.messages().all().size();
        run([&](Dialog& dlg) {
            const tag_t part = builder()->GetLoadedPart();
            if (c.qualified)
                host.overstock().qualifyFaces(part, {path.segment(0)});
            host.stock().setPartDefault(part, Routing::PathStockBuilder::OverstockItem,
                                        c.hasDefault ? CharxMap{{"PART_NAME", Value(UString("TAPE"))}}
                                                     : CharxMap{});
            dlg.child("m_placePartOptions").child("m_defaultOStock").toggle(true);
            EXPECT_EQ(dlg.apply(), 0);
            return Press::Cancel;
        });
        EXPECT_EQ(request().GetPlacedOccs().size(), 1u) << "the placement goes on";
        const auto& all = host.messages().all();
        std::vector<std::string> shown;
        for (std::size_t i = messagesBefore; i < all.size(); ++i) {
            shown.push_back(all[i].shown);
            EXPECT_EQ(all[i].kind, "framework error");
            EXPECT_TRUE(all[i].flag);
        }
        EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(PlacePart, EveryFlexibleOccurrenceIsDeformedAndOneThatFailsDoesNotStopTheOthers) {
    const tag_t assemblyPart = host.model().part("frame");
    const tag_t first = host.model().component(assemblyPart, NULL_TAG, {{}, {0, 0, 0}});
    host.model().component(assemblyPart, NULL_TAG, {{}, {0, 100, 0}});
    host.model().setWork(first);
    request().SetDropData({10, 0, 0}, NULL_TAG);
    run([&](Dialog& dlg) {
        host.placeParts().setFlexible(builder()->GetLoadedPart());
        host.failures().raiseNext("UI_FLEX_deform_part_occ_in_work_part", 1525447, "not in the work part");
        EXPECT_EQ(dlg.apply(), 0);
        return Press::Cancel;
    });
    ASSERT_EQ(request().GetPlacedOccs().size(), 2u) << "both are recorded in the request";
    int deformed = 0;
    for (tag_t occurrence : request().GetPlacedOccs())
        deformed += host.placeParts().deformed(occurrence);
    EXPECT_EQ(deformed, 1) << "the one after the failure is deformed";
    host.model().setWork(NULL_TAG);
}

} // namespace

namespace {

TEST_F(PlacePart, TheFactoryMakesADialogThatCannotStartWithoutARequestAndLeavesNothing) {
    try {
        RoutingUI::PlacePartFactory::Create();
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 1525271);
        EXPECT_EQ(e.Message(), "Missing Drag Data!");
        EXPECT_EQ(e.Line(), 149);
    }
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreatePlacePartBuilder"), 0u);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

} // namespace
