// Internal state of the UI block family, shared with the test-control API. Not for library code.
#pragma once

#include "om/OM.hpp"
#include "ui/blocks/Blocks.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Velt::host {

struct BlocksState {
    std::map<std::string, int> componentTypes; // identifier -> dialog component type
    std::vector<UICOMP_widget*> boundWidgets;  // blocks bound to a builder's value, while alive
    int lastHandleId = 0;                      // handle identifiers given so far
    // The interaction of each open dialog (UICOMP::ask_git of a dialog), made on the first ask;
    // by the dialog's tag, which no later dialog has (a later one may have its address).
    std::map<tag_t, std::unique_ptr<UIFW_git>> dialogInteractions;
};

BlocksState& blocks();
// A handle identifier never given before in this session (point handles, on-path dimensions).
int NextHandleId();

// What the framework does to blocks that no library code may do: fill the selection record of a
// gesture, move a manipulator, press a button.
struct BlockAccess {
    // The gesture's code, cursor (view coordinates of view; the work view for null) and object;
    // the snap data of an earlier gesture is dropped.
    static void SetGesture(UIFW_git& git, int code, const Math::Point3& cursor, tag_t view, tag_t object);
    // Snap data for the current cursor on up to two objects, computed with the selection's snap
    // toggles; answers whether the inference found a position.
    static bool SetSnap(UIFW_git& git, int snapType, tag_t first, tag_t second);
    static void SetDragging(UIFW_git& git, bool dragging) { git.m_dragging = dragging; }
    static void SetManipMove(UICOMP_manip& manip, int moveType, int handle) {
        manip.m_moveType = moveType;
        manip.m_handle = handle;
    }
    static void Press(UICOMP_button& button) {
        ++button.m_presses;
        if (button.m_pressCallback)
            button.m_pressCallback(&button, button.m_pressData);
    }
    // The objects a gesture on several objects (codes 5 and 6) adds and removes.
    static void SetPending(UICOMP_selection& selection, std::vector<tag_t> added,
                           std::vector<tag_t> removed) {
        selection.m_lastSelected = std::move(added);
        selection.m_lastDeselected = std::move(removed);
    }
    // The validator's verdict on the text the user entered.
    static void Validate(UICOMP_string& field);
    // Runs set_filter once before a dimension's first pick when it handles its own filter.
    static void PrepareFilter(UICOMP_dim& dimension);
    // Stores a value without offering it.
    static void Store(UICOMP_double& value, double v) { value.m_value = v; }
    static UIFW_double_observer* ObserverOf(UIFW_point_handle& handle) { return handle.m_observer.get(); }
    // Reports a user's change of the list's rows to its owner, naming the row (null: one that went).
    static void ReportListChange(UICOMP_list& list, UICOMP* item, int row, int event);
    // The user selects a line of a list box, or takes it out of the selection.
    static void SelectLine(UICOMP_list_box& listBox, int line, bool selected) {
        listBox.SelectByUser(line, selected);
    }
    static bool PressListBoxDelete(UICOMP_list_box& listBox) { return listBox.DeleteByUser(); }
    static bool PressListBoxMove(UICOMP_list_box& listBox, bool up) { return listBox.MoveByUser(up); }
    // A dimension left without its expression observer, as one the framework did not make.
    static void DropExpressionObserver(UICOMP_dim& dimension) { dimension.m_expressionObserver.reset(); }
    // The block takes its bound value again (source: the builder it is bound to), or forgets the
    // builder that ends.
    static void ReloadBound(UICOMP_widget& widget, const UI::FW::IBoundValues* source);
    static void Unbind(UICOMP_widget& widget, const UI::FW::IBoundValues* source);
    static bool IsBoundTo(const UICOMP_widget& widget, const UI::FW::IBoundValues* source, const char* name);
    // Lines the user types into a multi-line field without leaving it: shown, not yet its value.
    static void Type(UICOMP_multiline_string& field, std::vector<UString> lines) {
        field.m_typing = std::move(lines);
    }
};

// One attribute record of a host block class.
constexpr ClassAttributeStruct BlockAttribute(int* classId, OM::AttributeId* id, const char* name,
                                              std::uint16_t type, std::uint32_t flags, std::size_t offset,
                                              const char* const* allowed) {
    return ClassAttributeStruct{classId,
                                id,
                                name,
                                nullptr,
                                nullptr,
                                allowed,
                                {nullptr, nullptr, nullptr},
                                OM::AttributeId{},
                                0,
                                0,
                                static_cast<std::uint32_t>(offset),
                                flags,
                                0,
                                type,
                                0,
                                0,
                                static_cast<std::uint16_t>(allowed ? 1 : 0)};
}

// The record of a variable array attribute of a host block class.
constexpr ClassAttributeStruct BlockArrayAttribute(int* classId, OM::AttributeId* id, const char* name,
                                                   std::uint16_t type, std::uint32_t flags,
                                                   std::size_t offset) {
    ClassAttributeStruct record =
        BlockAttribute(classId, id, name, type, flags | OM::FlagArray, offset, nullptr);
    record.count = OM::VariableCount;
    return record;
}

template <class T> OM::Object* CreateBlock(void* memory, int i, void* data) {
    return memory ? new (memory) T(i, data) : nullptr;
}
template <class T> std::size_t SizeOfBlock(void*) { return sizeof(T); }

// A block class with no attributes of its own.
template <class T> constexpr OM::HostClassParts PlainBlockParts(int* idOut) {
    return OM::HostClassParts{&CreateBlock<T>, &SizeOfBlock<T>, nullptr, 0, idOut};
}

// Creates a block by its class name as a factory does: init without an init object, then the tree.
template <class T> T* MakeBlock(const char* className) {
    OM::Object* made = OM::CreateObjectByName(className);
    auto* block = dynamic_cast<T*>(made);
    if (!block) {
        OM::DeleteObject(made);
        ERROR_raise("blocks", __LINE__, OM::UnknownClassCode, "Class %s is not the block asked for",
                    className);
    }
    block->init(nullptr);
    block->create_tree(false);
    return block;
}

} // namespace Velt::host
