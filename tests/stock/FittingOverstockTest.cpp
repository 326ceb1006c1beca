// "Overstock on Fittings": its set-up, preselection, the picks it admits, the type choice, what
// OK and Apply lay or refuse, editing an overstock laid before, and what Cancel leaves.
#include "RoutingUI_FittingOverstock.hpp"
#include "RoutingUI_OverstockFaces.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "control/hostsim.hpp"
#include "fixtures/JournalText.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Undo.hpp"
#include "routing/FittingOverstockBuilder.hpp"
#include "routing/Route.hpp"
#include "selection/SelectionFilter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::FittingOverstock;
using RoutingUI::PathStockPreference;

namespace {

using fixtures::ShowTexts;

// A property that can't be asked fails here under its name. The value is still returned, so the
// caller's comparison goes on and the test isn't cut short.
UString StringProperty(UICOMP* block, const char* name) {
    UString value;
    EXPECT_TRUE(UI::FW::AskStringProperty(block, name, &value)) << name;
    return value;
}

// An elbow part whose flat and bent faces are qualified for overstock, shown by two components
// (at the origin and 100 along X), a plain part that is not qualified, and an overstock tape
// (0.5 thick) that the stock block offers as preferred overstock.
class FittingOverstockDialog : public ::testing::Test {
protected:
    // Has to stay the first member: nearly all members below are made through it in their
    // initialisers, which run in the order of declaration. The order also settles the order of the
    // tags, which some tests rely on.
    hostsim::Host host;
    tag_t elbowPart = host.model().part("ELBOW");
    tag_t flat = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, elbowPart);
    // The radius of 5.0 matters to the refusal and preview tests: a tape 6.0 thick is thicker than
    // the bend and can't be laid on it, while the flat face takes it.
    tag_t bent = host.geometry().cylindricalFace({0, 0, 0}, {1, 0, 0}, 5.0, elbowPart);
    tag_t elbowBody = host.geometry().body({flat, bent}, {}, false, elbowPart);
    // Has a face and a body like the elbow but is left out of the qualification in SetUp, so a
    // pick of its component is taken and then removed with an error.
    tag_t plainPart = host.model().part("PLAIN");
    tag_t plainFace = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, plainPart);
    tag_t plainBody = host.geometry().body({plainFace}, {}, false, plainPart);
    tag_t first = host.model().component(elbowPart);
    // The shift puts this elbow's flat face at x = 100, between the trim planes at 50 and 150 that
    // several tests use. The first elbow, at x = 0, lies outside them.
    tag_t second = host.model().component(elbowPart, NULL_TAG, Math::Transform{{}, {100, 0, 0}});
    tag_t plain = host.model().component(plainPart);
    // The faces above belong to the parts. What the dialog picks and the overstock lies on are
    // their occurrences in a component, so each face has one tag for each component.
    tag_t firstFlat = host.model().occurrence(flat, first);
    tag_t firstBent = host.model().occurrence(bent, first);
    tag_t secondFlat = host.model().occurrence(flat, second);
    tag_t secondBent = host.model().occurrence(bent, second);
    tag_t plainFlat = host.model().occurrence(plainFace, plain);
    // Tests make it thicker by changing the member. The host learns of that only when OfferTape is
    // called again.
    hostsim::OverstockPart tape;

    // Qualifies the elbow's two faces and leaves the plain part out, then offers the tape, so that
    // a test can press OK without choosing a stock.
    void SetUp() override {
        host.overstock().qualifyFaces(elbowPart, {flat, bent});
        OfferTape();
    }
    // Takes the tape's characteristics as they are at the moment of the call, so a test that
    // changes the thickness calls this again. Kind 1 is the one the part defaults are set under
    // too.
    void OfferTape() {
        host.stock().setPreferred(1, host.overstock().characteristics(tape));
        host.stock().setInitialMethod(PathStockPreference::PreferredStock);
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, FittingOverstock&)>;
    // Queues the script and then opens the dialog as a new command. A null pointer means that no
    // preselection is passed at all, whereas an empty vector would be passed as an empty set.
    int Run(const Script& script, const std::vector<tag_t>* preselected = nullptr) {
        host.user().next(FittingOverstock::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<FittingOverstock&>(dialog.component()));
        });
        if (!preselected)
            return host.framework().createCommand(FittingOverstock::kFullName);
        // The framework takes a pointer to a set, so the vector is copied into a member that
        // outlives this call. The set orders the tags, so the order written in a test is lost.
        m_preselected = std::set<tag_t>(preselected->begin(), preselected->end());
        return host.framework().createCommand(FittingOverstock::kFullName, nullptr, &m_preselected);
    }
    // Opens the dialog on an overstock laid before. The framework's edit command leaves an undo
    // mark, to which the undo test goes back.
    int Edit(tag_t overstock, const Script& script) {
        host.user().next(FittingOverstock::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<FittingOverstock&>(dialog.component()));
        });
        return host.framework().editWithUndoCommand(FittingOverstock::kFullName,
                                                    TAG_ask_pointer_of_tag(overstock));
    }
    // Lays overstock on the second elbow's flat face trimmed between the planes x = 50 and x = 150,
    // through the dialog; answers the overstock laid.
    tag_t LayBetweenPlanes(tag_t* firstPlane, tag_t* secondPlane) {
        *firstPlane = host.geometry().planarFace({50, 0, 0}, {1, 0, 0});
        *secondPlane = host.geometry().planarFace({150, 0, 0}, {1, 0, 0});
        // Type and trim method come before the picks, because the faces show only for the face
        // types and the second plane only for "Between Planes". The face lies at x = 100, between
        // 50 and 150, so there is something to cover and OK goes through.
        Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
            dialog.chooseType(FittingOverstock::PartialFace);
            dialog.child("m_faceTrimMethod").choose(FittingOverstock::BetweenPlanes);
            EXPECT_TRUE(dialog.child("m_faces").pick(secondFlat));
            EXPECT_TRUE(dialog.child("m_firstPlane").pick(*firstPlane));
            EXPECT_TRUE(dialog.child("m_secondPlane").pick(*secondPlane));
            return hostsim::Press::Ok;
        });
        const tag_t laid = Routing::FittingOverstockUtils::AskComponentFittingOverstock(second);
        // The function answers a tag, so ASSERT can't be used here. After a failure the callers
        // receive NULL_TAG, and those that go on to use the object check it themselves.
        EXPECT_NE(laid, NULL_TAG);
        return laid;
    }
    // Coded block errors as "<code> <text>", and messages of a kind as "<title>: <text>", from
    // the message numbered `from` on.
    std::vector<std::string> BlockErrors(std::size_t from = 0) {
        std::vector<std::string> shown;
        // The host's list holds the messages of the whole test, so a caller notes its size
        // beforehand and passes that as the start to see only what came later.
        const auto& all = host.messages().all();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].kind == "block error")
                shown.push_back(std::to_string(all[i].code) + " " + all[i].shown);
        return shown;
    }
    std::vector<std::string> Shown(const std::string& kind, std::size_t from = 0) {
        std::vector<std::string> shown;
        const auto& all = host.messages().all();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].kind == kind)
                shown.push_back(all[i].title + ": " + all[i].shown);
        // A message without a title still gets the separator, so its text begins with ": ", as the
        // expected modal text in the default overstock test does.
        return shown;
    }
    // The order of the faces is the overstock's own. A test that expects more than one face sorts
    // them first.
    static std::vector<tag_t> BaseFaces(tag_t overstock) {
        std::vector<tag_t> faces;
        Routing::FittingOverstockUtils::AskFittingOstockBaseFaces(overstock, faces);
        return faces;
    }
    static std::vector<tag_t> Bodies(tag_t overstock) {
        std::vector<tag_t> bodies;
        Routing::FittingOverstockUtils::AskFittingOverstockBodies(overstock, bodies);
        return bodies;
    }

