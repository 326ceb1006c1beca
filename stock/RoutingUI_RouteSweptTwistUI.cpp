/*
 * Runs a dialog that places twists along a stock's spine and keeps the rows of a list in step with
 * the twist points of a builder. Initialisation makes the builder, then the block tree, then binds
 * the list to the builder's own point list. After that update() is the hub: a stock pick reloads
 * the rows, a point pick is tested against the spine and adds a row, and an edited row has its
 * texts written again. Each row is a block around one twist point, so failure paths end the two
 * together. okay() asks for a rectangular stock and then for the builder's own validation.
 */
#include "RoutingUI_RouteSweptTwistUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "expr/Expression.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/PathEvaluator.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSweptTwistBuilder.hpp"
#include "routing/StockTransition.hpp"
#include "routing/SweptStock.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/OnPathAngular.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <cmath>
#include <string>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_RouteSweptTwistUI";
constexpr const char* kTitle = "Stock Twist";
constexpr const char* kStockGroupTitle = "##31Stock";
constexpr const char* kTwistGroupTitle = "Twist";
constexpr const char* kListValue = "twistPointList";
constexpr const char* kOnPathTitle = "Position on Spine";
constexpr const char* kNotRectangular = "Stock is not rectangular. Twist will not be applied.";
constexpr const char* kNoSpine = "Cannot create twist node. No spine selected.";
constexpr const char* kCoincident =
    "Cannot create coincident twist node. Select point at different location.";
constexpr const char* kNotUnique = "Node locations on the spine should be unique";
// The row formats pass through nat110 and the result is handed to STR_snprintf as the format, so
// whatever comes back has to keep the same conversions: %d here, %s followed by %d in the titled
// form.
constexpr const char* kRowFormat = "Point %d";
constexpr const char* kTitledRowFormat = "%s %d";
constexpr const char* kTemplateLabel = "Point";
constexpr const char* kTitledTemplateFormat = "%s";
constexpr const char* kValueFormat = "%.6f";
// Ties three places together: the texts built in RowTexts, the column titles in
// set_default_configuration, and the column indices 1 to 3 written in RefreshTwistPointItem.
// Changing one means changing the others.
constexpr int kColumns = 4;
constexpr int kStockSnapMask = 8184;
constexpr int kPointSnapMask = 8188;
constexpr int kToolbarToggleMask = 664;
constexpr int kStockScope = 1;
// The on-path dimension's host setting for twist points, and the template's handle setting.
constexpr int kOnPathSetting = 3;
constexpr int kTemplateHandleSetting = 1;
// Two places on the spine closer than this are one.
constexpr double kCoincidence = 1e-10;
// The angle handle of a row.
constexpr double kHandleLength = 1.0;

Routing::RouteSweptTwistBuilderInterface* TwistJournal() {
    return JAM::GetInterface<Routing::RouteSweptTwistBuilderInterface>("Routing.RouteSweptTwistBuilder");
}

Routing::StockInterface* StockJournal() {
    return JAM::GetInterface<Routing::StockInterface>("Routing.Stock");
}

// A stock the twist dialog may work on: any stock but a stock transition.
tag_t UsableStockOf(tag_t object) {
    // The null test stands first so that IsStockTransition is asked only about a real stock. A
    // NULL_TAG answer makes update() leave the present stock and its rows as they are.
    const tag_t stock = ROUTE_ask_object_stock(object);
    return stock != NULL_TAG && !Routing::IsStockTransition(stock) ? stock : NULL_TAG;
}

std::string Formatted(double value) {
    char text[64];
    STR_snprintf(text, sizeof text, kValueFormat, value);
    return text;
}

// The expression's text as a row shows it: its formula, or its value for a constant one; empty
// for a tag of no expression.
std::string ExpressionText(tag_t expression) {
    bool isConst = false;
    // A missing tag and a failed query both end as an empty text, so a row can still be listed
    // when its angle has no expression to show.
    if (expression == NULL_TAG || EXP_is_const_exp(expression, &isConst) != 0)
        return {};
    if (isConst) {
        double value = 0.0;
        if (EXP_ask_value_of_exp(expression, &value) != 0)
            return {};
        char* text = EXP_format_value(value);
        // The text is copied before SM_free releases the buffer, and a null buffer becomes an
        // empty string because std::string must not be built from a null pointer.
        std::string shown = text ? text : "";
        SM_free(text);
        return nat110(shown.c_str());
    }
    char* formula = nullptr;
    if (EXP_ask_formula(expression, &formula) != 0)
        return {};
    std::string shown = formula ? formula : "";
    SM_free(formula);
    return nat110(shown.c_str());
}

