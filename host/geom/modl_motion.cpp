/*
 * Keeps a motion as one transform plus a base origin about which deltas are expressed, and hands
 * it out as an xform tag. The delta setters rewrite the translation so that the base origin lands
 * where asked, while the interface operations write one part of the transform directly. The
 * setters also mark the motion as defined, which Check weighs together with the type.
 */
#include "geom/ModlMotion.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"

namespace Velt::Modl {

Math::Vector3 ModlMotion::AskDeltaTranslation() const {
    return Math::AsVector(m_transform.Apply(m_baseOrigin)) - Math::AsVector(m_baseOrigin);
}

// Solves rotation * base + translation = base + delta for the translation and leaves the rotation
// alone. With base (1,0,0), a rotation taking it to (0,1,0) and delta (0,0,5), the translation
// becomes (1,-1,5), so the base lands at (1,0,5).
void ModlMotion::SetDeltaTranslation(const Math::Vector3& delta) {
    m_transform.translation =
        Math::AsVector(m_baseOrigin) + delta - m_transform.rotation * Math::AsVector(m_baseOrigin);
    m_defined = true;
}

void ModlMotion::SetDeltaRotation(const Math::Matrix3& rotation) {
    // Where the base origin lands must be read before the rotation is replaced. The new
    // translation puts it back there, so AskDeltaTranslation answers the same before and after.
    const Math::Point3 moved = m_transform.Apply(m_baseOrigin);
    m_transform.rotation = rotation.Transposed();
    m_transform.translation = Math::AsVector(moved) - m_transform.rotation * Math::AsVector(m_baseOrigin);
    m_defined = true;
}

void ModlMotion::SetTransform(const Math::Transform& transform) {
    m_transform = transform;
    m_defined = true;
}

int ModlMotion::Check() const {
    if (m_type == MotionType::None)
        return 1;
    // A dynamic motion passes without a transform having been set; the remaining types need one.
    return m_defined || m_type == MotionType::Dynamic ? 0 : 1;
}

tag_t ModlMotion::AskCurrentXform(tag_t part) const {
    if (host::ScriptedEmpty("Modl::ModlMotion::AskCurrentXform"))
        return NULL_TAG;
    if (m_type == MotionType::Dynamic)
        return Geom::CreateDynamicXform(part, m_transform, m_baseOrigin, m_baseOrientation)->Tag();
    return Geom::CreateXform(part, m_transform)->Tag();
}

int ModlMotion::SetXform(tag_t xform) {
    if (auto s = host::ScriptedStatus("Modl::ModlMotion::SetXform"))
        return *s;
    const auto* given = Geom::Find<Geom::Xform>(xform);
    if (!given)
        return Geom::BadObjectCode;
    SetTransform(given->Value());
    // An xform without dynamic parameters replaces the transform but leaves the type and the base
    // as they were.
    if (const auto* dynamic = dynamic_cast<const Geom::XformDynamicParms*>(given->Parms())) {
        m_type = MotionType::Dynamic;
        m_baseOrigin = dynamic->origin;
        m_baseOrientation = dynamic->orientation;
    }
    return 0;
}

ModlMotion* CreateMotion() { return Geom::Adopt(new ModlMotion()); }

} // namespace Velt::Modl

namespace Velt::JAM {

namespace {
Modl::ModlMotion* motionOf(tag_t motion) { return Geom::Find<Modl::ModlMotion>(motion); }
} // namespace

int ModlMotionInterface::SetTranslation(tag_t motion, const Math::Vector3& translation) {
    return Invoke("SetTranslation", {TagValue{motion}, translation}, [&] {
        Modl::ModlMotion* target = motionOf(motion);
        if (!target)
            return Geom::BadObjectCode;
        Math::Transform transform = target->AskTransform();
        // This is the raw translation, not a displacement of the base origin; the two can differ
        // once the motion has a rotation.
        transform.translation = translation;
        target->SetTransform(transform);
        return 0;
    });
}

int ModlMotionInterface::SetRotation(tag_t motion, const double rotation[9]) {
    // Recorded as the three columns given.
    const Math::Vector3 columns[3] = {{rotation[0], rotation[1], rotation[2]},
                                      {rotation[3], rotation[4], rotation[5]},
                                      {rotation[6], rotation[7], rotation[8]}};
    return Invoke("SetRotation", {TagValue{motion}, columns[0], columns[1], columns[2]}, [&] {
        Modl::ModlMotion* target = motionOf(motion);
        if (!target)
            return Geom::BadObjectCode;
        // The columns of the stored transpose are the rows of the rotation.
        Math::Transform transform = target->AskTransform();
        // The translation is kept, so unlike SetDeltaRotation this can move the place where the
        // base origin lands.
        transform.rotation = Math::Matrix3::FromRows(columns[0], columns[1], columns[2]);
        target->SetTransform(transform);
        return 0;
    });
}

namespace {
InterfaceRegistration modlMotion("GeometricUtilities.ModlMotion", [] { return new ModlMotionInterface(); });
} // namespace

} // namespace Velt::JAM
