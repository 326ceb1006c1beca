// A fresh stand-in with a path of two segments, and a stock-laying builder made for objects by the
// route manager as the commands make it, committed through "Builder".
#pragma once

#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "journal/Builder.hpp"
#include "part/Assembly.hpp"
#include "routing/RouteManager.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace stock_fixture {

using namespace Velt;

struct StockBuildersHost : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    Routing::RouteManager* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    JAM::BuilderInterface* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");

    // The builder the route manager's create makes of the work part for the objects; it answers 0.
    template <class B>
    B* Make(int (Routing::RouteManager::*create)(tag_t, int, const tag_t*, tag_t*),
            const std::vector<tag_t>& objects) {
        tag_t tag = NULL_TAG;
        EXPECT_EQ((manager->*create)(CONTEXT_ask_work_part(), static_cast<int>(objects.size()),
                                     objects.data(), &tag),
                  0);
        return dynamic_cast<B*>(TAG_ask_pointer_of_tag(tag));
    }

    // Commits the builder, which must refuse with the status, answer no object and leave the model
    // as it was; then ends it.
    void ExpectCommitRefused(JAX_BUILDER* builder, int status) {
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        tag_t laid = NULL_TAG;
        EXPECT_EQ(builders->Commit(builder, &laid), status);
        EXPECT_EQ(laid, NULL_TAG);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        builders->Destroy(builder);
    }
};

} // namespace stock_fixture
