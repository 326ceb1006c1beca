/*
 * Lets the user place one path point, either taken as picked or made by offsetting a picked base
 * along a direction by an expression. The chosen method decides which of two point blocks is
 * active, and the helpers that ask for the anchor, mask or selection go through that choice. A
 * change enters at update and passes to HandleChange, which deals with extension edits first and
 * otherwise has UpdatePoint take or make the point and store it through SetPoint.
 * ValidateSensitivity and implement_focus then show what the method needs and lead to the next
 * missing input. Both InitCreate forms run init and post_init before LoadPoint, which writes to
 * the blocks.
 */
#include "RoutingUI_StockOffsetPointComp.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "expr/Expression.hpp"
#include "geom/Construction.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "nav/Navigator.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_StockOffsetPointComp";
// The host's update option for the constructions made here.
constexpr int kUpdateOption = 2;
// The host's smart point handle options with the point's own handles off, and with all on.
constexpr unsigned kBlankedHandleMask = 4092;
constexpr unsigned kAllHandlesMask = 0xFFFFFFFFu;
// Point-type and toggle masks of a point on a surface.
constexpr unsigned kSurfacePointMask = 2048;
constexpr unsigned kBasePointToggle = 32;
constexpr int kInterpartSelection = 2;
constexpr int kVectorState = 1;
constexpr int kVectorOption = 3;
// The application in which only picked points are offered.
constexpr int kApplicationWithoutOffsets = 84;
// Pick record types of a drag of the point, and of a pick that ends the point.
constexpr int kDragPickTypes[] = {32, 21, 16};
// Has this effect only while the component has no init object; HandleChange then lets the point go
// instead of updating it.
constexpr int kClearingPickType = 17;

// A missing block counts as having no direction. The null argument means that only the answer is
// wanted, not the vector itself.
bool HasDirection(const UICOMP_vector* vector) { return vector && vector->ask_vector(nullptr) != 0; }

// The point an init object brings: itself when it is a point or a route control point; a list
// row's init object is its list, which is no point to hold.
tag_t PointOf(void* initObject) {
    // The cast is unchecked, so the caller must have passed an OM::Object pointer or null. Null, a
    // failed type query and an object of another type each give NULL_TAG.
    auto* object = static_cast<OM::Object*>(initObject);
    int type = 0;
    if (!object || RM_ask_entity_type(object->Tag(), &type) != 0)
        return NULL_TAG;
    return type == EntityType::Point || type == EntityType::ControlPoint ? object->Tag() : NULL_TAG;
}

// Whether the smart point block's change is a new point: codes 1 to 4, except a drag (1) of the
// surface point while it is dragged.
bool ChangeCounts(const UICOMP_smartcs* block, bool surfaceDrag) {
    // For example, code 1 counts for the base block, which is asked with surfaceDrag false, but
    // not for the surface block in mid-drag; code 3 counts in both cases, and 0 or 5 in neither.
    const int code = block->AskChangeCode();
    if (code < 1 || code > 4)
        return false;
    return !(surfaceDrag && code == 1);
}

// The origin is optional: with a null pointer only the vector is read.
Math::Vector3 DirectionVector(tag_t direction, Math::Point3* origin) {
    Math::Vector3 vector;
    DIRR_ask_direction(direction, &vector);
    if (origin)
        DIRR_ask_origin(direction, origin);
    return vector;
}

// A control point or segment picked as the base is a point of the path itself.
bool IsRoutingObject(tag_t object) {
    // The segment test is still made when the type query fails or names another type, so either
    // answer alone is enough.
    int type = 0;
    return (RM_ask_entity_type(object, &type) == 0 && type == EntityType::ControlPoint) ||
           ROUTE_is_segment(object);
}

// Tests the component of the object's defining object rather than of the object itself. NULL_TAG
// gives false without a lookup, so callers may pass an anchor's tag unchecked.
bool InIndividuallyPositioned(tag_t object) {
    return object != NULL_TAG && IsInIndividuallyPositionedComponent(ROUTE_get_defining_object(object));
}

} // namespace

// --- Creation ----------------------------------------------------------------------------------

void StockOffsetPointComp::implement_init(void* initObject) {
    SetPoint(PointOf(initObject));
    SetUseExtensions(false);
    SetExtensionEvent(false);
    SetExtensionHandlesCreated(false);
    create_tree(false);
    SetEnableDragHandles(true);
    // Both blocks get the same setup although one at most is active, because the method can change
    // later without another init.
    for (UICOMP_smartcs* block : {m_pointTool, m_surfacePointTool}) {
        block->SetHandleOptionMask(kBlankedHandleMask);
        block->SetShowHandles(true);
        UICOMP_point* anchor = block->GetAnchor();
        // The anchors start empty even when the init object brought a point. That point is held by
        // SetPoint alone until LoadPoint or ReadDefinitionOfPoint fills an anchor.
        anchor->set_point_tag(NULL_TAG);
        anchor->SetAllJournalingPausedDuringDrag(false);
        anchor->SetEnableFacetSelection(true);
        anchor->SetInterpartSelection(kInterpartSelection);
        anchor->SetAssociativeInterpartSelection(true);
        anchor->set_scope(SelectionScope::Anywhere);
        block->SetInternalGwifHandling(true);
    }
    // Keeps the flag in step with the blanked mask set on both blocks above.
    // implement_focus_notify compares this flag with the focus change to decide whether there is
    // anything to do.
    SetHandleBlanked(true);
    ValidateSensitivity();
    for (UICOMP_vector* vector : {m_vectorTool, m_extVectorTool}) {
        vector->set_state_value(kVectorState);
        vector->SetOptionValue(kVectorOption);
        vector->SetInterpartSelection(kInterpartSelection);
        vector->SetAssociativeInterpartSelection(true);
    }
    UICOMP_point* anchor = m_pointTool->GetAnchor();
    // The toggle is added with OR so that those the anchor already has are kept, unlike the
    // surface anchor, whose toggle mask is replaced outright.
    anchor->set_toggle_mask(anchor->ask_toggle_mask() | kBasePointToggle);
}

