/*
 * Stands in for a user at the assembly positioning dialogs: an opening is recorded, the next
 * scripted answer is taken from that dialog's queue, and the answer's transform or parameter is
 * applied to the model. The shared state is the record from placePart(), which holds the queues,
 * the list of openings and the settings of placed components. The constraints dialog is reached as
 * a host command and reads setup data that the caller creates, adjusts and deletes through the C
 * functions. The absolute and along-curve dialogs are opened directly by their own C functions. A
 * cancelled answer is still consumed and recorded, but moves and creates nothing.
 */
#include "routing/ComponentPlacement.hpp"

#include "base/Base.hpp"
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "part/PartContents.hpp"
#include "part/UndoLog.hpp"
#include "routing/PlacePartState.hpp"
#include "routing/RoutingState.hpp"
#include "ui/HostCommands.hpp"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

// Owned by the caller between COMPOS_create_setup_data and COMPOS_delete_setup_data; the
// constraints dialog reads it without changing it.
struct COMPOS_setup_data_s {
    std::vector<tag_t> occurrences;
    bool singleObject = false;
    bool dynamicAllowed = true;
    bool alwaysAllowOk = false;
};

namespace Velt::host {

namespace {

template <class T> T* find(tag_t tag) { return Geom::Find<T>(tag); }

// The user's part of an opening of a positioning dialog: the next scripted answer, recorded
// with what the dialog was opened with.
PositioningAnswer runDialog(PositioningCall call, std::deque<PositioningAnswer>& answers,
                            const char* dialog) {
    // An empty queue throws before the opening is recorded, so positioningCalls holds just the
    // openings that got an answer.
    if (answers.empty())
        throw ScriptError(std::string("no scripted answer for the ") + dialog + " dialog");
    PositioningAnswer answer = answers.front();
    answers.pop_front();
    call.result = answer.result;
    placePart().positioningCalls.push_back(std::move(call));
    return answer;
}

// The components a move of the part occurrence takes: itself, as TransformObjects moves it
// with its ports.
void moveComponent(tag_t partOccurrence, const Math::Transform& move) {
    TransformObjects({partOccurrence}, move);
}

// With allLevels the part occurrence is joined by those at or below it. An entry of the occurrence
// table counts if it names itself as its part occurrence, which leaves out entries that merely
// belong to one. The starting occurrence is already in the list, so the scan passes over it to
// avoid handling it twice.
void highlight(tag_t partOccurrence, bool allLevels, bool on) {
    std::vector<tag_t> components = {partOccurrence};
    if (allLevels) {
        for (const auto& [tag, data] : assembly().occurrences) {
            if (tag != partOccurrence && data.partOccurrence == tag && IsAtOrBelow(tag, partOccurrence))
                components.push_back(tag);
        }
    }
    for (tag_t c : components) {
        if (on)
            DSS_HILT_highlight_object(c);
        else
            DSS_HILT_unhighlight_object(c);
    }
}

// "UI_COMPOS_constraints": the user constrains the components of the setup data into place.
int runConstraints(void* initObject, void*) {
    auto* data = static_cast<COMPOS_setup_data_s*>(initObject);
    if (!data)
        ERROR_raise("compos", __LINE__, 1, "The assembly constraints dialog needs setup data");
    const auto& given = data->occurrences;
    // A single-object dialog positions the first occurrence alone: given three, the range ends
    // after one. The empty check matters because begin() + 1 on an empty vector would be past its
    // end.
    const auto last = data->singleObject && !given.empty() ? given.begin() + 1 : given.end();
    const std::vector<tag_t> positioned(given.begin(), last);
    PositioningCall call;
    call.dialog = "constraints";
    call.objects = positioned;
    call.singleObject = data->singleObject;
    call.dynamicAllowed = data->dynamicAllowed;
    call.alwaysAllowOk = data->alwaysAllowOk;
    const PositioningAnswer answer = runDialog(call, placePart().constraintsAnswers, "assembly constraints");
    // Cancelling skips the move, but the highlight is still taken off below.
    if (answer.result != COMPOS_CANCELLED) {
        for (tag_t occ : positioned)
            moveComponent(occ, answer.transform);
    }
    // The dialog takes off the highlight of what it positioned.
    for (tag_t occ : positioned) {
        if (DSS_HILT_is_highlighted(occ))
            DSS_HILT_unhighlight_object(occ);
    }
    return answer.result;
}

// Gives one line per dialog that still has answers queued, with the number left, so a script that
// expected more openings than took place shows up.
std::vector<std::string> unusedPositioningAnswers() {
    std::vector<std::string> unused;
    auto report = [&](const std::deque<PositioningAnswer>& answers, const char* dialog) {
        if (!answers.empty())
            unused.push_back(std::string(dialog) + ": " + std::to_string(answers.size()) +
                             " scripted answer(s) not used");
    };
    report(placePart().constraintsAnswers, "assembly constraints dialog");
    report(placePart().absoluteAnswers, "absolute placement dialog");
    report(placePart().alongCurveAnswers, "move along curve dialog");
    return unused;
}
const UnusedScriptReporter positioningReporter(unusedPositioningAnswers);

// The comma expression runs the registration while the statics are initialised and then yields
// true; the constant exists just to make that happen.
const bool g_constraintsRegistered = (RegisterHostCommand("UI_COMPOS_constraints", &runConstraints), true);

} // namespace

} // namespace Velt::host

