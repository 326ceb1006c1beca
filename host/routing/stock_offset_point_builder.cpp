/*
 * Works out how a point was made relative to a stock, and lets a builder record that method on the
 * point as a user attribute. ReadStockOffsetDefinition does the reading for both the commit and
 * the interface's ReadDefinition. The two start from different objects: the commit uses the point
 * given through SetPoint, while ReadDefinition uses the one selected object or, with no block
 * bound, the edited one.
 */
#include "routing/StockOffsetPointBuilder.hpp"

#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "routing/Route.hpp"

#include <optional>
#include <vector>

namespace Velt::Routing {

namespace {
constexpr const char* kMethodTitle = "STOCK_OFFSET_POINT_METHOD";

// An empty result means the object was never marked, which callers must be able to tell from a
// stored method of 0.
std::optional<int> markedMethod(tag_t object) {
    const auto& all = host::geom().userAttributes;
    auto on = all.find(object);
    if (on == all.end())
        return std::nullopt;
    auto found = on->second.find(kMethodTitle);
    if (found == on->second.end())
        return std::nullopt;
    return found->second;
}

JAM::Value BuilderValue(const StockOffsetPointBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}
} // namespace

StockOffsetDefinition ReadStockOffsetDefinition(tag_t object) {
    // A control point that was defined by a point is described by that point, so the reading
    // starts again there. Otherwise the control point itself goes through the cases below.
    if (const auto* rcp = Geom::Find<ROUTE_control_point>(object)) {
        if (rcp->GetDefiningObject() != NULL_TAG && Geom::Find<Geom::Point>(rcp->GetDefiningObject()))
            return ReadStockOffsetDefinition(rcp->GetDefiningObject());
    }
    StockOffsetDefinition definition;
    definition.point = object;
    const Geom::Point* point = Geom::Find<Geom::Point>(object);
    const std::optional<int> marked = markedMethod(object);
    if (point && point->GetKind() == Geom::Point::Kind::Offset) {
        // An offset point counts as method 1 unless a mark says otherwise. The geometry comes from
        // the point, not from the mark.
        definition.method = marked.value_or(1);
        definition.point = point->OffsetBase();
        definition.direction = point->OffsetDirection();
        definition.expression = point->OffsetExpression();
    } else if (const auto* kept =
                   dynamic_cast<const StockOffsetPoint*>(StockOffset::FindStockOffset(object))) {
        // A point of a stock offset that keeps how it was made, read as the component reads it.
        definition.method = marked.value_or(1);
        definition.point = kept->BasePoint();
        definition.direction = kept->Direction();
        definition.expression = kept->Expression();
    } else if (point && marked) {
        definition.method = *marked;
    }
    return definition;
}

StockOffsetPointBuilder::StockOffsetPointBuilder(tag_t part, tag_t edited) : m_part(part), m_edited(edited) {}

tag_t StockOffsetPointBuilder::GetPoint() const {
    return Geom::Find<Geom::Point>(m_point) || Geom::Find<ROUTE_control_point>(m_point) ? m_point : NULL_TAG;
}

tag_t StockOffsetPointBuilder::Subject() const {
    if (auto* block = dynamic_cast<UICOMP_selection*>(OM::ObjectOfTag(m_selection))) {
        tag_t* objects = nullptr;
        const int count = block->flatten(&objects);
        // Exactly one selected object counts; none or several give NULL_TAG, without falling back
        // to m_edited while a block is bound. The tag is copied out before the array is freed.
        const tag_t only = count == 1 ? objects[0] : NULL_TAG;
        SM_free(objects);
        return only;
    }
    return m_edited;
}

int StockOffsetPointBuilder::Validate() const { return GetPoint() == NULL_TAG ? 1 : 0; }

void StockOffsetPointBuilder::BindSelection(UICOMP_selection* block) {
    m_selection = block ? block->Tag() : NULL_TAG;
    // Once a block is bound, Subject reads the block alone, so the edited object is put into it
    // here; otherwise it would no longer be found.
    if (block && m_edited != NULL_TAG && OM::ObjectOfTag(m_edited))
        block->insert(m_edited);
}

JAX_BUILDER* StockOffsetPointBuilder::AskSubBuilder(const char* attribute) {
    const std::string name = attribute ? attribute : "";
    return name == "m_pointSelection" ? this : nullptr;
}

int StockOffsetPointBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const tag_t point = GetPoint();
    if (point == NULL_TAG)
        return 1;
    host::geom().condemned.erase(point);
    // Since C++17 the right side of an assignment is evaluated first, so the definition is read
    // before operator[] creates the attribute. Split or reordered so that the entry comes first,
    // the reading would find a fresh 0 as the mark. An unmarked offset point is thus stored with
    // method 1.
    host::geom().userAttributes[point][kMethodTitle] = ReadStockOffsetDefinition(point).method;
    if (result)
        *result = point;
    return 0;
}

int StockOffsetPointBuilderInterface::SetPoint(StockOffsetPointBuilder* builder, tag_t point) {
    return Invoke("SetPoint", {BuilderValue(builder), JAM::TagValue{point}}, [&] {
        if (!builder)
            return 1;
        // The tag is stored unchecked; GetPoint tests it on each use, so a tag that is neither
        // point nor control point makes Validate and the commit return 1.
        builder->m_point = point;
        return 0;
    });
}

int StockOffsetPointBuilderInterface::ReadDefinition(StockOffsetPointBuilder* builder, int* method,
                                                     tag_t* point, tag_t* direction, char** expression) {
    return Invoke("ReadDefinition", {BuilderValue(builder)}, [&] {
        if (!builder || !method || !point || !direction || !expression)
            return 1;
        // The definition is local to this call, so the expression is handed out as a copy rather
        // than as a pointer into it.
        const StockOffsetDefinition definition = ReadStockOffsetDefinition(builder->Subject());
        *method = definition.method;
        *point = definition.point;
        *direction = definition.direction;
        *expression = SM_string_copy(definition.expression.c_str());
        Result(static_cast<long long>(definition.method));
        Result(JAM::TagValue{definition.point});
        Result(JAM::TagValue{definition.direction});
        Result(definition.expression);
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration stockOffsetPointBuilderInterface("Routing.StockOffsetPointBuilder", [] {
    return new StockOffsetPointBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
