// Duplicates in the routing model: route control points lying within a tolerance of each other,
// and segments joining the same two positions. Lists of tag lists and arrays are allocated by
// the host (SM_alloc) and freed by the caller: tag lists with ROUTE_free_array_of_tag_lists,
// arrays with SM_free.
#pragma once

#include "base/Types.hpp"

// One group of tags.
struct ROUTE_tag_list_s {
    int count = 0;
    tag_t* tags = nullptr;
};
using ROUTE_tag_list_p_t = ROUTE_tag_list_s*;

extern "C" {
// The groups of control points of the part (the null tag: the work part) that lie within the
// tolerance of each other. Answers 0 (no groups: a count of 0 and null), or 1 for a negative
// tolerance or a null output (outputs unchanged).
int ROUTE_ask_part_duplicate_rcps(tag_t part, double tolerance, int* groupCount, ROUTE_tag_list_p_t* groups);
// How many duplicate groups the given control points form; other tags are left out. Answers 0,
// or 1 for a negative tolerance or a null output.
int ROUTE__find_duplicate_rcps(int count, const tag_t* points, double tolerance, int* groupCount);
// Every segment of the part (the null tag: the work part), in tag order. Answers 0, or 1 for a
// null output.
int ROUTE_ask_part_segs(tag_t part, int* count, tag_t** segments);
// The groups of the given segments that join the same two positions within the tolerance, either
// way round. Answers as ROUTE_ask_part_duplicate_rcps.
int ROUTE_find_duplicate_segs(int count, const tag_t* segments, double tolerance, int* groupCount,
                              ROUTE_tag_list_p_t* groups);
// Frees the lists and their tags; null does nothing.
void ROUTE_free_array_of_tag_lists(int count, ROUTE_tag_list_p_t lists);

// An array of count empty tag lists, and a list's room for count tags (its count set to count, the
// tags null until the caller writes them). Each answers 0, or 1 for a null output or a negative
// count (output unchanged).
int ROUTE_alloc_array_of_tag_lists(int count, ROUTE_tag_list_p_t* lists);
int ROUTE_alloc_tag_list(int count, ROUTE_tag_list_p_t list);

// The duplicates among the count lists (control points and segments; other tags are left out)
// and the rest of the part (the null tag: the work part). duplicates gets one list per given list:
// its members that coincide, within the tolerance, with an object of the part of the same kind
// outside that list. controlPointSets and segmentSets get the duplicate groups of the part (as
// ROUTE_ask_part_duplicate_rcps and ROUTE_find_duplicate_segs group them) that hold a member of a
// list. Answers how many groups were found: with 0 every output is empty (null and 0), also when
// asked with a null output, a negative count or tolerance.
int ROUTE_find_part_duplicate_sets(tag_t part, int count, const ROUTE_tag_list_s* lists, double tolerance,
                                   ROUTE_tag_list_p_t* duplicates, int* controlPointSetCount,
                                   ROUTE_tag_list_p_t* controlPointSets, int* segmentSetCount,
                                   ROUTE_tag_list_p_t* segmentSets);
// Puts into the tag set (OM_create_tag_set) the duplicates to remove so that one object of each
// group of coinciding objects stays: the lists are walked in order, and a duplicate goes unless
// everything it coincides with goes already; a duplicate control point goes only once the
// segments at it all go. Answers 0; 1 for null arrays with a non-zero count; Geom::BadObjectCode
// for a tag that is no tag set.
int UI_ROUTE_resolve_duplicates(int count, const ROUTE_tag_list_s* lists, const ROUTE_tag_list_s* duplicates,
                                tag_t deleteSet);
}
