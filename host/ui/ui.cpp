/*
 * Plays the dialog framework for scripted users: a command makes a dialog from a class name, sets
 * it up, lets a script work it and press a button, then records the outcome and ends the dialog.
 * Blocks form a tree through their sub-object attributes, and a reported change runs the owner's
 * update(), at once or gathered with others. Messages, focus, sizes and results go into the shared
 * UIState that ui() returns, much of it keyed by block address. Setup order matters:
 * initialization data, init, restored properties, defaults, post constructors, type choice,
 * script.
 */
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "expr/ExprState.hpp"
#include "geom/Display.hpp"
#include "geom/GeomState.hpp"
#include "geom/PreviewBody.hpp"
#include "journal/Builder.hpp"
#include "om/OMState.hpp"
#include "part/Undo.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/Focus.hpp"
#include "ui/HostCommands.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace Velt::host {

// Every dialog and block derives from it; only its subclasses are ever made.
const OM::HostClassRegistrar registrar{{"Velt::UICOMP", "Velt::OM::MethodicObject", nullptr}};

namespace {
// Expression errors are shown in the framework's error box.
void showExprError(const char* title, const char* const* lines, int count) {
    mtErrorDialog(title, lines, count, true, nullptr);
}
// The comma expression installs the handler while the globals are initialized and then yields
// true; the constant exists to carry that call.
const bool g_exprErrorBoxInstalled = (SetExprErrorBox(&showExprError), true);
} // namespace

// Built on the first call, so initializers of globals in other files can use it whatever order
// they run in.
UIState& ui() {
    static UIState state;
    return state;
}

// Passes a block's change one level up. Reporting the block to itself makes changed() pick the
// block's owner as target, and that owner's own answer comes through here again, so a change can
// climb several levels. An answer other than 1, or a block not registered as a forwarder, stops
// it.
void ForwardAnswer(UICOMP* block, OM::UpdateResult result) {
    if (result.value == 1 && ui().answerForwarders.count(block) && block->ask_parent())
        block->changed(block, UIEvent::Changed);
}

namespace {
// The hooks are empty until the setters below fill them. Without them a request for the preview
// block or the type choice raises an error, while ask_git just answers null.
PreviewBlockMaker g_makePreviewBlock = nullptr;
TypeChoiceHooks g_typeChoice;
DialogInteraction g_dialogInteraction = nullptr;
} // namespace

void SetPreviewBlockMaker(PreviewBlockMaker make) { g_makePreviewBlock = make; }
void SetTypeChoiceHooks(const TypeChoiceHooks& hooks) { g_typeChoice = hooks; }
void SetDialogInteraction(DialogInteraction interaction) { g_dialogInteraction = interaction; }

// Looks the manager up instead of calling GetStateMgr, which would create one for a dialog that
// has no states.
void StateOptionChosen(const UICOMP& block, const UString& option) {
    auto found = ui().stateManagers.find(block.ask_dialog());
    if (found != ui().stateManagers.end())
        found->second->OptionChosen(&block, option);
}

// Names a block by the attributes that lead to it from its dialog, and gives the dialog's class
// through dialogClass if that is not null. A dialog itself has an empty path.
std::string BlockPath(const UICOMP& block, std::string* dialogClass) {
    std::string path;
    const UICOMP* current = &block;
    for (const UICOMP* owner = current->ask_parent(); owner; current = owner, owner = owner->ask_parent()) {
        // Only single references (count 0) are matched by address. A block held in a
        // variable-length array matches none, so its step adds no name to the path.
        for (const ClassAttributeStruct* a : OM::AllAttributes(owner->ClassId())) {
            if (!(a->flags & OM::FlagSubObject) || a->type != OM::TypeReference || a->count != 0)
                continue;
            if (*reinterpret_cast<OM::Object* const*>(reinterpret_cast<const char*>(owner) + a->offset) !=
                current)
                continue;
            // The walk goes upwards, so each name is put in front: an attribute "value" inside a
            // block held as "limits" first gives "value", then "limits.value".
            path = path.empty() ? std::string(a->name) : std::string(a->name) + "." + path;
            break;
        }
    }
    // The loop stops at the block without an owner, so current is now the dialog.
    if (dialogClass) {
        const char* name = OM_ask_class_name(current->ClassId());
        *dialogClass = name ? name : "";
    }
    return path;
}

