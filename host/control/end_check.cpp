/*
 * Turns what a test left behind in the host into lines of text. The session probes walk the live
 * objects and the shared state of the families, and append a line for each leftover; the memory
 * probes read the allocator's records of blocks and bad frees. CheckSession needs the objects
 * still alive, while CheckMemory is meant for the time after they are gone, because blocks still
 * held would count as outstanding. The findings then go through ReportFindings to the installed
 * reporter or to standard error.
 */
#include "control/end_check.hpp"

#include "base/HostState.hpp"
#include "control/hostsim.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "geom/PreviewBody.hpp"
#include "journal/Builder.hpp"
#include "journal/JournalState.hpp"
#include "library/CharacteristicList.hpp"
#include "library/LibraryState.hpp"
#include "om/OMState.hpp"
#include "om/TagSet.hpp"
#include "routing/HealPath.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/QuickPathQueries.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SplineConstraints.hpp"
#include "routing/SplinePathBuilder.hpp"
#include "routing/SplinePathState.hpp"
#include "routing/StockState.hpp"
#include "selection/SelectionState.hpp"
#include "ui/GlobalDialogState.hpp"
#include "ui/MeasurementDisplayState.hpp"
#include "ui/UIState.hpp"
#include "ui/WorkingDialogState.hpp"

#include <iostream>
#include <set>
#include <sstream>

