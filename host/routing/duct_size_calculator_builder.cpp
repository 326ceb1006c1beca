/*
 * Sizes ducts for a set of routing objects: it reads their attributes, has the missing quantities
 * calculated and, on commit, stores the result for each object. m_shape and m_shown hold what the
 * bound fields show; GetValues turns them into the record that Validate checks and DoCommit stores
 * in ductSizes().flows, where AttributesOf looks first. The plug-in operations pass through the
 * journalled Run, which skips the work of a plug-in listed as missing. Stock is created on commit,
 * and only while the shape noted by CreateStockOnSegments is still the current one.
 */
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/UndoLog.hpp"
#include "routing/DuctSizeCalculatorBuilder.hpp"
#include "routing/RoutingState.hpp"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Velt::Routing {

namespace {

// The plug-ins' runs, journalled as the host's own calls.
class DuctSizePluginInterface : public JAM::JournalledInterface {
public:
    DuctSizePluginInterface() : JAM::JournalledInterface("Routing.DuctSizeCalculatorPlugins") {}
    // Runs the plug-in's work unless the host lacks it: then answers 1 and does nothing.
    int Run(const char* operation, DuctSizePlugin plugin, std::vector<JAM::Value> args,
            const std::function<void()>& work) {
        // The check sits inside the invoked work, so a call to a missing plug-in still passes
        // through Invoke with its arguments. The lambda's 1 or 0 is what callers turn into their
        // pluginMissing flag.
        return Invoke(operation, std::move(args), [&] {
            if (host::ductSizes().missing.count(plugin))
                return 1;
            work();
            return 0;
        });
    }
};

JAM::InterfaceRegistration plugins("Routing.DuctSizeCalculatorPlugins",
                                   [] { return new DuctSizePluginInterface(); });

DuctSizePluginInterface* Plugins() {
    return JAM::GetInterface<DuctSizePluginInterface>("Routing.DuctSizeCalculatorPlugins");
}

// Gives 0 for a tag that is no part. The calculation tests only for 1, inches, so 0 is worked out
// in millimetres.
int PartUnits(tag_t part) {
    const auto* found = Geom::Find<Assy::Part>(part);
    return found ? found->Units() : 0;
}

const ROUTE_stock* StockOf(tag_t object) {
    // An object that is itself a stock is returned whatever its kind; the kind matters only in the
    // search through a segment's stocks.
    if (const auto* stock = Geom::Find<ROUTE_stock>(object))
        return stock;
    auto found = host::routing().segments.find(object);
    if (found == host::routing().segments.end())
        return nullptr;
    for (tag_t tag : found->second.stocks)
        if (const auto* stock = Geom::Find<ROUTE_stock>(tag); stock && stock->GetKind() == StockKind::Stock)
            return stock;
    return nullptr;
}

// What an object gives the segment-attribute plug-in: its flow attributes, else its stock's
// shape and size with the section's other quantities; none for an object with neither.
std::optional<DuctFlowAttributes> AttributesOf(tag_t object, int partUnits) {
    // Stored attributes are returned without a look at the stock, so a committed size is reported
    // whatever section the stock has.
    const auto& flows = host::ductSizes().flows;
    if (auto found = flows.find(object); found != flows.end())
        return found->second;
    const ROUTE_stock* stock = StockOf(object);
    if (!stock)
        return std::nullopt;
    const ROUTE_cross_section& section = stock->GetCrossSection();
    DuctFlowAttributes a;
    switch (section.GetShape()) {
    case ROUTE_cross_section::Shape::Circular:
        a.shape = DuctCircular;
        a.values.diameter.value = section.GetDiameter();
        break;
    case ROUTE_cross_section::Shape::Rectangular:
    case ROUTE_cross_section::Shape::FlatOval:
        a.shape = section.GetShape() == ROUTE_cross_section::Shape::FlatOval ? DuctFlatOval : DuctRectangular;
        a.values.width.value = section.GetWidth();
        a.values.height.value = section.GetHeight();
        // Locked, the two sides are the knowns the section is solved from, and they come back
        // exactly as given. A rectangle 400 wide and 200 high gets area 80000, aspect ratio 400 /
        // 200 = 2 and an equivalent diameter of about 305.
        a.values.height.locked = true;
        a.values.width.locked = true;
        break;
    default:
        return std::nullopt;
    }
    if (a.shape == DuctCircular)
        a.values.diameter.locked = true;
    // The result code is not needed: a failed calculation leaves the record as it was, so the
    // attributes then carry just the stock's size.
    host::CalculateDuctSize(a.shape, DuctInputNone, partUnits, &a.values);
    // The locks served the calculation alone; left set, they would reach the caller as if the size
    // had been locked there.
    a.values.height.locked = a.values.width.locked = a.values.diameter.locked = false;
    return a;
}

// Values are compared exactly, without a tolerance. Locks are left out, and so are friction loss
// and velocity head, which follow from velocity, equivalent diameter and part units.
bool SameAttributes(const DuctFlowAttributes& a, const DuctFlowAttributes& b) {
    auto values = [](const DuctSizeRecord& r) {
        return std::vector<double>{r.height.value,
                                   r.width.value,
                                   r.diameter.value,
                                   r.area.value,
                                   r.equivalentDiameter.value,
                                   r.aspectRatio.value,
                                   r.volumeFlowRate.value,
                                   r.velocity.value};
    };
    return a.shape == b.shape && values(a.values) == values(b.values);
}

// A stock passes the question on to its first segment. Whatever is neither a curve nor a stock
// with segments gives the default point.
Math::Point3 MiddleOf(tag_t object) {
    if (const auto* curve = Geom::Find<Geom::Curve>(object))
        return curve->PointAt((curve->Start() + curve->End()) / 2.0);
    if (const auto* stock = Geom::Find<ROUTE_stock>(object); stock && !stock->GetSegments().empty())
        return MiddleOf(stock->GetSegments().front());
    return {};
}

// Any shape other than circular and flat oval becomes a rectangle. Width comes before height in
// both two-sided calls.
ROUTE_cross_section SectionOf(int shape, const DuctSizeRecord& values) {
    if (shape == DuctCircular)
        return ROUTE_cross_section::Circle(values.diameter.value);
    if (shape == DuctFlatOval)
        return ROUTE_cross_section::FlatOval(values.width.value, values.height.value);
    return ROUTE_cross_section::Rectangle(values.width.value, values.height.value);
}

bool Live(tag_t object) { return OM::ObjectOfTag(object) != nullptr; }

using Entry = DuctSizeValue DuctSizeRecord::*;

// The value fields bound to the builder, by the names they are bound under.
constexpr std::pair<const char*, Entry> kFields[] = {
    {"ductHeightExp", &DuctSizeRecord::height},
    {"ductWidthExp", &DuctSizeRecord::width},
    {"ductAspectRatioExp", &DuctSizeRecord::aspectRatio},
    {"ductDiameterExp", &DuctSizeRecord::diameter},
    {"ductEqvalentDiameterExp", &DuctSizeRecord::equivalentDiameter},
    {"ductAreaExp", &DuctSizeRecord::area},
    {"volumeFlowRateExp", &DuctSizeRecord::volumeFlowRate},
    {"velocityExp", &DuctSizeRecord::velocity},
};

// The match is exact, so a binding has to repeat the table's spelling letter for letter. The
// member pointer returned serves reading and writing alike.
std::optional<Entry> FieldNamed(const std::string& name) {
    for (const auto& [fieldName, entry] : kFields)
        if (name == fieldName)
            return entry;
    return std::nullopt;
}

} // namespace

