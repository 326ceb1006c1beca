// Test-control API of the stand-in host: reset it, script the user and the host's answers, and
// read what the host received. Tests, benchmarks and the host shell use it; library code never.
#pragma once

#include "base/HostState.hpp"
#include "control/library.hpp"
#include "journal/JAM.hpp"
#include "om/OMState.hpp"
#include "part/PartState.hpp"
#include "ui/UIState.hpp"

#include <functional>
#include <string>
#include <vector>

namespace hostsim {

using Velt::host::Press;
using Velt::host::ScriptError;

class Journal {
public:
    const std::vector<Velt::JAM::Call>& calls() const;
    // Calls of one interface, optionally of one operation.
    std::vector<Velt::JAM::Call> calls(const std::string& interfaceName,
                                       const std::string& operation = "") const;
    std::size_t count(const std::string& interfaceName, const std::string& operation) const;
    // The next call of the operation answers status without being applied.
    void failNext(const std::string& interfaceName, const std::string& operation, int status);
    // Every call of the operation answers status.
    void failAlways(const std::string& interfaceName, const std::string& operation, int status);
    // The next call of the operation raises the host error.
    void raiseNext(const std::string& interfaceName, const std::string& operation, int code,
                   const std::string& message);
    void clear();
};

// A live dialog or block as the scripted user sees it.
class Dialog {
public:
    explicit Dialog(Velt::UICOMP& component) : m_component(&component) {}
    Velt::UICOMP& component() const { return *m_component; }
    // The child block held in the named child-block attribute; raises ScriptError if none.
    Dialog child(const char* attribute) const;
    // Types a value into an attribute as the user would: written through the object model,
    // then reported to the owner, whose update runs.
    void set(const char* attribute, const Velt::OM::AttributeValue& value) const;
    Velt::OM::AttributeValue get(const char* attribute) const;
    // Offers a pick to the block; answers whether the dialog's filters accepted it.
    bool offer(tag_t candidate) const;
    // Presses Apply (the dialog stays up); ScriptError when Apply is not allowed.
    int apply() const;
    bool okay() const { return m_component->okay(); }

private:
    Velt::UICOMP* m_component;
};

class User {
public:
    // The scripted user of a registered dialog.
    void on(const std::string& className, std::function<Press(Dialog&)> script);
    // Stands in for a command by class name: receives init object and data, answers the command's answer.
    void standIn(const std::string& className, std::function<int(void* initObject, void* initData)> script);
    // Queues the answer (button index) to the next question.
    void answer(int button);
    std::size_t pendingAnswers() const;
};

class Messages {
public:
    const std::vector<Velt::host::Message>& all() const;
    // What the user saw of each message, in order.
    std::vector<std::string> shown() const;
    const std::vector<std::string>& cues() const;
    const std::vector<std::string>& listing() const;
    const std::vector<Velt::host::Note>& notes() const;
    const std::vector<std::string>& log() const;
};

class Framework {
public:
    int createCommand(const std::string& className, void* initObject = nullptr, void* initData = nullptr);
    int editWithUndoCommand(const std::string& className, void* initObject = nullptr,
                            void* initData = nullptr);
    const std::vector<Velt::host::CommandRecord>& commands() const;
    std::size_t openDialogs() const;
};

class Memory {
public:
    // Blocks of the host allocators allocated since this host started and not yet freed.
    std::size_t outstanding() const;
    std::size_t outstandingBytes() const;
    // Frees of blocks the allocator did not hand out (or handed out by the other allocator).
    std::size_t badFrees() const;
};

class ObjectModel {
public:
    const std::vector<Velt::OM::UndoEntry>& undoLog() const;
    std::size_t liveObjects() const;
    void setFlags(Velt::OM::Object* object, unsigned flags);
};

class Host {
public:
    // A fresh stand-in: everything but the classes registered at load is reset.
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Journal& journal() { return m_journal; }
    User& user() { return m_user; }
    Messages& messages() { return m_messages; }
    Framework& framework() { return m_framework; }
    Memory& memory() { return m_memory; }
    ObjectModel& om() { return m_om; }
    Library& library() { return m_library; }
    PartFiles& partFiles() { return m_partFiles; }
    Navigator& navigator() { return m_navigator; }
    GlobalUi& globalUi() { return m_globalUi; }
    AppView& appView() { return m_appView; }

    void setCheckingLevel(int level);
    // Fires a host event with the call data; answers how many subscribers ran.
    int fireEvent(int reason, const void* callData);
    const std::vector<Velt::host::UndoMark>& undoMarks() const;
    int updates() const;

    static void reset();

private:
    Journal m_journal;
    User m_user;
    Messages m_messages;
    Framework m_framework;
    Memory m_memory;
    ObjectModel m_om;
    Library m_library;
    PartFiles m_partFiles;
    Navigator m_navigator;
    GlobalUi m_globalUi;
    AppView m_appView;
};

// The serial from which Memory counts; set when a Host starts.
unsigned long long memoryBaseline();

} // namespace hostsim
