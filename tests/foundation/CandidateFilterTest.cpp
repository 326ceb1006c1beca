// The smart-selection handler's candidate test, asked as the host's smart selector asks it of
// the handler of a live Delete Routing Objects dialog: scopes, solids and their stock, the port
// exception, spline points and lines, stock ports, and objects the work part cannot see.
#include "RoutingUI_RouteObjectCollector.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "control/hostsim.hpp"
#include "routing/Route.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;

namespace {

// The callback is registered under this name and the command is created with it, so both uses must
// stay the same string or the dialog opens without the callback.
constexpr const char* kDelete = "Velt::RoutingUI::DeleteObjects";

// A two-segment path inside a part shown by a component of the displayed part.
struct ComponentPath {
    // The component is how the displayed part sees the module; inPart holds the tags as they are
    // inside the module itself. The two have to be joined through occurrence() to get the tag of a
    // segment as it appears in the component.
    tag_t component;
    hostsim::Path inPart;
};
// Three points 10 apart on the x axis give two segments. With the default parent the component is
// not nested in another one.
ComponentPath PathInComponent(hostsim::Host& host, tag_t parent = NULL_TAG) {
    const tag_t part = host.model().part("module");
    const tag_t component = host.model().component(part, parent);
    return {component, host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, part)};
}

// One row of the table. The candidate is a function rather than a tag because tags belong to a
// host, and the test builds a new host for each row.
struct Case {
    const char* name;
    int scope;
    int method;
    // Builds the model and answers the candidate.
    std::function<tag_t(hostsim::Host&)> candidate;
    // The answer expected from FilterSelection under this row's scope and method.
    bool taken;
    // The candidate is in the pick list already.
    bool listed = false;
};

tag_t WorkSegment(hostsim::Host& host) { return host.model().linearPath({{0, 0, 0}, {10, 0, 0}}).segment(0); }

// Returns the occurrence and not the segment's own tag, since the scope rules are to judge the
// segment as it appears in the component.
tag_t SegmentOccurrence(hostsim::Host& host) {
    const ComponentPath c = PathInComponent(host);
    return host.model().occurrence(c.inPart.segment(0), c.component);
}

// The stock needs a segment to lie on, so one is made first. Scope alone decides between the two
// rows that use this body: refused in scope 1, taken in scope 4.
tag_t StockBody(hostsim::Host& host) {
    return host.model().stockBodies(host.model().stock({WorkSegment(host)})).front();
}

// The constraint is the one difference from the plain point row, so a changed answer in Standard
// can only come from the spline data.
tag_t SplinePoint(hostsim::Host& host) {
    const tag_t point = host.model().point({1, 2, 3});
    host.model().splineDataConstraint(point);
    return point;
}

// A segment of a component nested in another, as it appears there, with the outer component
// (or a sibling of it) at work.
tag_t NestedSegment(hostsim::Host& host, bool outerAtWork) {
    const tag_t outer = host.model().component(host.model().part("skid"));
    const ComponentPath c = PathInComponent(host, outer);
    // Work moves only after the segment exists. When the outer component is not at work, a second
    // component of another part is made beside it, so the segment is not below the work component.
    host.model().setWork(outerAtWork ? outer : host.model().component(host.model().part("frame")));
    return host.model().occurrence(c.inPart.segment(0), c.component);
}

// A port of the part a component shows, as it appears in the component.
tag_t PortOccurrence(hostsim::Host& host, bool nested) {
    // NULL_TAG places the valve directly in the displayed part; otherwise it sits one level
    // deeper, inside the skid. That level is what turns the answer in scope 1 from taken to
    // refused.
    const tag_t outer = nested ? host.model().component(host.model().part("skid")) : NULL_TAG;
    const tag_t part = host.model().part("valve");
    const tag_t component = host.model().component(part, outer);
    const tag_t port = host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, part);
    return host.model().occurrence(port, component);
}