namespace {

// Keeps the text both as sent and as translated, so that either form can be looked at later.
void record(const char* kind, const char* title, const std::string& sent) {
    ui().messages.push_back({kind, title ? title : "", sent, Velt::host::Translated(sent.c_str())});
}

// Joins translated lines with a newline between them. A null line still takes its place: "a",
// null, "b" gives "a", an empty line and "b". A null array gives an empty text.
std::string joinLines(const char* const* lines, int count) {
    std::string out;
    for (int i = 0; lines && i < count; ++i) {
        if (i)
            out += '\n';
        out += lines[i] ? Velt::host::Translated(lines[i]) : "";
    }
    return out;
}

std::string joinSent(const char* const* lines, int count) {
    std::string out;
    for (int i = 0; lines && i < count; ++i) {
        if (i)
            out += '\n';
        out += lines[i] ? lines[i] : "";
    }
    return out;
}

// Adds the message at the end of the list; callers that have a flag or buttons to add rely on this
// and write to messages.back() straight afterwards.
void box(const char* kind, const char* title, const char* const* lines, int count) {
    ui().messages.push_back({kind, title ? title : "", joinSent(lines, count), joinLines(lines, count)});
}

// The index of the button the scripted user answers the question of the title with.
int NextAnswer(const char* title, int buttonCount) {
    // Each question uses up one queued answer. With none queued it raises a script error instead
    // of picking a button, so an unplanned question cannot pass unnoticed.
    auto& answers = ui().questionAnswers;
    if (answers.empty())
        throw ScriptError(std::string("unexpected question: ") + (title ? title : ""));
    const int answer = answers.front();
    answers.pop_front();
    // The answer has already left the queue, so a bad one is not tried again on the next question.
    // With two buttons only 0 and 1 are accepted.
    if (answer < 0 || answer >= buttonCount)
        throw ScriptError("scripted answer names no button of the question");
    return answer;
}

// Children before their owner, as the framework configures a tree.
void postOrder(UICOMP& block, void (UICOMP::*step)()) {
    for (UICOMP* child : block.ask_children())
        postOrder(*child, step);
    (block.*step)();
}

// Children are configured before their owner, so an owner's settings on its blocks come after the
// blocks' own defaults. Within a block the customer defaults come second and can replace the
// default configuration.
void configure(UICOMP& block) {
    for (UICOMP* child : block.ask_children())
        configure(*child);
    block.set_default_configuration();
    block.set_data_from_customer_default();
}

// The script for this opening: the first queued one, taken now so that an opening nested in
// it takes the next; else the one for every opening.
template <class Script>
std::optional<Script> scriptFor(const std::string& name, std::map<std::string, std::deque<Script>>& queued,
                                const std::map<std::string, Script>& everyOpening) {
    if (auto q = queued.find(name); q != queued.end() && !q->second.empty()) {
        Script script = std::move(q->second.front());
        q->second.pop_front();
        return script;
    }
    // The script for every opening is returned as a copy and stays registered, unlike a queued
    // one, which is used up.
    if (auto every = everyOpening.find(name); every != everyOpening.end())
        return every->second;
    return std::nullopt;
}

// Gives one line for each name with scripts left over, such as "Name: 2 queued user scripts not
// used". Scripts meant for every opening are not counted, since they need not run.
std::vector<std::string> unusedQueuedScripts() {
    std::vector<std::string> unused;
    auto report = [&](const auto& queued, const char* what) {
        for (const auto& [name, scripts] : queued) {
            if (!scripts.empty())
                unused.push_back(name + ": " + std::to_string(scripts.size()) + " queued " + what +
                                 (scripts.size() == 1 ? " script" : " scripts") + " not used");
        }
    };
    report(ui().queuedDialogScripts, "user");
    report(ui().queuedStandIns, "stand-in");
    return unused;
}

// Registers the report through a global object, so it is in place before any command runs.
const UnusedScriptReporter queuedScriptReporter(unusedQueuedScripts);

// The builders the framework ends with the block: those attached to it or the blocks below it,
// each once, in the order met. A block that told the framework (set_delete_builder_on_destroy)
// decides for its builder; for the others a builder goes when it was made from tag `first` on.
// A builder a block said to keep stays, whichever other block holds it too.
void attachedBuilders(const UICOMP& block, tag_t first, std::vector<tag_t>& ended, std::vector<tag_t>& kept) {
    if (JAX_BUILDER* builder = block.GetBuilder()) {
        const tag_t tag = builder->Tag();
        const std::optional<bool> said = DeletesBuilderOnDestroy(block);
        // With first at 100 and nothing said, a builder with tag 90 is passed over and one with
        // tag 120 is ended. A block that said something has its builder listed whatever the tag:
        // under ended for true, under kept for false.
        if (said || tag >= first) {
            std::vector<tag_t>& into = said.value_or(true) ? ended : kept;
            if (std::find(into.begin(), into.end(), tag) == into.end())
                into.push_back(tag);
        }
    }
    for (const UICOMP* child : block.ask_children())
        attachedBuilders(*child, first, ended, kept);
}

// Created on first use, so commands can be registered from initializers of globals in other files.
std::map<std::string, HostCommand>& hostCommands() {
    static std::map<std::string, HostCommand> registered;
    return registered;
}

// The command's answer for an OK: accepted when the dialog's apply succeeded, else its status.
int Accepted(int applied) { return applied == 0 ? UIFW_ACCEPTED : applied; }

int runCommand(const char* className, void* initObject, void* initData, bool editing) {
    UIState& state = ui();
    const char* name = className ? className : "";
    const OM::ClassInfo* cls = OM::FindClass(name);
    if (auto standIn = scriptFor(name, state.queuedStandIns, state.standIns)) {
        const int answer = (*standIn)(initObject, initData);
        state.commands.push_back({name, "stand-in", answer});
        return answer;
    }
    if (HostCommand hostCommand = FindHostCommand(name)) {
        const int answer = hostCommand(initObject, initData);
        state.commands.push_back({name, "host", answer});
        return answer;
    }
    if (!cls)
        ERROR_raise("uifw", __LINE__, OM::UnknownClassCode, "Unknown class %s", name);

    // Tags are handed out in increasing order and never again: those from here on are the command's.
    const tag_t firstTag = OM::om().nextTag;
    OM::Object* object = OM::ObjectFactory::CreateObject(cls->id, 1, nullptr);
    // The factory can make objects that are not blocks. Such an object is deleted before the error
    // is raised, as nothing else holds it yet.
    auto* dialog = dynamic_cast<UICOMP*>(object);
    if (!dialog) {
        OM::DeleteObject(object);
        ERROR_raise("uifw", __LINE__, OM::UnknownClassCode, "Class %s is not a UI component", name);
    }
    state.openDialogs.push_back(dialog);
    // Entered before init, because IsEditMode looks the dialog up here and init may ask. The
    // block's destructor takes it out again.
    if (editing)
        state.editingDialogs.insert(dialog);
    // Shared by the normal and the failing end. EndComponent deletes the dialog, so it comes last
    // and the pointer must not be used after close().
    auto close = [&] {
        std::erase(state.openDialogs, dialog);
        state.finishing.erase(dialog);
        EndComponent(*dialog, firstTag);
    };
    int answer = 0;
    try {
        // The init data (a preselection) comes first, so that init can start the builder from it.
        dialog->SetInitializationData(initData);
        dialog->init(initObject);
        // Restored before configure, so the defaults and customer defaults run after it and can
        // still replace what it set.
        RestoreProperties(*dialog);
        configure(*dialog);
        postOrder(*dialog, &UICOMP::dialog_post_constructor);
        StartTypeChoice(*dialog);
        auto script = scriptFor(name, state.queuedDialogScripts, state.dialogScripts);
        if (!script)
            throw ScriptError(std::string("no scripted user for ") + name);
        Press press = (*script)(*dialog);
        // An OK the dialog refuses (a non-zero answer), or a Cancel it refuses
        // (UIFW_CANCEL_REFUSED), leaves it up, and the user goes on with it: the script queued
        // next for the class (host.user().next) acts on the same dialog. With none queued the
        // test has seen what it wanted: the command ends with that answer, or cancelled.
        while (state.finishing.count(dialog) == 0) {
            if (press == Press::Ok) {
                // Pressing OK while okay() is false is a mistake in the script and ends the
                // command with an error. A non-zero answer from on_okay is different: the dialog
                // refuses and stays up.
                if (!dialog->okay())
                    throw ScriptError(std::string("OK pressed while not allowed in ") + name);
                answer = dialog->on_okay();
                if (answer == 0)
                    break;
            } else if (dialog->on_cancel() != UIFW_CANCEL_REFUSED) {
                break;
            }
            // Only the queue is asked here, not the script for every opening: one that keeps
            // pressing a refused button would run on the same dialog without end.
            auto queued = state.queuedDialogScripts.find(name);
            if (queued == state.queuedDialogScripts.end() || queued->second.empty())
                break;
            if (press == Press::Ok)
                state.commands.push_back({name, "ok refused", answer});
            else
                state.commands.push_back({name, "cancel refused", UIFW_CANCEL_REFUSED});
            script = std::move(queued->second.front());
            queued->second.pop_front();
            press = (*script)(*dialog);
        }
        // A finish requested while the first script ran takes the place of the button it returned:
        // the loop is skipped and the OK is carried out here, provided okay() allows it.
        if (state.finishing.erase(dialog) > 0) {
            if (!dialog->okay())
                throw ScriptError(std::string("the command finished while OK was not allowed in ") + name);
            answer = Accepted(dialog->on_okay());
            RememberProperties(*dialog);
            state.commands.push_back({name, "finish", answer});
        } else if (press == Press::Ok) {
            // The answer is 0 after an accepted OK, which becomes UIFW_ACCEPTED. If the OK was
            // refused and no further script was queued, the refusing answer is passed on
            // unchanged.
            answer = Accepted(answer);
            RememberProperties(*dialog);
            state.commands.push_back({name, "ok", answer});
        } else {
            // Also reached when the dialog refused the cancel and no further script was queued.
            // This path does not call RememberProperties.
            answer = UIFW_CANCELLED;
            state.commands.push_back({name, "cancel", answer});
        }
    } catch (...) {
        // The failure is recorded and the dialog ended before the exception goes on, so a later
        // command does not find this one in openDialogs.
        state.commands.push_back({name, "error", 0});
        close();
        throw;
    }
    close();
    return answer;
}

} // namespace

