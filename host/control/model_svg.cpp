// The model drawn for the eye: plan and elevation of the displayed part as an SVG picture.
#include "control/hostsim.hpp"
#include "control/model.hpp"

#include "geom/Geometry.hpp"
#include "om/OMState.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/RouteSweptTwistBuilder.hpp"
#include "routing/SweptStock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace hostsim {

using namespace Velt;

namespace {

// The model as it is drawn, in the displayed part's coordinates.
struct Scene {
    // Collect stores only dots whose coordinates are finite, so the views can project them without
    // checking again.
    struct Dot {
        tag_t tag;
        Math::Point3 at;
    };
    // The points run in the order of the curve's parameter. CurvePoints gives two for a line and
    // 33 for any other curve, so the list is not empty when the views index into it.
    struct Polyline {
        tag_t tag;
        std::vector<Math::Point3> points;
    };
    // A band reaches the scene only with at least one run. WriteBand takes runs.front() without a
    // check and relies on this.
    struct Band {
        tag_t tag;
        std::vector<std::vector<Math::Point3>> runs; // one per segment the stock lies on
        // Both widths are in model units. BandWidth picks the one for the view, and WriteBand
        // scales it to the picture.
        double planWidth;
        double elevationWidth;
        std::string size;
    };
    // The alignment is stored at whatever length the port gives it; WritePort normalises it
    // separately in each view.
    struct Arrow {
        tag_t tag;
        Math::Point3 at;
        Math::Vector3 align;
    };
    struct Origin {
        tag_t tag;
        Math::Point3 at;
        std::string name;
    };
    // A twist of a stock: where it stands on the stock's spine and its angle in degrees.
    struct Twist {
        // The tag names the stock and not the twist, so several twists may carry the same one.
        tag_t stock;
        Math::Point3 at;
        double angle;
    };
    std::vector<Dot> controlPoints;
    std::vector<Polyline> segments;
    std::vector<Band> stocks;
    std::vector<Twist> twists;
    std::vector<Arrow> ports;
    std::vector<Origin> components;
    // Not owned. Collect sets it before the first call of Drawn or Label, which dereference it
    // unchecked, and the options must outlive the scene.
    const DrawingOptions* options = nullptr;

    // An empty set means no restriction, so a caller cannot ask for nothing by leaving it empty.
    bool Drawn(tag_t tag) const { return options->only.empty() || options->only.count(tag) > 0; }
    // The label of a control point or port: the one given, else its tag.
    std::string Label(tag_t tag) const {
        const auto named = options->labels.find(tag);
        return named != options->labels.end() ? named->second : "#" + std::to_string(tag);
    }
};

// A NaN or infinity let through here would spread from the extent in Fit to the scale, and so to
// the coordinates of the whole view.
bool Finite(const Math::Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
// One bad point rejects the whole curve, because a partial polyline would show a shape the segment
// does not have.
bool Finite(const std::vector<Math::Point3>& points) {
    return std::all_of(points.begin(), points.end(), [](const Math::Point3& p) { return Finite(p); });
}

// Up to `decimals` decimals, without trailing zeros or a negative zero.
std::string Num(double value, int decimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Zeros are stripped only after a decimal point; with 0 decimals, "100" would otherwise shrink
    // to "1". With two decimals 12.5 goes from "12.50" to "12.5", and 3 goes from "3.00" through
    // "3." to "3".
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    // A small negative value rounds to zero but keeps its sign: -0.001 becomes "-0.00", is
    // stripped to "-0" and ends as "0".
    if (s == "-0")
        s = "0";
    return s;
}

// Text as XML character data or attribute value; characters XML cannot hold become '?'.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character
            // would compare as negative and turn into '?'. Line breaks also count as control
            // characters here, so a label stays on one line; a tab is kept.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? '?' : c;
        }
    }
    return out;
}

