/*
 * Applies changes to the path of a formboard segment and undoes them one at a time. The public
 * create and remove methods pack their arguments into a Change and give it to Apply, which passes
 * it to a journalled interface object; that object moves the segment's free control point and
 * records the change on the builder. The builder's m_changes and m_movedFrom grow and shrink
 * together, which lets undo pair the last change with the position to restore. A nonzero status
 * from the interface is raised as an error.
 */
#include "routing/FormboardModifyPathBuilder.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>

namespace Velt::Routing {

namespace {

// The string serves both as the operation name given to Invoke and as the text of the raised
// error, so altering one here alters both.
const char* OperationName(FormboardModifyPathBuilder::Operation operation) {
    switch (operation) {
    case FormboardModifyPathBuilder::Operation::Line:
        return "CreateLine";
    case FormboardModifyPathBuilder::Operation::Arc:
        return "CreateArc";
    case FormboardModifyPathBuilder::Operation::Spline:
        return "CreateSpline";
    case FormboardModifyPathBuilder::Operation::RadialBend:
        return "CreateRadialBend";
    case FormboardModifyPathBuilder::Operation::RemoveRadialBend:
        return "RemoveRadialBend";
    }
    return "";
}

// Accepts either an owner or one of its pieces: a key of radialGeometry is its own owner, and
// anything else is looked up in radialOwner. NULL_TAG means the object has no part in radial
// geometry.
tag_t OwnerOf(tag_t object) {
    const auto& routing = host::routing();
    if (routing.radialGeometry.count(object))
        return object;
    const auto owner = routing.radialOwner.find(object);
    return owner == routing.radialOwner.end() ? NULL_TAG : owner->second;
}

// Looks in radialOwner alone, so a tag known only as a key of radialGeometry does not count,
// whatever its entity type.
bool IsRadialOfType(tag_t object, int type) {
    const auto owner = host::routing().radialOwner.find(object);
    int entityType = 0;
    return owner != host::routing().radialOwner.end() &&
           Geom::AskEntityType(object, &entityType, nullptr) == 0 && entityType == type;
}

} // namespace

// The journalled face of the builder's operations.
class FormboardModifyPathBuilderInterface : public JAM::JournalledInterface {
public:
    FormboardModifyPathBuilderInterface() : JAM::JournalledInterface("Routing.FormboardModifyPathBuilder") {}

    // The argument list starts with six values common to every operation, and some operations add
    // their own. An arc therefore passes eight, and a spline with three defining points passes 6 +
    // 1 + 3 = 10.
    int Apply(FormboardModifyPathBuilder* builder, const FormboardModifyPathBuilder::Change& change) {
        std::vector<JAM::Value> args{JAM::TagValue{builder->Tag()},
                                     JAM::TagValue{change.segment},
                                     static_cast<long long>(change.anchorEnd),
                                     change.result.endPoint,
                                     change.result.endDirection,
                                     change.result.planeNormal};
        if (change.operation == FormboardModifyPathBuilder::Operation::Arc) {
            args.push_back(change.result.arcCenter);
            args.push_back(change.result.bendRadius);
        }
        if (change.operation == FormboardModifyPathBuilder::Operation::RadialBend) {
            args.push_back(change.result.fillet.GetFirstTangentPoint());
            args.push_back(change.result.fillet.GetSecondTangentPoint());
        }
        if (change.operation == FormboardModifyPathBuilder::Operation::Spline) {
            args.push_back(change.result.splineStartTangent);
            for (const Math::Point3& p : change.definingPoints)
                args.push_back(p);
        }
        return Invoke(OperationName(change.operation), std::move(args), [&] {
            const auto& segments = host::routing().segments;
            const auto data = segments.find(change.segment);
            // The refusals come before anything is moved or recorded, so a refused change leaves
            // the control point and both lists as they were. This one also guards the index 1 -
            // anchorEnd below.
            if (change.anchorEnd != 0 && change.anchorEnd != 1)
                return Geom::BadObjectCode;
            if (data == segments.end()) {
                // A piece of radial geometry: the host redraws the owning segment's radial layout
                // itself; the change is kept against the segment.
                const bool radial =
                    change.operation == FormboardModifyPathBuilder::Operation::RadialBend ||
                    change.operation == FormboardModifyPathBuilder::Operation::RemoveRadialBend;
                // Without a segment record only the two radial operations are accepted, and only
                // for an object that has an owner.
                if (!radial || OwnerOf(change.segment) == NULL_TAG)
                    return Geom::BadObjectCode;
                // No control point moves here, but a placeholder is still needed to keep
                // m_movedFrom as long as m_changes; undo recognises it by its NULL_TAG.
                builder->m_movedFrom.emplace_back(NULL_TAG, Math::Point3{});
                builder->m_changes.push_back(change);
                return 0;
            }
            // The end opposite the anchor is the one that moves: anchorEnd 0 picks ends[1], and
            // anchorEnd 1 picks ends[0].
            const tag_t freeEnd = data->second.ends[1 - change.anchorEnd];
            const auto* point = Geom::Find<ROUTE_control_point>(freeEnd);
            if (!point)
                return Geom::BadObjectCode;
            // The position has to be saved before the move, because undo has no other source for
            // it.
            builder->m_movedFrom.emplace_back(freeEnd, point->GetPosition());
            host::MoveControlPoint(freeEnd, change.result.endPoint);
            host::Touch();
            builder->m_changes.push_back(change);
            return 0;
        });
    }

