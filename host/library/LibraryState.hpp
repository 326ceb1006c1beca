// Internal state of the library family, shared with the test-control API. Not for library code.
#pragma once

#include "library/Characteristics.hpp"
#include "library/LibraryParts.hpp"
#include "library/PartFiles.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/SpecificationsFileState.hpp"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velt::host {

// A scripted answer of a file dialog: the answer and the file it chose (empty: none).
struct FileDialogAnswer {
    int answer = 0;
    std::string fileName;
};

// What a file dialog was shown with.
struct FileDialogCall {
    std::string title;
    std::string cue;
    std::string fileName; // the initial name, or the filter of a file box
};

struct TemplateDrop {
    std::string path;
    void* request = nullptr;
    tag_t dropObject = NULL_TAG;
    Math::Point3 dropPoint;
    tag_t workPart = NULL_TAG;
    bool flag = false;
    tag_t placed = NULL_TAG;
};

struct ClassicCreatePartCall {
    std::string prompt;
    int mode = 0;
    int units = 0;
    bool validated = false;
    bool errorData = false;
    UI_PART_add_master_s addMaster{};
};

struct LibraryState {
    std::map<int, Routing::CharxMap> environment; // characteristic environment -> values
    std::unique_ptr<Routing::ReuseNode> masterRoot =
        std::make_unique<Routing::ReuseNode>(UString("ROOT"), 0, nullptr);
    // Nodes of the tree below masterRoot; null: the master root is the part root.
    Routing::ReuseNode* partRoot = nullptr;
    // The roots of stock, overstock, space reservations and filler stock; null: none.
    Routing::ReuseNode* stockRoot = nullptr;
    Routing::ReuseNode* overstockRoot = nullptr;
    Routing::ReuseNode* spaceReservationRoot = nullptr;
    Routing::ReuseNode* fillerRoot = nullptr;
    std::vector<Routing::ReuseNode*> disciplineStartNodes;
    std::string specificationName = "None";
    std::map<tag_t, std::string> runSpecifications;
    std::vector<tag_t> specificationRunsUsed;
    std::vector<std::string> specificationResets; // each ResetSpecification, the name made current
    int specificationChangedNotes = 0;
    bool validHierarchy = true;
    std::vector<bool> reloads;                   // each ReloadDatabase, its argument
    std::vector<bool> specificationLoads;        // each LoadSpecifications, its argument
    int nodeQueries = 0;                         // GetChildren and GetRowData of library nodes
    std::vector<Routing::CharxMap> nodeSearches; // the criteria of each SearchChildren, in order
    // The specifications file and the database's specification list.
    SpecificationsFileState specificationsFile;

    // Groups of characteristic titles that are synonyms (ROUTE_SynonymMatchCharxTitle), upper case.
    std::vector<std::set<std::string>> titleSynonyms;
    std::map<std::string, std::string> fullPaths;
    bool managedMode = false;
    std::set<std::string> templateFiles;
    std::map<std::string, std::string> displayNames;
    std::vector<std::pair<std::string, int>> displayNameCalls;
    std::vector<TemplateDrop> templateDrops;

    std::deque<FileDialogAnswer> partFileAnswers;
    std::vector<FileDialogCall> partFileCalls;
    std::deque<FileDialogAnswer> fileBoxAnswers;
    std::vector<FileDialogCall> fileBoxCalls;
    std::deque<std::string> classicCreatePartNames;
    // Failures of CFI_get_simple_name that hand back a text all the same: status and text.
    std::deque<std::pair<int, std::string>> simpleNameFailures;
    std::vector<ClassicCreatePartCall> classicCreatePartCalls;

    // Part files that can be placed, by their part name in capitals.
    std::map<std::string, LibraryPartFile> placeableParts;
    // The part made when each was first loaded (by the same key), and the file of every part.
    std::map<std::string, tag_t> loadedParts;
    std::map<tag_t, std::string> partFileNames;

    // The routing part type of each part file that is a routing part, by file name; the names
    // Routing_AskRoutingPartType was asked for, in order.
    std::map<std::string, int> routingPartTypes;
    std::vector<std::string> routingPartTypeQueries;
    // The flag of each conversion of a characteristic map into legacy records, in order.
    std::vector<bool> legacyConversionFlags;
    // Each connection the post-placement manager took over, in order.
    std::vector<tag_t> postPlacementConnections;
};

LibraryState& library();
void ResetLibrary();

// The file name of a part as PART_ask_filename_of_tag answers it: the file it was loaded from,
// else its own name; empty for a tag that is no part.
std::string PartFileName(tag_t part);
// The loaded part of the file of that name; the null tag when none is loaded.
tag_t LoadedPartOfFile(const std::string& fileName);

} // namespace Velt::host