// LoadPoint gets NULL_TAG for the point and the direction, so the component ends up with no point
// held and an empty vector block, whatever init set.
void StockOffsetPointComp::InitCreate(int method, const char* expression, OM::Object* initObject) {
    init(initObject);
    post_init();
    LoadPoint(method, NULL_TAG, NULL_TAG, expression);
}

// Takes over the method, direction and expression of the source but not its point, so the new
// component starts with the same settings and waits for a pick. With a null source it stays as
// init left it.
void StockOffsetPointComp::InitCreate(StockOffsetPointComp* source, OM::Object* initObject) {
    init(initObject);
    post_init();
    if (source) {
        const UString text = source->GetOffsetExpression();
        LoadPoint(source->GetPointMethod(), NULL_TAG, source->GetOffsetVector(), text.c_str());
    }
}

// The arguments after the class id have the order and types of the InitCreate overload that takes
// a method, so a change to one has to be made in the other.
StockOffsetPointComp* StockOffsetPointCompFactory::Create(int method, const char* expression,
                                                          tag_t initObject) {
    return Glue::CreateWithFactory<StockOffsetPointComp>(StockOffsetPointCompClassId, method, expression,
                                                         OM::ObjectOfTag(initObject));
}

StockOffsetPointComp* StockOffsetPointCompFactory::Create(StockOffsetPointComp* source, tag_t initObject) {
    return Glue::CreateWithFactory<StockOffsetPointComp>(StockOffsetPointCompClassId, source,
                                                         OM::ObjectOfTag(initObject));
}

void StockOffsetPointComp::set_default_configuration() {
    UICOMP::set_default_configuration();
    m_pointMethod->set_title("Method");
    // The order of the titles has to match the method constants, because GetPointMethod returns
    // the block's value and the switches here compare it with those constants.
    m_pointMethod->set_options(
        {UString("Specify Points"), UString("Stock Offset Points"), UString("Stock Offset Surface")});
    // Both offset methods are greyed out, which leaves picking points as the one choice.
    if (APP_is_current_application(kApplicationWithoutOffsets)) {
        m_pointMethod->set_option_sensitivity(StockOffsetAlongDirection, false);
        m_pointMethod->set_option_sensitivity(StockOffsetFromSurface, false);
    }
    UICOMP_point* base = m_pointTool->GetAnchor();
    base->set_title("##239Point");
    base->set_scope(SelectionScope::Anywhere);
    UICOMP_point* surface = m_surfacePointTool->GetAnchor();
    surface->set_title("Surface Point");
    surface->set_label("Select Surface Point");
    surface->set_scope(SelectionScope::Anywhere);
    surface->set_mask(kSurfacePointMask);
    surface->set_toggle_mask(kSurfacePointMask);
    surface->set_icon("pointonsurface");
    m_vectorTool->set_title("Stock Offset Vector");
    m_offsetExpression->set_title("Stock Offset Expression");
    // The component is its own validator, so the block and the checks made before a point is
    // offset use the same Validate.
    m_offsetExpression->SetValidator(this);
    m_offsetExpression->SetEntryStyle(0);
    m_offsetExpression->SetHistoryMode(1);
    m_backExtensionValue->set_title("Back Extension");
    m_forwardExtensionValue->set_title("Forward Extension");
    m_extVectorTool->set_title("Extension Direction");
    m_extVectorTool->set_properties_from_memory(false);
    m_extVectorTool->SetOptionValue(kVectorOption);
    // These stay hidden until ValidateSensitivity finds both a point held and extensions in use.
    for (UICOMP* block :
         std::initializer_list<UICOMP*>{m_backExtensionValue, m_forwardExtensionValue, m_extVectorTool})
        block->set_visibility(false);
    // Edits of the extension values are journaled one by one. CreateExtensionHandle switches this
    // off for its own changes and then puts it back.
    for (UICOMP_linear_dim* dimension : {m_backExtensionValue, m_forwardExtensionValue}) {
        if (UIFW_dl_expression* observer = dimension->ask_expression_observer())
            observer->SetJournalEachExpEdit(true);
    }
}

void StockOffsetPointComp::set_data_from_customer_default() {
    UICOMP::set_data_from_customer_default();
    // The framework asks for the defaults after init: what init or a factory loaded (an edited
    // point's expression, extensions already made) stays.
    if (m_offsetExpression->ask_value().str().empty())
        m_offsetExpression->set_value(DefaultStockOffsetExpression());
    if (!m_extensionHandlesCreated) {
        m_backExtensionValue->set_value(0.0, 0);
        m_forwardExtensionValue->set_value(0.0, 0);
    }
}

// --- Loading and the point held ------------------------------------------------------------------

