// A point the user drags in the graphics window: the Overstock dialog's two handles at the ends
// of a "Point and Length" piece. The block holds a host point handle and the observer of its
// three coordinates; a drag reaches the block's owner as a change of the block, and the owner
// reads where the handle was dropped (AskPosition) and puts it where it belongs (SetPosition).
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_RoutingPointHandle(A, V)                                                             \
    A(ChildBlock<UIFW_point_handle>, m_pointHandle, PointHandle, 0x8000002A)                                 \
    A(ChildBlock<UIFW_n_values_observer>, m_pointHandleObserver, PointHandleObserver, 0x8000002B)

VOXA_CLASS_ID(RoutingPointHandle)
class RoutingPointHandle : public UICOMP {
    VOXA_UI_CLASS(RoutingPointHandle, UICOMP, "Velt::RoutingUI::RoutingPointHandle", 0x8000002D, KindUi,
                  VOXA_ATTRIBUTES_RoutingPointHandle)
public:
    // Moves the handle and redraws it.
    virtual void SetPosition(const Math::Point3& position);
    // Where the handle is now (the origin for a block that has no handle yet).
    virtual void AskPosition(Math::Point3* position);
    virtual void SetVisible(bool visible);

    // The framework's identifier of the handle, as the owner compares it with a dimension's
    // handle; 0 while the block has none.
    int AskHandleIdentifier() const;

    // A drag is the owner's to judge: the block itself has nothing to update.
    OM::UpdateResult update() override;
    // The top-level items of the layout: the block itself, which lays out nothing but its handle.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    // Makes the handle at the origin with its coordinate observer; shown exactly when the block
    // is given an init object (its owner's builder).
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
