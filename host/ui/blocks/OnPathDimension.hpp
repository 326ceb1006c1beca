// The on-path dimension: a length along a path object, shown as a length, as a percentage of the
// path length or as the place of a through point, with a handle on the path.
#pragma once

#include "geom/Math.hpp"
#include "ui/blocks/DimensionBlocks.hpp"

#include <set>

namespace Velt {
class UICOMP_on_path_dim;
} // namespace Velt

namespace Velt::UI::FW {

// The builder an on-path dimension is built from: it keeps the length, measured from the start of
// its path object (from the end while reversed), and knows the path's length.
class IOnPathBinding {
public:
    virtual ~IOnPathBinding() = default;
    // The framework binds the block built from the builder (null lets it go).
    virtual void BindOnPath(UICOMP_on_path_dim* block) = 0;
    virtual double AskLength() const = 0;
    virtual void SetLength(double length) = 0;
    // 0 without a path object.
    virtual double AskPathLength() const = 0;
    virtual void SetPathObject(tag_t pathObject) = 0;
    virtual void SetReversed(bool reversed) = 0;
    // The length becomes that of the point's projection onto the path.
    virtual void SetThroughPoint(const Math::Point3& point) = 0;
    virtual void ClearThroughPoint() = 0;
    // The through point last given (false when none is held).
    virtual bool AskThroughPoint(Math::Point3* point) const = 0;
    // Whether a through point was given that the builder could not place yet.
    virtual bool AskPositionPending() const = 0;
    // Where the length lies on the path.
    virtual Math::Point3 AskPosition() const = 0;
    // The path's unit direction where the length lies; along X without a path.
    virtual Math::Vector3 AskTangent() const { return {1, 0, 0}; }
};

} // namespace Velt::UI::FW

namespace Velt {

// Location options.
inline constexpr int UICOMP_ON_PATH_LENGTH = 0;
inline constexpr int UICOMP_ON_PATH_PERCENTAGE = 1;
inline constexpr int UICOMP_ON_PATH_THROUGH_POINT = 3;

// The value the block shows is in the units of its location option: a length, or a percentage of
// the path length; the builder it is bound to always keeps the length. A value set or typed is
// converted and written to the builder; a value the builder changes on its own (a through point
// placed, a path given) is shown again. Without a bound builder the block keeps its value alone.
class UICOMP_on_path_dim : public UICOMP_dim {
public:
    UICOMP_on_path_dim(int i, void* data);
    ~UICOMP_on_path_dim() override;
    // Binds to the builder it is given when that is an on-path dimension builder.
    void init(void* initObject) override;

    // The builder the block is bound to, null when none (or once it was deleted).
    UI::FW::IOnPathBinding* ask_binding() const;
    // The object the length is measured along (given to the builder). A value in percent keeps
    // its percentage of the new path (unless a through point places it).
    void SetPath(tag_t pathObject);
    tag_t GetPath() const { return m_path; }
    // Measures from the other end of the path; the builder's length then counts from there.
    // The graphics window shows the change once the block is updated.
    void SetReversed(bool reversed);
    bool GetReversed() const { return m_reversed; }
    // The end the graphics window shows the dimension measured from, as of the block's last
    // update: the far end when true. A block never updated shows it from the start.
    bool ask_shown_reversed() const { return m_shownReversed; }
    // Brings the shown dimension up to its settings, then reports a change of the value child
    // as a change of the dimension.
    OM::UpdateResult update() override;
    // 0 length, 1 percentage, 3 through point; another option is ignored. The shown value is
    // converted to the new units.
    void SetLocationOption(int option);
    int GetLocationOption() const { return m_option; }
    // The location options the user may choose among, a bit per option (bit 0 length, bit 1
    // percentage, bit 3 through point); kept as given. All three unless set.
    void SetAllowedLocationOptions(int options) { m_allowedOptions = options; }
    int GetAllowedLocationOptions() const { return m_allowedOptions; }
    // The point object the value passes through (option 3); null clears it. The block does not
    // own it; the owner hands its coordinates to the builder.
    void SetThroughPoint(tag_t point) { m_throughPoint = point; }
    tag_t GetThroughPoint() const { return m_throughPoint; }
    // Host settings of the dimension (the on-path settings a dialog switches on).
    void SetPathSetting(int setting) { m_settings.insert(setting); }
    bool AskPathSetting(int setting) const { return m_settings.count(setting) != 0; }
    // The handle's identifier, never 0, unique among the handles of the framework.
    int ask_handle() const { return m_handle; }
    // The framework's settings of the handle: its style (set_handle_style) and its size, kept as
    // given (0 unless set).
    void SetHandleSettings(int style, double size) {
        set_handle_style(style);
        m_handleSize = size;
    }
    double ask_handle_size() const { return m_handleSize; }
    // Whether the block offers its popup menu of location options on the handle; on unless set.
    void SetPopupOption(bool offered) { m_popupOption = offered; }
    bool GetPopupOption() const { return m_popupOption; }
    // Where along the path the handle's length starts, in percent of the path length (a stretch
    // measured from a start percentage); kept as given, 0 unless set.
    void set_handle_start(double percentage) { m_handleStart = percentage; }
    double ask_handle_start() const { return m_handleStart; }
    // What the handle stands on: the length along the path and the point it was placed through
    // (the builder's through point, else the handle's place). Read, then apply what was read, to
    // have the builder place a pending through point again.
    struct HandleData {
        double length = 0.0;
        Math::Point3 position;
    };
    HandleData AskHandleData() const;
    void ApplyHandleData(const HandleData& data);
    // The handle's position on the path; without a bound builder, the origin the block was made
    // with (set_origin).
    Math::Point3 ask_handle_position() const;
    void set_origin(const Math::Point3& origin) { m_origin = origin; }

    // Shows the builder's length again in the block's units (after the builder changed it).
    void ShowBuilderValue();

protected:
    const char* ComponentTypeIdentifier() const override;
    // A value set or typed goes to the builder as a length.
    void TakeValue(double value) override;
    // The value in the block's units as a length, and back.
    double ToLength(double shown) const;
    double FromLength(double length) const;

private:
    friend struct host::BlockAccess;
    // Held by tag: the builder may go before the block when the host deletes everything.
    tag_t m_binding = NULL_TAG;
    tag_t m_path = NULL_TAG;
    bool m_reversed = false;
    bool m_shownReversed = false;
    int m_option = UICOMP_ON_PATH_LENGTH;
    int m_allowedOptions = 11;
    tag_t m_throughPoint = NULL_TAG;
    std::set<int> m_settings;
    int m_handle;
    double m_handleStart = 0.0;
    Math::Point3 m_origin;
    double m_handleSize = 0.0;
    bool m_popupOption = true;
};

struct UICOMP_on_path_dimFactory {
    // A block of the label showing the value (a length), its handle at the origin until a
    // builder places it on a path.
    static UICOMP_on_path_dim* Create(const UString& label, double value, const Math::Point3& origin);
};

} // namespace Velt
