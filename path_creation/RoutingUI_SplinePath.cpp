/*
 * Runs the dialog that creates or edits a spline path, with its point list, shape constraint,
 * settings and stock all feeding one builder. implement_init makes the builder,
 * set_default_configuration fills the blocks and loads an edited path, and dialog_post_constructor
 * passes on the first switch values. From then on update sends changed blocks to the builder and
 * refreshes labels, note and preview. on_apply commits the path and lays or changes its stock,
 * kept in m_editStock for the next Apply. on_cancel deletes the expressions and directions made
 * for the builder and restores the formulas of attached expressions.
 */
#include "RoutingUI_SplinePath.hpp"

#include "RoutingUI_Utilities.hpp"
#include "expr/Expression.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "nav/Navigator.hpp"
#include "part/Assembly.hpp"
#include "prefs/PathAppView.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/PreviewSolid.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplinePathBuilder.hpp"
#include "routing/StockData.hpp"
#include "routing/StockQueries.hpp"
#include "selection/LinkSelection.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_SplinePath";
// The place the host's error report names when the framework's apply fails.
constexpr int kApplyLine = 1961;
constexpr int kApplicationNeedingPathContext = 84;
constexpr int kPathContextCode = 6;
// Sizes the block array in ask_dialog_items and bounds its loop, so it has to change together with
// that list.
constexpr int kDialogItemCount = 4;
// The length labels share one text of this size.
constexpr int kLabelTextSize = 133;
// Each SetLengthLabel call overwrites this buffer, so its text has to be taken into a UString
// before the next call.
char s_labelText[kLabelTextSize];
// Host presentation settings of the blocks.
constexpr int kListLayoutSetting = 0;
constexpr int kListLayoutValue = 50;
constexpr int kDirectionOptionValue = 0;
constexpr int kDirectionStateValue = 3;

// The order has to agree with the Shape constants, which set_value and ask_value use as option
// numbers.
constexpr const char* kShapeTypes[] = {"##618None", "Lock Length", "Lock Length Slack", "Slack"};
// The option number goes straight to SetSplineSlack as the mode, so reordering these texts would
// change what the builder is told.
constexpr const char* kSlackModes[] = {"% Spline Length", "Additional Length"};
// The option number goes straight to SetSplineMethod, so the order has to agree with the builder's
// method constants. The icons follow the same order.
constexpr const char* kSplineMethods[] = {"By Poles", "By Points"};
constexpr const char* kSplineMethodIcons[] = {"spline_pole", "spline_points"};

constexpr const char* kNoteFormat = "Spline Length = %f ";
constexpr const char* kCurrentLengthFormat = "Current Length: %f";
constexpr const char* kUnsatisfiedWarning =
    "Unable to satisfy spline length constraint. Add more free points to "
    "the spline or increase the spline length value.";

JAM::SplinePathBuilderInterface* SplineJournal() {
    return JAM::GetInterface<JAM::SplinePathBuilderInterface>("Routing.SplinePathBuilder");
}

bool IsSplineCurve(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 && type == EntityType::Spline;
}

// A null stock and a failed query both give an empty list, so a caller cannot tell them from a
// stock without segments.
std::vector<tag_t> StockSegments(tag_t stock) {
    HostTagArray segments;
    if (stock == NULL_TAG || ROUTE_stock_ask_segments(stock, &segments.count, &segments.items) != 0)
        return {};
    return std::vector<tag_t>(segments.items, segments.items + segments.count);
}

// Every stock a segment carries, of any kind.
std::vector<tag_t> SegmentStocks(tag_t segment) {
    HostTagArray stocks;
    if (segment == NULL_TAG || ROUTE_ask_segment_all_stocks(segment, &stocks.count, &stocks.items) != 0)
        return {};
    return std::vector<tag_t>(stocks.items, stocks.items + stocks.count);
}

void UpdateSegmentStock(const std::vector<tag_t>& segments) {
    if (!segments.empty())
        RouteManagerJournal()->UpdateSegmentStock(CONTEXT_ask_work_part(), static_cast<int>(segments.size()),
                                                  segments.data());
}

// With the format as written, a length of 12.5 reads "Spline Length = 12.500000 ", since %f prints
// six decimals.
UString NoteText(double length) {
    char text[kLabelTextSize];
    STR_snprintf(text, kLabelTextSize, nat110(kNoteFormat), length);
    return UString(text);
}

bool PreviewOn(UICOMP* dialog) {
    // The cast gives null when the dialog has no preview block or one of another type; either
    // counts as preview off.
    auto* preview = dynamic_cast<UICOMP_preview*>(dialog->ask_preview_block());
    return preview && preview->ask_option(1);
}

void PassPreviewSetting(UICOMP* dialog) {
    if (auto* manager = Routing::GetPreviewSolidManagerModuleRoot())
        manager->SetPreviewFlag(PreviewOn(dialog));
}