// Gives a dialog with types its starting type through type_changed: the one the types block shows,
// or 0 without a block or a value hook. It runs after the tree is configured, so the block's value
// includes its defaults.
void StartTypeChoice(UICOMP& dialog) {
    if (dialog.ask_num_types() <= 0)
        return;
    UICOMP* types = dialog.ask_types_block();
    dialog.type_changed(types && g_typeChoice.value ? g_typeChoice.value(*types) : 0);
}

void ConfigureTree(UICOMP& block) { configure(block); }

// Answers 1 if the dialog lists this name with this type, else 0, but hands the key to the dialog
// in both cases. The dialog allocates the arrays and this function releases them, the names first.
int PressAccelerator(UICOMP& dialog, const char* name, int type) {
    int count = 0;
    char** names = nullptr;
    int* types = nullptr;
    dialog.ask_accelerator(&count, &names, &types);
    bool known = false;
    for (int i = 0; i < count; ++i) {
        if (names[i] && std::strcmp(names[i], name) == 0 && types[i] == type)
            known = true;
        SM_free(names[i]);
    }
    SM_free(names);
    SM_free(types);
    // The framework hands the key on as typed; the dialog decides what it means.
    dialog.on_accelerator(name, type);
    return known ? 1 : 0;
}

// Unlike OK this leaves the dialog open and returns on_apply's answer as it is. A hidden Apply
// button or a false okay() counts as a mistake in the script.
int PressApply(UICOMP& dialog) {
    if (dialog.ask_ui_options()->GetHideApply())
        throw ScriptError("Apply pressed on a dialog that shows no Apply button");
    if (!dialog.okay())
        throw ScriptError("Apply pressed while not allowed");
    const int answer = dialog.on_apply();
    RememberProperties(dialog);
    return answer;
}

// A block without an owner reports to itself. The result is 1 whatever the owner's update
// answered; that answer is found in updateResults.
OM::UpdateResult NotifyChanged(UICOMP& block, int event) {
    UICOMP* owner = block.ask_parent();
    UICOMP& target = owner ? *owner : block;
    target.changed(&block, event);
    return OM::UpdateResult(1);
}

// Ends a block tree and then the builders that belonged to it. firstTag separates builders made
// since the command began from older ones.
void EndComponent(UICOMP& component, tag_t firstTag) {
    // Collected before anything is destroyed, because the search walks the live blocks. Tags are
    // kept rather than pointers, since ending one object can end another.
    std::vector<tag_t> builders, kept;
    attachedBuilders(component, firstTag, builders, kept);
    std::erase_if(builders, [&](tag_t b) { return std::find(kept.begin(), kept.end(), b) != kept.end(); });
    // These steps need the component alive: the cascade walks its children, the preview is found
    // through its dialog, and the notes are matched by its address.
    component.cascade_destroy();
    component.delete_preview();
    std::erase_if(ui().graphicsNotes, [&](const auto& note) { return note->ask_owner() == &component; });
    OM::DeleteObject(&component);
    for (tag_t builder : builders) {
        // One owned by another object goes with its owner; one gone already is skipped.
        OM::Object* live = Velt::OM::ObjectOfTag(builder);
        if (live && !live->Owner())
            OM::DeleteObject(live);
    }
    // The points condemned while it was up go unless the model has come to stand on them.
    SweepCondemned(firstTag);
}

void ShowWarning(const char* title, const char* const* lines, int count) {
    box("warning", title, lines, count);
}

// Registering a name again replaces the earlier command.
void RegisterHostCommand(const std::string& name, HostCommand run) { hostCommands()[name] = run; }

// Answers null for an unknown name; runCommand relies on this to go on to the dialog class.
HostCommand FindHostCommand(const std::string& name) {
    auto found = hostCommands().find(name);
    return found == hostCommands().end() ? nullptr : found->second;
}

} // namespace Velt::host

