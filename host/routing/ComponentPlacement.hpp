// The host's interactive positioning of components: the assembly-constraints dialog
// ("UI_COMPOS_constraints", a host command run by UIFW_create_command with positioning setup
// data as its init object), the absolute placement of a new component, sliding a component along
// a curve, and the highlighting of a component. Each dialog takes what the user does from the
// answers a test scripts (hostsim::PlaceParts); an opening with no answer scripted is a script
// error, as an unexpected question is. Moves carry the component's ports along and are recorded
// for undo; a cancelled dialog (-3) changes nothing.
//
// These assembly functions live with the routing model because a component they make or move
// takes its routing ports with it.
#pragma once

#include "base/Types.hpp"

// What the assembly-constraints dialog positions, and how it may.
struct COMPOS_setup_data_s;
typedef COMPOS_setup_data_s* COMPOS_setup_data_p_t;

// The dialog's answer when the user accepted the position, and when the user cancelled.
inline constexpr int COMPOS_ACCEPTED = -2;
inline constexpr int COMPOS_CANCELLED = -3;

extern "C" {
// Setup data for the count part occurrences (a host allocation, freed by
// COMPOS_delete_setup_data); singleObject restricts the dialog to the first. Answers 0; 1 for a
// null output or array with a non-zero count; Geom::BadObjectCode for a tag that is no
// component (nothing made).
int COMPOS_create_setup_data(int count, const tag_t* partOccurrences, bool singleObject,
                             COMPOS_setup_data_p_t* data);
// Whether the dialog may move the components dynamically while the user drags (default true),
// and whether its OK is always available (default false). Nothing for null data.
void COMPOS_set_dynamic_allowed(COMPOS_setup_data_p_t data, bool allowed);
void COMPOS_set_always_allow_ok(COMPOS_setup_data_p_t data, bool always);
void COMPOS_delete_setup_data(COMPOS_setup_data_p_t data);

// Adds a component of the instance's part beside the instance's components, placed where the
// user puts it in the absolute-placement dialog, on the layer (0 work layer, -1 original, 1 to
// 256) with the reference set (empty: "Entire Part") and component name; fileName is the part's
// file as the dialog shows it. Answers the dialog's result: COMPOS_CANCELLED makes nothing,
// any other result makes the component, whose part occurrence goes to *occurrences (an SM_alloc
// array the caller frees) with *count 1. Raises Geom::BadObjectCode for a tag that is no
// instance; 1 for a null output.
int ASSY_add_component_with_parms(tag_t instance, int layer, const char* referenceSet, const char* fileName,
                                  const char* componentName, int* count, tag_t** occurrences);

// Slides the component along the segment: the user moves it until its port lies on the segment
// at the scripted parameter (a fraction of the segment's parameter range). Answers the result;
// the component moves unless it is COMPOS_CANCELLED. Raises Geom::BadObjectCode for a component,
// port of it or segment of another kind.
int UI_ROUTE_move_part_along_curve(tag_t partOccurrence, tag_t port, tag_t segment);

// Highlights (on) or takes off every part occurrence of the instance; allLevels (the host's)
// also takes the components below them. Nothing for a tag that is no instance. The
// assembly-constraints dialog takes the highlight off the components it was given when it ends.
void OCC_highlight_component(tag_t instance, bool allLevels, bool on);
}
