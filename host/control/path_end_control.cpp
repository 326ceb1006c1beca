// Test control of what a path end picked on a port or a curve finds in the model.
#include "control/hostsim.hpp"
#include "routing/RoutingState.hpp"

namespace hostsim {

using namespace Velt;

namespace {
ROUTE_port& portOf(tag_t port) {
    auto* found = Geom::Find<ROUTE_port>(port);
    if (!found)
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Tag %u is not a port", port);
    return *found;
}

// The details of the port, recorded for undo before the caller writes them.
host::PortDetails& detailsOf(tag_t port) {
    portOf(port);
    auto& details = host::routing().portDetails;
    host::RememberEntry(details, port);
    return details[port];
}
} // namespace

void Model::setPortExtensions(tag_t port, double extension, double backExtension) {
    host::RoutingAccess::SetExtension(portOf(port), extension);
    detailsOf(port).backExtension = backExtension;
}

void Model::setPortEngagement(tag_t port, double depth) { detailsOf(port).engagement = depth; }
void Model::setPortTerminal(tag_t port, bool terminal) { detailsOf(port).terminal = terminal; }
void Model::setPortDisplayable(tag_t port, bool displayable) { detailsOf(port).displayable = displayable; }
void Model::setPortAttribute(tag_t port, const std::string& title, const std::string& value) {
    detailsOf(port).attributes[title] = value;
}

tag_t Model::segmentOnCurve(tag_t line) {
    auto* curve = Geom::Find<Geom::Curve>(line);
    if (!curve || curve->Body() != NULL_TAG)
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "Tag %u is not a free curve", line);
    const tag_t from = controlPoint(curve->PointAt(curve->Start()), curve->Part());
    const tag_t to = controlPoint(curve->PointAt(curve->End()), curve->Part());
    const tag_t segment = this->line(from, to);
    host::AddCurveSegment(line, segment);
    return segment;
}

} // namespace hostsim
