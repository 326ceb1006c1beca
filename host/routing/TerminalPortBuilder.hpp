// The terminal-port builder: one terminal of a connector's multiport that Create Terminals is to
// model or leave. It holds the terminal port, whether it is to be modeled, the cut back (its
// on-path dimension builder "m_individualCutBack", a length along the multiport's explicit path)
// and the extension at the port (the bound value "individualExtenstion", a length). Made by the
// route manager (CreateTerminalPortBuilder) for the work part; the port and the modeled flag come
// through its journalled interface "Routing.TerminalPortBuilder". Committing it alone changes
// nothing: the model-terminals builder that lists it models it.
#pragma once

#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "routing/OverstockBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt::Routing {

class TerminalPortBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders, public UI::FW::IBoundValues {
public:
    explicit TerminalPortBuilder(tag_t part);
    ~TerminalPortBuilder() override;
    const char* BuilderClassName() const override { return "TerminalPortBuilder"; }
    tag_t Part() const { return m_part; }

    tag_t GetPort() const { return m_port; }
    bool GetModeled() const { return m_modeled; }
    // The cut back along the explicit path; null when scripted empty.
    OnPathDimBuilder* GetCutBack() const;
    double GetExtension() const { return m_extension; }

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

    // --- Operations of "Routing.TerminalPortBuilder" -------------------------------------------
    void SetPort(tag_t port) { m_port = port; }
    void SetModeled(bool modeled) { m_modeled = modeled; }

private:
    tag_t m_part;
    tag_t m_port = NULL_TAG;
    bool m_modeled = false;
    double m_extension = 0.0;
    tag_t m_cutBack = NULL_TAG;
};

// "Routing.TerminalPortBuilder"; a null builder answers 1.
class TerminalPortBuilderInterface : public JAM::JournalledInterface {
public:
    TerminalPortBuilderInterface() : JAM::JournalledInterface("Routing.TerminalPortBuilder") {}
    int SetPort(TerminalPortBuilder* builder, tag_t port);
    int SetModeled(TerminalPortBuilder* builder, bool modeled);
};

} // namespace Velt::Routing
