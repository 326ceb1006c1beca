// Runs Transform Path as the host does, for the suites that drive it.
#pragma once

#include "RoutingUI_TransformPathUI.hpp"
#include "control/hostsim.hpp"
#include "geom/ModlMotion.hpp"
#include "routing/TransformPathBuilder.hpp"
#include "ui/blocks/ManipBlocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace transform_path {

inline constexpr const char* kTransformPath = "Velt::RoutingUI::TransformPathUI";

using Script = std::function<hostsim::Press(hostsim::Dialog&, Velt::RoutingUI::TransformPathUI&)>;

// Opens the dialog on the objects (none: by name alone) with the user's script; answers what the
// launch answers.
inline int Run(hostsim::Host& host, std::set<tag_t> objects, const Script& script) {
    host.user().on(kTransformPath, [&](hostsim::Dialog& dlg) {
        return script(dlg, dynamic_cast<Velt::RoutingUI::TransformPathUI&>(dlg.component()));
    });
    return host.framework().createCommand(kTransformPath, nullptr, objects.empty() ? nullptr : &objects);
}

// A host with a path of two segments along X, then Y, and the dialog run on objects.
struct Fixture : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});

    int run(std::set<tag_t> objects, const Script& script) {
        return transform_path::Run(host, std::move(objects), script);
    }
    // A fresh host and path for the next case of a table.
    void next() {
        host.reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    }
};

// The operations of the interface the journal holds, in order.
inline std::vector<std::string> Operations(hostsim::Host& host, const char* interfaceName) {
    std::vector<std::string> out;
    for (const Velt::JAM::Call& call : host.journal().calls(interfaceName))
        out.push_back(call.operation);
    return out;
}

// The motion block's manipulator, dragged from its base origin by the offset.
inline void DragBy(hostsim::Dialog& dlg, Velt::RoutingUI::TransformPathUI& ui,
                   const Velt::Math::Vector3& offset) {
    const Velt::Math::Point3 base = ui.GetTransformPathBuilder()->GetTransform()->AskBaseOrigin();
    dlg.child("m_transform").child("orientation").drag(Velt::UICOMP_MANIP_MOVE_DRAG, 0, base + offset);
}

} // namespace transform_path
