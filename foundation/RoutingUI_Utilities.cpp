#include "RoutingUI_Utilities.hpp"

#include <algorithm>
#include <cstdio>

#include "RoutingUI_ClassGlue.hpp"
// The reduced library has neither the navigators nor the routing-object collector.
#ifndef VOXA_REDUCED_BUILD
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#endif
#include "base/Env.hpp"
#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "base/SMFormat.hpp"
#include "expr/Expression.hpp"
#include "geom/Attributes.hpp"
#include "geom/Construction.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Topology.hpp"
#include "journal/Builder.hpp"
#include "library/FileNew.hpp"
#include "library/PartFiles.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "nav/DragData.hpp"
#include "part/Assembly.hpp"
#include "part/PartUnits.hpp"
#include "part/UserObjectName.hpp"
#include "prefs/LibraryAppView.hpp"
#include "prefs/RoutingPartLibrary.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathFinder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/SplitDuct.hpp"
#include "routing/StockData.hpp"
#include "routing/Variants.hpp"
#include "selection/Selection.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/AttributeProperties.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/TreeList.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/OnPathDimension.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_Utilities";
// Where the item-specification and drop handlers record a failure they pass on.
constexpr int kSpecifyItemFailureLine = 194;
constexpr int kDropReusePartFailureLine = 589;

constexpr const char* kRoutingDialogError = "Routing Dialog Error";
constexpr const char* kPostPlacementResults = "Velt::RoutingUI::PostPlacementResults";
constexpr const char* kUnableToLaunchResults = "Unable to launch Post Placement Results dialog.";
constexpr const char* kChoosePartTitle = "Choose Part File To Place";
constexpr const char* kChoosePartCue = "Choose Item";
constexpr const char* kNewPartPrompt = "Enter name for new part file";
constexpr int kPartDisplayKind = 6;
// The answers of the part-file selection dialog: 1 cancel; 2 and 3 a file chosen in it.
constexpr int kPartFileDialogCancelled = 1;
constexpr int kNoTemplateOptions = 68;

void ShowRoutingDialogError(const char* text) {
    const char* lines[] = {nat110(text)};
    mtErrorDialog(kRoutingDialogError, lines, 1, true, nullptr);
}

// The failure a handler records before finishing its own clean-up and passing it on.
Error::Exception RecordedFailure(const std::exception& failure, int line) {
    Error::Exception copy = Error::Severe::Convert(failure);
    copy.SetFileLine(kStem, line);
    return copy;
}

const Routing::ApplicationView* CurrentAppView() { return ROUTE_ask_current_app_view(); }

} // namespace

void EmptyMethodBody() {}

// --- Characteristics ------------------------------------------------------------------------

void WriteCharacteristicList(const Routing::CharxMap& charx, Routing::CharacteristicList* list) {
    for (const auto& [title, value] : charx) {
        const HostText localTitle(title.to_locale());
        auto* lists = JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList");
        int status = 0;
        switch (value.GetType()) {
        case 0:
            status = lists->SetIntegerValue(list, localTitle.get(), value.GetIntValue());
            break;
        case 1:
            status = lists->SetRealValue(list, localTitle.get(), value.GetRealValue());
            break;
        case 2:
            status = lists->SetStringValue(list, localTitle.get(), value.GetUStringValue().utf8_str());
            break;
        case 6:
            // The list knows this string kind under its own type code.
            status =
                lists->SetTypedStringValue(list, localTitle.get(), value.GetUStringValue().utf8_str(), 7);
            break;
        case Routing::RouteCharacteristicValue::NoValue:
            ERROR_note(kStem, __LINE__,
                       "Characteristic %s has no value and is not written to the characteristic list",
                       title.utf8_str());
            break;
        default:
            ERROR_note(kStem, __LINE__,
                       "Characteristic %s has value type %d, which a characteristic list cannot take; it is "
                       "not written",
                       title.utf8_str(), value.GetType());
            break;
        }
        // A value the list did not take must not pass for written.
        if (status != 0)
            ERROR_raise(kStem, __LINE__, status,
                        "Writing characteristic %s to the characteristic list failed", title.utf8_str());
    }
}

HeldCharacteristicList::~HeldCharacteristicList() {
    try {
        Release();
    } catch (...) {
        // Already unwinding from the host error that matters.
    }
}

void HeldCharacteristicList::Release() {
    if (Routing::CharacteristicList* list = std::exchange(m_list, nullptr))
        JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList")->Release(list);
}

int NewCharacteristicList(HeldCharacteristicList& list) {
    list.Release();
    return JAM::GetInterface<Preferences::RoutingPartLibraryInterface>("Preferences.RoutingPartLibrary")
        ->CreateCharacteristicList(Preferences::RoutingPartLibrary::Get(), list.Out());
}

void FindCharacteristicValue(int environment, const UString& title, const Routing::CharxMap* charx,
                             Routing::RouteCharacteristicValue* value) {
    *value = Routing::RouteCharacteristicValue();
    if (charx && ROUTE_FindByTitleInCharx(charx, &title, value))
        return;
    // Without a value in the environment the output stays empty.
    ROUTE_FindCharxInEnvironment(environment, &title, value);
}

void AddBlankCharacteristic(Routing::CharxMap& charx, int legacyType, const UString& title,
                            const Routing::RouteCharacteristicValue& found) {
    if (found.GetType() != Routing::RouteCharacteristicValue::NoValue) {
        charx.emplace(title, found);
        return;
    }
    if (legacyType == 0)
        charx.emplace(title, Routing::RouteCharacteristicValue(0));
    else if (legacyType == 1)
        charx.emplace(title, Routing::RouteCharacteristicValue(0.0));
    else if (legacyType >= 2 && legacyType <= 6)
        charx.emplace(title,
                      Routing::RouteCharacteristicValue(UString(), ROUTE_ConvertFromLegacyType(legacyType)));
}

void InitializeCharacteristicsFromDefaults(int partKind, const Routing::CharxMap* given,
                                           Routing::CharxMap& optional, Routing::CharxMap& required) {
    const Routing::ApplicationView* view = CurrentAppView();
    // Without an application view there are no defaults to add.
    if (!view)
        return;
    Routing::CharxMap defaultOptional;
    Routing::CharxMap defaultRequired;
    switch (partKind) {
    case ROUTE_CHARX_ENV_STOCK:
        ROUTE_AskAppViewStockOptionalCharx(view, &defaultOptional);
        ROUTE_AskAppViewStockRequiredCharx(view, &defaultRequired);
        break;
    case ROUTE_CHARX_ENV_FABRICATION:
        ROUTE_AskAppViewFabOptionalCharx(view, &defaultOptional);
        ROUTE_AskAppViewFabRequiredCharx(view, &defaultRequired);
        break;
    case ROUTE_CHARX_ENV_WATERTIGHT_FITTINGS:
        ROUTE_ask_app_view_watertight_fittings_optional_charx(view, &defaultOptional);
        ROUTE_ask_app_view_watertight_fittings_required_charx(view, &defaultRequired);
        break;
    default:
        ROUTE_AskAppViewPartOptionalCharx(view, &defaultOptional);
        ROUTE_AskAppViewPartRequiredCharx(view, &defaultRequired);
        break;
    }
    const auto addDefaults = [&](const Routing::CharxMap& defaults, Routing::CharxMap& out) {
        for (const auto& [title, defaultValue] : defaults) {
            Routing::RouteCharacteristicValue found;
            FindCharacteristicValue(partKind, title, given, &found);
            AddBlankCharacteristic(out, defaultValue.GetType(), title, found);
        }
    };
    addDefaults(defaultOptional, optional);
    addDefaults(defaultRequired, required);
}

// --- Item specification and library drops -------------------------------------------------------

