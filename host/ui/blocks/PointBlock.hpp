// The point block and its point handle.
#pragma once

#include "geom/Math.hpp"
#include "ui/blocks/Widget.hpp"

#include <memory>
#include <vector>

namespace Velt {

class UIFW_n_values_observer;
class UIFW_free_interpreter;

// A handle shown in the graphics window at a position, which the user can drag. A drag is offered
// to the handle owner's value_changed (the three coordinates, through the handle's observer)
// and, when taken, moves the handle and is reported as a change of the owner.
class UIFW_point_handle : public OM::MethodicObject {
public:
    UIFW_point_handle(int i, void* data);
    ~UIFW_point_handle() override;
    UICOMP* ask_owner() const { return m_owner; }
    const Math::Point3& ask_position() const { return m_position; }
    void set_position(const Math::Point3& position) { m_position = position; }
    int ask_shape() const { return m_shape; }
    void set_visibility(bool visible) { m_visible = visible; }
    bool ask_visibility() const { return m_visible; }
    void set_style(int style) { m_style = style; }
    int ask_style() const { return m_style; }
    UIFW_double_observer* ask_observer() const { return m_observer.get(); }
    // The handle's identifier in the display (DISP_OBJ_update_object_geometry), never 0.
    int ask_display_id() const { return m_displayId; }
    // How the handle reads a drag: an interpreter the handle owns from then on (null: none).
    void set_interpreter(UIFW_free_interpreter* interpreter);
    UIFW_free_interpreter* ask_interpreter() const { return m_interpreter.get(); }
    // The observer that takes the handle's coordinates on every drag; the handle does not own it.
    void attach_observer(UIFW_n_values_observer* observer) { m_valuesObserver = observer; }
    UIFW_n_values_observer* ask_values_observer() const { return m_valuesObserver; }

private:
    friend struct UIFW_point_handleFactory;
    friend struct host::BlockAccess;
    UICOMP* m_owner = nullptr;
    Math::Point3 m_position;
    int m_shape = 0;
    int m_style = 0;
    bool m_visible = true;
    std::unique_ptr<UIFW_double_observer> m_observer;
    int m_displayId;
    std::unique_ptr<UIFW_free_interpreter> m_interpreter;
    UIFW_n_values_observer* m_valuesObserver = nullptr;
};

// Several named values observed together (a handle's three coordinates). An object-model object,
// so that a block can hold it in a sub-object attribute, which then owns it.
class UIFW_n_values_observer : public OM::MethodicObject {
public:
    UIFW_n_values_observer(int i, void* data);
    ~UIFW_n_values_observer() override;
    // Takes the observers; it deletes them.
    void set_observers(const std::vector<UIFW_double_observer*>& observers);
    int ask_count() const { return static_cast<int>(m_observers.size()); }
    // Null outside the list.
    UIFW_double_observer* ask_observer(int index) const;
    // Writes the first count values into the observers in order (extra values are ignored) and
    // remembers the event of the write.
    void set_values(const double* values, int count, int event);
    int ask_last_event() const { return m_lastEvent; }

private:
    std::vector<UIFW_double_observer*> m_observers;
    int m_lastEvent = 0;
};

struct UIFW_n_values_observerFactory {
    // An observer over the count observers, which it takes.
    static UIFW_n_values_observer* Create(UIFW_double_observer* const* observers, int count);
};

// Turns a handle's drag into the values of an observer: the dragged position's three coordinates.
class UIFW_free_interpreter {
public:
    explicit UIFW_free_interpreter(UIFW_n_values_observer* observer) : m_observer(observer) {}
    UIFW_n_values_observer* ask_observer() const { return m_observer; }
    // Writes the position into the observer (event 2, a user's drag).
    void interpret(const Math::Point3& position) const;

private:
    UIFW_n_values_observer* m_observer;
};

struct UIFW_free_interpreterFactory {
    // The caller hands it to a handle (set_interpreter), which owns it then.
    static UIFW_free_interpreter* Create(UIFW_n_values_observer* observer);
};

struct UIFW_point_handleFactory {
    // A handle of owner at position; the caller stores it (a point block: in its "handle"
    // attribute, which then owns it).
    static UIFW_point_handle* Create(UICOMP* owner, const Math::Point3& position);
    static UIFW_point_handle* Create_with_shape(UICOMP* owner, const Math::Point3& position, int shape);
};

// Something a point block hands a screen-position point to instead of taking it itself.
class UIFW_point_auxiliary {
public:
    virtual ~UIFW_point_auxiliary() = default;
    virtual void take_point(const Math::Point3& position, int first, int second) = 0;
};

// Point masks: which kinds of point the block accepts.
inline constexpr unsigned UICOMP_POINT_MASK_SCREEN_POSITION = 0x10;
inline constexpr unsigned UICOMP_POINT_MASK_ALL = 0xFFFFFFFFu;

// A point block: it holds one point object, made from the user's gestures or typed coordinates.
// Its own gesture handling (UICOMP_point::gesture) makes the point for a pick in space (code 0,
// when the point mask allows it), on an object (1: that point; a point on the curve or face
// nearest the cursor; a point at the position of a control point or port, defined by it) or on a
// snap point (31: the inferred position, or the snapped point itself); cursor motions (12, 29)
// only track the inference. When the gesture method is not
// overridden, it reports each new point to the owner (event 2).
class UICOMP_point : public UICOMP_widget {
public:
    UICOMP_point(int i, void* data) : UICOMP_widget(i, data) { EnableGraphics(); }

