/*
 * Finds duplicate control points and segments within the tolerance, draws them temporarily and
 * lets the commit depend on them. Initialisation attaches the builder before it creates the block
 * tree; the default configuration sets up the blocks and ends with a first report. After that, a
 * tolerance event reaches update, which erases the drawing, settles the value and reports again.
 * The report leaves its segment number in a file-level variable that okay reads, so okay's answer
 * depends on the latest report. OK, Apply, cancel and destruction each erase the temporary
 * drawing.
 */
#include "RoutingUI_ConnectPath.hpp"

#include "RoutingUI_Utilities.hpp"

#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/ConnectPathBuilder.hpp"
#include "routing/Duplicates.hpp"
#include "routing/RouteManager.hpp"
#include "ui/UIFW.hpp"

#include <cstring>
#include <memory>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ConnectPath";
// Handed to AttachCreatedBuilder where the other two dialogs pass __LINE__, so the number does not
// move when code above the call is edited.
constexpr int kCreateBuilderLine = 60;
constexpr int kOwnColour = -1;
constexpr int kReportBytes = 133;
constexpr unsigned kValuePropertyMask = 4;
constexpr int kPreviewOption = 1;
constexpr int kSecondPreviewOption = 2;
constexpr int kThirdPreviewOption = 3;

// Shared by the whole process: a second dialog falls back to the value the first one accepted.
double g_lastAcceptedTolerance = 0.0254;
int g_duplicateSegmentNumber = 0;

// The host's lists of tag lists, freed on every path.
struct TagLists {
    int count = 0;
    ROUTE_tag_list_p_t lists = nullptr;
    TagLists() = default;
    // A copy would free the same lists a second time.
    TagLists(const TagLists&) = delete;
    TagLists& operator=(const TagLists&) = delete;
    // Also runs while a raise from RaiseIfFailed unwinds, and with count 0 and a null pointer when
    // a query filled in nothing.
    ~TagLists() { ROUTE_free_array_of_tag_lists(count, lists); }
};

// Draws each group and answers the sum of their sizes.
int DrawGroups(const TagLists& groups) {
    // Members are counted, not groups: two groups of 2 and 3 objects answer 5. With no groups
    // nothing is drawn and the answer is 0.
    int members = 0;
    for (int i = 0; i < groups.count; ++i) {
        DSS_TEMP_display_objects(groups.lists[i].tags, groups.lists[i].count, kOwnColour);
        members += groups.lists[i].count;
    }
    return members;
}

} // namespace

double ConnectPath::LastAcceptedTolerance() { return g_lastAcceptedTolerance; }
int ConnectPath::DuplicateSegmentNumber() { return g_duplicateSegmentNumber; }

// Null when no builder is attached or the attached one is of another class, so callers must test
// the result.
ConnectPathBuilder* ConnectPath::PathBuilder() const {
    return dynamic_cast<ConnectPathBuilder*>(GetBuilder());
}

void ConnectPath::implement_init(void* initObject) {
    tag_t builderTag = NULL_TAG;
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateConnectPathBuilder(CONTEXT_ask_work_part(), &builderTag);
    AttachCreatedBuilder<ConnectPathBuilder>(this, status, builderTag, "ConnectPathBuilder", kStem,
                                             kCreateBuilderLine);
    create_tree(initObject != nullptr);
}

void ConnectPath::set_default_configuration() {
    set_title("Connect Path");
    m_selectionGroup->AddMember(m_selection);
    m_listGroup->AddMember(m_tolerance);
    m_listGroup->AddMember(m_label);

    SEL_filter_s* filter = m_selection->ask_filter();
    // The filter is emptied first, which leaves control points as the only type the pick takes.
    SEL_disable_all_types(filter);
    const int types[] = {EntityType::ControlPoint};
    SEL_enable_rm_types(filter, 1, types);
    m_selection->set_scope(SelectionScope::WorkPart);
    m_selection->set_icon("rt_select_route_control_point");
    m_selection->set_label("Select Routing Control Point ");
    m_selection->set_cue("Select routing control points to merge to connect paths");

    m_selectionGroup->set_title("Routing Control Points To Merge");
    m_listGroup->set_title("Merge");
    m_tolerance->set_title("Tolerance");

    if (auto* preview = dynamic_cast<UICOMP_preview*>(ask_preview_block())) {
        preview->set_visibility(true);
        preview->set_option(kThirdPreviewOption, true);
        preview->set_option(kPreviewOption, false);
        preview->set_option(kSecondPreviewOption, true);
        preview->set_group_expanded_state(false);
    }
    // Fills the label before the first tolerance event; it comes last because it reads the
    // tolerance block and writes the label set up above.
    UpdateDuplicateReport();
}

