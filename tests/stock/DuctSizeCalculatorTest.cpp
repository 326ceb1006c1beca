// "Duct Size Calculator": its set-up, the builder it drives, picks and preselection, the locks and
// the over-constraint check, the calculation shown in the fields and labels, the plug-ins the host
// may lack, and what OK and Cancel leave.
#include "RoutingUI_DuctSizeCalculator.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/DuctSizeCalculatorBuilder.hpp"
#include "routing/Route.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using Routing::DuctSizePlugin;
using Routing::DuctSizeRecord;
using RoutingUI::DuctSizeCalculator;

namespace {

// Reads the caption as the user sees it. The calculated friction loss and velocity head are shown
// in block titles, so the label tests read their results through here.
std::string Title(UICOMP* block) {
    UString title;
    UI::FW::AskStringProperty(block, "Title", &title);
    return title.str();
}

// The size and flow fields come in two block classes. The pointer cast gives null for a block that
// is no dimension, and the reference cast after it throws std::bad_cast for a block that is
// neither, so a wrong field ends the test instead of yielding a number.
double ValueOf(UICOMP* field) {
    if (auto* dimension = dynamic_cast<UICOMP_dim*>(field))
        return dimension->ask_value();
    return dynamic_cast<UICOMP_double&>(*field).ask_value();
}

// Builds the expected label with the same printf style as the dialog's texts. A plain %lf prints
// six decimals, so 25 / (2 x 9.80665) comes out as 1.274645. snprintf ends the text within the
// buffer and cuts off whatever would not fit.
std::string Formatted(const char* format, double value) {
    char text[133];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

class DuctSizeDialog : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the model, messages and journal start
    // afresh there. Within one test they are shared by every Run, which is why looped tests clear
    // the journal or count messages before they act.
    hostsim::Host host;
    // Three points give two segments, segment(0) and segment(1). The initializer uses host, and
    // members are built in the order they are declared, so this has to stay below host.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});

    using Script = std::function<hostsim::Press(hostsim::Dialog&, DuctSizeCalculator&)>;
    // Queues the script under the dialog's full name, then creates the command, which plays the
    // script while the dialog is open. The script must therefore be queued first, and it can
    // capture the test's locals by reference because it has run by the time this returns. The
    // returned Press decides how the dialog ends.
    int Run(const Script& script, const std::vector<tag_t>* preselected = nullptr) {
        host.user().next(DuctSizeCalculator::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<DuctSizeCalculator&>(dialog.component()));
        });
        if (!preselected)
            return host.framework().createCommand(DuctSizeCalculator::kFullName);
        // The dialog empties the set it is given, so it gets a copy and the test's own vector
        // stays usable for later checks. Going through a set also sorts the tags and drops
        // duplicates.
        m_preselected = std::set<tag_t>(preselected->begin(), preselected->end());
        return host.framework().createCommand(DuctSizeCalculator::kFullName, nullptr, &m_preselected);
    }

    // The selection that takes the picks sits one level down, inside the route object collector,
    // so it takes two steps to reach it.
    static hostsim::Dialog Picks(hostsim::Dialog& dialog) {
        return dialog.child("m_routeObjectCollector").child("m_routingObjects");
    }
    // Collects the messages of one kind over the host's whole life, in order. Nothing here resets
    // them, so a test that loops over cases compares against an earlier count or looks at the last
    // entry. Block errors get their code in front, as in "-1 Cannot calculate...", so that code
    // and text are checked together.
    std::vector<std::string> Shown(const std::string& kind) {
        std::vector<std::string> shown;
        for (const host::Message& message : host.messages().all())
            if (message.kind == kind)
                shown.push_back(kind == "block error" ? std::to_string(message.code) + " " + message.shown
                                                      : message.shown);
        return shown;
    }
    // The plug-ins the builder ran, in order.
    std::vector<std::string> PluginRuns() {
        // Reads the journal, which also holds runs caused by set-up steps such as typing or
        // choosing a shape. Callers clear the journal just before the action under test so that
        // the list shows that action alone.
        std::vector<std::string> runs;
        for (const JAM::Call& call : host.journal().calls("Routing.DuctSizeCalculatorPlugins"))
            runs.push_back(call.operation);
        return runs;
    }
    // Area and ratio are derived, but the flow rate is taken as given, so the caller has to keep
    // it consistent: 300 high by 600 wide gives area 180000 and ratio 2, and at velocity 4000 the
    // flow is 7.2e8. Both diameters are left as a new record has them.
    static DuctSizeRecord Rectangle(double height, double width, double velocity, double flow) {
        DuctSizeRecord r;
        r.height.value = height;
        r.width.value = width;
        r.area.value = height * width;
        r.aspectRatio.value = width / height;
        r.velocity.value = velocity;
        r.volumeFlowRate.value = flow;
        return r;
    }

    // Held by the fixture because the command receives a pointer to it. A script can thus look at
    // the set while the dialog is open and see whether it was consumed.
    std::set<tag_t> m_preselected;
};

// Starts with the code because Shown puts it there for block errors. It is compared whole.
const char* const kLockError =
    "-1 Cannot calculate duct or flow parameters. Change the lock on the expressions.";

} // namespace