    virtual void gesture(int code);
    // The graphics interaction the block takes input through; null while it has none.
    UIFW_git* GetActiveGit();

    tag_t ask_point_tag() const { return m_point; }
    // The point's coordinates; false when the block holds none.
    bool ask_point(Math::Point3* position) const;
    // A new point object at the position becomes the block's point.
    void set_point(const Math::Point3& position);
    // The block's point becomes that object (null: none).
    void set_point_tag(tag_t point) { m_point = point; }

    unsigned ask_mask() const { return m_mask; }
    void set_mask(unsigned mask) { m_mask = mask; }
    // The snap toggles of the block's selection.
    unsigned ask_toggle_mask() const;
    void set_toggle_mask(unsigned mask);
    int ask_scope() const { return m_scope; }
    void set_scope(int scope) { m_scope = scope; }
    // Host settings of how the block shows and takes its point: its handle hidden, smart points
    // (points defined on what is picked) made or not, the kind of its graphics interface and how
    // its handle projects; each kept as given.
    void hide_handle(bool hidden) { m_handleHidden = hidden; }
    bool ask_handle_hidden() const { return m_handleHidden; }
    void EnableSmartPoint(bool enable) { m_smartPoint = enable; }
    bool ask_smart_point() const { return m_smartPoint; }
    void set_gwif_type(int type) { m_gwifType = type; }
    int ask_gwif_type() const { return m_gwifType; }
    void SetHandleProjectOption(int option) { m_handleProjectOption = option; }
    int ask_handle_project_option() const { return m_handleProjectOption; }
    void SetEnableFacetSelection(bool enable) { m_facetSelection = enable; }
    bool GetEnableFacetSelection() const { return m_facetSelection; }
    void SetInterpartSelection(int mode) { m_interpartMode = mode; }
    int GetInterpartSelection() const { return m_interpartMode; }
    void SetAssociativeInterpartSelection(bool on) { m_associativeInterpart = on; }
    bool GetAssociativeInterpartSelection() const { return m_associativeInterpart; }
    void SetGestureMethodOverride(bool on) { m_gestureOverride = on; }
    bool GetGestureMethodOverride() const { return m_gestureOverride; }
    void SetAllJournalingPausedDuringDrag(bool paused) { m_journalPausedDuringDrag = paused; }
    bool GetAllJournalingPausedDuringDrag() const { return m_journalPausedDuringDrag; }
    // The snap type and geometry of the latest snapped gesture (INFER_PT_NONE and null before).
    int GetInferSnapType() const { return m_inferType; }
    tag_t AskSelectedGeometry() const { return m_inferObject; }
    void set_auxiliary(UIFW_point_auxiliary* auxiliary) { m_auxiliary = auxiliary; }
    UIFW_point_auxiliary* ask_auxiliary() const { return m_auxiliary; }
    UIFW_point_handle* ask_handle() const { return m_handle; }
    // Whether the block shows graphics-window items of its own (its point handle among them): a
    // block made without them takes picks and typed points alike but shows no handle.
    bool ask_has_gwif() const { return m_hasGwif; }
    // The host's option of how the block reports its point (0 by default); kept as given.
    int ask_update_option() const { return m_updateOption; }
    void set_update_option(int option) { m_updateOption = option; }

    // Object-model attribute: the block's point handle, owned by the block.
    static inline OM::AttributeId handleAttId{};
    static inline int s_classId = 0;
    UIFW_point_handle* m_handle;

protected:
    const char* ComponentTypeIdentifier() const override;
    // The model point under the cursor on the view plane of the selection's view.
    Math::Point3 CursorPoint() const;
    // Takes a new point (or, for an existing point, that point) and reports it unless overridden.
    void TakePoint(tag_t point);

private:
    friend struct host::BlockAccess;
    tag_t m_point = NULL_TAG;
    unsigned m_mask = UICOMP_POINT_MASK_ALL;
    bool m_handleHidden = false;
    bool m_smartPoint = true;
    int m_gwifType = -1;
    int m_handleProjectOption = 0;
    int m_scope = 0;
    bool m_facetSelection = false;
    int m_interpartMode = 0;
    bool m_associativeInterpart = false;
    bool m_gestureOverride = false;
    bool m_journalPausedDuringDrag = true;
    int m_inferType = INFER_PT_NONE;
    tag_t m_inferObject = NULL_TAG;
    UIFW_point_auxiliary* m_auxiliary = nullptr;
    bool m_hasGwif = true;
    int m_updateOption = 0;
    friend struct UICOMP_pointFactory;
};

// Point blocks made outside a dialog's tree (a list's rows); the caller stores or hands each on
// to an owner (a list row), which owns it from then on.
struct UICOMP_pointFactory {
    // A point block without graphics-window items (no point handle is ever shown), titled so,
    // holding the point (null: none), reporting its point by the update option.
    static UICOMP_point* no_gwif(const UString& title, tag_t point, int updateOption);
};

} // namespace Velt
