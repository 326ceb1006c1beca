/*
 * Stands in for the host's file dialogs, part name conversions and template drops, using the state
 * behind library(). A dialog function records its call and then consumes the next queued answer,
 * so answers must be queued in call order. The name functions compute their result and hand text
 * out as SM_string_copy copies. Most entry points ask for a scripted result before anything else.
 */
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "library/LibraryState.hpp"
#include "library/PartFiles.hpp"
#include "om/OM.hpp"
#include "om/OMState.hpp"
#include "part/Assembly.hpp"
#include "ui/UIState.hpp"

#include <cstring>

using Velt::host::FileDialogAnswer;
using Velt::host::library;
using Velt::host::ScriptError;

namespace {

std::string textOf(const char* text) { return text ? text : ""; }

// Answers are used once, first in first out. An empty queue throws rather than inventing a reply.
FileDialogAnswer nextAnswer(std::deque<FileDialogAnswer>& answers, const char* dialog) {
    if (answers.empty())
        throw ScriptError(std::string("no scripted answer for the ") + dialog);
    FileDialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

// A host dialog writes at most a file name buffer.
void writeName(char* buffer, const std::string& name, const char* dialog) {
    // The added 1 is for the terminator, so the longest name is one character shorter than the
    // buffer.
    if (name.size() + 1 > static_cast<std::size_t>(MAX_FSPEC_BUFSIZE))
        throw ScriptError(std::string("the ") + dialog + " cannot answer a name longer than 256 characters");
    std::memcpy(buffer, name.c_str(), name.size() + 1);
}

// "<part number>/<revision>" split in two; false for any other text (an empty field, a further
// field, a leading "@").
bool splitManaged(const std::string& text, std::string& number, std::string& revision) {
    // "1234/A" splits into "1234" and "A", while "1234" and "1234/A/x" are refused. Both outputs
    // are filled before the final test, so use them only when the result is true.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos)
        return false;
    number = text.substr(0, slash);
    revision = text.substr(slash + 1);
    return !number.empty() && !revision.empty() && number.front() != '@';
}

// Put in front by QVMGR_decode_cli_part_file and taken off again by QVMGR_decode_part_filename, so
// both must share it.
constexpr const char* kManagedPrefix = "@DB/";

} // namespace

extern "C" {

bool RTENV_ask_qvmanager_active(void) {
    if (Velt::host::ScriptedEmpty("RTENV_ask_qvmanager_active"))
        return false;
    return library().managedMode;
}

bool ZRW_TE_is_template_file(const char* fullPath) {
    if (Velt::host::ScriptedEmpty("ZRW_TE_is_template_file"))
        return false;
    // The null test has to come first, because the lookup reads the path.
    return fullPath && library().templateFiles.count(fullPath);
}

tag_t ZRW_TE_drop_cb(const KRUNAV_drag_data_s* data, tag_t dropObject, const Velt::Math::Point3* dropPoint,
                     tag_t workPart, bool flag) {
    if (Velt::host::ScriptedEmpty("ZRW_TE_drop_cb"))
        return NULL_TAG;
    // memchr stays within the fixed-size field, so the text is known to end there before it is
    // read as a string below.
    if (!data || !std::memchr(data->text, '\0', KRUNAV_DRAG_TEXT_SIZE))
        ERROR_raise("zrw_te", __LINE__, 1, "ZRW_TE_drop_cb: the drop record holds no terminated path");
    // The engine places the template as a new occurrence; one that places nothing is scripted
    // as the empty answer.
    const tag_t placed = Velt::OM::AdoptHostObject(new Velt::OM::TaggedObject());
    // A null drop point is recorded as a default Point3. The recorded tag is the one returned, so
    // a drop can be matched to its object.
    library().templateDrops.push_back({data->text, data->request, dropObject,
                                       dropPoint ? *dropPoint : Velt::Math::Point3{}, workPart, flag,
                                       placed});
    return placed;
}

int REPLACE_select_part_file_dialog(const char* title, const char* cue, char* fileName) {
    Velt::host::ScriptedRaise("REPLACE_select_part_file_dialog");
    auto& state = library();
    // Recorded before an answer is taken, so the log holds the name the caller passed in, and
    // keeps the call even if no answer is queued.
    state.partFileCalls.push_back({textOf(title), textOf(cue), textOf(fileName)});
    const FileDialogAnswer answer = nextAnswer(state.partFileAnswers, "part file selection dialog");
    // Answers 2 and 3 carry a file name; for any other the caller's buffer is unchanged.
    if ((answer.answer == 2 || answer.answer == 3) && fileName)
        writeName(fileName, answer.fileName, "part file selection dialog");
    return answer.answer;
}

int MT_create_filebox(const char* title, const char* cue, const char* filter, const char* defaultName,
                      char* result) {
    Velt::host::ScriptedRaise("MT_create_filebox");
    auto& state = library();
    state.fileBoxCalls.push_back({textOf(title), textOf(cue), textOf(filter)});
    // A default of "a.prt" adds "|a.prt" to the recorded fileName. A null default adds nothing,
    // while an empty one still adds the bar.
    if (defaultName)
        state.fileBoxCalls.back().fileName += "|" + textOf(defaultName);
    const FileDialogAnswer answer = nextAnswer(state.fileBoxAnswers, "file box");
    // The result buffer is written on OK alone, so its content means nothing new after another
    // answer.
    if (answer.answer == MT_FILEBOX_OK && result)
        writeName(result, answer.fileName, "file box");
    return answer.answer;
}

// Cuts a full name down to its last path step. Mode 1 keeps the extension and mode 2 drops it;
// other modes return 1.
int CFI_get_simple_name(const char* fullName, int mode, char** simpleName) {
    if (auto s = Velt::host::ScriptedStatus("CFI_get_simple_name"))
        return *s;
    // Each queued failure serves one call and comes before the argument checks. It may hand out
    // text along with its status, which the caller then has to release.
    if (auto& failures = library().simpleNameFailures; !failures.empty()) {
        const auto [status, text] = failures.front();
        failures.pop_front();
        if (simpleName)
            *simpleName = SM_string_copy(text.c_str());
        return status;
    }
    if (!fullName || !simpleName || (mode != 1 && mode != 2))
        return 1;
    std::string leaf(fullName);
    if (const auto slash = leaf.find_last_of("/\\"); slash != std::string::npos)
        leaf.erase(0, slash + 1);
    // With the folders already gone, a dot in a folder name cannot be taken for an extension.
    // "dir/valve.2.prt" gives "valve.2" in mode 2, and ".prt" stays whole because its dot is at
    // position 0.
    if (const auto dot = leaf.find_last_of('.'); mode == 2 && dot != std::string::npos && dot > 0)
        leaf.erase(dot);
    *simpleName = SM_string_copy(leaf.c_str());
    return 0;
}

int PART_name_for_display(const char* name, int kind, char** display) {
    if (auto s = Velt::host::ScriptedStatus("PART_name_for_display"))
        return *s;
    auto& state = library();
    // The request is logged even if the caller passes no place for the result.
    state.displayNameCalls.emplace_back(textOf(name), kind);
    auto found = state.displayNames.find(textOf(name));
    // A name without a display entry is shown as itself. The temporary string lives until the end
    // of this statement, long enough for the copy.
    if (display)
        *display =
            SM_string_copy(found == state.displayNames.end() ? textOf(name).c_str() : found->second.c_str());
    return 0;
}

// The validate function is not called here; the log notes whether it and errorData were given.
int UI_PART_create_part(UI_PART_validate_fn validate, void* errorData, const char* prompt, char* name,
                        int mode, int units, UI_PART_add_master_s* addMaster, int* response, int* unitsOut) {
    if (auto s = Velt::host::ScriptedStatus("UI_PART_create_part"))
        return *s;
    auto& state = library();
    state.classicCreatePartCalls.push_back({textOf(prompt), mode, units, validate != nullptr,
                                            errorData != nullptr,
                                            addMaster ? *addMaster : UI_PART_add_master_s{}});
    if (state.classicCreatePartNames.empty())
        throw ScriptError("no scripted name for the classic part-creation dialog");
    const std::string entered = state.classicCreatePartNames.front();
    state.classicCreatePartNames.pop_front();
    if (name)
        writeName(name, entered, "classic part-creation dialog");
    // Empty entered text yields response 2 and any other text 1. The function's own status is 0 in
    // both cases.
    if (response)
        *response = entered.empty() ? 2 : 1;
    // The caller's units are handed back unchanged.
    if (unitsOut)
        *unitsOut = units;
    return 0;
}

int PART_ask_filename_of_tag(tag_t part, char** fileName) {
    if (auto s = Velt::host::ScriptedStatus("PART_ask_filename_of_tag"))
        return *s;
    // Cleared before the tag is checked, so a failed lookup leaves null and not an old pointer. A
    // scripted status returns before this.
    if (fileName)
        *fileName = nullptr;
    if (!Velt::Geom::Find<Velt::Assy::Part>(part))
        return Velt::Geom::BadObjectCode;
    if (fileName)
        *fileName = SM_string_copy(Velt::host::PartFileName(part).c_str());
    return 0;
}

int QVMGR_decode_cli_part_file(const char* cliName, char** partFileName) {
    if (auto s = Velt::host::ScriptedStatus("QVMGR_decode_cli_part_file"))
        return *s;
    if (partFileName)
        *partFileName = nullptr;
    std::string number, revision;
    if (!splitManaged(textOf(cliName), number, revision))
        return ROUTE_ERR_NOT_A_MANAGED_NAME;
    // "1234/A" becomes "@DB/1234/A".
    if (partFileName)
        *partFileName = SM_string_copy((kManagedPrefix + number + "/" + revision).c_str());
    return 0;
}

// Reverses the decoding above: "@DB/1234/A" gives "1234" and "A". Either output may be null if it
// is not wanted, and both copies belong to the caller.
int QVMGR_decode_part_filename(const char* partFileName, char** partNumber, char** revision) {
    if (auto s = Velt::host::ScriptedStatus("QVMGR_decode_part_filename"))
        return *s;
    if (partNumber)
        *partNumber = nullptr;
    if (revision)
        *revision = nullptr;
    const std::string name = textOf(partFileName);
    const std::string prefix = kManagedPrefix;
    std::string number, rev;
    // The prefix test must stay first: a name shorter than the prefix fails it, so substr is not
    // asked for a position beyond the end.
    if (name.compare(0, prefix.size(), prefix) != 0 || !splitManaged(name.substr(prefix.size()), number, rev))
        return ROUTE_ERR_NOT_A_MANAGED_NAME;
    if (partNumber)
        *partNumber = SM_string_copy(number.c_str());
    if (revision)
        *revision = SM_string_copy(rev.c_str());
    return 0;
}
}

namespace Velt::host {

// A recorded file name takes precedence over the part's own name. A tag that is no part gives
// empty text.
std::string PartFileName(tag_t part) {
    const auto* found = Geom::Find<Assy::Part>(part);
    if (!found)
        return {};
    const auto& names = library().partFileNames;
    const auto loaded = names.find(part);
    return loaded == names.end() ? found->Name() : loaded->second;
}

// Walks the live objects, skips those that are not parts, and returns the first whose PartFileName
// equals the text exactly, case included.
tag_t LoadedPartOfFile(const std::string& fileName) {
    for (OM::Object* object : OM::LiveObjects()) {
        if (const auto* part = dynamic_cast<const Assy::Part*>(object);
            part && PartFileName(part->Tag()) == fileName)
            return part->Tag();
    }
    return NULL_TAG;
}

} // namespace Velt::host
