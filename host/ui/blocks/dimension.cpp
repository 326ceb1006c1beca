/*
 * Implements the dimension blocks: a number kept in an owned value block, optionally tied to an
 * expression, with handle geometry added by the linear, angular and radius kinds.
 * UICOMP_dim::set_value is the checked path: limit, observer, value block, tied expression, then
 * the bound value. set_offset stores the number alone, and set_expression and LoadBoundValue rely
 * on it. UIFW_expression turns text or an expression name into calls on the dimension it points
 * at.
 */
#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"
#include "expr/Expression.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/ExpressionBlock.hpp"

#include <cstdio>

namespace Velt::host {

namespace {
int linearClassId = 0, twoSidedClassId = 0, angularClassId = 0, radiusClassId = 0;
constexpr const char* const kValueClass[1] = {"Velt::UICOMP_expression"};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// Only "value" is a sub-object, owned by the dimension; "to" and "from" are tags of objects that
// live elsewhere. The count 3 in kUICOMP_dimParts must follow this table.
constexpr ClassAttributeStruct kDimAttributes[] = {
    BlockAttribute(&UICOMP_dim::s_classId, &UICOMP_dim::valueAttId, "value", OM::TypeReference,
                   OM::FlagSubObject | 0x1, __builtin_offsetof(UICOMP_dim, m_value), kValueClass),
    BlockAttribute(&UICOMP_dim::s_classId, &UICOMP_dim::toAttId, "to", OM::TypeTag, 0x1,
                   __builtin_offsetof(UICOMP_dim, m_to), nullptr),
    BlockAttribute(&UICOMP_dim::s_classId, &UICOMP_dim::fromAttId, "from", OM::TypeTag, 0x1,
                   __builtin_offsetof(UICOMP_dim, m_from), nullptr),
};
#pragma GCC diagnostic pop
} // namespace

const OM::HostClassParts kUICOMP_dimParts{&CreateBlock<UICOMP_dim>, &SizeOfBlock<UICOMP_dim>, kDimAttributes,
                                          3, &UICOMP_dim::s_classId};
const OM::HostClassParts kUICOMP_linear_dimParts = PlainBlockParts<UICOMP_linear_dim>(&linearClassId);
const OM::HostClassParts kUICOMP_two_sided_linearParts =
    PlainBlockParts<UICOMP_two_sided_linear>(&twoSidedClassId);
const OM::HostClassParts kUICOMP_angular_dimParts = PlainBlockParts<UICOMP_angular_dim>(&angularClassId);
const OM::HostClassParts kUICOMP_radius_dimParts = PlainBlockParts<UICOMP_radius_dim>(&radiusClassId);

void BlockAccess::PrepareFilter(UICOMP_dim& dimension) {
    if (!dimension.m_filterHandled || dimension.m_filterSet)
        return;
    // The flag goes up before the call, so set_filter runs once per dimension even if it leads
    // back here.
    dimension.m_filterSet = true;
    dimension.set_filter(&dimension.ask_git()->ask_selection()->filter);
}

const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_dim", "Velt::UICOMP_widget", &kUICOMP_dimParts},
    {"Velt::UICOMP_linear_dim", "Velt::UICOMP_dim", &kUICOMP_linear_dimParts},
    {"Velt::UICOMP_two_sided_linear", "Velt::UICOMP_linear_dim", &kUICOMP_two_sided_linearParts},
    {"Velt::UICOMP_angular_dim", "Velt::UICOMP_dim", &kUICOMP_angular_dimParts},
    {"Velt::UICOMP_radius_dim", "Velt::UICOMP_dim", &kUICOMP_radius_dimParts},
};
} // namespace Velt::host

