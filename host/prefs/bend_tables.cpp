/*
 * Reads bend radius tables from text files into table lists, and gives back their names, rows and
 * read errors. ROUTE_table_init makes a list, ROUTE_read_file_to_table fills it, and
 * ROUTE_set_app_view_bend_table_list makes it the one the view answers. The lists live in the one
 * state behind bendTables(), next to the file texts that tests supply. Static initialization
 * registers HoldsBendTable with the corner-type builder, so the builder can ask whether some list
 * holds a table.
 */
#include "prefs/BendTablesState.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "routing/CornerTypeBuilder.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Velt::host {
BendTablesState& bendTables() {
    static BendTablesState state;
    return state;
}

// Searches the session's lists whether or not the view uses them; "Steel" does not match "STEEL".
bool HoldsBendTable(const std::string& name) {
    for (const auto& list : bendTables().lists) {
        for (const auto& table : list->tables) {
            if (table.name == name)
                return true;
        }
    }
    return false;
}
} // namespace Velt::host

namespace {

using Velt::host::bendTables;

// The corner-type builder chooses only a table a list holds.
const bool g_bendTableSourceInstalled = (Velt::Routing::SetBendTableSource(Velt::host::HoldsBendTable), true);

void requireView(const Velt::Routing::ApplicationView* view, const char* function) {
    if (!view)
        ERROR_raise("route", __LINE__, 1, "%s without an application view", function);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Without this exit a blank text would reach substr with npos as its start, which throws.
    if (first == std::string::npos)
        return "";
    // For "  6 9\r" the first kept index is 2 and the last 4, so 4 - 2 + 1 = 3 characters remain:
    // "6 9". Dropping \r matters because getline leaves it on lines that end in CRLF.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool readText(const std::string& path, std::string* text) {
    auto& files = bendTables().files;
    // A text given by a test wins over a file of the same path on disk.
    if (auto given = files.find(path); given != files.end()) {
        *text = given->second;
        return true;
    }
    std::ifstream in(path);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

// A row: two numbers above 0 and nothing else.
bool parseRow(const std::string& line, double* diameter, double* radius) {
    std::istringstream in(line);
    std::string rest;
    // The read into rest must fail: "20 30" passes, "20 30 x" and "20" do not. The outputs may be
    // written even when the row is refused, so they count only after true.
    return (in >> *diameter >> *radius) && !(in >> rest) && *diameter > 0.0 && *radius > 0.0;
}

void putTable(ROUTE_table_list_s* list, ROUTE_table_list_s::Table table) {
    for (auto& held : list->tables) {
        if (held.name == table.name) {
            // A table of the same name is replaced whole, its old rows included, and keeps its
            // place in the list.
            held = std::move(table);
            return;
        }
    }
    list->tables.push_back(std::move(table));
}

const char* errorText(int code) {
    switch (code) {
    case ROUTE_TABLE_ERR_NOT_A_ROW:
        return "not a diameter and a bend radius above 0";
    case ROUTE_TABLE_ERR_ROW_BEFORE_TABLE:
        return "a row before the first TABLE line";
    case ROUTE_TABLE_ERR_NO_TABLE_NAME:
        return "a TABLE line without a name";
    case ROUTE_TABLE_ERR_UNREADABLE:
        return "the file cannot be read";
    default:
        return "unknown error";
    }
}

} // namespace

extern "C" {

ROUTE_table_list_s* ROUTE_table_init(void) {
    if (Velt::host::ScriptedEmpty("ROUTE_table_init"))
        return nullptr;
    // The session state owns the list and the caller gets a bare pointer it must not delete.
    // Holding it by unique_ptr keeps that address valid when the vector grows.
    bendTables().lists.push_back(std::make_unique<ROUTE_table_list_s>());
    return bendTables().lists.back().get();
}

void ROUTE_set_app_view_bend_table_list(const Velt::Routing::ApplicationView* view,
                                        ROUTE_table_list_s* list) {
    Velt::host::ScriptedRaise("ROUTE_set_app_view_bend_table_list");
    requireView(view, __func__);
    // Stores only the pointer, so later reads into the list show through the view; null leaves the
    // view without a list.
    bendTables().appViewList = list;
}

ROUTE_table_list_s* ROUTE_ask_app_view_bend_table_list(const Velt::Routing::ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_bend_table_list"))
        return nullptr;
    requireView(view, __func__);
    return bendTables().appViewList;
}

int ROUTE_ask_table_list_all_names(const ROUTE_table_list_s* list, int* count, char*** names) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_table_list_all_names"))
        return *s;
    if (!list || !count || !names)
        return 1;
    *count = static_cast<int>(list->tables.size());
    *names = nullptr;
    // An empty list is a success with count 0 and null names, so nothing is allocated.
    if (list->tables.empty())
        return 0;
    *names = static_cast<char**>(SM_alloc(sizeof(char*) * list->tables.size()));
    for (std::size_t i = 0; i < list->tables.size(); ++i)
        (*names)[i] = SM_string_copy(list->tables[i].name.c_str());
    return 0;
}

int ROUTE_read_file_to_table(ROUTE_table_list_s* list, const char* path, int* errorCount,
                             ROUTE_table_error_s** errors, char** tableName) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_read_file_to_table"))
        return *s;
    if (!list || !path || !errorCount || !errors || !tableName)
        return 1;
    std::vector<ROUTE_table_error_s> found;
    std::vector<ROUTE_table_list_s::Table> read;
    std::string text;
    if (!readText(path, &text)) {
        found.push_back({0, ROUTE_TABLE_ERR_UNREADABLE});
    } else {
        std::istringstream lines(text);
        std::string line;
        // Blank and comment lines are counted too, so the reported numbers match the file as an
        // editor shows it.
        for (int number = 1; std::getline(lines, line); ++number) {
            const std::string content = trimmed(line);
            if (content.empty() || content[0] == '#')
                continue;
            // The word must end after TABLE: "TABLES 4" is no heading and falls through to the row
            // check, which reports it.
            if (content.rfind("TABLE", 0) == 0 &&
                (content.size() == 5 || content[5] == ' ' || content[5] == '\t')) {
                const std::string name = trimmed(content.substr(5));
                if (name.empty())
                    found.push_back({number, ROUTE_TABLE_ERR_NO_TABLE_NAME});
                else
                    read.push_back({name, {}});
                continue;
            }
            double diameter = 0.0, radius = 0.0;
            if (!parseRow(content, &diameter, &radius))
                found.push_back({number, ROUTE_TABLE_ERR_NOT_A_ROW});
            else if (read.empty())
                found.push_back({number, ROUTE_TABLE_ERR_ROW_BEFORE_TABLE});
            else
                read.back().rows.emplace_back(diameter, radius);
        }
    }
    *errorCount = static_cast<int>(found.size());
    *errors = nullptr;
    if (!found.empty()) {
        *errors = static_cast<ROUTE_table_error_s*>(SM_alloc(sizeof(ROUTE_table_error_s) * found.size()));
        std::memcpy(*errors, found.data(), sizeof(ROUTE_table_error_s) * found.size());
    }
    *tableName = read.empty() ? nullptr : SM_string_copy(read.front().name.c_str());
    // Runs last because it moves the tables out of read, whose first name was copied just above.
    // Good tables are kept even when other lines had errors, and of two tables with one name in
    // the file the later wins.
    for (auto& table : read)
        putTable(list, std::move(table));
    return 0;
}