// Puts the work part's stock merge setting back however the apply ends.
class MergeSettingRestore {
public:
    // The old setting is read before anything is changed, and a failed query leaves with the
    // setting untouched. Merging is switched off only for an edit; otherwise the setting stays as
    // it was found.
    MergeSettingRestore(tag_t part, bool editing) : m_part(part) {
        RaiseIfFailed(ROUTE_stock_ask_allow_merge(part, &m_allowed), kStem, __LINE__, "Ask stock merge");
        if (editing)
            ROUTE_stock_set_allow_merge(part, false);
    }
    MergeSettingRestore(const MergeSettingRestore&) = delete;
    MergeSettingRestore& operator=(const MergeSettingRestore&) = delete;
    ~MergeSettingRestore() { ROUTE_stock_set_allow_merge(m_part, m_allowed); }

private:
    tag_t m_part;
    bool m_allowed = true;
};

} // namespace

// Null when the dialog holds no builder, or one that is not a spline path builder.
Routing::SplinePathBuilder* SplinePath::GetSplineBuilder() const {
    return dynamic_cast<Routing::SplinePathBuilder*>(GetBuilder());
}

Routing::PathStockBuilder* SplinePath::StockBuilder() {
    return m_pathStockPreference ? m_pathStockPreference->GetRoutingBuilder() : nullptr;
}

void SplinePath::implement_init(void* initObject) {
    const tag_t workPart = CONTEXT_ask_work_part();
    auto* given = static_cast<OM::Object*>(initObject);
    tag_t spline = NULL_TAG;
    // The given object is accepted only if looking up its tag leads back to the very same object.
    if (given && OM::ObjectOfTag(given->Tag()) == given) {
        tag_t object = given->Tag();
        // An occurrence is exchanged for its object in the work part, which may turn out to be
        // null. Whatever does not end up as a spline curve is ignored, and the dialog starts as
        // for a new path.
        if (OCC_is_occurrence(object))
            object = ROUTE_ask_object_in_work(object);
        if (object != NULL_TAG && IsSplineCurve(object))
            spline = object;
    }
    Routing::RouteManager* routeManager = RouteManagerJournal();
    tag_t made = NULL_TAG;
    // A null spline asks for a new path, any other for a builder on the existing one.
    const int status = routeManager->CreateSplinePathBuilder(workPart, spline, &made);
    // Every later step writes into the builder: going on without one would write into nothing.
    AttachCreatedBuilder<Routing::SplinePathBuilder>(this, status, made, "SplinePathBuilder", kStem,
                                                     __LINE__);
    // The helper has to exist before set_default_configuration runs, because that method calls it
    // without a check.
    SetPointListHelper(StockOffsetPointCompListHelperFactory::Create());
    create_tree(false);
    // The edited path is loaded once the set-up has laid the blocks out with their defaults
    // (set_default_configuration), which would otherwise overwrite it.
    m_editing = spline != NULL_TAG;
    // A null stock tag is what makes the first Apply lay stock on the new path instead of changing
    // some.
    if (!m_editing)
        SetEditStock(NULL_TAG);

    PassPreviewSetting(this);
    ask_preview_block()->set_visibility(true);

    if (APP_is_current_application(kApplicationNeedingPathContext))
        routeManager->SetPathContext(workPart, kPathContextCode);

    // The note starts with a single text item; ShowSplineLengthNote later replaces the text of
    // that item, number 0.
    const UString text = NoteText(m_splineLength);
    const UIFW_gwif_item_s item{UIFW_GWIF_ITEM_TEXT, text.c_str()};
    SetSplineLengthGwif(UIFW_gwif_dialogFactory::Create(this, &item, 1));
    // Owned by this dialog and deleted in implement_destroy.
    SetInsertOrder(new SplineInsertOrder());
}

void SplinePath::implement_destroy() {
    // The pointer is copied and the member cleared before the object is deleted, so nothing that
    // runs during the deletion can reach it through the member. The insert order below is handled
    // the same way.
    if (StockOffsetPointCompListHelper* helper = m_pointListHelper) {
        SetPointListHelper(nullptr);
        OM_delete_object(helper->Tag());
    }
    if (SplineInsertOrder* order = m_insertOrder) {
        SetInsertOrder(nullptr);
        delete order;
    }
    RemovePreview();
}

void SplinePath::RemovePreview() {
    Routing::PathStockBuilder* stock = StockBuilder();
    // Bodies are deleted only if this dialog has shown some. The flag is cleared in either case,
    // so calling this repeatedly does no harm.
    if (stock && m_previewShown)
        PathStockBuilderJournal()->DeletePreviewBodies(stock);
    m_previewShown = false;
}

