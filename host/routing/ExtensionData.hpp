// The extension data of a port: how far a path leaving the port runs straight out of it before
// it turns, as the text of the length (ROUTE_create_extension_data). A model object of the
// port's part, undone with the edit that made it.
#pragma once

#include "geom/Geometry.hpp"

#include <string>

namespace Velt::Routing {

class ExtensionData : public Geom::Entity {
public:
    ExtensionData(tag_t part, tag_t port, std::string value)
        : Geom::Entity(part), m_port(port), m_value(std::move(value)) {}
    int EntityType() const override { return 0; }
    tag_t Port() const { return m_port; }
    const std::string& Value() const { return m_value; }

private:
    tag_t m_port;
    std::string m_value;
};

} // namespace Velt::Routing
