// The plane block: the plane a dialog trims or cuts by, picked as a planar face (an unbounded
// plane of the model, a datum plane among them).
#pragma once

#include "ui/blocks/SelectionBlock.hpp"

#include <map>

namespace Velt {

// Holds one picked planar face as its plane; a new pick replaces it. Its own filter takes planar
// faces only. The block is complete (okay) while it holds a plane.
class UICOMP_plane : public UICOMP_selection {
public:
    UICOMP_plane(int i, void* data);
    // The plane's tag; null while none is picked.
    tag_t GetPlaneTag() const;
    bool okay() override { return GetPlaneTag() != NULL_TAG; }
    // Whether the block shows its button that flips the plane's normal.
    void SetShowFlipButton(bool shown) { m_flipShown = shown; }
    bool GetShowFlipButton() const { return m_flipShown; }
    // How the block scopes its picks and updates the plane it made (a host option, kept as given).
    void SetScopeAndUpdateOption(int option) { m_scopeAndUpdate = option; }
    int GetScopeAndUpdateOption() const { return m_scopeAndUpdate; }
    // The host's numbered plane settings (kept as given); false for a setting never made.
    void SetPlaneSetting(int setting, bool on) { m_settings[setting] = on; }
    bool GetPlaneSetting(int setting) const {
        auto found = m_settings.find(setting);
        return found != m_settings.end() && found->second;
    }

    static inline int s_classId = 0;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    bool m_flipShown = false;
    int m_scopeAndUpdate = 0;
    std::map<int, bool> m_settings;
};

} // namespace Velt
