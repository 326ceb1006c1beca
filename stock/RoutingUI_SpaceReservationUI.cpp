/*
 * Keeps one builder in step with the picks and the stock settings, and turns its state into
 * handles and preview bodies. implement_init makes and attaches that builder before anything else,
 * and the later methods reach it through GetRoutingBuilder. A change runs update, which loads the
 * pick, judges the chosen stock by its characteristics, places handles on the longest segment and
 * asks for a preview. preview_body checks the builder again and either hands bodies back or
 * deletes what was shown. Highlights put on stocks are taken off when the dialog ends.
 */
#include "RoutingUI_SpaceReservationUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Display.hpp"
#include "part/Assembly.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SpaceReservationBuilder.hpp"
#include "routing/StockData.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_SpaceReservationUI";
// The lines the host's messages name for this dialog.
constexpr int kCreateBuilderLine = 126;
constexpr int kFilterVerdictLine = 187;

constexpr const char* kInvalidSelection =
    "Only Routing Segments and Space Reservation stocks are valid selection "
    "for assigning or editing Space Reservation stock.";

bool IsRoutingStock(tag_t object) {
    return dynamic_cast<ROUTE_stock*>(TAG_ask_pointer_of_tag(object)) != nullptr;
}

// Tests only that the entry exists; the null third argument means its value is not asked for.
// SaysRectangular is the test that reads the value.
bool HasTitle(const Routing::CharxMap& charx, const char* title) {
    const UString name(title);
    return ROUTE_FindByTitleInCharx(&charx, &name, nullptr);
}

// A stock whose characteristics say it is rectangular. Sized circular and flat-oval sections carry
// "RECTANGULAR_STOCK" too, with a value that says no: having the entry is not enough.
bool SaysRectangular(const Routing::CharxMap& charx) {
    const UString name("RECTANGULAR_STOCK");
    Routing::RouteCharacteristicValue value;
    if (!ROUTE_FindByTitleInCharx(&charx, &name, &value))
        return false;
    switch (value.GetType()) {
    case Routing::RouteCharacteristicValue::Integer:
        return value.GetIntValue() != 0;
    case Routing::RouteCharacteristicValue::Real:
        return value.GetRealValue() != 0.0;
    // A value of another type is judged by its text, upper-cased first so that case does not
    // matter. "no", "False", "0" and an empty text say no; "Yes" says yes, and so does "0.0",
    // which is compared as text and not as a number.
    default: {
        std::string text = value.GetUStringValue().str();
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        return !text.empty() && text != "0" && text != "FALSE" && text != "NO";
    }
    }
}

// A routing segment (an occurrence judged by its prototype), else a space-reservation stock.
bool IsSpaceReservationObject(tag_t object) {
    return ROUTE_is_segment(object) || ROUTE_stock_ask_isSpaceReservation(object);
}

// The first of the longest segments; segments no longer than the margin are never chosen.
tag_t FindLongestSegment(int count, const tag_t* segments) {
    tag_t best = NULL_TAG;
    double longest = 0.0;
    for (int i = 0; segments && i < count; ++i) {
        const double length = Routing::GetSegmentLength(segments[i]);
        // A later segment must beat the best so far by more than the margin, so near-equal lengths
        // do not move the handles from one segment to another. With lengths 5, 5 and 8 and a
        // margin below 3, the first 5 is taken, the second is passed over and the 8 wins.
        if (length > longest + kMargin) {
            best = segments[i];
            longest = length;
        }
    }
    return best;
}

// The longest of the picked segments, or of the picked stock's segments when a stock comes first.
tag_t LongestSelectedSegment(Routing::SpaceReservationBuilder* builder) {
    const std::vector<tag_t> objects = builder->GetSegmentCollector()->GetObjects();
    if (objects.empty())
        return NULL_TAG;
    // Only the first object decides. When it is a stock, the other picks are ignored and the
    // segments of that stock are measured instead.
    if (IsRoutingStock(objects.front())) {
        HostTagArray segments;
        ROUTE_stock_ask_segments(objects.front(), &segments.count, &segments.items);
        return FindLongestSegment(segments.count, segments.items);
    }
    return FindLongestSegment(static_cast<int>(objects.size()), objects.data());
}

