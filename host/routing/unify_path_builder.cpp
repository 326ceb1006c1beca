/*
 * Changes the characteristics of routed objects in bulk by looking for stock data or library parts
 * that fit the requested values. Collected objects are first reduced to holders, the stocks or
 * components that carry characteristics. SetCharxValue gathers the wanted values, and Judge
 * compares them with one holder at a time, for both the counts and the commit. DoCommit then
 * points stocks at other stock data and writes values onto the remaining holders, under one undo
 * mark. Values must therefore be set before counting or committing.
 */
#include "routing/UnifyPathBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "library/LibraryParts.hpp"
#include "library/LibraryState.hpp"
#include "om/OMState.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockData.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace Velt::Routing {

namespace {

// What one collected object stands for (see the header), added once each, in order.
void AddHolders(tag_t object, std::vector<tag_t>& holders) {
    // Null tags and holders already in the list are dropped, so two objects that lead to the same
    // stock are judged and counted once.
    const auto add = [&](tag_t holder) {
        if (holder != NULL_TAG && std::find(holders.begin(), holders.end(), holder) == holders.end())
            holders.push_back(holder);
    };
    const auto& model = host::routing();
    if (auto body = model.bodyStock.find(object); body != model.bodyStock.end())
        return add(body->second);
    if (auto slave = host::stock().componentStock.find(object); slave != host::stock().componentStock.end())
        return add(slave->second);
    // A segment stands for each stock laid along it, and one without stocks adds nothing at all.
    if (auto segment = model.segments.find(object); segment != model.segments.end()) {
        for (tag_t laid : segment->second.stocks)
            add(laid);
        return;
    }
    // An object found in none of the three maps stands for itself.
    add(object);
}

// A stock is read through its stock data, while other holders are read by their own tag. DoCommit
// writes along the same split.
CharxMap CharacteristicsOf(tag_t holder) {
    if (Geom::Find<ROUTE_stock>(holder))
        return AskObjectCharacteristics(GetStockData(holder));
    return AskObjectCharacteristics(holder);
}

// The holder's characteristics with the values put in for the names it carries; whether any of
// them differs from what it carries.
CharxMap WithValues(const CharxMap& carried, const CharxMap& values, bool* differs) {
    CharxMap merged = carried;
    *differs = false;
    // Names the holder lacks are skipped, never added. Carrying SIZE=50 and MAT=A with values
    // SIZE=80 and COLOR=B gives SIZE=80 and MAT=A, and differs becomes true.
    for (const auto& [name, value] : values) {
        auto found = merged.find(name);
        if (found == merged.end())
            continue;
        if (!(found->second == value)) {
            *differs = true;
            found->second = value;
        }
    }
    return merged;
}

// NoPart means the values would alter the holder but nothing available agrees with the result, so
// a commit leaves that holder alone.
enum class Outcome { Unchanged, NoPart, Changes };

struct Judged {
    Outcome outcome = Outcome::Unchanged;
    // Stays NULL_TAG for a holder that is not a stock, which is how DoCommit picks its way of
    // writing.
    tag_t stockData = NULL_TAG; // a stock's new stock data
    CharxMap merged;
};

// Merges the values into what the holder carries, then looks for something that matches the whole
// merged map, not just the changed names.
Judged Judge(tag_t holder, const CharxMap& values) {
    Judged judged;
    bool differs = false;
    judged.merged = WithValues(CharacteristicsOf(holder), values, &differs);
    if (!differs)
        return judged;
    // A difference counts as NoPart until a match below proves otherwise.
    judged.outcome = Outcome::NoPart;
    if (Geom::Find<ROUTE_stock>(holder)) {
        const auto agreeing = host::AgreeingStockData(judged.merged);
        if (!agreeing.empty()) {
            judged.outcome = Outcome::Changes;
            // When several stock data agree, the first one listed is taken.
            judged.stockData = agreeing.front()->Tag();
        }
        return judged;
    }
    // One agreeing library part is enough. Which part it was is not kept, because the commit only
    // writes characteristics for these holders.
    for (const auto& [key, file] : host::library().placeableParts)
        if (CharacteristicsAgree(file.charx, judged.merged))
            judged.outcome = Outcome::Changes;
    return judged;
}

// A null set means the caller did not ask for that group, and a holder without the name
// contributes nothing.
void AddValue(const CharxMap& charx, const UString& name, CharxValueSet* set) {
    if (!set)
        return;
    if (auto found = charx.find(name); found != charx.end())
        set->insert(found->second);
}

// Accepts a number only if the entire text is used up: as an integer "12" gives 12, while "12mm"
// stops at the m and is refused. On failure the output is left untouched.
bool ReadWhole(const std::string& text, int type, RouteCharacteristicValue* value) {
    if (type == UnifyStringAttribute) {
        *value = RouteCharacteristicValue(UString(text));
        return true;
    }
    // Empty text has to be refused here, since strtol and strtod would stop at its terminator and
    // the checks below would take it for 0.
    if (text.empty() || (type != UnifyIntegerAttribute && type != UnifyRealAttribute))
        return false;
    char* end = nullptr;
    // The conversion functions set errno on overflow but do not reset it on success, so an old
    // error would otherwise spoil a good number.
    errno = 0;
    if (type == UnifyIntegerAttribute) {
        const long read = std::strtol(text.c_str(), &end, 10);
        // long may be wider than int, so 3000000000 can parse without an error and still has to be
        // refused before the cast.
        if (errno || *end || read < INT32_MIN || read > INT32_MAX)
            return false;
        *value = RouteCharacteristicValue(static_cast<int>(read));
        return true;
    }
    const double read = std::strtod(text.c_str(), &end);
    if (errno || *end)
        return false;
    *value = RouteCharacteristicValue(read);
    return true;
}

} // namespace