void GetReuseStartNodeName(int itemKind, UString& name) {
    const Routing::ApplicationView* view = CurrentAppView();
    // The kinds whose start node the application view names have none without a view.
    const auto askView = [&](void (*ask)(const Routing::ApplicationView*, UString*)) {
        if (view)
            ask(view, &name);
        else
            name = UString();
    };
    switch (itemKind) {
    case 1:
        askView(ROUTE_ask_app_view_start_stock_node);
        break;
    case 6:
        name = "WIRES";
        break;
    case 7:
        name = "CABLES";
        break;
    case 8:
        name = "SHIELDS";
        break;
    case 9:
        askView(ROUTE_ask_app_view_start_space_reservation_node);
        break;
    case 10:
        askView(ROUTE_ask_app_view_start_filler_node);
        break;
    case 11:
        askView(ROUTE_ask_app_view_start_overstock_node);
        break;
    case 12:
        askView(ROUTE_ask_app_view_start_cable_conduit_node);
        break;
    default:
        askView(ROUTE_ask_app_view_start_part_node);
        break;
    }
}

bool RunSpecifyItem(const UString& startNodeName, Routing::CharxMap& itemCharacteristics,
                    Routing::CharxMap& attributeCharacteristics) {
    SpecifyItemData data{startNodeName, {}, {}};
    Routing::ReuseLibraryDatabase* database = Routing::ReuseLibraryDatabase::Get();
    const UString specificationBefore = database->GetSpecificationName();

    int answer = 0;
    std::optional<Error::Exception> failure;
    try {
        answer = UIFW_create_command("Velt::RoutingUI::SpecifyItem", &data, nullptr);
    } catch (const std::exception& e) {
        failure = RecordedFailure(e, kSpecifyItemFailureLine);
    }

    itemCharacteristics = data.itemCharacteristics;
    attributeCharacteristics = data.attributeCharacteristics;

    // The user may have made another specification current inside the dialog; the part
    // library shows what that specification allows.
#ifndef VOXA_REDUCED_BUILD
    if (database->GetSpecificationName().CompareNoCase(specificationBefore) != 0) {
        if (auto* root = ReuseRules::GetRoutingRootNode())
            root->RefreshRoot(root->GetTreeList(), root->AskItem(), nullptr);
    }
#endif
    if (failure)
        throw *failure;
    return answer != UIFW_CANCELLED;
}

namespace {

// A request made with the host allocator (the request's own operator new).
using Request = std::unique_ptr<Routing::ReuseDragDrop>;

Request CreateRequest() { return std::make_unique<Routing::ReuseDragDrop>(); }

// The part name: the override, else the characteristics' part name, else (managed data) the
// database's part name.
UString ChoosePartName(const UString& partNameOverride, const Routing::CharxMap& charx) {
    if (!partNameOverride.empty())
        return partNameOverride;
    UString name = Routing::ReuseNode::GetPartName(charx);
    if (name.empty() && RTENV_ask_qvmanager_active()) {
        auto found = charx.find(UString("DB_PART_NAME"));
        if (found != charx.end())
            name = found->second.GetUStringValue();
    }
    return name;
}

bool IsProductTemplate(const UString& name, const UString& fullPath, const Routing::CharxMap& charx) {
    if (name.empty() || fullPath.empty())
        return false;
    if (RTENV_ask_qvmanager_active())
        return charx.count(UString("WTX_TEMPLATE_PART")) > 0;
    return ZRW_TE_is_template_file(fullPath.utf8_str());
}

} // namespace

bool DropTemplatePart(const UString& fullPath, Routing::ReuseDragDrop* request, bool engineFlag,
                      tag_t* placed) {
    // The record holds the path inline; a longer one would name another file.
    if (fullPath.length() >= KRUNAV_DRAG_TEXT_SIZE) {
        ShowRoutingDialogError(
            "Unable to place the part: the path of its part file is longer than 1039 characters.");
        return false;
    }
    KRUNAV_drag_data_s record{};
    std::memcpy(record.text, fullPath.utf8_str(), fullPath.length() + 1);
    record.request = request;
    const tag_t occurrence = ZRW_TE_drop_cb(&record, request->GetDropObject(), &request->GetDropPoint(),
                                            CONTEXT_ask_work_part(), engineFlag);
    if (placed)
        *placed = occurrence;
    return true;
}

int DropReusePart(int itemKind, const Routing::CharxMap& partCharacteristics, tag_t dropObject,
                  const Math::Point3* dropPoint, const Routing::CharxMap& optionalRequiredOverride,
                  const UString& partNameOverride, bool replace, std::set<tag_t>* placedOccs) {
    UString startNode;
    GetReuseStartNodeName(itemKind, startNode);

    Request request = CreateRequest();
    request->SetDropData(dropPoint ? *dropPoint : Math::Point3{}, dropObject);
    request->SetOptionalRequiredOverride(optionalRequiredOverride);
    request->SetReplace(replace);
    request->SetPartCharacteristics(partCharacteristics);
    if (!dropPoint)
        request->SetNeedsPlacementLocation(true);

    const UString partName = ChoosePartName(partNameOverride, request->GetPartCharacteristics());
    request->SetPartNameOverride(partName);
    const UString fullPath = Routing::Routing_GetFullPath(partName);

    int result = 0;
    tag_t templateOccurrence = NULL_TAG;
    std::optional<Error::Exception> failure;
    if (IsProductTemplate(partName, fullPath, request->GetPartCharacteristics())) {
        try {
            if (!DropTemplatePart(fullPath, request.get(), false, &templateOccurrence))
                return UIFW_CANCELLED;
        } catch (const std::exception& e) {
            failure = RecordedFailure(e, kDropReusePartFailureLine);
        }
    } else {
        Routing::CharxMap charx = request->GetPartCharacteristics();
        if (!charx.count(UString("PLibPartType"))) {
            Routing::ReuseLibraryDatabase* database = Routing::ReuseLibraryDatabase::Get();
            const Routing::ReuseNode* node =
                Routing::ReuseNode::FindNodeContainingRow(database->GetMasterRoot(), charx);
            charx.emplace(UString("PLibPartType"),
                          Routing::RouteCharacteristicValue(database->GetPLibPartType(node)));
        }
        request->SetPartCharacteristics(charx);
        try {
            result = UIFW_create_command("Velt::RoutingUI::PlacePart", request.get(), nullptr);
        } catch (const std::exception& e) {
            failure = RecordedFailure(e, kDropReusePartFailureLine);
        }
    }

    if (!request->GetPlacedOccs().empty())
        *placedOccs = request->GetPlacedOccs();
    if (templateOccurrence != NULL_TAG)
        placedOccs->insert(templateOccurrence);
    request.reset();
    if (failure)
        throw *failure;
    return result;
}

int ChoosePartFileToPlace(const UString& initialName, Routing::CharxMap& charx) {
    char fileName[MAX_FSPEC_BUFSIZE] = {};
    if (initialName.length() >= sizeof fileName) {
        ShowRoutingDialogError("Unable to choose a part file: the name given is longer than 256 characters.");
        return UIFW_CANCELLED;
    }
    std::memcpy(fileName, initialName.utf8_str(), initialName.length() + 1);

    const int answer = REPLACE_select_part_file_dialog(kChoosePartTitle, kChoosePartCue, fileName);
    if (answer == kPartFileDialogCancelled)
        return UIFW_CANCELLED;

    UString chosen;
    if (answer == 2 || answer == 3) {
        chosen = fileName;
    } else {
        if (ENV_expand_name(fileName, sizeof fileName) != 0) {
            ShowRoutingDialogError(
                "Unable to choose a part file: the expanded name is longer than 256 characters.");
            return UIFW_CANCELLED;
        }
        if (fileName[0] == '\0')
            std::strcpy(fileName, "*.prt");
        char result[MAX_FSPEC_BUFSIZE] = {};
        const int boxAnswer = MT_create_filebox(kChoosePartTitle, kChoosePartCue, fileName, nullptr, result);
        if (boxAnswer != MT_FILEBOX_OK)
            return boxAnswer;
        chosen = result;
    }

    if (RTENV_ask_qvmanager_active()) {
        if (ZRW_TE_is_template_file(chosen.utf8_str()))
            charx.emplace(UString("WTX_TEMPLATE_PART"), Routing::RouteCharacteristicValue(1));
        char* display = nullptr;
        PART_name_for_display(chosen.utf8_str(), kPartDisplayKind, &display);
        const HostText displayName(display);
        if (displayName)
            chosen = displayName.get();
    }
    charx.emplace(UString("PART_NAME"), Routing::RouteCharacteristicValue(chosen));
    return MT_FILEBOX_OK;
}

