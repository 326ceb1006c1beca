// The sized sections of the stock preference block: which typed and dragged sizes it takes, how
// sizes and rotations reach the builder, and the handles of the diameter and the orientation.
#include "StockOwnerDialog.hpp"

#include "fixtures/JournalText.hpp"
#include "geom/Math.hpp"
#include "routing/PathStockBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velt;
using namespace Velt::RoutingUI;
using namespace Velt::RoutingUI::Testing;
using Routing::PathStockBuilder;

namespace {

// The fixture for the sized methods. Its cases work inside the callback given to Run, while the
// dialog is open, and read the journal afterwards for the calls that reached the builder.
struct StockSizes : ::testing::Test {
    hostsim::Host host;
    // The method is set on the host before the dialog is made, so the block comes up in it without
    // the user choosing it. With nullptr as the builder, tests find the one in use through
    // GetRoutingBuilder or, after the run, lastBuilderTag.
    int Run(int method, std::function<hostsim::Press(hostsim::Dialog&, PathStockPreference&)> user) {
        host.stock().setInitialMethod(method);
        return RunStockOwner(host, nullptr, CreateLinearPathSetUp, std::move(user));
    }
    std::vector<std::string> Shown() { return host.messages().shown(); }
};

// --- Which sizes the block takes ------------------------------------------------------------------

// A tolerance that is exact in binary, so that the boundaries are met exactly.
constexpr double t = 0.25;

// One value put into one field of a newly opened block. The cases use method 3 for the diameter, 4
// for the rectangular sizes and 5 for the flat-oval ones.
struct SizeCase {
    const char* name;
    int method;
    const char* field;
    // Only the width is tested for being above 0, so a height given without a width is ignored.
    double width; // the flat-oval width or height set before (event 0); 0: leave 60 x 30
    double height;
    double value;
    // How the value arrives: 0 is set by the block, 1 is dragged and 2 is typed. The flat-oval
    // comparison of width and height depends on it.
    int event;
    bool taken;
    const char* message; // shown on refusal
};

// A size must reach the tolerance whatever the event, and 0.25 itself is taken. The flat-oval gap
// must also reach it: at width 60 a typed height of 59.75 leaves 0.25 and is taken, 59.875 leaves
// 0.125 and is refused. A dragged value counts twice, so 29.875 stands for 59.75 and passes, while
// 30 stands for 60 and fails. Event 0 skips the comparison, so height 100 goes in at width 60. A
// width no greater than the tolerance is not compared either.
const std::vector<SizeCase> kSizes = {
    {"diameter at the tolerance", 3, "m_diameterValue", 0, 0, t, 2, true, nullptr},
    {"diameter below the tolerance", 3, "m_diameterValue", 0, 0, t - 1.0 / 1024, 2, false,
     "The diameter must be greater than 0."},
    {"rectangular width below", 4, "m_rectangularWidth", 0, 0, 0.0, 2, false,
     "The Height and Width must be greater than 0."},
    {"rectangular height at", 4, "m_rectangularHeight", 0, 0, t, 1, true, nullptr},
    {"rectangular height below, dragged", 4, "m_rectangularHeight", 0, 0, t / 2, 1, false,
     "The Height and Width must be greater than 0."},
    {"flat-oval height below", 5, "m_flatOvalHeight", 0, 0, t / 2, 0, false,
     "The Height must be greater than 0."},
    {"flat-oval height typed, width one tolerance above", 5, "m_flatOvalHeight", 0, 0, 60 - t, 2, true,
     nullptr},
    {"flat-oval height typed, width not a tolerance above", 5, "m_flatOvalHeight", 0, 0, 60 - t / 2, 2, false,
     "The Width must be greater than Height."},
    {"flat-oval height typed, width at the tolerance", 5, "m_flatOvalHeight", t, 30, 100, 2, true, nullptr},
    {"flat-oval height dragged, width twice it and a tolerance", 5, "m_flatOvalHeight", 0, 0, (60 - t) / 2, 1,
     true, nullptr},
    {"flat-oval height dragged past half the width", 5, "m_flatOvalHeight", 0, 0, 30, 1, false,
     "The Width must be greater than Height."},
    {"flat-oval height set by the block", 5, "m_flatOvalHeight", 0, 0, 100, 0, true, nullptr},
    {"flat-oval width below", 5, "m_flatOvalWidth", 0, 0, t / 2, 0, false,
     "The Width must be greater than 0."},
    {"flat-oval width typed, a tolerance above the height", 5, "m_flatOvalWidth", 0, 0, 30 + t, 2, true,
     nullptr},
    {"flat-oval width typed, not a tolerance above", 5, "m_flatOvalWidth", 0, 0, 30 + t / 2, 2, false,
     "The Width must be greater than Height."},
    {"flat-oval width dragged, twice it against the height", 5, "m_flatOvalWidth", 0, 0, (30 + t) / 2, 1,
     true, nullptr},
    {"flat-oval width dragged short", 5, "m_flatOvalWidth", 0, 0, 15, 1, false,
     "The Width must be greater than Height."},
    {"flat-oval width set by the block, below the height", 5, "m_flatOvalWidth", 0, 0, 10, 0, true, nullptr},
};

// Runs the table with a new dialog for each row, and checks the answer, the value left in the
// field and the messages together.
TEST_F(StockSizes, TypedAndDraggedSizesAreCheckedAtTheTolerance) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the host is put back between them. The tolerance has to
        // be set after this and before the dialog opens.
        hostsim::Host::reset();
        host.model().setLengthTolerance(t);
        Run(c.method, [&](hostsim::Dialog& dialog, PathStockPreference&) {
            hostsim::Dialog stock = dialog.child("m_stock");
            if (c.width > 0) {
                // Event 0 is needed here: a width of 0.25 against the height of 30 would be
                // refused if it were typed.
                EXPECT_TRUE(stock.child("m_flatOvalWidth").type(c.width, 0));
                EXPECT_TRUE(stock.child("m_flatOvalHeight").type(c.height, 0));
            }
            auto& field = dynamic_cast<UICOMP_dim&>(stock.child(c.field).component());
            const double before = field.ask_value();
            // Messages add up while the dialog is open, so the count before the entry marks where
            // those of this case begin.
            const std::size_t messages = Shown().size();
            EXPECT_EQ(stock.child(c.field).type(c.value, c.event), c.taken);
            // A refused value must leave the field as it was, not empty or clamped to the limit.
            EXPECT_EQ(field.ask_value(), c.taken ? c.value : before);
            const std::vector<std::string> all = Shown();
            const std::vector<std::string> said(all.begin() + static_cast<long>(messages), all.end());
            // Comparing whole lists demands exactly one message on refusal and none when the value
            // is taken.
            EXPECT_EQ(said, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
            return hostsim::Press::Cancel;
        });
    }
}

