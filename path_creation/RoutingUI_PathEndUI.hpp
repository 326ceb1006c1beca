// "Start" of Heal Path: the one object a healing path starts on (a segment, a port, a line, arc
// or spline, an edge of a solid body), with "Extension", the straight leg the path keeps at that
// end before it turns, and the read-only "Minimum Extension Length" a picked port demands.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#ifndef VOXA_REDUCED_BUILD
#include "RoutingUI_IPathCreationFilter.hpp"
#endif
#include "geom/Math.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <vector>

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_PathEndUI(A, V)                                                                      \
    A(ChildBlock<UICOMP_selection>, m_selection, Selection, 0x80000006)                                      \
    A(ChildBlock<UICOMP_linear_dim>, m_extension, Extension, 0x80000007)                                     \
    VOXA_FULL_ONLY(A(ChildBlock<UICOMP_linear_dim>, m_minExtension, MinExtension, 0x80000008))               \
    A(Integer, m_curveType, CurveSettingsType, VOXA_TAG(0x80000009, 0x80000008))                             \
    VOXA_FULL_ONLY(A(Integer, m_extensionSource, ExtensionSource, 0x8000000A))                               \
    A(Logical, m_reverse, ExtensionReversed, VOXA_TAG(0x8000000B, 0x80000009))

VOXA_CLASS_ID(PathEndUI)
class PathEndUI : public UICOMP VOXA_FULL_ONLY(, public IPathCreationFilter) {
    VOXA_UI_CLASS(PathEndUI, UICOMP, "Velt::RoutingUI::PathEndUI", VOXA_TAG(0x80000016, 0x80000014), KindUi,
                  VOXA_ATTRIBUTES_PathEndUI)
public:
#ifdef VOXA_REDUCED_BUILD
    // What the factory runs on a new block: init with no init object, then post_init.
    void InitCreate();
#endif
#ifndef VOXA_REDUCED_BUILD
    // m_extensionSource: the Extension value follows the picked port, or the user typed it.
    static constexpr int kFollowPort = 0;
    static constexpr int kTyped = 1;
#endif

    virtual bool HasSelectionBeenMade();
    virtual void EnableSelection(SEL_filter_s* filter);
    virtual void DisableSelection(SEL_filter_s* filter);
    // Where a healing path leaves the object and the direction pointing out of it, in the work
    // part: the nearer end of a curve (nearer the last pick), the centre and normal of a full
    // circle or a circular edge, a port's engaged position and alignment. Any other object gives
    // the origin and the X direction.
    virtual void GetOriginAndTangent(tag_t object, Math::Point3* origin, Math::Vector3* tangent);
    virtual int NumberSelected();
    // The Extension value to show: with a port picked and the value not typed, the port's
    // extension length (its back extension while flipped). A negative value is refused with an
    // error (0); one below the minimum is kept with a warning.
    virtual double ComputeDisplayedExtension();
#ifdef VOXA_REDUCED_BUILD
    // Whether the block takes the object: occurrences are mapped to their prototype, which must lie
    // in the work part, and the object must be one a healing path can start on.
    virtual bool AcceptsPick(tag_t candidate);
#else
    // Shows the picked port's extension length (back extension while flipped), else 0.
    virtual void UpdateMinimumExtension();
#endif

    bool IsExtensionReversed() const { return GetExtensionReversed(); }
    OM::UpdateResult update() override;
    void dialog_post_constructor() override;

protected:
    // The length a port asks for: its extension length, or its back extension while flipped; 0
    // when the host cannot tell.
    double PortLength(tag_t port);
    // The first picked object when it is a port, else the null tag.
    tag_t FirstPickedPort();
    // The objects picked now, in pick order.
    std::vector<tag_t> Picked();
#ifndef VOXA_REDUCED_BUILD
    // Sets the read-only minimum, sensitive only for the write.
    void WriteMinimumExtension(double value);
#endif
    // The Extension field gives up the keyboard focus before the block reacts to a pick.
    void ReleaseExtensionFocus();
    // The Extension dimension sits at the object's end, pointing out of it.
    void MoveExtensionTo(tag_t object);
    // The end of the curve or segment nearer the cursor of the latest pick: 1 the start, 2 the end.
    int PickedEnd(tag_t curve);

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* client, tag_t candidate, bool* accept);
};

#ifdef VOXA_REDUCED_BUILD
struct PathEndUIFactory {
    // A start or end block with its Extension field and selection built.
    static PathEndUI* Create();
};
#endif

} // namespace Velt::RoutingUI