private:
    // The dialog is given the address of this set, so it is kept in the fixture and not in Run.
    // The next run with a preselection replaces it.
    std::set<tag_t> m_preselected;
};

TEST_F(FittingOverstockDialog, OpensWithItsTypesGroupsPicksAndTrimOptions) {
    Run([&](hostsim::Dialog&, FittingOverstock& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Overstock on Fittings");
        // Everything after this needs the type choice. ASSERT isn't possible in a lambda that
        // answers a Press, so a missing block is recorded as a failure and the dialog is
        // cancelled.
        auto* types = dynamic_cast<UICOMP_enum*>(ui.ask_types_block());
        if (!types) {
            ADD_FAILURE() << "no type choice";
            return hostsim::Press::Cancel;
        }
        // The order counts: the position of a name is the value of the type, "Entire Part" being 0
        // and "Entire Face" 1, as the preselection cases spell out.
        EXPECT_EQ(ShowTexts(types->ask_options()),
                  (std::vector<std::string>{"Entire Part", "Entire Face", "Partial Face"}));
        EXPECT_EQ(ShowTexts(types->ask_option_icons()),
                  (std::vector<std::string>{"select_body", "select_face", "select_partial_face"}));
        EXPECT_EQ(StringProperty(ui.GetSelectPartGroup(), "Title").str(), "Routing Parts");
        EXPECT_EQ(StringProperty(ui.GetSelectFacesGroup(), "Title").str(), "Faces");
        EXPECT_EQ(StringProperty(ui.GetTrimOptionsGroup(), "Title").str(), "Trim Options");
        // Both planes and the method sit in one group, so hiding the group for the other types
        // takes all three away together.
        EXPECT_EQ(static_cast<UICOMP_group*>(ui.GetTrimOptionsGroup())->ask_members(),
                  (std::vector<UICOMP*>{ui.GetFaceTrimMethod(), ui.GetFirstPlane(), ui.GetSecondPlane()}));
        EXPECT_EQ(ShowTexts(ui.GetFaceTrimMethod()->ask_options()),
                  (std::vector<std::string>{"Trim Plane", "Between Planes"}));
        EXPECT_EQ(ShowTexts(ui.GetFaceTrimMethod()->ask_option_icons()),
                  (std::vector<std::string>{"datumplane", "planes_parallel"}));
        EXPECT_EQ(ui.GetRoutingParts()->ask_cue().str(), "Select routing part to apply overstock");
        EXPECT_EQ(StringProperty(ui.GetRoutingParts(), "Label").str(), "Select Routing Part");
        EXPECT_EQ(ui.GetFaces()->ask_cue().str(), "Select face of routing part to apply overstock");
        EXPECT_EQ(ui.GetRoutingParts()->ask_scope(), 3);
        EXPECT_EQ(ui.GetFaces()->ask_scope(), 3);
        struct Text {
            UICOMP* block;
            const char* name;
            const char* expected;
        };
        for (const Text& t : {Text{ui.GetRoutingParts(), "Icon", "rt_select_routing_component"},
                              Text{ui.GetRoutingParts(), "ToolTip", "Routing Part"},
                              Text{ui.GetFaces(), "Label", "Select Face"},
                              Text{ui.GetFaces(), "Icon", "rt_select_face_component"},
                              Text{ui.GetFaces(), "ToolTip", "Face"}}) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(StringProperty(t.block, t.name).str(), t.expected);
        }
        for (UICOMP_selection* pick : {ui.GetRoutingParts(), ui.GetFaces()}) {
            EXPECT_TRUE(pick->ask_secondary_visibility());
            EXPECT_TRUE(pick->ask_many());
        }
        // Routing parts are components that show a part, nothing else.
        const SEL_filter_s* parts = ui.GetRoutingParts()->ask_filter();
        // The same entity type is tried with and without the subtype: a component passes as a part
        // component and fails with subtype 0, so the filter must name the subtype and not admit
        // components at large.
        EXPECT_TRUE(SEL_test_type(parts, EntityType::Component, EntitySubtype::PartComponent, 0));
        EXPECT_FALSE(SEL_test_type(parts, EntityType::Component, 0, 0));
        EXPECT_FALSE(SEL_test_type(parts, EntityType::Solid, EntitySubtype::Face, EntityDetail::SolidFace));
        for (UICOMP_plane* plane : {ui.GetFirstPlane(), ui.GetSecondPlane()}) {
            EXPECT_EQ(StringProperty(plane, "Title").str(), "Specify Plane");
            EXPECT_TRUE(plane->GetShowFlipButton());
            EXPECT_EQ(plane->GetScopeAndUpdateOption(), 1);
            EXPECT_EQ(plane->GetInterpartSelection(), 1);
        }
        // The stock block offers "Preferred", "Specified" and "Default Overstock" only.
        UICOMP_enum* methods = ui.GetOverstockSettings()->GetAssignStockMethod();
        // Walks through all methods and keeps the visible ones, so an option shown by mistake
        // fails the comparison just as a missing one does.
        std::vector<int> offered;
        for (int m = 0; m < PathStockPreference::kMethodCount; ++m)
            if (methods->ask_option_visibility(m))
                offered.push_back(m);
        // The numbers stand in the order of the names above: 1 is "Preferred", 6 "Specified" and 7
        // "Default Overstock". The test of the face types uses 6 and 7 again.
        EXPECT_EQ(offered, (std::vector<int>{1, 6, 7}));
        EXPECT_TRUE(ui.GetOverstockSettings()->IsOverstockMode());
        auto* preview = dynamic_cast<UICOMP_preview*>(ui.ask_preview_block());
        EXPECT_TRUE(preview && preview->ask_option(1) && preview->ask_option(2) && preview->ask_option(3));
        // The second plane belongs to "Between Planes" only.
        const UIFW_state_mgr* states = ui.GetStateMgr();
        // Each state becomes one line of key, number, option and, if it hangs on the trim method,
        // a suffix. For state 500 this gives "faceTrimOption 500 Trim Plane on the method", so a
        // state tied to another block shows as a missing suffix.
        std::vector<std::string> registered;
        for (const UIFW_state_mgr::State& state : states->States())
            registered.push_back(state.key + " " + std::to_string(state.state) + " " + state.option.str() +
                                 (state.block == ui.GetFaceTrimMethod() ? " on the method" : ""));
        EXPECT_EQ(registered, (std::vector<std::string>{"faceTrimOption 500 Trim Plane on the method",
                                                        "faceTrimOption 501 Between Planes on the method"}));
        // Counted first, because the loop below would pass without a check if there were no rule
        // at all.
        EXPECT_EQ(states->Rules().size(), 1u);
        for (const UIFW_state_mgr::Rule& rule : states->Rules()) {
            EXPECT_EQ(rule.block, ui.GetSecondPlane());
            // State 500 is "Trim Plane", so the one rule acts on the second plane exactly when a
            // single plane trims.
            EXPECT_EQ(rule.state, 500);
            EXPECT_EQ(rule.value, 1);
        }
        // A new overstock starts on entire parts.
        EXPECT_TRUE(ui.GetSelectPartGroup()->ask_visibility());
        EXPECT_FALSE(ui.GetSelectFacesGroup()->ask_visibility());
        EXPECT_FALSE(ui.GetTrimOptionsGroup()->ask_visibility());
        return hostsim::Press::Cancel;
    });
    const auto created = host.journal().calls("Routing.RouteManager", "CreateFittingOverstockBuilder");
    ASSERT_EQ(created.size(), 1u);
    // A new overstock is asked for with a null tag in the place where the creation takes the
    // overstock to edit.
    EXPECT_EQ(created[0].args[1], JAM::Value(JAM::TagValue{NULL_TAG})) << "nothing is edited";
}

