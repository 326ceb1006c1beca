// Free functions shared by the library's dialogs and blocks: a dialog includes this header for all
// of them. Each concern has its own header and unit, RoutingUI_Utilities_<Concern>.hpp/.cpp.
#pragma once

#include "RoutingUI_Utilities_ArraysAndDiagnostics.hpp"
#include "RoutingUI_Utilities_AttributeDialog.hpp"
#include "RoutingUI_Utilities_Builders.hpp"
#include "RoutingUI_Utilities_Characteristics.hpp"
#include "RoutingUI_Utilities_ChildrenInHand.hpp"
#include "RoutingUI_Utilities_ComponentPorts.hpp"
#include "RoutingUI_Utilities_ControlPoints.hpp"
#include "RoutingUI_Utilities_CopeStocks.hpp"
#include "RoutingUI_Utilities_DialogItems.hpp"
#include "RoutingUI_Utilities_HostFailures.hpp"
#include "RoutingUI_Utilities_HostResources.hpp"
#include "RoutingUI_Utilities_ItemSpecification.hpp"
#include "RoutingUI_Utilities_LibraryTree.hpp"
#include "RoutingUI_Utilities_LinearPathBuilder.hpp"
#include "RoutingUI_Utilities_PaletteRoots.hpp"
#include "RoutingUI_Utilities_PostPlacementResults.hpp"
#include "RoutingUI_Utilities_Runs.hpp"
#include "RoutingUI_Utilities_SelectionChecks.hpp"
#include "RoutingUI_Utilities_SpecificationLaunchers.hpp"
#include "RoutingUI_Utilities_StockAnchors.hpp"
#include "RoutingUI_Utilities_StockOffsetPoints.hpp"
#include "RoutingUI_Utilities_StockSegments.hpp"
#include "RoutingUI_Utilities_TreeListRows.hpp"
#include "RoutingUI_Utilities_VariantEditors.hpp"

namespace Velt::RoutingUI {

// The own part of a generated forwarder where a class adds nothing of its own.
void EmptyMethodBody();

// The library's fixed margin of value checks (besides the host's length tolerance): values this
// close are equal, and a length, value or vector component no larger is none.
inline constexpr double kMargin = 1e-10;

} // namespace Velt::RoutingUI
