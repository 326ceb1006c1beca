// The reduced library, loaded alone: what it registers and what it lacks, and where its
// commands behave otherwise than the library's: the point selector's five modes and its own pick
// filter, the axis-parallel block without a remembered vector choice, the linear-path settings'
// five toggles and the spline settings' two toggles.
#include "RoutingUI_CreatePathUI.hpp"
#include "RoutingUI_HealPathUI.hpp"
#include "RoutingUI_SplinePathSettings.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CreateLinearPath.hpp"
#include "fixtures/LinearPathFixtures.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ManipBlocks.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;

namespace {

constexpr const char* kCreatePath = fixtures::kCreateLinearPath;
constexpr const char* kHealPath = "Velt::RoutingUI::HealPathUI";

} // namespace

TEST(ReducedLibrary, HasNoEntryPoint) {
    void* library = dlopen(VOXA_LIB_DIR "/libvoxa_reduced.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the suite runs with the reduced library loaded";
    // Its class identifiers are exported (Velt::RoutingUI::CreatePathUIClassId, ...).
    EXPECT_NE(dlsym(library, "_ZN4Velt9RoutingUI19CreatePathUIClassIdE"), nullptr);
    EXPECT_NE(dlsym(library, "_ZN4Velt9RoutingUI17LockPartUIClassIdE"), nullptr);
    EXPECT_EQ(dlsym(library, "VOXA_init_module"), nullptr);
    dlclose(library);
}

// The point selector has no eccentric child and so none of the operations that serve it, nor the
// previous-point operation: the reduced library does not export them.
TEST(ReducedLibrary, ThePointSelectorHasNoneOfTheEccentricOperations) {
    void* library = dlopen(VOXA_LIB_DIR "/libvoxa_reduced.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the suite runs with the reduced library loaded";
    EXPECT_NE(dlsym(library, "_ZN4Velt9RoutingUI17PathPointSelector11UpdateModesEv"), nullptr)
        << "the operations it has are exported";
    for (const char* name : {"_ZN4Velt9RoutingUI17PathPointSelector26SetEccentricStockDiametersEdd",
                             "_ZN4Velt9RoutingUI17PathPointSelector24GetCircularStockDiameterEjPd",
                             "_ZN4Velt9RoutingUI17PathPointSelector29GetParentSegmentStockDiameterEv",
                             "_ZN4Velt9RoutingUI17PathPointSelector28UpdateEccentricParentSegmentEv",
                             "_ZN4Velt9RoutingUI17PathPointSelector23GetPreviousControlPointEv"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dlsym(library, name), nullptr);
    }
    dlclose(library);
}

TEST(ReducedLibrary, RegistersNoneOfTheLibrarysOtherClasses) {
    hostsim::Host host;
    for (const char* name : {"Velt::RoutingUI::StockOffsetUI", "Velt::RoutingUI::EccentricBranchPoint",
                             "Velt::RoutingUI::SelectObjects", "Velt::RoutingUI::QuickPathUI",
                             "Velt::RoutingUI::SplinePath", "Velt::RoutingUI::ConnectPath",
                             "Velt::RoutingUI::PlacePart", "Velt::RoutingUI::RouteObjectCollector"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OM::FindClass(name), nullptr);
    }
}

namespace {

struct ReducedCreatePath : fixtures::CreateLinearPathTest {
    std::vector<Point3> placedPositions() const { return fixtures::PlacedPositions(*builder); }
    static hostsim::Dialog selector(hostsim::Dialog& dlg) { return dlg.child("m_pointSelector"); }
    static hostsim::Dialog pointTool(hostsim::Dialog& dlg) { return selector(dlg).child("m_pointTool"); }
    static std::vector<bool> listSensitivity(CreatePathUI& dialog) {
        std::vector<bool> out;
        for (int i = 0; i < kPathPointSelectorModeCount; ++i)
            out.push_back(dialog.GetPointSelector()->GetModeOption()->ask_option_sensitivity(i));
        return out;
    }
};

} // namespace

// The builder comes from the host's direct creation function, the path starts in "Specify
// Points" whatever mode the dialog's memory holds, and the first point is the stock builder's
// start object in every mode, handed on through the direct function.
TEST_F(ReducedCreatePath, MakesItsBuilderDirectlyAndHandsTheStartObjectOn) {
    host.framework().rememberChoice(kCreatePath, "m_pointSelector.m_modeOption",
                                    PathPointSelectorAxisParallel);
    tag_t start = NULL_TAG;
    tag_t stockStart = NULL_TAG;
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        EXPECT_EQ(dialog.GetPointSelector()->GetMode(), PathPointSelectorSpecifyPoints);
        EXPECT_NE(builder, nullptr);
        pointTool(dlg).typePoint({0, 0, 0});
        start = builder->GetControlPointList()->At(0)->GetRCP();
        const auto* stock = dynamic_cast<const Routing::PathStockBuilder*>(builder->GetStockBuilder());
        stockStart = stock ? stock->GetStartObject() : NULL_TAG;
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateLinearPathBuilder"), 0u);
    EXPECT_EQ(host.journal().unjournalledCalls("Routing.RouteManager", "CreateLinearPathBuilder").size(), 1u);
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "SetStartObject"), 0u);
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "AskStartControlPoint"), 0u);
    EXPECT_NE(start, NULL_TAG);
    EXPECT_EQ(stockStart, start);
}

