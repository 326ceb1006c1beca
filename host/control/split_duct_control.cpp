/*
 * Builds and inspects trees of duct divisions for tests. A split starts from a port: the port's
 * division is found or a root is made, then it is split and given its shares, and the returned tag
 * is what the other calls take. The readers resolve that tag anew on each call, so no pointer is
 * held between calls.
 */
#include "control/split_duct_control.hpp"

#include "geom/GeomState.hpp"
#include "om/OMState.hpp"
#include "prefs/PathAppViewState.hpp"
#include "routing/SplitDuctState.hpp"
#include "ui/UIState.hpp"

namespace hostsim {

using namespace Velt;

namespace {
// dynamic_cast gives null for a null object and for one of another type, so both cases end in the
// same error and the readers can use the reference unchecked.
const Routing::Division& need(tag_t division) {
    const auto* d = dynamic_cast<const Routing::Division*>(OM::ObjectOfTag(division));
    if (!d)
        throw host::ScriptError("tag " + std::to_string(division) + " is no division");
    return *d;
}
} // namespace

tag_t SplitDuct::split(tag_t port, int direction, double firstShare) {
    Routing::Division* division = host::DivisionOnPort(port);
    if (!division)
        division = host::MakeRootDivision(port, nullptr);
    if (!division || !host::SplitDivisionEvenly(*division, direction))
        throw host::ScriptError("no split starts from port " + std::to_string(port));
    // Shares are percentages that sum to 100: a firstShare of 30 leaves 70 for the second child.
    host::SetDivisionShares(*division, firstShare, 100 - firstShare);
    return division->Tag();
}

void SplitDuct::setShare(tag_t division, double firstShare) {
    auto* d = dynamic_cast<Routing::Division*>(OM::ObjectOfTag(division));
    if (!d || !d->IsSplit())
        throw host::ScriptError("tag " + std::to_string(division) + " is no split division");
    host::SetDivisionShares(*d, firstShare, 100 - firstShare);
}

tag_t SplitDuct::division(tag_t port) const {
    const Routing::Division* division = host::DivisionOnPort(port);
    return division ? division->Tag() : NULL_TAG;
}

tag_t SplitDuct::port(tag_t division) const { return need(division).GetDivisionPort(); }
std::vector<tag_t> SplitDuct::children(tag_t division) const { return need(division).GetChildDivisions(); }
std::string SplitDuct::name(tag_t division) const { return need(division).GetDivisionName(); }
double SplitDuct::share(tag_t division) const { return need(division).GetRelativeFlow(); }
double SplitDuct::absoluteFlow(tag_t division) const { return need(division).GetAbsoluteFlow(); }
int SplitDuct::direction(tag_t division) const { return need(division).GetSplitDirection(); }
bool SplitDuct::deemphasized(tag_t division) const { return need(division).IsDeemphasized(); }
Routing::Division::Section SplitDuct::section(tag_t division) const { return need(division).GetSection(); }

Routing::SplitDuctBuilder* SplitDuct::lastBuilder() const {
    Routing::SplitDuctBuilder* last = nullptr;
    // The highest tag wins, whatever the order of the live objects; taking that one as the newest
    // relies on tags growing as objects are made.
    for (OM::Object* object : OM::LiveObjects()) {
        if (auto* builder = dynamic_cast<Routing::SplitDuctBuilder*>(object);
            builder && (!last || builder->Tag() > last->Tag()))
            last = builder;
    }
    return last;
}

void SplitDuct::setAppViewFlowType(int type) { host::pathAppView().divisionFlowType = type; }

int SplitDuct::regenerations() const { return host::geom().regenerations; }

// Replaces the split-duct state as a whole; the flow type and the redraw count are kept in other
// states and stay as they are.
void ResetSplitDuctFamilies() { host::splitDucts() = host::SplitDuctState{}; }

} // namespace hostsim