// A segment's curve as points: a line by its ends, any other curve finely enough for the eye.
std::vector<Math::Point3> CurvePoints(const Geom::Curve& curve) {
    if (auto* line = dynamic_cast<const Geom::Line*>(&curve))
        return {line->StartPoint(), line->EndPoint()};
    // 32 equal steps of the parameter give 33 points, both ends included. Equal steps in the
    // parameter need not be equal lengths along the curve.
    constexpr int kPieces = 32;
    std::vector<Math::Point3> points;
    for (int i = 0; i <= kPieces; ++i)
        points.push_back(curve.PointAt(curve.Start() + (curve.End() - curve.Start()) * i / kPieces));
    return points;
}

// Each prefix ends in a space so that SizeText can put the size straight after it; plain stock has
// no prefix.
std::string KindName(Routing::StockKind kind) {
    switch (kind) {
    case Routing::StockKind::Overstock:
        return "overstock ";
    case Routing::StockKind::Filler:
        return "filler ";
    case Routing::StockKind::SpaceReservation:
        return "space reservation ";
    case Routing::StockKind::Stock:
        break;
    }
    return "";
}

// The text shows the section's own sizes, not scaled ones, to six decimals: a circular overstock
// of diameter 10 reads "overstock D 10", and plain rectangular stock of 40 by 20 reads "40 x 20".
std::string SizeText(const ROUTE_stock& stock) {
    const ROUTE_cross_section& section = stock.GetCrossSection();
    std::string size = KindName(stock.GetKind());
    switch (section.GetShape()) {
    case ROUTE_cross_section::Shape::Circular:
        return size + "D " + Num(section.GetDiameter(), 6);
    case ROUTE_cross_section::Shape::Rectangular:
        return size + Num(section.GetWidth(), 6) + " x " + Num(section.GetHeight(), 6);
    case ROUTE_cross_section::Shape::FlatOval:
        return size + "flat oval " + Num(section.GetWidth(), 6) + " x " + Num(section.GetHeight(), 6);
    // Leaves the switch for the return below, which also serves a shape value that none of the
    // cases names.
    case ROUTE_cross_section::Shape::General:
        break;
    }
    return size + "general " + Num(section.GetWidth(), 6) + " x " + Num(section.GetHeight(), 6);
}

// Null for a tag the routing model does not list as a segment, so a free curve of the geometry is
// not drawn as one. A tag that passes is a key of the segments map, which is why Collect and
// View::Write can use at() on it.
const Geom::Curve* SegmentCurve(tag_t segment) {
    if (!host::routing().segments.count(segment))
        return nullptr;
    return Geom::Find<Geom::Curve>(segment);
}

std::string ComponentName(const Assy::PartOccurrence& component) {
    if (auto* part = Geom::Find<Assy::Part>(component.ComponentPart()))
        return part->Name();
    // Without a part to name it, the component shows its own tag, in the same form as Scene::Label
    // gives.
    return "#" + std::to_string(component.Tag());
}

