// Runs: their identifiers, types and items, the port occurrences a run owns, and the edit that
// makes two runs one.
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "part/UndoLog.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cstring>

namespace Velt::host {

namespace {

// Raises on a tag that is not a run, so the edits below can work on the returned reference without
// a null check.
Routing::Run& needRun(tag_t tag) {
    auto* run = Geom::Find<Routing::Run>(tag);
    if (!run)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Tag %u is not a run", tag);
    return *run;
}

// Answers null for a tag with no occurrence record. The pointer leads into the assembly's own
// table, so use it at once rather than keeping it across edits.
const AssemblyState::OccurrenceData* occurrenceOf(tag_t tag) {
    const auto& occurrences = assembly().occurrences;
    const auto found = occurrences.find(tag);
    return found == occurrences.end() ? nullptr : &found->second;
}

bool isPortOccurrence(tag_t tag) { return Geom::Find<ROUTE_port>(tag) && occurrenceOf(tag); }

} // namespace

// Both old values go to the undo log before either is overwritten; remembering them afterwards
// would record the new values.
void SetRunIdentifier(tag_t run, const std::string& identifier, int type) {
    Routing::Run& r = needRun(run);
    RememberMember(r, RoutingAccess::Identifier(r));
    RememberMember(r, RoutingAccess::RunType(r));
    RoutingAccess::Identifier(r) = identifier;
    RoutingAccess::RunType(r) = type;
}

void SetRunItems(tag_t run, const std::vector<tag_t>& fromItems, const std::vector<tag_t>& toItems) {
    Routing::Run& r = needRun(run);
    RememberMember(r, RoutingAccess::FromItems(r));
    RememberMember(r, RoutingAccess::ToItems(r));
    RoutingAccess::FromItems(r) = fromItems;
    RoutingAccess::ToItems(r) = toItems;
}

// Moves every member of one run into the other and then deletes the emptied run. Both tags are
// checked before the first change, so a bad tag raises with the model untouched.
void IntegrateRuns(tag_t into, tag_t from, const std::string& identifier, tag_t attributesOf,
                   const std::vector<tag_t>& fromItems, const std::vector<tag_t>& toItems) {
    Routing::Run& kept = needRun(into);
    Routing::Run& gone = needRun(from);
    // With equal tags both member references below would name one vector: the loop would append to
    // the vector it walks, and the clear would then empty the run.
    if (into == from)
        ERROR_raise("route", __LINE__, Geom::BadObjectCode, "Run %u cannot be integrated with itself", into);
    auto& s = routing();
    std::vector<tag_t>& members = RoutingAccess::Members(kept);
    std::vector<tag_t>& moved = RoutingAccess::Members(gone);
    RememberMember(kept, members);
    RememberMember(gone, moved);
    // The owner table and the member lists describe the same relation from two sides, so each
    // member is repointed and appended in the same step.
    for (tag_t member : moved) {
        RememberEntry(s.owningRun, member);
        s.owningRun.insert_or_assign(member, into);
        members.push_back(member);
    }
    // Emptied before the run is deleted below, so that the dying run no longer lists members that
    // now belong to the kept one.
    moved.clear();

    auto& charx = stock().objectCharacteristics;
    // Taking the characteristics of the absorbed run includes taking their absence: if it has
    // none, the kept run loses its own. With any other tag here the kept run's entry stays as it
    // is.
    if (attributesOf == from) {
        RememberEntry(charx, into);
        if (auto held = charx.find(from); held != charx.end())
            charx.insert_or_assign(into, held->second);
        else
            charx.erase(into);
    }
    // The kept run's present type is passed back in, so only the identifier changes.
    SetRunIdentifier(into, identifier, kept.RunType());
    SetRunItems(into, fromItems, toItems);
    DeleteModelObject(from);
}

// Creates a run in the same part, hands it the listed members and gives it the old run's type.
// Answers the new run's tag.
tag_t SplitRun(tag_t run, const std::vector<tag_t>& moved, const std::string& identifier, tag_t attributesOf,
               const std::vector<tag_t>& keptFromItems, const std::vector<tag_t>& keptToItems,
               const std::vector<tag_t>& movedFromItems, const std::vector<tag_t>& movedToItems) {
    Routing::Run& kept = needRun(run);
    const tag_t made = CreateRun(kept.Part(), {})->Tag();
    Routing::Run& taken = needRun(made);
    auto& s = routing();
    std::vector<tag_t>& members = RoutingAccess::Members(kept);
    RememberMember(kept, members);
    // Tags that are not members are passed over, which also covers repeats. With members 7, 8, 9
    // and a moved list of 8, 8, 5, the old run keeps 7 and 9 and the new one gets 8 once.
    for (tag_t member : moved) {
        const auto at = std::find(members.begin(), members.end(), member);
        if (at == members.end())
            continue;
        members.erase(at);
        RememberEntry(s.owningRun, member);
        s.owningRun.insert_or_assign(member, made);
        RoutingAccess::Members(taken).push_back(member);
    }
    SetRunIdentifier(made, identifier, kept.RunType());
    SetRunItems(made, movedFromItems, movedToItems);
    SetRunItems(run, keptFromItems, keptToItems);
    // The user attributes are no model edit the undo log records.
    const auto& attributes = geom().userAttributes;
    // Copied only when the chosen source has attributes; otherwise the new run gets no entry.
    if (const auto held = attributes.find(attributesOf); held != attributes.end())
        geom().userAttributes[made] = held->second;
    Touch();
    return made;
}

// A run answers itself, a component answers through its ports, and other objects answer through
// the owner table. NULL_TAG means that no run was found.
tag_t RunOfObject(tag_t object) {
    if (Geom::Find<Routing::Run>(object))
        return object;
    const auto& owners = routing().owningRun;
    auto ownerOf = [&](tag_t tag) {
        const auto* occurrence = occurrenceOf(tag);
        // The tag itself is asked before its prototype, so a run recorded for an occurrence wins
        // over one recorded for the object it shows.
        for (tag_t asked : {tag, occurrence ? occurrence->prototype : NULL_TAG}) {
            if (auto found = owners.find(asked); found != owners.end())
                return found->second;
        }
        return NULL_TAG;
    };
    if (Geom::Find<Assy::PartOccurrence>(object)) {
        if (auto ports = routing().componentPorts.find(object); ports != routing().componentPorts.end()) {
            for (tag_t port : ports->second) {
                // The first port occurrence with a run decides for the whole component; later
                // ports are not compared with it.
                if (const tag_t run = isPortOccurrence(port) ? ownerOf(port) : NULL_TAG)
                    return run;
            }
        }
        return NULL_TAG;
    }
    return ownerOf(object);
}

} // namespace Velt::host