// The checks run inside the script because the blocks belong to an open dialog. Cancel ends it
// without a commit.
TEST_F(DuctSizeDialog, OpensWithItsGroupsTitlesLockableFieldsAndTheFieldsOfItsShape) {
    Run([&](hostsim::Dialog&, DuctSizeCalculator& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Duct Size Calculator");
        using Members = std::vector<UICOMP*>;
        // Members are compared as vectors, so the order of the blocks in each group is pinned as
        // well as their presence. Adding or moving a block in the dialog means changing the list
        // here.
        EXPECT_EQ(static_cast<UICOMP_group*>(ui.GetSegmentSelectionGroup())->ask_members(),
                  Members{ui.GetRouteObjectCollector()});
        EXPECT_EQ(static_cast<UICOMP_group*>(ui.GetFlowAttributesGroup())->ask_members(),
                  (Members{ui.GetVolumeFlowRateExp(), ui.GetVelocityExp(), ui.GetFrictionLoss(),
                           ui.GetVelocityHead()}));
        EXPECT_EQ(static_cast<UICOMP_group*>(ui.GetDuctParametersGroup())->ask_members(),
                  (Members{ui.GetDuctShape(), ui.GetDuctWidthExp(), ui.GetDuctHeightExp(),
                           ui.GetDuctAspectRatioExp(), ui.GetDuctDiameterExp(),
                           ui.GetDuctEqvalentDiameterExp(), ui.GetDuctAreaExp()}));
        EXPECT_EQ(static_cast<UICOMP_group*>(ui.GetOutputGroup())->ask_members(),
                  (Members{ui.GetIsCreateSpaceReservationEnabled(), ui.GetIsDisplayFlowParamsEnabled()}));

        UString cue;
        EXPECT_TRUE(UI::FW::AskStringProperty(ui.GetRouteObjectCollector(), "Selection Cue", &cue));
        EXPECT_EQ(cue.str(), "Select Segment(s) to Assign Flow Attributes");
        EXPECT_TRUE(ui.GetRouteObjectCollector()->GetRoutingObjects()->ask_secondary_visibility());

        EXPECT_EQ(Title(ui.GetDuctAspectRatioExp()), "Ratio (w:h)");
        EXPECT_EQ(Title(ui.GetDuctEqvalentDiameterExp()), "Equivalent Dia.");
        EXPECT_EQ(Title(ui.GetIsCreateSpaceReservationEnabled()), "Create Stock on Segments");
        std::vector<std::string> options;
        for (const UString& option : ui.GetDuctShape()->ask_options())
            options.push_back(option.str());
        EXPECT_EQ(options, (std::vector<std::string>{"Rectangular", "Circular", "Flat Oval"}));
        EXPECT_TRUE(ui.GetDuctShape()->GetUpdateAlways());

        // Two flow fields and two duct fields stand for the rest. The lock tests further down
        // depend on this property being set and on the fields starting unlocked.
        for (UICOMP* field :
             {static_cast<UICOMP*>(ui.GetVolumeFlowRateExp()), static_cast<UICOMP*>(ui.GetVelocityExp()),
              static_cast<UICOMP*>(ui.GetDuctWidthExp()), static_cast<UICOMP*>(ui.GetDuctAreaExp())}) {
            // Starts false and is joined with the result of the ask, so the check fails both when
            // the block lacks the property and when the property is off.
            bool lockable = false;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(field, "UserLockable", &lockable) && lockable);
            EXPECT_FALSE(static_cast<UICOMP_widget*>(field)->IsUserLocked());
        }
        int mask = 0;
        EXPECT_TRUE(UI::FW::AskIntegerProperty(ui.GetDuctWidthExp(), "ToolbarToggleMask", &mask));
        EXPECT_EQ(mask, 1180312);

        // A new builder is rectangular: no diameter; both outputs off.
        EXPECT_FALSE(ui.GetDuctDiameterExp()->ask_visibility());
        EXPECT_TRUE(ui.GetDuctEqvalentDiameterExp()->ask_visibility());
        EXPECT_FALSE(ui.GetRoutingBuilder()->GetCreateStockOnSegments());
        EXPECT_FALSE(ui.GetRoutingBuilder()->GetDisplayFlowParameters());
        return hostsim::Press::Cancel;
    });
}