void ConnectPath::UpdateDuplicateReport() {
    // Read once, so that points and segments are judged by the same value.
    const double tolerance = m_tolerance->ask_value();

    int pointMembers = 0;
    {
        TagLists groups;
        const int status = ROUTE_ask_part_duplicate_rcps(NULL_TAG, tolerance, &groups.count, &groups.lists);
        // A failed query is no report of "no duplicates".
        RaiseIfFailed(status, kStem, __LINE__, "ROUTE_ask_part_duplicate_rcps");
        pointMembers = DrawGroups(groups);
    }

    int segmentMembers = 0;
    {
        int count = 0;
        tag_t* segments = nullptr;
        RaiseIfFailed(ROUTE_ask_part_segs(NULL_TAG, &count, &segments), kStem, __LINE__,
                      "ROUTE_ask_part_segs");
        // From here on the array is freed on every way out, including a raise by the duplicate
        // query below.
        std::unique_ptr<tag_t, void (*)(void*)> owned(segments, &SM_free);
        // A part without segments skips the query and counts 0 duplicates.
        if (count > 0) {
            TagLists groups;
            RaiseIfFailed(ROUTE_find_duplicate_segs(count, segments, tolerance, &groups.count, &groups.lists),
                          kStem, __LINE__, "ROUTE_find_duplicate_segs");
            segmentMembers = DrawGroups(groups);
        }
    }
    // Reached only when both queries succeeded; a raise above leaves the number of the previous
    // report in place.
    g_duplicateSegmentNumber = segmentMembers;

    // This text stays when both sums are 0. Segment groups of 2 and 2 with one point group of 3
    // give "4" segments and "3" control points instead.
    char text[kReportBytes] = "No duplicates within specified tolerance";
    if (segmentMembers + pointMembers > 0)
        STR_snprintf(text, kReportBytes,
                     nat110("Number of Duplicate Segments:                %d \n\nNumber of Duplicate Route "
                            "Control Points: %d"),
                     segmentMembers, pointMembers);
    UI::FW::SetStringProperty(m_label, "Title", UString(text));
}

OM::UpdateResult ConnectPath::update() {
    if (!m_tolerance || ask_event(m_tolerance) == 0)
        return OM::UpdateResult(1);
    DSS_TEMP_erase_temp_display(0);
    // A refused value is replaced before the report runs, so the report works with the restored
    // one. Entering 0 before any value was accepted shows the error, puts 0.0254 back and draws
    // the duplicates for 0.0254.
    if (m_tolerance->ask_value() < kMargin) {
        UIFW::error(this, ROUTE_ERR_TOLERANCE_NOT_POSITIVE,
                    UString("Tolerance should be a real value greater than 0"), true);
        m_tolerance->set_value(g_lastAcceptedTolerance, 0);
    }
    UpdateDuplicateReport();
    // Comes after the report, so a tolerance whose report raised is not remembered as accepted.
    if (ConnectPathBuilder* builder = PathBuilder())
        g_lastAcceptedTolerance = builder->GetTolerance();
    return OM::UpdateResult(1);
}

// Two picked points that form one group answer true. A single picked point answers false, unless
// the latest report counted duplicate segments; then the pick does not matter.
bool ConnectPath::okay() {
    tag_t* picked = nullptr;
    const int count = m_selection->flatten(&picked);
    int groups = 0;
    const int status = ROUTE__find_duplicate_rcps(count, picked, m_tolerance->ask_value(), &groups);
    // Freed before the status is checked, because the raise would skip it.
    SM_free(picked);
    // The framework asks only when OK or Apply is pressed and reports what is raised there, as
    // for any other failed duplicate query: a failure is no answer of "no group".
    RaiseIfFailed(status, kStem, __LINE__, "ROUTE__find_duplicate_rcps");
    return (count >= 2 && groups > 0) || g_duplicateSegmentNumber > 0;
}

int ConnectPath::on_okay() {
    // Calls the base class's apply, not the override below, so OK commits without drawing a new
    // report.
    const int answer = UICOMP::on_apply();
    DSS_TEMP_erase_temp_display(0);
    return answer;
}

int ConnectPath::on_apply() {
    const int answer = UICOMP::on_apply();
    DSS_TEMP_erase_temp_display(0);
    // The merge stands whatever the report does: a raise here would tell the user the apply
    // failed. The report's own failure is shown on the dialog for what it is, and nothing of a
    // half-drawn report is left.
    try {
        UpdateDuplicateReport();
    } catch (const Error::Exception& e) {
        DSS_TEMP_erase_temp_display(0);
        UIFW::error(this, e.Code(), UString(e.Message()), true);
    }
    return answer;
}

int ConnectPath::on_cancel() {
    DSS_TEMP_erase_temp_display(0);
    return 1;
}

void ConnectPath::implement_destroy() { DSS_TEMP_erase_temp_display(0); }

void ConnectPath::implement_ask_properties(UI::FW::PropertyList& properties) {
    if (!m_tolerance)
        return;
    const OM::ClassInfo* real = OM::FindClass("Velt::UICOMP_double");
    properties.push_back(
        {UString("Value"), m_tolerance->ask_value(), real ? real->id : 0, kValuePropertyMask});
}

void ConnectPath::implement_set_property(const UI::FW::Property& property) {
    // Null when the property holds anything but a double; such a property is ignored, as is one
    // with another name.
    const double* value = std::get_if<double>(&property.value);
    if (m_tolerance && value && property.privateName.str() == "Value")
        m_tolerance->set_value(*value, 0);
}

} // namespace Velt::RoutingUI
