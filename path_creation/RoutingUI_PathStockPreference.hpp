// The stock preference block: the stock, overstock, filler or space reservation a command lays,
// chosen by one of eight assign-stock methods and held by a path-stock builder that the block is
// given by its owner or creates. Path-creation and stock dialogs hold it as a child block and
// configure it in their set-up:
//
//   owner                  SetRequireStockSelection  HideAssignStockMethod  SetSpecifyItemMode
//   Create Linear Path     -                         7                      1
//   Heal Path (init)       -                         7                      1
//   Quick Path             true                      7                      1
//   Spline Path            false                     7                      1 (9 for a space
//                                                                            reservation edited)
//   Stock                  true                      2, 3, 4, 5, 7          1
//   Stock Transition       false                     2, 3, 4, 5, 7          1
//   Overstock              true                      2, 3, 4, 5, 7          11
//   Filler Stock           -                         2, 0, 3, 4, 5, 7       10
//   Overstock on Fittings  true                      2, 3, 4, 5             11
//   Space Reservation      true                      2, 7                   9
//
// Owners read the choice back through GetRoutingBuilder and call ValidateSensitivity after
// their own updates. The reduced library's block only chooses "None", "Default" or "Start
// Object" for a path-stock builder it makes through the host's direct creation function; its
// owners configure nothing.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::Routing {
class PathStockBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// Item kinds an owner puts the block into (SetSpecifyItemMode).
inline constexpr int kStockItemMode = 1;
inline constexpr int kSpaceReservationItemMode = 9;
inline constexpr int kFillerItemMode = 10;
inline constexpr int kOverstockItemMode = 11;

// The accessors of four attributes carry a suffix: the plain names are the block's own
// operations (SetSpecifyItemMode, SetRequireStockSelection, GetRectangularRotation,
// GetFlatOvalRotation), which do more than store the value.
#define VOXA_FULL_ATTRIBUTES_PathStockPreference(A)                                                          \
    A(ChildBlock<UICOMP_selection>, m_stockSelection, StockSelection, 0x80000000)                            \
    A(ChildBlock<UICOMP_enum>, m_assignStockMethod, AssignStockMethod, 0x80000001)                           \
    A(ChildBlock<UICOMP_two_sided_linear>, m_diameterValue, DiameterValue, 0x80000002)                       \
    A(ChildBlock<UICOMP_button>, m_specifyStockButton, SpecifyStockButton, 0x80000003)                       \
    A(Text, m_specifiedStockTitle, SpecifiedStockTitle, 0x80000004)                                          \
    A(Text, m_specifiedStockName, SpecifiedStockName, 0x80000005)                                            \
    A(ChildBlock<UICOMP_two_sided_linear>, m_rectangularWidth, RectangularWidth, 0x80000006)                 \
    A(ChildBlock<UICOMP_two_sided_linear>, m_rectangularHeight, RectangularHeight, 0x80000007)               \
    A(ChildBlock<UICOMP_angular_dim>, m_rectangularRotation, RectangularRotationDimension, 0x80000008)       \
    A(ChildBlock<UICOMP_two_sided_linear>, m_flatOvalWidth, FlatOvalWidth, 0x80000009)                       \
    A(ChildBlock<UICOMP_two_sided_linear>, m_flatOvalHeight, FlatOvalHeight, 0x8000000A)                     \
    A(ChildBlock<UICOMP_angular_dim>, m_flatOvalRotation, FlatOvalRotationDimension, 0x8000000B)             \
    A(ChildBlock<UICOMP_group>, m_stockGroup, StockGroup, 0x8000000C)                                        \
    A(Integer, m_specifyItemMode, SpecifyItemModeValue, 0x8000000D)                                          \
    A(Logical, m_requireStockSelection, RequireStockSelectionValue, 0x8000000E)

// The reduced block holds only its "Assign Stock" choice.
#define VOXA_ATTRIBUTES_PathStockPreference(A, V)                                                            \
    VOXA_FULL_ONLY(VOXA_FULL_ATTRIBUTES_PathStockPreference(A))                                              \
    VOXA_REDUCED_ONLY(A(ChildBlock<UICOMP_enum>, m_assignStock, AssignStock, 0x80000000))

VOXA_CLASS_ID(PathStockPreference)
class PathStockPreference : public UICOMP {
    VOXA_UI_CLASS(PathStockPreference, UICOMP, "Velt::RoutingUI::PathStockPreference",
                  VOXA_TAG(0x80000015, 0x80000006), KindUi, VOXA_ATTRIBUTES_PathStockPreference)
public:
#ifdef VOXA_REDUCED_BUILD
    // What the factory runs on a new block: init with no init object, then post_init.
    void InitCreate();
#endif
    // The assign-stock methods: indices of the method choice and the builder's method.
    enum Method {
        NoStock = 0,
        PreferredStock = 1,
        StartObject = 2,
        Circular = 3,
        Rectangular = 4,
        FlatOval = 5,
        SpecifiedStock = 6,
        DefaultStock = 7,
    };
    static constexpr int kMethodCount = 8;

