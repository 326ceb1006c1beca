#include "RoutingUI_OwnedBuilder.hpp"

#include "journal/Builder.hpp"
#include "om/OM.hpp"

namespace Velt::RoutingUI {

OwnedBuilder::~OwnedBuilder() { Destroy(); }

void OwnedBuilder::Hold(JAX_BUILDER* builder) {
    Destroy();
    m_builder = builder ? builder->Tag() : NULL_TAG;
}

void OwnedBuilder::Destroy() noexcept {
    const tag_t held = m_builder;
    m_builder = NULL_TAG;
    auto* builder = dynamic_cast<JAX_BUILDER*>(TAG_ask_pointer_of_tag(held));
    if (!builder)
        return;
    try {
        JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder);
    } catch (const Error::Exception& failure) {
        // The holder is going away and nobody is left to tell; the host's log keeps it.
        ERROR_lprintf("Destroy %s failed: %s", builder->BuilderClassName(), failure.what());
    }
}

} // namespace Velt::RoutingUI
