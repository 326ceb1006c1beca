/*
 * Answers questions about stock data, the characteristics of objects and the component laid for a
 * stock, mainly from the tables of one shared StockState. The lookups in the host and Routing
 * namespaces do the work; the interface classes wrap them in Invoke with status codes, and the
 * extern "C" queries call them after asking whether a scripted empty answer is due. Setting a
 * string characteristic is the one write to the tables here, and it is recorded for undo first.
 * The angle and vector helpers at the end use none of these tables.
 */
#include "base/ScriptedFailures.hpp"
#include "library/CharacteristicListMap.hpp"
#include "library/ReuseLibrary.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/CablewaysState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <cmath>

namespace Velt::host {
// The state is built on the first call and handed out by reference, so callers in different source
// files work on the same tables whatever the order of static initialisation.
StockState& stock() {
    static StockState state;
    return state;
}

std::vector<const Routing::StockData*> AgreeingStockData(const Routing::CharxMap& charx) {
    std::vector<const Routing::StockData*> agreeing;
    for (tag_t tag : stock().stockData) {
        const auto* data = dynamic_cast<const Routing::StockData*>(Velt::OM::ObjectOfTag(tag));
        if (data && Routing::CharacteristicsAgree(data->Characteristics(), charx))
            agreeing.push_back(data);
    }
    return agreeing;
}

// A reverse lookup: componentStock is keyed by component, so it is scanned for the first entry
// whose value is the stock. Entries whose component is no longer alive are passed over, and
// NULL_TAG never matches, even if an entry holds it.
tag_t SlaveComponentOf(tag_t laid) {
    for (const auto& [component, stockOfComponent] : stock().componentStock)
        if (stockOfComponent == laid && laid != NULL_TAG && Velt::OM::ObjectOfTag(component))
            return component;
    return NULL_TAG;
}
} // namespace Velt::host

