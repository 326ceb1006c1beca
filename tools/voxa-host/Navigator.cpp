// The navigators: the reuse palette's part library (its nodes, tree, member view and menus) and
// the routing events the library subscribed to.
#include "Shell.hpp"

#include "control/hostsim.hpp"
#include "events/Callback.hpp"
#include "library/ReuseLibrary.hpp"
#include "nav/MemberView.hpp"
#include "routing/Route.hpp"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace voxa_shell {

namespace {

// Searches the direct children alone, by exact name, and returns the first match. Null means no
// such child, which LibraryNode turns into either an error or a new node.
Routing::ReuseNode* LibraryChild(Routing::ReuseNode* parent, const std::string& name) {
    for (Routing::ReuseNode* child : parent->GetChildren()) {
        if (child->GetName().str() == name)
            return child;
    }
    return nullptr;
}

// The library node at the path below the master root; made (with its parents) when asked to.
Routing::ReuseNode* LibraryNode(hostsim::Host& host, const std::string& path, bool make, int lineNo) {
    // Descends one level for each name, starting at the master root. With make set a missing level
    // is added and the walk goes on below it; without it the first missing level ends the walk,
    // and the message gives the whole path rather than the level that failed.
    Routing::ReuseNode* node = host.library().root();
    for (const std::string& name : SplitPath(path)) {
        if (name.empty())
            throw SessionError{lineNo, "a library path needs a name at each level"};
        Routing::ReuseNode* child = LibraryChild(node, name);
        if (!child && !make)
            throw SessionError{lineNo, "the part library has no node " + path};
        // A missing child can reach this line only when make is set, because the test above has
        // thrown otherwise.
        node = child ? child : node->AddChild(UString(name), 0);
    }
    return node;
}

// Finds an item by the labels shown in the tree, not by library node names. It needs an open
// navigator and throws, rather than returning a null item, when a label on the path is not found.
TL_item NavigatorItem(hostsim::Host& host, const std::string& path, int lineNo) {
    if (!host.navigator().current())
        throw SessionError{lineNo, "no navigator is open"};
    // The search narrows level by level: first the roots, then the children of the item just
    // matched. Where two items of one level carry the same label, the first is taken.
    std::vector<TL_item> level = host.navigator().roots();
    TL_item found = TL_NULL_ITEM;
    for (const std::string& name : SplitPath(path)) {
        const auto at = std::find_if(level.begin(), level.end(),
                                     [&](TL_item item) { return host.navigator().label(item) == name; });
        if (at == level.end())
            throw SessionError{lineNo, "the navigator shows no item " + path};
        found = *at;
        level = host.navigator().children(found);
    }
    return found;
}

// Prints depth first, an item before its children. The indent is 2 * depth + 2, so roots start
// after 2 blanks and their children after 4. The marker takes two columns with or without an
// expander, which keeps the labels of one level aligned.
void PrintNavigatorItems(hostsim::Host& host, const std::vector<TL_item>& items, int depth) {
    for (TL_item item : items) {
        std::cout << std::string(2 * depth + 2, ' ') << (host.navigator().hasExpander(item) ? "+ " : "  ")
                  << host.navigator().label(item) << "\n";
        PrintNavigatorItems(host, host.navigator().children(item), depth + 1);
    }
}

// Shared by the commands that end by showing the tree, so their output has the same form and can
// be compared from one step to the next.
void PrintNavigatorTree(hostsim::Host& host) {
    std::cout << "navigator tree\n";
    PrintNavigatorItems(host, host.navigator().roots(), 0);
}

// Writes the entries on one line in menu order, separators included, in brackets so that labels
// with blanks remain distinct.
void PrintMenu(const std::vector<std::string>& entries) {
    std::cout << "  menu:";
    for (const std::string& entry : entries)
        std::cout << " [" << entry << "]";
    std::cout << "\n";
}

// Creates the node if needed, but works on an existing one too, so the command can also give a
// known node a new bitmap or filter.
void LibraryNodeAt(Session& s, const std::string& tail) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(tail);
    std::string path, key, value;
    parts >> path;
    Routing::ReuseNode* node = LibraryNode(host, path, true, lineNo);
    // The settings come as pairs of words, a key and its value, in whichever order they are
    // written. A key that is repeated simply sets the property again, so the last value holds.
    while (parts >> key >> value) {
        if (key == "bitmap")
            node->SetBitmap(UString(value));
        else if (key == "filter")
            node->SetFileSelectFilter(UString(value));
        else
            throw SessionError{lineNo, "library node takes a bitmap and a filter"};
    }
    std::cout << "library node " << path << "\n";
}