// Types 0 and 1 pass through, 2 to 6 all become the string type, and anything else gives -1. So 4
// becomes UnifyStringAttribute and 7 becomes -1.
int JournalledCharxType(int legacyType) {
    host::ScriptedRaise("Routing::JournalledCharxType");
    if (legacyType == 0 || legacyType == 1)
        return legacyType;
    if (legacyType >= 2 && legacyType <= 6)
        return UnifyStringAttribute;
    return -1;
}

UnifyPathBuilder::UnifyPathBuilder(tag_t part, const std::vector<tag_t>& objects) : m_part(part) {
    OM::AdoptHostObject(this);
    // The collector is held by tag rather than by pointer, so each use looks it up again and can
    // notice that it is gone.
    m_collector = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
}

UnifyPathBuilder::~UnifyPathBuilder() {
    // The collector may have been deleted before the builder, hence the lookup first.
    if (OM::Object* collector = OM::ObjectOfTag(m_collector))
        OM::DeleteObject(collector);
}

RouteObjectCollectorBuilder* UnifyPathBuilder::GetRouteObjectCollector() const {
    if (host::ScriptedEmpty("Routing::UnifyPathBuilder::GetRouteObjectCollector"))
        return nullptr;
    return Collector();
}

// Lookup without the scripted check, used by the builder itself so that a scripted empty answer in
// GetRouteObjectCollector does not reach the counts or the commit.
RouteObjectCollectorBuilder* UnifyPathBuilder::Collector() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_collector));
}

void UnifyPathBuilder::SetUsePlugin(bool usePlugin) {
    host::ScriptedRaise("Routing::UnifyPathBuilder::SetUsePlugin");
    m_usePlugin = usePlugin;
}

bool UnifyPathBuilder::GetUsePlugin() const {
    if (host::ScriptedEmpty("Routing::UnifyPathBuilder::GetUsePlugin"))
        return false;
    return m_usePlugin;
}

tag_t UnifyPathBuilder::GetReferenceObject() const {
    if (host::ScriptedEmpty("Routing::UnifyPathBuilder::GetReferenceObject"))
        return NULL_TAG;
    auto* block = dynamic_cast<UICOMP_selection*>(OM::ObjectOfTag(m_reference));
    // With several objects selected, the last one is the reference. No block or an empty selection
    // gives NULL_TAG.
    return block && !block->ask_selected().empty() ? block->ask_selected().back() : NULL_TAG;
}

std::vector<tag_t> UnifyPathBuilder::Collected() const {
    const RouteObjectCollectorBuilder* collector = Collector();
    return collector ? collector->GetObjects() : std::vector<tag_t>{};
}

// One list is shared across the collected objects, so duplicates are removed between objects and
// not only within one segment.
std::vector<tag_t> UnifyPathBuilder::Holders() const {
    std::vector<tag_t> holders;
    for (tag_t object : Collected())
        AddHolders(object, holders);
    return holders;
}

void UnifyPathBuilder::GetCharxNameToTypeMap(std::map<std::string, int>* map) const {
    host::ScriptedRaise("Routing::UnifyPathBuilder::GetCharxNameToTypeMap");
    if (!map)
        return;
    map->clear();
    // emplace keeps an existing entry, so if two holders carry a name with different types, the
    // type from the first holder stands.
    for (tag_t holder : Holders())
        for (const auto& [name, value] : CharacteristicsOf(holder))
            map->emplace(name.str(), value.GetType());
}

// Adds to the caller's sets without clearing them, and skips the work for a set passed as null.
void UnifyPathBuilder::GetCharxValueSets(const std::string& name, CharxValueSet* selected,
                                         CharxValueSet* workPart, CharxValueSet* partLibrary) const {
    host::ScriptedRaise("Routing::UnifyPathBuilder::GetCharxValueSets");
    const UString title(name);
    for (tag_t holder : Holders())
        AddValue(CharacteristicsOf(holder), title, selected);
    // The work part's values come from its live stocks and part occurrences, whether collected or
    // not.
    if (workPart) {
        for (OM::Object* live : OM::LiveObjects()) {
            const auto* entity = dynamic_cast<const Geom::Entity*>(live);
            if (entity && entity->Part() == m_part &&
                (Geom::Find<ROUTE_stock>(live->Tag()) || Geom::Find<Assy::PartOccurrence>(live->Tag())))
                AddValue(CharacteristicsOf(live->Tag()), title, workPart);
        }
    }
    // The library's values come from both the placeable parts and the stock data, the two sources
    // Judge draws its matches from.
    if (partLibrary) {
        for (const auto& [key, file] : host::library().placeableParts)
            AddValue(file.charx, title, partLibrary);
        for (tag_t data : host::stock().stockData)
            AddValue(AskObjectCharacteristics(data), title, partLibrary);
    }
}

