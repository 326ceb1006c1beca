// "Assign Corner": the builder it starts, its set-up, the blocks each corner type shows, when OK
// is allowed (and that asking changes nothing), the route selection kept for the corner chosen,
// the corner a pick already carries loaded into the corner block, and Apply with the attribute
// dialog of a bend.
#include "AssignCornerFixture.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "geom/Attributes.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/Corners.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockTransition.hpp"
#include "ui/AttributeProperties.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

using namespace Velt;
using assign_corner::AssignCornerTest;
using RoutingUI::AssignCornerUI;

namespace {

// Adds nothing to its base. Deriving gives the tests below a suite name of their own, so they can
// be filtered apart from any other suite built on AssignCornerTest.
class AssignCornerDialog : public AssignCornerTest {};

// Reads a block's string property by name, for the texts checked here without an accessor of their
// own (Title, Label, Icon). It returns a std::string so that a failed comparison prints readable
// text and the result does not depend on the local UString.
std::string Text(UICOMP* block, const char* property) {
    UString value;
    UI::FW::AskStringProperty(block, property, &value);
    return value.str();
}

} // namespace

// The expectations about blocks run inside the callback, while the dialog is open and its blocks
// exist. Those about the builder run after Run returns and read the host's journal of calls.
TEST_F(AssignCornerDialog, OpensEmptyWhateverItIsGivenAndSetsItselfUp) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Index 1 is the second control point, (10, 0, 0), where the path turns. A corner fits there,
    // so an empty route selection cannot be put down to an unsuitable preselection.
    std::set<tag_t> preselected{path.controlPoint(1)};
    Run(
        [&](hostsim::Dialog&, AssignCornerUI& ui) {
            EXPECT_EQ(ui.ask_title().str(), "Assign Corner");
            EXPECT_TRUE(RouteObjects(ui).empty()) << "the preselection is not taken";
            EXPECT_TRUE(ui.ask_editing());
            EXPECT_TRUE(ui.ask_ui_options()->GetLaunchDialogFromOkay());
            // Comparing whole vectors of block pointers pins the order of the members as well as
            // which blocks belong to the group. A block added, removed or moved within the group
            // has to be reflected here.
            EXPECT_EQ(ui.GetRouteAssignCornerControlPoint()->ask_members(),
                      (std::vector<UICOMP*>{
                          ui.GetRouteAssignCornerStartObject(), ui.GetRouteAssignCornerEndObject(),
                          ui.GetRouteAssignCornerRouteSelection(), ui.GetUBendSelection()}));
            EXPECT_EQ(ui.GetRouteAssignCornerControlPoint()->ask_title().str(),
                      "Route Control Point at Corner");
            EXPECT_EQ(Text(ui.GetCopeStockGroup(), "Title"), "Stocks");
            EXPECT_EQ(ui.GetCopeStockGroup()->ask_members(),
                      (std::vector<UICOMP*>{ui.GetSelectCopeStock(), ui.GetCopeStockList()}));
            // The two control point selections differ only in label and cue, so those are the
            // fields of the table. Everything else asserted in the loop has to be the same for
            // both blocks.
            struct Selection {
                UICOMP_selection* block;
                const char* label;
                const char* cue;
            };
            for (const Selection& s :
                 {Selection{ui.GetRouteAssignCornerStartObject(), "Select Route Control Point 1",
                            "Select first route control point at corner"},
                  Selection{ui.GetRouteAssignCornerEndObject(), "Select Route Control Point 2",
                            "Select second route control point at corner"}}) {
                SCOPED_TRACE(s.label);
                EXPECT_EQ(s.block->ask_label().str(), s.label);
                EXPECT_EQ(s.block->ask_cue().str(), s.cue);
                EXPECT_EQ(s.block->ask_tooltip().str(), "Route Control Point");
                EXPECT_FALSE(s.block->ask_many());
                EXPECT_FALSE(s.block->ask_class_selection());
                EXPECT_EQ(s.block->ask_scope(), 8);
                // Splines have to pass the type filter next to control points because an existing
                // S-bend segment may be chosen as the first control point of an S-Bend. Lines
                // never pass it, whatever the corner type.
                EXPECT_TRUE(SEL_test_type(s.block->ask_filter(), EntityType::ControlPoint, 0, 0));
                EXPECT_TRUE(SEL_test_type(s.block->ask_filter(), EntityType::Spline, 0, 0));
                EXPECT_FALSE(SEL_test_type(s.block->ask_filter(), EntityType::Line, 0, 0));
            }
            EXPECT_TRUE(ui.GetRouteAssignCornerStartObject()->ask_secondary_visibility());
            for (RoutingUI::RouteObjectCollector* collector :
                 {ui.GetRouteAssignCornerRouteSelection(), ui.GetUBendSelection()}) {
                // The two collectors must carry the same scope value as the single selections
                // above, but it is read through their routing builder instead of the block itself.
                EXPECT_EQ(collector->GetRoutingBuilder()->GetScope(), 8);
                EXPECT_FALSE(collector->GetRoutingObjects()->ask_class_selection());
                EXPECT_EQ(collector->GetRoutingObjects()->GetMethod(), RoutingUI::RouteMethodStandard);
            }
            UICOMP_selection* stocks = ui.GetSelectCopeStock();
            EXPECT_EQ(stocks->ask_cue().str(), "Select stock or segment with stock");
            EXPECT_EQ(Text(stocks, "Label"), "Select Stock");
            EXPECT_EQ(Text(stocks, "Icon"), "rt_stock");
            EXPECT_FALSE(stocks->ask_rectangle_select());
            EXPECT_TRUE(stocks->ask_many());
            UICOMP_list_box* list = ui.GetCopeStockList();
            EXPECT_TRUE(list->HasDeleteButton());
            EXPECT_TRUE(list->HasMoveUpDownButtons());
            EXPECT_TRUE(ui.GetRouteAssignCornerErrorOccured()) << "no S-bend searched yet";
            return hostsim::Press::Cancel;
        },
        &preselected);
    const auto created = host.journal().calls("Routing.RouteManager", "CreateAssignCornerBuilder");
    // ASSERT rather than EXPECT: the next line indexes created[0], so an empty list has to end the
    // test here. The count also shows that opening the dialog creates one builder and no second
    // one.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[0]).value, CONTEXT_ask_work_part());
    // The dialog was left with Cancel, so the builder must have been created without ever being
    // committed.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