// Unlike LibraryNodeAt this does not create the node; a path the library does not have is an
// error.
void LibraryRow(Session& s, const std::string& tail) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(tail);
    std::string path, pair;
    parts >> path;
    Routing::ReuseNode* node = LibraryNode(host, path, false, lineNo);
    Routing::CharxMap row;
    while (parts >> pair) {
        const auto equals = pair.find('=');
        if (equals == std::string::npos || equals == 0)
            throw SessionError{lineNo, "library row needs characteristics NAME=VALUE"};
        // Values are stored as text even when they look like numbers: "NPS=50" holds the text
        // "50". The command "model library-node" differs here, as it turns such a value into a
        // whole number.
        row[UString(pair.substr(0, equals))] =
            Routing::RouteCharacteristicValue(UString(pair.substr(equals + 1)));
    }
    if (row.empty())
        throw SessionError{lineNo, "library row needs characteristics NAME=VALUE"};
    // Reached with at least one characteristic and after every word has been split, so a malformed
    // word adds no row. The number printed below is the new row's index counted from 0: a node
    // that had three rows prints 3.
    node->AddRow(row);
    std::cout << "library row " << path << " " << node->GetNumRows() - 1 << "\n";
}

// Replaces the list of start nodes with the paths in the order given. Each path is looked up
// before the list is set, so an unknown node leaves the old list standing. With no path the list
// becomes empty.
void LibraryStart(Session& s, const std::string& tail) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(tail);
    std::vector<Routing::ReuseNode*> starts;
    for (std::string path; parts >> path;)
        starts.push_back(LibraryNode(host, path, false, lineNo));
    host.library().setDisciplineStartNodes(starts);
    std::cout << "library start: " << starts.size() << " node(s)\n";
}

// Both arguments are single words. The path is recorded under the part name as it was typed; it is
// not opened or tested here.
void LibraryFile(Session& s, const std::string& tail) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(tail);
    std::string partName, path;
    if (!(parts >> partName >> path))
        throw SessionError{lineNo, "library file needs a part name and a path"};
    host.partFiles().setFullPath(partName, path);
    std::cout << "library file " << partName << ": " << path << "\n";
}

// Must come before the commands that pick an item, because NavigatorItem refuses to search when no
// navigator is open.
void NavigatorOpen(Session& s, const std::string&) {
    hostsim::Host& host = s.host;
    // The rules are those the library registered when the shell initialised it.
    host.navigator().open({});
    PrintNavigatorTree(host);
}

void NavigatorTree(Session& s, const std::string&) {
    hostsim::Host& host = s.host;
    PrintNavigatorTree(host);
}

// The whole argument is the path, so labels may contain blanks. The item has to be visible to be
// found: to reach a deeper level, its parents are expanded first if the navigator does not yet
// list their children.
void NavigatorExpand(Session& s, const std::string& tail) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    host.navigator().expand(NavigatorItem(host, tail, lineNo));
    PrintNavigatorTree(host);
}

// The member view shows the members of the selected item, so the selection has to come before the
// members are read. It also stays in force after the command ends.
void NavigatorMembers(Session& s, const std::string& tail) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    host.navigator().select(NavigatorItem(host, tail, lineNo));
    std::cout << "members of " << tail << "\n";
    for (ToolingUI::MemberViewItem* member : host.navigator().members())
        std::cout << "  " << member->GetDescriptiveName().str() << " | " << member->GetPathId().str() << "\n";
}

