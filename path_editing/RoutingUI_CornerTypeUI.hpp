// The corner-type block "Corner" (block name "CornerTypeBuilder"): the corner a dialog gives, its
// bend method, radius or ratio, the elbow part of an elbow corner, the linear segments and the
// alternate solution of S-bends, the number of miters of a mitered bend, and the bend radius
// tables of the application view with their import and listing.
//
// Handed a Routing::CornerTypeBuilder as init object (Assign Corner's) the block works on it;
// without one it makes its own for the work part, and a factory that makes none raises "Create
// CornerTypeBuilder failed". The block's fields show the builder's values.
//
// Process-wide, while the library is loaded, the block keeps the names of the bend radius tables
// it has shown, the elbow part last specified and that elbow's characteristics; a later block
// whose owner set the retain flags shows them again. Each block has its own tree-list application
// over its own table tree.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "base/UString.hpp"
#include "geom/Math.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "routing/CornerTypeBuilder.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/ExpressionBlock.hpp"
#include "ui/blocks/ToleranceBlocks.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <vector>

namespace Velt::RoutingUI {

// The attribute numbers differ from the member order: the three opaque values, the number of
// miters and the flags were numbered as they came.
#define VOXA_ATTRIBUTES_CornerTypeUI(A, V)                                                                   \
    A(ChildBlock<UICOMP_group>, m_routeCorner, RouteCorner, 0x80000000)                                      \
    A(ChildBlock<UICOMP_enum>, m_routeCornerTypeOptions, RouteCornerTypeOptions, 0x80000001)                 \
    A(ChildBlock<UICOMP_enum>, m_routeCornerBendOptions, RouteCornerBendOptions, 0x80000002)                 \
    A(ChildBlock<UICOMP_radius_dim>, m_routeCornerRadius, RouteCornerRadius, 0x80000003)                     \
    A(ChildBlock<UICOMP_label>, m_validRadiusRange, ValidRadiusRange, 0x80000004)                            \
    A(ChildBlock<UICOMP_expression>, m_routeCornerRatioToDiameter, RouteCornerRatioToDiameter, 0x80000005)   \
    A(ChildBlock<UICOMP_label>, m_routeCornerElbowLabel, RouteCornerElbowLabel, 0x80000006)                  \
    A(ChildBlock<UICOMP_button>, m_routeCornerSpecifyElbow, RouteCornerSpecifyElbow, 0x80000007)             \
    A(ChildBlock<UICOMP_toggle>, m_routeCornerRequireLinearSolution, RouteCornerRequireLinearSolution,       \
      0x80000008)                                                                                            \
    A(ChildBlock<UICOMP_button>, m_routeCornerAlternativeSolution, RouteCornerAlternativeSolution,           \
      0x80000009)                                                                                            \
    A(ChildBlock<UICOMP_tree_control>, m_routeCornerBendRadiusTable, RouteCornerBendRadiusTable, 0x8000000A) \
    A(ChildBlock<UICOMP_button>, m_routeCornerImportBendRadiusTable, RouteCornerImportBendRadiusTable,       \
      0x8000000B)                                                                                            \
    A(ChildBlock<UICOMP_button>, m_routeCornerBendRadiusTableInfo, RouteCornerBendRadiusTableInfo,           \
      0x8000000C)                                                                                            \
    A(Opaque<tag_t>, m_routeCornerTagOfPartForElbow, RouteCornerTagOfPartForElbow, 0x8000000F)               \
    A(Opaque<void>, m_routeCornerLoadedPartCharx, RouteCornerLoadedPartCharx, 0x80000010)                    \
    A(Opaque<void>, m_routeCornerAppliedCharx, RouteCornerAppliedCharx, 0x80000011)                          \
    A(ChildBlock<UICOMP_integer>, m_routeCornerNumberOfMiters, RouteCornerNumberOfMiters, 0x80000017)        \
    A(Integer, m_routeCornerNumOfCharx, RouteCornerNumOfCharx, 0x80000012)                                   \
    A(Logical, m_routeCornerStateOfLinearPortion, RouteCornerStateOfLinearPortion, 0x8000000D)               \
    A(Logical, m_routeCornerIsRadiusUpdated, RouteCornerIsRadiusUpdated, 0x8000000E)                         \
    A(Logical, m_routeCornerIsRetainValueBendTable, RouteCornerIsRetainValueBendTable, 0x80000013)           \
    A(Logical, m_routeCornerIsRetainValueElbowName, RouteCornerIsRetainValueElbowName, 0x80000014)           \
    A(Logical, m_routeCornerIsRatioUpdated, RouteCornerIsRatioUpdated, 0x80000015)                           \
    A(Logical, m_routeCornerIsBendOptionsUpdated, RouteCornerIsBendOptionsUpdated, 0x80000016)

VOXA_CLASS_ID(CornerTypeUI)
class CornerTypeUI : public UICOMP {
    VOXA_UI_CLASS(CornerTypeUI, UICOMP, "Velt::RoutingUI::CornerTypeUI", 0x80000018, KindUi,
                  VOXA_ATTRIBUTES_CornerTypeUI)
public:
    // The corner types in option order (the codes the owners use) and the bend methods.
    enum CornerType { None = 0, Miter, Bend, SBend, SElbow, UBend, UElbow, Cope, MiteredBend };
    enum BendMethod { Radius = 0, RatioToDiameter, BendRadiusTable };

