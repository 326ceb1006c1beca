/*
 * Measures a distance, length or radius between the objects picked in a dialog block and shows the
 * result. The chosen measure type decides which child blocks are visible, which of them are
 * required and how their picks are read. On update the picks are copied into one shared
 * measurement record, the result is computed into that record, and the display is then shown or
 * counted as hidden. Most steps come in pairs: a public method that first passes a scripted
 * failure hook, and an Own method that does the work and is what the block calls internally.
 */
#include "ui/blocks/MeasureDistanceDialog.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "part/AttachmentPoint.hpp"
#include "part/ComponentSet.hpp"
#include "ui/MeasurementDisplayState.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Velt::host {
namespace {

using DlogUI::UICompMeasure;
using DlogUI::UICompMeasureDistance;

constexpr const char* const kGroupClass[1] = {"Velt::UICOMP_group"};
constexpr const char* const kSelectionClass[1] = {"Velt::UICOMP_selection"};
constexpr const char* const kPointClass[1] = {"Velt::UICOMP_point"};
constexpr const char* const kVectorClass[1] = {"Velt::UICOMP_vector"};
constexpr const char* const kToggleClass[1] = {"Velt::UICOMP_toggle"};
constexpr const char* const kEnumClass[1] = {"Velt::UICOMP_enum"};
constexpr const char* const kIntegerClass[1] = {"Velt::UICOMP_integer"};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The tables take member offsets inside classes that are not standard layout, which GCC warns
// about; that warning is switched off just around them.
constexpr ClassAttributeStruct kMeasureAttributes[] = {
    BlockAttribute(&UICompMeasure::s_classId, &UICompMeasure::m_typeFlagAttId, "m_typeFlag", OM::TypeInteger,
                   0x1, __builtin_offsetof(UICompMeasure, m_typeFlag), nullptr),
    BlockAttribute(&UICompMeasure::s_classId, &UICompMeasure::m_modeFlagsAttId, "m_modeFlags",
                   OM::TypeInteger, 0x1, __builtin_offsetof(UICompMeasure, m_modeFlags), nullptr),
    BlockAttribute(&UICompMeasure::s_classId, &UICompMeasure::m_measurementValueDataAttId,
                   "m_measurementValueData", OM::TypeOpaque, 0x1,
                   __builtin_offsetof(UICompMeasure, m_measurementValueData), nullptr),
};

// The member name is pasted into the id's name and turned into the attribute's name: m_saveToggle
// uses m_saveToggleAttId and "m_saveToggle". A member added to the table therefore needs a static
// id named the same way.
#define VOXA_MEASURE_BLOCK(MEMBER, CLASSES)                                                                  \
    BlockAttribute(&UICompMeasureDistance::s_classId, &UICompMeasureDistance::MEMBER##AttId, #MEMBER,        \
                   OM::TypeReference, OM::FlagSubObject | 0x1,                                               \
                   __builtin_offsetof(UICompMeasureDistance, MEMBER), CLASSES)
constexpr ClassAttributeStruct kMeasureDistanceAttributes[] = {
    VOXA_MEASURE_BLOCK(m_firstGroup, kGroupClass),
    VOXA_MEASURE_BLOCK(m_secondGroup, kGroupClass),
    VOXA_MEASURE_BLOCK(m_firstSelection, kSelectionClass),
    VOXA_MEASURE_BLOCK(m_secondSelection, kSelectionClass),
    VOXA_MEASURE_BLOCK(m_lengthSelection, kSelectionClass),
    VOXA_MEASURE_BLOCK(m_radialSelection, kSelectionClass),
    VOXA_MEASURE_BLOCK(m_firstSetSelection, kSelectionClass),
    VOXA_MEASURE_BLOCK(m_secondSetSelection, kSelectionClass),
    VOXA_MEASURE_BLOCK(m_firstCurvePoint, kPointClass),
    VOXA_MEASURE_BLOCK(m_secondCurvePoint, kPointClass),
    VOXA_MEASURE_BLOCK(m_firstProjection, kVectorClass),
    VOXA_MEASURE_BLOCK(m_secondProjection, kVectorClass),
    VOXA_MEASURE_BLOCK(m_saveToggle, kToggleClass),
    VOXA_MEASURE_BLOCK(m_modeBlock, kEnumClass),
    VOXA_MEASURE_BLOCK(m_optionList, kEnumClass),
    VOXA_MEASURE_BLOCK(m_secondOptionList, kEnumClass),
    VOXA_MEASURE_BLOCK(m_infoBlock, kIntegerClass),
};
#undef VOXA_MEASURE_BLOCK
#pragma GCC diagnostic pop

// The attribute counts are taken from the tables, so a new row is counted without a change here.
const OM::HostClassParts kMeasureParts{&CreateBlock<UICompMeasure>, &SizeOfBlock<UICompMeasure>,
                                       kMeasureAttributes, static_cast<int>(std::size(kMeasureAttributes)),
                                       &UICompMeasure::s_classId};
const OM::HostClassParts kMeasureDistanceParts{
    &CreateBlock<UICompMeasureDistance>, &SizeOfBlock<UICompMeasureDistance>, kMeasureDistanceAttributes,
    static_cast<int>(std::size(kMeasureDistanceAttributes)), &UICompMeasureDistance::s_classId};
const OM::HostClassRegistrar measureRegistrar{
    {"Velt::DlogUI::UICompMeasure", "Velt::UICOMP", &kMeasureParts},
    {"Velt::DlogUI::UICompMeasureDistance", "Velt::DlogUI::UICompMeasure", &kMeasureDistanceParts},
};

// The host's own types: those of the dialog's type list, by type number.
struct OwnType {
    int type;
    const char* name;
    const char* icon;
};
// A row's position is the index the dialog works with: ask_types lists the rows in this order and
// type_changed takes an index back. Index 3 is Length, for example, so reordering the rows changes
// what an index selects.
constexpr OwnType kOwnTypes[] = {
    {DlogUI::MeasureType::Distance, "Distance", "distance"},
    {DlogUI::MeasureType::ProjectedDistance, "Projected Distance", "projected_distance"},
    {DlogUI::MeasureType::ScreenDistance, "Screen Distance", "screen_distance"},
    {DlogUI::MeasureType::Length, "Length", "length"},
    {DlogUI::MeasureType::Radius, "Radius", "radiusdim"},
    {DlogUI::MeasureType::PointsOnCurves, "Points on Curves", "distance_on_curves"},
    {DlogUI::MeasureType::BetweenSets, "Between Sets", "between_sets"},
};

const char* const kOptions[] = {"Display Dimension", "Display Ruler", "Display Line",
                                "Minimum",           "Maximum",       "Minimum Clearance"};
const char* const kSecondOptions[] = {"None", "Information", "Line"};
const char* const kModes[] = {"Measure", "Check"};

// The components a set selection holds, as a new component set; null when it holds none.
tag_t SetOf(const UICOMP_selection* selection) {
    std::vector<tag_t> components;
    // A missing selection counts as an empty one, and objects that are not part occurrences are
    // left out: two components and an edge give a set of two.
    for (tag_t object : selection ? selection->ask_selected() : std::vector<tag_t>{})
        if (Geom::Find<Assy::PartOccurrence>(object))
            components.push_back(object);
    if (components.empty())
        return NULL_TAG;
    // Each call that gets this far creates another set in the work part, so callers first check
    // whether they already hold one.
    return CSET_create_component_set(CONTEXT_ask_work_part(), static_cast<int>(components.size()),
                                     components.data());
}

bool IsComponentSet(tag_t object) { return Geom::Find<Assemblies::ComponentSet>(object) != nullptr; }

// The middle of a component set's components.
bool SetPoint(tag_t set, Math::Point3* point) {
    // The result is the mean of the members' attachment points: (0,0,0), (4,0,0) and (2,6,0) give
    // (2,2,0). A single member without such a point fails the whole set, so the middle is not
    // silently taken from only some of the components.
    const auto* found = Geom::Find<Assemblies::ComponentSet>(set);
    if (!found || found->Members().empty())
        return false;
    Math::Vector3 sum;
    for (tag_t member : found->Members()) {
        Math::Point3 at;
        if (!Assy::AttachmentPoint(member, &at))
            return false;
        sum = sum + Math::AsVector(at);
    }
    *point = Math::AsPoint(sum * (1.0 / static_cast<double>(found->Members().size())));
    return true;
}

// Lets ComputeResult treat both kinds of end alike: a set is measured from its middle, anything
// else from its attachment point.
bool PointOf(tag_t object, Math::Point3* point) {
    return IsComponentSet(object) ? SetPoint(object, point) : Assy::AttachmentPoint(object, point);
}

} // namespace
} // namespace Velt::host

