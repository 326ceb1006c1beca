// The host shell: loads libvoxa as the host would, lists what it registered and runs a session.
// Its command line and the session format are the usage text below (voxa-host --help).
#include "RoutingUI_ManualRouteData.hpp"
#include "RoutingUI_VoxaAPI.hpp"
#include "control/cableways_control.hpp"
#include "control/hostsim.hpp"
#include "control/place_part_control.hpp"
#include "control/stock_browser_control.hpp"
#include "control/terminals_control.hpp"
#include "control/variant_conditions_control.hpp"
#include "control/variants_control.hpp"
#include "events/Callback.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/Specification.hpp"
#include "nav/MemberView.hpp"
#include "om/OM.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "part/Undo.hpp"
#include "routing/FormboardGeometry.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SegmentRoles.hpp"
#include "routing/Variants.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/ManipBlocks.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace Velt;

// Printed to standard output for --help and for a run without a session, to standard error after a
// bad option. Nothing ties the text to the code: a new verb has to be added here and in
// RunSession, Perform or PerformRow. It is a raw string with an empty delimiter, so a closing
// parenthesis directly followed by a double quote would end it early.
constexpr const char* kUsage = R"(usage: voxa-host [--library PATH] SESSION
       voxa-host --help

Loads libvoxa (PATH, or the one built beside the shell) as the host would, calls its entry point
VOXA_init_module, initialises its navigators and event callbacks through the interface object it
answers, and runs the session.

A session is a text file of one instruction per line; blank lines and lines starting with '#'
are ignored.

  list                          the registered classes: name, parent, schema, tag, kind, attributes
  command CLASS [on segment|point N | on device]   runs the command CLASS (with segment N or
                                control point N of the model's path, or the last device made, as
                                its init object); the lines up to "ok" or "cancel" are the user's
                                actions in its dialog:
    row new TREE                  chooses New in the empty area of the tree control TREE
    row menu TREE R C ID          right-clicks cell C of row R of TREE and chooses entry ID
    row edit TREE R C             double-clicks cell C of row R of TREE (its editing opens)
    row type TREE TEXT            types TEXT (may be empty) into the open edit box and presses
                                  Enter; edits the host re-opens then open
    row list TREE                 prints the rows of TREE (child rows indented, check boxes
                                  as [x] or [ ])
    row select TREE R [R...]      selects row R alone, then adds the other rows to the selection
    row check TREE R              clicks the check box of row R of TREE
    row drag TREE R T before|after  drags row R of TREE onto row T, dropping it before or after
    set [BLOCK.]ATTRIBUTE VALUE   types VALUE into an attribute of the dialog or of a child block
                                  (a number, true/false, a point x,y,z or a text)
    apply                         presses Apply
    answer N                      answers the next question with button N
    pick [BLOCK.]... segment|point N [X,Y,Z]   picks segment N (or control point N) of the
                                  model's path in a selection block reached through child blocks,
                                  with the cursor at the model point (which end of a segment the
                                  pick lies nearer)
    pick [BLOCK.]... body N       picks the body of the stock on segment N of the model's path
                                  (a block path step LIST#N is the block of row N of a list)
    pick [BLOCK.]... reducer N    picks the Nth reducer the session made (from 0)
    cell BLOCK[.BLOCK...] ROW VALUE   types VALUE into the value cell (the second column) of the
                                  row whose first column reads ROW, in the list of a tree control
                                  block
    type BLOCK[.BLOCK...] X,Y,Z   types coordinates into a point block reached through child blocks
    drag BLOCK[.BLOCK...] X,Y,Z [MOVE]   drags the origin of a manipulator block to the model
                                  point (the move type MOVE reported, 1 a drag under way if none)
    flip BLOCK[.BLOCK...]         reverses the arrow of a direction block
    vector BLOCK[.BLOCK...] X,Y,Z DX,DY,DZ   types an origin and a direction into a vector block
    toggle BLOCK[.BLOCK...] true|false   switches a toggle block
    cursor BLOCK[.BLOCK...] X,Y,Z moves the cursor over the graphics window to the model point
                                  for the block, printing what the rubber band then draws
    screen BLOCK[.BLOCK...] X,Y,Z picks the model point on the screen for the block
    value BLOCK[.BLOCK...] N      types the number N into a value block (a whole number or real
                                  field, a dimension)
    choose BLOCK[.BLOCK...] N     chooses option N of an enumeration block
    press BLOCK[.BLOCK...]        presses a button block
    text BLOCK[.BLOCK...] TEXT    types TEXT into a text block reached through child blocks
    key NAME TYPE                 presses the dialog's accelerator NAME of that type
    dialog-type N                 chooses type N of the dialog's type choice
    attributes ok|cancel          the user's answer to the host's attribute dialog when the
                                  command opens it (the attributes as offered)
    node TREE NAME                clicks the row of the tree control TREE whose first column reads
                                  NAME (the first such row)
    line LIST N                   selects line N (from 0) of the list box LIST
    delete-lines LIST             presses the delete button of the list box LIST
  ok | cancel                   ends the command with that press; prints what the host received
                                (journal, messages, cue and status lines, listing window), the
                                segments of a linear path the command committed, the runs it made
                                and what the dynamic measurement display showed
  model option N NAME VALUES    gives control point N of the model's path the variant option
                                NAME with the value list VALUES and prints its tag
  model condition N TEXT        gives control point N of the model's path the variant condition
                                TEXT (such as a = 1 AND ( b = 2 OR c = 3 ), every token between
                                blanks) and prints its tag; a command on that point prints the
                                point's conditions at its end
  model data-root               gives the work part its electrical data (rules, configurations
                                and their manager)
  model rule NAME OPTION VALUE  makes a variant rule of the work part's data and prints its tag
  model configuration NAME [RULE...]   makes a variant configuration of the named rules
  model active NAME             makes the named configuration the active one
  model configurations-off      switches the work part's variant configurations off
  model device                  makes a connector device standing for a new component of a new
                                loaded part ("command CLASS on device" opens on it)
  model device-option NAME VALUES   gives the last device the variant option
  model part-option NAME VALUES gives the part of the last device's component the variant option
  variants                      prints the work part's rules, configurations, the active one and
                                what its configuration manager was told
  model path X,Y,Z X,Y,Z ...    builds a path of line segments through the points (the model's
                                path for later picks) and prints its tags
  model extend X,Y,Z ...        continues the model's path with line segments from its last
                                control point through the points (picks index the whole path)
  model radial N X,Y,Z R        gives segment N of the model's path the radial geometry of a
                                formboard layout bent at the corner point with a bend of radius
                                R: a line to the bend, the bend arc, a line on to the segment's
                                end, and the curve through the three that the segment refers to
  model run ID                  makes the segments of the model's path that belong to no run a
                                run with the identifier ID and prints its tag
  model discontinuity N         makes a discontinuity at control point N of the model's path,
                                between the first two segments that meet there, and prints its
                                tag
  model constrained-bend N R    puts a bend the constraint solver holds, of radius R, at control
                                point N of the model's path and prints its tag
  model stock D                 lays circular stock of diameter D along the segments of the
                                model's path that carry none yet (with a cross section overstock
                                may lie on)
  model solver                  makes the constraint solver active in the work part (folds of
                                swept stock need it)
  model rect-stock W H [T]      lays rectangular stock W wide and H high, swept as sheet of
                                thickness T (the smaller side without T), along the segments of
                                the model's path that carry none yet
  model reducer X,Y,Z NPS BRANCH   puts a reducer from the last control point of the model's
                                path (its main end, of nominal size NPS) to a new control point at
                                X,Y,Z (its branch end, of size BRANCH), which becomes the model
                                path's last control point, so that "model extend" goes on from it
  model harness N BUNDLES [tray] [device]   makes segment N of the model's path a harness
                                segment that BUNDLES harnesses run through, with a cable tray and
                                a cable device over it as named
  model connector PIN,PIN,...   puts a connector's multiport at the first control point of the
                                model's path (its explicit path is the model's path), with a
                                terminal port for each pin, 10 behind it and 5 apart, each with an
                                extension of 2, the multiport's cut back 20; picks name the
                                terminal ports "terminal N"
  model plugin [throw TEXT]     offers the test plug-in as "UNIFY_PATH": it answers 0, or throws
                                a standard exception with the text
  model overstock-part NAME W M defines an overstock part (a wrapped tape of width W and
                                minimum width M) and makes it the preferred overstock
  model library-part NAME       puts a part file of the part library under the part name NAME: a
                                two-port inline part, 20 long
  model route-alternative       declares the model's path one of the alternative paths a manual
                                route chooses among (after those declared before)
  route MODE X,Y,Z ...          runs Manual Route with a record of the mode and the locations; the
                                lines up to "ok" or "cancel" are the user's actions in it, as for
                                a command, and the shell prints the locations the record holds
                                afterwards
  drop NAME point N             drops the library part NAME on control point N of the model's
                                path: Place Part runs with the drop as its request; the lines up
                                to "ok" or "cancel" are the user's actions in it, as for a
                                command, and the shell prints the occurrences it placed
  specification add NAME [| DESCRIPTION]   stores a specification of the name (and the
                                description) in the specifications file
  specification active NAME     makes the specification of the name the active one
  specification palette         registers the specification rules as the interface object does,
                                opens the reuse palette and prints the specifications root
  specification expect CLASS    the lines up to "ok" or "cancel" are the user's actions in the
                                next dialog of the class the palette opens, as for a command
  specification root ID         runs the specifications root's menu command ID
  specification item ID NAME    runs the menu command ID of the specification item NAME; after
                                either, the dialogs they start run, and the shell prints what the
                                user was shown, the root's label, its items and the file's saves
  library node PATH [bitmap B] [filter F]   adds the node PATH (names from the master root
                                joined by "/", its parents made as needed) to the part library,
                                with a bitmap and a file-select filter
  library row PATH NAME=VALUE ...   adds a row of characteristics to the library node PATH
  library start PATH ...        makes the library nodes the discipline start nodes, in order
  library file PART_NAME PATH   the full path of the part file of the part name
  navigator open                opens the reuse palette (with the rules the library registered when
                                the shell initialised it); prints the tree
  navigator tree                prints the tree: each item shown, indented by its level, "+"
                                marking one with an expander
  navigator expand PATH         opens the item at PATH (labels from the top joined by "/") and
                                prints the tree
  navigator members PATH        selects the item and prints its member view (name | path id)
  navigator menu ID PATH        right-clicks the item, prints its menu and runs command ID;
                                prints what the user was shown, the browse view's title and the
                                tree
  navigator member-menu ID PATH/NAME   right-clicks the member NAME in the member view of the
                                item at PATH, prints its menu and runs command ID; prints what
                                the user was shown (the listing window among it)
  model library-node PATH [TITLE=VALUE ...]   adds the part-library node PATH ("Piping/Elbows";
                                a node named first is a discipline's start node) with a row of the
                                characteristics (a whole number, a real or a text each)
  specification-dialog [NAME]   the lines up to "ok" or "cancel" are the user's actions in the
                                Specification dialog, opened on a new specification or on a copy of
                                the one of the name in the specifications file; prints then what the
                                file holds of each specification's name, description and
                                relationships
  event NAME [segment|point N]  fires the routing event NAME (app-view-changed,
                                discipline-changed, spec-changed, connection-created), with the
                                tag of segment N or control point N of the model's path as its
                                call data or with none, and prints what it reached: the subscribers
                                that ran, the navigator roots refreshed (with their top rows), the
                                library reloads, specification notes and post placements
  library entry NAME part|stock   a node of the part library under its part root or stock root
  library entry-row NODE N=V ...  a row of the node: its characteristics (whole numbers as integers);
                                a row of a stock node also names stock data, round of its "OD"
  library-drop NODE [NUMBER] segment|point N
                                drags the node's entry (or its row of the part number) from the
                                part-library navigator and drops it on segment or control point N
                                of the model's path; the lines up to "ok" or "cancel" are the
                                user's actions in the first dialog the drop opens (the library
                                search for an entry, else Place Part or the stock's dialog), later
                                ones take OK
  search-children NODE          runs "Search Children" on the node in the navigator; the lines up
                                to "ok" or "cancel" are the user's actions in the library search
                                (criterion NAME VALUE: the characteristic's value typed; line
                                BLOCK N: line N of a list box selected)
  journal | marks               prints the whole journal or the undo marks
  mark NAME                     sets a visible undo mark NAME, as the session does before a
                                command
  segment N                     prints segment N of the model's path: its ends and whether its
                                length is locked
  messages                      prints everything the user was shown so far: message boxes
                                (kind, title, text), cue and status lines, the listing window
  draw FILE                     draws the model as it stands, plan and elevation, into the SVG
                                file FILE (relative to the working directory) and prints what
                                it drew (the twists of stock among it)

Errors in the session (an unknown instruction, a class that is not registered, a file that
cannot be written) are reported with their line number, and the shell exits with 1. A command
line it cannot use exits with 2.
)";

// A plain struct, not derived from std::exception, so the handlers for std::logic_error and
// std::exception in the parsing code let it pass and main gets it whole. The main function prints
// it as path:line: message and exits with 1.
struct SessionError {
    int line;
    std::string message;
};

// One line of the user's part in a dialog, recorded while the session is read and replayed by
// Perform once the dialog is up.
struct Action {
    // The line the action itself stands on, so that an error found during the replay points there
    // and not at the "ok" that started it.
    int line;
    std::string verb;
    // The first word after the verb, as a rule. For "row" it is the row verb (new, menu, edit),
    // and the tree's name then opens the value; for apply, answer, press, flip, attributes and
    // dialog-type it is the whole rest of the line and the value stays empty.
    std::string target;
    std::string value;
};

// Strips blanks, tabs and carriage returns at both ends, so a session file with CRLF line ends
// reads like one without. For "  a b \r" the first kept character is at 2 and the last at 4, which
// gives the 3 characters "a b".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    // A text of nothing but blanks has no first character to keep; without this return, substr
    // would be asked to start at npos and throw.
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Gives a journal value a form that shows its type as well: text in quotes, a tag after "#", a
// point in round and a vector in angle brackets, an empty value as "-". Other printing here uses
// it too, so points look the same throughout the output.
std::string Render(const JAM::Value& v) {
    std::ostringstream out;
    // std::visit needs a call that fits each alternative of JAM::Value. A new alternative must get
    // its own operator here, or the code stops compiling or quietly picks an overload it converts
    // to.
    struct Visitor {
        std::ostringstream& out;
        void operator()(std::monostate) const { out << "-"; }
        void operator()(bool b) const { out << (b ? "true" : "false"); }
        void operator()(long long i) const { out << i; }
        // Uses the stream's default of six significant digits: 0.1234567 prints as 0.123457.
        // Sessions compared by their text do not see differences smaller than that.
        void operator()(double d) const { out << d; }
        void operator()(const std::string& s) const { out << '"' << s << '"'; }
        void operator()(JAM::TagValue t) const { out << '#' << t.value; }
        void operator()(const Math::Point3& p) const { out << '(' << p.x << ',' << p.y << ',' << p.z << ')'; }
        void operator()(const Math::Vector3& p) const {
            out << '<' << p.x << ',' << p.y << ',' << p.z << '>';
        }
        // The first tag goes without a leading blank, so tags 12 and 13 print as [#12 #13] and an
        // empty list as [].
        void operator()(const std::vector<tag_t>& tags) const {
            out << '[';
            for (std::size_t i = 0; i < tags.size(); ++i)
                out << (i ? " #" : "#") << tags[i];
            out << ']';
        }
    };
    std::visit(Visitor{out}, v);
    return out.str();
}

// Prints one journal entry on one line, in the shape "journal INTERFACE.OPERATION(arg, arg) ->
// status result result". The results follow the status after blanks, without brackets, so a call
// without results ends at its status.
void PrintCall(const JAM::Call& c) {
    std::cout << "  journal " << c.interfaceName << "." << c.operation << "(";
    for (std::size_t i = 0; i < c.args.size(); ++i)
        std::cout << (i ? ", " : "") << Render(c.args[i]);
    std::cout << ") -> " << c.status;
    for (const auto& r : c.results)
        std::cout << " " << Render(r);
    std::cout << "\n";
}

// The model's segments, in the order they were made; not the piggy-back segments the host lays
// under overstock, which are no path.
std::set<tag_t> Segments() {
    // A set sorts by tag, so the callers print segments by rising tag number, whatever order the
    // model's container yields, and can look up quickly what was there before a command.
    std::set<tag_t> out;
    for (const auto& [segment, data] : host::routing().segments)
        if (!data.Rides())
            out.insert(segment);
    return out;
}

// The segments a command committed (those the model holds now and did not before), each from
// its start to its end. Read from the model: the builder that made them is gone with its dialog.
// The overstock a command laid or revised, each with the segments it lies on (those its piggy-back
// segments follow) and what it covers.
void PrintCommittedOverstock(hostsim::Host& host, const std::vector<tag_t>& before) {
    // Goes by tag: an overstock whose tag was already in the list taken before the command is
    // passed over, and so is a tag that no longer leads to a ROUTE_overstock object.
    for (tag_t overstock : host.overstock().overstocks()) {
        const auto* laid = Geom::Find<ROUTE_overstock>(overstock);
        if (!laid || std::find(before.begin(), before.end(), overstock) != before.end())
            continue;
        std::cout << "  committed overstock: #" << overstock << " on";
        for (tag_t segment : laid->GetSegments()) {
            // A piggy-back segment follows a segment of the path, and the path segment is what a
            // reader of the output knows. A segment that follows nothing answers NULL_TAG and is
            // printed under its own tag.
            const tag_t followed = Routing::SegmentParms::GetFollowCurve(segment);
            std::cout << " #" << (followed != NULL_TAG ? followed : segment);
        }
        std::cout << ", covering";
        for (tag_t stock : laid->CoveredStocks())
            std::cout << " #" << stock;
        std::cout << "\n";
    }
}

