/*
 * Drives the dialog that assigns a stock part to picked routing segments or edits a stock that
 * already exists. The opening creates and attaches the builder first, because the block tree and
 * the later steps ask it for the edited stock; the blocks are then filled from that stock or from
 * the preferences. From there update() answers each changed block, brings style, anchor and
 * rotation into line with the chosen part and refreshes the preview. The part's characteristics
 * are read from the builder whenever needed, and the small checks at the top decide what that part
 * allows. The last accepted style is shared by the whole process, so one dialog's choice is the
 * fallback of the next.
 */
#include "RoutingUI_StockUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "nav/Navigator.hpp"
#include "part/Assembly.hpp"
#include "part/UserObjectName.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockBuilder.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <set>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

// The style every Stock dialog of the process set last.
int g_lastAcceptedStockStyle = StockUI::Centerline;

constexpr const char* kStem = "RoutingUI_StockUI";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 298;
// The host application in which stock is shown as its centerline only, its style not offered.
constexpr int kCenterlineApplication = 84;

constexpr const char* kNotAssignable =
    "Overstock or Filler stock cannot be assigned as Stock.\nSpecify Stock to assign.";
constexpr const char* kNoCrossSection = "A cross section of the required style has not been defined for the "
                                        "selected stock.\nCreate the cross section using Qualify Part.";

Routing::StockBuilderInterface* StockBuilderJournal() {
    return JAM::GetInterface<Routing::StockBuilderInterface>("Routing.StockBuilder");
}

// A failed query reads as type 0, so callers compare the result without handling a status.
int EntityTypeOf(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

void ShowErrorBox(const char* title, const char* line) {
    const char* lines[] = {line};
    mtErrorDialog(title, lines, 1, true, nullptr);
}

} // namespace

UString GetSelectedEnumText(UICOMP_enum* enumBlock) { return enumBlock->ask_option(enumBlock->ask_value()); }

// An empty map means that no stock is chosen and counts as not assignable, so the checks built on
// this one also answer false when nothing is chosen.
bool IsAssignableStockPart(const Routing::CharxMap& charx) {
    return !charx.empty() && !ROUTE_IsStockPartOverstock(&charx) && !ROUTE_IsStockPartFiller(&charx);
}

// Style 0, the first entry of the style list, needs no cross section: an assignable part always
// passes with it. For another style the host must find a cross section of exactly that style.
bool HasCrossSectionForStyle(const Routing::CharxMap& charx, int style) {
    if (!IsAssignableStockPart(charx))
        return false;
    tag_t crossSection = NULL_TAG;
    ROUTE_RetrieveStockData(&charx, "", style, &crossSection);
    return style == 0 || crossSection != NULL_TAG;
}

// Asks whether the part has a cross section of any style, where HasCrossSectionForStyle asks about
// one. A part with nothing but a simple solid section passes here yet fails there for the detailed
// style. Only the count matters, so the host's list is freed at once.
bool HasStockCrossSections(const Routing::CharxMap& charx) {
    if (!IsAssignableStockPart(charx))
        return false;
    const tag_t stockData = ROUTE_RetrieveStockData(&charx, "", 0, nullptr);
    if (stockData == NULL_TAG)
        return false;
    int count = 0;
    tag_t* crossSections = nullptr;
    ES_ROUTE_ask_stock_data_cross(stockData, &count, &crossSections);
    SM_free(crossSections);
    return count > 0;
}

// --- The builder and the opening ------------------------------------------------------------

int StockUI::LastAcceptedStockStyle() { return g_lastAcceptedStockStyle; }

// Null when the attached builder is of another class or there is none; the destroy and property
// methods allow for that.
Routing::StockBuilder* StockUI::GetRoutingBuilder() {
    return dynamic_cast<Routing::StockBuilder*>(GetBuilder());
}

// Returns a copy, so a map fetched earlier does not follow a later change of the chosen stock; ask
// again after changing it.
Routing::CharxMap StockUI::ChosenStock() {
    return GetRoutingBuilder()->GetStockSettings()->GetChosenStockCharacteristics();
}

// True where the user has no say in the style: application 84 forces the centerline, component
// mode a solid. The dialog then hides the style choice.
bool StockUI::IsApplication84OrComponentMode() {
    return ROUTE_stock_in_component_mode(CONTEXT_ask_work_part()) ||
           APP_is_current_application(kCenterlineApplication);
}

