// Internal state of the assembly family, shared with the routing model and the test-control
// API. Not for library code.
#pragma once

#include "base/UString.hpp"

#include "part/Assembly.hpp"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velt::host {

struct AssemblyState {
    tag_t displayPart = NULL_TAG; // made on first use
    tag_t rootOccurrence = NULL_TAG;
    tag_t workPart = NULL_TAG; // null: the displayed part
    tag_t workOccurrence = NULL_TAG;
    struct OccurrenceData {
        tag_t prototype;
        tag_t partOccurrence; // a part occurrence names itself
    };
    // Every occurrence, of parts and of objects.
    std::unordered_map<tag_t, OccurrenceData> occurrences;
    // Prototype -> its occurrences.
    std::unordered_map<tag_t, std::vector<tag_t>> occurrencesOf;
    // Objects logged for deletion, in the order logged.
    std::vector<tag_t> loggedToDelete;
    std::map<tag_t, UString> userNames; // object -> the name a user gave it (OM::UserObjectName)
    // Copy -> the object of another part it was linked from (CreateLinkedCopy).
    struct InterpartLink {
        tag_t source;
        bool associative;
    };
    std::map<tag_t, InterpartLink> linkedCopies;
    // Components fixed in the assembly (grounded: SetComponentFixed). Their locks are the
    // solver's, between their ports and the ports they are connected to (routing/PortConnections.hpp).
    std::set<tag_t> fixedComponents;
    // Part -> its reference sets (Assy::ReferenceSet), in the order made.
    std::map<tag_t, std::vector<tag_t>> referenceSets;
    // Each ASSY_preview_check_layer: part, instance, reference set and layer.
    struct LayerPreview {
        tag_t part, instance, referenceSet;
        int layer;
    };
    std::vector<LayerPreview> layerPreviews;
    // Flexible parts (Part.hpp FLEX_), and the part occurrences deformed in their assembly.
    std::set<tag_t> flexibleParts;
    std::set<tag_t> flexedOccurrences;
    // Each product-template instance taken into its parent component (PartCollection.hpp's
    // "Assemblies.ComponentAssembly"): the parent part occurrence and the instance's part occurrence.
    std::vector<std::pair<tag_t, tag_t>> templateAdoptions;
};

AssemblyState& assembly();

struct AssemblyAccess {
    static void SetLoaded(Assy::Part& p, bool loaded) { p.m_loaded = loaded; }
    static void SetUnits(Assy::Part& p, int units) { p.m_units = units; }
    static void SetInstance(Assy::PartOccurrence& o, tag_t instance) { o.m_instance = instance; }
    static void SetPositionVaried(Assy::PartOccurrence& o, bool varied) { o.m_positionVaried = varied; }
    static Math::Transform& Placement(Assy::PartOccurrence& o) { return o.m_placement; }
    static void SetPartOccurrence(Assy::Instance& i, tag_t occ) { i.m_partOccurrence = occ; }
};

tag_t DisplayPart();
// The name a user gave an object, and naming it, for the host's own use (a script meant for the
// library's OM::UserObjectName is not used up by them); naming is recorded for undo.
std::string UserName(tag_t object);
void SetUserName(tag_t object, const UString& name);
// A part file (loaded).
Assy::Part* CreatePart(const char* name);
// The live part of that name, letter case ignored; null when there is none.
Assy::Part* FindPartNamed(const std::string& name);
// A component of part under parent (null: the root part occurrence), with its instance in the
// parent's part.
Assy::PartOccurrence* CreateComponent(tag_t part, tag_t parent, const Math::Transform& placement);
// A further part occurrence of an existing instance under another parent that shows the
// instance's parent part (a work part shown by several components).
Assy::PartOccurrence* CreateInstanceOccurrence(tag_t instance, tag_t parent,
                                               const Math::Transform& placement);
// A reference set of the part (named once per part); raises for a tag that is no part.
tag_t CreateReferenceSet(tag_t part, const std::string& name);
// The part occurrences that show the part in the displayed assembly, in tag order (the root
// part occurrence for the displayed part).
std::vector<tag_t> PartOccurrencesShowing(tag_t part);
// Every part occurrence of the instance, in tag order.
std::vector<tag_t> InstanceOccurrences(tag_t instance);
// Registers an occurrence of prototype in the part occurrence, made by another family (a port
// or control point occurrence is a routing object of its own).
void RegisterOccurrence(tag_t prototype, tag_t occurrence, tag_t partOccurrence);
// Whether the part occurrence is occ or lies below it (below the root when occ is null).
bool IsAtOrBelow(tag_t partOccurrence, tag_t occ);
// The work occurrence's placement in the displayed part.
Math::Transform WorkTransform();
// The work part as the host itself knows it (unscripted twin of CONTEXT_ask_work_part).
tag_t WorkPart();
// Makes the part the work part (and the component showing it the work occurrence), as
// CONTEXT_set_work_part does, unscripted; raises Geom::BadObjectCode for a tag that is no part or
// a part no component shows, changing nothing.
void SetWorkPart(tag_t part);
// The part an object belongs to as a user sees it: a part itself; for an occurrence, the part of
// its prototype (followed down to an object that is no occurrence); else the part that holds it.
// Null for the null tag or an object of no part.
tag_t OwningPart(tag_t object);
// A point of the work part linked to an object of another part: it stands where the object
// stands in the assembly, given in the work part's coordinates. Null, making nothing, for an
// object that stands at no single position. Recorded for undo.
tag_t CreateLinkedCopy(tag_t object, bool associative);
// Whether a component is fixed in the assembly, and fixing it or letting it go, recorded for
// undo; raises for a tag that is no component.
bool IsComponentFixed(tag_t component);
void SetComponentFixed(tag_t component, bool fixed);
// Carries out every logged deletion.
int DeleteLogged();

// What the assembly's edits mean to the model kept above it (the routing model's indices and
// search adjacency), installed by that family when the host loads. Until then a new component
// changes nothing else and a logged deletion deletes the object alone.
struct AssemblyHooks {
    void (*changed)() = nullptr;           // a component was added
    void (*deleteObject)(tag_t) = nullptr; // deletes a model object with what it takes along
};
void SetAssemblyHooks(const AssemblyHooks& hooks);

} // namespace Velt::host