// The set-up the first test leaves out: what can be picked, the flow fields' units and limits,
// the icons, the masks and the preview block.
TEST_F(DuctSizeDialog, SetsUpThePicksTheUnitsTheLimitsAndThePreview) {
    // These helpers turn each kind of property into text. A property the block does not have reads
    // "(none)", which keeps it apart from a real 0 or false; the flow group's step status, for
    // one, is expected to be "0".
    auto text = [](UICOMP* block, const char* name) {
        UString value;
        return UI::FW::AskStringProperty(block, name, &value) ? value.str() : "(none)";
    };
    auto integer = [](UICOMP* block, const char* name) {
        int value = 0;
        return UI::FW::AskIntegerProperty(block, name, &value) ? std::to_string(value) : "(none)";
    };
    auto logical = [](UICOMP* block, const char* name) {
        bool value = false;
        return UI::FW::AskLogicalProperty(block, name, &value) ? (value ? "true" : "false") : "(none)";
    };
    // std::to_string writes six decimals, so the expected limits are built with the same call
    // instead of being spelled out: 100000.0 becomes "100000.000000".
    auto real = [](UICOMP* block, const char* name) {
        double value = 0;
        return UI::FW::AskDoubleProperty(block, name, &value) ? std::to_string(value) : "(none)";
    };
    // Each value is fetched by a function called in the loop, and everything is compared as text.
    // That lets strings, numbers and flags share one table, and a failure names its row.
    struct Case {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    };
    Run([&](hostsim::Dialog&, DuctSizeCalculator& ui) {
        UICOMP* collector = ui.GetRouteObjectCollector();
        RoutingUI::SelectionIntent* picks = ui.GetRouteObjectCollector()->GetRoutingObjects();
        UICOMP* flow = ui.GetVolumeFlowRateExp();
        UICOMP* velocity = ui.GetVelocityExp();
        auto* preview = static_cast<UICOMP_preview*>(ui.ask_preview_block());
        // Joined in option order with a blank after each name, so the expected text ends in a
        // blank too.
        std::string icons;
        for (const UString& icon : ui.GetDuctShape()->ask_option_icons())
            icons += icon.str() + " ";
        // The velocity limits exclude 0 and include 100000, but they are just read back as
        // properties here. They do not keep a typed value out of the field:
        // OkRefusesAValueNoDuctHas types -1.0 and finds it still there.
        const Case cases[] = {
            {"cue", [&] { return text(collector, "Cue"); }, "Select Segment(s) to Assign Flow Attributes"},
            // The property sets the selection's tooltip (asked, it answers the selection's title).
            {"tooltip", [&] { return picks->ask_tooltip_string().str(); }, "Select Segments"},
            {"route types", [&] { return std::to_string(picks->GetHandler()->GetRouteTypes()); }, "2"},
            {"scope", [&] { return std::to_string(picks->GetHandler()->GetScope()); }, "1"},
            {"method", [&] { return std::to_string(picks->GetMethod()); }, "1"},
            {"selection options step status",
             [&] { return std::to_string(picks->ask_selection_options_step_status()); }, "1"},
            {"flow group step status", [&] { return integer(ui.GetFlowAttributesGroup(), "StepStatus"); },
             "0"},
            {"flow rate dimensionality", [&] { return integer(flow, "Dimensionality"); }, "36"},
            {"flow rate units menu", [&] { return logical(flow, "HasUnitsMenu"); }, "true"},
            {"velocity dimensionality", [&] { return integer(velocity, "Dimensionality"); }, "8"},
            {"velocity units menu", [&] { return logical(velocity, "HasUnitsMenu"); }, "true"},
            {"velocity maximum", [&] { return real(velocity, "MaximumValue"); }, std::to_string(100000.0)},
            {"velocity maximum inclusive", [&] { return logical(velocity, "MaxInclusive"); }, "true"},
            {"velocity minimum", [&] { return real(velocity, "MinimumValue"); }, std::to_string(0.0)},
            {"velocity minimum inclusive", [&] { return logical(velocity, "MinInclusive"); }, "false"},
            {"area dimensionality", [&] { return integer(ui.GetDuctAreaExp(), "Dimensionality"); }, "1"},
            {"friction label bitmap", [&] { return logical(ui.GetFrictionLoss(), "HQBitmap"); }, "false"},
            {"velocity head label bitmap", [&] { return logical(ui.GetVelocityHead(), "HQBitmap"); },
             "false"},
            {"shape icons only", [&] { return logical(ui.GetDuctShape(), "IconsOnly"); }, "false"},
            {"shape icons", [&] { return icons; }, "sect1d_solidrectangle.bmp circle.bmp box_rounded.bmp "},
            {"height mask", [&] { return integer(ui.GetDuctHeightExp(), "ToolbarToggleMask"); }, "1180312"},
            {"diameter mask", [&] { return integer(ui.GetDuctDiameterExp(), "ToolbarToggleMask"); },
             "1180312"},
            {"equivalent diameter mask",
             [&] { return integer(ui.GetDuctEqvalentDiameterExp(), "ToolbarToggleMask"); }, "1180312"},
            {"preview visible", [&] { return std::string(preview->ask_visibility() ? "true" : "false"); },
             "true"},
            {"preview option 1", [&] { return std::string(preview->ask_option(1) ? "on" : "off"); }, "on"},
            {"preview option 2", [&] { return std::string(preview->ask_option(2) ? "on" : "off"); }, "on"},
            {"preview group expanded",
             [&] { return std::string(preview->ask_group_expanded_state() ? "true" : "false"); }, "false"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.actual(), c.expected) << c.what;
        return hostsim::Press::Cancel;
    });
}

// The labels before and after a calculation: their blanks differ between the texts, so each is
// pinned whole.
TEST_F(DuctSizeDialog, TheLabelsReadTheFootTextsOnlyInAnInchPart) {
    // One row per unit system: 1 gives the foot texts, 0 the metre texts. Two fixed texts cover
    // the moment of opening, two formats the state after a calculation.
    struct Case {
        int units;
        const char* friction;
        const char* head;
        double height, width, velocity; // a duct and its air, in the part's units
        const char* frictionFormat;
        const char* headFormat;
    };
    // Besides the blanks, the number format changes: four decimals on opening, six once
    // calculated. The velocity head swaps its blanks after the colon, two then one in feet, one
    // then two in metres, so these strings must not be tidied to match each other.
    const Case cases[] = {
        {1, "Friction Loss (in wg/ft) : 0.0000", "Velocity Head (ft)       :  0.0000", 8, 16, 200,
         "Friction Loss (in wg/ft) : %lf", "Velocity Head (ft)       : %lf"},
        {0, "Friction Loss (in wg/m) : 0.0000", "Velocity Head (m)       : 0.0000", 200, 400, 5000,
         "Friction Loss (in wg/m) : %lf", "Velocity Head (m)       :  %lf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        // Set before the dialog opens, because the first two checks read the labels as they stand
        // on opening.
        host.appView().setPartUnits(host.model().workPart(), c.units);
        Run([&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
            EXPECT_EQ(Title(ui.GetFrictionLoss()), c.friction);
            EXPECT_EQ(Title(ui.GetVelocityHead()), c.head);

            dialog.child("m_ductHeightExp").type(c.height);
            dialog.child("m_ductWidthExp").type(c.width);
            dialog.child("m_velocityExp").type(c.velocity);
            // The host's own flow function supplies the expected figures. It is given the velocity
            // and the equivalent diameter read from the field, so this checks that the labels
            // agree with the calculation for the duct shown, not the formulas themselves.
            DuctSizeRecord expected;
            expected.velocity.value = c.velocity;
            expected.equivalentDiameter.value = ValueOf(ui.GetDuctEqvalentDiameterExp());
            host::CalculateDuctFlowResults(c.units, &expected);
            // Guards the two comparisons that follow. If the function left both results at zero, a
            // label showing zeros would match and the test would prove nothing.
            EXPECT_GT(expected.velocityHead, 0.0);
            EXPECT_GT(expected.frictionLoss, 0.0);
            EXPECT_EQ(Title(ui.GetFrictionLoss()), Formatted(c.frictionFormat, expected.frictionLoss));
            EXPECT_EQ(Title(ui.GetVelocityHead()), Formatted(c.headFormat, expected.velocityHead));
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(DuctSizeDialog, FailedBuilderCreationRaisesCreateDuctSizeCalculatorBuilderFailed) {
    // Makes the next creation of the builder fail with code 7. The command is then created
    // directly and not through Run, since no dialog is expected to open and play a script.
    host.failures().failNext("Routing.RouteManager.CreateDuctSizeCalculatorBuilder", 7);
    std::set<tag_t> preselected{path.segment(0)};
    try {
        host.framework().createCommand(DuctSizeCalculator::kFullName, nullptr, &preselected);
        // Reached when creation did not throw. ADD_FAILURE records the failure without leaving the
        // test, so the check for open dialogs still runs.
        ADD_FAILURE() << "the dialog opened without a builder";
    } catch (const Error::Exception& e) {
        // Stem, line, code and message are all pinned. The code is the injected 7, passed on
        // unchanged, while the other three are fixed by the dialog, so a change to any of them
        // shows up here.
        EXPECT_EQ(e.Stem(), "RoutingUI_DuctSizeCalculator");
        EXPECT_EQ(e.Line(), 83);
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create DuctSizeCalculatorBuilder failed");
    }
    // An exception during construction must not leave a half-built dialog registered with the
    // framework.
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

// The preselected set goes to the builder's creation, becomes its selection, and is consumed.
TEST_F(DuctSizeDialog, PreselectedSegmentsBecomeTheBuildersSelection) {
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog&, DuctSizeCalculator& ui) {
            // Compared as a vector, so the order counts as well, although the tags travelled
            // through a sorted set on their way in.
            EXPECT_EQ(ui.GetRoutingBuilder()->GetSegmentCollector()->GetObjects(), preselected);
            EXPECT_TRUE(m_preselected.empty()) << "the set is consumed";
            return hostsim::Press::Cancel;
        },
        &preselected);
    const auto created = host.journal().calls("Routing.RouteManager", "CreateDuctSizeCalculatorBuilder");
    // An assertion, not an expectation, because the next line indexes the first call. The journal
    // shows how many segments were handed over, and the collector check in the script shows which
    // ones.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].args[1], JAM::Value(2LL)) << "both segments handed to the creation";
}

TEST_F(DuctSizeDialog, FilterTakesSegmentsAndSpaceReservationsButNoFoldSegment) {
    // A second path, 500 to the side, carries the two stocks. The fixture's own segments stay free
    // of stock, so the fold is the one thing that sets segment(1) apart from segment(0).
    const hostsim::Path other = host.model().linearPath({{0, 500, 0}, {1000, 500, 0}, {2000, 500, 0}});
    const tag_t reservation = host.model().stock({other.segment(0)}, ROUTE_cross_section::Rectangle(100, 50),
                                                 Routing::StockKind::SpaceReservation);
    const tag_t pipe = host.model().stock({other.segment(1)});
    host.model().setFold(path.segment(1), true);
    struct Case {
        const char* name;
        tag_t candidate;
        bool accepted;
    };
    const Case cases[] = {
        {"a segment", path.segment(0), true},
        {"a space reservation", reservation, true},
        {"a fold segment", path.segment(1), false},
        {"a stock that reserves no space", pipe, false},
        {"a point", host.model().point({5, 5, 0}), false},
    };
    Run([&](hostsim::Dialog& dialog, DuctSizeCalculator&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Picks(dialog).offer(c.candidate), c.accepted);
        }
        return hostsim::Press::Cancel;
    });
}

// Which locks refuse a calculation, by shape: refused, the lock error and no calculation; else the
// builder calculates.
TEST_F(DuctSizeDialog, LocksThatLeaveNothingToComputeRefuseTheCalculation) {
    // A row sets its locks in one shape and may then switch to another before typing. This is
    // needed for the diameter, which a rectangular duct does not show and which can therefore be
    // locked only while the shape is circular.
    struct Case {
        const char* name;
        int shape;
        int lockShape; // the shape whose fields the locks are set in
        std::vector<const char*> locked;
        const char* typed; // a field of the shape that is not locked
        bool refused;
    };
    // In a rectangular duct, area is height x width and ratio is width / height, so any two of the
    // four fix the section and a third lock over-constrains it. Flow rate is area x velocity,
    // which makes those three over-constrained as well. The row with area and diameter shows that
    // a lock on a field the current shape does not use is not counted.
    const Case cases[] = {
        {"rectangular height, width, ratio",
         0,
         0,
         {"m_ductHeightExp", "m_ductWidthExp", "m_ductAspectRatioExp"},
         "m_velocityExp",
         true},
        {"rectangular height, width, area",
         0,
         0,
         {"m_ductHeightExp", "m_ductWidthExp", "m_ductAreaExp"},
         "m_velocityExp",
         true},
        {"rectangular area, velocity, flow rate",
         0,
         0,
         {"m_ductAreaExp", "m_velocityExp", "m_volumeFlowRateExp"},
         "m_ductHeightExp",
         true},
        {"rectangular area, ratio, width",
         0,
         0,
         {"m_ductAreaExp", "m_ductAspectRatioExp", "m_ductWidthExp"},
         "m_velocityExp",
         true},
        {"rectangular area, ratio, height",
         0,
         0,
         {"m_ductAreaExp", "m_ductAspectRatioExp", "m_ductHeightExp"},
         "m_velocityExp",
         true},
        {"flat oval height, width, ratio",
         2,
         2,
         {"m_ductHeightExp", "m_ductWidthExp", "m_ductAspectRatioExp"},
         "m_velocityExp",
         true},
        {"rectangular height and width only",
         0,
         0,
         {"m_ductHeightExp", "m_ductWidthExp"},
         "m_velocityExp",
         false},
        {"rectangular area and diameter",
         0,
         1,
         {"m_ductAreaExp", "m_ductDiameterExp"},
         "m_ductHeightExp",
         false},
        {"circular area and diameter", 1, 1, {"m_ductAreaExp", "m_ductDiameterExp"}, "m_velocityExp", true},
        // Not refused by the locks for a round duct: the calculation is asked and cannot
        // calculate (flow rate = area x velocity leaves it nothing to compute).
        {"circular area, velocity, flow rate",
         1,
         1,
         {"m_ductAreaExp", "m_velocityExp", "m_volumeFlowRateExp"},
         "m_ductDiameterExp",
         false},
        {"circular diameter, velocity, flow rate",
         1,
         1,
         {"m_ductDiameterExp", "m_velocityExp", "m_volumeFlowRateExp"},
         "m_ductAreaExp",
         false},
        {"circular velocity and flow rate",
         1,
         1,
         {"m_velocityExp", "m_volumeFlowRateExp"},
         "m_ductDiameterExp",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
            dialog.child("m_ductShape").choose(c.lockShape);
            for (const char* field : c.locked)
                dialog.child(field).lock(true);
            if (c.shape != c.lockShape)
                dialog.child("m_ductShape").choose(c.shape);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetShape(), c.shape);
            // Choosing a shape already runs a calculation, and one made with locks set can raise
            // the lock error itself. Clearing the journal and counting the errors at this point
            // leaves just what the typed value causes.
            host.journal().clear();
            const std::size_t before = Shown("block error").size();
            dialog.child(c.typed).type(120.0);
            const std::vector<std::string> errors = Shown("block error");
            if (c.refused) {
                EXPECT_EQ(errors.size(), before + 1);
                // EXPECT_EQ does not stop the test, so the empty case is handled here: calling
                // back() on an empty vector would be undefined behaviour.
                EXPECT_EQ(errors.empty() ? "" : errors.back(), kLockError);
                EXPECT_EQ(PluginRuns(), std::vector<std::string>{});
            } else {
                // Not refused means that the calculation was asked for, whether or not it found
                // values. A failed calculation reports through a "display" message, which is not
                // counted here.
                EXPECT_EQ(errors.size(), before);
                EXPECT_EQ(PluginRuns(), std::vector<std::string>{"Calculate"});
            }
            return hostsim::Press::Cancel;
        });
    }
}

// One dialog is taken through a chain of edits, and each step builds on the values the previous
// one left. Moving or dropping a step changes the numbers expected after it.
TEST_F(DuctSizeDialog, ATypedValueCompletesTheUnlockedFieldsAndTheLabels) {
    const std::string noValidValues = "Cannot calculate valid values given the current input values.";
    Run([&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
        // One size alone fixes no section: the user is told, and the field keeps what was typed.
        dialog.child("m_ductHeightExp").type(200.0);
        EXPECT_EQ(Shown("display"), std::vector<std::string>{noValidValues});
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetDuctHeightExp()), 200.0);

        dialog.child("m_ductWidthExp").type(400.0);
        // Height 200 and width 400 give area 200 x 400 = 80000 and ratio 400 / 200 = 2.
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetDuctAreaExp()), 80000.0);
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetDuctAspectRatioExp()), 2.0);
        // 1.30 (h w)^0.625 / (h + w)^0.25
        EXPECT_NEAR(ValueOf(ui.GetDuctEqvalentDiameterExp()), 304.675, 1e-3);

        // The flow the duct must carry, locked: a wider duct slows the air.
        dialog.child("m_volumeFlowRateExp").type(4.0e6);
        // Velocity is flow over area: 4.0e6 / 80000 = 50. With the flow then locked and the width
        // doubled, the area becomes 200 x 800 = 160000 and the velocity 4.0e6 / 160000 = 25.
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetVelocityExp()), 50.0);
        dialog.child("m_volumeFlowRateExp").lock(true);
        dialog.child("m_ductWidthExp").type(800.0);
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetDuctAreaExp()), 160000.0);
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetVelocityExp()), 25.0);
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetVolumeFlowRateExp()), 4.0e6);

        // 5 m/s in a metric part: the velocity head is v^2 / 2g in metres.
        dialog.child("m_volumeFlowRateExp").lock(false);
        // The flow was unlocked first so that it can follow the velocity: 160000 x 5000 = 8.0e8.
        // With its lock still on, the flow could not give way to the new velocity.
        dialog.child("m_velocityExp").type(5000.0);
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetVolumeFlowRateExp()), 8.0e8);
        EXPECT_EQ(Title(ui.GetVelocityHead()),
                  Formatted("Velocity Head (m)       :  %lf", 25.0 / (2 * 9.80665)));
        // rfind with position 0 tests for a prefix. It pins the label's text and a loss below 0.1
        // and leaves the remaining digits open.
        EXPECT_EQ(Title(ui.GetFrictionLoss()).rfind("Friction Loss (in wg/m) : 0.0", 0), 0u);
        // Still the single message from the first step, so none of the edits since then was
        // reported as impossible.
        EXPECT_EQ(Shown("display").size(), 1u);

        // A velocity no duct has: the record comes back as it was, and the user is told.
        dialog.child("m_velocityExp").type(-1.0);
        EXPECT_EQ(Shown("display"), (std::vector<std::string>{noValidValues, noValidValues}));
        // Area and flow keep 160000 and 8.0e8 from the last calculation that worked; nothing is
        // derived from the refused velocity.
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetDuctAreaExp()), 160000.0);
        EXPECT_DOUBLE_EQ(ValueOf(ui.GetVolumeFlowRateExp()), 8.0e8);
        return hostsim::Press::Cancel;
    });
}

