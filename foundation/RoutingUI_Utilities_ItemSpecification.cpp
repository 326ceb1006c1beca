// Item specification and library drops: choosing a library item, placing a library part, naming a new part
// file.
#include "RoutingUI_Utilities_ItemSpecification.hpp"

#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_Utilities_Internal.hpp"
#ifndef VOXA_REDUCED_BUILD
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#endif
#include "base/Env.hpp"
#include "journal/Builder.hpp"
#include "library/FileNew.hpp"
#include "library/PartFiles.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "nav/DragData.hpp"
#include "part/Assembly.hpp"
#include "part/PartUnits.hpp"
#include "prefs/LibraryAppView.hpp"
#include "ui/UIFW.hpp"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace Velt::RoutingUI {

namespace {

// Where the item-specification and drop handlers record a failure they pass on.
constexpr int kSpecifyItemFailureLine = 194;
constexpr int kDropReusePartFailureLine = 589;

constexpr const char* kChoosePartTitle = "Choose Part File To Place";
constexpr const char* kChoosePartCue = "Choose Item";
constexpr const char* kNewPartPrompt = "Enter name for new part file";
constexpr int kPartDisplayKind = 6;
// The answers of the part-file selection dialog: 1 cancel; 2 and 3 a file chosen in it.
constexpr int kPartFileDialogCancelled = 1;
// What AskNewPartName answers when no template is offered; ChooseNewPartName treats every answer
// but 0 as no name.
constexpr int kNoTemplateOptions = 68;

// The failure a handler records before finishing its own clean-up and passing it on.
Error::Exception RecordedFailure(const std::exception& failure, int line) {
    // The copy outlives the catch block it is made in, so the handler can throw it after its
    // clean-up.
    Error::Exception copy = Error::Severe::Convert(failure);
    copy.SetFileLine(kStem, line);
    return copy;
}

} // namespace

// Kinds 6, 7 and 8 have fixed names and need no application view; the other kinds ask the view
// through askView. A kind without a case of its own, such as 0 or 5, gets the part node.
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

// Runs the item dialog on a local data record and copies its two maps back to the caller. A
// failure inside the dialog is held until the maps are handed over and the library tree is
// refreshed, and only then thrown. The answer is false for a cancelled dialog and true for any
// other outcome.
bool RunSpecifyItem(const UString& startNodeName, Routing::CharxMap& itemCharacteristics,
                    Routing::CharxMap& attributeCharacteristics) {
    SpecifyItemData data{startNodeName, {}, {}};
    Routing::ReuseLibraryDatabase* database = Routing::ReuseLibraryDatabase::Get();
    // Taken before the dialog runs, as the comparison below needs the name from before any change.
    const UString specificationBefore = database->GetSpecificationName();

    int answer = 0;
    std::optional<Error::Exception> failure;
    try {
        answer = UIFW_create_command("Velt::RoutingUI::SpecifyItem", &data, nullptr);
    } catch (const std::exception& e) {
        failure = RecordedFailure(e, kSpecifyItemFailureLine);
    }

    // Both maps are replaced rather than merged, after a cancel or a failure too.
    itemCharacteristics = data.itemCharacteristics;
    attributeCharacteristics = data.attributeCharacteristics;

    // The user may have made another specification current inside the dialog; the part
    // library shows what that specification allows.
#ifndef VOXA_REDUCED_BUILD
    if (database->GetSpecificationName().CompareNoCase(specificationBefore) != 0) {
        // Names that differ only in letter case do not count as a change. Without a root node
        // there is no tree to refresh.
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
    // The database name is looked up only when the characteristics gave none. Without managed
    // data, or without that entry, the name stays empty.
    if (name.empty() && RTENV_ask_qvmanager_active()) {
        auto found = charx.find(UString("DB_PART_NAME"));
        if (found != charx.end())
            name = found->second.GetUStringValue();
    }
    return name;
}

// With managed data the mere presence of the WTX_TEMPLATE_PART entry decides, whatever its value;
// otherwise the file at the path is examined. A part without a name or a path is no template, so
// DropReusePart sends it to the PlacePart command.
bool IsProductTemplate(const UString& name, const UString& fullPath, const Routing::CharxMap& charx) {
    if (name.empty() || fullPath.empty())
        return false;
    if (RTENV_ask_qvmanager_active())
        return charx.count(UString("WTX_TEMPLATE_PART")) > 0;
    return ZRW_TE_is_template_file(fullPath.utf8_str());
}

} // namespace

