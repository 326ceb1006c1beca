// "Place Part": puts one item of the part library into the work part. Started by class name with
// the host's placement request (a library drop, a placement by part name, a product template)
// as init object, it loads the part through the place-part builder, shows its name and
// characteristics, lets the user pick or confirm the location and step through the placement
// solutions there, adjust the component name, reference set and layer, switch to an alternate
// placement, fill in the attributes, and places the part at OK or Apply. The placed occurrences go
// back into the request. Screw seats get their own layout and placement on stock, blind flanges
// and tees.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_IPathCreationFilter.hpp"
#include "RoutingUI_OptionalRequiredCharx.hpp"
#include "RoutingUI_PlacePartOptions.hpp"
#include "RoutingUI_PlacementSolutions.hpp"
#include "RoutingUI_RoutePlacePartSelection.hpp"
#include "RoutingUI_Utilities.hpp"

#include "library/Characteristics.hpp"
#include "library/ReuseDragDrop.hpp"
#include "ui/blocks/Blocks.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::Routing {
class PlacePartBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_PlacePart(A, V)                                                                      \
    A(Opaque<Routing::ReuseDragDrop>, m_initialDragData, InitialDragData, 0x80000000)                        \
    V(ModelTagArray, m_pointsToDelete, Points, Point, 0x80000001)                                            \
    V(ChildBlockArray<UICOMP_string>, m_charxEnums, Charx, Charx, 0x80000002)                                \
    A(ChildBlock<RoutePlacePartSelection>, m_placementLocation, PlacementLocation, 0x80000003)               \
    A(ChildBlock<UICOMP_group>, m_placePartGroup, PlacePartGroup, 0x80000004)                                \
    A(ChildBlock<UICOMP_label>, m_partsLabel, PartsLabel, 0x80000005)                                        \
    A(ChildBlock<UICOMP_list_box>, m_allCharx, AllCharx, 0x80000006)                                         \
    A(ChildBlock<PlacePartOptions>, m_placePartOptions, PlacePartOptions, 0x80000007)                        \
    A(ChildBlock<OptionalRequiredCharx>, m_optionalReqCharx, OptionalReqCharx, 0x80000008)                   \
    A(ChildBlock<PlacementSolutions>, m_placementSolutions, PlacementSolutions, 0x80000009)                  \
    A(Logical, m_needPlacementLocation, NeedPlacementLocation, 0x8000000A)                                   \
    A(Logical, m_altPlacementUsed, AltPlacementUsed, 0x8000000B)

VOXA_CLASS_ID(PlacePart)
class PlacePart : public UICOMP, public IPathCreationFilter {
    VOXA_UI_CLASS(PlacePart, UICOMP, "Velt::RoutingUI::PlacePart", 0x8000000C, KindUi,
                  VOXA_ATTRIBUTES_PlacePart)
public:
    // The factory's completion: init without a request (which raises), then post_init.
    void InitCreate();

    // --- Own operations, in the class's slot order ------------------------------------------
    // The attached builder as the place-part builder; null when it is of another type.
    virtual Routing::PlacePartBuilder* GetPPBuilder();
    // Puts the builder's placement object into the location pick, linked into the work part when
    // it lies in another part; the linked copy becomes the builder's placement object.
    virtual void UpdatePlacementObj();
    // One line "name: value" per characteristic, in the map's order.
    virtual void UpdatePartCharxList(const Routing::CharxMap& charx);
    // Loads the placement solutions at the builder's placement object (a temporary point at the
    // placement point when there is none) and shows the lock toggles the solution allows.
    virtual void SetPlacementSolutionData();
    virtual void SetSelectionFilterForScrewSeat();
    // Loads the part the request defines (unloading the one loaded before) and offers it under
    // the request's component name when it has one; an error on the way is shown as a warning
    // and leaves the dialog with what was set before it.
    virtual void HandlePartLoad();
    virtual void SetScrewSeatPlacementData();
    virtual void PlaceScrewSeatOnStock(tag_t stock);
    // Whether an elbow may go at the object; where it would break the tangent continuity of the
    // path the user is told so and the location stays selected. It is a warning to the user: OK
    // and Apply stay available. A point whose position the host does not tell cannot be checked:
    // the user is told that, and the elbow may go.
    virtual bool ValidateElbowPlacement(tag_t object);
    virtual void UpdateScrewSeatPlacement(tag_t instance);
    virtual bool ValidateScrewSeatPlacementLocation();
    virtual bool PlaceScrewSeatOnBlindFlange(tag_t object);

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    // A builder query the host refuses on the way is told and ends the handling of the change.
    OM::UpdateResult update() override;
    // False while a required attribute is empty, the location is still to be picked, no part is
    // loaded, or a screw seat is not placed; also, after telling the user, when the builder
    // refuses to tell the loaded part.
    bool okay() override;
    int on_okay() override;
    // Places the part. A refused placement (or one that placed nothing) is told on the dialog,
    // answers non-zero and leaves the model and the request as they were.
    int on_apply() override;
    // Cancel: the drop location of an Apply is no longer in use.
    int on_cancel() override;
    void reactivate() override;
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);
    // Ends the dialog's own part outside the framework's close: as cascade_destroy.
    void destroy();

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_destroy();
    OM::UpdateResult HandleUpdate();

    Routing::ReuseDragDrop* Request() const { return m_initialDragData; }
    bool IsReplacement() const;
    bool IsProductTemplate() const;
    bool IsElbow() const;
    // The loaded part and instance as the builder tells them.
    void LoadedPart(tag_t* part, tag_t* instance);
    void AskPlacementObject(tag_t* object, Math::Point3* point);
    void AskItem(Routing::CharxMap* charx, UString* name);
    bool IsScrewSeatLoaded();
    void ShowAlongCurve(bool shown);
    void SetLockVisibility();
    void PlaceAlternately();
    void SetAlternatePlacement(int option);
    // The screw-seat length field: its maximum and value the whole holder path.
    void SetLengthToMaximum();

    ChildrenInHand m_childrenInHand;
    // Set while an error an alternate placement raised passes through update to the framework.
    bool m_alternateRaised = false;
};

} // namespace Velt::RoutingUI