TEST_F(DuctSizeDialog, PickedSegmentsShowTheirFlowAttributesAndTheirShape) {
    const DuctSizeRecord first = Rectangle(300, 600, 4000, 7.2e8);
    // The dialog opens rectangular, so finding Flat Oval after the pick shows that the shape came
    // from the segments. Both segments hold the same shape in each case, which leaves the values
    // as the one difference that can bring up the message.
    host.ductSize().setFlowAttributes(path.segment(0), Routing::DuctFlatOval, first);
    struct Case {
        const char* name;
        DuctSizeRecord second;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"equal", first, {}},
        {"different",
         Rectangle(100, 100, 1000, 1e7),
         {"The Flow attributes of the selected segments are not equal, clicking OK will apply only the flow "
          "attribute of the first segment selected."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ductSize().setFlowAttributes(path.segment(1), Routing::DuctFlatOval, c.second);
        // Declared outside the script because the messages are cut at this count after the dialog
        // has closed.
        std::size_t before = 0;
        Run([&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
            // A locked field keeps its value whatever the segments hold.
            dialog.child("m_ductHeightExp").type(250.0);
            dialog.child("m_ductHeightExp").lock(true);
            // Counted after the typing, since a height on its own already brings up the message
            // about valid values. Just the messages caused by the pick are compared below.
            before = Shown("display").size();
            Picks(dialog).pickSeveral({path.segment(0), path.segment(1)});
            EXPECT_EQ(ui.GetDuctShape()->ask_value(), DuctSizeCalculator::FlatOval);
            EXPECT_EQ(ui.GetRoutingBuilder()->GetShape(), DuctSizeCalculator::FlatOval);
            EXPECT_DOUBLE_EQ(ValueOf(ui.GetDuctHeightExp()), 250.0);
            // Width, velocity and flow come from the first segment in both cases, also when the
            // second one differs. The flow stays at the stored 7.2e8 although the locked height is
            // 250 and not the segment's 300.
            EXPECT_DOUBLE_EQ(ValueOf(ui.GetDuctWidthExp()), 600.0);
            EXPECT_DOUBLE_EQ(ValueOf(ui.GetVelocityExp()), 4000.0);
            EXPECT_DOUBLE_EQ(ValueOf(ui.GetVolumeFlowRateExp()), 7.2e8);
            EXPECT_FALSE(ui.GetDuctDiameterExp()->ask_visibility());
            return hostsim::Press::Cancel;
        });
        const std::vector<std::string> shown = Shown("display");
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(before), shown.end()),
                  c.messages);
    }
}