namespace Velt::DlogUI {

UICompMeasureDistance::~UICompMeasureDistance() {
    if (DLOG__measurement_data_t* data = m_data) {
        if (data->dynamicDisplay) {
            // The display is not freed here but marked as deleted, and the shared state lets go of
            // it if it was the current one, so that state does not keep naming a display whose
            // block is gone.
            data->dynamicDisplay->deleted = true;
            if (host::measurementDisplay().current == data->dynamicDisplay)
                host::measurementDisplay().current = nullptr;
        }
        // The arrays are reached through the record, so they are freed before the record itself.
        SM_free(data->measured);
        SM_free(data->lengthObjects);
        SM_free(data->values);
        SM_free(data);
        m_data = nullptr;
    }
}

void UICompMeasureDistance::init(void* initObject) {
    UICompMeasure::init(initObject);
    // SM_alloc hands out raw memory; constructing the record in place with {} starts its pointers
    // and counts at zero, which the later frees and checks rely on. The memory goes back through
    // SM_free in the destructor, so it must not be allocated with plain new.
    auto* data = new (SM_alloc(sizeof(DLOG__measurement_data_t))) DLOG__measurement_data_t{};
    m_data = data;
    data->values = static_cast<double*>(SM_alloc(DLOG__MEASUREMENT_VALUE_COUNT * sizeof(double)));
    std::fill_n(data->values, DLOG__MEASUREMENT_VALUE_COUNT, 0.0);
    // The display is made for a record that already has its value array filled with zeros, and the
    // builder is set before the tree is created.
    host::CreateMeasurementDisplay(data);
    auto* builder = Geom::Adopt(new MeasureDistanceBuilder());
    SetBuilder(builder);
    create_tree(initObject != nullptr);
}

// Entries are null for children that do not exist, so callers check each one.
std::vector<UICOMP_selection*> UICompMeasureDistance::Selections() const {
    return {m_firstSelection,  m_secondSelection,   m_lengthSelection,
            m_radialSelection, m_firstSetSelection, m_secondSetSelection};
}

// Child blocks may be absent, so each is tested before it is configured.
void UICompMeasureDistance::set_default_configuration() {
    UICompMeasure::set_default_configuration();
    if (m_optionList)
        m_optionList->set_options(host::kOptions, static_cast<int>(std::size(host::kOptions)));
    if (m_secondOptionList)
        m_secondOptionList->set_options(host::kSecondOptions,
                                        static_cast<int>(std::size(host::kSecondOptions)));
    if (m_modeBlock)
        m_modeBlock->set_options(host::kModes, static_cast<int>(std::size(host::kModes)));
    if (m_firstGroup) {
        m_firstGroup->set_title("Start Point");
        // Each group holds both blocks that can supply its end point, an object selection and a
        // point on a curve. UpdateTypeLayout later shows the one that suits the measure type, so
        // the membership itself does not change with the type.
        UICOMP* const members[] = {m_firstSelection, m_firstCurvePoint};
        m_firstGroup->SetMembers(2, members);
    }
    if (m_secondGroup) {
        m_secondGroup->set_title("##31End Point");
        UICOMP* const members[] = {m_secondSelection, m_secondCurvePoint};
        m_secondGroup->SetMembers(2, members);
    }
}

DLOG__measurement_data_t* UICompMeasureDistance::GetMeasurementData() {
    // The scripted hook can make this answer null even though the record exists. Code inside the
    // class reads m_data directly and is not affected.
    if (host::ScriptedEmpty("DlogUI::UICompMeasureDistance::GetMeasurementData"))
        return nullptr;
    return m_data;
}

DLOG__measurement_data_t* UICompMeasureDistance::MapToMeasurementData(bool refresh) {
    if (host::ScriptedEmpty("DlogUI::UICompMeasureDistance::MapToMeasurementData"))
        return nullptr;
    // Update calls the Own method directly, so a scripted empty answer here does not stop the
    // block from updating.
    return OwnMapToMeasurementData(refresh);
}

// Reads only the child blocks that belong to the current measure type; fields of other types keep
// what they held. Returns null without a record, and with refresh set also computes the result
// from the picks just read.
DLOG__measurement_data_t* UICompMeasureDistance::OwnMapToMeasurementData(bool refresh) {
    DLOG__measurement_data_t* data = m_data;
    if (!data)
        return nullptr;
    auto firstOf = [](const UICOMP_selection* s) {
        return s && s->ask_count() ? s->ask_selected().front() : NULL_TAG;
    };
    auto countOf = [](const UICOMP_selection* s) { return s ? s->ask_count() : 0; };
    switch (data->measureType) {
    case MeasureType::Length: {
        // The old array is released and its pointer cleared before the count is read, so an empty
        // selection leaves a null array with count 0 and not a pointer to freed memory.
        SM_free(data->lengthObjects);
        data->lengthObjects = nullptr;
        data->lengthCount = countOf(m_lengthSelection);
        if (data->lengthCount > 0) {
            data->lengthObjects = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * data->lengthCount));
            std::copy(m_lengthSelection->ask_selected().begin(), m_lengthSelection->ask_selected().end(),
                      data->lengthObjects);
        }
        break;
    }
    case MeasureType::Radius:
        data->firstObject = firstOf(m_radialSelection);
        data->firstCount = countOf(m_radialSelection);
        break;
    case MeasureType::PointsOnCurves:
        data->firstObject = m_firstCurvePoint ? m_firstCurvePoint->ask_point_tag() : NULL_TAG;
        data->secondObject = m_secondCurvePoint ? m_secondCurvePoint->ask_point_tag() : NULL_TAG;
        // A point block supplies one object at most, so the counts here are 0 or 1.
        data->firstCount = data->firstObject ? 1 : 0;
        data->secondCount = data->secondObject ? 1 : 0;
        break;
    case MeasureType::BetweenSets:
        // An object that is already a component set is kept. Without this test every update would
        // create two more sets in the work part.
        if (!host::IsComponentSet(data->firstObject))
            data->firstObject = host::SetOf(m_firstSetSelection);
        if (!host::IsComponentSet(data->secondObject))
            data->secondObject = host::SetOf(m_secondSetSelection);
        data->firstCount = data->firstObject ? 1 : 0;
        data->secondCount = data->secondObject ? 1 : 0;
        break;
    case MeasureType::Distance:
    case MeasureType::ProjectedDistance:
    case MeasureType::ScreenDistance:
        // Only the first pick of each selection is measured, while the count covers all of them:
        // three picks give firstCount 3 and firstObject the first of the three.
        data->firstObject = firstOf(m_firstSelection);
        data->secondObject = firstOf(m_secondSelection);
        data->firstCount = countOf(m_firstSelection);
        data->secondCount = countOf(m_secondSelection);
        break;
    default:
        break;
    }
    // The projection is read for each measure type, but ComputeResult uses it only for a projected
    // distance.
    data->projectionDefined = m_firstProjection && m_firstProjection->ask_vector(&data->projection) != 0;
    if (refresh)
        ComputeResult(data);
    return data;
}

