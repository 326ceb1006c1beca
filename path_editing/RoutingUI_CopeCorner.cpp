/*
 * Runs a dialog that takes a route control point and stocks meeting there, and commits them as a
 * cope through a Routing::CopeCornerBuilder. The stocks are held in three places that have to
 * agree: the picks, the list of labels and the builder's own list. The list of labels leads:
 * AddStocksToList extends it and UpdateBuilderStockList copies it into the builder, so the second
 * call has to follow the first. The builder's label map turns a label back into its stock. A pick
 * passes implement_filter, update resolves it through StockOfPick, and okay and on_apply then
 * judge by the number of lines.
 */
#include "RoutingUI_CopeCorner.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "journal/Builder.hpp"
#include "part/Assembly.hpp"
#include "routing/CopeCornerBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockBrowserBuilder.hpp"
#include "routing/StockData.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_CopeCorner";
// The lines the host's errors name for this dialog: a failed builder creation, a refused commit.
constexpr int kCreateBuilderLine = 93;
constexpr int kCommitLine = 596;
constexpr const char* kTitle = "Cope Corner";
// Filled in IsStockOnSameSegment in the order added, listed, listed, added: picking A while B is
// chosen ends in "Remove B to add A."
constexpr const char* kSameSegmentFormat =
    "The selected stock %s and %s are on same segment and cannot be coped. Remove %s to add %s.";
constexpr const char* kDeleteCope =
    "At least two stocks are needed to perform a cope operation.\nDo you want to delete existing cope?";
constexpr const char* kLabelFormat = "%s ( %d )";
// One scope for both selections, the control point's and the stocks'.
constexpr int kSelectionScope = 8;
// Stock labels: drawn in the view the host's codes {0, -6} name, at a port position in geometry
// context 3, characters 0.125 high.
constexpr DSS_TEMP_view_spec_s kLabelView{0, -6};
constexpr int kLabelContext = 3;
constexpr double kLabelHeight = 0.125;
// The two gestures of ask_last that update acts on; after any other value the picks and both lists
// stay as they are.
constexpr int kGestureAdded = 1;
constexpr int kGestureRemoved = 3;

Routing::CopeCornerBuilderInterface* CopeCornerJournal() {
    return JAM::GetInterface<Routing::CopeCornerBuilderInterface>("Routing.CopeCornerBuilder");
}

// A failed query gives 0, whatever the call left in the variable.
int EntityTypeOf(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

// A failed query and a stock without bodies both give an empty vector, so callers test for empty
// before they use front() or data().
std::vector<tag_t> BodiesOf(tag_t stock) {
    HostTagArray bodies;
    if (ROUTE_stock_ask_bodies(stock, &bodies.count, &bodies.items) != 0)
        return {};
    return bodies.ToVector();
}

} // namespace

// Null when no builder is attached or when it is of another class; callers test for it before use.
Routing::CopeCornerBuilder* CopeCorner::GetCopeCornerBuilder() {
    return dynamic_cast<Routing::CopeCornerBuilder*>(GetBuilder());
}

// NULL_TAG covers three cases alike: no builder, no selection in it, or a selection without a
// value.
tag_t CopeCorner::ControlPoint() {
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    Routing::CopeCornerBuilder::ControlPointSelection* selection =
        builder ? builder->GetSelectControlPoint() : nullptr;
    return selection ? selection->GetValue() : NULL_TAG;
}

void CopeCorner::implement_init(void* initObject) {
    auto* object = static_cast<OM::Object*>(initObject);
    tag_t controlPoint = NULL_TAG;
    // The start object counts only if its tag leads back to the same object and it is a control
    // point. Otherwise the builder is made with NULL_TAG and the dialog opens without a location.
    if (object && TAG_ask_pointer_of_tag(object->Tag()) == object &&
        dynamic_cast<ROUTE_control_point*>(object))
        controlPoint = object->Tag();

    tag_t made = NULL_TAG;
    const int status =
        RouteManagerJournal()->CreateCopeCornerBuilder(CONTEXT_ask_work_part(), controlPoint, &made);
    AttachCreatedBuilder<Routing::CopeCornerBuilder>(this, status, made, "CopeCornerBuilder", kStem,
                                                     kCreateBuilderLine);
    // The tree comes before the loading below, because LoadCopeCorner fills the selection and list
    // blocks and also needs the builder attached above.
    create_tree(true);

    if (controlPoint == NULL_TAG)
        return;
    HostTagArray copes;
    ES_ROUTE_ask_rcp_cope_corners(controlPoint, &copes.count, &copes.items);
    // Of several copes at the point only the first is loaded.
    if (copes.count > 0)
        LoadCopeCorner(copes.items[0]);
    ShowStockLabels();
}