    // Having nothing to undo counts as success: the status is 0, *reselect is false and no result
    // is recorded. The interface writes through reselect without a check, so it must not be null.
    int UndoLastChange(FormboardModifyPathBuilder* builder, bool* reselect) {
        return Invoke("UndoLastChange", {JAM::TagValue{builder->Tag()}}, [&] {
            *reselect = !builder->m_changes.empty();
            if (builder->m_changes.empty())
                return 0;
            // Copied by value, since pop_back destroys the element that a reference would point
            // to.
            const auto [freeEnd, was] = builder->m_movedFrom.back();
            builder->m_movedFrom.pop_back();
            builder->m_changes.pop_back();
            // A NULL_TAG entry belongs to a radial piece, for which dropping the record is the
            // whole undo.
            if (freeEnd != NULL_TAG) {
                host::MoveControlPoint(freeEnd, was);
                host::Touch();
            }
            Result(true);
            return 0;
        });
    }
};

namespace {
// Face() looks the interface up by this same string, so the two have to change together.
JAM::InterfaceRegistration formboardModifyPathBuilderInterface("Routing.FormboardModifyPathBuilder", [] {
    return new FormboardModifyPathBuilderInterface();
});

FormboardModifyPathBuilderInterface* Face() {
    return JAM::GetInterface<FormboardModifyPathBuilderInterface>("Routing.FormboardModifyPathBuilder");
}

void RaiseIfRefused(int status, const char* operation) {
    if (status)
        ERROR_raise("formboard_modify_path_builder", __LINE__, status, "%s failed", operation);
}
} // namespace

// The interface stores its own copy of the change in m_changes, so the record does not depend on
// this argument once the call returns.
void FormboardModifyPathBuilder::Apply(Change change) {
    const char* name = OperationName(change.operation);
    RaiseIfRefused(Face()->Apply(this, change), name);
}

void FormboardModifyPathBuilder::CreateLine(tag_t segment, int anchorEnd, FormboardPreviewResult result) {
    Apply({Operation::Line, segment, anchorEnd, std::move(result), {}});
}

void FormboardModifyPathBuilder::CreateArc(tag_t segment, int anchorEnd, FormboardPreviewResult result) {
    Apply({Operation::Arc, segment, anchorEnd, std::move(result), {}});
}

void FormboardModifyPathBuilder::CreateSpline(tag_t segment, int anchorEnd, FormboardPreviewResult result,
                                              const std::vector<Math::Point3>& definingPoints) {
    Apply({Operation::Spline, segment, anchorEnd, std::move(result), definingPoints});
}

void FormboardModifyPathBuilder::CreateRadialBend(tag_t segment, int anchorEnd,
                                                  FormboardPreviewResult result) {
    Apply({Operation::RadialBend, segment, anchorEnd, std::move(result), {}});
}

void FormboardModifyPathBuilder::RemoveRadialBend(tag_t segment, int anchorEnd,
                                                  FormboardPreviewResult result) {
    Apply({Operation::RemoveRadialBend, segment, anchorEnd, std::move(result), {}});
}

// Callers may pass null when they do not care about reselection; the local then takes the value
// that the interface writes.
void FormboardModifyPathBuilder::UndoLastChange(bool* reselect) {
    bool local = false;
    RaiseIfRefused(Face()->UndoLastChange(this, reselect ? reselect : &local), "UndoLastChange");
}

bool FormboardModifyPathBuilder::IsRadialSpline(tag_t object) {
    if (host::ScriptedEmpty("Routing::FormboardModifyPathBuilder::IsRadialSpline"))
        return false;
    return IsRadialOfType(object, EntityType::Spline);
}

bool FormboardModifyPathBuilder::IsRadialBendArc(tag_t object) {
    if (host::ScriptedEmpty("Routing::FormboardModifyPathBuilder::IsRadialBendArc"))
        return false;
    return IsRadialOfType(object, EntityType::Arc);
}

std::vector<tag_t> FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj(tag_t object) {
    if (host::ScriptedEmpty("Routing::FormboardModifyPathBuilder::GetRadialGeometryFromRadialObj"))
        return {};
    const tag_t owner = OwnerOf(object);
    if (owner == NULL_TAG)
        return {};
    // Every owner named in radialOwner must also be a key of radialGeometry, because at() throws
    // for a missing key. The caller receives a copy of the list.
    return host::routing().radialGeometry.at(owner);
}

// A null part gives a null builder, so the result needs a check before use.
FormboardModifyPathBuilder* FormboardModifyPathBuilderFactory::Create(Assy::Part* part) {
    if (host::ScriptedEmpty("Routing::FormboardModifyPathBuilderFactory::Create"))
        return nullptr;
    return part ? new FormboardModifyPathBuilder(part->Tag()) : nullptr;
}

} // namespace Velt::Routing