void PrintCommittedPath(const std::set<tag_t>& before) {
    // Collected first and printed afterwards, so a command that made no segment leaves no
    // "committed path:" heading without content.
    std::string line;
    for (tag_t segment : Segments()) {
        if (before.count(segment))
            continue;
        Math::Point3 from, to;
        // End 0 is the start and end 1 the far end of the segment. The two null pointers stand for
        // properties that are not asked for here.
        ROUTE_ask_segment_end_props(segment, 0, &from, nullptr, nullptr);
        ROUTE_ask_segment_end_props(segment, 1, &to, nullptr, nullptr);
        line += " #" + std::to_string(segment) + " " + Render(from) + "-" + Render(to);
    }
    if (!line.empty())
        std::cout << "  committed path:" << line << "\n";
}

// The model's discontinuities, at every control point.
std::set<tag_t> Discontinuities() {
    // Flattens the table of corners per control point into one set; a corner listed at two points
    // counts once, and the set can be compared with an earlier one in PrintRemovedDiscontinuities.
    std::set<tag_t> out;
    for (const auto& [controlPoint, corners] : host::routing().discontinuitiesAt)
        out.insert(corners.begin(), corners.end());
    return out;
}

// The discontinuities a command removed (those the model held before and holds no longer).
void PrintRemovedDiscontinuities(const std::set<tag_t>& before) {
    // Only the difference one way is reported, from old to new: corners that the command added do
    // not show up here.
    const std::set<tag_t> now = Discontinuities();
    std::string line;
    for (tag_t corner : before)
        if (!now.count(corner))
            line += " #" + std::to_string(corner);
    if (!line.empty())
        std::cout << "  removed discontinuities:" << line << "\n";
}

// The calls of the test plug-in since `from`: the objects it was handed and the run-time
// environment it ran in.
void PrintPluginCalls(hostsim::Host& host, std::size_t from) {
    // The plug-in's calls are kept in one growing list, so the count taken before the command is
    // the index of the first call that belongs to it.
    const auto& calls = host.plugins().calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
        std::cout << "  plugin UNIFY_PATH(" << calls[i].count << ", " << Render(calls[i].objects) << ", "
                  << calls[i].reserved << ") in environment " << calls[i].environment << "\n";
    }
    // The environment after the calls is worth a line only when there were calls; comparing it
    // with the environment printed for each call shows whether it was put back.
    if (calls.size() > from)
        std::cout << "  environment now " << host.plugins().environment() << "\n";
}

// What the dynamic measurement display showed from the entry `since` on: the value, over how
// many items, and where its annotation stood.
void PrintMeasurementsShown(hostsim::Host& host, std::size_t since) {
    // Works like the other "since" printers: RunCommand notes the length of the list before the
    // command, and the entries from that index on are the command's.
    const auto& shown = host.display().measurementsShown();
    for (std::size_t i = since; i < shown.size(); ++i) {
        // Formatted in a stream of its own, so the value comes out in default format whatever has
        // been set on std::cout.
        std::ostringstream value;
        value << shown[i].value;
        std::cout << "  measurement shown: " << value.str() << " over " << shown[i].itemCount << " items";
        // The position is printed only for an entry marked as anchored; for the others the anchor
        // field says nothing worth showing.
        if (shown[i].anchored)
            std::cout << " at " << Render(shown[i].anchor);
        std::cout << "\n";
    }
}

// Finds runs by going through the live objects and testing the type of each one, so the cost grows
// with the whole model and not with the number of runs. RunCommand does this twice, before and
// after the command.
std::set<tag_t> Runs() {
    std::set<tag_t> out;
    for (OM::Object* object : OM::LiveObjects())
        if (dynamic_cast<Routing::Run*>(object))
            out.insert(object->Tag());
    return out;
}

// The runs a command made (those the model holds now and did not before), each with its
// identifier and members.
void PrintNewRuns(const std::set<tag_t>& before) {
    for (tag_t run : Runs()) {
        if (before.count(run))
            continue;
        // The tag was taken from a live Run a moment ago, with nothing in between that could
        // delete it, which is why the result is used without a test for null.
        const auto* made = Geom::Find<Routing::Run>(run);
        std::cout << "  new run " << made->Identifier() << ": #" << run << ", members";
        for (tag_t member : made->Members())
            std::cout << " #" << member;
        std::cout << "\n";
    }
}

// How much of what the user was shown had been shown at some moment.
struct Shown {
    // Each number is both a count and the index of the first entry not yet counted. A default-made
    // Shown is all zeros and so stands for the very beginning: the "messages" instruction passes
    // one to print everything.
    std::size_t messages = 0;
    std::size_t cues = 0;
    std::size_t status = 0;
    std::size_t listing = 0;
};

Shown ShownNow(hostsim::Host& host) {
    auto& m = host.messages();
    // The values fill Shown by position, so they must stay in the order of its fields: messages,
    // cues, status, listing. All four have the same type, and a swap would compile without
    // complaint.
    return {m.all().size(), m.cues().size(), m.status().size(), m.listing().size()};
}

// Everything the user was shown after `since`: message boxes, cue and status lines (an empty
// one is the line cleared) and the lines written to the listing window (an empty one printed as
// "listing:" alone).
void PrintShown(hostsim::Host& host, const Shown& since) {
    // Prints and changes nothing: the caller decides with its snapshot where the output begins. It
    // relies on the lists having grown since the snapshot; after a list was emptied in between,
    // the caller has to pass 0 for it, as the member menu does for the listing window.
    auto& m = host.messages();
    for (std::size_t i = since.messages; i < m.all().size(); ++i) {
        const host::Message& message = m.all()[i];
        std::cout << "  message " << message.kind;
        if (!message.title.empty())
            std::cout << " [" << message.title << "]";
        std::cout << ": " << message.shown << "\n";
    }
    // Cue and status lines share this printer because an empty entry means the same in both, a
    // line that was wiped; the first argument is the heading to print.
    const auto lines = [](const char* what, const std::vector<std::string>& all, std::size_t from) {
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].empty())
                std::cout << "  " << what << " cleared\n";
            else
                std::cout << "  " << what << ": " << all[i] << "\n";
        }
    };
    lines("cue", m.cues(), since.cues);
    lines("status", m.status(), since.status);
    // Not done by the helper above, since an empty line in the listing window is real content, a
    // blank line, and must not be reported as "cleared".
    for (std::size_t i = since.listing; i < m.listing().size(); ++i)
        std::cout << "  listing:" << (m.listing()[i].empty() ? "" : " " + m.listing()[i]) << "\n";
}

// Reads number, separator, number, separator, number and insists that both separators are commas.
// "10,0,5" gives x 10, y 0, z 5, while "10;0;5" fails because the first separator is a semicolon,
// and "10,0" because the third number is missing.
Math::Point3 ParsePoint(const std::string& text, int line) {
    Math::Point3 p;
    char c1 = 0, c2 = 0;
    std::istringstream in(text);
    if (!(in >> p.x >> c1 >> p.y >> c2 >> p.z) || c1 != ',' || c2 != ',')
        throw SessionError{line, "a point is written x,y,z"};
    return p;
}

// The session text carries no type, so the type comes from the attribute as the object's class
// registered it. The caller passes the object that owns the attribute, which for "BLOCK.ATTRIBUTE"
// is the child block and not the dialog.
OM::AttributeValue ParseValue(OM::Object* object, const std::string& attribute, const std::string& text,
                              int line) {
    const ClassAttributeStruct* a = OM::FindAttribute(object->ClassId(), attribute.c_str());
    if (!a)
        throw SessionError{line, "no attribute " + attribute};
    try {
        // Tested before the type: an attribute of three values is typed as a point x,y,z, whatever
        // its element type is.
        if (a->count == 3)
            return ParsePoint(text, line);
        switch (a->type) {
        case OM::TypeLogical:
            // Only the two exact words are accepted, so "1", "yes" or "True" is reported and not
            // taken for false.
            if (text != "true" && text != "false")
                throw SessionError{line, "a logical is true or false"};
            return text == "true";
        case OM::TypeInteger:
            return std::stoi(text);
        case OM::TypeReal:
            return std::stod(text);
        case OM::TypeTag:
            return static_cast<tag_t>(std::stoul(text));
        case OM::TypeText:
        case OM::TypeText2:
            return UString(text);
        default:
            // Types without a case above, such as opaque data, have no written form in a session.
            throw SessionError{line, "attribute " + attribute + " cannot be typed"};
        }
    } catch (const std::logic_error&) {
        // std::stoi, std::stod and std::stoul throw std::invalid_argument for text that is no
        // number and std::out_of_range for one that does not fit; both derive from
        // std::logic_error. The SessionErrors thrown inside the try do not, and keep their own
        // text.
        throw SessionError{line, "bad value " + text + " for " + attribute};
    }
}

// The model's path of the session, which picks name by index, and the reducers it made.
hostsim::Path g_path;
// Filled by "model reducer" in the order the reducers are made; the position is the N of "pick ...
// reducer N". A new "model path" replaces g_path but leaves this list alone, so the numbering runs
// on through the session.
std::vector<tag_t> g_reducers;
// Holds the connector made last. A second "model connector" overwrites it, and "pick ... terminal
// N" then means the new connector's terminal ports.
hostsim::Connector g_connector;

// One step of a block path: a child-block attribute, or "LIST#N", the block of row N of the list
// block the attribute names.
hostsim::Dialog Step(const hostsim::Dialog& from, const std::string& step) {
    // A step without "#" is a plain child block. "LIST#2" is cut at the "#" into the attribute
    // LIST and the row 2, counted from 0.
    const auto hash = step.find('#');
    if (hash == std::string::npos)
        return from.child(step.c_str());
    const hostsim::Dialog listed = from.child(step.substr(0, hash).c_str());
    // Null when the attribute is a block of some other kind; that is not reported here but by the
    // common test further down.
    auto* list = dynamic_cast<UICOMP_list*>(&listed.component());
    // Stays at -1 when the text after "#" is no number, because the handler below deliberately
    // does nothing. The range test then turns it into the same error as a row that does not exist.
    int row = -1;
    try {
        row = std::stoi(step.substr(hash + 1));
    } catch (const std::logic_error&) {
    }
    // The list must exist and the row lie within it before GetItem is called. Wrong block kind,
    // bad number, row out of range and an empty row all end as a null item and share one message.
    UICOMP* item = list && row >= 0 && row < list->GetSize() ? list->GetItem(row) : nullptr;
    if (!item)
        throw hostsim::ScriptError("no row block " + step);
    return hostsim::Dialog(*item);
}

// The block reached from the dialog through the dot-separated child-block attributes.
hostsim::Dialog ChildBlock(const hostsim::Dialog& dialog, const std::string& path, int line) {
    // Starts at the dialog and replaces the target with each step, so "A.B#1.C" goes from the
    // dialog to A, from there to row 1 of list B, and from that row block to C.
    hostsim::Dialog target = dialog;
    std::string rest = path;
    try {
        for (auto dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
            target = Step(target, rest.substr(0, dot));
            rest = rest.substr(dot + 1);
        }
        // What is left after the last dot is the final step. A path without a dot skips the loop
        // and comes straight here.
        return Step(target, rest);
    } catch (const hostsim::ScriptError& e) {
        // A ScriptError knows nothing of the session file, so it is turned into a SessionError
        // with the line of the action that asked for the block.
        throw SessionError{line, e.what()};
    }
}

// The body of the first stock on the segment that lies on it; null when none does.
tag_t StockBodyOn(tag_t segment) {
    // A stock can run over several segments and keeps its bodies in a list parallel to them: the
    // body for the segment at place i is body i.
    for (tag_t stock : host::routing().segments.at(segment).stocks) {
        const auto* laid = Geom::Find<ROUTE_stock>(stock);
        if (!laid)
            continue;
        const auto& segments = laid->GetSegments();
        const auto at = std::find(segments.begin(), segments.end(), segment);
        // The place found among the segments must also exist among the bodies. A stock with fewer
        // bodies than segments is passed over here, and the search goes on with the next stock.
        if (at != segments.end() &&
            static_cast<std::size_t>(at - segments.begin()) < laid->GetBodies().size())
            return laid->GetBodies()[static_cast<std::size_t>(at - segments.begin())];
    }
    return NULL_TAG;
}

// Turns a name such as "segment 2" into the object's tag and offers it to a selection block. The
// block is resolved first, so a wrong block path is reported before a wrong index.
void Pick(hostsim::Dialog& dialog, const Action& a) {
    hostsim::Dialog target = ChildBlock(dialog, a.target, a.line);
    std::istringstream words(a.value);
    std::string kind;
    std::size_t index = 0;
    // Kind and index are both required and the kind must be one of five words, so the branches
    // below need no case for an unknown kind.
    if (!(words >> kind >> index) ||
        (kind != "segment" && kind != "point" && kind != "reducer" && kind != "terminal" && kind != "body"))
        throw SessionError{a.line, "pick names a segment, point or stock body of the model's path, a "
                                   "reducer or a terminal port of the model's connector, by index"};
    std::string cursor;
    // The cursor position is optional. When the word is missing the text stays empty, the pick is
    // made with a default point and the output leaves out the "at" part.
    words >> cursor;
    const Math::Point3 at = cursor.empty() ? Math::Point3{} : ParsePoint(cursor, a.line);
    tag_t object = NULL_TAG;
    try {
        // Reducers and terminal ports sit in plain vectors, so their index is tested here. For
        // segments and points g_path does the test and throws a ScriptError, which the handler
        // below gives a line number.
        if (kind == "reducer") {
            if (index >= g_reducers.size())
                throw SessionError{a.line, "no reducer " + std::to_string(index)};
            object = g_reducers[index];
        } else if (kind == "terminal") {
            if (index >= g_connector.terminals.size())
                throw SessionError{a.line, "no terminal port " + std::to_string(index)};
            object = g_connector.terminals[index];
        } else if (kind == "body") {
            // Two things can fail: the segment index, reported by g_path, and the search for a
            // body, which answers NULL_TAG when no stock on the segment has one.
            object = StockBodyOn(g_path.segment(index));
            if (object == NULL_TAG)
                throw SessionError{a.line, "no stock body on segment " + std::to_string(index)};
        } else {
            object = kind == "segment" ? g_path.segment(index) : g_path.controlPoint(index);
        }
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{a.line, e.what()};
    }
    // A refusal is a result and not an error: the block's filter has turned the object down, the
    // output says so, and the session goes on with the next action.
    std::cout << "  pick " << kind << " " << index << (cursor.empty() ? "" : " at " + cursor) << " #"
              << object << " -> " << (target.pick(object, at) ? "taken" : "refused") << "\n";
}

// A value typed into the value cell of a row of a tree control block's list.
void Cell(hostsim::Host& host, hostsim::Dialog& dialog, const Action& a) {
    // The cast gives null when the block is no tree control, and list then becomes null as well,
    // so one test below covers both a wrong block and a tree control without a list.
    auto* block = dynamic_cast<UICOMP_tree_control*>(&ChildBlock(dialog, a.target, a.line).component());
    ROUTE_EASYTL_app* list = block ? block->ask_easytl() : nullptr;
    std::istringstream parts(a.value);
    std::string row, value;
    // The row label is a single word, since >> stops at the first blank; the value is the rest of
    // the line and may contain blanks.
    parts >> row;
    std::getline(parts, value);
    value = Trim(value);
    if (!list || row.empty())
        throw SessionError{a.line, "cell needs a tree control block with a list, a row and a value"};
    // The row is looked up by the text it shows, not by its number, so a session keeps working
    // when rows move.
    const tag_t node = host.treeLists().nodeShowing(list, row);
    if (node == NULL_TAG)
        throw SessionError{a.line, "no row " + row};
    // Columns count from 0, so 1 is the second column, the value cell. The answer says whether the
    // block accepted the text, and a refusal does not end the session.
    const bool taken = host.treeLists().editLabel(list, node, 1, value.c_str());
    std::cout << "  cell " << row << " " << value << " -> " << (taken ? "taken" : "refused") << "\n";
}

// The tree list of a tree control of the dialog.
TL_tree_list* TreeOf(hostsim::Dialog& dialog, const std::string& attribute, int line) {
    // Two failures are told apart: a missing attribute raises a ScriptError and is caught below,
    // while a child of another kind falls out of the try and reaches the last throw.
    try {
        if (auto* control = dynamic_cast<UICOMP_tree_control*>(&dialog.child(attribute.c_str()).component()))
            return control->ask_tree_list();
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{line, e.what()};
    }
    throw SessionError{line, attribute + " is no tree control"};
}

// Rows are numbered from 0 in the order the tree itself steps through them, the same order
// PrintRows uses, so the n-th line of a "row list" is row n here.
TL_item RowAt(const TL_tree_list* tree, int index, int line) {
    TL_item item = tree->AskFirstItem();
    // Stops early at the end of the list; the null item it leaves behind is how a number that is
    // too large is noticed.
    for (int i = 0; i < index && item != TL_NULL_ITEM; ++i)
        item = tree->AskNextItem(item);
    // A negative index needs its own test, because the loop does not run for it and item still
    // holds the first row.
    if (index < 0 || item == TL_NULL_ITEM)
        throw SessionError{line, "no row " + std::to_string(index)};
    return item;
}

