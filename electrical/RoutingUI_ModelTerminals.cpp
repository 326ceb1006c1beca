/*
 * Drives a dialog that lists the terminal ports of a picked routing object's multiport and
 * connects their rows to the routed path with terminal curves. implement_filter and
 * PortSelectionChanged resolve a pick along the same chain: object, port nearest the cursor,
 * multiport. PortSelectionChanged then stores the multiport, explicit path and path length, which
 * row creation and modelling read, so these must be set before the rows are made. update() hears
 * the changed blocks, spreads edited lengths over the rows and passes rows to Model(), which draws
 * temporary curves while preview is on. Extension data is created directly on ports under an undo
 * mark, which on_apply drops after success and on_cancel rolls back.
 */
#include "RoutingUI_ModelTerminals.hpp"

#include "RoutingUI_TerminalPort.hpp"
#include "RoutingUI_TerminalPortFactory.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "expr/Expression.hpp"
#include "geom/Curve.hpp"
#include "geom/Display.hpp"
#include "geom/Displayable.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "part/Assembly.hpp"
#include "part/LightWeightOccurrences.hpp"
#include "part/Undo.hpp"
#include "routing/ModelTerminalsBuilder.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/PathFinder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplitDuct.hpp"
#include "routing/StockBrowserBuilder.hpp"
#include "routing/TerminalPortBuilder.hpp"
#include "routing/Terminals.hpp"
#include "selection/SelectionFilter.hpp"
#include "selection/Snap.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/OnPathDimension.hpp"

#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ModelTerminals";
// Passed with kStem to the two builder creation checks, in the place where the other checks pass
// __LINE__. Being constants, they stay the same when code above the calls moves.
constexpr int kCreateBuilderLine = 120;
constexpr int kCreateItemBuilderLine = 560;
constexpr const char* kTitle = "Create Terminals";
constexpr const char* kListValue = "ModelTerminalsBuilder::list";
// The column count sizes the text array in CreateListItem, and the Column values index both that
// array and the heading titles. A new column therefore needs the count, the enum, the titles, the
// widths and the row texts changed together.
constexpr int kColumns = 4;
enum Column { NameColumn = 0, ModeledColumn = 1, CutBackColumn = 2, ExtensionColumn = 3 };
// The values are the positions of the entries given to set_options for both option blocks, so the
// order there and here must stay the same.
enum Option { FromCharacteristic = 0, Uniform = 1, Individual = 2 };
// A value the dialog writes into a block, offered as a correction.
constexpr int kWritten = 0;
// The on-path and handle settings the rows' blocks are given (the host's numbers).
constexpr int kOnPathSetting = 3;
constexpr int kHandleStyle = 8;
constexpr double kHandleSize = 0.1;
// The two occurrence-scope values of the port selection's filter.
constexpr int kScopeWorkOccurrence = 1;
constexpr int kScopeBelowWorkOccurrence = 4;

Routing::ModelTerminalsBuilderInterface* ModelTerminalsJournal() {
    return JAM::GetInterface<Routing::ModelTerminalsBuilderInterface>("Routing.ModelTerminalsBuilder");
}

// Six decimals, so 12.5 becomes "12.500000". The same text form serves the list columns and the
// expression text handed over when extension data is created.
std::string Fixed(double value) {
    char text[64];
    STR_snprintf(text, sizeof text, "%f", value);
    return text;
}

// The port's cut back or extension length as the host gives it; 0 when it gives none.
double CutBackOf(tag_t port) {
    // A failed query and a real length of zero both come out as 0.0, so a caller cannot tell them
    // apart.
    double length = 0.0;
    return ROUTE_ask_port_cut_back_length(port, &length) == 0 ? length : 0.0;
}
double ExtensionOf(tag_t port) {
    double length = 0.0;
    return ROUTE_ask_port_extension_length(port, &length) == 0 ? length : 0.0;
}

// Tells whether the port already has a terminal path on the given path. A failing query counts as
// having none.
bool HasTerminalPath(tag_t port, const Routing::PathDef& path) {
    HostTagArray found;
    return ROUTE_find_terminal_paths(port, &path, &found.count, &found.items) == 0 && found.count > 0;
}

// The button's journal callback: the matching operation of the builder's interface.
template <int (Routing::ModelTerminalsBuilderInterface::*Operation)(tag_t)>
void JournalButton(UICOMP_button*, void* client) {
    // The client pointer is the dialog registered with the button in set_default_configuration.
    // This only reports the operation through the journal interface, with NULL_TAG when there is
    // no builder; the rows themselves are handled in update() when the button's event is seen.
    auto* dialog = static_cast<ModelTerminals*>(client);
    Routing::ModelTerminalsBuilder* builder = dialog->GetMTBuilder();
    RaiseIfFailed((ModelTerminalsJournal()->*Operation)(builder ? builder->Tag() : NULL_TAG), kStem, __LINE__,
                  "Mark terminals");
}

// The work occurrence's part occurrence of a picked occurrence (for a part occurrence: its
// parent; none for the root).
tag_t PartOccurrenceOfPick(tag_t picked) {
    const tag_t occurrence = OCC_ask_part_occurrence(picked);
    if (occurrence != picked)
        return occurrence;
    // A pick that is itself a part occurrence is judged by the assembly that contains it, hence
    // the step up. A parent equal to the root becomes NULL_TAG, which ends the loop in
    // InOccurrenceScope before its first comparison.
    const tag_t parent = OCC_ask_parent_part_occ(occurrence);
    return parent == ASSY_ask_root_part_occ() ? NULL_TAG : parent;
}

// The occurrence-scope test of the port selection's scope: 1 the pick's part occurrence is the
// work occurrence, 4 it or one of its ancestors below the root is; a pick that is no occurrence
// passes only without a work occurrence. Any other scope passes everything.
bool InOccurrenceScope(int scope, tag_t picked) {
    if (scope != kScopeWorkOccurrence && scope != kScopeBelowWorkOccurrence)
        return true;
    const tag_t work = CONTEXT_ask_work_occ();
    if (!OCC_is_occurrence(picked))
        return work == NULL_TAG;
    const tag_t root = ASSY_ask_root_part_occ();
    // With work occurrence W holding A, a pick inside A starts at A: scope 1 fails there after one
    // comparison, while scope 4 climbs on to W and passes. The root is never compared, and without
    // a work occurrence an occurrence pick finds no match and fails.
    for (tag_t occurrence = PartOccurrenceOfPick(picked); occurrence != NULL_TAG && occurrence != root;
         occurrence = OCC_ask_parent_part_occ(occurrence)) {
        if (occurrence == work)
            return true;
        if (scope == kScopeWorkOccurrence)
            return false;
    }
    return false;
}

// A row's dimension opened for the user's value: sensitive, its handle shown, titled (the
// translated title, as property and as block title).
void OpenForValue(UICOMP_dim* block, const char* title) {
    if (!block)
        return;
    block->set_sensitivity(true);
    block->set_handle_visibility(true, true);
    UI::FW::SetStringProperty(block, "Title", nat110(title));
    block->set_title(nat110(title));
}

} // namespace