// Only a ROUTE_stock counts as the object to edit; with anything else null is passed on beside the
// preselected objects.
void StockUI::implement_init(void* initObject) {
    auto* object = static_cast<OM::Object*>(initObject);
    HostTagArray objects;
    TakeOpeningObjects(dynamic_cast<ROUTE_stock*>(object) ? object : nullptr, m_preselObjects, &objects.count,
                       &objects.items);
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateStockBuilder(CONTEXT_ask_work_part(), objects.count,
                                                                 objects.items, &made);
    Routing::StockBuilder* builder = AttachCreatedBuilder<Routing::StockBuilder>(
        this, status, made, "StockBuilder", kStem, kCreateBuilderLine);
    // Must follow the attaching of the builder, which is asked here whether an existing stock is
    // being edited.
    create_tree(builder->GetEditedStock() != NULL_TAG);

    // Only "Preferred Stock" and "Specified Stock" are offered: a method of the others becomes the
    // specified stock.
    Routing::PathStockBuilder* stock = builder->GetStockSettings();
    int method = stock->GetAssignMethod();
    if (method == PathStockPreference::NoStock || method == PathStockPreference::StartObject ||
        method == PathStockPreference::Circular)
        method = PathStockPreference::SpecifiedStock;
    PathStockBuilderJournal()->SetAssignMethod(stock, method);
    clear_init_object();
}

void StockUI::SetInitializationData(void* data) { SetPreselObjects(data); }

void StockUI::set_default_configuration() {
    set_title("##35Stock");

    m_routingSelectionGroup->set_title("##15Segments");
    m_routingSelectionGroup->AddMember(m_segmentCollector);

    m_stockStyleGroup->set_title("Settings");
    m_stockStyleGroup->AddMember(m_stockStyle);
    m_stockStyleGroup->AddMember(m_removeExistingStock);
    m_stockStyleGroup->set_group_expanded_state(false);

    m_orientationGroup->set_title("##44Orientation");
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_flipStock, m_swapProfile, m_rotationValue, m_stockAnchorIndex})
        m_orientationGroup->AddMember(member);
    m_orientationGroup->set_group_expanded_state(false);

    SetUpSegmentPick(m_segmentCollector,
                     {"Select Routing Segments or Stock",
                      "Select Routing Segments to assign or Stock to edit", "Select Segments",
                      "Routing Segments", "Select segments on which to assign stock"});

    m_stockSettings->SetRequireStockSelection(true);
    for (int hidden :
         {PathStockPreference::StartObject, PathStockPreference::Circular, PathStockPreference::Rectangular,
          PathStockPreference::FlatOval, PathStockPreference::DefaultStock})
        m_stockSettings->HideAssignMethod(hidden);
    m_stockSettings->ValidateSensitivity();
    m_stockSettings->SetSpecifyItemMode(kStockItemMode);

    m_stockStyle->set_title("Style");
    // The position in this list is the style value itself: SetStockStyle passes the style straight
    // to set_value. Reordering the entries would change what each one selects.
    m_stockStyle->set_options(std::vector<UString>{"Centerline", "Simple Solid", "Detailed Solid"});

    m_removeExistingStock->set_title("Remove Existing Stock");
    m_flipStock->set_title("Flip Stock");
    m_swapProfile->set_title("Profile at Path End");
    m_rotationValue->set_title("Rotation");
    UI::FW::SetLogicalProperty(m_rotationValue, "HasUnitsMenu", false);
    m_stockAnchorIndex->set_title("Anchor");
    // Position 0 stands for no anchor here and in the lists LoadAnchors sets; SelectAnchor relies
    // on it.
    m_stockAnchorIndex->set_options(std::vector<UString>{"<None>"});

    ShowCollapsedPreview(this, true);
}

void StockUI::set_data_from_customer_default() {
    // A name restored through implement_set_property wins over the preference. Otherwise the
    // host's string is copied before it is freed, and a null one becomes the empty name.
    if (!m_anchorNameKept) {
        char* anchor = nullptr;
        ROUTE_ask_prefs_stock_anchor(&anchor);
        SetAnchorName(UString(anchor ? anchor : ""));
        SM_free(anchor);
    }
    SetStockStyle(ROUTE_ask_prefs_stock_style(), UIEvent::Quiet);
}