void SplinePath::set_default_configuration() {
    set_title("Spline Path");
    set_cue("Define path points");
    m_pointListHelper->InitializeList(m_pointList);
    m_pointList->SetAddButtonVisible(false);
    m_pointList->SetListName("SplinePath::PointList");
    m_pointList->SetSetting(kListLayoutSetting, kListLayoutValue);
    m_pointList->SetDeleteCallback(&OnPointRowDelete, this);
    SetPointInDrag(false);
    // Together with the flag above, -1 says that no row is being dragged.
    m_draggedPoint = -1;

    m_splinePathGroup->set_title("Path Points");
    m_splinePathGroup->AddMember(m_pointList);

    m_groupShape->set_title("Spline Shape");
    m_groupShape->SetExpanded(false);
    for (UICOMP* member :
         {static_cast<UICOMP*>(m_splineShapeType), static_cast<UICOMP*>(m_splineShapeSlackSettings),
          static_cast<UICOMP*>(m_splineShapeLockLengthSettings),
          static_cast<UICOMP*>(m_splineShapeLockLengthNoSlackSettings),
          static_cast<UICOMP*>(m_splineDownDirection)})
        m_groupShape->AddMember(member);
    m_splineShapeType->set_title("Shape Type");
    m_splineShapeType->set_options(kShapeTypes, 4);
    m_splineShapeType->SetPresentationStyle(0);
    m_splineShapeType->SetUpdateAlways(true);
    m_splineShapeType->set_value(ShapeNone);
    // The length shapes need a path to measure. They stay greyed out until RefreshSplineState
    // counts at least two points.
    for (int option = ShapeLockLength; option <= ShapeSlack; ++option)
        m_splineShapeType->set_option_sensitivity(option, false);

    m_splineShapeSlackSettings->set_title("Slack Settings");
    m_splineShapeSlackSettings->AddMember(m_splineShapeCurrentLength);
    m_splineShapeSlackSettings->AddMember(m_splineShapeSlackMethod);
    m_splineShapeSlackSettings->AddMember(m_splineShapeSlackValue);
    m_splineShapeSlackMethod->set_title("Mode");
    m_splineShapeSlackMethod->set_options(kSlackModes, 2);
    m_splineShapeSlackMethod->SetPresentationStyle(0);
    m_splineShapeSlackMethod->set_value(0);

    m_splineShapeLockLengthSettings->set_title("Lock Length");
    m_splineShapeLockLengthSettings->AddMember(m_splineShapeLockMinLength);
    m_splineShapeLockLengthSettings->AddMember(m_splineShapeLockLengthValue);
    m_splineShapeLockLengthNoSlackSettings->set_title("Lock Length without Slack");
    m_splineShapeLockLengthNoSlackSettings->AddMember(m_splineShapeLockLength);
    m_splineShapeLockLengthNoSlackSettings->AddMember(m_splineShapeLockLengthNoSlackValue);

    // The labels start at zero; RefreshLengthLabels fills in the real lengths once the builder can
    // supply them.
    SetLengthLabel(m_splineShapeCurrentLength, kCurrentLengthFormat, 0.0);
    SetLengthLabel(m_splineShapeLockMinLength, kMinimumLengthFormat, 0.0);
    SetLengthLabel(m_splineShapeLockLength, kCurrentLengthFormat, 0.0);
    for (UICOMP_linear_dim* field :
         {m_splineShapeSlackValue, m_splineShapeLockLengthValue, m_splineShapeLockLengthNoSlackValue}) {
        field->set_title("Value");
        field->set_value(0.0, 0);
        field->ask_expression_observer()->SetJournalEachExpEdit(true);
    }

    m_splineDownDirection->set_title("Down Direction");
    m_splineDownDirection->set_with_group(true);
    m_splineDownDirection->SetOptionValue(kDirectionOptionValue);
    m_splineDownDirection->set_state_value(kDirectionStateValue);
    // With no shape chosen this hides the three settings groups and the down direction.
    ShowShapeGroups(ShapeNone);

    m_splineSettings->set_title("Settings");
    m_splineSettings->SetExpanded(false);
    m_splineSettings->AddMember(m_splineMethod);
    m_splineSettings->AddMember(m_splineLockGroup);
    m_splineSettings->AddMember(m_displaySplineLengthToggle);
    m_splineMethod->set_title("Spline Method");
    m_splineMethod->set_options(kSplineMethods, 2);
    m_splineMethod->set_option_icons({kSplineMethodIcons[0], kSplineMethodIcons[1]});
    m_splineMethod->SetPresentationStyle(1);
    m_splineMethod->SetUpdateAlways(true);
    m_splineMethod->set_value(Routing::SplinePathBuilder::ByPoints);

    m_splineLockGroup->set_title("Constraint Settings");
    m_splineLockGroup->AddMember(m_splineLockToSelected);
    m_splineLockGroup->AddMember(m_splineAddPointsOnSubdivide);
    m_splineLockGroup->AddMember(m_splineCreateTangency);
    m_splineLockToSelected->set_title("Lock to Selected Object");
    m_splineLockToSelected->set_value(true);
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    m_splineAddPointsOnSubdivide->set_title("Add Points to Spline on Subdivide");
    // This switch and the tangency one start from the current application view's preferences,
    // while the lock to the selected object simply starts switched on.
    m_splineAddPointsOnSubdivide->set_value(ROUTE_ask_app_view_add_points_to_spline_on_subdivide(view));
    m_splineCreateTangency->set_title("Create Tangency between Splines");
    m_splineCreateTangency->set_value(ROUTE_ask_app_view_create_tangency_between_splines(view));
    m_displaySplineLengthToggle->set_title("Show Spline Length");
    m_displaySplineLengthToggle->set_value(true);

    PathStockPreference* stock = m_pathStockPreference;
    stock->HideAssignStockMethod(PathStockPreference::DefaultStock);
    stock->SetRequireStockSelection(false);
    stock->ValidateSensitivity();
    stock->set_group_expanded_state(false);
    stock->SetSpecifyItemMode(kStockItemMode);

    if (m_editing)
        LoadEditedSpline();
    // The empty row for the next point is appended after an edited path is loaded, so it ends up
    // last. reactivate relies on that when it leaves the last row out of its loop.
    m_pointListHelper->AppendNewPointRow();
    // Only an edited path can have a length to show at this stage; for a new one the note waits
    // for the first update.
    if (m_editing && m_displaySplineLengthToggle->ask_value())
        ShowSplineLengthNote();
}