namespace {
// The File New dialog's unit code for the work part's units.
int NewPartUnits() { return PART_ask_units(CONTEXT_ask_work_part()) == 0 ? 1 : 0; }

void DestroyFileNewBuilder(Gateway::FileNewUiType* uiType) {
    Gateway::FileNew* builder = uiType->GetBuilder();
    if (builder && builder->Tag() != NULL_TAG)
        JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder);
}

// Clean-up on the way out of a failed File New dialog; the failure itself goes on.
void DiscardFileNew(Gateway::FileNewUiType* uiType) noexcept {
    if (!uiType)
        return;
    try {
        DestroyFileNewBuilder(uiType);
    } catch (...) {
        // The dialog's own failure is the one the caller must see.
    }
    OM_delete_object(uiType->Tag());
}
} // namespace

void OpenFileNewDialog(const char* title, const std::vector<int>& options, Gateway::FileNewUiType** uiType) {
    if (options.empty())
        return;
    Gateway::FileNewUiType* type = Gateway::FileNewUiTypeFactory::Create();
    *uiType = type;
    type->SetDialogTitle(title ? UString(title) : UString(nat110("Part Name")));
    type->SetTemplateOptions(static_cast<int>(options.size()), options.data());
    type->SetPartUnits(NewPartUnits());
    type->SetNewPartAsRootPart(true);
    type->SetPostInstantiation(false);
    type->SetBuilderData(true);
    mtStatusAreaImmediate(nat110(kNewPartPrompt));
    UIFW_create_command("Velt::GatewayUI::FileNew", type, nullptr);
}

int AskNewPartName(const char* title, const std::vector<int>& options, UString& name) {
    if (options.empty())
        return kNoTemplateOptions;
    const char* classic = ENV_ask_variable(ENV_CLASSIC_FILE_NEW);
    if (classic && classic[0] != '\0') {
        char buffer[MAX_FSPEC_BUFSIZE] = {};
        UI_PART_add_master_s addMaster{};
        addMaster.add_master = true;
        int response = 0;
        int units = 0;
        UI_PART_create_part(nullptr, nullptr, nat110(kNewPartPrompt), buffer, 12, NewPartUnits(), &addMaster,
                            &response, &units);
        name = buffer;
        return 0;
    }

    Gateway::FileNewUiType* uiType = nullptr;
    try {
        OpenFileNewDialog(title, options, &uiType);
    } catch (...) {
        DiscardFileNew(uiType);
        throw;
    }
    Gateway::FileNew* builder = uiType->GetBuilder();
    name = builder ? builder->GetPartName() : UString();
    try {
        DestroyFileNewBuilder(uiType);
    } catch (...) {
        OM_delete_object(uiType->Tag());
        throw;
    }
    OM_delete_object(uiType->Tag());
    return 0;
}

bool ChooseNewPartName(const char* title, UICOMP* label, const std::function<void(const UString&)>& take,
                       const char* stem, int line) {
    // The templates a new part may start from, and the simple name shown: the leaf without its
    // extension.
    static const std::vector<int> templateOptions = {6, 4};
    constexpr int leafWithoutExtension = 2;
    UString name;
    if (AskNewPartName(title, templateOptions, name) != 0 || name.empty())
        return false;
    // A host may fill in the text before it finds fault, so it is held before the status counts.
    char* simple = nullptr;
    const int status = CFI_get_simple_name(name.utf8_str(), leafWithoutExtension, &simple);
    const HostText held(simple);
    RaiseIfFailed(status, stem, line, "CFI_get_simple_name");
    take(name);
    UI::FW::SetStringProperty(label, "Title", UString(held.get()));
    return true;
}

// --- Post-placement results ------------------------------------------------------------------

void LaunchPostPlacementResults(Routing::CharxMapList* candidates) {
    if (!qvUIifSpecial()) {
        qvUIbeginSpecial();
        try {
            // The dialog leaves the chosen candidate in the list; its answer tells nothing more.
            UIFW_create_command(kPostPlacementResults, nullptr, candidates);
        } catch (...) {
            // The special state must not outlive the dialog, whatever ended it.
            qvUIendSpecial();
            throw;
        }
        qvUIendSpecial();
        return;
    }
    ShowRoutingDialogError(kUnableToLaunchResults);
    if (candidates)
        candidates->clear();
}

// --- Specification launchers ------------------------------------------------------------------

namespace {

// The module's launch state. Built while the library loads, before any class registers, and
// destroyed at unload after every registration is withdrawn.
VOXA_MODULE_GLOBAL UString savedSpecificationName;
VOXA_MODULE_GLOBAL Routing::Specification specificationCopy;
Routing::Specification* specificationBeingEdited = nullptr;
// Whether specificationCopy is handed to a Specification Delete dialog that has not ended.
bool specificationDeleteLaunched = false;

constexpr const char* kNoSpecification = "None";

int SetPreferenceSpecificationName(const char* name) {
    auto* preferences =
        JAM::GetInterface<Preferences::RoutingApplicationViewInterface>("Preferences.RoutingApplicationView");
    return preferences->SetSpecificationName(Preferences::RoutingApplicationView::Get(), name);
}

void ShowSpecificationError(const char* text, const char* detail = nullptr) {
    const char* lines[] = {nat110(text), detail};
    mtErrorDialog("Specification Error", lines, detail ? 2 : 1, true, nullptr);
}

bool IsNoSpecification(const UString& name) { return name.CompareNoCase(UString(kNoSpecification)) == 0; }

// Frees the edited specification and makes the saved specification current again: what the
// end of a Specification dialog, or a launch that did not start one, leaves behind.
void RestoreAfterSpecificationDialog() {
    delete specificationBeingEdited;
    specificationBeingEdited = nullptr;
    const UString saved = savedSpecificationName;
    savedSpecificationName = UString();
    if (IsNoSpecification(saved))
        return;
    if (SetPreferenceSpecificationName(saved.utf8_str()) != 0)
        ShowSpecificationError("The current specification could not be set back to:", saved.utf8_str());
}

} // namespace

namespace {

// Hands the dialog to the application's event loop. A launch the host refuses, by status or by
// an error, is undone as if the dialog had ended: the end function's clean-up runs, and a refusal
// by status is told to the user.
void EnterSpecificationGlobalDialog(int (*start)(), int (*end)(int), const char* refused) {
    int answer = 0;
    try {
        answer = QVUI_enter_global_da2(UI_APP_event_loop, start, nullptr, end);
    } catch (...) {
        end(0);
        throw;
    }
    if (answer != 0) {
        end(0);
        ShowSpecificationError(refused);
    }
}

} // namespace