// Meets the boundary with the host's own tolerance, which need not be a round binary number. The
// greatest double below it is the closest value that has to be refused.
TEST_F(StockSizes, DiameterAtTheDefaultToleranceIsTaken) {
    Run(3, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        const double tolerance = ROUTE_ask_length_tolerance();
        EXPECT_TRUE(dialog.child("m_stock").child("m_diameterValue").type(tolerance));
        EXPECT_EQ(block.GetRoutingBuilder()->GetCircularDiameter(), tolerance);
        EXPECT_FALSE(dialog.child("m_stock").child("m_diameterValue").type(std::nextafter(tolerance, 0.0)));
        // Still the earlier value, so the refused one was not passed on before the check.
        EXPECT_EQ(block.GetRoutingBuilder()->GetCircularDiameter(), tolerance);
        return hostsim::Press::Cancel;
    });
}

// --- Sizes and rotations reach the builder ----------------------------------------------------------

TEST_F(StockSizes, TypedSizesApplyThroughTheMethod) {
    // Three values are typed in one dialog, so the count of SetAssignMethod calls below can be
    // tied to them.
    Run(4, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        const PathStockBuilder* builder = block.GetRoutingBuilder();
        hostsim::Dialog stock = dialog.child("m_stock");
        EXPECT_TRUE(stock.child("m_rectangularWidth").type(120));
        EXPECT_TRUE(stock.child("m_rectangularHeight").type(70));
        EXPECT_TRUE(stock.child("m_rectangularRotation").type(370));
        EXPECT_EQ(block.GetRectangularRotation(), 10.0) << "brought into one turn";
        // The characteristics are read from the builder rather than the block, to show that the
        // sizes got there. The rotation arrives already reduced: 370 less one turn of 360 is 10.
        const Routing::CharxMap chosen = builder->GetChosenStockCharacteristics();
        EXPECT_EQ(chosen.at("WIDTH").GetRealValue(), 120.0);
        EXPECT_EQ(chosen.at("HEIGHT").GetRealValue(), 70.0);
        EXPECT_EQ(chosen.at("ROTATION").GetRealValue(), 10.0);
        EXPECT_EQ(builder->GetRectangularRotation(), 10.0);
        // The title follows the typed sizes, width first, and leaves the rotation out.
        EXPECT_EQ(block.ask_title(), UString("Space Reservation : 120 x 70"));
        return hostsim::Press::Cancel;
    });
    const auto applied =
        fixtures::ShowCalls(host.journal().calls("Routing.PathStockBuilder", "SetAssignMethod"));
    // Journal calls show the builder as # and its tag. The tag is known once the run has made the
    // builder, so the expected text is built afterwards.
    const std::string b = "#" + std::to_string(host.stock().lastBuilderTag());
    // Once by dialog_post_constructor, then once per typed value.
    EXPECT_EQ(applied, std::vector<std::string>(4, "SetAssignMethod(" + b + ", 4)"));
}

