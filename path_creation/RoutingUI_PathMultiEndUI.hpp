// "End" of Heal Path: where the healing path ends. With "Allow Multiple Ends" it takes several
// ports, and components, which it replaces by their free ports; with "Override Individual
// Extensions" the one Extension value applies to every end.
#pragma once

#include "RoutingUI_PathEndUI.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_PathMultiEndUI(A, V)                                                                 \
    A(ChildBlock<UICOMP_toggle>, m_allowMultipleEnds, AllowMultipleEnds, VOXA_TAG(0x8000000C, 0x8000000A))   \
    A(ChildBlock<UICOMP_toggle>, m_overrideIndividualExtension, OverrideIndividualExtensions,                \
      VOXA_TAG(0x8000000D, 0x8000000B))

VOXA_CLASS_ID(PathMultiEndUI)
class PathMultiEndUI : public PathEndUI {
    VOXA_UI_CLASS(PathMultiEndUI, PathEndUI, "Velt::RoutingUI::PathMultiEndUI",
                  VOXA_TAG(0x80000017, 0x80000015), KindUi, VOXA_ATTRIBUTES_PathMultiEndUI)
public:
    // While multiple ends are allowed only ports and components can be picked.
    void EnableSelection(SEL_filter_s* filter) override;
    // With two or more ends: the picked ports' common length (0, field unchanged, when they
    // differ by more than the length tolerance), which replaces a typed value.
    double ComputeDisplayedExtension() override;
#ifdef VOXA_REDUCED_BUILD
    // With multiple ends allowed a component is taken and a stock port refused outright.
    bool AcceptsPick(tag_t candidate) override;
#else
    // With two or more ends: the shortest length of the picked ports.
    void UpdateMinimumExtension() override;
#endif
    // Warns once when an end lies in an individually positioned component; the Extension handle
    // sits at the one end, and is hidden for several.
    void UpdateExtensionHandle(int count, const tag_t* objects);

    OM::UpdateResult update() override;
    void dialog_post_constructor() override;

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* client, tag_t candidate, bool* accept);
    // The picked ports, each once, in ascending tag order.
    std::vector<tag_t> PickedPorts();
    // Removes a deselected component's ports from the selection.
    void DropPortsOf(tag_t component);
    // Replaces each picked component by its usable ports; false when none was picked.
    bool ExpandComponents();
};

#ifdef VOXA_REDUCED_BUILD
struct PathMultiEndUIFactory {
    // An end block with its toggles, Extension field and selection built.
    static PathMultiEndUI* Create();
};
#endif

} // namespace Velt::RoutingUI
