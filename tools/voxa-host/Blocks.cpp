// The blocks of a dialog as a session names them: by the child-block attributes from the dialog
// down ("m_pointSelector.m_pointTool"), a list's rows as "LIST#N". What each block is, whether the
// user can reach it, and which actions it takes; "describe" prints them.
#include "Shell.hpp"

#include "om/OM.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/Blocks.hpp"

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

namespace voxa_shell {

namespace {

std::string ClassOf(const UICOMP& block) {
    const char* name = OM_ask_class_name(block.ClassId());
    return name ? name : "a block";
}

// Climbs from the block through its parents until there is none, and one hidden or insensitive
// ancestor is enough to say no. A block whose own two flags are on can therefore still be
// unusable.
bool Usable(const UICOMP& block) {
    for (const UICOMP* b = &block; b; b = b->ask_parent())
        if (!b->ask_visibility() || !b->ask_sensitivity())
            return false;
    return true;
}

// The block a graphics gesture goes to: a smart point block passes it to its anchor.
UICOMP& GraphicsTarget(UICOMP& block) {
    // Without an anchor the smart block itself stays the target. The step is taken once: an anchor
    // that was a smart block too would not be followed further.
    if (auto* smart = dynamic_cast<UICOMP_smartcs*>(&block); smart && smart->GetAnchor())
        return *smart->GetAnchor();
    return block;
}

bool TakesGestures(UICOMP& block) {
    UICOMP& target = GraphicsTarget(block);
    // The tests run on the target, not on the block passed in, so a smart point block qualifies
    // through its anchor. A target whose ask_git() gives null is refused whatever its kind.
    if (!dynamic_cast<UICOMP_widget*>(&target) || !target.ask_git())
        return false;
    return dynamic_cast<UICOMP_point*>(&target) || dynamic_cast<UICOMP_selection*>(&target) ||
           dynamic_cast<UICOMP_dim*>(&target) || dynamic_cast<UICOMP_vector*>(&target);
}

} // namespace

// An empty result means the block is no enumeration. An enumeration with every option unavailable
// gives "no option available" instead, so the two cases stay apart.
std::string OptionsOf(UICOMP& block) {
    auto* enumeration = dynamic_cast<UICOMP_enum*>(&block);
    if (!enumeration)
        return "";
    const UICOMP_enum& list = *enumeration;
    std::string out;
    for (int i = 0; i < list.ask_num_options(); ++i) {
        if (!list.is_option_available(i))
            continue;
        // The number is the option's own index, not its place in the printed list: with option 1
        // of three unavailable, the output numbers the others 0 and 2.
        out += (out.empty() ? "" : ", ") + std::to_string(i) + " \"" + list.ask_option(i).str() + "\"";
    }
    return out.empty() ? "no option available" : out;
}

std::vector<NamedBlock> ChildBlocks(UICOMP& block) {
    std::vector<NamedBlock> out;
    for (const ClassAttributeStruct* attribute : OM::AllAttributes(block.ClassId())) {
        // Only reference attributes with a count of 0 are read; the rest are passed over before
        // any value is asked for.
        if (attribute->count != 0 ||
            (attribute->type != OM::TypeReference && attribute->type != OM::TypeAnyReference))
            continue;
        OM::AttributeValue value;
        // An attribute that can't be read costs only its own entry; the remaining ones are still
        // listed.
        try {
            value = OM::AskAttribute(&block, attribute->name);
        } catch (const std::exception&) {
            continue;
        }
        // std::get throws when the variant holds another type, so the type is tested first. A null
        // object then falls out at the cast below.
        auto* object = std::holds_alternative<OM::Object*>(value) ? std::get<OM::Object*>(value) : nullptr;
        // A reference may also point to a parent, a sibling or an unrelated block. Asking for this
        // block as parent keeps those out, and keeps BlockTree from climbing back up through such
        // a reference and recursing without end.
        if (auto* child = dynamic_cast<UICOMP*>(object); child && child->ask_parent() == &block)
            out.push_back({attribute->name, child});
    }
    if (auto* list = dynamic_cast<UICOMP_list*>(&block)) {
        // Rows count from 0, and a null row is skipped without renumbering those after it, so "#2"
        // stays the item at index 2.
        for (int row = 0; row < list->GetSize(); ++row)
            if (UICOMP* item = list->GetItem(row))
                out.push_back({"#" + std::to_string(row), item});
    }
    return out;
}

// Lists each block before the blocks under it, and leaves out the root itself. With an empty
// prefix a child "m_list" keeps its bare name, its row 1 becomes "m_list#1", and a child "m_tool"
// of that row becomes "m_list#1.m_tool".
std::vector<NamedBlock> BlockTree(UICOMP& root, const std::string& prefix) {
    std::vector<NamedBlock> out;
    for (const NamedBlock& child : ChildBlocks(root)) {
        // A list's rows join their list's name: "m_twistPointList#1".
        const std::string path =
            child.name[0] == '#' ? prefix + child.name : (prefix.empty() ? "" : prefix + ".") + child.name;
        out.push_back({path, child.block});
        for (NamedBlock& below : BlockTree(*child.block, path))
            out.push_back(std::move(below));
    }
    return out;
}

// The tests are independent, so a block collects the verbs of every kind it matches, in the order
// they are printed later.
std::vector<std::string> ActionsTaken(UICOMP& block) {
    std::vector<std::string> verbs;
    if (TakesGestures(block))
        verbs.insert(verbs.end(), {"pick", "cursor", "screen"});
    // Looks through a smart point block to its anchor, as gestures do, but doesn't ask for
    // ask_git(): a point can take "type" while it takes no "pick".
    if (dynamic_cast<UICOMP_point*>(&GraphicsTarget(block)))
        verbs.push_back("type");
    if (dynamic_cast<UICOMP_manip*>(&block))
        verbs.push_back("drag");
    if (dynamic_cast<UICOMP_vector*>(&block))
        verbs.push_back("vector");
    if (dynamic_cast<UICOMP_direction*>(&block) || dynamic_cast<UICOMP_linear_dim*>(&block))
        verbs.push_back("flip");
    if (dynamic_cast<UICOMP_dim*>(&block) || dynamic_cast<UICOMP_double*>(&block) ||
        dynamic_cast<UICOMP_integer*>(&block))
        verbs.push_back("value");
    if (dynamic_cast<UICOMP_enum*>(&block))
        verbs.push_back("choose");
    if (dynamic_cast<UICOMP_toggle*>(&block))
        verbs.push_back("toggle");
    if (dynamic_cast<UICOMP_string*>(&block))
        verbs.push_back("text");
    if (dynamic_cast<UICOMP_button*>(&block))
        verbs.push_back("press");
    if (dynamic_cast<UICOMP_tree_control*>(&block))
        verbs.insert(verbs.end(), {"row", "node", "cell"});
    if (dynamic_cast<UICOMP_list_box*>(&block))
        verbs.insert(verbs.end(), {"line", "delete-lines"});
    return verbs;
}

bool Takes(UICOMP& block, const std::string& verb) {
    const std::vector<std::string> verbs = ActionsTaken(block);
    return std::find(verbs.begin(), verbs.end(), verb) != verbs.end();
}

// Searches only below the given block, never the block itself. The prefix should be that block's
// own path, so that the names found are full paths from the dialog.
std::string BlocksTaking(UICOMP& under, const std::string& prefix, const std::string& verb) {
    std::string out;
    for (const NamedBlock& entry : BlockTree(under, prefix))
        if (Takes(*entry.block, verb))
            out += (out.empty() ? "" : ", ") + entry.name;
    return out;
}

void Describe(UICOMP& dialog) {
    std::cout << "blocks of " << ClassOf(dialog) << "\n";
    const std::vector<NamedBlock> tree = BlockTree(dialog, "");
    if (tree.empty())
        std::cout << "  (no child blocks)\n";
    for (const NamedBlock& entry : tree) {
        UICOMP& block = *entry.block;
        // Each "." or "#" in the path is one level down: "m_list#1.m_tool" has depth 2 and is
        // indented by 6 spaces.
        const auto depth = static_cast<std::size_t>(std::count(entry.name.begin(), entry.name.end(), '.') +
                                                    std::count(entry.name.begin(), entry.name.end(), '#'));
        std::cout << std::string(2 + 2 * depth, ' ') << entry.name << "  " << ClassOf(block);
        if (!block.ask_visibility())
            std::cout << ", hidden";
        if (!block.ask_sensitivity())
            std::cout << ", insensitive";
        // Reached only when the block's own flags are both on, so the cause must be an ancestor;
        // otherwise one of the lines above has already told the reason.
        if (!Usable(block) && block.ask_visibility() && block.ask_sensitivity())
            std::cout << ", inside a hidden or insensitive block";
        const std::vector<std::string> verbs = ActionsTaken(block);
        if (!verbs.empty()) {
            std::cout << ": ";
            for (std::size_t i = 0; i < verbs.size(); ++i)
                std::cout << (i ? ", " : "") << verbs[i];
        }
        if (auto* list = dynamic_cast<UICOMP_enum*>(&block))
            std::cout << " (" << OptionsOf(*list) << ")";
        std::cout << "\n";
    }
}

std::string DescribeRefusal(UICOMP& block, const std::string& path, const std::string& verb) {
    std::ostringstream out;
    out << path << " (" << ClassOf(block) << ") takes no " << verb;
    // Blocks below that do take the verb are the more useful hint, so the block's own verbs are
    // named only when there are none. If both are empty, the sentence ends after the refusal.
    if (const std::string taking = BlocksTaking(block, path, verb); !taking.empty())
        out << "; the blocks under it that take " << verb << ": " << taking;
    else if (const std::vector<std::string> verbs = ActionsTaken(block); !verbs.empty()) {
        out << "; it takes";
        for (std::size_t i = 0; i < verbs.size(); ++i)
            out << (i ? ", " : " ") << verbs[i];
    }
    if (auto* list = dynamic_cast<UICOMP_enum*>(&block))
        out << "; its options: " << OptionsOf(*list);
    return out.str();
}

// An empty string means the action may go ahead; anything else is the message to show. Kind is
// tested before reach, so a hidden block of the wrong kind is refused for its kind.
std::string CannotTake(UICOMP& block, const std::string& path, const std::string& verb) {
    static const std::set<std::string> checked = {"pick",  "cursor", "screen", "type", "drag", "vector",
                                                  "value", "choose", "toggle", "text", "press"};
    // Verbs outside the set, such as "flip" or "row", skip the test of kind and face only the test
    // of reach below.
    if (checked.count(verb) && !Takes(block, verb))
        return DescribeRefusal(block, path, verb);
    if (!Usable(block))
        return path + " (" + ClassOf(block) + ") is " +
               (block.ask_visibility() && block.ask_sensitivity() ? "inside a hidden or insensitive block"
                                                                  : "hidden or insensitive") +
               " now: no user can reach it (\"describe\" inside the command shows the dialog as it stands)";
    return "";
}

// Names the visible blocks whose step is still required, separated by commas, or gives an empty
// string when there are none. The status is asked of each block's parent, so a block without one
// is passed over.
std::string StepStatusOf(UICOMP& dialog) {
    std::string out;
    for (const NamedBlock& entry : BlockTree(dialog, "")) {
        UICOMP* owner = entry.block->ask_parent();
        if (owner && entry.block->ask_visibility() &&
            owner->step_status(entry.block) == UIFW_STEP_STATUS_REQUIRED)
            out += (out.empty() ? "" : ", ") + entry.name;
    }
    return out;
}

} // namespace voxa_shell
