#include "RoutingUI_ReuseDragDropHandlers.hpp"

#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Geometry.hpp"
#include "library/PartFiles.hpp"
#include "library/ReuseLibrary.hpp"
#include "part/Assembly.hpp"
#include "part/PartCollection.hpp"
#include "part/Undo.hpp"
#include "prefs/RoutingPathPreferences.hpp"
#include "routing/Cableways.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/Overstock.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "routing/StockCollections.hpp"
#include "routing/StockData.hpp"
#include "routing/StockDisplay.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"

#include <memory>
#include <set>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ReuseDragDropHandlers";
constexpr const char* kDragType = "ReuseNavigatorRoutingDrag";
constexpr const char* kStockDroppedMark = "Reuse Stock Dropped";
constexpr const char* kMeasurementHolder = "Measurement Holder";
constexpr int kPartType = 0;
constexpr int kStockType = 1;
constexpr int kOverstockType = 5;
constexpr int kFillerType = 11;
// The characteristic kind of every characteristic a part occurrence carries.
constexpr int kAllCharacteristics = 6;
// The concurrent-user notes after a placement and after a stock edit.
constexpr int kPlacedConcurrent = 6;
constexpr int kStockConcurrent = 3;
// The entity type of the object that carries a part's own characteristics.
constexpr int kPartCharacteristicsType = 227;

// --- The drop under way (user-interface thread only; one drop at a time) ----------------------

// The request the Place Part start callback hands over; owned when the drop made it (by name) or
// took it over (a product template), else the drag manager's.
Routing::ReuseDragDrop* pendingRequest = nullptr;
bool pendingRequestOwned = false;
// The stock the last drop laid; the edit callbacks edit its first (smallest) tag.
std::set<tag_t> droppedStock;
tag_t templateInstance = NULL_TAG;
tag_t savedWorkPart = NULL_TAG;

void SetPending(Routing::ReuseDragDrop* request, bool owned) {
    pendingRequest = request;
    pendingRequestOwned = owned;
}

// --- Host calls -------------------------------------------------------------------------------

Routing::ReuseLibraryDatabase* Database() { return Routing::ReuseLibraryDatabase::Get(); }

// The drag's request, when the drag manager holds one of the right size.
Routing::ReuseDragDrop* DragRequest() {
    int size = 0;
    void* data = DDM_get_data(kDragType, &size);
    if (!data || size != static_cast<int>(sizeof(Routing::ReuseDragDrop)))
        return nullptr;
    return static_cast<Routing::ReuseDragDrop*>(data);
}

// The node of the root that has the dragged node's identifier; null when the root does not hold it.
const Routing::ReuseNode* FoundUnder(const Routing::ReuseNode* root, const Routing::ReuseDragDrop& request) {
    const Routing::ReuseNode* node = request.GetRouteNode();
    return root && node ? root->FindIdentifier(node->GetIdentifier()) : nullptr;
}

bool IsPartDrop(const Routing::ReuseDragDrop& request) {
    return FoundUnder(Database()->GetPartRoot(), request) != nullptr;
}

// The object of the work part a pick stands for, or the pick itself when it has none there.
tag_t InWorkOrItself(tag_t object) {
    const tag_t inWork = ROUTE_ask_object_in_work(object);
    return inWork != NULL_TAG ? inWork : object;
}

bool IsWorkPartSegment(tag_t object) {
    return object != NULL_TAG && !OCC_is_occurrence(object) && ROUTE_is_segment(object);
}

int SetMark() {
    const int mark = UNDO_QV_set_mark(UNDO_invisible, kStockDroppedMark);
    if (mark == 0)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_NO_VISIBLE_UNDO_MARK, "Failed to set mark");
    return mark;
}

void MakeWorkPart(tag_t part) {
    const int status =
        JAM::GetInterface<Assemblies::PartCollectionInterface>("PartCollection")->SetWorkPart(part);
    RaiseIfFailed(status, kStem, __LINE__, "Set work part");
}

// Makes the work part before a template placement the work part again, once.
void RestoreSavedWorkPart() {
    const tag_t part = std::exchange(savedWorkPart, NULL_TAG);
    if (part != NULL_TAG && part != CONTEXT_ask_work_part())
        MakeWorkPart(part);
}

