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
    struct Attachment {
        bool attached = false;
        Velt::UICOMP* target = nullptr; // null: the dialog's edge
        friend bool operator==(const Attachment&, const Attachment&) = default;
    };
    // Not attached when the side was never attached.
    Attachment ask_attachment(const Velt::UICOMP* block, Side side) const;

private:
    std::map<std::pair<const Velt::UICOMP*, Side>, Velt::UICOMP*> m_attachments;
};
