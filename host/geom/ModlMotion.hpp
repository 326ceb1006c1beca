// The host's motion object: how the motion block moves what it moves. It holds a base frame (an
// origin and an orientation whose rows are the frame's axes) and the motion of that frame, a
// rigid transform; the current xform is that transform as an Xform object. It is edited by the
// motion block and through the journalled interface "GeometricUtilities.ModlMotion".
#pragma once

#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "journal/JAM.hpp"
#include "om/OM.hpp"

#include <array>

namespace Velt::Modl {

// The motion types (the motion block's options): what the motion was last given by.
namespace MotionType {
inline constexpr int DeltaXyz = 0;
inline constexpr int Distance = 1;
inline constexpr int Angle = 2;
inline constexpr int DistanceBetweenPoints = 3;
inline constexpr int RadialDistance = 4;
inline constexpr int PointToPoint = 5;
inline constexpr int ThreePoints = 6;
inline constexpr int AlignAxes = 7;
inline constexpr int CoordinateSystems = 8;
inline constexpr int Dynamic = 9;
inline constexpr int None = 10;
inline constexpr int Count = 11;
} // namespace MotionType

class ModlMotion : public OM::TaggedObject {
public:
    ModlMotion() = default;

    int AskType() const { return m_type; }
    void SetType(int type) { m_type = type; }

    const Math::Point3& AskBaseOrigin() const { return m_baseOrigin; }
    void SetBaseOrigin(const Math::Point3& origin) { m_baseOrigin = origin; }
    const Math::Matrix3& AskBaseOrientation() const { return m_baseOrientation; }
    void SetBaseOrientation(const Math::Matrix3& orientation) { m_baseOrientation = orientation; }

    // How far the motion carries the base origin.
    Math::Vector3 AskDeltaTranslation() const;
    // The motion's turn of the base frame's axes: base orientation times it is the moved frame's
    // orientation (the transpose of the transform's rotation).
    Math::Matrix3 AskDeltaRotation() const { return m_transform.rotation.Transposed(); }
    // Each keeps the other: the translation carries the base origin by delta with the frame
    // turned as before; the rotation turns the frame about the moved origin.
    void SetDeltaTranslation(const Math::Vector3& delta);
    void SetDeltaRotation(const Math::Matrix3& rotation);

    // The motion as a rigid transform (p -> R p + t), and the transform set whole.
    const Math::Transform& AskTransform() const { return m_transform; }
    void SetTransform(const Math::Transform& transform);

    // Set: a drag of the orientation manipulator moves the base frame, not what is moved.
    bool AskMoveHandleOnly() const { return m_moveHandleOnly; }
    void SetMoveHandleOnly(bool on) { m_moveHandleOnly = on; }

    // The motion's own check: 0 when it is defined (a transform was given or the motion is
    // dynamic), else non-zero (no motion, or its type is None).
    int Check() const;
    // A new Xform object of the part holding the transform; the asker's to delete. The null tag
    // when the host makes none. A dynamic motion makes a dynamic xform, whose parameters keep the
    // base frame the motion is defined in.
    tag_t AskCurrentXform(tag_t part) const;
    // The motion set to what the xform holds. A dynamic xform defines the motion again by its
    // parameters: the motion becomes dynamic, in the base frame the xform keeps. Answers 0, or
    // Geom::BadObjectCode (the motion unchanged) for what is no xform.
    int SetXform(tag_t xform);

private:
    int m_type = MotionType::Dynamic;
    Math::Point3 m_baseOrigin;
    Math::Matrix3 m_baseOrientation;
    Math::Transform m_transform;
    bool m_defined = false;
    bool m_moveHandleOnly = false;
};

// Made for a motion block by what the block works on (a builder that moves objects with it);
// a block given none makes a motion of its own.
class IMotionHolder {
public:
    virtual ~IMotionHolder() = default;
    virtual ModlMotion* AskMotion() = 0;
};

// A new motion object in the tag table; the host's to delete with OM::DeleteObject.
ModlMotion* CreateMotion();

} // namespace Velt::Modl

namespace Velt::JAM {

// "GeometricUtilities.ModlMotion": edits of a motion object, which it names first.
class ModlMotionInterface : public JournalledInterface {
public:
    ModlMotionInterface() : JournalledInterface("GeometricUtilities.ModlMotion") {}
    // The translation of the motion's transform; its rotation stays.
    int SetTranslation(tag_t motion, const Math::Vector3& translation);
    // The rotation of the motion's transform, given as the host's motion stores rotations: the
    // transpose of the rotation (the matrix that turns row vectors), its nine entries column by
    // column. Its translation stays.
    int SetRotation(tag_t motion, const double rotation[9]);
};

} // namespace Velt::JAM
