/*
 * Creates preview bodies as adopted objects known by tag, and deletes them in bulk.
 */
#include "geom/PreviewBody.hpp"

namespace Velt::Geom {

tag_t CreatePreviewBody(tag_t part, tag_t along, const PreviewBody::Shape& shape, bool transition) {
    return Adopt(new PreviewBody(part, along, shape, transition))->Tag();
}

// Each tag is looked up just before its deletion, so stale tags, repeated tags and tags of other
// objects are skipped.
void DeletePreviewBodies(const std::vector<tag_t>& bodies) {
    for (tag_t body : bodies)
        if (auto* preview = Find<PreviewBody>(body))
            OM::DeleteObject(preview);
}

} // namespace Velt::Geom
