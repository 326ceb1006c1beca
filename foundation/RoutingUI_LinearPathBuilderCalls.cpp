// The reduced library's calls on a linear path builder, through the host's direct functions (the
// library calls the journalled interface itself and compiles nothing here).
#include "RoutingUI_LinearPathBuilderCalls.hpp"

#ifdef VOXA_REDUCED_BUILD

#include "om/OM.hpp"
#include "routing/LinearPathBuilder.hpp"

namespace Velt::RoutingUI {

namespace {
// Every call below sends the builder through this, so a null builder or settings pointer reaches
// the host as NULL_TAG instead of being dereferenced here.
tag_t TagOf(const OM::Object* object) { return object ? object->Tag() : NULL_TAG; }

// The object of the class the host answered by tag; null for the null tag or another object.
template <class Object> Object* AnsweredObject(tag_t answered) {
    // The cast is a checked one because a tag says nothing of its object's class: a tag of some
    // other class gives null rather than a pointer of the wrong type.
    return answered == NULL_TAG ? nullptr : dynamic_cast<Object*>(TAG_ask_pointer_of_tag(answered));
}

// The out argument of an ask: null until the host answers, then the object it answered.
template <class Object, class Ask> int AskObject(Object** out, Ask ask) {
    // Cleared before the call, so a failed ask cannot leave the caller with the pointer it had
    // before. A caller may pass null for out; the ask is then still made and its status returned.
    if (out)
        *out = nullptr;
    tag_t answered = NULL_TAG;
    // The ask writes a tag, not a pointer, so it goes into a local first. If the host leaves it
    // untouched, it stays NULL_TAG and out ends as null.
    const int status = ask(&answered);
    if (out)
        *out = AnsweredObject<Object>(answered);
    // An answer of another class gives a null out without changing the status, so a caller has to
    // look at both.
    return status;
}
} // namespace

int LinearPathBuilderCalls::SetElbowSnapSettings(Routing::LinearPathBuilder* builder,
                                                 Routing::ElbowSnapSettings* settings) {
    return JA_ROUTE_LPB_set_elbow_snap_settings(TagOf(builder), TagOf(settings));
}

int LinearPathBuilderCalls::AskPathStockBuilder(Routing::LinearPathBuilder* builder,
                                                JAX_BUILDER** stockBuilder) {
    // The lambda captures by reference, which holds because AskObject calls it before returning.
    // The template's Object is deduced from the out argument, here JAX_BUILDER, and that is the
    // class the answered tag is cast to.
    return AskObject(stockBuilder, [&](tag_t* answered) {
        return JA_ROUTE_LPB_ask_path_stock_builder(TagOf(builder), answered);
    });
}

int LinearPathBuilderCalls::SetPathStockBuilder(Routing::LinearPathBuilder* builder,
                                                JAX_BUILDER* stockBuilder) {
    return JA_ROUTE_LPB_set_path_stock_builder(TagOf(builder), TagOf(stockBuilder));
}

int LinearPathBuilderCalls::AskLinearPathSettings(Routing::LinearPathBuilder* builder,
                                                  Routing::LinearPathSettings** settings) {
    return AskObject(settings, [&](tag_t* answered) {
        return JA_ROUTE_LPB_ask_linear_path_settings(TagOf(builder), answered);
    });
}

int LinearPathBuilderCalls::SetLinearPathSettings(Routing::LinearPathBuilder* builder,
                                                  Routing::LinearPathSettings* settings) {
    return JA_ROUTE_LPB_set_linear_path_settings(TagOf(builder), TagOf(settings));
}

int LinearPathBuilderCalls::AddPreviewControlPoint(Routing::LinearPathBuilder* builder,
                                                   const Math::Point3& position, tag_t* controlPoint) {
    // The direct function takes the position as consecutive doubles in x, y, z order, so the point
    // is copied into an array that lives until the call returns.
    const double at[3] = {position.x, position.y, position.z};
    // controlPoint goes straight to the host: a tag needs no conversion, so nothing here resets it
    // before the call as AskObject does for pointers.
    return JA_ROUTE_LPB_add_preview_control_point(TagOf(builder), at, controlPoint);
}

int LinearPathBuilderCalls::SetControlPointDefiningPoint(Routing::LinearPathBuilder* builder,
                                                         tag_t controlPoint, tag_t point) {
    return JA_ROUTE_LPB_set_control_point_defining_point(TagOf(builder), controlPoint, point);
}

int LinearPathBuilderCalls::SetControlPointDefiningObject(Routing::LinearPathBuilder* builder,
                                                          tag_t controlPoint, const Math::Point3& position,
                                                          tag_t object) {
    const double at[3] = {position.x, position.y, position.z};
    return JA_ROUTE_LPB_set_control_point_defining_object(TagOf(builder), controlPoint, at, object);
}

int LinearPathBuilderCalls::RemoveLastNonPreviewControlPoint(Routing::LinearPathBuilder* builder) {
    return JA_ROUTE_LPB_remove_last_non_preview_control_point(TagOf(builder));
}

int LinearPathBuilderCalls::SettingChanged(Routing::LinearPathBuilder* builder) {
    return JA_ROUTE_LPB_setting_changed(TagOf(builder));
}

int LinearPathBuilderCalls::AskStartControlPoint(Routing::LinearPathBuilder* builder, tag_t* controlPoint) {
    return JA_ROUTE_LPB_ask_start_control_point(TagOf(builder), controlPoint);
}

int LinearPathBuilderCalls::SetAddNewControlPoint(Routing::LinearPathBuilder* builder, bool addNew) {
    return JA_ROUTE_LPB_set_add_new_control_point(TagOf(builder), addNew);
}

int LinearPathBuilderCalls::SetEccentricBranchMode(Routing::LinearPathBuilder* builder, bool eccentric) {
    return JA_ROUTE_LPB_set_eccentric_branch_mode(TagOf(builder), eccentric);
}

int LinearPathBuilderCalls::AskEccentricParentSegment(Routing::LinearPathBuilder* builder, tag_t* segment) {
    // Like the start control point, the segment is answered as a tag that the host writes
    // directly.
    return JA_ROUTE_LPB_ask_eccentric_parent_segment(TagOf(builder), segment);
}

int LinearPathBuilderCalls::SetEccentricParentSegment(Routing::LinearPathBuilder* builder, tag_t segment) {
    return JA_ROUTE_LPB_set_eccentric_parent_segment(TagOf(builder), segment);
}

} // namespace Velt::RoutingUI

#endif