// The stock a drop laid and the user did not keep goes again.
void DeleteDroppedStock(tag_t stock) {
    UPDATE_log_entity_to_delete(stock);
    UPDATE_do_update();
}

// A drop whose global dialog never runs ends as a cancelled one: the stock it laid goes, the work
// part it switched is switched back, its state is forgotten.
void AbandonDrop() noexcept {
    try {
        for (tag_t stock : droppedStock)
            DeleteDroppedStock(stock);
        EndDropCommand(0);
    } catch (...) {
        // The refusal that abandons the drop is what the caller must see.
        droppedStock.clear();
        savedWorkPart = NULL_TAG;
        EndDropCommand(0);
    }
}

// Runs the start callback as a global dialog application with EndDropCommand; a dialog the host
// does not take (a status or a raise) abandons the drop.
void StartDropDialog(QVUI_start_fn_t start) {
    int status = 0;
    try {
        status = QVUI_enter_global_da2(&UI_APP_event_loop, start, nullptr, &EndDropCommand);
    } catch (...) {
        AbandonDrop();
        throw;
    }
    if (status != 0)
        AbandonDrop();
}

// Inside an open global dialog the start callback and EndDropCommand run at once; else as a
// global dialog application.
void RunOrStartDropDialog(QVUI_start_fn_t start) {
    if (!QVUI_is_da2_open()) {
        StartDropDialog(start);
        return;
    }
    int answer = 0;
    try {
        answer = start();
    } catch (...) {
        EndDropCommand(0);
        throw;
    }
    EndDropCommand(answer);
}

tag_t FirstDroppedStock() { return droppedStock.empty() ? NULL_TAG : *droppedStock.begin(); }

// The edit with undo of the dropped stock; answers the command's answer.
int EditFirstDropped(const char* dialogClass) {
    const tag_t stock = FirstDroppedStock();
    return UIFW_edit_with_undo_command(dialogClass, OM::ObjectOfTag(stock), nullptr);
}

int EditDropped(const char* dialogClass) {
    const tag_t stock = FirstDroppedStock();
    if (EditFirstDropped(dialogClass) == UIFW_ACCEPTED) {
        UI_ROUTE_check_concurrent(kStockConcurrent);
        return 0;
    }
    DeleteDroppedStock(stock);
    return 0;
}

int EditDroppedTemplateStock(const char* dialogClass) {
    const tag_t stock = FirstDroppedStock();
    if (EditFirstDropped(dialogClass) == UIFW_ACCEPTED) {
        const tag_t parent = OCC_ask_parent_part_occ(OCC_ask_part_occ_of_instance(templateInstance));
        const tag_t instanceOccurrence = OCC_ask_part_occ_of_instance(templateInstance);
        const int status =
            JAM::GetInterface<Assemblies::ComponentAssemblyInterface>("Assemblies.ComponentAssembly")
                ->AdoptTemplateInstance(parent, instanceOccurrence);
        RaiseIfFailed(status, kStem, __LINE__, "Adopt template instance");
        UI_ROUTE_check_concurrent(kStockConcurrent);
        // The template's parent part stays the work part.
        savedWorkPart = NULL_TAG;
        return 0;
    }
    if (stock != NULL_TAG) {
        auto* update = JAM::GetInterface<Routing::UpdateInterface>("Update");
        RaiseIfFailed(update->DeleteObjects(1, &stock), kStem, __LINE__, "Delete objects");
        const int mark = SetMark();
        int updateStatus = 0;
        update->DoUpdate(mark, &updateStatus);
        UNDO_QV_delete_mark(mark);
    }
    RestoreSavedWorkPart();
    return 0;
}

// The characteristics a part file name stands for: its "PART_NAME", in managed mode the part
// number the file name decodes to when there is one.
Routing::CharxMap PartNameCharacteristics(const UString& partFileName) {
    UString shown = partFileName;
    if (RTENV_ask_qvmanager_active()) {
        char* number = nullptr;
        QVMGR_decode_part_filename(partFileName.utf8_str(), &number, nullptr);
        const HostText decoded(number);
        if (decoded && decoded.get()[0] != '\0')
            shown = decoded.get();
    }
    Routing::CharxMap charx;
    charx.emplace(UString("PART_NAME"), Routing::RouteCharacteristicValue(shown));
    return charx;
}

