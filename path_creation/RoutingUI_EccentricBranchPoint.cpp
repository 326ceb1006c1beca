/*
 * Places a branch point at an offset from the last path point along a chosen axis, with a preview
 * control point taking that point's place. update reads the vector and either the typed offset or
 * one derived from the two stock diameters, then has the path builder add or move the preview
 * point. SetStockDiameters decides whether the derived offset is on offer, and
 * m_countForInferredVector lets UpdatePositionAndOrientation set the axis once before an eccentric
 * point exists.
 */
#include "RoutingUI_EccentricBranchPoint.hpp"

#include "RoutingUI_Utilities.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"

#include <cmath>

namespace Velt::RoutingUI {

namespace {
constexpr int kVectorOption = 3;
// Negative, so StockEndsCanMatch fails while either diameter still holds it.
constexpr double kNoDiameter = -1.0;
constexpr const char* kParallelMessage =
    "Unable to create Eccentric Branch.Eccentric segment and parent segment are parallel ";
} // namespace

void EccentricBranchPoint::implement_init(void*) {
    SetDefaultOrientation({0.0, 0.0, -1.0});
    SetDefaultPosition({0.0, 0.0, 0.0});
    SetDefaultMethod(0);
    SetCountForInferredVector(0);
}

void EccentricBranchPoint::set_default_configuration() {
    UICOMP::set_default_configuration();
    m_vectorTool->set_label("Eccentric Path");
    set_title("Eccentric Branch Point");
    set_cue("Define axis and offset.");

    tag_t downDirection = NULL_TAG;
    ROUTE_ask_prefs_down_dir(NULL_TAG, &downDirection);
    // Seeded with the present default, so a query that writes nothing leaves a usable direction.
    Math::Vector3 down = m_defaultOrientation;
    DIRR_ask_direction(downDirection, &down);
    SetDefaultOrientation(down);

    m_vectorTool->set_vector(m_defaultPosition, m_defaultOrientation);
    m_vectorTool->SetOptionValue(kVectorOption);
    m_vectorTool->set_state_value(m_defaultMethod);

    m_offsetVal->set_label("Eccentric Offset");
    m_offsetVal->set_handle_visibility(true, true);
    m_offsetVal->allow_snap(true);
    m_offsetVal->allow_flip(false);

    // Both diameters start as none below, so the match has nothing to work with until
    // SetStockDiameters supplies them.
    m_isMatchEccentricStockEnd->set_sensitivity(false);
    m_isMatchEccentricStockEnd->set_label("Match Eccentric Stock End");

    SetCountForInferredVector(0);
    SetBranchSegmentStockDiameter(kNoDiameter);
    SetParentSegmentStockDiameter(kNoDiameter);
}

bool EccentricBranchPoint::StockEndsCanMatch() const {
    // With a tolerance of 0.001, a branch of 60 in a parent of 100 can match; a parent of 60 or
    // 60.0005 cannot, being no wider beyond tolerance.
    const double tolerance = ROUTE_ask_length_tolerance();
    return m_branchSegmentStockDiameter > tolerance &&
           m_parentSegmentStockDiameter > m_branchSegmentStockDiameter + tolerance;
}

void EccentricBranchPoint::SetStockDiameters(double branch, double parent) {
    SetBranchSegmentStockDiameter(branch);
    SetParentSegmentStockDiameter(parent);
    const bool usable = StockEndsCanMatch();
    UICOMP_toggle* match = m_isMatchEccentricStockEnd;
    // Read before the sensitivity changes: a match that was available and stays so keeps the
    // user's choice, while one that has just become available starts off.
    const bool wasSensitive = match->ask_sensitivity();
    match->set_sensitivity(usable);
    // Left on where it cannot apply, the match would place a branch wider than its parent
    // above the parent (a negative flush offset) as soon as update made it sensitive again.
    if (!wasSensitive || !usable)
        match->set_value(false);
}

void EccentricBranchPoint::UpdatePositionAndOrientation() {
    Routing::LinearPathBuilder* builder = GetCreatePathHelper();
    if (!builder)
        return;
    // The first call passes freely; later ones go on only once an eccentric point has replaced the
    // last one, so a user's axis is not reset in between.
    if (m_countForInferredVector > 0) {
        if (!builder->GetEccentricReplacedControlPoint() || !builder->IsEccentricPointPlaced())
            return;
    }
    SetCountForInferredVector(m_countForInferredVector + 1);
    builder->RemovePreviewControlPoints();
    const Routing::PathControlPoint* last = builder->GetLastControlPoint();
    if (!last)
        return;
    Math::Point3 position = last->GetPosition();
    Math::Vector3 unused;
    last->AskPositionAndDirection(&position, &unused);
    SetDefaultOrientation(CurrentVector());
    const Math::Vector3 orientation = m_defaultOrientation;
    SetAxis(&position, &orientation);
}

void EccentricBranchPoint::PlaceEccentricPreviewPoint(const Math::Point3* position) {
    Routing::LinearPathBuilder* builder = GetCreatePathHelper();
    if (!builder)
        return;
    LinearPathBuilderCalls* path = LinearPathBuilderJournal();
    // Without this check, each new placement would take another point off the path.
    if (!builder->IsLastPointTakenBackForEccentric())
        path->RemoveLastNonPreviewControlPoint(builder);
    if (const Routing::PathControlPoint* replaced = builder->GetEccentricReplacedControlPoint()) {
        if (const auto* rcp = Geom::Find<ROUTE_position>(replaced->GetRCP()))
            SetDefaultPosition(rcp->GetPosition());
    }
    // Adding is switched on for this one call only; update also switches it off before it moves an
    // existing point.
    path->SetAddNewControlPoint(builder, true);
    tag_t added = NULL_TAG;
    path->AddPreviewControlPoint(builder, *position, &added);
    if (added != NULL_TAG)
        path->SetControlPointDefiningObject(builder, added, *position, m_offsetVal->ask_to());
    path->SetAddNewControlPoint(builder, false);
    builder->UpdatePreview();
}

OM::UpdateResult EccentricBranchPoint::update() {
    UICOMP_toggle* match = m_isMatchEccentricStockEnd;
    if (!match->ask_value()) {
        m_offsetVal->set_sensitivity(true);
        FocusOffset();
    } else {
        m_offsetVal->set_sensitivity(false);
        match->set_sensitivity(true);
        ask_framework()->set_focus(match);
    }

    const int offsetEvent = ask_event(m_offsetVal);
    const int vectorEvent = ask_event(m_vectorTool);
    // The event alone is not enough: the have-offset flag is cleared at the end of update, so an
    // offset already used does not trigger another placement.
    const bool offsetEntered = offsetEvent == 2 && m_offsetVal->GetHaveOffset();
    if (!offsetEntered && vectorEvent == 0 && !(ask_event(match) == 2 && match->ask_value()))
        return OM::UpdateResult(1);

    Routing::LinearPathBuilder* builder = GetCreatePathHelper();
    if (!builder)
        return OM::UpdateResult(1);
    LinearPathBuilderCalls* path = LinearPathBuilderJournal();
    tag_t parent = NULL_TAG;
    path->AskEccentricParentSegment(builder, &parent);
    const Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(0);
    const Math::Vector3 vector = CurrentVector();
    double offset = 0.0;
    if (parent != NULL_TAG) {
        Math::Point3 start, end;
        ES_ask_coordinates_of_line(parent, &start, &end);
        const Math::Vector3 line = end - start;
        Math::Vector3 lineUnit, vectorUnit;
        VEC3_unitize(&line, kMargin, nullptr, &lineUnit);
        VEC3_unitize(&vector, kMargin, nullptr, &vectorUnit);
        SetDefaultOrientation(vector);
        m_offsetVal->set_orientation(vector);
        // In this branch offset keeps its 0.0, so after the message the tolerance test below
        // returns before any point is placed or moved.
        if (VEC3_is_parallel(&lineUnit, &vectorUnit, ROUTE_ask_length_tolerance())) {
            UIFW_ask_uifw()->DisplayMessage(UString(kParallelMessage), true);
            builder->UpdatePreview();
        } else {
            const double angle = std::acos(Math::Dot(lineUnit, vectorUnit));
            if (match->ask_sensitivity() && match->ask_value()) {
                const double sine = std::sin(angle);
                // The diameters give the distance square to the parent; dividing by the sine turns
                // it into a distance along the vector. Parent 100 and branch 60 give 20 at 90
                // degrees and 20 / 0.5 = 40 at 30 degrees. The guard keeps a vanishing sine out of
                // the division.
                offset = std::fabs(sine) > 1e-19
                             ? (m_parentSegmentStockDiameter - m_branchSegmentStockDiameter) * 0.5 / sine
                             : 0.0;
            } else {
                offset = m_offsetVal->ask_value();
            }
        }
    } else {
        offset = m_offsetVal->ask_value();
        m_offsetVal->set_orientation(vector);
    }
    // Compares the magnitude, so a negative offset still places a point on the other side of the
    // origin.
    if (std::fabs(offset) <= ROUTE_ask_length_tolerance())
        return OM::UpdateResult(1);

    const Math::Point3 position = m_offsetVal->ask_origin() + vector * offset;
    // The first pass adds the preview point; later passes move that same point by changing its
    // defining object.
    if (!preview) {
        PlaceEccentricPreviewPoint(&position);
    } else {
        path->SetAddNewControlPoint(builder, false);
        if (preview->GetRCP() != NULL_TAG) {
            path->SetControlPointDefiningObject(builder, preview->GetRCP(), position, m_offsetVal->ask_to());
            builder->UpdatePreview();
            // An offset event, or a new vector while the match is unavailable, hands control back
            // to the offset field and drops the match.
            if (offsetEvent == 2 || (vectorEvent != 0 && !match->ask_sensitivity())) {
                m_offsetVal->set_sensitivity(true);
                FocusOffset();
                match->set_value(false);
                match->set_sensitivity(false);
            }
        }
    }
    // Writes the offset back so that a derived flush value also shows in the field.
    m_offsetVal->set_offset(offset);
    m_offsetVal->SetHaveOffset(false);
    return OM::UpdateResult(1);
}

} // namespace Velt::RoutingUI
