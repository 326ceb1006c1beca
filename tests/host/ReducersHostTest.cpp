// The stand-in's reducer services: one step of the walk through the model's graph, the port
// connected to a port, a part's part-library type, port attributes and port characteristics,
// descriptor characteristics (a stock's are its stock data's), and the stock that refers to its
// slave component.
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "control/stock.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Reducers.hpp"
#include "routing/Route.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Velt;

namespace {

// A pipe from cp0 to cp1, a reducer from cp1 to cp2, a pipe from cp2 to cp3, each pipe with its
// stock; an elbow at cp3 whose second port is connected to nothing.
struct ReducersHost : ::testing::Test {
    // Declared ahead of the other members because their initialisers call host.model(), and
    // members are built in declaration order. Moving it down would use the host before it exists.
    hostsim::Host host;
    hostsim::Path first = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    hostsim::Path second = host.model().linearPath({{110, 0, 0}, {200, 0, 0}});
    // Bridges the gap from x = 100, where the first pipe ends, to x = 110, where the second
    // starts. The first argument is the main end and the second the branch end, which is how the
    // port cases below tell npsPort from branchPort.
    hostsim::Reducer reducer = host.model().reducer(first.end(), second.start());
    tag_t firstStock = host.model().stock({first.segment(0)});
    tag_t secondStock = host.model().stock({second.segment(0)});
    tag_t elbow = host.model().component(host.model().part("elbow"));
    tag_t elbowIn = host.model().port({200, 0, 0}, {-1, 0, 0}, elbow);
    // Nothing is joined here, so the walk through the elbow has an open end to arrive at, and the
    // port test can place a flange port at this same point.
    tag_t elbowOut = host.model().port({210, 10, 0}, {0, 1, 0}, elbow);

    // The port lies at (200, 0, 0), where the second pipe ends, and is tied to that control point.
    // This tie is what lets a walk arriving along the second pipe step on through the elbow.
    ReducersHost() { host.model().connect(elbowIn, second.end()); }

