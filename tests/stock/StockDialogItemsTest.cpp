// The top-level items every stock dialog and block hands the framework's layout: each one of the
// routing dialogs' component type, in the order the dialog lays them out.
#include "fixtures/DialogItems.hpp"

#include "control/hostsim.hpp"
#include "ui/UICOMP.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;

namespace {

// A row pairs the name a dialog or block is created under with the child blocks expected from it.
// Both are plain strings resolved while the test runs, so a misspelt child name shows up there and
// not when compiling.
struct Case {
    const char* className;
    // The child-block attributes whose blocks the class answers, in order; "" stands for the
    // block itself.
    std::vector<const char*> items;
};

const Case kCases[] = {
    {"Velt::RoutingUI::StockUI",
     {"m_routingSelectionGroup", "m_stockSettings", "m_stockStyleGroup", "m_orientationGroup"}},
    {"Velt::RoutingUI::StockStyleUI", {"m_groupStock", "m_groupStyle"}},
    {"Velt::RoutingUI::StockColor", {"m_selectionGroup", "m_colorGroup"}},
    {"Velt::RoutingUI::StockTransition", {"m_selectionGroup", "m_profilesGroup", "m_stockSettingsGroup"}},
    {"Velt::RoutingUI::StockBrowserUI", {"m_groupAll"}},
    {"Velt::RoutingUI::OverstockUI",
     {"m_segmentCollector", "m_stockSettings", "m_applicationMethodGroup", "m_wrappingSettingsGroup",
      "m_orientationGroup", "m_coverableStocksGroup"}},
    {"Velt::RoutingUI::RoutingPointHandle", {""}},
    {"Velt::RoutingUI::FillerStockUI", {"m_routeSelection", "m_stockSettings", "m_settingsGroup"}},
    {"Velt::RoutingUI::FittingOverstock",
     {"m_selectPartGroup", "m_selectFacesGroup", "m_overstockSettings", "m_trimOptionsGroup"}},
    {"Velt::RoutingUI::OverstockFaces", {"m_selectFaceGroup"}},
    {"Velt::RoutingUI::SpaceReservationUI", {"m_routingSelectionGroup", "m_stockSettings"}},
    {"Velt::RoutingUI::SplitDuct", {"m_divisionsGroup", "m_settingsGroup"}},
    {"Velt::RoutingUI::Divisions", {"m_selectedPort", "m_flowGroup", "m_splitDirection"}},
    {"Velt::RoutingUI::DuctSizeCalculator",
     {"m_segmentSelectionGroup", "m_flowAttributesGroup", "m_ductParametersGroup", "m_outputGroup"}},
};

// Compares block pointers, not names: the vectors are equal when the same component objects come
// in the same order and none is extra.
TEST(StockDialogItems, EachStockDialogAndBlockHandsItsTopLevelBlocksAsRoutingItems) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.className);
        hostsim::Host host;
        bool opened = false;
        // The script has to be queued before createCommand, which runs it while the dialog is
        // open. The expectations live inside it, so opened is needed to fail a row whose dialog
        // never came up.
        host.user().next(c.className, [&](hostsim::Dialog& dialog) {
            opened = true;
            std::vector<UICOMP*> expected;
            // A non-empty name is looked up as a child; for "" the first character is the
            // terminating zero, so RoutingPointHandle expects its own component as the single
            // item.
            for (const char* item : c.items)
                expected.push_back(*item ? &dialog.child(item).component() : &dialog.component());
            EXPECT_EQ(fixtures::RoutingItemBlocks(dialog), expected);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(c.className);
        EXPECT_TRUE(opened);
    }
}

} // namespace