TEST_F(StockSizes, DiameterGoesToTheBuilder) {
    Run(3, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        EXPECT_TRUE(dialog.child("m_stock").child("m_diameterValue").type(42.5));
        // This goes through the block's own setter instead of the field, and must meet the same
        // lower limit.
        block.SetDiameter(0.001);
        EXPECT_EQ(block.GetDiameter(), 42.5) << "the block refuses what a user could not type";
        return hostsim::Press::Cancel;
    });
    const std::string b = "#" + std::to_string(host.stock().lastBuilderTag());
    // The 25 is sent before the user types anything. The list ends at 42.5, which shows that the
    // refused 0.001 never reached the builder.
    EXPECT_EQ(fixtures::ShowCalls(host.journal().calls("Routing.PathStockBuilder", "SetCircularDiameter")),
              (std::vector<std::string>{"SetCircularDiameter(" + b + ", 25)",
                                        "SetCircularDiameter(" + b + ", 42.5)"}));
}

TEST_F(StockSizes, CircularDiameterComesFromTheSelectedStock) {
    // The two segments carry stocks of different diameters, so the value read tells which stock it
    // came from.
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    const tag_t selected = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(12.5));
    host.model().stock({path.segment(1)}, ROUTE_cross_section::Circle(8));
    PathStockBuilder* builder = Routing::CreatePathStockBuilder(host.model().workPart());
    host.leaves(builder->Tag()); // the owner's, given to the block
    auto* stockBuilders = JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
    // The method and the selection are set on the builder before the owner opens, because the
    // block has to find them there while it is set up.
    stockBuilders->SetAssignMethod(builder, 3);

    stockBuilders->SetSelectedObjects(builder, {selected});
    RunStockOwner(host, builder, StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        EXPECT_EQ(block.GetDiameter(), 12.5);
        return hostsim::Press::Cancel;
    });
    // The diameter is also written back to the builder and outlasts the cancelled dialog.
    EXPECT_EQ(builder->GetCircularDiameter(), 12.5);

    // The same builder is used again and still holds 12.5, so reading 8 shows that the new
    // selection wins over the stored diameter. This time a segment is selected and its stock has
    // to be found first.
    stockBuilders->SetSelectedObjects(builder, {path.segment(1)});
    RunStockOwner(host, builder, StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        EXPECT_EQ(block.GetDiameter(), 8.0) << "the stock on the selected segment";
        return hostsim::Press::Cancel;
    });
}