void UICompMeasureDistance::ComputeResult(DLOG__measurement_data_t* data) {
    // The result lives in the last slot of the value array. The reference lets the branches below
    // write straight into it; the two arc length types leave that to the host functions they call.
    double& value = data->values[DLOG__MEASUREMENT_VALUE_COUNT - 1];
    switch (data->measureType) {
    case MeasureType::Length:
        host::ComputeArcLength(data);
        return;
    case MeasureType::PointsOnCurves:
        host::ComputeArcLengthBetweenPoints(data);
        return;
    case MeasureType::Radius: {
        Math::Transform placement;
        // A curve that is not an arc, or no curve at all, gives a radius of 0.0.
        const auto* arc = dynamic_cast<const Geom::Arc*>(Geom::SeenCurve(data->firstObject, &placement));
        value = arc ? arc->Radius() : 0.0;
        return;
    }
    default:
        break;
    }
    Math::Point3 from, to;
    // If either end has no position the result becomes 0.0, so the value of an earlier measurement
    // does not stay behind.
    if (!host::PointOf(data->firstObject, &from) || !host::PointOf(data->secondObject, &to)) {
        value = 0.0;
        return;
    }
    const Math::Vector3 between = to - from;
    // With ends (3,4,12) apart the plain distance is 13. Projected on (0,0,2), whose unit vector
    // is (0,0,1), it is 12, and fabs keeps it 12 when the vector points the other way. A projected
    // distance without a defined vector falls back to the plain distance.
    value = data->measureType == MeasureType::ProjectedDistance && data->projectionDefined
                ? std::fabs(Math::Dot(between, Math::Unit(data->projection)))
                : Math::Norm(between);
}

