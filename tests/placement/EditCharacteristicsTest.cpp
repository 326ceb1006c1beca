// "Edit Characteristics": its set-up in part and stock mode, the rows the collection offers (over
// objects with different required characteristics, the routing level), the collection taken up
// in each mode (segments standing for stock bodies or slave components), reference objects
// inherited from or refused, Reset and Clear, what OK commits and what Cancel leaves, and a
// refused builder creation.
#include "EditCharacteristicsFixture.hpp"
#include "fixtures/DialogItems.hpp"
#include "fixtures/JournalText.hpp"
#include "routing/Overstock.hpp"

#include <algorithm>

using namespace edit_charx;

// The checks sit inside the script, which runs while the dialog is open. The journal check comes
// after Run has returned. Googletest builds a new fixture for each test, so the host and its two
// parts start afresh here.
TEST_F(EditCharacteristicsDialog, PartModeShowsTheRoutingLevelAndTheCharacteristicsOfItsObject) {
    // The level is set before the dialog opens, because the first row is expected to show the
    // level the part already has. The tests that set none expect "Route Level|Normal|" with an
    // empty value.
    host.stock().setRoutingLevel(valve, "MECHANICAL");
    // The script returns a Press, so it can use EXPECT macros but not ASSERT ones, which expand to
    // a bare return and compile only in a function returning void.
    Run(0, {valve}, [&](hostsim::Dialog& dialog, EditCharacteristics& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Edit Part Characteristics");
        EXPECT_EQ(fixtures::RoutingItemBlocks(dialog),
                  (std::vector<UICOMP*>{ui.m_selectObjectGroup, ui.m_charxGroup}));
        EXPECT_EQ(Property(ui.m_selectObjectGroup, "Title"), "Parts");
        EXPECT_EQ(Property(ui.m_routeObjectCollector, "Selection Label"), "Select Routing Parts");
        EXPECT_EQ(Property(ui.m_charxGroup, "Title"), "Characteristics");
        EXPECT_EQ(Property(ui.m_referenceObject, "Label"), "Select Reference Object");
        EXPECT_EQ(ui.m_charxList->GetHeight(), 150);
        const ROUTE_EASYTL_app* tree = ui.GetTreeApp();
        EXPECT_EQ(tree->Options().first, 63);
        EXPECT_EQ(tree->Options().second, 257);
        std::vector<std::string> columns;
        for (const auto& column : tree->Columns())
            columns.push_back(column.title.str() + " " + std::to_string(column.width));
        EXPECT_EQ(columns, (std::vector<std::string>{"Name 90", "Type 70", "Value 60"}));
        // The routing level comes first, then the required rows by name, then the optional ones by
        // name. The two kinds are treated differently: a required characteristic the valve lacks
        // gives no row, while NOTE and WEIGHT, which it lacks too, are offered with an empty
        // value.
        EXPECT_EQ(Rows(ui),
                  (std::vector<std::string>{"Route Level|Normal|MECHANICAL", "MATERIAL|Required|STEEL",
                                            "SIZE|Required|10", "COLOR|Optional|RED", "NOTE|Optional|",
                                            "WEIGHT|Optional|"}))
            << "RATING is required of parts, but the valve carries none";
        EXPECT_TRUE(ui.m_resetButton->ask_sensitivity());
        EXPECT_TRUE(ui.m_clearButton->ask_sensitivity());
        return hostsim::Press::Cancel;
    });
    // The whole list is compared, so a second creation call would fail the test as well. The 1 is
    // what the builder receives for a command type of 0; the two numberings are not the same.
    EXPECT_EQ(fixtures::ShowCalls(host.journal().calls("Routing.RouteManager")),
              (std::vector<std::string>{"CreateEditCharacteristicsBuilder(#" +
                                        std::to_string(host.model().workPart()) + ", 1, [#" +
                                        std::to_string(valve) + "])"}));
}

// An empty collection does not fall back on the view's defaults: neither the optional
// characteristics nor the routing level get a row.
TEST_F(EditCharacteristicsDialog, WithNothingCollectedThereAreNoRowsAndNoButtons) {
    Run(0, {}, [&](hostsim::Dialog&, EditCharacteristics& ui) {
        EXPECT_TRUE(ui.GetTreeApp()->Nodes().empty());
        EXPECT_FALSE(ui.m_resetButton->ask_sensitivity());
        EXPECT_FALSE(ui.m_clearButton->ask_sensitivity());
        return hostsim::Press::Cancel;
    });
}