// Both dialogs on routing parts: a builder the route manager does not make stops the dialog with
// the host's status.
TEST_F(FittingOverstockDialog, FailedBuilderCreationRaisesCreateBuilderFailed) {
    struct Case {
        const char* dialog;
        const char* creation;
        const char* stem;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {FittingOverstock::kFullName, "Routing.RouteManager.CreateFittingOverstockBuilder",
         "RoutingUI_FittingOverstock", 172, "Create FittingOverstockBuilder failed"},
        {RoutingUI::OverstockFaces::kFullName, "Routing.RouteManager.CreateOverstockFacesBuilder",
         "RoutingUI_OverstockFaces", 49, "Create OverstockFacesBuilder failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Armed for one call and set anew in each case, so the failure hits this dialog's own
        // builder and nothing is left over for the next.
        host.failures().failNext(c.creation, 7);
        try {
            // Opened through the framework and not through Run: no script is queued, since the
            // dialog should never get as far as the user.
            host.framework().createCommand(c.dialog);
            ADD_FAILURE() << "the dialog opened without a builder";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), c.stem);
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(e.Message(), c.message);
        }
        // A dialog that fails while opening must not stay registered, and the second case too
        // needs to start with none open.
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
}

// Covers the two things a preselection decides: the type, by what comes first in it, and the parts
// inserted, by their qualification.
TEST_F(FittingOverstockDialog, PreselectionChoosesTheTypeAndInsertsQualifiedPartsOnly) {
    struct Case {
        const char* name;
        std::vector<tag_t> preselected;
        int type;
        std::vector<tag_t> parts;
        std::vector<std::string> errors;
    };
    const std::string someNotQualified =
        "1525277 Some of the selected parts are not qualified for overstock application.";
    // Tags are handed in ordered: the face occurrences are made after the fixture's components,
    // and a component made now comes after them.
    const tag_t late = host.model().component(elbowPart);
    // The set hands the tags over in order, so the mix arrives as first, second, plain: two are
    // inserted and one is reported. In the last case a face comes first, which settles the type as
    // 1, and the component after it is not inserted.
    const Case cases[] = {
        {"qualified components", {first, second}, FittingOverstock::EntirePart, {first, second}, {}},
        {"a mix: the qualified ones, reported once",
         {first, plain, second},
         0,
         {first, second},
         {someNotQualified}},
        {"a face first: Entire Face and nothing inserted, not even a later component",
         {firstFlat, secondFlat, late},
         1,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = host.messages().all().size();
        // Cleared so that the calls to SetSourceParts counted below come from this case alone.
        host.journal().clear();
        Run(
            [&](hostsim::Dialog&, FittingOverstock& ui) {
                EXPECT_EQ(ui.GetRoutingParts()->ask_selected(), c.parts);
                EXPECT_TRUE(ui.GetFaces()->ask_selected().empty());
                EXPECT_EQ(static_cast<UICOMP_enum*>(ui.ask_types_block())->ask_value(), c.type);
                // The visible group has to agree with the type, so the choice made by a
                // preselection must have the same effect as one made by the user.
                EXPECT_EQ(ui.GetSelectFacesGroup()->ask_visibility(), c.type == FittingOverstock::EntireFace);
                return hostsim::Press::Cancel;
            },
            &c.preselected);
        EXPECT_EQ(BlockErrors(seen), c.errors);
        // The stock block hears the preselected parts as it would a pick.
        const auto sources = host.journal().calls("Routing.PathStockBuilder", "SetSourceParts");
        // One call with all the inserted parts, not one for each part, and no call when nothing
        // was inserted.
        EXPECT_EQ(sources.size(), c.parts.empty() ? 0u : 1u);
        // Guards the index: the comparison above doesn't stop the test when the call is missing.
        if (!c.parts.empty() && !sources.empty()) {
            EXPECT_EQ(sources[0].args[1], JAM::Value(c.parts));
        }
    }
}

// "Default Overstock" counts the defaults of the parts the dialog starts with, preselected or
// those of an edited overstock, without a pick of the user's.
TEST_F(FittingOverstockDialog, DefaultOverstockCountsThePartsTheDialogStartsWith) {
    // The default belongs to the elbow part and not to one component, so all its components share
    // it.
    host.stock().setPartDefault(elbowPart, 1, host.overstock().characteristics(tape));
    const auto chooseDefault = [](hostsim::Dialog& dialog) {
        dialog.child("m_overstockSettings")
            .child("m_assignStockMethod")
            .choose(PathStockPreference::DefaultStock);
    };
    const std::vector<tag_t> preselected{first};
    Run(
        [&](hostsim::Dialog& dialog, FittingOverstock&) {
            chooseDefault(dialog);
            // Nothing has been picked. If the dialog didn't pass the preselected part on to the
            // stock block, no default would be counted and OK would stay refused.
            EXPECT_TRUE(dialog.okay()) << "the preselected part has a default overstock";
            return hostsim::Press::Ok;
        },
        &preselected);
    EXPECT_TRUE(Shown("modal display").empty()) << "every part has its default";
    const tag_t laid = Routing::FittingOverstockUtils::AskComponentFittingOverstock(first);
    // Without an overstock there is nothing to edit, so the second half isn't tried.
    ASSERT_NE(laid, NULL_TAG);
    // The same question for an edited overstock: its part comes from the overstock, with no
    // preselection in play.
    Edit(laid, [&](hostsim::Dialog& dialog, FittingOverstock& ui) {
        EXPECT_EQ(ui.GetRoutingParts()->ask_selected(), std::vector<tag_t>{first});
        chooseDefault(dialog);
        EXPECT_TRUE(dialog.okay()) << "the edited overstock's part has a default overstock";
        return hostsim::Press::Cancel;
    });
}

TEST_F(FittingOverstockDialog, PicksAdmitFreeComponentsOfTheWorkPartAndTheirFaces) {
    // Two further elbows are made unfree in the two possible ways, one by a stock and one by a
    // fitting overstock. Each gets an occurrence of the flat face, so that the part pick and the
    // face pick can both be tried on it.
    const tag_t stocked = host.model().component(elbowPart);
    const tag_t stockedFlat = host.model().occurrence(flat, stocked);
    host.stock().setComponentStock(stocked, host.model().stockWithoutBodies());
    const tag_t covered = host.model().component(elbowPart);
    const tag_t coveredFlat = host.model().occurrence(flat, covered);
    host.model().fittingOverstock(covered, 1);
    // A planar face like the elbow's, made directly and not in a component, so there is no routing
    // part behind it.
    const tag_t datum = host.geometry().planarFace({0, 0, 0}, {0, 0, 1});
    struct Case {
        const char* name;
        const char* block;
        tag_t candidate;
        bool accepted;
    };
    // Both elbows that are refused are of the same qualified part as the accepted ones, so it is
    // what they carry that decides, not their qualification.
    const Case cases[] = {
        {"a free routing part", "m_routingParts", first, true},
        {"a part that carries a stock", "m_routingParts", stocked, false},
        {"a part that carries a fitting overstock", "m_routingParts", covered, false},
        {"a face of a free part", "m_faces", secondFlat, true},
        {"a bent face of a free part", "m_faces", secondBent, true},
        {"a free routing part on the face pick", "m_faces", second, false},
        {"a face of a part that carries a stock", "m_faces", stockedFlat, false},
        {"a face of a part that carries overstock", "m_faces", coveredFlat, false},
        {"a planar face that is no occurrence", "m_faces", datum, false},
    };
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        dialog.chooseType(FittingOverstock::EntireFace);
        // Picked, so that the block's own filter has its say before the dialog's.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(dialog.child(c.block).pick(c.candidate), c.accepted);
        }
        return hostsim::Press::Cancel;
    });
}

