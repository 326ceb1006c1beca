/*
 * Builds connectors as ports of the work part and records in the shared terminals state how those
 * ports belong together. The class holds no data, so each query reads what that state has gathered
 * since. Queries check recorded tags against the live model, because a record can outlast the
 * object it names.
 */
#include "control/terminals_control.hpp"

#include "om/OM.hpp"
#include "part/AssemblyState.hpp"
#include "part/LightWeightOccurrences.hpp"
#include "routing/RoutingState.hpp"

namespace hostsim {

Connector Terminals::connector(const Velt::Math::Point3& at, const Velt::Math::Vector3& align,
                               tag_t controlPoint, const std::vector<TerminalSpec>& terminals,
                               double cutBack) {
    auto& state = Velt::host::terminals();
    const tag_t part = Velt::host::WorkPart();
    Connector made;
    made.multiport = Velt::host::CreatePort(part, at, align, NULL_TAG)->Tag();
    if (controlPoint != NULL_TAG)
        Velt::host::ConnectPort(made.multiport, controlPoint);
    // The multiport is entered as its own multiport, so looking up any port of the connector,
    // terminal or multiport, gives the same tag.
    state.multiportOf[made.multiport] = made.multiport;
    state.cutBacks[made.multiport] = cutBack;
    for (const TerminalSpec& spec : terminals) {
        const tag_t port = Velt::host::CreatePort(part, spec.at, align, NULL_TAG)->Tag();
        state.multiportOf[port] = made.multiport;
        // The list comes into being with the first terminal; a connector made without specs has no
        // entry here.
        state.terminalPorts[made.multiport].push_back(port);
        state.identifiers[port] = spec.identifier;
        made.terminals.push_back(port);
    }
    return made;
}

void Terminals::setLightWeight(tag_t occurrence, tag_t realOccurrence) {
    Velt::host::lightWeightOccurrences()[occurrence] = realOccurrence;
}

void Terminals::setCutBack(tag_t port, double length) { Velt::host::terminals().cutBacks[port] = length; }

void Terminals::useByConnection(tag_t terminalPort) {
    Velt::host::terminals().usedByConnection.insert(terminalPort);
}

std::vector<tag_t> Terminals::terminalSegments(tag_t terminalPort) const {
    std::vector<tag_t> live;
    const auto& made = Velt::host::terminals().terminalSegments;
    // The record is left as it is and only filtered: with segments 11, 12 and 13 recorded and 12
    // gone from the routing state, the answer is 11, 13.
    if (auto found = made.find(terminalPort); found != made.end())
        for (tag_t segment : found->second)
            if (Velt::host::routing().segments.count(segment))
                live.push_back(segment);
    return live;
}

tag_t Terminals::extensionObject(tag_t port) const {
    const auto& objects = Velt::host::terminals().extensionObjects;
    const auto found = objects.find(port);
    // A recorded tag whose object no longer exists answers the null tag, just as a port without a
    // record does.
    return found != objects.end() && Velt::OM::ObjectOfTag(found->second) ? found->second : NULL_TAG;
}

} // namespace hostsim