// Walks the live objects once and sorts them into the scene's lists. What is filtered out here is
// missing from both the picture and the counts, since Model::svg takes the counts from the list
// sizes.
Scene Collect(const DrawingOptions& options) {
    Scene scene;
    scene.options = &options;
    // The displayed part is made on first use: asking for it here would change the model.
    const tag_t shown = host::assembly().displayPart;
    const tag_t root = host::assembly().rootOccurrence;
    for (OM::Object* object : OM::LiveObjects()) {
        auto* entity = dynamic_cast<Geom::Entity*>(object);
        if (!entity)
            continue;
        const tag_t tag = entity->Tag();
        // Components are handled before the part filter below, so their Part() plays no role in
        // whether they are drawn.
        if (auto* component = dynamic_cast<Assy::PartOccurrence*>(entity)) {
            // A component stands where its placement puts it in the displayed part, however
            // deep it is nested.
            const Math::Point3 at = component->AbsolutePlacement().Apply({});
            // The root occurrence stands for the displayed part itself, so it is neither drawn nor
            // counted as a component.
            if (tag != root && Finite(at) && scene.Drawn(tag))
                scene.components.push_back({tag, at, ComponentName(*component)});
            continue;
        }
        // Objects of another part are left out, as their coordinates are not those of the
        // displayed part.
        if (entity->Part() != shown)
            continue;
        if (auto* cp = dynamic_cast<ROUTE_control_point*>(entity)) {
            if (Finite(cp->GetPosition()) && scene.Drawn(tag))
                scene.controlPoints.push_back({tag, cp->GetPosition()});
        } else if (auto* port = dynamic_cast<ROUTE_port*>(entity)) {
            // The alignment is turned into a point only to reuse the finite check. A port with a
            // bad alignment is dropped entirely, not drawn without its arrow.
            if (Finite(port->GetPosition()) && Finite(Math::AsPoint(port->GetAlignVector())) &&
                scene.Drawn(tag))
                scene.ports.push_back({tag, port->GetPosition(), port->GetAlignVector()});
        } else if (auto* stock = dynamic_cast<ROUTE_stock*>(entity)) {
            const auto& on = stock->GetSegments();
            // The options choose stock through its segments, not by its own tag. One chosen
            // segment is enough to bring in the whole band, along with the stock's twists. Stock
            // on no segment fails this test even when everything is drawn, because any_of is false
            // for an empty list.
            if (!std::any_of(on.begin(), on.end(), [&](tag_t segment) { return scene.Drawn(segment); }))
                continue;
            Scene::Band band{tag, {}, 0.0, 0.0, SizeText(*stock)};
            const ROUTE_cross_section& section = stock->GetCrossSection();
            // The stand-in keeps no orientation of a cross-section: it is drawn lying flat.
            band.planWidth = section.IsCircular() ? section.GetDiameter() : section.GetWidth();
            // A 40 by 20 rectangle is thus 40 wide in plan and 20 in elevation, while a circle of
            // diameter 10 is 10 wide in both.
            band.elevationWidth = section.IsCircular() ? section.GetDiameter() : section.GetHeight();
            for (tag_t segment : stock->GetSegments()) {
                // A segment without a curve or with a point that is not finite costs the band only
                // that run; the others still show.
                if (const Geom::Curve* curve = SegmentCurve(segment)) {
                    std::vector<Math::Point3> points = CurvePoints(*curve);
                    if (Finite(points))
                        band.runs.push_back(std::move(points));
                }
            }
            // Keeps the rule that a band in the scene has a run. The band is moved from here, so
            // the code below goes back to the tag.
            if (!band.runs.empty())
                scene.stocks.push_back(std::move(band));
            // Twists stand on the stock's spine, the path its twist builder measures along.
            if (const auto twists = Routing::StockTwists(tag); !twists.empty()) {
                // The spine is a real object made just for this measurement. It has to be deleted
                // again below, or drawing would leave a new object in the model.
                OM::Object* made = OM::ObjectOfTag(Routing::CreateStockSpine(tag));
                if (const auto* spine = dynamic_cast<const Routing::PathObject*>(made)) {
                    for (const auto& twist : twists) {
                        Math::Point3 at;
                        // The location is a percentage of the spine's length: 25 on a spine 200
                        // long gives the point 50 along it.
                        spine->Path().PointAt(spine->Path().Length() * twist.location / 100.0, &at);
                        if (Finite(at) && std::isfinite(twist.angle))
                            scene.twists.push_back({tag, at, twist.angle});
                    }
                }
                // Stands outside the cast's block so that the object also goes when it turns out
                // to be no PathObject.
                if (made)
                    OM::DeleteObject(made);
            }
        } else if (const Geom::Curve* curve = SegmentCurve(tag)) {
            // A piggy-back segment shows only as the band of the stock laid on it.
            if (host::routing().segments.at(tag).Rides())
                continue;
            std::vector<Math::Point3> points = CurvePoints(*curve);
            if (Finite(points) && scene.Drawn(tag))
                scene.segments.push_back({tag, std::move(points)});
        }
    }
    return scene;
}

// The view sizes here are in the picture's own units, not the model's; Fit works out the scale
// between the two.
constexpr double kViewWidth = 520;
constexpr double kViewHeight = 440;
constexpr double kGap = 20;
constexpr double kMargin = 40; // around the drawing, inside the frame
// This strip at the top of the frame is kept free for the title: Fit takes it off the usable
// height, and Screen moves the centre down by half of it.
constexpr double kTitleHeight = 30;

