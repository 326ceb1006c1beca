// The on-path angular block: an angle at a place along a path, as one block holding an on-path
// dimension (where) and an angular dimension (the angle), built from one builder that keeps both.
#pragma once

#include "base/UString.hpp"
#include "geom/Math.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/OnPathDimension.hpp"

namespace Velt {

// The builder of an on-path angular block: a length along a path (it is an on-path dimension
// builder, UI::FW::IOnPathBinding) and a value at it, kept as an expression object.
class OnPathDimWithValueBuilder {
public:
    virtual ~OnPathDimWithValueBuilder() = default;
    // The value expression; null when the builder has none.
    virtual tag_t GetValue() const = 0;
};

// Its children "onPathDim" and "angularDim" are made when its tree is built: the on-path dimension
// is bound to the block's builder, the angular dimension follows the builder's value expression
// (a value typed or dragged into it becomes the expression's formula). A change of either child is
// reported as a change of the block itself, so that a list holding it as a row reports the row.
class UICOMP_on_path_angular : public UICOMP_widget {
public:
    UICOMP_on_path_angular(int i, void* data) : UICOMP_widget(i, data) {}
    // Takes the init object as its builder when it is an on-path builder with a value.
    void init(void* initObject) override;
    // Builds the two dimensions from the builder (see above).
    void post_init() override;
    OM::UpdateResult update() override;

    UICOMP_on_path_dim* ask_on_path_dim() const { return m_onPathDim; }
    UICOMP_angular_dim* ask_angular_dim() const { return m_angularDim; }
    // The builder the block was made for; null without one (or once it was deleted).
    OnPathDimWithValueBuilder* GetComponent() const;

    // Where the on-path dimension stands on its path, and the path's direction there (the axis the
    // angle turns about) with a direction square to it (where the angle counts from); origin, Z and
    // X without a bound path.
    Math::Point3 ask_origin() const;
    void ask_directions(Math::Vector3* axis, Math::Vector3* reference) const;
    // (Re)makes the angular dimension's handle, of the length, at the on-path dimension's origin
    // turning about its axis from its reference; shown or not. Nothing before the tree is built.
    void create_angle_handle(double length, bool shown);

    static inline OM::AttributeId onPathDimAttId{};
    static inline OM::AttributeId angularDimAttId{};
    static inline int s_classId = 0;
    UICOMP_on_path_dim* m_onPathDim;
    UICOMP_angular_dim* m_angularDim;

protected:
    const char* ComponentTypeIdentifier() const override;
};

struct UICOMP_on_path_angularFactory {
    // A block without builder, not bound to anything, its tree built: the angular dimension titled
    // angleTitle at value with its handle (not shown) at the origin turning about axis from
    // reference, the on-path dimension titled onPathTitle. The object, when it is an on-path builder
    // with a value, becomes its builder; option is the angular handle's host setting.
    static UICOMP_on_path_angular* Create(const UString& angleTitle, const UString& onPathTitle, double value,
                                          const Math::Point3& origin, const Math::Vector3& axis,
                                          const Math::Vector3& reference, tag_t object, int option);
};

} // namespace Velt
