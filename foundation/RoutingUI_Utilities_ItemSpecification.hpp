// Item specification and library drops: choosing a library item, placing a library part, naming a new part
// file.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "library/Characteristics.hpp"
#include "ui/UICOMP.hpp"

#include <functional>
#include <set>
#include <vector>

namespace Velt::Routing {
class ReuseDragDrop;
} // namespace Velt::Routing

namespace Velt::Gateway {
class FileNewUiType;
} // namespace Velt::Gateway

namespace Velt::RoutingUI {

// What the Specify Item dialog is launched with and fills in.
struct SpecifyItemData {
    UString startNodeName;
    Routing::CharxMap itemCharacteristics;
    Routing::CharxMap attributeCharacteristics;
};

// The part-library node where specification starts for the item kind (1 stock, 6 wires,
// 7 cables, 8 shields, 9 space reservation, 10 filler, 11 overstock, 12 cable or conduit, any
// other a part). Without an application view only wires, cables and shields have one; the name
// is empty for the others.
void GetReuseStartNodeName(int itemKind, UString& name);

// Lets the user choose a library item below the start node. The maps receive the chosen row's
// characteristics and the entered attribute values (both empty after a cancel). False when the
// user cancelled. An error of the dialog reaches the caller after the maps are filled and the
// part library is refreshed.
bool RunSpecifyItem(const UString& startNodeName, Routing::CharxMap& itemCharacteristics,
                    Routing::CharxMap& attributeCharacteristics);

// Places a library part as if it had been dropped on dropObject at dropPoint (null: Place Part
// asks for a location). A product template is handed to the template engine and answers 0;
// other parts run Place Part, whose answer is returned. The placed occurrences replace the
// contents of *placedOccs when there are any. A part whose file path does not fit the drop
// record is refused with a message: nothing is placed and the answer is -3.
int DropReusePart(int itemKind, const Routing::CharxMap& partCharacteristics, tag_t dropObject,
                  const Math::Point3* dropPoint, const Routing::CharxMap& optionalRequiredOverride,
                  const UString& partNameOverride, bool replace, std::set<tag_t>* placedOccs);

// Hands a product-template part file to the host's template engine, dropped at the request's drop
// object and point into the work part; engineFlag is the engine's last argument (false for a part
// placed from its characteristics, true for a drop from the part library). The engine takes the
// request with the path in its drop record, which lives for the call. A path longer than the
// record holds is refused with a message and nothing is dropped: the answer is false. *placed
// (when given) receives the occurrence the engine placed.
bool DropTemplatePart(const UString& fullPath, Routing::ReuseDragDrop* request, bool engineFlag,
                      tag_t* placed);

// Lets the user pick a part file to place and adds "PART_NAME" (and, for a managed product
// template, "WTX_TEMPLATE_PART") to the map. Answers -2 when a file was chosen, -3 when the
// user cancelled or a name did not fit a file name buffer (the user is told), else the file
// box's answer; nothing is written then.
int ChoosePartFileToPlace(const UString& initialName, Routing::CharxMap& charx);

// Runs the File New dialog for the template options (title null: "Part Name"); the set-up
// object goes to *uiType and is the caller's to delete. An empty option list does nothing.
void OpenFileNewDialog(const char* title, const std::vector<int>& options, Gateway::FileNewUiType** uiType);

// Asks the user for the name of a new part file; an empty name when none was given. Answers 68
// (and leaves the name) for an empty option list, else 0.
int AskNewPartName(const char* title, const std::vector<int>& options, UString& name);

// "Specify Name" of a dialog that makes a new part: asks for the new part's name under the title
// (the templates 6 and 4, in that order) and, when one came back, hands it to take (which stores
// it, and may tell a builder) and shows its simple name on the label. The simple name is asked
// and take runs before the label changes, so that a refused query (raised with its status, the
// stem and line given) or a take that raises leaves the dialog as it was; the simple name's text
// is freed either way. Answers whether a name was taken; an empty answer changes nothing.
bool ChooseNewPartName(const char* title, UICOMP* label, const std::function<void(const UString&)>& take,
                       const char* stem, int line);

} // namespace Velt::RoutingUI
