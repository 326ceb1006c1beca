// Objects linked into the work part from other parts, the work part switch, and the constraints
// placed on components.
#include "base/ScriptedFailures.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"

namespace Velt::host {

// Falls back to the display part when no work part is stored or the stored tag no longer names an
// object, so a deleted work part is not handed out.
tag_t WorkPart() {
    const tag_t display = DisplayPart();
    const tag_t work = assembly().workPart;
    return work != NULL_TAG && OM::ObjectOfTag(work) ? work : display;
}

// Walks from occurrence to prototype until the tag has no occurrence entry or is its own
// prototype; without that second test a self-referring entry would loop for ever. A part answers
// itself, another entity its part, and anything else NULL_TAG.
tag_t OwningPart(tag_t object) {
    const auto& occurrences = assembly().occurrences;
    for (auto found = occurrences.find(object);
         found != occurrences.end() && found->second.prototype != object; found = occurrences.find(object))
        object = found->second.prototype;
    if (Geom::Find<Assy::Part>(object))
        return object;
    const auto* entity = Geom::Find<Geom::Entity>(object);
    return entity ? entity->Part() : NULL_TAG;
}

// The copy is a point whatever the kind of the source, which only needs a location. Without one
// the answer is NULL_TAG and nothing is created.
tag_t CreateLinkedCopy(tag_t object, bool associative) {
    const auto* entity = Geom::Find<Geom::Entity>(object);
    Math::Point3 at;
    if (!entity || !entity->AskLocation(&at))
        return NULL_TAG;
    const tag_t work = WorkPart();
    // The location is taken through the inverse of the work transform, which expresses it in the
    // work part's own coordinates.
    Geom::Point* copy = Geom::CreatePoint(work, WorkTransform().Inverse().Apply(at));
    RecordCreated(copy);
    auto& links = assembly().linkedCopies;
    // The entry is remembered before it is written, while its earlier state can still be seen.
    RememberEntry(links, copy->Tag());
    links.insert_or_assign(copy->Tag(), AssemblyState::InterpartLink{object, associative});
    return copy->Tag();
}

bool IsComponentFixed(tag_t component) { return assembly().fixedComponents.count(component) != 0; }

void SetComponentFixed(tag_t component, bool fixed) {
    if (!Geom::Find<Assy::PartOccurrence>(component))
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "Tag %u is not a component", component);
    auto& all = assembly().fixedComponents;
    // Setting the state a component already has returns before RememberEntry, so it adds nothing
    // to the undo log.
    if (IsComponentFixed(component) == fixed)
        return;
    RememberEntry(all, component);
    if (fixed)
        all.insert(component);
    else
        all.erase(component);
}

// The work part as CONTEXT_set_work_part makes it, for the host's own use.
void SetWorkPart(tag_t part) {
    if (!Geom::Find<Assy::Part>(part))
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "Tag %u is not a part", part);
    auto& a = assembly();
    const tag_t display = host::DisplayPart();
    tag_t occurrence = NULL_TAG;
    if (part != display) {
        // A work occurrence that already shows the part is kept, so setting the same part again
        // does not jump to another of its occurrences.
        const auto* current = Geom::Find<Assy::PartOccurrence>(a.workOccurrence);
        if (current && current->ComponentPart() == part) {
            occurrence = current->Tag();
        } else {
            // Otherwise the live occurrence with the lowest tag is taken: of 40, 12 and 25, with
            // 12 deleted, it is 25. This makes the choice independent of the list's order.
            auto shown = a.occurrencesOf.find(part);
            if (shown != a.occurrencesOf.end())
                for (tag_t candidate : shown->second)
                    if (Geom::Find<Assy::PartOccurrence>(candidate) &&
                        (occurrence == NULL_TAG || candidate < occurrence))
                        occurrence = candidate;
            if (occurrence == NULL_TAG)
                ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "No component shows part %u", part);
        }
    }
    // The display part is stored as NULL_TAG, which WorkPart reads as "use the display part". Both
    // fields are written only after the checks, so a raised error leaves the old pair in place.
    a.workPart = part == display ? NULL_TAG : part;
    a.workOccurrence = occurrence;
}
} // namespace Velt::host

using namespace Velt;
using Velt::host::assembly;

extern "C" {

void CONTEXT_set_work_part(tag_t part) {
    host::ScriptedRaise("CONTEXT_set_work_part");
    host::SetWorkPart(part);
}

void CONTEXT_set_work_occ(tag_t partOccurrence) {
    host::ScriptedRaise("CONTEXT_set_work_occ");
    auto& a = assembly();
    // The answer is not used; the call stands before rootOccurrence is read below, and that order
    // should be kept.
    host::DisplayPart();
    if (partOccurrence == NULL_TAG || partOccurrence == a.rootOccurrence) {
        a.workPart = NULL_TAG;
        a.workOccurrence = NULL_TAG;
        return;
    }
    const auto* occurrence = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    if (!occurrence)
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "Tag %u is not a component", partOccurrence);
    a.workPart = occurrence->ComponentPart();
    a.workOccurrence = partOccurrence;
}
}
