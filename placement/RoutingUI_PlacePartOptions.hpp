// "Part Options" of Place Part: the component name, reference set, layer option and layer of the
// component to be added, the settings applied with the placement (lock engagement, lock rotation,
// fix part, default overstock), the alternate placement, and for screw seats the "Measurement
// Holder Location": start and end picks, a length and an angle with their handles, and the
// geometry that puts the screw seat onto the stock, tee, elbow or blind flange it is placed on.
//
// The block has no builder of its own: its owner creates it from the owner's builder, makes every
// builder call and reads the block's values and event type after each update. The reference set
// chosen last comes back through the dialog memory ("REFSET").
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <vector>

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_PlacePartOptions(A, V)                                                               \
    A(Point, m_screwSeatStartPoint, ScrewSeatStart, 0x80000000)                                              \
    A(Point, m_screwSeatEndPoint, ScrewSeatEnd, 0x80000001)                                                  \
    A(Point, m_screwSeatIntersectionPoint, ScrewSeatIntersectionPoint, 0x80000002)                           \
    A(ChildBlock<UICOMP_group>, m_mainGroup, MainGroup, 0x80000003)                                          \
    A(ChildBlock<UICOMP_group>, m_settingsGroup, SettingsGroup, 0x80000004)                                  \
    A(ChildBlock<UICOMP_group>, m_screwSeatLocationGroup, ScrewSeatLocationGroup, 0x80000005)                \
    A(ChildBlock<UICOMP_selection>, m_screwSeatStartSelectPoint, ScrewSeatStartSelectPoint, 0x80000006)      \
    A(ChildBlock<UICOMP_selection>, m_screwSeatEndSelectPoint, ScrewSeatEndSelectPoint, 0x80000007)          \
    A(ChildBlock<UICOMP_linear_dim>, m_screwSeatLength, ScrewSeatLength, 0x80000008)                         \
    A(ChildBlock<UICOMP_angular_dim>, m_screwSeatAngle, ScrewSeatAngle, 0x80000009)                          \
    A(ChildBlock<UICOMP_string>, m_partName, UICompPartName, 0x8000000A)                                     \
    A(ChildBlock<UICOMP_string>, m_referenceSet, UICompReferenceSet, 0x8000000B)                             \
    A(ChildBlock<UICOMP_enum>, m_layerOptions, UICompmLayerOptions, 0x8000000C)                              \
    A(ChildBlock<UICOMP_integer>, m_layer, UICompLayer, 0x8000000D)                                          \
    A(ChildBlock<UICOMP_toggle>, m_defaultOStock, DefaultOStock, 0x8000000E)                                 \
    A(ChildBlock<UICOMP_toggle>, m_lockEngagement, LockEngagement, 0x8000000F)                               \
    A(ChildBlock<UICOMP_toggle>, m_lockRotation, LockRotation, 0x80000010)                                   \
    A(ChildBlock<UICOMP_enum>, m_alternatePlacement, AltSolutionsEnum, 0x80000011)                           \
    A(Text, m_previousRefSet, PrevRefSet, 0x80000012)                                                        \
    A(ChildBlock<UICOMP_toggle>, m_fixPart, FixPart, 0x80000013)                                             \
    A(Integer, m_eventType, EventType, 0x80000014)                                                           \
    A(Tag, m_loadedInstance, LoadedInstance, 0x80000015)                                                     \
    A(Tag, m_objectForScrewSeatPlacement, ObjectForScrewSeatPlacement, 0x80000016)                           \
    A(Logical, m_screwSeatSuccessfullyPlaced, ScrewSeatSuccessfullyPlaced, 0x80000017)

VOXA_CLASS_ID(PlacePartOptions)
class PlacePartOptions : public UICOMP {
    VOXA_UI_CLASS(PlacePartOptions, UICOMP, "Velt::RoutingUI::PlacePartOptions", 0x80000030, KindUi,
                  VOXA_ATTRIBUTES_PlacePartOptions)
public:
    // What the last update changed, for the owner to act on.
    enum EventType { ReferenceSetChanged = 0, LayerChanged = 1, AlternatePlacementChosen = 2, NoEvent = 3 };
    // Options of "Layer Options".
    enum LayerOption { WorkLayer = 0, OriginalLayer = 1, AsSpecifiedLayer = 2 };
    // Options of "Alternate Placement Options".
    enum AlternatePlacement {
        RoutingPlacement = 0,
        RoutingTransform = 1,
        AssemblyConstraints = 2,
        Absolute = 3,
        AlongCurve = 4
    };

