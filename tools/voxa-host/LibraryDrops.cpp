// The part library's entries and drops from its navigator: a node's entry or row dragged onto the
// model, and "Search Children" on a node, with the dialogs they open.
#include "Shell.hpp"

#include "control/hostsim.hpp"
#include "control/stock_browser_control.hpp"
#include "geom/GeomState.hpp"
#include "library/ReuseLibrary.hpp"
#include "nav/MemberView.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"

#include <iostream>
#include <memory>
#include <set>
#include <sstream>

namespace voxa_shell {

namespace {

constexpr int kSearchChildrenCommand = 26691;

// One drop as Drag parses it. The closure given to the session keeps its own copy, so the values
// outlast the parsing.
struct LibraryDrop {
    std::string node;
    std::string partNumber; // empty: the node's entry
    tag_t object = NULL_TAG;
};

// Looks under the part root first, then the stock root, so a name present under both yields the
// part node. A root the session has not made yet is null and is skipped. The result is never null:
// a name found nowhere ends in a SessionError at the given line.
Routing::ReuseNode* LibraryNode(Session& s, const std::string& name, int line) {
    for (Routing::ReuseNode* root : {s.partRoot, s.stockRoot})
        if (Routing::ReuseNode* found = root ? root->FindChild(UString(name)) : nullptr)
            return found;
    throw SessionError{line, "no library node " + name};
}

// The navigator with the part library's rules, which the library registered when the shell
// initialised it.
void OpenLibraryNavigator(Session& s) {
    // The flag lives in the session, so drops and searches share one navigator, opened by
    // whichever comes first.
    if (s.libraryNavigatorOpen)
        return;
    s.host.navigator().open({});
    s.libraryNavigatorOpen = true;
}

// Expands the library root and each item directly below it before looking for the name, then
// selects the node found. RunLibraryDrop reads the navigator's members after this selection. A
// name the navigator cannot find becomes a SessionError at the instruction's line.
TL_item ShowLibraryNode(hostsim::Host& host, const std::string& name, int line) {
    const TL_item root = host.navigator().find("Routing Part Library");
    host.navigator().expand(root);
    for (TL_item item : host.navigator().children(root))
        host.navigator().expand(item);
    try {
        const TL_item item = host.navigator().find(name);
        host.navigator().select(item);
        return item;
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{line, e.what()};
    }
}

// The user of the dialogs a library action opens: the first takes the session's actions, the
// ones after it OK.
} // namespace

// Registers one handler for each of the three dialog classes, because which of them opens first
// depends on the action. Call it before the drop or menu command that opens them.
void ScriptLibraryDialogs(Session& session, const std::vector<Action>& actions, bool ok) {
    hostsim::Host& host = session.host;
    // The handlers outlive this call, so the flag sits on the heap and each handler shares it. A
    // new call makes a new flag, so the next library action again gives its actions to its first
    // dialog.
    auto used = std::make_shared<bool>(false);
    for (const char* cls : {kReuseSearch, kPlacePart, "Velt::RoutingUI::StockUI"}) {
        const int closeLine = session.closeLine;
        // The actions are copied into the handler, which may run after the caller's vector is
        // gone; the session is held by reference and must outlive it.
        host.user().on(cls, [&session, actions, ok, used, cls, closeLine](hostsim::Dialog& dialog) {
            std::cout << "  dialog " << cls << "\n";
            if (*used)
                return hostsim::Press::Ok;
            *used = true;
            // The flag is already set here, so a dialog that opens while the actions are being
            // performed takes OK instead of the same actions again. Act answers a failed action
            // with Cancel and leaves the failure in the session, where RaiseFailure picks it up
            // later.
            return Act(session, dialog, actions, ok, closeLine);
        });
    }
}

namespace {

// Selects the node, starts the drag, registers the dialog handlers, then drops and runs the event
// loop. The drag is ended before anything is reported, and a failure stored by a dialog is raised
// only after the host's output is printed.
void RunLibraryDrop(Session& session, const LibraryDrop& drop, const std::vector<Action>& actions, bool ok,
                    int line) {
    hostsim::Host& host = session.host;
    OpenLibraryNavigator(session);
    ShowLibraryNode(host, drop.node, line);
    const std::string member = drop.partNumber.empty() ? drop.node : drop.partNumber;
    ToolingUI::MemberViewItem* dragged = nullptr;
    // The loop has no early exit; the test on dragged keeps the first member of that name when
    // several match.
    for (ToolingUI::MemberViewItem* candidate : host.navigator().members())
        if (!dragged && candidate->GetDescriptiveName().str() == member)
            dragged = candidate;
    if (!dragged || host.navigator().startDrag(dragged) != 1)
        throw SessionError{line, "no drag of " + member + " from " + drop.node};
    const std::size_t callsBefore = host.journal().calls().size();
    const Shown shownBefore = ShownNow(host);
    const std::set<tag_t> stocksBefore(host::StocksOver(drop.object).begin(),
                                       host::StocksOver(drop.object).end());
    // WhyRefused quotes only cues, status lines and messages newer than this mark, so it must be
    // set before a dialog can refuse OK.
    session.commandShown = ShownNow(host);
    ScriptLibraryDialogs(session, actions, ok);
    Math::Point3 at;
    // A segment is dropped on at its end 0, a control point at its own location. Only the position
    // comes from that end; dropOn still receives the segment itself.
    const tag_t located = ROUTE_is_segment(drop.object) ? host::SegmentEnd(drop.object, 0) : drop.object;
    if (auto* entity = Geom::Find<Geom::Entity>(located))
        entity->AskLocation(&at);
    std::cout << "library-drop " << member << " on #" << drop.object << " at " << Render(at) << "\n";
    try {
        const auto outcome = host.navigator().dropOn(drop.object, at);
        std::cout << "  offered " << outcome.offered << ", accepted " << outcome.accepted << ", dropped "
                  << outcome.dropped << "\n";
        // Inside the same try as the drop, so an error raised from the event loop is printed like
        // one from dropOn and the drag still ends.
        host.globalUi().runEventLoop();
    } catch (const Error::Exception& e) {
        std::cout << "  error " << e.Code() << ": " << e.Message() << "\n";
    } catch (const hostsim::ScriptError& e) {
        // The throw below skips the endDrag after the handlers, so the drag has to be ended here
        // too.
        host.navigator().endDrag();
        throw SessionError{line, e.what()};
    }
    host.navigator().endDrag();
    PrintSince(host, callsBefore, shownBefore);
    // Throws if a dialog's action failed, so the stock lines below appear only for a drop without
    // such a failure.
    RaiseFailure(session);
    for (tag_t stock : host::StocksOver(drop.object))
        if (!stocksBefore.count(stock))
            std::cout << "  dropped stock #" << stock << " kept on #" << drop.object << "\n";
}

// Follows the order of RunLibraryDrop, but sends a menu command to the node's item instead of
// dragging a member, so there is no drag to end.
void RunSearchChildren(Session& session, const std::string& node, const std::vector<Action>& actions, bool ok,
                       int line) {
    hostsim::Host& host = session.host;
    OpenLibraryNavigator(session);
    const TL_item item = ShowLibraryNode(host, node, line);
    const std::size_t callsBefore = host.journal().calls().size();
    const Shown shownBefore = ShownNow(host);
    session.commandShown = ShownNow(host);
    ScriptLibraryDialogs(session, actions, ok);
    std::cout << "search-children " << node << "\n";
    try {
        host.navigator().menuCommand(item, kSearchChildrenCommand);
    } catch (const Error::Exception& e) {
        std::cout << "  error " << e.Code() << ": " << e.Message() << "\n";
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{line, e.what()};
    }
    PrintSince(host, callsBefore, shownBefore);
    RaiseFailure(session);
    // Lists what the navigator holds after the command, without comparing it with what it held
    // before.
    for (ToolingUI::MemberViewItem* shown : host.navigator().members())
        std::cout << "  member " << shown->GetDescriptiveName().str() << "\n";
}

// Serves both library instructions: "entry" adds a node, creating missing roots on the way, and
// the other branch adds a row to a node that must already exist.
void Entry(Session& s, const std::string& what, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(rest);
    std::string name;
    parts >> name;
    if (what == "entry") {
        std::string kind;
        parts >> kind;
        if (kind != "part" && kind != "stock")
            throw SessionError{lineNo, "library entry needs a name and part or stock"};
        // The part root is named first: without one the whole library would be parts.
        if (!s.partRoot) {
            s.partRoot = host.library().root()->AddChild(UString("Parts"), 0);
            host.library().setPartRoot(s.partRoot);
        }
        // A reference to the session's own pointer, so assigning a new stock root below also
        // records it in the session.
        Routing::ReuseNode*& root = kind == "part" ? s.partRoot : s.stockRoot;
        if (kind == "stock" && !root) {
            root = host.library().root()->AddChild(UString("Stock"), 1);
            host.library().setStockRoot(root);
        }
        {
            // Rebuilt at each entry so that a stock root made just now joins the list: after a
            // first part entry it holds Parts alone, after the first stock entry Parts and Stock.
            std::vector<Routing::ReuseNode*> starts;
            for (Routing::ReuseNode* start : {s.partRoot, s.stockRoot})
                if (start)
                    starts.push_back(start);
            host.library().setDisciplineStartNodes(starts);
        }
        root->AddChild(UString(name), kind == "part" ? 0 : 1);
        std::cout << "library entry " << name << " under " << root->GetName().str() << "\n";
    } else {
        Routing::ReuseNode* node = LibraryNode(s, name, lineNo);
        Routing::CharxMap row;
        std::string pair;
        while (parts >> pair) {
            // Splits at the first equals sign, so A=B=C is the name A with the value B=C. Pairs
            // are separated by blanks, so a value cannot contain one.
            const auto eq = pair.find('=');
            if (eq == std::string::npos)
                throw SessionError{lineNo, "library entry-row needs NAME=VALUE pairs"};
            const std::string value = pair.substr(eq + 1);
            // Digits alone make an integer: 12 is stored as a number, while 2.5, -3 and an empty
            // value stay text.
            const bool whole = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
            row[UString(pair.substr(0, eq))] = whole ? Routing::RouteCharacteristicValue(std::stoi(value))
                                                     : Routing::RouteCharacteristicValue(UString(value));
        }
        node->AddRow(row);
        std::cout << "library entry-row of " << name << ": " << row.size() << " characteristics\n";
        // The test for a stock root comes first so that a node without a parent cannot match a
        // root that was never made.
        if (s.stockRoot && node->GetParent() == s.stockRoot) {
            // A stock row names stock data of its part: a round section of its "OD".
            auto od = row.find(UString("OD"));
            // OD=12 gives a diameter of 12; a row without OD gets 10.
            const double diameter = od != row.end() ? od->second.GetIntValue() : 10;
            host.stock().data(row, ROUTE_cross_section::Circle(diameter),
                              Routing::ReuseNode::GetPartName(row).str());
            std::cout << "  stock data of diameter " << diameter << "\n";
        }
    }
}

void Drag(Session& s, const std::string& rest) {
    std::istringstream parts(rest);
    std::vector<std::string> tokens;
    for (std::string w; parts >> w;)
        tokens.push_back(w);
    // The sizes are checked first because tokens.size() - 2 would wrap around on a shorter list.
    // The target is read from the end, so "NODE segment 2" and "NODE NUMBER segment 2" both parse.
    if (tokens.size() < 3 || tokens.size() > 4 ||
        (tokens[tokens.size() - 2] != "segment" && tokens[tokens.size() - 2] != "point"))
        throw SessionError{s.line, "library-drop needs a node, maybe a part number, and segment or point N"};
    LibraryDrop drop;
    drop.node = tokens[0];
    if (tokens.size() == 4)
        drop.partNumber = tokens[1];
    // Called only for its exception: an unknown node is reported here, before the drop is handed
    // to the session.
    LibraryNode(s, drop.node, s.line);
    try {
        const std::size_t index = std::stoul(tokens.back());
        drop.object =
            tokens[tokens.size() - 2] == "segment" ? s.path.segment(index) : s.path.controlPoint(index);
    } catch (const std::exception& e) {
        throw SessionError{s.line, e.what()};
    }
    // Copied because the closure holds the session by reference, and s.line may have moved on when
    // it runs.
    const int line = s.line;
    s.open(kReuseSearch, [&s, drop, line](const std::vector<Action>& actions, bool ok) {
        RunLibraryDrop(s, drop, actions, ok, line);
    });
}

// Takes the whole rest of the line as the node's name and checks it at once, before the dialog's
// actions are collected.
void SearchChildren(Session& s, const std::string& rest) {
    LibraryNode(s, rest, s.line);
    const int line = s.line;
    s.open(kReuseSearch, [&s, rest, line](const std::vector<Action>& actions, bool ok) {
        RunSearchChildren(s, rest, actions, ok, line);
    });
}

} // namespace

// Built once, at the first call. Both "library" rows lead to Entry; their lambdas supply the word
// that selects its branch.
const std::vector<Instruction>& LibraryDropInstructions() {
    static const std::vector<Instruction> instructions = {
        {Topic::Library, "library", "entry", "library entry NAME part|stock",
         "a node of the part library under its part root or stock root",
         [](Session& s, const std::string& rest) { Entry(s, "entry", rest); }},
        {Topic::Library, "library", "entry-row", "library entry-row NODE N=V ...",
         "a row of the node: its characteristics (whole numbers as integers); a row of a stock node also "
         "names "
         "stock data, round of its \"OD\"",
         [](Session& s, const std::string& rest) { Entry(s, "entry-row", rest); }},
        {Topic::Library, "library-drop", nullptr, "library-drop NODE [NUMBER] segment|point N",
         "drags the node's entry (or its row of the part number) from the part-library navigator and drops "
         "it "
         "on segment or control point N of the model's path; the lines up to \"ok\" or \"cancel\" are the "
         "user's "
         "actions in the first dialog the drop opens (the library search for an entry, else Place Part or "
         "the "
         "stock's dialog), later ones take OK",
         Drag},
        {Topic::Library, "search-children", nullptr, "search-children NODE",
         "runs \"Search Children\" on the node in the navigator; the lines up to \"ok\" or \"cancel\" are "
         "the "
         "user's actions in the library search (criterion NAME VALUE: the characteristic's value typed; line "
         "BLOCK N: line N of a list box selected)",
         SearchChildren},
    };
    return instructions;
}

} // namespace voxa_shell