// --- The builder and the values it keeps --------------------------------------------------------

Routing::ModelTerminalsBuilder* ModelTerminals::GetMTBuilder() {
    // Null when the dialog has no builder yet or holds one of another class, so callers have to
    // allow for null.
    return dynamic_cast<Routing::ModelTerminalsBuilder*>(GetBuilder());
}

void ModelTerminals::implement_init(void*) {
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateModelTerminalsBuilder(CONTEXT_ask_work_part(), &made);
    Routing::ModelTerminalsBuilder* builder = AttachCreatedBuilder<Routing::ModelTerminalsBuilder>(
        this, status, made, "ModelTerminalsBuilder", kStem, kCreateBuilderLine);
    create_tree(ask_framework_object() != NULL_TAG);
    // The rows are tied to the builder's own list under this name; implement_destroy unbinds it
    // again before anything else is released.
    if (Routing::TerminalPortList* list = builder->GetList())
        m_list->BindTo(list, kListValue);
    // This empty path is the storage that SetExplicitPath copies into. Without it a new path would
    // be dropped silently and the rows would see an empty one. The dialog owns it and deletes it
    // in implement_destroy.
    SetExplicitPathValue(new Routing::PathDef());
}

// Keeps the multiport in the dialog and reports it through the journal interface. NULL_TAG is
// passed when the selection was emptied. The kept value is already changed if the journal call
// raises.
void ModelTerminals::SetMultiPort(tag_t multiport) {
    SetMultiPortValue(multiport);
    RaiseIfFailed(ModelTerminalsJournal()->SetPort(GetMTBuilder(), multiport), kStem, __LINE__, "SetPort");
}

// Copies into the path the dialog owns, so references handed out earlier by GetExplicitPath see
// the new content. Does nothing before implement_init or after implement_destroy.
void ModelTerminals::SetExplicitPath(const Routing::PathDef& path) {
    if (m_explicitPath)
        *m_explicitPath = path;
}

// Falls back to a shared empty path, so callers can test Size() == 0 without a null check.
const Routing::PathDef& ModelTerminals::GetExplicitPath() const {
    static const Routing::PathDef empty;
    return m_explicitPath ? *m_explicitPath : empty;
}

// The block and the stored flag must change together: CreateListitemStatic reads the flag to
// decide whether the list still has to be enabled.
void ModelTerminals::SetListSensitive(bool sensitive) {
    m_list->set_sensitivity(sensitive);
    SetListSensitivity(sensitive);
}

// --- Configuration -------------------------------------------------------------------------------

void ModelTerminals::set_default_configuration() {
    set_title(kTitle);
    m_group0->AddMember(m_portSelection);
    m_group01->AddMember(m_cutbackOption);
    m_group01->AddMember(m_extensionOption);
    for (UICOMP* member : std::initializer_list<UICOMP*>{m_list, m_previewToggle, m_model, m_unModel,
                                                         m_modelAll, m_unModelAll})
        m_group02->AddMember(member);
    UI::FW::SetStringProperty(m_group0, "Title", "Port Selection");
    UI::FW::SetStringProperty(m_group01, "Title", "Terminal Segments");
    UI::FW::SetStringProperty(m_group02, "Title", "Terminal Ports");

    SEL_filter_s* filter = m_portSelection->ask_filter();
    // Everything is switched off first and the wanted kinds are then added one by one: ports,
    // stock bodies and line segments. Disabling after enabling would leave nothing to pick.
    // implement_filter narrows the candidates further.
    SEL_disable_all_types(filter);
    const int types[] = {EntityType::Port, EntityType::Stock};
    SEL_enable_rm_types(filter, 2, types);
    const int subtypes[] = {EntitySubtype::StockBody};
    SEL_enable_rm_subtypes(filter, EntityType::Stock, 1, subtypes);
    // InOccurrenceScope restricts only scopes 1 and 4, so with this starting value of 5 it lets
    // every pick through. The test takes effect once the block's scope is one of those two.
    m_portSelection->set_scope(5);
    const SEL_filter_triple_s segments[] = {{0, 0, EntityDetail::LineSegment}};
    SEL_enable_filter_triples(filter, 1, segments);
    UI::FW::SetStringProperty(m_portSelection, "Cue",
                              "Select segment, stock, or port to create terminals from");
    UI::FW::SetIntegerProperty(m_portSelection, "MaximumScope", 3);
    UI::FW::SetStringProperty(m_portSelection, "Label", "Select Routing Object");

    UI::FW::SetStringProperty(m_cutbackOption, "Title", "Terminal Cut Back ");
    m_cutbackOption->set_options({"From Characteristic", "Uniform Value", "Individual Cutbacks"});
    UI::FW::SetStringProperty(m_extensionOption, "Title", "Terminal Extension");
    m_extensionOption->set_options({"From Characteristic", "Uniform Value", "Individual Extensions"});

    m_list->SetListName("ModelTerminalsBuilder::list");
    m_list->set_with_group(true);
    m_list->SetDeleteJaItemDuringDeleteItem(true);
    // The rows mirror the terminal ports of the picked multiport and are filled by
    // PortSelectionChanged, so the list offers neither adding nor removing.
    UI::FW::SetLogicalProperty(m_list, "Show Add New Set", false);
    UI::FW::SetLogicalProperty(m_list, "Show Remove", false);
    UI::FW::SetLogicalProperty(m_list, "Show column headings", true);
    UI::FW::SetIntegerProperty(m_list, "Number of columns", kColumns);
    m_list->SetColumnTitles({UString(nat110("Name")), UString(nat110("Modeled")), UString(nat110("Cut Back")),
                             UString(nat110("Extension"))});
    UI::FW::SetLogicalProperty(m_list, "Multiple Edit", true);
    UI::FW::SetIntegerProperty(m_list, "Layout", 1);
    // Null for both the column count and the texts selects the seed branch of CreateListItem. The
    // seed's builder and expression are released in implement_destroy.
    m_list->SetSeedItem(CreateListItem(nullptr, NULL_TAG, nullptr, nullptr));
    // The dialog travels as an untyped client pointer, and both static callbacks cast it back to
    // ModelTerminals, so exactly this type has to be passed.
    m_list->SetCreationCallback(&CreateListitemStatic, this);
    m_list->SetDeleteCallback(&DeleteListItemStatic, this);

    struct Button {
        UICOMP_button* block;
        const char* icon;
        const char* tooltip;
        UICOMP_button_press_cb callback;
    };
    const Button buttons[] = {
        {m_model, "rt_create_terminals", "Model Selected",
         &JournalButton<&Routing::ModelTerminalsBuilderInterface::ModelSelected>},
        {m_unModel, "rt_unmodel_terminals", "Unmodel Selected",
         &JournalButton<&Routing::ModelTerminalsBuilderInterface::UnmodelSelected>},
        {m_modelAll, "rt_model_all_terminals", "Model All",
         &JournalButton<&Routing::ModelTerminalsBuilderInterface::ModelAll>},
        {m_unModelAll, "rt_unmodel_all_terminals", "Unmodel All",
         &JournalButton<&Routing::ModelTerminalsBuilderInterface::UnmodelAll>},
    };
    UIFW_dialog_layout* layout = ask_dialog_layout();
    UICOMP* previous = nullptr;
    for (const Button& b : buttons) {
        UI::FW::SetStringProperty(b.block, "Title", "");
        UI::FW::SetStringProperty(b.block, "Icon", b.icon);
        UI::FW::SetStringProperty(b.block, "Tooltip", b.tooltip);
        b.block->SetPressCallback(b.callback, this);
        // The buttons sit below the list in a chain, each to the right of the one before it in the
        // table; the first has no left neighbour. Without a layout the buttons still get their
        // icon, tooltip and callback.
        if (layout) {
            layout->attach(b.block, UIFW_dialog_layout::Top, m_list);
            if (previous)
                layout->attach(b.block, UIFW_dialog_layout::Left, previous);
        }
        previous = b.block;
    }
    m_unModelAll->set_sensitivity(true);
    UI::FW::SetStringProperty(m_previewToggle, "Title", "Model Terminal");
    UI::FW::SetLogicalProperty(m_previewToggle, "Visibility", false);
    m_previewToggle->set_visibility(false);
    // Option 1, set here, is the one PreviewOn() reads, so modelled rows are drawn until the user
    // turns it off.
    if (auto* preview = dynamic_cast<UICOMP_preview*>(ask_preview_block())) {
        preview->set_visibility(true);
        preview->set_option(1, true);
        preview->set_option(2, true);
        preview->set_option(3, false);
    }
}

