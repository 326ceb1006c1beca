/*
 * Ties blocks to the builder values they show and keeps what blocks share: the list of bound
 * widgets, the dialogs' interactions and the component type numbers. A widget binds in init,
 * through the owner's field that points at it, or by name in BindTo. From then on WriteBound sends
 * its value out and ShowBoundValues brings the builder's values in. The bound list holds raw
 * pointers, so a widget takes itself off when destroyed, and a builder clears the pointers of its
 * widgets when it goes.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/View.hpp"
#include "journal/Builder.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Velt::host {

// Built at the first call, so code running during static initialisation can use it whatever the
// order of the source files.
BlocksState& blocks() {
    static BlocksState state;
    return state;
}

int NextHandleId() { return ++blocks().lastHandleId; }

namespace {
int widgetClassId = 0;

// An open dialog's own interaction, made on the first ask; a dialog no longer open lets its
// interaction (and the drag state a test gave it) go.
UIFW_git* dialogInteraction(const UICOMP& dialog) {
    const std::vector<UICOMP*>& open = ui().openDialogs;
    const auto isOpen = [&](tag_t tag) {
        return std::any_of(open.begin(), open.end(), [&](const UICOMP* d) { return d->Tag() == tag; });
    };
    auto& kept = blocks().dialogInteractions;
    // Swept before the dialog itself is looked up, so asking about a closed dialog also clears out
    // its entry.
    std::erase_if(kept, [&](const auto& entry) { return !isOpen(entry.first); });
    if (std::find(open.begin(), open.end(), &dialog) == open.end())
        return nullptr;
    std::unique_ptr<UIFW_git>& git = kept[dialog.Tag()];
    if (!git)
        git = std::make_unique<UIFW_git>(const_cast<UICOMP*>(&dialog));
    return git.get();
}
const bool g_dialogInteractionInstalled = (SetDialogInteraction(&dialogInteraction), true);
} // namespace
const OM::HostClassParts kUICOMP_widgetParts = PlainBlockParts<UICOMP_widget>(&widgetClassId);

// Starts a gesture with no snap: the old snap data is freed and its pointer nulled, so that it is
// not freed twice. SetSnap adds new data afterwards.
void BlockAccess::SetGesture(UIFW_git& git, int code, const Math::Point3& cursor, tag_t view, tag_t object) {
    QVUI_selection_s& s = git.m_selection;
    INFER_PT_free_data(s.snapData);
    s.snapData = nullptr;
    s.gesture = code;
    s.cursor = cursor;
    s.view = view != NULL_TAG ? view : Geom::WorkView();
    // The view number is the view's place among the active ones, counted from 0; a view that is
    // not among them also gets 0.
    s.viewNumber = 0;
    for (int i = 0; DISPLAY_ask_tag_of_active_vseq(i) != NULL_TAG; ++i) {
        if (DISPLAY_ask_tag_of_active_vseq(i) == s.view)
            s.viewNumber = i;
    }
    s.object = object;
}

// Uses the view, cursor and snap toggles already in the selection, so SetGesture has to come
// before it. The result says whether the snapped position could be worked out.
bool BlockAccess::SetSnap(UIFW_git& git, int snapType, tag_t first, tag_t second) {
    QVUI_selection_s& s = git.m_selection;
    INFER_PT_free_data(s.snapData);
    s.snapData = INFER_PT_create_data(first, second, s.snapToggles, 0);
    INFER_PT_set_snap_type(s.snapData, snapType);
    INFER_PT_set_vdc_pos(s.snapData, s.view, &s.cursor);
    return INFER_PT_rectify_pos(s.snapData);
}

void BlockAccess::Validate(UICOMP_string& field) {
    field.m_valid = field.m_validator ? field.m_validator->Validate(&field) : true;
}

void BlockAccess::ReloadBound(UICOMP_widget& widget, const UI::FW::IBoundValues* source) {
    UI::FW::PropertyValue value;
    // A widget bound to another builder, or whose value this one does not have, keeps what it
    // shows.
    if (widget.m_bound == source && source->AskBoundValue(widget.m_boundName.c_str(), &value))
        widget.LoadBoundValue(value);
}

bool BlockAccess::IsBoundTo(const UICOMP_widget& widget, const UI::FW::IBoundValues* source,
                            const char* name) {
    return widget.m_bound == source && name && widget.m_boundName == name;
}

void BlockAccess::Unbind(UICOMP_widget& widget, const UI::FW::IBoundValues* source) {
    if (widget.m_bound != source)
        return;
    widget.m_bound = nullptr;
    widget.m_boundName.clear();
}

const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_widget", "Velt::UICOMP", &kUICOMP_widgetParts},
};
} // namespace Velt::host

bool UIFW_double_observer::offer(Velt::UICOMP* served, const double* values, int count, int event) {
    // The observer's owner judges first, then the parent of the block served. With neither, the
    // value is accepted.
    Velt::UICOMP* judge = m_owner ? m_owner : (served ? served->ask_parent() : nullptr);
    return judge ? judge->value_changed(this, values, count, event) : true;
}

UIFW_double_observer* UIFW_double_observerFactory::Create(const char* name, double value) {
    // Made with plain new and no owner, so the caller holds the observer, and its judge is the
    // parent of whichever block it serves.
    auto* observer = new UIFW_double_observer(nullptr, 1);
    observer->m_name = name ? name : "";
    observer->m_value = value;
    return observer;
}

extern "C" void MT_initialize_item(UIFW_dialog_item_s* item) {
    Velt::host::ScriptedRaise("MT_initialize_item");
    if (item)
        *item = UIFW_dialog_item_s{};
}

extern "C" int MT_ask_component_type(const char* identifier) {
    Velt::host::ScriptedRaise("MT_ask_component_type");
    auto& types = Velt::host::blocks().componentTypes;
    const std::string key = identifier ? identifier : "";
    auto found = types.find(key);
    if (found != types.end())
        return found->second;
    // Numbers run from 1 in the order identifiers are first asked for: two new ones get 1 and 2,
    // and asking for the first again gives 1. A null identifier shares the entry of the empty
    // string.
    const int type = static_cast<int>(types.size()) + 1;
    types.emplace(key, type);
    return type;
}

namespace Velt::UI::FW {

IBoundValues::~IBoundValues() {
    // Copied: a block let go leaves the list.
    const std::vector<UICOMP_widget*> bound = host::blocks().boundWidgets;
    // Without this a widget outliving its builder would write its next value through a dangling
    // pointer.
    for (UICOMP_widget* widget : bound)
        host::BlockAccess::Unbind(*widget, this);
}

OM::Object* IBoundValues::MakeListElement(const char*) { return nullptr; }

void IBoundValues::ReleaseListElement(const char*, OM::Object*) {}

void IBoundValues::ShowBoundValues() const {
    // Works on a copy, so the loop holds if loading a value changes the shared list.
    const std::vector<UICOMP_widget*> bound = host::blocks().boundWidgets;
    for (UICOMP_widget* widget : bound)
        host::BlockAccess::ReloadBound(*widget, this);
}

std::vector<UICOMP_widget*> IBoundValues::BoundBlocks(const char* name) const {
    std::vector<UICOMP_widget*> out;
    for (UICOMP_widget* widget : host::blocks().boundWidgets) {
        if (host::BlockAccess::IsBoundTo(*widget, this, name))
            out.push_back(widget);
    }
    return out;
}

} // namespace Velt::UI::FW

namespace Velt {

UICOMP_widget::~UICOMP_widget() { std::erase(host::blocks().boundWidgets, this); }

bool UICOMP_widget::IsUserLocked() const {
    bool locked = false;
    // A property that cannot be read counts as not locked.
    return UI::FW::AskLogicalProperty(this, "UserLocked", &locked) && locked;
}

void UICOMP_widget::init(void* initObject) {
    UICOMP::init(initObject);
    m_bound = dynamic_cast<UI::FW::IBoundValues*>(GetBuilder());
    UICOMP* owner = ask_parent();
    // With no owner to search, or a block that must not bind, the name is not set here, and
    // WriteBound does nothing while it is empty.
    if (!m_bound || !owner || !Bindable())
        return;
    for (const ClassAttributeStruct* a : OM::AllAttributes(owner->ClassId())) {
        // Passes over attributes that are not a single reference to a subobject; the next test
        // reads the field as one object pointer, which would be wrong for other kinds.
        if (!(a->flags & OM::FlagSubObject) || a->type != OM::TypeReference || a->count != 0)
            continue;
        if (*reinterpret_cast<OM::Object**>(reinterpret_cast<char*>(owner) + a->offset) != this)
            continue;
        // The value's name is the field's name without its "m_", so a field m_width binds to
        // "width".
        m_boundName = std::strncmp(a->name, "m_", 2) == 0 ? a->name + 2 : a->name;
        UI::FW::PropertyValue value;
        if (m_bound->AskBoundValue(m_boundName.c_str(), &value)) {
            LoadBoundValue(value);
            if (std::find(host::blocks().boundWidgets.begin(), host::blocks().boundWidgets.end(), this) ==
                host::blocks().boundWidgets.end())
                host::blocks().boundWidgets.push_back(this);
            return;
        }
        break; // the builder has no such value
    }
    // Reached when no field of the owner holds this block or the builder lacks the value; the
    // widget ends unbound, and set_value changes only the widget.
    m_bound = nullptr;
    m_boundName.clear();
}

void UICOMP_widget::BindTo(UI::FW::IBoundValues* builder, const char* name) {
    UI::FW::PropertyValue value;
    // The value is read before anything is changed, so a failed bind keeps the earlier binding and
    // value.
    if (!builder || !name || !builder->AskBoundValue(name, &value))
        return;
    m_bound = builder;
    m_boundName = name;
    LoadBoundValue(value);
    // Listed once even when bound again, so Unbind leaves no second entry behind.
    if (std::find(host::blocks().boundWidgets.begin(), host::blocks().boundWidgets.end(), this) ==
        host::blocks().boundWidgets.end())
        host::blocks().boundWidgets.push_back(this);
}

void UICOMP_widget::Unbind() {
    host::ScriptedRaise("UICOMP_widget::Unbind");
    m_bound = nullptr;
    m_boundName.clear();
    auto& bound = host::blocks().boundWidgets;
    bound.erase(std::remove(bound.begin(), bound.end(), this), bound.end());
}

void UICOMP_widget::WriteBound(const UI::FW::PropertyValue& value) {
    // Both parts are needed: init can leave the builder set with an empty name.
    if (m_bound && !m_boundName.empty())
        m_bound->SetBoundValue(m_boundName.c_str(), value);
}

int UICOMP_widget::ask_num_dialog_items() { return 1; }

void UICOMP_widget::ask_dialog_items(UIFW_dialog_item_s* items) {
    // Fills the single item that ask_num_dialog_items announces; the virtual identifier gives each
    // derived class its own type number.
    if (items)
        items[0] = {MT_ask_component_type(ComponentTypeIdentifier()), this};
}

const char* UICOMP_widget::ComponentTypeIdentifier() const { return "{UICOMP_widget}"; }

// Passes a part's event on as this widget's own, so listeners need not know the part. Event 0
// means there is nothing to report and gives result 0 without a change.
OM::UpdateResult UICOMP_widget::ReportAsOwn(const UICOMP* part) {
    const int event = ask_event(part);
    if (event == 0)
        return OM::UpdateResult(0);
    changed(this, event);
    return OM::UpdateResult(1);
}

} // namespace Velt
