// Selection filters: which entity types, subtypes and type-subtype-detail triples a selection
// accepts. A new filter accepts everything until its types are first disabled.
#pragma once

#include "base/Types.hpp"

#include <set>
#include <utility>
#include <vector>

struct SEL_filter_triple_s {
    int type;    // 0: any type
    int subtype; // compared as given
    int detail;  // 0: any detail
    friend bool operator==(const SEL_filter_triple_s&, const SEL_filter_triple_s&) = default;
};

struct SEL_filter_s {
    bool all = true;
    std::set<int> types;
    std::set<std::pair<int, int>> subtypes;
    std::vector<SEL_filter_triple_s> triples;
    // The routing kinds the filter admits (the SEL_ROUTE_ flags of a host selection); a routing
    // segment also passes a triple naming its segment detail (91 line, 92 arc).
    unsigned routeFlags = 0;
};

extern "C" {
void SEL_disable_all_types(SEL_filter_s* filter);
void SEL_enable_all_types(SEL_filter_s* filter);
// Whole entity types, any subtype.
void SEL_enable_rm_types(SEL_filter_s* filter, int count, const int* types);
// Whole entity types no longer accepted (their subtypes and triples stay as they are).
void SEL_disable_rm_types(SEL_filter_s* filter, int count, const int* types);
void SEL_enable_rm_subtypes(SEL_filter_s* filter, int type, int count, const int* subtypes);
// Every kind of curve (lines, arcs, conics, splines; routing segments among them) and, with edges,
// the edges of solid bodies too.
void SEL_enable_all_wires_and_edges(SEL_filter_s* filter, bool edges);
void SEL_enable_filter_triples(SEL_filter_s* filter, int count, const SEL_filter_triple_s* triples);
// Faces of every kind (any detail); the filter no longer accepts everything.
void SEL_enable_all_faces(SEL_filter_s* filter);
// Whether the filter accepts an entity of that type, subtype and detail.
bool SEL_test_type(const SEL_filter_s* filter, int type, int subtype, int detail);
// Whether the filter accepts the object; an object with no entity type passes only a filter
// that accepts everything.
bool SEL_test_type_full(const SEL_filter_s* filter, tag_t object);
}
