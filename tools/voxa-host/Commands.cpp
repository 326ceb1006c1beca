// The commands a session runs: a registered class by name, Manual Route on its record and Place
// Part on a library drop; after each, what the host received and what the command changed.
#include "Shell.hpp"

#include "RoutingUI_ManualRouteData.hpp"
#include "control/hostsim.hpp"
#include "control/variant_conditions_control.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "library/ReuseDragDrop.hpp"
#include "om/OM.hpp"
#include "part/Assembly.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SegmentRoles.hpp"
#include "routing/Variants.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace voxa_shell {

namespace {

constexpr const char* kManualRoute = "Velt::RoutingUI::ManualRoute";

// The model's segments, in the order they were made; not the piggy-back segments the host lays
// under overstock, which are no path.
std::set<tag_t> Segments() {
    std::set<tag_t> out;
    for (const auto& [segment, data] : host::routing().segments)
        if (!data.Rides())
            out.insert(segment);
    return out;
}

// The segments a command committed (those the model holds now and did not before), each from
// its start to its end. Read from the model: the builder that made them is gone with its dialog.
// The overstock a command laid or revised, each with the segments it lies on (those its piggy-back
// segments follow) and what it covers.
void PrintCommittedOverstock(hostsim::Host& host, const std::vector<tag_t>& before) {
    for (tag_t overstock : host.overstock().overstocks()) {
        const auto* laid = Geom::Find<ROUTE_overstock>(overstock);
        if (!laid || std::find(before.begin(), before.end(), overstock) != before.end())
            continue;
        std::cout << "  committed overstock: #" << overstock << " on";
        for (tag_t segment : laid->GetSegments()) {
            const tag_t followed = Routing::SegmentParms::GetFollowCurve(segment);
            std::cout << " #" << (followed != NULL_TAG ? followed : segment);
        }
        std::cout << ", covering";
        for (tag_t stock : laid->CoveredStocks())
            std::cout << " #" << stock;
        std::cout << "\n";
    }
}

void PrintCommittedPath(const std::set<tag_t>& before) {
    std::string line;
    for (tag_t segment : Segments()) {
        if (before.count(segment))
            continue;
        Math::Point3 from, to;
        ROUTE_ask_segment_end_props(segment, 0, &from, nullptr, nullptr);
        ROUTE_ask_segment_end_props(segment, 1, &to, nullptr, nullptr);
        line += " #" + std::to_string(segment) + " " + Render(from) + "-" + Render(to);
    }
    if (!line.empty())
        std::cout << "  committed path:" << line << "\n";
}

// The model's discontinuities, at every control point.
std::set<tag_t> Discontinuities() {
    std::set<tag_t> out;
    for (const auto& [controlPoint, corners] : host::routing().discontinuitiesAt)
        out.insert(corners.begin(), corners.end());
    return out;
}

// The discontinuities a command removed (those the model held before and holds no longer).
void PrintRemovedDiscontinuities(const std::set<tag_t>& before) {
    const std::set<tag_t> now = Discontinuities();
    std::string line;
    for (tag_t corner : before)
        if (!now.count(corner))
            line += " #" + std::to_string(corner);
    if (!line.empty())
        std::cout << "  removed discontinuities:" << line << "\n";
}

// The calls of the test plug-in since `from`: the objects it was handed and the run-time
// environment it ran in.
void PrintPluginCalls(hostsim::Host& host, std::size_t from) {
    const auto& calls = host.plugins().calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
        std::cout << "  plugin UNIFY_PATH(" << calls[i].count << ", " << Render(calls[i].objects) << ", "
                  << calls[i].reserved << ") in environment " << calls[i].environment << "\n";
    }
    if (calls.size() > from)
        std::cout << "  environment now " << host.plugins().environment() << "\n";
}

// What the dynamic measurement display showed from the entry `since` on: the value, over how
// many items, and where its annotation stood.
void PrintMeasurementsShown(hostsim::Host& host, std::size_t since) {
    const auto& shown = host.display().measurementsShown();
    for (std::size_t i = since; i < shown.size(); ++i) {
        std::ostringstream value;
        value << shown[i].value;
        std::cout << "  measurement shown: " << value.str() << " over " << shown[i].itemCount << " items";
        if (shown[i].anchored)
            std::cout << " at " << Render(shown[i].anchor);
        std::cout << "\n";
    }
}

std::set<tag_t> Runs() {
    std::set<tag_t> out;
    for (OM::Object* object : OM::LiveObjects())
        if (dynamic_cast<Routing::Run*>(object))
            out.insert(object->Tag());
    return out;
}

