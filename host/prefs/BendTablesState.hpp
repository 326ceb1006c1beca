// Internal state of the bend radius tables, shared with the test-control API. Not for library
// code.
#pragma once

#include "prefs/BendTables.hpp"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ROUTE_table_list_s {
    struct Table {
        std::string name;
        std::vector<std::pair<double, double>> rows; // diameter, radius
    };
    std::vector<Table> tables;
};

namespace Velt::host {

struct BendTablesState {
    std::vector<std::unique_ptr<ROUTE_table_list_s>> lists;
    ROUTE_table_list_s* appViewList = nullptr;
    // Table files a test gave the stand-in by path; another path is read from disk.
    std::map<std::string, std::string> files;
};

BendTablesState& bendTables();
// Whether a table list of the session holds a table of that name (compared with regard to case).
bool HoldsBendTable(const std::string& name);

} // namespace Velt::host