void LaunchSpecificationDialog(Routing::Specification* specification) {
    if (!specification) {
        ERROR_lprintf("%s", "Cannot launch specification dialog without a valid specification.");
        return;
    }
    // The launcher owns the specification from here; a refused launch frees it at once.
    std::unique_ptr<Routing::Specification> owned(specification);
    // Without an application view there is no discipline either.
    const Routing::ApplicationView* view = CurrentAppView();
    if (!view || ROUTE_ask_app_view_discipline(view) < 0) {
        ShowSpecificationError("Cannot create a specification when discipline is set to \"None\".");
        return;
    }
    // A second launch would overwrite the specification the user had, and it would never
    // come back.
    if (specificationBeingEdited) {
        ShowSpecificationError("A specification dialog is already active.");
        return;
    }
    const UString current = Routing::ReuseLibraryDatabase::Get()->GetSpecificationName();
    if (!IsNoSpecification(current) && SetPreferenceSpecificationName("") != 0) {
        ShowSpecificationError(
            "The current specification could not be cleared for the specification dialog.");
        return;
    }
    savedSpecificationName = current;
    specificationBeingEdited = owned.release();
    EnterSpecificationGlobalDialog(CreateSpecificationCommand, EndSpecificationCommand,
                                   "The specification dialog could not be started.");
}

int CreateSpecificationCommand() {
    return UIFW_create_command("Velt::RoutingUI::Specification", nullptr, specificationBeingEdited);
}

int EndSpecificationCommand(int) {
    RestoreAfterSpecificationDialog();
    VOXA_FULL_ONLY(ReuseSpecificationRules::UpdateNavigator();)
    return 1;
}

void LaunchSpecificationDelete(const Routing::Specification& specification) {
    // The waiting dialog holds the module's copy; a second launch would hand it another
    // specification to delete.
    if (specificationDeleteLaunched) {
        ShowSpecificationError("A specification delete dialog is already active.");
        return;
    }
    specificationCopy = specification;
    specificationDeleteLaunched = true;
    EnterSpecificationGlobalDialog(CreateSpecificationDeleteCommand, EndSpecificationDeleteCommand,
                                   "The specification delete dialog could not be started.");
}

int CreateSpecificationDeleteCommand() {
    return UIFW_create_command("Velt::RoutingUI::SpecificationDelete", nullptr, &specificationCopy);
}

int EndSpecificationDeleteCommand(int) {
    specificationCopy = Routing::Specification();
    specificationDeleteLaunched = false;
    return 1;
}

void UseSpecificationOfOwningRun(tag_t object) {
    const tag_t run = ROUTE_run_return_owning_run(object);
    if (run != NULL_TAG)
        Routing::ReuseLibraryDatabase::Get()->UseSpecificationFromRun(run);
}

int HostEntityType(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

std::vector<tag_t> ExtractedPortsOf(tag_t object) {
    int count = 0;
    tag_t* ports = nullptr;
    const int status = ROUTE_ask_object_ports(object, &count, &ports);
    const HostTags release(ports);
    std::vector<tag_t> extracted;
    if (status != 0)
        return extracted;
    for (int i = 0; i < count; ++i)
        extracted.push_back(ROUTE_ask_extract_port_of_occ(ports[i]));
    return extracted;
}

tag_t RunOfRoutingObject(tag_t object) {
    if (object == NULL_TAG)
        return NULL_TAG;
    if (HostEntityType(object) == EntityType::Component) {
        for (tag_t port : ExtractedPortsOf(object))
            if (const tag_t run = port == NULL_TAG ? NULL_TAG : ROUTE_run_return_owning_run(port))
                return run;
        return NULL_TAG;
    }
    return ROUTE_run_return_owning_run(object);
}

void SetUpRunSelection(UICOMP_selection* selection, RunSelectionOrder order, int scope, const char* label,
                       const char* cue, const char* tooltip) {
    static constexpr int kRunPickTypes[] = {EntityType::Component, EntityType::ControlPoint, EntityType::Port,
                                            EntityType::Stock, EntityType::Line};
    static constexpr int kRunPickSubtypes[] = {EntitySubtype::StockBody};
    const bool scopeFirst = order == RunSelectionOrder::ScopeFirst;
    SEL_filter_s* filter = selection->ask_filter();
    if (scopeFirst)
        selection->set_scope(scope);
    SEL_disable_all_types(filter);
    SEL_enable_rm_types(filter, static_cast<int>(std::size(kRunPickTypes)), kRunPickTypes);
    SEL_enable_rm_subtypes(filter, EntityType::Solid, static_cast<int>(std::size(kRunPickSubtypes)),
                           kRunPickSubtypes);
    if (scopeFirst) {
        selection->set_icon("run_manage");
        UI::FW::SetStringProperty(selection, "Label", label);
        UI::FW::SetStringProperty(selection, "Cue", cue);
        selection->set_tooltip_string(tooltip);
        return;
    }
    selection->set_scope(scope);
    UI::FW::SetStringProperty(selection, "Cue", cue);
    UI::FW::SetStringProperty(selection, "Label", label);
    selection->set_tooltip_string(tooltip);
    selection->set_icon("run_manage");
}

bool EditUserAttributes(UICOMP* dialog, tag_t holder, AttributeRecordAs as) {
    // Without what the holder carried, a Cancel could not be undone: the dialog does not open.
    Attr::UserAttributes before;
    if (TellIfRefused(dialog, Attr::AskUserAttributes(holder, &before)))
        return false;
    AttributePropertiesData data{{holder}};
    const int answer = as == AttributeRecordAs::InitObject
                           ? UIFW_create_command("Velt::GatewayUI::AttributeProperties", &data, nullptr)
                           : UIFW_create_command("Velt::GatewayUI::AttributeProperties", nullptr, &data);
    return answer != UIFW_CANCELLED || !TellIfRefused(dialog, Attr::SetUserAttributes(holder, before));
}

void UseSpecificationOfSelectedRun() {
    tag_t* tags = nullptr;
    const int count = SEL_PSCM_ask_tags_in_persistent_list(&tags);
    const std::unique_ptr<tag_t, HostFree> release(tags);
    std::vector<tag_t> items;
    for (int i = 0; i < count; ++i)
        items.push_back(tags[i]);
    const tag_t run = Routing::GetUniqueRunOfTheGivenItems(items);
    if (run != NULL_TAG)
        Routing::ReuseLibraryDatabase::Get()->UseSpecificationFromRun(run);
}

// --- Selection checks ---------------------------------------------------------------------------

bool IsExcludedBodyFaceOrEdge(tag_t object) {
    if (object == NULL_TAG || OM_is_stub(TAG_ask_pointer_of_tag(object)))
        return false;
    int type = 0;
    RM_ask_entity_type(object, &type);
    if (type != EntityType::Solid)
        return false;
    tag_t solid = object;
    if (OCC_is_occurrence(solid)) {
        solid = OCC_ask_prototype_of_occ(solid);
        if (solid == NULL_TAG || OM_is_stub(TAG_ask_pointer_of_tag(solid)))
            return false;
    }
    int subtype = 0;
    RM_ask_entity_type_and_subtype(solid, &type, &subtype);
    tag_t body = solid;
    if (subtype == EntitySubtype::Face)
        body = PX_face_ask_body_sm(solid);
    else if (subtype == EntitySubtype::Edge)
        body = PX_edge_ask_body_sm(solid);
    return UIFW_ask_uifw()->ask_body_excluded(body);
}

bool IsInIndividuallyPositionedComponent(tag_t object) {
    if (object == NULL_TAG || !OCC_is_occurrence(object))
        return false;
    const tag_t partOccurrence = OCC_ask_part_occurrence(object);
    if (partOccurrence == NULL_TAG)
        return false;
    int unused1 = 0;
    int unused2 = 0;
    return CONFG_is_position_varied(partOccurrence, &unused1, &unused2);
}

// --- Names ------------------------------------------------------------------------------------

// --- Palette roots ------------------------------------------------------------------------------

void DeleteChildRows(TL_tree_list* treeList, TL_item item) {
    for (TL_item child = TL_ask_first_child(treeList, item); child != TL_NULL_ITEM;) {
        const TL_item next = TL_ask_next_sibling(treeList, child);
        TL_delete_item(treeList, child);
        child = next;
    }
}

void RestoreRootRow(ToolingUI::KRUNAVRootNode& root, TL_tree_list* treeList, TL_item item, bool wasOpen) {
    if (root.ItemHasChildren()) {
        const bool expandedBefore = root.NodeHasBeenExpanded();
        TL_clear_item_state(treeList, item,
                            ToolingUI::TL_ITEM_STATE_LOADED | ToolingUI::TL_ITEM_STATE_EXPANDED);
        TL_set_item_has_children(treeList, item, true);
        if (wasOpen)
            TL_open_item(treeList, item, ToolingUI::TL_OPEN_EXPAND);
        else if (expandedBefore)
            TL_open_item(treeList, item, ToolingUI::TL_OPEN_LOAD);
    } else {
        TL_set_item_has_children(treeList, item, false);
    }
    if (ToolingUI::KRUNAVNavBase* owner = TL_ask_owner(treeList))
        owner->SetCurrentMemberViewNode(nullptr);
}

void ShowRootInMemberView(ToolingUI::KRUNAVRootNode& root, TL_tree_list* treeList) {
    SEL_clear_mdyn_selection();
    QVTL_prevent_redraw(treeList);
    ToolingUI::KRUNAVNavBase* navigator = TL_ask_owner(treeList);
    if (!navigator || navigator->AskCurrentMemberViewNode() == &root)
        return;
    navigator->SetCurrentMemberViewNode(&root);
    MT_set_working_indicator(true);
    try {
        if (ToolingUI::UICompBrowseView* browseView = navigator->GetBrowseView()) {
            browseView->ShowNode(navigator, 0);
            const std::unique_ptr<char, decltype(&SM_free)> label(root.AskNameLabel(), &SM_free);
            const std::unique_ptr<char, decltype(&SM_free)> title(
                SM_sprintf(nat110("Member Select - %s"), label ? label.get() : ""), &SM_free);
            browseView->SetTitle(title.get());
        }
        KRUNAV_call_cbs(navigator, 0);
    } catch (...) {
        MT_set_working_indicator(false);
        throw;
    }
    MT_set_working_indicator(false);
}

void RunRootRefresh(bool& inRefresh, const char* stem, int line, const std::function<void()>& rebuild) {
    inRefresh = true;
    std::optional<Error::Exception> failure;
    try {
        rebuild();
    } catch (const std::exception& e) {
        failure = Error::Severe::Convert(e);
        failure->SetFileLine(stem, line);
    }
    inRefresh = false;
    if (failure)
        throw *failure;
}

bool MakeUniqueNodeName(TL_tree_list* treeList, const char* prefix, int bufferSize, char* buffer) {
    std::set<UString> names;
    for (TL_item item = treeList->AskFirstItem(); item != TL_NULL_ITEM; item = treeList->AskNextItem(item))
        names.insert(treeList->AskItemText(item, 0));
    return Routing::CreateUniqueName(names, UString(prefix), bufferSize, buffer) == 0;
}

bool MakeDefaultRowName(TL_tree_list* treeList, const char* prefix, const char* pattern, int bufferSize,
                        UString& name) {
    char buffer[16] = {};
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(bufferSize), sizeof buffer);
    std::snprintf(buffer, size, "%s", pattern);
    if (!MakeUniqueNodeName(treeList, prefix, static_cast<int>(size), buffer)) {
        UIFW_ask_uifw()->DisplayMessage(UString(std::string("Every default name from ") + prefix +
                                                "0000 to " + prefix + "9999 is taken: rename a row first."));
        return false;
    }
    name = UString(buffer);
    return true;
}

