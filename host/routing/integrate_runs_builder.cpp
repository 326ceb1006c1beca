/*
 * Merges two runs of a part into one. The two picks come from bound selection blocks, or from the
 * tags given at construction while no block is bound, and each pick is mapped to its run before
 * validation, the connectivity test and the commit use it. Run name and attribute choice arrive as
 * bound values, item lists through SetItems. DoCommit runs all its checks before the merge, so a
 * refused commit leaves the runs as they were.
 */
#include "routing/IntegrateRunsBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"
#include "om/OMState.hpp"
#include "routing/RoutingState.hpp"
#include "ui/UIState.hpp"

#include <cstring>

namespace Velt::Routing {

namespace {
constexpr const char* kRunNameValue = "runName";
constexpr const char* kRunAttributesValue = "runAttributes";
constexpr const char* kBlockNames[2] = {"m_firstRun", "m_secondRun"};

bool Named(const char* name, const char* value) { return name && std::strcmp(name, value) == 0; }
} // namespace

tag_t IntegrateRunsBuilder::RunSelection::GetValue() const {
    if (host::ScriptedEmpty("Routing::IntegrateRunsBuilder::RunSelection::GetValue"))
        return NULL_TAG;
    return m_builder->Pick(m_index);
}

IntegrateRunsBuilder::IntegrateRunsBuilder(tag_t part, tag_t firstPick, tag_t secondPick)
    : m_part(part), m_initial{firstPick, secondPick} {
    OM::AdoptHostObject(this);
}

IntegrateRunsBuilder::RunSelection* IntegrateRunsBuilder::GetFirstRun() {
    if (host::ScriptedEmpty("Routing::IntegrateRunsBuilder::GetFirstRun"))
        return nullptr;
    return &m_first;
}

IntegrateRunsBuilder::RunSelection* IntegrateRunsBuilder::GetSecondRun() {
    if (host::ScriptedEmpty("Routing::IntegrateRunsBuilder::GetSecondRun"))
        return nullptr;
    return &m_second;
}

UString IntegrateRunsBuilder::GetRunName() const {
    if (host::ScriptedEmpty("Routing::IntegrateRunsBuilder::GetRunName"))
        return UString();
    return m_runName;
}

tag_t IntegrateRunsBuilder::Pick(int index) const {
    // The index is used unchecked, so it must be 0 for the first pick or 1 for the second.
    const tag_t bound = m_bound[static_cast<std::size_t>(index)];
    // The construction pick counts only until a block is bound, and only while its object still
    // exists. After that the block alone decides: an emptied block answers null and does not fall
    // back to the initial pick.
    if (bound == NULL_TAG)
        return OM::ObjectOfTag(m_initial[static_cast<std::size_t>(index)])
                   ? m_initial[static_cast<std::size_t>(index)]
                   : NULL_TAG;
    const auto* block = dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(bound));
    if (!block || block->ask_selected().empty())
        return NULL_TAG;
    return block->ask_selected().front();
}

tag_t IntegrateRunsBuilder::FirstRunOf() const { return host::RunOfObject(Pick(0)); }
tag_t IntegrateRunsBuilder::SecondRunOf() const { return host::RunOfObject(Pick(1)); }

bool IntegrateRunsBuilder::CheckConnectivity(int) const {
    if (host::ScriptedEmpty("Routing::IntegrateRunsBuilder::CheckConnectivity"))
        return false;
    return host::RunsConnected(FirstRunOf(), SecondRunOf());
}

const std::vector<tag_t>& IntegrateRunsBuilder::GetItems(int kind) const {
    // Static, so that the reference answered for an unknown kind stays valid after the call.
    static const std::vector<tag_t> none;
    return kind >= FromItems && kind <= MemberItems ? m_items[static_cast<std::size_t>(kind)] : none;
}

