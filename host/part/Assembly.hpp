// Parts, the assembly tree and the work part: part files, part occurrences (components) with
// their instances, occurrences of objects in components, the work part and work occurrence,
// geometry contexts, deletion logging and stubs of unloaded parts.
//
// Every assembly object is a host object in the tag table and answers RM_ask_entity_type:
// a part occurrence is a component (63), an instance 68; an object occurrence has the type and
// subtype of its prototype.
#pragma once

#include "base/Types.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Math.hpp"

#include <string>

namespace Velt::host {
struct AssemblyAccess;
} // namespace Velt::host

namespace Velt::Assy {

// Geometry contexts: 3 is the displayed part (the assembly's absolute coordinates), 4 the work
// part.
inline constexpr int DisplayContext = 3;
inline constexpr int WorkContext = 4;

// A part file. A part that is not loaded leaves its objects as stubs.
class Part : public Geom::Entity {
public:
    static constexpr const char* kFullName = "Velt::Assy::Part";
    explicit Part(std::string name) : Geom::Entity(NULL_TAG), m_name(std::move(name)) {}
    int EntityType() const override { return Velt::EntityType::Part; }
    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    int Units() const { return m_units; }

private:
    friend struct host::AssemblyAccess;
    std::string m_name;
    bool m_loaded = true;
    int m_units = 0;
};

// An occurrence: what an object of a component's part is as seen in the assembly. It lives in
// the part of its part occurrence's parent.
class Occurrence : public Geom::Entity {
public:
    Occurrence(tag_t part, tag_t prototype) : Geom::Entity(part), m_prototype(prototype) {}
    tag_t Prototype() const { return m_prototype; }

private:
    tag_t m_prototype;
};

// A component: a part shown in its parent with a placement. The root part occurrence stands for
// the displayed part itself; it has no parent, no instance and the identity placement.
class PartOccurrence : public Occurrence {
public:
    PartOccurrence(tag_t parentPart, tag_t part, tag_t parent, const Math::Transform& placement)
        : Occurrence(parentPart, part), m_parent(parent), m_placement(placement) {}
    int EntityType() const override { return Velt::EntityType::Component; }
    int EntitySubtype() const override { return Velt::EntitySubtype::PartComponent; }
    // The part this component shows.
    tag_t ComponentPart() const { return Prototype(); }
    tag_t Parent() const { return m_parent; }
    tag_t Instance() const { return m_instance; }
    // Placement in the parent's coordinates.
    const Math::Transform& Placement() const { return m_placement; }
    // Placement in the displayed part's coordinates.
    Math::Transform AbsolutePlacement() const;
    bool IsPositionVaried() const { return m_positionVaried; }

private:
    friend struct host::AssemblyAccess;
    tag_t m_parent;
    tag_t m_instance = NULL_TAG;
    Math::Transform m_placement;
    bool m_positionVaried = false;
};

// The instance of a child part in its parent part.
class Instance : public Geom::Entity {
public:
    Instance(tag_t parentPart, tag_t childPart) : Geom::Entity(parentPart), m_childPart(childPart) {}
    int EntityType() const override { return Velt::EntityType::Instance; }
    tag_t ChildPart() const { return m_childPart; }
    tag_t PartOccurrence() const { return m_partOccurrence; }

private:
    friend struct host::AssemblyAccess;
    tag_t m_childPart;
    tag_t m_partOccurrence = NULL_TAG;
};

// An occurrence of an object that no richer host class models in the assembly (a port or a
// segment occurrence is its own routing object, see the routing family).
class ObjectOccurrence : public Occurrence {
public:
    // The occurrence is of the prototype's type, subtype and detail (a face's occurrence passes
    // a filter of solid faces).
    ObjectOccurrence(tag_t part, tag_t prototype, tag_t partOccurrence, int type, int subtype, int detail = 0)
        : Occurrence(part, prototype), m_partOccurrence(partOccurrence), m_type(type), m_subtype(subtype),
          m_detail(detail) {}
    tag_t PartOccurrence() const { return m_partOccurrence; }
    int EntityType() const override { return m_type; }
    int EntitySubtype() const override { return m_subtype; }
    int EntityDetail() const override { return m_detail; }

private:
    tag_t m_partOccurrence;
    int m_type;
    int m_subtype;
    int m_detail;
};

} // namespace Velt::Assy