void PrintRows(const TL_tree_list* tree) {
    // Child rows come out below their parent in one flat walk; the depth is worked out for each
    // row from its chain of parents, at two more blanks per level.
    for (TL_item item = tree->AskFirstItem(); item != TL_NULL_ITEM; item = tree->AskNextItem(item)) {
        std::cout << "   ";
        // Child rows indented, check boxes shown.
        for (TL_item parent = tree->AskParentItem(item); parent != TL_NULL_ITEM;
             parent = tree->AskParentItem(parent))
            std::cout << "  ";
        // The state image tells about the check box: 0 means the row has none and nothing is
        // printed, 2 is a checked box, another number an empty one.
        if (const int image = tree->AskStateImage(item, TL_STATE_IMAGE_MASK); image != 0)
            std::cout << (image == 2 ? " [x]" : " [ ]");
        for (const TL_column_s& column : tree->AskColumns())
            std::cout << " | " << tree->AskItemText(item, column.column).str();
        std::cout << "\n";
    }
}

// What the user does in a tree control: "row VERB TREE ...".
void PerformRow(hostsim::Host& host, hostsim::Dialog& dialog, const Action& a) {
    // For this verb the words are shifted by one: a.target holds the row verb and a.value starts
    // with the tree's name, followed by whatever that verb needs.
    std::istringstream words(a.value);
    std::string attribute;
    words >> attribute;
    TL_tree_list* tree = TreeOf(dialog, attribute, a.line);
    // Echoed before the action runs, so that output caused by the action stands below the line
    // that caused it.
    std::cout << "  row " << a.target << " " << a.value << "\n";
    int row = 0, column = 0, command = 0;
    if (a.target == "new") {
        // A right-click on an empty cell means the area below the rows, whose menu has New as
        // entry 0. The menu belongs to the click just made, so the two calls must stay together
        // and in this order.
        tree->RightClick({});
        if (!tree->ChooseMenuEntry(0))
            throw SessionError{a.line, "the empty area has no New"};
    } else if (a.target == "menu") {
        if (!(words >> row >> column >> command))
            throw SessionError{a.line, "row menu needs a row, a column and an entry"};
        // The row number becomes a tree item before the click. ChooseMenuEntry then looks for the
        // command in the menu this click opened and answers false when the menu does not offer it.
        const TL_item item = RowAt(tree, row, a.line);
        tree->RightClick({item, column});
        if (!tree->ChooseMenuEntry(command))
            throw SessionError{a.line, "the row's menu has no entry " + std::to_string(command)};
    } else if (a.target == "edit") {
        if (!(words >> row >> column))
            throw SessionError{a.line, "row edit needs a row and a column"};
        // The double-click is what opens the edit box. A later "row type" relies on it, and the
        // test at the end of this function prints which cell is now being edited.
        tree->DoubleClick({RowAt(tree, row, a.line), column});
    } else if (a.target == "type") {
        std::string text;
        // Takes the rest of the line, which may be nothing: typing an empty text is a valid
        // action, so no test for emptiness follows.
        std::getline(words, text);
        text = Trim(text);
        // Passing null asks just whether an edit box is open. Without one there is nothing to type
        // into, and the session is told so instead of the text getting lost.
        if (!tree->AskEditCell(nullptr))
            throw SessionError{a.line, "no edit box is open"};
        std::cout << "    answered " << tree->TypeLabel(text.c_str()) << "\n";
        // An edit that was not accepted may be opened again by a queued callback. Running the
        // queue here lets the check at the end of the function see the box that was reopened.
        host.runQueuedCallbacks();
    } else if (a.target == "select") {
        // Starts true so that the first row replaces the selection; the loop's last part sets it
        // to false, so later rows are added. "row select T 2 5" selects 2 alone and then adds 5.
        // If it is still true afterwards, no row number was read.
        bool exclusive = true;
        for (int index = 0; words >> index; exclusive = false)
            tree->SelectItem(RowAt(tree, index, a.line), exclusive);
        if (exclusive)
            throw SessionError{a.line, "row select needs rows"};
    } else if (a.target == "drag") {
        std::string where;
        int onto = 0;
        // The last word decides the drop position, and because only "before" and "after" get past
        // this test, the choice below can treat whatever is not "before" as "after".
        if (!(words >> row >> onto >> where) || (where != "before" && where != "after"))
            throw SessionError{a.line, "row drag needs a row, a target row and before or after"};
        // The dragged row comes first and the row it is dropped on second. Both numbers are
        // resolved before the drag starts, so both refer to the order of rows as it was before.
        const bool dropped = tree->DragRow(RowAt(tree, row, a.line), RowAt(tree, onto, a.line),
                                           where == "before" ? TL_DROP_BEFORE : TL_DROP_AFTER);
        std::cout << "    " << (dropped ? "dropped" : "refused") << "\n";
    } else if (a.target == "check") {
        if (!(words >> row))
            throw SessionError{a.line, "row check needs a row"};
        // Clicks the box as a user would, which may switch it on or off depending on its state;
        // the action has no way to ask for a certain state.
        tree->ClickStateImage(RowAt(tree, row, a.line));
    } else if (a.target != "list") {
        // "list" is let through here without doing anything, since its output comes at the very
        // end, after the report on an open edit box.
        throw SessionError{a.line, "unknown row action '" + a.target + "'"};
    }
    TL_cell_t open{};
    // Done after every kind of row action, because a click, a menu entry or typed text can each
    // open an edit box. The session's author sees from it where the next "row type" will go.
    if (tree->AskEditCell(&open))
        std::cout << "    editing cell " << open.column << " of " << tree->AskItemText(open.item, 0).str()
                  << "\n";
    if (a.target == "list")
        PrintRows(tree);
}

// --- The Specification dialog ------------------------------------------------------------------

// A node row clicked, a list-box line selected or the list box's delete button pressed.
void PerformSpecificationDialogAction(hostsim::Host& host, hostsim::Dialog& dialog, const Action& a) {
    // Serves three verbs; the last branch is delete-lines, as Perform sends nothing else here. The
    // two handlers at the end add the line number to errors of the dialog and of the number
    // conversion.
    try {
        if (a.verb == "node") {
            auto* block = dynamic_cast<UICOMP_tree_control*>(&dialog.child(a.target.c_str()).component());
            // The null of a failed cast is carried on through the list to the node, so a block of
            // the wrong kind and a missing row end in the same message.
            ROUTE_EASYTL_app* list = block ? block->ask_easytl() : nullptr;
            const tag_t node = list ? host.treeLists().nodeShowing(list, a.value) : NULL_TAG;
            if (node == NULL_TAG)
                throw SessionError{a.line, "no row " + a.value + " in " + a.target};
            host.treeLists().click(list, node);
            std::cout << "  node " << a.target << " " << a.value << "\n";
        } else if (a.verb == "line") {
            // A text that is no number makes std::stoi throw, which the second handler below
            // reports as a missing row.
            dialog.child(a.target.c_str()).selectLine(std::stoi(a.value));
            std::cout << "  line " << a.target << " " << a.value << "\n";
        } else {
            // The block decides whether the deletion goes through; "kept" means that the lines are
            // still there, and the session continues.
            const bool gone = dialog.child(a.target.c_str()).deleteLines();
            std::cout << "  delete-lines " << a.target << " -> " << (gone ? "deleted" : "kept") << "\n";
        }
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{a.line, e.what()};
    } catch (const std::logic_error&) {
        throw SessionError{a.line, a.verb + " needs a block and a row"};
    }
}

// A node of the part library by its path below the library root, made where missing.
void AddLibraryNode(hostsim::Host& host, const std::string& rest, int line) {
    // The first word is the path, the remaining ones are characteristics of a single row. Since
    // words end at a blank, neither names in the path nor values can contain one here.
    std::istringstream parts(rest);
    std::string path;
    parts >> path;
    if (path.empty())
        throw SessionError{line, "model library-node needs a node path"};
    Routing::ReuseNode* node = host.library().root();
    std::istringstream names(path);
    std::string name;
    bool first = true;
    while (std::getline(names, name, '/')) {
        // Levels that exist are reused, so several instructions can build up one tree and the same
        // path can be given again to add another row to it.
        Routing::ReuseNode* child = node->FindChild(UString(name));
        if (!child) {
            child = node->AddChild(UString(name), 0);
            // A node made at the top level also becomes a discipline's start node. The setter
            // takes the whole list, so the present list is fetched and extended; a top node that
            // existed before is not added a second time.
            if (first) {
                std::vector<Routing::ReuseNode*> starts =
                    Routing::ReuseLibraryDatabase::Get()->GetDisciplineStartNodes();
                starts.push_back(child);
                host.library().setDisciplineStartNodes(starts);
            }
        }
        node = child;
        first = false;
    }
    Routing::CharxMap row;
    std::string pair;
    while (parts >> pair) {
        // Requires a title before the sign: "=5" and "OD" are both rejected, while "OD=" is
        // allowed and gives an empty text.
        const auto equals = pair.find('=');
        if (equals == std::string::npos || equals == 0)
            throw SessionError{line, "a characteristic is written TITLE=VALUE"};
        const std::string text = pair.substr(equals + 1);
        char* end = nullptr;
        // The conversion stops at the first character that does not belong to a whole number and
        // leaves its position in end. The value counts as whole only when that is the end of the
        // text.
        const long whole = std::strtol(text.c_str(), &end, 10);
        Routing::RouteCharacteristicValue value{UString(text)};
        // The order makes the type: "12" becomes a whole number, "1.5" fails there and becomes a
        // real, and "12A" fails both and stays the text set above. The test for an empty text is
        // needed because the conversion of nothing also stops at the end.
        if (!text.empty() && *end == '\0')
            value = Routing::RouteCharacteristicValue(static_cast<int>(whole));
        else if (const double real = std::strtod(text.c_str(), &end); !text.empty() && *end == '\0')
            value = Routing::RouteCharacteristicValue(real);
        row[UString(pair.substr(0, equals))] = value;
    }
    // A path without characteristics makes the nodes and leaves them without a row; adding an
    // empty row would change what the library shows.
    if (!row.empty())
        node->AddRow(row);
    std::cout << "model library-node " << path << ": " << row.size() << " characteristics\n";
}

// What the specifications file holds, specification by specification.
void PrintSpecificationsFile(hostsim::Host& host) {
    // Prints the stored state and not the dialog's, so after "cancel" it shows that the file was
    // left as it was, and after "ok" what was written.
    for (const Routing::Specification& specification : host.library().specifications()) {
        std::cout << "  file: " << specification.GetName().str() << " \""
                  << specification.GetDescription().str() << "\"\n";
        for (const Routing::AttributeRelationship& relationship : specification.GetAttributeRelationships()) {
            std::cout << "    relationship " << relationship.GetLibraryNodeId().str();
            // The filter data is a list of pairs with the title first. The values are asked for by
            // index, because a title may have several, which come back joined by commas.
            for (std::size_t i = 0; i < relationship.GetFilterData().size(); ++i)
                std::cout << " " << relationship.GetFilterData()[i].first.str() << "="
                          << relationship.GetFilterDataAsCommaString(static_cast<int>(i)).str();
            std::cout << "\n";
        }
    }
}

// Carries out one recorded action on the dialog that is up. Errors in the wording are found here
// and not when the line was read, as far as they depend on the dialog, and are reported with the
// action's own line.
void Perform(hostsim::Host& host, hostsim::Dialog& dialog, const Action& a) {
    if (a.verb == "row") {
        PerformRow(host, dialog, a);
    } else if (a.verb == "pick") {
        Pick(dialog, a);
    } else if (a.verb == "type") {
        // Parsed before the block is looked for, so a badly written point is reported even when
        // the block path is wrong as well.
        const Math::Point3 at = ParsePoint(a.value, a.line);
        ChildBlock(dialog, a.target, a.line).typePoint(at);
        std::cout << "  type " << a.target << " " << a.value << "\n";
    } else if (a.verb == "cursor" || a.verb == "screen") {
        // The two verbs differ in one call and otherwise share parsing and output; both can change
        // what the rubber band draws, which is why it is printed for both.
        const Math::Point3 at = ParsePoint(a.value, a.line);
        const hostsim::Dialog block = ChildBlock(dialog, a.target, a.line);
        if (a.verb == "cursor")
            block.moveCursor(at);
        else
            block.pickScreen(at);
        std::cout << "  " << a.verb << " " << a.target << " " << a.value << "\n";
        // Shows the rubber band as it stands after the action, read from the host's geometry state
        // and not from the block. Nothing is printed when nothing is drawn.
        for (const auto& drawn : host::geom().rubberBand) {
            std::cout << "    rubber band " << drawn.kind;
            for (double n : drawn.numbers)
                std::cout << " " << n;
            std::cout << "\n";
        }
    } else if (a.verb == "drag") {
        std::istringstream parts(a.value);
        std::string point;
        // The value for a drag still under way, used when the line names no move type; a session
        // must give the type itself to report another phase of the move.
        int moveType = UICOMP_MANIP_MOVE_DRAG;
        parts >> point;
        // Reading the point as the last word sets the end-of-input flag, since the value has been
        // trimmed. If the flag is not set, something follows, and that must be a number: "1,2,3"
        // and "1,2,3 2" pass, "1,2,3 x" does not.
        if (!parts.eof() && !(parts >> moveType))
            throw SessionError{a.line, "drag needs a block, a point and maybe a move type"};
        const Math::Point3 to = ParsePoint(point, a.line);
        ChildBlock(dialog, a.target, a.line).drag(moveType, UICOMP_MANIP_HANDLE_ORIGIN, to);
        std::cout << "  drag " << a.target << " " << a.value << "\n";
    } else if (a.verb == "vector") {
        std::istringstream parts(a.value);
        std::string origin, direction;
        if (!(parts >> origin >> direction))
            throw SessionError{a.line, "vector needs a block, an origin and a direction"};
        // A direction is written like a point, so ParsePoint reads it and the three numbers are
        // then handed on as a vector. Its length is passed on as typed.
        const Math::Point3 d = ParsePoint(direction, a.line);
        ChildBlock(dialog, a.target, a.line).typeVector(ParsePoint(origin, a.line), {d.x, d.y, d.z});
        std::cout << "  vector " << a.target << " " << a.value << "\n";
    } else if (a.verb == "flip") {
        ChildBlock(dialog, a.target, a.line).flip(3);
        std::cout << "  flip " << a.target << "\n";
    } else if (a.verb == "toggle") {
        // Checked by word, because the comparison further down would otherwise turn a misspelt
        // "ture" into false without a sign.
        if (a.value != "true" && a.value != "false")
            throw SessionError{a.line, "toggle needs a block and true or false"};
        ChildBlock(dialog, a.target, a.line).toggle(a.value == "true");
        std::cout << "  toggle " << a.target << " " << a.value << "\n";
    } else if (a.verb == "value") {
        double value = 0;
        if (!(std::istringstream(a.value) >> value))
            throw SessionError{a.line, "value needs a block and a number"};
        // The block may refuse a number, for example one outside its limits; that is shown as the
        // outcome and does not stop the session.
        const bool taken = ChildBlock(dialog, a.target, a.line).type(value);
        std::cout << "  value " << a.target << " " << a.value << " -> " << (taken ? "taken" : "refused")
                  << "\n";
    } else if (a.verb == "text") {
        ChildBlock(dialog, a.target, a.line).typeText(a.value);
        std::cout << "  text " << a.target << " " << a.value << "\n";
    } else if (a.verb == "choose") {
        int option = 0;
        // Converted inside a narrow try, so that only a bad number is reported as such and errors
        // from the block itself keep their own text.
        try {
            option = std::stoi(a.value);
        } catch (const std::logic_error&) {
            throw SessionError{a.line, "choose needs an option number"};
        }
        ChildBlock(dialog, a.target, a.line).choose(option);
        std::cout << "  choose " << a.target << " " << option << "\n";
    } else if (a.verb == "key") {
        int type = 0;
        try {
            type = std::stoi(a.value);
        } catch (const std::logic_error&) {
            throw SessionError{a.line, "key needs a name and a type"};
        }
        // Pressing a key the dialog has not declared is no error; the output tells the two cases
        // apart, so a session can also show that an accelerator is missing.
        std::cout << "  key " << a.target << " " << type << " -> "
                  << (dialog.accelerator(a.target.c_str(), type) ? "declared" : "not declared") << "\n";
    } else if (a.verb == "node" || a.verb == "line" || a.verb == "delete-lines") {
        PerformSpecificationDialogAction(host, dialog, a);
    } else if (a.verb == "cell") {
        Cell(host, dialog, a);
    } else if (a.verb == "dialog-type") {
        int type = 0;
        try {
            // For this verb the number stands in the target, since RunSession stores the whole
            // rest of the line there.
            type = std::stoi(a.target);
            dialog.chooseType(type);
        } catch (const std::logic_error&) {
            throw SessionError{a.line, "dialog-type needs a type number"};
        } catch (const hostsim::ScriptError& e) {
            throw SessionError{a.line, e.what()};
        }
        std::cout << "  dialog type " << type << "\n";
    } else if (a.verb == "press") {
        ChildBlock(dialog, a.target, a.line).press();
        std::cout << "  press " << a.target << "\n";
    } else if (a.verb == "apply") {
        // Prints what the dialog answered to Apply. The dialog stays open, and the actions that
        // follow in the session still work on it.
        std::cout << "  apply -> " << dialog.apply() << "\n";
    } else if (a.verb == "answer") {
        // Prepares the answer to a question that is still to come, so this line has to stand
        // before the action that makes the command ask.
        host.user().answer(std::stoi(a.target));
    } else if (a.verb == "attributes") {
        if (a.target != "ok" && a.target != "cancel")
            throw SessionError{a.line, "attributes needs ok or cancel"};
        const bool accept = a.target == "ok";
        // Only prepares the answer: the handler runs when a later action makes the command open
        // the attribute dialog, and its line is printed at that moment. The choice is captured by
        // value because this call has returned by then.
        host.user().next("Velt::GatewayUI::AttributeProperties", [accept](hostsim::Dialog&) {
            std::cout << "  attributes " << (accept ? "ok" : "cancel") << "\n";
            return accept ? hostsim::Press::Ok : hostsim::Press::Cancel;
        });
    } else if (a.verb == "criterion") {
        // The characteristic's node selected in the search's tree, then its value typed.
        auto* tree = dynamic_cast<UICOMP_tree_control*>(&dialog.child("m_charxTree").component());
        // The search's characteristics hang in a tree control whose list is reached through its
        // tree list. A child that is no tree control gives null here and then the message about a
        // missing characteristic.
        ROUTE_EASYTL_app* app = tree ? UI_ROUTE_ask_easytl(tree->ask_tree_list()) : nullptr;
        const tag_t node = app ? host.treeLists().nodeShowing(app, a.target) : NULL_TAG;
        if (node == NULL_TAG)
            throw SessionError{a.line, "no characteristic " + a.target + " in the tree"};
        // The click has to come before the typing: the text field serves whichever characteristic
        // is selected, so without it the value would go to the one chosen before.
        host.treeLists().click(app, node);
        dialog.child("m_valueString").typeText(a.value);
        std::cout << "  criterion " << a.target << " " << a.value << "\n";
    } else { // set
        // The remaining verb is "set", since RunSession lets no unknown verb into the list of
        // actions. Without a dot in the name the dialog itself is the target.
        hostsim::Dialog target = dialog;
        std::string attribute = a.target;
        // One level of child block is supported here, split at the first dot, unlike the longer
        // paths that ChildBlock follows. "A.B" sets attribute B of block A.
        if (auto dot = attribute.find('.'); dot != std::string::npos) {
            try {
                target = dialog.child(attribute.substr(0, dot).c_str());
            } catch (const hostsim::ScriptError& e) {
                throw SessionError{a.line, e.what()};
            }
            attribute = attribute.substr(dot + 1);
        }
        // The value is read against the class of the object that receives it, so the same text may
        // become a number in one block and a text in another.
        target.set(attribute.c_str(), ParseValue(&target.component(), attribute, a.value, a.line));
    }
}

