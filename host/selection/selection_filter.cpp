/*
 * Edits selection filters and tests types and objects against them. The enable and disable calls
 * change the sets of a SEL_filter_s; SEL_test_type then admits whatever matches at least one of
 * them. SEL_test_type_full looks up an object's type, subtype and detail for that test, and turns
 * to the installed routing admission only for what the test refused.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "selection/RoutingFilter.hpp"
#include "selection/SelectionFilter.hpp"
#include "selection/Snap.hpp"

namespace Velt::host {

namespace {
RoutingAdmission& routingAdmission() {
    static RoutingAdmission admission = nullptr;
    return admission;
}
} // namespace

// There is one admission at a time: a new one replaces the last, and null switches routing
// admission off.
void InstallRoutingAdmission(RoutingAdmission admission) { routingAdmission() = admission; }

bool AdmitsRoutingObject(const SEL_filter_s& filter, tag_t object, int type) {
    const RoutingAdmission admission = routingAdmission();
    return admission && admission(filter, object, type);
}

} // namespace Velt::host

extern "C" {

void SEL_disable_all_types(SEL_filter_s* filter) {
    Velt::host::ScriptedRaise("SEL_disable_all_types");
    // The options mask is the selection's, not a type: it stays.
    const unsigned optionsMask = filter->optionsMask;
    *filter = SEL_filter_s{};
    // Must be false whatever the default is, since SEL_test_type admits every type while it is
    // set.
    filter->all = false;
    filter->optionsMask = optionsMask;
}

void SEL_enable_all_types(SEL_filter_s* filter) { filter->all = true; }

// Adds to the types already enabled and leaves the all flag as it was.
void SEL_enable_all_std_types(SEL_filter_s* filter) {
    Velt::host::ScriptedRaise("SEL_enable_all_std_types");
    namespace Type = Velt::EntityType;
    for (int type :
         {Type::Point, Type::Line, Type::Arc, Type::Conic, Type::Spline, Type::Component, Type::Solid,
          Type::FittingOverstock, Type::ControlPoint, Type::Port, Type::Corner, Type::Stock, Type::Elbow})
        filter->types.insert(type);
}

void SEL_set_default_scope(SEL_filter_s* filter, int scope) {
    Velt::host::ScriptedRaise("SEL_set_default_scope");
    if (filter)
        filter->defaultScope = scope;
}

void SEL_enable_rm_types(SEL_filter_s* filter, int count, const int* types) {
    Velt::host::ScriptedRaise("SEL_enable_rm_types");
    // A null array or a count of zero or less changes nothing; the other array functions here
    // follow the same rule.
    for (int i = 0; types && i < count; ++i)
        filter->types.insert(types[i]);
}

// Takes away entries of the types set only. A type can still pass through the all flag, a subtype
// pair or a triple.
void SEL_disable_rm_types(SEL_filter_s* filter, int count, const int* types) {
    Velt::host::ScriptedRaise("SEL_disable_rm_types");
    for (int i = 0; types && i < count; ++i)
        filter->types.erase(types[i]);
}

void SEL_enable_all_wires_and_edges(SEL_filter_s* filter, bool edges) {
    Velt::host::ScriptedRaise("SEL_enable_all_wires_and_edges");
    namespace Type = Velt::EntityType;
    for (int type : {Type::Line, Type::Arc, Type::Conic, Type::Spline})
        filter->types.insert(type);
    // Edges are enabled as a subtype of solids, so that whole solids do not become selectable with
    // them.
    if (edges)
        filter->subtypes.insert({Type::Solid, Velt::EntitySubtype::Edge});
}

void SEL_enable_rm_subtypes(SEL_filter_s* filter, int type, int count, const int* subtypes) {
    Velt::host::ScriptedRaise("SEL_enable_rm_subtypes");
    for (int i = 0; subtypes && i < count; ++i)
        filter->subtypes.insert({type, subtypes[i]});
}

void SEL_enable_all_faces(SEL_filter_s* filter) {
    Velt::host::ScriptedRaise("SEL_enable_all_faces");
    // With the all flag left on, adding faces would restrict nothing. Types enabled before stay
    // enabled.
    filter->all = false;
    filter->subtypes.insert({Velt::EntityType::Solid, Velt::EntitySubtype::Face});
}

void SEL_enable_filter_triples(SEL_filter_s* filter, int count, const SEL_filter_triple_s* triples) {
    Velt::host::ScriptedRaise("SEL_enable_filter_triples");
    for (int i = 0; triples && i < count; ++i)
        filter->triples.push_back(triples[i]);
}

void SEL_enable_om_classes(SEL_filter_s* filter, int count, const int* classes) {
    Velt::host::ScriptedRaise("SEL_enable_om_classes");
    for (int i = 0; classes && i < count; ++i) {
        // Leaving one set before entering the other keeps a class out of both at once: the last
        // call for a class decides.
        filter->disabledOmClasses.erase(classes[i]);
        filter->enabledOmClasses.insert(classes[i]);
    }
}

void SEL_disable_om_classes(SEL_filter_s* filter, int count, const int* classes) {
    Velt::host::ScriptedRaise("SEL_disable_om_classes");
    for (int i = 0; classes && i < count; ++i) {
        filter->enabledOmClasses.erase(classes[i]);
        filter->disabledOmClasses.insert(classes[i]);
    }
}

void SEL_add_to_options_mask(SEL_filter_s* filter, unsigned mask) {
    Velt::host::ScriptedRaise("SEL_add_to_options_mask");
    filter->optionsMask |= mask;
}

void SEL_set_application_option(QVUI_selection_s* selection, int option, bool on) {
    Velt::host::ScriptedRaise("SEL_set_application_option");
    if (!selection)
        return;
    if (on)
        selection->applicationOptions.insert(option);
    else
        selection->applicationOptions.erase(option);
}

bool SEL_test_type(const SEL_filter_s* filter, int type, int subtype, int detail) {
    // The rules only ever add: one match in the flag, the types or the pairs is enough, and none
    // of them can veto another.
    if (filter->all || filter->types.count(type) || filter->subtypes.count({type, subtype}))
        return true;
    for (const SEL_filter_triple_s& t : filter->triples) {
        // The three parts must all match, but 0 stands for any type or detail, and SEL_ANY_SUBTYPE
        // for any subtype. A triple of 0, SEL_ANY_SUBTYPE and 3 thus admits detail 3 of whatever
        // type.
        if ((t.type == 0 || t.type == type) && (t.subtype == subtype || t.subtype == SEL_ANY_SUBTYPE) &&
            (t.detail == 0 || t.detail == detail))
            return true;
    }
    return false;
}

bool SEL_test_type_full(const SEL_filter_s* filter, tag_t object) {
    if (Velt::host::ScriptedEmpty("SEL_test_type_full"))
        return false;
    const auto* entity = Velt::Geom::Find<Velt::Geom::Entity>(object);
    // An object that is not a geometric entity has no type to test, so only a filter for
    // everything takes it, and routing is not asked.
    if (!entity)
        return filter->all;
    if (SEL_test_type(filter, entity->EntityType(), entity->EntitySubtype(), entity->EntityDetail()))
        return true;
    return Velt::host::AdmitsRoutingObject(*filter, object, entity->EntityType());
}
}

namespace Velt::Display {
void DynamicSectionPicker::EnableMeasure(QVUI_selection_s* selection, bool on) {
    host::ScriptedRaise("Display::DynamicSectionPicker::EnableMeasure");
    if (selection)
        selection->measurePicks = on;
}
} // namespace Velt::Display
