// The simplify-path builder: makes the routing paths of its part simpler. Its segment selection
// (a collector builder, which the block "m_segmentCollector" is built from, UI::FW::ISubBuilders)
// holds what the designer picked. A commit joins, along the picked segments, each two line
// segments that run on in one straight line through a control point that nothing else holds (no
// third segment, port, corner, discontinuity or stock on either segment) into one line segment,
// and deletes that control point; segments a run owns are left as they are. Made by the route manager
// (CreateSimplifyPathBuilder) and committed through "Builder".
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"

#include <vector>

namespace Velt::Routing {

class SimplifyPathBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders {
public:
    // A builder of the part whose selection starts with the objects, whatever they are.
    SimplifyPathBuilder(tag_t part, const std::vector<tag_t>& objects);
    ~SimplifyPathBuilder() override;
    const char* BuilderClassName() const override { return "SimplifyPathBuilder"; }
    tag_t GetPart() const { return m_part; }

    RouteObjectCollectorBuilder* GetSegmentSelection() const;
    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    // ROUTE_ERR_NO_SEGMENT_TO_SIMPLIFY while the selection holds no segment of the part.
    int Validate() const override;

protected:
    // Joins what can be joined (see above), recorded for undo; a picked segment that joins nothing
    // stays as it is. Refused, changing nothing, as Validate refuses. The result is null.
    int DoCommit(tag_t* result) override;

private:
    // The picked segments of the part, each once, in the order picked.
    std::vector<tag_t> Segments() const;

    tag_t m_part;
    tag_t m_selection = NULL_TAG;
};

} // namespace Velt::Routing