namespace hostsim {

using namespace Velt;

namespace {

// Copes with objects that are already gone, since highlights and similar records can outlast them:
// a live object gives its tag and class name, a class without a name gives the tag alone, and a
// tag that no longer resolves gives "(deleted)".
std::string describe(tag_t object) {
    std::string out = "#" + std::to_string(object);
    OM::Object* live = OM::ObjectOfTag(object);
    if (!live)
        return out + " (deleted)";
    if (const char* name = OM_ask_class_name(live->ClassId()))
        return out + " " + name;
    return out;
}

// Climbs from the object through its owners until one is intended or the chain ends, so naming an
// owner covers what it owns at any depth. A null object gives false.
bool intendedOrOwnedByIntended(const Intended& intended, const OM::Object* object) {
    for (; object; object = object->Owner()) {
        if (intended.objects.count(object->Tag()))
            return true;
    }
    return false;
}

// --- Objects the command made and should have deleted -------------------------------------

void probeTransientObjects(const Intended& intended, Findings& out) {
    for (OM::Object* object : OM::LiveObjects()) {
        if (intendedOrOwnedByIntended(intended, object))
            continue;
        const std::string tag = "#" + std::to_string(object->Tag());
        // The casts are tried in turn and the first that fits names the object, so it gets at most
        // one line here. Objects of other classes pass without a finding, and several of those
        // have a probe of their own further down.
        if (auto* builder = dynamic_cast<JAX_BUILDER*>(object)) {
            out.push_back("builder " + tag + " " + builder->BuilderClassName() + " left alive");
        } else if (auto* block = dynamic_cast<UICOMP*>(object); block && !block->ask_parent()) {
            // A block inside a dialog goes with it; the dialog is the leftover to name.
            const char* name = OM_ask_class_name(block->ClassId());
            out.push_back("dialog or block " + tag + " " + (name ? name : "?") + " left alive");
        } else if (dynamic_cast<OM::Set*>(object)) {
            out.push_back("tag set " + tag + " left alive");
        }
    }
}

// A list the host hands out is the caller's to release; one without an owner at the end was
// forgotten (the reset would delete it unseen, and its memory is not the host allocator's).
void probeCharacteristicLists(const Intended& intended, Findings& out) {
    for (OM::Object* object : OM::LiveObjects()) {
        // A list that has an owner is skipped because the owner answers for it. For the rest there
        // is no chain of owners to climb, so looking up the list's own tag among the intended
        // objects is enough.
        if (dynamic_cast<Routing::CharacteristicList*>(object) && !object->Owner() &&
            !intended.objects.count(object->Tag()))
            out.push_back("characteristic list #" + std::to_string(object->Tag()) + " never released");
    }
}

// A temporary overstock lives only while a command asks what its builder would make; one left is
// in the model for good.
void probeTemporaryOverstocks(const Intended& intended, Findings& out) {
    for (OM::Object* object : OM::LiveObjects()) {
        if (const auto* o = dynamic_cast<const ROUTE_overstock*>(object);
            o && o->IsTemporary() && !intended.objects.count(o->Tag()))
            out.push_back("temporary overstock #" + std::to_string(o->Tag()) + " left in the model");
    }
}

// A preview body is the framework's while its dialog shows it; one left outlived its dialog.
void probePreviewBodies(const Intended& intended, Findings& out) {
    for (OM::Object* object : OM::LiveObjects()) {
        if (dynamic_cast<const Geom::PreviewBody*>(object) && !intended.objects.count(object->Tag()))
            out.push_back("preview body #" + std::to_string(object->Tag()) + " left in the model");
    }
}

// A heal-path data object is the caller's to release once its spline is made.
void probeHealPathData(const Intended& intended, Findings& out) {
    for (OM::Object* object : OM::LiveObjects()) {
        if (dynamic_cast<Routing::HealPathData*>(object) && !intended.objects.count(object->Tag()))
            out.push_back("heal-path data #" + std::to_string(object->Tag()) + " never released");
    }
}

// The constraint solver's spline and the positioning constraints of a spline path builder go
// with their builder (a builder left alive is reported for itself).
void probeSplineConstraints(const Intended& intended, Findings& out) {
    // Two passes are needed: the first gathers the live objects and the constraints that builders'
    // points hold, and the second judges against them. In a single pass, a constraint listed
    // before its builder would be reported wrongly.
    std::set<const OM::Object*> live;
    std::set<tag_t> held;
    for (OM::Object* object : OM::LiveObjects()) {
        live.insert(object);
        if (auto* builder = dynamic_cast<Routing::SplinePathBuilder*>(object)) {
            for (const auto& point : builder->DefiningPoints())
                held.insert(point.constraint);
        }
    }
    for (OM::Object* object : OM::LiveObjects()) {
        if (intended.objects.count(object->Tag()))
            continue;
        const std::string tag = "#" + std::to_string(object->Tag());
        if (auto* qtr = dynamic_cast<Routing::QTRSpline*>(object)) {
            // The builder's pointer is only looked up in the live set here, because the builder
            // may be deleted already and must not be reached through it.
            if (!live.count(qtr->Builder()))
                out.push_back("constraint-solver spline " + tag + " left alive without its builder");
        } else if (dynamic_cast<Routing::PositioningConstraint*>(object) && !held.count(object->Tag())) {
            out.push_back("positioning constraint " + tag + " left alive without its point");
        }
    }
}

// A drag a command began on a spline path builder is the command's to end.
void probeSplineDrags(const Intended&, Findings& out) {
    for (const auto& [builder, point] : host::splinePaths().endedInDrag)
        out.push_back("spline path builder #" + std::to_string(builder) + " ended with a drag of point " +
                      std::to_string(point) + " under way");
}

void probeCondemnedPoints(const Intended& intended, Findings& out) {
    for (tag_t point : host::geom().condemned) {
        // The test for a live object comes first, so that CondemnedPointInUse is asked only about
        // points that still resolve. A point that is still in use is no finding, even though it is
        // condemned.
        if (!OM::ObjectOfTag(point) || intended.objects.count(point) || host::CondemnedPointInUse(point))
            continue;
        std::ostringstream line;
        line << "condemned point #" << point;
        // The position is added only when the tag resolves to a Geom::Point, giving for example
        // "condemned point #41 at (0, 10, 5) left alive and unused".
        if (const auto* p = Geom::Find<Geom::Point>(point))
            line << " at (" << p->Position().x << ", " << p->Position().y << ", " << p->Position().z << ")";
        out.push_back(line.str() + " left alive and unused");
    }
}

void probeDisplay(const Intended& intended, Findings& out) {
    // The intended objects excuse highlights and super-highlights only; previews in temporary
    // display and an open label are reported whatever the test declared.
    const auto& geom = host::geom();
    for (const auto& item : geom.temp) {
        std::string line = "preview (" + item.kind;
        if (item.label)
            line += ", label " + std::to_string(item.label);
        out.push_back(line + ") left in temporary display");
    }
    if (geom.openLabel)
        out.push_back("temporary display label " + std::to_string(geom.openLabel) + " left open");
    for (const auto& [object, times] : geom.highlights) {
        // An entry may remain after its count has come back to 0, so the count decides and not the
        // entry's presence. A count of 1 reads "(1 time)", a count of 2 "(2 times)".
        if (times <= 0 || intended.objects.count(object))
            continue;
        out.push_back("object " + describe(object) + " left highlighted (" + std::to_string(times) +
                      (times == 1 ? " time)" : " times)"));
    }
    for (const auto& [object, attribute] : host::selection().superHighlights) {
        if (!intended.objects.count(object))
            out.push_back("object " + describe(object) + " left super-highlighted");
    }
}

// A dynamic measurement display goes with the command that showed it.
void probeMeasurementDisplay(const Intended&, Findings& out) {
    for (const auto& display : host::measurementDisplay().displays) {
        // Deleted displays can still be in the list, so the flag on each one tells whether it is
        // left over.
        if (!display->deleted)
            out.push_back("dynamic measurement display left shown");
    }
}

// A command that blanks what it works on shows it again however it ends. A condemned entity is
// hidden by the model itself (the layout of a geometry that does not show now), and so are its
// occurrences.
void probeBlanked(const Intended& intended, Findings& out) {
    for (tag_t object : host::geom().blanked) {
        // Both the object and its prototype are looked up among the condemned entities, because an
        // occurrence may be hidden only through its prototype. Without the second lookup such an
        // occurrence would be reported as left blanked. A blanked object that has since been
        // deleted is no finding.
        if (OM::ObjectOfTag(object) && !intended.objects.count(object) &&
            !host::geom().condemnedEntities.count(object) &&
            !host::geom().condemnedEntities.count(Geom::PrototypeOf(object)))
            out.push_back("object " + describe(object) + " left blanked");
    }
}

// A command that shows the radial geometry of formboard segments in their place shows the
// segments again however it ends.
void probeRadialGeometry(const Intended&, Findings& out) {
    // At rest the segment is shown and its radial elements are condemned, which hides them. Each
    // departure from that gets its own line: a hidden segment with two elements still shown gives
    // three findings.
    const auto& condemned = host::geom().condemnedEntities;
    for (const auto& [segment, elements] : host::routing().radialGeometry) {
        if (condemned.count(segment))
            out.push_back("segment " + describe(segment) + " left hidden by its radial geometry");
        for (tag_t element : elements) {
            if (!condemned.count(element))
                out.push_back("radial geometry " + describe(element) + " of segment " + describe(segment) +
                              " left shown");
        }
    }
}

// Ports forced visible are shown so only while a command draws them.
void probeForcedPorts(const Intended&, Findings& out) {
    // A depth of 0 means that no ports are forced visible and adds nothing; a depth of 2 reads "(2
    // deep)".
    if (const int depth = host::portConnections().forcedShow)
        out.push_back("ports left forced visible (" + std::to_string(depth) + " deep)");
}

void probeInteraction(const Intended&, Findings& out) {
    const auto& selection = host::selection();
    if (selection.seriesDepth > 0)
        out.push_back("selection series left open (depth " + std::to_string(selection.seriesDepth) + ")");
    if (selection.smartSelector.handler)
        out.push_back("smart selector left enabled");
    for (const auto& dialog : host::workingDialogs().dialogs) {
        // Closed dialogs may still be listed, so only those without the closed flag count as left
        // open.
        if (!dialog.closed)
            out.push_back("working dialog \"" + dialog.title + "\" left open");
    }
    // A note goes with its dialog; one still here belongs to no dialog that ended.
    for (const auto& note : host::ui().graphicsNotes)
        out.push_back("graphics-window note \"" + note->ask_text(0).str() + "\" left " +
                      (note->is_shown() ? "shown" : "hidden"));
    const std::size_t waiting = host::globalDialogs().waiting.size();
    if (waiting)
        out.push_back(std::to_string(waiting) + " global dialog" + (waiting == 1 ? "" : "s") +
                      " left waiting to run");
}

// --- Scripts and answers -------------------------------------------------------------------

void probeScriptErrors(const Intended&, Findings& out) {
    for (const auto& message : host::ScriptErrors())
        out.push_back("script error: " + message);
}

// Takes any queue that can be iterated, with text turning one entry into words, so queues of
// numbers, names and file answers share one wording. A 2 left in questionAnswers reads "queued
// answer 2 to a question never used".
template <class Queue, class Text>
void unusedAnswers(const Queue& queue, const char* what, Text text, Findings& out) {
    for (const auto& answer : queue)
        out.push_back("queued answer " + text(answer) + " to " + what + " never used");
}

void probeQueuedAnswers(const Intended&, Findings& out) {
    const auto number = [](int n) { return std::to_string(n); };
    const auto fileAnswer = [](const host::FileDialogAnswer& a) {
        // The file name is added only when the answer carries one.
        return std::to_string(a.answer) + (a.fileName.empty() ? "" : " (\"" + a.fileName + "\")");
    };
    const auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    unusedAnswers(host::ui().questionAnswers, "a question", number, out);
    unusedAnswers(host::ui().messageResponses, "a user-suppressible message", number, out);
    const auto& library = host::library();
    unusedAnswers(library.partFileAnswers, "the part file selection dialog", fileAnswer, out);
    unusedAnswers(library.fileBoxAnswers, "the file box", fileAnswer, out);
    unusedAnswers(library.classicCreatePartNames, "the classic part-creation dialog", quoted, out);
    const auto failure = [](const std::pair<int, std::string>& f) {
        return "status " + std::to_string(f.first) + " with \"" + f.second + "\"";
    };
    unusedAnswers(library.simpleNameFailures, "the simple name query", failure, out);
    // The stop is a single poll number and not a queue, with 0 meaning that none is waiting, so it
    // gets its own line instead of going through unusedAnswers.
    if (const int poll = host::workingDialogs().nextStopAtPoll)
        out.push_back("queued stop at poll " + std::to_string(poll) + " of a working dialog never used");
}

// Fits the public function to the signature of the probe table. The intended objects are dropped
// because they name objects, and a script is none.
void probeScriptedFailures(const Intended&, Findings& out) { ProbeScriptedFailures(out); }

// --- Memory --------------------------------------------------------------------------------

void probeMemory(Findings& out) {
    // Blocks with a serial below the baseline were handed out before the current Host started and
    // are not this test's to answer for. With a baseline of 100, serial 99 is skipped and serial
    // 100 is counted.
    const unsigned long long baseline = memoryBaseline();
    std::size_t count = 0;
    std::size_t bytes = 0;
    std::string blocks;
    for (const auto& [block, info] : host::base().blocks) {
        if (info.serial < baseline)
            continue;
        ++count;
        bytes += info.bytes;
        // Only the first four blocks are spelled out, to keep the finding on a readable line,
        // while the count and the bytes cover them all. Six blocks give the totals for six, four
        // serials and then ", ...".
        if (count <= 4)
            blocks += std::string(count == 1 ? "" : ", ") + "serial " + std::to_string(info.serial) + " " +
                      std::to_string(info.bytes) + (info.allocator == host::Allocator::SM ? " SM" : " C++");
    }
    if (!count)
        return;
    out.push_back(std::to_string(count) + (count == 1 ? " block (" : " blocks (") + std::to_string(bytes) +
                  " bytes) of host memory outstanding: " + blocks + (count > 4 ? ", ..." : ""));
}

void probeBadFrees(Findings& out) {
    // The bad frees are reported as one total, so two of them give a single line and not two.
    const std::size_t n = host::base().badFrees.size();
    if (n)
        out.push_back(std::to_string(n) + (n == 1 ? " free" : " frees") +
                      " of a block the host allocator did not hand out (doubled or foreign)");
}

// Errors scripted for a quick path builder's commit that no commit took.
void probeQuickPathErrors(const Intended&, Findings& out) {
    for (const auto& [code, object] : host::quickPath().nextCommitErrors)
        out.push_back("quick path commit error " + std::to_string(code) + " on #" + std::to_string(object) +
                      " scripted but never used");
}

// One probe per family; a family added later adds its line here.
struct SessionProbe {
    void (*run)(const Intended&, Findings&);
};
// The order of the table is the order of the lines in a report. Each probe only appends to the
// findings and none reads what another wrote, so moving an entry changes nothing else.
constexpr SessionProbe kSessionProbes[] = {
    {probeTransientObjects}, {probeCharacteristicLists},
    {probeCondemnedPoints},  {probeDisplay},
    {probeInteraction},      {probeScriptErrors},
    {probeQueuedAnswers},    {probeScriptedFailures},
    {probeHealPathData},     {probeSplineConstraints},
    {probeQuickPathErrors},  {probeTemporaryOverstocks},
    {probePreviewBodies},    {probeBlanked},
    {probeRadialGeometry},   {probeForcedPorts},
    {probeSplineDrags},      {probeMeasurementDisplay},
};
// These probes take no Intended, because it holds object tags and a block of memory has none; a
// test cannot declare a block as meant to stay.
constexpr void (*kMemoryProbes[])(Findings&) = {probeMemory, probeBadFrees};

// The reporter is a static inside the function, so it is constructed on first use. A framework can
// therefore install its own during static initialisation, whatever order the source files are
// initialised in.
EndCheckReporter& reporter() {
    static EndCheckReporter current;
    return current;
}

} // namespace

void ProbeScriptedFailures(Findings& out) {
    for (std::string& line : host::UnusedScripts())
        out.push_back("scripted but never used: " + line);
}

Findings CheckSession(const Intended& intended) {
    Findings out;
    for (const auto& probe : kSessionProbes)
        probe.run(intended, out);
    return out;
}

Findings CheckMemory() {
    Findings out;
    for (auto* probe : kMemoryProbes)
        probe(out);
    return out;
}

Findings EndCheck(const Intended& intended) {
    // The session probes go first, so their lines precede the memory findings. Called in the
    // middle of a session, the memory half also counts blocks that the session still holds and may
    // yet release.
    Findings out = CheckSession(intended);
    for (auto& finding : CheckMemory())
        out.push_back(std::move(finding));
    return out;
}

EndCheckReporter SetEndCheckReporter(EndCheckReporter next) {
    // The current reporter is moved out before the new one takes its place, so the caller can keep
    // the answer and hand it back later to restore it. Passing an empty function sends the
    // findings to standard error again.
    EndCheckReporter previous = std::move(reporter());
    reporter() = std::move(next);
    return previous;
}

void ReportFindings(const Findings& findings) {
    // With no findings the reporter is not called at all, so it can treat every call from here as
    // a failure.
    if (findings.empty())
        return;
    // An installed reporter takes the whole list in one call and replaces the output to standard
    // error, where each finding gets its own line.
    if (reporter()) {
        reporter()(findings);
        return;
    }
    for (const auto& finding : findings)
        std::cerr << "host end check: " << finding << '\n';
}

} // namespace hostsim
