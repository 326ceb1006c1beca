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
    void SetWidth(int width) { m_width = width; }
    int GetWidth() const { return m_width; }
    // The bounds the user may resize the control within (0: none).
    void SetMinimumWidth(int width) { m_minimumWidth = width; }
    int GetMinimumWidth() const { return m_minimumWidth; }
    void SetMinimumHeight(int height) { m_minimumHeight = height; }
    int GetMinimumHeight() const { return m_minimumHeight; }
    void SetMaximumHeight(int height) { m_maximumHeight = height; }
    int GetMaximumHeight() const { return m_maximumHeight; }

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    std::unique_ptr<TL_tree_list> m_list;
    int m_height = 0;
    int m_width = 0;
    int m_minimumWidth = 0;
    int m_minimumHeight = 0;
    int m_maximumHeight = 0;
};

} // namespace Velt