// A refused direct creation is the creation error, and the dialog does not open.
TEST_F(ReducedCreatePath, ARefusedBuilderCreationRaisesTheCreationError) {
    host.failures().failNext("JA_ROUTE_PART_TYPE_create_linear_path_builder", 1525101);
    host.user().on(kCreatePath, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
    EXPECT_THROW(host.framework().createCommand(kCreatePath), Error::Exception);
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

// Five modes in the list and the popup; the popup's flags start at 1, and without a point every
// item above the first is unavailable, as is every option of the list.
TEST_F(ReducedCreatePath, OffersFiveModesAndOnlySpecifyPointsWithoutAPoint) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        PathPointSelector& point = *dialog.GetPointSelector();
        const std::vector<UString> texts = {"Specify Points", "Dynamic Axis", "Axis Parallel", "View X or Y",
                                            "View X and Y"};
        EXPECT_EQ(point.GetModeOption()->ask_options(), texts);
        EXPECT_EQ(point.GetMode(), PathPointSelectorSpecifyPoints);
        EXPECT_EQ(listSensitivity(dialog), (std::vector<bool>{true, false, false, false, false}));
        std::vector<DYN_POP_item_s> items = selector(dlg).popupItems();
        EXPECT_EQ(items.size(), 5u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i].flags, i == 0 ? 1 : 1 | DYN_POP_UNAVAILABLE);
        }
        pointTool(dlg).typePoint({0, 0, 0});
        EXPECT_EQ(listSensitivity(dialog), std::vector<bool>(5, true));
        items = selector(dlg).popupItems();
        for (const DYN_POP_item_s& item : items)
            EXPECT_EQ(item.flags, 1);
        return hostsim::Press::Cancel;
    });
}