// The command is created directly instead of through Run, because the exception is expected while
// the dialog is being constructed and no callback would ever be reached.
TEST_F(AssignCornerDialog, ARefusedBuilderCreationRaisesWithTheRouteManagersStatus) {
    // Arms a failure for the next call of that name only. The status given here has to come back
    // unchanged as the exception's code, which shows that it is passed on and not replaced by a
    // general one.
    host.failures().failNext("Routing.RouteManager.CreateAssignCornerBuilder", 77);
    try {
        host.framework().createCommand(AssignCornerUI::kFullName);
        // FAIL records a fatal failure and returns from the test, so this line is reached only if
        // the creation did not throw.
        FAIL() << "the dialog opened";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 77);
        EXPECT_EQ(e.Stem(), "RoutingUI_AssignCornerUI");
        // The reported source line is part of the expectation. A change that moves the raising
        // statement, or the number it reports, has to change this value too.
        EXPECT_EQ(e.Line(), 162);
        EXPECT_EQ(e.Message(), "Create AssignCornerBuilder failed");
    }
}

// All types are chosen one after another in a single dialog, so each row also proves that the
// blocks of the previous type are hidden again. Going from SElbow to UBend, for example, has to
// hide both control point selections and show the U-bend selection.
TEST_F(AssignCornerDialog, EachCornerTypeShowsTheBlocksItNeeds) {
    struct Case {
        int type;
        bool points, route, uBend, stocks, preview;
    };
    // In each row exactly one of points, route and uBend is true: a corner type takes its input
    // from one kind of selection. Stocks and preview are true for Cope alone, which shows them in
    // addition to the route selection. A new corner type needs a row that keeps to this.
    const Case cases[] = {
        {AssignCornerUI::None, false, true, false, false, false},
        {AssignCornerUI::Miter, false, true, false, false, false},
        {AssignCornerUI::Bend, false, true, false, false, false},
        {AssignCornerUI::SBend, true, false, false, false, false},
        {AssignCornerUI::SElbow, true, false, false, false, false},
        {AssignCornerUI::UBend, false, false, true, false, false},
        {AssignCornerUI::UElbow, true, false, false, false, false},
        {AssignCornerUI::Cope, false, true, false, true, true},
        {AssignCornerUI::MiteredBend, false, true, false, false, false},
    };

    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            ChooseType(d, c.type);
            // The choice made in the block has to reach the builder as well. Visibility alone
            // would not show that the builder will make the chosen corner.
            EXPECT_EQ(Builder(ui).GetCornerType(), c.type);
            EXPECT_EQ(ui.GetRouteAssignCornerStartObject()->ask_visibility(), c.points);
            EXPECT_EQ(ui.GetRouteAssignCornerEndObject()->ask_visibility(), c.points);
            EXPECT_EQ(ui.GetRouteAssignCornerRouteSelection()->ask_visibility(), c.route);
            EXPECT_EQ(ui.GetUBendSelection()->ask_visibility(), c.uBend);
            EXPECT_EQ(ui.GetCopeStockGroup()->ask_visibility(), c.stocks);
            EXPECT_EQ(ui.ask_preview_block()->ask_visibility(), c.preview);
        }
        return hostsim::Press::Cancel;
    });
}

