/*
 * Models terminals by joining ports to the explicit path found for the builder's port. The rows of
 * a UI list carry one port builder each, and the mark operations set the modeled flag on them.
 * Commit reads the rows again, picks the modeled ports that have no terminal path yet, and creates
 * a line segment from each port to a point on the path. The list keeps no rows of its own, so what
 * gets committed depends on the list block bound at that moment.
 */
#include "routing/ModelTerminalsBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "routing/Terminals.hpp"
#include "routing/TerminalsState.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/ListBlock.hpp"

#include <algorithm>
#include <cstring>

namespace Velt::Routing {

namespace {

// This name finds the bound list block and also guards the creation and release of its elements,
// so all of these uses must agree.
constexpr const char* kListValue = "ModelTerminalsBuilder::list";
constexpr const char* kSelectionBlock = "m_portSelection";

// Null when the tag resolves to nothing or to an object of another type.
template <class T> T* Live(tag_t tag) { return dynamic_cast<T*>(OM::ObjectOfTag(tag)); }

// Keeps row order but skips null rows and rows with another kind of builder, so an index in the
// result need not be the row index.
std::vector<TerminalPortBuilder*> BuildersOf(const std::vector<UICOMP*>& rows) {
    std::vector<TerminalPortBuilder*> builders;
    for (UICOMP* row : rows)
        if (auto* builder = row ? dynamic_cast<TerminalPortBuilder*>(row->GetBuilder()) : nullptr)
            builders.push_back(builder);
    return builders;
}

} // namespace

// --- The list ------------------------------------------------------------------------------------

UICOMP_list* TerminalPortList::Block() const {
    for (UICOMP_widget* widget : BoundBlocks(kListValue))
        if (auto* list = dynamic_cast<UICOMP_list*>(widget))
            return list;
    return nullptr;
}

// Read from the block on every call; with no block bound the result is empty.
std::vector<TerminalPortBuilder*> TerminalPortList::Items() const {
    std::vector<UICOMP*> rows;
    if (const UICOMP_list* list = Block())
        for (int row = 0; row < list->GetSize(); ++row)
            rows.push_back(list->GetItem(row));
    return BuildersOf(rows);
}

std::vector<TerminalPortBuilder*> TerminalPortList::SelectedItems() const {
    const UICOMP_list* list = Block();
    return list ? BuildersOf(list->GetSelectedItems()) : std::vector<TerminalPortBuilder*>{};
}

bool TerminalPortList::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!name || std::strcmp(name, kListValue) != 0)
        return false;
    // The number of port builders, which is smaller than the row count if some rows carry none.
    if (value)
        *value = static_cast<int>(Items().size());
    return true;
}

bool TerminalPortList::SetBoundValue(const char*, const UI::FW::PropertyValue&) { return false; }

OM::Object* TerminalPortList::MakeListElement(const char* name) {
    if (!name || std::strcmp(name, kListValue) != 0)
        return nullptr;
    return new TerminalPortBuilder(m_part);
}

// Deletes only port builders without an owner; an owned element is left to its owner.
void TerminalPortList::ReleaseListElement(const char* name, OM::Object* element) {
    if (name && std::strcmp(name, kListValue) == 0 && dynamic_cast<TerminalPortBuilder*>(element) &&
        !element->Owner())
        OM::DeleteObject(element);
}

// --- The builder ---------------------------------------------------------------------------------

ModelTerminalsBuilder::ModelTerminalsBuilder(tag_t part) : m_part(part) {
    // The list creates its port builders in this part, so it is set before an element can be
    // requested.
    m_list.m_part = part;
    OM::AdoptHostObject(this);
}

ModelTerminalsBuilder::PortSelection* ModelTerminalsBuilder::GetPortSelection() {
    // Callers must be ready for null, which is returned when ScriptedEmpty answers true for this
    // name. Otherwise the pointer is to a member and lives as long as the builder.
    if (host::ScriptedEmpty("Routing::ModelTerminalsBuilder::GetPortSelection"))
        return nullptr;
    return &m_selection;
}

TerminalPortList* ModelTerminalsBuilder::GetList() {
    if (host::ScriptedEmpty("Routing::ModelTerminalsBuilder::GetList"))
        return nullptr;
    return &m_list;
}

tag_t ModelTerminalsBuilder::PortSelection::GetValue() const {
    if (host::ScriptedEmpty("Routing::ModelTerminalsBuilder::PortSelection::GetValue"))
        return NULL_TAG;
    // Looked up by tag on each call, so a block that no longer resolves gives NULL_TAG. Of several
    // selected objects the last counts: {A, B} gives B.
    const auto* block = Live<UICOMP_selection>(m_builder->m_selectionBlock);
    return block && !block->ask_selected().empty() ? block->ask_selected().back() : NULL_TAG;
}

