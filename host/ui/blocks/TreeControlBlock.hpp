// The tree control block: a tree list shown in a dialog, with the easy tree list a routing
// dialog puts on it.
#pragma once

#include "ui/EasyTreeList.hpp"
#include "ui/TreeList.hpp"
#include "ui/blocks/Widget.hpp"

#include <memory>

namespace Velt {

class UICOMP_tree_control : public UICOMP_widget {
public:
    UICOMP_tree_control(int i, void* data);
    ~UICOMP_tree_control() override;
    // The tree list the block shows; it lives as long as the block.
    TL_tree_list* ask_tree_list() const { return m_list.get(); }
    // The easy tree list made on the block's tree list (UI_ROUTE_init_easytl), null before.
    ROUTE_EASYTL_app* ask_easytl() const;
    // The height the control takes in the dialog, in the host's units (0: its own).
    void SetHeight(int height) { m_height = height; }
    int GetHeight() const { return m_height; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    std::unique_ptr<TL_tree_list> m_list;
    int m_height = 0;
};

} // namespace Velt