// Null is accepted at either step, item or component, and comes out as NULL_TAG, which AngleOf
// turns into 0.0 and ExpressionText into an empty text.
tag_t ValueOf(const UICOMP_on_path_angular* item) {
    const OnPathDimWithValueBuilder* component = item ? item->GetComponent() : nullptr;
    return component ? component->GetValue() : NULL_TAG;
}

double AngleOf(const UICOMP_on_path_angular* item) {
    double angle = 0.0;
    if (const tag_t value = ValueOf(item); value != NULL_TAG)
        EXP_ask_value_of_exp(value, &angle);
    return angle;
}

// A row's texts: label, location, angle, expression.
char** RowTexts(const UString& label, double location, double angle, tag_t expression) {
    // The order here is the column order. Label "Point 1", location 25 and angle 90 give "Point
    // 1", "25.000000", "90.000000" and then the expression's text.
    const std::string texts[kColumns] = {label.c_str(), Formatted(location), Formatted(angle),
                                         ExpressionText(expression)};
    // The array and each string in it are separate allocations, so whoever ends up owning them has
    // to free the strings as well as the array.
    auto** out = static_cast<char**>(SM_alloc(sizeof(char*) * kColumns));
    for (int i = 0; i < kColumns; ++i)
        out[i] = SM_string_copy(texts[i].c_str());
    return out;
}

// Ownership goes to the caller through out; without it the texts are freed here. The two pointers
// are tested separately because CreateTwistPointItem builds a row when just one of them is given.
void AttachTexts(char** texts, int* columnCount, char*** out) {
    if (columnCount)
        *columnCount = kColumns;
    if (out)
        *out = texts;
    else
        FreeTexts(kColumns, texts);
}

// A row block nobody took: it ends here with the twist point made for it (none given: 0).
void EndUnlistedRow(UICOMP* item, Routing::RouteSweptTwistBuilder* builder, tag_t madePoint) {
    // The block goes before the twist point it shows, so it is never left bound to a removed
    // point. Callers pass NULL_TAG for a point they did not make, and that point then stays with
    // the builder.
    if (item) {
        item->cascade_destroy();
        OM::DeleteObject(item);
    }
    if (madePoint != NULL_TAG && builder)
        TwistJournal()->RemoveTwistPoint(builder, madePoint);
}

} // namespace

// --- The builder -----------------------------------------------------------------------------------

Routing::RouteSweptTwistBuilder* RouteSweptTwistUI::GetBuilderOfTwist() const {
    return dynamic_cast<Routing::RouteSweptTwistBuilder*>(GetBuilder());
}

void RouteSweptTwistUI::implement_init(void* initObject) {
    // The static_cast is unchecked, so the pointer must be null or a real OM::Object. The
    // dynamic_cast then sorts out the class: an object that is no ROUTE_stock gives NULL_TAG, and
    // the builder is made without a stock.
    auto* given = dynamic_cast<ROUTE_stock*>(static_cast<OM::Object*>(initObject));
    const tag_t stock = given ? given->Tag() : NULL_TAG;
    tag_t made = NULL_TAG;
    const int status =
        RouteManagerJournal()->CreateRouteSweptTwistBuilder(CONTEXT_ask_work_part(), stock, &made);
    Routing::RouteSweptTwistBuilder* builder = AttachCreatedBuilder<Routing::RouteSweptTwistBuilder>(
        this, status, made, "RouteSweptTwistBuilder", kStem, __LINE__);
    // The tree comes before the binding because m_twistPointList is one of its blocks and does not
    // exist until then.
    create_tree(false);
    m_twistPointList->BindTo(builder->GetTwistPointList(), kListValue);
}

// --- Configuration ---------------------------------------------------------------------------------