using namespace Velt;

extern "C" {

int COMPOS_create_setup_data(int count, const tag_t* partOccurrences, bool singleObject,
                             COMPOS_setup_data_p_t* data) {
    if (auto s = host::ScriptedStatus("COMPOS_create_setup_data"))
        return *s;
    if (!data || (count > 0 && !partOccurrences))
        return 1;
    // A negative count is treated as zero, giving an empty list; in that case a null array is
    // accepted too.
    std::vector<tag_t> occurrences(partOccurrences, partOccurrences + std::max(count, 0));
    // Checked before the block is allocated, so a bad tag returns with *data untouched and nothing
    // to free.
    for (tag_t occ : occurrences) {
        if (!Geom::Find<Assy::PartOccurrence>(occ))
            return Geom::BadObjectCode;
    }
    // The block comes from the library's allocator and the object is built in it by placement new.
    // COMPOS_delete_setup_data has to mirror this; a plain delete would not match the allocation.
    void* block = Memory::CppMemory::allocate(sizeof(COMPOS_setup_data_s));
    auto* made = new (block) COMPOS_setup_data_s;
    made->occurrences = std::move(occurrences);
    made->singleObject = singleObject;
    *data = made;
    return 0;
}

void COMPOS_set_dynamic_allowed(COMPOS_setup_data_p_t data, bool allowed) {
    host::ScriptedRaise("COMPOS_set_dynamic_allowed");
    if (data)
        data->dynamicAllowed = allowed;
}

void COMPOS_set_always_allow_ok(COMPOS_setup_data_p_t data, bool always) {
    host::ScriptedRaise("COMPOS_set_always_allow_ok");
    if (data)
        data->alwaysAllowOk = always;
}

void COMPOS_delete_setup_data(COMPOS_setup_data_p_t data) {
    if (!data)
        return;
    // The destructor is run by hand, as the deallocation releases raw memory and would leave the
    // vector's own storage behind.
    data->~COMPOS_setup_data_s();
    Memory::CppMemory::deallocate(data);
}

int ASSY_add_component_with_parms(tag_t instance, int layer, const char* referenceSet, const char* fileName,
                                  const char* componentName, int* count, tag_t** occurrences) {
    if (auto s = host::ScriptedStatus("ASSY_add_component_with_parms"))
        return *s;
    // A bad instance raises an error, whereas missing output pointers further down merely return
    // 1; the instance is judged first.
    const auto* i = Geom::Find<Assy::Instance>(instance);
    if (!i)
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "Tag %u is not an instance", instance);
    if (!count || !occurrences)
        return 1;
    *count = 0;
    *occurrences = nullptr;
    host::PositioningCall call;
    call.dialog = "absolute";
    call.objects = {instance};
    call.layer = layer;
    // A null or an empty reference set name both fall back to the same default, and that resolved
    // name is also what is stored with the placed component.
    call.referenceSet = referenceSet && *referenceSet ? referenceSet : "Entire Part";
    call.fileName = fileName ? fileName : "";
    call.componentName = componentName ? componentName : "";
    const host::PositioningAnswer answer =
        host::runDialog(call, host::placePart().absoluteAnswers, "absolute placement");
    if (answer.result == COMPOS_CANCELLED)
        return answer.result;
    // Beside the instance's first component: under the same parent.
    const auto* beside = Geom::Find<Assy::PartOccurrence>(i->PartOccurrence());
    const tag_t parent = beside ? beside->Parent() : NULL_TAG;
    const auto* parentOcc = Geom::Find<Assy::PartOccurrence>(parent);
    // The answer is an absolute placement, but a component is created relative to its parent, so
    // the parent's placement is taken out first. With a parent shifted by (10, 0, 0) and an answer
    // at (15, 0, 0), the local shift is (5, 0, 0). Without a parent the two are the same.
    const Math::Transform local =
        parentOcc ? parentOcc->AbsolutePlacement().Inverse().After(answer.transform) : answer.transform;
    Assy::PartOccurrence* made = host::CreateComponent(i->ChildPart(), parent, local);
    if (beside) {
        auto ports = host::routing().componentPorts.find(beside->Tag());
        // The new component gets occurrences of the same port prototypes as the one beside it.
        // They are collected first, so that the loop creating occurrences does not walk the port
        // table at the same time.
        std::vector<tag_t> prototypes;
        if (ports != host::routing().componentPorts.end()) {
            for (tag_t port : ports->second)
                prototypes.push_back(OCC_ask_prototype_of_occ(port));
        }
        for (tag_t proto : prototypes) {
            if (proto != NULL_TAG)
                host::CreateOccurrence(proto, made->Tag());
        }
    }
    if (!call.componentName.empty())
        host::SetUserName(made->Tag(), UString(call.componentName));
    auto& placed = host::placePart().placed;
    // The entry is remembered for undo before it is written; the other way round the remembered
    // state would already hold the new settings.
    host::RememberEntry(placed, made->Tag());
    // The layer is kept both as a kind and as given: 0 is kind 0, -1 is kind 1 and any other value
    // is kind 2, so layer 5 is stored as kind 2 with 5 beside it.
    placed[made->Tag()] = {call.referenceSet, layer == 0 ? 0 : (layer == -1 ? 1 : 2), layer, false};
    *count = 1;
    *occurrences = host::HostTagArray({made->Tag()});
    return answer.result;
}

