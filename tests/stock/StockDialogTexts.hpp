// What the stock dialogs' tests read back: a block's string property, the messages of a kind as
// the user saw them, and the stocks on a segment.
#pragma once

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

} // namespace stock_texts