void RouteSweptTwistUI::set_default_configuration() {
    set_title(kTitle);
    m_selectStock->AddMember(m_stock);
    m_selectTwist->AddMember(m_twistPoint);
    m_selectTwist->AddMember(m_twistPointList);
    UI::FW::SetStringProperty(m_selectStock, "Title", kStockGroupTitle);
    UI::FW::SetStringProperty(m_selectTwist, "Title", kTwistGroupTitle);

    UI::FW::SetStringProperty(m_stock, "Cue", "Select stock for applying twist");
    UI::FW::SetStringProperty(m_stock, "Icon", "rt_stock");
    UI::FW::SetIntegerProperty(m_stock, "SnapMask", kStockSnapMask);
    UI::FW::SetStringProperty(m_stock, "Label", "Select Stock");
    SEL_filter_s* filter = m_stock->ask_filter();
    // Everything is switched off first and the two wanted kinds are switched on afterwards. In the
    // other order nothing would be left to pick.
    SEL_disable_all_types(filter);
    const int stockTypes[] = {EntityType::Stock};
    SEL_enable_rm_types(filter, 1, stockTypes);
    // Solid bodies are let through because update() turns a picked body into its stock with
    // UsableStockOf.
    const SEL_filter_triple_s bodies[] = {{EntityType::Solid, 0, 0}};
    SEL_enable_filter_triples(filter, 1, bodies);
    m_stock->set_scope(kStockScope);

    UI::FW::SetStringProperty(m_twistPoint, "Cue", "Specify twist point on stock path");
    UI::FW::SetIntegerProperty(m_twistPoint, "SnapMask", kPointSnapMask);

    UI::FW::SetStringProperty(m_twistPointList, "Title", "Twist Point List");
    UI::FW::SetStringProperty(m_twistPointList, "Cue", "twist point list");
    // Three nulls ask for the template item. It is kept as the seed, and its angle is what
    // AddTwistPoint's new rows copy later.
    m_twistPointList->SetSeedItem(CreateTwistPointItem(nullptr, nullptr, nullptr));
    // The client pointer comes back to the static callbacks as void* and is cast straight to
    // RouteSweptTwistUI, so it has to be this very object and nothing else.
    m_twistPointList->SetCreationCallback(&CreateListitemStatic, this);
    m_twistPointList->SetDeleteCallback(&DeleteListitemStatic, this);
    m_twistPointList->SetAddButtonVisible(false);
    m_twistPointList->set_with_group(true);
    // The list starts empty and so insensitive. The first row switches it on, and DeleteTwistPoint
    // switches it off when the last row goes.
    m_twistPointList->set_sensitivity(false);
    m_twistPointList->SetSetting(210, 100);
    m_twistPointList->SetSetting(0, 50);
    m_twistPointList->SetSetting(100);
    // The titles follow the order of the texts in RowTexts: label, location, angle, expression.
    m_twistPointList->SetColumnTitles(
        {UString("##238Point"), UString("##61Location"), UString("Value"), UString("Expression")});
    m_twistPointList->SetListName("RouteSweptTwistBuilder::twistPointList");

    auto* preview = static_cast<UICOMP_preview*>(ask_preview_block());
    preview->set_visibility(true);
    preview->set_option(1, true);
}

void RouteSweptTwistUI::set_data_from_customer_default() {
    UI::FW::SetIntegerProperty(m_stock, "ToolbarToggleMask", kToolbarToggleMask);
    UI::FW::SetIntegerProperty(m_twistPoint, "ToolbarToggleMask", kToolbarToggleMask);
    UI::FW::SetIntegerProperty(m_twistPointList, "API List Element Type", 1);
}

void RouteSweptTwistUI::dialog_post_constructor() {
    // Rows are loaded straight from the stock the builder already holds, without waiting for a
    // pick. With no stock the list stays empty until update() takes one.
    Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist();
    SELECT_OBJECT* stock = builder ? builder->GetStock() : nullptr;
    if (stock && stock->GetValue() != NULL_TAG)
        LoadTwistPoints();
}

// --- Labels and rows -------------------------------------------------------------------------------

UString RouteSweptTwistUI::RowLabel() const {
    char label[256];
    // The number is the size plus one, so the label has to be made before the row is appended.
    // With two rows in the list the next is "Point 3", or "Twist 3" when the item title is
    // "Twist".
    const int number = m_twistPointList->GetSize() + 1;
    const UString title = GetItemTitle();
    if (title.empty())
        STR_snprintf(label, sizeof label, nat110(kRowFormat), number);
    else
        STR_snprintf(label, sizeof label, nat110(kTitledRowFormat), title.c_str(), number);
    return UString(label);
}

