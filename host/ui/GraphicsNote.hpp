// Notes in the graphics window: a small panel of items that a dialog places at a model position
// and shows or hides while it is up (a length read out beside the curve it measures). The
// framework ends a note with the dialog it was made for.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"
#include "geom/Math.hpp"

#include <vector>

namespace Velt {
class UICOMP;
}

// Item types of a note.
inline constexpr int UIFW_GWIF_ITEM_TEXT = 5;

// One item as a dialog describes it to the factory: a type and, for a text item, its first text
// (null: empty).
struct UIFW_gwif_item_s {
    int type = UIFW_GWIF_ITEM_TEXT;
    const char* text = nullptr;
};

class UIFW_gwif_dialog {
public:
    UIFW_gwif_dialog(Velt::UICOMP* owner, const UIFW_gwif_item_s* items, int count);
    UIFW_gwif_dialog(const UIFW_gwif_dialog&) = delete;
    UIFW_gwif_dialog& operator=(const UIFW_gwif_dialog&) = delete;

    // The dialog the note was made for (null: none; nothing then ends it).
    Velt::UICOMP* ask_owner() const { return m_owner; }
    int ask_num_items() const { return static_cast<int>(m_items.size()); }
    // The item's type; 0 outside the items.
    int ask_item_type(int item) const;
    // The text of a text item; raises the host's error for any other item.
    void set_text(int item, const Velt::UString& text);
    Velt::UString ask_text(int item) const;
    // Where the note stands, in model coordinates.
    void set_position(const Velt::Math::Point3& position);
    const Velt::Math::Point3& ask_position() const { return m_position; }
    bool has_position() const { return m_placed; }
    void show() { m_shown = true; }
    void hide() { m_shown = false; }
    bool is_shown() const { return m_shown; }

private:
    struct Item {
        int type;
        Velt::UString text;
    };
    Velt::UICOMP* m_owner;
    std::vector<Item> m_items;
    Velt::Math::Point3 m_position;
    bool m_placed = false;
    bool m_shown = false;
};

struct UIFW_gwif_dialogFactory {
    // A hidden, unplaced note of the items, kept by the framework until the owner's dialog ends.
    static UIFW_gwif_dialog* Create(Velt::UICOMP* owner, const UIFW_gwif_item_s* items, int count);
};

extern "C" {
// Redraws the objects in the graphics window as they now stand (count of them; null tags are
// skipped).
void PN_refresh_for_objects(int count, const tag_t* objects);
}
