// The part library: its database with the current specification, its nodes and their rows.
#pragma once

#include "base/Types.hpp"
#include "library/Characteristics.hpp"

#include <memory>
#include <set>
#include <vector>

namespace Velt::Routing {

// Characteristic values in a set: by type, then by value (texts bytewise).
struct CharxValueOrder {
    bool operator()(const RouteCharacteristicValue& a, const RouteCharacteristicValue& b) const;
};
// What a part library holds under a node: each characteristic name with the values found for it.
using ReuseSearchValues = std::set<RouteCharacteristicValue, CharxValueOrder>;
using ReuseSearchDatabase = std::map<UString, ReuseSearchValues, UString::CollatingComparatorNoCase>;

// A node of the part library: a named folder of the library tree whose rows are the
// characteristics of the parts it offers.
class ReuseNode {
public:
    // The identifier is given, or else the names of the node's ancestors below the master root
    // and its own, joined by "/" ("Piping/Fittings/Elbows"; the master root's is its name), each
    // name with its "/" and "\" written "\/" and "\\", so that "A" below which "B/C" lies
    // ("A/B\/C") is not "A/B" below which "C" lies ("A\/B/C"). Only AddChild makes a node a
    // member of its parent's library and its identifier unique there.
    ReuseNode(UString name, int partType, ReuseNode* parent, UString identifier = UString()) noexcept;
    ReuseNode(const ReuseNode&) = delete;
    ReuseNode& operator=(const ReuseNode&) = delete;

    const UString& GetName() const { return m_name; }
    // The node's identifier, unique in the library (without regard to letter case) where names are
    // not: two nodes may share a name, never an identifier (see AddChild).
    const UString& GetIdentifier() const { return m_identifier; }
    ReuseNode* GetParent() const { return m_parent; }
    std::vector<ReuseNode*> GetChildren() const;
    // The child of that name (without regard to case), or null.
    ReuseNode* FindChild(const UString& name) const;
    // The node itself or the first node below it (depth first, children in order) of that name,
    // without regard to case; null when none is.
    ReuseNode* FindChildName(const UString& name) const;
    // The node itself or the first node below it whose identifier is the text, without regard
    // to case (identifiers are unique in a library); null when none has it.
    ReuseNode* FindIdentifier(const UString& identifier) const;
    // Adds to the map every characteristic name of the rows of this node and of every node below
    // it, with the values found for it (a characteristic without a value adds its name alone);
    // what the map held stays (values add to a name's set).
    void GetSearchDatabase(ReuseSearchDatabase& map) const;
    int GetNumRows() const { return static_cast<int>(m_rows.size()); }
    // Raises for an index outside the rows.
    const CharxMap& GetRowData(int row) const;
    // Appends to results every row of the node (with searchSubnodes, also of every node below it,
    // depth first, the node first) that holds each criterion: a characteristic of the criterion's
    // name (without regard to case) whose text is the criterion's text, whatever the two types (a
    // number by its text). Empty criteria take every row. Answers how many rows were appended.
    int SearchChildren(const CharxMap& criteria, CharxMapList& results, bool searchSubnodes) const;

    // The node's bitmap (image) name; empty when it has none.
    const UString& GetBitmap() const { return m_bitmap; }
    void SetBitmap(const UString& bitmap) { m_bitmap = bitmap; }
    // The part-file filter of the node's file selection ("*.prt"); empty when it offers none.
    const UString& GetFileSelectFilter() const { return m_fileSelectFilter; }
    void SetFileSelectFilter(const UString& filter) { m_fileSelectFilter = filter; }

    // The part name of a row of characteristics: the text of "PART_NAME", or empty.
    static UString GetPartName(const CharxMap& charx);
    // The part number of a row: the text of "PART_NUMBER", else its part name.
    static UString GetPartNumber(const CharxMap& charx);
    // The first node at or below root (depth first, root first) holding a row that agrees
    // with the characteristics: they share at least one title and every shared title has the
    // same value. Null when none does or root is null.
    static ReuseNode* FindNodeContainingRow(ReuseNode* root, const CharxMap& charx);