// Each case opens a dialog of its own on the same model. That works because okay and Cancel are
// expected to leave the model alone, so the tags in the table stay valid from case to case.
TEST_F(AssignCornerDialog, OkayFollowsTypeMethodAndSelectionAndChangesNothing) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}});
    // Both inner control points are turns, at (10, 0, 0) and (10, 10, 0). The first stays bare and
    // the second gets a miter, so the two differ only in carrying a corner.
    const tag_t plain = path.controlPoint(1);
    const tag_t cornered = path.controlPoint(2);
    host.model().miter(cornered);
    // A separate path, so that the discontinuity does not touch the two control points above.
    const tag_t discontinued =
        host.model().linearPath({{0, 50, 0}, {10, 50, 0}, {10, 60, 0}}).controlPoint(1);
    host.model().discontinuity(discontinued);
    struct Case {
        const char* name;
        int type, method;
        std::vector<tag_t> picks;
        bool allowed;
    };
    // None is allowed as soon as one pick carries a corner: {plain} is refused while {plain,
    // cornered} is allowed. A discontinuity does not count as such a corner. The other types need
    // a selection of their own kind, so an empty one is refused for Miter, S-Bend and U-Bend
    // alike, and Cope needs stocks besides its control point.
    const Case cases[] = {
        {"None without corners", AssignCornerUI::None, 0, {plain}, false},
        {"None with a corner among them", AssignCornerUI::None, 0, {plain, cornered}, true},
        {"None at a discontinuity only", AssignCornerUI::None, 0, {discontinued}, false},
        {"Miter", AssignCornerUI::Miter, 0, {plain}, true},
        {"Bend by radius", AssignCornerUI::Bend, 0, {plain}, true},
        {"Mitered Bend by radius", AssignCornerUI::MiteredBend, 0, {plain}, true},
        {"Nothing picked for a Miter", AssignCornerUI::Miter, 0, {}, false},
        {"S-Bend without its control points", AssignCornerUI::SBend, 0, {}, false},
        {"U-Bend without segments", AssignCornerUI::UBend, 0, {}, false},
        {"Cope of one control point without stocks", AssignCornerUI::Cope, 0, {plain}, false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            if (c.type == AssignCornerUI::Bend || c.type == AssignCornerUI::MiteredBend) {
                // ChooseBend supplies the radius and leaves Bend as the type. The type is
                // therefore chosen after it, or the Mitered Bend case would be judged as a plain
                // Bend.
                ChooseBend(d, 2.0);
                ChooseType(d, c.type);
            } else {
                ChooseType(d, c.type);
            }
            for (tag_t pick : c.picks)
                RoutePicks(d).pick(pick);
            // Choosing the type and picking may record calls of their own. Clearing the journal
            // here leaves only what the two okay calls below would add, and the check after them
            // covers both.
            host.journal().clear();
            EXPECT_EQ(ui.okay(), c.allowed);
            EXPECT_EQ(ui.okay(), c.allowed) << "asked twice";
            EXPECT_TRUE(host.journal().calls().empty()) << "okay only asks";
            return hostsim::Press::Cancel;
        });
    }
}

// Guards state that okay could easily damage. The query is answered with no for want of a table,
// and a no must not throw away solutions that are already there.
TEST_F(AssignCornerDialog, AskingWhetherOkIsAllowedKeepsTheSolutionsOfATableSBend) {

    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::SBend);
        ChooseMethod(d, AssignCornerUI::BendTable);
        // A solution the builder holds (as a search leaves it), with no table chosen.
        const tag_t curve = host.geometry().line({0, 0, 0}, {10, 0, 0});
        // The solution is added by hand, so the test needs no search and knows exactly what the
        // builder holds: one solution with one curve.
        ui.AddBendSolution(1, curve, false);
        EXPECT_FALSE(ui.okay());
        // The count and the curve are checked separately. Solution data could survive while its
        // curve is deleted, or the curve could stay in the model after the data is cleared.
        EXPECT_EQ(Builder(ui).GetRouteAssignCornerBendCornerData()->GetRouteBendCornerDataNumSolutions(), 1);
        EXPECT_NE(OM::ObjectOfTag(curve), nullptr) << "the solution curve is still there";
        return hostsim::Press::Cancel;
    });
}