void SplinePath::dialog_post_constructor() {
    ReleaseUnusedLinks();
    // The switches the set-up shows hold for the builder from the start, not only once the user
    // touches one of them.
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    JAM::SplinePathBuilderInterface* spline = SplineJournal();
    spline->SetSplineMethod(builder, m_splineMethod->ask_value());
    spline->SetSplineLockToSelected(builder, m_splineLockToSelected->ask_value());
    spline->SetSplineAddPointsOnSubdivide(builder, m_splineAddPointsOnSubdivide->ask_value());
    spline->SetSplineCreateTangency(builder, m_splineCreateTangency->ask_value());
    // A vector the block already holds is kept; the default down direction only fills an empty
    // block.
    if (!m_splineDownDirection->has_vector()) {
        tag_t direction = NULL_TAG;
        // A failed query is shown to the user and the dialog goes on with the block empty. A null
        // direction with a good status leaves it empty too, without a message.
        if (ReportStatus(
                RouteManagerJournal()->AskDefaultDownDirection(CONTEXT_ask_work_part(), &direction)) &&
            direction != NULL_TAG) {
            Math::Vector3 vector;
            Math::Point3 origin;
            DIRR_ask_direction(direction, &vector);
            DIRR_ask_origin(direction, &origin);
            m_splineDownDirection->set_vector(origin, vector);
        }
    }
}

int SplinePath::ask_num_dialog_items() { return kDialogItemCount; }

void SplinePath::ask_dialog_items(UIFW_dialog_item_s* items) {
    if (!items)
        return;
    UICOMP* blocks[kDialogItemCount] = {m_splinePathGroup, m_groupShape, m_pathStockPreference,
                                        m_splineSettings};
    for (int i = 0; i < kDialogItemCount; ++i)
        items[i] = RoutingDialogItem(blocks[i]);
}

void SplinePath::implement_ask_properties(UI::FW::PropertyList& properties) {
    // The helper is null once implement_destroy has run, so a late request for properties is
    // simply passed over. Setting a property is guarded likewise.
    if (m_pointListHelper)
        m_pointListHelper->AskProperties(this, properties);
}

void SplinePath::implement_set_property(const UI::FW::Property& property) {
    if (m_pointListHelper)
        m_pointListHelper->SetProperty(property);
}

OM::UpdateResult SplinePath::update() {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    JAM::SplinePathBuilderInterface* spline = SplineJournal();
    if (ask_event(ask_preview_block()))
        PassPreviewSetting(this);
    // The list comes before stock and shape, so that the start object and the lengths asked for
    // below belong to the changed points.
    if (ask_event(m_pointList))
        OnListEvent();
    // The start object is taken from the first point, so there has to be one. The builder test
    // also covers the StockBuilder call, which goes through the same preference.
    if (ask_event(m_pathStockPreference) && PointCount() > 0 && m_pathStockPreference->GetRoutingBuilder() &&
        StockBuilder()->GetAssignMethod() == Routing::PathStockBuilder::StartObjectStock)
        SetStartObjectFromFirstPoint();
    if (ask_event(m_splineLockToSelected))
        spline->SetSplineLockToSelected(builder, m_splineLockToSelected->ask_value());
    if (ask_event(m_splineCreateTangency))
        spline->SetSplineCreateTangency(builder, m_splineCreateTangency->ask_value());
    if (ask_event(m_splineAddPointsOnSubdivide))
        spline->SetSplineAddPointsOnSubdivide(builder, m_splineAddPointsOnSubdivide->ask_value());

    // When the type itself has changed, this is already the new type, and SelectShape sends the
    // constraint that belongs to it.
    const int type = m_splineShapeType->ask_value();
    if (ask_event(m_splineShapeType)) {
        SelectShape(type);
        RefreshPointRows();
    }
    const bool direction = ask_event(m_splineDownDirection) != 0;
    // A field counts only while its own shape type is chosen. Otherwise a change in a hidden group
    // would replace the constraint that is in force.
    if (type == ShapeLockLength && ask_event(m_splineShapeLockLengthNoSlackValue)) {
        ApplyShapeFields(type, true, false);
        RefreshPointRows();
    }
    if (type == ShapeLockLengthSlack && (ask_event(m_splineShapeLockLengthValue) || direction)) {
        ApplyShapeFields(type, ask_event(m_splineShapeLockLengthValue) != 0, direction);
        RefreshPointRows();
    }
    if (type == ShapeSlack &&
        (ask_event(m_splineShapeSlackValue) || ask_event(m_splineShapeSlackMethod) || direction)) {
        ApplyShapeFields(type, ask_event(m_splineShapeSlackValue) || ask_event(m_splineShapeSlackMethod),
                         direction);
        RefreshPointRows();
    }
    if (ask_event(m_splineMethod))
        spline->SetSplineMethod(builder, m_splineMethod->ask_value());
    // Comes last, so that labels, note, warning and preview show the result of all the changes
    // sent above.
    RefreshSplineState();
    return OM::UpdateResult(1);
}