void StockOffsetPointComp::LoadPoint(int method, tag_t point, tag_t direction, const char* expression) {
    // The method has to be set first, since AskActiveAnchor reads it to choose the block that
    // receives the point.
    m_pointMethod->set_value(method);
    if (UICOMP_point* anchor = AskActiveAnchor())
        anchor->set_point_tag(point);
    if (direction != NULL_TAG) {
        Math::Point3 origin;
        const Math::Vector3 vector = DirectionVector(direction, &origin);
        m_vectorTool->set_vector(origin, vector);
    } else {
        // An old direction must not stay behind, or the next offset would be made along it.
        m_vectorTool->clear_vector();
    }
    // A null or empty expression leaves the block's present text alone.
    if (expression && *expression)
        m_offsetExpression->set_value(UString(expression));
    // Marks the values as loaded rather than changed by the user. While the flag is false,
    // implement_focus goes to the point anchor in the offset methods even though a point is
    // already there.
    SetIsModified(false);
    // Comes before ValidateSensitivity, which shows the extension blocks only when a point is
    // held.
    SetPoint(point);
    ValidateSensitivity();
}

// Lets the active anchor turn the position into a point and then loads that point by its tag.
// Without an active block no point is made, and LoadPoint is given NULL_TAG.
void StockOffsetPointComp::LoadPointAt(int method, const Math::Point3& position, tag_t direction,
                                       const char* expression) {
    // LoadPoint sets the method again, but the anchor is needed before that call, and it depends
    // on the method.
    m_pointMethod->set_value(method);
    UICOMP_point* anchor = AskActiveAnchor();
    tag_t point = NULL_TAG;
    if (anchor) {
        anchor->set_point(position);
        point = anchor->ask_point_tag();
    }
    LoadPoint(method, point, direction, expression);
}

// The framework object is what the framework (and a builder reading the component's list) takes
// the component to stand for.
void StockOffsetPointComp::SetPoint(tag_t point) {
    // The holder and the framework object must name the same point, so a new point should be
    // stored through here and not by setting one of them alone.
    SetPointHolder(point);
    set_framework_object(point);
}

// The stored tag counts only while an object can still be found for it. Ask here instead of
// reading m_pointHolder, which may still carry the tag of a deleted point.
tag_t StockOffsetPointComp::AskPointTag() {
    return OM::ObjectOfTag(m_pointHolder) ? m_pointHolder : NULL_TAG;
}

bool StockOffsetPointComp::HasPoint() { return AskPointTag() != NULL_TAG; }

void StockOffsetPointComp::implement_on_reference_deleted(OM::Object* deleted) {
    // The point is gone: no block may go on showing or offering it.
    if (!deleted)
        return;
    // The tags are compared first, so the deletion of some other object leaves the framework
    // object as it is.
    if (ask_framework_object() == deleted->Tag())
        set_framework_object(NULL_TAG);
    // The inactive block is checked too, since it may still show a point picked under an earlier
    // method.
    for (UICOMP_smartcs* block : {m_pointTool, m_surfacePointTool}) {
        if (block && block->GetAnchor() && block->GetAnchor()->ask_point_tag() == deleted->Tag())
            block->GetAnchor()->set_point_tag(NULL_TAG);
    }
}

// Moves the held point in place, so its tag stays the same and objects that refer to it keep their
// reference. The anchor's handle, the block's origin and the extension handles are set to the same
// position, and whichever of them is absent is skipped.
void StockOffsetPointComp::MovePoint(const Math::Point3& position) {
    if (UICOMP_point* anchor = AskActiveAnchor()) {
        if (UIFW_point_handle* handle = anchor->ask_handle())
            handle->set_position(position);
    }
    const tag_t point = AskPointTag();
    if (point != NULL_TAG)
        POINT_set_coordinates(point, &position);
    if (UICOMP_smartcs* block = AskActivePointBlock())
        block->set_origin(position);
    MoveExtensionHandles(position);
}

// With no point held the result is a default Point3, which the caller can't tell from a real
// position; use HasPoint where the difference matters.
void StockOffsetPointComp::AskPointPosition(Math::Point3* position) {
    *position = Math::Point3{};
    const tag_t point = AskPointTag();
    if (point != NULL_TAG)
        ES_ask_coordinates_of_point(point, position);
}

tag_t StockOffsetPointComp::AskPointHandle() {
    UICOMP_point* anchor = AskActiveAnchor();
    UIFW_point_handle* handle = anchor ? anchor->ask_handle() : nullptr;
    return handle ? handle->Tag() : NULL_TAG;
}

int StockOffsetPointComp::GetPointMethod() { return m_pointMethod->ask_value(); }

UString StockOffsetPointComp::GetOffsetExpression() { return m_offsetExpression->ask_value(); }

// Gives NULL_TAG when the block has no direction, which LoadPoint in turn reads as a request to
// clear the vector block.
tag_t StockOffsetPointComp::GetOffsetVector() {
    return HasDirection(m_vectorTool) ? m_vectorTool->ask_direction_tag() : NULL_TAG;
}

// Reading the event uses it up: after one extension change the first call returns true, and the
// next returns false until HandleChange sets the flag again.
bool StockOffsetPointComp::TakeExtensionEvent() {
    if (!m_extensionEvent)
        return false;
    SetExtensionEvent(false);
    return true;
}