// A new, empty characteristic list into the holder; a list the host does not make raises.
void NewList(HeldCharacteristicList& list) {
    RaiseIfFailed(NewCharacteristicList(list), kStem, __LINE__, "Create characteristic list");
}

// "PART_NAME" on the object that carries the part's own characteristics, when the part has one.
void SetPartNameCharacteristic(tag_t part) {
    const tag_t holder = RM_cycle_entities_by_type(part, kPartCharacteristicsType);
    if (holder == NULL_TAG)
        return;
    char* name = nullptr;
    PART_ask_filename_of_tag(part, &name);
    const HostText partName(name);
    if (!partName)
        return;
    RaiseIfFailed(ROUTE_set_charx_str_value(holder, "PART_NAME", partName.get()), kStem, __LINE__,
                  "Set part name");
}

// The stock data, anchor and cross section a product-template part lays its stock from.
struct TemplateStock {
    tag_t data = NULL_TAG;
    tag_t anchor = NULL_TAG;
    tag_t cross = NULL_TAG;
};

TemplateStock FindTemplateStock(tag_t part) {
    TemplateStock found;
    const int style = ROUTE_ask_prefs_stock_style();
    if (ROUTE_FindWTXStockData(part, style, &found.data) != 0 || found.data == NULL_TAG)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_TEMPLATE_STOCK_NO_DATA,
                    "Unable to place Routing WTX Stock. Part contains no stock information!");
    ROUTE_ask_stkdata_styled_cross(found.data, style, &found.cross);
    if (found.cross == NULL_TAG)
        ROUTE_ask_stkdata_styled_cross(found.data, style == 1 ? 2 : 1, &found.cross);
    if (found.cross == NULL_TAG)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_TEMPLATE_STOCK_NO_DATA,
                    "Unable to place Routing WTX Stock. Part contains no cross section information!");
    char* anchorName = nullptr;
    ROUTE_ask_prefs_stock_anchor(&anchorName);
    const HostText name(anchorName);
    ROUTE_ask_stkdata_named_anchor(found.data, name ? name.get() : nullptr, &found.anchor);
    return found;
}

// Restores the work part saved for a template placement when the placement stops before handing
// it to a callback that restores it.
class SavedWorkPartGuard {
public:
    SavedWorkPartGuard() = default;
    SavedWorkPartGuard(const SavedWorkPartGuard&) = delete;
    SavedWorkPartGuard& operator=(const SavedWorkPartGuard&) = delete;
    ~SavedWorkPartGuard() {
        if (m_armed) {
            try {
                RestoreSavedWorkPart();
            } catch (...) {
                // The failure that stopped the placement is what the caller must see.
            }
        }
    }
    void HandOver() { m_armed = false; }

private:
    bool m_armed = true;
};

} // namespace

// --- Drop handlers ------------------------------------------------------------------------------

DDM_droptype_t ReuseDropSelectFilter(const char*, SEL_filter_s* filter, void*) {
    if (QVUI_is_da2_open())
        return 0;
    const Routing::ReuseDragDrop* request = DragRequest();
    if (!request)
        return 1;
    if (const Routing::ReuseNode* part = FoundUnder(Database()->GetPartRoot(), *request)) {
        SEL_disable_all_types(filter);
        if (part->GetName().str() == kMeasurementHolder)
            return 1;
        SEL_enable_all_wires_and_edges(filter, false);
        const int types[] = {EntityType::Port, EntityType::ControlPoint, EntityType::Corner,
                             EntityType::Elbow};
        SEL_enable_rm_types(filter, 4, types);
        return 1;
    }
    SEL_disable_all_types(filter);
    const int types[] = {EntityType::Line, EntityType::Spline, EntityType::Corner};
    SEL_enable_rm_types(filter, 3, types);
    return 1;
}

DDM_droptype_t ReuseDropAcceptTest(const char*, const DDM_selected_object_s* selected, void*) {
    const Routing::ReuseDragDrop* request = DragRequest();
    if (!request || IsPartDrop(*request))
        return 1;
    if (!selected || selected->object == NULL_TAG)
        return 0;
    return IsWorkPartSegment(ROUTE_ask_object_in_work(selected->object)) ? 1 : 0;
}