namespace Velt {

using host::ui;

// Gives the host functions, which are not members of UICOMP, a way to its event map and its
// builder setting.
struct UICOMPAccess {
    static std::map<const UICOMP*, int>& Events(UICOMP& c) { return c.m_events; }
    static std::optional<bool> DeletesBuilder(const UICOMP& c) { return c.m_deleteBuilderOnDestroy; }
};

// An empty result means the block never said anything, which attachedBuilders treats differently
// from true: only then does the builder's tag decide.
std::optional<bool> host::DeletesBuilderOnDestroy(const UICOMP& block) {
    return UICOMPAccess::DeletesBuilder(block);
}

// Puts the events of several blocks into the owner's map before report() runs, so that the owner's
// update finds them through ask_event together with the reporter's event. The raised map must
// outlive the call, as the guard reads it again at the end.
void host::ReportRaisedBy(UICOMP& owner, const UICOMP& reporter, const std::map<const UICOMP*, int>& raised,
                          const std::function<void()>& report) {
    std::map<const UICOMP*, int>& events = UICOMPAccess::Events(owner);
    for (const auto& [block, event] : raised)
        events[block] = event;
    // An update still to come (the change gathered into a refresh, or its owner's update waiting)
    // finds them with the reporter's own event and lets all of them go once it has run.
    struct Forget {
        std::map<const UICOMP*, int>& events;
        const UICOMP& reporter;
        const std::map<const UICOMP*, int>& raised;
        ~Forget() {
            // The reporter's event is still there when its update has not run yet. Otherwise the
            // update is over and the raised events are taken out, also when report() throws.
            if (events.count(&reporter) != 0)
                return;
            for (const auto& entry : raised)
                events.erase(entry.first);
        }
    } forget{events, reporter, raised};
    report();
}

// Runs the actions while changed() only collects the owners that were told something, then gives
// each of them one update. Three changed blocks under one owner thus cause one update instead of
// three.
void host::NotifyChangedTogether(const std::function<void()>& actions) {
    host::UIState& state = ui();
    std::vector<UICOMP*> owners;
    {
        ++state.gathering;
        struct Close {
            host::UIState& state;
            std::vector<UICOMP*>& owners;
            ~Close() {
                // Only the outermost call takes the owners. A nested one ends with the counter
                // still above 0, gets an empty list and updates nothing, leaving its changes to
                // the outer call. The guard lowers the counter even if the actions throw.
                if (--state.gathering == 0)
                    owners = std::exchange(state.gatheredOwners, {});
            }
        } close{state, owners};
        actions();
    }
    // The owners' own owners (a list holding changed rows, the dialog above it) wait too. The
    // updates run the deepest owner first, so that what an update passes on to an owner above
    // reaches that owner's one update with its own blocks' changes; an owner above that heard of
    // nothing has no update.
    const auto depthOf = [](const UICOMP* block) {
        // Counts the owners above a block: 0 for the dialog, 1 for a list in it, 2 for a row of
        // that list.
        int depth = 0;
        for (const UICOMP* up = block->ask_parent(); up; up = up->ask_parent())
            ++depth;
        return depth;
    };
    std::vector<std::pair<int, UICOMP*>> order;
    for (UICOMP* owner : owners)
        order.emplace_back(depthOf(owner), owner);
    // Adds the owners above as well, each once. The loop runs over owners rather than order,
    // because order grows meanwhile.
    for (UICOMP* owner : owners)
        for (UICOMP* up = owner->ask_parent(); up; up = up->ask_parent())
            if (std::find_if(order.begin(), order.end(), [up](const auto& o) { return o.second == up; }) ==
                order.end())
                order.emplace_back(depthOf(up), up);
    // Deepest first: a row at depth 2 is updated before its list at 1 and the dialog at 0. The
    // stable sort keeps owners of equal depth in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<UICOMP*> waitingFor;
    for (const auto& o : order)
        waitingFor.push_back(o.second);
    // Restores the former waiting list at the end, also after an exception, so that a gathering
    // started inside an update does not disturb the one around it.
    struct Waiting {
        host::UIState& state;
        std::vector<UICOMP*> before;
        ~Waiting() { state.waitingOwners = std::move(before); }
    } waiting{state, std::exchange(state.waitingOwners, waitingFor)};
    for (const auto& o : order) {
        UICOMP* owner = o.second;
        // Taken off the waiting list before its update, so a change that reaches this owner during
        // or after that update is handled at once instead of waiting for a turn that has passed.
        std::erase(state.waitingOwners, owner);
        // An owner above that was added only as a precaution has no events and is left out.
        if (UICOMPAccess::Events(*owner).empty())
            continue;
        struct Clear {
            UICOMP* owner;
            ~Clear() { UICOMPAccess::Events(*owner).clear(); }
        } clear{owner};
        const OM::UpdateResult result = owner->update();
        state.updateResults[owner].push_back(result.value);
        // The owner above is still waiting, so a forwarded change only leaves an event there,
        // which that owner's own turn then finds.
        host::ForwardAnswer(owner, result);
    }
}

UICOMP::UICOMP(int i, void* data) : OM::MethodicObject(i, data) {}
// The erasures below drop state kept under this block's address; a block made later could get the
// same address and would otherwise inherit it.
UICOMP::~UICOMP() {
    if (ui().focused == this)
        ui().focused = nullptr;
    if (auto id = ui().itemIds.find(this); id != ui().itemIds.end()) {
        ui().items.erase(id->second);
        ui().itemIds.erase(id);
    }
    std::erase(ui().dialogsWithoutFocus, this);
    ui().refreshes.erase(this);
    ui().selfReports.erase(this);
    ui().updateResults.erase(this);
    ui().answerForwarders.erase(this);
    ui().focusNotes.erase(this);
    // Replaced by null instead of erased, because MoveFocus pops one entry for each it pushed. A
    // missing entry would make it pop someone else's.
    std::replace(ui().gainingFocus.begin(), ui().gainingFocus.end(), static_cast<UICOMP*>(this),
                 static_cast<UICOMP*>(nullptr));
    std::erase(ui().focusHolders, this);
    delete m_layout;
    // The member is cleared before the object is deleted, so that nothing reached during the
    // deletion finds a half-destroyed block through it. The types block below is treated the same
    // way.
    if (m_previewBlock) {
        UICOMP* preview = m_previewBlock;
        m_previewBlock = nullptr;
        OM::DeleteObject(preview);
    }
    if (m_typesBlock) {
        UICOMP* types = m_typesBlock;
        m_typesBlock = nullptr;
        OM::DeleteObject(types);
    }
    // The dialog's preview goes with it, whoever ends it.
    Geom::DeletePreviewBodies(m_previewBodies);
    ui().editingDialogs.erase(this);
    ui().stateManagers.erase(this);
    ui().dialogOptions.erase(this);
    ui().commandsOfDialogs.erase(this);
    ui().dialogDataUpdates.erase(this);
    ui().dialogWidths.erase(this);
    ui().dialogSizes.erase(this);
}

void UICOMP::on_undo_pre() {}
void UICOMP::on_undo() {}
int UICOMP::ask_num_static_gwif_items() { return 0; }

// One options object serves the whole dialog, whichever block asks. It is made on the first
// request and freed with the dialog, so the pointer must not be kept longer.
UIFW_options* UICOMP::ask_ui_options() const {
    const UICOMP* dialog = ask_dialog();
    auto& options = ui().dialogOptions[dialog];
    if (!options)
        options = std::make_unique<UIFW_options>(dialog);
    return options.get();
}

// Made on the first request, and only for a dialog that has types; otherwise the answer is null.
// The dialog holds the block for its whole tree and deletes it in its destructor.
UICOMP* UICOMP::ask_types_block() {
    UICOMP* dialog = ask_dialog();
    if (!dialog->m_typesBlock && dialog->ask_num_types() > 0) {
        if (!host::g_typeChoice.make)
            ERROR_raise("uicomp", __LINE__, OM::UnknownClassCode, "The type choice is not available");
        dialog->m_typesBlock = host::g_typeChoice.make(*dialog);
    }
    return dialog->m_typesBlock;
}

// The manager is shared by all blocks of a dialog, so states and rules added through different
// blocks work together.
UIFW_state_mgr* UICOMP::GetStateMgr() {
    auto& manager = ui().stateManagers[ask_dialog()];
    if (!manager)
        manager = std::make_unique<UIFW_state_mgr>();
    return manager.get();
}

const std::vector<tag_t>& UICOMP::ask_preview_bodies() const { return ask_dialog()->m_previewBodies; }

// The body list is emptied by the swap before the bodies are deleted, so the dialog no longer
// lists them during the deletion. The temporary display goes after the bodies; without a label
// there is none to remove.
void UICOMP::delete_preview() {
    std::vector<tag_t> held;
    held.swap(ask_dialog()->m_previewBodies);
    Geom::DeletePreviewBodies(held);
    auto found = ui().previewLabels.find(ask_dialog());
    if (found == ui().previewLabels.end())
        return;
    DSS_TEMP_delete_by_label(found->second);
    ui().previewLabels.erase(found);
}

// An owner that is not a block always counts as having the focus; a block goes by its dialog.
bool UIFW_observer_owner::ask_focus() const {
    const auto* block = dynamic_cast<const UICOMP*>(this);
    if (!block)
        return true;
    const auto& without = ui().dialogsWithoutFocus;
    return std::find(without.begin(), without.end(), block->ask_dialog()) == without.end();
}

// Climbs to the block without an owner, which can be this block itself, so the answer is never
// null. The dialog-wide state in ui() is looked up by this pointer.
UICOMP* UICOMP::ask_dialog() const {
    const UICOMP* root = this;
    while (const UICOMP* owner = root->ask_parent())
        root = owner;
    return const_cast<UICOMP*>(root);
}

// Held by the dialog, so all its blocks share one preview block. It is made on the first request
// and deleted in the dialog's destructor.
UICOMP* UICOMP::ask_preview_block() {
    UICOMP* dialog = ask_dialog();
    if (!dialog->m_previewBlock) {
        if (!host::g_makePreviewBlock)
            ERROR_raise("uicomp", __LINE__, OM::UnknownClassCode, "The preview block is not available");
        dialog->m_previewBlock = host::g_makePreviewBlock();
    }
    return dialog->m_previewBlock;
}

void UICOMP::refresh_dialog() { ++ui().refreshes[ask_dialog()]; }

// Allocated on the first request and held by the dialog; the destructor deletes it.
UIFW_dialog_layout* UICOMP::ask_dialog_layout() {
    UICOMP* dialog = ask_dialog();
    if (!dialog->m_layout)
        dialog->m_layout = new UIFW_dialog_layout;
    return dialog->m_layout;
}

void UICOMP::init(void* initObject) { m_initObject = initObject; }
void UICOMP::SetInitializationData(void*) {}
void UICOMP::set_default_configuration() {}
void UICOMP::set_data_from_customer_default() {}
void UICOMP::dialog_post_constructor() {}
// Builds the blocks with the editing state stored by the last create_tree.
void UICOMP::post_init() { create_tree(m_editing); }

void UICOMP::filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // A block without its own rule defers to its owner, which sees every pick of its tree.
    if (UICOMP* owner = ask_parent(); owner && accept && *accept)
        owner->filter(requester, candidate, accept);
}