// Ignored for the surface method, whose anchor keeps the mask for points on a surface set in
// set_default_configuration.
void StockOffsetPointComp::SetPointMask(unsigned mask) {
    const int method = GetPointMethod();
    if (method == StockOffsetSpecifyPoints || method == StockOffsetAlongDirection)
        m_pointTool->GetAnchor()->set_mask(mask);
}

unsigned StockOffsetPointComp::AskPointMask() {
    UICOMP_point* anchor = AskActiveAnchor();
    return anchor ? anchor->ask_mask() : 0;
}

QVUI_selection_s* StockOffsetPointComp::AskSelection() {
    UICOMP_point* anchor = AskActiveAnchor();
    UIFW_git* git = anchor ? anchor->ask_git() : nullptr;
    return git ? git->ask_selection() : nullptr;
}

UIFW_git* StockOffsetPointComp::ask_git() {
    UICOMP_point* anchor = AskActiveAnchor();
    return anchor ? anchor->ask_git() : nullptr;
}

// Drops the held point and asks for the focus, so that a new pick can follow. The tag in the
// anchor itself is not touched here.
void StockOffsetPointComp::ClearPoint() {
    SetPoint(NULL_TAG);
    if (UICOMP_smartcs* block = AskActivePointBlock())
        block->SetHandleVisibility(true, false);
    if (UIFW_uifw* framework = ask_framework())
        framework->set_focus(this);
}

// Switching off has to blank the handles of both blocks here, because BlankHandle does nothing
// once the flag is false. Switching on only sets the flag; the handles appear when
// BlankHandle(false) is next called.
void StockOffsetPointComp::SetEnableDragHandles(bool enable) {
    if (!enable) {
        for (UICOMP_smartcs* block : {m_pointTool, m_surfacePointTool}) {
            if (!block)
                continue;
            block->SetHandleOptionMask(kBlankedHandleMask);
            block->SetHandleVisibility(true, true);
        }
    }
    SetEnableDragHandlesFlag(enable);
}

void StockOffsetPointComp::FocusActivePoint() {
    UIFW_uifw* framework = ask_framework();
    if (UICOMP_point* anchor = AskActiveAnchor(); anchor && framework)
        framework->set_focus(anchor);
}

// Evaluates the observer's text in the work part, so a formula gives its computed number. Without
// an observer the extension is 0.
double StockOffsetPointComp::AskBackExtension() {
    UIFW_dl_expression* observer = m_backExtensionValue->ask_expression_observer();
    double value = 0.0;
    if (observer)
        EXP_ask_value_of_exp_str(CONTEXT_ask_work_part(), observer->AskText().c_str(), &value);
    return value;
}

double StockOffsetPointComp::AskForwardExtension() {
    UIFW_dl_expression* observer = m_forwardExtensionValue->ask_expression_observer();
    double value = 0.0;
    if (observer)
        EXP_ask_value_of_exp_str(CONTEXT_ask_work_part(), observer->AskText().c_str(), &value);
    return value;
}

// An unknown method has no active block. Callers therefore have to test for null, as
// AskActiveAnchor does.
UICOMP_smartcs* StockOffsetPointComp::AskActivePointBlock() {
    switch (GetPointMethod()) {
    case StockOffsetSpecifyPoints:
    case StockOffsetAlongDirection:
        return m_pointTool;
    case StockOffsetFromSurface:
        return m_surfacePointTool;
    default:
        return nullptr;
    }
}

UICOMP_point* StockOffsetPointComp::AskActiveAnchor() {
    UICOMP_smartcs* block = AskActivePointBlock();
    return block ? block->GetAnchor() : nullptr;
}

// The argument is ignored: whichever block is passed, the offset expression is what gets checked.
bool StockOffsetPointComp::Validate(UICOMP*) {
    return ValidateOffsetExpression(m_offsetExpression->ask_value());
}

// --- What is shown -------------------------------------------------------------------------------

void StockOffsetPointComp::ValidateSensitivity() {
    // Returns quietly while one of these blocks is still missing, so a call before the tree is
    // complete does no harm to the ones that exist.
    if (!m_pointMethod || !m_pointTool || !m_surfacePointTool || !m_vectorTool || !m_offsetExpression)
        return;
    switch (GetPointMethod()) {
    case StockOffsetSpecifyPoints:
        m_pointTool->set_visibility(true);
        m_pointTool->set_sensitivity(true);
        m_surfacePointTool->set_visibility(false);
        m_vectorTool->set_visibility(false);
        m_offsetExpression->set_visibility(false);
        break;
    case StockOffsetAlongDirection:
        m_pointTool->set_visibility(true);
        // The base point can be picked only once there is a direction and a valid expression,
        // since UpdatePoint would make nothing from it before that. implement_focus leads the user
        // in the same order.
        m_pointTool->set_sensitivity(HasDirection(m_vectorTool) && Validate(m_offsetExpression));
        m_surfacePointTool->set_visibility(false);
        m_vectorTool->set_visibility(true);
        m_offsetExpression->set_visibility(true);
        break;
    case StockOffsetFromSurface:
        m_pointTool->set_visibility(false);
        m_vectorTool->set_visibility(false);
        m_surfacePointTool->set_visibility(true);
        m_offsetExpression->set_visibility(true);
        break;
    default:
        break;
    }
    if (!m_extVectorTool || !m_backExtensionValue || !m_forwardExtensionValue)
        return;
    const bool extensions = HasPoint() && m_useExtensions;
    for (UICOMP* block :
         std::initializer_list<UICOMP*>{m_backExtensionValue, m_forwardExtensionValue, m_extVectorTool})
        block->set_visibility(extensions);
    // This only greys the values out. They are made sensitive again in HandleChange when a
    // direction is picked, and in CreateExtensionHandles when one is loaded.
    if (extensions && !HasDirection(m_extVectorTool)) {
        m_backExtensionValue->set_sensitivity(false);
        m_forwardExtensionValue->set_sensitivity(false);
    }
}