void StockUI::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    Routing::StockBuilder* builder = GetRoutingBuilder();
    // implement_filter refuses eccentric line segments among the picks; those that came in with
    // the opening objects are taken out here.
    for (tag_t object : builder->GetSegmentCollector()->GetObjects())
        if (ROUTE_IsEccentricLineSegment(object))
            m_segmentCollector->Remove(object);

    const bool styleFixed = IsApplication84OrComponentMode();
    if (builder->GetEditedStock() != NULL_TAG) {
        LoadFromEditedStock();
        // When editing, the whole settings group goes, "Remove Existing Stock" included. For a new
        // stock only the style block is hidden, so that option stays within reach.
        if (styleFixed)
            m_stockStyleGroup->set_visibility(false);
    } else {
        if (styleFixed)
            m_stockStyle->set_visibility(false);
        const Routing::CharxMap charx = ChosenStock();
        if (IsAssignableStockPart(charx))
            SetDefaultStockStyle();
        // A stock taken over at the opening is dropped if it has no cross section at all.
        // LoadAnchors below asks the builder for the chosen stock again, so it has to come after
        // this clearing.
        if (!HasStockCrossSections(charx)) {
            builder->GetStockSettings()->ClearChosenStock();
            m_stockSettings->UpdateBlockTitle();
        }
        LoadAnchors(GetAnchorName());
    }
    UpdateRotationHandle();
    // Remembered apart from the builder so that on_cancel and implement_destroy can end this
    // highlight without relying on the builder's answer at that time.
    m_highlightedAtStart = builder->GetEditedStock();
    UI_ROUTE_selobj_hilite_tag(m_highlightedAtStart);
}

// --- Style, edited values, anchors and the rotation handle ---------------------------------------

void StockUI::SetStockStyle(int style, int event) {
    // A style set here counts as accepted at once, even before it is checked against the part;
    // update() therefore tests it again before falling back on it.
    g_lastAcceptedStockStyle = style;
    m_stockStyle->set_value(style);
    changed(m_stockStyle, event);
}

void StockUI::LoadFromEditedStock() {
    const tag_t stock = GetRoutingBuilder()->GetEditedStock();
    const Routing::CharxMap charx = ChosenStock();
    const int style = ROUTE_stock_ask_stock_style(stock);
    // The stock's own style is kept only if the part still has a cross section for it; otherwise
    // the dialog opens with the centerline.
    SetStockStyle(HasCrossSectionForStyle(charx, style) ? style : Centerline, UIEvent::Quiet);
    m_flipStock->set_value(ROUTE_stock_ask_stock_flip(stock));
    m_swapProfile->set_value(ROUTE_stock_ask_stock_profile_flag(stock) != 0);
    // The stock keeps its rotation in radians and the block shows degrees: a stored pi/2 appears
    // as 90. preview_body converts back.
    m_rotationValue->set_value(ROUTE_stock_ask_stock_rotation(stock) * Math::RadiansToDegrees,
                               UIEvent::Quiet);
    const tag_t anchor = ROUTE_stock_ask_stock_anchor(stock);
    // The anchor is handed on by name, since LoadAnchors finds its list position by comparing
    // names; a stock without an anchor gives the empty name and so "<None>".
    LoadAnchors(anchor != NULL_TAG ? OM::UserObjectName::Get(anchor) : UString(""));
}

// Chooses the style for a newly chosen stock. Application 84 and component mode decide it
// outright; otherwise the first style the part can show wins, in the order current, preferred,
// simple solid, centerline.
void StockUI::SetDefaultStockStyle() {
    const Routing::CharxMap charx = ChosenStock();
    const int preferred = ROUTE_ask_prefs_stock_style();
    if (APP_is_current_application(kCenterlineApplication)) {
        SetStockStyle(Centerline, UIEvent::Quiet);
        return;
    }
    if (ROUTE_stock_in_component_mode(CONTEXT_ask_work_part())) {
        SetStockStyle(HasCrossSectionForStyle(charx, DetailedSolid) ? DetailedSolid : SimpleSolid,
                      UIEvent::Quiet);
        return;
    }
    const int current = GetRoutingBuilder()->GetStockStyle();
    // A preferred centerline is passed over below because it would fit any assignable part and
    // keep the simple solid from being tried. With a detailed current style that the part lacks, a
    // centerline preference and a simple section present, the result is the simple solid.
    int style = Centerline;
    if (HasCrossSectionForStyle(charx, current))
        style = current;
    else if (preferred != Centerline && HasCrossSectionForStyle(charx, preferred))
        style = preferred;
    else if (preferred != SimpleSolid && HasCrossSectionForStyle(charx, SimpleSolid))
        style = SimpleSolid;
    SetStockStyle(style, UIEvent::Quiet);
}