UString RouteSweptTwistUI::TemplateLabel() const {
    const UString title = GetItemTitle();
    // The template carries no number because it is never counted among the rows.
    if (title.empty())
        return UString(nat110(kTemplateLabel));
    char label[256];
    STR_snprintf(label, sizeof label, nat110(kTitledTemplateFormat), title.c_str());
    return UString(label);
}

UICOMP_on_path_angular* RouteSweptTwistUI::MakeRowBlock(OM::Object* twistPoint, const UString& label) {
    OM::Object* made = OM::CreateObjectByName("Velt::UICOMP_on_path_angular");
    auto* item = dynamic_cast<UICOMP_on_path_angular*>(made);
    if (!item) {
        OM::DeleteObject(made);
        return nullptr;
    }
    try {
        item->init(twistPoint);
        item->post_init();
        // The angular dimension is asked for only once init and post_init have set the block up
        // around its twist point.
        item->ask_angular_dim()->set_title(label);
        item->set_visibility(true);
    } catch (...) {
        // The block is in no list yet, so it must be ended here. The caller's own item pointer is
        // still null at this moment, which leaves its handler with just the twist point to remove.
        item->cascade_destroy();
        OM::DeleteObject(item);
        throw;
    }
    return item;
}

void RouteSweptTwistUI::MarkListFilled() {
    // Acts only on the step from no rows to one, so it must be called after AppendItem. With two
    // or more rows the list has been made sensitive already.
    if (m_twistPointList->GetSize() != 1)
        return;
    m_twistPointList->set_sensitivity(true);
    SetListSensitivity(true);
}

UICOMP* RouteSweptTwistUI::CreateTwistPointItem(OM::Object* twistPoint, int* columnCount, char*** texts) {
    Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist();
    // The template is chosen only when both pointers are null. Its angle starts from the builder's
    // display value, or 0.0 without a builder, and no twist point is made for it.
    if (!columnCount && !texts) {
        UICOMP_on_path_angular* seed = UICOMP_on_path_angularFactory::Create(
            TemplateLabel(), UString(kOnPathTitle), builder ? builder->GetDisplayValue() : 0.0, {0, 0, 0},
            {0, 0, 1}, {1, 0, 0}, NULL_TAG, kTemplateHandleSetting);
        seed->ask_on_path_dim()->SetPathSetting(kOnPathSetting);
        return seed;
    }
    // Stays NULL_TAG when the caller hands a twist point over. It therefore decides two things
    // below: whether the row is placed at the picked point, and whether a failure removes the
    // twist point from the builder.
    tag_t madePoint = NULL_TAG;
    if (!twistPoint) {
        RaiseIfFailed(TwistJournal()->CreateTwistPoint(builder, &madePoint), kStem, __LINE__,
                      "CreateTwistPoint");
        twistPoint = OM::ObjectOfTag(madePoint);
    }
    UICOMP_on_path_angular* item = nullptr;
    try {
        item = MakeRowBlock(twistPoint, RowLabel());
        if (!item) {
            EndUnlistedRow(nullptr, builder, madePoint);
            return nullptr;
        }
        UICOMP_on_path_dim* onPath = item->ask_on_path_dim();
        onPath->set_title(kOnPathTitle);
        onPath->SetPathSetting(kOnPathSetting);
        // A point made here stands where the twist point block's point lies, at the template's angle.
        Math::Point3 through;
        // A twist point handed over skips this step and keeps its own place and angle. A point
        // made here is also left unplaced when the point block has no point to give.
        if (madePoint != NULL_TAG && m_twistPoint->ask_point(&through)) {
            onPath->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
            onPath->SetThroughPoint(m_twistPoint->ask_point_tag());
            if (UI::FW::IOnPathBinding* binding = onPath->ask_binding())
                binding->SetThroughPoint(through);
            onPath->ShowBuilderValue();
            const auto* seed = dynamic_cast<UICOMP_on_path_angular*>(m_twistPointList->GetSeedItem());
            if (seed && seed->ask_angular_dim())
                item->ask_angular_dim()->set_value(seed->ask_angular_dim()->ask_value(), 0);
        }
        item->create_angle_handle(kHandleLength, false);
        // The texts are read back from the dimensions, so this has to come after the placing and
        // the copied angle. Any earlier and the row would list the values from before.
        AttachTexts(RowTexts(item->ask_angular_dim()->ask_title(), onPath->ask_value(),
                             item->ask_angular_dim()->ask_value(), ValueOf(item)),
                    columnCount, texts);
    } catch (...) {
        // The item may be null here, when MakeRowBlock threw and has already ended its block; then
        // only the twist point made above is removed.
        EndUnlistedRow(item, builder, madePoint);
        throw;
    }
    return item;
}

