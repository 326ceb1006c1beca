// The fixture of the Unify Path tests: pipe runs along X with stock, reducers between them (part
// type 10 with an "NPS" and an "NPS_BRANCH", one port on each run's end), and the dialog run by
// a scripted user.
#pragma once

#include "RoutingUI_UnifyPath.hpp"

#include "control/hostsim.hpp"
#include "fixtures/JournalText.hpp"
#include "routing/UnifyPathBuilder.hpp"
#include "ui/UICOMP.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace unify_path {

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::UnifyPath;
using Value = Routing::RouteCharacteristicValue;

inline constexpr const char* kUnifyPath = "Velt::RoutingUI::UnifyPath";

inline std::string Property(UICOMP* block, const char* name) {
    UString value;
    EXPECT_TRUE(UI::FW::AskStringProperty(block, name, &value)) << name;
    return value.str();
}

// A run of segments with one stock over them.
struct Pipe {
    hostsim::Path path;
    tag_t stock = NULL_TAG;
    std::vector<tag_t> bodies;
};

using Reducer = hostsim::Reducer;

class UnifyPathDialog : public ::testing::Test {
protected:
    hostsim::Host host;

    // A run from x0 of `segments` segments of 100 along X, with stock of the "NPS" given (0: none).
    Pipe PipeRun(double x0, int segments, double nps = 2.0, bool withStock = true) {
        std::vector<Math::Point3> points;
        for (int i = 0; i <= segments; ++i)
            points.push_back({x0 + 100.0 * i, 0, 0});
        Pipe run;
        run.path = host.model().linearPath(points);
        if (!withStock)
            return run;
        std::vector<tag_t> segmentTags;
        for (int i = 0; i < segments; ++i)
            segmentTags.push_back(run.path.segment(static_cast<std::size_t>(i)));
        run.stock = host.model().stock(segmentTags);
        run.bodies = host.model().stockBodies(run.stock);
        if (nps > 0)
            host.stock().layFrom(run.stock, StockData({{"NPS", Value(nps)}}));
        return run;
    }

    // A reducer joining the end of `from` (its main end) to the start of `to` (its branch end).
    Reducer MakeReducer(const Pipe& from, const Pipe& to, double nps, double branchNps) {
        hostsim::ReducerSpec spec;
        spec.nps = nps;
        spec.npsBranch = branchNps;
        return host.model().reducer(from.path.end(), to.path.start(), spec);
    }

    // Stock data carrying the characteristics, of a part file of its own.
    tag_t StockData(const Routing::CharxMap& charx) {
        static int made = 0;
        return host.stock().data(charx, ROUTE_cross_section::Circle(10.0), "PIPE-" + std::to_string(++made));
    }
    // A one-port part occurrence of its own part carrying the characteristics.
    tag_t Valve(const char* part, const Routing::CharxMap& charx, const Math::Point3& at = {}) {
        const tag_t component = host.model().component(host.model().part(part));
        host.model().port(at, {1, 0, 0}, component);
        host.model().setCharacteristics(component, charx);
        return component;
    }
    // A part the library can place, carrying the characteristics.
    void LibraryPart(const char* name, const Routing::CharxMap& charx) {
        hostsim::LibraryPartFile file;
        file.partName = name;
        file.fileName = std::string(name) + ".prt";
        file.displayName = name;
        file.charx = charx;
        file.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}};
        host.placeParts().addPartFile(file);
    }
    // The value typed into the row's value cell; whether the list took it.
    bool Type(UnifyPath& ui, const char* row, const char* value) {
        return host.treeLists().editLabel(ui.GetTreeApp(), Row(ui, row), 1, value);
    }

    using Script = std::function<Press(Dialog&, UnifyPath&)>;
    int Open(const Script& script, std::set<tag_t>* preselected = nullptr) {
        host.user().next(kUnifyPath, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<UnifyPath&>(dialog.component()));
        });
        return host.framework().createCommand(kUnifyPath, preselected);
    }
    static Dialog Picks(Dialog& dialog) {
        return dialog.child("m_routeObjectCollector").child("m_routingObjects");
    }
    static std::vector<tag_t> Collected(UnifyPath& ui) {
        return ui.GetRoutingBuilder()->GetRouteObjectCollector()->GetObjects();
    }
    static std::vector<tag_t> Sorted(std::vector<tag_t> tags) {
        std::sort(tags.begin(), tags.end());
        return tags;
    }

    // Each row as "name|value", in display order.
    static std::vector<std::string> Rows(UnifyPath& ui) { return fixtures::ShowRows(ui.GetTreeApp()); }
    tag_t Row(UnifyPath& ui, const char* name) {
        const tag_t node = host.treeLists().nodeShowing(ui.GetTreeApp(), name);
        EXPECT_NE(node, NULL_TAG) << "no row " << name;
        return node;
    }
    // The texts of the messages of a kind shown since `from`.
    std::vector<std::string> Shown(const std::string& kind, std::size_t from = 0) {
        std::vector<std::string> out;
        const auto& all = host.messages().all();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].kind == kind)
                out.push_back(all[i].shown);
        return out;
    }
};

} // namespace unify_path
