/*
 * Lets a test script set up and inspect the state of a simulated host, and act on its navigator as
 * a user would. Setters write into shared state reached through accessors such as library(),
 * host::nav() and host::globalDialogs(), and getters read back what was recorded there, often as
 * references to the live containers. The navigator methods need one opened first and throw
 * ScriptError otherwise; a drop also needs a drag begun by startDrag. ResetLibraryFamilies
 * replaces the state between uses, so references and node pointers obtained earlier must not be
 * kept across it.
 */
#include "control/library.hpp"

#include "base/EnvState.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "library/CharacteristicListMap.hpp"
#include "om/OM.hpp"
#include "part/AssemblyState.hpp"
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

namespace hostsim {

using namespace Velt;
using host::library;

// --- Library ------------------------------------------------------------------------------

Routing::CharacteristicList* Library::characteristicList() {
    Routing::CharacteristicList* list = Routing::MakeCharacteristicList();
    Host::leaves(list->Tag());
    return list;
}

void Library::setEnvironmentValue(int environment, const std::string& title,
                                  const Routing::RouteCharacteristicValue& value) {
    // Both levels are created on first use, and setting the same title again in the same
    // environment replaces its value.
    library().environment[environment][UString(title)] = value;
}

// The pointer is borrowed: masterRoot keeps holding the node, so callers must not delete it.
Routing::ReuseNode* Library::root() { return library().masterRoot.get(); }
void Library::setPartRoot(Routing::ReuseNode* node) { library().partRoot = node; }
// Records one group of titles that count as synonyms, stored in upper case and without duplicates.
// For example, "Size", "SIZE" and "Bore" give a group of two, BORE and SIZE. Each call appends a
// separate group, even when it shares titles with an earlier one.
void Library::addTitleSynonyms(const std::vector<std::string>& titles) {
    std::set<std::string> group;
    // Taken by value because the loop below rewrites the characters; the caller's titles stay as
    // they were.
    for (std::string title : titles) {
        for (char& c : title)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Inserted only after conversion, so that titles differing just in case fall together in
        // the set.
        group.insert(title);
    }
    library().titleSynonyms.push_back(group);
}
void Library::setStockRoot(Routing::ReuseNode* node) { library().stockRoot = node; }
void Library::setOverstockRoot(Routing::ReuseNode* node) { library().overstockRoot = node; }
void Library::setSpaceReservationRoot(Routing::ReuseNode* node) { library().spaceReservationRoot = node; }
void Library::setFillerRoot(Routing::ReuseNode* node) { library().fillerRoot = node; }
void Library::setDisciplineStartNodes(const std::vector<Routing::ReuseNode*>& nodes) {
    // Replaces the whole list; nodes from an earlier call are not kept.
    library().disciplineStartNodes = nodes;
}
void Library::setSpecificationName(const std::string& name) { library().specificationName = name; }
std::string Library::specificationName() const { return library().specificationName; }
const std::vector<std::string>& Library::specificationResets() const { return library().specificationResets; }

void Library::setRunSpecification(tag_t run, const std::string& name) {
    library().runSpecifications[run] = name;
}
const std::vector<tag_t>& Library::specificationRunsUsed() const { return library().specificationRunsUsed; }
int Library::specificationChangedNotes() const { return library().specificationChangedNotes; }

// --- The specifications file ----------------------------------------------------------------

void Library::addSpecification(const Routing::Specification& specification) {
    library().specificationsFile.Store(specification);
}
const std::vector<Routing::Specification>& Library::specifications() const {
    return library().specificationsFile.Specifications();
}
const Routing::Specification* Library::specification(const std::string& name) const {
    return library().specificationsFile.Find(UString(name));
}
void Library::setSpecificationFileAccess(host::SpecificationsFileState::Access access) {
    library().specificationsFile.access = access;
}
// Puts the bare name straight into legacyNames, without going through Store and without checking
// whether it is already there.
void Library::addLegacySpecification(const std::string& name) {
    library().specificationsFile.legacyNames.push_back(name);
}
void Library::setListsNoneSpecification(bool lists) { library().specificationsFile.listsNone = lists; }
const std::vector<std::string>& Library::specificationSaves() const {
    return library().specificationsFile.saves;
}
const std::vector<std::string>& Library::currentSpecificationRequests() const {
    return library().specificationsFile.currentRequests;
}
int Library::applicationChangedNotes() const { return library().specificationsFile.applicationChangedNotes; }

// --- Part files ---------------------------------------------------------------------------

void PartFiles::setFullPath(const std::string& partName, const std::string& fullPath) {
    library().fullPaths[partName] = fullPath;
}
void PartFiles::setManagedMode(bool managed) { library().managedMode = managed; }
void PartFiles::addTemplateFile(const std::string& fullPath) { library().templateFiles.insert(fullPath); }
void PartFiles::setDisplayName(const std::string& name, const std::string& display) {
    library().displayNames[name] = display;
}
const std::vector<std::pair<std::string, int>>& PartFiles::displayNameCalls() const {
    return library().displayNameCalls;
}
// Queues an answer ahead of the dialog that will need it. Repeated calls add further answers in
// call order and do not overwrite the earlier ones.
void PartFiles::answerPartFileDialog(int answer, const std::string& fileName) {
    library().partFileAnswers.push_back({answer, fileName});
}
const std::vector<host::FileDialogCall>& PartFiles::partFileDialogs() const {
    return library().partFileCalls;
}
void PartFiles::answerFileBox(int answer, const std::string& fileName) {
    library().fileBoxAnswers.push_back({answer, fileName});
}
const std::vector<host::FileDialogCall>& PartFiles::fileBoxes() const { return library().fileBoxCalls; }
void PartFiles::answerClassicCreatePart(const std::string& name) {
    library().classicCreatePartNames.push_back(name);
}
// Appends a status and text pair, so several failures can be lined up before the code under test
// runs.
void PartFiles::failSimpleNameWithText(int status, const std::string& text) {
    library().simpleNameFailures.emplace_back(status, text);
}
const std::vector<host::ClassicCreatePartCall>& PartFiles::classicCreateParts() const {
    return library().classicCreatePartCalls;
}
const std::vector<host::TemplateDrop>& PartFiles::templateDrops() const { return library().templateDrops; }
// Changes the table behind host::environment(), which ResetLibraryFamilies clears. Setting an
// empty value still leaves an entry; only unsetEnvironment removes it.
void PartFiles::setEnvironment(const std::string& name, const std::string& value) {
    host::environment()[name] = value;
}
void PartFiles::unsetEnvironment(const std::string& name) { host::environment().erase(name); }
void PartFiles::setRoutingPartType(const std::string& fileName, int partType) {
    // A negative type means "forget this file": -1 erases the entry, while 0 is stored like any
    // other type. Erasing a file that has no entry does nothing.
    if (partType < 0)
        host::library().routingPartTypes.erase(fileName);
    else
        host::library().routingPartTypes[fileName] = partType;
}
const std::vector<std::string>& PartFiles::routingPartTypeQueries() const {
    return host::library().routingPartTypeQueries;
}

// --- Navigator ----------------------------------------------------------------------------

void Navigator::setApplication(int application) { host::nav().application = application; }

namespace {

// Gives the open navigator or throws, so callers need no null check of their own. The reference
// lasts only until the navigator is closed or another is opened.
ToolingUI::KRUNAVNavBase& Current() {
    ToolingUI::KRUNAVNavBase* navigator = host::nav().navigator.get();
    if (!navigator)
        throw ScriptError("no navigator is open");
    return *navigator;
}

// Replaces any open navigator with a new one and fills its rule list before building the tree. The
// host's rules go in first, then those made by the create functions registered for the category,
// and BuildRoots runs last so that it finds the complete list. The view may be null, which is how
// Navigator::open calls it.
void Open(ToolingUI::ReuseBrowseViewDialog* view, const std::set<int>& ruleTypes, int category) {
    host::CloseNavigator();
    host::nav().navigator = std::make_unique<ToolingUI::KRUNAVNavBase>(view);
    ToolingUI::KRUNAVNavBase& navigator = *host::nav().navigator;
    // The set yields each type once in ascending order, so asking for 7, 3 and 7 adds rules for 3
    // and then 7.
    for (int ruleType : ruleTypes) {
        // The host's own rules, outside the memory a test accounts.
        auto* rules = new ToolingUI::KRUNAVRules();
        OM::AdoptHostObject(rules);
        rules->SetRuleType(ruleType);
        navigator.AskRuleList()->AddRule(rules);
    }
    // Iterates over a copy, because a create function may register or remove functions while it
    // runs, which would upset a loop over the live list.
    const auto functions = host::nav().createFunctions;
    for (const auto& function : functions) {
        // Categories must match exactly, and an entry without a function is passed over.
        if (function.category != category || !function.create)
            continue;
        // A create function may return null to contribute no rule; nothing is added to the list
        // then.
        if (ToolingUI::KRUNAVRules* rules = function.create(&navigator, function.clientData))
            navigator.AskRuleList()->AddRule(rules);
    }
    // Done after both loops, when the list already holds the rules from both sources.
    navigator.AskRuleList()->SetNavigator(&navigator);
    navigator.BuildRoots();
}

// Turns a menu into one string per entry, for comparison in a test. A greyed entry with action 12
// and label Edit reads "Edit (greyed)", or "12 Edit (greyed)" with ids; a separator reads "---"
// either way. A null menu gives an empty list, just as a menu without entries does.
std::vector<std::string> MenuLines(const TL_menu* menu, bool withIds = false) {
    std::vector<std::string> lines;
    if (!menu)
        return lines;
    for (const auto& entry : menu->Entries()) {
        if (entry.kind == TL_MENU_SEPARATOR) {
            lines.push_back("---");
            continue;
        }
        // An entry can be greyed in two ways, by its sensitive member or by a flag, and either one
        // is enough. RequireCommand applies the same test, so what is listed as greyed is also
        // refused as a command.
        const bool greyed = !entry.sensitive || (entry.flags & TL_MENU_FLAG_INSENSITIVE);
        lines.push_back((withIds ? std::to_string(entry.action) + " " : std::string()) + entry.label.str() +
                        (greyed ? " (greyed)" : ""));
    }
    return lines;
}

// Throws unless the command could be chosen from the menu: it must be present and not greyed. A
// null menu is reported as lacking the command.
void RequireCommand(const TL_menu* menu, int commandId) {
    const TL_menu::Entry* entry = menu ? menu->Find(commandId) : nullptr;
    if (!entry)
        throw ScriptError("the menu has no command " + std::to_string(commandId));
    if (!entry->sensitive || (entry->flags & TL_MENU_FLAG_INSENSITIVE))
        throw ScriptError("the command " + std::to_string(commandId) + " is greyed out");
}

// Finds the node behind an item of the open navigator, and throws for an item no node shows, so
// that a wrong item number fails with a clear message.
ToolingUI::KRUNAVNode& NodeOf(TL_item item) {
    ToolingUI::KRUNAVNode* node = Current().NodeOf(item);
    if (!node)
        throw ScriptError("no node shows item " + std::to_string(item));
    return *node;
}

} // namespace

void Navigator::open(const std::set<int>& ruleTypes, int category) { Open(nullptr, ruleTypes, category); }

void Navigator::openInBrowseView(ToolingUI::ReuseBrowseViewDialog& view, const std::set<int>& ruleTypes,
                                 int category) {
    Open(&view, ruleTypes, category);
}

void Navigator::close() { host::CloseNavigator(); }

ToolingUI::KRUNAVNavBase* Navigator::current() const { return host::nav().navigator.get(); }

ToolingUI::KRUNAVRootNode* Navigator::addRoot(int ruleType, TL_tree_list* treeList, TL_item item) {
    auto* root = new ToolingUI::KRUNAVRootNode();
    OM::AdoptHostObject(root, "Velt::ToolingUI::KRUNAVRootNode");
    Current().AdoptRoot(root, ruleType, treeList, item);
    return root;
}

void Navigator::build() { Current().BuildRoots(); }

void Navigator::expand(TL_item item) {
    // Called only for its check: an unknown item throws here before OpenItem is reached.
    NodeOf(item);
    Current().OpenItem(item, ToolingUI::TL_OPEN_EXPAND);
}

void Navigator::select(TL_item item) {
    // As in expand, the result is dropped and only the check matters.
    NodeOf(item);
    Current().SelectItem(item, 1);
}

std::vector<std::string> Navigator::contextMenu(TL_item item) {
    ToolingUI::KRUNAVNode& node = NodeOf(item);
    TL_menu* menu = node.GetContextMenu(Current().GetTreeList(), item, nullptr);
    // The lines are copied out as strings before the menu is freed, so they outlive it.
    std::vector<std::string> lines = MenuLines(menu);
    // The node that supplied the menu also releases it, unlike member menus, which go to
    // TL_menu_free. There is nothing to release when the node offers no menu.
    if (menu)
        node.FreeMenu(menu);
    return lines;
}

// Same as contextMenu, but each command line starts with its action number, which is the commandId
// that menuCommand expects.
std::vector<std::string> Navigator::contextMenuWithIds(TL_item item) {
    ToolingUI::KRUNAVNode& node = NodeOf(item);
    TL_menu* menu = node.GetContextMenu(Current().GetTreeList(), item, nullptr);
    std::vector<std::string> lines = MenuLines(menu, true);
    if (menu)
        node.FreeMenu(menu);
    return lines;
}

void Navigator::menuCommand(TL_item item, int commandId) {
    ToolingUI::KRUNAVNode& node = NodeOf(item);
    TL_tree_list* tree = Current().GetTreeList();
    TL_menu* menu = node.GetContextMenu(tree, item, nullptr);
    try {
        // Must come before OnMenuCommand: a missing or greyed command throws here, so the node is
        // never asked to run something the user could not pick.
        RequireCommand(menu, commandId);
        node.OnMenuCommand(tree, item, commandId, nullptr);
    } catch (...) {
        // The node may be gone with a refresh of its tree only where the command went through.
        node.FreeMenu(menu);
        throw;
    }
    node.FreeMenu(menu);
}

std::vector<TL_item> Navigator::roots() const {
    std::vector<TL_item> out;
    // Asking for the first child of TL_NULL_ITEM yields the first top-level item; the others
    // follow as its siblings.
    for (TL_item i = Current().AskFirstChild(TL_NULL_ITEM); i != TL_NULL_ITEM;
         i = Current().AskNextSibling(i))
        out.push_back(i);
    return out;
}

// Lists direct children only, in sibling order; an item without children gives an empty vector.
std::vector<TL_item> Navigator::children(TL_item item) const {
    std::vector<TL_item> out;
    for (TL_item i = Current().AskFirstChild(item); i != TL_NULL_ITEM; i = Current().AskNextSibling(i))
        out.push_back(i);
    return out;
}

std::string Navigator::label(TL_item item) const {
    return Current().GetTreeList()->AskItemText(item, 0).str();
}

// Passes on null for an item without a node, where the local NodeOf helper would throw, so a test
// can check that a node is absent. It still throws when no navigator is open.
ToolingUI::KRUNAVNode* Navigator::node(TL_item item) const { return Current().NodeOf(item); }

bool Navigator::hasExpander(TL_item item) const { return Current().AskItemHasChildren(item); }

// Searches in the tree list's own item order and compares the text of column 0 exactly. With
// duplicate labels the first one wins, and a label that is not found throws instead of returning
// TL_NULL_ITEM.
TL_item Navigator::find(const std::string& text) const {
    TL_tree_list* tree = Current().GetTreeList();
    for (TL_item item = tree->AskFirstItem(); item != TL_NULL_ITEM; item = tree->AskNextItem(item)) {
        if (tree->AskItemText(item, 0).str() == text)
            return item;
    }
    throw ScriptError("no item of the navigator is labelled " + text);
}

// The browse view is dereferenced without a null check, so the navigator must have been opened
// with one, as openInBrowseView does. The same holds for the member menu and command methods.
const std::vector<ToolingUI::MemberViewItem*>& Navigator::members() const {
    return Current().GetBrowseView()->GetMemberViewApp()->Items();
}

std::vector<std::string> Navigator::memberMenu(ToolingUI::MemberViewItem* item) {
    ToolingUI::MemberViewApp* view = Current().GetBrowseView()->GetMemberViewApp();
    TL_menu* menu = item->GetContextMenu(view, 0, nullptr);
    std::vector<std::string> lines = MenuLines(menu);
    TL_menu_free(menu);
    return lines;
}

std::vector<std::string> Navigator::memberMenuWithIds(ToolingUI::MemberViewItem* item) {
    ToolingUI::MemberViewApp* view = Current().GetBrowseView()->GetMemberViewApp();
    TL_menu* menu = item->GetContextMenu(view, 0, nullptr);
    std::vector<std::string> lines = MenuLines(menu, true);
    TL_menu_free(menu);
    return lines;
}

void Navigator::memberCommand(ToolingUI::MemberViewItem* item, int commandId) {
    ToolingUI::MemberViewApp* view = Current().GetBrowseView()->GetMemberViewApp();
    // The member view releases an item's menu when it closes, whatever the command did.
    std::unique_ptr<TL_menu, decltype(&TL_menu_free)> menu(item->GetContextMenu(view, 0, nullptr),
                                                           &TL_menu_free);
    // A null menu ends here as a missing command. The exception still passes through the
    // unique_ptr, which frees a menu if there is one and skips its deleter for null.
    RequireCommand(menu.get(), commandId);
    item->OnMenuCommand(view, 0, commandId, nullptr);
}

// Ends any earlier drag, then asks the item to start a new one. Only an answer of 1 leaves a drag
// under way for the drop methods; after any other answer the drag is ended at once and a later
// drop throws.
int Navigator::startDrag(ToolingUI::MemberViewItem* item) {
    host::EndDrag();
    host::Drag drag;
    const int answer = item->OnDragStart(0, &drag.count, &drag.types, &drag.sizes, &drag.data);
    // Stored before the answer is judged, because EndDrag takes no arguments and can reach what
    // the item filled in only through the shared state, even for a refused start.
    host::nav().drag = drag;
    host::nav().dragging = answer == 1;
    if (answer != 1)
        host::EndDrag();
    return answer;
}

void Navigator::endDrag() { host::EndDrag(); }

namespace {
// Plays a drop through the handler registered for the dragged type: select filter, test of the
// picked object, accept, operation, drop. Each stage can stop the sequence, and the outcome
// returned shows how far it came. A null selection stands for empty space; it skips the object
// test but is still handed to accept and drop. The drag is not ended here, so another drop can
// follow until endDrag or the next startDrag.
Navigator::DropOutcome Drop(const DDM_selected_object_s* selected) {
    const host::NavState& state = host::nav();
    if (!state.dragging || state.drag.count < 1 || !state.drag.types || !state.drag.types[0])
        throw ScriptError("drop without a drag under way");
    // Only the first dragged type decides the handler. It is copied so that the text passed to the
    // callbacks stays valid even if one of them ends the drag.
    const std::string type = state.drag.types[0];
    const host::DropHandler* handler = nullptr;
    // The loop runs on after a match, so when several handlers share a drag type the last one in
    // the list is used.
    for (const auto& candidate : state.dropHandlers)
        if (candidate.dragType == type)
            handler = &candidate;
    if (!handler)
        throw ScriptError("no drop handlers for the drag type " + type);
    Navigator::DropOutcome outcome;
    // A handler without a select filter counts as offering itself with 1. Only 0 stops the drop;
    // any other answer goes on.
    outcome.offered =
        handler->selectFilter ? handler->selectFilter(type.c_str(), &outcome.filter, handler->clientData) : 1;
    if (outcome.offered == 0)
        return outcome;
    // Applies the filter the handler has just filled in, and only to a real object: a position
    // drop carries NULL_TAG and passes. A rejected object returns before accept is asked.
    if (selected && selected->object != NULL_TAG && !SEL_test_type_full(&outcome.filter, selected->object))
        return outcome;
    // Here the answer must be exactly 1 to continue, stricter than the non-zero test above; a
    // missing accept callback counts as 1.
    outcome.accepted = handler->accept ? handler->accept(type.c_str(), selected, handler->clientData) : 1;
    if (outcome.accepted != 1)
        return outcome;
    // Runs ahead of the drop callback and leaves no trace in the outcome.
    if (handler->operation)
        handler->operation(type.c_str(), handler->clientData);
    // Without a drop callback the result is 0, even though the drop was accepted.
    outcome.dropped = handler->drop ? handler->drop(type.c_str(), selected, handler->clientData) : 0;
    return outcome;
}
} // namespace

Navigator::DropOutcome Navigator::dropOn(tag_t object, const Math::Point3& pickPoint) {
    const DDM_selected_object_s selected{object, pickPoint};
    return Drop(&selected);
}
// Carries a point but no object, so the callbacks receive a non-null selection whose object is
// NULL_TAG. dropOnEmptySpace differs in passing no selection at all.
Navigator::DropOutcome Navigator::dropAt(const Math::Point3& point) {
    const DDM_selected_object_s selected{NULL_TAG, point};
    return Drop(&selected);
}
Navigator::DropOutcome Navigator::dropOnEmptySpace() { return Drop(nullptr); }

void Navigator::setDialogActive(bool active) { host::nav().dialogActive = active; }

const std::vector<host::RuleCreateFunction>& Navigator::createFunctions() const {
    return host::nav().createFunctions;
}
const std::vector<host::DropHandler>& Navigator::dropHandlers() const { return host::nav().dropHandlers; }
const std::vector<std::pair<ToolingUI::KRUNAVNavBase*, int>>& Navigator::callbacksRun() const {
    return host::nav().callbacksRun;
}

const std::vector<host::RootRefresh>& Navigator::refreshes() const { return host::nav().refreshes; }

// Compares addresses only and never dereferences the root, so the count does not depend on the
// root's contents.
std::size_t Navigator::refreshCount(const ToolingUI::KRUNAVRootNode* root) const {
    std::size_t n = 0;
    for (const auto& refresh : host::nav().refreshes)
        n += refresh.root == root ? 1 : 0;
    return n;
}

// Counts repeats: if the navigator recorded items 5, 7 and 5, the answer for 5 is 2.
std::size_t Navigator::selections(TL_item item) const {
    const auto& all = Current().Selections();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), item));
}