// The collector becomes a host object of its own, held by tag and not by pointer, so each use
// looks it up anew and the destructor has to delete it.
DuctSizeCalculatorBuilder::DuctSizeCalculatorBuilder(tag_t part, std::vector<tag_t> objects) : m_part(part) {
    OM::AdoptHostObject(this);
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(std::move(objects)));
}

DuctSizeCalculatorBuilder::~DuctSizeCalculatorBuilder() {
    EraseDisplay();
    // The lookup comes first because the collector can be gone already; its tag then resolves to
    // null and there is nothing to delete.
    if (OM::Object* collector = OM::ObjectOfTag(m_collector))
        OM::DeleteObject(collector);
}

RouteObjectCollectorBuilder* DuctSizeCalculatorBuilder::GetSegmentCollector() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_collector));
}

// The first object's attributes go to the caller, and the status tells whether the others match
// them; one object with attributes beside one without counts as a difference. Each out pointer may
// be null. With no objects only pluginMissing is written.
void DuctSizeCalculatorBuilder::GetSegmentAttributes(DuctSizeRecord* record, int* shape, int* status,
                                                     bool* pluginMissing) {
    const std::vector<tag_t> objects = GetSegmentCollector()->GetObjects();
    const int ran = Plugins()->Run(
        "GetSegmentAttributes", DuctSizePlugin::SegmentAttributes, {JAM::TagValue{Tag()}, objects}, [&] {
            std::optional<DuctFlowAttributes> first;
            bool differ = false;
            for (tag_t object : objects) {
                const auto a = AttributesOf(object, PartUnits(m_part));
                if (object == objects.front())
                    first = a;
                else if (a.has_value() != first.has_value() || (a && !SameAttributes(*a, *first)))
                    differ = true;
            }
            if (objects.empty())
                return;
            // When the first object has no attributes the record stays untouched, and the shape
            // falls back to the builder's own.
            if (first) {
                if (record)
                    *record = first->values;
                if (shape)
                    *shape = first->shape;
            } else if (shape) {
                *shape = m_shape;
            }
            if (status)
                *status = differ ? DuctAttributesDiffer : DuctAttributesEqual;
        });
    if (pluginMissing)
        *pluginMissing = ran != 0;
}

