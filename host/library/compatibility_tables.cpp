/*
 * Stores which names may be joined, and the options attached to them. The connection table treats
 * a pair as unordered and scans a vector through Find, on which its pair methods rest. Search
 * criteria and report flags are kept per kind, apart from the pairs. The branch table is
 * directional, with the run as key.
 */
#include "library/Specification.hpp"

#include <algorithm>

namespace Velt::Routing {

namespace {
bool same(const UString& x, const UString& y) { return x.CompareNoCase(y) == 0; }
} // namespace

// The result points into m_pairs, so adding or removing a pair invalidates it.
const ConnectionCompatibilityTable::Pair* ConnectionCompatibilityTable::Find(const UString& a,
                                                                             const UString& b) const {
    for (const Pair& pair : m_pairs) {
        // Either order counts: a stored pair (A, B) is found for (b, a) as well.
        if ((same(pair.a, a) && same(pair.b, b)) || (same(pair.a, b) && same(pair.b, a)))
            return &pair;
    }
    return nullptr;
}

// Each pair goes in just as it was set, without its reverse, so a reader has to test both
// directions.
CompatibilityDefinition ConnectionCompatibilityTable::GetTableDefinition() const {
    CompatibilityDefinition definition;
    for (const Pair& pair : m_pairs)
        definition.emplace(pair.a, pair.b);
    return definition;
}

// Setting a known pair again, even reversed, changes nothing and keeps its options.
void ConnectionCompatibilityTable::SetCompatibility(const UString& a, const UString& b) {
    if (!Find(a, b))
        m_pairs.push_back({a, b, {}});
}

void ConnectionCompatibilityTable::RemoveCompatibility(const UString& a, const UString& b) {
    // The pointer's distance from the start of the vector gives the position to erase. The pair's
    // options go with it.
    if (const Pair* pair = Find(a, b))
        m_pairs.erase(m_pairs.begin() + (pair - m_pairs.data()));
}

bool ConnectionCompatibilityTable::IsCompatible(const UString& a, const UString& b) const {
    return Find(a, b) != nullptr;
}

// An empty set can mean an unknown pair or one without options; IsCompatible tells them apart.
std::set<int> ConnectionCompatibilityTable::GetPostPlacementOptions(const UString& a,
                                                                    const UString& b) const {
    const Pair* pair = Find(a, b);
    return pair ? pair->kinds : std::set<int>{};
}

bool ConnectionCompatibilityTable::TogglePostPlacmentOption(const UString& a, const UString& b, int kind) {
    const Pair* found = Find(a, b);
    if (!found || !IsKind(kind))
        return false;
    // Find returns a const pointer, so the index is used to reach the same pair for writing.
    Pair& pair = m_pairs[static_cast<std::size_t>(found - m_pairs.data())];
    // erase returns 0 if the kind was absent, and then it is switched on. True means toggled, not
    // that the option is now on.
    if (pair.kinds.erase(kind) == 0)
        pair.kinds.insert(kind);
    return true;
}

// A kind that was not set gives default criteria.
PostPlacementCriteria ConnectionCompatibilityTable::GetPPSearchCriteria(int kind) const {
    auto found = m_criteria.find(kind);
    return found == m_criteria.end() ? PostPlacementCriteria{} : found->second;
}

bool ConnectionCompatibilityTable::SetPPSearchCriteria(int kind, const PostPlacementCriteria& criteria) {
    if (!IsKind(kind))
        return false;
    m_criteria[kind] = criteria;
    return true;
}

// An unset kind reads as false.
bool ConnectionCompatibilityTable::GetReportInBOM(int kind) const {
    auto found = m_reportInBOM.find(kind);
    return found != m_reportInBOM.end() && found->second;
}

bool ConnectionCompatibilityTable::SetReportInBOM(int kind, bool report) {
    if (!IsKind(kind))
        return false;
    m_reportInBOM[kind] = report;
    return true;
}

void BranchCompatibilityTable::SetCompatibility(const UString& run, const UString& branch) {
    // This check ignores the branch's case, so a spelling variant is not stored twice.
    if (!IsCompatible(run, branch))
        m_pairs.emplace(run, branch);
}

void BranchCompatibilityTable::RemoveCompatibility(const UString& run, const UString& branch) {
    auto [first, last] = m_pairs.equal_range(run);
    for (auto it = first; it != last; ++it) {
        if (same(it->second, branch)) {
            // Erasing invalidates the iterator, hence the immediate return.
            m_pairs.erase(it);
            return;
        }
    }
}

bool BranchCompatibilityTable::IsCompatible(const UString& run, const UString& branch) const {
    auto [first, last] = m_pairs.equal_range(run);
    return std::any_of(first, last, [&](const auto& pair) { return same(pair.second, branch); });
}

// Source S, node N and titles A and B give "S -> N (A, B)"; without titles the brackets stay
// empty.
UString GenericPostPlacement::GetStringRep() const {
    UString titles;
    for (const UString& title : m_criteria.GetAttributeTitles())
        titles += titles.empty() ? title : UString(", ") + title;
    return m_sourceNode + UString(" -> ") + m_criteria.GetLibraryNodeId() + UString(" (") + titles +
           UString(")");
}

} // namespace Velt::Routing