int UI_ROUTE_move_part_along_curve(tag_t partOccurrence, tag_t port, tag_t segment) {
    if (auto s = host::ScriptedStatus("UI_ROUTE_move_part_along_curve"))
        return *s;
    const auto* occ = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    const auto* p = Geom::Find<ROUTE_port>(port);
    const auto* curve = Geom::Find<Geom::Curve>(segment);
    // The port has to belong to the component being moved, and the curve has to be a known routing
    // segment; another curve is refused even if it exists.
    if (!occ || !p || p->GetOwner() != partOccurrence || !curve || !host::routing().segments.count(segment))
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Cannot move component %u by port %u along %u",
                    partOccurrence, port, segment);
    host::PositioningCall call;
    call.dialog = "along curve";
    call.objects = {partOccurrence, port, segment};
    const host::PositioningAnswer answer =
        host::runDialog(call, host::placePart().alongCurveAnswers, "move along curve");
    if (answer.result == COMPOS_CANCELLED)
        return answer.result;
    // The answer's parameter is a fraction of the curve's own range: on a curve running from 0 to
    // 2, an answer of 0.25 gives t = 0.5.
    const double t = curve->Start() + answer.parameter * (curve->End() - curve->Start());
    Math::Transform move;
    // Just a translation is set, the one that brings the port onto the point. A port at (1, 0, 0)
    // and a point at (4, 2, 0) move the whole component by (3, 2, 0).
    move.translation = curve->PointAt(t) - p->GetPosition();
    host::moveComponent(partOccurrence, move);
    return answer.result;
}

void OCC_highlight_component(tag_t instance, bool allLevels, bool on) {
    host::ScriptedRaise("OCC_highlight_component");
    if (!Geom::Find<Assy::Instance>(instance))
        return;
    // One instance can stand in several places of the assembly, so the highlight goes to the whole
    // list of its occurrences.
    for (tag_t occ : host::InstanceOccurrences(instance))
        host::highlight(occ, allLevels, on);
}
}
