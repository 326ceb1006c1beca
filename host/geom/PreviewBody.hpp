// Preview bodies: solids a dialog hands the UI framework as its preview (swept along a curve, or a
// transition between two sections). They are host objects in the tag table but not part of the
// model: nothing records them for undo, and the framework deletes them when the dialog's preview
// is redrawn, deleted or the dialog ends. The end check reports any left.
#pragma once

#include "geom/Geometry.hpp"

#include <string>
#include <utility>

namespace Velt::Geom {

class PreviewBody : public Body {
public:
    // What the body shows: a section ("CIRCULAR", "RECTANGULAR", "FLAT_OVAL"; for a transition,
    // the section it ends in) of that width and height (a circle: its diameter twice), turned by
    // rotation (radians) about the curve it is swept along (null for a transition).
    struct Shape {
        std::string section;
        double width = 0.0;
        double height = 0.0;
        double rotation = 0.0;
        int style = 0;
    };
    PreviewBody(tag_t part, tag_t along, Shape shape, bool transition)
        : Body(part), m_along(along), m_shape(std::move(shape)), m_transition(transition) {}
    tag_t Along() const { return m_along; }
    const Shape& GetShape() const { return m_shape; }
    bool IsTransition() const { return m_transition; }
    // How the stock shown places its section on the path: by the named anchor of its part (empty:
    // none), flipped or not.
    void SetSectionPlacement(std::string anchor, bool flip) {
        m_anchor = std::move(anchor);
        m_flip = flip;
    }
    const std::string& Anchor() const { return m_anchor; }
    bool IsFlipped() const { return m_flip; }

private:
    tag_t m_along;
    Shape m_shape;
    bool m_transition;
    std::string m_anchor;
    bool m_flip = false;
};

// A new preview body, known by its tag.
tag_t CreatePreviewBody(tag_t part, tag_t along, const PreviewBody::Shape& shape, bool transition = false);
// Deletes the preview bodies among the tags; other tags and tags of deleted objects are left.
void DeletePreviewBodies(const std::vector<tag_t>& bodies);

} // namespace Velt::Geom
