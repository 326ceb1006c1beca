/*
 * Builds the tree of part occurrences under one display part, which is made the first time
 * something asks for it, and answers questions about that tree. The functions share the single
 * state behind assembly(): creating a component enters it into two indexes, occurrences (by
 * occurrence) and occurrencesOf (by prototype), and the queries read these back or find the object
 * by its tag. Creating components, registering occurrences and logging deletions leave undo
 * records. Many of the C functions first ask the scripted failures whether to answer empty, raise
 * or return a status instead of doing their work.
 */
#include "base/ScriptedFailures.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"

#include <algorithm>

namespace Velt::host {

// Built on the first call, so initializers that run before main can use it whatever order the
// source files are initialized in.
AssemblyState& assembly() {
    static AssemblyState state;
    return state;
}

namespace {

template <class T> T* find(tag_t tag) { return Geom::Find<T>(tag); }

// RM_partClassId looks this class up by name and dereferences the answer, so the registration must
// stand before that is called.
const OM::HostClassRegistrar registrar{{Assy::Part::kFullName, "Velt::OM::VersionedObject", nullptr}};

Assy::Part* AdoptPart(Assy::Part* part) {
    OM::AdoptHostObject(part, Assy::Part::kFullName);
    return part;
}

AssemblyHooks& hooks() {
    static AssemblyHooks installed;
    return installed;
}

// Geometry made without a part of its own (by a point block, say) goes into the work part.
const bool g_partResolverInstalled = (Geom::SetCurrentPartResolver(&CONTEXT_ask_work_part), true);

tag_t occurrencePrototype(tag_t object) {
    const auto* occ = find<Assy::Occurrence>(object);
    return occ ? occ->Prototype() : NULL_TAG;
}
// The constant is there for its initializer, which installs the resolver during static
// initialization; the comma expression makes it true whatever the setter does.
const bool g_prototypeResolverInstalled = (Geom::SetPrototypeResolver(&occurrencePrototype), true);

// Gives the placement of the component that holds an object occurrence, accumulated up to the
// root. When the object is no object occurrence, or its component is gone, placement stays
// unwritten, so look at the result first.
bool occurrencePlacement(tag_t object, Math::Transform* placement) {
    const auto* occ = find<Assy::ObjectOccurrence>(object);
    const auto* component = occ ? find<Assy::PartOccurrence>(occ->PartOccurrence()) : nullptr;
    if (!component)
        return false;
    *placement = component->AbsolutePlacement();
    return true;
}
const bool g_placementResolverInstalled = (Geom::SetPlacementResolver(&occurrencePlacement), true);

// The pointer leads into the registry itself, so use it before anything is registered or removed.
// The entry is found by tag alone; whether its object still lives is not asked here.
const AssemblyState::OccurrenceData* occurrenceData(tag_t tag) {
    auto& occs = assembly().occurrences;
    auto found = occs.find(tag);
    return found == occs.end() ? nullptr : &found->second;
}

} // namespace

// Makes the part and its root occurrence when there is none yet or the old part has left the tag
// table. Code that reads rootOccurrence calls this first, since this is what fills it in.
tag_t DisplayPart() {
    auto& s = assembly();
    if (s.displayPart == NULL_TAG || !OM::ObjectOfTag(s.displayPart)) {
        s.displayPart = AdoptPart(new Assy::Part("assembly"))->Tag();
        auto* root = Geom::Adopt(new Assy::PartOccurrence(NULL_TAG, s.displayPart, NULL_TAG, {}));
        s.rootOccurrence = root->Tag();
        // The root names itself as its part occurrence, as components do in RegisterOccurrence;
        // the queries tell part occurrences from occurrences of objects inside them by this. The
        // entry goes into occurrences but not into occurrencesOf.
        s.occurrences[root->Tag()] = {s.displayPart, root->Tag()};
    }
    return s.displayPart;
}

Assy::Part* CreatePart(const char* name) {
    auto* part = AdoptPart(new Assy::Part(name ? name : ""));
    RecordCreated(part);
    return part;
}

// Case is ignored, so "Bracket" finds "BRACKET". When several parts share a name, the first in the
// order of LiveObjects is taken; null when none matches.
Assy::Part* FindPartNamed(const std::string& name) {
    const UString wanted(name);
    for (OM::Object* object : OM::LiveObjects()) {
        if (auto* part = dynamic_cast<Assy::Part*>(object);
            part && UString(part->Name()).CompareNoCase(wanted) == 0)
            return part;
    }
    return nullptr;
}

// Makes an occurrence and its instance, which refer to each other by tag. Part and parent are
// checked before either is made, so a raise leaves no half-built component behind.
Assy::PartOccurrence* CreateComponent(tag_t part, tag_t parent, const Math::Transform& placement) {
    if (!find<Assy::Part>(part))
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "Tag %u is not a part", part);
    // The root must exist before it can stand in for a null parent.
    DisplayPart();
    if (parent == NULL_TAG)
        parent = assembly().rootOccurrence;
    auto* parentOcc = find<Assy::PartOccurrence>(parent);
    if (!parentOcc)
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "Tag %u is not a part occurrence", parent);
    // Both new objects go into the part that the parent shows. CreateInstanceOccurrence later
    // compares against this part.
    const tag_t parentPart = parentOcc->ComponentPart();
    auto* occ = Geom::Adopt(new Assy::PartOccurrence(parentPart, part, parent, placement));
    RecordCreated(occ);
    auto* instance = Geom::Adopt(new Assy::Instance(parentPart, part));
    RecordCreated(instance);
    AssemblyAccess::SetInstance(*occ, instance->Tag());
    AssemblyAccess::SetPartOccurrence(*instance, occ->Tag());
    RegisterOccurrence(part, occ->Tag(), occ->Tag());
    // The hook runs last, so it finds the component linked to its instance and registered.
    if (hooks().changed)
        hooks().changed();
    return occ;
}

