// Free functions shared by the library's dialogs and blocks.
#pragma once

#include "RoutingUI_LinearPathBuilderCalls.hpp"
#include "base/Base.hpp"
#include "base/Types.hpp"
#include "events/EventCallbacks.hpp"
#include "geom/Curve.hpp"
#include "journal/Builder.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "library/Specification.hpp"
#include "nav/Navigator.hpp"
#include "nav/TreeListNodes.hpp"
#include "om/TagSet.hpp"
#include "routing/Variants.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/TreeList.hpp"
#include "ui/UICOMP.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ListBox.hpp"
#include "ui/blocks/MultilineString.hpp"
#include "ui/blocks/Widget.hpp"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TL_tree_list;

namespace Velt {
class UICOMP_angular_dim;
class UICOMP_on_path_dim;
class UICOMP_selection;
} // namespace Velt

namespace Velt::Routing {
class ReuseDragDrop;
class ReuseNode;
class LinearPathBuilder;
class PathControlPoint;
class PathStockBuilderInterface;
class RouteManager;
} // namespace Velt::Routing

namespace Velt::Gateway {
class FileNewUiType;
} // namespace Velt::Gateway

namespace Velt::RoutingUI {

class RouteObjectCollector;

// The own part of a generated forwarder where a class adds nothing of its own.
void EmptyMethodBody();

// The library's fixed margin of value checks (besides the host's length tolerance): values this
// close are equal, and a length, value or vector component no larger is none.
inline constexpr double kMargin = 1e-10;

// --- Characteristics ------------------------------------------------------------------------

// Writes every entry of the map, in map order, into the list through "Routing.CharacteristicList":
// integers, reals and strings with their setters, the further string kind 6 with the typed
// setter (type code 7). An entry of any other type cannot be written; it is left out and a note
// names it. A setter that refuses its entry raises the host's error with its status; the entries
// before it stay written, so a caller that needs all or nothing writes into a list it discards.
void WriteCharacteristicList(const Routing::CharxMap& charx, Routing::CharacteristicList* list);

// A characteristic list held for one use and released through "Routing.CharacteristicList" when
// the holder goes, also when a host error passes through.
class HeldCharacteristicList {
public:
    HeldCharacteristicList() = default;
    HeldCharacteristicList(const HeldCharacteristicList&) = delete;
    HeldCharacteristicList& operator=(const HeldCharacteristicList&) = delete;
    ~HeldCharacteristicList();
    Routing::CharacteristicList* Get() const { return m_list; }
    Routing::CharacteristicList** Out() { return &m_list; }
    // The list, held no longer: for a list handed over to an owner that deletes it.
    Routing::CharacteristicList* Take() {
        Routing::CharacteristicList* list = m_list;
        m_list = nullptr;
        return list;
    }
    void Release();

private:
    Routing::CharacteristicList* m_list = nullptr;
};

// A new, empty list of the part-library preferences into the holder ("Preferences.RoutingPartLibrary");
// answers the host's status, the holder empty unless it is 0.
int NewCharacteristicList(HeldCharacteristicList& list);

// The value of the title: from the map when it holds the title, else from the characteristic
// environment; an empty value (type 7) when neither has one.
void FindCharacteristicValue(int environment, const UString& title, const Routing::CharxMap* charx,
                             Routing::RouteCharacteristicValue* value);

// Adds (title, found) to the map, or a blank of the legacy type when found has no value (an
// unknown legacy type adds nothing). An entry already present under the title stays.
void AddBlankCharacteristic(Routing::CharxMap& charx, int legacyType, const UString& title,
                            const Routing::RouteCharacteristicValue& found);

// Adds the application view's default optional and required characteristics of the part kind
// (2 stock, 4 fabrication, 5 watertight fittings, else part) to the two maps, with the values
// the given map or the environment holds. Entries already in the maps keep their values. Without
// an application view there are no defaults and the maps stay as they are.
void InitializeCharacteristicsFromDefaults(int partKind, const Routing::CharxMap* given,
                                           Routing::CharxMap& optional, Routing::CharxMap& required);

// Whether a text is a value of the characteristic value type (0 integer, 1 real, others any
// text). An empty text never is. For a number the trailing blanks are first taken off the text
// (in place) and what is left must evaluate as an expression of the work part; an integer may
// have a fraction (it is cut toward zero where it is stored) but must lie within the integers'
// range. Callers show "The value entered is not valid." when it answers false.
bool IsValidCharxValue(UString& value, int type);
// The text without its trailing blanks.
UString WithoutTrailingBlanks(const UString& text);

// --- Item specification and library drops -------------------------------------------------------

// What the Specify Item dialog is launched with and fills in.
struct SpecifyItemData {
    UString startNodeName;
    Routing::CharxMap itemCharacteristics;
    Routing::CharxMap attributeCharacteristics;
};

// The part-library node where specification starts for the item kind (1 stock, 6 wires,
// 7 cables, 8 shields, 9 space reservation, 10 filler, 11 overstock, 12 cable or conduit, any
// other a part). Without an application view only wires, cables and shields have one; the name
// is empty for the others.
void GetReuseStartNodeName(int itemKind, UString& name);

// Lets the user choose a library item below the start node. The maps receive the chosen row's
// characteristics and the entered attribute values (both empty after a cancel). False when the
// user cancelled. An error of the dialog reaches the caller after the maps are filled and the
// part library is refreshed.
bool RunSpecifyItem(const UString& startNodeName, Routing::CharxMap& itemCharacteristics,
                    Routing::CharxMap& attributeCharacteristics);

// Places a library part as if it had been dropped on dropObject at dropPoint (null: Place Part
// asks for a location). A product template is handed to the template engine and answers 0;
// other parts run Place Part, whose answer is returned. The placed occurrences replace the
// contents of *placedOccs when there are any. A part whose file path does not fit the drop
// record is refused with a message: nothing is placed and the answer is -3.
int DropReusePart(int itemKind, const Routing::CharxMap& partCharacteristics, tag_t dropObject,
                  const Math::Point3* dropPoint, const Routing::CharxMap& optionalRequiredOverride,
                  const UString& partNameOverride, bool replace, std::set<tag_t>* placedOccs);

// Hands a product-template part file to the host's template engine, dropped at the request's drop
// object and point into the work part; engineFlag is the engine's last argument (false for a part
// placed from its characteristics, true for a drop from the part library). The engine takes the
// request with the path in its drop record, which lives for the call. A path longer than the
// record holds is refused with a message and nothing is dropped: the answer is false. *placed
// (when given) receives the occurrence the engine placed.
bool DropTemplatePart(const UString& fullPath, Routing::ReuseDragDrop* request, bool engineFlag,
                      tag_t* placed);

// Lets the user pick a part file to place and adds "PART_NAME" (and, for a managed product
// template, "WTX_TEMPLATE_PART") to the map. Answers -2 when a file was chosen, -3 when the
// user cancelled or a name did not fit a file name buffer (the user is told), else the file
// box's answer; nothing is written then.
int ChoosePartFileToPlace(const UString& initialName, Routing::CharxMap& charx);

// Runs the File New dialog for the template options (title null: "Part Name"); the set-up
// object goes to *uiType and is the caller's to delete. An empty option list does nothing.
void OpenFileNewDialog(const char* title, const std::vector<int>& options, Gateway::FileNewUiType** uiType);

// Asks the user for the name of a new part file; an empty name when none was given. Answers 68
// (and leaves the name) for an empty option list, else 0.
int AskNewPartName(const char* title, const std::vector<int>& options, UString& name);

// "Specify Name" of a dialog that makes a new part: asks for the new part's name under the title
// (the templates 6 and 4, in that order) and, when one came back, hands it to take (which stores
// it, and may tell a builder) and shows its simple name on the label. The simple name is asked
// and take runs before the label changes, so that a refused query (raised with its status, the
// stem and line given) or a take that raises leaves the dialog as it was; the simple name's text
// is freed either way. Answers whether a name was taken; an empty answer changes nothing.
bool ChooseNewPartName(const char* title, UICOMP* label, const std::function<void(const UString&)>& take,
                       const char* stem, int line);

// --- Post-placement results ------------------------------------------------------------------

// Lets the user choose one of the candidate parts a post-placement query returned: afterwards
// the list holds only the chosen candidate, or all of them when the user cancelled. While another
// special dialog is up the dialog cannot run: the user is told, and the list is emptied (the
// list itself stays the caller's). A null list shows the dialog without candidates.
void LaunchPostPlacementResults(Routing::CharxMapList* candidates);

// --- Specification launchers ------------------------------------------------------------------

// Runs the Specification dialog on the specification, which the launcher owns from the call
// on (it was made with new): freed when the dialog ends or the launch is refused. The current
// specification is set aside while the dialog runs and made current again afterwards. Refused,
// with a message and nothing changed, without an application view or a discipline, while
// another Specification dialog is launched, and when the host does not take the current
// specification's clearing or the global dialog.
void LaunchSpecificationDialog(Routing::Specification* specification);
int CreateSpecificationCommand();
int EndSpecificationCommand(int answer);

// Runs the Specification Delete dialog on a copy of the specification. Refused with a message
// while another Specification Delete dialog is launched and when the host does not take the
// global dialog.
void LaunchSpecificationDelete(const Routing::Specification& specification);
int CreateSpecificationDeleteCommand();
int EndSpecificationDeleteCommand(int answer);

// Makes current the specification of the run that owns the object.
void UseSpecificationOfOwningRun(tag_t object);
// Makes current the specification of the one run that owns every object of the persistent selection.
void UseSpecificationOfSelectedRun();

// --- Runs and their objects ---------------------------------------------------------------------

// The host's entity type of the object; 0 when the host cannot tell.
int HostEntityType(tag_t object);
// The ports of an object, each as the port the work part keeps for it (null for a port that is
// no occurrence); none when the host gives none.
std::vector<tag_t> ExtractedPortsOf(tag_t object);
// The run a routing object belongs to: for a component the owning run of the first of its ports
// that has one, for anything else the owning run of the object itself; null when none.
tag_t RunOfRoutingObject(tag_t object);
// The framework error a command shows when the run identifier it would give a run is one a run
// of the work part has already.
inline constexpr const char* kRunIdentifierNotUnique =
    "Input run identifier is not unique.\n A run exists in the work part with the same identifier.";

// A selection block that picks a run through a routing object of it: its filter admits
// components, control points, ports, stock, line segments and the stock bodies among solids;
// which of them stand for a run is the owner's filter to decide. The block takes objects from
// the scope, shows the run icon and the texts. Each dialog sets them up in the order it always
// has: filter, scope, cue, label, tooltip, icon (Integrate Runs), or scope, filter, icon, label,
// cue, tooltip (Split Run).
enum class RunSelectionOrder { FilterFirst, ScopeFirst };
void SetUpRunSelection(UICOMP_selection* selection, RunSelectionOrder order, int scope, const char* label,
                       const char* cue, const char* tooltip);

// --- The host's attribute dialog ----------------------------------------------------------------

// How a command hands "Velt::GatewayUI::AttributeProperties" its record of objects.
enum class AttributeRecordAs { InitObject, InitData };
// Opens the host's attribute dialog on the holder's user attributes. The dialog edits them in
// place: after its Cancel the holder carries again what it carried before it opened, so that
// only the dialog's own edits go and the command goes on as after OK. Answers whether the holder
// carries what the user accepted; a snapshot or a putting back the host refuses is told on the
// dialog (and with a refused snapshot the attribute dialog does not open): the command then
// stops, so that no edit the user cancelled reaches what it makes.
bool EditUserAttributes(UICOMP* dialog, tag_t holder, AttributeRecordAs as);

// --- Selection checks ---------------------------------------------------------------------------

// Whether the object is a solid body, face or edge whose body the framework excludes from picks.
bool IsExcludedBodyFaceOrEdge(tag_t object);
// Whether the object is an occurrence in a component positioned individually per arrangement.
bool IsInIndividuallyPositionedComponent(tag_t object);
// Tells the user that a picked object is in such a component.
void WarnIndividuallyPositioned();

// --- Names, arrays and diagnostics -----------------------------------------------------------
// --- Palette roots ------------------------------------------------------------------------------

// Deletes every child row of the row.
void DeleteChildRows(TL_tree_list* treeList, TL_item item);
// After a palette root's items were made again: the root row shown expandable, opened as it was
// (expanded when it was open, loaded when it had been expanded before) or shown without children;
// the navigator's member-view node cleared so that the row's selection, which follows, counts as
// new.
void RestoreRootRow(ToolingUI::KRUNAVRootNode& root, TL_tree_list* treeList, TL_item item, bool wasOpen);
// The root's items in the navigator's member view, titled "Member Select - <root label>", and the
// navigator's listeners told; nothing when the navigator shows the root already. The working
// indicator goes off again also when showing the root or a listener raises.
void ShowRootInMemberView(ToolingUI::KRUNAVRootNode& root, TL_tree_list* treeList);
// Runs a root's rebuild with its in-refresh flag set; the flag is cleared also when the rebuild
// raises, and the error is raised again as a host error stamped with the stem and line.
void RunRootRefresh(bool& inRefresh, const char* stem, int line, const std::function<void()>& rebuild);

// Replaces the pattern in buffer (such as "Config0000") by a name that no first column of the
// tree list's rows holds. False, buffer unchanged, when no such name fits in bufferSize: the
// pattern left there would duplicate a row, so the caller makes no row of it.
bool MakeUniqueNodeName(TL_tree_list* treeList, const char* prefix, int bufferSize, char* buffer);
// The default name of a new row (MakeUniqueNodeName on a buffer of bufferSize, at most 16, that
// starts as the pattern); when none is free tells the user so and answers false.
bool MakeDefaultRowName(TL_tree_list* treeList, const char* prefix, const char* pattern, int bufferSize,
                        UString& name);

// --- Rows of tree lists edited in place ---------------------------------------------------------

// The cell whose editing is to open again once the current edit has ended, with the host's
// event-callback record that will open it. One per family of rows, kept while the library is
// loaded.
struct PendingLabelEdit {
    TL_tree_list* treeList = nullptr;
    TL_cell_t cell;
    EVT_event_cb_s record;
};
// The host objects of rows the user deleted from a variant editor's tree, deleted at apply.
using VariantObjectSet = std::set<tag_t>;

// The look of a variant editor's editable tree: mask 0x33 and its four flags on.
TL_tree_attributes_s VariantEditableTreeAttributes();

// The look of a variant editor's available tree: mask 0x23 and its three flags on.
TL_tree_attributes_s VariantAvailableTreeAttributes();
// The electrical data root of the work part, which the rules and configurations editors edit;
// raises ROUTE_ERR_VARIANT_EDITOR_NO_DATA_ROOT (from the stem and line) when there is none.
Routing::Electrical::ElectricalDataRoot& RequireVariantDataRoot(const char* stem, int line,
                                                                const char* editor);
// While configurations are on, activates the active configuration again (routing the configured
// connections), so that changed rules or conditions take effect; with none active the manager is
// handed none; without a data root or manager nothing is told.
void ReapplyActiveVariantConfiguration();

// The one-shot callback: opens the recorded cell, takes itself off the queue, answers false.
bool ReopenLabelEditCallback(EVT_event_cb_s* record);
// Records the cell and queues the callback that opens it (a later call overwrites the record).
void ReopenLabelEdit(PendingLabelEdit& pending, TL_tree_list* treeList, TL_item item, int column);
// Takes a queued re-open off the queue (before its row can go).
void CancelLabelEditReopen(PendingLabelEdit& pending);
// Whether another top-level row, walked from the first one while its node passes isSameKind,
// carries exactly text in its first column.
bool IsDuplicateRowName(TL_tree_list* treeList, TL_item edited, const char* text,
                        const std::function<bool(const TL_row_node*)>& isSameKind);
// The check of a typed row name: a blank name (or a cancelled edit, a null text) or another row's
// name is refused, the name cell re-opened for a typed one; answers whether it passed.
bool AcceptRowName(PendingLabelEdit& pending, TL_tree_list* treeList, const TL_cell_t& cell, const char* text,
                   const std::function<bool(const TL_row_node*)>& isSameKind);
// A cell of the node's own row (empty while the node is on no row) and its writer.
UString NodeCellText(const NAV_node* node, int column);
void SetNodeCellText(NAV_node* node, const UString& text, int column);
// The clicked row of a row menu made the only selected row unless it is selected already;
// answers how many rows are selected then.
int SelectClickedRow(NAV_node* clicked);
// The selected rows of the tree list, in display order.
std::vector<TL_item> SelectedRows(const TL_tree_list* treeList);
// A row node leaving its tree: the node object goes.
void DeleteRowNode(NAV_node* node);
// A tree-list application's answer to its list's notification: false; on the list's going
// (TL_NOTIFY_LIST_DESTROYED) the application deletes itself first.
bool AnswerTreeListNotification(QVTL_tree_list_application* application, int code);
// Makes the cell of a new row current and opens its editing.
void EditNewRowCell(TL_tree_list* treeList, TL_cell_t* cell, TL_item item, int column);
// Inserts the node's row at the top level just before the row (after the row before it, or
// first); answers the new row.
TL_item InsertRowBefore(TL_tree_list* treeList, TL_item before, TL_row_node* node);
// A row family's Delete: the framework's current dialog taken as the Dialog that records deleted
// rows' host objects (nothing happens with another dialog), the family's pending re-open taken
// off the queue, then the selected rows of the Node class deleted from the last to the first,
// each recorded first through record (other rows are left alone).
template <class Dialog, class Node>
void DeleteSelectedRows(TL_tree_list* treeList, PendingLabelEdit& pending, void (Dialog::*record)(Node*)) {
    auto* dialog = dynamic_cast<Dialog*>(UIFW_ask_uifw()->ask_current_dialog());
    if (!dialog)
        return;
    CancelLabelEditReopen(pending);
    const std::vector<TL_item> rows = SelectedRows(treeList);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (auto* node = dynamic_cast<Node*>(treeList->AskNode(*row))) {
            (dialog->*record)(node);
            treeList->DeleteItem(*row);
        }
}

namespace detail {
template <class Tags> void CopyTagsToArray(const Tags& tags, int* count, tag_t** array) {
    *count = static_cast<int>(tags.size());
    *array = nullptr;
    if (tags.empty())
        return;
    *array = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * tags.size()));
    int i = 0;
    for (tag_t t : tags)
        (*array)[i++] = t;
}