namespace Velt::Routing {

using host::stock;

tag_t GetStockData(tag_t stockTag) {
    auto found = stock().stockDataOf.find(stockTag);
    return found == stock().stockDataOf.end() ? NULL_TAG : found->second;
}

tag_t GetSlaveComponent(tag_t stockTag) {
    if (host::ScriptedEmpty("Routing::GetSlaveComponent"))
        return NULL_TAG;
    return host::SlaveComponentOf(stockTag);
}

CharxMap AskObjectCharacteristics(tag_t object) {
    if (const auto* data = dynamic_cast<const StockData*>(Velt::OM::ObjectOfTag(object)))
        return data->Characteristics();
    // Inserting into a map keeps a key that is already there, so the order of the holders decides.
    // With A=1 on the component and A=2, B=3 on its part, the result is A=1, B=3.
    CharxMap carried;
    std::vector<tag_t> holders{object};
    if (const auto* component = Geom::Find<Assy::PartOccurrence>(object))
        holders.push_back(component->ComponentPart());
    // A component's own values come first, so they win over its part's.
    for (tag_t holder : holders)
        if (auto held = stock().objectCharacteristics.find(holder);
            held != stock().objectCharacteristics.end())
            carried.insert(held->second.begin(), held->second.end());
    // A fitting overstock was laid with characteristics of its own; those written later win.
    if (const auto* fitting = Geom::Find<FittingOverstock>(object))
        carried.insert(fitting->Characteristics().begin(), fitting->Characteristics().end());
    return carried;
}

int ICharacteristicInterface::GetCharacteristicList(tag_t object, CharacteristicList** list) {
    return Invoke("GetCharacteristicList", {JAM::TagValue{object}}, [&] {
        if (!list || object == NULL_TAG || !Velt::OM::ObjectOfTag(object))
            return 1;
        *list = MakeCharacteristicList(AskObjectCharacteristics(object));
        Result(JAM::TagValue{(*list)->Tag()});
        return 0;
    });
}

int ICharacteristicInterface::SetStringCharacteristic(tag_t object, const char* name, const char* value) {
    return Invoke(
        "SetStringCharacteristic",
        {JAM::TagValue{object}, std::string(name ? name : ""), std::string(value ? value : "")}, [&] {
            // Stock data is refused because AskObjectCharacteristics answers it from its own
            // characteristics and never looks in objectCharacteristics, so a value stored here
            // would not be read back. An empty value is accepted; a null one is not.
            if (object == NULL_TAG || !Velt::OM::ObjectOfTag(object) ||
                dynamic_cast<const StockData*>(Velt::OM::ObjectOfTag(object)) || !name || !*name || !value)
                return 1;
            // This must come before the write: operator[] below creates a missing entry, and undo
            // has to know the state before that.
            host::RememberEntry(stock().objectCharacteristics, object);
            stock().objectCharacteristics[object].insert_or_assign(UString(name),
                                                                   RouteCharacteristicValue(UString(value)));
            return 0;
        });
}

int StockInterface::GetStockData(tag_t stockTag, tag_t* data) {
    return Invoke("GetStockData", {JAM::TagValue{stockTag}}, [&] {
        if (!data)
            return 1;
        *data = NULL_TAG;
        // The output is already NULL_TAG here, so a bad tag leaves it cleared. A stock without
        // stock data is no error: it returns 0 with NULL_TAG. The lookup below is qualified
        // because the plain name would find this method instead of the free function.
        if (!Geom::Find<ROUTE_stock>(stockTag))
            return Geom::BadObjectCode;
        *data = Routing::GetStockData(stockTag);
        Result(JAM::TagValue{*data});
        return 0;
    });
}

int StockInterface::AskSegments(tag_t stockTag, int* count, tag_t** segments) {
    return Invoke("AskSegments", {JAM::TagValue{stockTag}}, [&] {
        if (!count || !segments)
            return 1;
        *count = 0;
        *segments = nullptr;
        const auto* laid = Geom::Find<ROUTE_stock>(stockTag);
        if (!laid)
            return Geom::BadObjectCode;
        host::answerArray(laid->GetSegments(), count, segments);
        Result(laid->GetSegments());
        return 0;
    });
}

int StockDataInterface::GetType(tag_t dataTag, int* type) {
    return Invoke("GetType", {JAM::TagValue{dataTag}}, [&] {
        if (!type)
            return 1;
        *type = 0;
        if (!dynamic_cast<const StockData*>(OM::ObjectOfTag(dataTag)))
            return Geom::BadObjectCode;
        const auto& types = host::cableways().stockDataTypes;
        // Stock data with no recorded type reports 0 and still succeeds; a tag that is not stock
        // data has been refused above.
        const auto found = types.find(dataTag);
        *type = found == types.end() ? 0 : found->second;
        Result(static_cast<long long>(*type));
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration icharacteristic("Routing.ICharacteristic",
                                           [] { return new ICharacteristicInterface(); });
JAM::InterfaceRegistration stockInterface("Routing.Stock", [] { return new StockInterface(); });
JAM::InterfaceRegistration stockDataInterface("Routing.StockData", [] { return new StockDataInterface(); });
} // namespace

} // namespace Velt::Routing

using namespace Velt;

namespace {
tag_t stockOfComponent(tag_t partOccurrence) {
    auto found = host::stock().componentStock.find(partOccurrence);
    return found == host::stock().componentStock.end() ? NULL_TAG : found->second;
}
} // namespace

extern "C" {

tag_t ROUTE_FindStockData(const Routing::CharxMap* charx, bool) {
    if (host::ScriptedEmpty("ROUTE_FindStockData") || !charx)
        return NULL_TAG;
    const std::vector<const Routing::StockData*> agreeing = host::AgreeingStockData(*charx);
    if (agreeing.empty())
        return NULL_TAG;
    // The search demands a single match. No match is an ordinary answer of NULL_TAG, while several
    // are raised as an error, since nothing here could choose between them.
    if (agreeing.size() > 1)
        ERROR_raise("route_stock", __LINE__, ROUTE_ERR_STOCK_AMBIGUOUS,
                    "%zu stocks agree with the characteristics", agreeing.size());
    const Routing::StockData* data = agreeing.front();
    if (Routing::Routing_GetFullPath(UString(data->PartName())).empty())
        ERROR_raise("route_stock", __LINE__, ROUTE_ERR_NO_STOCK_PART_FILE,
                    "Cannot find part file %s of stock", data->PartName().c_str());
    return data->Tag();
}

tag_t ROUTE_ask_part_occ_stock(tag_t partOccurrence) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_part_occ_stock"))
        return NULL_TAG;
    return stockOfComponent(partOccurrence);
}

tag_t ROUTE_stock_component_ask_stock(tag_t component) {
    if (Velt::host::ScriptedEmpty("ROUTE_stock_component_ask_stock"))
        return NULL_TAG;
    return stockOfComponent(component);
}

bool ROUTE_stock_is_SAC(tag_t stock) {
    if (Velt::host::ScriptedEmpty("ROUTE_stock_is_SAC"))
        return false;
    return host::SlaveComponentOf(stock) != NULL_TAG;
}

bool ROUTE_stock_in_component_mode(tag_t part) {
    if (Velt::host::ScriptedEmpty("ROUTE_stock_in_component_mode"))
        return false;
    // A null part means the work part, or the displayed part when there is no work part.
    if (part == NULL_TAG)
        part = host::assembly().workPart != NULL_TAG ? host::assembly().workPart : host::DisplayPart();
    return host::stock().componentModeParts.count(part) > 0;
}

double ROUTE_range_angle(double angle, int units) {
    Velt::host::ScriptedRaise("ROUTE_range_angle");
    const double turn = units == ROUTE_ANGLE_DEGREES ? 360.0 : 2.0 * Math::Pi;
    // fmod keeps the sign of the angle, so a negative remainder is moved up by one turn: -90
    // degrees gives -90, then 270, and 450 gives 90. A tiny negative such as -1e-20 plus 360
    // rounds to exactly 360, which the last line turns into 0 to keep the result below a full
    // turn.
    double ranged = std::fmod(angle, turn);
    if (ranged < 0.0)
        ranged += turn;
    // fmod of a value just below a whole turn can round up to the turn itself.
    return ranged >= turn ? 0.0 : ranged;
}

void ROUTE_compute_port_up_vector(const Math::Vector3* direction, Math::Vector3* up) {
    Velt::host::ScriptedRaise("ROUTE_compute_port_up_vector");
    if (!direction || !up)
        return;
    const Math::Vector3 d = Math::Unit(*direction);
    const Math::Vector3 z{0, 0, 1};
    // Both vectors are units, so the length of the cross product is the sine of the angle between
    // them, and a value near zero means the port points along Z. Y then serves as reference,
    // because removing the part along d would leave nothing of Z. Direction (0,0,5) gives up
    // (0,1,0), and direction (1,0,0) gives up (0,0,1).
    const Math::Vector3 reference = Math::Norm(Math::Cross(d, z)) > 1e-6 ? z : Math::Vector3{0, 1, 0};
    *up = reference - d * Math::Dot(reference, d);
}
}