// Adds one more occurrence of an existing instance, as when the part holding it is placed twice.
// The parent must show the part the instance lies in: an instance in part 20 can go under an
// occurrence of part 20 and raises under one of part 30. The instance's own link to a part
// occurrence stays as it was.
Assy::PartOccurrence* CreateInstanceOccurrence(tag_t instance, tag_t parent,
                                               const Math::Transform& placement) {
    auto* i = find<Assy::Instance>(instance);
    auto* parentOcc = find<Assy::PartOccurrence>(parent);
    if (!i || !parentOcc || parentOcc->ComponentPart() != i->Part())
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "No occurrence of instance %u under %u", instance,
                    parent);
    auto* occ = Geom::Adopt(new Assy::PartOccurrence(i->Part(), i->ChildPart(), parent, placement));
    RecordCreated(occ);
    AssemblyAccess::SetInstance(*occ, instance);
    RegisterOccurrence(i->ChildPart(), occ->Tag(), occ->Tag());
    if (hooks().changed)
        hooks().changed();
    return occ;
}

std::vector<tag_t> PartOccurrencesShowing(tag_t part) {
    const tag_t display = DisplayPart();
    if (part == display)
        return {assembly().rootOccurrence};
    std::vector<tag_t> showing;
    for (const auto& [tag, data] : assembly().occurrences) {
        const auto* occ = find<Assy::PartOccurrence>(tag);
        // Entries for objects inside a component carry the component's tag in partOccurrence, so
        // comparing it with the entry's own tag leaves just the part occurrences.
        if (occ && data.partOccurrence == tag && occ->ComponentPart() == part)
            showing.push_back(tag);
    }
    // Sorting by tag keeps the answer independent of the registry's iteration order.
    std::sort(showing.begin(), showing.end());
    return showing;
}