inline void LogDiagnosticOfType(const UString& message, int type) {
    // 18: the routing dialogs' owner token.
    Diagnostic::LogDiagnostic(0, message, std::vector<Diagnostic::DisplayData>(), 18, type);
}
} // namespace detail

// A host array of the tags (ascending for a set, in order for a vector), freed by the caller
// with SM_free; count 0 and null, with nothing allocated, when there are none.
inline void CopyTagSetToArray(const std::set<tag_t>& tags, int* count, tag_t** array) {
    detail::CopyTagsToArray(tags, count, array);
}
inline void CopyTagVectorToArray(const std::vector<tag_t>& tags, int* count, tag_t** array) {
    detail::CopyTagsToArray(tags, count, array);
}

// A diagnostic of type 1 or of type 2 in the routing dialogs' diagnostics panel.
inline void LogRouteDiagnostic(const UString& message) { detail::LogDiagnosticOfType(message, 1); }
inline void LogRouteDiagnosticType2(const UString& message) { detail::LogDiagnosticOfType(message, 2); }
// Opens the diagnostics panel of the dialog's command (when it has one with a diagnostics
// service) and hands the service the routing dialogs' owner token, so that the panel shows what
// LogRouteDiagnostic adds.
void DeployRouteDiagnostics(UICOMP* dialog);