char* ROUTE_list_bend_table_errors(int errorCount, const ROUTE_table_error_s* errors) {
    // A read without errors hands back a null array, which gives null here; a non-null array with
    // count 0 gives an empty text instead.
    if (Velt::host::ScriptedEmpty("ROUTE_list_bend_table_errors") || !errors)
        return nullptr;
    std::string text;
    for (int i = 0; i < errorCount; ++i)
        text += "Line " + std::to_string(errors[i].line) + ": " + errorText(errors[i].code) + "\n";
    return SM_string_copy(text.c_str());
}

char* ROUTE_list_bend_table(const ROUTE_table_list_s* list, const char* tableName) {
    if (Velt::host::ScriptedEmpty("ROUTE_list_bend_table") || !list || !tableName)
        return nullptr;
    for (const auto& table : list->tables) {
        if (table.name != tableName)
            continue;
        std::string text = "Table " + table.name + "\n  Diameter  Bend Radius\n";
        char row[96];
        for (const auto& [diameter, radius] : table.rows) {
            // Two blanks, nine padded places and one blank put the radius at column 12, under
            // "Bend Radius" in the heading.
            std::snprintf(row, sizeof row, "  %-9g %g\n", diameter, radius);
            text += row;
        }
        return SM_string_copy(text.c_str());
    }
    return nullptr;
}
}
