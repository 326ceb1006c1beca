// Test control of the part library, characteristics, part files, the navigator, global
// dialogs and the diagnostics panel.
#pragma once

#include "base/Types.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "library/LibraryState.hpp"
#include "nav/NavState.hpp"
#include "prefs/LibraryAppViewState.hpp"
#include "ui/GlobalDialogState.hpp"

#include <set>
#include <string>
#include <vector>

namespace hostsim {

class Library {
public:
    // A new, empty characteristic list (a host object), standing in for one a host object
    // holds: the test does not release it, and the end check does not ask it to.
    Velt::Routing::CharacteristicList* characteristicList();
    // What the characteristic environment answers for the title.
    void setEnvironmentValue(int environment, const std::string& title,
                             const Velt::Routing::RouteCharacteristicValue& value);
    // The library's master root; build the library below it with AddChild and AddRow.
    Velt::Routing::ReuseNode* root();
    // The part root (GetPartRoot) and the discipline start nodes (GetDisciplineStartNodes), nodes
    // of the tree below root().
    void setPartRoot(Velt::Routing::ReuseNode* node);
    void setDisciplineStartNodes(const std::vector<Velt::Routing::ReuseNode*>& nodes);
    // The roots of stock, overstock, space reservations and filler stock (GetStockRoot, ...),
    // nodes of the tree below root(); null: the library names none.
    void setStockRoot(Velt::Routing::ReuseNode* node);
    void setOverstockRoot(Velt::Routing::ReuseNode* node);
    void setSpaceReservationRoot(Velt::Routing::ReuseNode* node);
    void setFillerRoot(Velt::Routing::ReuseNode* node);
    // The titles name one characteristic by the host's synonym rules.
    void addTitleSynonyms(const std::vector<std::string>& titles);
    void setSpecificationName(const std::string& name);
    std::string specificationName() const;
    // The specification a run was routed with.
    void setRunSpecification(tag_t run, const std::string& name);
    const std::vector<tag_t>& specificationRunsUsed() const;
    // The specification each ReuseLibraryDatabase::ResetSpecification made current, in order.
    const std::vector<std::string>& specificationResets() const;
    int specificationChangedNotes() const;
    // Whether the library's hierarchy was read without fault (true unless set).
    void setValidHierarchy(bool valid);
    // Each ReloadDatabase and LoadSpecifications, with its force argument.
    const std::vector<bool>& reloads() const;
    const std::vector<bool>& specificationLoads() const;
    // How often library nodes were asked for their children or a row.
    int nodeQueries() const;
    // The criteria of each search of a library node (SearchChildren), in order.
    const std::vector<Velt::Routing::CharxMap>& nodeSearches() const;
    // Each connection the post-placement manager took over (HandleConnectionPostPlacement).
    const std::vector<tag_t>& postPlacementConnections() const;
    // The flag of each conversion of a characteristic map into legacy records
    // (Routing_CopyUStringCharxMapToLegacy, either form), in order.
    const std::vector<bool>& legacyConversionFlags() const;

