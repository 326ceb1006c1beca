/*
 * Puts the stock preference block into a minimal dialog and lets a test configure it, act on it
 * and count its events. RunStockOwner registers the scripted user under the class name, then
 * creates the command with the builder and a pointer to the set-up. The dialog keeps that pointer
 * and calls through it when its defaults are set, while update records the block's events. The
 * remaining functions supply ready set-ups, a library stock and the visible method texts.
 */
#include "StockOwnerDialog.hpp"

#include "library/ReuseLibrary.hpp"

namespace Velt::RoutingUI::Testing {

VOXA_SCHEMA("Velt::RoutingUI::Testing::StockOwnerDialog")
VOXA_REGISTER_CLASS(StockOwnerDialog, VOXA_ATTRIBUTES_StockOwnerDialog)
VOXA_REGISTER_CLASS(NestedStockOwnerDialog, VOXA_NO_ATTRIBUTES)

void StockOwnerDialog::implement_init(void* initObject) {
    SetBuilder(static_cast<JAX_BUILDER*>(initObject));
    create_tree(false);
}

// The pointer is stored, not the function, and the cast is unchecked: data must be null or point
// to a StockSetUp that outlives its use.
void StockOwnerDialog::SetInitializationData(void* data) { m_setUp = static_cast<StockSetUp*>(data); }

void StockOwnerDialog::set_default_configuration() {
    // Both a null pointer and an empty function are skipped; calling an empty std::function would
    // throw.
    if (m_setUp && *m_setUp)
        (*m_setUp)(*m_stock);
}

OM::UpdateResult StockOwnerDialog::update() {
    // Zero means no event, so lastStockEvent keeps the previous code.
    if (const int event = ask_event(m_stock)) {
        ++stockEvents;
        lastStockEvent = event;
    }
    return OM::UpdateResult(1);
}

int RunStockOwner(hostsim::Host& host, JAX_BUILDER* builder, StockSetUp setUp,
                  std::function<hostsim::Press(hostsim::Dialog&, PathStockPreference&)> user,
                  const char* className) {
    // The handler holds its own copy of user, whereas setUp is passed on by address and is valid
    // until this function returns.
    host.user().on(className, [user](hostsim::Dialog& dialog) {
        auto& block = dynamic_cast<PathStockPreference&>(dialog.child("m_stock").component());
        return user(dialog, block);
    });
    return host.framework().createCommand(className, builder, &setUp);
}

void CreateLinearPathSetUp(PathStockPreference& block) {
    block.HideAssignStockMethod(7);
    block.SetSpecifyItemMode(kStockItemMode);
}

void OverstockSetUp(PathStockPreference& block) {
    block.SetRequireStockSelection(true);
    for (int hidden : {2, 3, 4, 5, 7})
        block.HideAssignStockMethod(hidden);
    block.SetSpecifyItemMode(kOverstockItemMode);
}

void StockSetUpOf(PathStockPreference& block) {
    block.SetRequireStockSelection(true);
    for (int hidden : {2, 3, 4, 5, 7})
        block.HideAssignMethod(hidden);
    block.SetSpecifyItemMode(kStockItemMode);
}

LibraryStock MakeLibraryStock(hostsim::Host& host, const std::string& partName, const std::string& node) {
    Routing::CharxMap row;
    row.emplace("PART_NAME", Routing::RouteCharacteristicValue(UString(partName)));
    row.emplace("DIAMETER", Routing::RouteCharacteristicValue(50.8));
    row.emplace("PLibPartType", Routing::RouteCharacteristicValue(1));
    // An existing node is reused, so a second stock under the same name adds a row to it.
    Routing::ReuseNode* folder = host.library().root()->FindChild(UString(node));
    if (!folder)
        folder = host.library().root()->AddChild(UString(node), 1);
    folder->AddRow(row);
    const std::string file = partName + ".prt";
    host.partFiles().setFullPath(file, "/library/" + file);
    return {row, host.stock().data(row, ROUTE_cross_section::Circle(50.8), file)};
}

std::vector<std::string> AvailableMethods(const PathStockPreference& block) {
    const UICOMP_enum* methods = block.GetAssignStockMethod();
    std::vector<std::string> out;
    for (int i = 0; i < methods->ask_num_options(); ++i) {
        // Options stay in the list while unavailable, so they are filtered here.
        if (methods->is_option_available(i))
            out.emplace_back(nat110(methods->ask_option(i).c_str()));
    }
    return out;
}

} // namespace Velt::RoutingUI::Testing
