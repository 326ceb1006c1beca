// "Manual Route": steers an automatic route through locations the designer chooses. The caller
// hands the dialog a ManualRouteData record (the mode, a reference object and the first
// locations); the dialog lists the locations as point blocks ending with the open "New Point"
// block, asks the host's Routing::ManualRouteBuilder to solve the route through them, highlights
// the current path with its length in the dynamic measurement display and cycles through the
// alternative paths the builder found. OK writes the listed locations back into the record and
// lets the framework commit the builder; the caller owns the record.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_ManualRouteData.hpp"
#include "ui/MeasurementDisplay.hpp"
#include "ui/blocks/Blocks.hpp"

struct QVUI_selection_s;

namespace Velt::RoutingUI {
struct HostTagArray;
} // namespace Velt::RoutingUI

namespace Velt::Routing {
class ManualRouteBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_ManualRoute(A, V)                                                                    \
    A(ChildBlock<UICOMP_group>, m_pathLocationGroup, PathLocationGroup, 0x80000000)                          \
    A(ChildBlock<UICOMP_list>, m_pointList, PointList, 0x80000001)                                           \
    A(ChildBlock<UICOMP_group>, m_alternatePathGroup, AlternatePathGroup, 0x80000002)                        \
    A(ChildBlock<UICOMP_button>, m_cyclePaths, CyclePaths, 0x80000003)                                       \
    A(ChildBlock<UICOMP_label>, m_currentPath, CurrentPath, 0x80000004)                                      \
    A(Reference<UICOMP_point>, m_lastCreatedPoint, LastCreatedPoint, 0x80000005)                             \
    A(Opaque<ManualRouteData>, m_manualRouteData, ManualRouteData, 0x80000006)                               \
    A(Opaque<DLOG__measurement_data_t>, m_measurementData, MeasurementData, 0x80000007)

VOXA_CLASS_ID(ManualRoute)
class ManualRoute : public UICOMP {
    VOXA_UI_CLASS(ManualRoute, UICOMP, "Velt::RoutingUI::ManualRoute", 0x80000008, KindUi,
                  VOXA_ATTRIBUTES_ManualRoute)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // Takes every highlight away, refreshes the title and, when the builder has a current path,
    // highlights its segments and shows their summed length in the dynamic measurement display.
    virtual void HighlightPath();
    // Whether the change a block reports with the selection record (null: none) is a drag.
    virtual bool IsDragEvent(const QVUI_selection_s* record);
    // "Path: <current> of <available> " on the current-path label (0 of 0 without paths).
    virtual void UpdatePathTitle();

    // The attached builder; null when there is none or it is of another type.
    Routing::ManualRouteBuilder* GetRouteBuilder() const;
    // A location's point block (without graphics-window items) on the object's tag, or the open
    // "New Point" block for no object. With names asked for, one SM_alloc'ed name (the caller
    // frees it and the array): "New Point" for the open block, else "Point <list size>".
    UICOMP_point* CreatePointListItem(OM::Object* object, int* nameCount, char*** names);
    // The list's callbacks (client data: the dialog). A new row is an open block; a row that goes
    // is solved without, the open row stays (the routing application's general code 1525001).
    static UICOMP* CreatePointListItemStatic(UICOMP_list* list, int* columnCount, char*** texts,
                                             void* client);
    static int DeletePointListItemStatic(UICOMP_list* list, UICOMP* item, int row, void* client);

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    // The current-path label shows the builder's paths as the dialog opens, not the placeholder
    // title of the default configuration.
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // OK only while the builder holds a route to lay.
    bool okay() override;
    // The listed locations into the record, the path display ended; then the framework's OK.
    int on_okay() override;
    // The path display ended; the record keeps what it was given.
    int on_cancel() override;

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_destroy();

    // The location the open block was given, added to the builder and listed before it.
    void TakeNewLocation();
    // A listed location changed: added again, or (a drag) the route solved anew.
    void TakeChangedLocation(UICOMP* item);
    void CycleToNextPath();
    // The point tags of the listed locations (the open row left out, empty ones skipped).
    std::vector<tag_t> ListedLocations() const;
    // The same without the item's own location (its first occurrence).
    std::vector<tag_t> LocationsWithout(const UICOMP* item) const;
    // Solves the route through the locations; the result becomes the builder's path objects.
    // False when the builder refused (the user is told).
    bool SolveThrough(const std::vector<tag_t>& locations);
    // Makes the row of a location (the open row for none) and inserts it, with its name, before
    // the row; a row the list does not take goes again.
    UICOMP_point* InsertRow(int row, tag_t location);
    // Inserts a location's row before the open row and keeps the open row as the last created.
    UICOMP_point* ListLocation(tag_t location);
    // The builder's available paths and current path (null: none); false when refused (told).
    bool AskAvailablePaths(HostTagArray& paths);
    bool AskCurrentPath(tag_t& path);
    // Whether the dialog's graphics interaction has a drag under way.
    bool InteractionUnderWay();
    // Every highlight taken away and the dynamic measurement display deleted.
    void EndPathDisplay();
    static void OnCyclePathsPressed(UICOMP_button* button, void* client);
};

} // namespace Velt::RoutingUI
