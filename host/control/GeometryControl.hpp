// Test control of the geometry, view, display and expression families: build geometry in a
// few lines, set up views, the grid and the WCS, define expression names, and read what is left
// displayed or highlighted.
#pragma once

#include "ui/MeasurementDisplayState.hpp"

#include "base/Types.hpp"
#include "geom/GeomState.hpp"
#include "geom/Math.hpp"
#include "ui/UIState.hpp"

#include <optional>
#include <string>
#include <vector>

namespace hostsim {

using Velt::Math::Matrix3;
using Velt::Math::Point3;
using Velt::Math::Transform;
using Velt::Math::Vector3;

class Geometry {
public:
    tag_t point(const Point3& position, tag_t part = NULL_TAG);
    tag_t line(const Point3& start, const Point3& end, tag_t part = NULL_TAG);
    // An arc in the plane across normal, angles in radians from its X axis (the model X axis, or
    // Y for a normal near X, made perpendicular to the normal); a circle spans 0 to 2 pi.
    tag_t arc(const Point3& centre, double radius, double startAngle, double endAngle,
              const Vector3& normal = {0, 0, 1}, tag_t part = NULL_TAG);
    tag_t circle(const Point3& centre, double radius, const Vector3& normal = {0, 0, 1},
                 tag_t part = NULL_TAG);
    // The Bezier spline of the poles (two or more): closed when the last pole is the first.
    tag_t spline(const std::vector<Point3>& poles, tag_t part = NULL_TAG);
    // The smooth spline through the points (two or more), leaving the first and reaching the
    // last along the directions where given.
    tag_t splineThrough(const std::vector<Point3>& points,
                        std::optional<Vector3> startDirection = std::nullopt,
                        std::optional<Vector3> endDirection = std::nullopt, tag_t part = NULL_TAG);
    tag_t planarFace(const Point3& origin, const Vector3& normal, tag_t part = NULL_TAG);
    tag_t cylindricalFace(const Point3& axisPoint, const Vector3& axis, double radius, tag_t part = NULL_TAG);
    // A body holding the faces and edges; a facetted body is a mesh.
    tag_t body(const std::vector<tag_t>& faces, const std::vector<tag_t>& edges = {}, bool facetted = false,
               tag_t part = NULL_TAG);
    // A point lying on a face (at the face point nearest to position), or on a curve.
    tag_t pointOnFace(tag_t face, const Point3& position, tag_t part = NULL_TAG);
    tag_t pointOnCurve(tag_t curve, const Point3& position, tag_t part = NULL_TAG);
    // A point extracted from source into another part through the transform: it stands at the
    // image of the source's position.
    tag_t extractedPoint(tag_t source, const Transform& transform, tag_t part = NULL_TAG);
    tag_t routeOffsetPoint(const Point3& position, tag_t part = NULL_TAG);
    // A route offset point at the position that keeps the base point, direction and expression.
    tag_t routeOffsetPoint(const Point3& position, tag_t base, tag_t direction, const std::string& expression,
                           tag_t part = NULL_TAG);
    tag_t direction(const Point3& origin, const Vector3& vector, tag_t part = NULL_TAG);
    tag_t xform(const Transform& transform, tag_t part = NULL_TAG);

    Point3 position(tag_t point) const;
    std::optional<int> userAttribute(tag_t object, const std::string& title) const;
    // Gives the object an integer user attribute, as an earlier command would have.
    void setUserAttribute(tag_t object, const std::string& title, int value);
    // Every RM_set_got_dumb_state, in order.
    const std::vector<int>& dumbStates() const;
};

class Views {
public:
    tag_t work() const;
    // A view added to the active view sequence; orientation rows are its X, Y, Z in model space.
    tag_t add(const std::string& name, const Point3& origin, const Matrix3& orientation);
    void setWork(tag_t view);
    // The model length one unit of the view shows (zoom).
    void setScale(tag_t view, double scale);
    void setGrid(bool snapOn, double spacing = 10.0);
    void setWcs(const Point3& origin, const Matrix3& orientation);
};

class Display {
public:
    const std::vector<Velt::host::TempDisplay>& previews() const;
    // What the rubber band shows now (geom/TemporaryCurves.hpp), and erasing it as the host does
    // before each rubber-band callback.
    const std::vector<Velt::host::TemporaryCurve>& rubberBand() const;
    void eraseRubberBand();
    // Whether the entity is condemned (RM_condemn_entity) and the blank status last written for it
    // (ES_write_blank_status; none when never written).
    bool condemned(tag_t entity) const;
    std::optional<bool> writtenBlankStatus(tag_t object) const;
    bool highlighted(tag_t object) const;
    // Whether the object is blanked now (Geom::SetBlanked).
    bool blanked(tag_t object) const;
    // Every object highlighted now.
    std::vector<tag_t> highlightedObjects() const;
    // The routing application's highlight calls in the order made (a selection block's own
    // highlighting is not among them).
    const std::vector<Velt::host::RoutingHighlightCall>& routingHighlights() const;
    // How often the display was made current (DISP_OBJ_make_display_current) and refreshed
    // (DSS_refresh_display).
    int currents() const;
    int refreshes() const;
    // What the dynamic measurement display showed at each refresh, in order, and whether a
    // display is up now (made and not deleted).
    const std::vector<Velt::host::MeasurementShown>& measurementsShown() const;
    bool measurementDisplayed() const;
};

class Expressions {
public:
    // Defines a name in a part (the null part: every part).
    void define(const std::string& name, double value, tag_t part = NULL_TAG);
    void undefine(const std::string& name, tag_t part = NULL_TAG);
};

} // namespace hostsim
