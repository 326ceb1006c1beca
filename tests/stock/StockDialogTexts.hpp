// What the stock dialogs' tests read back: a block's string property, the messages of a kind as
// the user saw them, the stocks on a segment, and the stock block after another command.
#pragma once

#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"
#include "routing/Route.hpp"
#include "ui/UICOMP.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stock_texts {

// The block's string property; a missing one fails the test.
inline Velt::UString Property(Velt::UICOMP* block, const char* name) {
    Velt::UString value;
    EXPECT_TRUE(Velt::UI::FW::AskStringProperty(block, name, &value)) << name;
    return value;
}

// The messages of a kind ("display", "block error", ...) shown since the first of them; a block
// error as "<code> <text>".
inline std::vector<std::string> Shown(hostsim::Host& host, const std::string& kind, std::size_t from = 0) {
    std::vector<std::string> shown;
    const auto& all = host.messages().all();
    for (std::size_t i = from; i < all.size(); ++i) {
        if (all[i].kind != kind)
            continue;
        shown.push_back(kind == "block error" ? std::to_string(all[i].code) + " " + all[i].shown
                                              : all[i].shown);
    }
    return shown;
}

// The stocks laid on the segment.
inline std::vector<tag_t> StocksOn(tag_t segment) {
    int count = 0;
    tag_t* stocks = nullptr;
    ES_ROUTE_ask_segment_stock(segment, &count, &stocks);
    std::vector<tag_t> laid(stocks, stocks + count);
    SM_free(stocks);
    return laid;
}

// Another command runs over the dialog and sets the method of its stock block's builder (a
// journal replay, a library drop): the block's "Specify Stock" button follows that method only once
// the dialog is back.
inline void ExpectStockBlockFollowsItsBuilderOnResume(hostsim::Dialog& dialog,
                                                      Velt::RoutingUI::PathStockPreference* block,
                                                      int method) {
    using Velt::RoutingUI::PathStockPreference;
    Velt::UICOMP* specify = block->GetSpecifyStockButton();
    const bool shownBefore = specify->ask_visibility();
    const bool shownAfter = method == PathStockPreference::SpecifiedStock;
    ASSERT_NE(shownBefore, shownAfter) << "the method must change what the block shows";
    dialog.suspend();
    Velt::RoutingUI::PathStockBuilderJournal()->SetAssignMethod(block->GetRoutingBuilder(), method);
    EXPECT_EQ(specify->ask_visibility(), shownBefore) << "nothing told the block yet";
    dialog.resume();
    EXPECT_EQ(specify->ask_visibility(), shownAfter);
}

} // namespace stock_texts