// --- Shape -------------------------------------------------------------------------------------

tag_t SplinePath::FieldExpression(UICOMP_linear_dim* field) {
    UIFW_dl_expression* observer = field->ask_expression_observer();
    // An attached expression is reused. Otherwise the field's text becomes a new expression in the
    // work part, attached to the field so that the next call finds it.
    if (const tag_t attached = observer->AskExpression())
        return attached;
    const UString text = observer->AskText();
    tag_t made = NULL_TAG;
    JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection")
        ->CreateExpression(CONTEXT_ask_work_part(), text.c_str(), &made);
    if (made != NULL_TAG) {
        observer->SetExpression(made);
        // Recorded so that on_cancel can delete it; a successful Apply clears the list because the
        // path then owns the expression.
        m_madeExpressions.push_back(made);
    }
    return made;
}

void SplinePath::AttachExpression(UICOMP_linear_dim* field, tag_t expression) {
    // The formula is saved before the field takes the expression over, since later edits in the
    // field can change it.
    KeepFormula(expression);
    field->ask_expression_observer()->SetExpression(expression);
}

void SplinePath::KeepFormula(tag_t expression) {
    // Only the first formula of an expression is kept. If the user edits 10 to 12 and the
    // expression is attached again, saving 12 would make Cancel restore 12 instead of 10.
    if (expression == NULL_TAG ||
        std::any_of(m_attachedFormulas.begin(), m_attachedFormulas.end(),
                    [&](const auto& attached) { return attached.first == expression; }))
        return;
    char* formula = nullptr;
    if (EXP_ask_formula(expression, &formula) == 0 && formula)
        m_attachedFormulas.emplace_back(expression, formula);
    SM_free(formula);
}

bool SplinePath::ReportStatus(int status) {
    if (status == 0)
        return true;
    UIFW::error(this, HostErrorText(status));
    return false;
}

double SplinePath::FieldValue(UICOMP_linear_dim* field) {
    // The text is evaluated rather than the field's stored number, because it may be a formula. If
    // it cannot be evaluated, the stored number is used.
    const UString text = field->ask_expression_observer()->AskText();
    double value = 0.0;
    if (EXP_ask_value_of_exp_str(CONTEXT_ask_work_part(), text.c_str(), &value) != 0)
        return field->ask_value();
    return value;
}

void SplinePath::SetFieldValue(UICOMP_linear_dim* field, double value) { field->set_value(value, 0); }

tag_t SplinePath::DownDirection() {
    // A null tag tells the builder that no down direction has been given.
    return m_splineDownDirection->has_vector() ? MadeDirection(m_splineDownDirection) : NULL_TAG;
}

tag_t SplinePath::MadeDirection(UICOMP_vector* block) {
    const tag_t direction = block->ask_direction_tag();
    // A block makes a direction object once per vector it holds; one seen before (perhaps
    // committed by an Apply since) is not made again.
    if (direction != NULL_TAG && m_seenDirections.insert(direction).second)
        m_madeDirections.push_back(direction);
    return direction;
}

void SplinePath::SetLengthLabel(UICOMP_label* label, const char* format, double value) {
    STR_snprintf(s_labelText, kLabelTextSize, nat110(format), value);
    UI::FW::SetStringProperty(label, "Title", UString(s_labelText));
}

void SplinePath::ShowShapeGroups(int type) {
    // At most one settings group is visible at a time. The down direction goes with the two types
    // that allow slack, and is hidden for the other two.
    m_splineShapeLockLengthNoSlackSettings->set_visibility(type == ShapeLockLength);
    m_splineShapeLockLengthSettings->set_visibility(type == ShapeLockLengthSlack);
    m_splineShapeSlackSettings->set_visibility(type == ShapeSlack);
    m_splineDownDirection->set_visibility(type == ShapeLockLengthSlack || type == ShapeSlack);
}

void SplinePath::SelectShape(int type) {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    JAM::SplinePathBuilderInterface* spline = SplineJournal();
    ShowShapeGroups(type);
    refresh_dialog();
    const double tol = ROUTE_ask_length_tolerance();
    switch (type) {
    case ShapeNone:
        spline->ClearSplineShape(builder);
        break;
    case ShapeLockLength:
        // A newly chosen lock starts from the length the spline has now, so choosing the type does
        // not reshape the path by itself.
        SendLockLength(true);
        break;
    case ShapeLockLengthSlack: {
        const double minimum = builder->MinimumLength();
        double value = FieldValue(m_splineShapeLockLengthValue);
        // With a minimum of 100 and a tolerance of 0.01, a field at 0 is raised to 100, while
        // 99.995 is close enough to stay as typed.
        if (value < minimum - tol) {
            value = minimum;
            SetFieldValue(m_splineShapeLockLengthValue, minimum);
        }
        if (value > minimum - tol)
            spline->SetSplineLengthWithSlack(builder, FieldExpression(m_splineShapeLockLengthValue),
                                             DownDirection());
        // The minimum is asked for again, since the builder may now hold a different constraint
        // than when it was first read.
        SetLengthLabel(m_splineShapeLockMinLength, kMinimumLengthFormat, builder->MinimumLength());
        break;
    }
    case ShapeSlack:
        // The value is passed as changed although nobody typed one: a slack of zero then clears
        // the constraint that the previous type left in the builder.
        ApplyShapeFields(ShapeSlack, true, false);
        break;
    default:
        break;
    }
}

