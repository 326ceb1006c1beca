// "Transform Path": moves routing objects, or copies them one or more times, with the motion
// block (HackModlMotion) on the host's Routing::TransformPathBuilder. Moving is live: the first
// motion change begins the builder's drag (after asking before a fixed component moves) and each
// later one drags the objects, held back where clash checking stops them; copying previews the
// copy transform. A single path can take its extension segments along. Apply commits the builder
// and, with "Check for Duplicates", removes what the transform or the copies made coincide and
// merges duplicate control points when the application view asks for it. Place Part opens it for
// its "Routing Transform" placement with a tag set holding the placed occurrence, which the
// dialog copies and empties.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_HackModlMotion.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "routing/Duplicates.hpp"
#include "ui/blocks/Blocks.hpp"

#include <set>

class ROUTE_EASYTL_app;

namespace Velt::Routing {
class TransformPathBuilder;
class TransformPathBuilderInterface;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_TransformPathUI(A, V)                                                                \
    A(ChildBlock<RouteObjectCollector>, m_pathSelection, PathSelection, 0x80000000)                          \
    A(ChildBlock<HackModlMotion>, m_transform, Transform, 0x80000001)                                        \
    A(ChildBlock<UICOMP_group>, m_resultsGroup, ResultsGroup, 0x80000002)                                    \
    A(ChildBlock<UICOMP_enum>, m_moveOrCopyOption, MoveOrCopyOption, 0x80000003)                             \
    A(ChildBlock<UICOMP_integer>, m_numberOfCopies, NumberOfCopies, 0x80000004)                              \
    A(ChildBlock<UICOMP_toggle>, m_checkForDuplicates, CheckForDuplicates, 0x80000005)                       \
    A(ChildBlock<UICOMP_toggle>, m_acrossAssemblies, AcrossAssemblies, 0x80000006)                           \
    A(ChildBlock<UI_COMPOS_clash>, m_clashBlock, ClashBlock, 0x80000007)                                     \
    A(Opaque<std::set<tag_t>>, m_address, Address, 0x80000008)                                               \
    A(ChildBlock<UICOMP_group>, m_copyAttrGroup, CopyAttrGroup, 0x80000009)                                  \
    A(ChildBlock<UICOMP_enum>, m_copyAttr, CopyAttr, 0x8000000A)                                             \
    A(ChildBlock<UICOMP_group>, m_copiedAttrGroup, CopiedAttrGroup, 0x8000000B)                              \
    A(ChildBlock<UICOMP_tree_control>, m_copiedAttr, CopiedAttr, 0x8000000C)                                 \
    A(ChildBlock<UICOMP_group>, m_destinationAttrGroup, DestinationAttrGroup, 0x8000000D)                    \
    A(ChildBlock<UICOMP_tree_control>, m_destinationAttr, DestinationAttr, 0x8000000E)                       \
    A(ChildBlock<UICOMP_button>, m_addToCopiedList, AddToCopiedList, 0x8000000F)                             \
    A(ChildBlock<UICOMP_button>, m_delFromCopiedList, DelFromCopiedList, 0x80000010)                         \
    A(ChildBlock<UICOMP_button>, m_cycleAttributeList, CycleAttributeList, 0x80000011)                       \
    A(ChildBlock<UICOMP_group>, m_settingsGroup, SettingsGroup, 0x80000012)                                  \
    A(ChildBlock<UICOMP_toggle>, m_moveWithExtensionSegments, MoveWithExtensionSegments, 0x80000013)         \
    A(ChildBlock<UICOMP_toggle>, m_copyConnectedParts, CopyConnectedParts, 0x80000014)                       \
    A(Opaque<>, m_copiedTreeApp, CopiedTreeApp, 0x80000015)                                                  \
    A(Opaque<>, m_destinationTreeApp, DestinationTreeApp, 0x80000016)                                        \
    A(Opaque<>, m_reqCharx, ReqCharx, 0x80000017)                                                            \
    A(Opaque<>, m_optCharx, OptCharx, 0x80000018)                                                            \
    A(Tag, m_previousXform, PreviousXform, 0x80000019)                                                       \
    A(Logical, m_doneProcessing, DoneProcessing, 0x8000001A)

VOXA_CLASS_ID(TransformPathUI)
class TransformPathUI : public UICOMP {
    VOXA_UI_CLASS(TransformPathUI, UICOMP, "Velt::RoutingUI::TransformPathUI", 0x8000001B, KindUi,
                  VOXA_ATTRIBUTES_TransformPathUI)
public:
    // A non-empty tag set becomes the dialog's own copy (the objects to transform) and the
    // caller's set is emptied; an empty or null set changes nothing.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    bool okay() override;
    UICOMP* ask_default_focus() override;
    // Commits the builder, then searches and resolves duplicates; answers 0. A commit that fails
    // raises, with the preview and the extension toggle as they were.
    int on_apply() override;
    // With unapplied changes the user is asked: Yes discards them (1), No applies them (0).
    int on_cancel() override;
    void preview_body(int* count, tag_t** bodies) override;
    void deactivate() override;
    void reactivate() override;