namespace Velt {

UICOMP_dim::UICOMP_dim(int i, void* data)
    : UICOMP_widget(i, data), m_observer(std::make_unique<UIFW_double_observer>()),
      m_expressionObserver(std::make_unique<UIFW_dl_expression>(this)) {
    EnableGraphics();
}

UICOMP_dim::~UICOMP_dim() = default;

void UICOMP_dim::EnsureValueBlock() {
    if (m_value)
        return;
    OM::Object* made = OM::CreateObjectByName("Velt::UICOMP_expression");
    auto* value = dynamic_cast<UICOMP_double*>(made);
    // Attaching through the attribute also fills m_value, because the attribute's offset is that
    // field's. Later calls then return at the test above.
    OM::SetReferencedSubObject(this, valueAttId, value);
    value->init(nullptr);
}

void UICOMP_dim::init(void* initObject) {
    // The value block is made first, so it already exists while the base class initializes.
    EnsureValueBlock();
    UICOMP_widget::init(initObject);
}

OM::UpdateResult UICOMP_dim::update() { return ReportAsOwn(m_value); }

void UICOMP_dim::gesture(tag_t object, int code) {
    // Other gesture codes are ignored. The object is set before the change is reported, so a
    // handler already reads the new one.
    if (code != UIFW_GESTURE_OBJECT)
        return;
    set_to(object);
    changed(this, UIEvent::Changed);
}

void UICOMP_dim::set_filter(SEL_filter_s*) {}

int UICOMP_dim::set_to(tag_t object) {
    OM::SetReferencedObject(this, toAttId, object);
    return 0;
}

int UICOMP_dim::set_from(tag_t object) {
    OM::SetReferencedObject(this, fromAttId, object);
    return 0;
}

double UICOMP_dim::ask_value() const { return m_value ? m_value->ask_value() : 0.0; }

bool UICOMP_dim::set_value(double value, int event) {
    // The limit applies only when the value block is an expression block with a maximum. With a
    // maximum of 10, 10.0 passes and 10.5 returns false with nothing stored. Before the value
    // block exists the cast gives null and the test is skipped.
    if (const auto* limited = dynamic_cast<const UICOMP_expression*>(m_value);
        limited && limited->ask_has_max_limit() && value > limited->ask_max_limit())
        return false;
    // A refusal by the observer ends here, before the value block, the expression or the bound
    // value is touched.
    if (!m_observer->offer(this, &value, 1, event))
        return false;
    EnsureValueBlock();
    host::BlockAccess::Store(*m_value, value);
    // A tag that leads to no expression fails the cast, and the number is then kept in the value
    // block alone.
    if (dynamic_cast<Expr::Expression*>(OM::ObjectOfTag(m_expression))) {
        char text[64];
        // Seventeen significant digits let the text read back as the same double: 0.1 is written
        // as 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", value);
        if (m_expressionObserver)
            m_expressionObserver->WriteFormula(m_expression, text);
        else
            Expr::EditFormula(m_expression, text);
    }
    TakeValue(value);
    return true;
}

void UICOMP_dim::TakeValue(double value) { WriteBound(value); }

// No limit test, no observer, no expression edit and no write to the bound value: callers that
// need those go through set_value.
void UICOMP_dim::set_offset(double value) {
    EnsureValueBlock();
    host::BlockAccess::Store(*m_value, value);
}

void UICOMP_dim::set_expression(tag_t expression) {
    m_expression = expression;
    // The tag is kept even if the expression cannot be evaluated; the dimension then goes on
    // showing its earlier number.
    if (const Expr::Result result = Expr::ValueOf(expression); result.error == 0)
        set_offset(result.value);
}

const char* UICOMP_dim::ComponentTypeIdentifier() const { return "{UICOMP_dim}"; }

} // namespace Velt

void UIFW_expression::SetExpression(tag_t expression) {
    // Detached, the dimension keeps the value it shows.
    m_dimension->set_expression(expression);
}

tag_t UIFW_expression::AskExpression() const { return m_dimension->ask_expression(); }

bool UIFW_expression::SetExpressionByName(const char* name) {
    if (!name)
        return false;
    const tag_t part = CONTEXT_ask_work_part();
    // Only expressions of the work part count, so the same name in another part does not match.
    // The first match is taken; without one the current expression stays.
    for (tag_t tag : Velt::host::expr().expressions) {
        const auto* e = dynamic_cast<const Velt::Expr::Expression*>(Velt::OM::ObjectOfTag(tag));
        if (e && e->Part() == part && e->Name() == name) {
            SetExpression(tag);
            return true;
        }
    }
    return false;
}

// Returns 0 on success on either route, which SetText relies on. A self-journaling block edits
// through the journal interface, others edit the formula directly.
int UIFW_expression::WriteFormula(tag_t expression, const std::string& text) const {
    if (m_selfJournaling)
        return Velt::JAM::GetInterface<Velt::JAM::ExpressionCollectionInterface>("ExpressionCollection")
            ->EditExpression(expression, text.c_str());
    return Velt::Expr::EditFormula(expression, text);
}

int UIFW_expression::SetText(const Velt::UString& text, int mode) {
    // The mode is kept even when the text is then rejected.
    m_textMode = mode;
    const tag_t expression = AskExpression();
    if (dynamic_cast<const Velt::Expr::Expression*>(Velt::OM::ObjectOfTag(expression))) {
        if (const int error = WriteFormula(expression, text.str()))
            return error;
        // Setting the same tag again evaluates the edited formula and brings the result into the
        // value block.
        m_dimension->set_expression(expression);
        return 0;
    }
    // Without a tied expression the text is evaluated once and only its result is kept: after
    // "2*3" the value is 6 and AskText answers "6".
    const Velt::Expr::Result result = Velt::Expr::Evaluate(CONTEXT_ask_work_part(), text.str());
    if (result.error)
        return result.error;
    m_dimension->set_offset(result.value);
    return 0;
}

