// The model-terminals builder: models the terminals of a connector's multiport as terminal
// segments. Each terminal is a Routing::TerminalPortBuilder (TerminalPortBuilder.hpp), a row of
// the list block bound to the builder's list under "ModelTerminalsBuilder::list" (the list holds
// the rows' builders, in row order; its value is their number). The multiport comes through its
// journalled interface "Routing.ModelTerminalsBuilder" (SetPort), which also marks the listed
// terminals modeled or not: the selected rows' or all of them. The selection block
// "m_portSelection" binds to it (UI::FW::ISelectionBinding): its port selection is the object
// that block picked last. Made by the route manager (CreateModelTerminalsBuilder) for the work
// part, committed through "Builder".
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/OverstockBuilder.hpp"
#include "routing/TerminalPortBuilder.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt {
class UICOMP_list;
}

namespace Velt::Routing {

class ModelTerminalsBuilder;

// The terminals of a model-terminals builder.
class TerminalPortList : public UI::FW::IBoundValues {
public:
    // The builders of the bound list's rows, in row order (rows of another kind left out).
    std::vector<TerminalPortBuilder*> Items() const;
    // Those of the rows the list shows selected.
    std::vector<TerminalPortBuilder*> SelectedItems() const;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    // A row the bound list makes shows a new terminal-port builder of the part (made as the route
    // manager makes one, its row's to keep); one no row took is deleted.
    OM::Object* MakeListElement(const char* name) override;
    void ReleaseListElement(const char* name, OM::Object* element) override;

private:
    friend class ModelTerminalsBuilder;
    UICOMP_list* Block() const;
    tag_t m_part = NULL_TAG;
};

class ModelTerminalsBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding {
public:
    // The object the bound selection block picked last; null before any pick or once it is
    // emptied.
    class PortSelection {
    public:
        tag_t GetValue() const;

    private:
        friend class ModelTerminalsBuilder;
        explicit PortSelection(const ModelTerminalsBuilder& builder) : m_builder(&builder) {}
        const ModelTerminalsBuilder* m_builder;
    };

    explicit ModelTerminalsBuilder(tag_t part);
    const char* BuilderClassName() const override { return "ModelTerminalsBuilder"; }
    tag_t Part() const { return m_part; }

    // Each null only when scripted empty.
    PortSelection* GetPortSelection();
    TerminalPortList* GetList();
    tag_t GetPort() const { return m_port; }
    // The multiport's explicit path (ROUTE_find_explicit_path); empty without one.
    PathDef ExplicitPath() const;

    void BindSelection(UICOMP_selection* block) override;

    // --- Operations of "Routing.ModelTerminalsBuilder" -----------------------------------------
    void SetPort(tag_t multiport) { m_port = multiport; }
    // The selected rows' terminals, or all of them, marked modeled or not.
    void MarkModeled(bool all, bool modeled);

protected:
    // For every listed terminal marked modeled with a terminal port and no terminal segment on
    // the explicit path yet: a line segment from a new control point at the terminal port (which
    // it connects) to a new control point at the cut back along the explicit path (the cut back's
    // length, clamped to the path). Refused, changing nothing: no multiport or explicit path
    // (ROUTE_ERR_NO_EXPLICIT_PATH). Answers the last segment made (null when none was).
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    tag_t m_port = NULL_TAG;
    tag_t m_selectionBlock = NULL_TAG;
    PortSelection m_selection{*this};
    TerminalPortList m_list;
};

// "Routing.ModelTerminalsBuilder"; a null builder answers 1. The marking operations are given
// the builder's tag.
class ModelTerminalsBuilderInterface : public JAM::JournalledInterface {
public:
    ModelTerminalsBuilderInterface() : JAM::JournalledInterface("Routing.ModelTerminalsBuilder") {}
    int SetPort(ModelTerminalsBuilder* builder, tag_t multiport);
    int ModelSelected(tag_t builder);
    int UnmodelSelected(tag_t builder);
    int ModelAll(tag_t builder);
    int UnmodelAll(tag_t builder);

private:
    int Mark(const char* operation, tag_t builder, bool all, bool modeled);
};

} // namespace Velt::Routing