// --- Application view ----------------------------------------------------------------------

void AppView::setDiscipline(int discipline) { host::libraryAppView().discipline = discipline; }
void AppView::setPartLayer(int layer) { host::libraryAppView().partLayer = layer; }
void AppView::setFoldTypes(const std::vector<std::pair<double, double>>& types) {
    host::libraryAppView().foldTypes = types;
}
void AppView::setStartNode(Kind kind, const std::string& name) {
    host::libraryAppView().startNodes[kind] = name;
}
// Replaces both maps for the kind together; pass an empty map for a side that should have no
// defaults.
void AppView::setDefaults(Kind kind, const Routing::CharxMap& optional, const Routing::CharxMap& required) {
    host::libraryAppView().optionalDefaults[kind] = optional;
    host::libraryAppView().requiredDefaults[kind] = required;
}
void AppView::setPartUnits(tag_t part, int units) {
    // The tag is looked up as a part, and one that is not a part throws before any units are
    // changed.
    auto* found = Geom::Find<Assy::Part>(part);
    if (!found)
        throw host::ScriptError("setPartUnits: not a part");
    host::AssemblyAccess::SetUnits(*found, units);
}

// --- Global dialogs, special state, diagnostics -----------------------------------------------

void GlobalUi::runEventLoop() { UI_APP_event_loop(); }
std::size_t GlobalUi::waiting() const { return host::globalDialogs().waiting.size(); }
// Gives one number per waiting dialog, in queue order, taken from its journalledBefore.
std::vector<std::size_t> GlobalUi::waitingEnteredAfter() const {
    std::vector<std::size_t> places;
    for (const host::GlobalDialog& dialog : host::globalDialogs().waiting)
        places.push_back(dialog.journalledBefore);
    return places;
}
const std::vector<host::GlobalDialogRun>& GlobalUi::runs() const { return host::globalDialogs().runs; }
void GlobalUi::setGlobalDialogOpen(bool open) { host::globalDialogs().da2Open = open; }
void GlobalUi::setPartOpenUnsafe(bool unsafe) { host::globalDialogs().partOpenUnsafe = unsafe; }
int GlobalUi::extraSpecialBegun() const { return host::globalDialogs().extraSpecialBegun; }
bool GlobalUi::extraSpecial() const { return host::globalDialogs().extraSpecialDepth > 0; }
int GlobalUi::workingIndicatorSwitches() const { return host::globalDialogs().workingIndicatorSwitches; }
bool GlobalUi::workingIndicator() const { return host::globalDialogs().workingIndicator; }
void GlobalUi::setListingManaged(bool managed) { host::ui().listingManaged = managed; }
int GlobalUi::listingOpenings() const { return host::ui().listingInits; }
void Library::setValidHierarchy(bool valid) { host::library().validHierarchy = valid; }
const std::vector<bool>& Library::reloads() const { return host::library().reloads; }
const std::vector<bool>& Library::specificationLoads() const { return host::library().specificationLoads; }
int Library::nodeQueries() const { return host::library().nodeQueries; }
const std::vector<Routing::CharxMap>& Library::nodeSearches() const { return host::library().nodeSearches; }
const std::vector<tag_t>& Library::postPlacementConnections() const {
    return host::library().postPlacementConnections;
}
const std::vector<bool>& Library::legacyConversionFlags() const {
    return host::library().legacyConversionFlags;
}
// Sets the depth outright and does not count up or down: a depth of 3 becomes 1 for true and 0 for
// false. The specialBegun counter is left alone.
void GlobalUi::setSpecial(bool special) { host::globalDialogs().specialDepth = special ? 1 : 0; }
int GlobalUi::specialBegun() const { return host::globalDialogs().specialBegun; }
bool GlobalUi::special() const { return host::globalDialogs().specialDepth > 0; }
const std::vector<host::DiagnosticRecord>& GlobalUi::diagnostics() const {
    return host::globalDialogs().diagnostics;
}