    // --- Reference set, name, layer and settings -------------------------------------------
    // The names become the choices of "Reference Set"; it shows "Entire Part", or the first name
    // that equals the reference set chosen before without regard to letter case.
    virtual void SetAvailableRefSets(const std::vector<UString>& names);
    // Shows the name and remembers it as the reference set chosen before.
    virtual void SetCurrentRefSet(const UString& name);
    virtual void SetPartName(const UString& name);
    virtual UString GetPartName();
    virtual UString GetCurrentReferenceSet();
    virtual int GetLayerOption();
    virtual int GetLayer();
    // The toggle's value while the toggle is sensitive; false while it is not.
    virtual bool GetLockEngagementFlag();
    virtual bool GetLockRotationFlag();
    // Takes both values, then reports the layer field changed, so that the owner sees a layer
    // event.
    virtual void SetLayerData(int layerOption, int layer);
    virtual bool GetDefualtOStockFlag();
    virtual bool GetFixPartFlag();

    // --- Screw-seat geometry (all points absolute) ------------------------------------------
    // The distance from the start point to the end point.
    virtual double CalculateMaxScrewSeatLength();
    // From the start point towards the intersection point (blind flange) or the end point; a path
    // of no length gives the origin (0, 0, 0) and the direction (1, 0, 0).
    virtual void GetScrewSeatPathOrientation(Math::Point3* origin, Math::Vector3* direction);
    // Puts the angle handle at the end of the holder path (at the start, about the flange's axis,
    // for a blind flange); a blind flange without a port gets no handle.
    virtual void UpdateScrewRotationHandle();
    // A vector across the direction, pointing up the model's Z (or, for a direction along Z,
    // against the model's X).
    virtual void ComputeRotationVector(const Math::Vector3& direction, Math::Vector3* vector);
    // The point of the last pick of the start (end) pick becomes the start (end) point.
    virtual void SetScrewSeatStartPoint();
    virtual void SetScrewSeatEndPoint();
    // Finds where the screw seat meets its object and aligns the loaded part there. A failure to
    // meet the object (670059) is told as a warning; any other error goes on to the framework.
    // Either way the screw seat counts as not placed.
    virtual void UpdateScrewSeatLocation();
    // A blind flange needs no picks; otherwise each pick holds exactly one object. Hides the
    // handles when not.
    virtual bool ValidateScrewSeatSelection();
    // Puts the length handle along the holder path and the angle handle at its end.
    virtual void CreatingHandles();
    virtual bool IsScrewSeatToBePlacedOnTeeJoint();
    virtual bool IsScrewSeatToBePlacedOnBlindFlange();
    // The origin of the placement object's part occurrence.
    virtual void GetCenterForPart(Math::Point3* point);
    // The alignment of the flange's first port. A flange without ports gives the warning
    // "Blind Flange doesn't has valid port.", answers false and leaves the vector as it was; so
    // does a missing placement object (without the warning).
    virtual bool ComputeBlindFlangePortDirection(Math::Vector3* vector);
    // The centre of the flange's blind face; false, point unchanged, when the flange has no
    // port direction.
    virtual bool GetFaceCenterForBlindFlange(Math::Point3* point);

    // --- The framework's layout: the main group, one item --------------------------------
    virtual int ask_num_dialog_items();
    virtual void ask_dialog_items(UIFW_dialog_item_s* items);

    void set_default_configuration() override;
    OM::UpdateResult update() override;

private:
    void implement_init(void* initObject);
    // Serves the start and end picks: only objects of (or on) the object for screw-seat placement.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);

    // Steps of update for a loaded screw seat.
    void PickChanged(UICOMP_selection* pick, bool start);
    void LengthChanged();
    void AngleChanged();
    // The holder path's handles and the length field's limit and value after a new pick.
    void RestartAtMaxLength();
    // The part occurrence of the placement object when it is an occurrence; null otherwise.
    tag_t PlacementPartOccurrence() const;
    // Whether that part occurrence's "ISOGEN_COMPONENT_ID" is the text.
    bool PlacementComponentIdIs(const char* id) const;
    // The centre of the flange's blind face, given the flange's port direction.
    bool FaceCentreAlong(const Math::Vector3& portDirection, Math::Point3* point);
    // The current direction of the angle handle.
    Math::Vector3 AngleHandleDirection() const;
};

} // namespace Velt::RoutingUI