// --- The linear path builder of path creation -------------------------------------------------

// The init object of a block of Create Linear Path (the framework hands every block its owner's
// builder) as the linear path builder; null when it is none.
Routing::LinearPathBuilder* LinearPathBuilderOf(void* initObject);

// The block a dialog or block holds in the child-block attribute of that name; null when its
// class has no such attribute or it holds nothing there.
UICOMP* ChildBlockOf(UICOMP* block, const char* attribute);

// What a creation through "Routing.RouteManager" must give: a zero status and an object of the
// class asked for. Otherwise raises "Create <builder class> failed" from the caller's stem and
// line, with the status (or the host's bad-object code for a missing or other object).
void CheckCreated(int status, bool madeObjectOfClass, const char* builderClass, const char* stem, int line);
// The builder of the tag the route manager answered; null for the null tag or an object that is
// none.
inline JAX_BUILDER* BuilderOfTag(tag_t made) {
    return made == NULL_TAG ? nullptr : dynamic_cast<JAX_BUILDER*>(TAG_ask_pointer_of_tag(made));
}
// A builder the route manager answered (status and tag), checked as CheckCreated does, as the
// class asked for: for one that the caller holds itself and attaches to no dialog or block.
template <class Builder>
Builder* CheckCreatedBuilder(int status, JAX_BUILDER* made, const char* builderClass, const char* stem,
                             int line) {
    auto* typed = dynamic_cast<Builder*>(made);
    CheckCreated(status, typed != nullptr, builderClass, stem, line);
    return typed;
}
template <class Builder>
Builder* CheckCreatedBuilder(int status, tag_t made, const char* builderClass, const char* stem, int line) {
    return CheckCreatedBuilder<Builder>(status, BuilderOfTag(made), builderClass, stem, line);
}
// Commits the builder through the journalled "Builder" interface; a refused commit raises
// "Commit failed" with the host's status, named by the caller's source stem and line.
void CommitBuilder(JAX_BUILDER* builder, const char* stem, int line);