// The picks are mapped and computed first, because okay and the display both read the record and
// not the blocks. Returns 0 only when there is no record; an incomplete selection still returns 1.
OM::UpdateResult UICompMeasureDistance::update() {
    UICompMeasure::update();
    DLOG__measurement_data_t* data = OwnMapToMeasurementData(true);
    if (!data)
        return 0;
    if (okay()) {
        // The two arc length types are shown without a ruler.
        if (data->measureType != MeasureType::Length && data->measureType != MeasureType::PointsOnCurves)
            OwnDrawRuler();
        host::ShowMeasurement(data);
    } else if (data->dynamicDisplay) {
        // With picks missing, the display is not shown; the shared state only counts one more
        // hide.
        ++host::measurementDisplay().hides;
    }
    OwnDetermineSaveState();
    OwnCheckInfoDisplay();
    return 1;
}

// Judges the record as last mapped, so picks made since then do not count until the next mapping.
// A length needs at least one object and a radius just the first; the other types need both ends.
bool UICompMeasureDistance::okay() {
    const DLOG__measurement_data_t* data = m_data;
    if (!data)
        return false;
    switch (data->measureType) {
    case MeasureType::Length:
        return data->lengthCount > 0;
    case MeasureType::Radius:
        return data->firstObject != NULL_TAG;
    default:
        return data->firstObject != NULL_TAG && data->secondObject != NULL_TAG;
    }
}

