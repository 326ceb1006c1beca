#include "control/hostsim.hpp"
#include "control/cableways_control.hpp"
#include "prefs/AppViewChainDataState.hpp"
#include "ui/MeasurementDisplayState.hpp"

#include "events/EventState.hpp"
#include "expr/ExprState.hpp"
#include "geom/GeomState.hpp"
#include "journal/Builder.hpp"
#include "journal/JournalState.hpp"
#include "nav/NavState.hpp"
#include "part/LightWeightOccurrences.hpp"
#include "prefs/BendTablesState.hpp"
#include "prefs/RoutingPathPreferencesState.hpp"
#include "routing/SplinePathState.hpp"
#include "routing/StockState.hpp"
#include "routing/SweptStock.hpp"
#include "routing/TerminalsState.hpp"
#include "routing/VariantsState.hpp"
#include "selection/SnapState.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/BlocksState.hpp"

namespace hostsim {

using namespace Velt;

namespace {
// Blocks whose serial is at or above this belong to the current session. With a baseline of 40,
// block 39 is ignored and block 40 counts.
unsigned long long g_baseline = 0;
// Filled by Host::leaves, read by the end check in reset and emptied by resetState.
Intended g_intended;
} // namespace

unsigned long long memoryBaseline() { return g_baseline; }

// --- Journal ------------------------------------------------------------------------------

const std::vector<JAM::Call>& Journal::calls() const { return host::journal().calls; }

// An empty operation matches every operation of the interface. The result is a separate vector, so
// a later clear does not empty it, unlike the reference the overload without arguments returns.
std::vector<JAM::Call> Journal::calls(const std::string& interfaceName, const std::string& operation) const {
    std::vector<JAM::Call> out;
    for (const auto& c : host::journal().calls) {
        if (c.interfaceName == interfaceName && (operation.empty() || c.operation == operation))
            out.push_back(c);
    }
    return out;
}

// Counts by building the filtered list, so an empty operation counts all calls of the interface.
std::size_t Journal::count(const std::string& interfaceName, const std::string& operation) const {
    return calls(interfaceName, operation).size();
}

// The separate record of unjournalled calls keeps its entries.
void Journal::clear() { host::journal().calls.clear(); }

std::vector<JAM::Call> Journal::unjournalledCalls(const std::string& interfaceName,
                                                  const std::string& operation) const {
    std::vector<JAM::Call> out;
    for (const auto& c : host::journal().unjournalledCalls) {
        if (c.interfaceName == interfaceName && (operation.empty() || c.operation == operation))
            out.push_back(c);
    }
    return out;
}

// --- Dialog -------------------------------------------------------------------------------

Dialog Dialog::child(const char* attribute) const {
    auto value = OM::AskAttribute(m_component, attribute);
    // An attribute of another type, a null object and an object that is no UICOMP all end as a
    // null block, because dynamic_cast passes null through; one test below covers the three cases.
    auto* object = std::holds_alternative<OM::Object*>(value) ? std::get<OM::Object*>(value) : nullptr;
    auto* block = dynamic_cast<UICOMP*>(object);
    if (!block)
        throw ScriptError(std::string("no child block in ") + attribute);
    return Dialog(*block);
}

void Dialog::set(const char* attribute, const OM::AttributeValue& value) const {
    // The write comes before the notification, so that code run by the notification reads the new
    // value.
    OM::SetAttribute(m_component, attribute, value);
    host::NotifyChanged(*m_component, 1);
}

OM::AttributeValue Dialog::get(const char* attribute) const {
    return OM::AskAttribute(m_component, attribute);
}

bool Dialog::offer(tag_t candidate) const {
    // Starts as true, so a filter that leaves the flag alone accepts the candidate.
    bool accept = true;
    m_component->filter(m_component, candidate, &accept);
    return accept;
}

int Dialog::apply() const { return host::PressApply(*m_component); }

int Dialog::accelerator(const char* name, int type) const {
    return host::PressAccelerator(*m_component, name, type);
}

// --- User ---------------------------------------------------------------------------------

void User::on(const std::string& className, std::function<Press(Dialog&)> script) {
    // Assignment makes a second script for the same class replace the first. The wrapper builds a
    // Dialog for each run; that view lives only until the script returns, so a script must not
    // keep a reference to it.
    host::ui().dialogScripts[className] = [script = std::move(script)](UICOMP& dialog) {
        Dialog view(dialog);
        return script(view);
    };
}

void User::next(const std::string& className, std::function<Press(Dialog&)> script) {
    // Appends where on() replaces: two calls for one class queue two scripts, in call order.
    host::ui().queuedDialogScripts[className].push_back([script = std::move(script)](UICOMP& dialog) {
        Dialog view(dialog);
        return script(view);
    });
}

void User::standIn(const std::string& className, std::function<int(void*, void*)> script) {
    host::ui().standIns[className] = std::move(script);
}

void User::standInNext(const std::string& className, std::function<int(void*, void*)> script) {
    host::ui().queuedStandIns[className].push_back(std::move(script));
}

void User::answer(int button) { host::ui().questionAnswers.push_back(button); }

std::size_t User::pendingAnswers() const { return host::ui().questionAnswers.size(); }

void User::respond(int response) { host::ui().messageResponses.push_back(response); }

void User::suppressMessage(const std::string& messageId, int response) {
    host::ui().suppressedMessages[messageId] = response;
}

// --- Messages -----------------------------------------------------------------------------

const std::vector<host::Message>& Messages::all() const { return host::ui().messages; }

const std::vector<host::UIState::SuppressibleMessage>& Messages::suppressible() const {
    return host::ui().suppressibleMessages;
}

std::vector<std::string> Messages::shown() const {
    std::vector<std::string> out;
    for (const auto& m : host::ui().messages)
        out.push_back(m.shown);
    return out;
}

const std::vector<std::string>& Messages::cues() const { return host::ui().cues; }
const std::vector<std::string>& Messages::status() const { return host::ui().status; }
const std::vector<std::pair<int, std::string>>& Messages::messageLine() const {
    return host::ui().messageLine;
}
const std::vector<std::string>& Messages::listing() const { return host::ui().listing; }
const std::vector<host::Note>& Messages::notes() const { return host::base().notes; }
const std::vector<std::string>& Messages::log() const { return host::base().log; }
const std::vector<std::string>& Messages::translated() const { return host::base().translated; }
// A second text for the same key replaces the first. Host::resetState empties the catalogue.
void Messages::setTranslation(const std::string& key, const std::string& shown) {
    host::base().catalogue[key] = shown;
}

// --- Framework ----------------------------------------------------------------------------

int Framework::createCommand(const std::string& className, void* initObject, void* initData) {
    return UIFW_create_command(className.c_str(), initObject, initData);
}

int Framework::editWithUndoCommand(const std::string& className, void* initObject, void* initData) {
    return UIFW_edit_with_undo_command(className.c_str(), initObject, initData);
}

const std::vector<host::CommandRecord>& Framework::commands() const { return host::ui().commands; }
std::size_t Framework::openDialogs() const { return host::ui().openDialogs.size(); }

// One option is kept for each pair of dialog class and block path, so the latest call wins.
void Framework::rememberChoice(const std::string& dialogClass, const std::string& blockPath, int option) {
    host::ui().rememberedChoices[dialogClass][blockPath] = option;
}

// Properties accumulate in call order; an earlier one is not overwritten here.
void Framework::rememberProperty(const std::string& dialogClass, const UI::FW::Property& property) {
    host::ui().rememberedProperties[dialogClass].push_back(property);
}

// Indexing creates an empty list for a class with none remembered, which gives the returned
// reference something to refer to.
const UI::FW::PropertyList& Framework::rememberedProperties(const std::string& dialogClass) const {
    return host::ui().rememberedProperties[dialogClass];
}

const std::vector<tag_t>& Framework::activations() const { return host::ui().activations; }

void Framework::previewBlocksStartAs(bool shown, bool option1, bool option2, bool option3) {
    host::ui().previewBlockStart = std::array<bool, 4>{shown, option1, option2, option3};
}

// The block pointer serves only as a lookup key and is not dereferenced. A block with no record
// gives an empty vector; selfReports and focusNotes work the same way.
std::vector<int> Framework::updateResults(const UICOMP* block) const {
    const auto found = host::ui().updateResults.find(block);
    return found == host::ui().updateResults.end() ? std::vector<int>{} : found->second;
}

std::vector<int> Framework::selfReports(const UICOMP* block) const {
    const auto found = host::ui().selfReports.find(block);
    return found == host::ui().selfReports.end() ? std::vector<int>{} : found->second;
}

std::vector<std::pair<const OM::Object*, bool>> Framework::focusNotes(const UICOMP* block) const {
    const auto found = host::ui().focusNotes.find(block);
    return found == host::ui().focusNotes.end() ? std::vector<std::pair<const OM::Object*, bool>>{}
                                                : found->second;
}

int Framework::refreshes(const UICOMP* dialog) const {
    const auto found = host::ui().refreshes.find(dialog);
    return found == host::ui().refreshes.end() ? 0 : found->second;
}

void Framework::together(const std::function<void()>& actions) { host::NotifyChangedTogether(actions); }

// A null dialog short-circuits the owner test and selects every note. The pointers are borrowed:
// the UI record still owns the notes, so they must not be deleted or used after a reset replaces
// that record.
std::vector<const UIFW_gwif_dialog*> Framework::graphicsNotes(const UICOMP* dialog) const {
    std::vector<const UIFW_gwif_dialog*> notes;
    for (const auto& note : host::ui().graphicsNotes) {
        if (!dialog || note->ask_owner() == dialog)
            notes.push_back(note.get());
    }
    return notes;
}

const std::vector<std::vector<tag_t>>& Framework::objectRefreshes() const {
    return host::ui().objectRefreshes;
}

void Framework::end(UICOMP* block) {
    // Whatever the block made has a later tag than the block itself.
    if (block)
        host::EndComponent(*block, block->Tag());
}

std::optional<bool> Framework::deletesBuilderOnDestroy(const UICOMP& block) const {
    return host::DeletesBuilderOnDestroy(block);
}

// --- Memory -------------------------------------------------------------------------------

std::size_t Memory::outstanding() const {
    std::size_t n = 0;
    for (const auto& [block, info] : host::base().blocks)
        n += info.serial >= g_baseline ? 1 : 0;
    return n;
}

// Uses the same baseline test as outstanding. With a baseline of 9 and live blocks of serial 5 (16
// bytes) and 9 (32 bytes), outstanding gives 1 and this gives 32.
std::size_t Memory::outstandingBytes() const {
    std::size_t n = 0;
    for (const auto& [block, info] : host::base().blocks)
        n += info.serial >= g_baseline ? info.bytes : 0;
    return n;
}

// Counts since startSession last cleared the list.
std::size_t Memory::badFrees() const { return host::base().badFrees.size(); }

// --- Object model -------------------------------------------------------------------------

const std::vector<OM::UndoEntry>& ObjectModel::undoLog() const { return OM::om().undoLog; }
void ObjectModel::undoWritesSince(std::size_t entry) { OM::UndoWritesSince(entry); }
std::size_t ObjectModel::liveObjects() const { return OM::om().tags.size(); }
// Scans the whole deletion record, so several calls on one tag give several answers, and a tag
// never passed for deletion gives an empty vector.
std::vector<int> ObjectModel::deleteAnswers(tag_t object) const {
    std::vector<int> answers;
    for (const OM::DeleteCall& call : OM::om().deleteCalls) {
        if (call.tag == object)
            answers.push_back(call.answer);
    }
    return answers;
}
int ObjectModel::memoryType(tag_t object) const {
    auto found = OM::om().memoryTypes.find(object);
    return found == OM::om().memoryTypes.end() ? -1 : found->second;
}
void ObjectModel::setFlags(OM::Object* object, unsigned flags) { OM::ObjectAccess::SetFlags(object, flags); }

// --- Host ---------------------------------------------------------------------------------

// The state a new Host finds belongs to nobody (the load, a test without a Host), so it is
// thrown away unchecked; a Host's own state is checked when it ends.
Host::Host() {
    // The baseline is taken after the wipe, so blocks allocated earlier, even during the wipe
    // itself, do not count against the new session. The state is global: making a second Host
    // while one is alive wipes what the first was using.
    resetState();
    startSession();
}
Host::~Host() { reset(); }

void Host::leaves(tag_t object) { g_intended.objects.insert(object); }

// Taking the errors empties the list, so a second call returns nothing until another error is
// raised.
std::vector<std::string> Host::takeScriptErrors() { return std::exchange(host::ScriptErrors(), {}); }

void Host::reset() {
    // The builders the test holds go first, as the dialog the test stands in for would destroy
    // them: what they drew goes with them, and what the library drew stays to be found.
    for (tag_t tag : g_intended.objects) {
        // Only builders are deleted here; other declared objects stay alive for CheckSession to
        // compare with the declaration.
        if (auto* builder = dynamic_cast<JAX_BUILDER*>(OM::ObjectOfTag(tag)))
            OM::DeleteObject(builder);
    }
    // Has to run before resetState, which empties both the declared objects and the records being
    // checked.
    Findings findings = CheckSession(g_intended);
    resetState();
    // Memory is checked after the wipe, so that blocks freed along with the deleted objects are
    // not taken for leaks, and before startSession, which clears the bad frees and moves the
    // baseline past whatever is left.
    for (auto& finding : CheckMemory())
        findings.push_back(std::move(finding));
    startSession();
    // Reporting comes last, when the state is restored and the next session has begun, so nothing
    // the report does can cut the reset short.
    ReportFindings(findings);
}

// Memory counts from here; what the last session could not free is not carried into this one.
void Host::startSession() {
    host::base().badFrees.clear();
    // With nextSerial at 120, surviving blocks up to serial 119 drop out of Memory's counts.
    g_baseline = host::base().nextSerial;
}

void Host::resetState() {
    g_intended = {};
    AbandonGlobalDialogs();
    // The navigator's nodes and rules go with it, before the objects they point at.
    host::CloseNavigator();
    // Objects left alive by an earlier test go first, while every family can still answer:
    // those without an owner, each taking its sub-objects with it, in one pass per round.
    while (!OM::om().tags.empty()) {
        // The roots are gathered before anything is deleted, because deleting changes the map this
        // loop walks. If A owns B and C has no owner, the round collects A and C, and B goes with
        // A.
        std::vector<tag_t> roots;
        for (auto& [tag, object] : OM::om().tags) {
            if (!object->Owner())
                roots.push_back(tag);
        }
        // When every remaining object has an owner, as in an ownership cycle, no root is found.
        // Taking the first tag gives the round something to delete, so the outer loop can still
        // progress.
        if (roots.empty())
            roots.push_back(OM::om().tags.begin()->first);
        // Tags are kept instead of pointers, so each object is looked up afresh after the
        // deletions before it in the round.
        for (tag_t tag : roots)
            OM::DeleteObject(OM::ObjectOfTag(tag));
    }
    // Cleared after the deletion loop, so that entries the deletions themselves add go as well.
    OM::om().undoLog.clear();
    OM::om().deleteCalls.clear();
    OM::om().memoryTypes.clear();

    host::journal().calls.clear();
    host::journal().unjournalledCalls.clear();
    host::ResetScriptedFailures();
    host::ResetScriptErrors();

    auto& ui = host::ui();
    // Replacing the whole record drops messages, scripts, queued answers and dialog memory
    // together, so unused scripts have to be looked for before this point.
    ui = host::UIState{};
    host::ForgetLoadedMenus();

    // From here each family gets a fresh value or its own reset function. A new family needs its
    // line here too, or its state carries over into the next session. These lines stay below the
    // deletion loop, since objects being deleted may still consult their family.
    host::ResetEvents();
    host::part() = host::PartState{};
    host::geom() = host::GeomState{};
    host::snap() = host::SnapState{};
    host::expr() = host::ExprState{};
    host::blocks() = host::BlocksState{};
    host::routing() = host::RoutingState{};
    host::terminals() = host::TerminalsState{};
    host::variants() = host::VariantsState{};
    host::lightWeightOccurrences().clear();
    host::assembly() = host::AssemblyState{};
    host::stock() = host::StockState{};
    host::splinePaths() = host::SplinePathState{};
    ResetSelectionFamilies();
    ResetPathCreationFamilies();
    ResetLibraryFamilies();
    host::routingPathPreferences() = host::RoutingPathPreferencesState{};
    host::bendTables() = host::BendTablesState{};
    host::appViewChainData() = ROUTE_app_view_chain_data_s{};
    ResetCollectorFamilies();
    ResetHealPathFamilies();
    ResetOverstockFamilies();
    ResetDuctSizeFamilies();
    ResetQuickPathFamilies();
    ResetSplitDuctFamilies();
    ResetStockTransitionFamilies();
    host::ResetStockThicknesses();
    ResetSweptTwistFamilies();
    ResetPlacePartFamilies();
    ResetCustomerDefaults();
    ResetFabricationFamilies();
    ResetPortConnectionFamilies();
    ResetDesignRuleFamilies();
    ResetCablewaysFamily();
    ResetWatertightFittingsFamily();
    ResetCornerFamilies();
    ResetTransformPathFamilies();
    host::measurementDisplay() = host::MeasurementDisplayState{};
    host::plugins() = host::PluginState{};

    // This record is cleared field by field, not replaced, because it also holds the allocator's
    // blocks, bad frees and next serial. CheckMemory and startSession run after this function and
    // still need them.
    auto& base = host::base();
    base.log.clear();
    base.notes.clear();
    base.translated.clear();
    base.catalogue.clear();
    base.persistent.clear();
    base.checkingLevel = 0;
    base.runtimeEnvironment = RTENV_INITIAL_ENVIRONMENT;
    base.environmentsSet.clear();
}

std::vector<std::string> Host::unusedScripts() { return host::UnusedScripts(); }

void Host::setCheckingLevel(int level) { host::base().checkingLevel = level; }

int Host::fireEvent(int reason, const void* callData) { return host::FireEvent(reason, callData); }
const std::vector<host::Subscription>& Host::subscriptions() const { return host::events().subscriptions; }
int Host::runQueuedCallbacks() { return host::RunQueuedEventCallbacks(); }

const std::vector<host::UndoMark>& Host::undoMarks() const { return host::part().marks; }
std::size_t Host::undoRecords() const { return host::part().log.size(); }
int Host::updates() const { return host::part().updates; }

} // namespace hostsim