// --- Handles --------------------------------------------------------------------------------------

TEST_F(StockSizes, OrientationHandlesStandOnTheLongestSegmentOfTheSelectedStock) {
    // Segments of 100, 150 and 150 + 1e-11, which is no longer within the margin.
    const hostsim::Path path =
        host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 150, 0}, {250 + 1e-11, 150, 0}});
    // One stock covers all three segments, so the block must choose among them. The second keeps
    // its place because the third is longer by only 1e-11.
    const tag_t selected = host.model().stock(path.segments, ROUTE_cross_section::Rectangle(40, 20));
    PathStockBuilder* builder = Routing::CreatePathStockBuilder(host.model().workPart());
    host.leaves(builder->Tag()); // the owner's, given to the block
    auto* stockBuilders = JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
    stockBuilders->SetAssignMethod(builder, 4);
    stockBuilders->SetSelectedObjects(builder, {selected});
    // The stock measures 40 x 20 but the width below reads 50: the selection decides where the
    // handles stand, not what the sizes are.
    RunStockOwner(host, builder, StockSetUpOf, [&](hostsim::Dialog&, PathStockPreference& block) {
        const UICOMP_linear_dim* width = block.GetRectangularWidth();
        const UICOMP_linear_dim* height = block.GetRectangularHeight();
        const UICOMP_angular_dim* rotation = block.GetRectangularRotationDimension();
        EXPECT_TRUE(width->ask_has_handle());
        EXPECT_EQ(width->ask_origin(), (Math::Point3{100, 75, 0})) << "the middle of the first 150 segment";
        // The rotation handle stands at the start of the chosen segment, while the width stands at
        // its middle.
        EXPECT_EQ(rotation->ask_position(), (Math::Point3{100, 0, 0}));
        // The casts give the list one element type, since linear and angular dimensions are
        // different classes.
        for (const UICOMP_dim* handle :
             {static_cast<const UICOMP_dim*>(width), static_cast<const UICOMP_dim*>(height),
              static_cast<const UICOMP_dim*>(rotation)}) {
            EXPECT_EQ(handle->ask_handle_style(), 8);
            EXPECT_TRUE(handle->ask_handle_visibility(0));
        }
        // The four sizes are the builder's.
        EXPECT_EQ(width->ask_value(), 50.0);
        EXPECT_EQ(block.GetFlatOvalWidth()->ask_value(), 60.0);
        return hostsim::Press::Cancel;
    });
}

// Works out the expected directions with the same system calls and compares them exactly. A near
// comparison could not tell the two degree factors apart.
TEST_F(StockSizes, OrientationTurnsByTheSystemsDegreeFactor) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    Run(4, [&](hostsim::Dialog& dialog, PathStockPreference& block) {
        EXPECT_TRUE(dialog.child("m_stock").child("m_rectangularRotation").type(300));
        // The angle is typed first, so that the handles are placed with a rotation of 300 in
        // force.
        block.ShowOrientationHandles(path.segment(0));

        Math::Point3 start;
        Math::Vector3 d, u;
        double parameter = 0;
        ROUTE_ask_segment_end_props(path.segment(0), 0, &start, &d, &parameter);
        VEC3_unitize(&d, ROUTE_ask_length_tolerance(), nullptr, &d);
        // At an end whose parameter is 0, to within 1e-10, the direction is reversed. This has to
        // come before the up vector is computed, because that vector and the rotation axis both
        // follow from d.
        if (std::fabs(parameter) <= 1e-10)
            d = -d;
        ROUTE_compute_port_up_vector(&d, &u);
        VEC3_unitize(&u, 0.0, nullptr, &u);
        // Only the factor differs between the two results, so any difference between them comes
        // from its last digits.
        const auto turned = [&](double factor) {
            Math::Matrix3 r;
            MTX3_rot_about_axis(&d, 300 * factor, &r);
            Math::Vector3 a;
            MTX3_vec_multiply(&u, &r, &a);
            return a;
        };
        const Math::Vector3 system = turned(0.01745329251994328);
        const Math::Vector3 exact = turned(Math::Pi / 180.0);
        EXPECT_NE(system, exact) << "the two factors must differ at this angle for the test to tell";
        // On a line the height handle stands along the turned up direction.
        EXPECT_EQ(block.GetRectangularHeight()->ask_orientation(), system);
        // The rotation is measured from the up vector before turning; the height handle alone
        // shows the turned one.
        EXPECT_EQ(block.GetRectangularRotationDimension()->ask_reference(), u);
        EXPECT_EQ(block.GetRectangularRotationDimension()->ask_axis(), d);
        return hostsim::Press::Cancel;
    });
}

