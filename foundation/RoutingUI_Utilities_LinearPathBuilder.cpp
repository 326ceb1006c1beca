// The linear path builder of path creation.
#include "RoutingUI_Utilities_LinearPathBuilder.hpp"

#include "RoutingUI_Utilities.hpp"
#include "routing/LinearPathBuilder.hpp"

namespace Velt::RoutingUI {

// Gives the path creation blocks their builder and puts preview control points on it. A block's
// init object is cast to the builder, null if it is of another class, and the preview functions
// accept that null and do nothing. Additions go through the journal interface, whereas a move is
// called on the builder directly.
Routing::LinearPathBuilder* LinearPathBuilderOf(void* initObject) {
    // Blocks receive their owner's builder (a JAX_BUILDER) as init object.
    return dynamic_cast<Routing::LinearPathBuilder*>(static_cast<JAX_BUILDER*>(initObject));
}

LinearPathBuilderCalls* LinearPathBuilderJournal() {
#ifndef VOXA_REDUCED_BUILD
    return JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");
#else
    static LinearPathBuilderCalls calls;
    return &calls;
#endif
}

Routing::PathControlPoint* AddPreviewControlPoint(Routing::LinearPathBuilder* builder,
                                                  const Math::Point3& position) {
    if (!builder)
        return nullptr;
    tag_t made = NULL_TAG;
    LinearPathBuilderJournal()->AddPreviewControlPoint(builder, position, &made);
    // The host answers with a tag, which is resolved to the object here; the cast gives null when
    // the object is no path control point.
    return dynamic_cast<Routing::PathControlPoint*>(TAG_ask_pointer_of_tag(made));
}

void MoveOrAddPreviewControlPoint(Routing::LinearPathBuilder* builder, const Math::Point3& position) {
    // The add runs only when the move answers false, so repeated calls shift one preview point
    // instead of piling up new ones.
    if (builder && !builder->MovePreviewControlPoint(position))
        AddPreviewControlPoint(builder, position);
}

} // namespace Velt::RoutingUI