// Packs the path and the request into a drag record and passes it to the host's drop callback.
// True says that the drop was run, not that it placed something: the occurrence handed back may
// still be NULL_TAG. False means the path was too long, and the user has been told.
bool DropTemplatePart(const UString& fullPath, Routing::ReuseDragDrop* request, bool engineFlag,
                      tag_t* placed) {
    // The record holds the path inline; a longer one would name another file.
    if (fullPath.length() >= KRUNAV_DRAG_TEXT_SIZE) {
        ShowRoutingDialogError(
            "Unable to place the part: the path of its part file is longer than 1039 characters.");
        return false;
    }
    KRUNAV_drag_data_s record{};
    // The + 1 takes the terminating null along, which is why the check above also refuses a length
    // equal to KRUNAV_DRAG_TEXT_SIZE.
    std::memcpy(record.text, fullPath.utf8_str(), fullPath.length() + 1);
    // The record only borrows the request; DropReusePart keeps it and reads the placed occurrences
    // from it afterwards.
    record.request = request;
    const tag_t occurrence = ZRW_TE_drop_cb(&record, request->GetDropObject(), &request->GetDropPoint(),
                                            CONTEXT_ask_work_part(), engineFlag);
    if (placed)
        *placed = occurrence;
    return true;
}

// Fills one request and places the part in one of two ways: a product template through
// DropTemplatePart, anything else through the PlacePart command. A failure of either is held until
// the placed occurrences are handed over and the request is freed. The answer is UIFW_CANCELLED
// when the template's path is too long, 0 after a template drop, and otherwise the command's own.
// placedOccs must point to a set, since it is written without a null test.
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
    // Without a drop point the request holds a default one, so this flag says that a location is
    // still to be found.
    if (!dropPoint)
        request->SetNeedsPlacementLocation(true);

    // The characteristics are read back from the request, so they must have been set on it before
    // this line.
    const UString partName = ChoosePartName(partNameOverride, request->GetPartCharacteristics());
    request->SetPartNameOverride(partName);
    const UString fullPath = Routing::Routing_GetFullPath(partName);

    int result = 0;
    tag_t templateOccurrence = NULL_TAG;
    std::optional<Error::Exception> failure;
    if (IsProductTemplate(partName, fullPath, request->GetPartCharacteristics())) {
        try {
            // This early way out leaves placedOccs untouched, and the holder frees the request.
            if (!DropTemplatePart(fullPath, request.get(), false, &templateOccurrence))
                return UIFW_CANCELLED;
        } catch (const std::exception& e) {
            failure = RecordedFailure(e, kDropReusePartFailureLine);
        }
    } else {
        Routing::CharxMap charx = request->GetPartCharacteristics();
        // A part type the caller supplied is kept; only a missing one is worked out from the
        // library node that contains the row.
        if (!charx.count(UString("PLibPartType"))) {
            Routing::ReuseLibraryDatabase* database = Routing::ReuseLibraryDatabase::Get();
            const Routing::ReuseNode* node =
                Routing::ReuseNode::FindNodeContainingRow(database->GetMasterRoot(), charx);
            charx.emplace(UString("PLibPartType"),
                          Routing::RouteCharacteristicValue(database->GetPLibPartType(node)));
        }
        // The map above is a copy, so the added type reaches the command only through this call.
        request->SetPartCharacteristics(charx);
        try {
            result = UIFW_create_command("Velt::RoutingUI::PlacePart", request.get(), nullptr);
        } catch (const std::exception& e) {
            failure = RecordedFailure(e, kDropReusePartFailureLine);
        }
    }

    // This also runs after a failure, so occurrences placed before it are still reported. The
    // request's set replaces the caller's, and only when it is not empty; a template's occurrence
    // is then added. With 5 and 7 in the request and 9 from the template, the caller gets 5, 7 and
    // 9.
    if (!request->GetPlacedOccs().empty())
        *placedOccs = request->GetPlacedOccs();
    if (templateOccurrence != NULL_TAG)
        placedOccs->insert(templateOccurrence);
    // All that is needed from the request has been copied out by now.
    request.reset();
    if (failure)
        throw *failure;
    return result;
}

