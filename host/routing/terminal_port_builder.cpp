/*
 * Holds the settings of one terminal port: the port, a modeled flag, an extension length and a
 * cut-back dimension. The cut back is a separate builder object, reached by block name through
 * AskSubBuilder, while the extension is read and written by value name. The interface methods and
 * the creation function expose the builder to callers.
 */
#include "routing/TerminalPortBuilder.hpp"

#include "om/OM.hpp"
#include "routing/RouteManager.hpp"

#include <cstring>

namespace Velt::Routing {

namespace {

constexpr const char* kCutBackBlock = "m_individualCutBack";
// Compared character by character with incoming names, so a different spelling here would stop the
// match.
constexpr const char* kExtensionValue = "individualExtenstion";

bool Named(const char* name, const char* value) { return name && std::strcmp(name, value) == 0; }

} // namespace

// The cut back is created along with the builder and adopted before its tag is read, as that tag
// is the only link kept to it.
TerminalPortBuilder::TerminalPortBuilder(tag_t part) : m_part(part) {
    OM::AdoptHostObject(this);
    auto* cutBack = new OnPathDimBuilder();
    OM::AdoptHostObject(cutBack);
    m_cutBack = cutBack->Tag();
}

TerminalPortBuilder::~TerminalPortBuilder() {
    // The tag no longer resolves if the cut back has already been deleted, and then there is
    // nothing to do.
    if (OM::Object* cutBack = OM::ObjectOfTag(m_cutBack))
        OM::DeleteObject(cutBack);
}

OnPathDimBuilder* TerminalPortBuilder::GetCutBack() const {
    return dynamic_cast<OnPathDimBuilder*>(OM::ObjectOfTag(m_cutBack));
}

// A name other than the cut-back block resolves to this builder.
JAX_BUILDER* TerminalPortBuilder::AskSubBuilder(const char* attribute) {
    if (Named(attribute, kCutBackBlock))
        return GetCutBack();
    return this;
}

bool TerminalPortBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!Named(name, kExtensionValue))
        return false;
    // A null value pointer is allowed; the call then only tells whether the name is known.
    if (value)
        *value = m_extension;
    return true;
}

bool TerminalPortBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    // Only a double is accepted. An int under the right name is refused and the old extension
    // stays.
    const double* length = std::get_if<double>(&value);
    if (!Named(name, kExtensionValue) || !length)
        return false;
    m_extension = *length;
    return true;
}

int TerminalPortBuilderInterface::SetPort(TerminalPortBuilder* builder, tag_t port) {
    // A null builder is passed on as NULL_TAG and then rejected inside the lambda with status 1.
    return Invoke("SetPort", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, JAM::TagValue{port}}, [&] {
        if (!builder)
            return 1;
        builder->SetPort(port);
        return 0;
    });
}

int TerminalPortBuilderInterface::SetModeled(TerminalPortBuilder* builder, bool modeled) {
    return Invoke("SetModeled", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, modeled}, [&] {
        if (!builder)
            return 1;
        builder->SetModeled(modeled);
        return 0;
    });
}

int RouteManager::CreateTerminalPortBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateTerminalPortBuilder", part, builder,
                     [&] { return new TerminalPortBuilder(part); });
}

namespace {
JAM::InterfaceRegistration terminalPortBuilderInterface("Routing.TerminalPortBuilder",
                                                        [] { return new TerminalPortBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