// The runs a command made (those the model holds now and did not before), each with its
// identifier and members.
void PrintNewRuns(const std::set<tag_t>& before) {
    for (tag_t run : Runs()) {
        if (before.count(run))
            continue;
        const auto* made = Geom::Find<Routing::Run>(run);
        std::cout << "  new run " << made->Identifier() << ": #" << run << ", members";
        for (tag_t member : made->Members())
            std::cout << " #" << member;
        std::cout << "\n";
    }
}

// The variant options of an object as the model holds them after a command.
void PrintVariantOptions(tag_t target) {
    int count = 0;
    tag_t* options = nullptr;
    if (OM_ask_referencing_top_objects(target, Routing::Electrical::VariantOption::ClassId(), &count,
                                       &options) != 0)
        return;
    for (int i = 0; i < count; ++i)
        if (auto* option =
                dynamic_cast<Routing::Electrical::VariantOption*>(TAG_ask_pointer_of_tag(options[i])))
            std::cout << "  option of #" << target << ": " << option->GetName().str() << " = "
                      << option->GetValues().str() << "\n";
    SM_free(options);
}

void ListClasses(Session&, const std::string&) {
    std::cout << "registered classes\n";
    for (const OM::ClassInfo* c : OM::RegisteredClasses()) {
        if (c->schema == "Velt::Host")
            continue;
        char tag[16], kind[16];
        std::snprintf(tag, sizeof tag, "0x%08X", c->tag);
        std::snprintf(kind, sizeof kind, "0x%04X", c->kind);
        std::cout << "  " << c->name << " : " << c->parentName << "  schema " << c->schema << "  tag " << tag
                  << "  kind " << kind << "  attributes " << c->attributeCount << "\n";
    }
}

// Manual Route opened as a routing command opens it: with its record, whose locations the
// dialog writes back at OK.
void RunManualRoute(Session& host, RoutingUI::ManualRouteData& record, const std::vector<Action>& actions,
                    bool ok, int line) {
    RunCommand(host, kManualRoute, actions, ok, line, &record);
    std::cout << "  record locations:";
    for (const Math::Point3& at : record.points)
        std::cout << " " << Render(at);
    std::cout << "\n";
}

// A library part dropped on a control point of the model's path, as the part library's drop
// handling starts Place Part: the request carries the part and the drop, and collects what the
// dialog placed.
struct Drop {
    std::string partName;
    tag_t controlPoint = NULL_TAG;
};

void RunDrop(Session& host, const Drop& drop, const std::vector<Action>& actions, bool ok, int line) {
    Routing::ReuseDragDrop request;
    request.SetPartCharacteristics(
        {{UString("PART_NAME"), Routing::RouteCharacteristicValue(UString(drop.partName))},
         {UString("PLibPartType"), Routing::RouteCharacteristicValue(0)}});
    Math::Point3 at;
    Geom::Find<Geom::Entity>(drop.controlPoint)->AskLocation(&at);
    request.SetDropData(at, drop.controlPoint);
    std::cout << "drop " << drop.partName << " on #" << drop.controlPoint << " at " << Render(at) << "\n";
    RunCommand(host, kPlacePart, actions, ok, line, &request);
    for (tag_t occurrence : request.GetPlacedOccs()) {
        Math::Transform placement;
        OCC_ask_transform_of_part_occ(occurrence, &placement);
        std::cout << "  placed occurrence #" << occurrence << " of " << drop.partName << " at "
                  << Render(Math::AsPoint(placement.translation)) << "\n";
    }
}

// "command CLASS [on segment|point N | on device]".
void Command(Session& s, const std::string& rest) {
    std::istringstream parts(rest);
    std::string className, on, kind;
    std::size_t index = 0;
    parts >> className;
    tag_t object = NULL_TAG;
    if (parts >> on) {
        if (on != "on" || !(parts >> kind))
            throw SessionError{s.line, "command names a class, maybe on a segment or point by index"};
        if (kind == "device") {
            // The connector device the session made last.
            if (s.device == NULL_TAG)
                throw SessionError{s.line, "no device made before"};
            object = s.device;
        } else {
            if (!(parts >> index) || (kind != "segment" && kind != "point"))
                throw SessionError{s.line, "command names a class, maybe on a segment or point by index"};
            object = PathObject(s, kind, index);
        }
    }
    if (className.empty())
        throw SessionError{s.line, "command needs a class name"};
    const int line = s.line;
    s.open(className, [&s, className, object, line](const std::vector<Action>& actions, bool ok) {
        RunCommand(s, className, actions, ok, line, object == NULL_TAG ? nullptr : OM::ObjectOfTag(object));
        if (object == NULL_TAG)
            return;
        PrintVariantOptions(object);
        for (const std::string& condition : hostsim::DescribeVariantConditions(object))
            std::cout << "  condition of #" << object << ": " << condition << "\n";
    });
}