// Reports bad picks but does not remove them from the collector. An object is named invalid only
// when both this dialog's test and the collector's own test refuse it, and the message appears
// once for each such object.
void CheckSegmentSelection(Routing::SpaceReservationBuilder* builder) {
    Routing::RouteObjectCollectorBuilder* collector = builder->GetSegmentCollector();
    for (tag_t object : collector->GetObjects())
        if (!IsSpaceReservationObject(object) && !collector->IsObjectValid(object))
            UIFW_ask_uifw()->DisplayMessage(kInvalidSelection);
}

} // namespace

Routing::SpaceReservationBuilder* SpaceReservationUI::GetRoutingBuilder() {
    return dynamic_cast<Routing::SpaceReservationBuilder*>(GetBuilder());
}

void SpaceReservationUI::implement_init(void* initObject) {
    auto* object = static_cast<OM::Object*>(initObject);
    HostTagArray objects;
    // An init object that is not a stock is passed on as null, leaving the preselected objects as
    // the other source of opening objects.
    TakeOpeningObjects(dynamic_cast<ROUTE_stock*>(object) ? object : nullptr, m_preselObjects, &objects.count,
                       &objects.items);
    tag_t builderTag = NULL_TAG;
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateSpaceReservationBuilder(CONTEXT_ask_work_part(), objects.count,
                                                           objects.items, &builderTag);
    // GetRoutingBuilder reads the builder attached here, so the stock settings can be asked for
    // only after this call.
    AttachCreatedBuilder<Routing::SpaceReservationBuilder>(
        this, status, builderTag, "SpaceReservationBuilder", kStem, kCreateBuilderLine);

    Routing::PathStockBuilder* stock = GetRoutingBuilder()->GetStockSettings();
    const tag_t first = objects.count > 0 ? objects.items[0] : NULL_TAG;
    const bool firstIsStock = IsRoutingStock(first);
    const tag_t onSegment = stock->GetStockOnSelectedSegment();
    // The flag is true when there is a stock to edit: the first opening object is one, the
    // selected segment already carries one, or the builder itself says it is editing.
    create_tree(firstIsStock || onSegment != NULL_TAG || stock->GetEditFlag());

    HideMethodsOfFoldedStock();
    int method = stock->GetAssignMethod();
    // The dialog does not start without a method: when the builder answers NoStock, Circular takes
    // its place. Another method is kept as it is.
    if (method == PathStockPreference::NoStock)
        method = PathStockPreference::Circular;
    PathStockBuilderJournal()->SetAssignMethod(stock, method);
    // Runs after the method has been set, so that the sensitivity is worked out for the method the
    // dialog starts with.
    m_stockSettings->ValidateSensitivity();
    clear_init_object();
}

void SpaceReservationUI::SetInitializationData(void* data) { SetPreselObjects(data); }

tag_t SpaceReservationUI::StockInQuestion() {
    Routing::SpaceReservationBuilder* builder = GetRoutingBuilder();
    const tag_t edited = builder->GetEditedStock();
    return edited != NULL_TAG ? edited : builder->GetStockSettings()->GetStockOnSelectedSegment();
}

void SpaceReservationUI::HideMethodsOfFoldedStock() {
    const tag_t stock = StockInQuestion();
    // With no stock, or one that is not folded, the offered methods are left as they are; nothing
    // is shown again here.
    if (stock == NULL_TAG || !ROUTE_IsFoldedStock(stock))
        return;
    for (int hidden : {PathStockPreference::StartObject, PathStockPreference::DefaultStock,
                       PathStockPreference::Circular, PathStockPreference::FlatOval})
        m_stockSettings->HideAssignStockMethod(hidden);
}

void SpaceReservationUI::set_default_configuration() {
    set_title("Space Reservation");

    m_routingSelectionGroup->AddMember(m_segmentCollector);
    UI::FW::SetStringProperty(m_routingSelectionGroup, "Title", "##13Segments");
    UI::FW::SetStringProperty(m_routingSelectionGroup, "Cue", "Select Routing Segments");

    SetUpSegmentPick(m_segmentCollector,
                     {"Select Routing Segments or Space Reservation Stock",
                      "Select Routing Segments to assign or Space Reservation stock to edit",
                      "Select Routing Object", "Routing Segments",
                      "Select Routing Segments to assign Space Reservation Stock"});

    m_stockSettings->SetRequireStockSelection(true);
    // These two methods are hidden whatever the stock is. The folded-stock list names them too and
    // adds Circular and Flat Oval.
    m_stockSettings->HideAssignStockMethod(PathStockPreference::StartObject);
    m_stockSettings->HideAssignStockMethod(PathStockPreference::DefaultStock);
    m_stockSettings->ValidateSensitivity();
    m_stockSettings->SetSpecifyItemMode(kSpaceReservationItemMode);
    m_stockSettings->SetOrientationGroupExpanded(false);
    // The stock block's own set-up, which runs after init, offers every method again.
    HideMethodsOfFoldedStock();

    ShowCollapsedPreview(this, true);
}