void StockOffsetPointComp::BlankHandle(bool blank) {
    if (!m_enableDragHandles)
        return;
    UICOMP_smartcs* block = AskActivePointBlock();
    // The state is recorded even when no block is active, so that implement_focus_notify compares
    // against the latest request.
    SetHandleBlanked(blank);
    if (!block)
        return;
    // The handle visibility is switched on in both cases; it is the mask that hides or shows the
    // point's own handles.
    block->SetHandleOptionMask(blank ? kBlankedHandleMask : kAllHandlesMask);
    block->SetHandleVisibility(true, true);
}

// Without a held point there is nothing to drag, so a first pick never counts as one. Otherwise
// the drag state decides, or failing that the pick record type: 21 is a drag, 17 is not.
bool StockOffsetPointComp::IsDragEvent() {
    if (!HasPoint())
        return false;
    if (UIFW_git* git = ask_git(); git && git->ask_drag_state())
        return true;
    const QVUI_selection_s* selection = AskSelection();
    if (!selection)
        return false;
    for (int type : kDragPickTypes) {
        if (selection->type == type)
            return true;
    }
    return false;
}

// --- Making the point ----------------------------------------------------------------------------

tag_t StockOffsetPointComp::CreateOffsetPoint(tag_t base, tag_t direction) {
    const UString expression = m_offsetExpression->ask_value();
    tag_t point = NULL_TAG;
    // A failed call raises here, so callers get a tag back only after the host reported success.
    RaiseIfFailed(JAM::GetInterface<JAM::PointCollectionInterface>("PointCollection")
                      ->CreateOffsetPoint(CONTEXT_ask_work_part(), base, direction, expression.c_str(),
                                          kUpdateOption, &point),
                  kStem, __LINE__, "Create stock offset point");
    return point;
}

tag_t StockOffsetPointComp::SurfaceDirection(tag_t surfacePoint) {
    // The first way that gives a direction: a point without a face falls through to the next.
    if (POINT_is_extracted_point(surfacePoint) || POINT_is_on_surface(surfacePoint)) {
        if (const tag_t direction = CreateSurfaceDirection(surfacePoint, false, kStem, __LINE__))
            return direction;
    }
    // A point that passes this test ends the search: it takes the direction of the vector block,
    // and the result is NULL_TAG if that block is empty.
    if (SO_is_so(surfacePoint))
        return GetOffsetVector();
    UICOMP_point* anchor = m_surfacePointTool->GetAnchor();
    // For the remaining points the face has to come from the pick itself, so the anchor must have
    // snapped to a face and the selected object must really be one.
    if (anchor->GetInferSnapType() != INFER_PT_POINT_ON_FACE)
        return NULL_TAG;
    const tag_t face = anchor->AskSelectedGeometry();
    int type = 0, subtype = 0;
    if (face == NULL_TAG || RM_ask_entity_type_and_subtype(face, &type, &subtype) != 0 ||
        type != EntityType::Solid || subtype != EntitySubtype::Face)
        return NULL_TAG;
    tag_t direction = NULL_TAG;
    RaiseIfFailed(
        JAM::GetInterface<JAM::DirectionCollectionInterface>("DirectionCollection")
            ->CreateFaceDirection(CONTEXT_ask_work_part(), face, surfacePoint, 0, kUpdateOption, &direction),
        kStem, __LINE__, "Create face direction");
    return direction;
}

