// The direction block: an arrow at an origin that the user flips (a dimension's reverse-direction
// button).
#pragma once

#include "geom/Math.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt {

// Shows a unit direction at an origin. A user's flip reverses the arrow, writes the block's
// flipped state to the builder value it is bound to (see UI::FW::IBoundValues) and is reported to
// the owner as the block's event; placing the arrow reports nothing.
class UICOMP_direction : public UICOMP_widget {
public:
    UICOMP_direction(int i, void* data) : UICOMP_widget(i, data) {}
    // A zero direction keeps the one shown.
    void set_origin_and_direction(const Math::Point3& origin, const Math::Vector3& direction);
    const Math::Point3& ask_origin() const { return m_origin; }
    const Math::Vector3& ask_direction() const { return m_direction; }
    // Whether the user's flips so far reversed the arrow (an odd number of them).
    bool ask_flipped() const { return m_flipped; }
    void flip();
    // Puts the arrow in the reversed state the owner decides (turning it round when it changes)
    // and writes it to the bound builder value; nothing is reported.
    void set_flipped(bool flipped) {
        if (flipped != m_flipped)
            flip();
    }
    // Whether the arrow is drawn as a handle in the graphics window, and which of its two handle
    // parts show.
    void SetWithHandle(bool withHandle) { m_withHandle = withHandle; }
    bool GetWithHandle() const { return m_withHandle; }

    static inline int s_classId = 0;

protected:
    const char* ComponentTypeIdentifier() const override;
    void LoadBoundValue(const UI::FW::PropertyValue& value) override;

private:
    Math::Point3 m_origin;
    Math::Vector3 m_direction{1, 0, 0};
    bool m_flipped = false;
    bool m_withHandle = true;
};

} // namespace Velt