void CopeCorner::set_default_configuration() {
    set_title(kTitle);
    m_controlPointGroup->AddMember(m_selectControlPoint);
    m_copeStockGroup->AddMember(m_selectCopeStock);
    m_copeStockGroup->AddMember(m_copeStockList);

    const int pointTypes[] = {EntityType::ControlPoint};
    // Disabling comes first: in the reverse order it would also switch off the control points
    // enabled on the next line.
    SEL_disable_all_types(m_selectControlPoint->ask_filter());
    SEL_enable_rm_types(m_selectControlPoint->ask_filter(), 1, pointTypes);
    m_selectControlPoint->set_scope(kSelectionScope);

    UI::FW::SetStringProperty(m_controlPointGroup, "Title", "Cope Location");
    UI::FW::SetStringProperty(m_selectControlPoint, "Icon", "rt_select_route_control_point");
    UI::FW::SetStringProperty(m_selectControlPoint, "Label", "Select Routing Control Point");
    m_selectControlPoint->set_cue("Select control point to assign cope");
    UI::FW::SetStringProperty(m_copeStockGroup, "Title", "Stocks");
    ConfigureCopeStockBlocks(m_selectCopeStock, m_copeStockList, kSelectionScope, this);
    ShowPreviewOnOffOn(this);
}

void CopeCorner::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    // Tests run on the object's counterpart in the work part; a candidate without one is refused
    // for every block.
    const tag_t object = ROUTE_ask_object_in_work(candidate);
    if (object == NULL_TAG) {
        *accept = false;
        return;
    }
    if (requester == m_selectControlPoint && EntityTypeOf(object) == EntityType::ControlPoint) {
        int count = 0;
        // Only the count is wanted, hence the null array. A point with one segment is refused, one
        // with two or more is accepted.
        ES_ROUTE_ask_rcp_segments(object, &count, nullptr);
        *accept = count > 1;
        return;
    }
    if (requester != m_selectCopeStock) {
        *accept = true;
        return;
    }
    *accept = ControlPoint() != NULL_TAG && IsStockAtControlPoint(object);
}

// Reduces a pick to its stock: a solid or component is asked for its owner, a segment gives its
// first stock, and any other object comes back unchanged, as if it were a stock already. The
// result is therefore not proof of a stock; IsStockAtControlPoint settles that by looking it up
// among the stocks at the point.
tag_t CopeCorner::StockOfPick(tag_t object) {
    switch (EntityTypeOf(object)) {
    case EntityType::Solid:
        return ROUTE_stock_body_ask_stock(object);
    case EntityType::Component:
        return ROUTE_stock_component_ask_stock(object);
    default:
        break;
    }
    if (!ROUTE_is_segment(object))
        return object;
    // A segment stands for its first stock; one without stock stands for none.
    HostTagArray stocks;
    if (ROUTE_ask_segment_all_stocks(object, &stocks.count, &stocks.items) != 0 || stocks.count == 0)
        return NULL_TAG;
    return stocks.items[0];
}

// Lets a pick through only if its stock is one the builder reports at the current control point. A
// pick that resolves to no stock is refused before the builder is asked.
bool CopeCorner::IsStockAtControlPoint(tag_t object) {
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    if (!builder)
        return false;
    const tag_t stock = StockOfPick(object);
    if (stock == NULL_TAG)
        return false;
    std::set<tag_t> atPoint;
    builder->AskStocksAtControlPoint(ControlPoint(), atPoint);
    return atPoint.count(stock) > 0;
}