// Can only narrow the verdict it is given: a candidate that is already refused stays refused. A
// null verdict pointer is reported as a failed assertion and nothing is judged.
void SpaceReservationUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept) {
        ERROR_assertion_failed(kStem, kFilterVerdictLine, "%s", "objfilter != NULL");
        return;
    }
    // Only the segment pick is judged: the stock block's own pick ("Specified Stock") takes stock
    // bodies and components, which are neither segments nor reservations.
    if (*accept && requester == m_segmentCollector->GetRoutingObjects())
        *accept = IsSpaceReservationObject(candidate) && !ROUTE_is_fold_segment(candidate) &&
                  !ROUTE_IsEccentricLineSegment(candidate);
}

void SpaceReservationUI::dialog_post_constructor() {
    m_highlightedAtStart = GetRoutingBuilder()->GetStockSettings()->GetSelectedStock();
    UI_ROUTE_selobj_hilite_tag(m_highlightedAtStart);
}

OM::UpdateResult SpaceReservationUI::update() {
    Routing::SpaceReservationBuilder* builder = GetRoutingBuilder();
    Routing::PathStockBuilder* stock = builder->GetStockSettings();
    m_stockSettings->ValidateSensitivity();
    // A changed pick is taken in before the characteristics are read below, so the checks judge
    // the new choice and not the previous one. A picked stock loads its own settings; otherwise
    // the picked segments are put to use.
    if (ask_event(m_segmentCollector) != 0) {
        CheckSegmentSelection(builder);
        if (const tag_t picked = builder->AskStock())
            m_stockSettings->LoadStockFromObject(picked);
        else
            builder->UseSelectedSegments();
    }
    // With nothing picked there is no segment to carry a handle or a body, so both are removed and
    // the stock choice is not judged.
    if (builder->GetSegmentCollector()->GetObjectCount() == 0) {
        m_stockSettings->SetDiameterHandleVisibility(false);
        delete_preview();
        return 1;
    }
    const Routing::CharxMap charx = stock->GetChosenStockCharacteristics();
    // The choice is reset before the title is refreshed, so the title shows the state after the
    // refusal. The message comes last.
    const auto refuse = [&](const char* message) {
        stock->ResetStockChoice();
        m_stockSettings->UpdateBlockTitle();
        UIFW_ask_uifw()->DisplayMessage(message);
    };
    const tag_t selected = stock->GetSelectedStock();
    // A folded stock stays rectangular: a choice whose characteristics lack the entry, or carry it
    // saying no (a circular or flat-oval section), is taken back.
    if (!SaysRectangular(charx) && selected != NULL_TAG && ROUTE_IsFoldedStock(selected)) {
        refuse("Folded stock can be edited to another rectangular stock only");
    } else if (!HasTitle(charx, "RECTANGULAR_STOCK")) {
        // Without the entry the choice is no stock part this dialog judges or places handles for.
    } else if (HasTitle(charx, "BUNDLE_FILLER") || HasTitle(charx, "OVERSTOCK_TYPE")) {
        // Either entry alone is enough to refuse the choice, whatever its value, since HasTitle
        // looks only for presence.
        refuse("Overstock or Filler stock cannot be assigned as Space Reservation stock.");
    } else if (okay()) {
        // Handles are placed only while the builder is valid. Circular gets its diameter handle
        // and the two other sized shapes get orientation handles, both on the longest segment;
        // another method leaves the handles as they were.
        const int method = stock->GetAssignMethod();
        if (method == PathStockPreference::Circular) {
            m_stockSettings->PositionDiameterHandle(LongestSelectedSegment(builder));
            m_stockSettings->SetDiameterHandleVisibility(true);
        } else if (method == PathStockPreference::Rectangular || method == PathStockPreference::FlatOval) {
            m_stockSettings->ShowOrientationHandles(LongestSelectedSegment(builder));
            m_stockSettings->SetDiameterHandleVisibility(true);
        }
    }
    // Also reached after a refusal. preview_body then asks okay again and deletes the old preview
    // if the builder is not valid.
    preview();
    return 1;
}