// --- Rows of tree lists edited in place -------------------------------------------------------

TL_tree_attributes_s VariantEditableTreeAttributes() {
    TL_tree_attributes_s attributes;
    attributes.mask = 0x33;
    for (int bit : {0, 1, 4, 5})
        attributes.flags[bit] = true;
    return attributes;
}

TL_tree_attributes_s VariantAvailableTreeAttributes() {
    TL_tree_attributes_s attributes;
    attributes.mask = 0x23;
    for (int bit : {0, 1, 5})
        attributes.flags[bit] = true;
    return attributes;
}

Routing::Electrical::ElectricalDataRoot& RequireVariantDataRoot(const char* stem, int line,
                                                                const char* editor) {
    Routing::Electrical::ElectricalDataRoot* root = ELEC_get_data_root_p();
    if (!root)
        ERROR_raise(stem, line, ROUTE_ERR_VARIANT_EDITOR_NO_DATA_ROOT,
                    "%s needs the electrical data of the work part.", editor);
    return *root;
}

void ReapplyActiveVariantConfiguration() {
    Routing::Electrical::ElectricalDataRoot* root = ELEC_get_data_root_p();
    Routing::Electrical::VariantConfigurationManager* manager =
        root ? root->GetVariantConfigurationManager() : nullptr;
    if (!manager || manager->GetConfigurationsOffState() != 0)
        return;
    // With none active, none is handed to the manager.
    manager->ActivateVariantConfiguration(manager->GetActiveVariantConfiguration(), true);
}

bool ReopenLabelEditCallback(EVT_event_cb_s* record) {
    auto* pending = static_cast<PendingLabelEdit*>(record->clientData);
    if (pending->treeList)
        pending->treeList->BeginLabelEdit(pending->cell);
    EVT_remove_event_cb(record);
    return false;
}

void ReopenLabelEdit(PendingLabelEdit& pending, TL_tree_list* treeList, TL_item item, int column) {
    pending.treeList = treeList;
    pending.cell = TL_cell_t{item, column};
    EVT_init_attributes(&pending.record, &ReopenLabelEditCallback, &pending, 1);
    // Already queued by an earlier refusal: that callback opens the cell recorded now.
    EVT_add_event_cb(&pending.record);
}

void CancelLabelEditReopen(PendingLabelEdit& pending) { EVT_remove_if_event_cb(&pending.record); }

bool IsDuplicateRowName(TL_tree_list* treeList, TL_item edited, const char* text,
                        const std::function<bool(const TL_row_node*)>& isSameKind) {
    for (TL_item item = treeList->AskFirstItem(); item != TL_NULL_ITEM;
         item = treeList->AskNextSiblingItem(item)) {
        if (!isSameKind(treeList->AskNode(item)))
            return false;
        if (item != edited && treeList->AskItemText(item, 0).str() == text)
            return true;
    }
    return false;
}

bool AcceptRowName(PendingLabelEdit& pending, TL_tree_list* treeList, const TL_cell_t& cell, const char* text,
                   const std::function<bool(const TL_row_node*)>& isSameKind) {
    if (!text)
        return false;
    if (Routing::Electrical::isBlank(text) || IsDuplicateRowName(treeList, cell.item, text, isSameKind)) {
        ReopenLabelEdit(pending, treeList, cell.item, cell.column);
        return false;
    }
    return true;
}

UString NodeCellText(const NAV_node* node, int column) {
    TL_tree_list* treeList = node->GetTreeList();
    return treeList ? treeList->AskItemText(node->GetItem(), column) : UString();
}

void SetNodeCellText(NAV_node* node, const UString& text, int column) {
    if (TL_tree_list* treeList = node->GetTreeList())
        treeList->SetItemText(node->GetItem(), column, text);
}

int SelectClickedRow(NAV_node* clicked) {
    TL_tree_list* treeList = clicked->GetTreeList();
    if (!clicked->IsSelected())
        treeList->SelectItem(clicked->GetItem(), true);
    return static_cast<int>(SelectedRows(treeList).size());
}

std::vector<TL_item> SelectedRows(const TL_tree_list* treeList) {
    int count = 0;
    TL_item* items = nullptr;
    treeList->AskSelectedItems(&count, &items);
    std::vector<TL_item> rows(items, items + count);
    SM_free(items);
    return rows;
}