// Other blocks are ignored and leave an earlier binding in place.
void ModelTerminalsBuilder::BindSelection(UICOMP_selection* block) {
    if (block && host::BlockPath(*block, nullptr) == kSelectionBlock)
        m_selectionBlock = block->Tag();
}

PathDef ModelTerminalsBuilder::ExplicitPath() const {
    PathDef path;
    // On failure a fresh PathDef is returned, so nothing the search may have written to path gets
    // out; callers test for Size() of 0.
    if (m_port == NULL_TAG || ROUTE_find_explicit_path(m_port, &path) != 0)
        return PathDef();
    return path;
}

void ModelTerminalsBuilder::MarkModeled(bool all, bool modeled) {
    for (TerminalPortBuilder* item : all ? m_list.Items() : m_list.SelectedItems())
        item->SetModeled(modeled);
}

// Works in two passes: the terminals are all worked out first and only then is geometry created,
// so the search for existing terminal paths never sees segments made by this same commit.
int ModelTerminalsBuilder::DoCommit(tag_t* result) {
    const PathDef path = ExplicitPath();
    if (path.Size() == 0)
        return ROUTE_ERR_NO_EXPLICIT_PATH;
    const double length = path.Length();
    struct Terminal {
        tag_t port;
        Math::Point3 from, to;
    };
    std::vector<Terminal> terminals;
    for (TerminalPortBuilder* item : m_list.Items()) {
        const auto* port = Live<ROUTE_port>(item->GetPort());
        if (!item->GetModeled() || !port)
            continue;
        int count = 0;
        tag_t* found = nullptr;
        ROUTE_find_terminal_paths(port->Tag(), &path, &count, &found);
        // Only the count matters, so the array is freed before the branch that may skip the port.
        SM_free(found);
        if (count > 0)
            continue;
        const OnPathDimBuilder* cutBack = item->GetCutBack();
        Terminal terminal{port->Tag(), port->GetPosition(), {}};
        // The cut back is held within the path: for a length of 100, 130 becomes 100 and -5
        // becomes 0. Without a cut back the segment ends at the start of the path.
        path.PointAt(std::clamp(cutBack ? cutBack->GetValue() : 0.0, 0.0, length), &terminal.to);
        terminals.push_back(terminal);
    }
    // Stays NULL_TAG if no port qualifies; the commit still returns 0.
    tag_t last = NULL_TAG;
    auto& made = host::terminals().terminalSegments;
    for (const Terminal& terminal : terminals) {
        const tag_t from = host::CreateControlPoint(m_part, terminal.from)->Tag();
        const tag_t to = host::CreateControlPoint(m_part, terminal.to)->Tag();
        host::ConnectPort(terminal.port, from);
        last = host::CreateLineSegment(m_part, from, to)->Tag();
        // Must come before the next line, which changes the port's entry or creates it.
        host::RememberEntry(made, terminal.port);
        made[terminal.port].push_back(last);
    }
    host::Touch();
    if (result)
        *result = last;
    return 0;
}

// --- "Routing.ModelTerminalsBuilder" -------------------------------------------------------------

int ModelTerminalsBuilderInterface::SetPort(ModelTerminalsBuilder* builder, tag_t multiport) {
    return Invoke("SetPort", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, JAM::TagValue{multiport}},
                  [&] {
                      if (!builder)
                          return 1;
                      builder->SetPort(multiport);
                      return 0;
                  });
}

// Shared by the four mark operations. The builder comes as a tag and is resolved inside Invoke, so
// a tag that is not a live ModelTerminalsBuilder returns 1.
int ModelTerminalsBuilderInterface::Mark(const char* operation, tag_t builder, bool all, bool modeled) {
    return Invoke(operation, {JAM::TagValue{builder}}, [&] {
        auto* live = Live<ModelTerminalsBuilder>(builder);
        if (!live)
            return 1;
        live->MarkModeled(all, modeled);
        return 0;
    });
}

int ModelTerminalsBuilderInterface::ModelSelected(tag_t builder) {
    return Mark("ModelSelected", builder, false, true);
}
int ModelTerminalsBuilderInterface::UnmodelSelected(tag_t builder) {
    return Mark("UnmodelSelected", builder, false, false);
}
int ModelTerminalsBuilderInterface::ModelAll(tag_t builder) { return Mark("ModelAll", builder, true, true); }
int ModelTerminalsBuilderInterface::UnmodelAll(tag_t builder) {
    return Mark("UnmodelAll", builder, true, false);
}

// The lambda captures part by reference, so it may run only while this call is active.
int RouteManager::CreateModelTerminalsBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateModelTerminalsBuilder", part, builder,
                     [&] { return new ModelTerminalsBuilder(part); });
}

namespace {
JAM::InterfaceRegistration modelTerminalsBuilderInterface("Routing.ModelTerminalsBuilder", [] {
    return new ModelTerminalsBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