// A builder (or settings object) the route manager answered (status and tag) attached to the
// dialog or block, then checked as CheckCreated does: attached first, so that the framework ends
// whatever was made even when it is not of the class asked for. An object made under a tag that
// answers no builder cannot be attached, so it is deleted here before the check raises. Answers
// the builder as that class.
template <class Builder>
Builder* AttachCreatedBuilder(UICOMP* dialog, int status, tag_t made, const char* builderClass,
                              const char* stem, int line) {
    // The tag is resolved once: what is attached is what is checked.
    JAX_BUILDER* builder = BuilderOfTag(made);
    if (!builder && made != NULL_TAG)
        OM_delete_object(made);
    dialog->SetBuilder(builder);
    return CheckCreatedBuilder<Builder>(status, builder, builderClass, stem, line);
}

// The calls on a linear path builder: through "Routing.LinearPathBuilder", in the reduced library
// through the host's direct functions.
LinearPathBuilderCalls* LinearPathBuilderJournal();
// "Routing.RouteManager".
Routing::RouteManager* RouteManagerJournal();
// "Routing.PathStockBuilder".
Routing::PathStockBuilderInterface* PathStockBuilderJournal();

// A preview control point added at the position through LinearPathBuilderJournal(); null for
// a null builder or when the builder made none (the status is the host's, not examined).
Routing::PathControlPoint* AddPreviewControlPoint(Routing::LinearPathBuilder* builder,
                                                  const Math::Point3& position);