// A face an overstock lies on is pickable only while that overstock is the one edited.
TEST_F(FittingOverstockDialog, FacesUnderAnOverstockPassOnlyAsTheEditedOnesBaseFaces) {
    // Lays overstock on the whole first elbow, so both its faces are base faces of an overstock
    // that is not the one edited later.
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        EXPECT_TRUE(dialog.child("m_routingParts").pick(first));
        return hostsim::Press::Ok;
    });
    tag_t low = NULL_TAG, high = NULL_TAG;
    // Covers only the flat face of the second elbow. Its bent face stays bare, yet belongs to a
    // part that carries overstock.
    const tag_t laid = LayBetweenPlanes(&low, &high);
    struct Case {
        const char* name;
        tag_t face;
        bool newAccepts, editAccepts;
    };
    // For a new overstock all three are refused. While editing, the one face the edited overstock
    // lies on opens up, and neither its part's other face nor another overstock's face does.
    const Case cases[] = {
        {"a base face of the overstock edited", secondFlat, false, true},
        {"a base face of another overstock", firstBent, false, false},
        {"a face of the edited overstock's part that it does not cover", secondBent, false, false},
    };
    for (bool editing : {false, true}) {
        const Script offer = [&](hostsim::Dialog& dialog, FittingOverstock&) {
            dialog.chooseType(FittingOverstock::EntireFace);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (editing ? " (editing)" : " (new)"));
                // Uses offer, which asks whether the face would be taken, so one case doesn't
                // leave a selection behind for the next.
                EXPECT_EQ(dialog.child("m_faces").offer(c.face), editing ? c.editAccepts : c.newAccepts);
            }
            return hostsim::Press::Cancel;
        };
        if (editing)
            Edit(laid, offer);
        else
            Run(offer);
    }
}

TEST_F(FittingOverstockDialog, UnqualifiedPicksAreTakenOutWithError1525277) {
    Run([&](hostsim::Dialog& dialog, FittingOverstock& ui) {
        hostsim::Dialog parts = dialog.child("m_routingParts");
        // The pick itself is answered with true: an unqualified component passes the filter and is
        // taken out of the selection afterwards, which is why the selection is checked separately.
        EXPECT_TRUE(parts.pick(plain));
        EXPECT_TRUE(ui.GetRoutingParts()->ask_selected().empty());
        // Three are picked and two stay. The answer counts the picks, not what is left.
        EXPECT_EQ(parts.pickSeveral({first, plain, second}), 3);
        EXPECT_EQ(ui.GetRoutingParts()->ask_selected(), (std::vector<tag_t>{first, second}));
        return hostsim::Press::Cancel;
    });
    // The wording depends on what was picked: a lone unqualified part gets the first text, a mix
    // gets the second, once for the whole pick.
    EXPECT_EQ(BlockErrors(),
              (std::vector<std::string>{
                  "1525277 Part not qualified for overstock application.",
                  "1525277 Some of the selected parts are not qualified for overstock application."}));
    const auto sources = host.journal().calls("Routing.PathStockBuilder", "SetSourceParts");
    // One call for each of the two picks, the first of which left no part in the selection.
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources.back().args[1], JAM::Value(std::vector<tag_t>{first, second}))
        << "the stock block hears the parts that stay";
}

