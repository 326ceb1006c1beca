#include "RoutingUI_FormboardModifyPathPoint.hpp"

namespace Velt::RoutingUI {

namespace {
// The selection scope of the screen pick: the whole assembly.
constexpr int kScope = 3;
} // namespace

QVUI_selection_s* FormboardModifyPathPoint::GetSelectionRecord() {
    UIFW_git* git = GetActiveGit();
    return git ? git->ask_selection() : nullptr;
}

void FormboardModifyPathPoint::implement_init(void*) {
    create_tree(false);
    set_scope(kScope);
}

} // namespace Velt::RoutingUI