// Runs one command with a scripted user and then prints what changed. The effect is found by
// comparison: lengths of the growing lists and sets of tags are taken before the command and held
// against the state after it.
void RunCommand(hostsim::Host& host, const std::string& className, const std::vector<Action>& actions,
                bool ok, int line, void* initObject = nullptr, void* initData = nullptr) {
    // Taken before anything of the command runs. The eight values must be read before
    // createCommand, or part of the command's own work would count as having been there before.
    const std::size_t callsBefore = host.journal().calls().size();
    const Shown shownBefore = ShownNow(host);
    const std::set<tag_t> segmentsBefore = Segments();
    const std::vector<tag_t> overstocksBefore = host.overstock().overstocks();
    const std::set<tag_t> discontinuitiesBefore = Discontinuities();
    const std::size_t pluginCallsBefore = host.plugins().calls().size();
    const std::size_t measurementsBefore = host.display().measurementsShown().size();
    const std::set<tag_t> runsBefore = Runs();
    // A class that is not registered is a mistake in the session and is reported as one, before a
    // handler is installed or the heading printed.
    if (!OM::FindClass(className.c_str()))
        throw SessionError{line, "unknown class " + className};
    // Installs the user for dialogs of this class. When the dialog opens, the recorded actions are
    // played in order, and the return value is the press that ends it, as the session's "ok" or
    // "cancel" said.
    host.user().on(className, [&](hostsim::Dialog& dialog) {
        for (const Action& a : actions)
            Perform(host, dialog, a);
        return ok ? hostsim::Press::Ok : hostsim::Press::Cancel;
    });
    std::cout << "command " << className << "\n";
    try {
        // The init object and the init data are passed through as they came; both are null for a
        // plain "command CLASS".
        const int answer = host.framework().createCommand(className, initObject, initData);
        std::cout << "  answer " << answer << "\n";
    } catch (const Error::Exception& e) {
        // An exception of the library is an outcome worth showing: it is printed with its code and
        // place, and the lines below still report what the command did up to that point. A
        // ScriptError, in contrast, ends the session.
        std::cout << "  error " << e.Code() << " at " << e.Stem() << ":" << e.Line() << ": " << e.Message()
                  << "\n";
    } catch (const hostsim::ScriptError& e) {
        // Something no user could do (OK while it is not allowed): the session's fault.
        throw SessionError{line, e.what()};
    }
    // The order of the reports is part of the output's form: first the journal, then what the user
    // saw, then the changes in the model. Sessions compared by text depend on it.
    const auto& calls = host.journal().calls();
    for (std::size_t i = callsBefore; i < calls.size(); ++i)
        PrintCall(calls[i]);
    PrintShown(host, shownBefore);
    PrintCommittedPath(segmentsBefore);
    PrintCommittedOverstock(host, overstocksBefore);
    PrintRemovedDiscontinuities(discontinuitiesBefore);
    PrintPluginCalls(host, pluginCallsBefore);
    PrintMeasurementsShown(host, measurementsBefore);
    PrintNewRuns(runsBefore);
}

