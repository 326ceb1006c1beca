/*
 * Exposes a builder's LayStock through Invoke and turns a thrown Error::Exception into a returned
 * status code.
 */
#include "geom/Geometry.hpp"
#include "routing/PathStockBuilder.hpp"

#include <vector>

namespace Velt::Routing {

int PathStockBuilderInterface::AssignStockToSegments(PathStockBuilder* builder, int count,
                                                     const tag_t* segments, tag_t* stock) {
    // A null array or a count of zero or less becomes an empty list.
    const std::vector<tag_t> list =
        segments && count > 0 ? std::vector<tag_t>(segments, segments + count) : std::vector<tag_t>{};
    const JAM::TagValue builderValue{builder ? builder->Tag() : NULL_TAG};
    return Invoke("AssignStockToSegments", {builderValue, static_cast<long long>(count), list}, [&] {
        // Cleared first, so a missing builder or a failed LayStock leaves NULL_TAG rather than a
        // stale tag.
        if (stock)
            *stock = NULL_TAG;
        if (!builder)
            return 1;
        try {
            const tag_t laid = builder->LayStock(list);
            Result(JAM::TagValue{laid});
            if (stock)
                *stock = laid;
        } catch (const Error::Exception& failure) {
            return failure.Code();
        }
        return 0;
    });
}

} // namespace Velt::Routing
