// Test control of the part library, characteristics, part files, the navigator, global
// dialogs and the diagnostics panel.
#pragma once

#include "base/Types.hpp"
#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "library/LibraryState.hpp"
#include "nav/NavState.hpp"
#include "prefs/LibraryAppViewState.hpp"
#include "ui/GlobalDialogState.hpp"

#include <set>
#include <string>
#include <vector>

namespace hostsim {

class Library {
public:
    // A new, empty characteristic list (a host object), standing in for one a host object
    // holds: the test does not release it, and the end check does not ask it to.
    Velt::Routing::CharacteristicList* characteristicList();
    // What the characteristic environment answers for the title.
    void setEnvironmentValue(int environment, const std::string& title,
                             const Velt::Routing::RouteCharacteristicValue& value);
    // The library's master root; build the library below it with AddChild and AddRow.
    Velt::Routing::ReuseNode* root();
    // The part root (GetPartRoot) and the discipline start nodes (GetDisciplineStartNodes), nodes
    // of the tree below root().
    void setPartRoot(Velt::Routing::ReuseNode* node);
    void setDisciplineStartNodes(const std::vector<Velt::Routing::ReuseNode*>& nodes);
    void setSpecificationName(const std::string& name);
    std::string specificationName() const;
    // The specification a run was routed with.
    void setRunSpecification(tag_t run, const std::string& name);
    const std::vector<tag_t>& specificationRunsUsed() const;
    // The specification each ReuseLibraryDatabase::ResetSpecification made current, in order.
    const std::vector<std::string>& specificationResets() const;
    int specificationChangedNotes() const;
};

class PartFiles {
public:
    void setFullPath(const std::string& partName, const std::string& fullPath);
    void setManagedMode(bool managed);
    void addTemplateFile(const std::string& fullPath);
    void setDisplayName(const std::string& name, const std::string& display);
    const std::vector<std::pair<std::string, int>>& displayNameCalls() const;
    // The next answer of the part-file selection dialog, with the file it chose for 2 and 3.
    void answerPartFileDialog(int answer, const std::string& fileName = "");
    const std::vector<Velt::host::FileDialogCall>& partFileDialogs() const;
    // The next answer of the file box, with the file it chose for MT_FILEBOX_OK.
    void answerFileBox(int answer, const std::string& fileName = "");
    const std::vector<Velt::host::FileDialogCall>& fileBoxes() const;
    void answerClassicCreatePart(const std::string& name);
    // The next CFI_get_simple_name fails with the status and still hands back the text, as a host
    // that fills its answer before it finds fault: the caller frees it either way.
    void failSimpleNameWithText(int status, const std::string& text);
    const std::vector<Velt::host::ClassicCreatePartCall>& classicCreateParts() const;
    // Each drop the template engine took, with the occurrence it placed; an engine that places
    // nothing is scripted as the empty answer of "ZRW_TE_drop_cb".
    const std::vector<Velt::host::TemplateDrop>& templateDrops() const;
    void setEnvironment(const std::string& name, const std::string& value);
    void unsetEnvironment(const std::string& name);
};

class Navigator {
public:
    void setApplication(int application);
    // Opens the current navigator with rules of these types.
    void open(const std::set<int>& ruleTypes);
    // A root node of the current navigator made by the rules of the type.
    Velt::ToolingUI::KRUNAVRootNode* addRoot(int ruleType, TL_tree_list* treeList, TL_item item);
    const std::vector<Velt::host::RootRefresh>& refreshes() const;
    // How often the root was refreshed.
    std::size_t refreshCount(const Velt::ToolingUI::KRUNAVRootNode* root) const;
};

// The application view's part-library settings and the units of parts.
class AppView {
public:
    using Kind = Velt::host::LibraryKind;
    // Negative: the discipline "None".
    void setDiscipline(int discipline);
    // The layer placed parts go on (ROUTE_ask_app_view_part_layer).
    void setPartLayer(int layer);
    void setStartNode(Kind kind, const std::string& name);
    // Defaults of the kind; each value's type is the characteristic's legacy type.
    void setDefaults(Kind kind, const Velt::Routing::CharxMap& optional,
                     const Velt::Routing::CharxMap& required);
    // The view's fold types (ROUTE_ask_app_view_fold_types): rotation angle and bend angle each.
    void setFoldTypes(const std::vector<std::pair<double, double>>& types);
    void setPartUnits(tag_t part, int units);
    void setHighlightStock(bool highlight);
    void setHighlightWirePath(bool highlight);
    void setConfirmBranchSelection(bool confirm);
    // The host's base application (APP_ask_base_application).
    void setBaseApplication(int application);
    // The view's transform-path attribute lists (ROUTE_ask_app_view_transformpath_*_attributes),
    // each in order; all three empty until set.
    void setTransformPathAttributes(const std::vector<std::string>& destination,
                                    const std::vector<std::string>& source,
                                    const std::vector<std::string>& omitted);
    // The chain data's four flags (ROUTE_ask_app_view_chain_data).
    void setChainData(bool lines, bool arcs, bool splines, bool componentCurves);
    bool highlightStock() const;
    bool highlightWirePath() const;
    // Every write of the highlighting settings: "stock" or "wire path" and the value.
    const std::vector<std::pair<const char*, bool>>& highlightWrites() const;
};

class GlobalUi {
public:
    // One turn of the application's event loop: the waiting global dialogs run.
    void runEventLoop();
    std::size_t waiting() const;
    const std::vector<Velt::host::GlobalDialogRun>& runs() const;
    void setSpecial(bool special);
    int specialBegun() const;
    bool special() const;
    const std::vector<Velt::host::DiagnosticRecord>& diagnostics() const;
    // The builders registered with the diagnostics framework, and every setting of a command's
    // diagnostics service, in order.
    const std::vector<Velt::host::DiagnosticRegistration>& diagnosticBuilders() const;
    const std::vector<Velt::host::DiagnosticServiceSetting>& diagnosticServiceSettings() const;
    // The framework keeps the body out of picks (or no longer).
    void excludeBody(tag_t body, bool excluded = true);
};

// Ends the global dialogs still waiting, as the host does when its session ends, so that
// what they hold is released before the host resets.
void AbandonGlobalDialogs();
// Back to the just-loaded state of these families.
void ResetLibraryFamilies();

} // namespace hostsim