// Returns whether a point is held at the end, not whether a new one was made. If an offset method
// lacks an input, its case leaves early, the former point stays held and the result is still true.
bool StockOffsetPointComp::UpdatePoint() {
    bool warn = false;
    // The method recorded on the point: only a point this component made by offset is marked
    // with an offset method, and a plainly picked point with 0; a base point taken as it is, a
    // dragged point or a surface point without a direction keeps what it had.
    int madeBy = -1;
    switch (GetPointMethod()) {
    case StockOffsetSpecifyPoints: {
        // This may be NULL_TAG, in which case the held point is let go and the attribute step
        // further down is skipped.
        const tag_t point = m_pointTool->GetAnchor()->ask_point_tag();
        warn = InIndividuallyPositioned(point);
        SetPoint(point);
        madeBy = StockOffsetSpecifyPoints;
        break;
    }
    case StockOffsetAlongDirection: {
        const tag_t base = m_pointTool->GetAnchor()->ask_point_tag();
        if (base == NULL_TAG || !HasDirection(m_vectorTool) || !Validate(m_offsetExpression))
            break;
        const tag_t direction = m_vectorTool->ask_direction_tag();
        warn =
            InIndividuallyPositioned(base) || IsInIndividuallyPositionedComponent(m_vectorTool->ask_object());
        // In a drag the base itself follows the cursor, so no offset point is created for each
        // step. A base that belongs to the path, or stands on it, is likewise used directly.
        if (IsDragEvent() || IsRoutingObject(base) || StandsOnRoutingObject(base)) {
            SetPoint(base);
        } else {
            SetPoint(CreateOffsetPoint(base, direction));
            madeBy = StockOffsetAlongDirection;
        }
        break;
    }
    case StockOffsetFromSurface: {
        const tag_t surfacePoint = m_surfacePointTool->GetAnchor()->ask_point_tag();
        if (surfacePoint == NULL_TAG || !Validate(m_offsetExpression))
            break;
        // Has to be asked before SetPoint, because the answer depends on whether a point was
        // already held.
        const bool drag = IsDragEvent();
        warn = InIndividuallyPositioned(surfacePoint);
        if (drag) {
            SetPoint(surfacePoint);
            break;
        }
        const tag_t direction = SurfaceDirection(surfacePoint);
        if (direction == NULL_TAG) {
            // Without a direction no offset can be made, so the user is told and the surface point
            // itself becomes the held point.
            if (UIFW_uifw* framework = ask_framework())
                framework->DisplayMessage("Unable to infer offset direction from surface.");
            SetPoint(surfacePoint);
        } else {
            SetPoint(CreateOffsetPoint(surfacePoint, direction));
            madeBy = StockOffsetFromSurface;
        }
        break;
    }
    default:
        break;
    }
    const tag_t point = AskPointTag();
    if (point != NULL_TAG) {
        // The initial -1 means that no method is to be recorded. A picked point writes 0, which
        // also replaces an offset method marked on that point earlier.
        if (madeBy >= 0) {
            const UString title(kStockOffsetPointMethod);
            RaiseIfFailed(JAM::GetInterface<JAM::ZKObjectInterface>("ZKObject")
                              ->SetIntegerUserAttribute(point, title.c_str(), madeBy, 1),
                          kStem, __LINE__, "Set stock offset point method");
        }
        // The extension handles start at the point, so they have to follow it to its new position.
        if (m_extensionHandlesCreated) {
            Math::Point3 position;
            AskPointPosition(&position);
            MoveExtensionHandles(position);
        }
    }
    // Given once, after the point is stored, even if both the base and the vector's object call
    // for it.
    if (warn)
        WarnIndividuallyPositioned();
    return point != NULL_TAG;
}

// Shifts only the origins; the directions and values of the two handles are kept.
void StockOffsetPointComp::MoveExtensionHandles(const Math::Point3& position) {
    if (!m_extensionHandlesCreated)
        return;
    m_forwardExtensionValue->set_origin(position);
    m_backExtensionValue->set_origin(position);
}

// --- Extensions ----------------------------------------------------------------------------------

void StockOffsetPointComp::CreateExtensionHandle(UICOMP_linear_dim* dimension, const Math::Point3& at,
                                                 const Math::Vector3& along, tag_t expression,
                                                 const char* missingObserver) {
    dimension->create_handle(at, along);
    UIFW_dl_expression* observer = dimension->ask_expression_observer();
    if (!observer) {
        if (ERROR_ask_checking_level() > 0)
            ERROR_assertion_failed(kStem, __LINE__, "%s", missingObserver);
        return;
    }
    // Setting the expression and value here is loading, not a user's edit, so journaling of single
    // edits is paused and the former setting is put back afterwards.
    const bool journalEach = observer->GetJournalEachExpEdit();
    observer->SetJournalEachExpEdit(false);
    if (expression != NULL_TAG) {
        observer->SetExpression(expression);
        double value = 0.0;
        EXP_ask_value_of_exp(expression, &value);
        dimension->set_value(value, 0);
    } else {
        // Without an expression the observer is detached first, so that the 0 is not written to an
        // expression it was tied to before.
        observer->DetachExpression();
        dimension->set_value(0.0, 0);
    }
    observer->SetJournalEachExpEdit(journalEach);
    dimension->set_handle_visibility(true, true);
}

void StockOffsetPointComp::CreateExtensionHandles(tag_t direction, tag_t forwardExpression,
                                                  tag_t backExpression) {
    // Extensions are made only for a component that was given an init object and has them switched
    // on; otherwise the call changes nothing.
    if (!ask_init_object() || !m_useExtensions)
        return;
    Math::Point3 position;
    AskPointPosition(&position);
    Math::Point3 origin;
    const Math::Vector3 vector = DirectionVector(direction, &origin);
    m_extVectorTool->set_vector(origin, vector);
    m_forwardExtensionValue->set_sensitivity(true);
    m_backExtensionValue->set_sensitivity(true);
    CreateExtensionHandle(m_forwardExtensionValue, position, vector, forwardExpression,
                          "Unexpected or missing linear dim observer for forward extension.");
    // The back handle points the opposite way, so a positive value lengthens the path backwards.
    // With the point at (0,0,0) and the direction (1,0,0), a back extension of 5 reaches (-5,0,0).
    CreateExtensionHandle(m_backExtensionValue, position, -vector, backExpression,
                          "Unexpected or missing linear dim observer for back extension.");
    m_forwardExtensionValue->set_visibility(true);
    m_backExtensionValue->set_visibility(true);
    // From here on MoveExtensionHandles moves the handles, and set_data_from_customer_default no
    // longer resets their values to 0.
    SetExtensionHandlesCreated(true);
}

// --- The framework's calls -----------------------------------------------------------------------