void ReuseDropOperation(const char*, void*) {}

namespace {
// The library search in drop mode, run modally; the special mode ends and the specification
// current before is current again however the search ends.
void SearchForDrop(Routing::ReuseDragDrop* request) {
    const UString specification = Database()->GetSpecificationName();
    bool special = false;
    try {
        if (request->GetDropObject() != NULL_TAG)
            UseSpecificationOfOwningRun(ROUTE_ask_object_in_work(request->GetDropObject()));
        request->SetSimpleSearch(false);
        qvUIbeginSpecial();
        special = true;
        UIFW_create_command("Velt::RoutingUI::ReuseSearch", nullptr, request);
    } catch (...) {
        if (special)
            qvUIendSpecial();
        Database()->ResetSpecification(specification);
        throw;
    }
    qvUIendSpecial();
    Database()->ResetSpecification(specification);
}

bool IsTemplateDrop(const UString& partName, const UString& fullPath, const Routing::CharxMap& charx) {
    if (partName.empty())
        return false;
    if (RTENV_ask_qvmanager_active())
        return charx.count(UString("WTX_TEMPLATE_PART")) > 0;
    return ZRW_TE_is_template_file(fullPath.utf8_str());
}
} // namespace

DDM_droptype_t ReuseDropHandler(const char* dragType, const DDM_selected_object_s* selected, void*) {
    if (!dragType || !UI_PAL_check_safe_to_open_part(nullptr))
        return 0;
    Routing::ReuseDragDrop* request = DragRequest();
    if (!request)
        return 0;
    if (selected) {
        request->SetDropData(selected->pickPoint, InWorkOrItself(selected->object));
        request->SetNeedsPlacementLocation(false);
    }
    const bool partDrop = IsPartDrop(*request);

    if (request->GetPartCharacteristics().empty()) {
        if (!request->GetFileSelectFilter().empty()) {
            const Routing::ReuseNode* node = request->GetRouteNode();
            Routing::CharxMap chosen;
            if (ChoosePartFileToPlace(node ? node->GetFileSelectFilter() : UString(), chosen) !=
                UIFW_ACCEPTED)
                return 0;
            request->SetPartCharacteristics(chosen);
        } else {
            SearchForDrop(request);
        }
    }
    if (request->GetPartCharacteristics().empty())
        return 0;

    const Routing::CharxMap& charx = request->GetPartCharacteristics();
    UString partName = Routing::ReuseNode::GetPartName(charx);
    if (partName.empty() && RTENV_ask_qvmanager_active()) {
        auto found = charx.find(UString("DB_PART_NAME"));
        if (found != charx.end())
            partName = found->second.GetUStringValue();
    }
    const UString fullPath = Routing::Routing_GetFullPath(partName);
    if (IsTemplateDrop(partName, fullPath, charx)) {
        DropTemplateFile(fullPath, request);
        return 1;
    }

    if (!partDrop) {
        if (IsWorkPartSegment(request->GetDropObject()))
            DropStockOnSegment(request);
        return 0;
    }

    Routing::CharxMap placed = charx;
    if (!placed.count(UString("PLibPartType")))
        placed.emplace(UString("PLibPartType"), Routing::RouteCharacteristicValue(
                                                    Database()->GetPLibPartType(request->GetRouteNode())));
    request->SetPartCharacteristics(placed);
    SetPending(request, false);
    StartDropDialog(&LaunchPlacePartForDrop);
    return 1;
}

// --- The steps of a drop ---------------------------------------------------------------------------

void DropTemplateFile(const UString& fullPath, Routing::ReuseDragDrop* request) {
    DropTemplatePart(fullPath, request, true, nullptr);
}

