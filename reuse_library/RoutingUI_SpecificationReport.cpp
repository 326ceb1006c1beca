/*
 * A routing specification is turned into plain text lines and shown in the host's listing window.
 * SpecificationReportLines builds the whole text by letting one helper per section append to a
 * shared vector, so the order of the calls is the order of the report. DisplaySpecificationReport
 * then sends the finished lines to the window one by one. The specification is only read, and the
 * indentation is part of the texts themselves.
 */
#include "RoutingUI_SpecificationReport.hpp"

#include "ui/UIFW.hpp"

#include <algorithm>

namespace Velt::RoutingUI {

namespace {

using Table = Routing::ConnectionCompatibilityTable;

// A kind's text in a match's post-placement list; null for a value that is no kind.
const char* MatchKindText(int kind) {
    switch (kind) {
    case Table::Gasket:
        return "          Gasket";
    case Table::Bolt:
        return "          Bolt";
    case Table::Stud:
        return "          Stud";
    case Table::Nut:
        return "          Nut";
    case Table::Washer:
        return "          Washer";
    case Table::WeldRing:
        return "          Weld Ring";
    case Table::RingJoint:
        return "          Ring Joint";
    case Table::WeldGap:
        return "          Weld Gap";
    // AppendConnectionTableLines tests for this null and leaves the line out, so an unknown kind
    // in a table does not disturb the report.
    default:
        return nullptr;
    }
}

// A kind's text in the configuration and bill-of-materials sections.
const char* SectionKindText(int kind) {
    switch (kind) {
    case Table::Gasket:
        return "     Gaskets";
    case Table::Bolt:
        return "     Bolts";
    case Table::Stud:
        return "     Studs";
    case Table::Nut:
        return "     Nuts";
    case Table::Washer:
        return "     Washers";
    case Table::WeldRing:
        return "     Weld Rings";
    case Table::RingJoint:
        return "     Ring Joints";
    // Covers Table::WeldGap and every value without a case of its own. The result is never null,
    // so callers use it untested; a new kind added to the lists below needs its own case here, or
    // it would be printed as weld gaps.
    default:
        return "     Weld Gaps";
    }
}

// The kinds with search criteria, and the bill-of-materials kinds in the order of their texts.
constexpr int kConfiguredKinds[] = {Table::Gasket, Table::Bolt,     Table::Stud,     Table::Nut,
                                    Table::Washer, Table::WeldRing, Table::RingJoint};
// Weld gaps appear here but not in kConfiguredKinds, so they can be reported for the bill of
// materials without having a search criteria block.
constexpr int kBillOfMaterialsKinds[] = {Table::Bolt, Table::Gasket, Table::Nut,     Table::RingJoint,
                                         Table::Stud, Table::Washer, Table::WeldGap, Table::WeldRing};

// One row of either compatibility table: "A" and "B" give "     A -> B".
UString Match(const UString& a, const UString& b) {
    return UString::format("     %s -> %s", a.utf8_str(), b.utf8_str());
}

// Groups the relationships under their library nodes and numbers them from 1 within each group.
// Nodes stored as B, A, B give A with relationship 1, then B with relationships 1 and 2.
void AppendRelationshipLines(std::vector<UString>& lines, const Routing::Specification& specification) {
    // Sorting works on a copy, so the order kept in the specification stays as it is.
    std::vector<Routing::AttributeRelationship> sorted = specification.GetAttributeRelationships();
    // The sort brings entries of one node together, which the grouping below needs as it compares
    // only with the previous group. Being stable, it keeps the specification's order within a
    // node, and the numbers follow that order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.GetLibraryNodeId().str() < b.GetLibraryNodeId().str();
    });
    int number = 1;
    UString group;
    for (const Routing::AttributeRelationship& relationship : sorted) {
        const UString& node = relationship.GetLibraryNodeId();
        // An empty group means that no heading has been written yet, so the first relationship
        // takes the other branch. An entry with an empty node identifier also gets a heading of
        // its own each time.
        if (!group.empty() && group.CompareNoCase(node) == 0) {
            lines.push_back(UString::format("     RelationShip %d", number));
            ++number;
        } else {
            lines.push_back(UString("Filter For Library Node: ") + node);
            lines.push_back(UString::format("     RelationShip %d", 1));
            // The heading's branch has already printed 1, so number holds the next one to print.
            number = 2;
            group = node;
        }
        const auto& filters = relationship.GetFilterData();
        // The position is needed as well as the entry, since GetFilterDataAsCommaString finds the
        // filter's values by index.
        for (int index = 0; index < static_cast<int>(filters.size()); ++index) {
            lines.push_back(UString::format("          %s = %s", filters[index].first.utf8_str(),
                                            relationship.GetFilterDataAsCommaString(index).utf8_str()));
        }
    }
}

