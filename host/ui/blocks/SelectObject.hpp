// A builder's one selected object (SELECT_OBJECT): what the selection block built for it holds.
// The builder binds the block when the framework builds it (UI::FW::ISelectionBinding); until
// then it holds the object it was made with.
#pragma once

#include "base/Types.hpp"

namespace Velt {

class UICOMP_selection;

class SELECT_OBJECT {
public:
    explicit SELECT_OBJECT(tag_t initial = NULL_TAG) : m_initial(initial) {}
    // The bound block's object; before a block is bound, the object it was made with while that
    // lives; null when none.
    tag_t GetValue() const;
    // What GetValue answers, unscripted, for the host's own use.
    tag_t Held() const;
    // The bound block (or, before one is bound, the builder) holds only the object from now on;
    // null empties it. Nothing is reported to the block's owner.
    void SetValue(tag_t object);
    // The block holds one object, starting with the one held now.
    void Bind(UICOMP_selection* block);

private:
    UICOMP_selection* Bound() const;

    tag_t m_initial;
    tag_t m_bound = NULL_TAG;
};

} // namespace Velt