// Each plug-in the host may lack: what the user is told, and that the dialog does no more.
TEST_F(DuctSizeDialog, AMissingPlugInIsToldAndNothingFollows) {
    struct Case {
        const char* name;
        DuctSizePlugin missing;
        std::function<void(hostsim::Dialog&)> act;
        const char* message;
        std::vector<std::string> runs;
    };
    const tag_t segment = path.segment(0);
    // A missing plug-in still appears in the journal, because the attempt is recorded. The lists
    // thus show where the dialog stopped: a pick would normally go on to "Calculate", and here it
    // ends after "GetSegmentAttributes".
    const Case cases[] = {
        {"segment attributes",
         DuctSizePlugin::SegmentAttributes,
         [&](hostsim::Dialog& d) { Picks(d).pick(segment); },
         "GetSegmentAttributes Plug-In not found.",
         {"GetSegmentAttributes"}},
        {"calculation",
         DuctSizePlugin::Calculation,
         [](hostsim::Dialog& d) { d.child("m_ductWidthExp").type(300); },
         "Duct Size Calculator plugin not found.",
         {"Calculate"}},
        {"stock creation, toggled on",
         DuctSizePlugin::CreateStock,
         [](hostsim::Dialog& d) { d.child("m_isCreateSpaceReservationEnabled").toggle(true); },
         "Create Stock on Segments Plug-In not found.",
         {"CreateStockOnSegments"}},
        {"stock creation, shape changed",
         DuctSizePlugin::CreateStock,
         [](hostsim::Dialog& d) {
             // The first failure leaves the toggle on, so the shape change tries the stock plug-in
             // again. That gives two entries and no "Calculate", because the second failure ends
             // the handling of the shape change.
             d.child("m_isCreateSpaceReservationEnabled").toggle(true);
             d.child("m_ductShape").choose(DuctSizeCalculator::Circular);
         },
         "Create Stock on Segments Plug-In not found.",
         {"CreateStockOnSegments", "CreateStockOnSegments"}},
        {"display",
         DuctSizePlugin::DisplayFlowParameters,
         [](hostsim::Dialog& d) { d.child("m_isDisplayFlowParamsEnabled").toggle(true); },
         "Display  on Segments Plug-In not found.",
         {"DisplayFlowParametersOnSegments"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ductSize().setPluginMissing(c.missing);
        // Gives the segment a velocity of 1000, so there is something that could be shown. The
        // velocity field at 0.0 afterwards then means that nothing was taken over.
        host.ductSize().setFlowAttributes(segment, Routing::DuctCircular, Rectangle(100, 100, 1000, 1e7));
        Run([&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
            host.journal().clear();
            c.act(dialog);
            EXPECT_EQ(PluginRuns(), c.runs);
            const std::vector<std::string> shown = Shown("display");
            // Messages pile up over the cases, so the last one is compared and not the whole list.
            EXPECT_EQ(shown.empty() ? "" : shown.back(), c.message);
            EXPECT_EQ(ValueOf(ui.GetVelocityExp()), 0.0) << "no values shown";
            return hostsim::Press::Cancel;
        });
        // Puts the plug-in back so that each case lacks just its own; the host is shared by the
        // whole loop.
        host.ductSize().setPluginMissing(c.missing, false);
    }
}

TEST_F(DuctSizeDialog, AShapeChangeRunsTheStockPlugInFirstOnlyWhileStockIsToBeCreated) {
    for (bool createStock : {true, false}) {
        SCOPED_TRACE(createStock);
        Run([&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
            dialog.child("m_isCreateSpaceReservationEnabled").toggle(createStock);
            // This is pi x 100 x 100, so the circle of the same area has diameter 200. It is typed
            // before the journal is cleared because typing runs a calculation of its own.
            dialog.child("m_ductAreaExp").type(31415.9265358979);
            host.journal().clear();
            dialog.child("m_ductShape").choose(DuctSizeCalculator::Circular);
            // The order matters: the stock plug-in comes before the calculation. The missing
            // plug-in test relies on the same order, since a failure there keeps the calculation
            // from running.
            const std::vector<std::string> expected =
                createStock ? std::vector<std::string>{"CreateStockOnSegments", "Calculate"}
                            : std::vector<std::string>{"Calculate"};
            EXPECT_EQ(PluginRuns(), expected);
            // The area stays across the change of shape; the circle's diameter follows it.
            EXPECT_TRUE(ui.GetDuctDiameterExp()->ask_visibility());
            EXPECT_FALSE(ui.GetDuctWidthExp()->ask_visibility());
            EXPECT_NEAR(ValueOf(ui.GetDuctDiameterExp()), 200.0, 1e-6);
            return hostsim::Press::Cancel;
        });
    }
}

// The display toggle runs its plug-in whichever way it is switched: on shows the flow parameters
// at each segment, off takes them away.
TEST_F(DuctSizeDialog, TheDisplayToggleRunsItsPlugInOnAndOff) {
    struct Step {
        bool on;
        std::size_t shown;
    };
    // Two previews stand for one at each preselected segment. Switching on a second time must give
    // 2 again and not 4, which shows that switching off really removed the first pair.
    const Step steps[] = {{true, 2}, {false, 0}, {true, 2}};
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, DuctSizeCalculator&) {
            for (const Step& step : steps) {
                SCOPED_TRACE(step.on);
                // Cleared at each step, so each switch has to account for exactly one run of its
                // own.
                host.journal().clear();
                dialog.child("m_isDisplayFlowParamsEnabled").toggle(step.on);
                EXPECT_EQ(PluginRuns(), std::vector<std::string>{"DisplayFlowParametersOnSegments"});
                EXPECT_EQ(host.display().previews().size(), step.shown);
            }
            return hostsim::Press::Cancel;
        },
        &preselected);
}