void AppendConnectionTableLines(std::vector<UString>& lines, const Table& table) {
    lines.emplace_back();
    lines.emplace_back("Connection Compatibility Table (CONNECTION_TYPE)");
    lines.emplace_back("------------------------------------------------");
    lines.emplace_back("Valid Matches:");
    for (const auto& [a, b] : table.GetTableDefinition()) {
        lines.push_back(Match(a, b));
        // A set holds each kind once in ascending order, so the kinds are listed by their numeric
        // value and not by their text.
        const std::set<int> kinds = table.GetPostPlacementOptions(a, b);
        if (kinds.empty())
            continue;
        lines.emplace_back("     Post Placement:");
        for (int kind : kinds) {
            if (const char* text = MatchKindText(kind))
                lines.emplace_back(text);
        }
    }
    lines.emplace_back();
    lines.emplace_back("Post Placement Configuration:");
    for (int kind : kConfiguredKinds) {
        lines.emplace_back(SectionKindText(kind));
        // Each kind keeps its heading even without criteria; the helper then writes "None
        // Specified." below it.
        AppendPostPlacementCriteriaLines(lines, table.GetPPSearchCriteria(kind));
    }
    lines.emplace_back();
    lines.emplace_back("Bill Of Materials Reporting Enabled For:");
    for (int kind : kBillOfMaterialsKinds) {
        // A kind that is switched off gets no line, so with all of them off the heading stands
        // alone.
        if (table.GetReportInBOM(kind))
            lines.emplace_back(SectionKindText(kind));
    }
    lines.emplace_back();
    lines.emplace_back(table.GetModelGaskets() ? "Gaskets will be modeled." : "Gaskets will not be modeled");
    lines.emplace_back(table.GetModelWeldGap() ? "Weld Gaps will be modeled"
                                               : "Weld Gapes will not be modeled.");
    // %f prints six decimals, so a length of 2.5 reads 2.500000.
    lines.push_back(UString::format("Additional Bolt Length: %f", table.GetAdditionalBoltLength()));
    lines.push_back(UString::format("Additional Stuf Length: %f", table.GetAdditionalStudLength()));
    lines.push_back(UString::format("Weld Gap Value:         %f", table.GetWeldGapValue()));
}

void AppendGenericPostPlacementLines(std::vector<UString>& lines,
                                     const Routing::Specification& specification) {
    // Without rules the whole section is left out, its heading included.
    const auto& rules = specification.GetGenericPostPlacement();
    if (rules.empty())
        return;
    lines.emplace_back();
    lines.emplace_back("Generic Post Placement");
    lines.emplace_back("----------------------");
    for (const Routing::GenericPostPlacement& rule : rules) {
        const Routing::PostPlacementCriteria& criteria = rule.GetPostPlacementCriteria();
        // A rule lacking its placed node, its post-placement node or its search attributes is
        // skipped. The heading is already written by then, so it remains even when every rule is
        // skipped.
        if (criteria.GetAttributeTitles().empty() || rule.GetSourceNode().empty() ||
            criteria.GetLibraryNodeId().empty())
            continue;
        lines.push_back(UString::format("Placed Node:         %s", rule.GetSourceNode().utf8_str()));
        lines.push_back(UString::format("Post Placement Node: %s", criteria.GetLibraryNodeId().utf8_str()));
        lines.emplace_back("Search Attributes:");
        for (const UString& title : criteria.GetAttributeTitles())
            lines.push_back(UString::format("     %s", title.utf8_str()));
        lines.emplace_back();
    }
}

} // namespace

void AppendPostPlacementCriteriaLines(std::vector<UString>& lines,
                                      const Routing::PostPlacementCriteria& criteria) {
    // Either part missing makes the search unusable for the report, so a library node without
    // attributes is not shown at all.
    if (criteria.GetAttributeTitles().empty() || criteria.GetLibraryNodeId().empty()) {
        lines.emplace_back("          None Specified.");
        return;
    }
    lines.push_back(UString::format("          Library Node: %s", criteria.GetLibraryNodeId().utf8_str()));
    lines.emplace_back("          Search Attributes:");
    for (const UString& title : criteria.GetAttributeTitles())
        lines.push_back(UString::format("               %s", title.utf8_str()));
}

// The helpers for the connection table and the generic rules add their own leading blank line,
// while the blank lines before the relationships and the branch table are added here.
std::vector<UString> SpecificationReportLines(const Routing::Specification& specification) {
    std::vector<UString> lines;
    lines.push_back(UString("Specification Name: ") + specification.GetName());
    lines.push_back(UString("Specification Description: ") + specification.GetDescription());
    lines.emplace_back();
    AppendRelationshipLines(lines, specification);
    AppendConnectionTableLines(lines, specification.GetConnectionCompatibilityTable());
    lines.emplace_back();
    lines.emplace_back("Branch Compatibility Table (NPS/NPS_BRANCH)");
    lines.emplace_back("-------------------------------------------");
    lines.emplace_back("Valid Matches");
    for (const auto& [run, branch] : specification.GetBranchCompatibilityTable().GetTableDefinition())
        lines.push_back(Match(run, branch));
    AppendGenericPostPlacementLines(lines, specification);
    return lines;
}

void DisplaySpecificationReport(const Routing::Specification& specification) {
    // The text is complete before the window is touched.
    const std::vector<UString> lines = SpecificationReportLines(specification);
    // A managed window is neither opened nor emptied here, so lines already in it are kept.
    // Otherwise the listing is initialised before it is opened, and emptied so that an earlier
    // report does not precede this one.
    if (!LISTUI_is_managed()) {
        listUIinit();
        listUIopen(nullptr, nullptr, nullptr);
        listUIcleanText();
    }
    for (const UString& line : lines)
        listUIaddLine(line.utf8_str());
}

} // namespace Velt::RoutingUI