// Serves both menu commands; what says which, and also appears in the messages. Both branches find
// their target, print its menu, check the command id against that menu and run the command last,
// so an id the menu does not offer is never run.
void NavigatorMenu(Session& s, const std::string& what, const std::string& tail) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(tail);
    int command = 0;
    std::string path;
    // The id is the first word and the remainder of the line is the path, blanks included. An id
    // with nothing or just blanks after it is refused.
    if (!(parts >> command) || !std::getline(parts, path) || Trim(path).empty())
        throw SessionError{lineNo, "navigator " + what + " needs a command id and a path"};
    path = Trim(path);
    // Taken before anything is selected or run, so that PrintShown can limit itself to what this
    // command added.
    const Shown before = ShownNow(host);
    std::cout << "navigator " << what << " " << command << " " << path << "\n";
    if (what == "menu") {
        const TL_item item = NavigatorItem(host, path, lineNo);
        // Printed ahead of the check, so the output shows the menu even when the command id turns
        // out to be wrong.
        PrintMenu(host.navigator().contextMenuWithIds(item));
        RequireMenuCommand(host.navigator().contextMenuWithIds(item), command, lineNo);
        host.navigator().menuCommand(item, command);
        PrintShown(host, before);
        std::cout << "  browse view title: " << host.navigator().current()->GetBrowseView()->AskTitle().str()
                  << "\n";
        PrintNavigatorTree(host);
    } else {
        // The last slash separates the item's path from the member: "Piping/Elbows/E90" selects
        // the item "Piping/Elbows" and looks for the member "E90". A member whose name holds a
        // slash can therefore not be named this way.
        const auto slash = path.rfind('/');
        if (slash == std::string::npos)
            throw SessionError{lineNo, "navigator member-menu needs an item's path and a member name"};
        const std::string name = Trim(path.substr(slash + 1));
        // Selecting the item fills the member view that the loop below searches, so the order
        // cannot be swapped.
        host.navigator().select(NavigatorItem(host, path.substr(0, slash), lineNo));
        ToolingUI::MemberViewItem* member = nullptr;
        for (ToolingUI::MemberViewItem* candidate : host.navigator().members()) {
            if (candidate->GetDescriptiveName().str() == name) {
                member = candidate;
                break;
            }
        }
        if (!member)
            throw SessionError{lineNo, "the member view shows no member " + name};
        PrintMenu(host.navigator().memberMenuWithIds(member));
        RequireMenuCommand(host.navigator().memberMenuWithIds(member), command, lineNo);
        host.navigator().memberCommand(member, command);
        // The listing window is cleaned when the command opens it.
        PrintShown(host, {before.messages, before.cues, before.status, 0});
    }
}

// --- The navigator and the routing events -------------------------------------------------------

// What the navigator's roots have seen: how often each was selected (a part-library refresh ends
// by selecting its root again) and refreshed as the host's own roots are.
std::vector<std::size_t> RootMarks(hostsim::Host& host) {
    // Gives one number for each root, in the order of the roots, by adding its selection count to
    // its refresh count where it is a KRUNAVRootNode. The numbers mean nothing alone;
    // FireRoutingEvent takes them before and after an event and treats a difference as a refresh.
    // Without an open navigator the list is empty.
    std::vector<std::size_t> marks;
    if (!host.navigator().current())
        return marks;
    for (TL_item root : host.navigator().roots()) {
        auto* node = dynamic_cast<ToolingUI::KRUNAVRootNode*>(host.navigator().node(root));
        marks.push_back(host.navigator().selections(root) + (node ? host.navigator().refreshCount(node) : 0));
    }
    return marks;
}

