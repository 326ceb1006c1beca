// A fresh stand-in with a spline path builder made by the route manager, and the calls the spline
// tests make of it through "Routing.SplinePathBuilder" and "Builder".
#pragma once

#include "control/hostsim.hpp"
#include "expr/Expression.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplinePathBuilder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace spline_fixture {

using namespace Velt;
using Math::Point3;
using Math::Vector3;

// Gives every test a host of its own with one new builder, and wraps the interface calls so that
// an unexpected status fails the test on the spot. The fields are initialized in the order they
// stand: the builder comes last because creating it reads the part, and the part comes from the
// host. Teardown destroys the builder while the host still exists.
struct SplinePathBuilderHost : ::testing::Test {
    hostsim::Host host;
    tag_t part = host.model().workPart();
    JAM::SplinePathBuilderInterface* spb =
        JAM::GetInterface<JAM::SplinePathBuilderInterface>("Routing.SplinePathBuilder");
    JAM::BuilderInterface* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
    Routing::SplinePathBuilder* builder = create(NULL_TAG);

    Routing::SplinePathBuilder* create(tag_t spline) {
        tag_t made = NULL_TAG;
        EXPECT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                      ->CreateSplinePathBuilder(part, spline, &made),
                  0);
        // Hands the builder back without storing it. The cast gives null if the tag names some
        // other kind of object.
        return dynamic_cast<Routing::SplinePathBuilder*>(TAG_ask_pointer_of_tag(made));
    }
    void TearDown() override {
        // Null when a test has already destroyed the builder itself.
        if (builder) {
            EXPECT_EQ(builders->Destroy(builder), 0);
        }
    }
    int add(const Point3& at) {
        int index = -1;
        EXPECT_EQ(spb->AddSplinePosition(builder, at, &index), 0);
        return index;
    }
    tag_t expression(const char* text) {
        tag_t made = NULL_TAG;
        EXPECT_EQ(JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection")
                      ->CreateExpression(part, text, &made),
                  0);
        return made;
    }
    void extend(int index, const Vector3& direction, const char* forward, const char* back) {
        EXPECT_EQ(spb->SetSplinePointExtension(builder, index, host.geometry().direction({}, direction),
                                               expression(forward), expression(back)),
                  0);
    }
    int commit(tag_t* made = nullptr) {
        // A failed commit that makes nothing leaves this null, and the caller receives it along
        // with the status.
        tag_t result = NULL_TAG;
        const int status = builders->Commit(builder, &result);
        if (made)
            *made = result;
        return status;
    }
    std::vector<Point3> positions() const {
        std::vector<Point3> out;
        for (const auto& p : builder->DefiningPoints())
            out.push_back(p.position);
        return out;
    }
};

} // namespace spline_fixture

using spline_fixture::SplinePathBuilderHost;