    // The specifications file: a copy of the specification stored after the others (or in
    // place of the one of its name); what the file holds, in file order; the stored one of a
    // name (without regard to case), null when none is.
    void addSpecification(const Velt::Routing::Specification& specification);
    const std::vector<Velt::Routing::Specification>& specifications() const;
    const Velt::Routing::Specification* specification(const std::string& name) const;
    // How the file can be reached: writable unless set otherwise.
    void setSpecificationFileAccess(Velt::host::SpecificationsFileState::Access access);
    // A legacy specification of the application view file, known to the database after the
    // earlier ones; whether the database lists "None" first (false unless set).
    void addLegacySpecification(const std::string& name);
    void setListsNoneSpecification(bool lists);
    // Each save of the file, "add <name>" or "remove <name>", in order.
    const std::vector<std::string>& specificationSaves() const;
    // Each name SetCurrentSpecification was asked for, in order.
    const std::vector<std::string>& currentSpecificationRequests() const;
    // How often XMLSpecificationsManager::NotifyApplicationChanged was called.
    int applicationChangedNotes() const;
};

class PartFiles {
public:
    void setFullPath(const std::string& partName, const std::string& fullPath);
    void setManagedMode(bool managed);
    void addTemplateFile(const std::string& fullPath);
    void setDisplayName(const std::string& name, const std::string& display);
    const std::vector<std::pair<std::string, int>>& displayNameCalls() const;
    // The next answer of the part-file selection dialog, with the file it chose for 2 and 3.
    void answerPartFileDialog(int answer, const std::string& fileName = "");
    const std::vector<Velt::host::FileDialogCall>& partFileDialogs() const;
    // The next answer of the file box, with the file it chose for MT_FILEBOX_OK.
    void answerFileBox(int answer, const std::string& fileName = "");
    const std::vector<Velt::host::FileDialogCall>& fileBoxes() const;
    void answerClassicCreatePart(const std::string& name);
    // The next CFI_get_simple_name fails with the status and still hands back the text, as a host
    // that fills its answer before it finds fault: the caller frees it either way.
    void failSimpleNameWithText(int status, const std::string& text);
    const std::vector<Velt::host::ClassicCreatePartCall>& classicCreateParts() const;
    // Each drop the template engine took, with the occurrence it placed; an engine that places
    // nothing is scripted as the empty answer of "ZRW_TE_drop_cb".
    const std::vector<Velt::host::TemplateDrop>& templateDrops() const;
    void setEnvironment(const std::string& name, const std::string& value);
    void unsetEnvironment(const std::string& name);
    // Makes the part file of that name (a loaded part's file name, PART_ask_filename_of_tag) a
    // routing part of the type; a negative type makes it no routing part again.
    void setRoutingPartType(const std::string& fileName, int partType);
    // The part file names Routing_AskRoutingPartType was asked for, in order.
    const std::vector<std::string>& routingPartTypeQueries() const;
};

// The host's navigator framework as a user drives it: a navigator opened in the application's
// reuse palette (or in a dialog's browse view), its tree expanded, selected and right-clicked, menu
// commands run, and drags started from its member view.
class Navigator {
public:
    void setApplication(int application);
    // Opens the current navigator (closing one open before): the host's own rules of these types
    // first, then the rules of every create function registered for the category, whose roots are
    // built at once.
    void open(const std::set<int>& ruleTypes, int category = 6);
    // The same in the browse view that the block holds (the navigator of its member palette).
    void openInBrowseView(Velt::ToolingUI::ReuseBrowseViewDialog& view, const std::set<int>& ruleTypes,
                          int category = 6);
    void close();
    Velt::ToolingUI::KRUNAVNavBase* current() const;
    // A root node the host made itself in the current navigator, for the rules of the type (a plain
    // "Velt::ToolingUI::KRUNAVRootNode").
    Velt::ToolingUI::KRUNAVRootNode* addRoot(int ruleType, TL_tree_list* treeList, TL_item item);
    // Asks the rules for roots again.
    void build();
    // The user's acts on the current navigator's tree: opening an item (its children asked for
    // the first time only), selecting it, and its context menu: each entry as its label, with
    // "(greyed)" after a greyed one and "---" for a separator, the menu released by its node.
    void expand(TL_item item);
    void select(TL_item item);
    std::vector<std::string> contextMenu(TL_item item);
    // The same menu with each command's identifier before its label ("26691 Search Children"),
    // as a session names the command it chooses.
    std::vector<std::string> contextMenuWithIds(TL_item item);
    // Right-clicks the item and chooses the command (ScriptError when it is missing or greyed).
    void menuCommand(TL_item item, int commandId);
    // The items of the tree: the top ones, and the children of an item, in order; an item's
    // label, node and whether it shows an expander.
    std::vector<TL_item> roots() const;
    std::vector<TL_item> children(TL_item item) const;
    std::string label(TL_item item) const;
    Velt::ToolingUI::KRUNAVNode* node(TL_item item) const;
    bool hasExpander(TL_item item) const;
    // The first item whose label is the text, depth first among the items shown; ScriptError
    // when none is.
    TL_item find(const std::string& label) const;
    // The member view beside the tree, with its items' own menus and drags.
    const std::vector<Velt::ToolingUI::MemberViewItem*>& members() const;
    std::vector<std::string> memberMenu(Velt::ToolingUI::MemberViewItem* item);
    std::vector<std::string> memberMenuWithIds(Velt::ToolingUI::MemberViewItem* item);
    void memberCommand(Velt::ToolingUI::MemberViewItem* item, int commandId);
    // Starts a drag of the item: what its OnDragStart answered (0: no drag). The drag lasts until
    // endDrag (or the navigator closes).
    int startDrag(Velt::ToolingUI::MemberViewItem* item);
    void endDrag();
    // What a drop of the drag under way did, handler by handler (a handler not reached answers -1).
    struct DropOutcome {
        int offered = -1;    // the select filter's answer
        SEL_filter_s filter; // as the select filter left it
        int accepted = -1;   // the accept test's answer
        int dropped = -1;    // the drop handler's answer
    };
    // Drops the drag under way, as the graphics window does, on an object picked at the point, on
    // a point in empty space, or nowhere (empty space without a pick): the registered handlers of
    // the drag's type in turn, the select filter (an object it does not offer takes no drop), the
    // accept test, the operation between, and, when accepted, the drop handler. The drag lasts on
    // (until endDrag), so that a global dialog the drop starts works on its data. ScriptError
    // without a drag or without handlers for its type.
    DropOutcome dropOn(tag_t object, const Velt::Math::Point3& pickPoint = {});
    DropOutcome dropAt(const Velt::Math::Point3& point);
    DropOutcome dropOnEmptySpace();
    // A navigator dialog is up (KRUNAV_is_dialog_active).
    void setDialogActive(bool active);
    // The create functions and drop handlers registered, in order; the navigator callbacks run.
    const std::vector<Velt::host::RuleCreateFunction>& createFunctions() const;
    const std::vector<Velt::host::DropHandler>& dropHandlers() const;
    const std::vector<std::pair<Velt::ToolingUI::KRUNAVNavBase*, int>>& callbacksRun() const;
    const std::vector<Velt::host::RootRefresh>& refreshes() const;
    // How often the host's own root was refreshed.
    std::size_t refreshCount(const Velt::ToolingUI::KRUNAVRootNode* root) const;
    // How often the item was selected.
    std::size_t selections(TL_item item) const;
};

// The application view's part-library settings and the units of parts.
class AppView {
public:
    using Kind = Velt::host::LibraryKind;
    // Negative: the discipline "None".
    void setDiscipline(int discipline);
    // The layer placed parts go on (ROUTE_ask_app_view_part_layer).
    void setPartLayer(int layer);
    void setStartNode(Kind kind, const std::string& name);
    // Defaults of the kind; each value's type is the characteristic's legacy type.
    void setDefaults(Kind kind, const Velt::Routing::CharxMap& optional,
                     const Velt::Routing::CharxMap& required);
    // The view's fold types (ROUTE_ask_app_view_fold_types): rotation angle and bend angle each.
    void setFoldTypes(const std::vector<std::pair<double, double>>& types);
    void setPartUnits(tag_t part, int units);
    void setHighlightStock(bool highlight);
    void setHighlightWirePath(bool highlight);
    void setConfirmBranchSelection(bool confirm);
    // The host's base application (APP_ask_base_application).
    void setBaseApplication(int application);
    // The view's transform-path attribute lists (ROUTE_ask_app_view_transformpath_*_attributes),
    // each in order; all three empty until set.
    void setTransformPathAttributes(const std::vector<std::string>& destination,
                                    const std::vector<std::string>& source,
                                    const std::vector<std::string>& omitted);
    // The chain data's four flags (ROUTE_ask_app_view_chain_data).
    void setChainData(bool lines, bool arcs, bool splines, bool componentCurves);
    bool highlightStock() const;
    bool highlightWirePath() const;
    // Every write of the highlighting settings: "stock" or "wire path" and the value.
    const std::vector<std::pair<const char*, bool>>& highlightWrites() const;
};

class GlobalUi {
public:
    // One turn of the application's event loop: the waiting global dialogs run.
    void runEventLoop();
    std::size_t waiting() const;
    // For each waiting global dialog, in order, the journalled calls made before it was entered
    // (its place in the journal).
    std::vector<std::size_t> waitingEnteredAfter() const;
    const std::vector<Velt::host::GlobalDialogRun>& runs() const;
    void setSpecial(bool special);
    // A global dialog of the host's own is up (QVUI_is_da2_open), or no longer.
    void setGlobalDialogOpen(bool open);
    // Opening a part is not safe now (UI_PAL_check_safe_to_open_part), or safe again.
    void setPartOpenUnsafe(bool unsafe);
    int extraSpecialBegun() const;
    bool extraSpecial() const;
    // How often the working indicator was switched, and whether it is on.
    int workingIndicatorSwitches() const;
    bool workingIndicator() const;
    // A listing framework manages the listing window (LISTUI_is_managed).
    void setListingManaged(bool managed);
    int listingOpenings() const;
    int specialBegun() const;
    bool special() const;
    const std::vector<Velt::host::DiagnosticRecord>& diagnostics() const;
    // The builders registered with the diagnostics framework, and every setting of a command's
    // diagnostics service, in order.
    const std::vector<Velt::host::DiagnosticRegistration>& diagnosticBuilders() const;
    const std::vector<Velt::host::DiagnosticServiceSetting>& diagnosticServiceSettings() const;
    // The framework keeps the body out of picks (or no longer).
    void excludeBody(tag_t body, bool excluded = true);
};

// Ends the global dialogs still waiting, as the host does when its session ends, so that
// what they hold is released before the host resets.
void AbandonGlobalDialogs();
// Back to the just-loaded state of these families.
void ResetLibraryFamilies();

} // namespace hostsim