int UICompMeasureDistance::on_cancel() { return UICompMeasure::on_cancel(); }

int UICompMeasureDistance::ask_num_types() { return static_cast<int>(std::size(host::kOwnTypes)); }

// The array must have room for ask_num_types entries; a null array is accepted and nothing is
// written. The owners are collected only because the other overload fills them, and are then
// dropped.
void UICompMeasureDistance::ask_types(UICOMP_type_s* types) {
    const int count = ask_num_types();
    std::vector<OM::Object*> owners(static_cast<std::size_t>(count));
    std::vector<const char*> names(static_cast<std::size_t>(count)), icons(static_cast<std::size_t>(count));
    ask_types(0, owners.data(), names.data(), icons.data());
    for (int i = 0; types && i < count; ++i)
        types[i] = UICOMP_type_s{names[static_cast<std::size_t>(i)], icons[static_cast<std::size_t>(i)]};
}

// Writes from index first onwards and returns the next free index, so several sources can fill the
// same arrays in turn. With the seven rows here and first 2, entries 2 to 8 are written and 9 is
// returned.
int UICompMeasureDistance::ask_types(int first, OM::Object** owners, const char** names, const char** icons) {
    const int count = static_cast<int>(std::size(host::kOwnTypes));
    for (int i = 0; i < count; ++i) {
        owners[first + i] = this;
        names[first + i] = host::kOwnTypes[i].name;
        icons[first + i] = host::kOwnTypes[i].icon;
    }
    return first + count;
}

