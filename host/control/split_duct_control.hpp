// Test control of split ducts: division trees split earlier, what the model holds of them, and the
// application view's division flow type.
#pragma once

#include "routing/SplitDuct.hpp"

#include <string>
#include <vector>

namespace hostsim {

class SplitDuct {
public:
    // A split made and kept earlier: splits the division on the port (an end port of plain stock
    // gets its root division first) in the direction, with the first child's share of the flow;
    // answers the division split. ScriptError for a port no split starts from or a division split.
    tag_t split(tag_t port, int direction = Velt::Routing::SplitVertically, double firstShare = 50);
    // Gives a split division's first child that share of its flow (the second the rest), as kept.
    void setShare(tag_t division, double firstShare);
    // The division on the port (null when none).
    tag_t division(tag_t port) const;
    // Of a division; ScriptError for a tag that is no live division.
    tag_t port(tag_t division) const;
    std::vector<tag_t> children(tag_t division) const;
    std::string name(tag_t division) const;
    double share(tag_t division) const;
    double absoluteFlow(tag_t division) const;
    int direction(tag_t division) const;
    bool deemphasized(tag_t division) const;
    Velt::Routing::Division::Section section(tag_t division) const;
    // The split-duct builder made last (null: none, or destroyed since).
    Velt::Routing::SplitDuctBuilder* lastBuilder() const;
    void setAppViewFlowType(int type);
    // How often the graphics window was drawn again (DSS_REGEN_regenerate_display).
    int regenerations() const;
};

void ResetSplitDuctFamilies();

} // namespace hostsim
