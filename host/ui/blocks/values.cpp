/*
 * Registers the blocks that hold a value (enumeration, toggle, real, whole number, text) along
 * with button, group and preview, and builds several of them through factories. A set_value stores
 * the value and hands it to the bound builder through WriteBound; LoadBoundValue is the way back
 * and stores without writing, so a load does not echo. The enumeration checks a value against its
 * options and the real value asks its observer, both before storing. Two hooks installed during
 * static initialisation supply the preview block and the type choice.
 */
#include "base/ScriptedFailures.hpp"
#include "journal/Builder.hpp"
#include "ui/UIState.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <algorithm>

namespace Velt::host {
namespace {
// One id per class: PlainBlockParts is given the address, so two classes must not share a
// variable.
int enumClassId = 0, toggleClassId = 0, doubleClassId = 0, stringClassId = 0, buttonClassId = 0,
    groupClassId = 0, previewClassId = 0, integerClassId = 0;
} // namespace
const OM::HostClassParts kUICOMP_enumParts = PlainBlockParts<UICOMP_enum>(&enumClassId);
const OM::HostClassParts kUICOMP_toggleParts = PlainBlockParts<UICOMP_toggle>(&toggleClassId);
const OM::HostClassParts kUICOMP_doubleParts = PlainBlockParts<UICOMP_double>(&doubleClassId);
const OM::HostClassParts kUICOMP_integerParts = PlainBlockParts<UICOMP_integer>(&integerClassId);
const OM::HostClassParts kUICOMP_stringParts = PlainBlockParts<UICOMP_string>(&stringClassId);
const OM::HostClassParts kUICOMP_buttonParts = PlainBlockParts<UICOMP_button>(&buttonClassId);
const OM::HostClassParts kUICOMP_groupParts = PlainBlockParts<UICOMP_group>(&groupClassId);
const OM::HostClassParts kUICOMP_previewParts = PlainBlockParts<UICOMP_preview>(&previewClassId);
const OM::HostClassRegistrar registrar{
    {"Velt::UICOMP_enum", "Velt::UICOMP_widget", &kUICOMP_enumParts},
    {"Velt::UICOMP_toggle", "Velt::UICOMP_widget", &kUICOMP_toggleParts},
    {"Velt::UICOMP_double", "Velt::UICOMP_widget", &kUICOMP_doubleParts},
    {"Velt::UICOMP_integer", "Velt::UICOMP_widget", &kUICOMP_integerParts},
    {"Velt::UICOMP_string", "Velt::UICOMP_widget", &kUICOMP_stringParts},
    {"Velt::UICOMP_button", "Velt::UICOMP_widget", &kUICOMP_buttonParts},
    {"Velt::UICOMP_group", "Velt::UICOMP_widget", &kUICOMP_groupParts},
    {"Velt::UICOMP_preview", "Velt::UICOMP_widget", &kUICOMP_previewParts},
};

namespace {
UICOMP* makePreviewBlock() {
    auto* block = MakeBlock<UICOMP_preview>("Velt::UICOMP_preview");
    if (const auto& start = ui().previewBlockStart) {
        // Slot 0 of the start values is the visibility, so options 1 to 3 sit at the index of
        // their own number.
        block->set_visibility((*start)[0]);
        for (int option = 1; option <= 3; ++option)
            block->set_option(option, (*start)[static_cast<std::size_t>(option)]);
    }
    return block;
}
// The comma expression makes the call while the variable is initialised; the variable itself just
// ends up true.
const bool g_previewMakerInstalled = (SetPreviewBlockMaker(&makePreviewBlock), true);

// The type choice: the dialog's types as options with their icons, bound to the builder's "type".
UICOMP* makeTypesBlock(UICOMP& dialog) {
    const int count = dialog.ask_num_types();
    // A negative count is taken as 0, since cast to std::size_t it would ask for an enormous
    // array.
    std::vector<UICOMP_type_s> types(static_cast<std::size_t>(std::max(count, 0)));
    dialog.ask_types(types.data());
    std::vector<UString> texts, icons;
    for (const UICOMP_type_s& type : types) {
        // A null text or icon becomes an empty string and is not skipped, so both lists stay
        // aligned with the type's index.
        texts.emplace_back(type.text ? type.text : "");
        icons.emplace_back(type.icon ? type.icon : "");
    }
    auto* block = MakeBlock<UICOMP_enum>("Velt::UICOMP_enum");
    block->set_options(texts);
    block->set_option_icons(icons);
    // If the dialog's builder offers no bound values, the cast gives null and BindTo returns at
    // once; the block then works unbound.
    block->BindTo(dynamic_cast<UI::FW::IBoundValues*>(dialog.GetBuilder()), "type");
    return block;
}
// A block that is not an enumeration counts as showing type 0.
int typeShown(const UICOMP& block) {
    const auto* types = dynamic_cast<const UICOMP_enum*>(&block);
    return types ? types->ask_value() : 0;
}
const bool g_typeChoiceInstalled = (SetTypeChoiceHooks({&makeTypesBlock, &typeShown}), true);
} // namespace
} // namespace Velt::host

