// The vector block: a direction the user gives by picking an object or by typing it.
#pragma once

#include "geom/Math.hpp"
#include "ui/blocks/Widget.hpp"

#include <memory>

namespace Velt {

// Holds an origin and a unit vector, or nothing. A pick is offered only after the filters
// accepted it; the block takes the object's direction (a line's direction from start to end, an
// arc's or planar face's normal, a direction object's vector, a face's normal at the cursor) and
// reports the change (event 2).
class UICOMP_vector : public UICOMP_widget {
public:
    // A vector block brings its settings back from the dialog's memory unless its owner says
    // otherwise.
    UICOMP_vector(int i, void* data) : UICOMP_widget(i, data) {
        EnableGraphics();
        set_properties_from_memory(true);
    }

    virtual void gesture(tag_t object, int code);

    // Non-zero when the block holds a vector; the vector and origin then go to the outputs
    // (either may be null).
    int ask_vector(Math::Vector3* vector, Math::Point3* origin = nullptr) const;
    bool has_vector() const { return m_has; }
    // The block then holds that origin and the unit vector of direction; a zero direction
    // leaves it holding nothing.
    void set_vector(const Math::Point3& origin, const Math::Vector3& direction);
    void clear_vector();
    // A direction object for the vector the block holds (made once per vector, in the current
    // part); null when it holds none.
    tag_t ask_direction_tag();
    // The object the vector was taken from, if it was picked.
    tag_t ask_object() const { return m_object; }
    // Host settings: the option value, and the integer state value owners keep for it.
    void SetOptionValue(int value) { m_option = value; }
    int ask_option_value() const { return m_option; }
    void set_state_value(int value) { m_state = value; }
    int ask_state_value() const { return m_state; }
    // Interpart selection: the mode, and whether a pick in another part is taken associatively.
    void SetInterpartSelection(int mode) { m_interpartMode = mode; }
    int GetInterpartSelection() const { return m_interpartMode; }
    void SetAssociativeInterpartSelection(bool on) { m_associativeInterpart = on; }
    bool GetAssociativeInterpartSelection() const { return m_associativeInterpart; }

    static inline int s_classId = 0;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    bool m_has = false;
    Math::Point3 m_origin;
    Math::Vector3 m_vector;
    tag_t m_direction = NULL_TAG;
    tag_t m_object = NULL_TAG;
    int m_option = 0;
    int m_state = 0;
    int m_interpartMode = 0;
    bool m_associativeInterpart = false;
};

} // namespace Velt