Velt::UString UIFW_expression::AskText() const {
    if (const auto* e = dynamic_cast<const Velt::Expr::Expression*>(Velt::OM::ObjectOfTag(AskExpression())))
        return Velt::UString(e->Formula());
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", m_dimension->ask_value());
    return Velt::UString(text);
}

namespace Velt {

void UICOMP_dim::LoadBoundValue(const UI::FW::PropertyValue& value) {
    // set_offset does not write the bound value, so loading from the binding does not echo back to
    // it.
    if (const double* v = std::get_if<double>(&value))
        set_offset(*v);
}

void UICOMP_linear_dim::create_handle(const Math::Point3& origin, const Math::Vector3& orientation) {
    m_origin = origin;
    m_orientation = orientation;
    m_hasHandle = true;
}

Math::Point3 UICOMP_linear_dim::ask_handle_position() const {
    // The orientation's length does not matter: origin (0,0,0), orientation (0,0,2) and value 5
    // give (0,0,5).
    return m_origin + Math::Unit(m_orientation) * ask_value();
}

const char* UICOMP_linear_dim::ComponentTypeIdentifier() const { return "{UICOMP_linear_dim}"; }

const char* UICOMP_two_sided_linear::ComponentTypeIdentifier() const { return "{UICOMP_two_sided_linear}"; }

void UICOMP_angular_dim::set_handle(const Math::Point3& position, const Math::Vector3& axis,
                                    const Math::Vector3& reference, double handleValue, bool shown) {
    m_position = position;
    m_axis = axis;
    m_reference = reference;
    m_handleValue = handleValue;
    m_hasHandle = true;
    set_handle_visibility(shown, shown);
}

void UICOMP_angular_dim::create_handle(double length, const Math::Vector3& reference,
                                       const Math::Vector3& axis, const Math::Point3& position, bool shown) {
    host::ScriptedRaise("UICOMP_angular_dim::create_handle");
    // set_handle takes the same data in another order. Axis and reference share a type, so
    // swapping them would still compile.
    set_handle(position, axis, reference, length, shown);
}

void UICOMP_angular_dim::update_handle(const Math::Vector3& reference, const Math::Point3& position,
                                       const Math::Vector3& axis, double length) {
    host::ScriptedRaise("UICOMP_angular_dim::update_handle");
    // Needs an earlier set_handle or create_handle. The test precedes the assignments, and
    // visibility is left as it was.
    if (!m_hasHandle)
        ERROR_raise("UICOMP_angular_dim", __LINE__, Geom::BadObjectCode, "The dimension has no handle");
    m_position = position;
    m_axis = axis;
    m_reference = reference;
    m_handleValue = length;
}

Math::Vector3 UICOMP_angular_dim::ask_handle_direction() const {
    // The value is in degrees: 90 becomes Pi / 2, a quarter turn of the reference about the axis.
    // It comes from ask_value, not from m_handleValue.
    return Math::Matrix3::Rotation(m_axis, ask_value() * Math::Pi / 180.0) * m_reference;
}

const char* UICOMP_angular_dim::ComponentTypeIdentifier() const { return "{UICOMP_angular_dim}"; }

void UICOMP_radius_dim::set_handle(const Math::Point3& position, const Math::Vector3& direction) {
    host::ScriptedRaise("UICOMP_radius_dim::set_handle");
    m_position = position;
    m_direction = direction;
    m_hasHandle = true;
}

const char* UICOMP_radius_dim::ComponentTypeIdentifier() const { return "{UICOMP_radius_dim}"; }

UICOMP_linear_dim* UICOMP_linear_dimFactory::Create(const UString& label, double value,
                                                    const Math::Point3& origin,
                                                    const Math::Vector3& direction) {
    auto* dimension = host::MakeBlock<UICOMP_linear_dim>("Velt::UICOMP_linear_dim");
    dimension->set_label(label);
    dimension->set_origin(origin);
    dimension->set_orientation(direction);
    // The starting value goes in through set_offset, so no observer is asked about it.
    dimension->set_offset(value);
    return dimension;
}

UICOMP_linear_dim* UICOMP_linear_dimFactory::Create_exp(const UString& label, tag_t expression,
                                                        const Math::Point3& origin,
                                                        const Math::Vector3& direction) {
    // The 0.0 is a placeholder that remains only if the expression cannot be evaluated.
    UICOMP_linear_dim* dimension = Create(label, 0.0, origin, direction);
    dimension->set_expression(expression);
    return dimension;
}

} // namespace Velt