// The argument is a row index into kOwnTypes, not a measure type number; the table turns one into
// the other. An index outside the table changes nothing.
void UICompMeasureDistance::type_changed(int type) {
    if (!m_data || type < 0 || type >= static_cast<int>(std::size(host::kOwnTypes)))
        return;
    m_data->measureType = host::kOwnTypes[type].type;
    // False keeps the picks and the objects in the record, so only the anchor is reset on a type
    // change.
    ResetSelectionsForType(false);
    UpdateTypeLayout();
    OwnDetermineSaveState();
}

void UICompMeasureDistance::SetMeasureSelectionFilter(UICOMP_selection* selection, int) {
    if (selection)
        SEL_enable_all_types(selection->ask_filter());
}

void UICompMeasureDistance::UpdateTypeLayout() {
    // Without a record the layout is that of a plain distance.
    const int type = m_data ? m_data->measureType : MeasureType::Distance;
    const bool twoObjects = type == MeasureType::Distance || type == MeasureType::ProjectedDistance ||
                            type == MeasureType::ScreenDistance;
    auto show = [](UICOMP* block, bool shown) {
        if (block)
            block->set_visibility(shown);
    };
    show(m_firstSelection, twoObjects);
    show(m_secondSelection, twoObjects);
    show(m_lengthSelection, type == MeasureType::Length);
    show(m_radialSelection, type == MeasureType::Radius);
    show(m_firstSetSelection, type == MeasureType::BetweenSets);
    show(m_secondSetSelection, type == MeasureType::BetweenSets);
    show(m_firstCurvePoint, type == MeasureType::PointsOnCurves);
    show(m_secondCurvePoint, type == MeasureType::PointsOnCurves);
    show(m_firstProjection, type == MeasureType::ProjectedDistance);
    show(m_secondProjection, type == MeasureType::ProjectedDistance);
    // This must come after the visibility changes, because the required blocks are chosen from
    // those visible now. For a radius, only m_radialSelection among the candidates is shown, so it
    // alone becomes required.
    OwnSetRequirementState(m_data);
}

void UICompMeasureDistance::ResetSelectionsForType(bool clear) {
    // The child blocks are emptied along with the record; if only the record were cleared, the
    // next mapping would read the old picks back in.
    if (clear) {
        for (UICOMP_selection* selection : Selections())
            if (selection)
                selection->remove_all();
        for (UICOMP_point* point : {m_firstCurvePoint, m_secondCurvePoint})
            if (point)
                point->set_point_tag(NULL_TAG);
    }
    OwnResetTransientData(m_data, clear);
}

// The hook comes first, so a scripted failure raises before anything in the record changes.
void UICompMeasureDistance::ResetTransientData(DLOG__measurement_data_t* data, bool clear) {
    host::ScriptedRaise("DlogUI::UICompMeasureDistance::ResetTransientData");
    OwnResetTransientData(data, clear);
}

// The anchor is reset in either case. The objects, counts and arrays go only when clear is set,
// and a null record is ignored.
void UICompMeasureDistance::OwnResetTransientData(DLOG__measurement_data_t* data, bool clear) {
    if (!data)
        return;
    data->anchor = {};
    data->anchored = 0;
    if (!clear)
        return;
    data->firstObject = data->secondObject = NULL_TAG;
    data->firstCount = data->secondCount = 0;
    // Each freed pointer is set to null at once, since the mapping step and the destructor free
    // the same fields again.
    SM_free(data->lengthObjects);
    data->lengthObjects = nullptr;
    data->lengthCount = 0;
    SM_free(data->measured);
    data->measured = nullptr;
    data->measuredCount = 0;
    // The value array stays allocated for the life of the record; just the result slot returns to
    // zero.
    if (data->values)
        data->values[DLOG__MEASUREMENT_VALUE_COUNT - 1] = 0.0;
}