UICOMP* RouteSweptTwistUI::CreateListitemStatic(UICOMP_list*, OM::Object* twistPoint, int* columnCount,
                                                char*** texts, void* client) {
    auto* dialog = static_cast<RouteSweptTwistUI*>(client);
    UICOMP* item = dialog->CreateTwistPointItem(twistPoint, columnCount, texts);
    // The item is only now being handed back to the list, so the size test in MarkListFilled
    // cannot be relied on. The stored flag tells instead whether the list is already switched on.
    if (item && !dialog->GetListSensitivity()) {
        dialog->m_twistPointList->set_sensitivity(true);
        dialog->SetListSensitivity(true);
    }
    return item;
}

int RouteSweptTwistUI::DeleteListitemStatic(UICOMP_list*, UICOMP* item, int index, void* client) {
    return static_cast<RouteSweptTwistUI*>(client)->DeleteTwistPoint(item, index);
}

void RouteSweptTwistUI::AddTwistPoint() {
    HostTextArray texts;
    // Passing both pointers asks for a row and not the template, and the null twist point asks for
    // a new one in the builder.
    UICOMP* item = CreateTwistPointItem(nullptr, &texts.count, &texts.items);
    if (!item)
        return;
    try {
        m_twistPointList->AppendItem(item, texts.count, texts.items);
    } catch (...) {
        // The twist point made inside CreateTwistPointItem is not returned on its own, so it is
        // found again as the component of the row's block.
        auto* row = dynamic_cast<UICOMP_on_path_angular*>(item);
        auto* point = row ? dynamic_cast<JAX_BUILDER*>(row->GetComponent()) : nullptr;
        EndUnlistedRow(item, GetBuilderOfTwist(), point ? point->Tag() : NULL_TAG);
        throw;
    }
    MarkListFilled();
    ask_framework()->set_focus(item);
}

int RouteSweptTwistUI::DeleteTwistPoint(UICOMP* item, int index) {
    (void)index;
    // Asked for at the start, while the item is still in the list; the position comes from the
    // item itself and not from the index handed in.
    const int position = m_twistPointList->GetItemPosition(item);
    if (Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist()) {
        builder->SetIsSorted(false);
        auto* row = dynamic_cast<UICOMP_on_path_angular*>(item);
        auto* point = row ? dynamic_cast<JAX_BUILDER*>(row->GetComponent()) : nullptr;
        TwistJournal()->RemoveTwistPoint(builder, point ? point->Tag() : NULL_TAG);
    }
    // A row goes with the list's own removal once this answers; a block that is no row goes here.
    const int left = position >= 0 ? m_twistPointList->GetSize() - 1 : m_twistPointList->GetSize();
    if (position < 0 && item)
        OM_delete_object(item->Tag());
    // The row being deleted still counts in GetSize. Deleting the only row gives 1 - 1 = 0 and
    // switches the list off, while a block that was no row leaves the count at 1 and the list on.
    if (left == 0) {
        m_twistPointList->set_sensitivity(false);
        SetListSensitivity(false);
    }
    // Walks from the end and skips the item being deleted, which the list still holds. With rows
    // A, B and C, deleting C gives the focus to B, and deleting A gives it to C.
    for (int row = m_twistPointList->GetSize() - 1; row >= 0; --row) {
        UICOMP* remaining = m_twistPointList->GetItem(row);
        if (remaining && remaining != item) {
            ask_framework()->set_focus(remaining);
            break;
        }
    }
    return 0;
}

