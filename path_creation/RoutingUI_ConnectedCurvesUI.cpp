/*
 * Grows a pick of curves into whole connected chains and keeps unsuitable curves out of it. Two
 * stages decide what can be picked: the selection filter works by entity type and follows three of
 * the toggles, while implement_filter examines each candidate for its part, its segments and its
 * closedness. After a pick, update asks the builder interface for the connected curves and inserts
 * those not yet listed. The toggles take their values from the application view, and the filter
 * must be rebuilt whenever they change.
 */
#include "RoutingUI_ConnectedCurvesUI.hpp"

#include "RoutingUI_Utilities.hpp"

#include "geom/EntityTypes.hpp"
#include "geom/Spline.hpp"
#include "part/Assembly.hpp"
#include "prefs/AppViewChainData.hpp"
#include "prefs/LibraryAppView.hpp"
#include "routing/ConnectedCurvesBuilder.hpp"
#include "routing/CurveSegments.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ConnectedCurvesUI";
// A fixed number for the raise without a view, where the other checks pass __LINE__.
constexpr int kNoAppViewLine = 123;

// Whether the curve's two ends lie within the host's length tolerance of each other; a curve
// whose ends cannot be asked counts as closed, as it cannot be chained either.
bool IsClosedCurve(tag_t curve) {
    Math::Point3 ends[2];
    if (em28(curve, ends) != 0)
        return true;
    // A full circle starts and ends at one point, distance 0, and counts as closed. So does an
    // open arc whose gap is no larger than the tolerance.
    return Math::Distance(ends[0], ends[1]) <= EQ_ask_length_tolerance();
}

// A curve whose segments cannot be asked counts as carrying some: it cannot be told apart from
// one that does.
bool CarriesSegments(tag_t curve) {
    int count = 0;
    tag_t* segments = nullptr;
    const int status = ES_ROUTE_ask_curve_segments(curve, &count, &segments);
    // Only the count matters here, so the array is released before the result is judged, whether
    // the call succeeded or not.
    SM_free(segments);
    return status != 0 || count > 0;
}

} // namespace

Routing::ConnectedCurvesBuilder* ConnectedCurvesUI::CurvesBuilder() const {
    return dynamic_cast<Routing::ConnectedCurvesBuilder*>(GetBuilder());
}

void ConnectedCurvesUI::implement_init(void*) {
    tag_t builderTag = NULL_TAG;
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateConnectedCurvesBuilder(CONTEXT_ask_work_part(), &builderTag);
    // Without a builder the pick would have nothing to chain.
    AttachCreatedBuilder<Routing::ConnectedCurvesBuilder>(this, status, builderTag, "ConnectedCurvesBuilder",
                                                          kStem, __LINE__);
    create_tree(false);
    // Follows create_tree because the filter is built through the selection block and the toggles,
    // which UpdateCurveFilter uses without a null test.
    UpdateCurveFilter();
}

void ConnectedCurvesUI::set_default_configuration() {
    set_title("Connected Curves");
    m_curveSelectionGroup->AddMember(m_curveSelection);
    for (UICOMP* toggle : {m_allowLines, m_allowArcs, m_allowSplines, m_allowOccs})
        m_settingsGroup->AddMember(toggle);
    UpdateCurveFilter();
    m_curveSelectionGroup->set_title("Curves");
    m_settingsGroup->set_title("Settings");
    m_curveSelection->set_title("Select Curves");
    m_curveSelection->set_icon("sectionbuilder");
    m_curveSelection->set_label_string("Select Curves");
    m_curveSelection->set_many(true);
    m_allowLines->set_title("Lines");
    m_allowArcs->set_title("Arcs");
    m_allowSplines->set_title("Splines");
    m_allowOccs->set_title("Component Curves");
}

void ConnectedCurvesUI::set_data_from_customer_default() {
    // The view and its chain data are both checked before the first toggle is set, so a raise
    // leaves all four toggles as they were.
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    if (!view)
        ERROR_raise(kStem, kNoAppViewLine, ROUTE_ERR_NO_APP_VIEW, "Application view is not loaded!");
    ROUTE_app_view_chain_data_s chain;
    RaiseIfFailed(ROUTE_ask_app_view_chain_data(view, &chain), kStem, __LINE__,
                  "ROUTE_ask_app_view_chain_data");
    m_allowLines->set_value(chain.lines);
    m_allowArcs->set_value(chain.arcs);
    m_allowSplines->set_value(chain.splines);
    m_allowOccs->set_value(chain.componentCurves);
    // The filter was set up before the toggles had these values.
    UpdateCurveFilter();
}