namespace Velt {

namespace {
bool inRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }
} // namespace

// --- Enumeration ---------------------------------------------------------------------------

void UICOMP_enum::set_options(const std::vector<UString>& texts) {
    // New options drop the old flags: each one starts sensitive and visible. The value is kept if
    // it still fits, so with three new options 2 stays 2 while 4 falls back to 0.
    m_options = texts;
    m_sensitive.assign(texts.size(), true);
    m_visible.assign(texts.size(), true);
    if (!inRange(m_value, m_options.size()))
        m_value = 0;
}

// A null array or a count of 0 or less gives an empty option list.
void UICOMP_enum::set_options(const char* const* texts, int count) {
    std::vector<UString> options;
    for (int i = 0; texts && i < count; ++i)
        options.emplace_back(texts[i]);
    set_options(options);
}

UString UICOMP_enum::ask_option(int index) const {
    return inRange(index, m_options.size()) ? m_options[static_cast<std::size_t>(index)] : UString();
}

bool UICOMP_enum::set_value(int value) {
    // With no options there is no upper limit, so a value can be set before the options are known.
    // With three options 0 to 2 pass and 3 is refused; with none 3 passes, and -1 is refused
    // either way.
    if (m_options.empty() ? value < 0 : !inRange(value, m_options.size()))
        return false;
    m_value = value;
    WriteBound(value);
    // Told after the builder has the value; with no options the text passed is empty.
    host::StateOptionChosen(*this, ask_option(value));
    return true;
}

void UICOMP_enum::set_option_sensitivity(int index, bool sensitive) {
    if (inRange(index, m_sensitive.size()))
        m_sensitive[static_cast<std::size_t>(index)] = sensitive;
}

bool UICOMP_enum::ask_option_sensitivity(int index) const {
    return inRange(index, m_sensitive.size()) && m_sensitive[static_cast<std::size_t>(index)];
}

void UICOMP_enum::set_option_visibility(int index, bool visible) {
    if (inRange(index, m_visible.size()))
        m_visible[static_cast<std::size_t>(index)] = visible;
}

bool UICOMP_enum::ask_option_visibility(int index) const {
    return inRange(index, m_visible.size()) && m_visible[static_cast<std::size_t>(index)];
}

// Needs the block itself to be sensitive as well as the option sensitive and visible; an index out
// of range fails the option checks.
bool UICOMP_enum::is_option_available(int index) const {
    return ask_sensitivity() && ask_option_sensitivity(index) && ask_option_visibility(index);
}

void UICOMP_enum::init(void* initObject) {
    UICOMP_widget::init(initObject);
    std::string dialogClass;
    const std::string path = host::BlockPath(*this, &dialogClass);
    const auto& memory = host::ui().rememberedChoices;
    // Choices are remembered by dialog class, then by the block's path in it. This comes after the
    // base init, which may load the builder's value, so a remembered choice wins and set_value
    // writes it to the builder.
    if (auto dialog = memory.find(dialogClass); dialog != memory.end()) {
        // set_value checks the range, so a remembered index beyond the present options is dropped
        // and the current value stays.
        if (auto found = dialog->second.find(path); found != dialog->second.end())
            set_value(found->second);
    }
}

const char* UICOMP_enum::ComponentTypeIdentifier() const { return "{UICOMP_enum}"; }

// Stored as it comes, without the range check of set_value; a value of another type is ignored.
void UICOMP_enum::LoadBoundValue(const UI::FW::PropertyValue& value) {
    if (const int* v = std::get_if<int>(&value))
        m_value = *v;
}

// --- Toggle --------------------------------------------------------------------------------

void UICOMP_toggle::set_value(bool value) {
    m_value = value;
    WriteBound(value);
}

const char* UICOMP_toggle::ComponentTypeIdentifier() const { return "{UICOMP_toggle}"; }

void UICOMP_toggle::LoadBoundValue(const UI::FW::PropertyValue& value) {
    if (const bool* v = std::get_if<bool>(&value))
        m_value = *v;
}

// --- Real value ----------------------------------------------------------------------------

UICOMP_double::UICOMP_double(int i, void* data)
    : UICOMP_widget(i, data), m_observer(std::make_unique<UIFW_double_observer>()) {}

UICOMP_double::~UICOMP_double() = default;

bool UICOMP_double::set_value(double value, int event) {
    // A refusal leaves both the block and the builder at the old value. The observer asks its
    // owner or else the block's parent, and accepts if there is neither.
    if (!m_observer->offer(this, &value, 1, event))
        return false;
    m_value = value;
    WriteBound(value);
    return true;
}

const char* UICOMP_double::ComponentTypeIdentifier() const { return "{UICOMP_double}"; }

void UICOMP_double::LoadBoundValue(const UI::FW::PropertyValue& value) {
    if (const double* v = std::get_if<double>(&value))
        m_value = *v;
    else if (const int* n = std::get_if<int>(&value))
        m_value = *n;
}