// Preview control point 0 moved to the position, or one added there when the builder has none.
void MoveOrAddPreviewControlPoint(Routing::LinearPathBuilder* builder, const Math::Point3& position);

// --- Stock offset points -----------------------------------------------------------------------

// The user attribute that tells how a path point was made: 0 picked, 1 offset along a picked
// direction, 2 offset from a surface.
inline constexpr const char* kStockOffsetPointMethod = "STOCK_OFFSET_POINT_METHOD";

// The offset distance a new stock offset starts with: the application view's default
// expression, else half the path's largest stock diameter.
UString DefaultStockOffsetExpression();
// Whether the offset expression text is valid in the work part; an invalid one shows the
// host's expression error.
bool ValidateOffsetExpression(const UString& text);
// Whether a base point already stands on the path's own geometry (a control point, a segment, a
// route offset point of the work part), so that it is used as it is, without an offset.
bool StandsOnRoutingObject(tag_t point);
// The direction of the face a point lies on, at the point, made in the work part: for an
// extracted point found on its source's face and carried over by the extract's transform. Null
// when the point (or its source) lies on no face, unless the face is required: the host is then
// asked all the same and its refusal raised.
tag_t CreateSurfaceDirection(tag_t point, bool faceRequired, const char* stem, int line);

// --- Host resources freed on every way out, errors included -------------------------------