// One view of the scene: the model's X across, Y (plan) or Z (elevation) up.
class View {
public:
    // Fit runs in the body because it reads the scene and the view's direction, which must be set
    // first. Write can then be called at once.
    View(const Scene& scene, bool elevation, double left)
        : m_scene(scene), m_elevation(elevation), m_left(left) {
        Fit();
    }

    void Write(std::ostream& out) const {
        const char* name = m_elevation ? "elevation" : "plan";
        out << "<g class=\"view " << name << "\">\n";
        out << "<rect class=\"frame\" x=\"" << Num(m_left) << "\" y=\"" << Num(kGap) << "\" width=\""
            << Num(kViewWidth) << "\" height=\"" << Num(kViewHeight)
            << "\" fill=\"white\" stroke=\"#444\"/>\n";
        out << "<text class=\"title\" x=\"" << Num(m_left + 12) << "\" y=\"" << Num(kGap + 20)
            << "\" font-size=\"14\">" << Escape(Title()) << "</text>\n";
        // SVG paints later elements over earlier ones, so the order of these loops is the
        // layering: the wide bands go underneath and the control points, written last, stay
        // visible on top.
        for (const auto& band : m_scene.stocks)
            WriteBand(out, band);
        for (const auto& segment : m_scene.segments) {
            out << "<polyline class=\"segment\" data-tag=\"" << segment.tag << "\" points=\""
                << Points(segment.points) << "\" fill=\"none\" stroke=\"#1f4e9c\" stroke-width=\"1.5\"/>\n";
            // A fold segment of swept stock is marked at its middle.
            if (const auto label = m_scene.options->labels.find(segment.tag);
                label != m_scene.options->labels.end()) {
                const auto [x, y] = Screen(segment.points[segment.points.size() / 2]);
                out << "<text class=\"segment-label\" x=\"" << Num(x + 4) << "\" y=\"" << Num(y - 4)
                    << "\" fill=\"#1f4e9c\">" << Escape(label->second) << "</text>\n";
            }
            // The fold flag is read from the routing model at this point and is not part of the
            // scene, so the model must not change between Collect and Write.
            if (host::routing().segments.at(segment.tag).fold) {
                const auto [x, y] = Screen(segment.points[segment.points.size() / 2]);
                out << "<text class=\"fold-segment\" data-tag=\"" << segment.tag << "\" x=\"" << Num(x + 4)
                    << "\" y=\"" << Num(y + 14) << "\" fill=\"#b0203a\">fold</text>\n";
            }
        }
        for (const auto& port : m_scene.ports)
            WritePort(out, port);
        for (const auto& twist : m_scene.twists) {
            // A diamond on the spine, the angle beside it.
            const auto [x, y] = Screen(twist.at);
            // The four corners lie 6 picture units from the centre whatever the scale, so a twist
            // stays readable on a large model.
            out << "<polygon class=\"twist\" data-stock=\"" << twist.stock << "\" points=\"" << Num(x) << ","
                << Num(y - 6) << " " << Num(x + 6) << "," << Num(y) << " " << Num(x) << "," << Num(y + 6)
                << " " << Num(x - 6) << "," << Num(y) << "\" fill=\"none\" stroke=\"#c0392b\"/>\n";
            out << "<text class=\"twist-angle\" x=\"" << Num(x + 8) << "\" y=\"" << Num(y + 4)
                << "\" fill=\"#c0392b\">" << Escape("twist " + Num(twist.angle, 6) + "\u00b0") << "</text>\n";
        }
        for (const auto& component : m_scene.components) {
            const auto [x, y] = Screen(component.at);
            out << "<rect class=\"component\" data-tag=\"" << component.tag << "\" x=\"" << Num(x - 5)
                << "\" y=\"" << Num(y - 5)
                << "\" width=\"10\" height=\"10\" fill=\"none\" stroke=\"#8a2a8a\"/>\n";
            out << "<text class=\"component-name\" x=\"" << Num(x + 8) << "\" y=\"" << Num(y + 14)
                << "\" fill=\"#8a2a8a\">" << Escape(component.name) << "</text>\n";
        }
        for (const auto& cp : m_scene.controlPoints) {
            const auto [x, y] = Screen(cp.at);
            out << "<circle class=\"control-point\" data-tag=\"" << cp.tag << "\" cx=\"" << Num(x)
                << "\" cy=\"" << Num(y) << "\" r=\"3\"/>\n";
            out << "<text class=\"tag\" x=\"" << Num(x + 5) << "\" y=\"" << Num(y - 5) << "\">"
                << Escape(m_scene.Label(cp.tag)) << "</text>\n";
            // Notes are looked up only for control points that are drawn; a note for another tag,
            // or for a point the options leave out, does not appear. It goes below the point
            // because the label sits above it.
            if (const auto note = m_scene.options->notes.find(cp.tag); note != m_scene.options->notes.end())
                out << "<text class=\"note\" x=\"" << Num(x + 5) << "\" y=\"" << Num(y + 12)
                    << "\" fill=\"#b0203a\">" << Escape(note->second) << "</text>\n";
        }
        out << "</g>\n";
    }

private:
    struct Flat {
        double u, v;
    };

