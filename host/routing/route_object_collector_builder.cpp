/*
 * Runs the builders that work on a picked set of objects. A SelectObjectsBuilder holds its
 * collector by tag; the collector answers the objects it was given until a selection block is
 * bound, and the block's selection after that. DeleteObjectsBuilder validates the collector, logs
 * its objects for deletion and runs one update. Refusals come from one process-wide state, which
 * also notes those that took effect.
 */
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/CollectorBuildersState.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <algorithm>

namespace Velt::host {
CollectorBuildersState& collectorBuilders() {
    static CollectorBuildersState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing {

using host::collectorBuilders;

RouteObjectCollectorBuilder::RouteObjectCollectorBuilder(std::vector<tag_t> initial)
    : m_initial(std::move(initial)) {}

// Although const, this writes to the shared state: a refusal is noted when it takes effect. The
// object's own refusal is tested first, and its type is then not noted.
bool RouteObjectCollectorBuilder::IsObjectValid(tag_t object) const {
    if (object == NULL_TAG || !Velt::OM::ObjectOfTag(object))
        return false;
    auto& state = collectorBuilders();
    if (state.refused.count(object)) {
        state.refusedApplied.insert(object);
        return false;
    }
    int type = 0;
    RM_ask_entity_type(object, &type);
    if (!state.refusedTypes.count(type))
        return true;
    state.refusedTypesApplied.insert(type);
    return false;
}

std::vector<tag_t> RouteObjectCollectorBuilder::GetObjects() const {
    if (m_bound == NULL_TAG)
        return m_initial;
    // The block is kept as a tag and looked up anew; if it no longer leads to a selection block
    // the answer is empty, not the initial list.
    auto* block = dynamic_cast<UICOMP_selection*>(Velt::OM::ObjectOfTag(m_bound));
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

int RouteObjectCollectorBuilder::Validate() const {
    const std::vector<tag_t> objects = GetObjects();
    // all_of is true for an empty list, so emptiness has to be refused separately.
    if (objects.empty())
        return 1;
    // Stops at the first refused object: with A, B, C and B refused, C is not looked at.
    return std::all_of(objects.begin(), objects.end(), [this](tag_t o) { return IsObjectValid(o); }) ? 0 : 1;
}

void RouteObjectCollectorBuilder::BindSelection(UICOMP_selection* block) {
    // Binding null brings GetObjects back to the initial list.
    m_bound = block ? block->Tag() : NULL_TAG;
    if (!block)
        return;
    for (tag_t object : m_initial) {
        // Initial objects that are refused do not reach the block, so they drop out of the
        // collection once it is bound.
        if (IsObjectValid(object))
            block->insert(object);
    }
}

RouteObjectCollectorBuilder* RouteObjectCollectorBuilderFactory::Create(tag_t) {
    auto* builder = new RouteObjectCollectorBuilder();
    OM::AdoptHostObject(builder);
    return builder;
}

SelectObjectsBuilder::SelectObjectsBuilder(const std::vector<tag_t>& preselected) {
    auto* collector = new RouteObjectCollectorBuilder(preselected);
    m_collector = OM::AdoptHostObject(collector);
}

SelectObjectsBuilder::~SelectObjectsBuilder() {
    if (OM::Object* collector = Velt::OM::ObjectOfTag(m_collector))
        OM::DeleteObject(collector);
}

RouteObjectCollectorBuilder* SelectObjectsBuilder::GetObjectCollector() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(Velt::OM::ObjectOfTag(m_collector));
}

JAX_BUILDER* SelectObjectsBuilder::AskSubBuilder(const char*) { return GetObjectCollector(); }

int DeleteObjectsBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    RouteObjectCollectorBuilder* collector = GetObjectCollector();
    if (!collector || collector->Validate() != 0)
        return 1;
    // The whole list is logged before the single update below.
    for (tag_t object : collector->GetObjects())
        UPDATE_log_entity_to_delete(object);
    UPDATE_do_update();
    return 0;
}

namespace {

template <class B> tag_t Create(int count, const tag_t* objects, tag_t* builder) {
    // A null array or a count of zero or less gives an empty range, so neither is read from.
    std::vector<tag_t> preselected(objects, objects + (objects && count > 0 ? count : 0));
    const tag_t made = OM::AdoptHostObject(new B(preselected));
    if (builder)
        *builder = made;
    return made;
}

JAM::Value TagList(int count, const tag_t* objects) {
    return std::vector<tag_t>(objects, objects + (objects && count > 0 ? count : 0));
}

} // namespace

int RouteManager::CreateDeleteObjectsBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return Invoke("CreateDeleteObjectsBuilder",
                  {JAM::TagValue{part}, static_cast<long long>(count), TagList(count, objects)}, [&] {
                      Result(JAM::TagValue{Create<DeleteObjectsBuilder>(count, objects, builder)});
                      return 0;
                  });
}

int RouteManager::CreateInfoObjectsBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return Invoke("CreateInfoObjectsBuilder",
                  {JAM::TagValue{part}, static_cast<long long>(count), TagList(count, objects)}, [&] {
                      Result(JAM::TagValue{Create<InfoObjectsBuilder>(count, objects, builder)});
                      return 0;
                  });
}

} // namespace Velt::Routing
