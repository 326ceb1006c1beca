// Place Part started as the drop handling starts it: its refusals at init, what it places at OK
// and Apply and writes back into the request, the drop location an Apply uses up, the messages of
// the default overstock, flexible components, and a placement the host refuses.
#include "PlacePartFixture.hpp"

#include "RoutingUI_PlacePartFactory.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "part/AssemblyState.hpp"
#include "routing/PathStockBuilder.hpp"

#include <optional>

using namespace placepart;
using namespace Velt;

namespace {

struct PlacePart : PlacePartFixture {
    std::size_t listsMade() {
        return host.journal().count("Preferences.RoutingPartLibrary", "CreateCharacteristicList");
    }
    std::size_t listsReleased() { return host.journal().count("Routing.CharacteristicList", "Release"); }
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
    EXPECT_EQ(placeWithOk(), 0);
    ASSERT_EQ(request().GetPlacedOccs().size(), 1u);
    const tag_t placed = *request().GetPlacedOccs().begin();
    const host::PlacedComponent* how = host.placeParts().placed(placed);
    ASSERT_NE(how, nullptr);
    EXPECT_EQ(calls("Place"), 1u);
    EXPECT_EQ(listsReleased(), listsMade());
    EXPECT_EQ(host.memory().outstanding(), 0u);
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

// Once the dialog that applied is gone, with no other Place Part started meanwhile to take the
// drop location's turn, the next drop is placed where it was dropped.
TEST_F(PlacePart, AfterApplyAndCancelTheNextDropIsPlacedWhereItWasDropped) {
    run([&](Dialog& dlg) {
        EXPECT_EQ(dlg.apply(), 0);
        EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
        return Press::Cancel;
    });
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
