/*
 * Implements the tree of library nodes, the searches over their rows, and the database object
 * through which callers reach the tree. Nodes own their children and point back to their parent,
 * and AddChild keeps identifiers unique within one tree. The database methods work on the single
 * state returned by library(), so resetting that state changes what they all see. Several calls
 * also leave counts or log entries there.
 */
#include "base/ScriptedFailures.hpp"
#include "library/LibraryState.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "nav/DragDrop.hpp"

#include <algorithm>
#include <string>

namespace Velt::host {

// A function-local static is built on first use, so other static initialisers can call this
// whatever their order.
LibraryState& library() {
    static LibraryState state;
    return state;
}

// Replaces the whole state, logs and trees included, so drop node pointers taken from it
// beforehand.
void ResetLibrary() { library() = LibraryState{}; }

} // namespace Velt::host

namespace Velt::Routing {

using host::library;

// Orders by type first, so values of different types are never equal and the getters below compare
// like with like. Integers 9 and 10 compare as numbers, not as text.
bool CharxValueOrder::operator()(const RouteCharacteristicValue& a, const RouteCharacteristicValue& b) const {
    if (a.GetType() != b.GetType())
        return a.GetType() < b.GetType();
    if (a.GetType() == RouteCharacteristicValue::Integer)
        return a.GetIntValue() < b.GetIntValue();
    if (a.GetType() == RouteCharacteristicValue::Real)
        return a.GetRealValue() < b.GetRealValue();
    return a.GetUStringValue() < b.GetUStringValue();
}

namespace {

// The name as one step of a path identifier: its separators and escapes escaped.
std::string PathStep(const UString& name) {
    std::string step;
    for (const char c : name.str()) {
        // "1/2" becomes "1\/2", so a slash inside a name is not taken for a step. The backslash is
        // escaped too, to keep it apart from an escape.
        if (c == '/' || c == '\\')
            step += '\\';
        step += c;
    }
    return step;
}

} // namespace

ReuseNode::ReuseNode(UString name, int partType, ReuseNode* parent, UString identifier) noexcept
    : m_name(std::move(name)), m_identifier(std::move(identifier)), m_partType(partType), m_parent(parent) {
    // An identifier given by the caller is used as it is, without escaping.
    if (!m_identifier.empty())
        return;
    // A root uses its plain name, its direct children leave that name out, and deeper nodes extend
    // their parent's path. Under root "Lib", child "Pipe" gets "Pipe" and its child "1/2" gets
    // "Pipe/1\/2".
    if (!parent)
        m_identifier = m_name;
    else if (!parent->m_parent)
        m_identifier = UString(PathStep(m_name));
    else
        m_identifier = parent->m_identifier + UString("/") + UString(PathStep(m_name));
}

// Covers this node and everything below it, ignoring case.
bool ReuseNode::HoldsIdentifier(const UString& identifier) const {
    if (m_identifier.CompareNoCase(identifier) == 0)
        return true;
    return std::any_of(m_children.begin(), m_children.end(),
                       [&](const auto& child) { return child->HoldsIdentifier(identifier); });
}

// Tests this node first and then goes depth first, so a match deep in an early branch wins over a
// later direct child.
ReuseNode* ReuseNode::FindChildName(const UString& name) const {
    if (m_name.CompareNoCase(name) == 0)
        return const_cast<ReuseNode*>(this);
    for (const auto& child : m_children) {
        if (ReuseNode* found = child->FindChildName(name))
            return found;
    }
    return nullptr;
}

void ReuseNode::GetSearchDatabase(ReuseSearchDatabase& map) const {
    // A characteristic without a value names its title all the same, with no value found.
    for (const CharxMap& row : m_rows) {
        for (const auto& [title, value] : row) {
            ReuseSearchValues& values = map[title];
            if (value.GetType() != RouteCharacteristicValue::NoValue)
                values.insert(value);
        }
    }
    // The same map is passed down without being cleared, so it gathers the titles and values of
    // the whole subtree.
    for (const auto& child : m_children)
        child->GetSearchDatabase(map);
}

// The pointers stay owned by this node and must not be deleted.
std::vector<ReuseNode*> ReuseNode::GetChildren() const {
    ++library().nodeQueries;
    std::vector<ReuseNode*> out;
    for (const auto& child : m_children)
        out.push_back(child.get());
    return out;
}

ReuseNode* ReuseNode::FindIdentifier(const UString& identifier) const {
    if (m_identifier.CompareNoCase(identifier) == 0)
        return const_cast<ReuseNode*>(this);
    for (const auto& child : m_children) {
        if (ReuseNode* found = child->FindIdentifier(identifier))
            return found;
    }
    return nullptr;
}

// Looks at direct children only, unlike FindChildName, which also tests this node and searches the
// levels below.
ReuseNode* ReuseNode::FindChild(const UString& name) const {
    for (const auto& child : m_children) {
        if (child->m_name.CompareNoCase(name) == 0)
            return child.get();
    }
    return nullptr;
}

// Returns a reference into the node's rows. The query is counted before the range check, so a
// refused row counts too.
const CharxMap& ReuseNode::GetRowData(int row) const {
    ++library().nodeQueries;
    if (row < 0 || row >= GetNumRows())
        ERROR_raise("plib", __LINE__, 1, "Row %d of library node %s does not exist", row, m_name.utf8_str());
    return m_rows[static_cast<std::size_t>(row)];
}

namespace {

// Compares values as text, leaving their types out. Empty criteria match every row.
bool HoldsEveryCriterion(const CharxMap& row, const CharxMap& criteria) {
    for (const auto& [name, wanted] : criteria) {
        const auto found = row.find(name);
        if (found == row.end() || found->second.GetUStringValue() != wanted.GetUStringValue())
            return false;
    }
    return true;
}

// The search without the script of the library's call: the nodes below are searched by it too.
int SearchRows(const ReuseNode& node, const CharxMap& criteria, CharxMapList& results, bool searchSubnodes) {
    int appended = 0;
    for (int row = 0; row < node.GetNumRows(); ++row) {
        if (HoldsEveryCriterion(node.GetRowData(row), criteria)) {
            // A matching row is read twice, and each read counts as a query: three rows with one
            // match add 4 to nodeQueries through GetRowData.
            results.push_back(node.GetRowData(row));
            ++appended;
        }
    }
    if (searchSubnodes) {
        for (const ReuseNode* child : node.GetChildren())
            appended += SearchRows(*child, criteria, results, true);
    }
    return appended;
}

} // namespace

// Appends to results without clearing it and returns the number of rows added. One call logs its
// criteria once, however many nodes are searched.
int ReuseNode::SearchChildren(const CharxMap& criteria, CharxMapList& results, bool searchSubnodes) const {
    Velt::host::ScriptedRaise("Routing::ReuseNode::SearchChildren");
    library().nodeSearches.push_back(criteria);
    return SearchRows(*this, criteria, results, searchSubnodes);
}

ReuseNode* ReuseNode::AddChild(const UString& name, int partType, const UString& identifier) {
    // Identifiers are unique across the tree, so the check starts from its root. Within this
    // method, the local variable hides the function library().
    const ReuseNode* library = this;
    while (library->m_parent)
        library = library->m_parent;
    // The child stays outside m_children until its identifier is settled; otherwise the search
    // below would find the child itself.
    auto child = std::make_unique<ReuseNode>(name, partType, this, identifier);
    if (!identifier.empty() && library->HoldsIdentifier(identifier))
        ERROR_raise("plib", __LINE__, 1, "Library node identifier %s is taken", identifier.utf8_str());
    // A generated identifier that is taken gets a number, while a taken one from the caller is an
    // error. A second "Elbow" under the root becomes "Elbow#2" and a third "Elbow#3".
    if (identifier.empty() && library->HoldsIdentifier(child->m_identifier)) {
        // Keeping the original path stops suffixes from piling up as "#2#3".
        const UString path = child->m_identifier;
        for (int n = 2; library->HoldsIdentifier(child->m_identifier); ++n)
            child->m_identifier = path + UString::format("#%d", n);
    }
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

UString ReuseNode::GetPartName(const CharxMap& charx) {
    auto found = charx.find(UString("PART_NAME"));
    return found == charx.end() ? UString() : found->second.GetUStringValue();
}

// Falls back to the part name when there is no part number, and to empty text when both are
// missing.
UString ReuseNode::GetPartNumber(const CharxMap& charx) {
    auto found = charx.find(UString("PART_NUMBER"));
    return found == charx.end() ? GetPartName(charx) : found->second.GetUStringValue();
}

// Returns the first node, parents before children, with a row that agrees with charx. A null root
// gives null.
ReuseNode* ReuseNode::FindNodeContainingRow(ReuseNode* root, const CharxMap& charx) {
    if (!root)
        return nullptr;
    for (const CharxMap& row : root->m_rows) {
        if (CharacteristicsAgree(row, charx))
            return root;
    }
    for (const auto& child : root->m_children) {
        if (ReuseNode* found = FindNodeContainingRow(child.get(), charx))
            return found;
    }
    return nullptr;
}

ReuseLibraryDatabase* ReuseLibraryDatabase::Get() {
    static ReuseLibraryDatabase database;
    return &database;
}

UString ReuseLibraryDatabase::GetSpecificationName() const { return UString(library().specificationName); }

ReuseNode* ReuseLibraryDatabase::GetMasterRoot() const { return library().masterRoot.get(); }

// Without a part root of its own, the library uses the master root. The other roots have no such
// fallback.
ReuseNode* ReuseLibraryDatabase::GetPartRoot() const {
    return library().partRoot ? library().partRoot : library().masterRoot.get();
}

ReuseNode* ReuseLibraryDatabase::GetStockRoot() const { return library().stockRoot; }
ReuseNode* ReuseLibraryDatabase::GetOverstockRoot() const { return library().overstockRoot; }
ReuseNode* ReuseLibraryDatabase::GetSpaceResRoot() const { return library().spaceReservationRoot; }
ReuseNode* ReuseLibraryDatabase::GetFillerRoot() const { return library().fillerRoot; }

// Part type 0 includes the fallback of GetPartRoot. An unlisted type or a root that is not set
// gives empty text.
UString ReuseLibraryDatabase::GetLibraryRootIdentifier(int partType) const {
    const ReuseNode* root = nullptr;
    switch (partType) {
    case 0:
        root = GetPartRoot();
        break;
    case 1:
        root = GetStockRoot();
        break;
    case 5:
        root = GetOverstockRoot();
        break;
    case 11:
        root = GetFillerRoot();
        break;
    default:
        break;
    }
    return root ? root->GetIdentifier() : UString();
}

std::vector<ReuseNode*> ReuseLibraryDatabase::GetDisciplineStartNodes() const {
    return library().disciplineStartNodes;
}

// A null node gives 0, the same as a node whose type is 0.
int ReuseLibraryDatabase::GetPLibPartType(const ReuseNode* node) const { return node ? node->PartType() : 0; }

// The run is logged even if it has no specification, in which case the current name stays.
void ReuseLibraryDatabase::UseSpecificationFromRun(tag_t run) {
    auto& state = library();
    state.specificationRunsUsed.push_back(run);
    auto found = state.runSpecifications.find(run);
    if (found != state.runSpecifications.end())
        state.specificationName = found->second;
}

bool ReuseLibraryDatabase::HasValidHierarchy() const {
    if (Velt::host::ScriptedEmpty("Routing::ReuseLibraryDatabase::HasValidHierarchy"))
        return false;
    return library().validHierarchy;
}

// Logs the request with its force flag; the node tree is not touched, so node pointers stay
// usable.
void ReuseLibraryDatabase::ReloadDatabase(bool force) {
    Velt::host::ScriptedRaise("Routing::ReuseLibraryDatabase::ReloadDatabase");
    library().reloads.push_back(force);
}

void ReuseLibraryDatabase::LoadSpecifications(bool force) {
    Velt::host::ScriptedRaise("Routing::ReuseLibraryDatabase::LoadSpecifications");
    library().specificationLoads.push_back(force);
}

void ReuseLibraryDatabase::UpdateSpecificationChanged() {
    host::ScriptedRaise("Routing::ReuseLibraryDatabase::UpdateSpecificationChanged");
    ++library().specificationChangedNotes;
}

void ReuseLibraryDatabase::ResetSpecification(const UString& name) {
    auto& state = library();
    // An empty name is stored as "None", and the log below receives that stored form.
    state.specificationName = name.empty() ? "None" : name.str();
    state.specificationResets.push_back(state.specificationName);
}

// A null node raises an error here, where GetPLibPartType returns 0.
ROUTE_charx_env_type_e Routing_GetCharxEnv(const ReuseNode* node) {
    Velt::host::ScriptedRaise("Routing::Routing_GetCharxEnv");
    if (!node)
        ERROR_raise("plib", __LINE__, 1, "Routing_GetCharxEnv: no library node");
    return node->CharxEnv();
}

// Looks the part name up as spelled; an unknown name gives empty text.
UString Routing_GetFullPath(const UString& partName) {
    if (Velt::host::ScriptedEmpty("Routing_GetFullPath"))
        return UString();
    auto& paths = library().fullPaths;
    auto found = paths.find(partName.str());
    return found == paths.end() ? UString() : UString(found->second);
}

} // namespace Velt::Routing

namespace Velt::host {
namespace {
// A navigator drag of the part library carries one request, which goes when the drag ends.
const bool g_reuseDragRelease = [] {
    // The cast must match the type the drag's data was created with, since delete on a void
    // pointer would not run the destructor. The bool exists to make this registration run during
    // static initialisation.
    SetDragDataRelease("ReuseNavigatorRoutingDrag",
                       [](void* data) { delete static_cast<Routing::ReuseDragDrop*>(data); });
    return true;
}();
} // namespace
} // namespace Velt::host