// Each case rebuilds the model, picks as a user would, and compares both the selection that
// remains and the message shown.
TEST_F(AssignCornerDialog, TheRouteSelectionKeepsWhatCanCarryTheCornerAndTellsWhyWhenNothingCan) {
    // A path turning at its second control point, running straight through its fifth (no corner
    // fits there), with a U-bend on its third segment.
    struct Model {
        // Tags belong to the model they were made in. As the host is reset for each case, the tags
        // are gathered anew in this struct, and the table holds functions of it instead of the
        // tags themselves.
        tag_t turn, straight, uBent;
    };
    const auto build = [&] {
        const hostsim::Path path =
            host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 20, 0}, {0, 30, 0}});
        // Segment index 2 is the third one, from (10, 10, 0) to (0, 10, 0).
        host.model().uBend(path.segment(2), 2.0);
        // Index 1 is the turn at (10, 0, 0). Index 4 is (0, 20, 0), which lies on the straight run
        // from (0, 10, 0) to (0, 30, 0).
        return Model{path.controlPoint(1), path.controlPoint(4), path.segment(2)};
    };
    struct Case {
        const char* name;
        int type;
        std::function<std::vector<tag_t>(const Model&)> picks;
        std::function<std::vector<tag_t>(const Model&)> kept;
        const char* told; // the diagnostic, or null for none
    };
    // A message is due only when nothing of the pick can be kept. The Miter picked at {turn,
    // uBent} drops the segment silently because the turn remains, while the Miter at the straight
    // point leaves nothing and tells why. The same uBent segment is kept when the type is None.
    const Case cases[] = {
        {"a Miter at the turn", AssignCornerUI::Miter,
         [](const Model& m) { return std::vector<tag_t>{m.turn}; },
         [](const Model& m) { return std::vector<tag_t>{m.turn}; }, nullptr},
        {"a Miter where the path runs straight", AssignCornerUI::Miter,
         [](const Model& m) { return std::vector<tag_t>{m.straight}; },
         [](const Model&) { return std::vector<tag_t>{}; },
         "A corner needs two line segments meeting at an angle"},
        {"a segment stays only for None", AssignCornerUI::Miter,
         [](const Model& m) {
             return std::vector<tag_t>{m.turn, m.uBent};
         },
         [](const Model& m) { return std::vector<tag_t>{m.turn}; }, nullptr},
        {"None keeps the U-bent segment", AssignCornerUI::None,
         [](const Model& m) { return std::vector<tag_t>{m.uBent}; },
         [](const Model& m) { return std::vector<tag_t>{m.uBent}; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the model and the last message left by the case before. It has to come ahead of
        // build, whose tags would otherwise belong to a model that is gone.
        hostsim::Host::reset();
        const Model m = build();
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            ChooseType(d, c.type);
            // The picks are handed over together, so the mixed case is judged as one selection and
            // not as a good pick followed by a bad one.
            RoutePicks(d).pickSeveral(c.picks(m));
            EXPECT_EQ(RouteObjects(ui), c.kept(m));
            EXPECT_EQ(LastDiagnostic(), c.told ? c.told : "");
            return hostsim::Press::Cancel;
        });
    }
}

// The control point is picked, not its corner. The dialog has to find the corner from the point
// and load it into the block.
TEST_F(AssignCornerDialog, APickedControlPointShowsTheCornerItCarries) {
    struct Case {
        const char* name;
        // Makes the corner on the control point it is given and returns the corner's tag. It is a
        // function because the corner can be made only after the reset and the new path inside the
        // loop.
        std::function<tag_t(tag_t)> make;
        int type, method;
        // A value of -1 in method, radius or ratio means that the case does not check it. The
        // miter row has -1 in all three, so only its type is compared.
        double radius, ratio;
        int miters;
    };
    const Case cases[] = {
        {"a bend by radius", [&](tag_t cp) { return host.model().bend(cp, 7.5); }, AssignCornerUI::Bend,
         AssignCornerUI::Radius, 7.5, -1, -1},
        {"a bend by ratio", [&](tag_t cp) { return host.model().bendByRatio(cp, 1.5); }, AssignCornerUI::Bend,
         AssignCornerUI::Ratio, -1, 1.5, -1},
        {"a miter", [&](tag_t cp) { return host.model().miter(cp); }, AssignCornerUI::Miter, -1, -1, -1, -1},
        {"a mitered bend", [&](tag_t cp) { return host.model().miteredBend(cp, 4, 12.0); },
         AssignCornerUI::MiteredBend, AssignCornerUI::Radius, 12.0, -1, 4},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();

        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        host.model().stock({path.segment(0), path.segment(1)});
        const tag_t corner = c.make(path.controlPoint(1));
        // The attribute is put on the corner itself, not on the control point, and before the
        // dialog opens. Finding it on the holder later means that the pick copied it from the
        // corner.
        ZKObject()->SetIntegerUserAttribute(corner, "WELD", 3);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            // Fills the block with values that no case expects. A bend by radius is already of
            // type Bend, so its type alone would prove nothing, but 7.5 in place of 5.0 can come
            // only from the picked corner.
            ChooseBend(d, 5.0);
            RoutePicks(d).pick(path.controlPoint(1));
            RoutingUI::CornerTypeUI* block = ui.GetRouteAssignCornerCornerBlock();
            EXPECT_EQ(block->GetCornerType(), c.type);
            // The guards keep values that do not apply out of the comparison: a bend by ratio is
            // not asked for its radius, nor a miter for its method.
            if (c.method >= 0) {
                EXPECT_EQ(block->GetBendMethod(), c.method);
            }
            if (c.radius >= 0) {
                EXPECT_DOUBLE_EQ(block->GetRadius(), c.radius);
            }
            if (c.ratio >= 0) {
                EXPECT_DOUBLE_EQ(block->GetRatio(), c.ratio);
            }
            const Attr::UserAttributes held = host.model().userAttributes(Builder(ui).GetAttributeHolder());
            // Only the two plain bend rows expect the attribute on the holder. A mitered bend
            // counts here with the miter, not with the bends, so its attribute stays where it was.
            EXPECT_EQ(held.count("WELD"), c.type == AssignCornerUI::Bend ? 1u : 0u)
                << "a bend's user attributes go to the holder";
            return hostsim::Press::Cancel;
        });
    }
}