TEST_F(EditCharacteristicsDialog, RowsFollowTheRequiredCharacteristicsTheCollectedObjectsShare) {
    Run(0, {valve}, [&](hostsim::Dialog& dialog, EditCharacteristics& ui) {
        // The row's tag is kept so that the check after the pick can tell a row that stayed from a
        // new one with the same text.
        const tag_t sizeRow = Node(ui, "SIZE");
        EXPECT_TRUE(Picks(dialog).pick(tee));
        // Required rows are the intersection of what the objects carry: SIZE and MATERIAL against
        // SIZE and RATING leaves SIZE. A value shows where the objects agree, as with 10 and 10,
        // and is empty where they differ, as with RED and BLUE.
        EXPECT_EQ(Rows(ui),
                  (std::vector<std::string>{"Route Level|Normal|", "SIZE|Required|10", "COLOR|Optional|",
                                            "NOTE|Optional|", "WEIGHT|Optional|"}))
            << "MATERIAL is the valve's alone; the two colours differ";
        EXPECT_EQ(Node(ui, "SIZE"), sizeRow) << "a row still offered stays";

        Picks(dialog).deselect(valve);
        // With the tee alone RATING is offered again, but it lands at the end, behind the optional
        // rows, since rows already in the list keep their places. A dialog opened on the tee alone
        // lists RATING second.
        EXPECT_EQ(Rows(ui),
                  (std::vector<std::string>{"Route Level|Normal|", "SIZE|Required|10", "COLOR|Optional|BLUE",
                                            "NOTE|Optional|", "WEIGHT|Optional|", "RATING|Required|150"}));
        // Taking out the last object must bring back the state of a dialog opened on nothing, with
        // no rows left and Reset insensitive.
        Picks(dialog).deselect(tee);
        EXPECT_TRUE(ui.GetTreeApp()->Nodes().empty());
        EXPECT_FALSE(ui.m_resetButton->ask_sensitivity());
        return hostsim::Press::Cancel;
    });
}

TEST_F(EditCharacteristicsDialog, SettingUpTheDataAgainStartsTheRowsAfresh) {
    Run(0, {valve, tee}, [&](hostsim::Dialog& dialog, EditCharacteristics& ui) {
        const std::vector<std::string> before = Rows(ui);
        // This is a second set-up on top of the one made when the dialog opened. If the old rows
        // were not dropped first, the list would hold duplicates.
        ui.InitDialogData();
        EXPECT_EQ(Rows(ui), before) << "the same rows, each once";
        // A row added now gets an identifier no row in the list has.
        Picks(dialog).deselect(valve);
        EXPECT_EQ(Rows(ui),
                  (std::vector<std::string>{"Route Level|Normal|", "SIZE|Required|10", "COLOR|Optional|BLUE",
                                            "NOTE|Optional|", "WEIGHT|Optional|", "RATING|Required|150"}));
        // The edit goes through the tag of the RATING row, the one added after the second set-up.
        // If it shared its identifier with an older row, the text could end up there, so both the
        // first and the last row are checked.
        EXPECT_TRUE(Edit(ui, "RATING", "300"));
        EXPECT_EQ(Rows(ui).front(), "Route Level|Normal|") << "the edit reached its own row only";
        EXPECT_EQ(Rows(ui).back(), "RATING|Required|300");
        return hostsim::Press::Ok;
    });
    // The valve was deselected before the edit, so the tee is the object that OK writes to. The
    // typed text "300" arrives as the number 300, equal to Value(300).
    EXPECT_EQ(Carried(tee).at(UString("RATING")), Value(300));
}