// The code starts as DuctCalculationMissing and keeps that value when Run skips the work, which is
// how the caller learns of a missing plug-in here. The record is input and output: its values and
// locks go in, and it is overwritten only if the calculation succeeds.
void DuctSizeCalculatorBuilder::Calculate(int shape, int changedInput, DuctSizeRecord* record, int* result) {
    int code = DuctCalculationMissing;
    Plugins()->Run(
        "Calculate", DuctSizePlugin::Calculation,
        {JAM::TagValue{Tag()}, static_cast<long long>(shape), static_cast<long long>(changedInput)},
        [&] { code = host::CalculateDuctSize(shape, changedInput, PartUnits(m_part), record); });
    if (result)
        *result = code;
}

// Creates no stock yet, but notes the shape for DoCommit. If the shape changes afterwards, the
// commit creates none until this runs again or the shape is set back.
void DuctSizeCalculatorBuilder::CreateStockOnSegments(bool* pluginMissing) {
    const int ran = Plugins()->Run("CreateStockOnSegments", DuctSizePlugin::CreateStock,
                                   {JAM::TagValue{Tag()}, static_cast<long long>(m_shape)},
                                   [&] { m_preparedStockShape = m_shape; });
    if (pluginMissing)
        *pluginMissing = ran != 0;
}

void DuctSizeCalculatorBuilder::DisplayFlowParametersOnSegments(bool* pluginMissing) {
    const int ran =
        Plugins()->Run("DisplayFlowParametersOnSegments", DuctSizePlugin::DisplayFlowParameters,
                       {JAM::TagValue{Tag()}, m_displayFlow}, [&] {
                           // Erasing comes before the switch is tested, so turning the display off
                           // removes the old texts, and turning it on again does not draw a second
                           // set over them.
                           EraseDisplay();
                           if (!m_displayFlow)
                               return;
                           m_displayLabel = DSS_TEMP_new_label();
                           for (tag_t object : GetSegmentCollector()->GetObjects()) {
                               // %g prints six significant digits, at most 13 characters for a
                               // double, so the text needs little more than 30.
                               char text[133];
                               std::snprintf(text, sizeof text, "Q=%g V=%g", m_shown.volumeFlowRate.value,
                                             m_shown.velocity.value);
                               const Math::Point3 at = MiddleOf(object);
                               Geom::DisplayText(text, &at, {0, -6}, 3, 0.125, 0);
                           }
                           DSS_TEMP_end_label();
                       });
    if (pluginMissing)
        *pluginMissing = ran != 0;
}

void DuctSizeCalculatorBuilder::EraseDisplay() {
    DSS_TEMP_delete_by_label(m_displayLabel);
    m_displayLabel = 0;
}

