// A small owner of the stock preference block, as the path-creation and stock dialogs hold it:
// the block is its one child, built on the dialog's init object (a builder, or none), and the
// owner's set-up runs in the dialog's set_default_configuration, after the block's own.
#pragma once

#include "RoutingUI_PathStockPreference.hpp"
#include "control/hostsim.hpp"

#include <functional>
#include <string>

namespace Velt::RoutingUI::Testing {

using StockSetUp = std::function<void(PathStockPreference&)>;

#define VOXA_ATTRIBUTES_StockOwnerDialog(A, V) A(ChildBlock<PathStockPreference>, m_stock, Stock, 0x80000000)

VOXA_CLASS_ID(StockOwnerDialog)
class StockOwnerDialog : public UICOMP {
    VOXA_UI_CLASS(StockOwnerDialog, UICOMP, "Velt::RoutingUI::Testing::StockOwnerDialog", 0x80000001, KindUi,
                  VOXA_ATTRIBUTES_StockOwnerDialog)
public:
    // A StockSetUp to run in the set-up, or null.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // Counts the block's change events, as an owner's update would see them.
    OM::UpdateResult update() override;
    int stockEvents = 0;
    int lastStockEvent = 0;

private:
    void implement_init(void* initObject);
    StockSetUp* m_setUp = nullptr;
};

// The same owner under another name, for a dialog opened while the first one is up (each class
// name has its own scripted user).
VOXA_CLASS_ID(NestedStockOwnerDialog)
class NestedStockOwnerDialog : public StockOwnerDialog {
    VOXA_UI_CLASS(NestedStockOwnerDialog, StockOwnerDialog,
                  "Velt::RoutingUI::Testing::NestedStockOwnerDialog", 0x80000002, KindUi, VOXA_NO_ATTRIBUTES)
};

// Runs the dialog with the builder (or none) as init object, the owner's set-up and the user.
int RunStockOwner(hostsim::Host& host, JAX_BUILDER* builder, StockSetUp setUp,
                  std::function<hostsim::Press(hostsim::Dialog& dialog, PathStockPreference& block)> user,
                  const char* className = StockOwnerDialog::kFullName);

// The owners' set-ups.
void CreateLinearPathSetUp(PathStockPreference& block);
void OverstockSetUp(PathStockPreference& block);
void StockSetUpOf(PathStockPreference& block);

// A library stock: the node "Steel Pipe" (part type 1) with the row PART_NAME "PIPE_2IN",
// DIAMETER 50.8 and PLibPartType 1, and stock data agreeing with it in the part file
// "pipe_2in.prt", which the part files find.
struct LibraryStock {
    Routing::CharxMap row;
    tag_t data;
};
LibraryStock MakeLibraryStock(hostsim::Host& host, const std::string& partName = "PIPE_2IN",
                              const std::string& node = "Steel Pipe");

// The texts of the method choice a user can choose now, as shown.
std::vector<std::string> AvailableMethods(const PathStockPreference& block);

} // namespace Velt::RoutingUI::Testing