// Each mode shows its own child only; the take-back of the only point returns to the first mode.
TEST_F(ReducedCreatePath, EachModeShowsItsChildAndAnEmptyPathFallsBackToSpecifyPoints) {
    struct Case {
        PathPointSelectorMode mode;
        const char* child;
    };
    const Case cases[] = {{PathPointSelectorDynamicAxis, "m_handle"},
                          {PathPointSelectorAxisParallel, "m_axisParallelComp"},
                          {PathPointSelectorViewXorY, "m_xOrY"},
                          {PathPointSelectorViewXandY, "m_xAndY"}};
    const char* const children[] = {"m_pointTool", "m_handle", "m_axisParallelComp", "m_xOrY", "m_xAndY"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
            pointTool(dlg).typePoint({0, 0, 0});
            selector(dlg).child("m_modeOption").choose(c.mode);
            EXPECT_EQ(dialog.GetPointSelector()->GetMode(), c.mode);
            for (const char* child : children)
                EXPECT_EQ(selector(dlg).child(child).component().ask_visibility(),
                          std::string(child) == c.child)
                    << child;
            dlg.accelerator("Z", 1);
            EXPECT_EQ(dialog.GetPointSelector()->GetMode(), PathPointSelectorSpecifyPoints);
            EXPECT_TRUE(selector(dlg).child("m_pointTool").component().ask_visibility());
            return hostsim::Press::Cancel;
        });
    }
}

// The selector reports itself changed to the dialog only while the path holds its one point, the
// path's start: the stock builder learns the start then, and no later change hands it on again.
TEST_F(ReducedCreatePath, TheSelectorReportsItselfOnlyWhileThePathHoldsOnePoint) {
    struct Step {
        const char* name;
        std::function<void(hostsim::Dialog&)> act;
        bool reported;
    };
    const auto choose = [](PathPointSelectorMode mode) {
        return [mode](hostsim::Dialog& dlg) { selector(dlg).child("m_modeOption").choose(mode); };
    };
    const Step steps[] = {
        {"the first point",
         [](hostsim::Dialog& dlg) {
             pointTool(dlg).typePoint({0, 0, 0});
         },
         true},
        {"a mode chosen with one point", choose(PathPointSelectorDynamicAxis), true},
        {"back to the first mode", choose(PathPointSelectorSpecifyPoints), true},
        {"the second point",
         [](hostsim::Dialog& dlg) {
             pointTool(dlg).typePoint({100, 0, 0});
         },
         false},
        {"a mode chosen with two points", choose(PathPointSelectorViewXorY), false},
        {"the second point taken back", [](hostsim::Dialog& dlg) { dlg.accelerator("Z", 1); }, false},
        {"a mode chosen with one point again", choose(PathPointSelectorSpecifyPoints), true},
    };
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        const PathPointSelector* point = dialog.GetPointSelector();
        EXPECT_TRUE(host.framework().selfReports(point).empty()) << "an empty path is not reported";
        std::size_t reports = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.act(dlg);
            reports += step.reported ? 1 : 0;
            EXPECT_EQ(host.framework().selfReports(point), std::vector<int>(reports, 2));
            EXPECT_EQ(host.journal().unjournalledCalls("Routing.PathStockBuilder", "SetStartObject").size(),
                      reports)
                << "the start is handed on at each report";
        }
        return hostsim::Press::Cancel;
    });
}

// A path that loses its last point falls back to "Specify Points" at the selector's next update,
// whatever the mode, without a report of the change.
TEST_F(ReducedCreatePath, AnEmptiedPathFallsBackToSpecifyPointsSilently) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        PathPointSelector& point = *dialog.GetPointSelector();
        pointTool(dlg).typePoint({0, 0, 0});
        selector(dlg).child("m_modeOption").choose(PathPointSelectorViewXandY);
        JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder")
            ->RemoveLastNonPreviewControlPoint(builder);
        const std::size_t reports = host.framework().selfReports(point.GetModeOption()).size();
        point.update();
        EXPECT_EQ(point.GetMode(), PathPointSelectorSpecifyPoints);
        EXPECT_TRUE(point.GetPointTool()->ask_visibility());
        EXPECT_FALSE(point.GetXAndY()->ask_visibility());
        EXPECT_EQ(host.framework().selfReports(point.GetModeOption()).size(), reports) << "set, not reported";
        return hostsim::Press::Cancel;
    });
}

