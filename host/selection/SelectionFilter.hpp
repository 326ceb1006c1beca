// Selection filters: which entity types, subtypes and type-subtype-detail triples a selection
// accepts. A new filter accepts everything until its types are first disabled.
#pragma once

#include "base/Types.hpp"

#include <set>
#include <utility>
#include <vector>

// The subtype of a triple that names every subtype of its type.
inline constexpr int SEL_ANY_SUBTYPE = -1;

struct SEL_filter_triple_s {
    int type;    // 0: any type
    int subtype; // compared as given; SEL_ANY_SUBTYPE: any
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
    // The object-model classes the filter names on or off (by the host's class numbers), and the
    // selection options mask its owner adds to.
    std::set<int> enabledOmClasses;
    std::set<int> disabledOmClasses;
    unsigned optionsMask = 0;
    // The scope the host's selection starts from for the filter's owner (SEL_set_default_scope);
    // 0 until set.
    int defaultScope = 0;
};

struct QVUI_selection_s;

extern "C" {
void SEL_disable_all_types(SEL_filter_s* filter);
// The scope the host's selection starts from (kept as given).
void SEL_set_default_scope(SEL_filter_s* filter, int scope);
void SEL_enable_all_types(SEL_filter_s* filter);
// The standard types a user picks in the model: points, curves (routing segments among them),
// components, solid bodies with their faces and edges, and the routing objects (control points,
// ports, corners, stock, elbows, fitting overstock). Parts, instances, reference sets, runs and
// the host's helper objects stay out.
void SEL_enable_all_std_types(SEL_filter_s* filter);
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
// The object-model classes of the count class numbers named on (or off); a class named again
// moves from one list to the other.
void SEL_enable_om_classes(SEL_filter_s* filter, int count, const int* classes);
void SEL_disable_om_classes(SEL_filter_s* filter, int count, const int* classes);
// Adds the bits to the filter's selection options mask.
void SEL_add_to_options_mask(SEL_filter_s* filter, unsigned mask);
// Switches an application option of the selection (by its number) on or off.
void SEL_set_application_option(QVUI_selection_s* selection, int option, bool on);
// Whether the filter accepts an entity of that type, subtype and detail.
bool SEL_test_type(const SEL_filter_s* filter, int type, int subtype, int detail);
// Whether the filter accepts the object; an object with no entity type passes only a filter
// that accepts everything.
bool SEL_test_type_full(const SEL_filter_s* filter, tag_t object);
}

namespace Velt::Display {
// The dynamic section picker: lets a selection pick in a dynamic section view, with measure
// picks (edges cut by the section) on or off.
class DynamicSectionPicker {
public:
    static void EnableMeasure(QVUI_selection_s* selection, bool on);
};
} // namespace Velt::Display
