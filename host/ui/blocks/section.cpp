#include "geom/Geometry.hpp"
#include "om/OMState.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/SectionBlock.hpp"

#include <algorithm>
#include <vector>

namespace Velt::host {
const OM::HostClassParts kUICOMP_super_sectionParts =
    PlainBlockParts<UICOMP_super_section>(&UICOMP_super_section::s_classId);
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_super_section", "Velt::UICOMP_selection", &kUICOMP_super_sectionParts},
};
} // namespace Velt::host

namespace Velt {

namespace {

// A curve of its own (no edge of a body).
const Geom::Curve* FreeCurve(tag_t object) {
    const auto* curve = Geom::Find<Geom::Curve>(object);
    return curve && curve->Body() == NULL_TAG ? curve : nullptr;
}

// Ends closer than this meet (ends of arcs are computed, not stored).
constexpr double kJoinTolerance = 1e-6;

bool Join(const Geom::Curve& a, const Geom::Curve& b) {
    const Math::Point3 endsA[] = {a.PointAt(a.Start()), a.PointAt(a.End())};
    const Math::Point3 endsB[] = {b.PointAt(b.Start()), b.PointAt(b.End())};
    for (const Math::Point3& p : endsA)
        for (const Math::Point3& q : endsB)
            if (Math::Distance(p, q) <= kJoinTolerance)
                return true;
    return false;
}

// The curves of the picked curve's part that join it end to end, directly or through others,
// the picked one first.
std::vector<tag_t> ConnectedCurves(tag_t picked) {
    std::vector<tag_t> chain{picked};
    const Geom::Curve* first = FreeCurve(picked);
    if (!first)
        return chain;
    std::vector<const Geom::Curve*> candidates;
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* curve = dynamic_cast<const Geom::Curve*>(object);
        if (curve && curve->Body() == NULL_TAG && curve->Part() == first->Part() && curve->Tag() != picked)
            candidates.push_back(curve);
    }
    for (std::size_t at = 0; at < chain.size(); ++at) {
        const Geom::Curve* reached = FreeCurve(chain[at]);
        for (const Geom::Curve* curve : candidates) {
            if (std::find(chain.begin(), chain.end(), curve->Tag()) == chain.end() && Join(*reached, *curve))
                chain.push_back(curve->Tag());
        }
    }
    return chain;
}

} // namespace

UICOMP_super_section::UICOMP_super_section(int i, void* data) : UICOMP_selection(i, data) {
    // A section collects curves: several unless its owner says otherwise.
    set_many(true);
    SEL_filter_s* filter = ask_filter();
    SEL_disable_all_types(filter);
    SEL_enable_all_wires_and_edges(filter, false);
}

void UICOMP_super_section::gesture(tag_t object, int code) {
    if (code == UIFW_GESTURE_OBJECT && m_curveRule == kConnectedCurvesRule && ask_many()) {
        const std::vector<tag_t> chain = ConnectedCurves(object);
        // The picked curve itself goes in through the selection block's pick, which reports it.
        for (std::size_t i = 1; i < chain.size(); ++i)
            if (accepts(chain[i]))
                insert(chain[i]);
    }
    UICOMP_selection::gesture(object, code);
}

const char* UICOMP_super_section::ComponentTypeIdentifier() const { return "{UICOMP_super_section}"; }

} // namespace Velt