// Method 3 has no orientation, so even a real segment must leave the rectangular and flat-oval
// widths without handles.
TEST_F(StockSizes, NoHandlesForANullSegmentOrAnotherMethod) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    Run(3, [&](hostsim::Dialog&, PathStockPreference& block) {
        block.ShowOrientationHandles(NULL_TAG);
        block.ShowOrientationHandles(path.segment(0));
        EXPECT_FALSE(block.GetRectangularWidth()->ask_has_handle());
        EXPECT_FALSE(block.GetFlatOvalWidth()->ask_has_handle());
        return hostsim::Press::Cancel;
    });
}

TEST_F(StockSizes, DiameterHandleStandsAtTheMiddleOfTheCurve) {
    // A half circle of radius 10 from angle 0 to Pi has its middle at Pi / 2, which is (0, 10),
    // with the centre straight below. The cosine there is not exactly 0 in floating point, hence
    // the 1e-12.
    const tag_t arc = host.geometry().arc({0, 0, 0}, 10, 0, Math::Pi);
    Run(3, [&](hostsim::Dialog&, PathStockPreference& block) {
        block.PositionDiameterHandle(arc);
        const UICOMP_linear_dim* diameter = block.GetDiameterValue();
        EXPECT_NEAR(diameter->ask_origin().x, 0.0, 1e-12);
        EXPECT_NEAR(diameter->ask_origin().y, 10.0, 1e-12);
        EXPECT_NEAR(diameter->ask_orientation().y, -1.0, 1e-12) << "along the normal, towards the centre";
        block.SetDiameterHandleVisibility(false);
        // The dimension is asked about handles 0 and 1, and one call must hide both.
        EXPECT_FALSE(diameter->ask_handle_visibility(0));
        EXPECT_FALSE(diameter->ask_handle_visibility(1));
        return hostsim::Press::Cancel;
    });
}

TEST_F(StockSizes, OrientationGroupHoldsTheRotations) {
    Run(4, [&](hostsim::Dialog&, PathStockPreference& block) {
        const UICOMP_group* group = block.GetStockGroup();
        // The order matters in this comparison: the rectangular rotation comes before the
        // flat-oval one, although method 4 is in use.
        EXPECT_EQ(group->ask_members(), (std::vector<UICOMP*>{block.GetRectangularRotationDimension(),
                                                              block.GetFlatOvalRotationDimension()}));
        UString title;
        EXPECT_TRUE(UI::FW::AskStringProperty(group, "Title", &title));
        EXPECT_EQ(title, UString("##43Orientation"));
        // The group starts closed, so the later check can only pass through
        // SetOrientationGroupExpanded.
        EXPECT_FALSE(group->ask_expanded());
        block.SetOrientationGroupExpanded(true);
        EXPECT_TRUE(group->ask_expanded());
        // Starts as true so that the false checked below must have come from the property.
        bool units = true;
        EXPECT_TRUE(UI::FW::AskLogicalProperty(block.GetFlatOvalRotationDimension(), "HasUnitsMenu", &units));
        EXPECT_FALSE(units);
        EXPECT_EQ(block.GetRectangularWidth()->ask_dimension_style(), 1);
        return hostsim::Press::Cancel;
    });
}

} // namespace