const std::vector<host::DiagnosticRegistration>& GlobalUi::diagnosticBuilders() const {
    return host::globalDialogs().diagnosticBuilders;
}

const std::vector<host::DiagnosticServiceSetting>& GlobalUi::diagnosticServiceSettings() const {
    return host::globalDialogs().diagnosticServiceSettings;
}

// Cancels the waiting dialogs from the front until the queue is empty. The queue is the live one,
// so a dialog added by an end callback is cancelled in its turn.
void AbandonGlobalDialogs() {
    auto& waiting = host::globalDialogs().waiting;
    while (!waiting.empty()) {
        // Copied and removed before its callback runs, so the callback may change the queue, and a
        // dialog whose callback throws is not met again.
        const host::GlobalDialog dialog = waiting.front();
        waiting.pop_front();
        try {
            // A dialog without an end callback is simply dropped from the queue.
            if (dialog.end)
                dialog.end(UIFW_CANCELLED);
        } catch (...) {
            // The session is ending: nobody is left to report to.
        }
    }
}

void GlobalUi::excludeBody(tag_t body, bool excluded) {
    if (excluded)
        host::globalDialogs().excludedBodies.insert(body);
    else
        host::globalDialogs().excludedBodies.erase(body);
}

// Puts the state families used here back to their defaults. Waiting dialogs are discarded without
// their end callbacks being called, so AbandonGlobalDialogs has to run first where they must be
// told.
void ResetLibraryFamilies() {
    host::ResetLibrary();
    host::environment().clear();
    // The navigator is closed while the navigator state is still intact; the assignment that
    // follows would otherwise destroy it along with the state.
    host::CloseNavigator();
    host::nav() = host::NavState{};
    host::libraryAppView() = host::LibraryAppViewState{};
    host::globalDialogs() = host::GlobalDialogState{};
}

} // namespace hostsim