TEST_F(FittingOverstockDialog, FaceTypesGiveUpDefaultOverstockAndPartialFacesShowTheirPlanes) {
    Run([&](hostsim::Dialog& dialog, FittingOverstock& ui) {
        PathStockPreference* stock = ui.GetOverstockSettings();
        // Begins on "Default Overstock" while the type is still "Entire Part", so that the first
        // step has a choice to give up.
        dialog.child("m_overstockSettings")
            .child("m_assignStockMethod")
            .choose(PathStockPreference::DefaultStock);
        struct Step {
            int type;
            int trimMethod; // -1: left as it is
            int method;
            bool defaultAvailable;
            bool parts, faces, trim, secondPlane;
            UICOMP* focus;
        };
        // The first step moves the method from 7 to 6 and makes 7 insensitive. Going back to
        // "Entire Part" makes 7 available again but leaves the method on 6: the default that was
        // given up does not return by itself.
        const Step steps[] = {
            {FittingOverstock::EntireFace, -1, 6, false, false, true, false, false, ui.GetFaces()},
            {FittingOverstock::EntirePart, -1, 6, true, true, false, false, false, ui.GetRoutingParts()},
            {FittingOverstock::PartialFace, -1, 6, false, false, true, true, false, ui.GetFaces()},
            {FittingOverstock::PartialFace, FittingOverstock::BetweenPlanes, 6, false, false, true, true,
             true, ui.GetFaces()},
            {FittingOverstock::PartialFace, FittingOverstock::TrimPlane, 6, false, false, true, true, false,
             ui.GetFaces()},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE("type " + std::to_string(step.type) + " trim " + std::to_string(step.trimMethod));
            // A step changes one thing, the trim method if it names one and otherwise the type. In
            // the last two steps the type is therefore just the expected value, left from the step
            // before.
            if (step.trimMethod >= 0)
                dialog.child("m_faceTrimMethod").choose(step.trimMethod);
            else
                dialog.chooseType(step.type);
            EXPECT_EQ(stock->GetRoutingBuilder()->GetAssignMethod(), step.method);
            EXPECT_EQ(stock->GetAssignStockMethod()->ask_option_sensitivity(7), step.defaultAvailable);
            EXPECT_EQ(ui.GetSelectPartGroup()->ask_visibility(), step.parts);
            EXPECT_EQ(ui.GetSelectFacesGroup()->ask_visibility(), step.faces);
            EXPECT_EQ(ui.GetTrimOptionsGroup()->ask_visibility(), step.trim);
            // The first plane follows the trim group, while the second also needs "Between
            // Planes", so it has a column of its own.
            EXPECT_EQ(ui.GetFirstPlane()->ask_visibility(), step.trim);
            EXPECT_EQ(ui.GetSecondPlane()->ask_visibility(), step.secondPlane);
            // A change of type puts the focus on the pick that belongs to it, and a change of trim
            // method leaves it on the faces.
            EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), step.focus);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetType(), step.type);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(FittingOverstockDialog, OkayNeedsTheCompletePlanesAPartDefaultAndSomethingToCover) {
    // The flat faces lie at x = 0 and x = 100. A plane at 50 leaves only the second one on the
    // covered side, and the plane at 150 closes the range beyond it.
    const tag_t low = host.geometry().planarFace({50, 0, 0}, {1, 0, 0});
    const tag_t high = host.geometry().planarFace({150, 0, 0}, {1, 0, 0});
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        EXPECT_FALSE(dialog.okay()) << "no part picked";
        EXPECT_TRUE(dialog.child("m_routingParts").pick(first));
        EXPECT_TRUE(dialog.okay());
        dialog.child("m_overstockSettings")
            .child("m_assignStockMethod")
            .choose(PathStockPreference::DefaultStock);
        // The same part was enough a moment ago with the preferred tape. With the default method,
        // at least one part must bring a default of its own.
        EXPECT_FALSE(dialog.okay()) << "no part has a default overstock";
        // Set while the dialog is open and followed by no pick, so okay() has to look the default
        // up each time and not keep an earlier answer.
        host.stock().setPartDefault(elbowPart, 1, host.overstock().characteristics(tape));
        EXPECT_TRUE(dialog.okay());

        dialog.chooseType(FittingOverstock::PartialFace);
        // A face type can't use part defaults, so the method is put back to the preferred tape,
        // and the refusals that follow can only come from faces and planes.
        dialog.child("m_overstockSettings")
            .child("m_assignStockMethod")
            .choose(PathStockPreference::PreferredStock);
        EXPECT_TRUE(dialog.child("m_faces").pick(firstFlat));
        EXPECT_FALSE(dialog.okay()) << "no trim plane";
        EXPECT_TRUE(dialog.child("m_firstPlane").pick(low));
        // The choice is complete here, with a face, a plane and a stock, and still refused,
        // because the face at x = 0 lies wholly before the plane at x = 50.
        EXPECT_FALSE(dialog.okay()) << "the face lies below the plane: nothing to cover";
        dialog.child("m_faces").deselect(firstFlat);
        // This face lies at x = 100, past the plane at 50, so the same plane now leaves something
        // to cover.
        EXPECT_TRUE(dialog.child("m_faces").pick(secondFlat));
        EXPECT_TRUE(dialog.okay());
        dialog.child("m_faceTrimMethod").choose(FittingOverstock::BetweenPlanes);
        // Choosing the method alone closes OK again, although nothing else has changed since it
        // was open.
        EXPECT_FALSE(dialog.okay()) << "between planes needs the second plane";
        EXPECT_TRUE(dialog.child("m_secondPlane").pick(high));
        EXPECT_TRUE(dialog.okay());
        return hostsim::Press::Cancel;
    });
}