// Lines are compared by their whole label text, since the list holds no tags.
bool CopeCorner::IsInStockList(const UString& label) {
    const std::vector<UString>& items = m_copeStockList->GetListItems();
    return std::find(items.begin(), items.end(), label) != items.end();
}

// Appends the labels of the given stocks, in the order of the stocks. It changes only the list
// block, so UpdateBuilderStockList has to be called afterwards.
void CopeCorner::AddStocksToList(int count, const tag_t* stocks) {
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    if (!builder || count <= 0 || !stocks)
        return;
    Routing::CopeLabelMap labels;
    builder->AskLabelMap(labels);
    std::vector<UString> taken;
    for (int i = 0; i < count; ++i) {
        // The map is keyed by label, so the whole map is searched for each stock, and a stock with
        // two labels gets two lines. The check against the labels gathered so far keeps a stock
        // passed twice from being listed twice.
        for (const auto& [label, stock] : labels) {
            if (stock == stocks[i] && !IsInStockList(label) &&
                std::find(taken.begin(), taken.end(), label) == taken.end())
                taken.push_back(label);
        }
    }
    if (taken.empty())
        return;
    // The current size as position means appending: with two lines present, new ones start at
    // position 2.
    m_copeStockList->InsertListItems(static_cast<int>(m_copeStockList->GetListItems().size()), taken);
}

// Rebuilds the builder's stocks from the lines of the list, in line order. Call it after any
// change to the list block; with an empty list it sets the length to 0 and stops there.
void CopeCorner::UpdateBuilderStockList() {
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    if (!builder)
        return;
    const std::vector<UString>& items = m_copeStockList->GetListItems();
    builder->SetStockTagListLength(static_cast<int>(items.size()));
    if (items.empty())
        return;
    Routing::CopeLabelMap labels;
    builder->AskLabelMap(labels);
    // Its size gives the position of the next stock, and its content is what SetCopeStocks
    // receives at the end.
    std::vector<tag_t> listed;
    for (const UString& item : items) {
        auto found = labels.find(item);
        if (found == labels.end())
            continue;
        builder->SetStockTagList(static_cast<int>(listed.size()), found->second);
        listed.push_back(found->second);
    }
    HostTagArray array;
    CopyTagVectorToArray(listed, &array.count, &array.items);
    CopeCornerJournal()->SetCopeStocks(builder, array.count, array.items);
}

void CopeCorner::EmptyList() {
    // The block is emptied first because UpdateBuilderStockList reads it; the other way round the
    // builder would keep the old stocks.
    m_copeStockList->SetListItems({});
    UpdateBuilderStockList();
}

// Adds the stocks of an existing cope to picks, list and builder; a tag that is no cope changes
// nothing. It does not clear what is there, so update empties all three before calling it.
void CopeCorner::LoadCopeCorner(tag_t cope) {
    const auto* corner = dynamic_cast<const Routing::CopeCorner*>(OM::ObjectOfTag(cope));
    if (!corner)
        return;
    HostTagArray stocks;
    corner->AskStocks(&stocks.count, &stocks.items);
    for (tag_t stock : stocks) {
        for (tag_t body : BodiesOf(stock))
            m_selectCopeStock->insert(body);
    }
    AddStocksToList(stocks.count, stocks.items);
    UpdateBuilderStockList();
}

// Tells whether a stock shares a segment with another stock the builder holds as chosen, and if so
// shows the message. The answer rests on the builder's list, so update asks before it adds the new
// stock.
bool CopeCorner::IsStockOnSameSegment(tag_t stock) {
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    if (!builder)
        return false;
    HostTagArray own;
    ROUTE_stock_ask_segments(stock, &own.count, &own.items);
    const std::vector<tag_t> segments = own.ToVector();
    std::set<tag_t> chosen;
    builder->AskChosenStocks(chosen);
    for (tag_t other : chosen) {
        // A stock shares all segments with itself; without this skip, picking a second body of a
        // listed stock would be refused.
        if (other == stock)
            continue;
        HostTagArray theirs;
        ROUTE_stock_ask_segments(other, &theirs.count, &theirs.items);
        const bool shared = std::any_of(theirs.begin(), theirs.end(), [&](tag_t seg) {
            return std::find(segments.begin(), segments.end(), seg) != segments.end();
        });
        if (!shared)
            continue;
        const UString added = builder->AskStockLabel(stock);
        const UString listed = builder->AskStockLabel(other);
        UIFW_ask_uifw()->DisplayMessage(UString::format(nat110(kSameSegmentFormat), added.c_str(),
                                                        listed.c_str(), listed.c_str(), added.c_str()),
                                        false);
        // The first conflict ends the search, so one pick brings up at most one message.
        return true;
    }
    return false;
}