void SplinePath::SendLockLength(bool fillWithCurrentLength) {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    UICOMP_linear_dim* field = m_splineShapeLockLengthNoSlackValue;
    // A field at zero, within the tolerance, also takes the current length, because zero is no
    // length to lock a spline to.
    if (fillWithCurrentLength || std::abs(FieldValue(field)) <= ROUTE_ask_length_tolerance())
        SetFieldValue(field, m_splineLength);
    SplineJournal()->SetSplineLength(builder, FieldExpression(field));
    // The length is read back after the constraint is set, so the label shows what the spline came
    // to rather than what was typed.
    SetSplineLength(builder->SplineLength());
    SetLengthLabel(m_splineShapeLockLength, kCurrentLengthFormat, m_splineLength);
}

void SplinePath::ApplyShapeFields(int type, bool valueChanged, bool directionChanged) {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    JAM::SplinePathBuilderInterface* spline = SplineJournal();
    switch (type) {
    case ShapeLockLength:
        // False keeps a typed length; only a value near zero is replaced by the current one.
        SendLockLength(false);
        break;
    case ShapeLockLengthSlack: {
        if (valueChanged) {
            const double minimum = builder->MinimumLength();
            // Only a new value is checked against the minimum. A changed direction alone leaves
            // the field as it is and sends it again with the new direction.
            if (FieldValue(m_splineShapeLockLengthValue) < minimum - kMargin)
                SetFieldValue(m_splineShapeLockLengthValue, minimum);
        }
        if (valueChanged || directionChanged)
            spline->SetSplineLengthWithSlack(builder, FieldExpression(m_splineShapeLockLengthValue),
                                             DownDirection());
        SetLengthLabel(m_splineShapeLockMinLength, kMinimumLengthFormat, builder->MinimumLength());
        break;
    }
    case ShapeSlack: {
        // No slack at all is no shape constraint: the field shows 0 and the builder holds none.
        // A new down direction is the builder's all the same.
        const bool noSlack = FieldValue(m_splineShapeSlackValue) <= kMargin;
        // Any value up to kMargin, a negative one included, is shown as 0.
        if (noSlack && valueChanged)
            SetFieldValue(m_splineShapeSlackValue, 0.0);
        // A slack of 0 typed with the direction unchanged clears the constraint, and a slack of 5
        // is sent. A new direction is sent even with a slack of 0, and if neither has changed
        // nothing is sent.
        if (!directionChanged) {
            if (!valueChanged)
                break;
            if (noSlack) {
                // What the builder held before (another type's length) is not what the dialog shows.
                spline->ClearSplineShape(builder);
                break;
            }
        }
        spline->SetSplineSlack(builder, m_splineShapeSlackMethod->ask_value(),
                               FieldExpression(m_splineShapeSlackValue), DownDirection());
        SetSplineLength(builder->SplineLength());
        SetLengthLabel(m_splineShapeCurrentLength, kCurrentLengthFormat, m_splineLength);
        break;
    }
    default:
        break;
    }
}

void SplinePath::RefreshLengthLabels() {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    // m_splineLength also feeds the on-screen note and SendLockLength, so it is refreshed before
    // the labels are written from it.
    SetSplineLength(builder->SplineLength());
    SetLengthLabel(m_splineShapeCurrentLength, kCurrentLengthFormat, m_splineLength);
    SetLengthLabel(m_splineShapeLockLength, kCurrentLengthFormat, m_splineLength);
    SetLengthLabel(m_splineShapeLockMinLength, kMinimumLengthFormat, builder->MinimumLength());
}

void SplinePath::RefreshSplineState() {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    // Has to come before the note, whose text is made from the length refreshed here.
    RefreshLengthLabels();
    if (!m_displaySplineLengthToggle->ask_value()) {
        if (m_splineLengthGwif)
            m_splineLengthGwif->hide();
    } else {
        ShowSplineLengthNote();
    }
    m_pathStockPreference->ValidateSensitivity();
    // With one point or none there is no span whose length could be locked. The choices are greyed
    // out again when points are removed.
    const bool shapes = PointCount() >= 2;
    for (int option = ShapeLockLength; option <= ShapeSlack; ++option)
        m_splineShapeType->set_option_sensitivity(option, shapes);
    // Checked on each update, so the warning is raised again for as long as the constraint cannot
    // be met.
    if (builder->LengthConstraintUnsatisfied())
        UIFW::warning(this, nat110(kUnsatisfiedWarning));
    // The body preview and the navigator refresh wait for the gesture to end, so a drag does not
    // repeat them with each update.
    if (!GestureUnderWay()) {
        preview();
        std::vector<tag_t> linked;
        if (UI::Comp::LinkSelectionManager* links = UI::Comp::GetLinkSelectionManager(this)) {
            for (const auto& link : links->Links())
                linked.push_back(link.object);
        }
        PN_refresh_for_objects(static_cast<int>(linked.size()), linked.data());
    }
}

