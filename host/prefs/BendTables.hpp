// Bend radius tables: named tables that give the bend radius of a bend for the stock diameter,
// held in table lists, read from text files, listed for the user; and the list the routing
// application view holds.
//
// The stand-in's table file, one or more tables in a text file:
//
//     # a comment; blank lines are skipped too
//     TABLE STEEL_PIPE
//     25.4 38.1
//     50.8 76.2
//
// "TABLE" and the name (the rest of the line, blanks around it dropped) start a table; each
// following line of two numbers above 0, the stock diameter and the bend radius, is a row of it.
// Any other line is an error line, as is a row before the first table and a "TABLE" line
// without a name; the rest of the file is read on. A file that cannot be read gives one error
// at line 0 and no table. A table read replaces the list's table of the same name (compared
// with regard to case) where it stands; a new one comes last.
#pragma once

#include "prefs/LibraryAppView.hpp"

struct ROUTE_table_list_s;

// One error line of a table file.
struct ROUTE_table_error_s {
    int line = 0; // from 1; 0 for the file as a whole
    int code = 0; // ROUTE_TABLE_ERR_...
};
inline constexpr int ROUTE_TABLE_ERR_NOT_A_ROW = 1;
inline constexpr int ROUTE_TABLE_ERR_ROW_BEFORE_TABLE = 2;
inline constexpr int ROUTE_TABLE_ERR_NO_TABLE_NAME = 3;
inline constexpr int ROUTE_TABLE_ERR_UNREADABLE = 4;

extern "C" {
// A new, empty table list; the host's, kept while the session lasts.
ROUTE_table_list_s* ROUTE_table_init(void);
// The view's bend table list (null: none). Each raises the host error for a null view.
void ROUTE_set_app_view_bend_table_list(const Velt::Routing::ApplicationView* view, ROUTE_table_list_s* list);
ROUTE_table_list_s* ROUTE_ask_app_view_bend_table_list(const Velt::Routing::ApplicationView* view);
// The names of the list's tables in list order: an SM_alloc array of host strings, each freed
// and then the array with SM_free (count 0 and null for a list without tables). Answers 0; 1 for
// a null list or output.
int ROUTE_ask_table_list_all_names(const ROUTE_table_list_s* list, int* count, char*** names);
// Reads the file's tables into the list. The error lines go out as an SM_alloc array (null when
// none), the name of the first table read as a host string (null when none was read); the
// caller frees both. Answers 0; 1 for a null list, path or output.
int ROUTE_read_file_to_table(ROUTE_table_list_s* list, const char* path, int* errorCount,
                             ROUTE_table_error_s** errors, char** tableName);
// The error lines as the user reads them, one line each ("Line 3: ..."), as a host string the
// caller frees; null for a null array.
char* ROUTE_list_bend_table_errors(int errorCount, const ROUTE_table_error_s* errors);
// The table as the user reads it, its name and then a row per diameter, as a host string the
// caller frees; null when the list has no table of that name.
char* ROUTE_list_bend_table(const ROUTE_table_list_s* list, const char* tableName);
}