// Inside a UICOMP_dim the number does not bind by itself: init stops before looking for a name,
// and WriteBound then has nowhere to write.
bool UICOMP_double::Bindable() const { return !dynamic_cast<const UICOMP_dim*>(ask_parent()); }

// --- Whole number --------------------------------------------------------------------------

void UICOMP_integer::set_value(int value) {
    m_value = value;
    WriteBound(value);
}

const char* UICOMP_integer::ComponentTypeIdentifier() const { return "{UICOMP_integer}"; }

void UICOMP_integer::LoadBoundValue(const UI::FW::PropertyValue& value) {
    if (const int* v = std::get_if<int>(&value))
        m_value = *v;
}

// --- Text ----------------------------------------------------------------------------------

void UICOMP_string::set_value(const UString& value) {
    m_value = value;
    // Goes back to -1 before the builder is told, so text and index already agree if the write
    // leads to a read of this block.
    m_entryIndex = -1;
    WriteBound(value);
}

const char* UICOMP_string::ComponentTypeIdentifier() const { return "{UICOMP_string}"; }

void UICOMP_string::LoadBoundValue(const UI::FW::PropertyValue& value) {
    if (const UString* v = std::get_if<UString>(&value))
        m_value = *v;
}

// --- Button and group ----------------------------------------------------------------------

const char* UICOMP_button::ComponentTypeIdentifier() const { return "{UICOMP_button}"; }

// A null or repeated member is ignored, and a repeat keeps its first place.
void UICOMP_group::AddMember(UICOMP* member) {
    if (member && std::find(m_members.begin(), m_members.end(), member) == m_members.end())
        m_members.push_back(member);
}

// Replaces the old members. The list a, null, a, b ends as a, b, and a null array or a count of 0
// empties the group.
void UICOMP_group::SetMembers(int count, UICOMP* const* members) {
    m_members.clear();
    for (int i = 0; members && i < count; ++i)
        AddMember(members[i]);
}

const char* UICOMP_group::ComponentTypeIdentifier() const { return "{UICOMP_group}"; }

// Options are numbered 1 to 3 and stored at 0 to 2; another number is ignored here and reads as
// false in ask_option.
void UICOMP_preview::set_option(int which, bool on) {
    if (which >= 1 && which <= 3)
        m_options[which - 1] = on;
}

bool UICOMP_preview::ask_option(int which) const { return which >= 1 && which <= 3 && m_options[which - 1]; }

const char* UICOMP_preview::ComponentTypeIdentifier() const { return "{UICOMP_preview}"; }

// --- Factories -----------------------------------------------------------------------------

UICOMP_toggle* UICOMP_toggleFactory::Create(const UString& label, bool value) {
    auto* toggle = host::MakeBlock<UICOMP_toggle>("Velt::UICOMP_toggle");
    toggle->set_label(label);
    toggle->set_value(value);
    return toggle;
}

UICOMP_group* UICOMP_groupFactory::Create(const UString& title, int count, UICOMP* const* members) {
    auto* group = host::MakeBlock<UICOMP_group>("Velt::UICOMP_group");
    group->set_title(title);
    group->SetMembers(count, members);
    return group;
}

UICOMP_integer* UICOMP_integerFactory::Create(const char* title, int value) {
    // Comes first, so a scripted failure is raised before a block has been made.
    host::ScriptedRaise("UICOMP_integerFactory::Create");
    auto* field = host::MakeBlock<UICOMP_integer>("Velt::UICOMP_integer");
    field->set_title(title);
    field->set_value(value);
    return field;
}

UICOMP_double* UICOMP_doubleFactory::Create(const char* title, double value, tag_t unit) {
    host::ScriptedRaise("UICOMP_doubleFactory::Create");
    auto* field = host::MakeBlock<UICOMP_double>("Velt::UICOMP_double");
    field->set_title(title);
    // set_value would first put the number to the observer, which can refuse it, so the starting
    // value goes in through Store.
    host::BlockAccess::Store(*field, value);
    field->set_unit(unit);
    return field;
}

UICOMP_string* UICOMP_stringFactory::Create(const char* title, const char* text) {
    host::ScriptedRaise("UICOMP_stringFactory::Create");
    auto* field = host::MakeBlock<UICOMP_string>("Velt::UICOMP_string");
    field->set_title(title);
    field->set_value(text);
    return field;
}

UICOMP_enum* UICOMP_enumFactory::Create(const UString& label, const std::vector<UString>& options,
                                        int value) {
    auto* list = host::MakeBlock<UICOMP_enum>("Velt::UICOMP_enum");
    list->set_label(label);
    list->set_options(options);
    // The options must be in place first, because the range check uses them: with two options a
    // starting value of 5 is refused. Set the other way round, 5 would be accepted, and then
    // replaced by 0 when the options came.
    list->set_value(value);
    return list;
}

} // namespace Velt