TEST_F(EditCharacteristicsDialog, TheRoutingLevelIsEditedWhateverTheLocaleCallsItsType) {
    // The label's key and any other key of the same text translate apart here: the row is still
    // the routing level.
    host.messages().setTranslation("##66Normal", "Normal");
    host.messages().setTranslation("##65Normal", "Standard");
    Run(0, {valve, tee}, [&](hostsim::Dialog&, EditCharacteristics& ui) {
        EXPECT_TRUE(Edit(ui, "Route Level", "PIPING"));
        EXPECT_EQ(Rows(ui).front(), "Route Level|Normal|PIPING");
        EXPECT_EQ(ui.GetRoutingBuilder()->GetRoutingLevel().str(), "PIPING");
        return hostsim::Press::Ok;
    });
    // One edit must give exactly one SetRoutingLevel call, even with two objects collected. The
    // empty CharacteristicList journal below shows the other half: the text was not stored as a
    // characteristic named after the row.
    EXPECT_EQ(
        fixtures::ShowCalls(host.journal().calls("Routing.EditCharacteristicsBuilder", "SetRoutingLevel"))
            .size(),
        1u);
    EXPECT_EQ(Routing::AskRoutingLevel(valve).str(), "PIPING");
    EXPECT_EQ(Routing::AskRoutingLevel(tee).str(), "PIPING");
    EXPECT_TRUE(host.journal().calls("Routing.CharacteristicList").empty()) << "no characteristic named so";
}