// A text (or any block) the host allocated for the caller (SM_alloc), freed when the holder goes.
struct HostFree {
    void operator()(void* block) const { SM_free(block); }
};
using HostText = std::unique_ptr<char, HostFree>;

// Frees an array of count texts the host allocated (SM_alloc, each text SM_string_copy'ed), as
// the texts a list's creation callback hands back for a row; null frees nothing.
void FreeTexts(int count, char** texts);

// An array of tags the host allocated for the caller (SM_alloc).
using HostTags = std::unique_ptr<tag_t, HostFree>;
// An array of pointers to host objects the host allocated for the caller (SM_alloc).
template <class T> using HostObjects = std::unique_ptr<T*, HostFree>;

// The texts of a stock dialog's segment pick.
struct SegmentPickTexts {
    const char* title;
    const char* cue;
    const char* selectionLabel;
    const char* selectionTooltip;
    const char* selectionCue;
};

// Sets up a stock dialog's segment pick: its texts, routing segments of the work part picked one
// by one, and the pick's secondary visibility.
void SetUpSegmentPick(RouteObjectCollector* collector, const SegmentPickTexts& texts);

struct HostTagArray {
    tag_t* items = nullptr;
    int count = 0; // for the host calls that answer the length beside the array
    HostTagArray() = default;
    HostTagArray(const HostTagArray&) = delete;
    HostTagArray& operator=(const HostTagArray&) = delete;
    ~HostTagArray() { SM_free(items); }
    const tag_t* begin() const { return items; }
    const tag_t* end() const { return items + count; }
    std::vector<tag_t> ToVector() const { return {begin(), end()}; }
};

// Takes the highlight off every object the display shows highlighted, whoever highlighted it.
void UnhighlightAll();

// An array of texts the host allocated for the caller (see FreeTexts), freed when the holder goes.
struct HostTextArray {
    char** items = nullptr;
    int count = 0;
    HostTextArray() = default;
    HostTextArray(const HostTextArray&) = delete;
    HostTextArray& operator=(const HostTextArray&) = delete;
    ~HostTextArray() { FreeTexts(count, items); }
};

// The curve evaluator of a curve; raises the host error as EVC_initialize does for a tag that is
// no curve.
struct CurveEvaluator {
    EVC_p_t evaluator = nullptr;
    explicit CurveEvaluator(tag_t curve) { EVC_initialize(curve, &evaluator); }
    CurveEvaluator(const CurveEvaluator&) = delete;
    CurveEvaluator& operator=(const CurveEvaluator&) = delete;
    ~CurveEvaluator() { EVC_free(evaluator); }
};

// --- Changes a dialog announces while it handles another ---------------------------------------

// The children whose changes a dialog's running updates handle, outermost first. A change the
// dialog announces while it handles another (a method forced by the paths, a shape read from the
// picked segments) comes back into its update at once, with the first change still reported: the
// child in hand is skipped then, or the two would call each other for ever.
class ChildrenInHand {
public:
    // Whether the child reported a change to the owner that no running update handles yet.
    bool Changed(const UICOMP& owner, const UICOMP* child) const;
    // The first child of the order that Changed answers for; null when none.
    const UICOMP* FirstChanged(const UICOMP& owner, const std::vector<const UICOMP*>& order) const;
    // The child (null too) is in hand for as long as the hold lasts.
    class Hold {
    public:
        explicit Hold(std::vector<const UICOMP*>& children) : m_children(children) {}
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { m_children.pop_back(); }

