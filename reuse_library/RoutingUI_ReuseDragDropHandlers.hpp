// Drops from the part-library navigator into the graphics window, and the placement of library
// items that the interface object asks for without a drag. A part drop starts Place Part with the
// request filled; a stock-like node dropped on a segment lays its stock there and opens the stock's
// edit dialog, keeping the new stock only when the user confirms it; a product-template part file
// goes to the host's template engine. One drop runs at a time: its state lives here, between the
// handler that starts a global dialog and the end of that dialog.
#pragma once

#include "RoutingUI_Utilities.hpp"

#include "library/ReuseDragDrop.hpp"
#include "nav/DragDrop.hpp"

namespace Velt::RoutingUI {

// --- The drop handlers of the drag type "ReuseNavigatorRoutingDrag" ------------------------------

// Which objects the graphics window offers the drop on: none while a global dialog is open (0);
// a part anywhere on curves, edges and routing objects but the "Measurement Holder" on nothing;
// stock-like items on lines, splines and corners. 1 otherwise.
DDM_droptype_t ReuseDropSelectFilter(const char* dragType, SEL_filter_s* filter, void* data);
// 1 where the drop may land: a part anywhere; a stock-like item only on a segment of the work
// part that is no occurrence.
DDM_droptype_t ReuseDropAcceptTest(const char* dragType, const DDM_selected_object_s* selected, void* data);
// Between the accept test and the drop: nothing to do.
void ReuseDropOperation(const char* dragType, void* data);
// Takes the drop: 1 when it starts placement or the template drop, 0 otherwise.
DDM_droptype_t ReuseDropHandler(const char* dragType, const DDM_selected_object_s* selected, void* data);

// --- Placement without a drag ---------------------------------------------------------------------

// Places the library item of the part file as if it had been dropped on the object at the point
// (which is read): a part (type 0) through Place Part, stock (1), overstock (5) or filler stock
// (11) laid on the drop object, a segment, under the undo mark "Reuse Stock Dropped", with its
// edit dialog. Another type, or one whose library root the library does not name, does nothing.
// Answers 0 in every case, as the host reads it.
int PlaceLibraryItemByName(int partType, UString partFileName, tag_t dropObject,
                           const Math::Point3* dropPoint);

// Places the product-template item of the template part, an instance of which was dropped as the
// request says: a part (type 0) through Place Part; stock (1) or filler stock (11) from the
// part's template stock data on the segment the request was dropped on. Answers -2, or raises.
// The work part becomes the instance's parent part while the item is placed and is the one before
// again afterwards, but for a confirmed template stock edit, which leaves the parent part the work
// part. For type 0 the request (made with new by the caller) is taken over and freed on every
// way, a raise included; for the other types it stays the caller's.
int PlaceWTXItem(int partType, tag_t templatePart, tag_t templateInstance, Routing::ReuseDragDrop* request);

// --- The steps a drop runs ---------------------------------------------------------------------------

// Hands the product-template part file to the template engine for the request's drop.
void DropTemplateFile(const UString& fullPath, Routing::ReuseDragDrop* request);
// Lays the stock-like item of the request on the segment it was dropped on; always false.
bool DropStockOnSegment(Routing::ReuseDragDrop* request);
// Each lays the item of the first list on the segment and opens its edit dialog; the lists are
// deleted whatever happens. All answer 0.
int CreateStockOnSegment(HeldCharacteristicList& first, HeldCharacteristicList& second, tag_t segment);
int CreateOverstockOnSegment(HeldCharacteristicList& list, tag_t segment);
int CreateSpaceReservationOnSegment(HeldCharacteristicList& first, HeldCharacteristicList& second,
                                    tag_t segment);
int CreateFillerStockOnSegment(HeldCharacteristicList& first, HeldCharacteristicList& second, tag_t segment);

// The start callbacks of the global dialogs a drop runs, and their end callback, which forgets
// the drop (a request made here is freed).
int LaunchPlacePartForDrop();
int LaunchPlacePartForWTX();
int EditDroppedStock();
int EditDroppedOverstock();
int EditDroppedSpaceReservation();
int EditDroppedFillerStock();
int EditDroppedWTXStock();
int EditDroppedWTXFillerStock();
int EndDropCommand(int startAnswer);

} // namespace Velt::RoutingUI