// The order under test is press OK, attribute dialog, then commit. The attributes are edited on
// the builder's holder, because the bend that will receive them does not exist until the commit.
TEST_F(AssignCornerDialog, ABendsAttributeDialogOpensBeforeTheApplyAndItsCancelDropsOnlyItsEdits) {
    struct Case {
        const char* name;
        const char* customerDefault; // null: the site defines none
        int type;
        int attributeAnswer; // what the attribute dialog answers; 0 when it must not open
        bool attributeKept;
    };
    // The attribute dialog opens only when the site default is "true" and the type is Bend; each
    // of the last three rows breaks one part of that. The first two rows differ only in the
    // answer, and the corner is made in all five.
    const Case cases[] = {
        {"OK keeps the attributes on the bend", "true", AssignCornerUI::Bend, UIFW_ACCEPTED, true},
        {"Cancel still makes the bend, without them", "true", AssignCornerUI::Bend, UIFW_CANCELLED, false},
        {"the site does not ask for them", nullptr, AssignCornerUI::Bend, 0, false},
        {"the site says no", "false", AssignCornerUI::Bend, 0, false},
        {"a miter takes none", "true", AssignCornerUI::Miter, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        // With a null default nothing is set after the reset, which tests a default that is
        // undefined, not one that is false.
        if (c.customerDefault)
            host.customerDefaults().set("RTE_AddManufacturingAttributes", c.customerDefault);
        std::vector<tag_t> openedOn;
        // Registers a replacement for the next attribute dialog, and only where one is expected.
        // It runs in place of the real dialog, notes the objects it was opened on, edits them and
        // gives the answer of the case.
        if (c.attributeAnswer != 0)
            host.user().standInNext("Velt::GatewayUI::AttributeProperties", [&](void* initObject, void*) {
                const auto* data = static_cast<AttributePropertiesData*>(initObject);
                openedOn = data->objects;
                // The edit is made whatever the answer will be. With UIFW_CANCELLED there is thus
                // something to drop, and the final check on SPOOL shows whether it was dropped.
                for (tag_t object : data->objects)
                    ZKObject()->SetIntegerUserAttribute(object, "SPOOL", 12);
                EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u) << "before the apply";
                return c.attributeAnswer;
            });
        // Fetched inside the run, while the builder is in reach, and kept outside for the
        // comparison after the dialog has closed.
        tag_t holder = NULL_TAG;
        const int answer = Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            if (c.type == AssignCornerUI::Bend)
                ChooseBend(d, 2.0);
            else
                ChooseType(d, c.type);
            RoutePicks(d).pick(path.controlPoint(1));
            holder = Builder(ui).GetAttributeHolder();
            // Unlike the tests that only look at the open dialog, this one has to end with Ok,
            // since both the attribute dialog and the corner come from applying.
            return hostsim::Press::Ok;
        });
        EXPECT_EQ(answer, UIFW_ACCEPTED);
        if (c.attributeAnswer != 0) {
            // Requires exactly one object, the holder. If the attribute dialog never opened,
            // openedOn is still empty and this fails too, so no separate flag is needed.
            EXPECT_EQ(openedOn, std::vector<tag_t>{holder});
        }
        tag_t corner = NULL_TAG;
        int subtype = -1;
        // The corner is looked up from the control point in the model, independently of the
        // dialog. A failed lookup ends the whole test, as the checks below need a valid corner
        // tag.
        ASSERT_EQ(ES_ROUTE_ask_rcp_corner(path.controlPoint(1), &corner, &subtype), 0);
        ASSERT_NE(corner, NULL_TAG) << "the corner is made";
        EXPECT_EQ(subtype,
                  c.type == AssignCornerUI::Bend ? EntitySubtype::BendCorner : EntitySubtype::MiterCorner);
        // One is expected only in the first row. After a cancelled attribute dialog the bend
        // exists but has no SPOOL, although the replacement had already set it on the holder.
        EXPECT_EQ(host.model().userAttributes(corner).count("SPOOL"), c.attributeKept ? 1u : 0u);
    }
}