void ConnectedCurvesUI::UpdateCurveFilter() {
    SEL_filter_s* filter = m_curveSelection->ask_filter();
    // Each call starts from an empty filter, so the result depends only on the present toggles and
    // not on earlier calls. With lines and splines on and arcs off, all three types are enabled
    // and Arc is then taken out again.
    SEL_disable_all_types(filter);
    const int types[] = {EntityType::Line, EntityType::Arc, EntityType::Spline};
    SEL_enable_rm_types(filter, 3, types);
    // Curves of components lie outside the work part's own objects, so the scope stays wide and
    // implement_filter does the narrowing.
    m_curveSelection->set_scope(SelectionScope::Anywhere);
    // The component toggle has no row here: it concerns where a curve comes from, not its entity
    // type, and implement_filter reads it.
    const std::pair<UICOMP_toggle*, int> kinds[] = {{m_allowLines, EntityType::Line},
                                                    {m_allowArcs, EntityType::Arc},
                                                    {m_allowSplines, EntityType::Spline}};
    for (const auto& [toggle, type] : kinds) {
        if (!toggle->ask_value())
            SEL_disable_rm_types(filter, 1, &type);
    }
}

void ConnectedCurvesUI::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    // Acceptance is only ever withdrawn: a candidate that arrives refused stays refused.
    if (!accept || !*accept)
        return;
    const tag_t work = ROUTE_ask_object_in_work(candidate);
    // The curve whose ends are measured. For an accepted component curve it becomes the prototype
    // behind the occurrence; otherwise it stays the work part's object.
    tag_t examined = work;
    if (work == NULL_TAG) {
        *accept = false;
    } else if (OCC_is_occurrence(work)) {
        if (!m_allowOccs->ask_value())
            *accept = false;
        else
            examined = OCC_ask_prototype_of_occ(work);
    } else if (ROUTE_is_segment(work) || CarriesSegments(work)) {
        *accept = false;
    }
    // Tested last and only while still accepted, so the ends of a null tag are never asked for.
    if (*accept && IsClosedCurve(examined))
        *accept = false;
}

OM::UpdateResult ConnectedCurvesUI::update() {
    if (m_curveSelection && ask_event(m_curveSelection) != 0) {
        tag_t last = NULL_TAG;
        int gesture = UIFW_GESTURE_RESET;
        m_curveSelection->ask_last(&last, &gesture);
        // Other gestures, such as the reset this variable starts with, must not bring the chain
        // in.
        if (gesture == UIFW_GESTURE_OBJECT || gesture == UIFW_GESTURE_SEVERAL) {
            int count = 0;
            tag_t* curves = nullptr;
            const int status =
                JAM::GetInterface<Routing::ConnectedCurvesBuilderInterface>("Routing.ConnectedCurvesBuilder")
                    ->AskConnectedCurves(CurvesBuilder(), &count, &curves);
            // Takes the array before the status is checked, so it is freed when the check raises
            // as well.
            std::unique_ptr<tag_t, void (*)(void*)> owned(curves, &SM_free);
            RaiseIfFailed(status, kStem, __LINE__, "AskConnectedCurves");
            // With A picked and A, B and C connected, only B and C are inserted. The search asks
            // for begin and end anew on each pass, as insert may change the list behind this
            // reference.
            const std::vector<tag_t>& listed = m_curveSelection->ask_selected();
            for (int i = 0; i < count; ++i) {
                if (std::find(listed.begin(), listed.end(), curves[i]) == listed.end())
                    m_curveSelection->insert(curves[i]);
            }
        }
    }
    for (const UICOMP* toggle : {m_allowLines, m_allowArcs, m_allowSplines, m_allowOccs}) {
        if (toggle && ask_event(toggle) != 0) {
            UpdateCurveFilter();
            // One call reads all the type toggles, so a second changed toggle needs no further
            // rebuild.
            break;
        }
    }
    return OM::UpdateResult(1);
}

} // namespace Velt::RoutingUI
