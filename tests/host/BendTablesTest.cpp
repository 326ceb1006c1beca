// The stand-in's bend radius tables: a table file read into a list (its error lines, a table read
// again replacing the one of its name), the names and listings handed out, and the application
// view's list.
#include "prefs/BendTables.hpp"
#include "base/Base.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;

namespace {

// Keeps copies of what one read gave back, so the checks still have the errors and the name after
// the library's own memory is freed.
struct Read {
    int status = 0;
    std::vector<ROUTE_table_error_s> errors;
    std::string first; // the name of the first table read; empty for none
};

// The count starts at zero and both pointers at null, so a read that leaves them alone gives no
// errors and an empty name. The errors and the name are copied before SM_free releases them; the
// other order would read freed memory.
Read ReadFile(ROUTE_table_list_s* list, const char* path) {
    Read read;
    int count = 0;
    ROUTE_table_error_s* errors = nullptr;
    char* name = nullptr;
    read.status = ROUTE_read_file_to_table(list, path, &count, &errors, &name);
    read.errors.assign(errors, errors + count);
    read.first = name ? name : "";
    SM_free(errors);
    SM_free(name);
    return read;
}

// Each name is an allocation of its own, so the names are freed one by one and then the array that
// held them. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
std::vector<std::string> Names(const ROUTE_table_list_s* list) {
    int count = 0;
    char** names = nullptr;
    EXPECT_EQ(ROUTE_ask_table_list_all_names(list, &count, &names), 0);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(names[i]);
        SM_free(names[i]);
    }
    SM_free(names);
    return out;
}

std::string Listing(const ROUTE_table_list_s* list, const char* name) {
    char* text = ROUTE_list_bend_table(list, name);
    const std::string out = text ? text : "(none)";
    SM_free(text);
    return out;
}

} // namespace

TEST(BendTables, ReadsTablesWithTheirErrorLinesAndReplacesATableReadAgain) {
    hostsim::Host host;
    host.pathPreferences().bendTableFile("/a.txt", "TABLE ONE\n10 15\n\n# note\nTABLE TWO\n20 30\n-1 2\n");
    host.pathPreferences().bendTableFile("/b.txt", "TABLE TWO\n40 60\n");
    ROUTE_table_list_s* list = ROUTE_table_init();
    ASSERT_NE(list, nullptr);

    const Read a = ReadFile(list, "/a.txt");
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.first, "ONE");
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0].line, 7);
    EXPECT_EQ(a.errors[0].code, ROUTE_TABLE_ERR_NOT_A_ROW);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ONE", "TWO"}));

    const Read b = ReadFile(list, "/b.txt");
    EXPECT_TRUE(b.errors.empty());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ONE", "TWO"})) << "replaced where it stands";
    // Only the row 40 60 is left: the earlier 20 30 is gone, so a second read replaces the table's
    // rows and does not add to them.
    EXPECT_EQ(Listing(list, "TWO"), "Table TWO\n  Diameter  Bend Radius\n  40        60\n");
    EXPECT_EQ(Listing(list, "THREE"), "(none)");

    const Read missing = ReadFile(list, "/no/such/file.txt");
    EXPECT_EQ(missing.first, "");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].line, 0);
    EXPECT_EQ(missing.errors[0].code, ROUTE_TABLE_ERR_UNREADABLE);
    char* text = ROUTE_list_bend_table_errors(static_cast<int>(missing.errors.size()), missing.errors.data());
    EXPECT_STREQ(text, "Line 0: the file cannot be read\n");
    SM_free(text);

    EXPECT_EQ(ROUTE_read_file_to_table(nullptr, "/a.txt", nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ROUTE_ask_app_view_bend_table_list(ROUTE_ask_current_app_view()), nullptr);
    ROUTE_set_app_view_bend_table_list(ROUTE_ask_current_app_view(), list);
    EXPECT_EQ(ROUTE_ask_app_view_bend_table_list(ROUTE_ask_current_app_view()), list);
    EXPECT_EQ(host.pathPreferences().appViewBendTables(), (std::vector<std::string>{"ONE", "TWO"}));
}
