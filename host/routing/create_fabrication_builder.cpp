/*
 * Makes a fabrication from a part's stocks and control points: a new part, a component of it under
 * an occurrence of the given part, and a record stored under the component's tag. The builder
 * classes only carry the chosen objects; RouteManager::CreateFabrication does the work through
 * MakeFabrication, which passes each object to TakeIn. The shared state maps a stock to the
 * component holding it and a component to its record. RememberEntry is called on a map entry
 * before that entry is written.
 */
#include "base/RoutingErrorCodes.hpp"
#include "geom/Geometry.hpp"
#include "library/CharacteristicListMap.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/FabricationState.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace Velt::host {
FabricationState& fabrication() {
    static FabricationState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing {

namespace {

constexpr const char* kStem = "route_fabrication";

// The stock an object stands for: a stock itself, a body of one its stock; else null.
tag_t StockOf(tag_t object) {
    // A stock's own tag is answered before the body map is consulted.
    if (Geom::Find<ROUTE_stock>(object))
        return object;
    const auto& bodies = host::routing().bodyStock;
    const auto found = bodies.find(object);
    return found == bodies.end() ? NULL_TAG : found->second;
}

// Takes the object into the fabrication as the part's model sees it.
void TakeIn(tag_t part, tag_t object, Fabrication& made) {
    if (const tag_t stock = StockOf(object); stock != NULL_TAG) {
        // The stock is looked up again because a tag from the body map need not still resolve to
        // one.
        const auto* laid = Geom::Find<ROUTE_stock>(stock);
        if (!laid || laid->Part() != part || laid->GetKind() == StockKind::Overstock)
            ERROR_raise(kStem, __LINE__, ROUTE_ERR_FABRICATION_OBJECT,
                        "Object %u cannot be part of a fabrication", object);
        // This must come before the holder test. For a stock and its own body in one list, the
        // first pass has already written the holder entry, so the second would be refused as
        // belonging to another fabrication.
        if (std::find(made.stocks.begin(), made.stocks.end(), stock) != made.stocks.end())
            return;
        if (FabricationHolding(stock) != NULL_TAG)
            ERROR_raise(kStem, __LINE__, ROUTE_ERR_STOCK_IN_FABRICATION,
                        "Stock %u belongs to another fabrication", stock);
        made.stocks.push_back(stock);
        // The holder entry is written at once, while the fabrication's own record is stored only
        // after all objects are in.
        auto& holder = host::fabrication().holder;
        host::RememberEntry(holder, stock);
        holder[stock] = made.component;
        return;
    }
    const auto* point = Geom::Find<ROUTE_control_point>(object);
    if (!point || point->Part() != part)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_FABRICATION_OBJECT,
                    "Object %u cannot be part of a fabrication", object);
    // A control point given twice is kept once, without an error.
    if (std::find(made.controlPoints.begin(), made.controlPoints.end(), object) == made.controlPoints.end())
        made.controlPoints.push_back(object);
}

// The early checks return status codes before anything is created; later refusals, here and in
// TakeIn, go through ERROR_raise. The out tag is written only on success.
int MakeFabrication(tag_t part, const std::string& name, const std::vector<tag_t>& objects,
                    const CharacteristicList* optional, const CharacteristicList* required, tag_t* out) {
    if (!Geom::Find<Assy::Part>(part))
        return Geom::BadObjectCode;
    // The first occurrence becomes the parent of the new component, so an empty list has to be
    // refused before front() is used.
    const std::vector<tag_t> shows = host::PartOccurrencesShowing(part);
    if (shows.empty())
        return Geom::BadObjectCode;
    if (name.empty())
        return ROUTE_ERR_FABRICATION_NO_NAME;
    if (objects.empty())
        return ROUTE_ERR_FABRICATION_NO_OBJECTS;
    if (host::FindPartNamed(name))
        return ROUTE_ERR_FABRICATION_PART_EXISTS;

    // The component must be set before the TakeIn loop, which copies it into the holder map.
    Fabrication made;
    made.name = name;
    made.part = host::CreatePart(name.c_str())->Tag();
    made.component = host::CreateComponent(made.part, shows.front(), Math::Transform::Identity())->Tag();
    // A failure the test control scripted for this point: what was made stays for the caller.
    if (const std::function<int()> partWay = std::exchange(host::fabrication().partWay, {})) {
        // The exchange has already emptied the hook, so it acts on one call only. A nonzero status
        // leaves before any stock is held or any record stored.
        if (const int status = partWay(); status != 0)
            return status;
    }
    for (tag_t object : objects)
        TakeIn(part, object, made);
    // Control points alone do not make a fabrication; at least one object must have led to a
    // stock.
    if (made.stocks.empty())
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_FABRICATION_NO_STOCK, "The fabrication %s holds no stock",
                    name.c_str());

    // Required values win over optional ones of the same title: optional A=1, B=2 with required
    // B=3 gives A=1, B=3.
    CharxMap charx = ReadCharacteristicList(optional);
    for (auto& [title, value] : ReadCharacteristicList(required))
        charx.insert_or_assign(title, value);
    auto& characteristics = host::stock().objectCharacteristics;
    host::RememberEntry(characteristics, made.component);
    characteristics[made.component] = charx;
    // The record is stored after the last check, so FindFabrication cannot return one that is half
    // filled.
    auto& fabrications = host::fabrication().fabrications;
    host::RememberEntry(fabrications, made.component);
    fabrications[made.component] = made;
    *out = made.component;
    return 0;
}

} // namespace