void DeleteRowNode(NAV_node* node) { OM_delete_object(OM_ask_object_tag(node)); }

bool AnswerTreeListNotification(QVTL_tree_list_application* application, int code) {
    if (code == TL_NOTIFY_LIST_DESTROYED)
        OM_delete_object(OM_ask_object_tag(application));
    return false;
}

void EditNewRowCell(TL_tree_list* treeList, TL_cell_t* cell, TL_item item, int column) {
    cell->item = item;
    cell->column = column;
    treeList->SetCurrentCell(*cell, TL_CURRENT_FOR_EDIT);
    treeList->BeginLabelEdit(*cell);
}

TL_item InsertRowBefore(TL_tree_list* treeList, TL_item before, TL_row_node* node) {
    const TL_item previous = treeList->AskPrevSiblingItem(before);
    return previous == TL_NULL_ITEM ? treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_FIRST)
                                    : treeList->InsertNode(node, TL_NULL_ITEM, TL_POSITION_AFTER, previous);
}

void WarnIndividuallyPositioned() {
    UIFW_ask_uifw()->DisplayMessage(UString(
        nat110("Selected object is in an Individually Positioned component.  This will cause inconsistent "
               "update behavior.  Change the component arrangement positioning to Same Position in All.")));
}

// --- The linear path builder of path creation -------------------------------------------------

Routing::LinearPathBuilder* LinearPathBuilderOf(void* initObject) {
    // Blocks receive their owner's builder (a JAX_BUILDER) as init object.
    return dynamic_cast<Routing::LinearPathBuilder*>(static_cast<JAX_BUILDER*>(initObject));
}

UICOMP* ChildBlockOf(UICOMP* block, const char* attribute) {
    if (!block || !attribute || !OM::FindAttribute(block->ClassId(), attribute))
        return nullptr;
    const OM::AttributeValue value = OM::AskAttribute(block, attribute);
    const auto* object = std::get_if<OM::Object*>(&value);
    return object ? dynamic_cast<UICOMP*>(*object) : nullptr;
}

void CheckCreated(int status, bool madeObjectOfClass, const char* builderClass, const char* stem, int line) {
    if (status != 0)
        ERROR_raise(stem, line, status, "Create %s failed", builderClass);
    if (!madeObjectOfClass)
        ERROR_raise(stem, line, Geom::BadObjectCode, "Create %s failed", builderClass);
}

void CommitBuilder(JAX_BUILDER* builder, const char* stem, int line) {
    tag_t committed = NULL_TAG;
    const int status = JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &committed);
    if (status != 0)
        ERROR_raise(stem, line, status, "Commit failed");
}

LinearPathBuilderCalls* LinearPathBuilderJournal() {
    static LinearPathBuilderCalls calls;
    return &calls;
}

Routing::RouteManager* RouteManagerJournal() {
    return JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
}

Routing::PathStockBuilderInterface* PathStockBuilderJournal() {
    return JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
}

Routing::PathControlPoint* AddPreviewControlPoint(Routing::LinearPathBuilder* builder,
                                                  const Math::Point3& position) {
    if (!builder)
        return nullptr;
    tag_t made = NULL_TAG;
    LinearPathBuilderJournal()->AddPreviewControlPoint(builder, position, &made);
    return dynamic_cast<Routing::PathControlPoint*>(TAG_ask_pointer_of_tag(made));
}

void MoveOrAddPreviewControlPoint(Routing::LinearPathBuilder* builder, const Math::Point3& position) {
    if (builder && !builder->MovePreviewControlPoint(position))
        AddPreviewControlPoint(builder, position);
}

// --- Control points -------------------------------------------------------------------------------

std::vector<tag_t> SegmentsAt(tag_t controlPoint) {
    HostTagArray segments;
    if (ES_ROUTE_ask_rcp_segments(controlPoint, &segments.count, &segments.items) != 0)
        return {};
    return segments.ToVector();
}

// --- Stocks and the segments they lie on ----------------------------------------------------------

bool IsOverstockOrPartOfOne(tag_t object) {
    return ROUTE_is_stock_overstock(object) || ROUTE_is_stock_overstock(ROUTE_ask_object_stock(object));
}

std::vector<tag_t> StocksOnSegment(tag_t segment, int* status) {
    HostTagArray stocks;
    const int asked = ROUTE_ask_segment_all_stocks(segment, &stocks.count, &stocks.items);
    if (status)
        *status = asked;
    if (asked != 0)
        return {};
    return {stocks.begin(), stocks.end()};
}

std::vector<tag_t> SegmentsCarrying(tag_t stock) {
    HostTagArray segments;
    if (ROUTE_is_stock_overstock(stock)) {
        const tag_t set = ROUTE_ask_overstock_segment_set(stock);
        if (set == NULL_TAG || ROUTE_ask_segment_set_segments(set, &segments.count, &segments.items) != 0)
            return {};
    } else if (ROUTE_stock_ask_segments(stock, &segments.count, &segments.items) != 0) {
        return {};
    }
    return {segments.begin(), segments.end()};
}

// --- Failed host operations ---------------------------------------------------------------------

UString WithoutTrailingBlanks(const UString& text) {
    std::string trimmed = text.str();
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    return UString(trimmed);
}

bool IsValidCharxValue(UString& value, int type) {
    if (value.empty())
        return false;
    if (type != Routing::RouteCharacteristicValue::Integer && type != Routing::RouteCharacteristicValue::Real)
        return true;
    value = WithoutTrailingBlanks(value);
    double evaluated = 0.0;
    if (EXP_ask_value_of_exp_str_safe(CONTEXT_ask_work_part(), value.utf8_str(), &evaluated) != 0)
        return false;
    // An integer that cannot be stored would be lost on the way to the list.
    return type != Routing::RouteCharacteristicValue::Integer ||
           (std::trunc(evaluated) >= static_cast<double>(std::numeric_limits<int>::min()) &&
            std::trunc(evaluated) <= static_cast<double>(std::numeric_limits<int>::max()));
}

void FreeTexts(int count, char** texts) {
    for (int i = 0; texts && i < count; ++i)
        SM_free(texts[i]);
    SM_free(texts);
}

void DeployRouteDiagnostics(UICOMP* dialog) {
    UIFW_command* command = UIFW_ask_command(dialog);
    DiagnosticUI::UIFWDiagnosticService* service = command ? command->GetDiagnosticService() : nullptr;
    if (!service)
        return;
    service->SetDiagnosticsDeployed(true);
    // 18: the routing dialogs' owner token.
    service->SetOwnerToken(18);
}

void UnhighlightAll() {
    HostTagArray highlighted;
    DISPLAY_ask_highlighted_objects(&highlighted.count, &highlighted.items);
    if (highlighted.count > 0)
        UI_ROUTE_unhighlight_tags(highlighted.count, highlighted.items);
}

void RaiseIfFailed(int status, const char* stem, int line, const char* operation) {
    if (status != 0)
        ERROR_raise(stem, line, status, "%s failed", operation);
}

UString DefaultStockOffsetExpression() {
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    const char* text = view ? ROUTE_ask_app_view_default_stock_offset_exp(view) : nullptr;
    return UString(text && *text ? text : "(MAX_PATH_STOCK_DIA/2.0)");
}

bool ValidateOffsetExpression(const UString& text) {
    int errorCode = 0;
    if (EXP_is_valid_syntax(CONTEXT_ask_work_part(), text.c_str(), &errorCode))
        return true;
    EXP_display_error(errorCode);
    return false;
}

bool StandsOnRoutingObject(tag_t point) {
    const tag_t defining = ROUTE_get_defining_object(point);
    if (defining == NULL_TAG || OCC_is_occurrence(defining))
        return false;
    int type = 0;
    return (RM_ask_entity_type(defining, &type) == 0 && type == EntityType::ControlPoint) ||
           ROUTE_is_segment(defining) || POINT_is_route_offset(defining);
}