// A pick shows the segments' values, and its change of shape runs a calculation: OK writes what
// the fields then show, also where a locked field kept the user's value.
TEST_F(DuctSizeDialog, OkAfterAPickWritesTheValuesTheFieldsShow) {
    // Kept consistent so that a calculation has nothing to correct: a circle's equivalent diameter
    // is its own diameter, the area is pi x 250 x 250 / 4, about 49087.39, and the flow is that
    // area times 3000.
    DuctSizeRecord round;
    round.diameter.value = 250;
    round.equivalentDiameter.value = 250;
    round.area.value = 3.14159265358979 * 250 * 250 / 4;
    round.velocity.value = 3000;
    round.volumeFlowRate.value = round.area.value * 3000;
    struct Case {
        const char* name;
        int shape;
        DuctSizeRecord kept; // the segment's flow attributes
        const char* locked;  // a field locked at 250 before the pick, or none
        double height, width, diameter, area;
    };
    // In the first row the area expected is the segment's own 300 x 600 = 180000, not 250 x 600 =
    // 150000. The locked height replaces just the height, and OK writes the fields as they stand
    // after the pick.
    const Case cases[] = {
        {"rectangular, the height locked", Routing::DuctRectangular, Rectangle(300, 600, 4000, 7.2e8),
         "m_ductHeightExp", 250, 600, 0, 180000},
        {"round, nothing locked", Routing::DuctCircular, round, nullptr, 0, 0, 250, round.area.value},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t segment = path.segment(0);
        host.ductSize().setFlowAttributes(segment, c.shape, c.kept);
        // Filled while the dialog is open, because the fields cannot be read once it has closed,
        // and compared with what OK wrote.
        DuctSizeRecord shown;
        Run([&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
            if (c.locked) {
                dialog.child(c.locked).type(250.0);
                dialog.child(c.locked).lock(true);
            }
            host.journal().clear();
            Picks(dialog).pick(segment);
            // The pick reads the attributes first and then calculates. The calculation comes from
            // the change of shape that the pick brings with it.
            EXPECT_EQ(PluginRuns(), (std::vector<std::string>{"GetSegmentAttributes", "Calculate"}));
            shown.height.value = ValueOf(ui.GetDuctHeightExp());
            shown.width.value = ValueOf(ui.GetDuctWidthExp());
            shown.aspectRatio.value = ValueOf(ui.GetDuctAspectRatioExp());
            shown.equivalentDiameter.value = ValueOf(ui.GetDuctEqvalentDiameterExp());
            shown.diameter.value = ValueOf(ui.GetDuctDiameterExp());
            shown.area.value = ValueOf(ui.GetDuctAreaExp());
            shown.velocity.value = ValueOf(ui.GetVelocityExp());
            shown.volumeFlowRate.value = ValueOf(ui.GetVolumeFlowRateExp());
            return hostsim::Press::Ok;
        });
        const auto written = host.ductSize().flowAttributes(segment);
        // Stops the test here when nothing was written, because the lines below dereference the
        // optional.
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(written->shape, c.shape);
        EXPECT_DOUBLE_EQ(written->values.height.value, c.height);
        EXPECT_DOUBLE_EQ(written->values.width.value, c.width);
        EXPECT_DOUBLE_EQ(written->values.diameter.value, c.diameter);
        EXPECT_DOUBLE_EQ(written->values.area.value, c.area);
        EXPECT_DOUBLE_EQ(written->values.area.value, shown.area.value);
        EXPECT_DOUBLE_EQ(written->values.velocity.value, shown.velocity.value);
        EXPECT_DOUBLE_EQ(written->values.volumeFlowRate.value, shown.volumeFlowRate.value);
        // The fields are compared just where the shape uses them. The table above still expects 0
        // for the sizes a shape does not have: the diameter of a rectangle, the height and width
        // of a circle.
        if (c.shape == Routing::DuctCircular) {
            EXPECT_DOUBLE_EQ(written->values.diameter.value, shown.diameter.value);
        } else {
            EXPECT_DOUBLE_EQ(written->values.height.value, shown.height.value);
            EXPECT_DOUBLE_EQ(written->values.width.value, shown.width.value);
            EXPECT_DOUBLE_EQ(written->values.aspectRatio.value, shown.aspectRatio.value);
            EXPECT_DOUBLE_EQ(written->values.equivalentDiameter.value, shown.equivalentDiameter.value);
        }
    }
}

