// Part files: managed-data mode, product templates, the part-file selection dialog, the file
// box, display names and the classic part-creation dialog.
#pragma once

#include "base/Types.hpp"
#include "nav/DragData.hpp"

// Bytes of a file name buffer, terminator included.
inline constexpr int MAX_FSPEC_BUFSIZE = 257;
// The file box's answer when the user chose a file.
inline constexpr int MT_FILEBOX_OK = -2;

extern "C" {
// Whether the host runs with a managed-data (database) back end.
bool RTENV_ask_qvmanager_active(void);

// Whether the file is a product template.
bool ZRW_TE_is_template_file(const char* fullPath);
// Instantiates the product template named by the record's text at the drop; answers the
// placed occurrence, or the null tag.
tag_t ZRW_TE_drop_cb(const KRUNAV_drag_data_s* data, tag_t dropObject, const Velt::Math::Point3* dropPoint,
                     tag_t workPart, bool flag);

// The dialog that offers the part files to replace or place. fileName comes in holding the
// initial name and, for the answers 2 and 3, goes out holding the chosen file (at most
// MAX_FSPEC_BUFSIZE bytes with the terminator). Answer 1: the user cancelled.
int REPLACE_select_part_file_dialog(const char* title, const char* cue, char* fileName);
// The host's file box over the filter; the chosen file goes to result (MAX_FSPEC_BUFSIZE
// bytes). Answers MT_FILEBOX_OK when a file was chosen.
int MT_create_filebox(const char* title, const char* cue, const char* filter, const char* defaultName,
                      char* result);

// The file name of a loaded part into fileName (MAX_FSPEC_BUFSIZE bytes with the terminator).
// Answers 0; Geom::BadObjectCode for a tag that is no part, 1 for a null buffer, and
// ROUTE_ERR_PART_LOAD_FAILED for a part the host keeps no file of (fileName is then empty).
int PART_ask_filename_of_part(tag_t part, char* fileName);

// The simple name of a full part file name into *simpleName, a host string the caller frees:
// mode 1 the leaf (what follows the last '/' or '\\'), mode 2 the leaf without its extension
// (from its last '.' on, unless the leaf starts there). Answers 0; 1, with *simpleName untouched,
// for a null name or output or another mode.
int CFI_get_simple_name(const char* fullName, int mode, char** simpleName);

// The display form of a part name; *display is a host string the caller frees. Answers 0.
int PART_name_for_display(const char* name, int kind, char** display);
// The file name of a loaded part as a host string the caller frees (the name the part was
// loaded from, else the part's own name). Answers 0; Geom::BadObjectCode, with *fileName null,
// for a tag that is no part.
int PART_ask_filename_of_tag(tag_t part, char** fileName);

// Managed data. A part of the database is named on the command line (and in the library's
// member paths) as "<part number>/<revision>", and as a part file as "@DB/<part number>/<revision>".
// The part file name of a command-line name, as a host string the caller frees. Answers 0; for a
// text that names no database part ROUTE_ERR_NOT_A_MANAGED_NAME, with *partFileName null.
int QVMGR_decode_cli_part_file(const char* cliName, char** partFileName);
// The part number and revision of a part file name, as host strings the caller frees (either
// output may be null). Answers 0; for a name that is no database part file
// ROUTE_ERR_NOT_A_MANAGED_NAME, with the outputs null.
int QVMGR_decode_part_filename(const char* partFileName, char** partNumber, char** revision);

// The record of the classic dialog's "add as component" choice.
struct UI_PART_add_master_s {
    tag_t master;
    int reference_set;
    int layer;
    bool add_master;
};
typedef int (*UI_PART_validate_fn)(const char* name, void* errorData);
// The classic part-creation dialog; writes the new name into name (MAX_FSPEC_BUFSIZE bytes).
int UI_PART_create_part(UI_PART_validate_fn validate, void* errorData, const char* prompt, char* name,
                        int mode, int units, UI_PART_add_master_s* addMaster, int* response, int* unitsOut);
}