// Like filter, it climbs only while the pick is still accepted, so a refusal lower down is final
// and the owners above are not asked.
void UICOMP::snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (UICOMP* owner = ask_parent(); owner && accept && *accept)
        owner->snap_filter(requester, candidate, accept);
}

void UICOMP::focus(bool) {}
void UICOMP::focus_notify(OM::Object* object, bool gained) {
    ui().focusNotes[this].emplace_back(object, gained);
}
bool UICOMP::can_focus() { return true; }
void UICOMP::keyboard_focus_notify(OM::Object*, bool) {}

void UICOMP::ask_properties(UI::FW::PropertyList& properties) {
    for (auto& [name, value] : m_properties)
        properties.push_back({UString(name), value});
}

// Stores the value under its private name and replaces an earlier one, whatever its type was.
void UICOMP::set_property(const UI::FW::Property& property) {
    m_properties[property.privateName.str()] = property.value;
}

// The default answer 0 keeps a change from climbing, since ForwardAnswer passes on only a 1.
OM::UpdateResult UICOMP::update() { return OM::UpdateResult(0); }
bool UICOMP::okay() { return true; }
int UICOMP::on_okay() { return on_apply(); }

int UICOMP::on_apply() {
    // A base apply that refuses (a non-zero answer, nothing committed) is scripted by this name.
    if (auto s = host::ScriptedStatus("UICOMP::on_apply"))
        return *s;
    // Without a builder there is nothing to commit, and the apply counts as successful. A failed
    // commit is raised as an error rather than returned, so it does not look like a dialog that
    // refuses.
    if (!m_builder)
        return 0;
    auto* builderInterface = JAM::GetInterface<JAM::BuilderInterface>("Builder");
    tag_t committed = NULL_TAG;
    const int status = builderInterface->Commit(m_builder, &committed);
    if (status != 0)
        ERROR_raise("uicomp", __LINE__, status, "Commit failed");
    return 0;
}

int UICOMP::on_cancel() { return 0; }

// The child is asked with null, which makes it answer for itself. The test against this stops a
// block from asking itself forever.
int UICOMP::step_status(UICOMP* child) {
    if (child && child != this)
        return child->step_status(nullptr);
    return UIFW_STEP_STATUS_OPTIONAL;
}

void UICOMP::cascade_destroy() {
    for (UICOMP* child : ask_children())
        child->cascade_destroy();
}

void UICOMP::on_panic(void*, const UIFW_notification*) {}

void UICOMP::ask_accelerator(int* count, char*** names, int** types) {
    *count = 0;
    *names = nullptr;
    *types = nullptr;
}

void UICOMP::on_accelerator(const char*, int) {}
// Asks the dialog for bodies through the overload with arguments and shows them. If it gives none,
// the preview already on display stays.
void UICOMP::preview_body() {
    int count = 0;
    tag_t* bodies = nullptr;
    preview_body(&count, &bodies);
    if (count > 0 && bodies) {
        // The old preview goes first: it is found through the body list and the label that are
        // overwritten below.
        delete_preview();
        // The objects displayed between the new label and its end can later be removed together by
        // that label, which delete_preview does.
        const int label = DSS_TEMP_new_label();
        DSS_TEMP_display_objects(bodies, count, -1);
        DSS_TEMP_end_label();
        ui().previewLabels[this] = label;
        // The preview bodies among them are the framework's from now on.
        m_previewBodies.assign(bodies, bodies + count);
    }
    // Releases only the array; the bodies live on under the tags copied into m_previewBodies.
    SM_free(bodies);
}

void UICOMP::preview_body(int* count, tag_t** bodies) {
    if (count)
        *count = 0;
    if (bodies)
        *bodies = nullptr;
}

int UICOMP::ask_num_types() { return 0; }
void UICOMP::ask_types(UICOMP_type_s*) {}
void UICOMP::type_changed(int) {}
// Runs on the dialog, because the preview's bodies and label are looked up there.
void UICOMP::preview() { ask_dialog()->preview_body(); }
void UICOMP::reactivate() {}
void UICOMP::deactivate() {}
// A block without graphics input of its own has none; an open dialog answers its own interaction,
// whose drag state tells whether the user drags in it now.
UIFW_git* UICOMP::ask_git() {
    if (ask_parent() || !host::g_dialogInteraction)
        return nullptr;
    return host::g_dialogInteraction(*this);
}

bool UICOMP::value_changed(UIFW_double_observer*, const double*, int, int) { return true; }