    using Step = std::vector<std::pair<tag_t, tag_t>>; // (next start, passed)
    // Pairs the two parallel arrays of one traversal step, entry i of each belonging together. The
    // return value is the number of entries, or -1 for a start the walk can't use; then the loop
    // doesn't run and the step stays empty.
    static Step Walk(tag_t start, tag_t previous, int* n) {
        tag_t* next = nullptr;
        tag_t* passed = nullptr;
        *n = ROUTE__traverse_through(start, previous, nullptr, &next, &passed);
        Step step;
        for (int i = 0; i < *n; ++i)
            step.emplace_back(next[i], passed[i]);
        // Both arrays belong to the caller. They start out null, so the frees are also reached
        // with null pointers if the call allocated nothing.
        SM_free(next);
        SM_free(passed);
        return step;
    }
};

// From first.end() two objects lead away, the pipe and the reducer, so with no previous object the
// step has two entries. Naming one as previous removes it: coming along pipe a leaves
// (second.start(), r). A free end and a port give 0 entries, while a segment or the null tag gives
// -1.
TEST_F(ReducersHost, AWalkStepsPastEachObjectJoinedAtAControlPointButTheOneItCameFrom) {
    const tag_t a = first.segment(0);
    const tag_t b = second.segment(0);
    const tag_t r = reducer.component;
    const struct {
        const char* name;
        tag_t start, previous;
        int n;
        Step step;
    } cases[] = {
        {"from the reducer's main end", first.end(), NULL_TAG, 2, {{first.start(), a}, {second.start(), r}}},
        {"coming along the pipe", first.end(), a, 1, {{second.start(), r}}},
        {"coming through the reducer", first.end(), r, 1, {{first.start(), a}}},
        {"the pipe's free end", first.start(), a, 0, {}},
        {"an elbow whose other port is free", second.end(), b, 1, {{elbowOut, elbow}}},
        {"from a port", reducer.npsPort, NULL_TAG, 0, {}},
        {"from a segment", a, NULL_TAG, -1, {}},
        {"from nothing", NULL_TAG, NULL_TAG, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int n = 99;
        EXPECT_EQ(Walk(c.start, c.previous, &n), c.step);
        // Checked apart from the step, because an empty step can mean either 0, nowhere further to
        // go, or -1, a start that is refused.
        EXPECT_EQ(n, c.n);
    }
}

// Covers both sources of an answer: an explicit port connection, and failing that another port at
// the same control point. A stock port with no neighbour and a tag that is no port both answer the
// null tag.
TEST_F(ReducersHost, TheConnectedPortIsTheConnectionsOtherPortElseTheOtherPortAtItsControlPoint) {
    const std::vector<tag_t> firstEnds = host.model().stockPorts(firstStock);
    const std::vector<tag_t> secondEnds = host.model().stockPorts(secondStock);
    tag_t joined = NULL_TAG;
    const tag_t flange = host.model().component(host.model().part("flange"));
    // Same position as elbowOut and the opposite direction, so that Connect, which is given
    // elbowOut alone, has a mate to find.
    const tag_t flangePort = host.model().port({210, 10, 0}, {0, -1, 0}, flange);
    // Has to run before the cases, since the one named "a port connection" expects the flange port
    // that this call joins to the elbow.
    ASSERT_EQ(JAM::GetInterface<Routing::PortInterface>("Routing.Port")->Connect(elbowOut, &joined), 0);
    ASSERT_NE(joined, NULL_TAG);
    const struct {
        const char* name;
        tag_t port, connected;
    } cases[] = {
        {"the pipe's end port at the reducer's main end", reducer.npsPort, firstEnds.back()},
        {"the second pipe's start port at the branch end", reducer.branchPort, secondEnds.front()},
        {"a component's port at the same control point", secondEnds.back(), elbowIn},
        {"a port connection", elbowOut, flangePort},
        {"a stock port alone at its control point", firstEnds.front(), NULL_TAG},
        {"no port", first.segment(0), NULL_TAG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Routing::FindConnectedPort(c.port), c.connected);
    }
}

// Builds a second reducer that can't be told by its part type, then reads both through the same
// queries. The part type answers differ for the reducer part, for the untyped one (0) and for the
// elbow (-1).
TEST_F(ReducersHost, AReducerIsKnownByItsPartTypeAndItsPortsBySizeAttributesAndCharacteristics) {
    hostsim::ReducerSpec spec;
    spec.reducerPartType = false;
    // Changes the title under which the port's size attribute is stored. The first reducer answers
    // to "R$$NPS", this one to "NPS", and asking the first for "NPS" finds an empty value.
    spec.attribute = "NPS";
    spec.branchPortFirst = true;
    const tag_t beyond = host.model().controlPoint({300, 0, 0});
    const hostsim::Reducer byCharacteristics = host.model().reducer(second.end(), beyond, spec);
    EXPECT_EQ(Routing::GetPartType(reducer.component), Routing::ReducerPartType);
    EXPECT_EQ(Routing::GetPartType(byCharacteristics.component), 0);
    EXPECT_EQ(Routing::GetPartType(elbow), -1);

    tag_t* ports = nullptr;
    int count = 0;
    ASSERT_EQ(ROUTE_ask_object_ports(byCharacteristics.component, &count, &ports), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(ports[0], byCharacteristics.branchPort) << "the branch port was made first";
    SM_free(ports);

    const struct {
        const char* name;
        tag_t port;
        const char* title;
        int status;
        std::string value;
    } attributes[] = {
        {"the main end", reducer.npsPort, "R$$NPS", 0, "NPS"},
        {"the branch end", reducer.branchPort, "R$$NPS", 0, "NPS_BRANCH"},
        {"a title the port lacks", reducer.npsPort, "NPS", 0, ""},
        {"named by NPS", byCharacteristics.branchPort, "NPS", 0, "NPS_BRANCH"},
        {"no port", elbow, "R$$NPS", Geom::BadObjectCode, "kept"},
    };
    for (const auto& c : attributes) {
        SCOPED_TRACE(c.name);
        // The preset text separates two outcomes: a port without the title returns 0 and clears
        // the value to "", while an object that is no port returns an error and leaves "kept" in
        // place.
        UString value("kept");
        EXPECT_EQ(ROUTE_get_port_attr(c.port, c.title, &value), c.status);
        EXPECT_EQ(value.str(), c.value);
    }

    Routing::CharxMap pipe;
    pipe.emplace(UString("NPS"), Routing::RouteCharacteristicValue(6.0));
    // Gives the second stock its characteristics before the cases run. Its port then answers 6.0
    // for "NPS" although the value was set on the stock data and not on the port.
    host.stock().layFrom(secondStock, host.stock().data(pipe, ROUTE_cross_section::Circle(10.0), "pipe"));
    const struct {
        const char* name;
        tag_t port;
        const char* title;
        int status;
        double value;
    } characteristics[] = {
        {"a reducer port: its component's, letter case ignored", reducer.branchPort, "nps_branch", 0, 2.0},
        {"a stock port: its stock data's", host.model().stockPorts(secondStock).front(), "NPS", 0, 6.0},
        {"one it lacks", elbowIn, "NPS", 1, -1.0},
        {"no port", elbow, "NPS", 1, -1.0},
    };
    for (const auto& c : characteristics) {
        SCOPED_TRACE(c.name);
        // A lookup that finds nothing returns 1 and must leave this -1.0 untouched, which the last
        // two cases check.
        Routing::RouteCharacteristicValue value(-1.0);
        const UString name(c.title);
        EXPECT_EQ(ROUTE_FindPortCharx(&name, 6, c.port, &value), c.status);
        EXPECT_DOUBLE_EQ(value.GetRealValue(), c.value);
    }
}

// Reads the same two characteristics twice, once as a map and once as a host array, and expects
// both to equal what was laid on the stock.
TEST_F(ReducersHost, DescriptorCharacteristicsOfAStockAreItsStockDatasAndComeAsAHostArray) {
    Routing::CharxMap pipe;
    pipe.emplace(UString("NPS"), Routing::RouteCharacteristicValue(6.0));
    pipe.emplace(UString("SCHEDULE"), Routing::RouteCharacteristicValue(UString("40")));
    host.stock().layFrom(firstStock, host.stock().data(pipe, ROUTE_cross_section::Circle(10.0), "pipe"));

    Routing::CharxMap read;
    ASSERT_EQ(ROUTE_AskObjectDescCharx(firstStock, 6, &read), 0);
    EXPECT_EQ(read, pipe);
    int count = -1;
    PLIB_charx_s* charx = nullptr;
    ASSERT_EQ(ROUTE_ask_object_desc_charx(firstStock, &count, &charx), 0);
    Routing::CharxMap legacy;
    // Turns the array back into a map so that it can be compared without depending on the order of
    // its entries.
    Routing::Routing_CopyLegacyCharxToCharxMap(count, charx, &legacy, false);
    EXPECT_EQ(legacy, pipe);
    // Two releases in this order: the first is given the count and the array to let go what the
    // entries hold, the second frees the array itself.
    ROUTE_free_charx_array(count, charx);
    SM_free(charx);
    // count and charx still hold the values of the previous call, and charx points to freed
    // memory. The call must therefore reset both, to 0 and null, even though it finds nothing.
    EXPECT_EQ(ROUTE_ask_object_desc_charx(elbow, &count, &charx), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(charx, nullptr) << "nothing allocated for an object without characteristics";
}

TEST_F(ReducersHost, AStockShownAsAComponentIsTheStockThatRefersToItsSlaveComponent) {
    const tag_t slave = host.model().component(host.model().part("pipe-as-part"));
    host.stock().setComponentStock(slave, secondStock);
    const struct {
        const char* name;
        tag_t object;
        std::vector<tag_t> referring;
    } cases[] = {{"the slave component", slave, {secondStock}}, {"another component", elbow, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        tag_t* stocks = nullptr;
        ASSERT_EQ(OM_ask_referencing_top_objects(c.object, ROUTE_stock_class_id(), &count, &stocks), 0);
        // Builds the vector from a pointer range, so a count of 0 yields an empty vector and needs
        // no case of its own.
        EXPECT_EQ(std::vector<tag_t>(stocks, stocks + count), c.referring);
        SM_free(stocks);
    }
}

} // namespace