// Uses the same judgement as DoCommit, so the counts foretell a commit made with the same values
// and objects. The three numbers add up to the number of holders.
void UnifyPathBuilder::GetChangeCounts(int* changed, int* noPart, int* unchanged) const {
    host::ScriptedRaise("Routing::UnifyPathBuilder::GetChangeCounts");
    int counts[3] = {0, 0, 0};
    for (tag_t holder : Holders()) {
        switch (Judge(holder, m_values).outcome) {
        case Outcome::Changes:
            ++counts[0];
            break;
        case Outcome::NoPart:
            ++counts[1];
            break;
        case Outcome::Unchanged:
            ++counts[2];
            break;
        }
    }
    if (changed)
        *changed = counts[0];
    if (noPart)
        *noPart = counts[1];
    if (unchanged)
        *unchanged = counts[2];
}

std::vector<tag_t> UnifyPathBuilder::GetPluginObjects() const {
    if (host::ScriptedEmpty("Routing::UnifyPathBuilder::GetPluginObjects"))
        return {};
    return Collected();
}

int UnifyPathBuilder::SetCharxValue(int attributeType, const std::string& name, const std::string& value) {
    if (name.empty())
        return ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED;
    const UString title(name);
    // An empty value withdraws the request for this name, so an empty string cannot itself be
    // requested, even for a string attribute.
    if (value.empty()) {
        m_values.erase(title);
        return 0;
    }
    RouteCharacteristicValue read;
    // Parsing comes before the erase, so text that cannot be read leaves the earlier value in
    // force.
    if (!ReadWhole(value, attributeType, &read))
        return ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED;
    // emplace would keep an existing value, so the old entry has to go first.
    m_values.erase(title);
    m_values.emplace(title, read);
    return 0;
}

JAX_BUILDER* UnifyPathBuilder::AskSubBuilder(const char* attribute) {
    // A null attribute is treated as an empty name, and names other than the collector's lead back
    // to this builder.
    if (std::string(attribute ? attribute : "") == "m_routeObjectCollector")
        return Collector();
    return this;
}

void UnifyPathBuilder::BindSelection(UICOMP_selection* block) {
    m_reference = block ? block->Tag() : NULL_TAG;
}

int UnifyPathBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // One dead tag refuses the whole commit, and does so before anything has been written.
    for (tag_t object : Collected())
        if (!OM::ObjectOfTag(object))
            return Geom::BadObjectCode;
    // Every holder is judged before the first write, so no judgement sees a half-changed state.
    std::vector<std::pair<tag_t, Judged>> changes;
    for (tag_t holder : Holders())
        if (Judged judged = Judge(holder, m_values); judged.outcome == Outcome::Changes)
            changes.emplace_back(holder, std::move(judged));
    // Returning here keeps an empty step out of the undo list. NoPart holders do not make the
    // commit fail.
    if (changes.empty())
        return 0;
    UNDO_set_mark(UNDO_visible, "Unify Path");
    auto& state = host::stock();
    for (const auto& [holder, judged] : changes) {
        if (judged.stockData != NULL_TAG) {
            // The old entry is remembered before it is overwritten, so that undo can restore it.
            // Only this stock's link changes, not the stock data it pointed to.
            host::RememberEntry(state.stockDataOf, holder);
            state.stockDataOf[holder] = judged.stockData;
            continue;
        }
        // This has to precede the operator[] below, which would create a missing entry and hide
        // that there was none.
        host::RememberEntry(state.objectCharacteristics, holder);
        CharxMap& own = state.objectCharacteristics[holder];
        for (const auto& [name, value] : m_values) {
            // merged holds only names the holder already carried, so this skips requested names
            // that do not apply to it.
            if (!judged.merged.count(name))
                continue;
            own.erase(name);
            own.emplace(name, value);
        }
    }
    host::Touch();
    return 0;
}

int UnifyPathBuilderInterface::SetCharxValue(UnifyPathBuilder* builder, int attributeType, const char* name,
                                             const char* utf8Value) {
    return Invoke("SetCharxValue",
                  {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, static_cast<long long>(attributeType),
                   std::string(name ? name : ""), std::string(utf8Value ? utf8Value : "")},
                  [&] {
                      if (!builder)
                          return ROUTE_ERR_NULL_STOCK;
                      if (!name)
                          return ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED;
                      // A null value is passed on as empty text, which withdraws the value held
                      // for that name.
                      return builder->SetCharxValue(attributeType, name, utf8Value ? utf8Value : "");
                  });
}

namespace {
// Built during static initialisation, it hands over the interface's name together with a function
// that creates it.
JAM::InterfaceRegistration unifyPathBuilderInterface("Routing.UnifyPathBuilder",
                                                     [] { return new UnifyPathBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
