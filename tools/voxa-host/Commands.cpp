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
#include "om/OMState.hpp"
#include "part/Assembly.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SegmentRoles.hpp"
#include "routing/Variants.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <map>
#include <sstream>
#include <typeinfo>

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
        std::cout << ", covering" << TagList(laid->CoveredStocks()) << "\n";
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
        std::cout << "  new run " << made->Identifier() << ": #" << run << ", members"
                  << TagList(made->Members()) << "\n";
    }
}

// --- What a command changed in the model ---------------------------------------------------------

// Each model object by tag: its kind and what a command may change of it.
struct ObjectState {
    std::string kind;
    std::string state;
};
using ModelState = std::map<tag_t, ObjectState>;

// The kind of an object as a summary names it: its class's last part (the host's own objects,
// registered under a general class, by their type).
std::string KindOf(const OM::Object& object) {
    const char* name = OM_ask_class_name(object.ClassId());
    std::string kind = name ? name : "";
    if (kind.empty() || kind.rfind("Velt::OM::", 0) == 0) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
        kind = status == 0 && demangled ? demangled : typeid(object).name();
        std::free(demangled);
    }
    if (const auto colons = kind.rfind("::"); colons != std::string::npos)
        kind = kind.substr(colons + 2);
    if (ROUTE_is_segment(object.Tag()))
        return "segment";
    if (dynamic_cast<const Routing::Corner*>(&object))
        return "corner";
    static const std::map<std::string, std::string> plain = {{"ROUTE_control_point", "control point"},
                                                             {"ROUTE_stock", "stock"},
                                                             {"ROUTE_port", "port"},
                                                             {"ROUTE_overstock", "overstock"},
                                                             {"Corner", "corner"},
                                                             {"PartOccurrence", "component"},
                                                             {"Run", "run"}};
    const auto named = plain.find(kind);
    return named == plain.end() ? kind : named->second;
}

// What the summary compares of an object: where a control point stands, a segment's ends, a
// stock's segments and style, a corner's control point.
std::string StateOf(const OM::Object& object) {
    std::ostringstream out;
    const tag_t tag = object.Tag();
    if (const auto* position = dynamic_cast<const ROUTE_position*>(&object))
        out << Render(position->GetPosition());
    if (ROUTE_is_segment(tag)) {
        Math::Point3 from, to;
        ROUTE_ask_segment_end_props(tag, 0, &from, nullptr, nullptr);
        ROUTE_ask_segment_end_props(tag, 1, &to, nullptr, nullptr);
        out << Render(from) << "-" << Render(to);
    }
    if (const auto* stock = dynamic_cast<const ROUTE_stock*>(&object)) {
        out << "style " << stock->GetStyle() << (stock->GetFlip() ? " flipped" : "") << " rotation "
            << stock->GetRotation() << " anchor #" << stock->GetAnchor() << " on"
            << TagList(stock->GetSegments());
    }
    return out.str();
}

ModelState ModelNow() {
    ModelState now;
    for (OM::Object* object : OM::LiveObjects()) {
        if (!object || object->Tag() == NULL_TAG || dynamic_cast<UICOMP*>(object))
            continue;
        now[object->Tag()] = {KindOf(*object), StateOf(*object)};
    }
    return now;
}

// "3 Segments, 1 ROUTE_stock": the kinds of the objects, each counted.
std::string Kinds(const std::vector<const ObjectState*>& objects) {
    std::map<std::string, int> counts;
    for (const ObjectState* object : objects)
        ++counts[object->kind];
    std::string out;
    for (const auto& [kind, count] : counts) {
        std::string noun = kind;
        if (count > 1 && noun.back() == 'y')
            noun.replace(noun.size() - 1, 1, "ies");
        else if (count > 1 && noun.back() != 's')
            noun += 's';
        out += (out.empty() ? "" : ", ") + std::to_string(count) + " " + noun;
    }
    return out;
}

// Control point N of the model's path, or the tag, as a session names the point.
std::string PointName(const Session& session, tag_t point) {
    const auto& points = session.path.controlPoints;
    const auto at = std::find(points.begin(), points.end(), point);
    return at == points.end()
               ? "#" + std::to_string(point)
               : "point " + std::to_string(at - points.begin()) + " (#" + std::to_string(point) + ")";
}