// A value no duct has stays in the field that shows it; OK refuses it and writes nothing.
TEST_F(DuctSizeDialog, OkRefusesAValueNoDuctHas) {
    // A segment is needed here: without one, finding no flow attributes at the end would say
    // nothing about the refusal.
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
            dialog.child("m_ductHeightExp").type(200.0);
            dialog.child("m_ductWidthExp").type(400.0);
            dialog.child("m_velocityExp").type(-1.0);
            EXPECT_DOUBLE_EQ(ValueOf(ui.GetVelocityExp()), -1.0);
            try {
                // Apply commits while the dialog stays open, so the exception can be caught inside
                // the script and the dialog then cancelled. If it did not throw, the next line
                // would record the failure.
                dialog.apply();
                ADD_FAILURE() << "a negative velocity was committed";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), Routing::DuctInvalidValuesCode);
            }
            return hostsim::Press::Cancel;
        },
        &preselected);
    EXPECT_FALSE(host.ductSize().flowAttributes(path.segment(0)).has_value());
}

TEST_F(DuctSizeDialog, OkWritesTheFlowAttributesAndLaysTheStockOfTheDuct) {
    const std::vector<tag_t> preselected{path.segment(0), path.segment(1)};
    Run(
        [&](hostsim::Dialog& dialog, DuctSizeCalculator& ui) {
            dialog.child("m_isCreateSpaceReservationEnabled").toggle(true);
            dialog.child("m_ductShape").choose(DuctSizeCalculator::Circular);
            dialog.child("m_velocityExp").type(3000.0);
            // Locked before the diameter is typed, so the velocity stays at 3000 and the flow rate
            // is what gets computed: 3000 x pi x 250 x 250 / 4, about 1.47e8. That size is also
            // why the check below allows 1e-3.
            dialog.child("m_velocityExp").lock(true);
            dialog.child("m_ductDiameterExp").type(250.0);
            dialog.child("m_isDisplayFlowParamsEnabled").toggle(true);
            EXPECT_EQ(host.display().previews().size(), 2u) << "the flow parameters at each segment";
            EXPECT_NEAR(ValueOf(ui.GetVolumeFlowRateExp()), 3000.0 * 3.14159265358979 * 250 * 250 / 4, 1e-3);
            EXPECT_EQ(dialog.apply(), 0);
            EXPECT_TRUE(host.display().previews().empty()) << "Apply erases the temporary display";
            return hostsim::Press::Ok;
        },
        &preselected);
    // Apply and OK each commit; the second lays no stock where the first laid it.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 2u);
    for (tag_t segment : preselected) {
        const auto flow = host.ductSize().flowAttributes(segment);
        ASSERT_TRUE(flow.has_value());
        EXPECT_EQ(flow->shape, Routing::DuctCircular);
        EXPECT_DOUBLE_EQ(flow->values.diameter.value, 250.0);
        EXPECT_DOUBLE_EQ(flow->values.velocity.value, 3000.0);
        // The velocity was locked in the dialog, but the lock is not stored with the segment; just
        // its value is.
        EXPECT_FALSE(flow->values.velocity.locked);
        tag_t* stocks = nullptr;
        int count = 0;
        ASSERT_EQ(ROUTE_ask_segment_all_stocks(segment, &count, &stocks), 0);
        // Exactly one stock after two commits: none would mean that the toggle had no effect, two
        // that OK had repeated the work of Apply.
        ASSERT_EQ(count, 1);
        const auto* stock = Geom::Find<ROUTE_stock>(stocks[0]);
        // The caller frees the array of tags. The stock was looked up by its tag beforehand and
        // does not point into the array, so it can be used after this.
        SM_free(stocks);
        ASSERT_NE(stock, nullptr);
        EXPECT_TRUE(stock->GetCrossSection().IsCircular());
        EXPECT_DOUBLE_EQ(stock->GetCrossSection().GetDiameter(), 250.0);
    }
}

TEST_F(DuctSizeDialog, CancelLeavesTheModelAndTheFlowAttributesAsTheyWere) {
    // Taken once the fixture's path exists and before the dialog opens, so any difference found
    // later comes from the dialog.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    const std::vector<tag_t> preselected{path.segment(0)};
    Run(
        [&](hostsim::Dialog& dialog, DuctSizeCalculator&) {
            // Stock, a size and the display are all switched on or changed, so that Cancel has
            // something from each to drop.
            dialog.child("m_isCreateSpaceReservationEnabled").toggle(true);
            dialog.child("m_ductWidthExp").type(300.0);
            dialog.child("m_isDisplayFlowParamsEnabled").toggle(true);
            // Makes sure there are previews before the cancel; without this, the check for none
            // afterwards could pass with nothing ever drawn.
            EXPECT_FALSE(host.display().previews().empty());
            return hostsim::Press::Cancel;
        },
        &preselected);
    // An empty text means no difference. The flow attributes are asked for separately on the next
    // line, through the host's own record of them.
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_FALSE(host.ductSize().flowAttributes(path.segment(0)).has_value());
    EXPECT_TRUE(host.display().previews().empty()) << "the builder's display goes with it";
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}