extern "C" {
// The part the user works in, and the part occurrence of the work part in the assembly (null
// while the work part is the displayed part).
tag_t CONTEXT_ask_work_part(void);
tag_t CONTEXT_ask_work_occ(void);
// Makes the part the work part: the work occurrence stays when it shows the part, else it becomes
// the first component (in tag order) that shows it, and none for the displayed part. Makes the
// component (part occurrence) the work occurrence and its part the work part; the null tag or the
// root part occurrence makes the displayed part the work part again. Each raises the host's
// bad-object error for a tag of another kind (and for a part no component shows), changing
// nothing.
void CONTEXT_set_work_part(tag_t part);
void CONTEXT_set_work_occ(tag_t partOccurrence);
// The displayed part: the top of the assembly tree.
tag_t ASSY_ask_display_part(void);
// The root part occurrence of the displayed part.
tag_t ASSY_ask_root_part_occ(void);

// Convert between geometry contexts 3 and 4; identity when both are the same or the work
// occurrence carries no transform. Any other context number leaves the value unchanged. In and
// out may be the same object.
void CONTEXT_adjust_point(int fromContext, int toContext, const Velt::Math::Point3* in,
                          Velt::Math::Point3* out);
void CONTEXT_adjust_direction(int fromContext, int toContext, const Velt::Math::Vector3* in,
                              Velt::Math::Vector3* out);
// An orientation matrix (rows are axes, see Math::Matrix3) converted between the contexts.
void CONTEXT_adjust_matrix(int fromContext, int toContext, const Velt::Math::Matrix3* in,
                           Velt::Math::Matrix3* out);

// Occurrences. Each answers false or the null tag for the null tag or a tag of another kind.
bool OCC_is_occurrence(tag_t object);
// The prototype of an occurrence: the object in the component's part (for a part occurrence,
// the part).
tag_t OCC_ask_prototype_of_occ(tag_t occurrence);
// The part occurrence an occurrence belongs to; a part occurrence answers itself.
tag_t OCC_ask_part_occurrence(tag_t occurrence);
// Whether the object is an occurrence of an object (a port, a segment, a face... seen in a
// component), not a part occurrence.
bool OCC_is_entity_occurrence(tag_t object);
// Whether the object is a part occurrence (the root part occurrence included).
bool OCC_is_part_occurrence(tag_t object);
// Whether the part a part occurrence shows is loaded; false for a tag that is no part occurrence.
bool OCC_is_part_of_part_occ_loaded(tag_t partOccurrence);
// The host class of parts (OM::IsSubClass tells a part's class by it).
int RM_partClassId(void);
// The part a part occurrence shows (the displayed part for the root part occurrence); the null
// tag for a tag that is no part occurrence (an object occurrence included).
tag_t OCC_ask_part_of_part_occ(tag_t partOccurrence);
// The parent part occurrence of a part occurrence: the root part occurrence for a top-level
// component, null for the root itself.
tag_t OCC_ask_parent_part_occ(tag_t partOccurrence);
// The part occurrence of an instance; raises the host's bad-object error for another tag.
tag_t OCC_ask_part_occ_of_instance(tag_t instance);
// The same, tolerant: the null tag for another tag.
tag_t OCC_ask_part_occ_of_instance_tol(tag_t instance);
tag_t OCC_ask_instance_of_part_occ(tag_t partOccurrence);
// The name of the part an instance shows and the instance's name (either output may be null):
// the name its component was given (OM::UserObjectName), else the part's. Answers 0, or
// Geom::BadObjectCode for a tag of no instance (outputs unchanged).
int ASSY_ask_component_data(tag_t instance, Velt::UString* partName, Velt::UString* instanceName);
// The placement of a part occurrence in the displayed part. Answers 0, or Geom::BadObjectCode for
// a tag that is no part occurrence (transform unchanged).
int OCC_ask_transform_of_part_occ(tag_t partOccurrence, Velt::Math::Transform* transform);
// A placement as its origin and its orientation matrix (rows are the placed frame's axes).
void OCC_convert_to_point_and_matrix(const Velt::Math::Transform* transform, Velt::Math::Point3* origin,
                                     Velt::Math::Matrix3* matrix);
// Every part occurrence of the instance, in tag order, as an SM_alloc array the caller frees
// (null when none); non-zero for a null output.
int OCC_ask_part_occs_of_instance(tag_t instance, int* count, tag_t** partOccurrences);
// Blanks or shows the component alone (not the components below it); the second flag is the
// host's. Nothing for a tag that is no component.
void OCC_blank_single_component(tag_t partOccurrence, bool blank, bool flag);
// The occurrences of the object in the displayed part (those in the components that show the
// object's part), in tag order, as an SM_alloc array the caller frees (null when none, as for an
// object of the displayed part itself); non-zero for a null output.
int OCC_ask_occs_of_entity_in_dp(tag_t object, int* count, tag_t** occurrences);
// Whether the user edits a component in the context of the displayed assembly (the work part is
// not the displayed part).
bool CONTEXT_ask_in_context(void);
// The object's occurrence under the work occurrence: the object itself while there is no work
// occurrence or when it has no such occurrence.
tag_t ASSY_get_occ_in_work_occ(tag_t object);

// The part that holds an object (for an occurrence, the part of the assembly it lives in); the
// null tag for the null tag or an object of no part.
tag_t PART_ask_part_of_object(tag_t object);
// The part that holds a part's routing model: the stand-in keeps it in the part itself. The null
// tag for a tag of no part.
tag_t PART_ask_rm_part_of_part(tag_t part);
// Whether the component is individually positioned. The two outputs (either may be null) get
// 0; the host fills them for its own use.
bool CONFG_is_position_varied(tag_t partOccurrence, int* reserved1, int* reserved2);

// Deletion logged now, carried out by the next update (UPDATE_do_update) or at once without an
// update (UPDATE_do_delete_no_update). Logging the null tag or an unknown tag does nothing.
void UPDATE_log_entity_to_delete(tag_t object);
// The same for an object that is no model entity (variant data and other host objects).
void UPDATE_log_object_to_delete(tag_t object);
bool UPDATE_is_entity_logged_to_delete(tag_t object);
int UPDATE_do_delete_no_update(void);
}

// Whether the object is only a stub: an object of a part that is not loaded (or such a part).
// False for null.
bool OM_is_stub(const Velt::OM::Object* object);
// Whether the object is an occurrence; false for null.
bool OCC_is_occurrence_p(const Velt::OM::Object* object);