// Gives the builder both the index and the name, which must agree. The name is read from the
// block, so the block must already hold this index. Index 0 yields an empty name, not the text
// "<None>".
void StockUI::SelectAnchor(int index) {
    Routing::StockBuilder* builder = GetRoutingBuilder();
    builder->SetAnchorIndex(index);
    const UString name = index == 0 ? UString("") : GetSelectedEnumText(m_stockAnchorIndex);
    StockBuilderJournal()->SetAnchorName(builder, name.c_str());
}

// Rebuilds the anchor list for the chosen part and selects the given name. With the entries
// "<None>", "A", "B", the name "B" selects 2, while "C" or an empty name selects 0. Without an
// assignable part only "<None>" remains.
void StockUI::LoadAnchors(const UString& anchorName) {
    m_stockAnchorIndex->set_options(std::vector<UString>{"<None>"});
    const Routing::CharxMap charx = ChosenStock();
    int selected = 0;
    if (IsAssignableStockPart(charx)) {
        const std::vector<UString> entries =
            NameStockAnchors(ROUTE_RetrieveStockData(&charx, "", 0, nullptr));
        if (!anchorName.empty())
            for (std::size_t i = 1; i < entries.size(); ++i)
                if (entries[i].str() == anchorName.str())
                    selected = static_cast<int>(i);
        m_stockAnchorIndex->set_options(entries);
    }
    m_stockAnchorIndex->set_value(selected);
    changed(m_stockAnchorIndex, UIEvent::Quiet);
    // Comes after set_value, because SelectAnchor reads the name from the entry the block has
    // selected.
    SelectAnchor(selected);
}

// Puts the rotation handle on the longest segment. Without segments it returns early, as there is
// no first segment to start from.
void StockUI::UpdateRotationHandle() {
    const std::vector<tag_t> segments = GetRoutingBuilder()->GetSegments();
    if (segments.empty()) {
        m_rotationValue->set_handle_visibility(true, false);
        return;
    }
    tag_t longest = segments.front();
    double best = 0.0;
    for (tag_t segment : segments) {
        const double length = Routing::GetSegmentLength(segment);
        // The margin keeps the handle on the earlier of two practically equal segments: with
        // lengths 50, 80 and 80 the second is taken and the third does not replace it.
        if (length > best + kMargin) {
            longest = segment;
            best = length;
        }
    }
    PlaceRotationHandleAtStart(m_rotationValue, longest, HandleTurnedAt::ZeroParameter);
}

// --- Picks and changes ------------------------------------------------------------------------

void StockUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // This filter only narrows: a candidate refused before stays refused, and requests from other
    // blocks are left as they are.
    if (!accept || !*accept || requester != m_segmentCollector->GetRoutingObjects())
        return;
    if (ROUTE_ask_object_in_work(candidate) == NULL_TAG) {
        *accept = false;
        return;
    }
    if (!ROUTE_is_segment(candidate)) {
        // Something other than a segment passes only as a solid body that belongs to a stock, and
        // that stock must not be an overstock. update() later exchanges the body for its segments.
        const tag_t stock =
            EntityTypeOf(candidate) == EntityType::Solid ? ROUTE_ask_object_stock(candidate) : NULL_TAG;
        if (stock == NULL_TAG || ROUTE_is_stock_overstock(stock)) {
            *accept = false;
            return;
        }
    }
    *accept = !ROUTE_IsEccentricLineSegment(candidate);
}

// Sets the style the application or component mode demands, then steps down until the part can
// show it. In component mode a part with only a simple section goes from detailed to simple solid;
// with no section at all it ends at the centerline.
void StockUI::CorrectStyleForChosenPart(const Routing::CharxMap& charx) {
    if (APP_is_current_application(kCenterlineApplication))
        SetStockStyle(Centerline, UIEvent::Quiet);
    else if (ROUTE_stock_in_component_mode(CONTEXT_ask_work_part()))
        SetStockStyle(DetailedSolid, UIEvent::Quiet);
    // Read only after the forced style is set, so that the check below applies to that style.
    const int style = GetRoutingBuilder()->GetStockStyle();
    if (HasCrossSectionForStyle(charx, style))
        return;
    if (style != SimpleSolid && HasCrossSectionForStyle(charx, SimpleSolid))
        SetStockStyle(SimpleSolid, UIEvent::Quiet);
    else if (style != Centerline)
        SetStockStyle(Centerline, UIEvent::Quiet);
}

