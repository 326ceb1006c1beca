// The manipulator (an origin with three axis handles the user drags) and the smart point block
// (a coordinate system anchored on a point block).
#pragma once

#include "geom/Math.hpp"
#include "ui/blocks/PointBlock.hpp"

#include <memory>

namespace Velt {

// Manipulator move types and handles as the framework reports a drag.
inline constexpr int UICOMP_MANIP_MOVE_RELEASE = 0;  // a drag ended
inline constexpr int UICOMP_MANIP_MOVE_DRAG = 1;     // a drag is under way
inline constexpr int UICOMP_MANIP_MOVE_TYPED = 3;    // an origin typed in
inline constexpr int UICOMP_MANIP_MOVE_SNAPPED = 4;  // dragged onto a snap point
inline constexpr int UICOMP_MANIP_HANDLE_ORIGIN = 0; // handles 1, 2 and 3 are the X, Y and Z axes

// The framework moves the origin as the user drags it and reports each move to the owner
// (event 2), with the move type and the handle dragged; the owner then reads them.
class UICOMP_manip : public UICOMP_widget {
public:
    UICOMP_manip(int i, void* data) : UICOMP_widget(i, data) { EnableGraphics(); }

    const Math::Point3& ask_origin() const { return m_origin; }
    // Setting an origin makes it specified again.
    void set_origin(const Math::Point3& origin) {
        m_origin = origin;
        m_originUnspecified = false;
    }
    // The host's other names of ask_origin and ask_matrix.
    const Math::Point3& get_origin() const { return m_origin; }
    const Math::Matrix3& get_matrix() const { return m_matrix; }
    // The manipulator shows no origin until one is set; its origin reads as before.
    void SetOriginUnspecified() { m_originUnspecified = true; }
    bool IsOriginUnspecified() const { return m_originUnspecified; }
    const Math::Matrix3& ask_matrix() const { return m_matrix; }
    void set_matrix(const Math::Matrix3& matrix) { m_matrix = matrix; }
    int get_move_type() const { return m_moveType; }
    int get_current_handle() const { return m_handle; }
    void set_initial_distance_value(double value) { m_initialDistance = value; }
    double get_initial_distance_value() const { return m_initialDistance; }
    void SetHasOriginGwif(bool has) { m_originGwif = has; }
    bool GetHasOriginGwif() const { return m_originGwif; }

    static inline int s_classId = 0;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::BlockAccess;
    Math::Point3 m_origin;
    Math::Matrix3 m_matrix;
    int m_moveType = -1;
    int m_handle = -1;
    double m_initialDistance = 0.0;
    bool m_originGwif = true;
    bool m_originUnspecified = false;
};

// A coordinate system placed on the point of its anchor (a point block, attribute "anchor");
// a change of the anchor is reported as a change of the smart point block.
class UICOMP_smartcs : public UICOMP_widget {
public:
    UICOMP_smartcs(int i, void* data) : UICOMP_widget(i, data) {}
    // Makes the anchor (if the tree has not made it yet).
    void init(void* initObject) override;
    OM::UpdateResult update() override;
    UICOMP_point* GetAnchor() const { return m_anchor; }
    // The anchor's point, or the origin set here while the anchor holds none.
    Math::Point3 ask_origin() const;
    void set_origin(const Math::Point3& origin) { m_origin = origin; }
    const Math::Matrix3& ask_matrix() const { return m_matrix; }
    void set_matrix(const Math::Matrix3& matrix) { m_matrix = matrix; }
    void SetInternalGwifHandling(bool on) { m_internalGwif = on; }
    bool GetInternalGwifHandling() const { return m_internalGwif; }
    void SetHandleOptionMask(unsigned mask) { m_handleMask = mask; }
    unsigned GetHandleOptionMask() const { return m_handleMask; }
    void SetShowHandles(bool show) { m_showHandles = show; }
    bool GetShowHandles() const { return m_showHandles; }
    // Whether the block's handles are shown (first) and live in the graphics window (second).
    void SetHandleVisibility(bool shown, bool live) {
        m_handleVisible[0] = shown;
        m_handleVisible[1] = live;
    }
    bool GetHandleVisibility(int which) const {
        return which == 0 || which == 1 ? m_handleVisible[which] : false;
    }
    // The change code of the block's latest change: the event with which its anchor reported it
    // (1 a drag, 2 a pick or typed point, 3 and 4 the host's further point changes); 0 before.
    int AskChangeCode() const { return m_changeCode; }

    static inline OM::AttributeId anchorAttId{};
    static inline int s_classId = 0;
    UICOMP_point* m_anchor;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    Math::Point3 m_origin;
    Math::Matrix3 m_matrix;
    bool m_internalGwif = false;
    unsigned m_handleMask = 0;
    bool m_showHandles = false;
    bool m_handleVisible[2] = {true, true};
    int m_changeCode = 0;
};

} // namespace Velt