// Asks for a part file in up to two steps: the host's selection dialog first, then a file box for
// any answer other than 1, 2 or 3. The name chosen goes into charx as PART_NAME. Every early
// return comes before the first entry is added, so charx is then unchanged.
int ChoosePartFileToPlace(const UString& initialName, Routing::CharxMap& charx) {
    char fileName[MAX_FSPEC_BUFSIZE] = {};
    // A name exactly as long as the buffer is refused too, because the terminating null needs the
    // last byte.
    if (initialName.length() >= sizeof fileName) {
        ShowRoutingDialogError("Unable to choose a part file: the name given is longer than 256 characters.");
        return UIFW_CANCELLED;
    }
    std::memcpy(fileName, initialName.utf8_str(), initialName.length() + 1);

    // The buffer goes in with the initial name and, for answers 2 and 3, comes back with the file
    // chosen.
    const int answer = REPLACE_select_part_file_dialog(kChoosePartTitle, kChoosePartCue, fileName);
    if (answer == kPartFileDialogCancelled)
        return UIFW_CANCELLED;

    UString chosen;
    if (answer == 2 || answer == 3) {
        chosen = fileName;
    } else {
        // The name is expanded in place, so the file box below starts from the expanded form.
        if (ENV_expand_name(fileName, sizeof fileName) != 0) {
            ShowRoutingDialogError(
                "Unable to choose a part file: the expanded name is longer than 256 characters.");
            return UIFW_CANCELLED;
        }
        // With no name to start from, the box is given a pattern for part files instead.
        if (fileName[0] == '\0')
            std::strcpy(fileName, "*.prt");
        char result[MAX_FSPEC_BUFSIZE] = {};
        const int boxAnswer = MT_create_filebox(kChoosePartTitle, kChoosePartCue, fileName, nullptr, result);
        // The box's own code is passed on, so a caller may see answers other than UIFW_CANCELLED
        // here.
        if (boxAnswer != MT_FILEBOX_OK)
            return boxAnswer;
        chosen = result;
    }

    if (RTENV_ask_qvmanager_active()) {
        // This test needs the name as chosen, so it must come before the display name replaces it
        // below.
        if (ZRW_TE_is_template_file(chosen.utf8_str()))
            charx.emplace(UString("WTX_TEMPLATE_PART"), Routing::RouteCharacteristicValue(1));
        char* display = nullptr;
        PART_name_for_display(chosen.utf8_str(), kPartDisplayKind, &display);
        // The holder frees the host's text on every way out; if there is no text, the chosen name
        // stays as it is.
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

// Destroys only the builder; the UI type object is left for the caller to delete. A builder that
// is missing or has a null tag is skipped. Both callers guard against an exception from here, so
// that the UI type is deleted all the same.
void DestroyFileNewBuilder(Gateway::FileNewUiType* uiType) {
    Gateway::FileNew* builder = uiType->GetBuilder();
    if (builder && builder->Tag() != NULL_TAG)
        JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder);
}

// Clean-up on the way out of a failed File New dialog; the failure itself goes on.
void DiscardFileNew(Gateway::FileNewUiType* uiType) noexcept {
    // Null when the failure came before OpenFileNewDialog had created the object.
    if (!uiType)
        return;
    try {
        DestroyFileNewBuilder(uiType);
    } catch (...) {
        // The dialog's own failure is the one the caller must see.
    }
    // Reached even when destroying the builder failed, as that exception is swallowed above.
    OM_delete_object(uiType->Tag());
}
} // namespace

// Creates the dialog's data object, fills it in and runs the File New command on it. The object is
// handed out as soon as it exists, so that a caller can delete it when a later step throws; it
// belongs to the caller from then on. Without options nothing is created and the caller's pointer
// is not written.
void OpenFileNewDialog(const char* title, const std::vector<int>& options, Gateway::FileNewUiType** uiType) {
    if (options.empty())
        return;
    Gateway::FileNewUiType* type = Gateway::FileNewUiTypeFactory::Create();
    *uiType = type;
    // A title given by the caller is shown as it stands; only the default goes through nat110.
    type->SetDialogTitle(title ? UString(title) : UString(nat110("Part Name")));
    type->SetTemplateOptions(static_cast<int>(options.size()), options.data());
    type->SetPartUnits(NewPartUnits());
    type->SetNewPartAsRootPart(true);
    type->SetPostInstantiation(false);
    type->SetBuilderData(true);
    mtStatusAreaImmediate(nat110(kNewPartPrompt));
    UIFW_create_command("Velt::GatewayUI::FileNew", type, nullptr);
}

// Gets the name from the classic host dialog when the environment variable asks for it, else from
// the builder behind the File New dialog. An answer of 0 says that the dialog was run, not that
// there is a name, so callers must also test for an empty one, as ChooseNewPartName does.
int AskNewPartName(const char* title, const std::vector<int>& options, UString& name) {
    if (options.empty())
        return kNoTemplateOptions;
    const char* classic = ENV_ask_variable(ENV_CLASSIC_FILE_NEW);
    // A variable that is set but empty counts as not set.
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

    // Null until the object exists, which is how DiscardFileNew knows whether there is something
    // to clean up.
    Gateway::FileNewUiType* uiType = nullptr;
    try {
        OpenFileNewDialog(title, options, &uiType);
    } catch (...) {
        DiscardFileNew(uiType);
        throw;
    }
    Gateway::FileNew* builder = uiType->GetBuilder();
    // The name must be read before the builder is destroyed below.
    name = builder ? builder->GetPartName() : UString();
    try {
        DestroyFileNewBuilder(uiType);
    } catch (...) {
        // The UI type is deleted here as well, since the throw skips the deletion after this
        // block.
        OM_delete_object(uiType->Tag());
        throw;
    }
    OM_delete_object(uiType->Tag());
    return 0;
}

// Asks for a part name, hands the full name to take and shows its simple form on the label. The
// simple name is worked out first, so a failure there raises before take is called or the label
// changes. stem and line tell the raised error where the caller stands. False means that no name
// was given, and nothing has changed.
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
    // take receives the full name, while the label shows only the short one; if take throws, the
    // label keeps its old title.
    take(name);
    UI::FW::SetStringProperty(label, "Title", UString(held.get()));
    return true;
}

} // namespace Velt::RoutingUI
