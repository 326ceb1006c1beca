/*
 * Registers the manipulator and coordinate system blocks and gives the latter its behaviour. The
 * coordinate system block rests on an anchor point block, which init creates when none is set and
 * from which update and ask_origin then take their events and position.
 */
#include "geom/Geometry.hpp"
#include "ui/blocks/BlocksState.hpp"

namespace Velt::host {

namespace {
constexpr const char* const kAnchorClass[1] = {"Velt::UICOMP_point"};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr ClassAttributeStruct kSmartcsAttributes[] = {
    BlockAttribute(&UICOMP_smartcs::s_classId, &UICOMP_smartcs::anchorAttId, "anchor", OM::TypeReference,
                   OM::FlagSubObject | 0x1, __builtin_offsetof(UICOMP_smartcs, m_anchor), kAnchorClass),
};
#pragma GCC diagnostic pop
} // namespace

const OM::HostClassParts kUICOMP_manipParts = PlainBlockParts<UICOMP_manip>(&UICOMP_manip::s_classId);
const OM::HostClassParts kUICOMP_smartcsParts{&CreateBlock<UICOMP_smartcs>, &SizeOfBlock<UICOMP_smartcs>,
                                              kSmartcsAttributes, 1, &UICOMP_smartcs::s_classId};

const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_manip", "Velt::UICOMP_widget", &kUICOMP_manipParts},
    {"Velt::UICOMP_smartcs", "Velt::UICOMP_widget", &kUICOMP_smartcsParts},
};
} // namespace Velt::host

namespace Velt {

const char* UICOMP_manip::ComponentTypeIdentifier() const { return "{UICOMP_manip}"; }

void UICOMP_smartcs::init(void* initObject) {
    // An anchor that is already set is kept. A new one is attached through the sub-object
    // attribute and initialised before the base class runs its own init.
    if (!m_anchor) {
        OM::Object* made = OM::CreateObjectByName("Velt::UICOMP_point");
        auto* anchor = dynamic_cast<UICOMP_point*>(made);
        OM::SetReferencedSubObject(this, anchorAttId, anchor);
        anchor->init(nullptr);
    }
    UICOMP_widget::init(initObject);
}

OM::UpdateResult UICOMP_smartcs::update() {
    // A zero event leaves the last change code standing.
    if (const int event = ask_event(m_anchor))
        m_changeCode = event;
    return ReportAsOwn(m_anchor);
}

Math::Point3 UICOMP_smartcs::ask_origin() const {
    Math::Point3 position;
    // The anchor's point wins; m_origin serves when there is no anchor or it yields no point.
    if (m_anchor && m_anchor->ask_point(&position))
        return position;
    return m_origin;
}

const char* UICOMP_smartcs::ComponentTypeIdentifier() const { return "{UICOMP_smartcs}"; }

} // namespace Velt