// Adds an "s" unless the number is 1, so 0 gives "0 times" and 1 gives "1 time". It fits nouns
// with a regular plural only, which the callers keep to.
std::string Count(int n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// --- The navigator and the routing events -------------------------------------------------------

// What the navigator's roots have seen: how often each was selected (a part-library refresh ends
// by selecting its root again) and refreshed as the host's own roots are.
std::vector<std::size_t> RootMarks(hostsim::Host& host) {
    // One number per root, in the order of the roots. FireRoutingEvent takes the list before and
    // after an event and treats a changed number as a refresh, so the sum's size has no meaning of
    // its own.
    std::vector<std::size_t> marks;
    // Without an open navigator there are no roots to ask; the empty list makes the caller report
    // no refreshes.
    if (!host.navigator().current())
        return marks;
    for (TL_item root : host.navigator().roots()) {
        // A root that is not a KRUNAVRootNode has no refresh count, so just its selections are
        // counted.
        auto* node = dynamic_cast<ToolingUI::KRUNAVRootNode*>(host.navigator().node(root));
        marks.push_back(host.navigator().selections(root) + (node ? host.navigator().refreshCount(node) : 0));
    }
    return marks;
}

// Fires one event and reports its effects by comparing counters of the host from before with those
// after, the same way RunCommand does for a command.
void FireRoutingEvent(hostsim::Host& host, const std::string& rest, int lineNo) {
    std::istringstream words(rest);
    std::string name, kind;
    std::size_t index = 0;
    words >> name;
    // The session's names for the events and the library's reason codes. A new event needs one
    // entry here, and its name in the error message and the usage text.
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
    // The call data is optional: if no further word follows the name, the tag stays null and the
    // event is fired without data. Once a kind is given, an index must follow.
    if (words >> kind) {
        if ((kind != "segment" && kind != "point") || !(words >> index))
            throw SessionError{lineNo, "event data is a segment or control point of the model's path"};
        try {
            data = kind == "segment" ? g_path.segment(index) : g_path.controlPoint(index);
        } catch (const hostsim::ScriptError& e) {
            throw SessionError{lineNo, e.what()};
        }
    }
    // Taken after the input has been checked and just before the event, so nothing but the event's
    // subscribers can change them in between.
    const std::vector<std::size_t> marksBefore = RootMarks(host);
    const int applicationNotesBefore = host.library().applicationChangedNotes();
    const std::size_t reloadsBefore = host.library().reloads().size();
    const int notesBefore = host.library().specificationChangedNotes();
    const std::size_t placementsBefore = host.library().postPlacementConnections().size();
    // Subscribers get the address of the tag, or a null pointer when there is none; a null tag is
    // not sent. The address is that of a local variable and holds for the time of this call.
    const int ran = host.fireEvent(reason->second, data == NULL_TAG ? nullptr : &data);
    std::cout << "event " << name << (data == NULL_TAG ? "" : " #" + std::to_string(data)) << ": "
              << Count(ran, "subscriber") << " ran\n";
    // The difference is declared in the condition itself, so a count that did not change prints no
    // line.
    if (const int notes = host.library().applicationChangedNotes() - applicationNotesBefore)
        std::cout << "  specification manager told of the application change " << Count(notes, "time")
                  << "\n";
    // Asked for again after the event, because its subscribers may have added or rebuilt roots.
    const std::vector<std::size_t> marks = RootMarks(host);
    const std::vector<TL_item> roots =
        host.navigator().current() ? host.navigator().roots() : std::vector<TL_item>{};
    // Runs over the roots there are now and stops at the shorter of the two lists, as marks and
    // roots come from separate calls.
    for (std::size_t i = 0; i < roots.size() && i < marks.size(); ++i) {
        // Skips a root whose number is unchanged. A root beyond the end of the earlier list has
        // nothing to compare with and is printed as refreshed.
        if (i < marksBefore.size() && marks[i] == marksBefore[i])
            continue;
        std::cout << "  refreshed root " << host.navigator().label(roots[i]);
        // Changes after the first child, so the line reads "ROOT: first, second"; a root without
        // children is printed without a colon.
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
    const auto& placements = host.library().postPlacementConnections();
    // Placements are appended to a list, so those from the earlier length on were caused by this
    // event.
    for (std::size_t i = placementsBefore; i < placements.size(); ++i)
        std::cout << "  post placement of connection #" << placements[i] << "\n";
}

void ListClasses() {
    std::cout << "registered classes\n";
    for (const OM::ClassInfo* c : OM::RegisteredClasses()) {
        // The host brings classes of its own, registered under this schema; the list is meant to
        // show what the library added.
        if (c->schema == "Velt::Host")
            continue;
        // Sixteen characters hold "0x" with eight hexadecimal digits and the end mark, 11 in
        // total. Both numbers are formatted with snprintf to get leading zeros without changing
        // the state of std::cout.
        char tag[16], kind[16];
        std::snprintf(tag, sizeof tag, "0x%08X", c->tag);
        std::snprintf(kind, sizeof kind, "0x%04X", c->kind);
        std::cout << "  " << c->name << " : " << c->parentName << "  schema " << c->schema << "  tag " << tag
                  << "  kind " << kind << "  attributes " << c->attributeCount << "\n";
    }
}

constexpr const char* kPlacePart = "Velt::RoutingUI::PlacePart";
constexpr const char* kManualRoute = "Velt::RoutingUI::ManualRoute";

// Manual Route opened as a routing command opens it: with its record, whose locations the
// dialog writes back at OK.
void RunManualRoute(hostsim::Host& host, RoutingUI::ManualRouteData& record,
                    const std::vector<Action>& actions, bool ok, int line) {
    // The record is handed over as the init object by address. The dialog writes into this same
    // object, and that is why the locations can be read from it once the command has ended.
    RunCommand(host, kManualRoute, actions, ok, line, &record);
    std::cout << "  record locations:";
    for (const Math::Point3& at : record.points)
        std::cout << " " << Render(at);
    std::cout << "\n";
}

// A library part dropped on a control point of the model's path, as the part library's drop
// handling starts Place Part: the request carries the part and the drop, and collects what the
// dialog placed.
struct Drop {
    // A single word, as it is read with >>. RunDrop passes it on as the PART_NAME characteristic,
    // so it has to match a part made known before, for instance by "model library-part".
    std::string partName;
    tag_t controlPoint = NULL_TAG;
};

void RunDrop(hostsim::Host& host, const Drop& drop, const std::vector<Action>& actions, bool ok, int line) {
    // Lives in this function, which outlasts the dialog: the command receives its address, and the
    // placed occurrences are read from it afterwards.
    Routing::ReuseDragDrop request;
    request.SetPartCharacteristics(
        {{UString("PART_NAME"), Routing::RouteCharacteristicValue(UString(drop.partName))},
         {UString("PLibPartType"), Routing::RouteCharacteristicValue(0)}});
    // The drop takes place exactly at the control point, whose location is asked for here;
    // RunSession has already made sure that the tag comes from the model's path.
    Math::Point3 at;
    Geom::Find<Geom::Entity>(drop.controlPoint)->AskLocation(&at);
    request.SetDropData(at, drop.controlPoint);
    std::cout << "drop " << drop.partName << " on #" << drop.controlPoint << " at " << Render(at) << "\n";
    RunCommand(host, kPlacePart, actions, ok, line, &request);
    // The dialog adds to this list as it places parts, so it is empty after a cancel that placed
    // nothing and no line is printed.
    for (tag_t occurrence : request.GetPlacedOccs()) {
        Math::Transform placement;
        OCC_ask_transform_of_part_occ(occurrence, &placement);
        // The position is the translation of the occurrence's transform, turned into a point so
        // that Render prints it in round brackets.
        std::cout << "  placed occurrence #" << occurrence << " of " << drop.partName << " at "
                  << Render(Math::AsPoint(placement.translation)) << "\n";
    }
}

// The variant options of an object as the model holds them after a command.
void PrintVariantOptions(tag_t target) {
    int count = 0;
    tag_t* options = nullptr;
    // A status other than 0 means there is no list to print; the function then returns before the
    // loop and before SM_free.
    if (OM_ask_referencing_top_objects(target, Routing::Electrical::VariantOption::ClassId(), &count,
                                       &options) != 0)
        return;
    for (int i = 0; i < count; ++i)
        if (auto* option =
                dynamic_cast<Routing::Electrical::VariantOption*>(TAG_ask_pointer_of_tag(options[i])))
            std::cout << "  option of #" << target << ": " << option->GetName().str() << " = "
                      << option->GetValues().str() << "\n";
    // The array was allocated by the call above and belongs to this function; the objects behind
    // the tags stay in the model.
    SM_free(options);
}

// --- The part-library palette ------------------------------------------------------------------

// A "/"-joined path split into its names.
std::vector<std::string> SplitPath(const std::string& path) {
    // Blanks around the slashes are dropped, and names may contain blanks inside: "Piping / Long
    // Elbow" gives "Piping" and "Long Elbow". An empty path gives one empty name and not an empty
    // list, so the callers find the mistake at the first level.
    std::vector<std::string> names;
    std::string::size_type from = 0;
    for (;;) {
        const auto slash = path.find('/', from);
        // The length counts from the start of the current name: for "ab/cd" the first piece starts
        // at 0 and is 2 long, and the second starts at 3 and runs to the end.
        names.push_back(
            Trim(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from)));
        if (slash == std::string::npos)
            return names;
        from = slash + 1;
    }
}

Routing::ReuseNode* LibraryChild(Routing::ReuseNode* parent, const std::string& name) {
    // Looks at the direct children alone and compares the full name, with upper and lower case as
    // written. The first match wins.
    for (Routing::ReuseNode* child : parent->GetChildren()) {
        if (child->GetName().str() == name)
            return child;
    }
    return nullptr;
}

// The library node at the path below the master root; made (with its parents) when asked to.
Routing::ReuseNode* LibraryNode(hostsim::Host& host, const std::string& path, bool make, int lineNo) {
    // Starts at the master root, so a path names the level below it first. Two uses: "library
    // node" builds what is missing, while the instructions that expect a node pass false and get
    // an error.
    Routing::ReuseNode* node = host.library().root();
    for (const std::string& name : SplitPath(path)) {
        // Catches "A//B", a slash at either end and an empty path, which would otherwise create
        // nodes without a name.
        if (name.empty())
            throw SessionError{lineNo, "a library path needs a name at each level"};
        Routing::ReuseNode* child = LibraryChild(node, name);
        // The message gives the whole path and not just the level at which the search ended.
        if (!child && !make)
            throw SessionError{lineNo, "the part library has no node " + path};
        node = child ? child : node->AddChild(UString(name), 0);
    }
    return node;
}

// Follows a path through what the navigator displays, label by label; it works on the tree's items
// and not on the nodes of the library behind them.
TL_item NavigatorItem(hostsim::Host& host, const std::string& path, int lineNo) {
    if (!host.navigator().current())
        throw SessionError{lineNo, "no navigator is open"};
    // The candidates of the present level. They start as the roots and are replaced by the
    // children of each item found, so a label is looked for just below its parent.
    std::vector<TL_item> level = host.navigator().roots();
    TL_item found = TL_NULL_ITEM;
    for (const std::string& name : SplitPath(path)) {
        const auto at = std::find_if(level.begin(), level.end(),
                                     [&](TL_item item) { return host.navigator().label(item) == name; });
        // An item that is not displayed counts as missing, even if the library has a node for it.
        if (at == level.end())
            throw SessionError{lineNo, "the navigator shows no item " + path};
        found = *at;
        level = host.navigator().children(found);
    }
    return found;
}

void PrintNavigatorItems(hostsim::Host& host, const std::vector<TL_item>& items, int depth) {
    for (TL_item item : items) {
        // The top level is indented by two blanks and each level below by two more. The two
        // characters for the expander are printed in either case, so the labels of one level line
        // up.
        std::cout << std::string(2 * depth + 2, ' ') << (host.navigator().hasExpander(item) ? "+ " : "  ")
                  << host.navigator().label(item) << "\n";
        PrintNavigatorItems(host, host.navigator().children(item), depth + 1);
    }
}

void PrintNavigatorTree(hostsim::Host& host) {
    std::cout << "navigator tree\n";
    PrintNavigatorItems(host, host.navigator().roots(), 0);
}

// Puts each entry in square brackets, so entries with blanks stay apart, and prints nothing
// between them when the menu is empty.
void PrintMenu(const std::vector<std::string>& entries) {
    std::cout << "  menu:";
    for (const std::string& entry : entries)
        std::cout << " [" << entry << "]";
    std::cout << "\n";
}

// The palette instructions; false for an instruction that is none of them.
bool RunPaletteInstruction(hostsim::Host& host, const std::string& verb, const std::string& rest,
                           int lineNo) {
    // Splits the line once more: what is the second word, tail the rest. The verb and that word
    // together choose the branch.
    std::istringstream words(rest);
    std::string what;
    words >> what;
    std::string tail;
    std::getline(words, tail);
    tail = Trim(tail);
    try {
        if (verb == "library" && what == "node") {
            std::istringstream parts(tail);
            std::string path, key, value;
            parts >> path;
            // Makes the node with its parents if needed, so the same instruction can also be used
            // to set the bitmap or the filter of a node that exists.
            Routing::ReuseNode* node = LibraryNode(host, path, true, lineNo);
            // Reads words in pairs, a key and its value, in whatever order they come. A key other
            // than the two is an error; a last word without a partner ends the loop.
            while (parts >> key >> value) {
                if (key == "bitmap")
                    node->SetBitmap(UString(value));
                else if (key == "filter")
                    node->SetFileSelectFilter(UString(value));
                else
                    throw SessionError{lineNo, "library node takes a bitmap and a filter"};
            }
            std::cout << "library node " << path << "\n";
        } else if (verb == "library" && what == "row") {
            std::istringstream parts(tail);
            std::string path, pair;
            parts >> path;
            // The node must exist already: a misspelt path is reported instead of growing a new
            // branch of the library.
            Routing::ReuseNode* node = LibraryNode(host, path, false, lineNo);
            Routing::CharxMap row;
            while (parts >> pair) {
                const auto equals = pair.find('=');
                if (equals == std::string::npos || equals == 0)
                    throw SessionError{lineNo, "library row needs characteristics NAME=VALUE"};
                // The values are stored as text here, even when they look like numbers. "model
                // library-node" and "library entry-row" are the instructions that tell numbers
                // apart.
                row[UString(pair.substr(0, equals))] =
                    Routing::RouteCharacteristicValue(UString(pair.substr(equals + 1)));
            }
            if (row.empty())
                throw SessionError{lineNo, "library row needs characteristics NAME=VALUE"};
            node->AddRow(row);
            // The new row is the last one, so its index, counted from 0, is one less than the
            // number of rows.
            std::cout << "library row " << path << " " << node->GetNumRows() - 1 << "\n";
        } else if (verb == "library" && what == "start") {
            std::istringstream parts(tail);
            std::vector<Routing::ReuseNode*> starts;
            for (std::string path; parts >> path;)
                starts.push_back(LibraryNode(host, path, false, lineNo));
            // Replaces the whole list of start nodes. The paths are resolved first, so an unknown
            // one leaves the former list in place.
            host.library().setDisciplineStartNodes(starts);
            std::cout << "library start: " << starts.size() << " node(s)\n";
        } else if (verb == "library" && what == "file") {
            std::istringstream parts(tail);
            std::string partName, path;
            if (!(parts >> partName >> path))
                throw SessionError{lineNo, "library file needs a part name and a path"};
            host.partFiles().setFullPath(partName, path);
            std::cout << "library file " << partName << ": " << path << "\n";
        } else if (verb == "navigator" && what == "open") {
            // The rules are those the library registered when the shell initialised it.
            host.navigator().open({});
            PrintNavigatorTree(host);
        } else if (verb == "navigator" && what == "tree") {
            PrintNavigatorTree(host);
        } else if (verb == "navigator" && what == "expand") {
            // The tree is printed again after the change, so the items that opening brought to
            // light can be seen and used in later paths.
            host.navigator().expand(NavigatorItem(host, tail, lineNo));
            PrintNavigatorTree(host);
        } else if (verb == "navigator" && what == "members") {
            // The member view follows the selection, so the item has to be selected before the
            // members are asked for.
            host.navigator().select(NavigatorItem(host, tail, lineNo));
            std::cout << "members of " << tail << "\n";
            for (ToolingUI::MemberViewItem* member : host.navigator().members())
                std::cout << "  " << member->GetDescriptiveName().str() << " | " << member->GetPathId().str()
                          << "\n";
        } else if (verb == "navigator" && (what == "menu" || what == "member-menu")) {
            std::istringstream parts(tail);
            int command = 0;
            std::string path;
            // The command id comes first because the path may contain blanks and takes the rest of
            // the line.
            if (!(parts >> command) || !std::getline(parts, path) || Trim(path).empty())
                throw SessionError{lineNo, "navigator " + what + " needs a command id and a path"};
            path = Trim(path);
            // Taken before the menu is opened, so messages that come up while it is being built
            // are shown as well.
            const Shown before = ShownNow(host);
            std::cout << "navigator " << what << " " << command << " " << path << "\n";
            if (what == "menu") {
                // The menu is asked for and printed first and the command run afterwards, on the
                // same item. What the command changed shows up in the tree printed at the end.
                const TL_item item = NavigatorItem(host, path, lineNo);
                PrintMenu(host.navigator().contextMenu(item));
                host.navigator().menuCommand(item, command);
                PrintShown(host, before);
                std::cout << "  browse view title: "
                          << host.navigator().current()->GetBrowseView()->AskTitle().str() << "\n";
                PrintNavigatorTree(host);
            } else {
                // The last slash separates the member from its item: "A/B/pipe" is the member
                // "pipe" in the view of "A/B". A member whose name contains a slash cannot be
                // reached this way.
                const auto slash = path.rfind('/');
                if (slash == std::string::npos)
                    throw SessionError{lineNo,
                                       "navigator member-menu needs an item's path and a member name"};
                const std::string name = Trim(path.substr(slash + 1));
                host.navigator().select(NavigatorItem(host, path.substr(0, slash), lineNo));
                ToolingUI::MemberViewItem* member = nullptr;
                for (ToolingUI::MemberViewItem* candidate : host.navigator().members()) {
                    // Compared by the name the view displays; if two members have the same one,
                    // the first is taken.
                    if (candidate->GetDescriptiveName().str() == name) {
                        member = candidate;
                        break;
                    }
                }
                if (!member)
                    throw SessionError{lineNo, "the member view shows no member " + name};
                PrintMenu(host.navigator().memberMenu(member));
                host.navigator().memberCommand(member, command);
                // The listing window is cleaned when the command opens it.
                PrintShown(host, {before.messages, before.cues, before.status, 0});
            }
        } else {
            // Tells RunSession that the instruction is unknown here, which leads it on to its
            // later branches and finally to the error for an unknown instruction.
            return false;
        }
    } catch (const hostsim::ScriptError& e) {
        // Both kinds of failure end the session here, unlike in RunCommand, where an exception of
        // the library is printed and the session goes on.
        throw SessionError{lineNo, e.what()};
    } catch (const Error::Exception& e) {
        throw SessionError{lineNo, e.what()};
    }
    return true;
}

// --- Electrical variant data: "model data-root", "model rule", "model configuration",
// "model active", "model configurations-off", "model device", "model device-option",
// "model part-option", and "variants", which prints it.

struct VariantModel {
    tag_t device = NULL_TAG;     // the last connector device made
    tag_t devicePart = NULL_TAG; // the part its occurrence shows
};
// Set by "model device" and used by "device-option", "part-option" and "command CLASS on device".
// A new device replaces both tags, so the earlier one can no longer be named in the session.
VariantModel g_variants;

// The rule or configuration of the work part's data root with the name; null when none.
template <class T> T* VariantNamed(const std::string& name) {
    auto& root = hostsim::Variants().dataRoot();
    int count = 0;
    T** all = nullptr;
    // The two calls fill arrays of different types, so the branch has to be chosen at compile
    // time; with an ordinary if, the other call would not compile for the given T.
    if constexpr (std::is_same_v<T, Routing::Electrical::VariantRule>)
        root.AskAllVariantRules(&count, &all);
    else
        root.AskAllVariantConfigurations(&count, &all);
    T* found = nullptr;
    // The loop ends with the first match, because found is part of its condition. If names repeat,
    // the earlier object is the one that later instructions work on.
    for (int i = 0; i < count && !found; ++i)
        if (all[i]->GetName().str() == name)
            found = all[i];
    // Frees the array and not the rules or configurations in it, so the pointer in found remains
    // usable.
    SM_free(all);
    return found;
}

// Runs a "model" line of the variant data; false when the line is none of these.
bool RunVariantModel(const std::string& rest, int lineNo) {
    // Tried before RunSession's own "model" branches. It compares the whole second word, so
    // "configuration" and "configurations-off" or "device" and "device-option" do not get in each
    // other's way.
    std::istringstream parts(rest);
    std::string what;
    parts >> what;
    hostsim::Variants variants;
    if (what == "data-root") {
        // Called for its effect: asking for the data root provides the work part with one, and the
        // result is not needed here.
        variants.dataRoot();
        std::cout << "model data-root of #" << CONTEXT_ask_work_part() << "\n";
    } else if (what == "rule") {
        std::string name, option, value;
        // Name, option and value are single words, as the words are read one by one.
        if (!(parts >> name >> option >> value))
            throw SessionError{lineNo, "model rule needs a name, an option name and a value"};
        std::cout << "model rule " << name << ": #" << variants.rule(name, option, value) << "\n";
    } else if (what == "configuration") {
        std::string name, ruleName;
        if (!(parts >> name))
            throw SessionError{lineNo, "model configuration needs a name and maybe rule names"};
        std::vector<tag_t> rules;
        // The rules are looked up by name before the configuration is made, so an unknown rule
        // leaves no half-built configuration behind. With no rule named, the list is empty and the
        // configuration has none.
        while (parts >> ruleName) {
            auto* rule = VariantNamed<Routing::Electrical::VariantRule>(ruleName);
            if (!rule)
                throw SessionError{lineNo, "no rule " + ruleName};
            rules.push_back(OM_ask_object_tag(rule));
        }
        std::cout << "model configuration " << name << ": #" << variants.configuration(name, rules) << "\n";
    } else if (what == "active") {
        std::string name;
        parts >> name;
        // An empty or unknown name gives null and the same error, so there is no way to make "no
        // configuration" active with this instruction; "configurations-off" is the separate way to
        // switch them off.
        auto* configuration = VariantNamed<Routing::Electrical::VariantConfiguration>(name);
        if (!configuration)
            throw SessionError{lineNo, "model active needs the name of a configuration"};
        variants.activate(OM_ask_object_tag(configuration));
        std::cout << "model active " << name << "\n";
    } else if (what == "configurations-off") {
        variants.switchOff();
        std::cout << "model configurations-off\n";
    } else if (what == "device") {
        // Three steps that build on each other: the part, a component of it in the assembly, and
        // the device that stands for the component's occurrence.
        Velt::Assy::Part* part = Velt::host::CreatePart("connector");
        const tag_t occurrence = Velt::host::CreateComponent(part->Tag(), NULL_TAG, {})->Tag();
        // Keeps both tags, since an option can be put on the device or on the part behind it, and
        // the two are different objects in the model.
        g_variants = {variants.connectorDevice(occurrence), part->Tag()};
        std::cout << "model device: #" << g_variants.device << " for occurrence #" << occurrence
                  << " of part #" << g_variants.devicePart << "\n";
    } else if (what == "device-option" || what == "part-option") {
        std::string name, values;
        parts >> name;
        std::getline(parts, values);
        // The two instructions differ just in the object that receives the option. A null target
        // means that no device has been made yet and is reported below.
        const tag_t target = what == "device-option" ? g_variants.device : g_variants.devicePart;
        if (name.empty() || target == NULL_TAG)
            throw SessionError{lineNo, "model " + what + " needs a device made before and a name"};
        std::cout << "model " << what << " " << name << ": #" << variants.option(name, Trim(values), target)
                  << " on #" << target << "\n";
    } else {
        return false;
    }
    return true;
}

// --- The specifications palette ---------------------------------------------------------------

TL_item SpecificationsRoot(hostsim::Host& host, int lineNo) {
    if (host.navigator().current()) {
        for (TL_item item : host.navigator().roots()) {
            // Compares the beginning of the label and not all of it, because the root's label can
            // carry more text after these words.
            if (host.navigator().label(item).rfind("Routing Specifications", 0) == 0)
                return item;
        }
    }
    throw SessionError{lineNo, "the specifications palette is not open"};
}

void PrintSpecificationsRoot(hostsim::Host& host, int lineNo) {
    const TL_item root = SpecificationsRoot(host, lineNo);
    // Selecting the root fills the member view with its items, so this has to come before the
    // members are read. As a side effect the palette is left with the root selected.
    host.navigator().select(root);
    std::cout << "  root: " << host.navigator().label(root) << "\n";
    for (ToolingUI::MemberViewItem* member : host.navigator().members())
        std::cout << "  item: " << member->GetDescriptiveName().str() << "\n";
}

// A palette command and the global dialogs it starts, then what the user saw and what the palette
// and the specifications file hold.
void RunSpecificationCommand(hostsim::Host& host, const std::function<void()>& command, int lineNo) {
    // Wraps whatever the caller wants to run on the palette, so the root command and the item
    // command are reported alike. The three counts mark where the command's own output begins.
    const Shown shownBefore = ShownNow(host);
    const std::size_t savesBefore = host.library().specificationSaves().size();
    const std::size_t commandsBefore = host.framework().commands().size();
    try {
        command();
        // A palette command just starts its dialogs; they run in the event loop. Without this
        // call, the output below would be printed before the user's part had taken place.
        host.globalUi().runEventLoop();
    } catch (const Error::Exception& e) {
        // Printed and not passed on: what was shown or saved up to the exception is still reported
        // after it.
        std::cout << "  error " << e.Code() << " at " << e.Stem() << ": " << e.Message() << "\n";
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{lineNo, e.what()};
    }
    const auto& commands = host.framework().commands();
    // Lists the dialogs that ran because of the command, in the order they ran, with their outcome
    // and answer.
    for (std::size_t i = commandsBefore; i < commands.size(); ++i)
        std::cout << "  dialog " << commands[i].className << ": " << commands[i].outcome << " "
                  << commands[i].answer << "\n";
    PrintShown(host, shownBefore);
    const auto& saves = host.library().specificationSaves();
    for (std::size_t i = savesBefore; i < saves.size(); ++i)
        std::cout << "  saved: " << saves[i] << "\n";
    // Printed last and read anew, so it shows the palette as the command and its dialogs left it.
    PrintSpecificationsRoot(host, lineNo);
}

ToolingUI::MemberViewItem* SpecificationItem(hostsim::Host& host, const std::string& name, int lineNo) {
    // The items are the members of the root, so the root is selected first, whatever was selected
    // before.
    host.navigator().select(SpecificationsRoot(host, lineNo));
    for (ToolingUI::MemberViewItem* member : host.navigator().members()) {
        if (member->GetDescriptiveName().str() == name)
            return member;
    }
    throw SessionError{lineNo, "the specifications palette shows no item " + name};
}

// The specification instructions outside a dialog; false for an instruction that is none of them.
bool RunSpecificationInstruction(hostsim::Host& host, const std::string& rest, int lineNo) {
    std::istringstream words(rest);
    std::string what;
    words >> what;
    std::string tail;
    std::getline(words, tail);
    tail = Trim(tail);
    if (what == "add") {
        const auto bar = tail.find('|');
        // Without a bar its position is npos, and substr then takes the whole text as the name.
        // "S1 | for water" gives the name "S1" and, further down, the description "for water".
        Routing::Specification specification(UString(Trim(tail.substr(0, bar))), 1);
        // Tested after the trimming, so " | text" is found to have no name, and before the
        // specification is stored.
        if (specification.GetName().empty())
            throw SessionError{lineNo, "specification add needs a name"};
        if (bar != std::string::npos)
            specification.SetDescription(UString(Trim(tail.substr(bar + 1))));
        host.library().addSpecification(specification);
        std::cout << "specification add " << specification.GetName().str() << "\n";
    } else if (what == "active") {
        host.library().setSpecificationName(tail);
        std::cout << "specification active " << tail << "\n";
    } else if (what == "palette") {
        // The rules are those the library registered when the shell initialised it.
        host.navigator().open({});
        std::cout << "specification palette\n";
        PrintSpecificationsRoot(host, lineNo);
    } else if (what == "root") {
        const int command = std::atoi(tail.c_str());
        std::cout << "specification root " << command << "\n";
        // The root is looked up inside the command, at the time it runs; a palette that is not
        // open gives an error with this line's number.
        RunSpecificationCommand(
            host, [&] { host.navigator().menuCommand(SpecificationsRoot(host, lineNo), command); }, lineNo);
    } else if (what == "item") {
        std::istringstream parts(tail);
        int command = 0;
        std::string name;
        parts >> command;
        // The item's name is the rest of the line and may contain blanks, which is why the command
        // id stands before it.
        std::getline(parts, name);
        name = Trim(name);
        std::cout << "specification item " << command << " " << name << "\n";
        // Found before RunSpecificationCommand takes its counts. The search selects the root, and
        // that selection is what makes the item part of the current member view.
        ToolingUI::MemberViewItem* item = SpecificationItem(host, name, lineNo);
        RunSpecificationCommand(
            host, [&] { host.navigator().memberCommand(item, command); }, lineNo);
    } else {
        return false;
    }
    return true;
}

// The work part's rules and configurations and what its configuration manager holds.
void PrintVariants() {
    // Asks for the data root, as "model data-root" does; on a work part without one the lists come
    // back through the same calls.
    hostsim::Variants variants;
    auto& root = variants.dataRoot();
    int count = 0;
    Routing::Electrical::VariantRule** rules = nullptr;
    root.AskAllVariantRules(&count, &rules);
    std::cout << "variants\n";
    for (int i = 0; i < count; ++i)
        std::cout << "  rule #" << OM_ask_object_tag(rules[i]) << " " << rules[i]->GetName().str() << ": "
                  << rules[i]->GetVariantOptionName().str() << " = "
                  << rules[i]->GetVariantOptionValue().str() << "\n";
    // Each of the two arrays is freed as soon as it has been printed. The count is used again for
    // the configurations, so the rules have to be finished first.
    SM_free(rules);
    Routing::Electrical::VariantConfiguration** configurations = nullptr;
    root.AskAllVariantConfigurations(&count, &configurations);
    for (int i = 0; i < count; ++i) {
        std::cout << "  configuration #" << OM_ask_object_tag(configurations[i]) << " "
                  << configurations[i]->GetName().str() << ":";
        for (auto* rule : configurations[i]->GetVariantRules())
            std::cout << " " << rule->GetName().str();
        std::cout << "\n";
    }
    SM_free(configurations);
    // The off state and the active configuration are printed side by side, as they are two
    // separate pieces of information.
    std::cout << "  configurations " << (variants.offState() ? "off" : "on") << ", active #"
              << variants.active() << "\n";
    // The whole history of what the manager was told, from the start of the session and not since
    // the last "variants".
    for (const auto& told : variants.activations()) {
        using Kind = Routing::Electrical::VariantActivation::Kind;
        std::cout << "  told: "
                  << (told.kind == Kind::Activate    ? "activate #" + std::to_string(told.configuration)
                      : told.kind == Kind::SwitchOff ? std::string("switch off")
                                                     : std::string("none active"));
        // The note about routing belongs to a real change; for the kind that reports no active
        // configuration it is left out.
        if (told.kind != Kind::NoneActive)
            std::cout << (told.route ? ", routing" : ", not routing");
        std::cout << "\n";
    }
}

// --- The part library: its nodes, drops from its navigator and its search ----------------------

constexpr const char* kReuseSearch = "Velt::RoutingUI::ReuseSearch";
// Sent by RunSearchChildren as if the entry had been chosen in the node's menu. It has to equal
// the id under which the library offers that entry.
constexpr int kSearchChildrenCommand = 26691;

struct LibraryDrop {
    // The label of the node in the navigator, looked up with find and not as a path.
    std::string node;
    std::string partNumber; // empty: the node's entry
    tag_t object = NULL_TAG;
};

// Null until "library entry" makes them. They mark the two top nodes under which entries are
// created and LibraryNode searches.
Routing::ReuseNode* g_partRoot = nullptr;
Routing::ReuseNode* g_stockRoot = nullptr;
// Remembers that OpenLibraryNavigator has opened the navigator, so that a second drop or search
// goes on with the tree as the first one left it.
bool g_libraryNavigatorOpen = false;
// The handle main got from dlopen; it is passed along to the functions for drops and searches.
void* g_library = nullptr;

Routing::ReuseNode* LibraryNode(const std::string& name, int line) {
    // Searches the part root first and then the stock root, so an entry with the same name in both
    // is found among the parts. A root that has not been made yet is skipped.
    for (Routing::ReuseNode* root : {g_partRoot, g_stockRoot})
        if (Routing::ReuseNode* found = root ? root->FindChild(UString(name)) : nullptr)
            return found;
    throw SessionError{line, "no library node " + name};
}

// The navigator with the part library's rules, which the library registered when the shell
// initialised it.
void OpenLibraryNavigator(hostsim::Host& host, void* /*library*/, int /*line*/) {
    // Opening a second time would start a new navigator and lose the items expanded so far.
    if (g_libraryNavigatorOpen)
        return;
    host.navigator().open({});
    g_libraryNavigatorOpen = true;
}

TL_item ShowLibraryNode(hostsim::Host& host, const std::string& name, int line) {
    // Expands the library root and then its children, so that entries two levels below the root
    // exist as items; find works on displayed items and would miss them otherwise.
    const TL_item root = host.navigator().find("Routing Part Library");
    host.navigator().expand(root);
    for (TL_item item : host.navigator().children(root))
        host.navigator().expand(item);
    try {
        const TL_item item = host.navigator().find(name);
        // The selection fills the member view, from which RunLibraryDrop then takes the member to
        // drag.
        host.navigator().select(item);
        return item;
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{line, e.what()};
    }
}

// The user of the dialogs a library action opens: the first takes the session's actions, the
// ones after it OK.
void ScriptLibraryDialogs(hostsim::Host& host, const std::vector<Action>& actions, bool ok) {
    // The three handlers share this flag, so the first dialog to open uses up the session's
    // actions, whichever class it has. It lives on the heap because the handlers run after this
    // function has returned.
    auto used = std::make_shared<bool>(false);
    for (const char* cls : {kReuseSearch, kPlacePart, "Velt::RoutingUI::StockUI"}) {
        // The actions are copied into the handler for the same reason. The class name is captured
        // too, so the output shows which of the three dialogs opened.
        host.user().on(cls, [&host, actions, ok, used, cls](hostsim::Dialog& dialog) {
            std::cout << "  dialog " << cls << "\n";
            // Later dialogs are answered with OK and no action, even when the session ended with
            // "cancel": that word applies to the first dialog alone.
            if (*used)
                return hostsim::Press::Ok;
            *used = true;
            for (const Action& a : actions)
                Perform(host, dialog, a);
            return ok ? hostsim::Press::Ok : hostsim::Press::Cancel;
        });
    }
}

// The reporting that drops and searches have in common; the order is the one RunCommand uses,
// journal first and then what the user was shown.
void PrintSince(hostsim::Host& host, std::size_t callsBefore, const Shown& shownBefore) {
    const auto& calls = host.journal().calls();
    for (std::size_t i = callsBefore; i < calls.size(); ++i)
        PrintCall(calls[i]);
    PrintShown(host, shownBefore);
}

void RunLibraryDrop(hostsim::Host& host, void* library, const LibraryDrop& drop,
                    const std::vector<Action>& actions, bool ok, int line) {
    // The steps depend on each other: navigator open, node displayed and selected, member found,
    // drag started, dialogs scripted, object dropped. The script must be in place before the drop,
    // as the drop is what opens the dialogs.
    OpenLibraryNavigator(host, library, line);
    ShowLibraryNode(host, drop.node, line);
    // Without a part number the node's own entry is dragged, which the member view lists under the
    // node's name.
    const std::string member = drop.partNumber.empty() ? drop.node : drop.partNumber;
    ToolingUI::MemberViewItem* dragged = nullptr;
    for (ToolingUI::MemberViewItem* candidate : host.navigator().members())
        if (!dragged && candidate->GetDescriptiveName().str() == member)
            dragged = candidate;
    // The second test is skipped when no member was found, so startDrag is not called with null.
    // An answer other than 1 means that the drag did not begin.
    if (!dragged || host.navigator().startDrag(dragged) != 1)
        throw SessionError{line, "no drag of " + member + " from " + drop.node};
    const std::size_t callsBefore = host.journal().calls().size();
    const Shown shownBefore = ShownNow(host);
    const std::set<tag_t> stocksBefore(host::StocksOver(drop.object).begin(),
                                       host::StocksOver(drop.object).end());
    ScriptLibraryDialogs(host, actions, ok);
    Math::Point3 at;
    // Just for the position: a segment has two ends, and its end 0 stands for it here, while a
    // control point is its own location. The drop itself further down still gets the object that
    // was named.
    const tag_t located = ROUTE_is_segment(drop.object) ? host::SegmentEnd(drop.object, 0) : drop.object;
    // If the tag leads to no entity, the drop is made at a default point.
    if (auto* entity = Geom::Find<Geom::Entity>(located))
        entity->AskLocation(&at);
    std::cout << "library-drop " << member << " on #" << drop.object << " at " << Render(at) << "\n";
    try {
        // The outcome tells the three stages apart, offered, accepted and dropped, so the output
        // shows how far a refused drop got.
        const auto outcome = host.navigator().dropOn(drop.object, at);
        std::cout << "  offered " << outcome.offered << ", accepted " << outcome.accepted << ", dropped "
                  << outcome.dropped << "\n";
        // Runs the dialogs the drop has started. It has to stay before the reports and before the
        // end of the drag.
        host.globalUi().runEventLoop();
    } catch (const Error::Exception& e) {
        std::cout << "  error " << e.Code() << ": " << e.Message() << "\n";
    } catch (const hostsim::ScriptError& e) {
        // The drag is closed on this way out too; leaving it open would carry the dragged item
        // over into whatever comes next. The other exception falls through to the same call below.
        host.navigator().endDrag();
        throw SessionError{line, e.what()};
    }
    host.navigator().endDrag();
    PrintSince(host, callsBefore, shownBefore);
    // Prints the stocks over the object that were not there before the drop, so nothing appears
    // when the drop was cancelled.
    for (tag_t stock : host::StocksOver(drop.object))
        if (!stocksBefore.count(stock))
            std::cout << "  dropped stock #" << stock << " kept on #" << drop.object << "\n";
}

void RunSearchChildren(hostsim::Host& host, void* library, const std::string& node,
                       const std::vector<Action>& actions, bool ok, int line) {
    OpenLibraryNavigator(host, library, line);
    // Expands the tree and selects the node, and the item is kept for the menu command; a node
    // that is not displayed ends the session at the line that opened the search.
    const TL_item item = ShowLibraryNode(host, node, line);
    const std::size_t callsBefore = host.journal().calls().size();
    const Shown shownBefore = ShownNow(host);
    // Must come before the menu command, because the command opens the search dialog and the
    // handlers are its user.
    ScriptLibraryDialogs(host, actions, ok);
    std::cout << "search-children " << node << "\n";
    try {
        host.navigator().menuCommand(item, kSearchChildrenCommand);
    } catch (const Error::Exception& e) {
        std::cout << "  error " << e.Code() << ": " << e.Message() << "\n";
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{line, e.what()};
    }
    PrintSince(host, callsBefore, shownBefore);
    // Read after the search has ended, so these lines are its result: what the member view
    // displays now.
    for (ToolingUI::MemberViewItem* shown : host.navigator().members())
        std::cout << "  member " << shown->GetDescriptiveName().str() << "\n";
}

// Reads the session line by line with two states. Outside a dialog a line is an instruction and
// runs at once; after an instruction that opens a dialog, lines are collected as actions until
// "ok" or "cancel" runs it with them. Returns 0; errors leave as exceptions.
int RunSession(hostsim::Host& host, std::istream& in) {
    std::string raw;
    int lineNo = 0;
    // Doubles as the state: while it is not empty, a dialog's actions are being collected. An
    // instruction that opens a dialog has to set it, and the closing branch has to clear it.
    std::string openClass;
    // The line of the opening instruction, for errors about the command as a whole, such as a
    // missing "ok".
    int openLine = 0;
    std::vector<Action> actions;
    // These optionals say which instruction opened the dialog. The closing branch runs the one
    // that is set and resets them together, so a plain "command" is the case where none is.
    std::optional<Drop> openDrop;
    std::optional<LibraryDrop> openLibraryDrop;
    std::optional<std::string> openSearchNode;
    std::optional<RoutingUI::ManualRouteData> openRoute;
    tag_t openObject = NULL_TAG;
    std::optional<Routing::Specification> openSpecification;
    bool openExpected = false; // the actions are the user's in the next dialog the palette opens
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(raw);
        // Skipped in both states, so comments and blank lines may also stand among the actions of
        // a dialog. The line has been trimmed, so an indented "#" counts too.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        std::string rest;
        std::getline(words, rest);
        rest = Trim(rest);
        // Inside a dialog the verbs have other meanings, and instructions such as "model" are
        // unknown until the dialog is closed.
        if (!openClass.empty()) {
            // Tested before the ordinary end: after "specification expect" nothing runs yet. The
            // actions are stored for a dialog that a later palette command opens.
            if ((verb == "ok" || verb == "cancel") && openExpected) {
                const bool ok = verb == "ok";
                // The actions are copied into the handler, because it runs later and the list is
                // cleared right below.
                host.user().next(openClass, [&host, ok, expected = actions](hostsim::Dialog& dialog) {
                    for (const Action& a : expected)
                        Perform(host, dialog, a);
                    return ok ? hostsim::Press::Ok : hostsim::Press::Cancel;
                });
                openExpected = false;
                openClass.clear();
                actions.clear();
            } else if (verb == "ok" || verb == "cancel") {
                if (openLibraryDrop)
                    RunLibraryDrop(host, g_library, *openLibraryDrop, actions, verb == "ok", openLine);
                else if (openSearchNode)
                    RunSearchChildren(host, g_library, *openSearchNode, actions, verb == "ok", openLine);
                else if (openDrop)
                    RunDrop(host, *openDrop, actions, verb == "ok", openLine);
                else if (openRoute)
                    RunManualRoute(host, *openRoute, actions, verb == "ok", openLine);
                else if (openSpecification) {
                    // The specification is passed as init data, with a null init object, so the
                    // dialog works on this copy. What the file holds is printed afterwards,
                    // whichever way the dialog ended.
                    RunCommand(host, openClass, actions, verb == "ok", openLine, nullptr,
                               &*openSpecification);
                    PrintSpecificationsFile(host);
                } else
                    RunCommand(host, openClass, actions, verb == "ok", openLine,
                               openObject == NULL_TAG ? nullptr : OM::ObjectOfTag(openObject));
                if (openObject != NULL_TAG)
                    PrintVariantOptions(openObject);
                if (openObject != NULL_TAG)
                    for (const std::string& condition : hostsim::DescribeVariantConditions(openObject))
                        std::cout << "  condition of #" << openObject << ": " << condition << "\n";
                // All five are cleared, whichever was used, so the next dialog does not run as the
                // kind of the last one.
                openDrop.reset();
                openLibraryDrop.reset();
                openSearchNode.reset();
                openRoute.reset();
                openSpecification.reset();
                openClass.clear();
                actions.clear();
            } else if (verb == "set") {
                std::istringstream parts(rest);
                std::string target;
                parts >> target;
                std::string value;
                std::getline(parts, value);
                value = Trim(value);
                // Unlike the verbs below, which leave an empty value to Perform, "set" is checked
                // while reading, and the error names its own line.
                if (target.empty() || value.empty())
                    throw SessionError{lineNo, "set needs an attribute and a value"};
                actions.push_back({lineNo, verb, target, value});
            } else if (verb == "apply" || verb == "answer" || verb == "attributes") {
                // The whole rest becomes the target, blanks included, as these verbs take one
                // argument or none.
                actions.push_back({lineNo, verb, rest, ""});
            } else if (verb == "press" || verb == "dialog-type" || verb == "flip") {
                actions.push_back({lineNo, verb, rest, ""});
            } else if (verb == "pick" || verb == "type" || verb == "choose" || verb == "key" ||
                       verb == "text" || verb == "drag" || verb == "value" || verb == "cell" ||
                       verb == "toggle" || verb == "vector" || verb == "cursor" || verb == "screen" ||
                       verb == "row" || verb == "node" || verb == "line" || verb == "delete-lines" ||
                       verb == "criterion") {
                // The first word becomes the target and the rest the value, with blanks inside it
                // kept. Whether the value makes sense is decided by Perform, when the dialog is
                // open.
                std::istringstream parts(rest);
                std::string target;
                parts >> target;
                std::string value;
                std::getline(parts, value);
                actions.push_back({lineNo, verb, target, Trim(value)});
            } else {
                // Raised while reading, before the command has run, so a typing mistake among the
                // actions leaves the model untouched.
                throw SessionError{lineNo, "unknown action '" + verb + "' in a command"};
            }
        } else if (verb == "model" && RunVariantModel(rest, lineNo)) {
        } else if (verb == "variants") {
            PrintVariants();
        } else if (verb == "model" && rest.rfind("option ", 0) == 0) {
            // Cuts off "option " with its 7 characters. The prefix in the test ends in a blank, so
            // a longer word that merely starts like it does not match; the branches below work the
            // same way.
            std::istringstream parts(rest.substr(7));
            // Starts at -1 so that a missing number fails the test for a negative index.
            int index = -1;
            std::string name, values;
            parts >> index >> name;
            std::getline(parts, values);
            // The sign is tested before the conversion to an unsigned size, in which -1 would
            // become a huge number.
            if (name.empty() || index < 0 || static_cast<std::size_t>(index) >= g_path.controlPoints.size())
                throw SessionError{lineNo,
                                   "model option needs a control point of the model's path and a name"};
            const auto* option = Routing::Electrical::VariantOptionFactory::Create(
                UString(name), UString(Trim(values)), g_path.controlPoint(index));
            std::cout << "model option " << name << ": #" << OM_ask_object_tag(option) << " on #"
                      << g_path.controlPoint(index) << "\n";
        } else if (verb == "model" && rest.rfind("condition ", 0) == 0) {
            // The number comes first and the rest of the line is the condition, whose tokens are
            // separated by blanks and reach MakeVariantCondition as one text.
            std::istringstream parts(rest.substr(10));
            int index = -1;
            std::string text;
            parts >> index;
            std::getline(parts, text);
            if (index < 0 || static_cast<std::size_t>(index) >= g_path.controlPoints.size())
                throw SessionError{lineNo, "model condition needs a control point of the model's path"};
            try {
                const auto* condition = hostsim::MakeVariantCondition(g_path.controlPoint(index), Trim(text));
                std::cout << "model condition: #" << OM_ask_object_tag(condition) << " on #"
                          << g_path.controlPoint(index) << "\n";
            } catch (const hostsim::ScriptError& e) {
                throw SessionError{lineNo, e.what()};
            }
        } else if (verb == "model" && rest.rfind("stock ", 0) == 0) {
            double diameter = 0;
            // Collects the segments that carry no stock yet, so the instruction can be repeated
            // after "model extend" and then covers just the new part of the path.
            std::vector<tag_t> bare;
            for (tag_t segment : g_path.segments)
                if (host::routing().segments.at(segment).stocks.empty())
                    bare.push_back(segment);
            // An empty list counts as an error: laying stock on nothing would print a tag that
            // means nothing.
            if (!(std::istringstream(rest.substr(6)) >> diameter) || diameter <= 0 || bare.empty())
                throw SessionError{lineNo, "model stock needs a diameter and a model path with segments "
                                           "that carry no stock"};
            // A sized stock carries its own cross section, on which overstock may lie.
            const tag_t laid = host.model().stock(bare, ROUTE_cross_section::Circle(diameter));
            host.overstock().setSectionCoverFlag(laid, true);
            std::cout << "model stock: #" << laid << "\n";
        } else if (verb == "model" && rest.rfind("harness ", 0) == 0) {
            std::istringstream parts(rest.substr(8));
            std::size_t index = 0;
            int bundles = 0;
            // The index is unsigned and its range is left to g_path, whose error gets this line's
            // number below; the number of bundles is signed, and 0 is allowed.
            if (!(parts >> index >> bundles) || bundles < 0)
                throw SessionError{lineNo,
                                   "model harness needs a segment of the model's path and a number of "
                                   "bundles"};
            tag_t segment = NULL_TAG;
            try {
                segment = g_path.segment(index);
            } catch (const hostsim::ScriptError& e) {
                throw SessionError{lineNo, e.what()};
            }
            hostsim::Cableways cableways;
            cableways.harness(segment, bundles);
            std::string over;
            // Takes the extra words in whatever order they are written. They are handled after the
            // harness itself has been made, as tray and device lie over the same segment.
            while (parts >> over) {
                if (over == "tray")
                    cableways.cableTray(segment);
                else if (over == "device")
                    cableways.cableDevice(segment);
                else
                    throw SessionError{lineNo, "model harness lays a tray or a device over the segment"};
            }
            std::cout << "model harness: #" << segment << ", " << bundles << " bundle(s)\n";
        } else if (verb == "model" && rest == "solver") {
            host.pathCreation().setConstraintSolverActive(true);
            std::cout << "model solver: active\n";
        } else if (verb == "model" && rest.rfind("rect-stock ", 0) == 0) {
            std::istringstream sizes(rest.substr(11));
            double width = 0, height = 0, thickness = 0;
            std::vector<tag_t> bare;
            for (tag_t segment : g_path.segments)
                if (host::routing().segments.at(segment).stocks.empty())
                    bare.push_back(segment);
            // Width and height must both be there. The thickness is read separately, as it may be
            // left out.
            const bool sized = static_cast<bool>(sizes >> width >> height);
            // Tells a missing thickness from a bad one. With "20 10" the input is at its end and
            // the value stays 0, which leaves the choice to the model; with "20 10 x" the read
            // fails before the end, and -1 makes the test below report it.
            if (sized && !(sizes >> thickness) && !sizes.eof())
                thickness = -1;
            if (!sized || width <= 0 || height <= 0 || thickness < 0 || bare.empty())
                throw SessionError{lineNo, "model rect-stock needs a width, a height, an optional thickness "
                                           "and a model path with segments that carry no stock"};
            const tag_t laid = host.model().rectStock(bare, width, height, thickness);
            std::cout << "model rect-stock: #" << laid << "\n";
        } else if (verb == "model" && rest.rfind("reducer ", 0) == 0) {
            std::istringstream parts(rest.substr(8));
            std::string point;
            hostsim::ReducerSpec spec;
            // The reducer starts from the path's last control point, so there must be a path
            // before one can be added.
            if (!(parts >> point >> spec.nps >> spec.npsBranch) || g_path.controlPoints.empty())
                throw SessionError{lineNo, "model reducer needs a model path, a point and two sizes"};
            // The branch end is a new control point and has to exist before the reducer that is to
            // connect it.
            const tag_t branchEnd = host.model().controlPoint(ParsePoint(point, lineNo));
            const hostsim::Reducer made = host.model().reducer(g_path.end(), branchEnd, spec);
            // Puts the branch end at the end of the path, so that "model extend" goes on behind
            // the reducer. No segment is added: a path of 2 segments and 3 points then has 4
            // points, and point and segment numbers no longer run in step.
            g_path.controlPoints.push_back(branchEnd);
            // The number printed below is the size after this line minus 1, so the first reducer
            // is 0, the same number that "pick ... reducer" expects.
            g_reducers.push_back(made.component);
            std::cout << "model reducer " << g_reducers.size() - 1 << ": #" << made.component << ", ports #"
                      << made.npsPort << " #" << made.branchPort << ", branch end #" << branchEnd << "\n";
        } else if (verb == "model" && rest.rfind("connector ", 0) == 0) {
            std::vector<hostsim::TerminalSpec> pins;
            std::istringstream names(Trim(rest.substr(10)));
            std::string name;
            // Split at the commas, with blanks around the names dropped and empty names skipped:
            // "1, 2,,3" gives the pins 1, 2 and 3. The positions stay at their default for now and
            // are filled in below.
            while (std::getline(names, name, ','))
                if (!Trim(name).empty())
                    pins.push_back({Trim(name), {}});
            // A path with segments is needed because the direction comes from its first two
            // control points.
            if (pins.empty() || g_path.segments.empty())
                throw SessionError{lineNo, "model connector needs pins and a model path with segments"};
            const auto* start = dynamic_cast<const ROUTE_position*>(OM::ObjectOfTag(g_path.start()));
            const auto* next = dynamic_cast<const ROUTE_position*>(OM::ObjectOfTag(g_path.controlPoint(1)));
            const Math::Point3 at = start->GetPosition();
            // Points from the second control point to the first and on beyond it, away from the
            // path, so the connector ends up behind the start and not on the cable. For a path
            // from 0,0,0 to 100,0,0 it is -1,0,0.
            const Math::Vector3 back = Math::Unit(at - next->GetPosition());
            // A direction across the first one, along which the pins are lined up. The cross
            // product needs a second axis that is not parallel: z as a rule, but x when the path
            // starts almost along z, where the product with z would shrink towards nothing.
            const Math::Vector3 side = Math::Unit(
                Math::Cross(back, std::abs(back.z) < 0.9 ? Math::Vector3{0, 0, 1} : Math::Vector3{1, 0, 0}));
            // The pins stand 10 behind the start and 5 apart. For the path along x above, side is
            // 0,1,0, and the first three pins are at -10,0,0, at -10,5,0 and at -10,10,0.
            for (std::size_t i = 0; i < pins.size(); ++i)
                pins[i].at = at + back * 10.0 + side * (5.0 * static_cast<double>(i));
            hostsim::Terminals terminals;
            g_connector = terminals.connector(at, back, g_path.start(), pins, 20.0);
            // Gives each terminal port its extension of 2 after the connector exists, as the ports
            // are known only then.
            for (tag_t terminal : g_connector.terminals)
                host.model().setPortExtensions(terminal, 2.0, 0.0);
            std::cout << "model connector: multiport #" << g_connector.multiport << ", terminal ports";
            for (tag_t terminal : g_connector.terminals)
                std::cout << " #" << terminal;
            std::cout << "\n";
        } else if (verb == "model" && (rest == "plugin" || rest.rfind("plugin ", 0) == 0)) {
            // Cuts at 6, the length of "plugin", which works with and without something after it:
            // the bare word leaves an empty text, and a plug-in without a further word simply
            // answers.
            const std::string how = Trim(rest.substr(6));
            host.plugins().offerTestPlugin();
            if (how.rfind("throw ", 0) == 0)
                host.plugins().throwStandard(Trim(how.substr(6)));
            else if (!how.empty())
                throw SessionError{lineNo, "model plugin answers, or throws a text"};
            std::cout << "model plugin UNIFY_PATH" << (how.empty() ? "" : ": " + how) << "\n";
        } else if (verb == "model" && rest.rfind("constrained-bend ", 0) == 0) {
            std::size_t index = 0;
            double radius = 0;
            // The radius must be greater than 0. The index is left to g_path, which knows how many
            // control points there are.
            if (!(std::istringstream(rest.substr(17)) >> index >> radius) || radius <= 0)
                throw SessionError{lineNo, "model constrained-bend needs a control point of the model's path "
                                           "and a radius"};
            tag_t bend = NULL_TAG;
            // Two sources of error share the try: a control point that does not exist and a bend
            // the library refuses to make. Either ends the session, since later lines would count
            // on the bend.
            try {
                bend = host.model().constrainedBend(g_path.controlPoint(index), radius);
            } catch (const hostsim::ScriptError& e) {
                throw SessionError{lineNo, e.what()};
            } catch (const Error::Exception& e) {
                throw SessionError{lineNo, e.Message()};
            }
            std::cout << "model constrained-bend: #" << bend << "\n";
        } else if (verb == "model" && rest.rfind("run ", 0) == 0) {
            const std::string identifier = Trim(rest.substr(4));
            // A segment belongs to one run at most here: those that already have an owner are left
            // out, so "model run" after "model extend" makes a run of the new segments alone.
            std::vector<tag_t> free;
            for (tag_t segment : g_path.segments)
                if (ROUTE_run_return_owning_run(segment) == NULL_TAG)
                    free.push_back(segment);
            if (identifier.empty() || free.empty())
                throw SessionError{
                    lineNo, "model run needs an identifier and segments of the model's path in no run"};
            // The run is made first and named afterwards, as the identifier is set on its tag.
            const tag_t run = host.model().run(free);
            host.model().setRunIdentifier(run, identifier);
            std::cout << "model run " << identifier << ": #" << run << "\n";
        } else if (verb == "model" && rest.rfind("radial ", 0) == 0) {
            std::istringstream parts(rest.substr(7));
            std::size_t index = 0;
            std::string cornerText;
            double radius = 0;
            if (!(parts >> index >> cornerText >> radius) || radius <= 0)
                throw SessionError{lineNo,
                                   "model radial needs a segment of the model's path, a corner point and "
                                   "a radius"};
            try {
                // The index is checked by this call, and the corner is parsed next; nothing has
                // been created in the model up to the point where the fillet is known to exist.
                const tag_t segment = g_path.segment(index);
                const Math::Point3 corner = ParsePoint(cornerText, lineNo);
                Math::Point3 ends[2];
                // The bend is built between the ends the segment has in the model, in the order
                // start, end; the corner lies between them.
                ES_ROUTE_ask_segment_end_pnts(segment, ends);
                // Works out where the bend touches the two legs. With ends 0,0,0 and 100,100,0,
                // the corner 100,0,0 and a radius of 10, the legs meet at a right angle, and the
                // bend runs from 90,0,0 to 100,10,0 around 90,10,0.
                const Routing::FilletCurve fillet(radius, ends[0], corner, ends[1]);
                // A status other than 0 means there is no such bend, as when the corner lies on
                // the straight line between the ends. Tested before anything is created.
                if (fillet.GetStatus() != 0)
                    throw SessionError{lineNo, "model radial needs a corner the segment's ends turn at"};
                const Math::Matrix3& frame = fillet.GetArcFrame();
                const tag_t part = host.model().workPart();
                // The order is the order along the segment: line, arc, line, and last the curve
                // through the three points. The elements are handed over by position, so it has to
                // be kept. The arc starts at angle 0 of its frame, whose first two rows are its
                // axes.
                const std::vector<tag_t> elements = {
                    Geom::CreateLine(part, ends[0], fillet.GetFirstTangentPoint())->Tag(),
                    Geom::CreateArc(part, fillet.GetCenter(), frame.rows[0], frame.rows[1], radius, 0.0,
                                    fillet.GetSweepAngle())
                        ->Tag(),
                    Geom::CreateLine(part, fillet.GetSecondTangentPoint(), ends[1])->Tag(),
                    host.geometry().splineThrough({ends[0], corner, ends[1]})};
                host.model().radialGeometry(segment, elements);
                std::cout << "model radial " << index << ":";
                for (tag_t element : elements)
                    std::cout << " #" << element;
                std::cout << "\n";
            } catch (const hostsim::ScriptError& e) {
                throw SessionError{lineNo, e.what()};
            }
        } else if (verb == "model" && rest.rfind("discontinuity ", 0) == 0) {
            std::size_t index = 0;
            if (!(std::istringstream(rest.substr(14)) >> index))
                throw SessionError{lineNo, "model discontinuity needs a control point of the model's path"};
            // The wrong index and the refusal of the library are both reported with this line; a
            // corner needs two segments that meet at the point.
            try {
                const tag_t made = host.model().discontinuity(g_path.controlPoint(index));
                std::cout << "model discontinuity: #" << made << "\n";
            } catch (const hostsim::ScriptError& e) {
                throw SessionError{lineNo, e.what()};
            } catch (const Error::Exception& e) {
                throw SessionError{lineNo, e.what()};
            }
        } else if (verb == "model" && rest.rfind("extend ", 0) == 0) {
            std::istringstream parts(rest.substr(7));
            // The points are parsed in full before the model is touched, so a bad one in the
            // middle adds nothing.
            std::vector<Math::Point3> points;
            for (std::string point; parts >> point;)
                points.push_back(ParsePoint(point, lineNo));
            if (points.empty() || g_path.controlPoints.empty())
                throw SessionError{lineNo, "model extend needs a model path and a point or more"};
            // Continues from the last control point, which after "model reducer" is the reducer's
            // branch end.
            const hostsim::Path more = host.model().extend(g_path.end(), points);
            g_path.segments.insert(g_path.segments.end(), more.segments.begin(), more.segments.end());
            // The first control point of the new piece is the one it started from, which the path
            // already has, so it is left out. A path of 3 points extended by 2 gets a piece of 3
            // points, of which 2 are added, and ends up with 5.
            g_path.controlPoints.insert(g_path.controlPoints.end(), more.controlPoints.begin() + 1,
                                        more.controlPoints.end());
            std::cout << "model extend: segments";
            for (tag_t t : more.segments)
                std::cout << " #" << t;
            std::cout << "\n";
        } else if (verb == "model" && rest.rfind("library-node ", 0) == 0) {
            AddLibraryNode(host, rest.substr(13), lineNo);
        } else if (verb == "specification-dialog") {
            // Starts with an empty specification; if a name is given, it is overwritten with a
            // copy of the stored one. The dialog thus works on the copy and not on the entry in
            // the file.
            openSpecification.emplace();
            if (!rest.empty()) {
                const Routing::Specification* stored = host.library().specification(rest);
                if (!stored)
                    throw SessionError{lineNo, "the specifications file holds no " + rest};
                *openSpecification = *stored;
            }
            openClass = "Velt::RoutingUI::Specification";
            // This dialog opens on no object of the model, so the tag left by an earlier command
            // is cleared and no options or conditions are printed at its end.
            openObject = NULL_TAG;
            openLine = lineNo;
        } else if (verb == "model" && rest.rfind("library-part ", 0) == 0) {
            hostsim::LibraryPartFile file;
            if (!(std::istringstream(rest.substr(13)) >> file.partName))
                throw SessionError{lineNo, "model library-part needs a part name"};
            file.fileName = file.partName + ".prt";
            file.displayName = file.partName;
            // Two ports 20 apart on the x axis, each facing away from the other: at 0,0,0 towards
            // -x and at 20,0,0 towards +x. That makes the part one that can sit in a straight
            // line.
            file.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}, {{20, 0, 0}, {1, 0, 0}, 0}};
            host.placeParts().addPartFile(file);
            std::cout << "model library-part " << file.partName << ": file " << file.fileName << "\n";
        } else if (verb == "library" && (rest.rfind("entry ", 0) == 0 || rest.rfind("entry-row ", 0) == 0)) {
            // Both instructions share this branch, and the first word is read again to tell them
            // apart. It stands before the palette's "library" instructions, which do not know
            // these two words.
            std::istringstream parts(rest);
            std::string what, name;
            parts >> what >> name;
            if (what == "entry") {
                std::string kind;
                parts >> kind;
                if (kind != "part" && kind != "stock")
                    throw SessionError{lineNo, "library entry needs a name and part or stock"};
                // The part root is named first: without one the whole library would be parts.
                if (!g_partRoot) {
                    g_partRoot = host.library().root()->AddChild(UString("Parts"), 0);
                    host.library().setPartRoot(g_partRoot);
                }
                // A reference to the global pointer and not a copy, so that making the stock root
                // below also sets g_stockRoot.
                Routing::ReuseNode*& root = kind == "part" ? g_partRoot : g_stockRoot;
                // The stock root is made when the first stock entry asks for it, and the part root
                // has been made above in any case, so a library with stock has both.
                if (kind == "stock" && !root) {
                    root = host.library().root()->AddChild(UString("Stock"), 1);
                    host.library().setStockRoot(root);
                }
                {
                    // The list is built from the two roots each time and replaces the former one,
                    // so repeating the instruction does not enter a root twice.
                    std::vector<Routing::ReuseNode*> starts;
                    for (Routing::ReuseNode* start : {g_partRoot, g_stockRoot})
                        if (start)
                            starts.push_back(start);
                    host.library().setDisciplineStartNodes(starts);
                }
                // The last argument follows the kind, 0 for a part and 1 for stock, the same
                // numbers with which the two roots were made.
                root->AddChild(UString(name), kind == "part" ? 0 : 1);
                std::cout << "library entry " << name << " under " << root->GetName().str() << "\n";
            } else {
                Routing::ReuseNode* node = LibraryNode(name, lineNo);
                Routing::CharxMap row;
                std::string pair;
                while (parts >> pair) {
                    const auto eq = pair.find('=');
                    if (eq == std::string::npos)
                        throw SessionError{lineNo, "library entry-row needs NAME=VALUE pairs"};
                    const std::string value = pair.substr(eq + 1);
                    // Whole means digits and nothing else. "100" becomes an integer, whereas
                    // "1.5", "-5" and an empty value stay text, so a part number like "007" loses
                    // its zeros.
                    const bool whole =
                        !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
                    row[UString(pair.substr(0, eq))] =
                        whole ? Routing::RouteCharacteristicValue(std::stoi(value))
                              : Routing::RouteCharacteristicValue(UString(value));
                }
                node->AddRow(row);
                std::cout << "library entry-row of " << name << ": " << row.size() << " characteristics\n";
                // Rows of part entries end here; a row directly below the stock root also needs
                // stock data, so that its stock can be laid.
                if (g_stockRoot && node->GetParent() == g_stockRoot) {
                    // A stock row names stock data of its part: a round section of its "OD".
                    auto od = row.find(UString("OD"));
                    // The diameter comes from the "OD" characteristic of this row and is 10 when
                    // the row has none.
                    const double diameter = od != row.end() ? od->second.GetIntValue() : 10;
                    host.stock().data(row, ROUTE_cross_section::Circle(diameter),
                                      Routing::ReuseNode::GetPartName(row).str());
                    std::cout << "  stock data of diameter " << diameter << "\n";
                }
            }
        } else if (verb == "library-drop") {
            std::istringstream parts(rest);
            std::vector<std::string> tokens;
            for (std::string w; parts >> w;)
                tokens.push_back(w);
            // The line is read from its end, because the part number in the middle is optional:
            // the last two words are the kind and the index. "ELBOW segment 0" has 3 words, "ELBOW
            // 1234 segment 0" has 4, with the part number second.
            if (tokens.size() < 3 || tokens.size() > 4 ||
                (tokens[tokens.size() - 2] != "segment" && tokens[tokens.size() - 2] != "point"))
                throw SessionError{lineNo,
                                   "library-drop needs a node, maybe a part number, and segment or point N"};
            LibraryDrop drop;
            drop.node = tokens[0];
            if (tokens.size() == 4)
                drop.partNumber = tokens[1];
            // Called for its error alone: an unknown node is reported on this line, before actions
            // are collected for it.
            LibraryNode(drop.node, lineNo);
            try {
                // One handler serves for a text that is no number, a number that is too large and
                // an index the path does not have.
                const std::size_t index = std::stoul(tokens.back());
                drop.object = tokens[tokens.size() - 2] == "segment" ? g_path.segment(index)
                                                                     : g_path.controlPoint(index);
            } catch (const std::exception& e) {
                throw SessionError{lineNo, e.what()};
            }
            openLibraryDrop = drop;
            // Any name would switch to collecting actions; RunLibraryDrop does not use it, since
            // the drop itself decides which dialog opens. It does appear in the error for a
            // missing "ok".
            openClass = kReuseSearch;
            openLine = lineNo;
        } else if (verb == "search-children") {
            // Again just for the check, so that a misspelt node is found before the actions are
            // read. The name is the whole rest of the line and may contain blanks.
            LibraryNode(rest, lineNo);
            openSearchNode = rest;
            openClass = kReuseSearch;
            openLine = lineNo;
        } else if (verb == "specification" && rest.rfind("expect ", 0) == 0) {
            openClass = Trim(rest.substr(7));
            // Checked at once, since a handler for a class that does not exist would simply wait
            // and nothing would tell the session about it.
            if (!OM::FindClass(openClass.c_str()))
                throw SessionError{lineNo, "unknown class " + openClass};
            // Makes the closing "ok" or "cancel" store the actions instead of running a command.
            // The palette instruction that opens the dialog has to come after it.
            openExpected = true;
            openLine = lineNo;
        } else if (verb == "specification") {
            if (!RunSpecificationInstruction(host, rest, lineNo))
                throw SessionError{lineNo, "unknown instruction 'specification " + rest + "'"};
        } else if (verb == "drop") {
            std::istringstream parts(rest);
            Drop drop;
            std::string kind;
            std::size_t index = 0;
            if (!(parts >> drop.partName >> kind >> index) || kind != "point")
                throw SessionError{lineNo,
                                   "drop needs a library part name and a control point of the model's path"};
            // The index becomes a tag now, so the drop keeps its target from here on and a bad
            // number is reported on this line.
            try {
                drop.controlPoint = g_path.controlPoint(index);
            } catch (const hostsim::ScriptError& e) {
                throw SessionError{lineNo, e.what()};
            }
            openDrop = drop;
            openClass = kPlacePart;
            openLine = lineNo;
        } else if (verb == "model" && rest == "route-alternative") {
            // Passes the segments the path has at this moment. Later changes of g_path, by "model
            // path" for the next alternative, do not alter what has been declared.
            if (g_path.segments.empty())
                throw SessionError{lineNo, "model route-alternative needs a model path"};
            std::cout << "model route-alternative: #" << host.model().routeAlternative(g_path.segments)
                      << "\n";
        } else if (verb == "route") {
            std::istringstream parts(rest);
            RoutingUI::ManualRouteData record;
            std::string point;
            if (!(parts >> record.mode))
                throw SessionError{lineNo, "route needs a mode"};
            // The locations are optional: a record with a mode and no points is allowed, and the
            // user's actions then supply them.
            while (parts >> point)
                record.points.push_back(ParsePoint(point, lineNo));
            // Kept in the outer variable until the closing line, because the dialog is opened then
            // and works on that record through its address.
            openRoute = record;
            openClass = kManualRoute;
            openLine = lineNo;
        } else if (verb == "model" && rest.rfind("overstock-part ", 0) == 0) {
            hostsim::OverstockPart part;
            // The minimum width must be greater than 0 and not greater than the width; equal
            // values are accepted.
            if (!(std::istringstream(rest.substr(15)) >> part.partName >> part.width >> part.minWidth) ||
                part.minWidth <= 0 || part.width < part.minWidth)
                throw SessionError{lineNo,
                                   "model overstock-part needs a name, a width and a smaller minimum width"};
            // The stock data has to exist before the part is made the preferred one, as a command
            // that lays overstock goes from the preference to the data.
            const tag_t data = host.overstock().data(part);
            host.stock().setPreferred(Routing::PathStockBuilder::OverstockItem,
                                      host.overstock().characteristics(part));
            std::cout << "model overstock-part " << part.partName << ": stock data #" << data << "\n";
        } else if (verb == "model") {
            // The last of the "model" branches, so it gets whatever the ones before did not take;
            // "path" is the one word it accepts.
            std::istringstream parts(rest);
            std::string kind, point;
            parts >> kind;
            std::vector<Math::Point3> points;
            while (parts >> point)
                points.push_back(ParsePoint(point, lineNo));
            if (kind != "path" || points.size() < 2)
                throw SessionError{lineNo, "model path needs two points or more"};
            // Replaces the model's path as a whole. The old segments stay in the model, but
            // segment and point numbers in later lines mean the new path.
            g_path = host.model().linearPath(points);
            std::cout << "model path: segments";
            for (tag_t t : g_path.segments)
                std::cout << " #" << t;
            std::cout << ", control points";
            for (tag_t t : g_path.controlPoints)
                std::cout << " #" << t;
            std::cout << "\n";
        } else if ((verb == "library" || verb == "navigator") &&
                   RunPaletteInstruction(host, verb, rest, lineNo)) {
        } else if (verb == "event") {
            FireRoutingEvent(host, rest, lineNo);
        } else if (verb == "list") {
            ListClasses();
        } else if (verb == "command") {
            std::istringstream parts(rest);
            std::string on, kind;
            std::size_t index = 0;
            parts >> openClass;
            // Cleared for each command, so that one without "on" does not open on the object of
            // the command before.
            openObject = NULL_TAG;
            if (parts >> on) {
                if (on != "on" || !(parts >> kind))
                    throw SessionError{lineNo, "command names a class, maybe on a segment or point by index"};
                // The device is named without an index, as there is just one to choose, the last
                // one made.
                if (kind == "device") {
                    // The connector device the session made last.
                    if (g_variants.device == NULL_TAG)
                        throw SessionError{lineNo, "no device made before"};
                    openObject = g_variants.device;
                } else {
                    if (!(parts >> index) || (kind != "segment" && kind != "point"))
                        throw SessionError{lineNo,
                                           "command names a class, maybe on a segment or point by index"};
                    // Resolved while the line is read: the command opens on the object that has
                    // this number now, and a bad number is reported here and not at the closing
                    // line.
                    try {
                        openObject = kind == "segment" ? g_path.segment(index) : g_path.controlPoint(index);
                    } catch (const hostsim::ScriptError& e) {
                        throw SessionError{lineNo, e.what()};
                    }
                }
            }
            // Comes after the optional part, but a line with nothing after "command" skips that
            // part and ends here. Whether the class is registered is tested by RunCommand.
            if (openClass.empty())
                throw SessionError{lineNo, "command needs a class name"};
            openLine = lineNo;
        } else if (verb == "journal") {
            std::cout << "journal\n";
            for (const auto& c : host.journal().calls())
                PrintCall(c);
        } else if (verb == "messages") {
            std::cout << "messages\n";
            PrintShown(host, {});
        } else if (verb == "draw") {
            if (rest.empty())
                throw SessionError{lineNo, "draw needs a file name"};
            hostsim::ModelDrawing drawn;
            try {
                // Errors while writing, such as a folder that does not exist, come as a
                // ScriptError and end the session with this line.
                drawn = host.model().drawSvg(rest);
            } catch (const hostsim::ScriptError& e) {
                throw SessionError{lineNo, e.what()};
            }
            std::cout << "draw " << rest << ": " << Count(drawn.controlPoints, "control point") << ", "
                      << Count(drawn.segments, "segment") << ", " << Count(drawn.stocks, "stock") << ", "
                      << Count(drawn.ports, "port") << ", " << Count(drawn.components, "component");
            // Twists are mentioned only when there are some, so drawings without them keep a
            // shorter line.
            if (drawn.twists > 0)
                std::cout << ", " << Count(drawn.twists, "twist");
            std::cout << "\n";
        } else if (verb == "mark") {
            // A visible undo mark, as the session sets one before a command.
            std::cout << "mark " << UNDO_set_mark(UNDO_visible, rest.c_str()) << " \"" << rest << "\"\n";
        } else if (verb == "segment") {
            // Segment N of the model's path as it stands: its ends and whether its length is locked.
            const int index = std::stoi(rest);
            // Tested as a signed number on both sides before it is used as an index; segments
            // count from 0, so a path of 3 has the numbers 0 to 2.
            if (index < 0 || index >= static_cast<int>(g_path.segments.size()))
                throw SessionError{lineNo, "the model's path has no segment " + rest};
            const tag_t segment = g_path.segment(index);
            Math::Point3 from, to;
            ROUTE_ask_segment_end_props(segment, 0, &from, nullptr, nullptr);
            ROUTE_ask_segment_end_props(segment, 1, &to, nullptr, nullptr);
            std::cout << "segment " << index << ": #" << segment << " " << Render(from) << "-" << Render(to)
                      << (ROUTE_qtr3_is_length_locked(segment) ? " length locked" : "") << "\n";
        } else if (verb == "marks") {
            std::cout << "undo marks\n";
            // An undone mark stays in the list and is labelled, so the output shows the history
            // and not just the marks that can still be undone.
            for (const auto& m : host.undoMarks())
                std::cout << "  mark " << m.id << " \"" << m.name << "\"" << (m.undone ? " undone" : "")
                          << "\n";
        } else {
            throw SessionError{lineNo, "unknown instruction '" + verb + "'"};
        }
    }
    // The file ended while actions were being collected. The error points at the line that opened
    // the dialog, as the missing line has no number of its own.
    if (!openClass.empty())
        throw SessionError{openLine, "command " + openClass + " has no ok or cancel"};
    return 0;
}

} // namespace

