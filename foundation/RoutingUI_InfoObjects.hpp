// Routing Objects Information: collects routing objects and lists the objects worth reporting of
// each (segments, control points, ports, part occurrences, stock and overstock bodies) in the
// host's listing window. The builder is never committed.
#pragma once

#include "RoutingUI_SelectObjects.hpp"

#include <set>

namespace Velt::RoutingUI {

VOXA_CLASS_ID(InfoObjects)
class InfoObjects : public SelectObjects {
    VOXA_UI_CLASS(InfoObjects, SelectObjects, "Velt::RoutingUI::InfoObjects", 0x80000003, KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    int on_okay() override { return on_apply(); }
    int on_apply() override;
    void set_default_configuration() override;

    // The objects reported for one collected object, added to the set.
    static void AddReportObjects(tag_t collected, std::set<tag_t>& report);

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