bool SpaceReservationUI::okay() { return GetRoutingBuilder()->Validate() == 0; }

int SpaceReservationUI::on_apply() {
    int result = 0;
    try {
        result = UICOMP::on_apply();
    } catch (...) {
        // A failed commit ends the command: what it drew goes with it.
        DSS_TEMP_erase_temp_display(0);
        throw;
    }
    DSS_TEMP_erase_temp_display(0);
    return result;
}

// Takes the highlight off the stock selected at this moment; the one highlighted at the start is
// left to implement_destroy.
int SpaceReservationUI::on_cancel() {
    UI_ROUTE_selobj_unhilite_tag(GetRoutingBuilder()->GetStockSettings()->GetSelectedStock());
    return 1;
}

void SpaceReservationUI::implement_destroy() {
    Routing::SpaceReservationBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    // The three tags may name the same stock or different ones: the stock highlighted on opening,
    // the one being edited and the one selected last. Each is taken off in turn, so a change of
    // choice leaves no highlight behind.
    UI_ROUTE_selobj_unhilite_tag(m_highlightedAtStart);
    UI_ROUTE_selobj_unhilite_tag(builder->GetEditedStock());
    if (Routing::PathStockBuilder* stock = builder->GetStockSettings())
        UI_ROUTE_selobj_unhilite_tag(stock->GetSelectedStock());
}

void SpaceReservationUI::preview_body(int* count, tag_t** bodies) {
    *count = 0;
    *bodies = nullptr;
    Routing::SpaceReservationBuilder* builder = GetRoutingBuilder();
    Routing::PathStockBuilder* stock = builder->GetStockSettings();
    const int style = ROUTE_ask_prefs_stock_style();
    if (style == 0 || !okay()) {
        delete_preview();
        return;
    }
    std::vector<tag_t> objects = builder->GetSegmentCollector()->GetObjects();
    // The settings give the rotation in degrees while the body maker is handed radians, so 90
    // degrees becomes about 1.571 before ROUTE_range_angle is applied. Methods other than
    // Rectangular and Flat Oval keep 0.
    double rotation = 0.0;
    const int method = stock->GetAssignMethod();
    if (method == PathStockPreference::Rectangular)
        rotation = ROUTE_range_angle(m_stockSettings->GetRectangularRotation() * Math::DegreesToRadians,
                                     ROUTE_ANGLE_RADIANS);
    else if (method == PathStockPreference::FlatOval)
        rotation = ROUTE_range_angle(m_stockSettings->GetFlatOvalRotation() * Math::DegreesToRadians,
                                     ROUTE_ANGLE_RADIANS);

    // The picks may include a stock, while bodies are made along segments, so the list is expanded
    // first. Its size and data are read only afterwards, because expanding can change both.
    builder->ExpandToSegments(objects);
    HostTagArray made;
    UString error;
    stock->CreatePreviewBodies(static_cast<int>(objects.size()), objects.data(), style, 0, rotation, 0,
                               &made.count, &made.items, &error);
    // An error is shown but does not end the preview: bodies that were made in spite of it are
    // still handed back.
    if (!error.empty())
        UIFW_ask_uifw()->DisplayMessage(error);

    std::vector<tag_t> all;
    Routing::CreatePreviewTransitionBodies(builder->GetFromCrossSection(), builder->GetToCrossSection(), all);
    all.insert(all.end(), made.begin(), made.end());
    // The vector ends with this call, so the caller gets the tags in an array of its own.
    // Transition bodies come first in it, then the reservation bodies.
    CopyTagVectorToArray(all, count, bodies);
    // An empty result would otherwise leave the previous preview on the screen.
    if (*count < 1)
        delete_preview();
}

// Must equal the number of blocks that ask_dialog_items fills in.
int SpaceReservationUI::ask_num_dialog_items() { return 2; }

void SpaceReservationUI::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_routingSelectionGroup, m_stockSettings});
}

} // namespace Velt::RoutingUI
