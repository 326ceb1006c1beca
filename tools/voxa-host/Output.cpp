// What a session prints of the model and the host: the journal, the undo marks, what the user was
// shown, a segment of the model's path, and the drawing of the model.
#include "Shell.hpp"

#include "control/hostsim.hpp"
#include "geom/GeomState.hpp"
#include "part/Undo.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SegmentRoles.hpp"

#include <sstream>

#include <iostream>

namespace voxa_shell {

namespace {

// Starts at the first recorded call, where PrintSince starts at an index noted earlier. Both go
// through PrintCall, so a call reads the same in either listing.
void Journal(Session& s, const std::string&) {
    std::cout << "journal\n";
    for (const auto& c : s.host.journal().calls())
        PrintCall(c);
}

void Marks(Session& s, const std::string&) {
    std::cout << "undo marks\n";
    for (const auto& m : s.host.undoMarks())
        std::cout << "  mark " << m.id << " \"" << m.name << "\"" << (m.undone ? " undone" : "") << "\n";
}

// A visible undo mark, as the session sets one before a command.
void Mark(Session&, const std::string& rest) {
    // The table entry has no second word, so rest is the whole trimmed remainder of the line: a
    // name may hold spaces, and "mark" alone sets a mark with an empty name.
    std::cout << "mark " << UNDO_set_mark(UNDO_visible, rest.c_str()) << " \"" << rest << "\"\n";
}

// An empty Shown puts the start index of each list at 0, so PrintShown goes through all of them
// instead of just what came after a command.
void Messages(Session& s, const std::string&) {
    std::cout << "messages\n";
    PrintShown(s.host, {});
}

// Segment N of the model's path as it stands: its ends and whether its length is locked.
void SegmentOf(Session& s, const std::string& rest) {
    // Read as a signed int so that "-1" is refused by the range check below. Cast straight to
    // size_t it would become a huge index. The numbers run from 0, so a path of two segments takes
    // 0 and 1.
    const int index = std::stoi(rest);
    if (index < 0 || index >= static_cast<int>(s.path.segments.size()))
        throw SessionError{s.line, "the model's path has no segment " + rest};
    const tag_t segment = s.path.segment(static_cast<std::size_t>(index));
    Math::Point3 from, to;
    // End 0 is printed first and end 1 second. The null arguments are the end properties that are
    // not wanted here.
    ROUTE_ask_segment_end_props(segment, 0, &from, nullptr, nullptr);
    ROUTE_ask_segment_end_props(segment, 1, &to, nullptr, nullptr);
    std::cout << "segment " << index << ": #" << segment << " " << Render(from) << "-" << Render(to)
              << (ROUTE_qtr3_is_length_locked(segment) ? " length locked" : "") << "\n";
}

// The model drawn: all of it, or with "path" just the model's path and what lies on it; its
// objects labelled as a session names them, the corners noted at their control points.
void Draw(Session& s, const std::string& rest) {
    // The third word is read just to notice that there is one: "corner.svg path" leaves more empty
    // and passes, "corner.svg path x" is refused. Because the words are split at blanks, a file
    // name cannot contain a space.
    std::istringstream words(rest);
    std::string file, what, more;
    words >> file >> what >> more;
    if (file.empty() || (!what.empty() && what != "path") || !more.empty())
        throw SessionError{s.line, "draw needs a file name, and maybe \"path\""};
    hostsim::DrawingOptions options;
    // Labels are keyed by tag and numbered from 0, the same numbering PathObject takes, so a label
    // in the drawing can be typed back into a session. If a tag turned up in two of these lists,
    // the later loop's label would replace the earlier one.
    for (std::size_t i = 0; i < s.path.controlPoints.size(); ++i)
        options.labels[s.path.controlPoints[i]] = "point " + std::to_string(i);
    for (std::size_t i = 0; i < s.path.segments.size(); ++i)
        options.labels[s.path.segments[i]] = "segment " + std::to_string(i);
    for (std::size_t i = 0; i < s.connector.terminals.size(); ++i)
        options.labels[s.connector.terminals[i]] = "terminal " + std::to_string(i);
    // The note hangs on the control point, not on the corner object. A corner tag that Find does
    // not resolve to a Routing::Corner simply gets no note.
    for (const auto& [point, corner] : host::routing().cornerAt)
        if (const auto* laid = Geom::Find<Routing::Corner>(corner))
            options.notes[point] = CornerKind(laid->Code());
    // Without "path" the set options.only stays empty, and that is how the whole model is asked
    // for. With it, the set collects the tags the drawing is limited to.
    if (what == "path") {
        options.only.insert(s.path.controlPoints.begin(), s.path.controlPoints.end());
        for (tag_t segment : s.path.segments) {
            options.only.insert(segment);
            // What goes into the set for each stock is its ports, not the stock's own tag. The
            // at() call relies on each path segment having an entry in the routing state.
            for (tag_t stock : host::routing().segments.at(segment).stocks)
                if (const auto* laid = Geom::Find<ROUTE_stock>(stock))
                    options.only.insert(laid->GetPorts().begin(), laid->GetPorts().end());
        }
        options.only.insert(s.path.segments.begin(), s.path.segments.end());
        // An empty set would mean the same as a plain draw and bring out the whole model, so a
        // session without a path has to be stopped before drawSvg is called.
        if (options.only.empty())
            throw SessionError{s.line, "draw path needs a model path"};
    }
    // The file is written first and the summary is made from the counts the drawing returns, so
    // the line tells what was drawn rather than what was asked for.
    const hostsim::ModelDrawing drawn = s.host.model().drawSvg(file, options);
    std::cout << "draw " << rest << ": " << Count(drawn.controlPoints, "control point") << ", "
              << Count(drawn.segments, "segment") << ", " << Count(drawn.stocks, "stock") << ", "
              << Count(drawn.ports, "port") << ", " << Count(drawn.components, "component");
    // Twists are mentioned just when there are some; otherwise the line ends with the components.
    if (drawn.twists > 0)
        std::cout << ", " << Count(drawn.twists, "twist");
    std::cout << "\n";
}

} // namespace

// The table is built on the first call and lives until the program ends, so the pointers
// FindInstruction returns into it stay valid. A null second word means the verb alone selects the
// entry and the function gets everything after it; each entry here is of that kind.
const std::vector<Instruction>& OutputInstructions() {
    static const std::vector<Instruction> instructions = {
        {Topic::Output, "journal", nullptr, "journal", "prints the whole journal", Journal},
        {Topic::Output, "marks", nullptr, "marks", "prints the undo marks", Marks},
        {Topic::Output, "mark", nullptr, "mark NAME",
         "sets a visible undo mark NAME, as the session does before a command", Mark},
        {Topic::Output, "segment", nullptr, "segment N",
         "prints segment N of the model's path: its ends and whether its length is locked", SegmentOf},
        {Topic::Output, "messages", nullptr, "messages",
         "prints everything the user was shown so far: message boxes (kind, title, text), cue and status "
         "lines, "
         "the listing window",
         Messages},
        {Topic::Output, "draw", nullptr, "draw FILE [path]",
         "draws the model as it stands (with \"path\" just the model's path, its stock and the stock's "
         "ports), "
         "plan and elevation, into the SVG file FILE (relative to the working directory), its control points "
         "and segments labelled as sessions name them (point N, segment N; others by tag), each corner named "
         "at its control point, and prints what it drew (the twists of stock among it)",
         Draw},
    };
    return instructions;
}

} // namespace voxa_shell
