// "Attributes": the characteristics a routing item must or may carry, as typed fields in two
// groups, "Required" and "Optional". An integer characteristic gets an integer field, a real one
// a real field, any other a text field; each field's title is the characteristic's name, and the
// array it sits in says whether it is required. The owner fills the block from an item kind's
// defaults or field by field, copies known values in, refuses OK while a required text is empty,
// and reads the fields back into characteristic maps or lists.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_OptionalRequiredCharx(A, V)                                                          \
    A(ChildBlock<UICOMP_group>, m_mainGroup, MainGroup, 0x80000018)                                          \
    A(ChildBlock<UICOMP_group>, m_optGroup, OptionalGroup, 0x80000019)                                       \
    A(ChildBlock<UICOMP_group>, m_reqGroup, RequiredGroup, 0x8000001A)                                       \
    V(ChildBlockArray<UICOMP_integer>, m_optionalIntegers, OptionalIntegers, OptionalInteger, 0x8000001B)    \
    V(ChildBlockArray<UICOMP_double>, m_optionalReals, OptionalReals, OptionalReals, 0x8000001C)             \
    V(ChildBlockArray<UICOMP_string>, m_optionalStrings, OptionalStrings, OptionalStrings, 0x8000001D)       \
    V(ChildBlockArray<UICOMP_integer>, m_requiredIntegers, RequiredIntegers, RequiredInteger, 0x8000001E)    \
    V(ChildBlockArray<UICOMP_double>, m_requiredReals, RequiredReals, RequiredReals, 0x8000001F)             \
    V(ChildBlockArray<UICOMP_string>, m_requiredStrings, RequiredStrings, RequiredStrings, 0x80000020)

VOXA_CLASS_ID(OptionalRequiredCharx)
class OptionalRequiredCharx : public UICOMP {
    VOXA_UI_CLASS(OptionalRequiredCharx, UICOMP, "Velt::RoutingUI::OptionalRequiredCharx", 0x80000031, KindUi,
                  VOXA_ATTRIBUTES_OptionalRequiredCharx)
public:
    // Each appends one field with the name as its title and the value, to the required or the
    // optional fields of its type. When the host cannot make the field or cannot take the name
    // in its locale encoding (ROUTE_ERR_CHARX_NAME_NOT_CONVERTED), the error passes on and the
    // block stays as it was.
    virtual void AddRealCharx(const UString& name, double value, bool required);
    virtual void AddIntegerCharx(const UString& name, int value, bool required);
    virtual void AddStringCharx(const UString& name, const UString& value, bool required);
    // Whether a required text field is still empty; integer and real fields never are.
    virtual bool HasPendingRequiredCharx();
    // Writes the optional fields into the first list and the required ones into the second,
    // through "Routing.CharacteristicList". A refused write raises the host's error; what was
    // written before it stays, so a caller that needs all or nothing writes into lists it
    // discards on error.
    virtual void GetAllCharx(Routing::CharacteristicList* optional, Routing::CharacteristicList* required);
    // Adds every field as (title, typed value) to the map of its kind, texts first, then integers,
    // then reals. A name the map already holds in any letter case keeps its entry there; the maps
    // are not emptied first.
    virtual void GetAllCharxMap(Routing::CharxMap& optional, Routing::CharxMap& required);
    // Appends fields for the application view's optional and required characteristics of the
    // item kind (2 stock, 4 fabrication, 5 watertight fittings, any other a part), valued from
    // the map (may be null), the environment, or a blank of the declared type. Fields already
    // there stay. When the host cannot make a field, the block goes back to what it showed
    // before the call and the host's error passes on.
    virtual void InitializeCharx(ROUTE_charx_env_type_e kind, const Routing::CharxMap* values);
    // Removes every field; the "Attributes" group is hidden.
    virtual void ClearCharxData();
    // Sets each field whose title the map holds (in any letter case) to the entry's value as the
    // field's type reads it; other fields keep theirs, entries that match no field are ignored.
    virtual void UpdateCharx(const Routing::CharxMap& charx);

    // Framework operations.
    void set_default_configuration() override;
    OM::UpdateResult update() override;
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    // Rebuilds the inner groups' member lists from the arrays: texts, integers, reals.
    virtual void UpdateDialog();
    // Shows, hides, expands and collapses the groups after what the arrays hold.
    virtual void SetVisibilities();

    void implement_init(void* initObject);
    // The name in the host's locale encoding, for a field's title; raises when the host gives none.
    static char* LocaleTitle(const UString& name);
    // What the block shows: the arrays' lengths and how the groups stand, to go back to when a
    // fill fails part-way.
    struct Shown {
        int optionalIntegers, optionalReals, optionalStrings, requiredIntegers, requiredReals,
            requiredStrings;
        bool visible[3], expanded[3]; // "Attributes", "Optional", "Required"
    };
    Shown AskShown() const;
    void ShowAgain(const Shown& shown);
};

} // namespace Velt::RoutingUI