void SplinePath::ShowSplineLengthNote() {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    UIFW_gwif_dialog* note = m_splineLengthGwif;
    if (!note || !builder)
        return;
    const std::optional<Math::Point3> at = builder->LengthNotePoint();
    // Without a path there is no length to read out: a note left standing would show the length
    // of a path that is gone.
    if (!at) {
        note->hide();
        return;
    }
    note->set_text(0, NoteText(m_splineLength));
    // The position is set before the note is shown, so it does not appear at its old place first.
    note->set_position(*at);
    note->show();
}

void SplinePath::reactivate() {
    UICOMP::reactivate();
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    JAM::SplinePathBuilderInterface* spline = SplineJournal();
    m_pathStockPreference->ValidateSensitivity();
    // The four switches are sent again, so that the builder agrees with what the blocks show when
    // the dialog comes back.
    spline->SetSplineMethod(builder, m_splineMethod->ask_value());
    spline->SetSplineLockToSelected(builder, m_splineLockToSelected->ask_value());
    spline->SetSplineAddPointsOnSubdivide(builder, m_splineAddPointsOnSubdivide->ask_value());
    spline->SetSplineCreateTangency(builder, m_splineCreateTangency->ask_value());
    // Without points no length constraint can apply, so the type falls back to None whatever was
    // chosen before.
    if (PointCount() == 0) {
        m_splineShapeType->set_value(ShapeNone);
        ShowShapeGroups(ShapeNone);
    } else {
        const int type = m_splineShapeType->ask_value();
        const Routing::SplinePathBuilder::LengthWithSlack state = builder->LengthWithSlackState();
        ShowShapeGroups(type);
        if (type == ShapeLockLengthSlack) {
            // The field follows the builder's own expression, and AttachExpression saves its
            // formula for Cancel. Without a constraint in the builder the field goes to zero.
            if (state.set)
                AttachExpression(m_splineShapeLockLengthValue, state.expression);
            else
                SetFieldValue(m_splineShapeLockLengthValue, 0.0);
            Math::Vector3 vector;
            Math::Point3 origin;
            // A missing or unreadable direction leaves the vector block as it was.
            if (state.direction != NULL_TAG && DIRR_ask_direction(state.direction, &vector) == 0) {
                DIRR_ask_origin(state.direction, &origin);
                m_splineDownDirection->set_vector(origin, vector);
            }
        } else if (type == ShapeLockLength) {
            SetLengthLabel(m_splineShapeLockLength, kCurrentLengthFormat, builder->SplineLength());
            tag_t expression = NULL_TAG, direction = NULL_TAG;
            bool set = false;
            // Only the expression is used here; the call fills in the other two values as well.
            spline->AskSplineLengthConstraint(builder, &expression, &set, &direction);
            if (expression != NULL_TAG)
                AttachExpression(m_splineShapeLockLengthNoSlackValue, expression);
        }
    }
    refresh_dialog();
    RefreshLengthLabels();
    const std::vector<tag_t> points = builder->DefiningPointTags();
    // The last row is the empty one for the next point and is left out. The index advances only on
    // rows that hold a point, so it keeps step with the builder: for rows A, empty, B it is 0 for
    // A and 1 for B.
    for (int row = 0, index = 0; row < m_pointList->GetSize() - 1; ++row) {
        StockOffsetPointComp* component = PointRow(row);
        if (component && component->AskPointTag() != NULL_TAG)
            LoadPointEndDirection(index++, component, points);
    }
    RefreshExtensionAvailability();
}

// --- OK, apply and preview ---------------------------------------------------------------------

bool SplinePath::okay() {
    Routing::PathStockBuilder* stock = StockBuilder();
    // Two points are the least that makes a path. The stock builder must also exist and report
    // status 0, which preview_body relies on as well.
    return PointCount() >= 2 && stock && stock->GetStatus() == 0;
}

