// The face selection block: a selection block that lists faces.
#pragma once

#include "selection/SelectionFilter.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt {

// A selection block for faces. Its bits property "EntityType" chooses what its filter takes (16:
// faces of every kind); its bits property "FaceMethodMask" the ways of collecting faces the user
// is offered (kept as given; a pick always takes the one face picked).
class UICOMP_face_select : public UICOMP_selection {
public:
    static constexpr int kFaceEntityBit = 16;

    // A face collector: it holds several faces unless its owner says otherwise.
    UICOMP_face_select(int i, void* data) : UICOMP_selection(i, data) { set_many(true); }
    // Stored like any property; "EntityType" also sets the block's filter.
    void set_property(const UI::FW::Property& property) override;
    // The triples enabled in the block's filter: added to what it takes (append), or in place of it.
    void set_selection_filter(int count, const SEL_filter_triple_s* triples, bool append);
    // Shows the list again as it now stands, after its owner changed it (its count and highlight).
    void refresh_face_list();
    int ask_face_list_refreshes() const { return m_refreshes; }

    static inline int s_classId = 0;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    int m_refreshes = 0;
};

} // namespace Velt
