#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"
#include "part/Assembly.hpp"
#include "part/PartState.hpp"
#include "part/PartUnits.hpp"

using namespace Velt;

extern "C" {

tag_t UNIT_ask_default_unit_obj_for_measure(int measure) {
    if (host::ScriptedEmpty("UNIT_ask_default_unit_obj_for_measure"))
        return NULL_TAG;
    const auto* work = Geom::Find<Assy::Part>(CONTEXT_ask_work_part());
    if (measure != 0 || !work)
        return NULL_TAG;
    tag_t& unit = host::part().units[{measure, work->Units()}];
    if (!OM::ObjectOfTag(unit))
        unit = OM::AdoptHostObject(new Assy::Unit(measure, work->Units()));
    return unit;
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
    const Expr::Result result = Expr::Evaluate(part, formula);
    if (result.error)
        return result.error;
    const std::string name = "p" + std::to_string(host::expr().nextNumber++);
    const tag_t made = OM::AdoptHostObject(new Expr::Expression(part, name, formula));
    host::expr().expressions.push_back(made);
    host::expr().units[made] = unit;
    *expression = made;
    return 0;
}
}
