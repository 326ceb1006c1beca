// Views of the graphics window and the mapping between model and view coordinates.
#pragma once

#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "om/OM.hpp"

#include <string>

namespace Velt::Geom {

// A view: its orientation holds the view's X (right), Y (up) and Z (towards the viewer) axes
// in model coordinates; its origin is the model point at the view's centre. View coordinates
// are measured from the origin along those axes.
class View : public OM::TaggedObject {
public:
    View(std::string name, const Math::Point3& origin, const Math::Matrix3& orientation)
        : m_name(std::move(name)), m_origin(origin), m_orientation(orientation) {}
    const std::string& Name() const { return m_name; }
    const Math::Point3& Origin() const { return m_origin; }
    const Math::Matrix3& Orientation() const { return m_orientation; }
    Math::Point3 ToView(const Math::Point3& model) const {
        return Math::AsPoint(m_orientation * (model - m_origin));
    }
    Math::Point3 ToModel(const Math::Point3& view) const {
        return m_origin + m_orientation.Transposed() * Math::AsVector(view);
    }
    // The direction from the screen into the model.
    Math::Vector3 Eye() const { return -m_orientation.rows[2]; }
    // The model length one unit of the view shows (1 until zoomed); a scale that is not a
    // positive finite number is refused, keeping the scale.
    double Scale() const { return m_scale; }
    void SetScale(double scale) {
        if (scale > 0.0 && scale < 1e300)
            m_scale = scale;
    }

private:
    std::string m_name;
    double m_scale = 1.0;
    Math::Point3 m_origin;
    Math::Matrix3 m_orientation;
};

// The view of a tag; raises for a tag that names no view.
View& ViewOf(tag_t view);
// The work view, made on first use after a reset: "Top", at the model origin, model axes.
tag_t WorkView();

} // namespace Velt::Geom

extern "C" {
// The view at a position of the active view sequence; the null tag outside it.
tag_t DISPLAY_ask_tag_of_active_vseq(int viewNumber);
tag_t DSS_VIEW_ask_work_view(void);
// The work view's number in the active view sequence (-1 when it is not among them).
int DSS_VIEW_ask_work_vseq(void);
// The model length that a length of the view of that number shows (length times the view's
// scale): a handle drawn that size looks the same at every zoom. Raises for a number outside the
// active view sequence.
double DSS_ask_length_in_view(int viewNumber, double length);
// Model to view coordinates (also map02), view to absolute model coordinates (also map505).
// Each raises for a tag that names no view.
void MAP_model_to_view(tag_t view, const Velt::Math::Point3* model, Velt::Math::Point3* viewPosition);
void MAP_view_to_abs(tag_t view, const Velt::Math::Point3* viewPosition, Velt::Math::Point3* model);
void map505(tag_t view, const Velt::Math::Point3* viewPosition, Velt::Math::Point3* model);
void map02(tag_t view, const Velt::Math::Point3* model, Velt::Math::Point3* viewPosition);
}
