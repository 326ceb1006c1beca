/*
 * Supplies default unit objects for the work part and creates system expressions that carry a
 * unit. Both unit queries share DefaultUnit, which caches one object per measure and unit code.
 * The tag it gives can be passed on to EXP_create_sys_exp_with_units, which accepts only live unit
 * objects.
 */
#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"
#include "part/Assembly.hpp"
#include "part/PartState.hpp"
#include "part/PartUnits.hpp"

using namespace Velt;

namespace {
tag_t DefaultUnit(int measure) {
    const auto* work = Geom::Find<Assy::Part>(CONTEXT_ask_work_part());
    // Only measure 0 has a default unit, and the work part decides which one.
    if (measure != 0 || !work)
        return NULL_TAG;
    tag_t& unit = host::part().units[{measure, work->Units()}];
    // A new map entry starts as a zero tag and a deleted unit leaves a dead one; both fail this
    // lookup and get a fresh object. As unit is a reference, the assignment also updates the
    // cache.
    if (!OM::ObjectOfTag(unit))
        unit = OM::AdoptHostObject(new Assy::Unit(measure, work->Units()));
    return unit;
}
} // namespace

extern "C" {

tag_t UNIT_ask_default_unit_obj_for_measure(int measure) {
    if (host::ScriptedEmpty("UNIT_ask_default_unit_obj_for_measure"))
        return NULL_TAG;
    return DefaultUnit(measure);
}

tag_t UNIT_ask_default_unit_type_for_measure(int measure) {
    if (host::ScriptedEmpty("UNIT_ask_default_unit_type_for_measure"))
        return NULL_TAG;
    return DefaultUnit(measure);
}

const char* UNIT_get_unit_type_name_design_logic(tag_t unitType) {
    if (host::ScriptedEmpty("UNIT_get_unit_type_name_design_logic"))
        return nullptr;
    const auto* unit = dynamic_cast<const Assy::Unit*>(OM::ObjectOfTag(unitType));
    if (!unit)
        return nullptr;
    // Code 0 gives "MilliMeter" and every other code "Inch". The literals are static, so the
    // caller must not free them.
    return unit->UnitCode() == 0 ? "MilliMeter" : "Inch";
}

int EXP_create_sys_exp_with_units(tag_t part, const char* text, tag_t unit, tag_t* expression) {
    if (auto s = host::ScriptedStatus("EXP_create_sys_exp_with_units"))
        return *s;
    if (!expression)
        return Geom::BadObjectCode;
    *expression = NULL_TAG;
    if (!dynamic_cast<Assy::Unit*>(OM::ObjectOfTag(unit)) || !Geom::Find<Assy::Part>(part))
        return Geom::BadObjectCode;
    const std::string formula = text ? text : "";
    // Evaluated before a number is drawn, so a formula that fails uses up no name and leaves the
    // output at NULL_TAG.
    const Expr::Result result = Expr::Evaluate(part, formula);
    if (result.error)
        return result.error;
    // With nextNumber at 7 the name is "p7" and the next expression gets "p8".
    const std::string name = "p" + std::to_string(host::expr().nextNumber++);
    const tag_t made = OM::AdoptHostObject(new Expr::Expression(part, name, formula));
    host::expr().expressions.push_back(made);
    host::expr().units[made] = unit;
    *expression = made;
    return 0;
}
}
