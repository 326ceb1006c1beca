// The report of a routing specification in the listing window: its name and description, its
// attribute filters by library node, both compatibility tables with the post-placement settings,
// and its generic post-placement rules.
#pragma once

#include "library/Specification.hpp"

#include <vector>

namespace Velt::RoutingUI {

// The report's lines, in order (a blank line is an empty text).
std::vector<UString> SpecificationReportLines(const Routing::Specification& specification);
// Writes the report into the listing window: an emptied one, unless the host's list manager holds
// the window, whose lines the report then follows.
void DisplaySpecificationReport(const Routing::Specification& specification);
// The lines of one post-placement search: its library node and search attributes, or "None
// Specified." when either is missing.
void AppendPostPlacementCriteriaLines(std::vector<UString>& lines,
                                      const Routing::PostPlacementCriteria& criteria);

} // namespace Velt::RoutingUI