void RouteSweptTwistUI::RefreshTwistPointItem(UICOMP* item, int index) {
    auto* row = dynamic_cast<UICOMP_on_path_angular*>(item);
    if (!row || index < 0)
        return;
    // The angle is taken from the expression's value, so the angle and expression columns come
    // from the same source.
    const double angle = AngleOf(row);
    // Column 0 is left alone, so a row keeps the label it was made with.
    m_twistPointList->SetItemText(index, 1, Formatted(row->ask_on_path_dim()->ask_value()));
    m_twistPointList->SetItemText(index, 2, Formatted(angle));
    m_twistPointList->SetItemText(index, 3, ExpressionText(ValueOf(row)));
    row->create_angle_handle(kHandleLength, false);
    if (Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist()) {
        // An edited location may have moved past a neighbour's, so the builder must not go on
        // treating its list as sorted.
        builder->SetIsSorted(false);
        builder->SetInitialValue(angle);
    }
}

void RouteSweptTwistUI::LoadTwistPoints() {
    Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist();
    if (!builder)
        return;
    // The list shows the twists of the stock now picked only: the rows of a stock picked before
    // go first (their twist points leave the builder's list with them).
    m_twistPointList->DeleteAllItems();
    int count = 0;
    double* locations = nullptr;
    double* angles = nullptr;
    RaiseIfFailed(TwistJournal()->AskStockTwists(builder, &count, &locations, &angles), kStem, __LINE__,
                  "AskStockTwists");
    // Releases both arrays however the function is left, also when a row throws in the loop below
    // and the error goes on to the caller.
    struct Free {
        double* a;
        double* b;
        ~Free() {
            SM_free(a);
            SM_free(b);
        }
    } freed{locations, angles};
    for (int i = 0; i < count; ++i) {
        tag_t made = NULL_TAG;
        RaiseIfFailed(TwistJournal()->CreateTwistPoint(builder, &made), kStem, __LINE__, "CreateTwistPoint");
        // Taken before the append so that the numbering works out: after the clearing above, the
        // first twist is number 1 and the second number 2.
        const UString label = RowLabel();
        UICOMP_on_path_angular* item = nullptr;
        try {
            item = MakeRowBlock(OM::ObjectOfTag(made), label);
            if (!item) {
                // A twist whose block cannot be made loses its new twist point and the loop goes
                // on, so the list may end up with fewer rows than count.
                EndUnlistedRow(nullptr, builder, made);
                continue;
            }
            // The angle is the twist point's before its row shows the angle's expression.
            item->ask_angular_dim()->set_value(angles[i], UIEvent::Changed);
            HostTextArray texts;
            // The location text comes from the builder's array and not from the dimension, which
            // receives its value only after the append.
            texts.items = RowTexts(label, locations[i], angles[i], ValueOf(item));
            texts.count = kColumns;
            m_twistPointList->AppendItem(item, texts.count, texts.items);
        } catch (...) {
            EndUnlistedRow(item, builder, made);
            throw;
        }
        // From here the row belongs to the list, so this part stands outside the try. Ending the
        // block in that handler would destroy an item the list still holds.
        UICOMP_on_path_dim* onPath = item->ask_on_path_dim();
        onPath->set_title(kOnPathTitle);
        onPath->SetPathSetting(kOnPathSetting);
        // The option is set before the value so that the number is taken as a percentage of the
        // path.
        onPath->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
        onPath->set_value(locations[i], UIEvent::Changed);
        item->create_angle_handle(kHandleLength, false);
        MarkListFilled();
        ask_framework()->set_focus(item);
    }
}

// --- Tests of points and stock ---------------------------------------------------------------------

bool RouteSweptTwistUI::IsCoincidentTwistPoint(const Math::Point3& point) {
    Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist();
    if (!builder)
        return false;
    COMP_path_evaluator* evaluator = COMP_path_evaluatorFactory::Create(builder->GetSpine());
    // The evaluator is needed for this one question. Logging it for deletion at once means that no
    // later way out of the function can leave it behind.
    UPDATE_log_entity_to_delete(evaluator->Tag());
    const double position = evaluator->GetPosition(point);
    for (int row = 0; row < m_twistPointList->GetSize(); ++row) {
        const auto* item = dynamic_cast<UICOMP_on_path_angular*>(m_twistPointList->GetItem(row));
        const UI::FW::IOnPathBinding* binding = item ? item->ask_on_path_dim()->ask_binding() : nullptr;
        // Both sides are positions along the spine, not the percentage a row shows. A row at 25
        // refuses a pick at 25, while a pick at 25.001 differs by 0.001 and passes.
        if (binding && std::abs(binding->AskLength() - position) <= kCoincidence)
            return true;
    }
    return false;
}