int UICOMP::ask_num_dialog_items() { return 0; }
void UICOMP::ask_dialog_items(UIFW_dialog_item_s*) {}

int UICOMP::ask_num_popup_items() { return 0; }
int UICOMP::ask_popup_items(DYN_POP_item_s*) { return 0; }

UIFW_uifw* UICOMP::ask_framework() const { return UIFW_ask_uifw(); }

void UICOMP::SetBuilder(JAX_BUILDER* builder) { m_builder = builder; }

// Stores an explicit choice; as long as this is not called the setting stays empty, and the
// builder's tag decides whether it is ended.
void UICOMP::set_delete_builder_on_destroy(bool deleteIt) {
    host::ScriptedRaise("UICOMP::set_delete_builder_on_destroy");
    m_deleteBuilderOnDestroy = deleteIt;
}

// Finds the child blocks from the class description: each sub-object attribute is read at its
// offset in the object. Empty slots and sub-objects that are not blocks fail the cast and are left
// out. The returned vector is a snapshot, so callers may change the tree while walking it.
std::vector<UICOMP*> UICOMP::ask_children() const {
    std::vector<UICOMP*> out;
    auto* self = const_cast<UICOMP*>(this);
    for (const ClassAttributeStruct* a : OM::AllAttributes(ClassId())) {
        if (!(a->flags & OM::FlagSubObject) || a->type != OM::TypeReference)
            continue;
        char* at = reinterpret_cast<char*>(self) + a->offset;
        if (a->count == OM::VariableCount) {
            for (OM::Object* child : *reinterpret_cast<OM::VarArray<OM::Object*>*>(at)) {
                if (auto* block = dynamic_cast<UICOMP*>(child))
                    out.push_back(block);
            }
        } else if (auto* block = dynamic_cast<UICOMP*>(*reinterpret_cast<OM::Object**>(at))) {
            out.push_back(block);
        }
    }
    return out;
}

// Creates a block for each empty sub-object slot that names an allowed class, using the first
// class listed, and does the same below it. Arrays are left out, as the class description does not
// say how many members they need.
void UICOMP::create_tree(bool editing) {
    m_editing = editing;
    for (const ClassAttributeStruct* a : OM::AllAttributes(ClassId())) {
        if (!(a->flags & OM::FlagSubObject) || a->type != OM::TypeReference || a->count == OM::VariableCount)
            continue;
        auto** slot = reinterpret_cast<OM::Object**>(reinterpret_cast<char*>(this) + a->offset);
        // A slot filled already, for instance by init, is kept; the call does not go down into
        // that block either.
        if (*slot || !a->hasAllowed || !a->allowedClasses || !a->allowedClasses[0])
            continue;
        OM::Object* made = OM::CreateObjectByName(a->allowedClasses[0]);
        auto* child = dynamic_cast<UICOMP*>(made);
        if (!child) {
            OM::DeleteObject(made);
            ERROR_raise("uicomp", __LINE__, OM::UnknownClassCode,
                        "Child block class %s is not a UI component", a->allowedClasses[0]);
        }
        // The child gets its owner before init runs, so that ask_parent and ask_dialog already
        // work there.
        OM::SetReferencedSubObject(this, *a->attributeId, child);
        // A builder made of sub-builders gives each child block its own.
        JAX_BUILDER* childBuilder = m_builder;
        if (auto* parts = dynamic_cast<UI::FW::ISubBuilders*>(m_builder))
            childBuilder = parts->AskSubBuilder(a->name);
        // The builder is set before init and is also its argument. create_tree comes last, so the
        // child's init can fill slots of its own first.
        child->SetBuilder(childBuilder);
        child->init(childBuilder);
        child->create_tree(editing);
    }
}

// Null for a block without an owner and also for one owned by something that is not a block;
// either way it is the top of its tree.
UICOMP* UICOMP::ask_parent() const { return dynamic_cast<UICOMP*>(Owner()); }

// Records the event with the block's owner and runs that owner's update, in which ask_event tells
// what happened. While changes are gathered, or the owner still has a turn coming, only the event
// is recorded.
void UICOMP::changed(UICOMP* block, int event) {
    if (block == this)
        host::ui().selfReports[this].push_back(event);
    // The target is the reporting block's own owner, even if the call was made on another block;
    // this block is used when there is none. Each block has one entry, so a later event replaces
    // an earlier one.
    UICOMP* target = (block && block->ask_parent()) ? block->ask_parent() : this;
    auto& events = UICOMPAccess::Events(*target);
    events[block] = event;
    host::UIState& state = host::ui();
    if (state.gathering > 0) {
        // Listed once however many of its blocks change. The event stays in the map until the
        // gathered update has run.
        if (std::find(state.gatheredOwners.begin(), state.gatheredOwners.end(), target) ==
            state.gatheredOwners.end())
            state.gatheredOwners.push_back(target);
        return;
    }
    if (std::find(state.waitingOwners.begin(), state.waitingOwners.end(), target) !=
        state.waitingOwners.end())
        return;
    // Removes the event once the update is over, even if it throws, so that it does not show up in
    // the next update. Events of other blocks are left alone.
    struct Clear {
        std::map<const UICOMP*, int>& events;
        const UICOMP* block;
        ~Clear() { events.erase(block); }
    } clear{events, block};
    const OM::UpdateResult result = target->update();
    host::ui().updateResults[target].push_back(result.value);
    host::ForwardAnswer(target, result);
}

// Answers 0 for a child that reported nothing. An event is normally there only until the owner's
// update has run.
int UICOMP::ask_event(const UICOMP* child) const {
    auto found = m_events.find(child);
    return found == m_events.end() ? 0 : found->second;
}

} // namespace Velt

namespace Velt::UI::FW {

namespace {
template <class T> void setProperty(UICOMP* block, const char* name, T value) {
    if (block && name)
        block->set_property({UString(name), PropertyValue(std::move(value))});
}

// The stored type must match exactly: an integer 5 is not found when asked for as a double. If
// nothing matches, out keeps its value; a null out just tests whether the property exists.
template <class T> bool askProperty(const UICOMP* block, const char* name, T* out) {
    if (!block || !name)
        return false;
    PropertyList properties;
    const_cast<UICOMP*>(block)->ask_properties(properties);
    for (auto& p : properties) {
        if (p.privateName == UString(name) && std::holds_alternative<T>(p.value)) {
            if (out)
                *out = std::get<T>(p.value);
            return true;
        }
    }
    return false;
}
} // namespace

void SetStringProperty(UICOMP* block, const char* name, const UString& value) {
    setProperty(block, name, value);
}
void SetIntegerProperty(UICOMP* block, const char* name, int value) { setProperty(block, name, value); }
void SetLogicalProperty(UICOMP* block, const char* name, bool value) { setProperty(block, name, value); }
void SetDoubleProperty(UICOMP* block, const char* name, double value) { setProperty(block, name, value); }
bool AskStringProperty(const UICOMP* block, const char* name, UString* out) {
    return askProperty(block, name, out);
}
bool AskIntegerProperty(const UICOMP* block, const char* name, int* out) {
    return askProperty(block, name, out);
}
bool AskLogicalProperty(const UICOMP* block, const char* name, bool* out) {
    return askProperty(block, name, out);
}
bool AskDoubleProperty(const UICOMP* block, const char* name, double* out) {
    return askProperty(block, name, out);
}

} // namespace Velt::UI::FW