    virtual bool HasFixedComponent();
    virtual void ResetTransformState();
    virtual void UpdateSensitivities();
    // The attached builder; null when there is none or it is of another class.
    virtual Routing::TransformPathBuilder* GetTransformPathBuilder();
    // The motion's current xform (the caller's), and its translation and rotation; the null tag,
    // zero and the identity while the motion is not defined or gives no xform.
    virtual tag_t GetCurrentTransform(Math::Vector3* translation, Math::Matrix3* rotation);
    virtual bool ConfirmDiscardChanges();
    virtual void SetDefaultOrientation();
    virtual void OnMotionChanged();
    // Offers "Move with Extension Segments" only for one path whose ends carry further segments
    // free to go along, and sets the builder's extension mode to match.
    virtual void UpdateExtensionSegmentOption();
    // The merged table of the destination attributes, shown in both trees and handed to the
    // builder as its characteristic list.
    virtual void FillAttributeLists();
    virtual void AddToCopiedList();
    virtual void DeleteFromCopiedList();
    virtual void RevertCurrentMove();
    virtual void MergeDuplicateControlPoints(tag_t deleteSet, int count, const ROUTE_tag_list_s* sets);
    // Whether a constrained port of the control point belongs to a component.
    bool HasComponentConstrainedPort(tag_t controlPoint);
    // The host's end-of-update failure handler while a cancel applies the changes.
    static void ShowUpdateFailureList();

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_destroy();

    static Routing::TransformPathBuilderInterface* BuilderJournal();
    // Selection callbacks of the two attribute trees: their button is sensitive while rows are
    // selected.
    static void OnDestinationListSelection(ROUTE_EASYTL_app* app, tag_t node, int event, void* dialog);
    static void OnCopiedListSelection(ROUTE_EASYTL_app* app, tag_t node, int event, void* dialog);
    // Both attribute trees number their rows from 1 again.
    static void ResetRowCounters();
    void ConfigureAttributeBlocks();
    void SetUpAttributeTrees();
    void ShowCopyAttributeGroups();
    void CycleAttributeList();
    void OnSelectionChanged();
    void OnMoveOrCopyChanged();
    void DefaultUpdate();
    bool IsCopy() const;
    // Ends the drag and drags the objects back by the inverse of the transform with clashes
    // ignored, under the marks "Move Path" and "Copy Path". The copy switch sets "Move Path" once
    // clashes are ignored; taking a move back before extension segments change sets it first.
    void MoveBack(const Math::Vector3& translation, const Math::Matrix3& rotation,
                  bool markWithClashesIgnored);
    void SetUndoMarkAndUpdate(const char* name);
    int ApplyWithFailureList();
};

} // namespace Velt::RoutingUI
