// The host's general motion block and its clash block.
//
// The motion block ("Velt::UIModl::UICompModlMotion") lets the user give a motion in one of its
// options (Modl::MotionType) through the child blocks that serve the option, and edits the
// motion object (Modl::ModlMotion) of the builder it works on (Modl::IMotionHolder), or one of its
// own. A change of the motion is answered 1 by its update, and the framework then reports the
// block as changed to its owner (event 2). The dynamic option shows the orientation manipulator
// at the moved frame; dragging it moves the frame (or, with "move handle only" on, the base
// frame itself).
//
// The clash block ("Velt::UI_COMPOS_clash") shows the clash settings of a positioning network.
#pragma once

#include "geom/ModlMotion.hpp"
#include "ui/blocks/DirectionBlock.hpp"
#include "ui/blocks/ManipBlocks.hpp"
#include "ui/blocks/PlaneBlock.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"
#include "ui/blocks/VectorBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <map>
#include <vector>

namespace Velt::UI::Comp {

// Whether a block's selections may take objects of other parts than the work part.
class ISelectionInterpartOptions {
public:
    virtual ~ISelectionInterpartOptions() = default;
    virtual void SetInterpartSelection(bool allowed) { m_interpart = allowed; }
    virtual bool AskInterpartSelection() const { return m_interpart; }

private:
    bool m_interpart = false;
};

} // namespace Velt::UI::Comp

namespace Velt::UIModl {

class UICompModlMotion : public UICOMP, public UI::Comp::ISelectionInterpartOptions {
public:
    UICompModlMotion(int i, void* data);
    ~UICompModlMotion() override;

    // Takes the motion of the builder it is given (a Modl::IMotionHolder), else makes its own.
    void init(void* initObject) override;
    // The option texts, the option the motion has and the blocks that serve it shown.
    void set_default_configuration() override;
    // A change of the option shows the blocks serving the new one; a typed value or a drag of
    // the manipulator changes the motion (answer 1). Other changes answer 0.
    OM::UpdateResult update() override;
    void cascade_destroy() override;
    // (The default focus is the framework's, whatever the option: a block that focuses the block
    // serving its option says so itself.)

    // Shows the option's blocks. The manipulator is not put on the motion's frame here: a block
    // that shows the dynamic option on the motion places it itself.
    virtual void UpdateComps(int option);

    // The motion object the block edits, its type the option the block shows (once configured).
    Modl::ModlMotion* ask_component() const;
    // An option by its text ("Delta XYZ", "None"); unknown texts are ignored.
    void set_option_visibility(const char* option, bool visible);
    bool ask_option_visibility(const char* option) const;
    // Shows the blocks serving the option and hides those serving the others.
    void SetChildVisibility(int option);
    void SetPlaneVisibility(bool visible);

    // The blocks of the motion that take a selection scope, and the scope each was given (0
    // before).
    std::vector<UICOMP*> AskScopedChildren() const;
    void SetSelectionScope(UICOMP* child, int scope);
    int AskSelectionScope(const UICOMP* child) const;

    UICOMP_enum* GetMotionOption() const { return m_motionOption; }
    UICOMP_double* GetDeltaX() const { return m_deltaX; }
    UICOMP_double* GetDeltaY() const { return m_deltaY; }
    UICOMP_double* GetDeltaZ() const { return m_deltaZ; }
    UICOMP_vector* GetDistanceVector() const { return m_distanceVector; }
    UICOMP_double* GetDistance() const { return m_distance; }
    UICOMP_vector* GetAngularAxis() const { return m_angularAxis; }
    UICOMP_point* GetAngularPivot() const { return m_angularPivot; }
    UICOMP_double* GetAngle() const { return m_angle; }
    UICOMP_point* GetDistanceBetweenPointsOriginPoint() const { return m_distanceBetweenPointsOriginPoint; }
    UICOMP_point* GetDistanceBetweenPointsMeasurePoint() const { return m_distanceBetweenPointsMeasurePoint; }
    UICOMP_vector* GetRadialAxis() const { return m_radialAxis; }
    UICOMP_point* GetRadialPoint() const { return m_radialPoint; }
    UICOMP_point* GetFromPoint() const { return m_fromPoint; }
    UICOMP_point* GetToPoint() const { return m_toPoint; }
    UICOMP_vector* GetRotateVector() const { return m_rotateVector; }
    UICOMP_point* GetRotateStartPoint() const { return m_rotateStartPoint; }
    UICOMP_point* GetRotateEndPoint() const { return m_rotateEndPoint; }
    UICOMP_vector* GetAlignVector() const { return m_alignVector; }
    UICOMP_smartcs* GetFromCsys() const { return m_fromCsys; }
    UICOMP_smartcs* GetToCsys() const { return m_toCsys; }
    UICOMP_manip* GetOrientation() const { return m_orientation; }
    UICOMP_toggle* GetMoveHandleOnly() const { return m_moveHandleOnly; }
    UICOMP_plane* GetPlane() const { return m_plane; }

    static inline int s_classId = 0;

    UICOMP_enum* m_motionOption;
    UICOMP_double* m_deltaX;
    UICOMP_double* m_deltaY;
    UICOMP_double* m_deltaZ;
    UICOMP_vector* m_distanceVector;
    UICOMP_double* m_distance;
    UICOMP_vector* m_angularAxis;
    UICOMP_point* m_angularPivot;
    UICOMP_double* m_angle;
    UICOMP_point* m_distanceBetweenPointsOriginPoint;
    UICOMP_point* m_distanceBetweenPointsMeasurePoint;
    UICOMP_vector* m_radialAxis;
    UICOMP_point* m_radialPoint;
    UICOMP_point* m_fromPoint;
    UICOMP_point* m_toPoint;
    UICOMP_vector* m_rotateVector;
    UICOMP_point* m_rotateStartPoint;
    UICOMP_point* m_rotateEndPoint;
    UICOMP_vector* m_alignVector;
    UICOMP_smartcs* m_fromCsys;
    UICOMP_smartcs* m_toCsys;
    UICOMP_manip* m_orientation;
    UICOMP_toggle* m_moveHandleOnly;
    UICOMP_plane* m_plane;

private:
    // The children serving each option, in the order they take the focus.
    std::vector<UICOMP*> ServingBlocks(int option) const;
    // The motion the typed values of the option give; false while they are incomplete.
    bool TypedMotion(int option, Math::Transform* motion) const;

    // Known by tag: a builder's motion may go before the block does.
    tag_t m_motionTag = NULL_TAG;
    bool m_ownsMotion = false;
    bool m_configured = false;
    std::map<const UICOMP*, int> m_scopes;
};

} // namespace Velt::UIModl

namespace Velt {

// The clash settings of a positioning network: whether and how clashes are checked while the
// user moves what the network positions ("None", "Highlight Clashes", "Stop Before Clash").
class UI_COMPOS_clash : public UICOMP_widget {
public:
    UI_COMPOS_clash(int i, void* data) : UICOMP_widget(i, data) {}
    OM::UpdateResult update() override;
    void set_default_configuration() override;

    tag_t AskNetwork() const { return m_network; }
    UICOMP_enum* GetCheckOption() const { return m_checkOption; }

    static inline int s_classId = 0;
    UICOMP_enum* m_checkOption;

private:
    friend struct UI_COMPOS_clashFactory;
    tag_t m_network = NULL_TAG;
};

struct UI_COMPOS_clashFactory {
    // A clash block for the positioning network (its children made); the caller holds it as a
    // child block.
    static UI_COMPOS_clash* Create(tag_t network);
};

} // namespace Velt
