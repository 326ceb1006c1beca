#include "RoutingUI_CreateFabrication.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/ErrorAcknowledge.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "prefs/RoutingPartLibrary.hpp"
#include "routing/CreateFabricationBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/StockDisplay.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <new>
#include <stdexcept>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_CreateFabrication";
constexpr const char* kTitle = "Create Fabrication";
// The lines the host's errors name for this dialog: a failed builder creation, a raised
// fabrication.
constexpr int kCreateBuilderLine = 91;
constexpr int kCreateFabricationLine = 184;
constexpr int kStatusTextSize = 133;
constexpr const char* kNotSpecified = "Not Specified";
constexpr const char* kRequiredEmpty =
    "Required attributes can not be empty. Please enter required attributes";

// The exception being handled as the host's error: a host error as it is, any other as the
// host's severe error.
Error::Exception CurrentFailureAsHostError() {
    try {
        throw;
    } catch (const std::exception& failure) {
        return Error::Severe::Convert(failure);
    } catch (...) {
        return Error::Severe::Convert(std::runtime_error("Unknown exception"));
    }
}

} // namespace

Routing::CreateFabricationBuilder* CreateFabrication::GetRoutingBuilder() {
    return dynamic_cast<Routing::CreateFabricationBuilder*>(GetBuilder());
}

void CreateFabrication::SetInitializationData(void* data) {
    auto* given = static_cast<std::set<tag_t>*>(data);
    if (!given)
        return;
    FreeCopiedSet();
    void* storage = Memory::CppMemory::allocate(sizeof(std::set<tag_t>));
    std::set<tag_t>* copy = nullptr;
    try {
        copy = new (storage) std::set<tag_t>(*given);
    } catch (...) {
        Memory::CppMemory::deallocate(storage);
        throw;
    }
    SetAddress(copy);
    given->clear();
}

void CreateFabrication::FreeCopiedSet() {
    std::set<tag_t>* copy = CopiedSet();
    if (!copy)
        return;
    SetAddress(nullptr);
    copy->~set();
    Memory::CppMemory::deallocate(copy);
}

void CreateFabrication::implement_init(void* initObject) {
    HostTagArray objects;
    if (std::set<tag_t>* copy = CopiedSet()) {
        CopyTagSetToArray(*copy, &objects.count, &objects.items);
        copy->clear();
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateFabricationBuilder(CONTEXT_ask_work_part(), objects.count,
                                                                       objects.items, &made);
    AttachCreatedBuilder<Routing::CreateFabricationBuilder>(this, status, made, "Fabrication Builder", kStem,
                                                            kCreateBuilderLine);
    create_tree(initObject != nullptr);
}

void CreateFabrication::set_default_configuration() {
    set_title(kTitle);
    m_selectedObjects->AddMember(m_routeSelectionStock);
    m_fabricationPartName->AddMember(m_fileNameLabel);
    m_fabricationPartName->AddMember(m_choosePartFileButton);

    UI::FW::SetStringProperty(m_routeSelectionStock, "Title", "Routing Object");
    UI::FW::SetStringProperty(m_routeSelectionStock, "Selection Label", "Select Routing Object");
    m_routeSelectionStock->SetSelectionScope(SelectionScope::WorkPart);
    m_routeSelectionStock->SetRouteTypes(Routing::RouteTypeSegments | Routing::RouteTypeStock |
                                         Routing::RouteTypeControlPoints);
    m_routeSelectionStock->SetSelectionMethod(RouteMethodStandard);

    UI::FW::SetStringProperty(m_selectedObjects, "Title", "Routing Objects");
    UI::FW::SetStringProperty(m_fabricationPartName, "Title", "Fabrication Part Name");
    UI::FW::SetStringProperty(m_fileNameLabel, "Title", kNotSpecified);
    UI::FW::SetStringProperty(m_choosePartFileButton, "Title", "Specify Name");
    UI::FW::SetStringProperty(m_choosePartFileButton, "Icon", "create_new_parent");

    m_optionalReqCharx->InitializeCharx(ROUTE_CHARX_ENV_FABRICATION, nullptr);
}

void CreateFabrication::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || requester != m_routeSelectionStock->GetRoutingObjects())
        return;
    // A segment always stands for its stock, so it is taken whatever was said of it before; any
    // other object keeps the earlier verdict unless it is overstock.
    const tag_t object = ROUTE_ask_object_in_work(candidate);
    if (ROUTE_is_segment(object))
        *accept = true;
    else if (IsOverstockOrPartOfOne(object))
        *accept = false;
}

OM::UpdateResult CreateFabrication::update() {
    const OM::UpdateResult result = UICOMP::update();
    if (ask_event(m_choosePartFileButton) != 0) {
        AskPartName();
    } else if (ask_event(m_routeSelectionStock) != 0) {
        char text[kStatusTextSize];
        STR_snprintf(text, kStatusTextSize, nat110(" %d objects selected"),
                     GetRoutingBuilder()->GetObjectCount());
        mtStatusArea(text);
    }
    return result;
}

