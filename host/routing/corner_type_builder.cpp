/*
 * Holds the settings for a route corner and exposes them by property name. AskBoundValue and
 * SetBoundValue map each name to a member, and the setter checks the type and, for the two option
 * codes, the range before it stores. The interface methods add what is not a bound property: the
 * bend table name, accepted only once the function installed by SetBendTableSource confirms it,
 * and the elbow characteristics. The factory makes a builder only for an existing part.
 */
#include "routing/CornerTypeBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"

#include <string>

namespace Velt::Routing {

namespace {

JAM::Value builderValue(const CornerTypeBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

// Yields null unless the value holds exactly this type; nothing is converted, so an int offered
// for a radius is refused.
template <class T> const T* valueOf(const UI::FW::PropertyValue& value) { return std::get_if<T>(&value); }

// Whether a table list holds a table of that name; the preferences family answers it.
bool (*g_bendTableKnown)(const std::string& name) = nullptr;

} // namespace

void CornerTypeBuilder::SetRouteCornerRequireLinearSolution(bool linear) {
    host::ScriptedRaise("Routing::CornerTypeBuilder::SetRouteCornerRequireLinearSolution");
    m_linear = linear;
}

void CornerTypeBuilder::SetRouteCornerTagOfPartForElbow(const tag_t* address) {
    host::ScriptedRaise("Routing::CornerTypeBuilder::SetRouteCornerTagOfPartForElbow");
    // The address is kept, not its content, so ElbowPart later reads whatever the caller's
    // variable then holds. That variable must stay alive as long as its address is kept here;
    // passing null drops it. The list of hand-overs records the value seen at each call.
    m_elbowPartAddress = address;
    m_elbowHandOvers.push_back(address ? *address : NULL_TAG);
}

tag_t CornerTypeBuilder::ElbowPart() const { return m_elbowPartAddress ? *m_elbowPartAddress : NULL_TAG; }

// An unknown or null name gives false and leaves value alone. A null value pointer is allowed and
// just tests whether the name is known.
bool CornerTypeBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string n = name ? name : "";
    UI::FW::PropertyValue v;
    if (n == "routeCornerTypeOptions")
        v = m_type;
    else if (n == "routeCornerBendOptions")
        v = m_method;
    else if (n == "routeCornerRadius")
        v = m_radius;
    else if (n == "routeCornerRatioToDiameter")
        v = m_ratio;
    else if (n == "routeCornerRequireLinearSolution")
        v = m_linear;
    else if (n == "routeCornerNumberOfMiters")
        v = m_miters;
    else
        return false;
    if (value)
        *value = v;
    return true;
}

bool CornerTypeBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string n = name ? name : "";
    if (n == "routeCornerTypeOptions" || n == "routeCornerBendOptions" || n == "routeCornerNumberOfMiters") {
        const int* code = valueOf<int>(value);
        if (!code)
            return false;
        if (n == "routeCornerTypeOptions") {
            // Codes from None to MiteredBend, both included, are accepted; anything else returns
            // false and keeps the old type.
            if (*code < None || *code > MiteredBend)
                return false;
            m_type = *code;
        } else if (n == "routeCornerBendOptions") {
            if (*code < Radius || *code > BendRadiusTable)
                return false;
            m_method = *code;
        } else {
            m_miters = *code;
        }
        return true;
    }
    if (n == "routeCornerRadius" || n == "routeCornerRatioToDiameter") {
        const double* real = valueOf<double>(value);
        if (!real)
            return false;
        (n == "routeCornerRadius" ? m_radius : m_ratio) = *real;
        return true;
    }
    if (n == "routeCornerRequireLinearSolution") {
        const bool* flag = valueOf<bool>(value);
        if (!flag)
            return false;
        m_linear = *flag;
        return true;
    }
    return false;
}

CornerTypeBuilder* CornerTypeBuilderFactory::Create(tag_t part) {
    if (host::ScriptedEmpty("Routing::CornerTypeBuilderFactory::Create"))
        return nullptr;
    // A tag that names no part gives null before anything is allocated.
    if (!Geom::Find<Assy::Part>(part))
        return nullptr;
    auto* builder = new CornerTypeBuilder(part);
    OM::AdoptHostObject(builder);
    return builder;
}

// The pointer is shared by all builders. Until it is set, ChooseBendRadiusTable answers even a
// well-formed request with the unknown-table error.
void SetBendTableSource(bool (*known)(const std::string& name)) { g_bendTableKnown = known; }

// --- "Routing.CornerTypeBuilder" ------------------------------------------------------------

int CornerTypeBuilderInterface::ChooseBendRadiusTable(CornerTypeBuilder* builder, const char* tableName) {
    return Invoke("ChooseBendRadiusTable", {builderValue(builder), std::string(tableName ? tableName : "")},
                  [&] {
                      if (!builder || !tableName || !*tableName)
                          return 1;
                      if (!g_bendTableKnown || !g_bendTableKnown(tableName))
                          return ROUTE_ERR_BEND_TABLE_UNKNOWN;
                      // Reached only for a confirmed name, so a refused table leaves the earlier
                      // choice in place.
                      builder->m_tableName = tableName;
                      return 0;
                  });
}

int CornerTypeBuilderInterface::AskBendRadiusTableName(CornerTypeBuilder* builder, std::string* tableName) {
    return Invoke("AskBendRadiusTableName", {builderValue(builder)}, [&] {
        if (!builder || !tableName)
            return 1;
        *tableName = builder->m_tableName;
        Result(*tableName);
        return 0;
    });
}

int CornerTypeBuilderInterface::SetElbowPartCharacteristics(CornerTypeBuilder* builder,
                                                            const CharacteristicList* list) {
    return Invoke("SetElbowPartCharacteristics",
                  {builderValue(builder), JAM::TagValue{list ? list->Tag() : NULL_TAG}}, [&] {
                      if (!builder || !list)
                          return 1;
                      // The new entries replace those of an earlier call; they are not merged with
                      // them.
                      builder->m_elbowPart = list->Entries();
                      return 0;
                  });
}

int CornerTypeBuilderInterface::SetElbowAttributeCharacteristics(CornerTypeBuilder* builder,
                                                                 const CharacteristicList* list) {
    return Invoke("SetElbowAttributeCharacteristics",
                  {builderValue(builder), JAM::TagValue{list ? list->Tag() : NULL_TAG}}, [&] {
                      if (!builder || !list)
                          return 1;
                      // Fills a different member from SetElbowPartCharacteristics, so the two
                      // lists can be set in either order.
                      builder->m_elbowAttributes = list->Entries();
                      return 0;
                  });
}

namespace {
JAM::InterfaceRegistration cornerTypeBuilderInterface("Routing.CornerTypeBuilder",
                                                      [] { return new CornerTypeBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
