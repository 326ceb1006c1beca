/*
 * Narrows a selection block to one planar face: the constructor turns off multiple selection and
 * installs a filter, and GetPlaneTag() returns the first selected tag, or NULL_TAG when nothing is
 * selected.
 */
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/PlaneBlock.hpp"

namespace Velt::host {
const OM::HostClassParts kUICOMP_planeParts = PlainBlockParts<UICOMP_plane>(&UICOMP_plane::s_classId);
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_plane", "Velt::UICOMP_selection", &kUICOMP_planeParts},
};
} // namespace Velt::host

namespace Velt {

namespace {
// A tag that is not a face fails the lookup and is rejected like a curved face.
bool isPlane(tag_t candidate, int) {
    const auto* face = Geom::Find<Geom::Face>(candidate);
    return face && face->IsPlanar();
}
} // namespace

UICOMP_plane::UICOMP_plane(int i, void* data) : UICOMP_selection(i, data) {
    set_many(false);
    set_filter_callback(&isPlane);
}

tag_t UICOMP_plane::GetPlaneTag() const { return ask_selected().empty() ? NULL_TAG : ask_selected().front(); }

const char* UICOMP_plane::ComponentTypeIdentifier() const { return "{UICOMP_plane}"; }

} // namespace Velt