TEST_F(FittingOverstockDialog, OkLaysOverstockOverTheQualifiedFacesOfEachPart) {
    EXPECT_EQ(Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
                  EXPECT_TRUE(dialog.child("m_routingParts").pickSeveral({first, second}) == 2);
                  // The preview has to appear on the picks alone, before OK. The last line of the
                  // test checks that it is gone once the dialog has closed.
                  EXPECT_FALSE(host.display().previews().empty()) << "the picks preview the overstock";
                  return hostsim::Press::Ok;
              }),
              UIFW_ACCEPTED);
    // One commit lays the overstock of both parts. Each component still gets an overstock of its
    // own, which the loop looks up.
    ASSERT_EQ(host.journal().count("Builder", "Commit"), 1u);
    for (tag_t component : {first, second}) {
        SCOPED_TRACE(component);
        const tag_t laid = Routing::FittingOverstockUtils::AskComponentFittingOverstock(component);
        ASSERT_NE(laid, NULL_TAG);
        std::vector<tag_t> faces = BaseFaces(laid);
        // Sorted because the order of the base faces is not promised. The expected lists are in
        // tag order already, as the fixture makes the flat occurrence of a component before the
        // bent one.
        std::sort(faces.begin(), faces.end());
        const std::vector<tag_t> expected = component == first ? std::vector<tag_t>{firstFlat, firstBent}
                                                               : std::vector<tag_t>{secondFlat, secondBent};
        EXPECT_EQ(faces, expected);
        // One body for each covered face, here the flat and the bent one. The trimmed overstock in
        // the editing test covers a single face and has one.
        EXPECT_EQ(Bodies(laid).size(), 2u);
    }
    EXPECT_TRUE(host.display().previews().empty());
}

TEST_F(FittingOverstockDialog, BetweenPlanesLaysOnTheFacesBetweenThemAndKeepsThePlanes) {
    tag_t low = NULL_TAG, high = NULL_TAG;
    const tag_t laid = LayBetweenPlanes(&low, &high);
    // The checks read the laid object itself through its tag, so they see what was stored and not
    // what the dialog shows.
    const auto* overstock = dynamic_cast<Routing::FittingOverstock*>(TAG_ask_pointer_of_tag(laid));
    ASSERT_NE(overstock, nullptr);
    EXPECT_EQ(overstock->BaseFaces(), std::vector<tag_t>{secondFlat});
    EXPECT_EQ(overstock->ApplicationType(), FittingOverstock::PartialFace);
    EXPECT_EQ(overstock->TrimMethod(), FittingOverstock::BetweenPlanes);
    // The overstock keeps the tags of the picked planes, not copies of them. Editing depends on
    // this to load the same planes again.
    EXPECT_EQ(overstock->PartialFaceData()->firstPlane, low);
    EXPECT_EQ(overstock->PartialFaceData()->secondPlane, high);
    // The first elbow was never picked, and its flat face at x = 0 lies outside the planes.
    EXPECT_EQ(Routing::FittingOverstockUtils::AskComponentFittingOverstock(first), NULL_TAG);
}

// The apply reports what the host did: a self-intersecting overstock becomes the error box and a
// refused apply, a base apply that refuses is a refused apply too, another host error reaches the
// framework; none is reported as done.
TEST_F(FittingOverstockDialog, ApplyThatTheHostRefusesIsNoSuccess) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int type;
        tag_t picked; // on the routing parts for "Entire Part", else on the faces
        // An answer of 1 means that the apply was refused and the dialog has dealt with it. The
        // last field counts commits tried, so a commit that fails is counted too.
        int answer;   // -1: the apply raises
        int raisedCode;
        bool box;
        std::size_t commits;
    };
    // At 6.0 the tape is thicker than the bend's radius of 5.0. The host then objects by itself
    // and no failure has to be armed.
    const auto thick = [&] {
        tape.thickness = 6.0;
        OfferTape();
    };
    // The thick overstock stays offered: its cases come last.
    const Case cases[] = {
        {"the host's self-intersection refusal of the commit",
         [&] { host.failures().failNext("Builder.Commit", 670441); }, FittingOverstock::EntirePart, first, 1,
         0, true, 1},
        {"another refusal of the commit", [&] { host.failures().failNext("Builder.Commit", 7); },
         FittingOverstock::EntirePart, first, -1, 7, false, 1},
        {"a base apply that refuses without raising",
         [&] { host.failures().failNext("UICOMP::on_apply", 3); }, FittingOverstock::EntirePart, first, 1, 0,
         false, 0},
        {"an overstock thicker than a bent face's radius", thick, FittingOverstock::EntirePart, first, 1, 0,
         true, 1},
        {"the same on the bent face picked alone", thick, FittingOverstock::EntireFace, secondBent, 1, 0,
         true, 1},
    };
    const std::string box =
        "Overstock on Fittings: Cannot apply overstock.\n The overstock faces might be "
        "self-intersecting or the thickness\n might be greater than the curvature of one or "
        "more faces.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = host.messages().all().size();
        host.journal().clear();
        Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
            dialog.chooseType(c.type);
            EXPECT_TRUE(dialog.child(c.type == FittingOverstock::EntirePart ? "m_routingParts" : "m_faces")
                            .pick(c.picked));
            // Run after the pick, so opening the dialog and picking go on undisturbed and the
            // armed failure meets the apply.
            c.arrange();
            if (c.answer >= 0) {
                EXPECT_EQ(dialog.apply(), c.answer);
            } else {
                try {
                    dialog.apply();
                    ADD_FAILURE() << "the refusal was reported as success";
                } catch (const Error::Exception& e) {
                    EXPECT_EQ(e.Code(), c.raisedCode);
                    EXPECT_EQ(e.Message(), "Commit failed");
                }
            }
            // A refused apply leaves the dialog open, so the script still has to close it.
            return hostsim::Press::Cancel;
        });
        // Read from the messages of this case on. The cases without a box must show no error at
        // all.
        EXPECT_EQ(Shown("error", seen), c.box ? std::vector<std::string>{box} : std::vector<std::string>{});
        EXPECT_EQ(host.journal().count("Builder", "Commit"), c.commits);
        EXPECT_TRUE(host.overstock().fittingOverstocks().empty()) << "nothing was laid";
    }
}

