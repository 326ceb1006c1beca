// The routing-object collector builder: the list of routing objects a command works on, bound by
// the framework to the selection block built from it, and the select-objects builders (delete,
// info) that own one. Created through "Routing.RouteManager".
#pragma once

#include "journal/Builder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <vector>

namespace Velt::Routing {

class RouteObjectCollectorBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding {
public:
    explicit RouteObjectCollectorBuilder(std::vector<tag_t> initial = {});
    const char* BuilderClassName() const override { return "RouteObjectCollectorBuilder"; }

    // Whether the object may be collected: a live object the scripted refusal rule lets pass.
    virtual bool IsObjectValid(tag_t object) const;
    // The collected objects: those the bound selection block lists (before any block is bound,
    // the objects the builder was made with).
    std::vector<tag_t> GetObjects() const;
    // Replaces the objects the builder holds until a block is bound (a host builder's start).
    void SetInitialObjects(std::vector<tag_t> objects) { m_initial = std::move(objects); }
    int GetObjectCount() const { return static_cast<int>(GetObjects().size()); }
    // 0 when there is at least one object and every one is valid, else 1.
    int Validate() const override;
    void SetScope(int scope) { m_scope = scope; }
    int GetScope() const { return m_scope; }

    // The framework binds the selection block built from this builder; the block then shows the
    // builder's valid initial objects.
    void BindSelection(UICOMP_selection* block) override;

private:
    std::vector<tag_t> m_initial;
    tag_t m_bound = NULL_TAG;
    int m_scope = 0;
};

class RouteObjectCollectorBuilderFactory {
public:
    // A collector builder of its own for the part (the work part), with no objects.
    static RouteObjectCollectorBuilder* Create(tag_t part);
};

// A builder of a command that works on collected objects.
class SelectObjectsBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders {
public:
    explicit SelectObjectsBuilder(const std::vector<tag_t>& preselected);
    ~SelectObjectsBuilder() override;
    RouteObjectCollectorBuilder* GetObjectCollector() const;
    // The collector builder is what the dialog's collector block is built from.
    JAX_BUILDER* AskSubBuilder(const char*) override;

private:
    tag_t m_collector;
};

// Deletes the collected objects when committed.
class DeleteObjectsBuilder : public SelectObjectsBuilder {
public:
    using SelectObjectsBuilder::SelectObjectsBuilder;
    const char* BuilderClassName() const override { return "DeleteObjectsBuilder"; }

protected:
    int DoCommit(tag_t* result) override;
};

// Reports on the collected objects; committing it changes nothing.
class InfoObjectsBuilder : public SelectObjectsBuilder {
public:
    using SelectObjectsBuilder::SelectObjectsBuilder;
    const char* BuilderClassName() const override { return "InfoObjectsBuilder"; }
};

} // namespace Velt::Routing
