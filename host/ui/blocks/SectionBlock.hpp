// The super-section block: a selection block that collects the curves of a section (the outline
// a flange or an extrusion is made from).
#pragma once

#include "ui/blocks/SelectionBlock.hpp"

namespace Velt {

// Lists the curves (lines, arcs, splines; no edges of bodies) of a section. Its selection-intent
// rule for curves says what a pick of one curve brings along: the single-curve rule takes the
// curve alone, the connected-curves rule every curve of the same part that joins it end to end,
// directly or through others. A rule the stand-in does not model takes the curve alone. The two
// section settings are the host's codes, kept as given.
class UICOMP_super_section : public UICOMP_selection {
public:
    static constexpr int kSingleCurveRule = 0;
    static constexpr int kConnectedCurvesRule = 1;

    UICOMP_super_section(int i, void* data);
    // A pick of a curve (code 1) brings along what the curve rule says; every other gesture is
    // the selection block's.
    void gesture(tag_t object, int code) override;

    void SetCurveRule(int rule) { m_curveRule = rule; }
    int GetCurveRule() const { return m_curveRule; }
    // Which kinds of outline the section takes, and how the curves of a pick are chained.
    void SetSectionEntityTypes(int types) { m_entityTypes = types; }
    int GetSectionEntityTypes() const { return m_entityTypes; }
    void SetSectionChainingMode(int mode) { m_chainingMode = mode; }
    int GetSectionChainingMode() const { return m_chainingMode; }

    static inline int s_classId = 0;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    int m_curveRule = kSingleCurveRule;
    int m_entityTypes = 0;
    int m_chainingMode = 0;
};

} // namespace Velt
