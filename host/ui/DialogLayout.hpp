// The framework's layout of a dialog: which side of a block is attached to what.
#pragma once

#include <map>
#include <utility>

namespace Velt {
class UICOMP;
} // namespace Velt

class UIFW_dialog_layout {
public:
    enum Side { Left, Right, Top, Bottom };
    // Attaches the block's side to the target block; a null target is the dialog's own edge. A
    // later attachment of the same side replaces the earlier one.
    void attach(Velt::UICOMP* block, Side side, Velt::UICOMP* target);
    // Attaches the block's left side to the target, or leaves it unattached for none (null).
    void set_left_attachment(Velt::UICOMP* block, Velt::UICOMP* target);
    struct Attachment {
        bool attached = false;
        Velt::UICOMP* target = nullptr; // null: the dialog's edge
        friend bool operator==(const Attachment&, const Attachment&) = default;
    };
    // Not attached when the side was never attached.
    Attachment ask_attachment(const Velt::UICOMP* block, Side side) const;
    // The block is centred between what its sides are attached to.
    void center(Velt::UICOMP* block) { m_centered[block] = true; }
    bool ask_centered(const Velt::UICOMP* block) const {
        auto found = m_centered.find(block);
        return found != m_centered.end() && found->second;
    }

private:
    std::map<std::pair<const Velt::UICOMP*, Side>, Velt::UICOMP*> m_attachments;
    std::map<const Velt::UICOMP*, bool> m_centered;
};