tag_t CreateSurfaceDirection(tag_t point, bool faceRequired, const char* stem, int line) {
    // The host's update option for the constructions made here.
    constexpr int kUpdateOption = 2;
    const tag_t part = CONTEXT_ask_work_part();
    auto* directions = JAM::GetInterface<JAM::DirectionCollectionInterface>("DirectionCollection");
    double parameters[2] = {0.0, 0.0};
    tag_t face = NULL_TAG;
    tag_t direction = NULL_TAG;
    if (POINT_is_extracted_point(point)) {
        tag_t source = NULL_TAG, transform = NULL_TAG;
        IP_ask_data_of_extract_so(point, &source, &transform);
        POINT_ask_surface_parms(source, &face, parameters);
        if (face == NULL_TAG && !faceRequired)
            return NULL_TAG;
        tag_t sourceDirection = NULL_TAG;
        RaiseIfFailed(directions->CreateFaceDirection(part, face, source, 0, kUpdateOption, &sourceDirection),
                      stem, line, "Create face direction");
        RaiseIfFailed(directions->CreateTransformedDirection(part, sourceDirection, transform, kUpdateOption,
                                                             &direction),
                      stem, line, "Create transformed direction");
        return direction;
    }
    POINT_ask_surface_parms(point, &face, parameters);
    if (face == NULL_TAG && !faceRequired)
        return NULL_TAG;
    RaiseIfFailed(directions->CreateFaceDirection(part, face, point, 0, kUpdateOption, &direction), stem,
                  line, "Create face direction");
    return direction;
}

bool ChildrenInHand::Changed(const UICOMP& owner, const UICOMP* child) const {
    return owner.ask_event(child) != 0 &&
           std::find(m_children.begin(), m_children.end(), child) == m_children.end();
}

const UICOMP* ChildrenInHand::FirstChanged(const UICOMP& owner,
                                           const std::vector<const UICOMP*>& order) const {
    for (const UICOMP* child : order)
        if (Changed(owner, child))
            return child;
    return nullptr;
}

// --- Stock anchors and orientation ----------------------------------------------------------------

std::vector<UString> NameStockAnchors(tag_t stockData) {
    std::vector<UString> names{UString(nat110("<None>"))};
    if (stockData == NULL_TAG)
        return names;
    HostTagArray anchors;
    ES_ROUTE_ask_stock_data_anchors(stockData, &anchors.count, &anchors.items);
    int unnamed = 0;
    for (tag_t anchor : anchors) {
        UString name = OM::UserObjectName::Get(anchor);
        if (name.empty()) {
            // Made to the length the translation needs: a name cut short could be another's.
            const char* format = nat110("UNNAMED_ANCHOR_%d");
            const int length = STR_snprintf(nullptr, 0, format, ++unnamed);
            std::string made(static_cast<std::size_t>(std::max(length, 0)), '\0');
            STR_snprintf(made.data(), length + 1, format, unnamed);
            name = UString(made.c_str());
            OM::UserObjectName::Set(anchor, name);
        }
        names.push_back(name);
    }
    return names;
}

void PlaceRotationHandleAtStart(UICOMP_angular_dim* rotation, tag_t segment, HandleTurnedAt turnedAt) {
    Math::Point3 origin;
    Math::Vector3 direction;
    double parameter = 0, fromStart = 0;
    if (ROUTE_ask_segment_end_props(segment, 0, &origin, &direction, &parameter, &fromStart) != 0) {
        // No point and no axis to place it by: a handle at the origin with no axis would mislead.
        rotation->set_handle_visibility(true, false);
        return;
    }
    const double tol = ROUTE_ask_length_tolerance();
    VEC3_unitize(&direction, tol, nullptr, &direction);
    const double start = turnedAt == HandleTurnedAt::ZeroParameter ? parameter : fromStart;
    if (std::fabs(start) <= kMargin)
        direction = Math::Vector3{-direction.x, -direction.y, -direction.z};
    Math::Vector3 up;
    ROUTE_compute_port_up_vector(&direction, &up);
    VEC3_unitize(&up, tol, nullptr, &up);
    rotation->set_handle(origin, direction, up, 1.0, true);
    rotation->set_handle_style(8);
    rotation->set_handle_visibility(true, true);
}

#ifndef VOXA_REDUCED_BUILD
void SetUpSegmentPick(RouteObjectCollector* collector, const SegmentPickTexts& texts) {
    // Routing segments of the work part, picked one by one.
    UI::FW::SetStringProperty(collector, "Title", texts.title);
    UI::FW::SetStringProperty(collector, "Cue", texts.cue);
    UI::FW::SetStringProperty(collector, "Selection Label", texts.selectionLabel);
    UI::FW::SetStringProperty(collector, "Selection Tooltip", texts.selectionTooltip);
    UI::FW::SetStringProperty(collector, "Selection Cue", texts.selectionCue);
    collector->SetRouteTypes(Routing::RouteTypeSegments);
    collector->SetSelectionScope(SelectionScope::WorkPart);
    collector->SetSelectionMethod(RouteMethodStandard);
    if (SelectionIntent* intent = collector->GetRoutingObjects())
        intent->set_secondary_visibility(true);
}
#endif

// --- Ports of picked components ----------------------------------------------------------------

void DropPortSet(OM::Set* set) {
    if (!set)
        return;
    const std::vector<tag_t> members(set->Members().begin(), set->Members().end());
    if (!members.empty())
        DSS_REGEN_regen_objs_in_views(static_cast<int>(members.size()), members.data());
    OM_delete_object(set->Tag());
}

void CollectComponentPorts(OM::Set& set, tag_t component, const std::function<bool(tag_t)>& accepts) {
    HostTagArray ports;
    if (ROUTE_ask_object_ports(component, &ports.count, &ports.items) != 0)
        return;
    for (tag_t port : ports) {
        if (accepts(port))
            set.Insert(port);
    }
}

namespace {

// Ports are drawn whatever the display settings say until the end of the scope, however it ends.
class PortsForcedVisible {
public:
    PortsForcedVisible() { ROUTE_display_force_show_ports(); }
    PortsForcedVisible(const PortsForcedVisible&) = delete;
    PortsForcedVisible& operator=(const PortsForcedVisible&) = delete;
    ~PortsForcedVisible() { ROUTE_display_dont_force_show_ports(); }
};

} // namespace

void ShowPortsForced(tag_t selected, tag_t connected, const OM::Set* set) {
    const PortsForcedVisible forced;
    for (tag_t port : {selected, connected}) {
        if (port == NULL_TAG)
            continue;
        DSS_REGEN_regen_objs_in_views(1, &port);
        UI_ROUTE_highlight_tags(1, &port);
    }
    if (set) {
        const std::vector<tag_t> members(set->Members().begin(), set->Members().end());
        if (!members.empty())
            DSS_REGEN_regen_objs_in_views(static_cast<int>(members.size()), members.data());
    }
}

void UnhighlightPortPair(tag_t selected, tag_t connected) {
    for (tag_t port : {selected, connected}) {
        if (port == NULL_TAG)
            continue;
        DSS_REGEN_regen_objs_in_views(1, &port);
        UI_ROUTE_unhighlight_tag(port);
    }
}

// --- Dialog items ------------------------------------------------------------------------------

