// The host's duct-size calculation plug-in: each shape's section from any two of its quantities,
// flow = area x velocity, the locked values kept, and no values where the inputs allow none.
#include "control/hostsim.hpp"
#include "routing/DuctSizeCalculatorBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace Velt;
using Routing::DuctSizeRecord;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Names a field of the record by pointer to member, so that each case can list just the values it
// cares about and one loop can check them.
struct Expected {
    Routing::DuctSizeValue DuctSizeRecord::*field;
    double value;
};

} // namespace

TEST(DuctSizeCalculation, CompletesTheSectionAndTheFlowFromTheHeldValues) {
    // The changed member tells the calculation which input was edited last, and given fills the
    // record before the call. A result of 0 means the section was completed, 2 that the inputs
    // allow none.
    struct Case {
        const char* name;
        int shape;
        int changed;
        std::function<void(DuctSizeRecord&)> given;
        int result;
        std::vector<Expected> expected;
    };
    // A flat oval is its enclosing rectangle less the four rounded-off corners: 80000 - 0.2146 x
    // 40000 is about 71415.93. The same number comes from a 200 square plus a circle of diameter
    // 200.
    const double ovalArea = 200.0 * 400.0 - (1 - kPi / 4) * 200.0 * 200.0;
    const Case cases[] = {
        {"a width beside the height kept",
         Routing::DuctRectangular,
         Routing::DuctInputWidth,
         [](DuctSizeRecord& r) {
             // 200 x 400 gives the area 80000, and 400 / 200 gives the ratio 2, so the ratio is
             // width over height.
             r.height.value = 200;
             r.width.value = 400;
         },
         0,
         {{&DuctSizeRecord::area, 80000},
          {&DuctSizeRecord::aspectRatio, 2},
          {&DuctSizeRecord::equivalentDiameter, 304.67497}}},
        {"a ratio beside the height kept",
         Routing::DuctRectangular,
         Routing::DuctInputAspectRatio,
         [](DuctSizeRecord& r) {
             r.height.value = 200;
             r.aspectRatio.value = 3;
         },
         0,
         {{&DuctSizeRecord::width, 600}, {&DuctSizeRecord::area, 120000}}},
        {"an equivalent diameter beside the height kept",
         Routing::DuctRectangular,
         Routing::DuctInputEquivalentDiameter,
         [](DuctSizeRecord& r) {
             // The first case run backwards. The diameter is written in full precision so that the
             // width comes back as 400 within the tolerance.
             r.height.value = 200;
             r.equivalentDiameter.value = 304.67497318521936;
         },
         0,
         {{&DuctSizeRecord::width, 400}}},
        {"locked flow and velocity fix the area; the height gives the width",
         Routing::DuctRectangular,
         Routing::DuctInputHeight,
         [](DuctSizeRecord& r) {
             // The area is 4000000 / 50 = 80000, and dividing by the height 200 gives the width
             // 400. Neither the area nor the width is given.
             r.height.value = 200;
             r.volumeFlowRate = {4.0e6, true};
             r.velocity = {50, true};
         },
         0,
         {{&DuctSizeRecord::area, 80000}, {&DuctSizeRecord::width, 400}}},
        {"an area with a locked ratio",
         Routing::DuctFlatOval,
         Routing::DuctInputArea,
         [&](DuctSizeRecord& r) {
             // With a ratio of 2 the area is (1 + pi / 4) times the height squared, so 71415.93 /
             // 1.7854 is 40000 and the height is 200.
             r.area.value = ovalArea;
             r.aspectRatio = {2, true};
         },
         0,
         {{&DuctSizeRecord::height, 200}, {&DuctSizeRecord::width, 400}}},
        {"a flat oval's area and equivalent diameter",
         Routing::DuctFlatOval,
         Routing::DuctInputWidth,
         [](DuctSizeRecord& r) {
             r.height.value = 200;
             r.width.value = 400;
         },
         0,
         {{&DuctSizeRecord::area, ovalArea},
          {&DuctSizeRecord::equivalentDiameter,
           1.55 * std::pow(ovalArea, 0.625) / std::pow(kPi * 200 + 400, 0.25)}}},
        {"a circle's diameter from its area; the flow rate stays",
         Routing::DuctCircular,
         Routing::DuctInputArea,
         [](DuctSizeRecord& r) {
             // A radius of 100 gives the diameter 200. The flow was set to this area times 30, so
             // keeping the flow makes the velocity come out as 30.
             r.area.value = kPi * 100 * 100;
             r.volumeFlowRate.value = kPi * 100 * 100 * 30;
         },
         0,
         {{&DuctSizeRecord::diameter, 200},
          {&DuctSizeRecord::equivalentDiameter, 200},
          {&DuctSizeRecord::velocity, 30}}},
        {"an area against a locked height and width",
         Routing::DuctRectangular,
         Routing::DuctInputArea,
         [](DuctSizeRecord& r) {
             // The locked sizes already fix the area at 80000. An edited area of 5000 contradicts
             // them, and since no lock may give way there is no answer.
             r.height = {200, true};
             r.width = {400, true};
             r.area.value = 5000;
         },
         2,
         {{&DuctSizeRecord::area, 5000}}},
        {"a negative size",
         Routing::DuctRectangular,
         Routing::DuctInputHeight,
         [](DuctSizeRecord& r) {
             r.height.value = -5;
             r.width.value = 400;
         },
         2,
         {{&DuctSizeRecord::height, -5}}},
        {"one size alone",
         Routing::DuctRectangular,
         Routing::DuctInputHeight,
         [](DuctSizeRecord& r) { r.height.value = 200; },
         2,
         {{&DuctSizeRecord::area, 0}}},
        {"no such shape",
         3,
         Routing::DuctInputWidth,
         [](DuctSizeRecord& r) {
             // These sizes work in the first case, so the refusal can come only from the shape
             // number.
             r.height.value = 200;
             r.width.value = 400;
         },
         2,
         {{&DuctSizeRecord::area, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DuctSizeRecord record;
        c.given(record);
        // Copied after the inputs are filled in, as both the check of locked values and the check
        // of an unchanged record compare against it.
        const DuctSizeRecord given = record;
        EXPECT_EQ(host::CalculateDuctSize(c.shape, c.changed, 0, &record), c.result);
        // The tolerance is relative for values above 1 and absolute below, which leaves room for
        // expected values written with a few decimals, such as 304.67497.
        for (const Expected& e : c.expected)
            EXPECT_NEAR((record.*e.field).value, e.value, 1e-4 * std::max(1.0, std::fabs(e.value)));
        if (c.result == 0) {
            EXPECT_NEAR(record.volumeFlowRate.value, record.area.value * record.velocity.value,
                        1e-9 * std::max(1.0, record.volumeFlowRate.value));
            for (auto field : {&DuctSizeRecord::height, &DuctSizeRecord::width, &DuctSizeRecord::aspectRatio,
                               &DuctSizeRecord::volumeFlowRate, &DuctSizeRecord::velocity}) {
                if ((given.*field).locked) {
                    EXPECT_EQ((record.*field).value, (given.*field).value)
                        << "a locked value stays as it was";
                }
            }
        } else {
            // Compares the whole record, locks included, so a partly completed section would be
            // noticed even in a field the case does not list.
            EXPECT_EQ(std::memcmp(&record, &given, sizeof record), 0)
                << "the record comes back as it was given";
        }
    }
}

TEST(DuctSizeCalculation, TheVelocityHeadIsInFeetInAnInchPartAndInMetresElsewhere) {
    // The value 1 stands for an inch part. Its 60 inches a second and the other part's 5000
    // millimetres a second are both 5 in the larger unit, so the square is 25 in either case.
    for (int units : {0, 1}) {
        SCOPED_TRACE(units);
        DuctSizeRecord record;
        record.diameter.value = units == 1 ? 10.0 : 250.0;
        // 5 ft/s, 5 m/s.
        record.velocity.value = units == 1 ? 60.0 : 5000.0;
        ASSERT_EQ(host::CalculateDuctSize(Routing::DuctCircular, Routing::DuctInputDiameter, units, &record),
                  0);
        // The head is the velocity squared over twice gravity. In feet gravity is 9.80665 /
        // 0.3048, about 32.174, giving about 0.3885; in metres the result is about 1.2746.
        const double head = units == 1 ? 25.0 / (2 * 9.80665 / 0.3048) : 25.0 / (2 * 9.80665);
        EXPECT_NEAR(record.velocityHead, head, 1e-9);
        EXPECT_GT(record.frictionLoss, 0.0);
    }
}

// What the segment-attribute plug-in reads: kept flow attributes first, else the size of the
// stock a segment carries; the caller's status stays while nothing is picked.
TEST(DuctSizeCalculation, SegmentAttributesComeFromTheFlowKeptOrTheStockCarried) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    // A 300 by 150 section has the area 45000, which tells this segment apart from the other,
    // whose area is about 49087.39.
    host.model().stock({path.segment(0)}, ROUTE_cross_section::Rectangle(300, 150));
    DuctSizeRecord kept;
    kept.diameter.value = 250;
    kept.area.value = kPi * 125 * 125;
    host.ductSize().setFlowAttributes(path.segment(1), Routing::DuctCircular, kept);
    struct Case {
        const char* name;
        std::vector<tag_t> picked;
        int shape;
        int status;
        double area;
    };
    // With both segments picked, the answer carries the shape and area of the first and the status
    // says that they differ. With none picked, the shape and status passed in remain and the area
    // is 0.
    const Case cases[] = {
        {"nothing picked", {}, Routing::DuctRectangular, Routing::DuctAttributesPreset, 0},
        {"a segment with stock",
         {path.segment(0)},
         Routing::DuctRectangular,
         Routing::DuctAttributesEqual,
         45000},
        {"a segment with flow attributes",
         {path.segment(1)},
         Routing::DuctCircular,
         Routing::DuctAttributesEqual,
         kPi * 125 * 125},
        {"both",
         {path.segment(0), path.segment(1)},
         Routing::DuctRectangular,
         Routing::DuctAttributesDiffer,
         45000},
    };
    auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    auto* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tag_t made = NULL_TAG;
        ASSERT_EQ(manager->CreateDuctSizeCalculatorBuilder(
                      host.model().workPart(), static_cast<int>(c.picked.size()), c.picked.data(), &made),
                  0);
        auto* builder = dynamic_cast<Routing::DuctSizeCalculatorBuilder*>(TAG_ask_pointer_of_tag(made));
        ASSERT_NE(builder, nullptr);
        DuctSizeRecord record;
        int shape = Routing::DuctRectangular;
        int status = Routing::DuctAttributesPreset;
        // Starts as true so that the call has to clear it, which it must do even when nothing is
        // picked.
        bool missing = true;
        builder->GetSegmentAttributes(&record, &shape, &status, &missing);
        EXPECT_FALSE(missing);
        EXPECT_EQ(shape, c.shape);
        EXPECT_EQ(status, c.status);
        EXPECT_NEAR(record.area.value, c.area, 1e-6);
        // Sizes read from segments arrive unlocked, so they do not hold back a later calculation.
        EXPECT_FALSE(record.height.locked || record.width.locked || record.diameter.locked);
        builders->Destroy(builder);
    }
}
