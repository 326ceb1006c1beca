// Routing specifications as values: their rules, compatibility tables and generic post-placement
// rules; and unique names for new items.
//
// Every type here is a value: copying one copies all it holds, and two are equal when all they
// hold is. A dialog edits a copy and hands it back whole, so what it did is written only when it
// hands the copy back. Objects of these types made with new come from the host allocator, so
// their release is accounted.
//
// Where letter case counts: the tables' own operations (SetCompatibility, RemoveCompatibility,
// IsCompatible, GetPostPlacementOptions, TogglePostPlacmentOption) and the keys of a table
// definition and of the specification's rules compare titles without regard to it: "FLANGE" and
// "Flange" name one connection type. The values' == compares everything exactly, titles, node
// identifiers and attribute titles included: a table holding ("FLANGE", "WELD") is not equal to
// one holding ("Flange", "WELD"). Node identifiers and attribute titles are kept as given and
// compared by nothing here; the library keeps node identifiers unique without regard to case
// (ReuseNode::AddChild), and the dialogs that edit the rules say how they compare them.
#pragma once

#include "base/Base.hpp"
#include "library/Characteristics.hpp"

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Velt::Routing {

// Host allocation for the specification values.
struct SpecificationValue {
    static void* operator new(std::size_t bytes) { return Memory::CppMemory::allocate(bytes); }
    static void operator delete(void* block) noexcept { Memory::CppMemory::deallocate(block); }
    friend bool operator==(const SpecificationValue&, const SpecificationValue&) = default;
};

// Multimap of stored pairs as the tables answer them: key the first title of a pair, value the
// second.
using CompatibilityDefinition = std::multimap<UString, UString, UString::BytewiseComparatorNoCase>;

// How post-placement components are found in the part library: the node under which they are
// stored (its identifier, ReuseNode::GetIdentifier) and the characteristic names whose values
// must match, in order.
class PostPlacementCriteria : public SpecificationValue {
public:
    const UString& GetLibraryNodeId() const { return m_libraryNodeId; }
    void SetLibraryNodeId(const UString& identifier) { m_libraryNodeId = identifier; }
    // The titles in the order they were added; a title is kept as often as it is added.
    const std::vector<UString>& GetAttributeTitles() const { return m_titles; }
    void AddAttributeTitle(const UString& title) { m_titles.push_back(title); }
    void ClearAttributeTitles() { m_titles.clear(); }

    friend bool operator==(const PostPlacementCriteria&, const PostPlacementCriteria&) = default;

private:
    UString m_libraryNodeId;
    std::vector<UString> m_titles;
};

// The connection compatibility table: which connection types may be joined, which
// post-placement components each compatible pair places, and options for the whole table.
//
// A pair is UNORDERED: (A, B) and (B, A) are one pair. SetCompatibility of either order stores it
// once (in the order first given, which GetTableDefinition answers); RemoveCompatibility,
// IsCompatible, GetPostPlacementOptions and TogglePostPlacmentOption find it in either order. A
// grid may so show a pair in both of its mirror cells and act on it from either. (A, A) is a
// pair of its own.
class ConnectionCompatibilityTable : public SpecificationValue {
public:
    // The post-placement component kinds.
    enum ConnTableType {
        Gasket = 0,
        Bolt = 1,
        Stud = 2,
        Nut = 3,
        Washer = 4,
        WeldRing = 5,
        RingJoint = 6,
        WeldGap = 7,
    };
    static constexpr int kNumKinds = 8;
    // Whether a value is one of the kinds above.
    static bool IsKind(int kind) { return kind >= Gasket && kind <= WeldGap; }

    // Every stored pair once, as first given.
    CompatibilityDefinition GetTableDefinition() const;
    // Stores the pair; a pair already stored (in either order) stays as it is, its options kept.
    void SetCompatibility(const UString& a, const UString& b);
    // Drops the pair (in either order) with its options; a pair not stored changes nothing.
    void RemoveCompatibility(const UString& a, const UString& b);
    bool IsCompatible(const UString& a, const UString& b) const;
    // The kinds chosen for the pair; empty for a pair not stored.
    std::set<int> GetPostPlacementOptions(const UString& a, const UString& b) const;
    // Adds the kind to the pair's kinds or removes it. False, and nothing changes, for a pair not
    // stored or a value that is no kind.
    bool TogglePostPlacmentOption(const UString& a, const UString& b, int kind);

    // The search criteria of a kind (empty criteria for a kind never set, or no kind).
    PostPlacementCriteria GetPPSearchCriteria(int kind) const;
    // Replaces the kind's criteria by a copy; a value that is no kind changes nothing and
    // answers false.
    bool SetPPSearchCriteria(int kind, const PostPlacementCriteria& criteria);
    // Whether the kind is reported in the bill of materials (false for a kind never set).
    bool GetReportInBOM(int kind) const;
    bool SetReportInBOM(int kind, bool report);

    bool GetModelGaskets() const { return m_modelGaskets; }
    void SetModelGaskets(bool model) { m_modelGaskets = model; }
    bool GetModelWeldGap() const { return m_modelWeldGap; }
    void SetModelWeldGap(bool model) { m_modelWeldGap = model; }
    double GetAdditionalBoltLength() const { return m_additionalBoltLength; }
    void SetAdditionalBoltLength(double length) { m_additionalBoltLength = length; }
    double GetAdditionalStudLength() const { return m_additionalStudLength; }
    void SetAdditionalStudLength(double length) { m_additionalStudLength = length; }
    double GetWeldGapValue() const { return m_weldGapValue; }
    void SetWeldGapValue(double gap) { m_weldGapValue = gap; }

    friend bool operator==(const ConnectionCompatibilityTable&,
                           const ConnectionCompatibilityTable&) = default;

private:
    struct Pair {
        UString a;
        UString b;
        std::set<int> kinds;
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    const Pair* Find(const UString& a, const UString& b) const;

    std::vector<Pair> m_pairs; // in the order stored
    std::map<int, PostPlacementCriteria> m_criteria;
    std::map<int, bool> m_reportInBOM;
    bool m_modelGaskets = false;
    bool m_modelWeldGap = false;
    double m_additionalBoltLength = 0.0;
    double m_additionalStudLength = 0.0;
    double m_weldGapValue = 0.0;
};

// The branch compatibility table: which branch sizes may come off which run sizes.
//
// A pair is ORDERED: (run size, branch size). (A, B) says a branch of size B may come off a run of
// size A and is not (B, A).
class BranchCompatibilityTable : public SpecificationValue {
public:
    // Key the run size, value the branch size.
    CompatibilityDefinition GetTableDefinition() const { return m_pairs; }
    // Stores the pair; a pair already stored stays once.
    void SetCompatibility(const UString& run, const UString& branch);
    // Drops the pair; a pair not stored changes nothing.
    void RemoveCompatibility(const UString& run, const UString& branch);
    bool IsCompatible(const UString& run, const UString& branch) const;

    friend bool operator==(const BranchCompatibilityTable&, const BranchCompatibilityTable&) = default;

private:
    CompatibilityDefinition m_pairs;
};

// A generic post-placement rule: parts placed from under the source node (a library node
// identifier) get the post-placement components the criteria find.
class GenericPostPlacement : public SpecificationValue {
public:
    const UString& GetSourceNode() const { return m_sourceNode; }
    void SetSourceNode(const UString& identifier) { m_sourceNode = identifier; }
    const PostPlacementCriteria& GetPostPlacementCriteria() const { return m_criteria; }
    // Stores a copy.
    void SetPostPlacmentCriteria(const PostPlacementCriteria& criteria) { m_criteria = criteria; }
    // The text that stands for the rule in a list: "<source> -> <library node> (<titles, comma
    // separated>)".
    UString GetStringRep() const;

    friend bool operator==(const GenericPostPlacement&, const GenericPostPlacement&) = default;

private:
    UString m_sourceNode;
    PostPlacementCriteria m_criteria;
};

// The filters of an attribute relationship, in the order their titles were first given: each an
// attribute title with the values a part's attribute may have, in the order given.
using AttributeFilterData = std::vector<std::pair<UString, std::vector<RouteCharacteristicValue>>>;

// An attribute relationship: which parts of a library node (its identifier,
// ReuseNode::GetIdentifier) a specification admits, by the values their attributes may have.
// A relationship without filters admits every part of its node.
class AttributeRelationship : public SpecificationValue {
public:
    const UString& GetLibraryNodeId() const { return m_libraryNodeId; }
    void SetLibraryNodeId(const UString& identifier) { m_libraryNodeId = identifier; }
    const AttributeFilterData& GetFilterData() const { return m_filters; }
    // Gives the title (letter case ignored) the values of the text: the text is split at its
    // commas, each piece trimmed of blanks, empty pieces dropped. Each value takes the type (an
    // integer or real type the number the piece reads as, when it reads as one). The values
    // replace those the title had; a new title's filter comes after the others, where an existing
    // one stays where it is. A text of no values takes the title's filter away.
    void AddFilter(const UString& title, int type, const UString& text);
    // The values of the filter at the index joined by ", "; empty for an index outside the filters.
    UString GetFilterDataAsCommaString(int index) const;

    friend bool operator==(const AttributeRelationship&, const AttributeRelationship&) = default;

private:
    UString m_libraryNodeId;
    AttributeFilterData m_filters;
};

// A routing specification: its name, description, discipline, rules, attribute relationships,
// compatibility tables and generic post-placement rules.
class Specification : public SpecificationValue {
public:
    Specification() = default;
    explicit Specification(UString name, int discipline = 0)
        : m_name(std::move(name)), m_discipline(discipline) {}

    const UString& GetName() const { return m_name; }
    void SetName(const UString& name) { m_name = name; }
    int GetDiscipline() const { return m_discipline; }
    void SetDiscipline(int discipline) { m_discipline = discipline; }
    const CharxMap& GetRules() const { return m_rules; }
    void SetRule(const UString& title, const RouteCharacteristicValue& value) { m_rules[title] = value; }

    const ConnectionCompatibilityTable& GetConnectionCompatibilityTable() const { return m_connectionTable; }
    // Takes a copy.
    void SetConnectionCompatibilityTable(const ConnectionCompatibilityTable& table) {
        m_connectionTable = table;
    }
    const BranchCompatibilityTable& GetBranchCompatibilityTable() const { return m_branchTable; }
    void SetBranchCompatibilityTable(const BranchCompatibilityTable& table) { m_branchTable = table; }

    // The rules in order.
    const std::vector<GenericPostPlacement>& GetGenericPostPlacement() const { return m_genericRules; }
    void ClearGenericPostPlacement() { m_genericRules.clear(); }
    // Appends a copy; the specification does not look for duplicates (its editors do).
    void AddGenericPostPlacement(const GenericPostPlacement& rule) { m_genericRules.push_back(rule); }

    // The description as typed, line breaks included.
    const UString& GetDescription() const { return m_description; }
    void SetDescription(const UString& description) { m_description = description; }

    // The attribute relationships in order; a relationship is named by its index in the list.
    const std::vector<AttributeRelationship>& GetAttributeRelationships() const { return m_relationships; }
    // Appends a copy (index: the count before it).
    void AddAttributeRelationship(const AttributeRelationship& relationship) {
        m_relationships.push_back(relationship);
    }
    // Replaces the relationship at the index by a copy. False, and nothing changes, for an index
    // outside the list.
    bool UpdateRelationship(int index, const AttributeRelationship& relationship);
    // Removes the relationship at the index; the list closes up, each later relationship moving
    // down one index. False, and nothing changes, for an index outside the list.
    bool RemoveRelationship(int index);
    void ClearAttributeRelationships() { m_relationships.clear(); }

    friend bool operator==(const Specification&, const Specification&) = default;

private:
    UString m_name;
    int m_discipline = 0;
    CharxMap m_rules;
    ConnectionCompatibilityTable m_connectionTable;
    BranchCompatibilityTable m_branchTable;
    std::vector<GenericPostPlacement> m_genericRules;
    UString m_description;
    std::vector<AttributeRelationship> m_relationships;
};

// Forms a name not in names from the prefix and the pattern in buffer ("Config0000": the
// digits after the prefix give the width and the first number tried) and writes it into
// buffer. Answers 0; non-zero when no such name fits in bufferSize, buffer unchanged.
int CreateUniqueName(const std::set<UString>& names, const UString& prefix, int bufferSize, char* buffer);

} // namespace Velt::Routing