    // The attached builder as a path-stock builder; null when it is of another type.
    virtual Routing::PathStockBuilder* GetRoutingBuilder();
#ifdef VOXA_REDUCED_BUILD
    // The options of the reduced block's "Assign Stock" choice, which the builder holds.
    static constexpr int kAssignNone = 0;
    static constexpr int kAssignDefault = 1;
    static constexpr int kAssignStartObject = 2;

    // "Assign Stock" is shown while the builder finds the stock its choice names (its status is
    // 0); otherwise it is hidden and set back to "None".
    virtual void ValidateSensitivity();

    void set_default_configuration() override;

private:
    // Makes the builder through the host's direct creation function, and gives it to a linear path
    // builder handed over as the init object.
    void implement_init(void* initObject);
#else
    // Shows the fields the builder's method needs, then refreshes the title.
    virtual void ValidateSensitivity();
    // true also hides "None"; a later false does not show it again.
    virtual void SetRequireStockSelection(bool required);
    // 1 stock, 9 space reservation, 10 filler, 11 overstock (switches to the overstock texts,
    // keeping hidden options hidden); tells the builder the matching item kind.
    virtual void SetSpecifyItemMode(int itemKind);
    // Indices outside 0-7 are ignored by these three.
    virtual void HideAssignStockMethod(int index);
    virtual void SetAssignStockMethodSensitivity(int index, bool sensitive);
    // Chooses the method and reports the choice to the framework with the event code.
    virtual void SelectAssignStockMethod(int index, int event);
    // The diameter's handle at the curve's parametric mid-point, along its normal there.
    virtual void PositionDiameterHandle(tag_t curve);
    virtual double GetDiameter();
    // Writes the diameter as a typed value (event 2): a value the block refuses is not taken.
    virtual void SetDiameter(double diameter);
    // "Stock : <name>", "Overstock : <name>" or "Space Reservation : <name>", at most 132
    // characters, as the block's title and the pick's label.
    virtual void UpdateBlockTitle();
    virtual void SetDiameterHandleVisibility(bool visible);
    // Lets the pick take stock carriers while the method is "Specified Stock", nothing otherwise.
    virtual void UpdateStockSelectionFilter();
    // Degrees.
    virtual double GetRectangularRotation();
    virtual double GetFlatOvalRotation();
    virtual void SetOrientationGroupExpanded(bool expanded);
    // The width, height and rotation handles of the sized method on the segment; nothing for a
    // null segment or another method.
    virtual void ShowOrientationHandles(tag_t segment);
    // Takes the stock the object carries into the builder; whether it was a sized stock shown in
    // the block. False for a null object and in application 84.
    virtual bool LoadStockFromObject(tag_t object);

    // The name the stock dialogs use for HideAssignStockMethod.
    void HideAssignMethod(int index) { HideAssignStockMethod(index); }
    // Whether the block chooses overstock (its own item mode, so a block in another dialog never
    // changes this block's title).
    bool IsOverstockMode() const { return m_specifyItemMode == kOverstockItemMode; }

    void set_default_configuration() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    bool value_changed(UIFW_double_observer* observer, const double* values, int count, int event) override;
    // 2 while the builder holds a stock choice; else 0 when a stock is required, 1 when not.
    int step_status(UICOMP* child) override;

private:
    void implement_init(void* initObject);
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);
    void implement_destroy();

    int CurrentMethod();
    void ReportMissingStock();
    void RestoreRememberedStock();
    void ShowRectangularSizes();
    void ShowFlatOvalSizes();
#endif
};

#ifdef VOXA_REDUCED_BUILD
struct PathStockPreferenceFactory {
    // A stock block with its choices built.
    static PathStockPreference* Create();
};
#endif

#ifndef VOXA_REDUCED_BUILD
// The stock an object carries as a pick of "Specified Stock" sees it, or null: an occurrence
// counts as its prototype; a solid body gives its stock, a component the stock of the picked
// part occurrence, a routing segment its stock when it carries exactly one.
tag_t GetStockOfObject(tag_t object, int entityType);
// The pick filter's callback: whether the candidate carries stock.
bool IsStockCarrier(tag_t candidate, int entityType);
#endif

} // namespace Velt::RoutingUI
