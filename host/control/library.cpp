#include "control/library.hpp"

#include "base/EnvState.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "library/CharacteristicListMap.hpp"
#include "om/OM.hpp"
#include "part/AssemblyState.hpp"
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"

namespace hostsim {

using namespace Velt;
using host::library;

// --- Library ------------------------------------------------------------------------------

Routing::CharacteristicList* Library::characteristicList() {
    Routing::CharacteristicList* list = Routing::MakeCharacteristicList();
    Host::leaves(list->Tag());
    return list;
}

void Library::setEnvironmentValue(int environment, const std::string& title,
                                  const Routing::RouteCharacteristicValue& value) {
    library().environment[environment][UString(title)] = value;
}

Routing::ReuseNode* Library::root() { return library().masterRoot.get(); }
void Library::setPartRoot(Routing::ReuseNode* node) { library().partRoot = node; }
void Library::setDisciplineStartNodes(const std::vector<Routing::ReuseNode*>& nodes) {
    library().disciplineStartNodes = nodes;
}
void Library::setSpecificationName(const std::string& name) { library().specificationName = name; }
std::string Library::specificationName() const { return library().specificationName; }
const std::vector<std::string>& Library::specificationResets() const { return library().specificationResets; }

void Library::setRunSpecification(tag_t run, const std::string& name) {
    library().runSpecifications[run] = name;
}
const std::vector<tag_t>& Library::specificationRunsUsed() const { return library().specificationRunsUsed; }
int Library::specificationChangedNotes() const { return library().specificationChangedNotes; }

// --- Part files ---------------------------------------------------------------------------

void PartFiles::setFullPath(const std::string& partName, const std::string& fullPath) {
    library().fullPaths[partName] = fullPath;
}
void PartFiles::setManagedMode(bool managed) { library().managedMode = managed; }
void PartFiles::addTemplateFile(const std::string& fullPath) { library().templateFiles.insert(fullPath); }
void PartFiles::setDisplayName(const std::string& name, const std::string& display) {
    library().displayNames[name] = display;
}
const std::vector<std::pair<std::string, int>>& PartFiles::displayNameCalls() const {
    return library().displayNameCalls;
}
void PartFiles::answerPartFileDialog(int answer, const std::string& fileName) {
    library().partFileAnswers.push_back({answer, fileName});
}
const std::vector<host::FileDialogCall>& PartFiles::partFileDialogs() const {
    return library().partFileCalls;
}
void PartFiles::answerFileBox(int answer, const std::string& fileName) {
    library().fileBoxAnswers.push_back({answer, fileName});
}
const std::vector<host::FileDialogCall>& PartFiles::fileBoxes() const { return library().fileBoxCalls; }
void PartFiles::answerClassicCreatePart(const std::string& name) {
    library().classicCreatePartNames.push_back(name);
}
void PartFiles::failSimpleNameWithText(int status, const std::string& text) {
    library().simpleNameFailures.emplace_back(status, text);
}
const std::vector<host::ClassicCreatePartCall>& PartFiles::classicCreateParts() const {
    return library().classicCreatePartCalls;
}
const std::vector<host::TemplateDrop>& PartFiles::templateDrops() const { return library().templateDrops; }
void PartFiles::setEnvironment(const std::string& name, const std::string& value) {
    host::environment()[name] = value;
}
void PartFiles::unsetEnvironment(const std::string& name) { host::environment().erase(name); }

// --- Navigator ----------------------------------------------------------------------------

void Navigator::setApplication(int application) { host::nav().application = application; }

void Navigator::open(const std::set<int>& ruleTypes) {
    host::nav().navigatorOpen = true;
    host::nav().ruleTypes = ruleTypes;
}

ToolingUI::KRUNAVRootNode* Navigator::addRoot(int ruleType, TL_tree_list* treeList, TL_item item) {
    auto* root = new ToolingUI::KRUNAVRootNode();
    OM::AdoptHostObject(root);
    root->Place(ruleType, treeList, item);
    host::nav().roots.push_back(root);
    return root;
}

const std::vector<host::RootRefresh>& Navigator::refreshes() const { return host::nav().refreshes; }

std::size_t Navigator::refreshCount(const ToolingUI::KRUNAVRootNode* root) const {
    std::size_t n = 0;
    for (const auto& refresh : host::nav().refreshes)
        n += refresh.root == root ? 1 : 0;
    return n;
}

// --- Application view ----------------------------------------------------------------------

void AppView::setDiscipline(int discipline) { host::libraryAppView().discipline = discipline; }
void AppView::setPartLayer(int layer) { host::libraryAppView().partLayer = layer; }
void AppView::setFoldTypes(const std::vector<std::pair<double, double>>& types) {
    host::libraryAppView().foldTypes = types;
}
void AppView::setStartNode(Kind kind, const std::string& name) {
    host::libraryAppView().startNodes[kind] = name;
}
void AppView::setDefaults(Kind kind, const Routing::CharxMap& optional, const Routing::CharxMap& required) {
    host::libraryAppView().optionalDefaults[kind] = optional;
    host::libraryAppView().requiredDefaults[kind] = required;
}
void AppView::setPartUnits(tag_t part, int units) {
    auto* found = Geom::Find<Assy::Part>(part);
    if (!found)
        throw host::ScriptError("setPartUnits: not a part");
    host::AssemblyAccess::SetUnits(*found, units);
}

// --- Global dialogs, special state, diagnostics -----------------------------------------------

void GlobalUi::runEventLoop() { UI_APP_event_loop(); }
std::size_t GlobalUi::waiting() const { return host::globalDialogs().waiting.size(); }
const std::vector<host::GlobalDialogRun>& GlobalUi::runs() const { return host::globalDialogs().runs; }
void GlobalUi::setSpecial(bool special) { host::globalDialogs().specialDepth = special ? 1 : 0; }
int GlobalUi::specialBegun() const { return host::globalDialogs().specialBegun; }
bool GlobalUi::special() const { return host::globalDialogs().specialDepth > 0; }
const std::vector<host::DiagnosticRecord>& GlobalUi::diagnostics() const {
    return host::globalDialogs().diagnostics;
}

const std::vector<host::DiagnosticRegistration>& GlobalUi::diagnosticBuilders() const {
    return host::globalDialogs().diagnosticBuilders;
}

const std::vector<host::DiagnosticServiceSetting>& GlobalUi::diagnosticServiceSettings() const {
    return host::globalDialogs().diagnosticServiceSettings;
}

void AbandonGlobalDialogs() {
    auto& waiting = host::globalDialogs().waiting;
    while (!waiting.empty()) {
        const host::GlobalDialog dialog = waiting.front();
        waiting.pop_front();
        try {
            if (dialog.end)
                dialog.end(UIFW_CANCELLED);
        } catch (...) {
            // The session is ending: nobody is left to report to.
        }
    }
}

void GlobalUi::excludeBody(tag_t body, bool excluded) {
    if (excluded)
        host::globalDialogs().excludedBodies.insert(body);
    else
        host::globalDialogs().excludedBodies.erase(body);
}

void ResetLibraryFamilies() {
    host::ResetLibrary();
    host::environment().clear();
    host::nav() = host::NavState{};
    host::libraryAppView() = host::LibraryAppViewState{};
    host::globalDialogs() = host::GlobalDialogState{};
}

} // namespace hostsim
