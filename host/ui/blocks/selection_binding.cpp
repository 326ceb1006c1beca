#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt {

void UICOMP_selection::init(void* initObject) {
    UICOMP_widget::init(initObject);
    if (auto* collector = dynamic_cast<Routing::RouteObjectCollectorBuilder*>(GetBuilder()))
        collector->BindSelection(this);
}

void UICOMP_selection::set_mask(int mask) {
    if (UIFW_git* git = ask_git())
        git->set_mask(mask);
}

} // namespace Velt