    // Drops the axis this view looks along. Here v still grows upwards as in the model; Screen
    // does the flip.
    Flat Project(const Math::Point3& p) const { return {p.x, m_elevation ? p.z : p.y}; }
    double BandWidth(const Scene::Band& band) const {
        return m_elevation ? band.elevationWidth : band.planWidth;
    }

    // The pad is in model units and widens the extent on all four sides: a point at (10, 5) with
    // pad 5 covers 5 to 15 across and 0 to 10 up.
    void Include(const Math::Point3& p, double pad = 0.0) {
        const Flat f = Project(p);
        m_min = {std::min(m_min.u, f.u - pad), std::min(m_min.v, f.v - pad)};
        m_max = {std::max(m_max.u, f.u + pad), std::max(m_max.v, f.v + pad)};
        m_empty = false;
    }

    // The extent of everything drawn, stock bands with their half width, fitted into the frame
    // inside its margin; a single point (or none) sits in the middle at scale 1.
    void Fit() {
        // Starting from an inverted, infinite range lets the first Include set both limits without
        // a special case.
        constexpr double inf = std::numeric_limits<double>::infinity();
        m_min = {inf, inf};
        m_max = {-inf, -inf};
        for (const auto& cp : m_scene.controlPoints)
            Include(cp.at);
        for (const auto& segment : m_scene.segments)
            for (const auto& p : segment.points)
                Include(p);
        for (const auto& band : m_scene.stocks)
            for (const auto& run : band.runs)
                for (const auto& p : run)
                    Include(p, std::isfinite(BandWidth(band)) ? std::abs(BandWidth(band)) / 2 : 0.0);
        // Only the port's position counts. Its arrow and label have a fixed size in the picture,
        // so their model size is unknown until the scale is; the frame's margin takes them up.
        for (const auto& port : m_scene.ports)
            Include(port.at);
        for (const auto& component : m_scene.components)
            Include(component.at);
        // The limits are still infinite here, and Screen would compute infinity minus infinity
        // from them. Zeros keep the view usable, and m_empty tells Title there is no range to
        // show.
        if (m_empty) {
            m_min = m_max = {0, 0};
            return;
        }
        // Leaves 440 by 330 picture units for the drawing: 520 less two margins of 40, and 440
        // less the margins and the title's 30.
        const double width = kViewWidth - 2 * kMargin;
        const double height = kViewHeight - 2 * kMargin - kTitleHeight;
        const double du = m_max.u - m_min.u;
        const double dv = m_max.v - m_min.v;
        constexpr double tiny = 1e-9;
        // The smaller scale wins, so that both directions fit and keep their proportions: an
        // extent of 220 by 110 allows 440 / 220 = 2 and 330 / 110 = 3 and is drawn at 2. A
        // direction without extent gives infinity, which leaves the choice to the other one.
        m_scale = std::min(du > tiny ? width / du : inf, dv > tiny ? height / dv : inf);
        if (!std::isfinite(m_scale) || m_scale <= 0)
            m_scale = 1.0;
    }

