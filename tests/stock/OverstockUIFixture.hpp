// The Overstock dialog as the host runs it: a path of two segments 10 long along X, both carrying
// one pipe stock, a wrapped overstock part (width 4, minimum width 2) that the stock block's
// "Preferred Overstock" chooses, and a run of the dialog by its registered name with a scripted
// user.
#pragma once

#include "RoutingUI_OverstockUI.hpp"
#include "control/hostsim.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace overstock_fixture {

using Velt::RoutingUI::OverstockUI;

class OverstockDialog : public ::testing::Test {
protected:
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    tag_t pipe = host.model().stock({path.segment(0), path.segment(1)});
    // Overstock may lie on the pipe (its cross section's cover flag).
    tag_t pipeSection = host.overstock().setSectionCoverFlag(pipe, true);
    hostsim::OverstockPart tape;

    // Stock on the segments that overstock may lie on.
    tag_t CoverableStock(const std::vector<tag_t>& segments, double diameter = 10.0) {
        const tag_t stock = host.model().stock(segments, ROUTE_cross_section::Circle(diameter));
        host.overstock().setSectionCoverFlag(stock, true);
        return stock;
    }
    // The value a value block or dimension shows.
    static double ValueOf(Velt::UICOMP& block) {
        if (auto* dimension = dynamic_cast<Velt::UICOMP_dim*>(&block))
            return dimension->ask_value();
        return dynamic_cast<Velt::UICOMP_double&>(block).ask_value();
    }

    // The part the stock block offers as preferred overstock, chosen when the dialog opens.
    tag_t OfferPart(const hostsim::OverstockPart& part) {
        const tag_t data = host.overstock().data(part);
        host.stock().setPreferred(1, host.overstock().characteristics(part));
        host.stock().setInitialMethod(Velt::RoutingUI::PathStockPreference::PreferredStock);
        return data;
    }

    using Script = std::function<hostsim::Press(hostsim::Dialog&, OverstockUI&)>;
    // Runs the dialog with the init object and the preselected objects (none: no init data).
    int Run(const Script& script, void* initObject = nullptr,
            const std::vector<tag_t>* preselected = nullptr) {
        host.user().next(OverstockUI::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<OverstockUI&>(dialog.component()));
        });
        if (!preselected)
            return host.framework().createCommand(OverstockUI::kFullName, initObject);
        m_preselected = std::set<tag_t>(preselected->begin(), preselected->end());
        return host.framework().createCommand(OverstockUI::kFullName, initObject, &m_preselected);
    }
    int Edit(tag_t overstock, const Script& script) {
        host.user().next(OverstockUI::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<OverstockUI&>(dialog.component()));
        });
        return host.framework().editWithUndoCommand(OverstockUI::kFullName,
                                                    TAG_ask_pointer_of_tag(overstock));
    }

    // The messages of a kind ("error", "block error", "display", ...) as the user saw them.
    std::vector<std::string> Shown(const std::string& kind) {
        std::vector<std::string> shown;
        for (const Velt::host::Message& message : host.messages().all())
            if (message.kind == kind)
                shown.push_back(message.shown);
        return shown;
    }
    // Coded block errors as "<code> <text>".
    std::vector<std::string> BlockErrors() {
        std::vector<std::string> shown;
        for (const Velt::host::Message& message : host.messages().all())
            if (message.kind == "block error")
                shown.push_back(std::to_string(message.code) + " " + message.shown);
        return shown;
    }
    static std::vector<tag_t> Covered(OverstockUI& dialog) {
        return dialog.GetRoutingBuilder()->CoveredStocks();
    }
    // The rows of the coverable-stocks tree: stock and whether it is ticked.
    static std::vector<std::pair<tag_t, bool>> Rows(OverstockUI& dialog) {
        std::vector<std::pair<tag_t, bool>> rows;
        for (const ROUTE_EASYTL_app::Node& node : dialog.GetTreeApp()->Nodes())
            rows.emplace_back(node.object, node.state == UI_ROUTE_EASYTL_STATE_CHECKED);
        return rows;
    }

private:
    std::set<tag_t> m_preselected;
};

} // namespace overstock_fixture