// Many rows come in pairs that differ in one input, which shows the rule that decides.
// SegmentOccurrence, for example, is refused in scope 1 and taken in scope 4. When adding a row,
// keep its partner's other inputs equal.
const Case kCases[] = {
    {"a pass-through object, in any scope", 1, RouteMethodStandard,
     [](hostsim::Host& host) { return host.model().passThrough(host.model().part("elsewhere")); }, true},
    {"a listed object", 1, RouteMethodStandard, WorkSegment, false, true},
    {"a segment of the work part, scope 1", 1, RouteMethodStandard, WorkSegment, true},
    {"a segment in a component, scope 1", 1, RouteMethodStandard, SegmentOccurrence, false},
    {"a segment in a component, scope 4", 4, RouteMethodStandard, SegmentOccurrence, true},
    {"a segment in the component at work, scope 1", 1, RouteMethodStandard,
     [](hostsim::Host& host) {
         const ComponentPath c = PathInComponent(host);
         // The same kind of occurrence is refused in scope 1 while the displayed part is at work;
         // putting its component at work is what makes it acceptable here.
         host.model().setWork(c.component);
         return host.model().occurrence(c.inPart.segment(0), c.component);
     },
     true},
    {"a segment of the displayed part while a component is at work, scope 1", 1, RouteMethodStandard,
     [](hostsim::Host& host) {
         // The segment has to be made before work moves to the component, so that it belongs to
         // the displayed part as the row's name says.
         const tag_t segment = WorkSegment(host);
         host.model().setWork(PathInComponent(host).component);
         return segment;
     },
     false},
    {"a segment the work part cannot see, no scope limit", 8, RouteMethodStandard,
     [](hostsim::Host& host) {
         // The part gets no component, so nothing connects it with the work part. The wide scope
         // makes sure that the refusal does not come from the scope limit.
         return host.model().linearPath({{0, 0, 0}, {10, 0, 0}}, host.model().part("elsewhere")).segment(0);
     },
     false},
    {"a stock body, scope 1", 1, RouteMethodStandard, StockBody, false},
    {"a stock body, scope 4", 4, RouteMethodStandard, StockBody, true},
    {"a stock body of the part at work, which only its stock puts in scope 4", 4, RouteMethodStandard,
     [](hostsim::Host& host) {
         const ComponentPath c = PathInComponent(host);
         // Stock and body are made from the segment's own tag, and the body is returned without an
         // occurrence, so the filter has to get from the body to its stock to place it.
         const tag_t stock = host.model().stock({c.inPart.segment(0)});
         host.model().setWork(c.component);
         return host.model().stockBodies(stock).front();
     },
     true},
    // Its fitting overstock puts it in scope, but it is no routing object and carries no stock.
    {"a body of a fitting overstock of the work part, scope 4", 4, RouteMethodStandard,
     [](hostsim::Host& host) {
         const tag_t component = host.model().component(host.model().part("valve"));
         std::vector<tag_t> bodies;
         // The call fills the vector, and front() needs at least one body in it.
         Routing::FittingOverstockUtils::AskFittingOverstockBodies(
             host.model().fittingOverstock(component, 2), bodies);
         return bodies.front();
     },
     false},
    {"a segment below the component at work, scope 4", 4, RouteMethodStandard,
     [](hostsim::Host& host) { return NestedSegment(host, true); }, true},
    {"a segment below a component beside the one at work, scope 4", 4, RouteMethodStandard,
     [](hostsim::Host& host) { return NestedSegment(host, false); }, false},
    {"a solid body without stock, scope 4", 4, RouteMethodStandard,
     [](hostsim::Host& host) { return host.model().body(); }, false},
    {"a port of a component of the displayed part, scope 1", 1, RouteMethodStandard,
     [](hostsim::Host& host) { return PortOccurrence(host, false); }, true},
    {"a port of a nested component, scope 1", 1, RouteMethodStandard,
     [](hostsim::Host& host) { return PortOccurrence(host, true); }, false},
    {"a plain port", 1, RouteMethodStandard,
     [](hostsim::Host& host) {
         return host.model().port({0, 0, 0}, {1, 0, 0});
     },
     true},
    {"a stock port", 4, RouteMethodStandard,
     [](hostsim::Host& host) {
         // Scope 4 also takes the stock body, so it is the port's being a stock port that has it
         // refused, while a plain port is taken.
         return host.model().stockPorts(host.model().stock({WorkSegment(host)})).front();
     },
     false},
    {"a plain point in Standard", 1, RouteMethodStandard,
     [](hostsim::Host& host) {
         return host.model().point({1, 2, 3});
     },
     false},
    {"a point with spline data in Standard", 1, RouteMethodStandard, SplinePoint, true},
    {"a point with spline data in Path", 1, RouteMethodPath, SplinePoint, false},
    {"a plain line in Standard", 1, RouteMethodStandard,
     [](hostsim::Host& host) {
         return host.geometry().line({0, 0, 0}, {5, 0, 0}, host.model().workPart());
     },
     false},
    {"a spline extension line in Standard", 1, RouteMethodStandard,
     [](hostsim::Host& host) {
         const tag_t line = host.geometry().line({0, 0, 0}, {5, 0, 0}, host.model().workPart());
         // Without this flag the line is the same as in the row above, which is refused.
         host.model().setSplineExtensionLine(line, true);
         return line;
     },
     true},
};

} // namespace

TEST(CandidateFilter, EachKindOfCandidateIsTakenOrRefused) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new host for each row keeps parts, work part and pick list of one row from reaching
        // the next.
        hostsim::Host host;
        // The model, including any change of work part, has to be complete before the command
        // starts, because the dialog is launched on it.
        const tag_t candidate = c.candidate(host);
        std::set<tag_t> preselected;
        if (c.listed)
            preselected.insert(candidate);
        // The expectation on the filter sits inside the callback. If the dialog never opened it
        // would be skipped silently, so this flag is checked afterwards.
        bool asked = false;
        host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
            // A cast to a reference throws when the child is some other component, so a renamed or
            // replaced block shows up here and not as a wrong answer.
            auto& collector = dynamic_cast<RouteObjectCollector&>(dlg.child("m_objectCollector").component());
            SelectionIntent& intent = *collector.GetRoutingObjects();
            // Scope and method are set before the filter is asked, since the answer depends on
            // both.
            collector.SetSelectionScope(c.scope);
            RouteSSHandler& handler = *intent.GetHandler();
            handler.SetCurrentMethodIndex(c.method);
            SEL_selected_object_s record;
            // The record is set up with the same selection object that FilterSelection receives
            // below.
            SEL_initialize_selected_object_full(candidate, intent.Selection(), &record);
            EXPECT_EQ(handler.FilterSelection(nullptr, &record, intent.Selection()), c.taken);
            asked = true;
            // Cancel ends the dialog without confirming the deletion; the test wants only the
            // filter's answer.
            return hostsim::Press::Cancel;
        });
        // The callback runs inside this call, which is why the locals it captures by reference are
        // still alive. A null set stands for a start without preselection.
        host.framework().createCommand(kDelete, c.listed ? &preselected : nullptr);
        EXPECT_TRUE(asked);
    }
}