void StockOffsetPointComp::ReadDefinitionOfPoint(tag_t point) {
    // By default the point is its own base and the present direction and expression are kept. They
    // are replaced only when the point turns out to be an offset with a definition of its own.
    tag_t base = point;
    tag_t direction = GetOffsetVector();
    UString expression = GetOffsetExpression();
    if (POINT_is_route_offset(point)) {
        char* text = nullptr;
        const int status = POINT_route_offset_ask_data(point, &base, &direction, &text);
        if (status == 0)
            expression = UString(text ? text : "");
        // The text is freed before the status is raised, because a raised failure would leave the
        // function and leak it.
        SM_free(text);
        RaiseIfFailed(status, kStem, __LINE__, "Read route offset point");
    } else if (auto* offset =
                   dynamic_cast<Routing::StockOffsetPoint*>(Routing::StockOffset::FindStockOffset(point))) {
        base = offset->BasePoint();
        direction = offset->Direction();
        expression = UString(offset->Expression().c_str());
    }
    // This makes a change of method work: for a point P offset from B, a switch to plain picking
    // puts B in the anchor, and UpdatePoint then holds B instead of P.
    m_pointTool->GetAnchor()->set_point_tag(base);
    if (GetPointMethod() != StockOffsetSpecifyPoints) {
        if (direction != NULL_TAG) {
            Math::Point3 origin;
            const Math::Vector3 vector = DirectionVector(direction, &origin);
            m_vectorTool->set_vector(origin, vector);
        }
        m_offsetExpression->set_value(expression);
    }
    SetEnableDragHandles(true);
}

OM::UpdateResult StockOffsetPointComp::update() {
    // Has to be read before HandleChange. If the point is cleared there, the result is 0, and only
    // the difference between the old tag and NULL_TAG shows that the owner must be told.
    const tag_t before = AskPointTag();
    const OM::UpdateResult result = HandleChange();
    // The owner learns of a new point or extension as of any block's change, and of a point let
    // go of (which is no new point): it must not go on with the old one. A component on its own
    // has nobody to tell.
    if ((result.value == 1 || AskPointTag() != before) && ask_parent())
        changed(this, 2);
    return result;
}

// Sorts the event in a fixed order: first a pick that ends the point, then the extensions, then
// the method, point, vector and expression. The result is 1 for an extension change or when
// UpdatePoint ends with a point held, and 0 otherwise.
OM::UpdateResult StockOffsetPointComp::HandleChange() {
    OM::UpdateResult result(0);
    const double tol = ROUTE_ask_length_tolerance();
    UIFW_uifw* framework = ask_framework();
    const QVUI_selection_s* selection = AskSelection();
    UIFW_git* git = ask_git();
    // Applies only without an init object: such a component gives up its point on a drag or an
    // ending pick, whereas one with an init object goes on to the steps below.
    if (((git && git->ask_drag_state()) || (selection && selection->type == kClearingPickType)) &&
        !ask_init_object()) {
        ClearPoint();
        // ClearPoint has just asked for the focus; if that landed on the active anchor, it is
        // taken away again.
        if (framework && framework->ask_focus() == AskActiveAnchor())
            framework->set_focus(nullptr);
        return result;
    }
    if (m_useExtensions) {
        if (ask_event(m_forwardExtensionValue) || ask_event(m_backExtensionValue)) {
            // A negative length is set to 0 only beyond the tolerance: if that were 0.001, -0.5
            // would become 0 while -0.0005 would stay. Both values are checked, whichever was
            // edited.
            if (m_forwardExtensionValue->ask_value() < -tol)
                m_forwardExtensionValue->set_value(0.0, 2);
            if (m_backExtensionValue->ask_value() < -tol)
                m_backExtensionValue->set_value(0.0, 2);
            SetExtensionEvent(true);
            ValidateSensitivity();
            // Returns before UpdatePoint, so editing an extension does not create another offset
            // point.
            return OM::UpdateResult(1);
        }
        if (ask_event(m_extVectorTool) && HasDirection(m_extVectorTool)) {
            m_forwardExtensionValue->set_sensitivity(true);
            m_backExtensionValue->set_sensitivity(true);
            Math::Point3 position;
            AskPointPosition(&position);
            Math::Vector3 direction;
            m_extVectorTool->ask_vector(&direction);
            // Both handles follow the new direction; once made, their values are kept.
            m_forwardExtensionValue->create_handle(position, direction);
            m_backExtensionValue->create_handle(position, -direction);
            // Only the first direction picked starts the values at 0; a later one turns the
            // handles and keeps the lengths entered.
            if (!m_extensionHandlesCreated) {
                m_forwardExtensionValue->set_value(0.0, 0);
                m_backExtensionValue->set_value(0.0, 0);
                SetExtensionHandlesCreated(true);
            }
            if (IsInIndividuallyPositionedComponent(m_extVectorTool->ask_object()))
                WarnIndividuallyPositioned();
            SetExtensionEvent(true);
            return OM::UpdateResult(1);
        }
    }
    if (ask_event(m_pointMethod) == 0) {
        const bool pointChange = ask_event(m_pointTool) && ChangeCounts(m_pointTool, false);
        // Asked only when the base block has no counting change. The drag test keeps code 1 from
        // making a new point at each step of a surface drag.
        const bool surfaceChange =
            !pointChange && ask_event(m_surfacePointTool) && ChangeCounts(m_surfacePointTool, IsDragEvent());
        if (!pointChange && !surfaceChange && ask_event(m_vectorTool) == 0 &&
            ask_event(m_offsetExpression) == 0) {
            // A surface event that doesn't count as a change still brings the handles and the
            // block's origin back to the held point, though no new point is made.
            if (ask_event(m_surfacePointTool)) {
                Math::Point3 position;
                AskPointPosition(&position);
                MovePoint(position);
            }
            return result;
        }
    } else if (const tag_t point = AskPointTag(); point != NULL_TAG) {
        // After a change of method the blocks are filled from the held point first, because
        // UpdatePoint reads its base, direction and expression from them.
        ReadDefinitionOfPoint(point);
    }
    // Set before the focus is asked for: with a point present and this flag true, implement_focus
    // leaves the focus where it is instead of pulling it back to the anchor.
    SetIsModified(true);
    if (UpdatePoint())
        result = OM::UpdateResult(1);
    ValidateSensitivity();
    focus(true);
    return result;
}