bool DropStockOnSegment(Routing::ReuseDragDrop* request) {
    if (!request || request->GetDropObject() == NULL_TAG)
        return false;
    const tag_t segment = ROUTE_ask_object_in_work(request->GetDropObject());
    if (segment == NULL_TAG)
        return false;
    SetMark();
    HeldCharacteristicList first;
    HeldCharacteristicList second;
    NewList(first);
    NewList(second);
    Routing::ReuseLibraryDatabase* database = Database();
    const Routing::CharxMap& charx = request->GetPartCharacteristics();
    if (FoundUnder(database->GetStockRoot(), *request)) {
        WriteCharacteristicList(charx, first.Get());
        CreateStockOnSegment(first, second, segment);
    } else if (FoundUnder(database->GetOverstockRoot(), *request)) {
        WriteCharacteristicList(charx, first.Get());
        CreateOverstockOnSegment(first, segment);
    } else if (FoundUnder(database->GetSpaceResRoot(), *request)) {
        WriteCharacteristicList(charx, first.Get());
        CreateSpaceReservationOnSegment(first, second, segment);
    } else if (FoundUnder(database->GetFillerRoot(), *request)) {
        WriteCharacteristicList(charx, first.Get());
        CreateFillerStockOnSegment(first, second, segment);
    }
    return false;
}

namespace {
// Lays stock of the first list on the one segment through "Routing.StockCollection"; the lists go
// before anything further happens.
std::vector<tag_t> LayStockOfLists(HeldCharacteristicList& first, HeldCharacteristicList& second,
                                   tag_t segment) {
    HostTagArray made;
    JAM::GetInterface<Routing::StockCollectionInterface>("Routing.StockCollection")
        ->CreateStock(CONTEXT_ask_work_part(), first.Get(), second.Get(), 1, &segment, "0", &made.count,
                      &made.items);
    first.Release();
    second.Release();
    return made.ToVector();
}
} // namespace

int CreateStockOnSegment(HeldCharacteristicList& first, HeldCharacteristicList& second, tag_t segment) {
    const std::vector<tag_t> made = LayStockOfLists(first, second, segment);
    if (made.size() == 1) {
        droppedStock.insert(made.front());
        StartDropDialog(&EditDroppedStock);
    }
    return 0;
}

int CreateFillerStockOnSegment(HeldCharacteristicList& first, HeldCharacteristicList& second, tag_t segment) {
    const std::vector<tag_t> made = LayStockOfLists(first, second, segment);
    if (!made.empty()) {
        droppedStock.insert(made.front());
        StartDropDialog(&EditDroppedFillerStock);
    }
    return 0;
}

int CreateOverstockOnSegment(HeldCharacteristicList& list, tag_t segment) {
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    auto* segments = JAM::GetInterface<Routing::SegmentInterface>("Routing.ISegment");
    segments->AskEndControlPoints(segment, &ends[0], &ends[1]);
    if (ends[0] == NULL_TAG) {
        if (ERROR_ask_checking_level() > 0)
            ERROR_note(kStem, __LINE__,
                       "Assertion failed (rcps[0] != NULL_TAG): Segment is missing end objects!");
        // Overstock starts at the segment's first end: without one nothing is laid.
        list.Release();
        return 0;
    }
    HostTagArray stocks;
    segments->AskStocks(segment, &stocks.count, &stocks.items);
    tag_t segmentSet = NULL_TAG;
    JAM::GetInterface<Routing::OverstockApplicationCollectionInterface>(
        "Routing.OverstockApplicationCollection")
        ->ApplyOverstock(CONTEXT_ask_work_part(), ends[0], 1, &segment, stocks.count, stocks.items,
                         list.Get(), 2, 0, &segmentSet);
    list.Release();
    if (segmentSet == NULL_TAG)
        return 0;
    HostTagArray pieces;
    ROUTE_ask_segment_set_overstock(segmentSet, &pieces.count, &pieces.items);
    if (pieces.count != 1 && ERROR_ask_checking_level() > 0)
        ERROR_note(kStem, __LINE__,
                   "Assertion failed (numOvrStocks == 1): Overstock missing from segment set or too many "
                   "pieces created.");
    if (pieces.count == 1) {
        droppedStock.insert(pieces.items[0]);
        StartDropDialog(&EditDroppedOverstock);
    }
    return 0;
}