namespace Velt::Routing {

int Run::AskItems(int kind, int* count, tag_t** items) const {
    if (auto s = host::ScriptedStatus("ROUTE_run::AskItems"))
        return *s;
    if (!count || !items)
        return 1;
    *count = 0;
    *items = nullptr;
    // The outputs are already cleared here, so an unknown kind leaves a count of 0 and a null
    // array along with the error.
    if (kind != FromItems && kind != ToItems)
        return 1;
    return host::answerArray(kind == FromItems ? m_fromItems : m_toItems, count, items);
}

} // namespace Velt::Routing

using namespace Velt;

// On failure neither output is written, so callers must check the return code before reading them.
int ROUTE_run_ask_run_id_and_type_of_run(tag_t run, char** runId, int* runType) {
    if (auto s = host::ScriptedStatus("ROUTE_run_ask_run_id_and_type_of_run"))
        return *s;
    const auto* r = Geom::Find<Routing::Run>(run);
    if (!r || !runId || !runType)
        return Geom::BadObjectCode;
    *runId = SM_string_copy(r->Identifier().c_str());
    *runType = r->RunType();
    return 0;
}

// A NULL_TAG part means the work part, a null identifier matches nothing, and the output pointer
// may be null when only the yes or no matters.
bool ROUTE_run_does_run_exist(const char* runId, tag_t part, tag_t* run) {
    if (host::ScriptedEmpty("ROUTE_run_does_run_exist")) {
        if (run)
            *run = NULL_TAG;
        return false;
    }
    const tag_t inPart = part == NULL_TAG ? host::WorkPart() : part;
    tag_t found = NULL_TAG;
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* r = dynamic_cast<const Routing::Run*>(object);
        // Several runs of a part may share an identifier. The lowest tag wins, so runs 40 and 12
        // give 12 whatever order the live objects come in.
        if (r && runId && r->Part() == inPart && r->Identifier() == runId &&
            (found == NULL_TAG || r->Tag() < found))
            found = r->Tag();
    }
    if (run)
        *run = found;
    return found != NULL_TAG;
}

bool ROUTE_RUN_IsFromToItemOfRun(tag_t run, tag_t item) {
    if (host::ScriptedEmpty("ROUTE_RUN_IsFromToItemOfRun"))
        return false;
    const auto* r = Geom::Find<Routing::Run>(run);
    if (!r || item == NULL_TAG)
        return false;
    const auto* occurrence = host::occurrenceOf(item);
    // An item inside a component also counts when the component is what the run lists. NULL_TAG
    // marks an item that has no separate component, and the loop below then compares the item
    // alone.
    const tag_t component =
        occurrence && occurrence->partOccurrence != item ? occurrence->partOccurrence : NULL_TAG;
    for (const auto* items : {&r->FromItemList(), &r->ToItemList()})
        for (tag_t listed : *items)
            if (listed == item || (component != NULL_TAG && listed == component))
                return true;
    return false;
}

// Answers the tag it was given when that is a port with an occurrence record, and NULL_TAG
// otherwise; no other object is looked up.
tag_t ROUTE_ask_extract_port_of_occ(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_ask_extract_port_of_occ"))
        return NULL_TAG;
    return host::isPortOccurrence(port) ? port : NULL_TAG;
}

tag_t ROUTE_get_port_occ_from_port(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_get_port_occ_from_port"))
        return NULL_TAG;
    return host::isPortOccurrence(port) ? port : NULL_TAG;
}
