// Watertight fittings: a new part that seals routing members where they pass through a structure,
// a flange made from a section (curves) at an offset along a direction, of a thickness, shown by a
// new component of the part it was made in and carrying the characteristics it was given.
//
// The watertight-fittings builder is made by the route manager for a part
// (RouteManager::CreateWatertightFittingsBuilder) and written through the journalled interface
// "Routing.WatertightFittingsBuilder" (the new part's name, the optional and the required
// characteristics). The dialog's child blocks are built from it (UI::FW::ISubBuilders):
// "m_fittingMembers" from its collector sub-builder, every other block from the builder itself.
// The section block "m_flangeSketch" binds to it (UI::FW::ISelectionBinding) and holds the
// section's curves; the dimensions show "flangeOffset" and "flangeThickness", the direction block
// "flangeDirection" (whether the flange direction is reversed) (UI::FW::IBoundValues). A commit
// makes the part.
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <string>
#include <vector>

namespace Velt::Routing {

class WatertightFittingsBuilder : public JAX_BUILDER,
                                  public UI::FW::ISubBuilders,
                                  public UI::FW::IBoundValues,
                                  public UI::FW::ISelectionBinding {
public:
    explicit WatertightFittingsBuilder(tag_t part);
    ~WatertightFittingsBuilder() override;
    const char* BuilderClassName() const override { return "WatertightFittingsBuilder"; }

    tag_t GetPart() const { return m_part; }
    RouteObjectCollectorBuilder* GetMembersCollector() const;
    // What the bound blocks hold now: the collected members and the section's curves (none
    // before a block is bound).
    std::vector<tag_t> GetMembers() const;
    std::vector<tag_t> GetSection() const;
    double GetOffset() const { return m_offset; }
    double GetThickness() const { return m_thickness; }
    bool GetDirectionReversed() const { return m_reversed; }
    // The flange direction: along the first member segment (+Z of the part without one), turned
    // round when reversed.
    Math::Vector3 GetDirection() const;
    const std::string& GetPartName() const { return m_partName; }
    // What the last list given through the interface held (copies: the lists stay their giver's).
    const CharxMap& GetOptionalCharacteristics() const { return m_optional; }
    const CharxMap& GetRequiredCharacteristics() const { return m_required; }

    // 0 when the builder can make the part: a section, a positive thickness, members and a part
    // name; otherwise the code of the first thing missing (ROUTE_ERR_WATERTIGHT_NO_SECTION,
    // _THICKNESS, _NO_MEMBERS, _NO_NAME).
    int Check() const;
    // 0 when a preview can be drawn: a section and a positive thickness; otherwise the code of
    // what is missing.
    int PreviewCheck() const;
    // The flange as a preview body (geom/PreviewBody.hpp, along the section's first curve, the
    // section "WATERTIGHT_FLANGE" of the thickness as width and the offset as height): count and an
    // SM_alloc array the receiver frees. The framework that shows the body takes it over. None
    // (count 0, null array) while PreviewCheck refuses.
    void CreatePreviewBodies(int* count, tag_t** bodies);
    int Validate() const override { return Check(); }

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    // The dimensions take a number, the direction a logical; anything else is refused.
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    void BindSelection(UICOMP_selection* block) override;

protected:
    // Makes the new part of the name, a component of it in the part (placed at the identity) and
    // the fitting's record, the component carrying the characteristics (the required over the
    // optional); the component is the result. Refused, making nothing: what Check refuses, a part
    // shown nowhere (Geom::BadObjectCode), the name of a part there is already, letter case
    // ignored (ROUTE_ERR_WATERTIGHT_PART_EXISTS).
    int DoCommit(tag_t* result) override;

private:
    friend class WatertightFittingsBuilderInterface;
    tag_t m_part;
    tag_t m_collector = NULL_TAG;
    tag_t m_section = NULL_TAG; // the bound section block
    double m_offset = 0.0;
    double m_thickness = 0.0;
    bool m_reversed = false;
    std::string m_partName;
    CharxMap m_optional, m_required;
};

class WatertightFittingsBuilderInterface : public JAM::JournalledInterface {
public:
    WatertightFittingsBuilderInterface() : JAM::JournalledInterface("Routing.WatertightFittingsBuilder") {}
    // The new part's full name (UTF-8; null is refused). A null builder answers 1.
    int SetPartName(WatertightFittingsBuilder* builder, const char* name);
    // The characteristics the list holds now, copied (the list stays the caller's to release); a
    // null list gives none. A null builder answers 1.
    int SetOptionalCharacteristics(WatertightFittingsBuilder* builder, const CharacteristicList* list);
    int SetRequiredCharacteristics(WatertightFittingsBuilder* builder, const CharacteristicList* list);
};

// What a committed watertight fitting was made of.
struct WatertightFitting {
    tag_t part = NULL_TAG;      // the new part
    tag_t component = NULL_TAG; // the component that shows it in the part it was made in
    std::string name;           // the part's full name
    std::vector<tag_t> members;
    std::vector<tag_t> section;
    double offset = 0.0;
    double thickness = 0.0;
    Math::Vector3 direction;
};

// The watertight fitting a component shows; null for another tag or a component gone.
const WatertightFitting* FindWatertightFitting(tag_t component);

} // namespace Velt::Routing