void ModelTerminals::set_data_from_customer_default() {
    UI::FW::SetLogicalProperty(m_list, "ListExpanded", true);
    // One width for each column, in the order of the Column enum.
    m_list->SetColumnWidths({60, 80, 80, 100});
}

// Only a pick is required. Rows that are not modelled do not hold the dialog back.
bool ModelTerminals::okay() { return m_portSelection && m_portSelection->ask_count() > 0; }

// Must equal the number of labels and the loop bound in ask_popup_items, and the case labels 1 to
// 7 in RunPopup.
int ModelTerminals::ask_num_popup_items() { return 7; }

int ModelTerminals::ask_popup_items(DYN_POP_item_s* items) {
    static const char* const labels[] = {"Select Listed",  "Select Routed",    "Invert Selection",
                                         "Model Selected", "Unmodel Selected", "Model All",
                                         "Unmodel All"};
    if (!items)
        return 0;
    for (int i = 0; i < 7; ++i) {
        items[i] = DYN_POP_item_s{};
        items[i].kind = DYN_POP_PUSH_ITEM;
        items[i].label = nat110(labels[i]);
        items[i].valueKind = 2;
        // The values start at 1 to match the cases in RunPopup: "Select Listed" at index 0 gives 1
        // and "Unmodel All" at index 6 gives 7. Reordering the labels means reordering those
        // cases.
        items[i].value = i + 1;
        items[i].callback = &PopupAction;
        items[i].clientData = this;
    }
    return 0;
}

// --- Rows ----------------------------------------------------------------------------------------

std::vector<TerminalPort*> ModelTerminals::Rows() const {
    // Returns a copy of the row pointers in list order, leaving out items that are not
    // TerminalPort. The rows stay owned elsewhere; the vector must not be kept across a rebuild of
    // the list.
    std::vector<TerminalPort*> rows;
    for (int row = 0; row < m_list->GetSize(); ++row)
        if (auto* item = dynamic_cast<TerminalPort*>(m_list->GetItem(row)))
            rows.push_back(item);
    return rows;
}

std::vector<TerminalPort*> ModelTerminals::SelectedRows() const {
    std::vector<TerminalPort*> rows;
    for (UICOMP* selected : m_list->GetSelectedItems())
        if (auto* item = dynamic_cast<TerminalPort*>(selected))
            rows.push_back(item);
    return rows;
}

// The block's value is converted with m_pathLength, so that length has to belong to the current
// path before this is called. A row without a cut back block counts as 0.
double ModelTerminals::CutBackLength(const TerminalPort& item) const {
    const UICOMP_on_path_dim* block = item.GetIndividualCutBack();
    if (!block)
        return 0.0;
    return OnPathLength(*block, block->ask_value(), m_pathLength);
}

// The counterpart of CutBackLength: takes a length and lets ShowOnPathLength put it into the
// block, again relative to m_pathLength.
void ModelTerminals::ShowCutBack(TerminalPort& item, double length) const {
    UICOMP_on_path_dim* block = item.GetIndividualCutBack();
    if (block)
        ShowOnPathLength(*block, length, m_pathLength, kWritten);
}

// An item the list does not hold has a negative position and is skipped, so this can be called on
// a row before it is appended or after it is taken out.
void ModelTerminals::SetColumn(TerminalPort* item, int column, const char* text) {
    const int row = m_list->GetItemPosition(item);
    if (row >= 0)
        m_list->SetItemText(row, column, UString(text));
}

void ModelTerminals::SetColumnValue(TerminalPort* item, int column, double value) {
    SetColumn(item, column, Fixed(value).c_str());
}

// Keeps the column text and the row's flag in step. ModelAll, UnModel and preview_body decide by
// the flag, not by the text.
void ModelTerminals::MarkModeled(TerminalPort* item, bool modeled) {
    SetColumn(item, ModeledColumn, modeled ? "YES" : "NO");
    item->SetModeled(modeled);
}