// Only numbers are copied into a fresh record, so neither the locks of m_shown nor the sizes of a
// shape not in use reach the stored attributes.
DuctSizeRecord DuctSizeCalculatorBuilder::GetValues() const {
    DuctSizeRecord values;
    values.volumeFlowRate.value = m_shown.volumeFlowRate.value;
    values.velocity.value = m_shown.velocity.value;
    values.area.value = m_shown.area.value;
    if (m_shape == DuctCircular) {
        values.diameter.value = m_shown.diameter.value;
        // A round duct is its own equivalent, and the flow calculation below reads this field, not
        // the diameter.
        values.equivalentDiameter.value = m_shown.diameter.value;
    } else {
        values.height.value = m_shown.height.value;
        values.width.value = m_shown.width.value;
        values.aspectRatio.value = m_shown.aspectRatio.value;
        values.equivalentDiameter.value = m_shown.equivalentDiameter.value;
    }
    // Friction loss and velocity head are not bound fields, so they are derived here. Both become
    // 0 when the velocity or the equivalent diameter is not positive.
    host::CalculateDuctFlowResults(PartUnits(m_part), &values);
    return values;
}

// Returns 0 if the commit may go ahead, else the code of the first check that fails. Zero passes
// as a value, so a duct without flow can be committed; NaN, infinite and negative values do not.
int DuctSizeCalculatorBuilder::Validate() const {
    const std::vector<tag_t> objects = GetSegmentCollector()->GetObjects();
    if (objects.empty())
        return 1;
    for (tag_t object : objects)
        if (!Live(object))
            return Geom::BadObjectCode;
    const DuctSizeRecord values = GetValues();
    for (const auto& [name, entry] : kFields)
        if (!std::isfinite((values.*entry).value) || (values.*entry).value < 0.0)
            return DuctInvalidValuesCode;
    return 0;
}

int DuctSizeCalculatorBuilder::DoCommit(tag_t*) {
    // All checks run before the first write, so an invalid builder leaves the stored flows
    // untouched.
    if (const int invalid = Validate())
        return invalid;
    const DuctFlowAttributes attributes{m_shape, GetValues()};
    auto& flows = host::ductSizes().flows;
    const std::vector<tag_t> objects = GetSegmentCollector()->GetObjects();
    for (tag_t object : objects) {
        // Has to precede the assignment, while the map still holds the object's earlier entry or
        // none.
        host::RememberEntry(flows, object);
        flows[object] = attributes;
    }
    if (m_createStock && m_preparedStockShape == m_shape) {
        const ROUTE_cross_section section = SectionOf(m_shape, attributes.values);
        // A segment that already has a stock of kind Stock is passed over, even if that stock's
        // section differs from the new one.
        for (tag_t object : objects)
            if (host::routing().segments.count(object) && !StockOf(object))
                host::CreateStock(m_part, {object}, section, StockKind::Stock);
    }
    return 0;
}

JAX_BUILDER* DuctSizeCalculatorBuilder::AskSubBuilder(const char* attribute) {
    if (attribute && std::string(attribute) == "m_routeObjectCollector")
        return GetSegmentCollector();
    return this;
}

// A null or unknown name returns false and leaves the value alone. In m_shown.**entry the second
// star opens the optional, and .* applies the member pointer.
bool DuctSizeCalculatorBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    const std::string n = name ? name : "";
    if (n == "ductShape")
        *value = m_shape;
    else if (n == "isCreateSpaceReservationEnabled")
        *value = m_createStock;
    else if (n == "isDisplayFlowParamsEnabled")
        *value = m_displayFlow;
    else if (const auto entry = FieldNamed(n))
        *value = (m_shown.**entry).value;
    else
        return false;
    return true;
}

// The value must hold the very type the name takes: int for the shape, double for the fields, bool
// for the switches. Nothing is converted, so an int for ductWidthExp is refused. Only the number
// is written; a field's lock stays as it was.
bool DuctSizeCalculatorBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    const std::string n = name ? name : "";
    if (n == "ductShape") {
        if (const int* shape = std::get_if<int>(&value)) {
            m_shape = *shape;
            return true;
        }
    } else if (const auto entry = FieldNamed(n)) {
        if (const double* shown = std::get_if<double>(&value)) {
            (m_shown.**entry).value = *shown;
            return true;
        }
    } else if (const bool* on = std::get_if<bool>(&value)) {
        if (n == "isCreateSpaceReservationEnabled") {
            m_createStock = *on;
            return true;
        }
        if (n == "isDisplayFlowParamsEnabled") {
            m_displayFlow = *on;
            return true;
        }
    }
    return false;
}

} // namespace Velt::Routing

namespace Velt::host {

// Built on the first call and shared from then on: the flows DoCommit stores and the missing
// plug-ins Run consults.
DuctSizeState& ductSizes() {
    static DuctSizeState state;
    return state;
}

} // namespace Velt::host