void StockOffsetPointComp::implement_focus(bool gained) {
    if (!gained)
        return;
    // Moving the focus in the middle of a drag would disturb it, so nothing is done until the drag
    // is over.
    if (UIFW_git* git = ask_git(); git && git->ask_drag_state())
        return;
    ValidateSensitivity();
    UIFW_uifw* framework = ask_framework();
    if (!framework)
        return;
    // Remembered before the focus is moved, so hasFocus tells where the user was when the call
    // came.
    UICOMP* focused = framework->ask_focus();
    auto focusAnchor = [&](UICOMP_point* anchor) {
        framework->set_focus(anchor);
        anchor->focus_notify(anchor, true);
    };
    auto hasFocus = [&](UICOMP_smartcs* block) { return focused == block || focused == block->GetAnchor(); };
    switch (GetPointMethod()) {
    case StockOffsetSpecifyPoints:
        focusAnchor(m_pointTool->GetAnchor());
        break;
    case StockOffsetAlongDirection:
        // The first missing input gets the focus: direction, then expression, then point. With
        // these present and modified, the focus moves only if it was on the surface block, which
        // this method hides.
        if (!HasDirection(m_vectorTool))
            framework->set_focus(m_vectorTool);
        else if (!Validate(m_offsetExpression))
            framework->set_focus(m_offsetExpression);
        else if (m_pointTool->GetAnchor()->ask_point_tag() == NULL_TAG || !m_isModified ||
                 hasFocus(m_surfacePointTool))
            focusAnchor(m_pointTool->GetAnchor());
        break;
    case StockOffsetFromSurface:
        if (!Validate(m_offsetExpression))
            framework->set_focus(m_offsetExpression);
        else if (m_surfacePointTool->GetAnchor()->ask_point_tag() == NULL_TAG || !m_isModified ||
                 hasFocus(m_pointTool))
            focusAnchor(m_surfacePointTool->GetAnchor());
        // Whichever block took the focus, the surface anchor offers surface points only.
        m_surfacePointTool->GetAnchor()->set_toggle_mask(kSurfacePointMask);
        break;
    default:
        break;
    }
}

void StockOffsetPointComp::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // The flag is both input and output: a candidate already refused stays refused, and the checks
    // below can only narrow the choice.
    if (!accept || !*accept)
        return;
    *accept = FilterPathCreationObject(requester, candidate);
    const int method = GetPointMethod();
    if (!*accept || method == StockOffsetSpecifyPoints)
        return;
    UICOMP_point* anchor = AskActiveAnchor();
    const UIFW_uifw* framework = ask_framework();
    // For an offset method the path's own control points and segments are refused as a base, but
    // only while the active anchor has the focus; the vector block, for example, may still take
    // them.
    if (anchor && framework && framework->ask_focus() == anchor && IsRoutingObject(candidate))
        *accept = false;
}

void StockOffsetPointComp::implement_focus_notify(OM::Object* object, bool gained) {
    auto* smart = dynamic_cast<UICOMP_smartcs*>(object);
    // Goes on only when the handles are in the wrong state: blanked on gaining the focus, or shown
    // on losing it. If they are blanked and the focus is lost, there is nothing to change.
    if (!m_enableDragHandles || !smart || m_handleBlanked != gained)
        return;
    ValidateSensitivity();
    // The component to act on is the parent of the block in the notice, which need not be this
    // one, so the steps below go through owner.
    auto* owner = dynamic_cast<StockOffsetPointComp*>(smart->ask_parent());
    UIFW_uifw* framework = ask_framework();
    if (!owner || !framework)
        return;
    UICOMP* focused = framework->ask_focus();
    const bool pointBlockFocused =
        dynamic_cast<UICOMP_point*>(focused) || dynamic_cast<UICOMP_smartcs*>(focused);
    if (!gained) {
        // The handles are blanked only when the focus went to another point block or component of
        // this kind. If it went elsewhere, say to an expression, they stay visible.
        if (pointBlockFocused || dynamic_cast<StockOffsetPointComp*>(focused)) {
            if (owner->HasPoint())
                owner->BlankHandle(true);
            // The focus is set again to the block that had it when the notice came, after the
            // handles were changed.
            framework->set_focus(focused);
        }
    } else if (!focused) {
        owner->FocusActivePoint();
    } else if (pointBlockFocused) {
        if (owner->HasPoint())
            owner->BlankHandle(false);
        owner->FocusActivePoint();
    }
    // The parent is told with true for a loss as well as a gain, once the handles and the focus
    // are settled.
    if (UICOMP* parent = owner->ask_parent())
        parent->focus_notify(owner, true);
}

} // namespace Velt::RoutingUI
