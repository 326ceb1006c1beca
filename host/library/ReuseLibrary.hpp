// The part library: its database with the current specification, its nodes and their rows.
#pragma once

#include "base/Types.hpp"
#include "library/Characteristics.hpp"

#include <memory>
#include <vector>

namespace Velt::Routing {

// A node of the part library: a named folder of the library tree whose rows are the
// characteristics of the parts it offers.
class ReuseNode {
public:
    ReuseNode(UString name, int partType, ReuseNode* parent) noexcept
        : m_name(std::move(name)), m_partType(partType), m_parent(parent) {}
    ReuseNode(const ReuseNode&) = delete;
    ReuseNode& operator=(const ReuseNode&) = delete;

    const UString& GetName() const { return m_name; }
    ReuseNode* GetParent() const { return m_parent; }
    std::vector<ReuseNode*> GetChildren() const;
    // The child of that name (without regard to case), or null.
    ReuseNode* FindChild(const UString& name) const;
    int GetNumRows() const { return static_cast<int>(m_rows.size()); }
    // Raises for an index outside the rows.
    const CharxMap& GetRowData(int row) const;
    // Appends to results every row of the node (with searchSubnodes, also of every node below it,
    // depth first, the node first) that holds each criterion: a characteristic of the criterion's
    // name (without regard to case) whose text is the criterion's text, whatever the two types (a
    // number by its text). Empty criteria take every row. Answers how many rows were appended.
    int SearchChildren(const CharxMap& criteria, CharxMapList& results, bool searchSubnodes) const;

    // The part name of a row of characteristics: the text of "PART_NAME", or empty.
    static UString GetPartName(const CharxMap& charx);
    // The first node at or below root (depth first, root first) holding a row that agrees
    // with the characteristics: they share at least one title and every shared title has the
    // same value. Null when none does or root is null.
    static ReuseNode* FindNodeContainingRow(ReuseNode* root, const CharxMap& charx);

    // Building the library (the host's loader; the test-control API).
    ReuseNode* AddChild(const UString& name, int partType);
    void AddRow(const CharxMap& row) { m_rows.push_back(row); }
    int PartType() const { return m_partType; }

private:
    UString m_name;
    int m_partType;
    ReuseNode* m_parent;
    std::vector<std::unique_ptr<ReuseNode>> m_children;
    std::vector<CharxMap> m_rows;
};

// The host's part-library database; one per session.
class ReuseLibraryDatabase {
public:
    static ReuseLibraryDatabase* Get();

    // The name of the current specification ("None" when none is chosen).
    UString GetSpecificationName() const;
    // The root of the whole library.
    ReuseNode* GetMasterRoot() const;
    // The library part type of a node (0 part, 1 stock, 5 overstock, 11 filler stock, ...);
    // a null node answers 0.
    int GetPLibPartType(const ReuseNode* node) const;
    // Makes the specification the run was routed with current; a run without one changes
    // nothing.
    void UseSpecificationFromRun(tag_t run);
    // Takes note that another specification was made current elsewhere.
    void UpdateSpecificationChanged();
};

// The full path of a part file name as the host's search finds it; empty when it finds none.
UString Routing_GetFullPath(const UString& partName);

} // namespace Velt::Routing