// Moves the highlight to the stocks of the lines selected in the list. With no line selected it
// only clears.
void CopeCorner::HighlightSelectedStocks() {
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    if (!builder)
        return;
    Routing::CopeLabelMap labels;
    builder->AskLabelMap(labels);
    // What an earlier choice highlighted goes first: the picks, and every body of the stocks at the
    // control point, so that a body never picked, or of a line deleted since, is not left lit.
    std::vector<tag_t> shown = m_selectCopeStock->ask_selected();
    for (const auto& [label, stock] : labels) {
        const std::vector<tag_t> bodies = BodiesOf(stock);
        shown.insert(shown.end(), bodies.begin(), bodies.end());
    }
    if (!shown.empty())
        UI_ROUTE_selobj_unhilite_tags(static_cast<int>(shown.size()), shown.data());
    for (const UString& text : m_copeStockList->GetSelectedItemTexts()) {
        auto found = labels.find(text);
        if (found == labels.end())
            continue;
        const std::vector<tag_t> bodies = BodiesOf(found->second);
        if (!bodies.empty())
            UI_ROUTE_selobj_hilite_tags(static_cast<int>(bodies.size()), bodies.data());
    }
}

void CopeCorner::ShowStockLabels() {
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    if (!builder)
        return;
    std::set<tag_t> stocks;
    builder->AskStocksAtControlPoint(ControlPoint(), stocks);
    int counter = 1;
    for (tag_t stock : stocks) {
        tag_t ports[2] = {NULL_TAG, NULL_TAG};
        ROUTE_stock_ask_stock_ports(stock, ports);
        const int profile = ROUTE_stock_ask_stock_profile_flag(stock);
        const UString name = Routing::CommonStockUtils::AskStockName(stock);
        const UString label = UString::format(kLabelFormat, name.c_str(), counter);
        // Counted before the position is known, so a stock that cannot be placed still uses up its
        // number: if the second of three fails, the labels drawn end in ( 1 ) and ( 3 ).
        ++counter;
        Math::Point3 at;
        // A profile flag of 1 puts the label at the stock's second port, any other value at its
        // first.
        if (Routing::GetPositionInContext(ports[profile == 1 ? 1 : 0], &at) != 0)
            continue;
        DSS_TEMP_display_text(label.c_str(), &at, kLabelView, kLabelContext, kLabelHeight, 0);
    }
}