    // Puts the middle of the extent at the middle of the drawing area. In the plan, whose left
    // edge is 20, that is (280, 255). With X from 0 to 220 at scale 2, X = 0 lands at 280 - 220 =
    // 60, just on the margin. The v part is subtracted because SVG's y grows downwards.
    std::pair<double, double> Screen(const Math::Point3& p) const {
        const Flat f = Project(p);
        const double cx = m_left + kViewWidth / 2;
        const double cy = kGap + (kTitleHeight + kViewHeight) / 2;
        return {cx + (f.u - (m_min.u + m_max.u) / 2) * m_scale,
                cy - (f.v - (m_min.v + m_max.v) / 2) * m_scale};
    }

    std::string Points(const std::vector<Math::Point3>& points) const {
        std::string out;
        for (const auto& p : points) {
            const auto [x, y] = Screen(p);
            out += (out.empty() ? "" : " ") + Num(x) + "," + Num(y);
        }
        return out;
    }

    std::string Title() const {
        const char* axis = m_elevation ? "Z" : "Y";
        std::string title = std::string(m_elevation ? "Elevation (X, Z)" : "Plan (X, Y)");
        if (m_empty)
            return title + ": empty";
        // The range is the padded one from Fit: stock of diameter 10 on a line from X 0 to 100
        // reads "X -5 .. 105".
        return title + "  X " + Num(m_min.u, 6) + " .. " + Num(m_max.u, 6) + ", " + axis + " " +
               Num(m_min.v, 6) + " .. " + Num(m_max.v, 6);
    }