void Route(Session& s, const std::string& rest) {
    std::istringstream parts(rest);
    auto record = std::make_shared<RoutingUI::ManualRouteData>();
    std::string point;
    if (!(parts >> record->mode))
        throw SessionError{s.line, "route needs a mode"};
    while (parts >> point)
        record->points.push_back(ParsePoint(point, s.line));
    const int line = s.line;
    s.open(kManualRoute, [&s, record, line](const std::vector<Action>& actions, bool ok) {
        RunManualRoute(s, *record, actions, ok, line);
    });
}

void DropPart(Session& s, const std::string& rest) {
    std::istringstream parts(rest);
    Drop drop;
    std::string kind;
    std::size_t index = 0;
    if (!(parts >> drop.partName >> kind >> index) || kind != "point")
        throw SessionError{s.line, "drop needs a library part name and a control point of the model's path"};
    drop.controlPoint = PathObject(s, "point", index);
    const int line = s.line;
    s.open(kPlacePart, [&s, drop, line](const std::vector<Action>& actions, bool ok) {
        RunDrop(s, drop, actions, ok, line);
    });
}

} // namespace

const std::vector<Instruction>& CommandInstructions() {
    static const std::vector<Instruction> instructions = {
        {"list", nullptr, "list", "the registered classes: name, parent, schema, tag, kind, attributes",
         ListClasses},
        {"command", nullptr, "command CLASS [on segment|point N | on device]",
         "runs the command CLASS (with segment N or control point N of the model's path, or the last device "
         "made, as its init object); the lines up to \"ok\" or \"cancel\" are the user's actions in its "
         "dialog",
         Command},
        {"route", nullptr, "route MODE X,Y,Z ...",
         "runs Manual Route with a record of the mode and the locations; the lines up to \"ok\" or "
         "\"cancel\" are "
         "the user's actions in it, as for a command, and the shell prints the locations the record holds "
         "afterwards",
         Route},
        {"drop", nullptr, "drop NAME point N",
         "drops the library part NAME on control point N of the model's path: Place Part runs with the drop "
         "as "
         "its request; the lines up to \"ok\" or \"cancel\" are the user's actions in it, as for a command, "
         "and "
         "the shell prints the occurrences it placed",
         DropPart},
    };
    return instructions;
}

void RunCommand(Session& session, const std::string& className, const std::vector<Action>& actions, bool ok,
                int line, void* initObject, void* initData) {
    hostsim::Host& host = session.host;
    const std::size_t callsBefore = host.journal().calls().size();
    const Shown shownBefore = ShownNow(host);
    const std::set<tag_t> segmentsBefore = Segments();
    const std::vector<tag_t> overstocksBefore = host.overstock().overstocks();
    const std::set<tag_t> discontinuitiesBefore = Discontinuities();
    const std::size_t pluginCallsBefore = host.plugins().calls().size();
    const std::size_t measurementsBefore = host.display().measurementsShown().size();
    const std::set<tag_t> runsBefore = Runs();
    if (!OM::FindClass(className.c_str()))
        throw SessionError{line, "unknown class " + className};
    host.user().on(className, [&](hostsim::Dialog& dialog) {
        for (const Action& a : actions)
            Perform(session, dialog, a);
        return ok ? hostsim::Press::Ok : hostsim::Press::Cancel;
    });
    std::cout << "command " << className << "\n";
    try {
        const int answer = host.framework().createCommand(className, initObject, initData);
        std::cout << "  answer " << answer << "\n";
    } catch (const Error::Exception& e) {
        std::cout << "  error " << e.Code() << " at " << e.Stem() << ":" << e.Line() << ": " << e.Message()
                  << "\n";
    } catch (const hostsim::ScriptError& e) {
        // Something no user could do (OK while it is not allowed): the session's fault.
        throw SessionError{line, e.what()};
    }
    const auto& calls = host.journal().calls();
    for (std::size_t i = callsBefore; i < calls.size(); ++i)
        PrintCall(calls[i]);
    PrintShown(host, shownBefore);
    PrintCommittedPath(segmentsBefore);
    PrintCommittedOverstock(host, overstocksBefore);
    PrintRemovedDiscontinuities(discontinuitiesBefore);
    PrintPluginCalls(host, pluginCallsBefore);
    PrintMeasurementsShown(host, measurementsBefore);
    PrintNewRuns(runsBefore);
}

} // namespace voxa_shell