void UICompMeasureDistance::SetRequirementState(DLOG__measurement_data_t* data) {
    host::ScriptedRaise("DlogUI::UICompMeasureDistance::SetRequirementState");
    OwnSetRequirementState(data);
}

void UICompMeasureDistance::OwnSetRequirementState(DLOG__measurement_data_t* data) {
    // The list is rebuilt from nothing on each call, so blocks hidden since the last call drop
    // out, and without a record it stays empty.
    m_required.clear();
    if (!data)
        return;
    for (UICOMP* block : std::vector<UICOMP*>{m_firstSelection, m_secondSelection, m_lengthSelection,
                                              m_radialSelection, m_firstSetSelection, m_secondSetSelection,
                                              m_firstCurvePoint, m_secondCurvePoint})
        if (block && block->ask_visibility())
            m_required.push_back(block);
}

void UICompMeasureDistance::SetAnnotationDisplay(DLOG__measurement_data_t* data) {
    host::ScriptedRaise("DlogUI::UICompMeasureDistance::SetAnnotationDisplay");
    OwnSetAnnotationDisplay(data);
}

void UICompMeasureDistance::OwnSetAnnotationDisplay(DLOG__measurement_data_t* data) {
    // Unlike update, this shows the record as it stands, without reading the picks again or
    // computing a new result.
    if (data && data->dynamicDisplay)
        host::ShowMeasurement(data);
}

void UICompMeasureDistance::FillInSelectionLists() {
    host::ScriptedRaise("DlogUI::UICompMeasureDistance::FillInSelectionLists");
    OwnFillInSelectionLists();
}

void UICompMeasureDistance::OwnFillInSelectionLists() {
    if (!m_data)
        return;
    const host::MeasurementDisplayState& state = host::measurementDisplay();
    // Without a stored value the flag turns false but the copy from an earlier call is left in the
    // record, so the flag has to be tested before storedValue is used.
    m_data->editingStoredValue = state.storedValue != nullptr;
    if (state.storedValue)
        m_data->storedValue = *state.storedValue;
}

void UICompMeasureDistance::CheckInfoDisplay() {
    host::ScriptedRaise("DlogUI::UICompMeasureDistance::CheckInfoDisplay");
    OwnCheckInfoDisplay();
}

void UICompMeasureDistance::OwnCheckInfoDisplay() { ++m_infoChecks; }

void UICompMeasureDistance::DrawRuler() {
    host::ScriptedRaise("DlogUI::UICompMeasureDistance::DrawRuler");
    OwnDrawRuler();
}

void UICompMeasureDistance::OwnDrawRuler() { ++m_rulers; }

void UICompMeasureDistance::DetermineSaveState() {
    host::ScriptedRaise("DlogUI::UICompMeasureDistance::DetermineSaveState");
    OwnDetermineSaveState();
}

// This can only switch the toggle off. When saving is allowed, whatever the user chose stays.
void UICompMeasureDistance::OwnDetermineSaveState() {
    if (m_saveToggle && !host::measurementDisplay().saveSensitivity)
        m_saveToggle->set_value(false);
}

void UICompMeasureDistance::CleanUpPointsOnCurvesData() {
    host::ScriptedRaise("DlogUI::UICompMeasureDistance::CleanUpPointsOnCurvesData");
    OwnCleanUpPointsOnCurvesData();
}

void UICompMeasureDistance::OwnCleanUpPointsOnCurvesData() {
    // The curve points are in use only while that type is active; for another type, or without a
    // record, both are emptied.
    if (m_data && m_data->measureType == MeasureType::PointsOnCurves)
        return;
    for (UICOMP_point* point : {m_firstCurvePoint, m_secondCurvePoint})
        if (point)
            point->set_point_tag(NULL_TAG);
}

} // namespace Velt::DlogUI