// Exit codes: 0 when the session ran through or help was asked for, 1 when the library could not
// be loaded or the session failed, 2 when the command line or the session file could not be used.
int main(int argc, char** argv) {
    // The directory is fixed when the shell is built; --library replaces the whole path and not
    // just the directory.
    std::string library = std::string(VOXA_LIB_DIR) + "/libvoxa.so";
    std::string sessionPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Acts as soon as it is met, so options after it are not looked at, while a mistake before
        // it is reported first.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--library") {
            // Tested before the next argument is taken, since argv has no path left when this is
            // the last word. Taking it with ++i also keeps the loop from reading the path as a
            // session.
            if (i + 1 == argc) {
                std::cerr << "--library needs a path\n" << kUsage;
                return 2;
            }
            library = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            // The test asks for more than one character, so a lone "-" is not an option and is
            // treated as the name of a session file.
            std::cerr << arg << ": unknown option\n" << kUsage;
            return 2;
        } else if (!sessionPath.empty()) {
            std::cerr << arg << ": one session at a time\n" << kUsage;
            return 2;
        } else {
            sessionPath = arg;
        }
    }
    // Run without a session, the shell has nothing to do but say how it is used; the status
    // tells a script that nothing ran.
    if (sessionPath.empty()) {
        std::cout << kUsage;
        return 2;
    }
    // Opened before the library is loaded, so a wrong path is reported without running the
    // library's start-up code.
    std::ifstream session(sessionPath);
    if (!session) {
        std::cerr << sessionPath << ": cannot be read\n";
        return 2;
    }

    // Loading runs the library's static initialisers, which is when its classes register. RTLD_NOW
    // resolves the functions at once, so a missing one fails here with a message and not in the
    // middle of a session; RTLD_GLOBAL offers the library's symbols to libraries loaded later.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        std::cerr << "cannot load " << library << ": " << dlerror() << "\n";
        return 1;
    }
    // Created after the library has been loaded and before its entry point is called, as the
    // initialisation below already enters its rules and subscriptions in this host.
    hostsim::Host host;
    using InitModule = decltype(&VOXA_init_module);
    // Looked up by its exported name. A library without it is not an error: the shell says so and
    // still runs the session, which then has no navigator rules or subscriptions from the
    // interface object.
    if (auto init = reinterpret_cast<InitModule>(dlsym(handle, "VOXA_init_module"))) {
        int version = 0;
        RoutingUI::VoxaAPI* api = init(&version);
        std::cout << "VOXA_init_module: interface version " << version << (api ? "" : ", no interface")
                  << "\n";
        // What the routing application does next with the interface object.
        if (api) {
            // Registers the navigator rules, drop handlers and event subscriptions that the counts
            // below are taken from. The "navigator", "specification palette" and "event"
            // instructions build on them, so it has to run before the session.
            api->InitializeNavigatorsAndCallbacks();
            std::cout << "InitializeNavigatorsAndCallbacks: "
                      << Count(static_cast<int>(host.navigator().createFunctions().size()), "navigator rule")
                      << ", "
                      << Count(static_cast<int>(host.navigator().dropHandlers().size()), "drop handler")
                      << ", " << Count(static_cast<int>(host.subscriptions().size()), "event subscription")
                      << "\n";
        }
    } else {
        std::cout << "VOXA_init_module: not exported\n";
    }

    int status = 0;
    g_library = handle;
    try {
        status = RunSession(host, session);
    } catch (const SessionError& e) {
        // Written like a compiler's message, path:line: text, and sent to standard error, so the
        // results on standard output stay free of it.
        std::cerr << sessionPath << ":" << e.line << ": " << e.message << "\n";
        status = 1;
    } catch (const std::exception& e) {
        // Catches what carries no line number, such as a failed number conversion that no
        // instruction has handled; the message then names just the file.
        std::cerr << sessionPath << ": " << e.what() << "\n";
        status = 1;
    }
    // Before dlclose, while the library's code is still loaded: what the host gives up here can be
    // objects and callbacks whose functions live in the library. The other way round, the calls
    // would go into memory that has been unmapped.
    hostsim::Host::reset();
    dlclose(handle);
    return status;
}
