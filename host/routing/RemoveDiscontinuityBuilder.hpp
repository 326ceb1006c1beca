// The remove-discontinuity builder: removes discontinuities (Routing::MultiSegmentCorner) of the
// routing paths of its part. Its discontinuity selection (a collector builder, which the block
// "m_discontinuityCorner" is built from, UI::FW::ISubBuilders) holds what the designer picked; of
// it the builder keeps the discontinuities of its part that the picks stand for: a discontinuity
// itself, a control point every discontinuity at it, a segment every discontinuity between it and
// another segment (at either of its ends); anything else stands for none. Made by the route
// manager (CreateRemoveDiscontinuityBuilder) and committed through "Builder".
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"

#include <set>
#include <vector>

namespace Velt::Routing {

class RemoveDiscontinuityBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders {
public:
    // A builder of the part whose selection starts with the objects, whatever they are.
    RemoveDiscontinuityBuilder(tag_t part, const std::vector<tag_t>& objects);
    ~RemoveDiscontinuityBuilder() override;
    const char* BuilderClassName() const override { return "RemoveDiscontinuityBuilder"; }
    tag_t GetPart() const { return m_part; }

    RouteObjectCollectorBuilder* GetDiscontinuitySelection() const;
    // The discontinuities the builder holds, in ascending tag order: what a commit removes.
    std::set<tag_t> GetDiscontinuityObjects() const;

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    // ROUTE_ERR_NO_DISCONTINUITY_TO_REMOVE while it holds none.
    int Validate() const override;

protected:
    // Deletes the discontinuities it holds, recorded for undo; the control points, segments and
    // other corners stay. Refused, changing nothing, as Validate refuses.
    int DoCommit(tag_t* result) override;

private:
    // What GetDiscontinuityObjects answers, unscripted, for the builder's own use.
    std::set<tag_t> Held() const;

    tag_t m_part;
    tag_t m_selection = NULL_TAG;
};

} // namespace Velt::Routing