// Works in two modes. With neither columnCount nor texts it returns the seed row, taken from the
// factory and hidden blocks and all. Otherwise it makes a real row, creating a builder when
// initObject is null, and fills in whichever outputs were asked for; the text array and its
// strings are allocated here and pass to the caller.
UICOMP* ModelTerminals::CreateListItem(OM::Object* initObject, tag_t terminalPort, int* columnCount,
                                       char*** texts) {
    if (!columnCount && !texts) {
        TerminalPort* seed = TerminalPortFactory::Create();
        if (!seed)
            return nullptr;
        if (UICOMP_linear_dim* extension = seed->GetIndividualExtenstion()) {
            UI::FW::SetStringProperty(extension, "Title", "Extension Value");
            extension->set_visibility(false);
            extension->SetDirectionSensitivity(false);
        }
        if (UICOMP_on_path_dim* cutBack = seed->GetIndividualCutBack()) {
            if (auto* dimension = dynamic_cast<Routing::OnPathDimBuilder*>(cutBack->GetBuilder()))
                dimension->SetValueAsParameterAvailable(true);
            cutBack->SetPathSetting(kOnPathSetting);
            cutBack->SetLocationOption(UICOMP_ON_PATH_LENGTH);
            cutBack->allow_snap(true);
            cutBack->SetHandleSettings(kHandleStyle, kHandleSize);
            cutBack->SetPopupOption(false);
            cutBack->set_visibility(false);
        }
        return seed;
    }
    // Set only when the builder is created here. The catch block below uses it to find what to
    // delete, so a builder handed in by the caller is not deleted through it.
    tag_t made = NULL_TAG;
    if (!initObject) {
        const int status = RouteManagerJournal()->CreateTerminalPortBuilder(CONTEXT_ask_work_part(), &made);
        initObject = CheckCreatedBuilder<Routing::TerminalPortBuilder>(status, made, "TerminalPortBuilder",
                                                                       kStem, kCreateItemBuilderLine);
    }
    auto* item =
        dynamic_cast<TerminalPort*>(OM::ObjectFactory::CreateObject(TerminalPortClassId, 1, nullptr));
    try {
        if (!item)
            ERROR_raise(kStem, __LINE__, OM::UnknownClassCode, "Create TerminalPort failed");
        item->init(initObject);
        item->post_init();
        item->SetTerminalPort(terminalPort);
        item->SetModeled(false);
        item->set_visibility(true);
        item->set_handle_visibility(true, false);
        if (UICOMP_linear_dim* extension = item->GetIndividualExtenstion()) {
            Math::Point3 at;
            Math::Vector3 align;
            // The handle is placed only when both the position and the direction could be read;
            // otherwise the row is still made, without this handle.
            if (Routing::GetPositionInContext(terminalPort, &at) == 0 &&
                Routing::GetAlignVectorInContext(terminalPort, &align) == 0)
                extension->create_handle(at, align);
            UI::FW::SetStringProperty(extension, "Title", " Extension Value ");
            extension->SetDirectionSensitivity(false);
        }
        if (UICOMP_on_path_dim* cutBack = item->GetIndividualCutBack()) {
            UI::FW::SetStringProperty(cutBack, "Title", " Cutback Length ");
            cutBack->SetPathSetting(kOnPathSetting);
            cutBack->SetLocationOption(UICOMP_ON_PATH_LENGTH);
            cutBack->SetHandleSettings(kHandleStyle, kHandleSize);
            const Routing::PathDef& path = GetExplicitPath();
            // The cut back is measured on the path's first segment. The reversed flag compares
            // that segment with the path's source end, and is not asked for when there is no
            // segment.
            const tag_t first = path.GetSegment(0);
            cutBack->SetPath(first);
            cutBack->SetReversed(first != NULL_TAG && ROUTE_is_segment_reversed(first, path.GetSourceRcp()));
            cutBack->set_handle_visibility(false, false);
            cutBack->SetPopupOption(false);
        }
    } catch (...) {
        // The row goes before the builder it was initialised from, and the exception then travels
        // on, so the caller never receives a half-made row.
        if (item) {
            item->cascade_destroy();
            OM::DeleteObject(item);
        }
        if (OM::Object* builder = OM::ObjectOfTag(made))
            OM::DeleteObject(builder);
        throw;
    }
    if (columnCount)
        *columnCount = kColumns;
    if (texts) {
        // The starting lengths are read from the multiport, not from this row's terminal port. If
        // the multiport's cut back is 12.5, the block gets 12.5 and the column shows "12.500000".
        const double cutBack = CutBackOf(m_multiPort), extension = ExtensionOf(m_multiPort);
        if (item->GetIndividualCutBack())
            item->GetIndividualCutBack()->set_value(cutBack, kWritten);
        if (item->GetIndividualExtenstion())
            item->GetIndividualExtenstion()->set_value(extension, kWritten);
        char* uidText = nullptr;
        // The name always begins with a blank: a port with the identifier "P7" shows as " P7", and
        // a row without a port or identifier shows just the blank.
        std::string name = " ";
        if (terminalPort != NULL_TAG && ROUTE_ask_terminal_port_uid(terminalPort, &uidText) == 0 && uidText)
            name += uidText;
        const HostText uid(uidText);
        // A port that already has a terminal path on the current path starts as modelled, which is
        // why the explicit path must be stored before the rows are created.
        const bool modeled = terminalPort != NULL_TAG && HasTerminalPath(terminalPort, GetExplicitPath());
        item->SetModeled(modeled);
        *texts = static_cast<char**>(SM_alloc(kColumns * sizeof(char*)));
        (*texts)[NameColumn] = SM_string_copy(name.c_str());
        (*texts)[ModeledColumn] = SM_string_copy(modeled ? "YES" : "NO");
        (*texts)[CutBackColumn] = SM_string_copy(Fixed(cutBack).c_str());
        (*texts)[ExtensionColumn] = SM_string_copy(Fixed(extension).c_str());
    }
    return item;
}

// Makes a real row for one terminal port and appends it to the list. Both outputs are passed, so
// CreateListItem takes its second mode and creates the builder itself.
void ModelTerminals::CreateNewItem(tag_t terminalPort) {
    HostTextArray texts;
    UICOMP* item = CreateListItem(nullptr, terminalPort, &texts.count, &texts.items);
    if (!item)
        return;
    try {
        m_list->AppendItem(item, texts.count, texts.items);
    } catch (...) {
        // The list did not take the row, so it is cleaned up here. The builder must be fetched
        // before the row is deleted, and is deleted only when it has no owner, since an owned one
        // belongs to that owner.
        JAX_BUILDER* builder = item->GetBuilder();
        item->cascade_destroy();
        OM::DeleteObject(item);
        if (builder && !builder->Owner())
            OM::DeleteObject(builder);
        throw;
    }
    if (m_list->GetSize() == 1)
        SetListSensitive(true);
    // When PortSelectionChanged adds several rows in a loop, the focus ends on the last of them.
    ask_framework()->set_focus(item);
}

UICOMP* ModelTerminals::CreateListitemStatic(UICOMP_list*, OM::Object* initObject, int* columnCount,
                                             char*** texts, void* client) {
    auto* dialog = static_cast<ModelTerminals*>(client);
    // A row made on the list's request has no terminal port yet, so its name is blank and it
    // starts as not modelled.
    UICOMP* item = dialog->CreateListItem(initObject, NULL_TAG, columnCount, texts);
    if (!dialog->GetListSensitivity())
        dialog->SetListSensitive(true);
    return item;
}

int ModelTerminals::DeleteListItemStatic(UICOMP_list*, UICOMP* item, int index, void* client) {
    return static_cast<ModelTerminals*>(client)->DeleteListItem(item, index);
}