    // Members, titles, options and icons; Bend made insensitive (with the user-suppressible
    // message) while assembly constraints are delayed.
    void set_default_configuration() override;
    // The layout, the diagnostics service, the block's tree-list application over its table
    // tree, then the remembered table rows and the stored elbow as the retain flags say.
    void dialog_post_constructor() override;
    // Hands the linear-segments toggle to the builder, clears the four change flags, then reacts
    // to the child that changed; always handled.
    OM::UpdateResult update() override;
    // "CornerTypeBuilder" for this class itself.
    const char* AskBlockName() const override;
    // The one top-level item of the layout: the "Corner" group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

    // Own operations, in the order the owners' Parts give them.
    virtual void SetCornerTypeSensitivity(int index, bool sensitive);
    virtual bool IsCornerTypeSensitive(int index);
    virtual void SetCornerTypeVisibility(int index, bool visible);
    virtual bool IsCornerTypeVisible(int index);
    // A method index outside 0 to 2 is an assertion failure and changes nothing.
    virtual void SetBendMethodVisibility(int index, bool visible);
    virtual void UpdateVisibility();
    virtual void SetRadius(double radius);
    virtual void SetRatio(double ratio);
    virtual double GetRatio();
    virtual void SetBendMethod(int method);
    virtual void SetCornerType(int type);
    virtual void ApplyElbowPart();
    virtual double GetRadius();
    virtual bool GetRequireLinearSolution();
    virtual void SetRequireLinearSolution(bool linear);
    virtual void SetAlternateSolutionSensitivity(bool sensitive);
    virtual bool GetLinearPortionState();
    // The elbow label and part from the stored characteristics; the caller hands the part to the
    // builder (ApplyElbowPart). A failure to load is reported and the block goes on.
    virtual void LoadElbowFromStoredCharx();
    virtual void SpecifyElbow();
    virtual void ReloadBendTableNames();
    virtual void SetElbowLabel(const UString& name);
    virtual bool HasStoredElbowCharx();
    virtual void SetRadiusHandlePosition(const Math::Point3& point, const Math::Vector3& direction);
    virtual void SetValidRadiusRangeText(const UString& text);
    virtual void SetValidRadiusRangeVisibility(bool visible);
    virtual Routing::CornerTypeBuilder* GetCornerTypeBuilder();
    virtual void HideRadiusHandle(bool hidden);
    virtual void ApplyCornerPreference();
    virtual void ApplyPreferredValue();
    virtual void AddBendTableName(const UString& name);
    virtual int GetCornerType();
    virtual int GetBendMethod();
    virtual void SetNumberOfMiters(int count);

    // The tree-list row callback: events 0 and 7 on a row hand its table name to the builder; a
    // name the builder refuses is told with the host's text for the status.
    static void OnBendTableRowSelected(int row, int event, void* block);

private:
    void implement_init(void* initObject);
    void AddBendTableRow(const UString& name);
    void ImportBendRadiusTable();
    void ListBendTableContents();
    bool HasElbowAngle90();
    // The block's tree-list application over its table tree; null before dialog_post_constructor.
    EASYTL_app* TableApp() const;
    // Hands the elbow's part characteristics and its attribute characteristics to the builder.
    void HandElbowCharacteristicsToBuilder(const Routing::CharacteristicList* part,
                                           const Routing::CharacteristicList* attributes);
};

} // namespace Velt::RoutingUI
