// The corner-type builder: the corner a command is about to give (its type, bend method, radius,
// ratio to diameter, the linear segments of an S-bend, the number of miters of a mitered bend),
// the elbow part of an elbow corner with its part and attribute characteristics, and the bend
// radius table chosen for a table bend; with its factory and its journalled interface
// "Routing.CornerTypeBuilder".
//
// The builder shows its values to the blocks built from it (UI::FW::IBoundValues), each named
// after the block's attribute: "routeCornerTypeOptions" (the corner type, an integer 0 None,
// 1 Miter, 2 Bend, 3 S-Bend, 4 S-Elbow, 5 U-Bend, 6 U-Elbow, 7 Cope, 8 Mitered Bend),
// "routeCornerBendOptions" (the bend method, 0 Radius, 1 Ratio to Diameter, 2 Bend Radius Table),
// "routeCornerRadius" and "routeCornerRatioToDiameter" (reals), "routeCornerRequireLinearSolution"
// (logical) and "routeCornerNumberOfMiters" (an integer). A value of another type, or a type or
// method outside its codes, is refused and changes nothing.
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "library/CharacteristicList.hpp"
#include "ui/blocks/Widget.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

class CornerTypeBuilder : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    enum Type { None = 0, Miter, Bend, SBend, SElbow, UBend, UElbow, Cope, MiteredBend };
    enum Method { Radius = 0, RatioToDiameter, BendRadiusTable };

    explicit CornerTypeBuilder(tag_t part) : m_part(part) {}
    const char* BuilderClassName() const override { return "CornerTypeBuilder"; }
    tag_t Part() const { return m_part; }

    int GetRouteCornerType() const { return m_type; }
    int GetRouteCornerBendMethod() const { return m_method; }
    double GetRouteCornerRadius() const { return m_radius; }
    double GetRouteCornerRatio() const { return m_ratio; }
    int GetRouteCornerNumberOfMiters() const { return m_miters; }
    bool GetRouteCornerRequireLinearSolution() const { return m_linear; }
    void SetRouteCornerRequireLinearSolution(bool linear);
    // The address of the tag of the elbow part an elbow corner uses; the builder reads the tag
    // through it when it needs the part, so the address must stay valid while the builder lives
    // (null forgets it).
    void SetRouteCornerTagOfPartForElbow(const tag_t* address);
    const tag_t* GetRouteCornerTagOfPartForElbow() const { return m_elbowPartAddress; }
    // The elbow part the address holds now; null without an address.
    tag_t ElbowPart() const;
    // The elbow part each address handed over held when it came, in the order they came.
    const std::vector<tag_t>& ElbowPartHandOvers() const { return m_elbowHandOvers; }
    // The elbow's characteristics as last handed over through the interface (copies).
    const std::vector<CharacteristicList::Entry>& ElbowPartCharacteristics() const { return m_elbowPart; }
    const std::vector<CharacteristicList::Entry>& ElbowAttributeCharacteristics() const {
        return m_elbowAttributes;
    }
    // The bend radius table chosen for a table bend; empty before one is chosen.
    const std::string& GetBendTableName() const { return m_tableName; }

    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

private:
    friend class CornerTypeBuilderInterface;
    tag_t m_part;
    int m_type = None;
    int m_method = Radius;
    double m_radius = 0.0;
    double m_ratio = 0.0;
    int m_miters = 0;
    bool m_linear = false;
    const tag_t* m_elbowPartAddress = nullptr;
    std::vector<tag_t> m_elbowHandOvers;
    std::vector<CharacteristicList::Entry> m_elbowPart;
    std::vector<CharacteristicList::Entry> m_elbowAttributes;
    std::string m_tableName;
};

struct CornerTypeBuilderFactory {
    // A new corner-type builder of the part, its creator's to end ("Builder" Destroy, or logged
    // for deletion and an update); null when the part is no part.
    static CornerTypeBuilder* Create(tag_t part);
};

class CornerTypeBuilderInterface : public JAM::JournalledInterface {
public:
    CornerTypeBuilderInterface() : JAM::JournalledInterface("Routing.CornerTypeBuilder") {}
    // Each takes the builder first; a null builder answers 1 and changes nothing.
    // The bend radius table of a table bend, by name; a null or empty name answers 1, a name no
    // table list of the session holds ROUTE_ERR_BEND_TABLE_UNKNOWN (the table chosen stays).
    int ChooseBendRadiusTable(CornerTypeBuilder* builder, const char* tableName);
    // The name of the chosen table into *tableName (empty when none is chosen); a null output
    // answers 1.
    int AskBendRadiusTableName(CornerTypeBuilder* builder, std::string* tableName);
    // The elbow part's characteristics, and the attributes the elbow is given, copied from the
    // list (a null list answers 1); each replaces what was handed over before.
    int SetElbowPartCharacteristics(CornerTypeBuilder* builder, const CharacteristicList* list);
    int SetElbowAttributeCharacteristics(CornerTypeBuilder* builder, const CharacteristicList* list);
};

// Whether a table list of the session holds a bend radius table of that name, as the preferences
// family answers it; installed by that family when it loads.
void SetBendTableSource(bool (*known)(const std::string& name));

} // namespace Velt::Routing