int CreateSpaceReservationOnSegment(HeldCharacteristicList& first, HeldCharacteristicList& second,
                                    tag_t segment) {
    std::set<tag_t> spanned;
    auto* segments = JAM::GetInterface<Routing::SegmentInterface>("Routing.ISegment");
    HostTagArray stocks;
    segments->AskStocks(segment, &stocks.count, &stocks.items);
    auto* stockInterface = JAM::GetInterface<Routing::StockInterface>("Routing.Stock");
    for (tag_t stock : stocks) {
        if (!ROUTE_stock_ask_isSpaceReservation(stock))
            continue;
        HostTagArray carried;
        stockInterface->AskSegments(stock, &carried.count, &carried.items);
        spanned.insert(carried.begin(), carried.end());
        UPDATE_log_entity_to_delete(stock);
        UPDATE_do_delete_no_update();
    }
    spanned.insert(segment);
    HostTags onto;
    int ontoCount = 0;
    {
        tag_t* array = nullptr;
        CopyTagSetToArray(spanned, &ontoCount, &array);
        onto.reset(array);
    }
    HostTagArray made;
    JAM::GetInterface<Routing::StockCollectionInterface>("Routing.StockCollection")
        ->CreateSpaceReservation(CONTEXT_ask_work_part(), first.Get(), second.Get(), ontoCount, onto.get(),
                                 "0", 1, &made.count, &made.items);
    first.Release();
    second.Release();
    if (made.count >= 1) {
        droppedStock.insert(made.items[0]);
        StartDropDialog(&EditDroppedSpaceReservation);
    }
    return 0;
}

// --- Start and end callbacks ---------------------------------------------------------------------------

int LaunchPlacePartForDrop() {
    int answer = 0;
    try {
        answer = UIFW_create_command("Velt::RoutingUI::PlacePart", pendingRequest, nullptr);
    } catch (...) {
        UI_ROUTE_check_concurrent(kPlacedConcurrent);
        throw;
    }
    UI_ROUTE_check_concurrent(kPlacedConcurrent);
    return answer;
}

int LaunchPlacePartForWTX() {
    const int answer = UIFW_create_command("Velt::RoutingUI::PlacePart", pendingRequest, nullptr);
    if (answer == UIFW_ACCEPTED)
        UI_ROUTE_check_concurrent(kPlacedConcurrent);
    // Placed or not, the work part is the one before the placement again.
    RestoreSavedWorkPart();
    return answer;
}

int EditDroppedStock() { return EditDropped("Velt::RoutingUI::StockUI"); }
int EditDroppedOverstock() { return EditDropped("Velt::RoutingUI::OverstockUI"); }
int EditDroppedSpaceReservation() { return EditDropped("Velt::RoutingUI::SpaceReservationUI"); }
int EditDroppedFillerStock() { return EditDropped("Velt::RoutingUI::FillerStockUI"); }
int EditDroppedWTXStock() { return EditDroppedTemplateStock("Velt::RoutingUI::StockUI"); }
int EditDroppedWTXFillerStock() { return EditDroppedTemplateStock("Velt::RoutingUI::FillerStockUI"); }

int EndDropCommand(int) {
    if (pendingRequestOwned)
        delete pendingRequest;
    SetPending(nullptr, false);
    droppedStock.clear();
    templateInstance = NULL_TAG;
    // A template placement that placed nothing (its dialog cancelled or failed) leaves the work
    // part as it found it.
    RestoreSavedWorkPart();
    return 1;
}

// --- Placement without a drag -------------------------------------------------------------------

int PlaceLibraryItemByName(int partType, UString partFileName, tag_t dropObject,
                           const Math::Point3* dropPoint) {
    Routing::ReuseLibraryDatabase* database = Database();
    if (database->GetLibraryRootIdentifier(partType).empty())
        return 0;
    if (dropObject != NULL_TAG)
        dropObject = InWorkOrItself(dropObject);
    const Routing::CharxMap charx = PartNameCharacteristics(partFileName);

    if (partType == kPartType) {
        // Made only for a part, and freed when its command ends.
        std::unique_ptr<Routing::ReuseDragDrop> request = std::make_unique<Routing::ReuseDragDrop>();
        request->SetRouteNode(database->GetPartRoot());
        // Without a point the part goes to the origin; Place Part does not ask for a location.
        request->SetDropData(dropPoint ? *dropPoint : Math::Point3{0, 0, 0}, dropObject);
        request->SetPartCharacteristics(charx);
        request->SetNeedsPlacementLocation(false);
        SetPending(request.release(), true);
        StartDropDialog(&LaunchPlacePartForDrop);
        return 0;
    }
    if (partType != kStockType && partType != kOverstockType && partType != kFillerType)
        return 0;
    SetMark();
    HeldCharacteristicList first;
    NewList(first);
    WriteCharacteristicList(charx, first.Get());
    if (partType == kOverstockType)
        return CreateOverstockOnSegment(first, dropObject);
    HeldCharacteristicList second;
    NewList(second);
    if (partType == kStockType)
        return CreateStockOnSegment(first, second, dropObject);
    return CreateFillerStockOnSegment(first, second, dropObject);
}

