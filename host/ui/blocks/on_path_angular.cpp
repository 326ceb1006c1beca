/*
 * Joins a distance along a path and an angle about that path in one block built from two
 * sub-blocks. The on-path sub-block's binding supplies a position and a tangent, from which the
 * origin, axis and reference direction of the angle handle are worked out. init() attaches a
 * suitable builder and post_init() then passes that builder's value expression to the angle
 * sub-block, so init() has to run first. Create() keeps that order before it sets titles, value
 * and handle.
 */
#include "base/ScriptedFailures.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/OnPathAngular.hpp"

#include <cmath>

namespace Velt::host {

namespace {
constexpr const char* const kOnPathClass[1] = {"Velt::UICOMP_on_path_dim"};
constexpr const char* const kAngularClass[1] = {"Velt::UICOMP_angular_dim"};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr ClassAttributeStruct kOnPathAngularAttributes[] = {
    BlockAttribute(&UICOMP_on_path_angular::s_classId, &UICOMP_on_path_angular::onPathDimAttId, "onPathDim",
                   OM::TypeReference, OM::FlagSubObject | 0x1,
                   __builtin_offsetof(UICOMP_on_path_angular, m_onPathDim), kOnPathClass),
    BlockAttribute(&UICOMP_on_path_angular::s_classId, &UICOMP_on_path_angular::angularDimAttId, "angularDim",
                   OM::TypeReference, OM::FlagSubObject | 0x1,
                   __builtin_offsetof(UICOMP_on_path_angular, m_angularDim), kAngularClass),
};
#pragma GCC diagnostic pop
} // namespace

// The literal 2 is the length of kOnPathAngularAttributes and has to change with it.
const OM::HostClassParts kUICOMP_on_path_angularParts{
    &CreateBlock<UICOMP_on_path_angular>, &SizeOfBlock<UICOMP_on_path_angular>, kOnPathAngularAttributes, 2,
    &UICOMP_on_path_angular::s_classId};

const OM::HostClassRegistrar onPathAngularRegistrar{
    {"Velt::UICOMP_on_path_angular", "Velt::UICOMP_widget", &kUICOMP_on_path_angularParts},
};

} // namespace Velt::host

namespace Velt {

namespace {
// The void pointer must have started as an OM::Object pointer, because static_cast cannot check
// it. The result is non-null only if the object is both a JAX_BUILDER and an
// OnPathDimWithValueBuilder; a null object gives null.
JAX_BUILDER* ValueBuilderOf(void* object) {
    auto* builder = dynamic_cast<JAX_BUILDER*>(static_cast<OM::Object*>(object));
    return dynamic_cast<OnPathDimWithValueBuilder*>(builder) ? builder : nullptr;
}
} // namespace

void UICOMP_on_path_angular::init(void* initObject) {
    // An object of another kind is not attached here but still reaches the base init() below.
    if (JAX_BUILDER* builder = ValueBuilderOf(initObject))
        SetBuilder(builder);
    UICOMP_widget::init(initObject);
}

void UICOMP_on_path_angular::post_init() {
    UICOMP::post_init();
    if (!m_angularDim)
        return;
    const OnPathDimWithValueBuilder* component = GetComponent();
    // Without a component or an expression the angle sub-block keeps the expression it has.
    const tag_t value = component ? component->GetValue() : NULL_TAG;
    if (value != NULL_TAG)
        m_angularDim->ask_expression_observer()->SetExpression(value);
}

OM::UpdateResult UICOMP_on_path_angular::update() {
    // The on-path sub-block takes precedence: the angle is reported only when the on-path one has
    // no event.
    if (ask_event(m_onPathDim) != 0)
        return ReportAsOwn(m_onPathDim);
    return ReportAsOwn(m_angularDim);
}

OnPathDimWithValueBuilder* UICOMP_on_path_angular::GetComponent() const {
    return dynamic_cast<OnPathDimWithValueBuilder*>(GetBuilder());
}

Math::Point3 UICOMP_on_path_angular::ask_origin() const {
    const UI::FW::IOnPathBinding* binding = m_onPathDim ? m_onPathDim->ask_binding() : nullptr;
    return binding ? binding->AskPosition() : Math::Point3{};
}

void UICOMP_on_path_angular::ask_directions(Math::Vector3* axis, Math::Vector3* reference) const {
    const UI::FW::IOnPathBinding* binding = m_onPathDim ? m_onPathDim->ask_binding() : nullptr;
    const Math::Vector3 along = binding ? binding->AskTangent() : Math::Vector3{0, 0, 1};
    // Square to the path: from the path's direction across Z, or across Y where the path runs
    // along Z.
    const Math::Vector3 across = std::abs(along.z) < 0.9 ? Math::Vector3{0, 0, 1} : Math::Vector3{0, 1, 0};
    if (axis)
        *axis = along;
    if (reference)
        *reference = binding ? Math::Unit(Math::Cross(along, across)) : Math::Vector3{1, 0, 0};
}

void UICOMP_on_path_angular::create_angle_handle(double length, bool shown) {
    if (!m_angularDim)
        return;
    Math::Vector3 axis, reference;
    ask_directions(&axis, &reference);
    m_angularDim->create_handle(length, reference, axis, ask_origin(), shown);
}

const char* UICOMP_on_path_angular::ComponentTypeIdentifier() const { return "{UICOMP_on_path_angular}"; }

UICOMP_on_path_angular*
UICOMP_on_path_angularFactory::Create(const UString& angleTitle, const UString& onPathTitle, double value,
                                      const Math::Point3& origin, const Math::Vector3& axis,
                                      const Math::Vector3& reference, tag_t object, int option) {
    host::ScriptedRaise("UICOMP_on_path_angularFactory::Create");
    OM::Object* made = OM::CreateObjectByName("Velt::UICOMP_on_path_angular");
    auto* block = dynamic_cast<UICOMP_on_path_angular*>(made);
    if (!block) {
        // The object is deleted before the raise because ERROR_raise is relied on not to return:
        // the code after this branch uses block unchecked.
        OM::DeleteObject(made);
        ERROR_raise("blocks", __LINE__, OM::UnknownClassCode, "Class %s is not the block asked for",
                    "Velt::UICOMP_on_path_angular");
    }
    block->init(OM::ObjectOfTag(object));
    block->post_init();
    block->ask_angular_dim()->set_title(angleTitle);
    block->ask_angular_dim()->set_offset(value);
    // The handle starts hidden, with length 1.0, at the caller's origin and directions;
    // create_angle_handle() takes them from the path instead.
    block->ask_angular_dim()->create_handle(1.0, reference, axis, origin, false);
    block->ask_angular_dim()->SetHandleSetting(option);
    block->ask_on_path_dim()->set_title(onPathTitle);
    return block;
}

} // namespace Velt
