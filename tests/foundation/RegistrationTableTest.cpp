// The registration row of every class the library registers, as the host received it: full
// name, parent, schema, kind word, class tag and each attribute in declared order (name, kind,
// tag). A class the library registers without a row here fails the test, and so does a row
// whose class the library no longer registers.
#include "control/hostsim.hpp"
#include "om/OM.hpp"
#include "ui/UICOMP.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <set>
#include <string>
#include <vector>

using namespace Velt;

namespace {

// The three kind words a row can carry. They are compared whole with the kind the host holds, so a
// class that gains or loses a single bit fails its row. This one is what nearly the whole table
// uses.
constexpr std::uint32_t kUi = 0x1200;
// Differs from kUi in the lowest bit alone. RoutingPointToolComp is the one row that has it: the
// simple and the X-or-Y point tools derive from that class, and their own rows go back to kUi.
constexpr std::uint32_t kAbstractUi = 0x1201;
// Lacks the 0x200 bit that the other two kind words share. It belongs to
// StockOffsetPointCompListHelper, whose parent is Velt::OM::TaggedObject rather than a block,
// which is also why the offset check further down needs a second starting point for plain objects.
constexpr std::uint32_t kPlain = 0x1000;

// An attribute kind as the host sees it: type code, element count, flags, allowed class and
// default text (null: none).
struct Kind {
    // Compared as a bare number. Kinds that differ in meaning can share a code: children,
    // references and child arrays are all 4, and a real and a point are both 6, so the type alone
    // does not tell them apart and the count and flags must match as well.
    std::uint16_t type;
    // Zero for a single value, a fixed number for a fixed group (3 for Point), and 0xFFFF, the
    // largest value the field holds, for the array kinds. Text also has 0 here, so a string counts
    // as one value and not as a run of characters.
    std::uint16_t count;
    // Compared bit for bit through Hex, so no flag is optional: a registration that adds one to an
    // attribute needs the same change in its kind here.
    std::uint32_t flags;
    // The one class name the attribute accepts. Left null by the kinds written with three values,
    // and null means that the registration must have its hasAllowed mark clear.
    const char* allowed = nullptr;
    // Null in every kind used by this table, so each attribute is at present expected to register
    // without a default. To expect one, give the kind a fifth value; the loop then demands the
    // hasDefault mark and the same text.
    const char* defaultText = nullptr;
};
// The four helpers below build kinds that differ in the class they allow. They keep the pointer
// they are given and copy no text, so the name has to outlive the table; the string literals in
// the rows do. Child is Ref with 0x10000 added to the flags: 0x1 becomes 0x10001.
constexpr Kind Child(const char* cls) { return {4, 0, 0x10001, cls}; }
// An attribute that points at an object of the given class without Child's 0x10000 flag. The path
// builder shared by several CreatePathUI blocks, the point list helpers and the m_lastCreated
// members are registered this way. Swapping Ref and Child in a row shows up as a flags mismatch,
// since the type and count are equal.
constexpr Kind Ref(const char* cls) { return {4, 0, 0x1, cls}; }
// Child with the open count 0xFFFF and 0x200 added to the flags: 0x10001 becomes 0x10201. The six
// lists of OptionalRequiredCharx use it, and the allowed class then applies to the elements.
constexpr Kind ChildArray(const char* cls) { return {4, 0xFFFF, 0x10201, cls}; }
// Ref with 0x800000 added. Just the m_createPathHelper of RoutingManipComp registers so; the
// members of the same name in the other CreatePathUI blocks are plain Ref. The difference is in
// the registrations, so the two must not be merged.
constexpr Kind PathBuilderRef(const char* cls) { return {4, 0, 0x800001, cls}; }
// Type code 0 is a real code here, not a mark for an unset kind, so an attribute whose type was
// left at zero would look like a Logical if its count and flags also agreed.
constexpr Kind Logical{0, 0, 0x1};
constexpr Kind Integer{3, 0, 0x1};
constexpr Kind Real{6, 0, 0x1};
// The same type code as Real with a count of 3, so the count is what separates three coordinates
// from one number.
constexpr Kind Point{6, 3, 0x1};
constexpr Kind Opaque{15, 0, 0x1};
// Carries the 0x200 flag that the array kinds also have, though its count is 0. The flag therefore
// does not by itself mean an array.
constexpr Kind Text{13, 0, 0x201};
// ModelTag with 0x1000000 added: 0x604001 becomes 0x1604001. The m_seedObject of
// RouteObjectCollector is the one attribute that has it.
constexpr Kind SeedTag{9, 0, 0x1604001};
// Type 9 is shared by all the tag kinds, and their flags tell them apart. Two more variants, with
// flags 0x3 and 0x1, are written out in the rows of StockOffsetPointComp and SplinePath, where
// each is used once.
constexpr Kind ModelTag{9, 0, 0x604001};
// ModelTag as an open array: the count goes to 0xFFFF and the flags gain 0x200, so 0x604001
// becomes 0x604201, the same step that leads from Child to ChildArray.
constexpr Kind TagArray{9, 0xFFFF, 0x604201};
// Shares the low part 0x4001 with ModelTag but has 0x3000000 in place of 0x600000, so it is a kind
// of its own and not ModelTag with a flag added.
constexpr Kind ParentComponentTag{9, 0, 0x3004001};

// One attribute of a row. The position in the row matters as much as the content, because the test
// compares the entries with the registered table index by index.
struct Attribute {
    const char* name;
    Kind kind;
    // The attribute's number within its schema, not within its class. Classes of one schema
    // continue each other's numbering: CreatePathUI takes 0x80000000 to 0x80000003 and
    // PathPointSelector goes on at 0x80000004. Two attributes of different schemas may well have
    // the same tag.
    std::uint32_t tag;
};

// The expected registration of one class. The id is left out on purpose of the comparison: the
// test asks of it just that it is not zero.
struct Row {
    const char* name;
    // The direct parent. It also decides where the class's own members may begin, since the offset
    // check starts from the size of the registered parent.
    const char* parent;
    // Often the class's own name, but classes registered together share one: DeleteObjects and
    // InfoObjects both name SelectObjects. PathStockPreference and LinearPathSettings name
    // Velt::RoutingUI::PathTools, which is not the name of any row.
    const char* schema;
    std::uint32_t kind;
    // Drawn from the same numbering as the attribute tags of the schema and lying above them. In
    // PathTools the attributes run from 0x80000000 to 0x80000014 and the two classes have
    // 0x80000015 and 0x80000016. A tag identifies a class only together with the schema:
    // StockOffsetPointComp and HealPathUI have 0x80000015 too.
    std::uint32_t tag;
    // Just what the class itself declares; inherited attributes stay in the parent's row.
    // DeleteObjects is therefore empty although its parent SelectObjects has m_objectCollector. An
    // empty list further demands that the host holds a null attribute table.
    std::vector<Attribute> attributes;
};

// Each library class has exactly one row, and the order of the rows is free. Within a row the
// attributes follow the order of declaration, which need not be that of the tags: OverstockUI
// opens with 0x80000016, and StockBrowserUI has m_commandType with 0x80000008 after m_fitStockView
// with 0x8000000F. Sorting by tag would break the comparison. Names are matched letter for letter,
// so spellings such as m_acutallyHaveAnOffset and m_ductEqvalentDiameterExp must stay as
// registered. A new attribute goes in at its declared place, often with later tags of the schema
// moving up.
const Row kRows[] = {
    {"Velt::RoutingUI::RouteObjectCollector",
     "Velt::UICOMP",
     "Velt::RoutingUI::RouteObjectCollector",
     kUi,
     0x80000002,
     {{"m_routingObjects", Child("Velt::RoutingUI::SelectionIntent"), 0x80000000},
      {"m_seedObject", SeedTag, 0x80000001}}},
    {"Velt::RoutingUI::SelectObjects",
     "Velt::UICOMP",
     "Velt::RoutingUI::SelectObjects",
     kUi,
     0x80000001,
     {{"m_objectCollector", Child("Velt::RoutingUI::RouteObjectCollector"), 0x80000000}}},
    {"Velt::RoutingUI::DeleteObjects",
     "Velt::RoutingUI::SelectObjects",
     "Velt::RoutingUI::SelectObjects",
     kUi,
     0x80000002,
     {}},
    {"Velt::RoutingUI::InfoObjects",
     "Velt::RoutingUI::SelectObjects",
     "Velt::RoutingUI::SelectObjects",
     kUi,
     0x80000003,
     {}},
    {"Velt::RoutingUI::SelectionIntent",
     "Velt::UICOMP_selection",
     "Velt::RoutingUI::SelectionIntent",
     kUi,
     0x80000004,
     {{"m_pHandler", Opaque, 0x80000000},
      {"m_method", Integer, 0x80000001},
      {"m_highlightStock", Logical, 0x80000002},
      {"m_highlightWirePath", Logical, 0x80000003}}},
    {"Velt::RoutingUI::CreatePathUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x80000029,
     {{"m_pointSelector", Child("Velt::RoutingUI::PathPointSelector"), 0x80000000},
      {"m_snapPreference", Child("Velt::RoutingUI::ElbowSnapPreference"), 0x80000001},
      {"m_stockPreference", Child("Velt::RoutingUI::PathStockPreference"), 0x80000002},
      {"m_pathPreference", Child("Velt::RoutingUI::LinearPathSettings"), 0x80000003}}},
    {"Velt::RoutingUI::PathPointSelector",
     "Velt::UICOMP",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x8000002A,
     {{"m_modeOption", Child("Velt::UICOMP_enum"), 0x80000004},
      {"m_pointTool", Child("Velt::RoutingUI::RoutingSimplePointToolComp"), 0x80000005},
      {"m_stockOffsetComp", Child("Velt::RoutingUI::StockOffsetUI"), 0x80000006},
      {"m_handle", Child("Velt::RoutingUI::RoutingManipComp"), 0x80000007},
      {"m_axisParallelComp", Child("Velt::RoutingUI::AxisParallel"), 0x80000008},
      {"m_xOrY", Child("Velt::RoutingUI::RoutingXorYPointToolComp"), 0x80000009},
      {"m_xAndY", Child("Velt::RoutingUI::RoutingXandYPointToolComp"), 0x8000000A},
      {"m_eccentricBranchPoint", Child("Velt::RoutingUI::EccentricBranchPoint"), 0x8000000B},
      {"m_createPathHelper", Ref("Velt::Routing::LinearPathBuilder"), 0x8000000C}}},
    {"Velt::RoutingUI::AxisParallel",
     "Velt::UICOMP",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x8000002B,
     {{"m_vectorTool", Child("Velt::UICOMP_vector"), 0x8000000D},
      {"m_offsetVal", Child("Velt::RoutingUI::LinearDimWithSelection"), 0x8000000E},
      {"m_createPathHelper", Ref("Velt::Routing::LinearPathBuilder"), 0x8000000F},
      {"m_userSelectedVectorFlag", Logical, 0x80000010}}},
    {"Velt::RoutingUI::LinearDimWithSelection",
     "Velt::UICOMP_linear_dim",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x8000002C,
     {{"m_createPathHelper", Ref("Velt::Routing::LinearPathBuilder"), 0x80000011},
      {"m_acutallyHaveAnOffset", Logical, 0x80000012}}},
    {"Velt::RoutingUI::StockOffsetUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x8000002D,
     {{"m_createPathHelper", Ref("Velt::Routing::LinearPathBuilder"), 0x80000013},
      {"m_basePoint", Child("Velt::RoutingUI::RoutingSimplePointToolComp"), 0x80000014},
      {"m_surfacePoint", Child("Velt::RoutingUI::RoutingSimplePointToolComp"), 0x80000015},
      {"m_offsetDirection", Child("Velt::UICOMP_vector"), 0x80000016},
      {"m_offsetExpression", Child("Velt::UICOMP_string"), 0x80000017},
      {"m_surfaceMode", Logical, 0x80000018}}},
    {"Velt::RoutingUI::RoutingPointToolComp",
     "Velt::UICOMP_point",
     "Velt::RoutingUI::CreatePathUI",
     kAbstractUi,
     0x8000002E,
     {{"m_createPathHelper", Ref("Velt::Routing::LinearPathBuilder"), 0x80000019},
      {"m_handledGesture", Logical, 0x8000001A}}},
    {"Velt::RoutingUI::RoutingSimplePointToolComp",
     "Velt::RoutingUI::RoutingPointToolComp",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x8000002F,
     {}},
    {"Velt::RoutingUI::RoutingXorYPointToolComp",
     "Velt::RoutingUI::RoutingPointToolComp",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x80000030,
     {{"m_previousPoint", Point, 0x8000001B}}},
    {"Velt::RoutingUI::RoutingXandYPointToolComp",
     "Velt::RoutingUI::RoutingXorYPointToolComp",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x80000031,
     {}},
    {"Velt::RoutingUI::RoutingManipComp",
     "Velt::UICOMP_manip",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x80000032,
     {{"m_slopeAngle", Real, 0x8000001C},
      {"m_createPathHelper", PathBuilderRef("Velt::Routing::LinearPathBuilder"), 0x8000001D},
      {"m_slopeType", Child("Velt::UICOMP_enum"), 0x8000001E},
      {"m_slopeValue", Child("Velt::UICOMP_string"), 0x8000001F}}},
    {"Velt::RoutingUI::ElbowSnapPreference",
     "Velt::UICOMP",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x80000033,
     {{"m_snapToElbowAngles", Child("Velt::UICOMP_toggle"), 0x80000020},
      {"m_angleTolerance", Child("Velt::UICOMP_double"), 0x80000021}}},
    {"Velt::RoutingUI::EccentricBranchPoint",
     "Velt::RoutingUI::AxisParallel",
     "Velt::RoutingUI::CreatePathUI",
     kUi,
     0x80000034,
     {{"m_branchSegmentStockDiameter", Real, 0x80000022},
      {"m_parentSegmentStockDiameter", Real, 0x80000023},
      {"m_defaultOrientation", Point, 0x80000024},
      {"m_defaultPosition", Point, 0x80000025},
      {"m_isMatchEccentricStockEnd", Child("Velt::UICOMP_toggle"), 0x80000026},
      {"m_defaultMethod", Integer, 0x80000027},
      {"m_countForInferredVector", Integer, 0x80000028}}},
    {"Velt::RoutingUI::PathStockPreference",
     "Velt::UICOMP",
     "Velt::RoutingUI::PathTools",
     kUi,
     0x80000015,
     {{"m_stockSelection", Child("Velt::UICOMP_selection"), 0x80000000},
      {"m_assignStockMethod", Child("Velt::UICOMP_enum"), 0x80000001},
      {"m_diameterValue", Child("Velt::UICOMP_two_sided_linear"), 0x80000002},
      {"m_specifyStockButton", Child("Velt::UICOMP_button"), 0x80000003},
      {"m_specifiedStockTitle", Text, 0x80000004},
      {"m_specifiedStockName", Text, 0x80000005},
      {"m_rectangularWidth", Child("Velt::UICOMP_two_sided_linear"), 0x80000006},
      {"m_rectangularHeight", Child("Velt::UICOMP_two_sided_linear"), 0x80000007},
      {"m_rectangularRotation", Child("Velt::UICOMP_angular_dim"), 0x80000008},
      {"m_flatOvalWidth", Child("Velt::UICOMP_two_sided_linear"), 0x80000009},
      {"m_flatOvalHeight", Child("Velt::UICOMP_two_sided_linear"), 0x8000000A},
      {"m_flatOvalRotation", Child("Velt::UICOMP_angular_dim"), 0x8000000B},
      {"m_stockGroup", Child("Velt::UICOMP_group"), 0x8000000C},
      {"m_specifyItemMode", Integer, 0x8000000D},
      {"m_requireStockSelection", Logical, 0x8000000E}}},
    {"Velt::RoutingUI::LinearPathSettings",
     "Velt::UICOMP",
     "Velt::RoutingUI::PathTools",
     kUi,
     0x80000016,
     {{"m_assignDefaultCorner", Child("Velt::UICOMP_toggle"), 0x8000000F},
      {"m_assignDefaultElbow", Child("Velt::UICOMP_toggle"), 0x80000010},
      {"m_allowCutElbow", Child("Velt::UICOMP_toggle"), 0x80000011},
      {"m_lockToSelectedObject", Child("Velt::UICOMP_toggle"), 0x80000012},
      {"m_lockLength", Child("Velt::UICOMP_toggle"), 0x80000013},
      {"m_lockAngle", Child("Velt::UICOMP_toggle"), 0x80000014}}},
    {"Velt::RoutingUI::StockOffsetPointComp",
     "Velt::UICOMP",
     "Velt::RoutingUI::StockOffsetTool",
     kUi,
     0x80000015,
     {{"m_pointMethod", Child("Velt::UICOMP_enum"), 0x80000000},
      {"m_pointTool", Child("Velt::UICOMP_smartcs"), 0x80000001},
      {"m_surfacePointTool", Child("Velt::UICOMP_smartcs"), 0x80000002},
      {"m_vectorTool", Child("Velt::UICOMP_vector"), 0x80000003},
      {"m_offsetExpression", Child("Velt::UICOMP_string"), 0x80000004},
      {"m_extVectorTool", Child("Velt::UICOMP_vector"), 0x80000005},
      {"m_backExtensionValue", Child("Velt::UICOMP_linear_dim"), 0x80000006},
      {"m_forwardExtensionValue", Child("Velt::UICOMP_linear_dim"), 0x80000007},
      {"m_pointHolder", Kind{9, 0, 0x3}, 0x80000008},
      {"m_isModified", Logical, 0x80000009},
      {"m_useExtensions", Logical, 0x8000000A},
      {"m_extensionEvent", Logical, 0x8000000B},
      {"m_extensionHandlesCreated", Logical, 0x8000000C},
      {"m_enableDragHandles", Logical, 0x8000000D},
      {"m_handleBlanked", Logical, 0x8000000E}}},
    {"Velt::RoutingUI::StockOffsetPointCompListHelper",
     "Velt::OM::TaggedObject",
     "Velt::RoutingUI::StockOffsetTool",
     kPlain,
     0x80000016,
     {{"m_pointList", Ref("Velt::UICOMP_list"), 0x8000000F},
      {"m_lastCreated", Ref("Velt::RoutingUI::StockOffsetPointComp"), 0x80000010},
      {"m_offsetExpression", Text, 0x80000011},
      {"m_pointMethod", Integer, 0x80000012}}},
    {"Velt::RoutingUI::StockOffsetPointUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::StockOffsetTool",
     kUi,
     0x80000017,
     {{"m_pointSelection", Child("Velt::UICOMP_selection"), 0x80000013},
      {"m_pointTool", Child("Velt::RoutingUI::StockOffsetPointComp"), 0x80000014}}},
    {"Velt::RoutingUI::ConnectPath",
     "Velt::UICOMP",
     "Velt::RoutingUI::ConnectPath",
     kUi,
     0x80000005,
     {{"m_selectionGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_selection", Child("Velt::UICOMP_selection"), 0x80000001},
      {"m_listGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_tolerance", Child("Velt::UICOMP_modl_tolerance"), 0x80000003},
      {"m_label", Child("Velt::UICOMP_label"), 0x80000004}}},
    {"Velt::RoutingUI::ConnectedCurvesUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::ConnectedCurvesUI",
     kUi,
     0x80000007,
     {{"m_curveSelectionGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_curveSelection", Child("Velt::UICOMP_selection"), 0x80000001},
      {"m_settingsGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_allowLines", Child("Velt::UICOMP_toggle"), 0x80000003},
      {"m_allowArcs", Child("Velt::UICOMP_toggle"), 0x80000004},
      {"m_allowSplines", Child("Velt::UICOMP_toggle"), 0x80000005},
      {"m_allowOccs", Child("Velt::UICOMP_toggle"), 0x80000006}}},
    {"Velt::RoutingUI::HealPathUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::HealPathUI",
     kUi,
     0x80000015,
     {{"m_startPath", Child("Velt::RoutingUI::PathEndUI"), 0x80000000},
      {"m_endPath", Child("Velt::RoutingUI::PathMultiEndUI"), 0x80000001},
      {"m_pathStockPreference", Child("Velt::RoutingUI::PathStockPreference"), 0x80000002},
      {"m_healPathSettings", Child("Velt::RoutingUI::HealPathSettingsUI"), 0x80000003},
      {"m_displayLabel", Integer, 0x80000004},
      {"m_validPreview", Logical, 0x80000005}}},
    {"Velt::RoutingUI::PathEndUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::HealPathUI",
     kUi,
     0x80000016,
     {{"m_selection", Child("Velt::UICOMP_selection"), 0x80000006},
      {"m_extension", Child("Velt::UICOMP_linear_dim"), 0x80000007},
      {"m_minExtension", Child("Velt::UICOMP_linear_dim"), 0x80000008},
      {"m_curveType", Integer, 0x80000009},
      {"m_extensionSource", Integer, 0x8000000A},
      {"m_reverse", Logical, 0x8000000B}}},
    {"Velt::RoutingUI::PathMultiEndUI",
     "Velt::RoutingUI::PathEndUI",
     "Velt::RoutingUI::HealPathUI",
     kUi,
     0x80000017,
     {{"m_allowMultipleEnds", Child("Velt::UICOMP_toggle"), 0x8000000C},
      {"m_overrideIndividualExtension", Child("Velt::UICOMP_toggle"), 0x8000000D}}},
    {"Velt::RoutingUI::HealPathSettingsUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::HealPathUI",
     kUi,
     0x80000018,
     {{"m_healMethod", Child("Velt::UICOMP_enum"), 0x8000000E},
      {"m_generateCurveType", Child("Velt::UICOMP_enum"), 0x8000000F},
      {"m_linearPathSettings", Child("Velt::RoutingUI::LinearPathSettings"), 0x80000010},
      {"m_splinePathSettings", Child("Velt::RoutingUI::SplinePathSettings"), 0x80000011}}},
    {"Velt::RoutingUI::SplinePathSettings",
     "Velt::UICOMP",
     "Velt::RoutingUI::HealPathUI",
     kUi,
     0x80000019,
     {{"m_createSplineByOption", Child("Velt::UICOMP_enum"), 0x80000012},
      {"m_lockToSelectedObject", Child("Velt::UICOMP_toggle"), 0x80000013},
      {"m_createTangency", Child("Velt::UICOMP_toggle"), 0x80000014}}},
    {"Velt::RoutingUI::SplinePath",
     "Velt::UICOMP",
     "Velt::RoutingUI::SplinePath",
     kUi,
     0x8000001D,
     {{"m_splineLength", Real, 0x80000000},
      {"m_splinePathGroup", Child("Velt::UICOMP_group"), 0x80000001},
      {"m_pointList", Child("Velt::UICOMP_list"), 0x80000002},
      {"m_pointListHelper", Ref("Velt::RoutingUI::StockOffsetPointCompListHelper"), 0x80000003},
      {"m_groupShape", Child("Velt::UICOMP_group"), 0x80000004},
      {"m_splineShapeType", Child("Velt::UICOMP_enum"), 0x80000005},
      {"m_splineDownDirection", Child("Velt::UICOMP_vector"), 0x80000006},
      {"m_splineShapeSlackSettings", Child("Velt::UICOMP_group"), 0x80000007},
      {"m_splineShapeCurrentLength", Child("Velt::UICOMP_label"), 0x80000008},
      {"m_splineShapeSlackMethod", Child("Velt::UICOMP_enum"), 0x80000009},
      {"m_splineShapeSlackValue", Child("Velt::UICOMP_linear_dim"), 0x8000000A},
      {"m_splineShapeLockLengthSettings", Child("Velt::UICOMP_group"), 0x8000000B},
      {"m_splineShapeLockMinLength", Child("Velt::UICOMP_label"), 0x8000000C},
      {"m_splineShapeLockLengthValue", Child("Velt::UICOMP_linear_dim"), 0x8000000D},
      {"m_splineShapeLockLengthNoSlackSettings", Child("Velt::UICOMP_group"), 0x8000000E},
      {"m_splineShapeLockLength", Child("Velt::UICOMP_label"), 0x8000000F},
      {"m_splineShapeLockLengthNoSlackValue", Child("Velt::UICOMP_linear_dim"), 0x80000010},
      {"m_splineSettings", Child("Velt::UICOMP_group"), 0x80000011},
      {"m_splineMethod", Child("Velt::UICOMP_enum"), 0x80000012},
      {"m_splineLockGroup", Child("Velt::UICOMP_group"), 0x80000013},
      {"m_splineLockToSelected", Child("Velt::UICOMP_toggle"), 0x80000014},
      {"m_splineAddPointsOnSubdivide", Child("Velt::UICOMP_toggle"), 0x80000015},
      {"m_splineCreateTangency", Child("Velt::UICOMP_toggle"), 0x80000016},
      {"m_pathStockPreference", Child("Velt::RoutingUI::PathStockPreference"), 0x80000017},
      {"m_displaySplineLengthToggle", Child("Velt::UICOMP_toggle"), 0x80000018},
      {"m_splineLengthGwif", Opaque, 0x80000019},
      {"m_insertOrder", Opaque, 0x8000001A},
      {"m_editStock", Kind{9, 0, 0x1}, 0x8000001B},
      {"m_pointInDrag", Logical, 0x8000001C}}},
    {"Velt::RoutingUI::EditLineUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::EditLineUI",
     kUi,
     0x80000008,
     {{"m_group0", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_lineSelection", Child("Velt::UICOMP_selection"), 0x80000001},
      {"m_lengthGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_length", Child("Velt::UICOMP_linear_dim"), 0x80000003},
      {"m_reverseDirection", Child("Velt::UICOMP_direction"), 0x80000004},
      {"m_lockLength", Child("Velt::UICOMP_toggle"), 0x80000005},
      {"m_detachActivePointButton", Child("Velt::UICOMP_button"), 0x80000006},
      {"m_convertEccentricSegment", Child("Velt::UICOMP_toggle"), 0x80000007}}},
    {"Velt::RoutingUI::OverstockUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::OverstockUI",
     kUi,
     0x8000002C,
     {{"m_startHandleDistance", Real, 0x80000016},
      {"m_middleHandleDistance", Real, 0x80000017},
      {"m_endHandleDistance", Real, 0x80000018},
      {"m_segmentCollector", Child("Velt::RoutingUI::RouteObjectCollector"), 0x80000000},
      {"m_stockSettings", Child("Velt::RoutingUI::PathStockPreference"), 0x80000001},
      {"m_applicationMethodGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_applicationMethod", Child("Velt::UICOMP_enum"), 0x80000003},
      {"m_startOffset", Child("Velt::UICOMP_on_path_dim"), 0x80000004},
      {"m_startOffsetLock", Child("Velt::UICOMP_toggle"), 0x80000005},
      {"m_endOffset", Child("Velt::UICOMP_on_path_dim"), 0x80000006},
      {"m_endOffsetLock", Child("Velt::UICOMP_toggle"), 0x80000007},
      {"m_distance", Child("Velt::UICOMP_linear_dim"), 0x80000008},
      {"m_distanceLock", Child("Velt::UICOMP_toggle"), 0x80000009},
      {"m_gap", Child("Velt::UICOMP_linear_dim"), 0x8000000A},
      {"m_gapLock", Child("Velt::UICOMP_toggle"), 0x8000000B},
      {"m_intervalPieceLength", Child("Velt::UICOMP_linear_dim"), 0x8000000C},
      {"m_pieceLengthLock", Child("Velt::UICOMP_toggle"), 0x8000000D},
      {"m_numberOfPieces", Child("Velt::UICOMP_expression"), 0x8000000E},
      {"m_numberOfPiecesLock", Child("Velt::UICOMP_toggle"), 0x8000000F},
      {"m_startPoint", Child("Velt::UICOMP_on_path_dim"), 0x80000010},
      {"m_endPoint", Child("Velt::UICOMP_on_path_dim"), 0x80000011},
      {"m_definingPoint", Child("Velt::UICOMP_on_path_dim"), 0x80000012},
      {"m_pointDefines", Child("Velt::UICOMP_enum"), 0x80000013},
      {"m_startPLHandle", Child("Velt::RoutingUI::RoutingPointHandle"), 0x80000014},
      {"m_endPLHandle", Child("Velt::RoutingUI::RoutingPointHandle"), 0x80000015},
      {"m_pieceLength", Child("Velt::UICOMP_linear_dim"), 0x80000019},
      {"m_switchStartEnd", Child("Velt::UICOMP_direction"), 0x8000001A},
      {"m_wrappingSettingsGroup", Child("Velt::UICOMP_group"), 0x8000001B},
      {"m_wrapMethod", Child("Velt::UICOMP_enum"), 0x8000001C},
      {"m_overlapPercentage", Child("Velt::UICOMP_expression"), 0x8000001D},
      {"m_numberOfWraps", Child("Velt::UICOMP_expression"), 0x8000001E},
      {"m_gapDistance", Child("Velt::UICOMP_linear_dim"), 0x8000001F},
      {"m_orientationGroup", Child("Velt::UICOMP_group"), 0x80000020},
      {"m_flipStock", Child("Velt::UICOMP_toggle"), 0x80000021},
      {"m_swapProfile", Child("Velt::UICOMP_toggle"), 0x80000022},
      {"m_rotationValue", Child("Velt::UICOMP_angular_dim"), 0x80000023},
      {"m_stockAnchorIndex", Child("Velt::UICOMP_enum"), 0x80000024},
      {"m_coverableStocksGroup", Child("Velt::UICOMP_group"), 0x80000025},
      {"m_coverableStock", Child("Velt::UICOMP_tree_control"), 0x80000026},
      {"m_treeApp", Opaque, 0x80000027},
      {"m_stocks", TagArray, 0x80000028},
      {"m_preselObjects", Opaque, 0x80000029}}},
    {"Velt::RoutingUI::RoutingPointHandle",
     "Velt::UICOMP",
     "Velt::RoutingUI::OverstockUI",
     kUi,
     0x8000002D,
     {{"m_pointHandle", Child("Velt::UIFW_point_handle"), 0x8000002A},
      {"m_pointHandleObserver", Child("Velt::UIFW_n_values_observer"), 0x8000002B}}},
    {"Velt::RoutingUI::FillerStockUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::FillerStockUI",
     kUi,
     0x80000005,
     {{"m_routeSelection", Child("Velt::RoutingUI::RouteObjectCollector"), 0x80000000},
      {"m_stockSettings", Child("Velt::RoutingUI::PathStockPreference"), 0x80000001},
      {"m_settingsGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_removeExistingStock", Child("Velt::UICOMP_toggle"), 0x80000003},
      {"m_preselObjects", Opaque, 0x80000004}}},
    {"Velt::RoutingUI::StockTransition",
     "Velt::UICOMP",
     "Velt::RoutingUI::StockTransition",
     kUi,
     0x8000000C,
     {{"m_selectionGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_segmentCollector", Child("Velt::RoutingUI::RouteObjectCollector"), 0x80000001},
      {"m_profilesGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_startProfileGroup", Child("Velt::UICOMP_group"), 0x80000003},
      {"m_startProfileOriginCurve", Child("Velt::UICOMP_selection"), 0x80000004},
      {"m_startProfileOriginCurveDirection", Child("Velt::UICOMP_direction"), 0x80000005},
      {"m_endProfileGroup", Child("Velt::UICOMP_group"), 0x80000006},
      {"m_endProfileOriginCurve", Child("Velt::UICOMP_selection"), 0x80000007},
      {"m_endProfileOriginCurveDirection", Child("Velt::UICOMP_direction"), 0x80000008},
      {"m_stockSettingsGroup", Child("Velt::UICOMP_group"), 0x80000009},
      {"m_stockSettings", Child("Velt::RoutingUI::PathStockPreference"), 0x8000000A},
      {"m_preselObjects", Opaque, 0x8000000B}}},
    {"Velt::RoutingUI::SpaceReservationUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::SpaceReservationUI",
     kUi,
     0x80000004,
     {{"m_routingSelectionGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_segmentCollector", Child("Velt::RoutingUI::RouteObjectCollector"), 0x80000001},
      {"m_stockSettings", Child("Velt::RoutingUI::PathStockPreference"), 0x80000002},
      {"m_preselObjects", Opaque, 0x80000003}}},
    {"Velt::RoutingUI::StockStyleUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::StockStyleUI",
     kUi,
     0x80000004,
     {{"m_groupStock", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_routeSelectionStock", Child("Velt::RoutingUI::RouteObjectCollector"), 0x80000001},
      {"m_groupStyle", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_enumStockStyle", Child("Velt::UICOMP_enum"), 0x80000003}}},
    {"Velt::RoutingUI::StockColor",
     "Velt::UICOMP",
     "Velt::RoutingUI::StockColor",
     kUi,
     0x80000004,
     {{"m_selectionGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_routeStockSelectStockFace", Child("Velt::UICOMP_face_select"), 0x80000001},
      {"m_colorGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_routeStockPickColor", Child("Velt::UI::Comp::ColorPicker"), 0x80000003}}},
    {"Velt::RoutingUI::StockUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::StockUI",
     kUi,
     0x8000000D,
     {{"m_routingSelectionGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_segmentCollector", Child("Velt::RoutingUI::RouteObjectCollector"), 0x80000001},
      {"m_stockSettings", Child("Velt::RoutingUI::PathStockPreference"), 0x80000002},
      {"m_orientationGroup", Child("Velt::UICOMP_group"), 0x80000003},
      {"m_flipStock", Child("Velt::UICOMP_toggle"), 0x80000004},
      {"m_swapProfile", Child("Velt::UICOMP_toggle"), 0x80000005},
      {"m_rotationValue", Child("Velt::UICOMP_angular_dim"), 0x80000006},
      {"m_stockAnchorIndex", Child("Velt::UICOMP_enum"), 0x80000007},
      {"m_anchorName", Text, 0x80000008},
      {"m_stockStyleGroup", Child("Velt::UICOMP_group"), 0x80000009},
      {"m_stockStyle", Child("Velt::UICOMP_enum"), 0x8000000A},
      {"m_removeExistingStock", Child("Velt::UICOMP_toggle"), 0x8000000B},
      {"m_preselObjects", Opaque, 0x8000000C}}},
    {"Velt::RoutingUI::OverstockFaces",
     "Velt::UICOMP",
     "Velt::RoutingUI::OverstockFaces",
     kUi,
     0x80000002,
     {{"m_selectFaceGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_faces", Child("Velt::UICOMP_selection"), 0x80000001}}},
    {"Velt::RoutingUI::FittingOverstock",
     "Velt::UICOMP",
     "Velt::RoutingUI::FittingOverstock",
     kUi,
     0x8000000A,
     {{"m_selectPartGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_routingParts", Child("Velt::UICOMP_selection"), 0x80000001},
      {"m_selectFacesGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_faces", Child("Velt::UICOMP_selection"), 0x80000003},
      {"m_overstockSettings", Child("Velt::RoutingUI::PathStockPreference"), 0x80000004},
      {"m_trimOptionsGroup", Child("Velt::UICOMP_group"), 0x80000005},
      {"m_faceTrimMethod", Child("Velt::UICOMP_enum"), 0x80000006},
      {"m_firstPlane", Child("Velt::UICOMP_plane"), 0x80000007},
      {"m_secondPlane", Child("Velt::UICOMP_plane"), 0x80000008},
      {"m_preselObjects", Opaque, 0x80000009}}},
    {"Velt::RoutingUI::StockBrowserUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::StockBrowserUI",
     kUi,
     0x80000010,
     {{"m_groupAll", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_stockSelection", Child("Velt::UICOMP_selection"), 0x80000001},
      {"m_stockTypeFilter", Child("Velt::UICOMP_enum"), 0x80000002},
      {"m_stockNameFilter", Child("Velt::UICOMP_string"), 0x80000003},
      {"m_stockInPart", Child("Velt::UICOMP_tree_control"), 0x80000004},
      {"m_treeApp", Opaque, 0x80000005},
      {"m_stockTagSet", Opaque, 0x80000006},
      {"m_multipleStockTagList", TagArray, 0x80000007},
      {"m_editStock", Child("Velt::UICOMP_button"), 0x80000009},
      {"m_stockStyle", Child("Velt::UICOMP_button"), 0x8000000A},
      {"m_deleteStock", Child("Velt::UICOMP_button"), 0x8000000B},
      {"m_stockInfo", Child("Velt::UICOMP_button"), 0x8000000C},
      {"m_selectAllStock", Child("Velt::UICOMP_button"), 0x8000000D},
      {"m_fitStockView", Child("Velt::UICOMP_button"), 0x8000000F},
      {"m_commandType", Integer, 0x80000008},
      {"m_areStocksPreselected", Logical, 0x8000000E}}},
    {"Velt::RoutingUI::DuctSizeCalculator",
     "Velt::UICOMP",
     "Velt::RoutingUI::DuctSizeCalculator",
     kUi,
     0x80000013,
     {{"m_segmentSelectionGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_routeObjectCollector", Child("Velt::RoutingUI::RouteObjectCollector"), 0x80000001},
      {"m_flowAttributesGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_volumeFlowRateExp", Child("Velt::UICOMP_expression"), 0x80000003},
      {"m_velocityExp", Child("Velt::UICOMP_expression"), 0x80000004},
      {"m_frictionLoss", Child("Velt::UICOMP_label"), 0x80000005},
      {"m_velocityHead", Child("Velt::UICOMP_label"), 0x80000006},
      {"m_ductParametersGroup", Child("Velt::UICOMP_group"), 0x80000007},
      {"m_ductShape", Child("Velt::UICOMP_enum"), 0x80000008},
      {"m_ductWidthExp", Child("Velt::UICOMP_linear_dim"), 0x80000009},
      {"m_ductHeightExp", Child("Velt::UICOMP_linear_dim"), 0x8000000A},
      {"m_ductAspectRatioExp", Child("Velt::UICOMP_expression"), 0x8000000B},
      {"m_ductDiameterExp", Child("Velt::UICOMP_linear_dim"), 0x8000000C},
      {"m_ductEqvalentDiameterExp", Child("Velt::UICOMP_linear_dim"), 0x8000000D},
      {"m_ductAreaExp", Child("Velt::UICOMP_expression"), 0x8000000E},
      {"m_outputGroup", Child("Velt::UICOMP_group"), 0x8000000F},
      {"m_isCreateSpaceReservationEnabled", Child("Velt::UICOMP_toggle"), 0x80000010},
      {"m_isDisplayFlowParamsEnabled", Child("Velt::UICOMP_toggle"), 0x80000011},
      {"m_preselObjects", Opaque, 0x80000012}}},
    {"Velt::RoutingUI::QuickPathUI",
     "Velt::UICOMP",
     "Velt::RoutingUI::QuickPathUI",
     kUi,
     0x80000009,
     {{"m_quickPathGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_pointList", Child("Velt::UICOMP_list"), 0x80000001},
      {"m_pointListHelper", Ref("Velt::RoutingUI::StockOffsetPointCompListHelper"), 0x80000002},
      {"m_constraintGroup", Child("Velt::UICOMP_group"), 0x80000003},
      {"m_minimumStraightLength", Child("Velt::UICOMP_linear_dim"), 0x80000004},
      {"m_clearance", Child("Velt::UICOMP_linear_dim"), 0x80000005},
      {"m_maximumNumberOfBends", Child("Velt::UICOMP_integer"), 0x80000006},
      {"m_stockSettings", Child("Velt::RoutingUI::PathStockPreference"), 0x80000007},
      {"m_pathSettings", Child("Velt::RoutingUI::LinearPathSettings"), 0x80000008}}},
    {"Velt::RoutingUI::Divisions",
     "Velt::UICOMP",
     "Velt::RoutingUI::Divisions",
     kUi,
     0x80000008,
     {{"m_selectedPort", Child("Velt::UICOMP_selection"), 0x80000000},
      {"m_flowGroup", Child("Velt::UICOMP_group"), 0x80000001},
      {"m_leftChildFlow", Child("Velt::UICOMP_linear_dim"), 0x80000002},
      {"m_rightChildFlow", Child("Velt::UICOMP_linear_dim"), 0x80000003},
      {"m_splitDirection", Child("Velt::UICOMP_enum"), 0x80000004},
      {"m_selectablePortsTagSet", Opaque, 0x80000005},
      {"m_hasFlowChanged", Logical, 0x80000006},
      {"m_hasSplitDirectionChanged", Logical, 0x80000007}}},
    {"Velt::RoutingUI::SplitDuct",
     "Velt::UICOMP",
     "Velt::RoutingUI::SplitDuct",
     kUi,
     0x80000008,
     {{"m_divisionsGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_divisionsList", Child("Velt::UICOMP_list"), 0x80000001},
      {"m_settingsGroup", Child("Velt::UICOMP_group"), 0x80000002},
      {"m_flowType", Child("Velt::UICOMP_enum"), 0x80000003},
      {"m_selectablePortsTagSet", Opaque, 0x80000006},
      {"m_lastCreated", Ref("Velt::RoutingUI::Divisions"), 0x80000007},
      {"m_selectedPort", ModelTag, 0x80000005},
      {"m_editMode", Logical, 0x80000004}}},
    {"Velt::RoutingUI::OptionalRequiredCharx",
     "Velt::UICOMP",
     "Velt::RoutingUI::PlacePartTools",
     kUi,
     0x80000031,
     {{"m_mainGroup", Child("Velt::UICOMP_group"), 0x80000018},
      {"m_optGroup", Child("Velt::UICOMP_group"), 0x80000019},
      {"m_reqGroup", Child("Velt::UICOMP_group"), 0x8000001A},
      {"m_optionalIntegers", ChildArray("Velt::UICOMP_integer"), 0x8000001B},
      {"m_optionalReals", ChildArray("Velt::UICOMP_double"), 0x8000001C},
      {"m_optionalStrings", ChildArray("Velt::UICOMP_string"), 0x8000001D},
      {"m_requiredIntegers", ChildArray("Velt::UICOMP_integer"), 0x8000001E},
      {"m_requiredReals", ChildArray("Velt::UICOMP_double"), 0x8000001F},
      {"m_requiredStrings", ChildArray("Velt::UICOMP_string"), 0x80000020}}},
    {"Velt::RoutingUI::PostPlacementResults",
     "Velt::UICOMP",
     "Velt::RoutingUI::PostPlacementResults",
     kUi,
     0x80000005,
     {{"m_resultsGroup", Child("Velt::UICOMP_group"), 0x80000000},
      {"m_infoLabel", Child("Velt::UICOMP_label"), 0x80000001},
      {"m_partsList", Child("Velt::UICOMP_list_box"), 0x80000002},
      {"m_partCharx", Child("Velt::UICOMP_list_box"), 0x80000003},
      {"m_nodeDatabase", Opaque, 0x80000004}}},
    {"Velt::RoutingUI::PlacementSolutions",
     "Velt::UICOMP",
     "Velt::RoutingUI::PlacePartTools",
     kUi,
     0x80000032,
     {{"m_mainGroup", Child("Velt::UICOMP_group"), 0x80000021},
      {"m_nextSolution", Child("Velt::UICOMP_button"), 0x80000022},
      {"m_prevSolution", Child("Velt::UICOMP_button"), 0x80000023},
      {"m_firstSolution", Child("Velt::UICOMP_button"), 0x80000024},
      {"m_solNumber", Child("Velt::UICOMP_selection_label"), 0x80000025},
      {"m_hiddenSelection", Child("Velt::RoutingUI::ClickNotifier"), 0x80000026},
      {"m_rotGroup", Child("Velt::UICOMP_group"), 0x80000027},
      {"m_portRotation", Child("Velt::UICOMP_angular_dim"), 0x80000028},
      {"m_parentComponentTag", ParentComponentTag, 0x80000029}}},
    {"Velt::RoutingUI::ClickNotifier",
     "Velt::UICOMP_selection",
     "Velt::RoutingUI::PlacePartTools",
     kUi,
     0x80000033,
     {}},
    {"Velt::RoutingUI::RoutePlacePartSelection",
     "Velt::UICOMP_selection",
     "Velt::RoutingUI::PlacePartTools",
     kUi,
     0x80000035,
     {}},
};

// Whether the class's create callback is the library's (and not a test schema's or the host's).
bool RegisteredByLibrary(const OM::ClassInfo& cls) {
    // Cleared first, so that the file name is null unless dladdr fills it in.
    Dl_info info{};
    // dladdr finds the loaded file that holds an address and returns 0 when there is none. The
    // null test must come first, as a class without a create callback has no address to look up.
    // Such a class counts as not the library's: it fails its row in the first test and is passed
    // over by the second. This holds for the abstract kind too, so RoutingPointToolComp must have
    // a callback.
    if (!cls.create || dladdr(reinterpret_cast<void*>(cls.create), &info) == 0 || !info.dli_fname)
        return false;
    // The path of the file as the loader knows it, whose directory depends on where the library
    // was built or installed. That is why the end of it is compared and not the whole.
    const std::string file = info.dli_fname;
    // The leading slash makes the match cover the whole file name: "/opt/libvoxa.so" matches,
    // while "/opt/mylibvoxa.so" does not. A name with anything after ".so" does not match either,
    // and if the library is renamed, both tests fail until this text follows.
    const std::string library = "/libvoxa.so";
    // The length is tested first because the subtraction is unsigned: for a shorter path it would
    // wrap to a huge position and compare would throw. With "/opt/libvoxa.so", 15 characters
    // against 11, the comparison starts at position 4, on the last slash.
    return file.size() >= library.size() &&
           file.compare(file.size() - library.size(), library.size(), library) == 0;
}

// Turns flags, tags and kind words into fixed-width text, so that a failed comparison prints them
// as they are written in the table: 0x1200 gives "0x00001200" and not the decimal 4608. Equal text
// means equal numbers, as all eight digits are kept.
std::string Hex(std::uint32_t value) {
    // The text takes 11 characters with its end mark, two for "0x", eight digits and the null, so
    // 16 is enough for any 32-bit value.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

} // namespace

// Goes from the table to the host: each row is looked up by name and compared field by field.
// Classes that have no row go unnoticed here and are left to the second test.
TEST(RegistrationTable, EveryClassRegistersItsRow) {
    // Declared ahead of the loop so that the simulated host is there before the first class lookup
    // and stays until the last check. Nothing below calls it by name, but it is not a leftover.
    hostsim::Host host;
    for (const Row& row : kRows) {
        // Adds the class name to the message of any failure in this pass. The checks sit on shared
        // lines, so without it a failure would not say which row it came from.
        SCOPED_TRACE(row.name);
        const OM::ClassInfo* cls = OM::FindClass(row.name);
        if (!cls) {
            // Records the failure and goes on with the next row, so one absent class does not hide
            // the state of the others. The continue is needed because everything below reads
            // through cls.
            ADD_FAILURE() << "not registered";
            continue;
        }
        // A class of the right name could also come from the host or from a test schema; this
        // makes sure that the row describes the library's own registration.
        EXPECT_TRUE(RegisteredByLibrary(*cls));
        EXPECT_EQ(cls->parentName, row.parent);
        EXPECT_EQ(cls->schema, row.schema);
        EXPECT_EQ(Hex(cls->kind), Hex(row.kind));
        EXPECT_EQ(Hex(cls->tag), Hex(row.tag));
        // The row has no id to compare with, so the check is merely that the class was given one.
        // The id is used below to ask whether the class descends from the block root.
        EXPECT_NE(cls->id, 0);
        // A fatal check, unlike those above: the loop below indexes the registered table by the
        // length of the row, and with fewer registered attributes it would read past the end. When
        // it fails, the whole test function returns and the rows after this one are not looked at.
        ASSERT_EQ(cls->attributeCount, static_cast<int>(row.attributes.size()));
        // Nothing is left to compare for such a class, and the size and offset checks are skipped
        // with the rest. DeleteObjects, ClickNotifier and RoutingXandYPointToolComp are among the
        // rows that end here.
        if (row.attributes.empty()) {
            EXPECT_EQ(cls->attributes, nullptr) << "no table for a class without attributes";
            continue;
        }
        // The members lie in the class's own part of the object, in declared order.
        ASSERT_NE(cls->size, nullptr);
        // The size is had through a callback, called here with null because there is no object at
        // hand. It is the upper limit for every member offset of the class.
        const std::size_t size = cls->size(nullptr);
        // Taken from the host's own records and not from the row, so that the parent's size is
        // that of the class really registered. The parent may be absent or have no size callback,
        // and the next lines allow for both.
        const OM::ClassInfo* parent = OM::ParentOf(*cls);
        // The host's roots register no size of their own: a block's part follows the block root's,
        // a plain object's the object model's.
        const bool block = OM::IsSubclassOf(cls->id, OM::FindClass("Velt::UICOMP")->id);
        // The lowest offset the first member may have. EccentricBranchPoint starts from the
        // registered size of AxisParallel. SelectObjects, directly under the block root, starts
        // from sizeof(UICOMP), and StockOffsetPointCompListHelper, which is no block, from
        // sizeof(OM::Object). Each fallback applies just when the parent gives no size.
        std::size_t firstFree =
            parent && parent->size ? parent->size(nullptr) : (block ? sizeof(UICOMP) : sizeof(OM::Object));
        // Safe to index both tables with one counter, as the counts were found equal above.
        // firstFree is carried from one turn to the next, so the entries have to be visited in
        // order.
        for (std::size_t i = 0; i < row.attributes.size(); ++i) {
            const Attribute& want = row.attributes[i];
            const ClassAttributeStruct& got = cls->attributes[i];
            // Stacks on the class name set above, so a failure names both the class and the
            // attribute. It ends with each turn of this loop, while the outer one stays for the
            // row.
            SCOPED_TRACE(want.name);
            // Compares the characters and not the pointers, as the two literals live in different
            // binaries. An attribute inserted in the middle makes this fail for every later
            // position, so the first mismatch reported for a class is the one to look at.
            EXPECT_STREQ(got.name, want.name);
            EXPECT_EQ(got.type, want.kind.type);
            EXPECT_EQ(got.count, want.kind.count);
            EXPECT_EQ(Hex(got.flags), Hex(want.kind.flags));
            EXPECT_EQ(Hex(got.tag), Hex(want.tag));
            // Compared with the class record and not with the row, since the table knows nothing
            // of ids. It ties each attribute to the class that registers it, so an entry that
            // carries another class's value is caught even if its name and tag are right.
            EXPECT_EQ(got.classId, cls->idOut);
            // Both sides are reduced to yes or no, so any nonzero mark counts as set. The check
            // works both ways: a restriction that the row does not expect fails just as a lost one
            // does.
            EXPECT_EQ(got.hasAllowed != 0, want.kind.allowed != nullptr);
            // Follows what was registered and not what the row wants. If the row expects no class,
            // its null still goes into the comparison below, and EXPECT_STREQ takes null as
            // different from any text, so it reports a mismatch and does not crash.
            if (got.hasAllowed) {
                // Fatal because the next line reads the first element of the list. The mark and
                // the list are separate fields, so one can be set without the other.
                ASSERT_NE(got.allowedClasses, nullptr) << "an allowed class without its list";
                // A kind names one class, so the first entry of the list is the one compared.
                EXPECT_STREQ(got.allowedClasses[0], want.kind.allowed);
            }
            // The same pattern as for the allowed class: first the mark in both directions, then
            // the pointer, then the text. With the present kinds the mark is expected to be clear
            // throughout.
            EXPECT_EQ(got.hasDefault != 0, want.kind.defaultText != nullptr);
            if (got.hasDefault) {
                ASSERT_NE(got.defaultValue, nullptr) << "a default without its text";
                EXPECT_STREQ(got.defaultValue, want.kind.defaultText);
            }
            // Demands that offsets rise strictly from the end of the parent's part. If the parent
            // takes 200 bytes and members lie at 200 and 208, then 200 passes against 200, the
            // limit becomes 201, and 208 passes against that. A member at 192 would lie inside the
            // parent and fail.
            EXPECT_GE(got.offset, firstFree) << "overlaps the parent or the member before";
            // Strictly less, as an offset equal to the size is already the first byte after the
            // object. In an object of 216 bytes, 208 passes and 216 fails.
            EXPECT_LT(got.offset, size) << "beyond the object";
            // One past the start of this member, which is what makes the next check strict: two
            // attributes at the same offset fail. It also holds the table to the declared order,
            // since a later entry that lies lower in the object fails too.
            firstFree = got.offset + 1;
        }
    }
}

// Goes the other way, from the host to the table. Together the two tests make rows and library
// classes match one to one: the first finds rows without a class, this one classes without a row.
TEST(RegistrationTable, EveryClassTheLibraryRegistersHasARow) {
    hostsim::Host host;
    // Gathers the names once for quick lookup. A set keeps a repeated name once, so a class listed
    // twice is not noticed here but by the count at the end.
    std::set<std::string> rows;
    for (const Row& row : kRows)
        rows.insert(row.name);
    std::size_t registered = 0;
    for (const OM::ClassInfo* cls : OM::RegisteredClasses()) {
        // The host's list also has classes that are not the library's, such as its own roots,
        // which need no row. They must be left out of the count as well, or the final comparison
        // could not hold.
        if (!RegisteredByLibrary(*cls))
            continue;
        // Counted before the name is looked up, so a class without a row is in the total too.
        ++registered;
        // Not fatal, so one run lists every class that still needs a row. The name is part of the
        // message because no trace is set in this loop.
        EXPECT_TRUE(rows.count(cls->name)) << cls->name << " registers without a row in this table";
    }
    // Compares with the number of rows and not with the size of the set. A row for a class no
    // longer registered makes the table longer than the count, and so does a row entered twice:
    // with one repeated name the set would still agree, but the array has one entry more.
    EXPECT_EQ(registered, std::size(kRows));
}