int IntegrateRunsBuilder::SetItems(int kind, const std::vector<tag_t>& items) {
    if (kind < FromItems || kind > MemberItems)
        return 1;
    m_items[static_cast<std::size_t>(kind)] = items;
    return 0;
}

void IntegrateRunsBuilder::BindSelection(UICOMP_selection* block) {
    if (!block)
        return;
    // The path of the block decides the slot: m_firstRun binds slot 0, m_secondRun slot 1, and a
    // block with another path is left alone.
    const std::string path = host::BlockPath(*block, nullptr);
    for (std::size_t i = 0; i < 2; ++i) {
        if (path != kBlockNames[i])
            continue;
        m_bound[i] = block->Tag();
        // Each selection holds one object, starting with the pick the builder was made with.
        block->set_many(false);
        if (OM::ObjectOfTag(m_initial[i]))
            block->insert(m_initial[i]);
    }
}

bool IntegrateRunsBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (Named(name, kRunNameValue)) {
        if (value)
            *value = m_runName;
        return true;
    }
    if (Named(name, kRunAttributesValue)) {
        if (value)
            *value = m_runAttributes;
        return true;
    }
    return false;
}

bool IntegrateRunsBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    // Name and type must both match. An integer sent to runName falls through both tests, changes
    // nothing and answers false.
    if (const UString* text = std::get_if<UString>(&value); text && Named(name, kRunNameValue)) {
        m_runName = *text;
        return true;
    }
    if (const int* index = std::get_if<int>(&value); index && Named(name, kRunAttributesValue)) {
        m_runAttributes = *index;
        return true;
    }
    return false;
}

int IntegrateRunsBuilder::Validate() const {
    const tag_t first = FirstRunOf();
    const tag_t second = SecondRunOf();
    // Two picks that lead to the same run fail just like a missing pick or an empty name.
    if (first == NULL_TAG || second == NULL_TAG || first == second || m_runName.empty())
        return ROUTE_ERR_RUNS_NOT_DEFINED;
    return 0;
}

int IntegrateRunsBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (const int missing = Validate())
        return missing;
    const tag_t first = FirstRunOf();
    const tag_t second = SecondRunOf();
    if (!host::RunsConnected(first, second))
        return ROUTE_ERR_RUNS_DISJOINT;
    const auto* kept = Geom::Find<Run>(first);
    // The new name may equal the identifier of either run being merged, because those two are
    // skipped. It clashes only with a third run of the same part.
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* other = dynamic_cast<const Run*>(object);
        if (other && other->Tag() != first && other->Tag() != second && other->Part() == kept->Part() &&
            other->Identifier() == m_runName.str())
            return ROUTE_ERR_RUN_ID_NOT_UNIQUE;
    }
    // An attribute choice of 1 passes the second run here, and any other value passes the first.
    // Whatever the choice, the commit answers the first run.
    host::IntegrateRuns(first, second, m_runName.str(), m_runAttributes == 1 ? second : first,
                        m_items[FromItems], m_items[ToItems]);
    if (result)
        *result = first;
    return 0;
}

int IntegrateRunsBuilderInterface::SetItems(IntegrateRunsBuilder* builder, int count, const tag_t* items,
                                            int kind) {
    // Built ahead of the argument checks because Invoke takes the list as an argument. A null
    // pointer or a count of 0 or less gives an empty list, so items is not read in those cases.
    const std::vector<tag_t> list(items, items + (items && count > 0 ? count : 0));
    return Invoke("SetItems",
                  {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, static_cast<long long>(count), list,
                   static_cast<long long>(kind)},
                  [&] {
                      // A count of 0 is accepted even with null items and empties the list of a
                      // valid kind.
                      if (!builder || count < 0 || (count > 0 && !items))
                          return 1;
                      return builder->SetItems(kind, list);
                  });
}

namespace {
JAM::InterfaceRegistration integrateRunsBuilderInterface("Routing.IntegrateRunsBuilder",
                                                         [] { return new IntegrateRunsBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