std::vector<tag_t> InstanceOccurrences(tag_t instance) {
    std::vector<tag_t> found;
    for (const auto& [tag, data] : assembly().occurrences) {
        const auto* occ = find<Assy::PartOccurrence>(tag);
        // Without the null test, a null instance would match occurrences that have no instance.
        if (instance != NULL_TAG && occ && data.partOccurrence == tag && occ->Instance() == instance)
            found.push_back(tag);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Each entry must be remembered before it is changed, because the record copies the value it finds
// at that moment. With {9} under prototype 7, registering 12 records {9} and then makes it {9,
// 12}; undo puts {9} back, or erases the key if 7 had no entry. Registering an occurrence twice
// lists it twice under its prototype.
void RegisterOccurrence(tag_t prototype, tag_t occurrence, tag_t partOccurrence) {
    auto& a = assembly();
    RememberEntry(a.occurrences, occurrence);
    a.occurrences.insert_or_assign(occurrence, AssemblyState::OccurrenceData{prototype, partOccurrence});
    RememberEntry(a.occurrencesOf, prototype);
    a.occurrencesOf[prototype].push_back(occurrence);
}

// Climbs from partOccurrence through its parents, and the start itself counts. A null occ means
// the root; a tag that is no part occurrence answers false.
bool IsAtOrBelow(tag_t partOccurrence, tag_t occ) {
    const tag_t root = assembly().rootOccurrence;
    if (occ == NULL_TAG)
        occ = root;
    for (auto* o = find<Assy::PartOccurrence>(partOccurrence); o;
         o = find<Assy::PartOccurrence>(o->Parent())) {
        if (o->Tag() == occ)
            return true;
    }
    return false;
}

// Takes coordinates of the work occurrence to those of the display part. Without a live work
// occurrence it is the identity, so both contexts coincide.
Math::Transform WorkTransform() {
    auto* work = find<Assy::PartOccurrence>(assembly().workOccurrence);
    return work ? work->AbsolutePlacement() : Math::Transform::Identity();
}

int DeleteLogged() {
    // Deleting one object may delete others (a stock's bodies); take the list first.
    RememberValue(assembly().loggedToDelete);
    const std::vector<tag_t> logged = std::move(assembly().loggedToDelete);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Objects logged
    // while the loop runs then wait for the next call.
    assembly().loggedToDelete.clear();
    for (tag_t tag : logged) {
        if (hooks().deleteObject)
            hooks().deleteObject(tag);
        else
            OM::DeleteObject(OM::ObjectOfTag(tag));
    }
    return 0;
}

// Replaces the whole set. A null changed hook means no notice, and a null deleteObject hook sends
// deletions to OM::DeleteObject.
void SetAssemblyHooks(const AssemblyHooks& installed) { hooks() = installed; }

} // namespace Velt::host

namespace Velt::Assy {
Math::Transform PartOccurrence::AbsolutePlacement() const {
    Math::Transform total = m_placement;
    // Each parent's placement is applied after what lies below it. A component at (1,0,0) under a
    // parent turned 90 degrees about z and moved to (10,0,0) ends at (10,1,0); the reverse order
    // would give another place.
    for (auto* o = Geom::Find<PartOccurrence>(m_parent); o; o = Geom::Find<PartOccurrence>(o->Parent()))
        total = o->Placement().After(total);
    return total;
}
} // namespace Velt::Assy

using namespace Velt;
using Velt::host::assembly;

extern "C" {

tag_t CONTEXT_ask_work_part(void) {
    if (Velt::host::ScriptedEmpty("CONTEXT_ask_work_part"))
        return NULL_TAG;
    const tag_t display = host::DisplayPart();
    const tag_t work = assembly().workPart;
    // A work part that is unset or no longer in the tag table falls back to the display part.
    return work != NULL_TAG && OM::ObjectOfTag(work) ? work : display;
}

tag_t CONTEXT_ask_work_occ(void) {
    if (Velt::host::ScriptedEmpty("CONTEXT_ask_work_occ"))
        return NULL_TAG;
    host::DisplayPart();
    return assembly().workOccurrence;
}

tag_t ASSY_ask_display_part(void) { return host::DisplayPart(); }

tag_t ASSY_ask_root_part_occ(void) {
    if (Velt::host::ScriptedEmpty("ASSY_ask_root_part_occ"))
        return NULL_TAG;
    host::DisplayPart();
    return assembly().rootOccurrence;
}

namespace {
// The transform from context `from` to context `to`, or false when nothing changes.
bool contextTransform(int from, int to, Math::Transform* out) {
    // An unknown context code counts as no change, so the callers copy their input instead of
    // failing.
    const bool known = (from == Assy::DisplayContext || from == Assy::WorkContext) &&
                       (to == Assy::DisplayContext || to == Assy::WorkContext);
    if (!known || from == to)
        return false;
    // The work transform leads from work to display, and its inverse leads back. With the work
    // occurrence moved by 10 along x, x = 3 in work becomes 13 in display, and 13 becomes 3 again.
    const Math::Transform work = host::WorkTransform();
    *out = from == Assy::WorkContext ? work : work.Inverse();
    return true;
}
} // namespace

void CONTEXT_adjust_point(int fromContext, int toContext, const Math::Point3* in, Math::Point3* out) {
    Velt::host::ScriptedRaise("CONTEXT_adjust_point");
    if (!in || !out)
        return;
    Math::Transform t;
    *out = contextTransform(fromContext, toContext, &t) ? t.Apply(*in) : *in;
}

// Uses ApplyVector where points use Apply, since a direction turns with the placement but must not
// shift with it.
void CONTEXT_adjust_direction(int fromContext, int toContext, const Math::Vector3* in, Math::Vector3* out) {
    if (!in || !out)
        return;
    Math::Transform t;
    *out = contextTransform(fromContext, toContext, &t) ? t.ApplyVector(*in) : *in;
}

void CONTEXT_adjust_matrix(int fromContext, int toContext, const Math::Matrix3* in, Math::Matrix3* out) {
    Velt::host::ScriptedRaise("CONTEXT_adjust_matrix");
    if (!in || !out)
        return;
    Math::Transform t;
    if (!contextTransform(fromContext, toContext, &t)) {
        *out = *in;
        return;
    }
    // The rows are the axes, each turned as a vector. Copying first keeps the input whole when in
    // and out are the same matrix.
    const Math::Matrix3 m = *in;
    for (int i = 0; i < 3; ++i)
        out->rows[i] = t.ApplyVector(m.rows[i]);
}

bool OCC_is_occurrence(tag_t object) {
    if (Velt::host::ScriptedEmpty("OCC_is_occurrence"))
        return false;
    return host::occurrenceData(object) != nullptr;
}

tag_t OCC_ask_prototype_of_occ(tag_t occurrence) {
    if (Velt::host::ScriptedEmpty("OCC_ask_prototype_of_occ"))
        return NULL_TAG;
    const auto* data = host::occurrenceData(occurrence);
    return data ? data->prototype : NULL_TAG;
}

tag_t OCC_ask_part_occurrence(tag_t occurrence) {
    if (Velt::host::ScriptedEmpty("OCC_ask_part_occurrence"))
        return NULL_TAG;
    const auto* data = host::occurrenceData(occurrence);
    return data ? data->partOccurrence : NULL_TAG;
}

bool OCC_is_entity_occurrence(tag_t object) {
    if (Velt::host::ScriptedEmpty("OCC_is_entity_occurrence"))
        return false;
    const auto* data = host::occurrenceData(object);
    // A part occurrence is registered under its own tag, so a differing tag marks an object inside
    // a component.
    return data && data->partOccurrence != object;
}

bool OCC_is_part_occurrence(tag_t object) {
    if (Velt::host::ScriptedEmpty("OCC_is_part_occurrence"))
        return false;
    return Geom::Find<Assy::PartOccurrence>(object) != nullptr;
}

bool OCC_is_part_of_part_occ_loaded(tag_t partOccurrence) {
    if (Velt::host::ScriptedEmpty("OCC_is_part_of_part_occ_loaded"))
        return false;
    auto* occ = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    auto* part = occ ? Geom::Find<Assy::Part>(occ->ComponentPart()) : nullptr;
    return part && part->IsLoaded();
}

int RM_partClassId(void) {
    Velt::host::ScriptedRaise("RM_partClassId");
    static const int id = OM::FindClass(Assy::Part::kFullName)->id;
    return id;
}

tag_t OCC_ask_part_of_part_occ(tag_t partOccurrence) {
    if (Velt::host::ScriptedEmpty("OCC_ask_part_of_part_occ"))
        return NULL_TAG;
    auto* occ = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    return occ ? occ->ComponentPart() : NULL_TAG;
}

tag_t OCC_ask_parent_part_occ(tag_t partOccurrence) {
    if (Velt::host::ScriptedEmpty("OCC_ask_parent_part_occ"))
        return NULL_TAG;
    auto* occ = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    return occ ? occ->Parent() : NULL_TAG;
}

tag_t OCC_ask_part_occ_of_instance(tag_t instance) {
    if (Velt::host::ScriptedEmpty("OCC_ask_part_occ_of_instance"))
        return NULL_TAG;
    auto* i = Geom::Find<Assy::Instance>(instance);
    // A tag that is no instance raises here, whereas OCC_ask_part_occ_of_instance_tol answers null
    // for it.
    if (!i)
        ERROR_raise("assy", __LINE__, Geom::BadObjectCode, "Tag %u is not an instance", instance);
    return i->PartOccurrence();
}

tag_t OCC_ask_part_occ_of_instance_tol(tag_t instance) {
    if (Velt::host::ScriptedEmpty("OCC_ask_part_occ_of_instance_tol"))
        return NULL_TAG;
    auto* i = Geom::Find<Assy::Instance>(instance);
    return i ? i->PartOccurrence() : NULL_TAG;
}

tag_t OCC_ask_instance_of_part_occ(tag_t partOccurrence) {
    if (Velt::host::ScriptedEmpty("OCC_ask_instance_of_part_occ"))
        return NULL_TAG;
    auto* occ = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    return occ ? occ->Instance() : NULL_TAG;
}

// Finds the occurrence of object held directly by the work occurrence. The object itself comes
// back when there is no work occurrence or none of its occurrences is held there, so a result
// equal to the input is no error.
tag_t ASSY_get_occ_in_work_occ(tag_t object) {
    if (Velt::host::ScriptedEmpty("ASSY_get_occ_in_work_occ"))
        return NULL_TAG;
    const tag_t work = assembly().workOccurrence;
    if (work == NULL_TAG || object == NULL_TAG)
        return object;
    auto found = assembly().occurrencesOf.find(object);
    if (found != assembly().occurrencesOf.end()) {
        for (tag_t occ : found->second) {
            if (OCC_ask_part_occurrence(occ) == work)
                return occ;
        }
    }
    return object;
}

tag_t PART_ask_rm_part_of_part(tag_t part) {
    if (Velt::host::ScriptedEmpty("PART_ask_rm_part_of_part"))
        return NULL_TAG;
    return Geom::Find<Assy::Part>(part) ? part : NULL_TAG;
}

tag_t PART_ask_part_of_object(tag_t object) {
    if (Velt::host::ScriptedEmpty("PART_ask_part_of_object"))
        return NULL_TAG;
    auto* entity = Geom::Find<Geom::Entity>(object);
    return entity ? entity->Part() : NULL_TAG;
}

bool CONFG_is_position_varied(tag_t partOccurrence, int* reserved1, int* reserved2) {
    if (Velt::host::ScriptedEmpty("CONFG_is_position_varied"))
        return false;
    // Both outputs are cleared before the look-up, so they are set even when the tag is no part
    // occurrence.
    if (reserved1)
        *reserved1 = 0;
    if (reserved2)
        *reserved2 = 0;
    auto* occ = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    return occ && occ->IsPositionVaried();
}

// Dead tags and objects already logged are ignored, which keeps DeleteLogged from meeting the same
// tag twice. The list is remembered before the push, so undo takes the logging back.
void UPDATE_log_entity_to_delete(tag_t object) {
    if (!OM::ObjectOfTag(object) || UPDATE_is_entity_logged_to_delete(object))
        return;
    host::RememberValue(assembly().loggedToDelete);
    assembly().loggedToDelete.push_back(object);
}

void UPDATE_log_object_to_delete(tag_t object) {
    Velt::host::ScriptedRaise("UPDATE_log_object_to_delete");
    UPDATE_log_entity_to_delete(object);
}

bool UPDATE_is_entity_logged_to_delete(tag_t object) {
    if (Velt::host::ScriptedEmpty("UPDATE_is_entity_logged_to_delete"))
        return false;
    const auto& logged = assembly().loggedToDelete;
    return object != NULL_TAG && std::find(logged.begin(), logged.end(), object) != logged.end();
}

int UPDATE_do_delete_no_update(void) { return host::DeleteLogged(); }
}

bool OM_is_stub(const OM::Object* object) {
    if (Velt::host::ScriptedEmpty("OM_is_stub"))
        return false;
    auto* entity = dynamic_cast<const Geom::Entity*>(object);
    if (!entity)
        return false;
    // A part is judged by its own loaded state; other entities are judged by the part that owns
    // them, and one without such a part is no stub.
    if (auto* part = dynamic_cast<const Assy::Part*>(entity))
        return !part->IsLoaded();
    auto* owner = Geom::Find<Assy::Part>(entity->Part());
    return owner && !owner->IsLoaded();
}

// A null output answers the same code as a wrong tag, and transform is written just on success.
int OCC_ask_transform_of_part_occ(tag_t partOccurrence, Math::Transform* transform) {
    if (auto s = Velt::host::ScriptedStatus("OCC_ask_transform_of_part_occ"))
        return *s;
    const auto* occurrence = Geom::Find<Assy::PartOccurrence>(partOccurrence);
    if (!occurrence || !transform)
        return Geom::BadObjectCode;
    *transform = occurrence->AbsolutePlacement();
    return 0;
}

void OCC_convert_to_point_and_matrix(const Math::Transform* transform, Math::Point3* origin,
                                     Math::Matrix3* matrix) {
    Velt::host::ScriptedRaise("OCC_convert_to_point_and_matrix");
    if (!transform)
        return;
    if (origin)
        *origin = Math::AsPoint(transform->translation);
    // The rotation's columns are the placed frame's axes.
    if (matrix)
        *matrix = transform->rotation.Transposed();
}

// Goes on to OCC_is_occurrence, so a scripted answer for that name takes effect here too.
bool OCC_is_occurrence_p(const OM::Object* object) {
    if (Velt::host::ScriptedEmpty("OCC_is_occurrence_p"))
        return false;
    return object && OCC_is_occurrence(object->Tag());
}