// Fires one event and reports its effects by difference: the counters of the host are read before
// and after, and what has grown is printed. An effect that did not happen leaves no line in the
// output.
void FireRoutingEvent(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream words(rest);
    std::string name, kind;
    std::size_t index = 0;
    words >> name;
    // Maps the names used on the command line to the routing reasons. A new event needs an entry
    // here and its name in the error text and the help text.
    const std::pair<const char*, int> reasons[] = {{"app-view-changed", ROUTE_app_view_changed_reason},
                                                   {"discipline-changed", ROUTE_disc_changed_reason},
                                                   {"spec-changed", ROUTE_spec_changed_reason},
                                                   {"connection-created", ROUTE_connection_created_reason}};
    const auto reason =
        std::find_if(std::begin(reasons), std::end(reasons), [&](const auto& r) { return name == r.first; });
    if (reason == std::end(reasons))
        throw SessionError{lineNo, "event needs app-view-changed, discipline-changed, spec-changed or "
                                   "connection-created"};
    tag_t data = NULL_TAG;
    // The event data is optional. Once a word follows the name, however, it must be "segment" or
    // "point" and be followed by a number.
    if (words >> kind) {
        if ((kind != "segment" && kind != "point") || !(words >> index))
            throw SessionError{lineNo, "event data is a segment or control point of the model's path"};
        data = PathObject(s, kind, index);
    }
    // These are running totals for the whole session, so they have to be read before the event
    // fires; read later, the effects of this event could not be told from those of earlier ones.
    const std::vector<std::size_t> marksBefore = RootMarks(host);
    const int applicationNotesBefore = host.library().applicationChangedNotes();
    const std::size_t reloadsBefore = host.library().reloads().size();
    const int notesBefore = host.library().specificationChangedNotes();
    const std::size_t placementsBefore = host.library().postPlacementConnections().size();
    // Subscribers get a pointer to the tag, or a null pointer when the line named no object. The
    // tag is a local variable, so the pointer is good just until this function returns.
    const int ran = host.fireEvent(reason->second, data == NULL_TAG ? nullptr : &data);
    std::cout << "event " << name << (data == NULL_TAG ? "" : " #" + std::to_string(data)) << ": "
              << Count(ran, "subscriber") << " ran\n";
    if (const int notes = host.library().applicationChangedNotes() - applicationNotesBefore)
        std::cout << "  specification manager told of the application change " << Count(notes, "time")
                  << "\n";
    const std::vector<std::size_t> marks = RootMarks(host);
    const std::vector<TL_item> roots =
        host.navigator().current() ? host.navigator().roots() : std::vector<TL_item>{};
    // Compares the marks position by position. With {2, 0} before and {3, 0} after, the first root
    // is printed and the second skipped. A root at a position that had no mark before, such as one
    // in a navigator that was opened by the event, counts as refreshed.
    for (std::size_t i = 0; i < roots.size() && i < marks.size(); ++i) {
        if (i < marksBefore.size() && marks[i] == marksBefore[i])
            continue;
        std::cout << "  refreshed root " << host.navigator().label(roots[i]);
        // The first child is introduced by a colon and the rest by commas, as in "Elbows: A, B". A
        // root without children prints its label alone.
        const char* separator = ":";
        for (TL_item child : host.navigator().children(roots[i])) {
            std::cout << separator << " " << host.navigator().label(child);
            separator = ",";
        }
        std::cout << "\n";
    }
    if (const std::size_t reloads = host.library().reloads().size() - reloadsBefore)
        std::cout << "  library reloaded " << Count(static_cast<int>(reloads), "time") << "\n";
    if (const int notes = host.library().specificationChangedNotes() - notesBefore)
        std::cout << "  specification change noted " << Count(notes, "time") << "\n";
    // The list keeps the connections of earlier events, so printing starts at the old size: with 2
    // entries before and 3 now, just the entry at index 2 is printed.
    const auto& placements = host.library().postPlacementConnections();
    for (std::size_t i = placementsBefore; i < placements.size(); ++i)
        std::cout << "  post placement of connection #" << placements[i] << "\n";
}

} // namespace