// An entry whose component no longer resolves counts as absent. The pointer leads into the shared
// map and is good only while that entry stays.
const Fabrication* FindFabrication(tag_t component) {
    const auto& all = host::fabrication().fabrications;
    const auto found = all.find(component);
    return found == all.end() || !OM::ObjectOfTag(component) ? nullptr : &found->second;
}

// A holder entry whose component is gone does not count, so its stock can be taken into a new
// fabrication.
tag_t FabricationHolding(tag_t stock) {
    const auto& holder = host::fabrication().holder;
    const auto found = holder.find(stock);
    return found == holder.end() || !OM::ObjectOfTag(found->second) ? NULL_TAG : found->second;
}

CreateFabricationBuilder::CreateFabricationBuilder(tag_t part, const std::vector<tag_t>& objects)
    : m_part(part) {
    OM::AdoptHostObject(this);
    // The collector is kept by tag, and each use resolves it again, so its deletion elsewhere
    // shows up as null.
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
    host::fabrication().builders.push_back(Tag());
}

CreateFabricationBuilder::~CreateFabricationBuilder() {
    if (OM::Object* collector = OM::ObjectOfTag(m_collector))
        OM::DeleteObject(collector);
}

RouteObjectCollectorBuilder* CreateFabricationBuilder::GetRouteObjectCollector() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_collector));
}

std::vector<tag_t> CreateFabricationBuilder::GetRouteSelectionStock() const {
    const RouteObjectCollectorBuilder* collector = GetRouteObjectCollector();
    return collector ? collector->GetObjects() : std::vector<tag_t>{};
}

// Any other attribute name, null included, answers the builder itself.
JAX_BUILDER* CreateFabricationBuilder::AskSubBuilder(const char* attribute) {
    if (std::string(attribute ? attribute : "") == "m_routeSelectionStock")
        return GetRouteObjectCollector();
    return this;
}

int RouteManager::CreateFabricationBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    // Inside this method the bare name means the method, so the class needs its Routing qualifier.
    return CreateForObjects(
        "CreateFabricationBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new Routing::CreateFabricationBuilder(part, list); });
}

int RouteManager::CreateFabrication(tag_t part, const char* partName, int count, const tag_t* objects,
                                    const CharacteristicList* optional, const CharacteristicList* required,
                                    tag_t* fabrication) {
    // A null array or a count of zero or less gives an empty list, so the arguments can be passed
    // to Invoke before they are checked.
    const std::vector<tag_t> list(objects, objects + (objects && count > 0 ? count : 0));
    const std::string name = partName ? partName : "";
    return Invoke("CreateFabrication",
                  {JAM::TagValue{part}, name, static_cast<long long>(count), list,
                   JAM::TagValue{optional ? optional->Tag() : NULL_TAG},
                   JAM::TagValue{required ? required->Tag() : NULL_TAG}},
                  [&] {
                      // A null array with count 0 passes here and is left to MakeFabrication's
                      // check for an empty list.
                      if (!fabrication || (count > 0 && !objects))
                          return 1;
                      const int status = MakeFabrication(part, name, list, optional, required, fabrication);
                      if (status == 0)
                          Result(JAM::TagValue{*fabrication});
                      return status;
                  });
}

} // namespace Velt::Routing