void CreateFabrication::AskPartName() {
    ChooseNewPartName(
        "Fabrication Part Name", m_fileNameLabel, [this](const UString& name) { SetFilename(name); }, kStem,
        __LINE__);
}

bool CreateFabrication::okay() {
    // The stored name, not the label, says whether one was chosen: a part may well be named
    // "Not Specified".
    Routing::CreateFabricationBuilder* builder = GetRoutingBuilder();
    return builder && builder->GetObjectCount() > 0 && !GetFilename().empty() &&
           !m_optionalReqCharx->HasPendingRequiredCharx();
}

void CreateFabrication::ProcessStocksFromSegments() {
    // The new collection is found before the old one goes, so that a failed query changes nothing.
    std::vector<tag_t> kept, unstyled;
    for (tag_t object : GetRoutingBuilder()->GetRouteSelectionStock()) {
        if (!ROUTE_is_segment(object)) {
            if (!IsOverstockOrPartOfOne(object))
                kept.push_back(object);
            continue;
        }
        int status = 0;
        const std::vector<tag_t> stocks = StocksOnSegment(object, &status);
        RaiseIfFailed(status, kStem, __LINE__, "ROUTE_ask_segment_all_stocks");
        for (tag_t stock : stocks) {
            if (ROUTE_is_stock_overstock(stock))
                continue;
            kept.push_back(stock);
            // The host answers a style of its own for none; a centerline is a style.
            if (ROUTE_stock_ask_stock_style(stock) == Routing::NoStockStyle)
                unstyled.push_back(object);
        }
    }
    m_routeSelectionStock->RemoveAll();
    std::set<tag_t> inserted;
    for (tag_t object : kept) {
        if (inserted.insert(object).second)
            m_routeSelectionStock->Insert(object);
    }
    // Each segment carries the dialog's highlight once at most, so that taking it off at the end
    // never takes away a highlight another block gave it.
    for (tag_t segment : unstyled) {
        if (m_highlighted.insert(segment).second)
            UI_ROUTE_highlight_tags(1, &segment);
    }
}

void CreateFabrication::Inform(const char* line) {
    const char* const lines[] = {line};
    mtInformationDialog(kTitle, lines, 1, false, nullptr);
}

int CreateFabrication::on_apply() {
    ProcessStocksFromSegments();
    HostTagArray objects;
    CopyTagVectorToArray(GetRoutingBuilder()->GetRouteSelectionStock(), &objects.count, &objects.items);
    const UString name = GetFilename();
    if (m_optionalReqCharx->HasPendingRequiredCharx()) {
        Inform(kRequiredEmpty);
        return 1;
    }
    HeldCharacteristicList optional, required;
    RaiseIfFailed(NewCharacteristicList(optional), kStem, __LINE__, "Creating a characteristic list");
    RaiseIfFailed(NewCharacteristicList(required), kStem, __LINE__, "Creating a characteristic list");
    m_optionalReqCharx->GetAllCharx(optional.Get(), required.Get());

    const int mark = UNDO_QV_set_mark(UNDO_visible, nullptr);
    int status = 0;
    bool raised = false;
    try {
        tag_t fabrication = NULL_TAG;
        status = RouteManagerJournal()->CreateFabrication(CONTEXT_ask_work_part(), name.utf8_str(),
                                                          objects.count, objects.items, optional.Get(),
                                                          required.Get(), &fabrication);
    } catch (...) {
        // Whatever the host threw, its half-made fabrication goes and the mark with it: the user
        // is told below, the dialog stays open.
        Error::Exception failure = CurrentFailureAsHostError();
        failure.SetFileLine(kStem, kCreateFabricationLine);
        status = failure.Code();
        raised = true;
        UNDO_QV_undo_to_mark(mark);
        ERROR_acknowledge(failure);
    }
    // A refusal is taken back too: whatever the host made before it answered goes.
    if (!raised && status != 0)
        UNDO_QV_undo_to_mark(mark);
    UNDO_QV_delete_mark(mark);
    // Made or not, the collection is spent: segments were replaced by their stock and overstock
    // left out, so it is no longer what the user picked.
    m_routeSelectionStock->RemoveAll();
    optional.Release();
    required.Release();
    if (status == 0)
        return 0;
    Inform(nat110(HostErrorText(status).c_str()));
    return 1;
}

void CreateFabrication::implement_destroy() {
    FreeCopiedSet();
    for (tag_t segment : m_highlighted)
        UI_ROUTE_unhighlight_tag(segment);
    m_highlighted.clear();
}

int CreateFabrication::ask_num_dialog_items() { return 3; }

void CreateFabrication::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_selectedObjects, m_fabricationPartName, m_optionalReqCharx});
}

} // namespace Velt::RoutingUI