// The blocks are tested one after another, not as alternatives, so one call can handle several
// changes. Each handled change sets the result to 1, and a single preview at the end covers them
// all.
OM::UpdateResult StockUI::update() {
    OM::UpdateResult result = 0;
    Routing::StockBuilder* builder = GetRoutingBuilder();
    if (m_childrenInHand.Changed(*this, m_segmentCollector)) {
        const ChildrenInHand::Hold hold = m_childrenInHand.Take(m_segmentCollector);
        // A picked stock body stands for the segments of its stock.
        for (tag_t object : builder->GetSegmentCollector()->GetObjects()) {
            const int type = EntityTypeOf(object);
            if (type != EntityType::Solid && type != EntityType::FacetBody)
                continue;
            // The body leaves the collector even if it belongs to no stock; in that case nothing
            // takes its place.
            m_segmentCollector->Remove(object);
            if (const tag_t stock = ROUTE_ask_object_stock(object)) {
                HostTagArray segments;
                ROUTE_stock_ask_segments(stock, &segments.count, &segments.items);
                for (tag_t segment : segments)
                    m_segmentCollector->Insert(segment);
            }
        }
        UpdateRotationHandle();
        result = 1;
    }
    if (m_childrenInHand.Changed(*this, m_stockSettings)) {
        const ChildrenInHand::Hold hold = m_childrenInHand.Take(m_stockSettings);
        const Routing::CharxMap charx = ChosenStock();
        // With no stock chosen there is nothing to complain about, and only the anchor list is
        // reset. A part that draws a message here is not deselected, which is why on_apply checks
        // the choice again.
        if (!charx.empty()) {
            const bool assignable = IsAssignableStockPart(charx);
            if (!assignable)
                UIFW::error(this, ROUTE_ERR_STOCK_NOT_OVERSTOCK, kNotAssignable, true);
            if (!HasStockCrossSections(charx))
                UIFW::error(this, ROUTE_ERR_STOCK_NOT_OVERSTOCK, kNoCrossSection, true);
            if (assignable)
                CorrectStyleForChosenPart(charx);
        }
        // The empty name makes a newly chosen part start without an anchor, even if it has one
        // named like the former part's.
        LoadAnchors("");
        result = 1;
    }
    if (m_childrenInHand.Changed(*this, m_stockStyle)) {
        const ChildrenInHand::Hold hold = m_childrenInHand.Take(m_stockStyle);
        const Routing::CharxMap charx = ChosenStock();
        // With no assignable part chosen neither branch runs: the style stays as picked but is not
        // recorded as accepted.
        if (HasCrossSectionForStyle(charx, builder->GetStockStyle())) {
            g_lastAcceptedStockStyle = m_stockStyle->ask_value();
        } else if (IsAssignableStockPart(charx)) {
            UIFW::error(this, ROUTE_ERR_NO_CROSS_SECTION_FOR_STYLE, kNoCrossSection, true);
            // The last accepted style may be one another part allowed: the part is never left in a
            // style it cannot show.
            const int restored = g_lastAcceptedStockStyle;
            SetStockStyle(HasCrossSectionForStyle(charx, restored) ? restored : Centerline, UIEvent::Quiet);
        }
        result = 1;
    }
    if (m_childrenInHand.Changed(*this, m_swapProfile)) {
        // The profile at the other end sees the rotation mirrored: 30 degrees become 330, and a
        // second swap brings back 30.
        const ChildrenInHand::Hold hold = m_childrenInHand.Take(m_swapProfile);
        // The mirrored rotation goes to the framework with its announcing flag only: it is no
        // typed change, and the rotation's own handling does not run for it.
        m_rotationValue->set_value(360.0 - m_rotationValue->ask_value(), UIEvent::Changed);
        result = 1;
    }
    if (m_childrenInHand.Changed(*this, m_rotationValue)) {
        const ChildrenInHand::Hold hold = m_childrenInHand.Take(m_rotationValue);
        // Brings a typed angle into the host's range for degrees, so the block shows the
        // normalized value.
        m_rotationValue->set_value(ROUTE_range_angle(m_rotationValue->ask_value(), ROUTE_ANGLE_DEGREES),
                                   UIEvent::Quiet);
        result = 1;
    }
    if (m_childrenInHand.Changed(*this, m_stockAnchorIndex)) {
        const ChildrenInHand::Hold hold = m_childrenInHand.Take(m_stockAnchorIndex);
        SelectAnchor(m_stockAnchorIndex->ask_value());
        result = 1;
    }
    // Runs on each call, even when none of the blocks above has changed.
    m_stockSettings->ValidateSensitivity();
    if (result == 1)
        preview();
    return result;
}