// Without the path-creation filter the selector judges picks itself: it refuses what its own
// checks name and accepts what only the filter interface would have refused.
TEST_F(ReducedCreatePath, TheSelectorJudgesPicksItself) {
    auto& model = host.model();
    const hostsim::Path plain = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    const tag_t logged = model.point({7, 7, 0});
    UPDATE_log_entity_to_delete(logged);
    const hostsim::Path bent = model.linearPath({{0, 300, 0}, {100, 300, 0}, {100, 400, 0}, {200, 400, 0}});
    model.corner(bent.controlPoint(1), Routing::BendCornerCode);
    const hostsim::Path preview = model.linearPath({{0, 700, 0}, {100, 700, 0}, {200, 700, 0}});
    model.setPreviewBend(preview.controlPoint(1), true);
    const hostsim::Path built = model.linearPath({{0, 600, 0}, {100, 600, 0}});
    model.setBuiltInPath(built.segment(0), true);
    const tag_t dragged = model.point({8, 8, 0});
    model.setDragged(dragged, true);
    const hostsim::Path mitered = model.linearPath({{0, 900, 0}, {100, 900, 0}, {100, 1000, 0}});
    const tag_t miter = model.miter(mitered.controlPoint(1));
    struct Case {
        const char* name;
        tag_t object;
        bool accepted;
    };
    const Case cases[] = {
        {"logged for deletion", logged, false},
        {"control point with a corner", bent.controlPoint(1), false},
        {"a corner", miter, false},
        {"control point with a miter", mitered.controlPoint(1), false},
        {"control point joined to a bend", bent.controlPoint(2), false},
        {"segment ending on a preview bend", preview.segment(0), false},
        {"control point next to a preview bend", preview.controlPoint(0), false},
        {"plain segment", plain.segment(1), true},
        {"plain control point", plain.controlPoint(1), true},
        {"segment built in a path", built.segment(0), true},
        {"dragged by the solver", dragged, true},
    };
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        pointTool(dlg).typePoint({0, 50, 50});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(pointTool(dlg).offer(c.object), c.accepted);
        }
        const tag_t own = builder->GetControlPointList()->At(0)->GetRCP();
        EXPECT_FALSE(pointTool(dlg).offer(own)) << "a control point of the path being made";
        return hostsim::Press::Cancel;
    });
}

// "View X or Y" sets the picked point's coordinates on its leg directly, not through the
// journalled "Point".
TEST_F(ReducedCreatePath, ViewXorYMovesThePointOntoItsLegDirectly) {
    std::vector<Point3> placed;
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        pointTool(dlg).typePoint({0, 0, 0});
        selector(dlg).child("m_modeOption").choose(PathPointSelectorViewXorY);
        const hostsim::Dialog xOrY = selector(dlg).child("m_xOrY");
        xOrY.moveCursor({8, 3, 0});
        xOrY.pickScreen({8, 3, 0});
        placed = placedPositions();
        return hostsim::Press::Cancel;
    });
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[1].x, 8.0, 1e-9);
    EXPECT_NEAR(placed[1].y, 0.0, 1e-9);
    EXPECT_EQ(host.journal().count("Point", "SetCoordinates"), 0u);
}

// The point tools' init stores the builder, builds the tree and sets the scope, and makes none of
// the library's other selection settings: the framework keeps its own picking.
TEST_F(ReducedCreatePath, ThePointToolsMakeNoneOfTheLibrarysSelectionSettings) {
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        for (const char* name : {"m_pointTool", "m_xOrY", "m_xAndY"}) {
            SCOPED_TRACE(name);
            const auto& tool = dynamic_cast<RoutingPointToolComp&>(selector(dlg).child(name).component());
            EXPECT_EQ(tool.GetHelper(), builder);
            EXPECT_EQ(tool.ask_scope(), 3);
            EXPECT_FALSE(tool.ask_toggle_mask() & 0x20u);
            EXPECT_FALSE(tool.GetEnableFacetSelection());
            EXPECT_NE(tool.GetInterpartSelection(), 2);
            EXPECT_FALSE(tool.GetAssociativeInterpartSelection());
            EXPECT_FALSE(tool.GetGestureMethodOverride());
        }
        return hostsim::Press::Cancel;
    });
}

