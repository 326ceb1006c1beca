// The builder a dialog or block made for itself, as opposed to one it was given: it is the
// holder's to destroy, and goes through the host's "Builder" interface when the holder goes.
#pragma once

#include "base/Types.hpp"

namespace Velt {
class JAX_BUILDER;
} // namespace Velt

namespace Velt::RoutingUI {

class OwnedBuilder {
public:
    OwnedBuilder() = default;
    OwnedBuilder(const OwnedBuilder&) = delete;
    OwnedBuilder& operator=(const OwnedBuilder&) = delete;
    // Destroys the builder held, unless the host has deleted it already (held by tag, so a
    // builder gone before its holder is never touched).
    ~OwnedBuilder();

    // Takes the builder made for the holder; null holds nothing. A builder held before is
    // destroyed first.
    void Hold(JAX_BUILDER* builder);

private:
    void Destroy() noexcept;
    tag_t m_builder = NULL_TAG;
};

} // namespace Velt::RoutingUI