int PlaceWTXItem(int partType, tag_t templatePart, tag_t instance, Routing::ReuseDragDrop* request) {
    // A part's request is taken over: freed on every way out unless a callback has it.
    std::unique_ptr<Routing::ReuseDragDrop> ownedRequest(partType == kPartType ? request : nullptr);
    templateInstance = instance;
    const tag_t parentPart =
        OCC_ask_part_of_part_occ(OCC_ask_parent_part_occ(OCC_ask_part_occ_of_instance(instance)));
    savedWorkPart = CONTEXT_ask_work_part();
    SavedWorkPartGuard restore;
    tag_t dropObject = request ? request->GetDropObject() : NULL_TAG;

    if (partType == kPartType) {
        MakeWorkPart(parentPart);
        dropObject = InWorkOrItself(dropObject);
        request->SetProductTemplateOperation(templatePart, instance);
        request->SetDropData(request->GetDropPoint(), dropObject);
        request->SetNeedsPlacementLocation(false);
        Routing::CharxMap charx;
        ROUTE_AskAllCharx(OCC_ask_part_occ_of_instance(instance), kAllCharacteristics, &charx);
        request->SetPartCharacteristics(charx);
        SetPending(ownedRequest.release(), true);
        restore.HandOver();
        RunOrStartDropDialog(&LaunchPlacePartForWTX);
        return UIFW_ACCEPTED;
    }

    if (dropObject == NULL_TAG || !ROUTE_is_segment(dropObject))
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_TEMPLATE_STOCK_NOT_ON_SEGMENT,
                    "Unable to place Routing WTX Stock. Part must be dropped on segment!");
    MakeWorkPart(parentPart);
    const tag_t segment = ROUTE_ask_object_in_work(dropObject);
    SetPartNameCharacteristic(templatePart);
    const TemplateStock stock = FindTemplateStock(templatePart);

    if (partType == kStockType) {
        HostTagArray made;
        JAM::GetInterface<Routing::StockCollectionInterface>("Routing.StockCollection")
            ->CreateStockFromStockData(CONTEXT_ask_work_part(), stock.data, stock.anchor, stock.cross, 1,
                                       &segment, &made.count, &made.items);
        if (made.count == 0)
            ERROR_raise(kStem, __LINE__, ROUTE_ERR_TEMPLATE_STOCK_NOT_CREATED,
                        "Unable to create stock on segment %d", static_cast<int>(segment));
        droppedStock.insert(made.items[0]);
        restore.HandOver();
        RunOrStartDropDialog(&EditDroppedWTXStock);
    } else if (partType == kOverstockType) {
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_TEMPLATE_STOCK_NOT_CREATED, "Failed To Create Overstock!");
    } else if (partType == kFillerType) {
        if (!ROUTE_is_filler_stock_data(stock.data))
            RaiseIfFailed(ROUTE_set_charx_str_value(stock.data, "BUNDLE_FILLER", "TRUE"), kStem, __LINE__,
                          "Mark filler stock data");
        HostTagArray made;
        JAM::GetInterface<Routing::FillerCollectionInterface>("Routing.FillerCollection")
            ->CreateFillerStockFromStockData(CONTEXT_ask_work_part(), stock.data, stock.anchor, stock.cross,
                                             1, &segment, &made.count, &made.items);
        if (made.count > 0) {
            droppedStock.insert(made.items[0]);
            restore.HandOver();
            RunOrStartDropDialog(&EditDroppedWTXFillerStock);
        }
    }
    return UIFW_ACCEPTED;
}

} // namespace Velt::RoutingUI
