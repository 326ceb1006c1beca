// The specifications: the file's specifications, the specifications palette and its menus, and
// the Specification dialog.
#include "Shell.hpp"

#include "control/hostsim.hpp"
#include "library/Specification.hpp"
#include "nav/MemberView.hpp"
#include "om/OM.hpp"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace voxa_shell {

namespace {

// What the specifications file holds, specification by specification.
void PrintSpecificationsFile(hostsim::Host& host) {
    for (const Routing::Specification& specification : host.library().specifications()) {
        std::cout << "  file: " << specification.GetName().str() << " \""
                  << specification.GetDescription().str() << "\"\n";
        for (const Routing::AttributeRelationship& relationship : specification.GetAttributeRelationships()) {
            std::cout << "    relationship " << relationship.GetLibraryNodeId().str();
            // A relationship's filter data is a list of pairs. The first of each pair is printed
            // as the key, and the values come from the call with the same index, joined by commas,
            // so one pair prints as " key=a,b". The cast is there because that call is given an
            // int while the loop counts in size_t.
            for (std::size_t i = 0; i < relationship.GetFilterData().size(); ++i)
                std::cout << " " << relationship.GetFilterData()[i].first.str() << "="
                          << relationship.GetFilterDataAsCommaString(static_cast<int>(i)).str();
            std::cout << "\n";
        }
    }
}

// Returns the first root whose label begins with the fixed text. With no navigator current, or no
// such root, it throws at the line given, so callers can use the result unchecked. It is called
// afresh wherever the root is needed instead of keeping the item between instructions.
TL_item SpecificationsRoot(hostsim::Host& host, int lineNo) {
    if (host.navigator().current()) {
        for (TL_item item : host.navigator().roots()) {
            // Searching backwards from position 0 can match only at the start, so this is a
            // "begins with" test: a label with more text after the words still matches, one with
            // text before them does not.
            if (host.navigator().label(item).rfind("Routing Specifications", 0) == 0)
                return item;
        }
    }
    throw SessionError{lineNo, "the specifications palette is not open"};
}

// Selects the root before asking for the members, the same order SpecificationItem uses, and
// leaves it selected afterwards.
void PrintSpecificationsRoot(hostsim::Host& host, int lineNo) {
    const TL_item root = SpecificationsRoot(host, lineNo);
    host.navigator().select(root);
    std::cout << "  root: " << host.navigator().label(root) << "\n";
    for (ToolingUI::MemberViewItem* member : host.navigator().members())
        std::cout << "  item: " << member->GetDescriptiveName().str() << "\n";
}

// A palette command and the global dialogs it starts, then what the user saw and what the palette
// and the specifications file hold.
void RunSpecificationCommand(Session& session, const std::function<void()>& command, int lineNo) {
    hostsim::Host& host = session.host;
    // Set before the command runs, so that a refused OK is explained with what this command showed
    // and not with messages of earlier ones.
    session.commandShown = ShownNow(host);
    const Shown shownBefore = ShownNow(host);
    // The saves and commands are lists that grow, so their sizes now mark where this run's entries
    // begin. With 3 commands before and 5 after, the loop below prints entries 3 and 4.
    const std::size_t savesBefore = host.library().specificationSaves().size();
    const std::size_t commandsBefore = host.framework().commands().size();
    try {
        command();
        // The dialogs the command started run here, inside the try, so an error from one of them
        // is handled like an error from the command itself.
        host.globalUi().runEventLoop();
    } catch (const Error::Exception& e) {
        // A host error is part of the result: it is printed and the session goes on to the listing
        // below.
        std::cout << "  error " << e.Code() << " at " << e.Stem() << ": " << e.Message() << "\n";
    } catch (const hostsim::ScriptError& e) {
        // A script error ends the session at the instruction's line, so nothing below is printed
        // and a kept failure is not raised.
        throw SessionError{lineNo, e.what()};
    }
    const auto& commands = host.framework().commands();
    for (std::size_t i = commandsBefore; i < commands.size(); ++i)
        std::cout << "  dialog " << commands[i].className << ": " << commands[i].outcome << " "
                  << commands[i].answer << "\n";
    PrintShown(host, shownBefore);
    const auto& saves = host.library().specificationSaves();
    for (std::size_t i = savesBefore; i < saves.size(); ++i)
        std::cout << "  saved: " << saves[i] << "\n";
    PrintSpecificationsRoot(host, lineNo);
    // Comes last because a failed dialog action is only kept while the dialog is cancelled.
    // Raising it here lets the output above appear before the session ends.
    RaiseFailure(session);
}

// Compares the whole name exactly and returns the first match, so of two items with the same name
// only the first can be reached.
ToolingUI::MemberViewItem* SpecificationItem(hostsim::Host& host, const std::string& name, int lineNo) {
    host.navigator().select(SpecificationsRoot(host, lineNo));
    for (ToolingUI::MemberViewItem* member : host.navigator().members()) {
        if (member->GetDescriptiveName().str() == name)
            return member;
    }
    throw SessionError{lineNo, "the specifications palette shows no item " + name};
}

void Add(Session& s, const std::string& tail) {
    // Only the first bar divides, so later ones stay in the description. For "A1 | Copper" the bar
    // is at 3: "A1 " is trimmed to "A1" and the text from 4 on to "Copper". Without a bar, npos
    // makes the first substr take the whole tail.
    const auto bar = tail.find('|');
    Routing::Specification specification(UString(Trim(tail.substr(0, bar))), 1);
    // Checked before the library is touched, so a tail such as "| text" stores nothing.
    if (specification.GetName().empty())
        throw SessionError{s.line, "specification add needs a name"};
    if (bar != std::string::npos)
        specification.SetDescription(UString(Trim(tail.substr(bar + 1))));
    s.host.library().addSpecification(specification);
    std::cout << "specification add " << specification.GetName().str() << "\n";
}

void Active(Session& s, const std::string& tail) {
    s.host.library().setSpecificationName(tail);
    std::cout << "specification active " << tail << "\n";
}

void Palette(Session& s, const std::string&) {
    // The rules are those the library registered when the shell initialised it.
    s.host.navigator().open({});
    std::cout << "specification palette\n";
    PrintSpecificationsRoot(s.host, s.line);
}

void Root(Session& s, const std::string& tail) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    // Text that is not a number gives 0, which then has to pass the menu check like any other ID.
    const int command = std::atoi(tail.c_str());
    std::cout << "specification root " << command << "\n";
    RequireMenuCommand(host.navigator().contextMenuWithIds(SpecificationsRoot(host, lineNo)), command,
                       lineNo);
    // The root is looked up again when the command runs. Capturing by reference is sound because
    // the callback is used up before this function returns.
    RunSpecificationCommand(
        s, [&] { host.navigator().menuCommand(SpecificationsRoot(host, lineNo), command); }, lineNo);
}