// The preview shows what OK would lay: the host's objection to it through the framework's error
// display, and nothing once nothing is left to cover.
TEST_F(FittingOverstockDialog, PreviewTellsTheHostsObjectionAndGoesWithTheLastPick) {
    // Changed before the dialog opens and offered again, so the stock block starts with the thick
    // tape.
    tape.thickness = 6.0;
    OfferTape();
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        dialog.chooseType(FittingOverstock::EntireFace);
        hostsim::Dialog faces = dialog.child("m_faces");
        std::size_t seen = host.messages().all().size();
        // The pick is accepted all the same: the thickness is no matter for the filter and comes
        // up only when the preview is built.
        EXPECT_TRUE(faces.pick(secondBent));
        EXPECT_EQ(BlockErrors(seen), std::vector<std::string>{"0 The overstock would intersect itself"});
        // The objection takes the place of the preview, so no partial picture is left on the
        // display.
        EXPECT_TRUE(host.display().previews().empty());
        faces.deselect(secondBent);
        // Counted again after the bent face is gone, so that its message isn't put down to the
        // flat face.
        seen = host.messages().all().size();
        EXPECT_TRUE(faces.pick(secondFlat));
        EXPECT_TRUE(BlockErrors(seen).empty()) << "a flat face takes any thickness";
        EXPECT_FALSE(host.display().previews().empty());
        faces.deselect(secondFlat);
        // The preview of the flat face must go with its last pick and not wait for the dialog to
        // close.
        EXPECT_TRUE(host.display().previews().empty()) << "nothing left to cover";
        return hostsim::Press::Cancel;
    });
}

TEST_F(FittingOverstockDialog, DefaultOverstockOnSomePartsTellsTheUserBeforeApplying) {
    // Only the elbow gets a default. The odd part made below is qualified and has a body as well,
    // so the missing default is what sets it apart.
    host.stock().setPartDefault(elbowPart, 1, host.overstock().characteristics(tape));
    const tag_t oddPart = host.model().part("ODD");
    const tag_t oddFace = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, oddPart);
    host.geometry().body({oddFace}, {}, false, oddPart);
    host.overstock().qualifyFaces(oddPart, {oddFace});
    const tag_t odd = host.model().component(oddPart);
    host.model().occurrence(oddFace, odd);
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        // Both are taken by the pick, since it asks for qualification and not for a default. The
        // difference shows only when OK is pressed.
        EXPECT_EQ(dialog.child("m_routingParts").pickSeveral({first, odd}), 2);
        dialog.child("m_overstockSettings")
            .child("m_assignStockMethod")
            .choose(PathStockPreference::DefaultStock);
        // OK is not refused: one part with a default is enough, and the user is told that the
        // other will be left out.
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(Shown("modal display"),
              std::vector<std::string>{": Overstock will be applied only to those parts which have default "
                                       "overstock specified in the part table."});
    EXPECT_NE(Routing::FittingOverstockUtils::AskComponentFittingOverstock(first), NULL_TAG);
    EXPECT_EQ(Routing::FittingOverstockUtils::AskComponentFittingOverstock(odd), NULL_TAG)
        << "a part without a default overstock gets none";
}

TEST_F(FittingOverstockDialog, EditingBlanksTheOverstockLoadsItsPlanesAndCancelShowsItAgain) {
    tag_t low = NULL_TAG, high = NULL_TAG;
    const tag_t laid = LayBetweenPlanes(&low, &high);
    // Cleared after the overstock is laid, so the load counted below is the one made by the edit.
    host.journal().clear();
    // Taken while the overstock is still shown. If Cancel changed the model, the comparison at the
    // end would tell.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    EXPECT_EQ(Edit(laid,
                   [&](hostsim::Dialog& dialog, FittingOverstock& ui) {
                       // The old bodies are hidden while the dialog is open and must be back after
                       // Cancel, which the loop after the edit checks on the same bodies.
                       for (tag_t body : Bodies(laid))
                           EXPECT_TRUE(host.display().blanked(body));
                       EXPECT_EQ(ui.GetFirstPlane()->GetPlaneTag(), low);
                       EXPECT_EQ(ui.GetSecondPlane()->GetPlaneTag(), high);
                       EXPECT_TRUE(ui.GetFirstPlane()->GetPlaneSetting(22));
                       EXPECT_TRUE(ui.GetSecondPlane()->GetPlaneSetting(22));
                       EXPECT_TRUE(ui.GetSecondPlane()->ask_visibility());
                       EXPECT_EQ(ui.GetFaces()->ask_selected(), std::vector<tag_t>{secondFlat});
                       // Its own base faces stay pickable; those of no overstock of its own are not.
                       EXPECT_TRUE(dialog.child("m_faces").offer(secondFlat));
                       return hostsim::Press::Cancel;
                   }),
              UIFW_CANCELLED);
    const auto loaded = host.journal().calls("Routing.FittingOverstockBuilder", "LoadPartialFaceData");
    // Exactly one load, with the planes in the order first, second. Exchanged planes would fail
    // the next two checks.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].args[1], JAM::Value(JAM::TagValue{low}));
    EXPECT_EQ(loaded[0].args[2], JAM::Value(JAM::TagValue{high}));
    for (tag_t body : Bodies(laid))
        EXPECT_FALSE(host.display().blanked(body)) << "Cancel shows the edited overstock again";
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