    // Building the library (the host's loader; the test-control API).
    // An empty identifier gives the node its path identifier (see the constructor); when another
    // node of the library has that one in any letter case (a sibling of the same name), the
    // first of "#2", "#3", ... appended that none has ("Piping/Gaskets#2"). A given identifier
    // that another node of the library has in any letter case is refused: a host error is
    // raised and the library stays as it was.
    ReuseNode* AddChild(const UString& name, int partType, const UString& identifier = UString());
    void AddRow(const CharxMap& row) { m_rows.push_back(row); }
    int PartType() const { return m_partType; }
    // The characteristic environment of the node's items (Routing_GetCharxEnv); a part's unless set.
    void SetCharxEnv(ROUTE_charx_env_type_e environment) { m_charxEnv = environment; }
    ROUTE_charx_env_type_e CharxEnv() const { return m_charxEnv; }

private:
    // Whether this node or one below it has the identifier, without regard to case.
    bool HoldsIdentifier(const UString& identifier) const;

    UString m_name;
    UString m_identifier;
    int m_partType;
    ReuseNode* m_parent;
    std::vector<std::unique_ptr<ReuseNode>> m_children;
    std::vector<CharxMap> m_rows;
    ROUTE_charx_env_type_e m_charxEnv = ROUTE_CHARX_ENV_PART;
    UString m_bitmap;
    UString m_fileSelectFilter;
};

// The host's part-library database; one per session.
class ReuseLibraryDatabase {
public:
    static ReuseLibraryDatabase* Get();

    // The name of the current specification ("None" when none is chosen).
    UString GetSpecificationName() const;
    // The root of the whole library.
    ReuseNode* GetMasterRoot() const;
    // The root of the library's parts (the master root unless the library says otherwise).
    ReuseNode* GetPartRoot() const;
    // The roots of the library's stock, overstock, space reservations and filler stock: the nodes
    // the library names for them, null when it names none.
    ReuseNode* GetStockRoot() const;
    ReuseNode* GetOverstockRoot() const;
    ReuseNode* GetSpaceResRoot() const;
    ReuseNode* GetFillerRoot() const;
    // The identifier of the root a routing part type stands for: 0 the part root, 1 the stock
    // root, 5 the overstock root, 11 the filler root; empty for every other type and for a root
    // the library does not name.
    UString GetLibraryRootIdentifier(int partType) const;
    // The start nodes of the library's disciplines, in order; none until the library names them.
    std::vector<ReuseNode*> GetDisciplineStartNodes() const;
    // The library part type of a node (0 part, 1 stock, 5 overstock, 11 filler stock, ...);
    // a null node answers 0.
    int GetPLibPartType(const ReuseNode* node) const;
    // Makes the specification the run was routed with current; a run without one changes
    // nothing.
    void UseSpecificationFromRun(tag_t run);
    // Takes note that another specification was made current elsewhere.
    void UpdateSpecificationChanged();
    // Whether the library's node hierarchy was read without fault.
    bool HasValidHierarchy() const;
    // Reads the library again (with force, also when nothing changed on disk); the nodes handed
    // out before stay valid in the stand-in.
    void ReloadDatabase(bool force);
    // Reads the specifications file again (with force, also when nothing changed).
    void LoadSpecifications(bool force);
    // Makes the named specification current again ("None" for the empty name).
    void ResetSpecification(const UString& name);

    // The specifications the database knows, in its order: "None" first when the application
    // view offers it, then the legacy specifications of the application view file, then those of
    // the specifications file. active is set to the current specification's name (empty when
    // the database has none).
    std::vector<UString> GetSpecificationNames(UString& active) const;
    // Whether the name (without regard to case) is a legacy specification: one the application
    // view file defines, which the specifications file cannot change.
    bool IsLegacySpecification(const UString& name) const;
    // Whether a new specification cannot take the name: "None" or the name of a specification
    // the database knows, without regard to case.
    bool IsSpecNameUsed(const UString& name) const;
    // Makes the named specification current ("None": no specification applies), under the name
    // as the database knows it. ROUTE_ERR_SPEC_UNKNOWN, and nothing changes, for a name it does
    // not know; 0 when made current.
    int SetCurrentSpecification(const UString& name);
};

// The characteristic environment of the items below the node, which decides the characteristics
// they carry; raises for a null node.
ROUTE_charx_env_type_e Routing_GetCharxEnv(const ReuseNode* node);

// The full path of a part file name as the host's search finds it; empty when it finds none.
UString Routing_GetFullPath(const UString& partName);

} // namespace Velt::Routing