// One line of what the command made, changed and deleted by kind; then the corners it set, with
// their control points, and the stocks whose style it changed.
void PrintModelChanges(const Session& session, const ModelState& before) {
    const ModelState now = ModelNow();
    std::vector<const ObjectState*> made, changed, deleted;
    std::vector<tag_t> madeTags, changedTags;
    for (const auto& [tag, state] : now) {
        const auto was = before.find(tag);
        if (was == before.end()) {
            made.push_back(&state);
            madeTags.push_back(tag);
        } else if (was->second.state != state.state) {
            changed.push_back(&state);
            changedTags.push_back(tag);
        }
    }
    for (const auto& [tag, state] : before)
        if (!now.count(tag))
            deleted.push_back(&state);
    if (made.empty() && changed.empty() && deleted.empty()) {
        std::cout << "  model: unchanged\n";
        return;
    }
    std::cout << "  model:";
    const char* separator = "";
    for (const auto& [what, objects] :
         {std::pair{"made", &made}, {"changed", &changed}, {"deleted", &deleted}}) {
        if (objects->empty())
            continue;
        std::cout << separator << " " << what << " " << Kinds(*objects);
        separator = ";";
    }
    std::cout << "\n";
    for (const auto& [point, corner] : host::routing().cornerAt) {
        if (std::find(madeTags.begin(), madeTags.end(), corner) == madeTags.end())
            continue;
        const auto* laid = Geom::Find<Routing::Corner>(corner);
        std::cout << "  corner #" << corner << " " << (laid ? CornerKind(laid->Code()) : now.at(corner).kind)
                  << " at " << PointName(session, point) << "\n";
    }
    for (tag_t tag : changedTags)
        if (const auto* stock = Geom::Find<ROUTE_stock>(tag))
            std::cout << "  stock #" << tag << ": style " << stock->GetStyle() << "\n";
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

// The registered classes whose names hold the pattern (every one without a pattern), letter case
// aside.
void ListClasses(Session&, const std::string& pattern) {
    std::cout << "registered classes" << (pattern.empty() ? "" : " matching " + pattern) << "\n";
    for (const OM::ClassInfo* c : OM::RegisteredClasses()) {
        if (c->schema == "Velt::Host" || Lower(c->name).find(Lower(pattern)) == std::string::npos)
            continue;
        char tag[16], kind[16];
        std::snprintf(tag, sizeof tag, "0x%08X", c->tag);
        std::snprintf(kind, sizeof kind, "0x%04X", c->kind);
        std::cout << "  " << c->name << " : " << c->parentName << "  schema " << c->schema << "  tag " << tag
                  << "  kind " << kind << "  attributes " << c->attributeCount << "\n";
    }
}

// The blocks of a command's dialog as it opens: the dialog opened, described and cancelled.
void DescribeClass(Session& s, const std::string& rest) {
    const std::string className = ResolveClass(rest, s.line);
    s.host.user().on(className, [](hostsim::Dialog& dialog) {
        Describe(dialog.component());
        return hostsim::Press::Cancel;
    });
    try {
        s.host.framework().createCommand(className);
    } catch (const Error::Exception& e) {
        std::cout << "  error " << e.Code() << ": " << e.Message() << "\n";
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
    if (!className.empty())
        className = ResolveClass(className, s.line);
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
        {Topic::Commands, "list", nullptr, "list [PATTERN]",
         "the registered classes (those whose names hold the pattern, letter case aside): name, parent, "
         "schema, "
         "tag, kind, attributes",
         ListClasses},
        {Topic::Commands, "describe", nullptr, "describe CLASS",
         "opens the command's dialog, prints its blocks as it opens (each block's path, class, whether it is "
         "hidden or insensitive, the actions it takes, an enumeration's options by number) and cancels it",
         DescribeClass},
        {Topic::Commands, "command", nullptr, "command CLASS [on segment|point N | on device]",
         "runs the command CLASS (with segment N or control point N of the model's path, or the last device "
         "made, as its init object); the lines up to \"ok\" or \"cancel\" are the user's actions in its "
         "dialog",
         Command},
        {Topic::Commands, "route", nullptr, "route MODE X,Y,Z ...",
         "runs Manual Route with a record of the mode and the locations; the lines up to \"ok\" or "
         "\"cancel\" are "
         "the user's actions in it, as for a command, and the shell prints the locations the record holds "
         "afterwards",
         Route},
        {Topic::Commands, "drop", nullptr, "drop NAME point N",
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
    const ModelState modelBefore = ModelNow();
    if (!OM::FindClass(className.c_str()))
        throw SessionError{line, "unknown class " + className};
    const int closeLine = session.closeLine;
    session.commandShown = shownBefore;
    host.user().on(className, [&session, &actions, ok, closeLine](hostsim::Dialog& dialog) {
        return Act(session, dialog, actions, ok, closeLine);
    });
    std::cout << "command " << className << "\n";
    try {
        const int answer = host.framework().createCommand(className, initObject, initData);
        std::cout << "  answer " << answer << "\n";
    } catch (const Error::Exception& e) {
        std::cout << "  error " << e.Code() << " at " << e.Stem() << ":" << e.Line() << ": " << e.Message()
                  << "\n";
    } catch (const hostsim::ScriptError& e) {
        // Something no user could do: the session's fault, at the line that closed the dialog.
        throw SessionError{closeLine, e.what()};
    }
    PrintSince(host, callsBefore, shownBefore);
    PrintCommittedPath(segmentsBefore);
    PrintCommittedOverstock(host, overstocksBefore);
    PrintRemovedDiscontinuities(discontinuitiesBefore);
    PrintPluginCalls(host, pluginCallsBefore);
    PrintMeasurementsShown(host, measurementsBefore);
    PrintNewRuns(runsBefore);
    PrintModelChanges(session, modelBefore);
    RaiseFailure(session);
}

std::string ResolveClass(const std::string& name, int line) {
    if (OM::FindClass(name.c_str()))
        return name;
    const auto lastPart = [](const std::string& full) {
        const auto colons = full.rfind("::");
        return colons == std::string::npos ? full : full.substr(colons + 2);
    };
    std::vector<std::string> named, near;
    for (const OM::ClassInfo* c : OM::RegisteredClasses()) {
        if (c->schema == "Velt::Host")
            continue;
        const std::string last = lastPart(c->name);
        if (last == name || (c->name.size() > name.size() && c->name.ends_with("::" + name)))
            named.push_back(c->name);
        else if (Lower(last) == Lower(lastPart(name)) ||
                 Lower(c->name).find(Lower(name)) != std::string::npos)
            near.push_back(c->name);
    }
    if (named.size() == 1)
        return named.front();
    const auto join = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& n : names)
            out += (out.empty() ? "" : ", ") + n;
        return out;
    };
    if (named.size() > 1)
        throw SessionError{line, "class " + name + " is ambiguous: " + join(named)};
    if (!near.empty() && near.size() <= 5)
        throw SessionError{line, "unknown class " + name + "; did you mean " + join(near) + "?"};
    throw SessionError{line,
                       "unknown class " + name + " (\"list PATTERN\" lists the classes whose names hold it)"};
}

hostsim::Press Act(Session& session, hostsim::Dialog& dialog, const std::vector<Action>& actions, bool ok,
                   int closeLine) {
    try {
        for (const Action& a : actions)
            Perform(session, dialog, a);
    } catch (const SessionError& e) {
        if (!session.failure)
            session.failure = e;
        return hostsim::Press::Cancel;
    }
    if (ok && !dialog.okay()) {
        if (!session.failure)
            session.failure = SessionError{closeLine, WhyRefused(session, dialog.component(), "OK")};
        return hostsim::Press::Cancel;
    }
    return ok ? hostsim::Press::Ok : hostsim::Press::Cancel;
}

void RaiseFailure(Session& session) {
    if (!session.failure)
        return;
    const SessionError failure = *session.failure;
    session.failure.reset();
    throw failure;
}

std::string WhyRefused(Session& session, UICOMP& dialog, const std::string& press) {
    std::ostringstream out;
    out << press << " is not allowed in " << OM_ask_class_name(dialog.ClassId()) << " as it stands";
    const std::string waiting = StepStatusOf(dialog);
    out << "\n  it waits for: " << (waiting.empty() ? "no block the framework knows of" : waiting);
    auto& m = session.host.messages();
    const auto last = [](const std::vector<std::string>& lines, std::size_t from) {
        return lines.size() > from ? lines.back() : std::string();
    };
    if (const std::string cue = last(m.cues(), session.commandShown.cues); !cue.empty())
        out << "\n  cue: " << cue;
    if (const std::string status = last(m.status(), session.commandShown.status); !status.empty())
        out << "\n  status: " << status;
    for (std::size_t i = session.commandShown.messages; i < m.all().size(); ++i)
        out << "\n  message " << m.all()[i].kind << ": " << m.all()[i].shown;
    return out.str();
}

} // namespace voxa_shell