// Editing shows what the overstock lies on, and only partial faces load their trim planes, each
// plane the overstock kept marked with the host's setting 22.
TEST_F(FittingOverstockDialog, EditingListsWhatTheOverstockLiesOnAndMarksOnlyItsOwnPlanes) {
    // The third elbow's flat face lies at x = 200, beyond the single plane at x = 150, so trimming
    // by one plane leaves it covered and OK can lay it.
    const tag_t third = host.model().component(elbowPart, NULL_TAG, Math::Transform{{}, {200, 0, 0}});
    const tag_t thirdFlat = host.model().occurrence(flat, third);
    const tag_t plane = host.geometry().planarFace({150, 0, 0}, {1, 0, 0});
    // Three runs lay one overstock of each type, each on a component of its own, because a part
    // that carries overstock can't be picked again.
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        EXPECT_TRUE(dialog.child("m_routingParts").pick(first));
        return hostsim::Press::Ok;
    });
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        dialog.chooseType(FittingOverstock::EntireFace);
        EXPECT_TRUE(dialog.child("m_faces").pick(secondFlat));
        return hostsim::Press::Ok;
    });
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        dialog.chooseType(FittingOverstock::PartialFace);
        EXPECT_TRUE(dialog.child("m_faces").pick(thirdFlat));
        EXPECT_TRUE(dialog.child("m_firstPlane").pick(plane));
        return hostsim::Press::Ok;
    });
    struct Case {
        const char* name;
        tag_t component;
        int type;
        std::vector<tag_t> parts, faces;
        // How often the trim planes are loaded: once for the partial face and not at all for the
        // entire part and the entire face, which keep no planes.
        std::size_t loads;
        bool firstMarked;
    };
    const Case cases[] = {
        {"entire part", first, FittingOverstock::EntirePart, {first}, {}, 0, false},
        {"entire face", second, FittingOverstock::EntireFace, {}, {secondFlat}, 0, false},
        {"partial face by one plane", third, FittingOverstock::PartialFace, {}, {thirdFlat}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t laid = Routing::FittingOverstockUtils::AskComponentFittingOverstock(c.component);
        ASSERT_NE(laid, NULL_TAG);
        // Cleared for each case, since the loads are counted for one edit at a time.
        host.journal().clear();
        Edit(laid, [&](hostsim::Dialog&, FittingOverstock& ui) {
            EXPECT_EQ(static_cast<UICOMP_enum*>(ui.ask_types_block())->ask_value(), c.type);
            // An overstock fills just one of the two picks: an entire part lists its component and
            // no faces, and the face types list their faces and no component.
            EXPECT_EQ(ui.GetRoutingParts()->ask_selected(), c.parts);
            EXPECT_EQ(ui.GetFaces()->ask_selected(), c.faces);
            EXPECT_EQ(ui.GetFirstPlane()->GetPlaneSetting(22), c.firstMarked);
            // Holds for all three: the partial case was trimmed by one plane, so no second plane
            // may be marked there either.
            EXPECT_FALSE(ui.GetSecondPlane()->GetPlaneSetting(22)) << "no second plane kept";
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(host.journal().count("Routing.FittingOverstockBuilder", "LoadPartialFaceData"), c.loads);
    }
}

TEST_F(FittingOverstockDialog, EditingOkLaysTheSameOverstockAgainWithTheNewTrim) {
    tag_t low = NULL_TAG, high = NULL_TAG;
    const tag_t laid = LayBetweenPlanes(&low, &high);
    // Read before the edit, because the overstock's bodies are replaced under the same tag and
    // couldn't be asked for afterwards.
    const std::vector<tag_t> oldBodies = Bodies(laid);
    Edit(laid, [&](hostsim::Dialog& dialog, FittingOverstock&) {
        // The one change made. The face and the first plane come from the overstock itself, and OK
        // must be open with them alone.
        dialog.child("m_faceTrimMethod").choose(FittingOverstock::TrimPlane);
        EXPECT_TRUE(dialog.okay());
        return hostsim::Press::Ok;
    });
    const auto* overstock = dynamic_cast<Routing::FittingOverstock*>(TAG_ask_pointer_of_tag(laid));
    ASSERT_NE(overstock, nullptr) << "the edited overstock keeps its tag";
    EXPECT_EQ(overstock->TrimMethod(), FittingOverstock::TrimPlane);
    EXPECT_EQ(overstock->PartialFaceData()->firstPlane, low);
    // The second plane had been loaded into the dialog, but with "Trim Plane" it must not be
    // stored again.
    EXPECT_EQ(overstock->PartialFaceData()->secondPlane, NULL_TAG);
    ASSERT_EQ(Bodies(laid).size(), 1u);
    // The overstock keeps its tag but gets a new body, so a tag of the old body must not be held
    // across an edit.
    EXPECT_NE(Bodies(laid), oldBodies);
    // Editing hides the overstock's bodies, and the body made by OK must not take that over.
    EXPECT_FALSE(host.display().blanked(Bodies(laid)[0]));
}

TEST_F(FittingOverstockDialog, CancelLeavesTheModelAsItWas) {
    host.views().work(); // the view picks are seen in, made on first use
    // Comes after the view has been made, or the view itself would show up as a difference.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        // Picks a part and then a face after a change of type, so Cancel has to clear up after
        // both kinds of pick and their previews.
        EXPECT_TRUE(dialog.child("m_routingParts").pick(first));
        dialog.chooseType(FittingOverstock::EntireFace);
        EXPECT_TRUE(dialog.child("m_faces").pick(secondFlat));
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_TRUE(host.display().previews().empty());
}

// What OK lays, new or laid again over an edited overstock, undo takes back to the last bit.
TEST_F(FittingOverstockDialog, UndoTakesBackWhatOkLaid) {
    host.views().work(); // the view picks are seen in, made on first use
    const fixtures::ModelSnapshot empty = fixtures::SnapshotModel();
    // A new overstock is laid by the plain create command, so the test sets a mark of its own to
    // go back to. The edit further down uses the mark left by the edit command.
    const int mark = UNDO_set_mark(UNDO_visible, "Overstock on Fittings");
    Run([&](hostsim::Dialog& dialog, FittingOverstock&) {
        EXPECT_EQ(dialog.child("m_routingParts").pickSeveral({first, second}), 2);
        return hostsim::Press::Ok;
    });
    // Shows that there is something to undo, as otherwise the comparison with the empty snapshot
    // would prove nothing.
    EXPECT_EQ(host.overstock().fittingOverstocks().size(), 2u);
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(empty, fixtures::SnapshotModel()), "");
    UNDO_delete_mark(mark);

    tag_t low = NULL_TAG, high = NULL_TAG;
    const tag_t laid = LayBetweenPlanes(&low, &high);
    // The second half starts from an overstock trimmed between planes, so undo has to bring back
    // an older state of the overstock and not just remove it.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    Edit(laid, [&](hostsim::Dialog& dialog, FittingOverstock&) {
        dialog.child("m_faceTrimMethod").choose(FittingOverstock::TrimPlane);
        return hostsim::Press::Ok;
    });
    // The next steps read the last mark, which doesn't exist if the list is empty.
    ASSERT_FALSE(host.undoMarks().empty());
    // The edit must have changed the model first, or an undo that does nothing would pass the
    // check after it.
    EXPECT_NE(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    ASSERT_EQ(UNDO_undo_to_mark(host.undoMarks().back().id), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    // The object is looked up again from its tag after the undo, so nothing depends on a pointer
    // from before it. The trim method and the second plane are the two values that the edit had
    // changed.
    const auto* overstock = dynamic_cast<Routing::FittingOverstock*>(TAG_ask_pointer_of_tag(laid));
    ASSERT_NE(overstock, nullptr);
    EXPECT_EQ(overstock->TrimMethod(), FittingOverstock::BetweenPlanes);
    EXPECT_EQ(overstock->PartialFaceData()->secondPlane, high);
}

} // namespace
