/*
 * Edits the characteristics and the routing level that a set of collected objects have in common.
 * Refresh works out which names to offer and which values the objects agree on; ResetValues, which
 * must follow it, loads those values into the required and optional lists and keeps a copy as the
 * base. DoCommit compares the lists with that base and writes just the differences to the objects
 * holding the data, so values on which the objects disagree stay as they are unless a new one is
 * entered. The stored data lives in the shared stock() state, and the interface methods at the end
 * pass calls on to the builder.
 */
#include "base/RoutingErrorCodes.hpp"
#include "library/CharacteristicListMap.hpp"
#include "part/AssemblyState.hpp"
#include "part/Undo.hpp"
#include "part/UndoLog.hpp"
#include "routing/EditCharacteristicsBuilder.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <string>

namespace Velt::Routing {

namespace {

// Null until a source is set. ViewDefaults is then empty, so no names are offered and a commit can
// change just the routing level.
CharacteristicDefaultsSource g_defaultsSource = nullptr;

CharxMap ViewDefaults(bool stock, bool required) {
    return g_defaultsSource ? g_defaultsSource(stock, required) : CharxMap();
}

// The object whose characteristics an object shows: a stock body (or an occurrence of one) its
// stock, a fitting-overstock body its fitting overstock, any other object itself.
tag_t Holder(tag_t object) {
    tag_t tag = object;
    if (Geom::Find<Assy::ObjectOccurrence>(tag))
        tag = OCC_ask_prototype_of_occ(tag);
    if (auto found = host::routing().bodyStock.find(tag); found != host::routing().bodyStock.end())
        return found->second;
    if (auto found = host::routing().bodyFittingOverstock.find(tag);
        found != host::routing().bodyFittingOverstock.end())
        return found->second;
    // Answers the object passed in, not its prototype: an occurrence of anything without stock or
    // fitting overstock holds its own characteristics.
    return object;
}

// Whether the application view's stock characteristics are those of the holder.
bool IsStockKind(tag_t holder) {
    return Geom::Find<ROUTE_stock>(holder) || Geom::Find<FittingOverstock>(holder) ||
           host::stock().componentStock.count(holder) != 0;
}

// The value type a name is declared with: its legacy type's; a legacy type without a value type
// leaves the name to the type of the value the objects agree on, if any.
int DeclaredType(const RouteCharacteristicValue& declared, const RouteCharacteristicValue* agreed) {
    // A legacy type that converts to NoValue takes the type of the agreed value, or stays NoValue
    // when there is none. Any other declared type wins over the agreed value's type.
    const int type = ROUTE_ConvertFromLegacyType(declared.GetType());
    return type == RouteCharacteristicValue::NoValue && agreed ? agreed->GetType() : type;
}

// Of the offered names, the values every holder carries alike.
CharxMap Agreed(const CharxMap& offered, const std::vector<tag_t>& holders) {
    CharxMap agreed;
    for (const auto& [name, declared] : offered) {
        bool first = true, alike = true;
        RouteCharacteristicValue shared;
        for (tag_t holder : holders) {
            const CharxMap carried = AskObjectCharacteristics(holder);
            auto found = carried.find(name);
            // A holder lacking the name counts as disagreement, just like a differing value.
            // Values 5, 5 and 7 leave the name out, and so do 5 and nothing.
            if (found == carried.end() || (!first && !(found->second == shared))) {
                alike = false;
                break;
            }
            shared = found->second;
            first = false;
        }
        // With no holders at all, alike is still true; testing first keeps such names from being
        // added with an empty value.
        if (alike && !first)
            agreed.emplace(name, shared);
    }
    return agreed;
}

// The offered map: each name with its declared type, carrying the agreed value where the objects
// agree on one of that type.
CharxMap Offered(const CharxMap& names, const CharxMap& agreed) {
    CharxMap offered;
    for (const auto& [name, declared] : names) {
        auto found = agreed.find(name);
        const RouteCharacteristicValue* shared = found == agreed.end() ? nullptr : &found->second;
        const int type = DeclaredType(declared, shared);
        // An agreed value of another type than the declared one is not shown; the name is then
        // offered empty with its declared type.
        if (shared && shared->GetType() == type)
            offered.emplace(name, *shared);
        else
            offered.emplace(name, RouteCharacteristicValue(UString(), type));
    }
    return offered;
}

// Null when the tag is unknown or belongs to something else, so callers must test the result.
CharacteristicList* ListOf(tag_t tag) { return dynamic_cast<CharacteristicList*>(OM::ObjectOfTag(tag)); }

// Takes away list values of names not offered.
void KeepOffered(CharacteristicList* list, const CharxMap& offered) {
    if (!list)
        return;
    for (const auto& [title, value] : ReadCharacteristicList(list))
        if (!offered.count(title))
            list->Remove(title.str());
}

// What a commit changes in one holder: values set anew, values taken away.
struct Changes {
    CharxMap set;
    std::vector<UString> removed;
    bool Empty() const { return set.empty() && removed.empty(); }
};

// Compares the list with the base for the offered names only. With base A=1, B=2, C=3 and a list
// of A=1, B=5, D=4, the result sets B=5 and D=4 and removes C. A name missing from both is no
// change, which is how differing values escape a commit.
Changes ChangesOf(const CharacteristicList* list, const CharxMap& base, const CharxMap& offered) {
    Changes changes;
    const CharxMap now = ReadCharacteristicList(list);
    for (const auto& [name, declared] : offered) {
        auto current = now.find(name);
        auto before = base.find(name);
        if (current != now.end() && (before == base.end() || !(before->second == current->second)))
            changes.set.emplace(name, current->second);
        else if (current == now.end() && before != base.end())
            changes.removed.push_back(name);
    }
    return changes;
}

} // namespace

// Builders that already exist keep their offered names until their next Refresh.
void SetCharacteristicDefaultsSource(CharacteristicDefaultsSource source) { g_defaultsSource = source; }

// An object without a stored level gives an empty string, the same answer Refresh uses for levels
// that differ.
UString AskRoutingLevel(tag_t object) {
    auto found = host::stock().routingLevels.find(Holder(object));
    return found == host::stock().routingLevels.end() ? UString() : found->second;
}

EditCharacteristicsBuilder::EditCharacteristicsBuilder(tag_t part, const std::vector<tag_t>& objects)
    : m_part(part) {
    OM::AdoptHostObject(this);
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
    m_requiredList = MakeCharacteristicList()->Tag();
    m_optionalList = MakeCharacteristicList()->Tag();
    // Needs the collector made above; ResetValues in turn needs the agreed values found here and
    // the two lists to put them in.
    Refresh();
    ResetValues();
}

EditCharacteristicsBuilder::~EditCharacteristicsBuilder() {
    // Owned objects are kept by tag and looked up again, so one that has already been deleted is
    // skipped.
    for (tag_t owned : {m_collector, m_requiredList, m_optionalList})
        if (OM::Object* object = OM::ObjectOfTag(owned))
            OM::DeleteObject(object);
}

RouteObjectCollectorBuilder* EditCharacteristicsBuilder::GetRouteObjectCollector() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_collector));
}

