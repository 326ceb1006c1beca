/*
 * Models variant conditions as a tree: a condition on a target owns one top group, and groups hold
 * option comparisons or further groups. The objects refer to one another by tag through the object
 * model, so each step of a walk is a lookup that may find nothing. Factories create and adopt the
 * objects, and AddConditional links them into the tree. Deleting a condition or a group deletes
 * what it holds.
 */
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "routing/VariantConditions.hpp"

namespace Velt::Routing::Electrical {

namespace {
const OM::HostClassRegistrar registrar{
    {VariantConditional::kFullName, "Velt::OM::TaggedObject", nullptr},
    {VariantOptionConditional::kFullName, VariantConditional::kFullName, nullptr},
    {VariantConditionalGroup::kFullName, VariantConditional::kFullName, nullptr},
    {VariantCondition::kFullName, "Velt::OM::TaggedObject", nullptr},
};

// Adopts the object and gives back its typed pointer, so that a factory can create and return in
// one step.
template <class T> T* Adopted(T* object) {
    OM::AdoptHostObject(object);
    return object;
}
} // namespace

VariantConditionalGroup* VariantConditional::GetGroup() const {
    return dynamic_cast<VariantConditionalGroup*>(OM::ObjectOfTag(m_group));
}

VariantOptionConditional::VariantOptionConditional(const UString& lhs, int comparison, const UString& rhs)
    : m_lhs(lhs), m_comparison(comparison), m_rhs(rhs) {}

VariantConditionalGroup::~VariantConditionalGroup() {
    // The list is moved out before the deletions, so the group no longer lists its members while
    // they are destroyed. A nested group repeats this for its own members.
    const std::deque<tag_t> held = std::move(m_conditionals);
    for (tag_t conditional : held)
        OM::DeleteObject(OM::ObjectOfTag(conditional));
}

std::vector<VariantConditional*> VariantConditionalGroup::GetConditionals() const {
    std::vector<VariantConditional*> conditionals;
    // A tag whose object is gone or is no conditional yields a null entry rather than being
    // skipped, so positions still line up with m_connectives. Callers must expect nulls.
    for (tag_t conditional : m_conditionals)
        conditionals.push_back(dynamic_cast<VariantConditional*>(OM::ObjectOfTag(conditional)));
    return conditionals;
}

void VariantConditionalGroup::RemoveAllConditionals() {
    host::ScriptedRaise("Routing::Electrical::VariantConditionalGroup::RemoveAllConditionals");
    const std::deque<tag_t> held = std::move(m_conditionals);
    // A moved-from deque has no guaranteed content, so it is cleared explicitly. The connectives
    // go too, since they pair with the conditionals by position.
    m_conditionals.clear();
    m_connectives.clear();
    for (tag_t conditional : held)
        OM::DeleteObject(OM::ObjectOfTag(conditional));
}

void VariantConditionalGroup::AddConditional(VariantConditional* conditional, int connective) {
    host::ScriptedRaise("Routing::Electrical::VariantConditionalGroup::AddConditional");
    // Climbs from this group through its enclosing groups and refuses the conditional if it is one
    // of them. If A holds B, adding A to B is refused, as the tree would become a loop and this
    // very climb would not end.
    for (const VariantConditional* holder = this; holder; holder = holder->GetGroup())
        if (holder == conditional)
            ERROR_raise("variant_conditions", __LINE__, ROUTE_ERR_GENERAL, "%s",
                        "A conditional group cannot hold itself");
    if (!conditional)
        ERROR_raise("variant_conditions", __LINE__, ROUTE_ERR_GENERAL, "%s", "No conditional to add");
    // The two lists must grow together, as entry n of one belongs to entry n of the other.
    m_conditionals.push_back(OM_ask_object_tag(conditional));
    m_connectives.push_back(connective);
    conditional->m_group = OM_ask_object_tag(this);
}

VariantCondition::VariantCondition(tag_t target)
    : Routing::ReferencingObject(ClassId(), {target}), m_target(target) {}

VariantCondition::~VariantCondition() { OM::DeleteObject(OM::ObjectOfTag(m_group)); }

int VariantCondition::ClassId() {
    // Looked up once and then kept. The class must be registered before the first call, as the
    // result of FindClass is dereferenced directly.
    static const int id = OM::FindClass(kFullName)->id;
    return id;
}

VariantConditionalGroup* VariantCondition::GetConditional() const {
    return dynamic_cast<VariantConditionalGroup*>(OM::ObjectOfTag(m_group));
}

VariantCondition* VariantConditionFactory::Create(tag_t target) {
    // A condition needs a target that is alive now, otherwise the caller gets null.
    if (host::ScriptedEmpty("Routing::Electrical::VariantConditionFactory::Create") ||
        !OM::ObjectOfTag(target))
        return nullptr;
    auto* condition = Adopted(new VariantCondition(target));
    // The top group exists from the start, so conditionals can be added without creating it
    // separately.
    condition->m_group = OM::AdoptHostObject(new VariantConditionalGroup);
    return condition;
}

VariantConditionalGroup* VariantConditionalGroupFactory::Create() {
    if (host::ScriptedEmpty("Routing::Electrical::VariantConditionalGroupFactory::Create"))
        return nullptr;
    return Adopted(new VariantConditionalGroup);
}

VariantOptionConditional* VariantOptionConditionalFactory::Create(const UString& optionName, int comparison,
                                                                  const UString& value) {
    if (host::ScriptedEmpty("Routing::Electrical::VariantOptionConditionalFactory::Create"))
        return nullptr;
    return Adopted(new VariantOptionConditional(optionName, comparison, value));
}

} // namespace Velt::Routing::Electrical