    void WriteBand(std::ostream& out, const Scene::Band& band) const {
        // Thin stock on a large model would vanish: 10 wide at scale 0.1 is 1 unit, so it is
        // raised to 2. A width that is not finite gets the same minimum.
        const double width = std::max(2.0, std::isfinite(BandWidth(band)) ? BandWidth(band) * m_scale : 0.0);
        out << "<g class=\"stock\" data-tag=\"" << band.tag << "\">\n";
        for (const auto& run : band.runs) {
            out << "<polyline points=\"" << Points(run)
                << "\" fill=\"none\" stroke=\"#e08a1e\" stroke-opacity=\"0.35\""
                << " stroke-linecap=\"butt\" stroke-linejoin=\"round\" stroke-width=\"" << Num(width)
                << "\"/>\n";
        }
        // The size goes beside the middle of the first segment it lies on, clear of the band.
        const auto& first = band.runs.front();
        // The two indices meet the middle for odd and even counts. A line's two points give 0 and
        // 1, whose mean is its midpoint; a curve's 33 points give 16 twice, so the mean is that
        // point itself.
        const Math::Point3 a = first[(first.size() - 1) / 2];
        const Math::Point3 b = first[first.size() / 2];
        const auto [x, y] = Screen({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
        // The width is already in picture units, so half of it plus 4 lifts the text off the upper
        // edge of a band that runs across the view.
        out << "<text class=\"stock-size\" x=\"" << Num(x + 4) << "\" y=\"" << Num(y - width / 2 - 4)
            << "\" fill=\"#a05a00\">" << Escape(band.size) << "</text>\n";
        out << "</g>\n";
    }

    // A port: a ring at its position and an arrow of fixed length along its alignment as this
    // view sees it; an alignment across the view shows as the ring alone.
    void WritePort(std::ostream& out, const Scene::Arrow& port) const {
        const auto [x, y] = Screen(port.at);
        out << "<g class=\"port\" data-tag=\"" << port.tag << "\">\n";
        out << "<circle cx=\"" << Num(x) << "\" cy=\"" << Num(y)
            << "\" r=\"4\" fill=\"none\" stroke=\"#2a8a3a\"/>\n";
        const double du = port.align.x;
        const double dv = m_elevation ? port.align.z : port.align.y;
        // The length is taken after projection, so the arrow has its full 22 units in each view
        // that shows a direction. An alignment of (3, 0, 4) points straight right in plan, and in
        // elevation ends 13.2 to the right and 17.6 up.
        const double length = std::hypot(du, dv);
        // Also keeps the division below away from zero when the alignment points along the line of
        // sight.
        if (length > 1e-9) {
            constexpr double kArrow = 22;
            out << "<line class=\"port-alignment\" x1=\"" << Num(x) << "\" y1=\"" << Num(y) << "\" x2=\""
                << Num(x + du / length * kArrow) << "\" y2=\"" << Num(y - dv / length * kArrow)
                << "\" stroke=\"#2a8a3a\" stroke-width=\"1.5\" marker-end=\"url(#arrow)\"/>\n";
        }
        // Placed below the ring, since the label of a control point at the same position goes
        // above it.
        out << "<text class=\"tag\" x=\"" << Num(x + 6) << "\" y=\"" << Num(y + 14) << "\" fill=\"#2a8a3a\">"
            << Escape(m_scene.Label(port.tag)) << "</text>\n";
        out << "</g>\n";
    }

    // Held by reference: the scene must outlive the view, as the local one in Model::svg does.
    const Scene& m_scene;
    bool m_elevation;
    double m_left;
    bool m_empty = true;
    // The extent in model units, and m_scale the picture units per model unit; Fit sets them once
    // and the writing methods only read them.
    Flat m_min{0, 0}, m_max{0, 0};
    double m_scale = 1.0;
};

} // namespace

// The temporary options live until the call returns, which is long enough for the scene that
// points to them.
std::string Model::svg(ModelDrawing* drawn) const { return svg(drawn, DrawingOptions{}); }

std::string Model::svg(ModelDrawing* drawn, const DrawingOptions& options) const {
    // Both views are written from this one scene, so they show the same objects and each object
    // enters the counts once.
    const Scene scene = Collect(options);
    // Two frames with a gap before, between and after them: 2 * 520 + 3 * 20 = 1100 wide, and 440
    // + 2 * 20 = 480 high.
    const double width = 2 * kViewWidth + 3 * kGap;
    const double height = kViewHeight + 2 * kGap;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(width) << "\" height=\"" << Num(height)
        << "\" viewBox=\"0 0 " << Num(width) << " " << Num(height)
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    // WritePort refers to this marker by its id "arrow", so the two must be changed together. It
    // is defined once for both views.
    out << "<defs><marker id=\"arrow\" viewBox=\"0 0 8 8\" refX=\"7\" refY=\"4\" markerWidth=\"8\" "
           "markerHeight=\"8\" orient=\"auto\"><path d=\"M0,0 L8,4 L0,8 z\" "
           "fill=\"#2a8a3a\"/></marker></defs>\n";
    View(scene, false, kGap).Write(out);
    // Starts after the first frame and two gaps, at 2 * 20 + 520 = 560.
    View(scene, true, 2 * kGap + kViewWidth).Write(out);
    out << "</svg>\n";
    // The counts are optional; a caller that wants only the picture passes null.
    if (drawn) {
        drawn->controlPoints = static_cast<int>(scene.controlPoints.size());
        drawn->segments = static_cast<int>(scene.segments.size());
        drawn->stocks = static_cast<int>(scene.stocks.size());
        drawn->ports = static_cast<int>(scene.ports.size());
        drawn->components = static_cast<int>(scene.components.size());
        drawn->twists = static_cast<int>(scene.twists.size());
    }
    return out.str();
}

ModelDrawing Model::drawSvg(const std::string& file) const { return drawSvg(file, DrawingOptions{}); }

ModelDrawing Model::drawSvg(const std::string& file, const DrawingOptions& options) const {
    ModelDrawing drawn;
    // The picture is finished before the file is opened, so an exception while drawing leaves an
    // existing file as it was.
    const std::string text = svg(&drawn, options);
    // Binary mode keeps the line ends as written on every platform, so the same model gives the
    // same bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw ScriptError("cannot write " + file);
    out << text;
    // Closing flushes what is still buffered. A failure such as a full disk may show only then,
    // which is why the stream is tested again afterwards.
    out.close();
    if (!out)
        throw ScriptError("cannot write " + file);
    return drawn;
}

} // namespace hostsim