TEST_F(EditCharacteristicsDialog, StockModeTakesTheBodiesOrSlaveComponentOfEachSegmentsStock) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    // The pipe covers two segments and the bundle one. The dialog is later given just segment 0 of
    // the pipe, yet all of the pipe's stock bodies are expected in the collection.
    const tag_t pipe = host.model().stock({path.segment(0), path.segment(1)});
    const tag_t bundle = host.model().stock({path.segment(2)});
    const tag_t slave = host.model().component(host.model().part("BUNDLE"));
    // This ties the component to the bundle's stock, and so segment 2 is expected to be replaced
    // by the component and not by the bundle's bodies.
    host.stock().setComponentStock(slave, bundle);
    host.stock().setCharacteristics(pipe,
                                    {{UString("PIPE_SIZE"), Value(2)}, {UString("FINISH"), Text("PAINTED")}});
    // PIPE_SIZE is 2 on both, so the shared row shows 2. FINISH is set on the pipe alone, which
    // leaves its row empty once both are collected.
    host.stock().setCharacteristics(slave, {{UString("PIPE_SIZE"), Value(2)}});
    const tag_t reference =
        host.model().stock({host.model().linearPath({{0, 50, 0}, {10, 50, 0}}).segment(0)});
    // Both values differ from what the collection shows before the pick, so an inherited value
    // cannot be mistaken for an old one: PIPE_SIZE goes from 2 to 4 and FINISH from empty to
    // GALVANISED.
    host.stock().setCharacteristics(
        reference, {{UString("PIPE_SIZE"), Value(4)}, {UString("FINISH"), Text("GALVANISED")}});
    Run(1, {path.segment(0), path.segment(2)}, [&](hostsim::Dialog& dialog, EditCharacteristics& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Edit Stock Characteristics");
        EXPECT_EQ(Property(ui.m_selectObjectGroup, "Title"), "Stocks");
        EXPECT_EQ(Property(ui.m_routeObjectCollector, "Selection Label"), "Select Stocks");
        std::vector<tag_t> expected = host.model().stockBodies(pipe);
        expected.push_back(slave);
        std::vector<tag_t> collected = Collected(ui);
        // Both lists are sorted because the test fixes which objects are collected, not their
        // order. Comparing vectors instead of sets still catches an object collected twice.
        std::sort(collected.begin(), collected.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(collected, expected) << "the segments are gone, a body stands for its stock";
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"Route Level|Normal|", "PIPE_SIZE|Required|2",
                                                      "FINISH|Optional|"}));
        // A picked stock body stands for its stock as reference.
        EXPECT_TRUE(dialog.child("m_referenceObject").pick(host.model().stockBodies(reference).front()));
        EXPECT_EQ(Rows(ui), (std::vector<std::string>{"Route Level|Normal|", "PIPE_SIZE|Required|4",
                                                      "FINISH|Optional|GALVANISED"}));
        EXPECT_EQ(Property(ui.m_referenceObject, "Label"),
                  "Reference Object: " + Routing::CommonStockUtils::AskStockName(reference).str());
        return hostsim::Press::Cancel;
    });
    // Part mode keeps components without stock only.
    Run(0, {path.segment(0), slave, valve}, [&](hostsim::Dialog&, EditCharacteristics& ui) {
        // The segment goes because it is no component, and the slave goes because it carries
        // stock. The valve is what remains of the three.
        EXPECT_EQ(Collected(ui), (std::vector<tag_t>{valve}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(EditCharacteristicsDialog, ASegmentWhoseStockBodiesAreRefusedStaysAndSharedBodiesComeInOnce) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    const tag_t pipe = host.model().stock({path.segment(0), path.segment(1)});
    const tag_t tube = host.model().stock({path.segment(2)});
    // The collector is made to turn down the tube's bodies, so the swap of segment 2 for them
    // cannot succeed. The segment must then be kept, or the user's pick would be lost without a
    // trace.
    for (tag_t body : host.model().stockBodies(tube))
        host.collectors().refuse(body);
    // Segments 0 and 1 lead to the same pipe, so its bodies turn up twice during the swap. The
    // sorted comparison below fails if they are collected twice.
    Run(1, {path.segment(0), path.segment(1), path.segment(2)},
        [&](hostsim::Dialog&, EditCharacteristics& ui) {
            std::vector<tag_t> expected = host.model().stockBodies(pipe);
            expected.push_back(path.segment(2));
            std::vector<tag_t> collected = Collected(ui);
            std::sort(collected.begin(), collected.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(collected, expected)
                << "the pipe's bodies once for its two segments; the tube's segment stands in for its bodies";
            return hostsim::Press::Cancel;
        });
}

TEST_F(EditCharacteristicsDialog, EachModeAdmitsTheObjectsItEdits) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const tag_t pipe = host.model().stock({path.segment(0)});
    const tag_t bundle = host.model().stock({path.segment(1)});
    const tag_t slave = host.model().component(host.model().part("BUNDLE"));
    host.stock().setComponentStock(slave, bundle);
    // The two bodies differ in one respect: this one belongs to a stock, the plain one below does
    // not. Stock mode is expected to tell them apart.
    const tag_t stockBody = host.model().stockBodies(pipe).front();
    const tag_t plainBody = host.model().body();
    struct Case {
        const char* name;
        int mode;
        bool componentMode; // the work part keeps its stock as components
        tag_t candidate;
        bool admitted;
    };
    // Cases come in near pairs, so that a failure points at one condition. The same stock body is
    // admitted in stock mode and refused once the work part keeps stock as components; a component
    // is admitted there if it has stock and refused if it has none.
    const Case cases[] = {
        {"part mode, a routing part", 0, false, valve, true},
        {"part mode, a segment (dropped later)", 0, false, path.segment(0), true},
        {"part mode, a stock body", 0, false, stockBody, false},
        {"part mode, a solid body", 0, false, plainBody, false},
        {"stock mode, a stock body", 1, false, stockBody, true},
        {"stock mode, a solid body", 1, false, plainBody, false},
        {"stock mode, a part without stock", 1, false, valve, false},
        {"stock mode, a slave component", 1, false, slave, true},
        {"stock mode, a stock body while stock is kept as components", 1, true, stockBody, false},
        {"stock mode, a segment", 1, false, path.segment(0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is set on every turn, for false as well, because the host lives on through the
        // loop. Otherwise the true of the last but one case would still hold for the segment case
        // after it.
        host.stock().setComponentMode(host.model().workPart(), c.componentMode);
        Run(c.mode, {}, [&](hostsim::Dialog& dialog, EditCharacteristics&) {
            EXPECT_EQ(dialog.offer(c.candidate), c.admitted);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(EditCharacteristicsDialog, AReferenceObjectGivesItsValuesOrIsRefused) {
    // COLOR is optional in the part view, so this part has a name and a characteristic but none
    // that is required.
    const tag_t bare = Component("BARE", {{"COLOR", Text("GREY")}});
    // SIZE is raised to 20 to differ from the tee's 10; with equal values an inherited SIZE could
    // not be seen in the rows.
    host.model().setCharacteristics(valve, {{"SIZE", Value(20)}, {"COLOR", Text("RED")}});
    // Carries a required characteristic, but neither its part nor its instance has a name.
    const tag_t nameless = Component("", {{"SIZE", Value(30)}});
    // A component without a port is no routing part: neither stock nor part to inherit from.
    const tag_t plain = host.model().component(host.model().part("PLAIN"));
    host.model().setCharacteristics(plain, {{"SIZE", Value(40)}});
    // These are the rows of the tee when nothing is inherited. A refused reference must leave them
    // exactly so.
    const std::vector<std::string> teesOwn = {"Route Level|Normal|", "RATING|Required|150",
                                              "SIZE|Required|10",    "COLOR|Optional|BLUE",
                                              "NOTE|Optional|",      "WEIGHT|Optional|"};
    struct Case {
        const char* name;
        tag_t reference;
        const char* failedCall; // a host call that answers a failure for the pick, or null
        std::vector<std::string> rows;
        const char* label;
        int stepStatus;
        std::size_t errors;
        std::size_t inherits; // calls of the builder's inherit operation
    };
    // The inherit count separates two kinds of refusal. The part without a required characteristic
    // gets as far as the builder's inherit call, so it counts 1; the nameless, unaskable and
    // portless ones are turned down before it and count 0. In the accepted case RATING stays 150,
    // since the valve has none to give.
    const Case cases[] = {
        {"a part carrying SIZE",
         valve,
         nullptr,
         {"Route Level|Normal|", "RATING|Required|150", "SIZE|Required|20", "COLOR|Optional|RED",
          "NOTE|Optional|", "WEIGHT|Optional|"},
         "Reference Object: VALVE",
         UIFW_STEP_STATUS_SATISFIED,
         0,
         1},
        {"a part carrying no required characteristic", bare, nullptr, teesOwn, "Select Reference Object",
         UIFW_STEP_STATUS_OPTIONAL, 1, 1},
        {"a part without a name", nameless, nullptr, teesOwn, "Select Reference Object",
         UIFW_STEP_STATUS_OPTIONAL, 1, 0},
        {"a part whose name cannot be asked", valve, "ASSY_ask_component_data", teesOwn,
         "Select Reference Object", UIFW_STEP_STATUS_OPTIONAL, 1, 0},
        {"a component that is no routing part", plain, nullptr, teesOwn, "Select Reference Object",
         UIFW_STEP_STATUS_OPTIONAL, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and journal entries pile up over the cases, so their counts are taken before
        // each run and just the growth is judged.
        const std::size_t shown = host.messages().all().size();
        const std::size_t inheritsBefore =
            host.journal().count("Routing.EditCharacteristicsBuilder", "InheritFromReferenceObject");
        Run(0, {tee}, [&](hostsim::Dialog& dialog, EditCharacteristics& ui) {
            // The failure is armed inside the script, right before the pick. Armed before Run, it
            // could be used up by a name query made while the dialog opens.
            if (c.failedCall)
                host.failures().failNext(c.failedCall, 9);
            // The pick itself succeeds for refused references too. The refusal shows afterwards,
            // in the label, the step status and the error.
            EXPECT_TRUE(dialog.child("m_referenceObject").pick(c.reference));
            EXPECT_EQ(Rows(ui), c.rows);
            EXPECT_EQ(Property(ui.m_referenceObject, "Label"), c.label);
            EXPECT_EQ(ui.m_referenceObject->ask_selection_options_step_status(), c.stepStatus);
            // The selection is emptied even after a successful pick, so the label, not the
            // selection, tells the user which reference was used.
            EXPECT_TRUE(ui.m_referenceObject->ask_selected().empty());
            return hostsim::Press::Cancel;
        });
        std::vector<std::string> errors;
        for (std::size_t i = shown; i < host.messages().all().size(); ++i)
            if (host.messages().all()[i].kind == "framework error")
                errors.push_back(host.messages().all()[i].shown);
        EXPECT_EQ(errors.size(), c.errors);
        // The text is the same for each refusal, including those where the name or the port is
        // what is missing.
        if (!errors.empty()) {
            EXPECT_EQ(errors.front(),
                      "The reference object has not been assigned any required characteristics "
                      "defined in the current application view.");
        }
        EXPECT_EQ(host.journal().count("Routing.EditCharacteristicsBuilder", "InheritFromReferenceObject") -
                      inheritsBefore,
                  c.inherits);
        EXPECT_EQ(Carried(tee).at(UString("SIZE")), Value(10)) << "Cancel: the tee keeps its own";
    }
}

TEST_F(EditCharacteristicsDialog, OkWritesWhatWasChangedIntoEveryObjectAndCancelNothing) {
    const Routing::CharxMap valveBefore = Carried(valve), teeBefore = Carried(tee);
    // Cancel runs first and OK second, on the same parts. The maps taken above thus serve both
    // runs, and the single Commit counted afterwards covers the two together.
    for (const hostsim::Press press : {hostsim::Press::Cancel, hostsim::Press::Ok}) {
        SCOPED_TRACE(press == hostsim::Press::Ok ? "OK" : "Cancel");
        Run(0, {valve, tee}, [&](hostsim::Dialog&, EditCharacteristics& ui) {
            EXPECT_TRUE(Edit(ui, "COLOR", "GREEN"));
            EXPECT_TRUE(Edit(ui, "Route Level", "PIPING"));
            return press;
        });
    }
    ASSERT_EQ(host.journal().count("Builder", "Commit"), 1u) << "OK only";
    // The expected maps are built from the old ones with COLOR alone replaced. This also shows
    // that NOTE and WEIGHT, offered but left empty, are not added to the parts, and that the
    // routing level does not end up among the characteristics.
    Routing::CharxMap valveAfter = valveBefore, teeAfter = teeBefore;
    valveAfter[UString("COLOR")] = Text("GREEN");
    teeAfter[UString("COLOR")] = Text("GREEN");
    EXPECT_EQ(Carried(valve), valveAfter) << "SIZE and MATERIAL nobody touched stay";
    EXPECT_EQ(Carried(tee), teeAfter);
    // ASSERT stops the test here if there is no mark, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(host.undoMarks().empty());
    EXPECT_EQ(host.undoMarks().back().name, "Edit Characteristics");
}

TEST_F(EditCharacteristicsDialog,
       ClearEmptiesTheValuesResetBringsThemBackAndACommitOfClearedValuesRemovesThem) {
    Run(0, {valve}, [&](hostsim::Dialog& dialog, EditCharacteristics& ui) {
        dialog.child("m_clearButton").press();
        // Clear empties values but keeps the rows, so they can still be edited or reset.
        EXPECT_EQ(Rows(ui),
                  (std::vector<std::string>{"Route Level|Normal|", "MATERIAL|Required|", "SIZE|Required|",
                                            "COLOR|Optional|", "NOTE|Optional|", "WEIGHT|Optional|"}));
        dialog.child("m_resetButton").press();
        // Index 2 is SIZE, after the routing level and MATERIAL. Its 10 is the value the valve
        // carried when the dialog opened.
        EXPECT_EQ(Rows(ui)[2], "SIZE|Required|10");
        // Clearing again after Reset makes the commit start from empty values. SIZE is then typed
        // in anew, while MATERIAL and COLOR stay cleared.
        dialog.child("m_clearButton").press();
        EXPECT_TRUE(Edit(ui, "SIZE", "12"));
        return hostsim::Press::Ok;
    });
    // A cleared value counts as a change, unlike one nobody touched: MATERIAL and COLOR are
    // removed from the valve, not kept or stored as empty, and SIZE remains with 12.
    EXPECT_EQ(Carried(valve), (Routing::CharxMap{{UString("SIZE"), Value(12)}}));
}

TEST_F(EditCharacteristicsDialog, ARefusedBuilderCreationRaisesCreateFailedWithTheStatus) {
    host.failures().failNext("Routing.RouteManager.CreateEditCharacteristicsBuilder", 9);
    try {
        // The command is created directly and not through Run, since no dialog is expected to open
        // and a script would have nothing to act on. Reaching the next line means that nothing was
        // thrown.
        host.framework().createCommand(EditCharacteristics::kFullName);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_EditCharacteristics");
        EXPECT_EQ(e.Line(), 515);
        // This is the 9 armed above, so the status of the failed call must reach the caller
        // unchanged.
        EXPECT_EQ(e.Code(), 9);
        EXPECT_EQ(e.Message(), "Create EditCharacteristicsBuilder failed");
    }
}