    private:
        std::vector<const UICOMP*>& m_children;
    };
    [[nodiscard]] Hold Take(const UICOMP* child) {
        m_children.push_back(child);
        return Hold(m_children);
    }

private:
    std::vector<const UICOMP*> m_children;
};

// --- Stock anchors and orientation ----------------------------------------------------------------

// The anchor options of stock data (null: none): "<None>" and its anchors in the host's order, by
// name. An anchor without a name is named by the translated "UNNAMED_ANCHOR_%d" with n, counting
// the unnamed ones among themselves from 1, and the name is stored on the anchor, so that the next
// listing finds it named and lists it alike.
std::vector<UString> NameStockAnchors(tag_t stockData);

// Which number of the segment's start says that the handle's axis is turned to point out of the
// path: its distance from the path start, or its curve parameter (a curve need not start at 0).
enum class HandleTurnedAt { ZeroDistance, ZeroParameter };

// The rotation handle of the dimension at the start of the segment: its axis the segment's
// direction there, turned round where `turnedAt` finds the start (pointing out of the path, as a
// port there would), its reference the up direction of a section laid along it. A segment whose
// start cannot be read gets no handle.
void PlaceRotationHandleAtStart(UICOMP_angular_dim* rotation, tag_t segment, HandleTurnedAt turnedAt);

// --- Control points -------------------------------------------------------------------------------

// The segments that meet at the control point; none for another tag or when the host refuses.
std::vector<tag_t> SegmentsAt(tag_t controlPoint);

// --- Stocks and the segments they lie on ----------------------------------------------------------

// The stocks on the segment; none when the host gives none. The host's status goes into *status
// when asked for, so that a caller that must not guess can raise it.
std::vector<tag_t> StocksOnSegment(tag_t segment, int* status = nullptr);

// The segments that carry the stock: an overstock's are those of its segment set, any other
// stock's its own. None when the host gives none.
std::vector<tag_t> SegmentsCarrying(tag_t stock);

// Whether the object is an overstock, or a body, face, edge or stock port of one.
bool IsOverstockOrPartOfOne(tag_t object);

// --- Ports of picked components ----------------------------------------------------------------

// A dialog that picks a port of a component shows the ports of the component picked last (its
// current port set) and of the one picked before (its last set), each a host tag set the dialog
// makes and deletes. The dialog has the attributes m_currentPortSet, m_lastPortSet,
// m_currentComponent and m_lastComponent with their setters, and m_selectedPort and
// m_connectedPort, the pair it has taken, highlighted.

// The set's ports are drawn again, then the set is deleted; nothing for a null set.
void DropPortSet(OM::Set* set);
// The component's ports that accepts takes go into the set.
void CollectComponentPorts(OM::Set& set, tag_t component, const std::function<bool(tag_t)>& accepts);
// With ports forced visible (until it ends, a raise included): the ports taken (those set) are
// drawn again and highlighted, then the set's ports (when there is one) are drawn again.
void ShowPortsForced(tag_t selected, tag_t connected, const OM::Set* set);

// The ports taken (those set) are drawn again and lose their highlight.
void UnhighlightPortPair(tag_t selected, tag_t connected);

// The component becomes the dialog's current one with a set of its ports that the dialog's whole
// filter accepts as picks of client (the framework's part included), shown beside the ports
// taken. In this order: the old last set is deleted, the current set and component become the
// last, and makeSet is asked for the new current set (a dialog that must know the set can be made
// before anything changes makes it first and hands it back). A null set leaves the component's
// ports unshown (they can still be picked).
template <class Dialog, class MakeSet>
void ShowComponentPortSet(Dialog& dialog, tag_t component, UIFW_git_client* client, MakeSet makeSet) {
    OM::Set* older = dialog.GetLastPortSet();
    dialog.SetLastPortSet(nullptr);
    DropPortSet(older);
    dialog.SetLastPortSet(dialog.GetCurrentPortSet());
    dialog.SetLastComponent(dialog.GetCurrentComponent());
    OM::Set* made = makeSet();
    dialog.SetCurrentPortSet(made);
    dialog.SetCurrentComponent(component);
    if (!made)
        return;
    CollectComponentPorts(*made, component, [&](tag_t port) {
        bool accepted = true;
        dialog.filter(client, port, &accepted);
        return accepted;
    });
    ShowPortsForced(dialog.GetSelectedPort(), dialog.GetConnectedPort(), made);
}

