// The variant conditions of the electrical application: the condition of a target object is a
// group of conditionals, each an option compared with a value or a nested group, joined by
// connectives (0 and, 1 or). Each is a host object with a tag, made by the host's factories.
#pragma once

#include "base/UString.hpp"
#include "om/OM.hpp"
#include "routing/Route.hpp"

#include <deque>
#include <vector>

namespace Velt::Routing::Electrical {

class VariantConditionalGroup;

// What a group holds.
class VariantConditional : public OM::TaggedObject {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::VariantConditional";
    // The group that took the conditional last, null while none did.
    VariantConditionalGroup* GetGroup() const;

private:
    friend class VariantConditionalGroup;
    tag_t m_group = NULL_TAG;
};

// An option (left-hand side) compared with a value (right-hand side).
class VariantOptionConditional : public VariantConditional {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::VariantOptionConditional";
    enum LogicalComparison {
        Equal = 0,
        NotEqual = 1,
        Less = 2,
        Greater = 3,
        LessOrEqual = 4,
        GreaterOrEqual = 5
    };
    // The comparison is kept as given, a code outside the table included.
    VariantOptionConditional(const UString& lhs, int comparison, const UString& rhs);
    UString GetLhs() const { return m_lhs; }
    UString GetRhs() const { return m_rhs; }
    int GetLogicalComparison() const { return m_comparison; }

private:
    UString m_lhs;
    int m_comparison;
    UString m_rhs;
};

// An ordered list of conditionals with a parallel list of connectives. The group owns what it
// holds: deleting the group, or removing its conditionals, deletes them.
class VariantConditionalGroup : public VariantConditional {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::VariantConditionalGroup";
    VariantConditionalGroup() = default;
    ~VariantConditionalGroup() override;
    // The conditionals in order and their connectives (0 and, 1 or), one each.
    std::vector<VariantConditional*> GetConditionals() const;
    std::vector<int> GetConnectives() const { return {m_connectives.begin(), m_connectives.end()}; }
    // Deletes every conditional of the group.
    virtual void RemoveAllConditionals();
    // Appends the conditional with its connective. A group that holds it already keeps it, and
    // deletes it with itself. Raises for a null conditional or one that would hold this group.
    virtual void AddConditional(VariantConditional* conditional, int connective);

private:
    std::deque<tag_t> m_conditionals;
    std::deque<int> m_connectives;
};

// The condition of a target: refers to the target, and OM_ask_referencing_top_objects(target,
// VariantCondition::ClassId()) answers it. It owns its group.
class VariantCondition : public Routing::ReferencingObject {
public:
    static constexpr const char* kFullName = "Velt::Routing::Electrical::VariantCondition";
    explicit VariantCondition(tag_t target);
    ~VariantCondition() override;
    static int ClassId();
    VariantConditionalGroup* GetConditional() const;
    tag_t GetTarget() const { return m_target; }

private:
    friend struct VariantConditionFactory;
    tag_t m_target;
    tag_t m_group = NULL_TAG;
};

struct VariantConditionFactory {
    // A new condition of the target with an empty group, in the model; null for a target that
    // is no live object.
    static VariantCondition* Create(tag_t target);
};

struct VariantConditionalGroupFactory {
    // A new empty group held by no group.
    static VariantConditionalGroup* Create();
};

struct VariantOptionConditionalFactory {
    // A new comparison of the option with the value, held by no group.
    static VariantOptionConditional* Create(const UString& optionName, int comparison, const UString& value);
};

} // namespace Velt::Routing::Electrical