OM::UpdateResult CopeCorner::update() {
    // One event is handled per call, and the control point goes first since a change of it
    // discards the stocks anyway.
    if (ask_event(m_selectControlPoint) != 0) {
        DSS_refresh_display();
        m_selectCopeStock->remove_all();
        // The builder's list follows the emptied list, so that a cope of the control point left
        // is never committed at the new one.
        EmptyList();
        const tag_t controlPoint = ControlPoint();
        if (controlPoint == NULL_TAG)
            return OM::UpdateResult{1};
        HostTagArray copes;
        ES_ROUTE_ask_rcp_cope_corners(controlPoint, &copes.count, &copes.items);
        if (copes.count > 0)
            LoadCopeCorner(copes.items[0]);
        ShowStockLabels();
    } else if (ask_event(m_selectCopeStock) != 0) {
        tag_t picked = NULL_TAG;
        int gesture = -1;
        m_selectCopeStock->ask_last(&picked, &gesture);
        // Resolving uses the work part's object, while removal below uses picked, the tag the
        // selection itself reported.
        const tag_t object = ROUTE_ask_object_in_work(picked);
        if (gesture == kGestureAdded) {
            if (ROUTE_is_segment(object)) {
                // The segment stands for its first stock: the first body of that stock takes its
                // place among the picks, unless the stock is refused.
                const tag_t stock = StockOfPick(object);
                m_selectCopeStock->remove(picked);
                if (stock != NULL_TAG && !IsStockOnSameSegment(stock)) {
                    AddStocksToList(1, &stock);
                    const std::vector<tag_t> bodies = BodiesOf(stock);
                    if (!bodies.empty())
                        m_selectCopeStock->insert(bodies.front());
                }
            } else {
                // A body or a component: the stock it belongs to; one whose stock cannot be found
                // leaves the picks.
                const tag_t stock = StockOfPick(object);
                if (stock == NULL_TAG || IsStockOnSameSegment(stock))
                    m_selectCopeStock->remove(picked);
                else
                    AddStocksToList(1, &stock);
            }
            UpdateBuilderStockList();
        } else if (gesture == kGestureRemoved) {
            // The list, the builder's list and the picks agree again: all empty.
            m_selectCopeStock->remove_all();
            EmptyList();
        }
    } else if (ask_event(m_copeStockList) != 0) {
        HighlightSelectedStocks();
        UpdateBuilderStockList();
    }
    return OM::UpdateResult{1};
}

// Two lines are enough for a cope. With fewer, the dialog can still be applied if the point
// already carries a corner, which is the case where on_apply asks about deleting it.
bool CopeCorner::okay() {
    if (m_copeStockList->GetListItems().size() > 1)
        return true;
    const tag_t controlPoint = ControlPoint();
    tag_t corner = NULL_TAG;
    return controlPoint != NULL_TAG && ES_ROUTE_ask_rcp_corner(controlPoint, &corner, nullptr) == 0 &&
           corner != NULL_TAG;
}

int CopeCorner::on_apply() {
    const tag_t controlPoint = ControlPoint();
    tag_t corner = NULL_TAG;
    if (controlPoint != NULL_TAG)
        ES_ROUTE_ask_rcp_corner(controlPoint, &corner, nullptr);
    // The counterpart of the test in okay: with two or more lines the cope is committed without a
    // question.
    if (corner != NULL_TAG && m_copeStockList->GetListItems().size() < 2) {
        const char* lines[] = {kDeleteCope};
        const char* buttons[] = {"&Yes", "&No", nullptr};
        if (mtWarningDialog(kTitle, lines, 1, false, buttons) == UIFW_CANCELLED)
            return UIFW_CANCELLED;
    }
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    if (!builder)
        return 0;
    CommitBuilder(builder, kStem, kCommitLine);
    return 0;
}

// Runs while the deleted lines are still selected, as it reads their texts to find the stocks.
// Only the picks are trimmed here; the builder's list is rewritten by the list branch of update.
bool CopeCorner::OnDeleteItems(UICOMP_list_box* list) {
    Routing::CopeCornerBuilder* builder = GetCopeCornerBuilder();
    if (!builder || !list)
        return true;
    Routing::CopeLabelMap labels;
    builder->AskLabelMap(labels);
    // A loaded cope selects every body of its stocks: each deleted line takes all of them.
    for (const UString& text : list->GetSelectedItemTexts()) {
        auto found = labels.find(text);
        if (found == labels.end())
            continue;
        for (tag_t body : BodiesOf(found->second))
            m_selectCopeStock->remove(body);
    }
    return true;
}

// Asks the display for what is highlighted instead of working from the label map, so it needs
// neither the builder nor the list when the dialog closes.
void CopeCorner::implement_destroy() {
    DSS_refresh_display();
    HostTagArray highlighted;
    DISPLAY_ask_highlighted_objects(&highlighted.count, &highlighted.items);
    if (highlighted.count > 0)
        UI_ROUTE_selobj_unhilite_tags(highlighted.count, highlighted.items);
}

int CopeCorner::ask_num_dialog_items() { return 2; }

void CopeCorner::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_controlPointGroup, m_copeStockGroup});
}

} // namespace Velt::RoutingUI
