// The user's actions in a dialog: the blocks they name by child-block attributes, and what each
// action does there.
#include "Shell.hpp"

#include "control/hostsim.hpp"
#include "geom/GeomState.hpp"
#include "om/OM.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/ManipBlocks.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <sstream>

namespace voxa_shell {

namespace {

// Turns the typed text into a value of the type the object's class declares for the attribute, so
// the caller needs no type of its own. An unknown attribute, a type with no case below or text
// that does not convert ends as a SessionError at the action's line.
OM::AttributeValue ParseValue(OM::Object* object, const std::string& attribute, const std::string& text,
                              int line) {
    const ClassAttributeStruct* a = OM::FindAttribute(object->ClassId(), attribute.c_str());
    if (!a)
        throw SessionError{line, "no attribute " + attribute};
    try {
        // Tested before the type switch: an attribute of three values is read as a point x,y,z
        // whatever its element type, and the cases below deal with single values.
        if (a->count == 3)
            return ParsePoint(text, line);
        switch (a->type) {
        case OM::TypeLogical:
            // The two words are matched exactly, so that "1", "yes" or "True" is reported and does
            // not quietly become false.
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
            throw SessionError{line, "attribute " + attribute + " cannot be typed"};
        }
    } catch (const std::logic_error&) {
        // std::stoi, std::stod and std::stoul throw invalid_argument for text with no number and
        // out_of_range for one too large. Both derive from logic_error, so this one handler
        // reports either.
        throw SessionError{line, "bad value " + text + " for " + attribute};
    }
}

// What a value block holds after a value was typed (the value itself for another block).
double ValueOf(UICOMP& block, double typed) {
    // Each cast gives null for a block of another class, so the chain falls through to the first
    // class that fits. The value is asked back from the block because its dialog may have changed
    // it while taking it.
    if (auto* dimension = dynamic_cast<UICOMP_dim*>(&block))
        return dimension->ask_value();
    if (auto* real = dynamic_cast<UICOMP_double*>(&block))
        return real->ask_value();
    if (auto* whole = dynamic_cast<UICOMP_integer*>(&block))
        return whole->ask_value();
    return typed;
}

// The names of the blocks the block holds, for a message.
std::string BlockNames(UICOMP& block) {
    std::string out;
    // Children whose name begins with '#' are left out: Step cuts a step at its '#', so the name
    // it looks for can never match such a child, and listing it would offer a path that does not
    // work.
    for (const NamedBlock& child : ChildBlocks(block))
        if (child.name[0] != '#')
            out += (out.empty() ? "" : ", ") + child.name;
    return out.empty() ? "it holds none" : "its blocks: " + out;
}

// One step of a block path: a child-block attribute, or "LIST#N", the block of row N of the list
// block the attribute names. `where` names the block it starts from.
hostsim::Dialog Step(const hostsim::Dialog& from, const std::string& step, const std::string& where,
                     int line) {
    // For "LIST#2" the hash is at 4, so the name is "LIST" and the row text "2". Without a '#' the
    // position is npos, and substr(0, npos) keeps the whole step as the name.
    const auto hash = step.find('#');
    const std::string name = step.substr(0, hash);
    UICOMP* found = nullptr;
    // The direct children are tried first, by exact name. The loop does not stop at a match, so
    // with duplicate names the last child is used.
    for (const NamedBlock& child : ChildBlocks(from.component()))
        if (child.name == name)
            found = child.block;
    if (!found && OM::FindAttribute(from.component().ClassId(), name.c_str())) {
        // A block the attribute names that another block owns.
        try {
            // A ScriptError here only means that the attribute leads to no block. It is swallowed
            // so that the check below reports the failure in the same words as an unknown name,
            // with the blocks that can be named.
            found = &from.child(name.c_str()).component();
        } catch (const hostsim::ScriptError&) {
        }
    }
    if (!found)
        throw SessionError{line, "no block " + name + " in " + where + "; " + BlockNames(from.component())};
    if (hash == std::string::npos)
        return hostsim::Dialog(*found);
    // Null when the block is no list. That is not reported at once: the single check on the item
    // below covers a wrong block, an unreadable row and a row out of range.
    auto* list = dynamic_cast<UICOMP_list*>(found);
    // Stays -1 when the text after '#' is no number, which the range test then rejects like any
    // other negative row.
    int row = -1;
    try {
        row = std::stoi(step.substr(hash + 1));
    } catch (const std::logic_error&) {
    }
    // The tests run from left to right, so GetSize is asked only of a real list and GetItem only
    // for a row from 0 to GetSize() - 1.
    UICOMP* item = list && row >= 0 && row < list->GetSize() ? list->GetItem(row) : nullptr;
    if (!item)
        throw SessionError{line, "no row block " + step + " in " + where + " (" +
                                     (list ? Count(list->GetSize(), "row") : name + " is no list") + ")"};
    return hostsim::Dialog(*item);
}

// The block reached from the dialog through the dot-separated child-block attributes.
hostsim::Dialog ChildBlock(const hostsim::Dialog& dialog, const std::string& path, int line) {
    // Checked before the walk, so that an action without a block gets a list of the dialog's
    // blocks and not a complaint about an empty name.
    if (path.empty())
        throw SessionError{line, "the action names no block; " + BlockNames(dialog.component())};
    hostsim::Dialog target = dialog;
    // Until the first step is taken, messages name the dialog by its class. After that they name
    // the part of the path already walked.
    std::string where = OM_ask_class_name(dialog.component().ClassId());
    std::string rest = path;
    // For "a.b.c" the first pass steps to a and sets where to the first 5-5+1 = 1 characters, "a".
    // The second has "b.c" left, steps to b and sets where to the first 5-3+1 = 3 characters,
    // "a.b". The last step, "c", is taken after the loop.
    for (auto dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        target = Step(target, rest.substr(0, dot), where, line);
        where = path.substr(0, path.size() - rest.size() + dot);
        // Shortened only after where is worked out, since that length is counted from the size of
        // rest before the cut.
        rest = rest.substr(dot + 1);
    }
    return Step(target, rest, where, line);
}

// The block the action names, and the action done on it: a block that takes no such input is
// the session's fault at the action's line, named with the blocks under it that would take it.
template <class F>
auto OnBlock(const hostsim::Dialog& dialog, const Action& a, const std::string& verb, F&& act) {
    // Resolved outside the try below: ChildBlock already reports its failures as a SessionError
    // with the line and the path.
    const hostsim::Dialog block = ChildBlock(dialog, a.target, a.line);
    // Asked before act runs, so a block that does not take the verb is refused before anything is
    // done to it.
    if (const std::string refusal = CannotTake(block.component(), a.target, verb); !refusal.empty())
        throw SessionError{a.line, refusal};
    try {
        // The result of act is passed on as it is. This serves callbacks that return whether the
        // input was taken as well as those that return nothing.
        return act(block);
    } catch (const hostsim::ScriptError& e) {
        std::string message = e.what();
        // The kind of failure is told from the wording of the host's message. Text with " is not "
        // or " takes no " counts as the wrong sort of block and is replaced by a description of
        // what would take the verb; other messages are kept, with the block path in front. A
        // change of those phrases in the host changes which branch is taken.
        if (message.find(" is not ") != std::string::npos || message.find(" takes no ") != std::string::npos)
            message = DescribeRefusal(block.component(), a.target, verb);
        else
            message = a.target + ": " + message;
        throw SessionError{a.line, message};
    }
}

// The body of the first stock on the segment that lies on it; null when none does.
tag_t StockBodyOn(tag_t segment) {
    for (tag_t stock : host::routing().segments.at(segment).stocks) {
        const auto* laid = Geom::Find<ROUTE_stock>(stock);
        // A tag that leads to no ROUTE_stock is skipped, so the remaining stocks of the segment
        // still get their turn.
        if (!laid)
            continue;
        const auto& segments = laid->GetSegments();
        // Segments and bodies are matched by position: with segments {11, 12} and bodies {31, 32},
        // segment 12 is found at 1 and gives body 32.
        const auto at = std::find(segments.begin(), segments.end(), segment);
        // The body list may be shorter than the segment list. A stock with no body at that
        // position is passed over and the search goes on with the next stock.
        if (at != segments.end() &&
            static_cast<std::size_t>(at - segments.begin()) < laid->GetBodies().size())
            return laid->GetBodies()[static_cast<std::size_t>(at - segments.begin())];
    }
    return NULL_TAG;
}

// Reads "KIND N [X,Y,Z]" from the value, turns the kind and index into an object of the session's
// model, then hands the object to the block through OnBlock. Everything about the object is
// settled first, so a bad index never reaches the dialog.
void Pick(Session& s, hostsim::Dialog& dialog, const Action& a) {
    static const std::set<std::string> kinds = {"segment", "point", "reducer", "terminal", "body"};
    // Catches a pick whose block was left out: in "pick segment 3" the kind stands where the block
    // belongs. Without this check the message would be that there is no block called segment.
    if (kinds.count(a.target)) {
        const std::string taking = BlocksTaking(dialog.component(), "", "pick");
        throw SessionError{a.line, "pick names its block first: pick BLOCK " + a.target + " N; " +
                                       (taking.empty() ? "no block of the dialog takes a pick"
                                                       : "the blocks that take a pick: " + taking)};
    }
    std::istringstream words(a.value);
    std::string kind;
    std::size_t index = 0;
    if (!(words >> kind >> index) ||
        (kind != "segment" && kind != "point" && kind != "reducer" && kind != "terminal" && kind != "body"))
        throw SessionError{a.line, "pick names a segment, point or stock body of the model's path, a "
                                   "reducer or a terminal port of the model's connector, by index"};
    std::string cursor;
    words >> cursor;
    // The cursor point is optional. When it is missing the block gets a default Point3, and the
    // line printed below leaves out the "at" part.
    const Math::Point3 at = cursor.empty() ? Math::Point3{} : ParsePoint(cursor, a.line);
    tag_t object = NULL_TAG;
    try {
        if (kind == "reducer") {
            // Reducers and terminals are indexed directly, so the bound is checked here. For
            // segments and control points the path's own lookup reports the failure, as a
            // ScriptError caught below.
            if (index >= s.reducers.size())
                throw SessionError{a.line, "no reducer " + std::to_string(index)};
            object = s.reducers[index];
        } else if (kind == "terminal") {
            if (index >= s.connector.terminals.size())
                throw SessionError{a.line, "no terminal port " + std::to_string(index)};
            object = s.connector.terminals[index];
        } else if (kind == "body") {
            // The index counts segments of the path, not bodies: the body is the one that a stock
            // lays on that segment.
            object = StockBodyOn(s.path.segment(index));
            if (object == NULL_TAG)
                throw SessionError{a.line, "no stock body on segment " + std::to_string(index)};
        } else {
            object = kind == "segment" ? s.path.segment(index) : s.path.controlPoint(index);
        }
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{a.line, e.what()};
    }
    // A false result is no error. The block declined the object, and the session carries on after
    // printing "refused".
    const bool taken =
        OnBlock(dialog, a, "pick", [&](const hostsim::Dialog& block) { return block.pick(object, at); });
    std::cout << "  pick " << kind << " " << index << (cursor.empty() ? "" : " at " + cursor) << " #"
              << object << " -> " << (taken ? "taken" : "refused") << "\n";
}

// A value typed into the value cell of a row of a tree control block's list.
void Cell(Session& s, hostsim::Dialog& dialog, const Action& a) {
    hostsim::Host& host = s.host;
    // The cast works on a pointer, so a block of another class gives null here and is reported
    // together with a missing list or row below.
    auto* block = dynamic_cast<UICOMP_tree_control*>(&ChildBlock(dialog, a.target, a.line).component());
    ROUTE_EASYTL_app* list = block ? block->ask_easytl() : nullptr;
    const auto [row, value] = SplitWord(a.value);
    if (!list || row.empty())
        throw SessionError{a.line, "cell needs a tree control block with a list, a row and a value"};
    // The row is found by the text it shows and not by a number, so a cell action does not depend
    // on the order of the rows.
    const tag_t node = host.treeLists().nodeShowing(list, row);
    if (node == NULL_TAG)
        throw SessionError{a.line, "no row " + row};
    // Columns count from 0, so 1 is the second column, the one that holds the value.
    const bool taken = host.treeLists().editLabel(list, node, 1, value.c_str());
    std::cout << "  cell " << row << " " << value << " -> " << (taken ? "taken" : "refused") << "\n";
}

// The tree list of a tree control of the dialog.
TL_tree_list* TreeOf(hostsim::Dialog& dialog, const std::string& attribute, int line) {
    // Two failures are kept apart: the attribute may lead to no block, which the host reports as a
    // ScriptError, or to a block that is no tree control, which falls through to the throw at the
    // end.
    try {
        if (auto* control = dynamic_cast<UICOMP_tree_control*>(&dialog.child(attribute.c_str()).component()))
            return control->ask_tree_list();
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{line, e.what()};
    }
    throw SessionError{line, attribute + " is no tree control"};
}

// Rows are counted from 0 in the order of AskNextItem, the same walk PrintRows makes, so the Nth
// line printed by "row list" is row N here.
TL_item RowAt(const TL_tree_list* tree, int index, int line) {
    TL_item item = tree->AskFirstItem();
    for (int i = 0; i < index && item != TL_NULL_ITEM; ++i)
        item = tree->AskNextItem(item);
    // A negative index skips the loop and leaves the first item in hand, so it needs its own test.
    // An index past the end, or an empty tree, ends with TL_NULL_ITEM.
    if (index < 0 || item == TL_NULL_ITEM)
        throw SessionError{line, "no row " + std::to_string(index)};
    return item;
}

void PrintRows(const TL_tree_list* tree) {
    for (TL_item item = tree->AskFirstItem(); item != TL_NULL_ITEM; item = tree->AskNextItem(item)) {
        std::cout << "   ";
        // Child rows indented, check boxes shown.
        for (TL_item parent = tree->AskParentItem(item); parent != TL_NULL_ITEM;
             parent = tree->AskParentItem(parent))
            std::cout << "  ";
        // State image 0 means that the row has no check box and nothing is printed. Image 2 is
        // shown as checked, and other images as unchecked.
        if (const int image = tree->AskStateImage(item, TL_STATE_IMAGE_MASK); image != 0)
            std::cout << (image == 2 ? " [x]" : " [ ]");
        for (const TL_column_s& column : tree->AskColumns())
            std::cout << " | " << tree->AskItemText(item, column.column).str();
        std::cout << "\n";
    }
}

// What the user does in a tree control: "row VERB TREE ...".
void PerformRow(Session& s, hostsim::Dialog& dialog, const Action& a) {
    // The target holds the verb, and the value starts with the tree's attribute: in "row menu TREE
    // 2 0 5" the target is "menu" and the value "TREE 2 0 5". The stream is read on in each
    // branch, so the words must be taken in the order of the usage text.
    hostsim::Host& host = s.host;
    std::istringstream words(a.value);
    std::string attribute;
    words >> attribute;
    TL_tree_list* tree = TreeOf(dialog, attribute, a.line);
    // Printed before the action is done, so that whatever the dialog's callbacks print comes after
    // the line that caused it.
    std::cout << "  row " << a.target << " " << a.value << "\n";
    int row = 0, column = 0, command = 0;
    if (a.target == "new") {
        // A click position without an item stands for the empty area of the tree. The click has to
        // come first, as it is what brings up the menu that ChooseMenuEntry then chooses from.
        tree->RightClick({});
        if (!tree->ChooseMenuEntry(0))
            throw SessionError{a.line, "the empty area has no New"};
    } else if (a.target == "menu") {
        if (!(words >> row >> column >> command))
            throw SessionError{a.line, "row menu needs a row, a column and an entry"};
        const TL_item item = RowAt(tree, row, a.line);
        // The menu belongs to the cell that was clicked, so the click must come before the choice.
        // The entry is chosen by its ID and not by its place in the menu.
        tree->RightClick({item, column});
        if (!tree->ChooseMenuEntry(command))
            throw SessionError{a.line, "the row's menu has no entry " + std::to_string(command)};
    } else if (a.target == "edit") {
        if (!(words >> row >> column))
            throw SessionError{a.line, "row edit needs a row and a column"};
        tree->DoubleClick({RowAt(tree, row, a.line), column});
    } else if (a.target == "type") {
        std::string text;
        // Takes the rest of the line, so the text may hold spaces. Trimming drops the blank left
        // after the tree's name; an empty text is allowed and empties the label.
        std::getline(words, text);
        text = Trim(text);
        // With a null argument this only asks whether an edit box is open. Text can be typed only
        // after an edit or a callback has opened one.
        if (!tree->AskEditCell(nullptr))
            throw SessionError{a.line, "no edit box is open"};
        std::cout << "    answered " << tree->TypeLabel(text.c_str()) << "\n";
        // Callbacks queued while the label was handled run now, so an edit that the host re-opens
        // is already open when the open cell is reported below.
        host.runQueuedCallbacks();
    } else if (a.target == "select") {
        bool exclusive = true;
        // The first row is selected exclusively, which drops the earlier selection, and the rest
        // are added: "3 5" selects 3 alone, then 5 as well. The flag is cleared only after a row
        // was read, so if it is still set after the loop there was no row.
        for (int index = 0; words >> index; exclusive = false)
            tree->SelectItem(RowAt(tree, index, a.line), exclusive);
        if (exclusive)
            throw SessionError{a.line, "row select needs rows"};
    } else if (a.target == "drag") {
        std::string where;
        int onto = 0;
        if (!(words >> row >> onto >> where) || (where != "before" && where != "after"))
            throw SessionError{a.line, "row drag needs a row, a target row and before or after"};
        // A refused drop is printed and is no error, since a dialog may rightly turn one down.
        const bool dropped = tree->DragRow(RowAt(tree, row, a.line), RowAt(tree, onto, a.line),
                                           where == "before" ? TL_DROP_BEFORE : TL_DROP_AFTER);
        std::cout << "    " << (dropped ? "dropped" : "refused") << "\n";
    } else if (a.target == "check") {
        if (!(words >> row))
            throw SessionError{a.line, "row check needs a row"};
        tree->ClickStateImage(RowAt(tree, row, a.line));
    } else if (a.target != "list") {
        // "list" passes this test without doing anything here. Its rows are printed at the end,
        // after the report of the open cell.
        throw SessionError{a.line, "unknown row action '" + a.target + "'"};
    }
    // Reported after every verb, because a menu entry, a double click or a typed label may each
    // leave an edit box open. The row is named by the text of its first column.
    TL_cell_t open{};
    if (tree->AskEditCell(&open))
        std::cout << "    editing cell " << open.column << " of " << tree->AskItemText(open.item, 0).str()
                  << "\n";
    if (a.target == "list")
        PrintRows(tree);
}

// --- The Specification dialog ------------------------------------------------------------------

// A node row clicked, a list-box line selected or the list box's delete button pressed.
void PerformSpecificationDialogAction(Session& s, hostsim::Dialog& dialog, const Action& a) {
    // Serves three verbs of the action table: node, line and, in the last branch, delete-lines. A
    // further verb sent here would be handled as delete-lines unless it gets a branch of its own.
    hostsim::Host& host = s.host;
    try {
        if (a.verb == "node") {
            auto* block = dynamic_cast<UICOMP_tree_control*>(&dialog.child(a.target.c_str()).component());
            ROUTE_EASYTL_app* list = block ? block->ask_easytl() : nullptr;
            // A missing list gives NULL_TAG as an unknown row does, so both end in the same
            // message and click is never called without a list.
            const tag_t node = list ? host.treeLists().nodeShowing(list, a.value) : NULL_TAG;
            if (node == NULL_TAG)
                throw SessionError{a.line, "no row " + a.value + " in " + a.target};
            host.treeLists().click(list, node);
            std::cout << "  node " << a.target << " " << a.value << "\n";
        } else if (a.verb == "line") {
            dialog.child(a.target.c_str()).selectLine(std::stoi(a.value));
            std::cout << "  line " << a.target << " " << a.value << "\n";
        } else {
            const bool gone = dialog.child(a.target.c_str()).deleteLines();
            std::cout << "  delete-lines " << a.target << " -> " << (gone ? "deleted" : "kept") << "\n";
        }
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{a.line, e.what()};
    } catch (const std::logic_error&) {
        // Reached when std::stoi finds no usable number for the line to select.
        throw SessionError{a.line, a.verb + " needs a block and a row"};
    }
}

void Type(Session&, hostsim::Dialog& dialog, const Action& a) {
    // Parsed before the block is looked up, so a bad point is reported before the dialog is
    // touched.
    const Math::Point3 at = ParsePoint(a.value, a.line);
    OnBlock(dialog, a, "type", [&](const hostsim::Dialog& block) { block.typePoint(at); });
    std::cout << "  type " << a.target << " " << a.value << "\n";
}

// The cursor moved over the graphics window, or a screen point picked, for the block; then what
// the rubber band draws.
void Cursor(Session&, hostsim::Dialog& dialog, const Action& a) {
    const Math::Point3 at = ParsePoint(a.value, a.line);
    // Handles both "cursor" and "screen". The verb is passed on as typed, so that OnBlock checks
    // the block for that very input and names it in a refusal.
    OnBlock(dialog, a, a.verb, [&](const hostsim::Dialog& block) {
        if (a.verb == "cursor")
            block.moveCursor(at);
        else
            block.pickScreen(at);
    });
    std::cout << "  " << a.verb << " " << a.target << " " << a.value << "\n";
    // The rubber band is read from the host's shared geometry state after the block has had the
    // input, so it shows what the block's reaction has left there.
    for (const auto& drawn : host::geom().rubberBand) {
        std::cout << "    rubber band " << drawn.kind;
        for (double n : drawn.numbers)
            std::cout << " " << n;
        std::cout << "\n";
    }
}

void Drag(Session&, hostsim::Dialog& dialog, const Action& a) {
    std::istringstream parts(a.value);
    std::string point;
    int moveType = UICOMP_MANIP_MOVE_DRAG;
    parts >> point;
    // When the point is the last word, reading it runs into the end of the stream and the default
    // move type stays. In "0,0,10 2" the stream is not at its end after the point, so a number
    // must follow, and 2 replaces the default.
    if (!parts.eof() && !(parts >> moveType))
        throw SessionError{a.line, "drag needs a block, a point and maybe a move type"};
    const Math::Point3 to = ParsePoint(point, a.line);
    OnBlock(dialog, a, "drag",
            [&](const hostsim::Dialog& block) { block.drag(moveType, UICOMP_MANIP_HANDLE_ORIGIN, to); });
    std::cout << "  drag " << a.target << " " << a.value << "\n";
}

void Vector(Session&, hostsim::Dialog& dialog, const Action& a) {
    std::istringstream parts(a.value);
    std::string origin, direction;
    // The words are split at blanks, so neither triple may have a space after its commas.
    if (!(parts >> origin >> direction))
        throw SessionError{a.line, "vector needs a block, an origin and a direction"};
    const Math::Point3 d = ParsePoint(direction, a.line);
    const Math::Point3 from = ParsePoint(origin, a.line);
    OnBlock(dialog, a, "vector", [&](const hostsim::Dialog& block) {
        // ParsePoint yields a point, so the direction is rebuilt from its three coordinates for
        // the parameter that takes a vector.
        block.typeVector(from, {d.x, d.y, d.z});
    });
    std::cout << "  vector " << a.target << " " << a.value << "\n";
}

void Flip(Session&, hostsim::Dialog& dialog, const Action& a) {
    OnBlock(dialog, a, "flip", [](const hostsim::Dialog& block) { block.flip(3); });
    std::cout << "  flip " << a.target << "\n";
}

void Toggle(Session&, hostsim::Dialog& dialog, const Action& a) {
    // Checked here because the call below only compares with "true": any other word would
    // otherwise switch the block off.
    if (a.value != "true" && a.value != "false")
        throw SessionError{a.line, "toggle needs a block and true or false"};
    OnBlock(dialog, a, "toggle", [&](const hostsim::Dialog& block) { block.toggle(a.value == "true"); });
    std::cout << "  toggle " << a.target << " " << a.value << "\n";
}

void Value(Session&, hostsim::Dialog& dialog, const Action& a) {
    double value = 0;
    if (!(std::istringstream(a.value) >> value))
        throw SessionError{a.line, "value needs a block and a number"};
    double now = value;
    const bool taken = OnBlock(dialog, a, "value", [&](const hostsim::Dialog& block) {
        // The test sits inside the callback because the class of the block is known only once
        // OnBlock has found it. For a whole-number block 3.0 equals its floor and passes, while
        // 2.5 has the floor 2 and is refused before it is typed.
        if (dynamic_cast<UICOMP_integer*>(&block.component()) && value != std::floor(value))
            throw SessionError{a.line, a.target + " takes whole numbers only"};
        const bool took = block.type(value);
        // Asked after the typing, when the dialog's own reaction is done. If 12 is typed and the
        // block then holds 10, the line printed ends in "taken, now 10".
        now = ValueOf(block.component(), value);
        return took;
    });
    std::cout << "  value " << a.target << " " << a.value << " -> " << (taken ? "taken" : "refused");
    // What the block holds when the dialog made the value another.
    if (taken && now != value)
        std::cout << ", now " << now;
    std::cout << "\n";
}

// The whole number the action's word holds; else the session's fault at its line.
int NumberOf(const std::string& text, int line, const char* wanting) {
    try {
        // Text without a number and a number outside the range of int both throw a logic_error, so
        // the caller's single message covers the two.
        return std::stoi(text);
    } catch (const std::logic_error&) {
        throw SessionError{line, wanting};
    }
}

void Text(Session&, hostsim::Dialog& dialog, const Action& a) {
    OnBlock(dialog, a, "text", [&](const hostsim::Dialog& block) { block.typeText(a.value); });
    std::cout << "  text " << a.target << " " << a.value << "\n";
}

void Choose(Session&, hostsim::Dialog& dialog, const Action& a) {
    const int option = NumberOf(a.value, a.line, "choose needs an option number");
    OnBlock(dialog, a, "choose", [&](const hostsim::Dialog& block) {
        auto* list = dynamic_cast<UICOMP_enum*>(&block.component());
        // An option that is not available is reported with the options that are. The test applies
        // to UICOMP_enum blocks only; for another block the cast gives null and the host decides
        // in choose.
        if (list && !list->is_option_available(option))
            throw SessionError{a.line, "option " + std::to_string(option) + " of " + a.target +
                                           " is not available; its options: " + OptionsOf(*list)};
        block.choose(option);
    });
    std::cout << "  choose " << a.target << " " << option << "\n";
}

// The target is an accelerator's name and not a block path, so this goes to the dialog itself and
// not through OnBlock. An accelerator that is not declared is printed as such and is no error.
void Key(Session&, hostsim::Dialog& dialog, const Action& a) {
    const int type = NumberOf(a.value, a.line, "key needs a name and a type");
    std::cout << "  key " << a.target << " " << type << " -> "
              << (dialog.accelerator(a.target.c_str(), type) ? "declared" : "not declared") << "\n";
}

void DialogType(Session&, hostsim::Dialog& dialog, const Action& a) {
    int type = 0;
    try {
        // The number stands in the target, as the action has no block. Text that is no number and
        // a type the dialog does not accept fail differently, so each has its own handler.
        type = std::stoi(a.target);
        dialog.chooseType(type);
    } catch (const std::logic_error&) {
        throw SessionError{a.line, "dialog-type needs a type number"};
    } catch (const hostsim::ScriptError& e) {
        throw SessionError{a.line, e.what()};
    }
    std::cout << "  dialog type " << type << "\n";
}

void Press(Session&, hostsim::Dialog& dialog, const Action& a) {
    OnBlock(dialog, a, "press", [](const hostsim::Dialog& block) { block.press(); });
    std::cout << "  press " << a.target << "\n";
}

// Apply pressed; refused while the dialog does not allow it, with why.
void Apply(Session& s, hostsim::Dialog& dialog, const Action& a) {
    // okay() is asked first, so that a dialog that is not ready is never applied and the session
    // gets the reason for it.
    if (!dialog.okay())
        throw SessionError{a.line, WhyRefused(s, dialog.component(), "Apply")};
    std::cout << "  apply -> " << dialog.apply() << "\n";
}

void DescribeNow(Session&, hostsim::Dialog& dialog, const Action&) { Describe(dialog.component()); }

void Answer(Session& s, hostsim::Dialog&, const Action& a) { s.host.user().answer(std::stoi(a.target)); }

void Attributes(Session& s, hostsim::Dialog&, const Action& a) {
    if (a.target != "ok" && a.target != "cancel")
        throw SessionError{a.line, "attributes needs ok or cancel"};
    const bool accept = a.target == "ok";
    // Only registers the answer; nothing is pressed until the named dialog opens. The callback
    // runs after this function has returned, so it captures accept by value, and its line is
    // printed at that moment and not when the action is read.
    s.host.user().next("Velt::GatewayUI::AttributeProperties", [accept](hostsim::Dialog&) {
        std::cout << "  attributes " << (accept ? "ok" : "cancel") << "\n";
        return accept ? hostsim::Press::Ok : hostsim::Press::Cancel;
    });
}

// The characteristic's node selected in the library search's tree, then its value typed.
void Criterion(Session& s, hostsim::Dialog& dialog, const Action& a) {
    auto* tree = dynamic_cast<UICOMP_tree_control*>(&dialog.child("m_charxTree").component());
    // A block that is no tree control gives a null list, which leads to NULL_TAG and the same
    // message as a characteristic that is not in the tree.
    ROUTE_EASYTL_app* app = tree ? UI_ROUTE_ask_easytl(tree->ask_tree_list()) : nullptr;
    const tag_t node = app ? s.host.treeLists().nodeShowing(app, a.target) : NULL_TAG;
    if (node == NULL_TAG)
        throw SessionError{a.line, "no characteristic " + a.target + " in the tree"};
    // The click must come before the typing: the value field belongs to the characteristic
    // selected at that time.
    s.host.treeLists().click(app, node);
    dialog.child("m_valueString").typeText(a.value);
    std::cout << "  criterion " << a.target << " " << a.value << "\n";
}

void Set(Session&, hostsim::Dialog& dialog, const Action& a) {
    hostsim::Dialog target = dialog;
    std::string attribute = a.target;
    // Only the first dot splits, so a path is one block deep at most: "BLOCK.ATTRIBUTE" sets the
    // attribute on the child, a name without a dot sets it on the dialog.
    if (auto dot = attribute.find('.'); dot != std::string::npos) {
        try {
            target = dialog.child(attribute.substr(0, dot).c_str());
        } catch (const hostsim::ScriptError& e) {
            throw SessionError{a.line, e.what()};
        }
        attribute = attribute.substr(dot + 1);
    }
    // The value is parsed against the class of the block reached, not that of the dialog, so the
    // same word may be a number for one block and a text for another.
    target.set(attribute.c_str(), ParseValue(&target.component(), attribute, a.value, a.line));
}

} // namespace

// The table serves for both help and dispatch. A verb with several forms has an entry for each,
// but only the first carries the function; the others hold nullptr and add just their usage and
// description. A new form of such a verb has to be handled in the shared function.
const std::vector<ActionKind>& DialogActions() {
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid.
    static const std::vector<ActionKind> actions = {
        {"row", "row new TREE", "chooses New in the empty area of the tree control TREE", false, PerformRow},
        {"row", "row menu TREE R C ID", "right-clicks cell C of row R of TREE and chooses entry ID", false,
         nullptr},
        {"row", "row edit TREE R C", "double-clicks cell C of row R of TREE (its editing opens)", false,
         nullptr},
        {"row", "row type TREE TEXT",
         "types TEXT (may be empty) into the open edit box and presses Enter; edits the host re-opens then "
         "open",
         false, nullptr},
        {"row", "row list TREE", "prints the rows of TREE (child rows indented, check boxes as [x] or [ ])",
         false, nullptr},
        {"row", "row select TREE R [R...]", "selects row R alone, then adds the other rows to the selection",
         false, nullptr},
        {"row", "row check TREE R", "clicks the check box of row R of TREE", false, nullptr},
        {"row", "row drag TREE R T before|after",
         "drags row R of TREE onto row T, dropping it before or after", false, nullptr},
        {"set", "set [BLOCK.]ATTRIBUTE VALUE",
         "types VALUE into an attribute of the dialog or of a child block (a number, true/false, a point "
         "x,y,z "
         "or a text)",
         false, Set},
        {"apply", "apply", "presses Apply (refused, with why, while the dialog does not allow it)", true,
         Apply},
        {"describe", "describe",
         "prints the dialog's blocks as they are now: each block's path, class, whether it is hidden or "
         "insensitive, and the actions it takes",
         true, DescribeNow},
        {"answer", "answer N", "answers the next question with button N", true, Answer},
        {"pick", "pick BLOCK[.BLOCK...] segment|point N [X,Y,Z]",
         "picks segment N (or control point N) of the model's path in a selection block reached through "
         "child "
         "blocks, with the cursor at the model point (which end of a segment the pick lies nearer)",
         false, Pick},
        {"pick", "pick BLOCK[.BLOCK...] body N",
         "picks the body of the stock on segment N of the model's path (a block path step LIST#N is the "
         "block "
         "of row N of a list)",
         false, nullptr},
        {"pick", "pick BLOCK[.BLOCK...] reducer N", "picks the Nth reducer the session made (from 0)", false,
         nullptr},
        {"pick", "pick BLOCK[.BLOCK...] terminal N", "picks terminal port N of the model's connector", false,
         nullptr},
        {"cell", "cell BLOCK[.BLOCK...] ROW VALUE",
         "types VALUE into the value cell (the second column) of the row whose first column reads ROW, in "
         "the "
         "list of a tree control block",
         false, Cell},
        {"type", "type BLOCK[.BLOCK...] X,Y,Z",
         "types coordinates into a point block reached through child blocks", false, Type},
        {"drag", "drag BLOCK[.BLOCK...] X,Y,Z [MOVE]",
         "drags the origin of a manipulator block to the model point (the move type MOVE reported, 1 a drag "
         "under way if none)",
         false, Drag},
        {"flip", "flip BLOCK[.BLOCK...]", "reverses the arrow of a direction block", true, Flip},
        {"vector", "vector BLOCK[.BLOCK...] X,Y,Z DX,DY,DZ",
         "types an origin and a direction into a vector block", false, Vector},
        {"toggle", "toggle BLOCK[.BLOCK...] true|false", "switches a toggle block", false, Toggle},
        {"cursor", "cursor BLOCK[.BLOCK...] X,Y,Z",
         "moves the cursor over the graphics window to the model point for the block, printing what the "
         "rubber "
         "band then draws",
         false, Cursor},
        {"screen", "screen BLOCK[.BLOCK...] X,Y,Z", "picks the model point on the screen for the block",
         false, Cursor},
        {"value", "value BLOCK[.BLOCK...] N",
         "types the number N into a value block (a whole number or real field, a dimension)", false, Value},
        {"choose", "choose BLOCK[.BLOCK...] N", "chooses option N of an enumeration block", false, Choose},
        {"press", "press BLOCK[.BLOCK...]", "presses a button block", true, Press},
        {"text", "text BLOCK[.BLOCK...] TEXT", "types TEXT into a text block reached through child blocks",
         false, Text},
        {"key", "key NAME TYPE", "presses the dialog's accelerator NAME of that type", false, Key},
        {"dialog-type", "dialog-type N", "chooses type N of the dialog's type choice", true, DialogType},
        {"attributes", "attributes ok|cancel",
         "the user's answer to the host's attribute dialog when the command opens it (the attributes as "
         "offered)",
         true, Attributes},
        {"node", "node TREE NAME",
         "clicks the row of the tree control TREE whose first column reads NAME (the first such row)", false,
         PerformSpecificationDialogAction},
        {"line", "line LIST N", "selects line N (from 0) of the list box LIST", false,
         PerformSpecificationDialogAction},
        {"delete-lines", "delete-lines LIST", "presses the delete button of the list box LIST", false,
         PerformSpecificationDialogAction},
        {"criterion", "criterion NAME VALUE",
         "in the library search: selects the characteristic NAME in its tree and types its value", false,
         Criterion},
    };
    return actions;
}

void Perform(Session& session, hostsim::Dialog& dialog, const Action& action) {
    for (const ActionKind& kind : DialogActions()) {
        // Entries without a function are passed over, so a verb is run by its first entry that has
        // one, and the return below keeps it from running twice.
        if (action.verb == kind.verb && kind.perform) {
            try {
                kind.perform(session, dialog, action);
            } catch (const hostsim::ScriptError& e) {
                // Covers handlers that let a ScriptError through, such as Criterion with its child
                // lookups, so that the session learns the line of the action as well.
                throw SessionError{action.line, e.what()};
            }
            return;
        }
    }
    // Reached only when no entry with a function has the verb. A verb that is known but misused is
    // reported by its handler.
    throw SessionError{action.line, "unknown action '" + action.verb + "' in a command"};
}

} // namespace voxa_shell