// "Dynamic Axis" fixes the point where the manipulator is released, made in the current part
// directly (not through the journalled "PointCollection").
TEST_F(ReducedCreatePath, DynamicAxisMakesItsPointDirectly) {
    std::vector<Point3> placed;
    run([&](hostsim::Dialog& dlg, CreatePathUI&) {
        pointTool(dlg).typePoint({0, 0, 0});
        selector(dlg).child("m_modeOption").choose(PathPointSelectorDynamicAxis);
        const hostsim::Dialog handle = selector(dlg).child("m_handle");
        handle.drag(UICOMP_MANIP_MOVE_DRAG, 1, {100, 0, 0});
        handle.drag(UICOMP_MANIP_MOVE_RELEASE, 1, {100, 0, 0});
        placed = placedPositions();
        return hostsim::Press::Cancel;
    });
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[1].x, 100.0, 1e-9);
    EXPECT_EQ(host.journal().count("PointCollection", "CreatePoint"), 0u);
}

// The axis follows the path's direction at the last point whenever it has one: a vector chosen
// earlier is not remembered once the block gets the focus again.
TEST_F(ReducedCreatePath, TheAxisFollowsThePathWheneverTheBlockGetsTheFocus) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        pointTool(dlg).typePoint({0, 0, 0});
        pointTool(dlg).typePoint({100, 0, 0});
        selector(dlg).child("m_modeOption").choose(PathPointSelectorAxisParallel);
        AxisParallel& axis = *dialog.GetPointSelector()->GetAxisParallelComp();
        const hostsim::Dialog vector = selector(dlg).child("m_axisParallelComp").child("m_vectorTool");
        vector.typeVector({0, 0, 0}, {0, 0, 1});
        Math::Point3 origin{};
        Math::Vector3 direction{};
        axis.GetAxis(&origin, &direction);
        EXPECT_NEAR(direction.z, 1.0, 1e-9) << "the chosen vector is the axis";
        selector(dlg).child("m_axisParallelComp").focus(true);
        axis.GetAxis(&origin, &direction);
        EXPECT_NEAR(direction.x, 1.0, 1e-9) << "the path's direction again";
        EXPECT_NEAR(origin.x, 100.0, 1e-9);
        return hostsim::Press::Cancel;
    });
}

// Entering "Axis Parallel" again reads the axis again: the selector only hands the focus to the
// offset dimension, and the block, hearing its dimension gain it, takes the path's direction.
TEST_F(ReducedCreatePath, EnteringAxisParallelAgainTheAxisFollowsThePath) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        pointTool(dlg).typePoint({0, 0, 0});
        pointTool(dlg).typePoint({100, 0, 0});
        selector(dlg).child("m_modeOption").choose(PathPointSelectorAxisParallel);
        AxisParallel& axis = *dialog.GetPointSelector()->GetAxisParallelComp();
        selector(dlg).child("m_axisParallelComp").child("m_vectorTool").typeVector({0, 0, 0}, {0, 0, 1});
        Math::Point3 origin{};
        Math::Vector3 direction{};
        axis.GetAxis(&origin, &direction);
        EXPECT_NEAR(direction.z, 1.0, 1e-9) << "the chosen vector is the axis";
        selector(dlg).child("m_modeOption").choose(PathPointSelectorSpecifyPoints);
        selector(dlg).child("m_modeOption").choose(PathPointSelectorAxisParallel);
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), axis.GetOffsetVal());
        axis.GetAxis(&origin, &direction);
        EXPECT_NEAR(direction.x, 1.0, 1e-9) << "the path's direction again";
        EXPECT_NEAR(origin.x, 100.0, 1e-9);
        return hostsim::Press::Cancel;
    });
}