bool RouteSweptTwistUI::IsStockRectangular() {
    Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist();
    SELECT_OBJECT* selection = builder ? builder->GetStock() : nullptr;
    const tag_t stock = selection ? selection->GetValue() : NULL_TAG;
    if (stock == NULL_TAG)
        return false;
    bool rectangular = false;
    // A failed query counts the same as a stock that is not rectangular: the user gets the message
    // and the answer is false.
    if (ROUTE_stock_ask_rect_dim(stock, &rectangular, nullptr, nullptr) == 0 && rectangular)
        return true;
    UIFW::error(this, UString(nat110(kNotRectangular)));
    static_cast<UICOMP_preview*>(ask_preview_block())->set_option(1, false);
    return false;
}

// --- Picks, focus and changes ----------------------------------------------------------------------

void RouteSweptTwistUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    const tag_t stock = ROUTE_ask_object_stock(candidate);
    // This method only ever sets accept to false, so a refusal already made by someone else
    // stands.
    if (stock != NULL_TAG && Routing::IsStockTransition(stock)) {
        *accept = false;
        return;
    }
    // Only the stock block refuses the stock already held; for other requesters, such as the twist
    // point block, that stock stays a valid candidate.
    if (requester == m_stock) {
        Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist();
        SELECT_OBJECT* selection = builder ? builder->GetStock() : nullptr;
        if (selection && selection->GetValue() != NULL_TAG && selection->GetValue() == candidate)
            *accept = false;
    }
}

bool RouteSweptTwistUI::DragInProgress() {
    if (m_twistPoint->ask_git() && m_twistPoint->ask_git()->ask_drag_state())
        return true;
    // Each row has two handles, one on the path and one for the angle, and a drag of either one
    // counts.
    for (int row = 0; row < m_twistPointList->GetSize(); ++row) {
        const auto* item = dynamic_cast<UICOMP_on_path_angular*>(m_twistPointList->GetItem(row));
        if (!item)
            continue;
        for (UICOMP* dimension :
             {static_cast<UICOMP*>(item->ask_on_path_dim()), static_cast<UICOMP*>(item->ask_angular_dim())})
            if (dimension && dimension->ask_git() && dimension->ask_git()->ask_drag_state())
                return true;
    }
    return false;
}

void RouteSweptTwistUI::implement_focus_notify(OM::Object* object, bool gained) {
    // Notices about the point block itself are ignored because this method is what moves the focus
    // to and from it. During a drag the focus is left where it is.
    if (object == m_twistPoint || DragInProgress())
        return;
    const bool pointHasFocus = ask_framework()->ask_focus() == m_twistPoint;
    // Goes on only when there is something to change. An item gaining focus while the point block
    // lacks it moves the focus there, and an item losing it while the point block has it clears
    // the focus. In the other two cases nothing is done.
    if (pointHasFocus == gained)
        return;
    if (auto* item = dynamic_cast<UICOMP_on_path_angular*>(object)) {
        // The point block takes the focus with the item, and gives it back with it; the item
        // keeps its own row selected meanwhile.
        ask_framework()->set_focus(gained ? static_cast<UICOMP*>(m_twistPoint) : nullptr);
        if (gained)
            m_twistPointList->SetCurrentItem(item);
    }
}

void RouteSweptTwistUI::implement_destroy() {
    // A dialog whose builder could not be made has no tree.
    if (!m_twistPointList)
        return;
    m_twistPointList->Unbind();
    // The template is never a row, so removing rows does not reach its component and it has to be
    // logged here.
    const auto* seed = dynamic_cast<UICOMP_on_path_angular*>(m_twistPointList->GetSeedItem());
    if (const auto* component = seed ? dynamic_cast<const JAX_BUILDER*>(seed->GetComponent()) : nullptr)
        UPDATE_log_entity_to_delete(component->Tag());
}