UIFW_dialog_item_s RoutingDialogItem(UICOMP* block) {
    return UIFW_dialog_item_s{MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"), block};
}

std::vector<UString> CommitTypedLines(UICOMP_multiline_string* field) {
    int count = 0;
    char** typed = nullptr;
    field->GetUncommittedValue(&count, &typed);
    std::vector<UString> lines;
    for (int i = 0; i < count; ++i)
        lines.emplace_back(typed[i] ? typed[i] : "");
    field->SetValue(count, typed);
    field->FreeUncommittedValue(count, typed);
    return lines;
}

// --- The part library as a tree of nodes ---------------------------------------------------------

namespace {

// The library trees' rows are never renamed.
bool NoLabelEdit(ROUTE_EASYTL_app*, tag_t, int, void*) { return false; }

constexpr int kLibraryTreeFirstColumnWidth = 310;
// One row selected at a time, the program's selections heard (UI_ROUTE_EASYTL_SINGLE_SELECTION).
constexpr ROUTE_EASYTL_options_s kLibraryTreeOptions{63, 16777473, 1};

void AddNodeRows(ROUTE_EASYTL_app* app, int parentRow, Routing::ReuseNode* node, int& counter,
                 LibraryRowIdentifiers& rows) {
    const int row = ++counter;
    HostText name(node->GetName().to_locale());
    // A row the tree did not take shows no node: it gets no identifier, and its children (whose
    // parent row is missing) none either.
    if (UI_ROUTE_add_row_to_easytl(app, static_cast<tag_t>(parentRow), static_cast<tag_t>(row), name.get(),
                                   UI_ROUTE_EASYTL_ROW_COLLAPSED) != 0)
        return;
    UI_ROUTE_set_row_settings_easytl(app, static_cast<tag_t>(row), true, false);
    rows[row] = node->GetIdentifier();
    for (Routing::ReuseNode* child : node->GetChildren())
        AddNodeRows(app, row, child, counter, rows);
}

Routing::ReuseNode* FindByIdentifier(Routing::ReuseNode* node, const UString& identifier) {
    if (node->GetIdentifier() == identifier)
        return node;
    for (Routing::ReuseNode* child : node->GetChildren()) {
        if (Routing::ReuseNode* found = FindByIdentifier(child, identifier))
            return found;
    }
    return nullptr;
}

} // namespace

ROUTE_EASYTL_app* InitLibraryTree(TL_tree_list* treeList, ROUTE_EASYTL_node_event_fn onSelected,
                                  void* dialog) {
    ROUTE_EASYTL_fns_s fns;
    fns.nodeEvent = onSelected;
    fns.labelEditAllowed = &NoLabelEdit;
    fns.options = &kLibraryTreeOptions;
    fns.firstColumnWidth = kLibraryTreeFirstColumnWidth;
    return UI_ROUTE_init_easytl(treeList, nat110(" "), &fns, dialog);
}

int AddLibraryTreeRows(ROUTE_EASYTL_app* app, int& counter, LibraryRowIdentifiers& rows) {
    const int root = ++counter;
    UI_ROUTE_add_row_to_easytl(app, NULL_TAG, static_cast<tag_t>(root), kLibraryTreeRootText,
                               UI_ROUTE_EASYTL_ROW_COLLAPSED);
    UI_ROUTE_set_row_settings_easytl(app, static_cast<tag_t>(root), true, false);
    for (Routing::ReuseNode* start : Routing::ReuseLibraryDatabase::Get()->GetDisciplineStartNodes())
        AddNodeRows(app, root, start, counter, rows);
    return root;
}

Routing::ReuseNode* FindLibraryNodeByIdentifier(const UString& identifier) {
    for (Routing::ReuseNode* start : Routing::ReuseLibraryDatabase::Get()->GetDisciplineStartNodes()) {
        if (Routing::ReuseNode* found = FindByIdentifier(start, identifier))
            return found;
    }
    return nullptr;
}

std::vector<UString> LibrarySearchNames(const Routing::ReuseNode* node) {
    Routing::ReuseSearchDatabase data;
    if (node) {
        node->GetSearchDatabase(data);
    } else {
        for (const Routing::ReuseNode* start :
             Routing::ReuseLibraryDatabase::Get()->GetDisciplineStartNodes())
            start->GetSearchDatabase(data);
    }
    std::vector<UString> names;
    names.reserve(data.size());
    for (const auto& entry : data)
        names.push_back(entry.first);
    return names;
}

UString HostErrorText(int status, int whenUnknown) {
    char text[ERROR_MESSAGE_SIZE] = "";
    if (ERROR_decode(status, text) != 0 && whenUnknown != 0)
        ERROR_decode(whenUnknown, text);
    return UString(text);
}

bool TellIfRefused(UICOMP* block, int status) {
    if (status == 0)
        return false;
    UIFW::error(block, status, HostErrorText(status), true);
    return true;
}

// --- Cope stocks ---------------------------------------------------------------------------------

void ConfigureCopeStockBlocks(UICOMP_selection* picks, UICOMP_list_box* list, int scope,
                              IUICOMP_list_box_Base::IDeleteCallback* onDelete) {
    const int stockTypes[] = {EntityType::Component};
    const SEL_filter_triple_s segments[] = {{0, 0, EntityDetail::ArcSegment}};
    const SEL_filter_triple_s bodies[] = {{EntityType::Solid, 0, 0}};
    SEL_disable_all_types(picks->ask_filter());
    SEL_enable_rm_types(picks->ask_filter(), 1, stockTypes);
    SEL_enable_filter_triples(picks->ask_filter(), 1, segments);
    SEL_enable_filter_triples(picks->ask_filter(), 1, bodies);
    picks->set_scope(scope);
    UI::FW::SetIntegerProperty(picks, "Many", 1);
    UI::FW::SetStringProperty(picks, "Icon", "rt_stock");
    UI::FW::SetStringProperty(picks, "Label", "Select Stock");
    picks->allow_rectangle_select(false);
    picks->set_cue("Select stock or segment with stock");

    UI::FW::SetStringProperty(list, "Title", "");
    UI::FW::SetLogicalProperty(list, "SingleSelect", false);
    UI::FW::SetLogicalProperty(list, "ShowAddButton", false);
    UI::FW::SetLogicalProperty(list, "ShowDeleteButton", true);
    UI::FW::SetLogicalProperty(list, "ShowMoveUpDownButtons", true);
    UI::FW::SetIntegerProperty(list, "Height", 6);
    list->ShowDeleteButton(onDelete);
}

void ShowPreviewOnOffOn(UICOMP* dialog) {
    auto* preview = dynamic_cast<UICOMP_preview*>(dialog->ask_preview_block());
    if (!preview)
        return;
    preview->set_visibility(true);
    preview->set_option(1, true);
    preview->set_option(2, false);
    preview->set_option(3, true);
}

double OnPathLength(const UICOMP_on_path_dim& block, double shown, double pathLength) {
    return block.GetLocationOption() == UICOMP_ON_PATH_PERCENTAGE ? shown * pathLength * 0.01 : shown;
}

void ShowOnPathLength(UICOMP_on_path_dim& block, double length, double pathLength, int event) {
    if (block.GetLocationOption() == UICOMP_ON_PATH_PERCENTAGE) {
        if (pathLength <= 0.0)
            return;
        length = length * 100.0 / pathLength;
    }
    block.set_value(length, event);
}

bool IsSegmentEndOnPreviewBend(tag_t segment) {
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    ES_ROUTE_ask_segment_end_objs(segment, ends);
    return Routing::PreviewConstrainedBendCorner::IsRCPOnPreviewBend(ends[0]) ||
           Routing::PreviewConstrainedBendCorner::IsRCPOnPreviewBend(ends[1]);
}

bool IsControlPointOnBend(tag_t controlPoint) {
    auto* point = dynamic_cast<ROUTE_control_point*>(TAG_ask_pointer_of_tag(controlPoint));
    if (!point)
        return false;
    for (tag_t segment : point->AskSegments()) {
        tag_t corner = NULL_TAG;
        ES_ROUTE_ask_segment_bend_crnr(segment, &corner);
        if (corner != NULL_TAG || IsSegmentEndOnPreviewBend(segment))
            return true;
    }
    return false;
}

} // namespace Velt::RoutingUI