// Five toggles, no "Allow Cut Elbow"; the settings object is the block's own.
TEST_F(ReducedCreatePath, TheSettingsHaveFiveToggles) {
    run([&](hostsim::Dialog& dlg, CreatePathUI& dialog) {
        LinearPathSettings& settings = *dialog.GetPathPreference();
        EXPECT_EQ(settings.ask_title(), UString("Settings"));
        const std::vector<std::pair<const char*, const char*>> toggles = {
            {"m_assignDefaultCorner", "Assign Default Corner"},
            {"m_assignDefaultElbow", "Assign Default Elbow"},
            {"m_lockToSelectedObject", "Lock to Selected Object"},
            {"m_lockLength", "Lock Length"},
            {"m_lockAngle", "Lock Angle"}};
        for (const auto& [member, label] : toggles)
            EXPECT_EQ(dlg.child("m_pathPreference").child(member).component().ask_label().str(), label);
        EXPECT_ANY_THROW(dlg.child("m_pathPreference").child("m_allowCutElbow"));
        EXPECT_EQ(builder->GetSettings(), settings.GetRoutingBuilder());
        return hostsim::Press::Cancel;
    });
}

// The spline block of Heal Path: no title key, a choice without a title, and two toggles that
// start on and are remembered while the library is loaded.
TEST(ReducedHealPath, TheSplineSettingsOfferSmartPointsAndInterpartExtracts) {
    hostsim::Host host;
    const auto spline = [&](const std::function<void(hostsim::Dialog&, SplinePathSettings&)>& script) {
        host.user().on(kHealPath, [&](hostsim::Dialog& dlg) {
            dlg.child("m_healPathSettings").child("m_generateCurveType").choose(HealPathSettingsUI::Splines);
            hostsim::Dialog block = dlg.child("m_healPathSettings").child("m_splinePathSettings");
            script(block, dynamic_cast<SplinePathSettings&>(block.component()));
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kHealPath);
    };
    spline([&](hostsim::Dialog& block, SplinePathSettings& settings) {
        EXPECT_EQ(settings.ask_title(), UString("Spline"));
        EXPECT_EQ(settings.GetCreateSplineByOption()->ask_label(), UString(""));
        EXPECT_EQ(settings.GetCreateSmartControlPoints()->ask_label(),
                  UString("Create Smart Control Points"));
        EXPECT_EQ(settings.GetUseInterpartExtracts()->ask_label(), UString("Use Interpart Extracts"));
        EXPECT_TRUE(settings.GetCreateSmartControlPoints()->ask_value());
        EXPECT_TRUE(settings.GetUseInterpartExtracts()->ask_value());
        block.child("m_useInterpartExtracts").toggle(false);
    });
    spline([&](hostsim::Dialog&, SplinePathSettings& settings) {
        EXPECT_TRUE(settings.GetCreateSmartControlPoints()->ask_value());
        EXPECT_FALSE(settings.GetUseInterpartExtracts()->ask_value()) << "remembered";
    });
    spline([&](hostsim::Dialog& block, SplinePathSettings&) {
        block.child("m_useInterpartExtracts").toggle(true);
    });
}

// "Generate" opens with the choice remembered since the library loaded (and changed by the user
// since): the application view's code set afterwards is not read again.
TEST(ReducedHealPath, GenerateIsReadFromTheViewOnlyWhenTheLibraryLoads) {
    hostsim::Host host;
    int opened = -1;
    const auto open = [&] {
        host.user().on(kHealPath, [&](hostsim::Dialog& dlg) {
            opened = dynamic_cast<HealPathUI&>(dlg.component()).GetHealPathSettings()->GetCurveType();
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kHealPath);
    };
    open();
    const int remembered = opened;
    host.pathCreation().setHealPathCurveType(remembered == HealPathSettingsUI::Lines ? 4 : 1);
    open();
    EXPECT_EQ(opened, remembered);
}