// --- OK, Apply, Cancel, preview, properties -----------------------------------------------------

bool StockUI::okay() { return GetRoutingBuilder()->Validate() == 0; }

// Refuses with a non-zero result, before the framework applies anything, when no stock is chosen
// or the part is an overstock or filler. A missing cross section does not stop it, as the
// centerline style needs none.
int StockUI::on_apply() {
    const Routing::CharxMap charx = ChosenStock();
    if (charx.empty()) {
        ShowErrorBox("##36Stock", "Must select a stock to assign.");
        return 1;
    }
    if (ROUTE_IsStockPartOverstock(&charx) || ROUTE_IsStockPartFiller(&charx)) {
        ShowErrorBox("##37Stock",
                     "Overstock or Filler stock cannot be assigned as Stock.\nSelect a stock to assign.");
        return 1;
    }
    return UICOMP::on_apply();
}

int StockUI::on_cancel() {
    // Both highlights are ended: that of the stock the builder names now and that of the one
    // remembered at the opening.
    UI_ROUTE_selobj_unhilite_tag(GetRoutingBuilder()->GetEditedStock());
    UI_ROUTE_selobj_unhilite_tag(m_highlightedAtStart);
    return 1;
}

void StockUI::reactivate() {
    UICOMP::reactivate();
    m_stockSettings->ValidateSensitivity();
}

void StockUI::implement_destroy() {
    // Needs no builder and so comes first; the builder's own stock follows only if there is a
    // builder.
    UI_ROUTE_selobj_unhilite_tag(m_highlightedAtStart);
    if (Routing::StockBuilder* builder = GetRoutingBuilder())
        UI_ROUTE_selobj_unhilite_tag(builder->GetEditedStock());
}

void StockUI::preview_body(int* count, tag_t** bodies) {
    *count = 0;
    *bodies = nullptr;
    Routing::StockBuilder* builder = GetRoutingBuilder();
    const int style = builder->GetStockStyle();
    // The centerline style has no body to preview. Here, as after a failed validation, the former
    // preview is deleted so that it does not outlive the settings it showed.
    if (style == Centerline || !okay()) {
        delete_preview();
        return;
    }
    const std::vector<tag_t> segments = builder->GetSegments();
    // The block holds degrees and the preview call is given radians, so the value is converted
    // first and then brought into the range for radians: 90 becomes about 1.571.
    const double rotation =
        ROUTE_range_angle(m_rotationValue->ask_value() * Math::DegreesToRadians, ROUTE_ANGLE_RADIANS);
    UString message;
    builder->GetStockSettings()->CreateStockPreviewBodies(static_cast<int>(segments.size()), segments.data(),
                                                          style, UString(builder->GetStockAnchor()), rotation,
                                                          m_flipStock->ask_value(), count, bodies, &message);
    // The message is shown independently of the body count, so it can accompany a preview that did
    // succeed.
    if (!message.empty())
        UIFW_ask_uifw()->DisplayMessage(message, false);
    if (*count < 1)
        delete_preview();
}

void StockUI::implement_ask_properties(UI::FW::PropertyList& properties) {
    // 4: the host's mask bit of a property the framework keeps for the dialog's next use.
    constexpr unsigned kKeptProperty = 4;
    // Without a builder the property is still written, with an empty name.
    const Routing::StockBuilder* builder = GetRoutingBuilder();
    properties.push_back({UString("AnchorName"), UString(builder ? builder->GetStockAnchor() : std::string()),
                          StockUIClassId, kKeptProperty});
}

// Takes back the anchor name that implement_ask_properties handed out. Other properties, and a
// value that is not text, leave both the name and the kept flag untouched.
void StockUI::implement_set_property(const UI::FW::Property& property) {
    if (property.privateName.str() != "AnchorName")
        return;
    if (const auto* text = std::get_if<UString>(&property.value)) {
        SetAnchorName(*text);
        // Keeps set_data_from_customer_default from replacing the restored name with the
        // preference.
        m_anchorNameKept = true;
    }
}

// Must equal the number of blocks listed in ask_dialog_items; change both together.
int StockUI::ask_num_dialog_items() { return 4; }

// The stock settings stand as an item of their own between the groups; the other blocks appear
// through the group they were added to.
void StockUI::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_routingSelectionGroup, m_stockSettings, m_stockStyleGroup, m_orientationGroup});
}

} // namespace Velt::RoutingUI
