/*
 * Gives a pair row its selection block and ties it to the pair builder passed as init object;
 * destroying the row ends the block before the row lets go of it.
 */
#include "RoutingUI_SegmentPair.hpp"

#include "routing/AssignDiscontinuityBuilder.hpp"

namespace Velt::RoutingUI {

void SegmentPair::InitCreate() {
    SetPairSegment(UICOMP_selectionFactory::Create(false, nullptr, nullptr));
    post_init();
}

void SegmentPair::implement_init(void* initObject) {
    auto* builder = dynamic_cast<Routing::SegmentPairBuilder*>(static_cast<OM::Object*>(initObject));
    // The cast also yields null for a null object.
    if (!builder)
        return;
    SetBuilder(builder);
    create_tree(true);
}

Routing::SegmentPairBuilder* SegmentPair::GetSPBuilder() {
    return dynamic_cast<Routing::SegmentPairBuilder*>(GetBuilder());
}

void SegmentPair::implement_destroy() {
    if (!m_pairSegment)
        return;
    m_pairSegment->cascade_destroy();
    SetPairSegment(nullptr);
}

} // namespace Velt::RoutingUI