int SplinePath::on_apply() {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    if (auto* manager = Routing::GetPreviewSolidManagerModuleRoot())
        manager->SetPreviewFlag(true);
    SplineJournal()->ResetSplineState(builder);
    const tag_t part = CONTEXT_ask_work_part();
    int result = 0;
    {
        // A second Apply on a new path counts as an edit too, because m_editStock then holds the
        // stock laid by the first. The block ends before any stock is laid below, so the old merge
        // setting is back by then.
        MergeSettingRestore merge(part, m_editing || m_editStock != NULL_TAG);
        try {
            // If the commit throws, the three lists below stay filled, so a later Cancel can still
            // delete the expressions and directions and restore the formulas.
            result = UICOMP::on_apply();
            // Committed, they are the new path's, as are the formulas typed into the others.
            m_madeExpressions.clear();
            m_madeDirections.clear();
            m_attachedFormulas.clear();
        } catch (Error::Exception& failure) {
            failure.SetFileLine(kStem, kApplyLine);
            throw;
        }
    }
    tag_t segment = NULL_TAG;
    SplineJournal()->AskSplineSegment(builder, &segment);
    Routing::PathStockBuilder* stock = StockBuilder();
    // While the stock block is insensitive the stock itself is left alone. An edited path only has
    // its existing stock updated to the new course, and with no stock the segment list is empty
    // and nothing is sent.
    if (!m_pathStockPreference->ask_sensitivity()) {
        if (m_editing)
            UpdateSegmentStock(StockSegments(m_editStock));
        return result;
    }
    // A path without stock yet (a new one, or an edited one laid bare) gets the stock on its
    // segment. From then on that stock is the dialog's to change: a second Apply re-lays the same
    // path, which carries the stock along.
    if (m_editStock == NULL_TAG) {
        tag_t laid = NULL_TAG;
        RaiseIfFailed(PathStockBuilderJournal()->AssignStockToSegments(stock, 1, &segment, &laid), kStem,
                      __LINE__, "Assign stock");
        UpdateSegmentStock({segment});
        SetEditStock(laid);
        return result;
    }
    // Taken before the change, so that the new stock can be told from those that were there. With
    // S1 and T before and S2 and T afterwards, S2 is the one to remember.
    const std::vector<tag_t> others = SegmentStocks(segment);
    RaiseIfFailed(PathStockBuilderJournal()->ChangeStock(stock, m_editStock), kStem, __LINE__,
                  "Change stock");
    // The change lays new stock in place of the old one, which is gone: the new one is what the
    // next Apply changes.
    SetEditStock(NULL_TAG);
    for (tag_t carried : SegmentStocks(segment)) {
        // If no new tag turns up, m_editStock stays null and the next Apply lays stock afresh
        // instead of changing it.
        if (std::find(others.begin(), others.end(), carried) == others.end())
            SetEditStock(carried);
    }
    if (stock->GetAssignMethod() != Routing::PathStockBuilder::NoStock) {
        HostTagArray stocks;
        // A failed query only skips this update; the stock has already been changed by then.
        if (ES_ROUTE_ask_segment_stock(segment, &stocks.count, &stocks.items) == 0) {
            for (int i = 0; i < stocks.count; ++i)
                UpdateSegmentStock(StockSegments(stocks.items[i]));
        }
    }
    return result;
}

int SplinePath::on_cancel() {
    // The builder is ended unused: the expressions made for its shape would be left to nothing.
    auto* expressions = JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection");
    for (tag_t expression : m_madeExpressions) {
        // A recorded expression may have been deleted in the meantime, so its tag is looked up
        // first. Directions and attached expressions get the same test.
        if (OM::ObjectOfTag(expression))
            expressions->DeleteExpression(CONTEXT_ask_work_part(), expression);
    }
    m_madeExpressions.clear();
    // So would the directions its blocks made for it.
    for (tag_t direction : m_madeDirections) {
        if (OM::ObjectOfTag(direction))
            OM_delete_object(direction);
    }
    m_madeDirections.clear();
    // The path's own expressions that the fields followed keep the formulas it was laid with.
    for (const auto& [expression, formula] : m_attachedFormulas) {
        // Undoes edits made through the fields, which change the path's own expressions directly.
        if (OM::ObjectOfTag(expression))
            EXP_set_formula(expression, formula.c_str());
    }
    m_attachedFormulas.clear();
    return UICOMP::on_cancel();
}

void SplinePath::preview_body() {
    if (APP_is_current_application(kApplicationNeedingPathContext))
        return;
    Routing::PathStockBuilder* stock = StockBuilder();
    if (!stock)
        return;
    const int method = stock->GetAssignMethod();
    // When there is nothing to preview, bodies from an earlier call are taken away rather than
    // left standing beside a changed path.
    if (ROUTE_ask_prefs_stock_style() == 0 || method == Routing::PathStockBuilder::NoStock || !okay()) {
        RemovePreview();
        return;
    }
    std::vector<tag_t> segments;
    // Stock under edit can run over several segments and is previewed along all of them; otherwise
    // only the builder's own segment is used.
    if (m_editStock != NULL_TAG) {
        segments = StockSegments(m_editStock);
    } else if (const tag_t segment = GetSplineBuilder()->GetRouteSegment()) {
        segments.push_back(segment);
    }
    // Before the first commit there is no segment to sweep a body along.
    if (segments.empty()) {
        RemovePreview();
        return;
    }
    double angle = 0.0;
    bool rotated = false;
    if (method == Routing::PathStockBuilder::RectangularSection) {
        // The block gives degrees and the host call takes radians: 90 becomes about 1.5708 before
        // it is brought into range. Sections other than these two keep angle 0 and rotated false.
        angle = ROUTE_range_angle(m_pathStockPreference->GetRectangularRotation() * Math::DegreesToRadians,
                                  ROUTE_ANGLE_RADIANS);
        rotated = true;
    } else if (method == Routing::PathStockBuilder::FlatOvalSection) {
        angle = ROUTE_range_angle(m_pathStockPreference->GetFlatOvalRotation() * Math::DegreesToRadians,
                                  ROUTE_ANGLE_RADIANS);
        rotated = true;
    }
    UString message;
    int bodies = 0;
    PathStockBuilderJournal()->CreatePreviewBodies(stock, static_cast<int>(segments.size()), segments.data(),
                                                   ROUTE_ask_prefs_stock_style(), rotated, angle, &bodies,
                                                   &message);
    // Set before the body count is looked at, because RemovePreview deletes nothing while this
    // flag is false. With a count of 0 the call below can then still clear up.
    m_previewShown = true;
    if (!message.str().empty())
        UIFW_ask_uifw()->DisplayMessage(message);
    if (bodies == 0)
        RemovePreview();
}

} // namespace Velt::RoutingUI