void Item(Session& s, const std::string& tail) {
    hostsim::Host& host = s.host;
    std::istringstream parts(tail);
    int command = 0;
    std::string name;
    // The ID is read first and the rest of the line is the name, so "12 Copper Pipe" gives 12 and
    // "Copper Pipe". If no number can be read, the stream has failed, getline reads nothing and
    // the name stays empty.
    parts >> command;
    std::getline(parts, name);
    name = Trim(name);
    std::cout << "specification item " << command << " " << name << "\n";
    ToolingUI::MemberViewItem* item = SpecificationItem(host, name, s.line);
    RequireMenuCommand(host.navigator().memberMenuWithIds(item), command, s.line);
    RunSpecificationCommand(
        s, [&] { host.navigator().memberCommand(item, command); }, s.line);
}

// The actions up to "ok" or "cancel" are the user's in the next dialog of the class the palette
// opens.
void Expect(Session& s, const std::string& tail) {
    // Resolved now, so an unknown class is reported at the "expect" line and not when the dialog
    // closes.
    const std::string className = ResolveClass(tail, s.line);
    // Two steps: the outer function runs when the session reaches "ok" or "cancel" and only queues
    // the inner one, which acts when a later palette command opens the dialog.
    s.open(className, [&s, className](const std::vector<Action>& actions, bool ok) {
        // Copied now because another dialog block may have changed the session's closeLine by the
        // time the inner function runs. The actions are captured by copy for the same reason: they
        // arrive by reference.
        const int closeLine = s.closeLine;
        s.host.user().next(className, [&s, ok, actions, closeLine](hostsim::Dialog& dialog) {
            return Act(s, dialog, actions, ok, closeLine);
        });
    });
}

// The Specification dialog on a new specification or a copy of a stored one; then what the file
// holds.
void SpecificationDialog(Session& s, const std::string& rest) {
    // Shared ownership keeps the object alive after this function returns, until the stored run
    // has passed its raw pointer to the dialog.
    auto specification = std::make_shared<Routing::Specification>();
    if (!rest.empty()) {
        const Routing::Specification* stored = s.host.library().specification(rest);
        // The dialog gets a copy, so its edits do not touch the stored object directly.
        if (!stored)
            throw SessionError{s.line, "the specifications file holds no " + rest};
        *specification = *stored;
    }
    // Kept from the opening line, as the session will have moved on to later lines when the run is
    // called.
    const int line = s.line;
    s.open("Velt::RoutingUI::Specification", [&s, specification, line](const std::vector<Action>& actions,
                                                                       bool ok) {
        RunCommand(s, "Velt::RoutingUI::Specification", actions, ok, line, nullptr, specification.get());
        PrintSpecificationsFile(s.host);
    });
}

} // namespace

const std::vector<Instruction>& SpecificationInstructions() {
    static const std::vector<Instruction> instructions = {
        {Topic::Library, "specification", "add", "specification add NAME [| DESCRIPTION]",
         "stores a specification of the name (and the description) in the specifications file", Add},
        {Topic::Library, "specification", "active", "specification active NAME",
         "makes the specification of the name the active one", Active},
        {Topic::Navigators, "specification", "palette", "specification palette",
         "registers the specification rules as the interface object does, opens the reuse palette and prints "
         "the specifications root",
         Palette},
        {Topic::Navigators, "specification", "expect", "specification expect CLASS",
         "the lines up to \"ok\" or \"cancel\" are the user's actions in the next dialog of the class the "
         "palette "
         "opens, as for a command",
         Expect},
        {Topic::Navigators, "specification", "root", "specification root ID",
         "runs the specifications root's menu command ID", Root},
        {Topic::Navigators, "specification", "item", "specification item ID NAME",
         "runs the menu command ID of the specification item NAME (a wrong ID lists the commands there are); "
         "after either, the dialogs they start run, "
         "and the shell prints what the user was shown, the root's label, its items and the file's saves",
         Item},
        {Topic::Library, "specification-dialog", nullptr, "specification-dialog [NAME]",
         "the lines up to \"ok\" or \"cancel\" are the user's actions in the Specification dialog, opened on "
         "a new "
         "specification or on a copy of the one of the name in the specifications file; prints then what the "
         "file holds of each specification's name, description and relationships",
         SpecificationDialog},
    };
    return instructions;
}

} // namespace voxa_shell