CharacteristicList* EditCharacteristicsBuilder::RequiredList() const { return ListOf(m_requiredList); }
CharacteristicList* EditCharacteristicsBuilder::OptionalList() const { return ListOf(m_optionalList); }

// The last object selected in the bound block, or NULL_TAG when no block is bound, it is gone or
// its selection is empty.
tag_t EditCharacteristicsBuilder::GetReferenceObject() const {
    auto* block = dynamic_cast<UICOMP_selection*>(OM::ObjectOfTag(m_reference));
    return block && !block->ask_selected().empty() ? block->ask_selected().back() : NULL_TAG;
}

// Rebuilds the offered names, agreed values and agreed level from the objects now collected. The
// base maps and the current routing level are left alone; ResetValues brings those into line.
// Objects that no longer exist are skipped here, whereas DoCommit refuses them.
void EditCharacteristicsBuilder::Refresh() {
    std::vector<tag_t> holders;
    const RouteObjectCollectorBuilder* collector = GetRouteObjectCollector();
    for (tag_t object : collector ? collector->GetObjects() : std::vector<tag_t>{})
        if (OM::ObjectOfTag(object))
            holders.push_back(Holder(object));

    CharxMap required, optional;
    bool first = true;
    for (tag_t holder : holders) {
        const bool stock = IsStockKind(holder);
        const CharxMap carried = AskObjectCharacteristics(holder);
        CharxMap ownRequired;
        // A required name counts for a holder only if the holder carries it. If one holder carries
        // X and Y and another just X, X alone is offered as required.
        for (const auto& entry : ViewDefaults(stock, true))
            if (carried.count(entry.first))
                ownRequired.insert(entry);
        const CharxMap ownOptional = ViewDefaults(stock, false);
        // The first holder seeds both maps and later ones only take names away, leaving the names
        // common to all. Without the flag, the empty starting maps would make every intersection
        // empty.
        if (first) {
            required = ownRequired;
            optional = ownOptional;
            first = false;
            continue;
        }
        std::erase_if(required, [&](const auto& entry) { return !ownRequired.count(entry.first); });
        std::erase_if(optional, [&](const auto& entry) { return !ownOptional.count(entry.first); });
    }
    // A name in both maps is offered as required only, so the two lists cannot hold rival values
    // for it.
    std::erase_if(optional, [&](const auto& entry) { return required.count(entry.first) != 0; });

    m_agreedRequired = Agreed(required, holders);
    m_agreedOptional = Agreed(optional, holders);
    m_required = Offered(required, m_agreedRequired);
    m_optional = Offered(optional, m_agreedOptional);
    m_agreedLevel = UString();
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const UString level = AskRoutingLevel(holders[i]);
        // An empty agreed level means either that no object has a level or that the levels differ.
        if (i == 0) {
            m_agreedLevel = level;
        } else if (level != m_agreedLevel) {
            m_agreedLevel = UString();
            break;
        }
    }
    KeepOffered(RequiredList(), m_required);
    KeepOffered(OptionalList(), m_optional);
}