int ModelTerminals::DeleteListItem(UICOMP* item, int) {
    if (auto* row = dynamic_cast<TerminalPort*>(item))
        row->SetTerminalPort(NULL_TAG);
    const int position = m_list->GetItemPosition(item);
    // The list may or may not still hold the item. With 3 rows including this one, 2 are left; if
    // it was already taken out, the position is negative, the size is right as it stands, and the
    // object is deleted here through its tag.
    const int left = position >= 0 ? m_list->GetSize() - 1 : m_list->GetSize();
    if (position < 0 && item)
        OM_delete_object(item->Tag());
    if (left == 0)
        SetListSensitive(false);
    // Moves the focus to the last row that stays. The item may already be deleted at this point,
    // so its pointer is only compared, never followed.
    for (int row = m_list->GetSize() - 1; row >= 0; --row) {
        UICOMP* remaining = m_list->GetItem(row);
        if (remaining && remaining != item) {
            ask_framework()->set_focus(remaining);
            break;
        }
    }
    return 0;
}

// --- Picks ---------------------------------------------------------------------------------------

tag_t ModelTerminals::PortNearestCursor(tag_t object, const QVUI_selection_s* pick) {
    HostTagArray ports;
    if (ROUTE_ask_object_ports(object, &ports.count, &ports.items) != 0 || ports.count == 0)
        return NULL_TAG;
    // A single port needs no comparison, so neither the cursor position nor the view is asked for.
    if (ports.count == 1)
        return ports.items[0];
    Math::Point3 cursor;
    UIPOS_in_current_view(pick, &cursor);
    const tag_t view = DSS_VIEW_ask_work_view();
    const double tolerance = ROUTE_ask_length_tolerance();
    tag_t nearest = ports.items[0];
    double nearestDistance = 0.0;
    for (int i = 0; i < ports.count; ++i) {
        Math::Point3 at, inView;
        if (Routing::GetPositionInContext(ports.items[i], &at) != 0)
            continue;
        // Ports are compared as seen in the work view: x and y count, depth does not. The
        // distances stay squared. With the cursor at (0,0), ports at (3,4) and (1,2) give 25 and
        // 5, so the second wins. A later port must be closer by more than the tolerance, so near
        // ties keep the earlier one.
        map02(view, &at, &inView);
        const double dx = inView.x - cursor.x, dy = inView.y - cursor.y;
        const double distance = dx * dx + dy * dy;
        if (i == 0)
            nearestDistance = distance;
        else if (distance < nearestDistance - tolerance) {
            nearest = ports.items[i];
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Finds the multiport a port belongs to, or NULL_TAG. It looks at the port itself, then at the
// port connected to it, and for a stock port it prefers the multiport on the other side of a stock
// end's connection.
tag_t ModelTerminals::FindMultiPort(tag_t port) {
    if (port == NULL_TAG)
        return NULL_TAG;
    if (SO_is_so(port) && dynamic_cast<const Routing::PortExtractParms*>(SO_ask_parms(port)) &&
        !OCC_is_occurrence(port)) {
        // An extracted port that is not an occurrence is replaced by its port occurrence when
        // there is one, and the connection queries below then run on that occurrence. Otherwise
        // the port is used as it is.
        if (const tag_t occurrence = ROUTE_get_port_occ_from_port(port); occurrence != NULL_TAG)
            port = occurrence;
    }
    const tag_t multiport = ROUTE_ask_port_multiport(port);
    if (multiport == NULL_TAG) {
        const tag_t connected = ROUTE_ask_port_connected_port(port);
        return connected != NULL_TAG ? ROUTE_ask_port_multiport(connected) : NULL_TAG;
    }
    if (ROUTE_is_port_stock_port(port)) {
        tag_t stock = NULL_TAG;
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        if (ES_ROUTE_ask_port_stock(port, &stock) == 0 && ROUTE_stock_ask_stock_ports(stock, ends) == 0) {
            // The first stock end with a connected port decides the result, even if that port has
            // no multiport. The port's own multiport is returned only when neither end is
            // connected or the stock cannot be read.
            for (tag_t end : ends) {
                const tag_t connected = end != NULL_TAG ? ROUTE_ask_port_connected_port(end) : NULL_TAG;
                if (connected != NULL_TAG)
                    return ROUTE_ask_port_multiport(connected);
            }
        }
    }
    return multiport;
}

// Fills in the terminal ports of the multiport or, when it has none, those of the port connected
// to it. The array comes from the host and is the caller's to free; if both attempts fail the
// result is 0 and null.
void ModelTerminals::GetPortTerminalPorts(tag_t multiport, int* count, tag_t** ports) {
    *count = 0;
    *ports = nullptr;
    if (ROUTE_ask_port_terminal_ports(multiport, count, ports) == 0 && *count > 0)
        return;
    // The first query may have handed back an array even though it counted nothing. It is released
    // before the pointer is reused for the second query.
    SM_free(*ports);
    *count = 0;
    *ports = nullptr;
    const tag_t connected = ROUTE_ask_port_connected_port(multiport);
    if (connected == NULL_TAG || ROUTE_ask_port_terminal_ports(connected, count, ports) != 0) {
        *count = 0;
        *ports = nullptr;
    }
}

// Decides whether the cursor may pick a candidate. The answer is set to false first, so each early
// return refuses it; only a candidate that leads to a port with a multiport is accepted.
void ModelTerminals::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    if (requester != m_portSelection) {
        *accept = false;
        return;
    }
    *accept = false;
    tag_t object = ROUTE_ask_object_in_work(candidate);
    if (object == NULL_TAG)
        return;
    // A light weight occurrence is turned into its real occurrence and then into the prototype,
    // because the type and stock queries below work on that object.
    if (OCC_is_light_weight_occurrence(object))
        object = OCC_ask_prototype_of_occ(OCC_ask_real_occurrence_p(object));
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(object, &type, &subtype);
    if (type == EntityType::Solid && subtype == EntitySubtype::Body) {
        const tag_t stock = ROUTE_stock_body_ask_stock(object);
        // A solid body stands for its stock. A body without stock is refused unless it is an
        // occurrence, which goes on to the port search as itself.
        if (stock == NULL_TAG && !OCC_is_occurrence(object))
            return;
        if (stock != NULL_TAG)
            object = stock;
    }
    // The scope test takes the original candidate, because the object may by now be a prototype or
    // a stock and no longer tell which occurrence was picked.
    if (!InOccurrenceScope(m_portSelection->ask_scope(), candidate))
        return;
    const QVUI_selection_s* pick =
        m_portSelection->ask_git() ? m_portSelection->ask_git()->ask_selection() : nullptr;
    const tag_t port = PortNearestCursor(object, pick);
    *accept = port != NULL_TAG && FindMultiPort(port) != NULL_TAG;
}

// --- Changes -------------------------------------------------------------------------------------

bool ModelTerminals::PortSelectionChanged() {
    // Returns false only when the pick was turned down and removed from the selection, which makes
    // update() stop at once. A pick that leads to no stock or no port returns true and leaves the
    // present rows alone.
    Routing::ModelTerminalsBuilder* builder = GetMTBuilder();
    Routing::ModelTerminalsBuilder::PortSelection* selection =
        builder ? builder->GetPortSelection() : nullptr;
    const tag_t picked = selection ? selection->GetValue() : NULL_TAG;
    if (picked == NULL_TAG) {
        SetMultiPort(NULL_TAG);
        m_list->DeleteAllItems();
        return true;
    }
    tag_t object = ROUTE_ask_object_in_work(picked);
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(object, &type, &subtype);
    if (type == EntityType::Solid && subtype == EntitySubtype::Body) {
        const tag_t stock = ROUTE_stock_body_ask_stock(object);
        if (stock == NULL_TAG)
            return true;
        object = stock;
    }
    const QVUI_selection_s* pick =
        m_portSelection->ask_git() ? m_portSelection->ask_git()->ask_selection() : nullptr;
    const tag_t port = PortNearestCursor(object, pick);
    if (port == NULL_TAG)
        return true;
    const tag_t multiport = FindMultiPort(port);
    if (multiport == NULL_TAG) {
        m_portSelection->remove_all();
        return false;
    }
    // Another pick on the same multiport keeps the rows and the values typed into them. The row of
    // the picked port is just added to the selection, with handles shown for lengths that are not
    // taken from the characteristic.
    if (multiport == m_multiPort) {
        for (TerminalPort* item : Rows()) {
            if (item->GetTerminalPort() != port)
                continue;
            m_list->AddToSelection(item);
            if (m_cutbackOption->ask_value() != FromCharacteristic && item->GetIndividualCutBack())
                item->GetIndividualCutBack()->set_handle_visibility(true, true);
            if (m_extensionOption->ask_value() != FromCharacteristic && item->GetIndividualExtenstion())
                item->GetIndividualExtenstion()->set_handle_visibility(true, true);
        }
        return true;
    }
    Routing::PathDef path;
    // The path is checked before anything is replaced, so a multiport without an explicit path
    // leaves the earlier multiport, path and rows in place and only the pick is removed.
    if (ROUTE_find_explicit_path(multiport, &path) != 0 || path.Size() == 0) {
        const UString text = HostErrorText(ROUTE_ERR_NO_EXPLICIT_PATH);
        const char* lines[] = {text.c_str()};
        mtInformationDialog(kTitle, lines, 1, false, nullptr);
        m_portSelection->remove_all();
        return false;
    }
    // The order matters: CreateNewItem reads the multiport for the starting lengths and the
    // explicit path for the first segment and the modelled state. Rows created before these are
    // stored would show the data of the previous pick.
    SetMultiPort(multiport);
    m_list->DeleteAllItems();
    SetExplicitPath(path);
    SetPathLength(path.EvaluateLength());
    HostTagArray terminals;
    GetPortTerminalPorts(multiport, &terminals.count, &terminals.items);
    for (int i = 0; i < terminals.count; ++i)
        CreateNewItem(terminals.items[i]);
    // No row starts out selected, so the operations on selected rows wait for the user's choice.
    m_list->ClearSelection();
    return true;
}

void ModelTerminals::CutbackOptionChanged() {
    const int option = m_cutbackOption->ask_value();
    if (option == FromCharacteristic) {
        if (m_multiPort == NULL_TAG)
            return;
        // The characteristic's value is the multiport's, read once and shown in every row, while
        // the blocks are locked against editing.
        const double cutBack = CutBackOf(m_multiPort);
        for (TerminalPort* item : Rows()) {
            if (item->GetIndividualCutBack())
                item->GetIndividualCutBack()->set_sensitivity(false);
            SetColumnValue(item, CutBackColumn, cutBack);
        }
        return;
    }
    const char* title = option == Uniform ? " Uniform Cut Back" : " Individual Cut Back ";
    // A uniform value can be edited from any row, so all blocks are opened; individual values open
    // only the selected rows.
    for (TerminalPort* item : option == Uniform ? Rows() : SelectedRows())
        OpenForValue(item->GetIndividualCutBack(), title);
}

void ModelTerminals::ExtensionOptionChanged() {
    // Differs from the cut back in two ways: the characteristic's extension is read from each
    // row's own terminal port, and only selected rows are opened, for a uniform value too.
    const int option = m_extensionOption->ask_value();
    if (option == FromCharacteristic) {
        if (m_multiPort == NULL_TAG)
            return;
        for (TerminalPort* item : Rows()) {
            if (item->GetIndividualExtenstion())
                item->GetIndividualExtenstion()->set_sensitivity(false);
            SetColumnValue(item, ExtensionColumn, ExtensionOf(item->GetTerminalPort()));
        }
        return;
    }
    const char* title = option == Uniform ? " Uniform Extensions " : " Individual Extensions ";
    for (TerminalPort* item : SelectedRows())
        OpenForValue(item->GetIndividualExtenstion(), title);
}

OM::UpdateResult ModelTerminals::update() {
    // Each block the framework reports changed is heard in turn: several may change in one update.
    int result = 0;
    if (ask_event(m_portSelection) != 0) {
        // Read before PortSelectionChanged runs, because that call can itself empty the selection.
        // Only a selection that was already empty on entry makes the update return 1.
        const bool emptied = GetMTBuilder() && GetMTBuilder()->GetPortSelection() &&
                             GetMTBuilder()->GetPortSelection()->GetValue() == NULL_TAG;
        // The port selection is heard first because it can rebuild the rows the later branches
        // work on. After a rejected pick the other events are not handled and no preview is drawn.
        if (!PortSelectionChanged())
            return OM::UpdateResult{0};
        if (emptied)
            result = 1;
    }
    if (ask_event(m_list) != 0)
        UpdateListItem();
    if (ask_event(m_model) != 0) {
        for (TerminalPort* item : SelectedRows())
            if (!item->GetModeled())
                Model(item);
    }
    if (ask_event(m_unModel) != 0)
        UnModel(false);
    if (ask_event(m_modelAll) != 0)
        ModelAll();
    if (ask_event(m_unModelAll) != 0)
        UnModel(true);
    if (ask_event(m_cutbackOption) != 0)
        CutbackOptionChanged();
    if (ask_event(m_extensionOption) != 0)
        ExtensionOptionChanged();
    if (!PreviewOn())
        DSS_REFRSH_refresh_display();
    preview();
    return OM::UpdateResult{result};
}

// Takes the lengths of the current row and spreads them over other rows as the two options say: an
// individual value goes to the selected rows, a uniform one to all. Without a current row nothing
// changes.
void ModelTerminals::UpdateListItem() {
    auto* current = dynamic_cast<TerminalPort*>(m_list->GetCurrentItem());
    if (!current)
        return;
    double cutBack = CutBackLength(*current);
    const double extension =
        current->GetIndividualExtenstion() ? current->GetIndividualExtenstion()->ask_value() : 0.0;
    current->ValidateCutbackLength(GetExplicitPath());
    // The check may have written the largest cut back the path takes into the block.
    cutBack = CutBackLength(*current);
    const int cutBackOption = m_cutbackOption->ask_value(), extensionOption = m_extensionOption->ask_value();
    if (cutBackOption == Individual || extensionOption == Individual) {
        for (TerminalPort* item : SelectedRows()) {
            if (cutBackOption == Individual) {
                ShowCutBack(*item, cutBack);
                SetColumnValue(item, CutBackColumn, cutBack);
            }
            if (extensionOption == Individual && item->GetIndividualExtenstion()) {
                item->GetIndividualExtenstion()->set_value(extension, kWritten);
                SetColumnValue(item, ExtensionColumn, extension);
            }
        }
    }
    // With both options individual the selected rows are done and nothing is shared with the rest.
    if (cutBackOption == Individual && extensionOption == Individual)
        return;
    const bool percent = current->GetIndividualCutBack() &&
                         current->GetIndividualCutBack()->GetLocationOption() == UICOMP_ON_PATH_PERCENTAGE;
    for (TerminalPort* item : Rows()) {
        if (cutBackOption == Uniform) {
            ShowCutBack(*item, cutBack);
            SetColumnValue(item, CutBackColumn, cutBack);
        } else if (cutBackOption == FromCharacteristic && percent) {
            // When the block works in percent, the characteristic's value is read as a share of
            // the path: 25 on a path of length 200 shows as 50.
            SetColumnValue(item, CutBackColumn, CutBackOf(current->GetTerminalPort()) * m_pathLength * 0.01);
        }
        // Anything but an individual extension is written to all rows, block and column alike, so
        // this covers the characteristic option as well as the uniform one.
        if (extensionOption != Individual) {
            SetColumnValue(item, ExtensionColumn, extension);
            if (item->GetIndividualExtenstion())
                item->GetIndividualExtenstion()->set_value(extension, kWritten);
        }
    }
}

// Brings titles, sensitivity and handles in line with the current options and selection. The
// arguments are not used, so gaining and losing the focus are treated alike.
void ModelTerminals::implement_focus_notify(OM::Object*, bool) {
    const int extensionOption = m_extensionOption->ask_value(), cutBackOption = m_cutbackOption->ask_value();
    const char* extensionTitle = extensionOption == Uniform      ? " Uniform Extensions "
                                 : extensionOption == Individual ? " Individual Extensions "
                                                                 : " Extensions ";
    for (TerminalPort* item : SelectedRows()) {
        if (UICOMP_linear_dim* block = item->GetIndividualExtenstion()) {
            block->set_title(extensionTitle);
            block->set_sensitivity(extensionOption != FromCharacteristic);
        }
    }
    const char* cutBackTitle = cutBackOption == Uniform      ? " Uniform Cut Back"
                               : cutBackOption == Individual ? " Individual Cut Back "
                                                             : " Cutback Length ";
    for (TerminalPort* item : cutBackOption == Uniform ? Rows() : SelectedRows()) {
        if (UICOMP_on_path_dim* block = item->GetIndividualCutBack()) {
            block->set_title(cutBackTitle);
            block->set_sensitivity(cutBackOption != FromCharacteristic);
        }
    }
    // All handles are hidden before those of the selected rows are shown, so a row that has left
    // the selection loses its handles. In the reverse order none would remain visible.
    for (TerminalPort* item : Rows()) {
        if (item->GetIndividualCutBack())
            item->GetIndividualCutBack()->set_handle_visibility(false, false);
        if (item->GetIndividualExtenstion())
            item->GetIndividualExtenstion()->set_handle_visibility(false, false);
    }
    for (TerminalPort* item : SelectedRows()) {
        if (cutBackOption != FromCharacteristic && item->GetIndividualCutBack())
            item->GetIndividualCutBack()->set_handle_visibility(true, true);
        if (extensionOption != FromCharacteristic && item->GetIndividualExtenstion())
            item->GetIndividualExtenstion()->set_handle_visibility(true, true);
    }
}

// --- Modelling -----------------------------------------------------------------------------------

bool ModelTerminals::PreviewOn() {
    // A dialog without a preview block counts as preview off.
    auto* preview = dynamic_cast<UICOMP_preview*>(ask_preview_block());
    return preview && preview->ask_option(1);
}

// Gives the object that carries the port's extension, creating it if needed; the result can be
// NULL_TAG. When the terminal port's extension length cannot be read, or the wanted extension is
// 0, the multiport is used in its place.
tag_t ModelTerminals::ExtensionData(tag_t terminalPort, double extension) {
    tag_t port = terminalPort;
    double length = 0.0;
    if (ROUTE_ask_port_extension_length(port, &length) != 0 || extension == 0.0)
        port = ROUTE_ask_terminal_multiport(port);
    tag_t object = NULL_TAG;
    ES_ROUTE_ask_port_extension_obj(port, &object);
    if (ROUTE_ask_port_extension_length(port, &length) != 0)
        return object;
    // Data is created only when the port has none and the extension is not 0; an existing object
    // is returned unchanged. The mark is set at the first creation only, so a single undo covers
    // all later ones.
    if (object == NULL_TAG && extension != 0.0) {
        // Extension data live on the port, outside the builder: Cancel undoes to this mark.
        if (m_extensionMark == 0)
            m_extensionMark = UNDO_set_mark(UNDO_invisible, kTitle);
        RaiseIfFailed(ROUTE_create_extension_data(port, Fixed(extension).c_str(), &object), kStem, __LINE__,
                      "Create extension data");
    }
    return object;
}

// Works out where the row's terminal meets the path and, with preview on, draws the curve from the
// port to that point. Failing host calls raise, so the row is then not newly marked by the last
// step.
void ModelTerminals::Model(TerminalPort* item) {
    if (!item)
        return;
    const tag_t port = item->GetTerminalPort();
    const Routing::PathDef& path = GetExplicitPath();
    const double cutBack = CutBackLength(*item);
    const double extension =
        item->GetIndividualExtenstion() ? item->GetIndividualExtenstion()->ask_value() : 0.0;
    // A path of length 0 has no parameter to place the cut back at.
    if (path.Size() == 0 || m_pathLength <= 0.0)
        return;
    // Done only after the path check above, because this can create data on the port, which should
    // not happen for a row that cannot be modelled.
    const tag_t extensionObject = port != NULL_TAG ? ExtensionData(port, extension) : NULL_TAG;
    Math::Point3 at;
    tag_t point = NULL_TAG;
    // The position is given as a fraction of the whole path: a cut back of 50 on a path of length
    // 200 is 0.25. This is the division that needs a path length above 0.
    RaiseIfFailed(ROUTE_compute_path_pos_by_parm_p(&path, cutBack / m_pathLength, &at), kStem, __LINE__,
                  "Path position");
    const tag_t first = path.GetSegment(0);
    RaiseIfFailed(ES_create_point_in_part_condemn(PART_ask_part_of_object(first), &at, &point), kStem,
                  __LINE__, "Create point");
    // A port with a terminal path on this path is already modelled: its row is marked and no
    // temporary curve is drawn over it.
    const bool hasPath = port != NULL_TAG && HasTerminalPath(port, path);
    if (hasPath)
        MarkModeled(item, true);
    // With preview off the row is simply marked after a refresh. With preview on, a port without a
    // terminal path gets a curve and is then marked. The remaining rows, with no port or with an
    // existing path, return without reaching the mark at the end.
    if (!PreviewOn()) {
        DSS_REFRSH_refresh_display();
    } else if (port != NULL_TAG && !hasPath) {
        Math::Point3 points[2];
        Math::Vector3 slopes[2];
        RaiseIfFailed(ROUTE_get_pnt_from_object_and_assoc(port, 3, &points[0]), kStem, __LINE__,
                      "Port point");
        // Points, slopes and associations run in parallel: index 0 is the port end, index 1 the
        // path end. The slope at the path end comes from the first segment, and the new point ties
        // the curve to the path position.
        points[1] = at;
        RaiseIfFailed(ROUTE_get_slp_from_object_and_assoc(port, 3, 0, &slopes[0]), kStem, __LINE__,
                      "Port slope");
        RaiseIfFailed(ROUTE_get_slp_from_object_and_assoc(first, 0, 1, &slopes[1]), kStem, __LINE__,
                      "Path slope");
        const tag_t associations[2] = {port, point};
        tag_t curve = NULL_TAG;
        RaiseIfFailed(BCURVE_create_slope_extens(1, 2, points, nullptr, 3, 0, slopes, associations,
                                                 extensionObject, 0, &curve),
                      kStem, __LINE__, "Terminal curve");
        EVC_p_t evaluator = nullptr;
        EVC_initialize(curve, &evaluator);
        // The curve is displayed only temporarily, so preview_body and UnModel draw it again from
        // the rows' modelled flags after each refresh.
        DSS_TEMP_display_curves(&curve, 1, 4);
        EVC_free(evaluator);
    } else {
        return;
    }
    MarkModeled(item, true);
}

void ModelTerminals::ModelAll() {
    if (GetExplicitPath().Size() == 0)
        return;
    // Rows already modelled are skipped, so their curves are not built a second time.
    for (TerminalPort* item : Rows())
        if (!item->GetModeled())
            Model(item);
}

void ModelTerminals::UnModel(bool all) {
    // The refresh clears the temporary curves of all rows, not just of those being unmodelled. The
    // flags are therefore cleared next, and the rows still marked are modelled again to bring
    // their curves back.
    DSS_REFRSH_refresh_display();
    if (all) {
        for (TerminalPort* item : Rows())
            MarkModeled(item, false);
        return;
    }
    for (TerminalPort* item : SelectedRows())
        MarkModeled(item, false);
    for (TerminalPort* item : Rows())
        if (item->GetModeled())
            Model(item);
}

void ModelTerminals::preview_body() {
    // Clearing first keeps repeated previews from piling up curves. With preview off or without a
    // path the display is left cleared.
    DSS_REFRSH_refresh_display();
    if (GetExplicitPath().Size() == 0 || !PreviewOn())
        return;
    for (TerminalPort* item : Rows())
        if (item->GetModeled())
            Model(item);
}

void ModelTerminals::PopupAction(int id, void* client) { static_cast<ModelTerminals*>(client)->RunPopup(id); }

void ModelTerminals::RunPopup(int id) {
    std::vector<UICOMP*> chosen;
    switch (id) {
    case 1:
    case 2:
        for (TerminalPort* item : Rows()) {
            const tag_t port = item->GetTerminalPort();
            // Both entries walk the rows the same way and differ only in the test: used by a
            // connection for 1, routed for 2. The matches replace the present selection.
            if (id == 1 ? ELEC_is_terminal_port_used_by_a_connection(port)
                        : ELEC_is_terminal_port_routed(port))
                chosen.push_back(item);
        }
        m_list->SetSelectedItems(chosen);
        break;
    // The rows are collected before the selection is changed, so IsSelected sees the old state
    // throughout. With rows A, B and C and only B selected, the result is A and C.
    case 3:
        for (TerminalPort* item : Rows())
            if (!m_list->IsSelected(item))
                chosen.push_back(item);
        m_list->SetSelectedItems(chosen);
        break;
    case 4:
        // Unlike the button handled in update(), this entry also passes rows already marked as
        // modelled to Model().
        for (TerminalPort* item : SelectedRows())
            Model(item);
        break;
    case 5:
        UnModel(false);
        break;
    case 6:
        ModelAll();
        break;
    case 7:
        UnModel(true);
        break;
    default:
        break;
    }
}

// --- Apply, cancel, destroy ----------------------------------------------------------------------

int ModelTerminals::on_apply() {
    // The base class applies first. If it returns anything but 0 the mark is kept, so a later
    // Cancel can still undo the extension data.
    const int result = UICOMP::on_apply();
    // What was applied stays: a later Cancel only undoes extension data made after it (the next
    // extension sets a new mark).
    if (result == 0 && m_extensionMark != 0) {
        UNDO_delete_mark(m_extensionMark);
        m_extensionMark = 0;
    }
    DSS_REFRSH_refresh_display();
    return result;
}

int ModelTerminals::on_cancel() {
    DSS_TEMP_erase_temp_display(0);
    // What the preview made on the ports outside the builder goes again, before the rows let go
    // of their ports.
    if (m_extensionMark != 0) {
        // The undo needs the mark, so the mark is deleted only afterwards; the zero then tells
        // ExtensionData to set a new one.
        UNDO_undo_to_mark(m_extensionMark);
        UNDO_delete_mark(m_extensionMark);
        m_extensionMark = 0;
    }
    // The rows let go of their ports before the base class cancels, while the list can still be
    // walked.
    for (TerminalPort* item : Rows())
        item->SetTerminalPort(NULL_TAG);
    return UICOMP::on_cancel();
}

void ModelTerminals::implement_destroy() {
    if (m_list) {
        // The list is unbound first, before the seed's builder goes. The seed was made outside the
        // builder's list, so its builder and the expression of its cut back are removed here by
        // hand.
        m_list->Unbind();
        if (auto* seed = dynamic_cast<TerminalPort*>(m_list->GetSeedItem())) {
            if (JAX_BUILDER* builder = seed->GetBuilder())
                JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder);
            if (UICOMP_on_path_dim* cutBack = seed->GetIndividualCutBack();
                cutBack && cutBack->ask_expression() != NULL_TAG)
                JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection")
                    ->DeleteExpression(CONTEXT_ask_work_part(), cutBack->ask_expression());
        }
    }
    if (m_explicitPath) {
        // With the pointer reset, GetExplicitPath falls back to the empty path, SetExplicitPath
        // does nothing, and a second call here does not delete twice.
        delete m_explicitPath;
        m_explicitPath = nullptr;
    }
    if (m_extensionMark != 0) {
        // Only the mark is removed; nothing is undone. After a successful apply or a cancel it is
        // already 0.
        UNDO_delete_mark(m_extensionMark);
        m_extensionMark = 0;
    }
}

} // namespace Velt::RoutingUI