TEST_F(AssignCornerDialog, WhileTheCornerIsNoCopeTheStockSelectionTakesWhatTheControlPointSelectionsTake) {
    // A turn between two lines with stock, and a path end on one line.
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Only the first segment gets stock. The next line takes the first of its bodies, so it relies
    // on this stock having at least one.
    const tag_t stock = host.model().stock({path.segment(0)});
    const tag_t body = host.model().stockBodies(stock).front();
    struct Case {
        int type;
        tag_t offered;
        bool taken;
    };
    // The turn and the path's start swap roles with the type: Miter takes the turn at index 1 and
    // Bend refuses the start, while S-Bend takes the start and refuses the turn. The stock body is
    // refused in both of its rows, although stock is what this selection is for under Cope.
    const Case cases[] = {
        {AssignCornerUI::Miter, body, false},
        {AssignCornerUI::Miter, path.controlPoint(1), true},
        {AssignCornerUI::Bend, path.start(), false},
        {AssignCornerUI::SBend, path.start(), true},
        {AssignCornerUI::SBend, path.controlPoint(1), false},
        {AssignCornerUI::UBend, body, false},
    };
    Run([&](hostsim::Dialog& d, AssignCornerUI&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + " offered " + std::to_string(c.offered));
            ChooseType(d, c.type);
            // The same object is offered to the stock selection and to the first control point
            // selection, with one expected answer. If the two filters drift apart, one of the two
            // lines fails.
            EXPECT_EQ(StockPicks(d).offer(c.offered), c.taken);
            EXPECT_EQ(First(d).offer(c.offered), c.taken) << "as the first control point takes it";
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerDialog, TheRouteSelectionRefusesAControlPointNextToAnEccentricOrTransitionSegment) {
    struct Case {
        const char* name;
        // Marks the path's segments (or adds to them); the control point offered is its second.
        std::function<void(const hostsim::Path&)> mark;
        bool taken;
    };
    // Returns the marking step for the given segment instead of doing it at once, because the path
    // is made only later in the loop. The index is captured by value, since the parameter is gone
    // by the time the step runs.
    const auto eccentric = [&](std::size_t segment) {
        return [&, segment](const hostsim::Path& p) {
            // The parent segment lies apart at y = 50, so it shares no control point with the path
            // under test and does not change how many segments meet there.
            const hostsim::Path parent = host.model().linearPath({{0, 50, 0}, {10, 50, 0}});
            host.pathCreation().setEccentric(p.segment(segment), parent.segment(0));
        };
    };
    // Built like eccentric above, with the index captured by value for the same reason, but it
    // lays a stock transition on the one segment.
    const auto transition = [&](std::size_t segment) {
        return [&, segment](const hostsim::Path& p) {
            host::LayStock(
                new Routing::StockTransition(host.model().workPart(), ROUTE_cross_section::Circle(4)),
                {p.segment(segment)});
        };
    };
    // The refusal must not depend on which of the two segments is marked, so each mark is tried on
    // both. Plain stock on both is taken, which shows that it is the transition that matters and
    // not stock as such.
    const Case cases[] = {
        {"two plain lines", [](const hostsim::Path&) {}, true},
        {"the first segment eccentric", eccentric(0), false},
        {"the second segment eccentric", eccentric(1), false},
        {"a stock transition on the first segment", transition(0), false},
        {"a stock transition on the second segment", transition(1), false},
        {"plain stock on both",
         [&](const hostsim::Path& p) {
             host.model().stock({p.segment(0), p.segment(1)});
         },
         true},
        {"a third segment beside an eccentric one",
         [&](const hostsim::Path& p) {
             // Makes the marking step and runs it at once. On its own this mark gets the control
             // point refused, as in the third row; with the extra line added next, three segments
             // meet there and it is taken.
             eccentric(1)(p);
             host.model().line(p.controlPoint(1), host.model().controlPoint({10, -10, 0}));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        c.mark(path);
        Run([&](hostsim::Dialog& d, AssignCornerUI&) {
            ChooseBend(d, 2.0);
            // Index 1 is the turn at (10, 0, 0), shared by segments 0 and 1, so a mark on either
            // of them lies next to it.
            EXPECT_EQ(RoutePicks(d).offer(path.controlPoint(1)), c.taken);
            // Holds in the refused cases as well, even where the offered segment 0 is the marked
            // one. The rule is about control points and must not spread to segments.
            EXPECT_TRUE(RoutePicks(d).offer(path.segment(0))) << "a segment is taken as it is";
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerDialog, TheControlPointRulesJudgeEachKindOfControlPoint) {
    // Turns of their own: a held bend, a miter, a line meeting an arc, a stock transition on one
    // of two lines, and an arc's end that carries a miter while the arc is a bend's segment.
    const auto turn = [&](double y) {
        // The y offset keeps the paths apart. turn(100), for example, runs (0, 100, 0), (10, 100,
        // 0), (10, 110, 0), and the next turn starts at y = 200, so no two share a control point.
        return host.model().linearPath({{0, y, 0}, {10, y, 0}, {10, y + 10, 0}});
    };
    const hostsim::Path held = turn(0);
    host.model().constrainedBend(held.controlPoint(1), 2.0);
    const hostsim::Path mitered = turn(100);
    host.model().miter(mitered.controlPoint(1));
    const hostsim::Path bare = turn(200);
    const hostsim::Path transition = turn(300);
    host::LayStock(new Routing::StockTransition(host.model().workPart(), ROUTE_cross_section::Circle(4)),
                   {transition.segment(1)});
    const hostsim::Path toArc = host.model().linearPath({{0, 400, 0}, {10, 400, 0}});
    // Passing toArc.end() makes the arc start at the line's own control point. Two points at the
    // same place would not make the line and the arc meet in one.
    host.model().arc(toArc.end(), host.model().controlPoint({20, 410, 0}), {10, 410, 0});
    const hostsim::Path bent = turn(500);
    // This bend is needed only for its tag, which is given to the arc below. The path it sits on
    // is not offered in any row.
    const tag_t bend = host.model().bend(bent.controlPoint(1), 2.0);
    const hostsim::Path onBendArc = host.model().linearPath({{0, 600, 0}, {10, 600, 0}});
    const tag_t arc =
        host.model().arc(onBendArc.end(), host.model().controlPoint({20, 610, 0}), {10, 610, 0});
    host.model().bendSegment(arc, bend);
    // The miter makes this end look like the mitered turn, which is taken. The row for it shows
    // that carrying a miter is not enough when the arc beside it belongs to a bend.
    host.model().miter(onBendArc.end());
    struct Case {
        const char* name;
        tag_t offered;
        bool taken;
    };
    // An existing corner does not rule a control point out, as the mitered turn is taken just like
    // the bare one. The constrained bend is refused, although it sits on the same kind of turn.
    const Case cases[] = {
        {"a turn of two lines", bare.controlPoint(1), true},
        {"a held bend", held.controlPoint(1), false},
        {"a miter", mitered.controlPoint(1), true},
        {"a line meeting an arc", toArc.end(), false},
        {"a stock transition on a line", transition.controlPoint(1), false},
        {"the end of a bend's arc", onBendArc.end(), false},
    };
    Run([&](hostsim::Dialog& d, AssignCornerUI&) {
        // Every row is judged under one type, so the differences come from the control points
        // alone. The type is not Cope, so the stock selection follows the control point rules.
        ChooseType(d, AssignCornerUI::Miter);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(StockPicks(d).offer(c.offered), c.taken);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerDialog, AnSBendSegmentIsAFirstControlPointOfAnSBendOnly) {
    const hostsim::Path ends = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    const hostsim::Path other = host.model().linearPath({{40, 10, 0}, {30, 10, 0}});
    // The spline joins the free ends of two separate paths, from (10, 0, 0) to (30, 10, 0), which
    // gives the S-bend a line on either side.
    const tag_t spline = host.model().spline(ends.end(), other.end());
    // This is what sets the two splines apart in kind. Both are splines and pass the type filter,
    // but only this one carries an S-bend.
    host.model().sBend(spline, false, 5.0, 1);
    const tag_t plain =
        host.model().spline(host.model().controlPoint({0, 50, 0}), host.model().controlPoint({10, 60, 0}));
    struct Case {
        int type;
        tag_t offered;
        bool taken;
    };
    // Both conditions are needed: the spline must carry an S-bend and the type must be SBend. The
    // first three rows vary the type for the same spline, and the last keeps the type and takes
    // the S-bend away.
    const Case cases[] = {
        {AssignCornerUI::SBend, spline, true},
        {AssignCornerUI::SElbow, spline, false},
        {AssignCornerUI::UElbow, spline, false},
        {AssignCornerUI::SBend, plain, false},
    };
    Run([&](hostsim::Dialog& d, AssignCornerUI&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            ChooseType(d, c.type);
            EXPECT_EQ(First(d).offer(c.offered), c.taken);
        }
        return hostsim::Press::Cancel;
    });
}

// The filter refuses such a spline, so the update code is reached here by going round it. It must
// cope with the object all the same and report 0, the result for an update it did not handle.
TEST_F(AssignCornerDialog, ASplineWithoutAnSBendInTheFirstSelectionIsAnUpdateNotHandled) {
    const tag_t plain =
        host.model().spline(host.model().controlPoint({0, 0, 0}), host.model().controlPoint({10, 10, 0}));
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::SBend);
        // Put there past the filter, as a preselection would be.
        ui.GetRouteAssignCornerStartObject()->insert(plain);
        // insert puts the object into the block without a user's pick, so the change is announced
        // by hand. The result checked next is the last one recorded, the one of this call.
        ui.changed(ui.GetRouteAssignCornerStartObject(), 2);
        EXPECT_EQ(host.framework().updateResults(&ui).back(), 0);
        EXPECT_TRUE(ui.GetRouteAssignCornerEndObject()->ask_selected().empty()) << "nothing else changed";
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerDialog, TheRouteSelectionIsJudgedByTheBendsMethodAndAgainWhenTheTypeChanges) {
    // A path turning at its second control point and running straight through its third.
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {20, 40, 0}});
    host.model().stock({path.segment(0), path.segment(1), path.segment(2)});
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        // A ratio below a half refuses the turn with the ratio's own reason.
        ChooseType(d, AssignCornerUI::Bend);
        // The method comes before the value: the ratio typed next is the one by which the pick is
        // judged.
        ChooseMethod(d, AssignCornerUI::Ratio);
        Corner(d).child("m_routeCornerRatioToDiameter").type(0.4);
        RoutePicks(d).pick(path.controlPoint(1));
        EXPECT_TRUE(RouteObjects(ui).empty());
        EXPECT_EQ(LastDiagnostic(), "The bend ratio must be at least 0.5");
        // Correcting the ratio does not bring back the refused pick, as it was never kept. The
        // control point has to be picked again, and 1.0 is above the limit of 0.5.
        Corner(d).child("m_routeCornerRatioToDiameter").type(1.0);
        EXPECT_TRUE(RoutePicks(d).pick(path.controlPoint(1)));
        EXPECT_EQ(RouteObjects(ui), std::vector<tag_t>{path.controlPoint(1)});

        // None keeps any control point; a Mitered Bend chosen then judges them again.
        ChooseType(d, AssignCornerUI::None);
        EXPECT_TRUE(RoutePicks(d).pick(path.controlPoint(2)));
        EXPECT_EQ(RouteObjects(ui), (std::vector<tag_t>{path.controlPoint(1), path.controlPoint(2)}));
        // No new pick follows, so the change of type itself has to judge the selection again.
        // Index 2, (20, 20, 0), lies on the straight run from (20, 0, 0) to (20, 40, 0) and is
        // dropped, while the turn at index 1 stays.
        ChooseType(d, AssignCornerUI::MiteredBend);
        EXPECT_EQ(RouteObjects(ui), std::vector<tag_t>{path.controlPoint(1)})
            << "no corner where it runs straight";
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerDialog, ACornerTypeTakenAwayWhileChosenFallsBackToNone) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::Miter);
        // Withdraws the type while it is the current choice. The result is looked at after the
        // next pick, and block and builder must then agree on None, or the dialog would show one
        // corner and make another.
        ui.GetRouteAssignCornerCornerBlock()->SetCornerTypeSensitivity(AssignCornerUI::Miter, false);
        RoutePicks(d).pick(path.controlPoint(1));
        EXPECT_EQ(ui.GetRouteAssignCornerCornerBlock()->GetCornerType(), AssignCornerUI::None);
        EXPECT_EQ(Builder(ui).GetCornerType(), AssignCornerUI::None);
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerDialog, ThePreferredBendTableIsARowOfTheCornerBlock) {
    // Set before the dialog opens, and nothing in the run chooses or imports a table. A STEEL row
    // therefore has to come from this preference.
    host.pathPreferences().setCornerPreference({4, false, 0.0, 0.0, "STEEL"});
    Run([&](hostsim::Dialog&, AssignCornerUI& ui) {
        EASYTL_app* rows = EASYTL_appFactory::Ask(
            ui.GetRouteAssignCornerCornerBlock()->GetRouteCornerBendRadiusTable()->ask_tree_list());
        std::vector<std::string> names;
        // If no tree list is found, the loop runs over an empty vector. names then stays empty and
        // the expectation below fails, instead of the test crashing on a null pointer. The table's
        // name is the first text of its row.
        for (int row : rows ? rows->Rows() : std::vector<int>{})
            names.push_back(rows->RowTexts(row).front().str());
        EXPECT_NE(std::find(names.begin(), names.end(), "STEEL"), names.end());
        return hostsim::Press::Cancel;
    });
}

TEST_F(AssignCornerDialog, OkForAUBendFollowsItsSelection) {
    const hostsim::Path u = host.model().linearPath({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
    struct Case {
        const char* name;
        std::vector<tag_t> picks;
        bool allowed;
    };
    // Segment 1 is the middle line of the U, and control points 1 and 2 are its two ends. The
    // first and last rows thus name the same line in two ways, while a single control point leaves
    // open which line is meant.
    const Case cases[] = {
        {"one line", {u.segment(1)}, true},
        {"one control point", {u.controlPoint(1)}, false},
        {"two control points", {u.controlPoint(1), u.controlPoint(2)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
            ChooseType(d, AssignCornerUI::UBend);
            // The picks go straight into the collector, since this test is about okay and not
            // about what the selection filter takes.
            for (tag_t pick : c.picks)
                ui.GetUBendSelection()->Insert(pick);
            EXPECT_EQ(ui.okay(), c.allowed);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(AssignCornerDialog, ATableBendKeepsTheTurnsOnceATableIsChosen) {
    // Only makes the file available to the import further down. The table is neither loaded nor
    // chosen yet, which the first pick relies on to be refused.
    host.pathPreferences().bendTableFile("/tables/b.txt", "TABLE B_TABLE\n25.4 38.1\n");
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    Run([&](hostsim::Dialog& d, AssignCornerUI& ui) {
        ChooseType(d, AssignCornerUI::Bend);
        ChooseMethod(d, AssignCornerUI::BendTable);
        RoutePicks(d).pick(path.controlPoint(1));
        EXPECT_TRUE(RouteObjects(ui).empty()) << "no table chosen yet";
        EXPECT_EQ(LastDiagnostic(), "No bend radius table is chosen");
        // The answer has to be in place before the button is pressed, because the press opens the
        // file box and needs it at once.
        host.partFiles().answerFileBox(MT_FILEBOX_OK, "/tables/b.txt");
        Corner(d).child("m_routeCornerImportBendRadiusTable").press();
        EASYTL_app* rows = EASYTL_appFactory::Ask(
            ui.GetRouteAssignCornerCornerBlock()->GetRouteCornerBendRadiusTable()->ask_tree_list());
        // Importing adds the table as a row but the test still has to choose it, by clicking the
        // row of that name. If there is no such row, nothing is clicked and the check of the
        // builder's table name fails.
        for (int row : rows ? rows->Rows() : std::vector<int>{})
            if (rows->RowTexts(row).front().str() == "B_TABLE") {
                EXPECT_TRUE(rows->Click(row));
            }
        EXPECT_EQ(Builder(ui).GetBendTableName(), "B_TABLE");
        // The same control point as before is picked again, because the first attempt left the
        // selection empty. Only the chosen table differs between the two picks.
        EXPECT_TRUE(RoutePicks(d).pick(path.controlPoint(1)));
        EXPECT_EQ(RouteObjects(ui), std::vector<tag_t>{path.controlPoint(1)});
        return hostsim::Press::Cancel;
    });
}
