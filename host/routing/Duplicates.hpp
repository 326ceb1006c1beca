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
}