// The lists are cleared first so that entries outside the agreed values do not survive.
void EditCharacteristicsBuilder::ResetValues() {
    for (CharacteristicList* list : {RequiredList(), OptionalList()})
        if (list)
            list->Clear();
    PutIntoCharacteristicList(RequiredList(), m_agreedRequired);
    PutIntoCharacteristicList(OptionalList(), m_agreedOptional);
    // The base is read back from the lists instead of copied from the agreed maps, so that
    // ChangesOf later compares two maps obtained in the same way.
    m_baseRequired = ReadCharacteristicList(RequiredList());
    m_baseOptional = ReadCharacteristicList(OptionalList());
    m_routingLevel = m_baseLevel = m_agreedLevel;
}

// The base stays as it was, so a commit after this removes the values and the level the objects
// had in common. ResetValues undoes it before then.
void EditCharacteristicsBuilder::ClearValues() {
    for (CharacteristicList* list : {RequiredList(), OptionalList()})
        if (list)
            list->Clear();
    m_routingLevel = UString();
}

// Fills the lists from another object without changing any stored data; that waits for DoCommit.
// Only names already offered are taken, and the routing level is not inherited.
int EditCharacteristicsBuilder::InheritFromReferenceObject(tag_t object) {
    if (object == NULL_TAG || !OM::ObjectOfTag(object))
        return Geom::BadObjectCode;
    const tag_t holder = Holder(object);
    const CharxMap carried = AskObjectCharacteristics(holder);
    const CharxMap required = ViewDefaults(IsStockKind(holder), true);
    // The reference is judged by the required names of its own kind, not by those offered here.
    // With no such names none_of is true, so the reference is refused.
    if (std::none_of(required.begin(), required.end(),
                     [&](const auto& entry) { return carried.count(entry.first) != 0; }))
        return ROUTE_ERR_REFERENCE_WITHOUT_REQUIRED;
    const auto inherit = [&](CharacteristicList* list, const CharxMap& offered) {
        CharxMap taken;
        for (const auto& [name, value] : carried)
            if (offered.count(name))
                taken.emplace(name, value);
        PutIntoCharacteristicList(list, taken);
    };
    inherit(RequiredList(), m_required);
    inherit(OptionalList(), m_optional);
    return 0;
}

JAX_BUILDER* EditCharacteristicsBuilder::AskSubBuilder(const char* attribute) {
    // A null attribute is read as an empty name; constructing a std::string from null is
    // undefined. Names other than the collector's give the builder itself.
    if (std::string(attribute ? attribute : "") == "m_routeObjectCollector")
        return GetRouteObjectCollector();
    return this;
}

void EditCharacteristicsBuilder::BindSelection(UICOMP_selection* block) {
    // Kept as a tag, so GetReferenceObject can find out that the block has gone instead of
    // following a stale pointer.
    m_reference = block ? block->Tag() : NULL_TAG;
}

int EditCharacteristicsBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const RouteObjectCollectorBuilder* collector = GetRouteObjectCollector();
    const std::vector<tag_t> objects = collector ? collector->GetObjects() : std::vector<tag_t>{};
    if (objects.empty())
        return ROUTE_ERR_NO_OBJECTS_TO_EDIT;
    // Every object is checked before the first is changed: a refusal leaves all as they were.
    std::vector<tag_t> holders;
    for (tag_t object : objects) {
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
        // Several objects can share one holder, such as two bodies of the same stock; it is then
        // listed and changed once.
        if (const tag_t holder = Holder(object);
            std::find(holders.begin(), holders.end(), holder) == holders.end())
            holders.push_back(holder);
    }
    const Changes required = ChangesOf(RequiredList(), m_baseRequired, m_required);
    const Changes optional = ChangesOf(OptionalList(), m_baseOptional, m_optional);
    const bool levelChanged = m_routingLevel != m_baseLevel;
    // Returns before the undo mark, so a commit without changes leaves no mark behind.
    if (required.Empty() && optional.Empty() && !levelChanged)
        return 0;

    UNDO_set_mark(UNDO_visible, "Edit Characteristics");
    auto& state = host::stock();
    for (tag_t holder : holders) {
        // Has to precede the operator[] below, which would create an entry that was not there
        // before the commit.
        host::RememberEntry(state.objectCharacteristics, holder);
        CharxMap& own = state.objectCharacteristics[holder];
        for (const Changes* changes : {&required, &optional}) {
            for (const UString& name : changes->removed)
                own.erase(name);
            for (const auto& [name, value] : changes->set) {
                // Emplace leaves an existing key untouched, so the old value must go first or the
                // new one would be lost.
                own.erase(name);
                own.emplace(name, value);
            }
        }
        // Holders left without values lose their entry. The reference own is dead after this erase
        // and must not be used further down.
        if (own.empty())
            state.objectCharacteristics.erase(holder);
        if (levelChanged) {
            host::RememberEntry(state.routingLevels, holder);
            // An empty level is stored as no entry at all, which AskRoutingLevel reads back as
            // empty.
            if (m_routingLevel.empty())
                state.routingLevels.erase(holder);
            else
                state.routingLevels[holder] = m_routingLevel;
        }
    }
    host::Touch();
    // What is now carried is what the next Reset brings back.
    Refresh();
    ResetValues();
    return 0;
}

namespace {

// Null for unknown tags and for objects of another class; the callers below answer BadObjectCode
// then.
EditCharacteristicsBuilder* BuilderOf(tag_t tag) {
    return dynamic_cast<EditCharacteristicsBuilder*>(OM::ObjectOfTag(tag));
}
JAM::TagValue TagOf(const EditCharacteristicsBuilder* builder) {
    return JAM::TagValue{builder ? builder->Tag() : NULL_TAG};
}

} // namespace

int EditCharacteristicsBuilderInterface::ResetValues(tag_t builder) {
    return Invoke("ResetValues", {JAM::TagValue{builder}}, [&] {
        EditCharacteristicsBuilder* made = BuilderOf(builder);
        if (!made)
            return Geom::BadObjectCode;
        made->ResetValues();
        return 0;
    });
}

int EditCharacteristicsBuilderInterface::ClearValues(tag_t builder) {
    return Invoke("ClearValues", {JAM::TagValue{builder}}, [&] {
        EditCharacteristicsBuilder* made = BuilderOf(builder);
        if (!made)
            return Geom::BadObjectCode;
        made->ClearValues();
        return 0;
    });
}

int EditCharacteristicsBuilderInterface::InheritFromReferenceObject(EditCharacteristicsBuilder* builder,
                                                                    tag_t object) {
    return Invoke("InheritFromReferenceObject", {TagOf(builder), JAM::TagValue{object}}, [&] {
        return builder ? builder->InheritFromReferenceObject(object) : Geom::BadObjectCode;
    });
}

int EditCharacteristicsBuilderInterface::SetRoutingLevel(EditCharacteristicsBuilder* builder,
                                                         const char* level) {
    // The argument text is built from an empty string when level is null, and the builder is given
    // the same empty level, which a commit treats as removal.
    return Invoke("SetRoutingLevel", {TagOf(builder), std::string(level ? level : "")}, [&] {
        if (!builder)
            return Geom::BadObjectCode;
        builder->SetRoutingLevel(UString(level ? level : ""));
        return 0;
    });
}

// Shared body of the two list queries; the operation name keeps them apart for Invoke. The list
// handed out still belongs to the builder, whose destructor deletes it, so callers must not keep
// it longer than the builder.
int EditCharacteristicsBuilderInterface::AskList(const char* operation, EditCharacteristicsBuilder* builder,
                                                 bool required, CharacteristicList** list) {
    return Invoke(operation, {TagOf(builder)}, [&] {
        if (!builder)
            return Geom::BadObjectCode;
        if (!list)
            return 1;
        *list = required ? builder->RequiredList() : builder->OptionalList();
        // The list may have been deleted separately, in which case the caller gets null and
        // NULL_TAG is recorded with a status of 0.
        Result(JAM::TagValue{*list ? (*list)->Tag() : NULL_TAG});
        return 0;
    });
}

int EditCharacteristicsBuilderInterface::AskRequiredList(EditCharacteristicsBuilder* builder,
                                                         CharacteristicList** list) {
    return AskList("AskRequiredList", builder, true, list);
}

int EditCharacteristicsBuilderInterface::AskOptionalList(EditCharacteristicsBuilder* builder,
                                                         CharacteristicList** list) {
    return AskList("AskOptionalList", builder, false, list);
}

namespace {
JAM::InterfaceRegistration editCharacteristicsBuilderInterface("Routing.EditCharacteristicsBuilder", [] {
    return new EditCharacteristicsBuilderInterface();
});
} // namespace

} // namespace Velt::Routing
