// The model drawn as an SVG picture for the eye: what it shows, where, and that drawing changes
// nothing.
#include "control/hostsim.hpp"
#include "fixtures/RoutingFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace Velt;

namespace {

// Draws small models as SVG text and checks the text with string searches and regular expressions.
// The helpers cut out one view, count elements by class and read back frames and screen positions,
// so they depend on the exact order and spacing of the attributes. Tests build a model, draw it,
// then compare the ModelDrawing counts and the elements found in each view with what was built.
// Those that loop over several models reset the host between them, so that each drawing shows one
// model alone.
struct ModelSvg : ::testing::Test {
    hostsim::Host host;
};

// Counts matches that don't overlap, going on after the end of each. The text looked for must not
// be empty, as the search would then find the same place forever.
std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The closing quote is part of the search, so "port" doesn't count "port-alignment" too.
std::size_t ElementsOf(const std::string& svg, const std::string& cls) {
    return Occurrences(svg, "class=\"" + cls + "\"");
}

// The part of the picture that draws one view ("plan" or "elevation").
std::string ViewOf(const std::string& svg, const std::string& view) {
    // A view runs from its opening group to the next view's, or to the end of the text for the
    // last one. A view that isn't there gives an empty string, in which later searches find
    // nothing.
    const auto begin = svg.find("<g class=\"view " + view + "\">");
    if (begin == std::string::npos)
        return "";
    const auto end = svg.find("<g class=\"view ", begin + 1);
    return svg.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Screen coordinates: in SVG y grows downwards, so top is the smaller number.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Reads position and size and turns them into edges: x 10 with width 300 gives left 10 and right
// 310. Without a frame the box is all zeros.
Box FrameOf(const std::string& view) {
    std::smatch m;
    const std::regex frame(
        R"re(class="frame" x="([-0-9.]+)" y="([-0-9.]+)" width="([0-9.]+)" height="([0-9.]+)")re");
    if (!std::regex_search(view, m, frame))
        return {};
    const double x = std::stod(m[1]), y = std::stod(m[2]);
    return {x, y, x + std::stod(m[3]), y + std::stod(m[4])};
}

// Every screen position of the control points and segments of a view.
std::vector<std::pair<double, double>> PositionsOf(const std::string& view) {
    // The dots come first, then the points of each segment. A point shared by two segments
    // therefore appears three times.
    std::vector<std::pair<double, double>> out;
    const std::regex dot(R"re(class="control-point" data-tag="\d+" cx="([-0-9.e+]+)" cy="([-0-9.e+]+)")re");
    for (std::sregex_iterator i(view.begin(), view.end(), dot), end; i != end; ++i)
        out.emplace_back(std::stod((*i)[1]), std::stod((*i)[2]));
    const std::regex line(R"re(class="segment" data-tag="\d+" points="([^"]*)")re");
    const std::regex pair(R"re(([-0-9.e+]+),([-0-9.e+]+))re");
    for (std::sregex_iterator i(view.begin(), view.end(), line), end; i != end; ++i) {
        // Copied into a named string because the inner iterator keeps pointing into it while it
        // runs.
        const std::string points = (*i)[1];
        for (std::sregex_iterator p(points.begin(), points.end(), pair); p != end; ++p)
            out.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
    }
    return out;
}

} // namespace

TEST_F(ModelSvg, AnEmptyModelDrawsTwoEmptyFramesAndMakesNothing) {
    const std::size_t before = host.om().liveObjects();
    hostsim::ModelDrawing drawn;
    // A wrong count put in beforehand shows that drawing sets the counts and doesn't add to them.
    drawn.segments = 99;
    const std::string svg = host.model().svg(&drawn);

    EXPECT_EQ(drawn.controlPoints + drawn.segments + drawn.stocks + drawn.ports + drawn.components, 0);
    EXPECT_EQ(ElementsOf(svg, "frame"), 2u);
    EXPECT_NE(ViewOf(svg, "plan").find(">Plan (X, Y): empty</text>"), std::string::npos);
    EXPECT_NE(ViewOf(svg, "elevation").find(">Elevation (X, Z): empty</text>"), std::string::npos);
    // An empty model has no extent to scale by, and a division by it would print one of these
    // words.
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    // The closing tag and its newline are 7 characters, so finding them at size - 7 means that
    // nothing follows them.
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
    // Not even the displayed part is made by looking at it.
    EXPECT_EQ(host.om().liveObjects(), before);
}

TEST_F(ModelSvg, EveryKindOfObjectIsDrawnInBothViews) {
    auto& model = host.model();
    const auto path = model.linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t arcEnd = model.controlPoint({150, 50, 0});
    const tag_t arc = model.arc(path.end(), arcEnd, {100, 50, 0});
    const tag_t stock = model.stock({path.segment(0)}, ROUTE_cross_section::Rectangle(40, 20));
    const tag_t freePort = model.port({0, 0, 0}, {0, 0, 1});
    Math::Transform placement;
    placement.translation = {30, 40, 50};
    // The name holds the characters that markup gives a meaning to, so it must come out escaped.
    model.component(model.part("Valve <A&B> \"2\""), NULL_TAG, placement);
    // Taken once the model is built, so only what the drawing does can change it. The version also
    // catches a change that makes no new object.
    const std::size_t before = host.om().liveObjects();
    const auto version = model.version();

    hostsim::ModelDrawing drawn;
    const std::string svg = model.svg(&drawn);

    EXPECT_EQ(drawn.controlPoints, 3);
    EXPECT_EQ(drawn.segments, 2);
    EXPECT_EQ(drawn.stocks, 1);
    EXPECT_EQ(drawn.ports, 3); // the free one and the stock's two
    EXPECT_EQ(drawn.components, 1);
    for (const char* view : {"plan", "elevation"}) {
        SCOPED_TRACE(view);
        // The view is held in a variable because the match results below point into it.
        const std::string v = ViewOf(svg, view);
        EXPECT_EQ(ElementsOf(v, "control-point"), 3u);
        EXPECT_EQ(ElementsOf(v, "segment"), 2u);
        EXPECT_EQ(ElementsOf(v, "stock"), 1u);
        EXPECT_EQ(ElementsOf(v, "port"), 3u);
        EXPECT_EQ(ElementsOf(v, "component"), 1u);
        EXPECT_NE(v.find("<g class=\"stock\" data-tag=\"" + std::to_string(stock) + "\">"),
                  std::string::npos);
        EXPECT_NE(v.find(">40 x 20</text>"), std::string::npos);
        // The name is text of the picture, not markup.
        EXPECT_NE(v.find(">Valve &lt;A&amp;B&gt; &quot;2&quot;</text>"), std::string::npos);
        EXPECT_EQ(v.find("<A&B>"), std::string::npos);
        // The arc is followed, not cut short by a chord.
        std::smatch m;
        const std::string arcTag = std::to_string(arc);
        ASSERT_TRUE(std::regex_search(
            v, m, std::regex("class=\"segment\" data-tag=\"" + arcTag + "\" points=\"([^\"]*)\"")));
        // Each point is written as "x,y" with one comma, so 33 commas are 33 points, or 32 short
        // chords along the arc.
        EXPECT_EQ(Occurrences(m[1], ","), 33u);
    }
    // The free port points along Z: across the plan, so only the elevation shows its arrow.
    const std::string freePortGroup =
        "<g class=\"port\" data-tag=\"" + std::to_string(freePort) + "\">\n<circle";
    // The arrow must come before the end of the free port's own group. Without one in the group,
    // the search finds a later port's arrow or nothing, and either position lies beyond the
    // closing tag.
    const auto arrowAfter = [&](const std::string& v) {
        const auto at = v.find(freePortGroup);
        return at != std::string::npos && v.find("port-alignment", at) < v.find("</g>", at);
    };
    EXPECT_FALSE(arrowAfter(ViewOf(svg, "plan")));
    EXPECT_TRUE(arrowAfter(ViewOf(svg, "elevation")));
    // Three ports in two views could show six arrows. The free port has none in the plan, which
    // leaves five.
    EXPECT_EQ(ElementsOf(svg, "port-alignment"), 5u);

    EXPECT_EQ(host.om().liveObjects(), before);
    EXPECT_EQ(model.version(), version);
}

TEST_F(ModelSvg, ObjectsOfAComponentsPartShowThroughTheirOccurrencesOnly) {
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(host.model());
    hostsim::ModelDrawing drawn;
    const std::string svg = host.model().svg(&drawn);

    // Two and not four: the part's own ports aren't counted beside their occurrences.
    EXPECT_EQ(drawn.ports, 2);
    EXPECT_EQ(drawn.components, 1);
    for (int i = 0; i < 2; ++i) {
        // Once in each view. The quote after the number keeps a tag such as 12 from matching 123.
        EXPECT_EQ(Occurrences(svg, "data-tag=\"" + std::to_string(elbow.portOccurrences[i]) + "\""), 2u);
        EXPECT_EQ(svg.find("data-tag=\"" + std::to_string(elbow.ports[i]) + "\""), std::string::npos);
    }
    EXPECT_EQ(Occurrences(svg, ">elbow</text>"), 2u);
    EXPECT_NE(svg.find("Plan (X, Y)  X 200 .. 220, Y 0 .. 20"), std::string::npos);
}

TEST_F(ModelSvg, EachViewFitsTheModelInsideItsFrame) {
    struct Case {
        const char* name;
        std::vector<Math::Point3> points;
        const char* planTitle;
        const char* elevationTitle;
    };
    // Far from the origin, the titles must show 1000300 in full, where six significant digits
    // would give 1e+06. The tiny model must not have 0.001 rounded away, and the upright one has
    // no extent at all in plan, neither in X nor in Y.
    const std::vector<Case> cases = {
        {"far from the origin",
         {{1e6, 1e6, 0}, {1e6 + 300, 1e6, 0}, {1e6 + 300, 1e6 + 50, 40}},
         "Plan (X, Y)  X 1000000 .. 1000300, Y 1000000 .. 1000050",
         "Elevation (X, Z)  X 1000000 .. 1000300, Z 0 .. 40"},
        {"tiny",
         {{0, 0, 0}, {0.001, 0, 0}, {0.001, 0.002, 0.001}},
         "Plan (X, Y)  X 0 .. 0.001, Y 0 .. 0.002",
         "Elevation (X, Z)  X 0 .. 0.001, Z 0 .. 0.001"},
        {"straight up: a point in plan",
         {{5, 5, 0}, {5, 5, 100}},
         "Plan (X, Y)  X 5 .. 5, Y 5 .. 5",
         "Elevation (X, Z)  X 5 .. 5, Z 0 .. 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the path of the case before would still be drawn and widen the ranges.
        hostsim::Host::reset();
        host.model().linearPath(c.points);
        const std::string svg = host.model().svg();
        EXPECT_NE(svg.find(c.planTitle), std::string::npos);
        EXPECT_NE(svg.find(c.elevationTitle), std::string::npos);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
        for (const char* name : {"plan", "elevation"}) {
            SCOPED_TRACE(name);
            const std::string view = ViewOf(svg, name);
            const Box frame = FrameOf(view);
            const auto positions = PositionsOf(view);
            // One position for each dot and two for each straight segment: three points give 3 + 4
            // = 7, two points give 2 + 2 = 4.
            ASSERT_EQ(positions.size(), c.points.size() + 2 * (c.points.size() - 1));
            // Starts inside out, so the first position sets all four edges.
            Box used{1e300, 1e300, -1e300, -1e300};
            for (const auto& [x, y] : positions) {
                // The comparisons are strict: a point on the frame's edge would fail too.
                EXPECT_GT(x, frame.left);
                EXPECT_LT(x, frame.right);
                EXPECT_GT(y, frame.top);
                EXPECT_LT(y, frame.bottom);
                used = {std::min(used.left, x), std::min(used.top, y), std::max(used.right, x),
                        std::max(used.bottom, y)};
            }
            // Fitted: unless everything stands at one point of the view, the model spans most of
            // the frame one way or the other.
            const double span = std::max((used.right - used.left) / (frame.right - frame.left),
                                         (used.bottom - used.top) / (frame.bottom - frame.top));
            // Both ends of the upright line fall on the same spot in plan, so there the used box
            // has no size.
            if (std::string(c.name) == "straight up: a point in plan" && std::string(name) == "plan")
                EXPECT_EQ(span, 0.0);
            else
                EXPECT_GT(span, 0.6);
        }
    }
}

TEST_F(ModelSvg, StockIsLabelledWithItsKindAndSize) {
    struct Case {
        const char* name;
        ROUTE_cross_section section;
        Routing::StockKind kind;
        const char* label;
    };
    // Sizes are written without trailing zeros, and a kind other than plain stock goes before the
    // size. The labels include the surrounding tags, so the whole text has to match: ">D
    // 12</text>" would not be found in the overstock label.
    const std::vector<Case> cases = {
        {"circular", ROUTE_cross_section::Circle(50.8), Routing::StockKind::Stock, ">D 50.8</text>"},
        {"rectangular", ROUTE_cross_section::Rectangle(40, 12.25), Routing::StockKind::Stock,
         ">40 x 12.25</text>"},
        {"flat oval", ROUTE_cross_section::FlatOval(30, 10), Routing::StockKind::Stock,
         ">flat oval 30 x 10</text>"},
        {"overstock", ROUTE_cross_section::Circle(12), Routing::StockKind::Overstock,
         ">overstock D 12</text>"},
        {"space reservation", ROUTE_cross_section::Circle(0.125), Routing::StockKind::SpaceReservation,
         ">space reservation D 0.125</text>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const auto path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
        host.model().stock(path.segments, c.section, c.kind);
        const std::string svg = host.model().svg();
        // The label stands once in each view, even though the stock covers two segments.
        EXPECT_EQ(Occurrences(svg, c.label), 2u);
        // One band per segment in each view.
        EXPECT_EQ(Occurrences(svg, "stroke-opacity=\"0.35\""), 4u);
    }
}

TEST_F(ModelSvg, DrawSvgWritesThePictureAndRefusesAFileItCannotWrite) {
    host.model().linearPath({{0, 0, 0}, {10, 20, 30}});
    // The process id keeps test runs at the same time from writing over each other's file.
    const std::string file = ::testing::TempDir() + "voxa-model-" + std::to_string(::getpid()) + ".svg";
    const hostsim::ModelDrawing drawn = host.model().drawSvg(file);
    EXPECT_EQ(drawn.controlPoints, 2);
    EXPECT_EQ(drawn.segments, 1);
    // Read as binary so that the comparison with the string is byte for byte.
    std::ifstream in(file, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), host.model().svg());
    std::remove(file.c_str());

    const std::string unwritable = ::testing::TempDir() + "no-such-folder-of-voxa/model.svg";
    // Caught by hand because the message is checked as well: it has to name the file.
    try {
        host.model().drawSvg(unwritable);
        ADD_FAILURE() << "an unwritable file was taken";
    } catch (const hostsim::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write " + unwritable);
    }
    // The refused path must not have left a file behind, and the same message must stand in the
    // recorded script errors.
    EXPECT_FALSE(std::ifstream(unwritable).good());
    EXPECT_EQ(hostsim::Host::takeScriptErrors(), std::vector<std::string>{"cannot write " + unwritable});
}

TEST_F(ModelSvg, ASplineSegmentIsDrawnAlongItsCurve) {
    auto& model = host.model();
    const tag_t a = model.controlPoint({0, 0, 0}), b = model.controlPoint({100, 0, 0});
    const tag_t spline = model.spline(a, b, {false, {{50, 40, 0}}, {}, {}});
    const std::string plan = ViewOf(model.svg(), "plan");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        plan, m,
        std::regex("class=\"segment\" data-tag=\"" + std::to_string(spline) + "\" points=\"([^\"]*)\"")));
    const std::string points = m[1];
    std::vector<std::pair<double, double>> drawn;
    const std::regex pair(R"re(([-0-9.e+]+),([-0-9.e+]+))re");
    for (std::sregex_iterator p(points.begin(), points.end(), pair), end; p != end; ++p)
        drawn.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
    // The fatal check guards the accesses below. Of 33 points, number 16 is the middle one, with
    // 16 on either side.
    ASSERT_EQ(drawn.size(), 33u);
    // Through its middle point, well off the chord between its ends.
    const auto& [x0, y0] = drawn.front();
    const auto& [x1, y1] = drawn.back();
    const auto& [xm, ym] = drawn[16];
    // The scale of the picture isn't known here, so the tolerance is a share of the drawn width.
    EXPECT_NEAR(xm, (x0 + x1) / 2, 1e-3 * std::fabs(x1 - x0));
    // In the model the middle point is 40 off a chord of 100, a ratio of 0.4, so 0.3 leaves some
    // room. The absolute value makes it hold whichever way Y is drawn.
    EXPECT_GT(std::fabs(ym - y0), 0.3 * std::fabs(x1 - x0));
    EXPECT_NEAR(y0, y1, 1e-6);
}