using Velt::host::ui;

extern "C" {

int UIFW_create_command(const char* className, void* initObject, void* initData) {
    if (auto s = Velt::host::ScriptedStatus("UIFW_create_command"))
        return *s;
    return Velt::host::runCommand(className, initObject, initData, false);
}

// The undo mark is set before the dialog is made, so it also covers what the dialog does while it
// starts. The dialog then runs in edit mode.
int UIFW_edit_with_undo_command(const char* className, void* initObject, void* initData) {
    if (auto s = Velt::host::ScriptedStatus("UIFW_edit_with_undo_command"))
        return *s;
    UNDO_set_mark(UNDO_visible, className);
    return Velt::host::runCommand(className, initObject, initData, true);
}

void mtErrorDialog(const char* title, const char* const* lines, int lineCount, bool flag,
                   const char* const*) {
    Velt::host::ScriptedRaise("mtErrorDialog");
    Velt::host::box("error", title, lines, lineCount);
    // box has just added the message, so the last one is this one.
    Velt::host::ui().messages.back().flag = flag;
}
void MT_input_validation_message(const char* title, const char* text) {
    Velt::host::ScriptedRaise("MT_input_validation_message");
    const char* lines[] = {text ? text : ""};
    Velt::host::box("input validation", title, lines, 1);
}
int mtWarningDialog(const char* title, const char* const* lines, int lineCount, bool,
                    const char* const* buttons) {
    Velt::host::ScriptedRaise("mtWarningDialog");
    Velt::host::box("warning", title, lines, lineCount);
    // Without a button list it is a plain notice: it uses up no scripted answer and returns 0.
    if (!buttons)
        return 0;
    int buttonCount = 0;
    // The list ends with a null entry. The count limits the scripted answer, and only the first
    // button counts as accepting.
    while (buttons[buttonCount])
        ui().messages.back().buttons.emplace_back(buttons[buttonCount++]);
    return Velt::host::NextAnswer(title, buttonCount) == 0 ? UIFW_ACCEPTED : UIFW_CANCELLED;
}
void mtInformationDialog(const char* title, const char* const* lines, int lineCount, bool,
                         const char* const*) {
    Velt::host::ScriptedRaise("mtInformationDialog");
    Velt::host::box("information", title, lines, lineCount);
}

int mtQuestionDialog(const char* title, const char* const* lines, int lineCount, const char* const*,
                     int buttonCount) {
    // Recorded before the answer is taken, so a question nobody expected still appears among the
    // messages.
    Velt::host::box("question", title, lines, lineCount);
    return Velt::host::NextAnswer(title, buttonCount);
}

void mtPromptArea(const char* text) {
    Velt::host::ScriptedRaise("mtPromptArea");
    ui().cues.push_back(Velt::host::Translated(text));
}
// Clearing adds an empty cue instead of removing earlier ones, so the list remains a history.
void mtClearPromptArea(void) {
    Velt::host::ScriptedRaise("mtClearPromptArea");
    ui().cues.push_back("");
}
void mtStatusArea(const char* text) {
    Velt::host::ScriptedRaise("mtStatusArea");
    ui().status.push_back(Velt::host::Translated(text));
}
void mtStatusAreaImmediate(const char* text) {
    Velt::host::ScriptedRaise("mtStatusAreaImmediate");
    ui().status.push_back(Velt::host::Translated(text));
}
void qvUIupdateMessage(int area, const char* text) {
    Velt::host::ScriptedRaise("qvUIupdateMessage");
    ui().messageLine.emplace_back(area, text ? text : "");
}

void MT_update_dialog_data(Velt::UICOMP* dialog) {
    Velt::host::ScriptedRaise("MT_update_dialog_data");
    if (dialog)
        ++ui().dialogDataUpdates[dialog->ask_dialog()];
}

void mtSetDialogWidth(Velt::UICOMP* dialog, int width) {
    Velt::host::ScriptedRaise("mtSetDialogWidth");
    if (dialog)
        ui().dialogWidths[dialog->ask_dialog()] = width;
}

namespace {
// A resized dialog answers with that size, both width and height, even if a width was set as well.
// Otherwise a set width is used with height 264: a width of 500 gives 500 by 264, and none gives
// 423 by 264.
std::pair<int, int> shownSize(Velt::UICOMP* dialog) {
    const Velt::UICOMP* top = dialog->ask_dialog();
    if (auto resized = ui().dialogSizes.find(top); resized != ui().dialogSizes.end())
        return resized->second;
    auto width = ui().dialogWidths.find(top);
    return {width != ui().dialogWidths.end() ? width->second : 423, 264};
}
} // namespace

int MT_ask_dialog_width(Velt::UICOMP* dialog) {
    if (Velt::host::ScriptedEmpty("MT_ask_dialog_width") || !dialog)
        return 0;
    return shownSize(dialog).first;
}

int MT_ask_dialog_height(Velt::UICOMP* dialog) {
    if (Velt::host::ScriptedEmpty("MT_ask_dialog_height") || !dialog)
        return 0;
    return shownSize(dialog).second;
}

void LW_open(void) { ui().listingOpen = true; }
// Writing also marks the listing as open, so LW_open need not come first. A null text becomes an
// empty line.
void LW_write_line(const char* text) {
    ui().listingOpen = true;
    ui().listingLineOpen = false;
    ui().listing.push_back(text ? text : "");
}
}

namespace UIFW {
void error(Velt::UICOMP*, const Velt::UString& text) { Velt::host::record("block error", "", text.str()); }
void warning(Velt::UICOMP*, const Velt::UString& text) {
    Velt::host::record("block warning", "", text.str());
}
void diagnostic(Velt::UICOMP*, const Velt::UString& text) {
    Velt::host::record("diagnostic", "", text.str());
}
// Applies the whole dialog, whichever block is passed, and answers 1 when there is none or okay()
// does not allow it. Otherwise on_apply's answer is returned, and the properties are remembered
// even if it is not 0.
int PerformApply(Velt::UICOMP* dialog) {
    if (auto s = Velt::host::ScriptedStatus("UIFW::PerformApply"))
        return *s;
    Velt::UICOMP* top = dialog ? dialog->ask_dialog() : nullptr;
    if (!top || !top->okay())
        return 1;
    const int answer = top->on_apply();
    Velt::host::RememberProperties(*top);
    return answer;
}
// Only marks the dialog; runCommand carries out the OK when the script has returned, so the caller
// can still use the dialog after this.
void finish(Velt::UICOMP* dialog) {
    Velt::host::ScriptedRaise("UIFW::finish");
    if (Velt::UICOMP* top = dialog ? dialog->ask_dialog() : nullptr)
        ui().finishing.insert(top);
}
} // namespace UIFW