// Returns quietly when the menu offers the command and throws otherwise, so callers place it
// directly before running the command.
void RequireMenuCommand(const std::vector<std::string>& menu, int command, int line) {
    // Menu entries start with their id and a blank. The blank belongs to the search text so that
    // an id does not match a longer one: command 1 looks for "1 " and passes over "12 Refresh".
    const std::string id = std::to_string(command) + " ";
    std::string commands;
    for (const std::string& entry : menu) {
        if (entry.rfind(id, 0) == 0)
            return;
        // Collects the entries for the error message and leaves out the separators. A menu of "12
        // Refresh", "---" and "14 Delete" lists "12 Refresh, 14 Delete".
        if (entry != "---")
            commands += (commands.empty() ? "" : ", ") + entry;
    }
    throw SessionError{line, "the menu has no command " + std::to_string(command) + "; " +
                                 (commands.empty() ? "it has none" : "its commands: " + commands)};
}

const std::vector<Instruction>& NavigatorInstructions() {
    // Built once, on the first call. The two menu entries use lambdas because NavigatorMenu takes
    // an extra argument that says which menu is meant. The event entry has no second command word,
    // hence the nullptr, and FireRoutingEvent reads the event's name from its argument itself.
    static const std::vector<Instruction> instructions = {
        {Topic::Navigators, "library", "node", "library node PATH [bitmap B] [filter F]",
         "adds the node PATH (names from the master root joined by \"/\", its parents made as needed) to the "
         "part library, with a bitmap and a file-select filter",
         LibraryNodeAt},
        {Topic::Navigators, "library", "row", "library row PATH NAME=VALUE ...",
         "adds a row of characteristics to the library node PATH", LibraryRow},
        {Topic::Navigators, "library", "start", "library start PATH ...",
         "makes the library nodes the discipline start nodes, in order", LibraryStart},
        {Topic::Navigators, "library", "file", "library file PART_NAME PATH",
         "the full path of the part file of the part name", LibraryFile},
        {Topic::Navigators, "navigator", "open", "navigator open",
         "opens the reuse palette (with the rules the library registered when the shell initialised it); "
         "prints the tree",
         NavigatorOpen},
        {Topic::Navigators, "navigator", "tree", "navigator tree",
         "prints the tree: each item shown, indented by its level, \"+\" marking one with an expander",
         NavigatorTree},
        {Topic::Navigators, "navigator", "expand", "navigator expand PATH",
         "opens the item at PATH (labels from the top joined by \"/\") and prints the tree", NavigatorExpand},
        {Topic::Navigators, "navigator", "members", "navigator members PATH",
         "selects the item and prints its member view (name | path id)", NavigatorMembers},
        {Topic::Navigators, "navigator", "menu", "navigator menu ID PATH",
         "right-clicks the item, prints its menu (each command with its ID) and runs command ID; prints what "
         "the user was shown, the "
         "browse view's title and the tree",
         [](Session& s, const std::string& tail) { NavigatorMenu(s, "menu", tail); }},
        {Topic::Navigators, "navigator", "member-menu", "navigator member-menu ID PATH/NAME",
         "right-clicks the member NAME in the member view of the item at PATH, prints its menu (each command "
         "with its ID) and runs "
         "command ID; prints what the user was shown (the listing window among it)",
         [](Session& s, const std::string& tail) { NavigatorMenu(s, "member-menu", tail); }},
        {Topic::Events, "event", nullptr, "event NAME [segment|point N]",
         "fires the routing event NAME (app-view-changed, discipline-changed, spec-changed, "
         "connection-created), with the tag of segment N or control point N of the model's path as its call "
         "data or with none, and prints what it reached: the subscribers that ran, the navigator roots "
         "refreshed (with their top rows), the library reloads, specification notes and post placements",
         FireRoutingEvent},
    };
    return instructions;
}

} // namespace voxa_shell
