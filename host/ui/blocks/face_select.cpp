/*
 * Registers a face selection block, which narrows the selection filter it inherits and keeps the
 * selected faces highlighted. The filter can be set by the "EntityType" property or by filter
 * triples.
 */
#include "geom/Display.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/FaceSelectBlock.hpp"

namespace Velt::host {
const OM::HostClassParts kUICOMP_face_selectParts =
    PlainBlockParts<UICOMP_face_select>(&UICOMP_face_select::s_classId);
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_face_select", "Velt::UICOMP_selection", &kUICOMP_face_selectParts},
};
} // namespace Velt::host

namespace Velt {

const char* UICOMP_face_select::ComponentTypeIdentifier() const { return "{UICOMP_face_select}"; }

void UICOMP_face_select::set_property(const UI::FW::Property& property) {
    UICOMP_selection::set_property(property);
    if (property.privateName != UString("EntityType"))
        return;
    const int* bits = std::get_if<int>(&property.value);
    if (!bits)
        return;
    SEL_filter_s* filter = ask_filter();
    // All types go off first, so a mask without the face bit leaves nothing selectable.
    SEL_disable_all_types(filter);
    if (*bits & kFaceEntityBit)
        SEL_enable_all_faces(filter);
}

void UICOMP_face_select::set_selection_filter(int count, const SEL_filter_triple_s* triples, bool append) {
    SEL_filter_s* filter = ask_filter();
    // With append the triples add to what is already enabled; otherwise they replace it.
    if (!append)
        SEL_disable_all_types(filter);
    SEL_enable_filter_triples(filter, count, triples);
}

void UICOMP_face_select::refresh_face_list() {
    ++m_refreshes;
    // Faces already highlighted are skipped, so repeated refreshes do not highlight them again.
    for (tag_t face : ask_selected())
        if (!DSS_HILT_is_highlighted(face))
            DSS_HILT_highlight_object(face);
    if (UIFW_git* git = ask_git())
        git->refresh(0);
}

} // namespace Velt
