/*
 * Builds a watertight fitting from a flange section, routed members, a part name and
 * characteristics. The dialog feeds the builder through BindSelection and the bound values, while
 * the interface class sets the name and characteristics. PreviewCheck and CreatePreviewBodies need
 * only a section and a thickness, but Check, which DoCommit runs first, needs members and a name
 * as well. A commit creates a part and a component, then files the fitting's record and
 * characteristics under the component's tag, where FindWatertightFitting looks it up.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "geom/PreviewBody.hpp"
#include "library/CharacteristicListMap.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"
#include "routing/WatertightFittingsState.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cstring>

namespace Velt::host {
WatertightFittingsState& watertightFittings() {
    static WatertightFittingsState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing {

namespace {

constexpr const char* kOffsetValue = "flangeOffset";
constexpr const char* kThicknessValue = "flangeThickness";
constexpr const char* kDirectionValue = "flangeDirection";
constexpr const char* kFlangeSection = "WATERTIGHT_FLANGE";

// Allows a null name, which strcmp does not, and treats it as no match.
bool Named(const char* name, const char* value) { return name && std::strcmp(name, value) == 0; }

} // namespace

WatertightFittingsBuilder::WatertightFittingsBuilder(tag_t part) : m_part(part) {
    // Adoption comes first because the builder's own tag is entered in the shared list below.
    OM::AdoptHostObject(this);
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder());
    host::watertightFittings().builders.push_back(Tag());
}

WatertightFittingsBuilder::~WatertightFittingsBuilder() {
    if (OM::Object* collector = OM::ObjectOfTag(m_collector))
        OM::DeleteObject(collector);
}

RouteObjectCollectorBuilder* WatertightFittingsBuilder::GetMembersCollector() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_collector));
}

std::vector<tag_t> WatertightFittingsBuilder::GetMembers() const {
    const RouteObjectCollectorBuilder* collector = GetMembersCollector();
    return collector ? collector->GetObjects() : std::vector<tag_t>{};
}

std::vector<tag_t> WatertightFittingsBuilder::GetSection() const {
    // An unbound or vanished block simply reads as an empty section, which the checks then report.
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(m_section));
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

// Takes the start tangent of the first member that is a routed segment with a usable direction, or
// +Z if there is none. A member that starts along +X gives (1, 0, 0), or (-1, 0, 0) when reversed.
Math::Vector3 WatertightFittingsBuilder::GetDirection() const {
    Math::Vector3 direction{0, 0, 1};
    for (tag_t member : GetMembers()) {
        const auto* curve = Geom::Find<Geom::Curve>(member);
        if (!curve || !host::routing().segments.count(member))
            continue;
        const Math::Vector3 along = Math::Unit(curve->DerivativeAt(curve->Start()), Geom::DistanceTolerance);
        // A zero vector means the curve has no usable direction at its start, so the next member
        // is tried.
        if (along != Math::Vector3{}) {
            direction = along;
            break;
        }
    }
    return m_reversed ? -direction : direction;
}

int WatertightFittingsBuilder::PreviewCheck() const {
    if (auto s = host::ScriptedStatus("Routing::WatertightFittingsBuilder::PreviewCheck"))
        return *s;
    if (GetSection().empty())
        return ROUTE_ERR_WATERTIGHT_NO_SECTION;
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(m_thickness > 0.0))
        return ROUTE_ERR_WATERTIGHT_THICKNESS;
    return 0;
}

// Repeats the preview's two tests and adds members and name. Only the first thing missing is
// reported, in this order.
int WatertightFittingsBuilder::Check() const {
    if (auto s = host::ScriptedStatus("Routing::WatertightFittingsBuilder::Check"))
        return *s;
    if (GetSection().empty())
        return ROUTE_ERR_WATERTIGHT_NO_SECTION;
    if (!(m_thickness > 0.0))
        return ROUTE_ERR_WATERTIGHT_THICKNESS;
    if (GetMembers().empty())
        return ROUTE_ERR_WATERTIGHT_NO_MEMBERS;
    if (m_partName.empty())
        return ROUTE_ERR_WATERTIGHT_NO_NAME;
    return 0;
}

void WatertightFittingsBuilder::CreatePreviewBodies(int* count, tag_t** bodies) {
    // The outputs are reset before the scripted raise, so a caller that catches an error does not
    // read stale values.
    if (count)
        *count = 0;
    if (bodies)
        *bodies = nullptr;
    host::ScriptedRaise("Routing::WatertightFittingsBuilder::CreatePreviewBodies");
    const std::vector<tag_t> section = GetSection();
    // Missing input gives no bodies and no error. PreviewCheck is the call that says what is
    // missing.
    if (!count || !bodies || section.empty() || !(m_thickness > 0.0))
        return;
    Geom::PreviewBody::Shape shape;
    // The thickness becomes the shape's width and the offset its height. Only the first section
    // object is used, so there is one body at most.
    shape.section = kFlangeSection;
    shape.width = m_thickness;
    shape.height = m_offset;
    const tag_t body = Geom::CreatePreviewBody(m_part, section.front(), shape);
    *bodies = static_cast<tag_t*>(SM_alloc(sizeof(tag_t)));
    (*bodies)[0] = body;
    *count = 1;
}

JAX_BUILDER* WatertightFittingsBuilder::AskSubBuilder(const char* attribute) {
    if (Named(attribute, "m_fittingMembers"))
        return GetMembersCollector();
    return this;
}

bool WatertightFittingsBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    UI::FW::PropertyValue held;
    if (Named(name, kOffsetValue))
        held = m_offset;
    else if (Named(name, kThicknessValue))
        held = m_thickness;
    else if (Named(name, kDirectionValue))
        held = m_reversed;
    else
        return false;
    // A null value pointer lets a caller ask just whether the name is known.
    if (value)
        *value = held;
    return true;
}

// Returns false for an unknown name or a value of the wrong type, and changes nothing then. Ranges
// are not tested here: a thickness of 0 is stored and refused later by Check.
bool WatertightFittingsBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (Named(name, kDirectionValue)) {
        const bool* reversed = std::get_if<bool>(&value);
        if (reversed)
            m_reversed = *reversed;
        return reversed != nullptr;
    }
    const double* number = std::get_if<double>(&value);
    if (!number)
        return false;
    if (Named(name, kOffsetValue))
        m_offset = *number;
    else if (Named(name, kThicknessValue))
        m_thickness = *number;
    else
        return false;
    return true;
}

void WatertightFittingsBuilder::BindSelection(UICOMP_selection* block) {
    // Only the flange sketch block is bound. Other blocks and null leave the present section in
    // place.
    if (block && host::BlockPath(*block, nullptr) == "m_flangeSketch")
        m_section = block->Tag();
}

int WatertightFittingsBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // Every refusal comes before CreatePart, so a commit turned down by these tests leaves no new
    // part behind.
    if (const int missing = Check())
        return missing;
    if (!Geom::Find<Assy::Part>(m_part))
        return Geom::BadObjectCode;
    // The new component needs an occurrence of the builder's part to go under. With several, the
    // first is used.
    const std::vector<tag_t> shows = host::PartOccurrencesShowing(m_part);
    if (shows.empty())
        return Geom::BadObjectCode;
    if (host::FindPartNamed(m_partName))
        return ROUTE_ERR_WATERTIGHT_PART_EXISTS;

    // The record copies the inputs as they are now, so later changes to the builder do not alter a
    // fitting already made.
    WatertightFitting made;
    made.name = m_partName;
    made.members = GetMembers();
    made.section = GetSection();
    made.offset = m_offset;
    made.thickness = m_thickness;
    made.direction = GetDirection();
    // The part has to exist before the component, which is created from its tag.
    made.part = host::CreatePart(m_partName.c_str())->Tag();
    made.component = host::CreateComponent(made.part, shows.front(), Math::Transform::Identity())->Tag();

    CharxMap charx = m_optional;
    // Required values overwrite optional ones of the same title: optional SIZE=10 with required
    // SIZE=20 ends as 20.
    for (const auto& [title, value] : m_required)
        charx.insert_or_assign(title, value);
    auto& characteristics = host::stock().objectCharacteristics;
    // Remembered before operator[] adds the entry, so that undo can tell there was none. The
    // fittings map below follows the same order.
    host::RememberEntry(characteristics, made.component);
    characteristics[made.component] = charx;
    auto& fittings = host::watertightFittings().fittings;
    host::RememberEntry(fittings, made.component);
    fittings[made.component] = made;
    if (result)
        *result = made.component;
    return 0;
}

const WatertightFitting* FindWatertightFitting(tag_t component) {
    const auto& all = host::watertightFittings().fittings;
    const auto found = all.find(component);
    // A record can outlast its component, so the component must still be alive for the record to
    // be returned. The pointer leads into the shared map and is valid only while that entry stays.
    return found == all.end() || !OM::ObjectOfTag(component) ? nullptr : &found->second;
}

int WatertightFittingsBuilderInterface::SetPartName(WatertightFittingsBuilder* builder, const char* name) {
    return Invoke("SetPartName",
                  {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, std::string(name ? name : "")}, [&] {
                      // A null builder or name gives 1 and changes nothing. An empty name is
                      // stored, and Check refuses it later.
                      if (!builder || !name)
                          return 1;
                      builder->m_partName = name;
                      return 0;
                  });
}

int WatertightFittingsBuilderInterface::SetOptionalCharacteristics(WatertightFittingsBuilder* builder,
                                                                   const CharacteristicList* list) {
    return Invoke(
        "SetOptionalCharacteristics",
        {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, JAM::TagValue{list ? list->Tag() : NULL_TAG}},
        [&] {
            if (!builder)
                return 1;
            // The list replaces the earlier optional characteristics as a whole and is not merged
            // with them.
            builder->m_optional = ReadCharacteristicList(list);
            return 0;
        });
}

int WatertightFittingsBuilderInterface::SetRequiredCharacteristics(WatertightFittingsBuilder* builder,
                                                                   const CharacteristicList* list) {
    return Invoke(
        "SetRequiredCharacteristics",
        {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, JAM::TagValue{list ? list->Tag() : NULL_TAG}},
        [&] {
            if (!builder)
                return 1;
            // Also a full replacement. Optional and required values are kept apart until DoCommit
            // joins them, so the two setters can be called in either order.
            builder->m_required = ReadCharacteristicList(list);
            return 0;
        });
}

namespace {
// Registers the interface by name during static initialisation, with a function that creates it.
JAM::InterfaceRegistration watertightFittingsInterface("Routing.WatertightFittingsBuilder", [] {
    return new WatertightFittingsBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