void UIFW_uifw::DisplayMessage(const Velt::UString& text, bool modal) {
    Velt::host::record(modal ? "modal display" : "display", "", text.str());
}

void UIFW_uifw::Warning(const Velt::UString& text, bool flag) {
    Velt::host::record("framework warning", "", text.str());
    ui().messages.back().flag = flag;
}

void UIFW_uifw::Error(const Velt::UString& text, bool flag) {
    Velt::host::record("framework error", "", text.str());
    ui().messages.back().flag = flag;
}

void UIFW_uifw::activate(Velt::UICOMP* block) {
    Velt::host::ScriptedRaise("UIFW_uifw::activate");
    if (block)
        ui().activations.push_back(block->Tag());
}

// Answers false when nothing moves: the block has the focus already or cannot take it. A null
// block takes the focus away from whoever has it.
bool Velt::host::MoveFocus(Velt::UICOMP* block) {
    Velt::UICOMP* previous = ui().focused;
    if (previous == block || (block && !block->can_focus()))
        return false;
    auto& gaining = ui().gainingFocus;
    auto& holders = ui().focusHolders;
    const auto within = [](const Velt::UICOMP* inner, const Velt::UICOMP* outer) {
        for (const Velt::UICOMP* b = inner; b; b = b->ask_parent())
            if (b == outer)
                return true;
        return false;
    };
    // A block that hands the focus on to one of its own blocks while it gains it keeps the focus
    // for them: it loses it only when the focus leaves it and its blocks.
    if (previous && block && !gaining.empty() && gaining.back() == previous && block != previous &&
        within(block, previous) && std::find(holders.begin(), holders.end(), previous) == holders.end())
        holders.push_back(previous);
    // Set before any block is told, so a handler that asks for the focus sees the new holder.
    ui().focused = block;
    if (previous)
        previous->focus(false);
    // Collected first, because the calls to focus(false) may move the focus again and change
    // holders during the walk. Going backwards tells the latest holder first.
    std::vector<Velt::UICOMP*> left;
    for (auto h = holders.rbegin(); h != holders.rend(); ++h)
        if (!block || !within(block, *h))
            left.push_back(*h);
    for (Velt::UICOMP* holder : left) {
        std::erase(holders, holder);
        holder->focus(false);
    }
    if (block) {
        // Marks the block as gaining while its focus(true) runs, which may itself move the focus.
        // Calls nest, so this is a stack, and the guard pops the entry even if the handler throws.
        gaining.push_back(block);
        struct Gained {
            std::vector<Velt::UICOMP*>& gaining;
            ~Gained() { gaining.pop_back(); }
        } gained{gaining};
        block->focus(true);
    }
    return true;
}

void UIFW_uifw::set_focus(Velt::UICOMP* block) {
    // A block's owners hear that it gained the focus, innermost first, once its own focus has
    // run and before the request returns; the block itself and the block that lost the focus
    // hear nothing: a command that wants them told tells them itself. A request that moves
    // nothing (the block has the focus already, or may not take it) tells no one.
    if (!Velt::host::MoveFocus(block) || !block)
        return;
    for (Velt::UICOMP* owner = block->ask_parent(); owner; owner = owner->ask_parent())
        owner->focus_notify(block, true);
}

Velt::UICOMP* UIFW_uifw::ask_focus() const { return ui().focused; }

// Dialogs can open others, so the one opened last is the current one.
Velt::UICOMP* UIFW_uifw::ask_current_dialog() const {
    if (Velt::host::ScriptedEmpty("UIFW_uifw::ask_current_dialog"))
        return nullptr;
    return ui().openDialogs.empty() ? nullptr : ui().openDialogs.back();
}

// True if the block has the focus itself or holds the focused block somewhere below it. A null
// block is never in focus.
bool UIFW_uifw::FindInFocus(const Velt::UICOMP* block) const {
    for (const Velt::UICOMP* in = ui().focused; block && in; in = in->ask_parent())
        if (in == block)
            return true;
    return false;
}

// An object to start from means editing, so IsEditMode is true for that dialog; without one it is
// a creation. No undo mark is set here.
int UIFW_uifw::LaunchDialog(const char* className, void* initObject, void* initData) {
    if (auto s = Velt::host::ScriptedStatus("UIFW_uifw::LaunchDialog"))
        return *s;
    return Velt::host::runCommand(className, initObject, initData, initObject != nullptr);
}

// Each dialog has one command object, made on the first request and freed with the dialog, along
// with its diagnostic service.
UIFW_command* UIFW_ask_command(Velt::UICOMP* dialog) {
    if (Velt::host::ScriptedEmpty("UIFW_ask_command") || !dialog)
        return nullptr;
    auto& command = ui().commandsOfDialogs[dialog->ask_dialog()];
    if (!command)
        command = std::make_unique<UIFW_command>();
    return command.get();
}

Velt::DiagnosticUI::UIFWDiagnosticService* UIFW_command::GetDiagnosticService() {
    if (Velt::host::ScriptedEmpty("UIFW_command::GetDiagnosticService"))
        return nullptr;
    return &m_diagnostics;
}

UIFW_uifw* UIFW_ask_uifw() {
    if (Velt::host::ScriptedEmpty("UIFW_ask_uifw"))
        return nullptr;
    static UIFW_uifw framework;
    return &framework;
}

void UIFW_state_mgr::AddState(const char* key, Velt::UICOMP* block, int state, const Velt::UString& option) {
    m_states.push_back({key ? key : "", block, state, option});
}

void UIFW_state_mgr::AddRule(Velt::UICOMP* block, int state, int value) {
    m_rules.push_back({block, state, value});
}

// Applies the rules of every state that shares the chosen state's key. If state 0 hides X and
// state 1 hides Y, choosing the option of state 1 shows X and hides Y. Only rules with value 1
// count.
void UIFW_state_mgr::OptionChosen(const Velt::UICOMP* block, const Velt::UString& option) {
    for (const State& chosen : m_states) {
        if (chosen.block != block || chosen.option != option)
            continue;
        // Every rule of a state of this key: hidden in its own state, shown in the others.
        for (const State& other : m_states) {
            if (other.key != chosen.key)
                continue;
            for (const Rule& rule : m_rules) {
                if (rule.state == other.state && rule.value == 1 && rule.block)
                    rule.block->set_visibility(other.state != chosen.state);
            }
        }
    }
}

// True for a dialog that runCommand started for editing; the entry is there before the dialog's
// init runs.
bool UIFW_options::IsEditMode() const { return Velt::host::ui().editingDialogs.count(m_dialog) != 0; }
