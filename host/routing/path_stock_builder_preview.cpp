// The path-stock builder's preview bodies, the transition bodies between two sections, and the
// take-back of a refused choice.
#include "base/ErrorText.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/PreviewBody.hpp"
#include "routing/OverstockState.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace Velt::Routing {

// A circular section fills width and height with its diameter, so a diameter of 20 gives 20 by 20.
// The other shapes, including the GENERAL fallback, take their own width and height below.
Geom::PreviewBody::Shape PreviewShapeOf(const ROUTE_cross_section& section, double rotation, int style) {
    Geom::PreviewBody::Shape shape;
    switch (section.GetShape()) {
    case ROUTE_cross_section::Shape::Circular:
        shape.section = "CIRCULAR";
        shape.width = shape.height = section.GetDiameter();
        break;
    case ROUTE_cross_section::Shape::Rectangular:
        shape.section = "RECTANGULAR";
        break;
    case ROUTE_cross_section::Shape::FlatOval:
        shape.section = "FLAT_OVAL";
        break;
    default:
        shape.section = "GENERAL";
        break;
    }
    if (!section.IsCircular()) {
        shape.width = section.GetWidth();
        shape.height = section.GetHeight();
    }
    shape.rotation = rotation;
    shape.style = style;
    return shape;
}

namespace {

// Shapes must match exactly, while sizes may differ by up to the length tolerance, inclusive. With
// a tolerance of 0.01, diameters 10.0 and 10.005 count as the same.
bool SameSection(const ROUTE_cross_section& a, const ROUTE_cross_section& b) {
    const double t = ROUTE_ask_length_tolerance();
    return a.GetShape() == b.GetShape() && std::fabs(a.GetDiameter() - b.GetDiameter()) <= t &&
           std::fabs(a.GetWidth() - b.GetWidth()) <= t && std::fabs(a.GetHeight() - b.GetHeight()) <= t;
}

} // namespace

// Goes back to the stock that was selected, if it still exists, by loading its values and applying
// them. Otherwise the builder ends with no method and no specified values.
void PathStockBuilder::ResetStockChoice() {
    if (Geom::Find<ROUTE_stock>(m_selectedStock)) {
        LoadStock(m_selectedStock);
        Apply();
        return;
    }
    m_method = NoStock;
    m_specified.clear();
    m_specifiedAttributes.clear();
}

// Unlike the fallback in ResetStockChoice, the method stays SpecifiedStock while the values are
// emptied. ShowBoundValues comes last so that it works from the emptied values.
void PathStockBuilder::ClearChosenStock() {
    m_method = SpecifiedStock;
    m_specified.clear();
    m_specifiedAttributes.clear();
    ShowBoundValues();
}

// Same path as CreateStockPreviewBodies, but with an empty anchor name and no flip. The two
// unnamed int arguments have no effect.
void PathStockBuilder::CreatePreviewBodies(int count, const tag_t* objects, int style, int, double rotation,
                                           int, int* bodyCount, tag_t** bodies, UString* error) const {
    PreviewAlong(count, objects, style, rotation, UString(), false, bodyCount, bodies, error);
}

void PathStockBuilder::CreateStockPreviewBodies(int count, const tag_t* objects, int style,
                                                const UString& anchorName, double rotation, bool flip,
                                                int* bodyCount, tag_t** bodies, UString* error) const {
    PreviewAlong(count, objects, style, rotation, anchorName, flip, bodyCount, bodies, error);
}

// Needs non-null bodyCount and bodies, which are reset before anything can fail; error may be
// null. One body is made for each object that is a known routing segment.
void PathStockBuilder::PreviewAlong(int count, const tag_t* objects, int style, double rotation,
                                    const UString& anchorName, bool flip, int* bodyCount, tag_t** bodies,
                                    UString* error) const {
    *bodyCount = 0;
    *bodies = nullptr;
    if (error)
        *error = UString();
    // A scripted status stands for a failure the builder reports as its error text.
    const std::optional<int> scripted =
        host::ScriptedStatus("Routing::PathStockBuilder::CreatePreviewBodies");
    // A scripted status takes the place of GetStatus, even when it is 0, in which case the preview
    // goes ahead. A status of 7 without catalogue text is shown as "Error 7".
    if (const int status = scripted ? *scripted : GetStatus()) {
        if (error) {
            const std::string known = host::CatalogueText(status);
            *error = UString(known.empty() ? "Error " + std::to_string(status) : known);
        }
        return;
    }
    ROUTE_cross_section section;
    tag_t stockData = NULL_TAG;
    // Without a section to draw, the call ends with a count of 0, a null array and an empty error
    // text.
    if (!Section(&section, &stockData))
        return;
    std::vector<tag_t> made;
    for (int i = 0; objects && i < count; ++i) {
        // Objects that are not segments are skipped, so the count returned can be lower than the
        // count passed in: five objects with two segments among them give two bodies.
        if (!host::routing().segments.count(objects[i]))
            continue;
        made.push_back(Geom::CreatePreviewBody(m_part, objects[i], PreviewShapeOf(section, rotation, style)));
        Geom::Find<Geom::PreviewBody>(made.back())->SetSectionPlacement(anchorName.str(), flip);
    }
    *bodyCount = static_cast<int>(made.size());
    *bodies = host::HostTagArray(made);
}

// Returns false, leaving section untouched, when the characteristics are empty or do not settle on
// one section. The three named shapes are built from the numbers given, with 0.0 as the fallback
// value.
bool SectionOfCharacteristics(const CharxMap& charx, ROUTE_cross_section* section) {
    if (charx.empty())
        return false;
    const std::string shape = host::CharxText(charx, "CROSS_SECTION").str();
    const double width = host::CharxNumber(charx, "WIDTH", 0.0);
    const double height = host::CharxNumber(charx, "HEIGHT", 0.0);
    if (shape == "CIRCULAR") {
        *section = ROUTE_cross_section::Circle(host::CharxNumber(charx, "DIAMETER", 0.0));
        return true;
    }
    if (shape == "RECTANGULAR") {
        *section = ROUTE_cross_section::Rectangle(width, height);
        return true;
    }
    if (shape == "FLAT_OVAL") {
        *section = ROUTE_cross_section::FlatOval(width, height);
        return true;
    }
    // Other shape texts, including a missing one, are resolved through the stock data that agrees
    // with the characteristics. Exactly one match is required, since with none or several there is
    // no single section to return.
    const std::vector<const StockData*> agreeing = host::AgreeingStockData(charx);
    if (agreeing.size() != 1)
        return false;
    *section = agreeing.front()->CrossSection();
    return true;
}

// Appends to bodies without clearing it, so a caller can collect transitions over several calls.
// Nothing is added when either side has no section or when both sections are the same within
// tolerance.
void CreatePreviewTransitionBodies(const CharxMap& from, const CharxMap& to, std::vector<tag_t>& bodies) {
    if (host::ScriptedEmpty("Routing::CreatePreviewTransitionBodies"))
        return;
    ROUTE_cross_section before, after;
    if (!SectionOfCharacteristics(from, &before) || !SectionOfCharacteristics(to, &after) ||
        SameSection(before, after))
        return;
    // The body takes the shape of the section being changed to; the one before it only decides
    // whether a transition is needed.
    bodies.push_back(Geom::CreatePreviewBody(NULL_TAG, NULL_TAG, PreviewShapeOf(after, 0.0, 0), true));
}

} // namespace Velt::Routing