// Both port sets are drawn again and deleted; sets and components are cleared.
template <class Dialog> void DropComponentPortSets(Dialog& dialog) {
    DropPortSet(dialog.GetCurrentPortSet());
    DropPortSet(dialog.GetLastPortSet());
    dialog.SetCurrentPortSet(nullptr);
    dialog.SetLastPortSet(nullptr);
    dialog.SetCurrentComponent(NULL_TAG);
    dialog.SetLastComponent(NULL_TAG);
}

// --- Dialog items ------------------------------------------------------------------------------

// The item by which a routing dialog or block hands one of its blocks to the framework's layout.
UIFW_dialog_item_s RoutingDialogItem(UICOMP* block);
// The lines a multi-line field shows now, those the user is still typing included (the field not
// left yet, as when OK is pressed from it). They become the field's value, so that what is
// written from it is what the user sees.
std::vector<UString> CommitTypedLines(UICOMP_multiline_string* field);

// --- The part library as a tree of nodes (the post-placement dialogs) ---------------------------

// The text of the root row of a library tree, which stands for the whole library.
inline constexpr const char* kLibraryTreeRootText = "Routing Part Library";
// Row identifiers of a library tree to the identifiers of the nodes they show (the root has none).
using LibraryRowIdentifiers = std::map<int, UString>;

// The easy tree list of a library tree on the tree control's tree list: an untitled first column,
// rows that cannot be renamed, one row selected at a time, each selection and deselection (the
// program's too) reported to onSelected with the dialog as its user data.
ROUTE_EASYTL_app* InitLibraryTree(TL_tree_list* treeList, ROUTE_EASYTL_node_event_fn onSelected,
                                  void* dialog);
// Adds the root row kLibraryTreeRootText and below it a row per discipline start node and,
// recursively, per child in order, each taking the next value of counter (the first row
// counter + 1) and each but the root that the tree took recorded in rows with its node's
// identifier (a row the tree refused, and the rows below it, are not shown and not recorded).
// Answers the root row's identifier.
int AddLibraryTreeRows(ROUTE_EASYTL_app* app, int& counter, LibraryRowIdentifiers& rows);
// The node of the identifier (compared exactly: identifiers are unique) at or below the discipline
// start nodes; null when none has it.
Routing::ReuseNode* FindLibraryNodeByIdentifier(const UString& identifier);
// The characteristic names found under the node (under every discipline start node for null), in
// the order of the library's search data (dictionary order without regard to case).
std::vector<UString> LibrarySearchNames(const Routing::ReuseNode* node);

// --- Cope stocks ---------------------------------------------------------------------------------

// Sets up the picks and the ordered list of a cope's stocks: picks of stock bodies, stock
// components and segments with stock, in the scope given, several at a time and not by
// rectangle; the list several lines tall with its delete button (asking onDelete, when given)
// and its move buttons.
void ConfigureCopeStockBlocks(UICOMP_selection* picks, UICOMP_list_box* list, int scope,
                              IUICOMP_list_box_Base::IDeleteCallback* onDelete);
// Shows the dialog's preview block with its three switches on, off and on.
void ShowPreviewOnOffOn(UICOMP* dialog);

// --- Failed host operations ---------------------------------------------------------------------

// Raises the host's error for a failed host operation (its status as the code, "<operation>
// failed" as the message) so that nothing goes on as if it had succeeded; 0 does nothing.
void RaiseIfFailed(int status, const char* stem, int line, const char* operation);

// The host's catalogue text for a status, to tell the user why the host refused. A status the
// catalogue does not know is told with the text of whenUnknown where one is given.
UString HostErrorText(int status, int whenUnknown = 0);
// Tells the user on the dialog or block why the host refused an operation (the status, with the
// host's text); answers whether it refused: a status of 0 tells nothing and answers false.
bool TellIfRefused(UICOMP* block, int status);

// A value shown by an on-path block as a length along a path of the given length: a block that
// measures in percent shows a share of the path's length.
double OnPathLength(const UICOMP_on_path_dim& block, double shown, double pathLength);

// Shows a length along a path of the given length in an on-path block (in percent where the block
// measures in percent), offered with the event code. A path of length 0 has no percentages: a
// block in percent is left as it is.
void ShowOnPathLength(UICOMP_on_path_dim& block, double length, double pathLength, int event);

// Whether either end of the segment is a control point on a bend corner that is only previewed.
bool IsSegmentEndOnPreviewBend(tag_t segment);
// Whether a segment at the route control point carries a bend corner or ends on a previewed one;
// false for anything that is not a route control point.
bool IsControlPointOnBend(tag_t controlPoint);

} // namespace Velt::RoutingUI