OM::UpdateResult RouteSweptTwistUI::update() {
    Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist();
    if (DragInProgress() && ask_framework()->ask_focus() == m_twistPoint)
        ask_framework()->set_focus(nullptr);
    if (ask_event(m_stock) != 0) {
        tag_t object = NULL_TAG;
        int gesture = -1;
        m_stock->ask_last(&object, &gesture);
        // Any gesture other than an object pick gives NULL_TAG, and then the builder's stock and
        // the rows are left untouched.
        const tag_t stock = gesture == UIFW_GESTURE_OBJECT ? UsableStockOf(object) : NULL_TAG;
        if (stock != NULL_TAG && builder) {
            // The picked object is replaced by its stock, so the selection holds exactly one stock
            // even when a segment or a body was picked.
            m_stock->remove_all();
            m_stock->insert(stock);
            RaiseIfFailed(StockJournal()->SetHighlight(stock, false), kStem, __LINE__, "SetHighlight");
            // Must come before LoadTwistPoints, which asks the builder for the twists of the stock
            // it has taken up.
            RaiseIfFailed(TwistJournal()->TakeUpStock(builder), kStem, __LINE__, "TakeUpStock");
            LoadTwistPoints();
        }
    }
    if (ask_event(m_twistPoint) != 0) {
        delete_preview();
        bool added = false;
        if (builder) {
            builder->SetNullEdit(false);
            Math::Point3 point;
            // Tested first because IsCoincidentTwistPoint measures the pick along the builder's
            // spine.
            if (builder->GetSpine() == NULL_TAG) {
                UIFW::error(this, UString(kNoSpine));
            } else {
                builder->SetIsSorted(false);
                // When the point block gives no coordinates the coincidence test is skipped, and
                // the point tag alone decides whether a row is added.
                if (m_twistPoint->ask_point(&point) && IsCoincidentTwistPoint(point)) {
                    UIFW::error(this, UString(kCoincident));
                } else if (m_twistPoint->ask_point_tag() != NULL_TAG) {
                    // AddTwistPoint returns nothing, so growth of the list is the sign that a row
                    // was really made.
                    const int before = m_twistPointList->GetSize();
                    AddTwistPoint();
                    added = m_twistPointList->GetSize() > before;
                }
            }
        }
        // Cleared whether or not a row came of it, so the block is ready for the next pick. It has
        // to wait until here because the new row reads the point and its tag while it is being
        // placed.
        m_twistPoint->set_point_tag(NULL_TAG);
        // A refused pick ends the update at once: no list changes are handled, no preview is
        // built, and the answer is 0 instead of 1.
        if (!added) {
            ask_framework()->set_focus(m_twistPoint);
            return OM::UpdateResult(0);
        }
    }
    if (ask_event(m_twistPointList) != 0 && builder) {
        // Every row the list reports changed, one after the other (several change together).
        bool refreshed = false;
        for (const auto& [item, row] : m_twistPointList->AskChangedItems()) {
            if (!item || row < 0)
                continue;
            builder->SetNullEdit(false);
            RefreshTwistPointItem(item, row);
            refreshed = true;
        }
        // Every row at a place of its own: with three rows of which two coincide the builder
        // still counts two places, so the count is held against the rows, not against two.
        const int rows = m_twistPointList->GetSize();
        // This only tells the user. The rows stay as edited, and the preview below is still asked
        // for.
        if (refreshed && rows > 1 && builder->CountDistinctLocations() < rows)
            UIFW::error(this, UString(kNotUnique));
    }
    preview();
    // The point block gets the focus back after each completed update, so the next pick adds
    // another twist point.
    ask_framework()->set_focus(m_twistPoint);
    return OM::UpdateResult(1);
}

bool RouteSweptTwistUI::okay() {
    // Stands first because it gives its own message for a stock that is not rectangular; the
    // builder's validation is not reached in that case.
    if (!IsStockRectangular())
        return false;
    Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist();
    return builder && builder->Validate() == 0;
}

void RouteSweptTwistUI::preview_body(int* count, tag_t** bodies) {
    // Without a builder the count and the bodies are left as the caller set them.
    if (Routing::RouteSweptTwistBuilder* builder = GetBuilderOfTwist())
        builder->Preview(count, bodies);
}

} // namespace Velt::RoutingUI
