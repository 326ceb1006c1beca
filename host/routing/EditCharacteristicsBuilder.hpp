// The edit-characteristics builder: changes the characteristics and the routing level that
// collected routing parts or stock carry. Made by the route manager
// (CreateEditCharacteristicsBuilder), driven through "Routing.EditCharacteristicsBuilder" and
// committed through "Builder".
//
// What it offers is read from the collection (Refresh): the characteristics the current
// application view names for the kind of each collected object (stock for a stock, its body, a
// component standing for a stock or a fitting overstock; part for any other object). A required
// characteristic is offered when every collected object carries it; an optional one when the view
// names it optional for every collected object's kind and it is not offered as required. The two
// maps give each offered name with its declared type and, when the objects agree on it, their
// value (else a value of that type without text).
//
// The values to write are two characteristic lists (required and optional) that the builder owns
// and hands out (AskRequiredList, AskOptionalList): the caller sets values on them through
// "Routing.CharacteristicList" and reads them back as maps (Routing::ReadCharacteristicList), the
// list-to-map round trip its rows show. Reset fills the lists with the values the collected
// objects agree on; Clear empties them. A commit writes, into every collected object, each list
// value that differs from what the last Reset put there, and takes away from them each value the
// lists no longer hold; values nobody touched stay as each object had them.
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_routeObjectCollector"
// from its collector, every other block from the builder itself; the selection block built from
// it is its reference-object selection (UI::FW::ISelectionBinding).
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <vector>

namespace Velt::Routing {

class EditCharacteristicsBuilder : public JAX_BUILDER,
                                   public UI::FW::ISubBuilders,
                                   public UI::FW::ISelectionBinding {
public:
    // A builder of the part whose collector starts with the objects; what it offers is read
    // from them, and its lists start with the values they agree on.
    EditCharacteristicsBuilder(tag_t part, const std::vector<tag_t>& objects);
    ~EditCharacteristicsBuilder() override;
    const char* BuilderClassName() const override { return "EditCharacteristicsBuilder"; }

    RouteObjectCollectorBuilder* GetRouteObjectCollector() const;
    // The object the bound reference selection holds (its last one), or null.
    tag_t GetReferenceObject() const;
    const UString& GetRoutingLevel() const { return m_routingLevel; }
    const CharxMap& GetRequiredCharacteristics() const { return m_required; }
    const CharxMap& GetOptionalCharacteristics() const { return m_optional; }
    CharacteristicList* RequiredList() const;
    CharacteristicList* OptionalList() const;

    // Takes up the collection as it now stands: the offered names, types and agreed values and
    // the routing level are read again; list values of names no longer offered go.
    void Refresh();
    // The lists hold the agreed values of the offered names (the routing level the agreed one).
    void ResetValues();
    // The lists hold nothing, the routing level is empty.
    void ClearValues();
    // The values the reference object carries for the offered names go into the lists. Refused,
    // changing nothing, with ROUTE_ERR_REFERENCE_WITHOUT_REQUIRED when the object (a stock body
    // standing for its stock) carries none of the required characteristics the application view
    // names for its kind, and Geom::BadObjectCode for a tag of no object.
    int InheritFromReferenceObject(tag_t object);
    void SetRoutingLevel(const UString& level) { m_routingLevel = level; }

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    void BindSelection(UICOMP_selection* block) override;

protected:
    // Writes the changes (see above) into every collected object under the undo mark "Edit
    // Characteristics", recorded for undo. Refuses, changing nothing, with
    // ROUTE_ERR_NO_OBJECTS_TO_EDIT for an empty collection and Geom::BadObjectCode when a
    // collected object is gone.
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    tag_t m_collector = NULL_TAG;
    tag_t m_reference = NULL_TAG; // the bound reference selection block
    tag_t m_requiredList = NULL_TAG;
    tag_t m_optionalList = NULL_TAG;
    CharxMap m_required, m_optional;             // offered: declared types, agreed values
    CharxMap m_agreedRequired, m_agreedOptional; // the values the objects agree on
    CharxMap m_baseRequired, m_baseOptional;     // what the last Reset put into the lists
    UString m_agreedLevel, m_routingLevel, m_baseLevel;
};

class EditCharacteristicsBuilderInterface : public JAM::JournalledInterface {
public:
    EditCharacteristicsBuilderInterface() : JAM::JournalledInterface("Routing.EditCharacteristicsBuilder") {}
    // Each answers Geom::BadObjectCode for a tag or pointer of no edit-characteristics builder.
    int ResetValues(tag_t builder);
    int ClearValues(tag_t builder);
    // 0 when the reference's values were taken; see InheritFromReferenceObject.
    int InheritFromReferenceObject(EditCharacteristicsBuilder* builder, tag_t object);
    // A null text sets the empty level.
    int SetRoutingLevel(EditCharacteristicsBuilder* builder, const char* level);
    // The builder's own lists (they end with it; the caller never releases them); a null output
    // answers 1.
    int AskRequiredList(EditCharacteristicsBuilder* builder, CharacteristicList** list);
    int AskOptionalList(EditCharacteristicsBuilder* builder, CharacteristicList** list);

private:
    int AskList(const char* operation, EditCharacteristicsBuilder* builder, bool required,
                CharacteristicList** list);
};

// The characteristic names, with their declared legacy types as value types, that the current
// application view defines for stock (stock true) or parts, required or optional. The routing
// family asks them of the preferences family, which installs the source at load; without a
// source there are none.
using CharacteristicDefaultsSource = CharxMap (*)(bool stock, bool required);
void SetCharacteristicDefaultsSource(CharacteristicDefaultsSource source);

// The routing level an object carries (a stock body: its stock's); empty when none.
UString AskRoutingLevel(tag_t object);

} // namespace Velt::Routing
