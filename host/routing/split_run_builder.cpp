/*
 * Splits one run into two at a cut that the user picks. The builder gathers the run selection, a
 * collector with the cut objects, a name and a flag for which side is which, filled through the
 * block and bound-value calls. Validate checks these inputs, AskSections turns run and cut into
 * two member lists, and DoCommit hands the result to host::SplitRun. Run and cut are looked up
 * again by tag at each step, so a selection that has gone stale shows up as missing input.
 */
#include "routing/SplitRunBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"
#include "om/OMState.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "ui/UIState.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace Velt::Routing {

namespace {
constexpr const char* kRunObjectBlock = "m_runObject";
constexpr const char* kSplitObjectBlock = "m_splitObject";
constexpr const char* kRunNameValue = "runName";
constexpr const char* kNameToFromValue = "nameToFrom";

// A null name matches nothing, so callers can pass on a name from outside without testing it
// first.
bool Named(const char* name, const char* value) { return name && std::strcmp(name, value) == 0; }

// The order of the first list is kept, which keeps the second section in the run's own member
// order.
std::vector<tag_t> Without(const std::vector<tag_t>& all, const std::vector<tag_t>& taken) {
    std::vector<tag_t> rest;
    for (tag_t tag : all)
        if (std::find(taken.begin(), taken.end(), tag) == taken.end())
            rest.push_back(tag);
    return rest;
}
} // namespace

// RunOfObject turns the given object into its run. A NULL_TAG object skips that lookup and the
// selection starts empty.
SplitRunBuilder::SplitRunBuilder(tag_t part, tag_t object)
    : m_part(part), m_runObject(object == NULL_TAG ? NULL_TAG : host::RunOfObject(object)) {
    OM::AdoptHostObject(this);
    m_splitObject = OM::AdoptHostObject(new RouteObjectCollectorBuilder());
    m_attributeHolder = OM::AdoptHostObject(new RunAttributeHolder());
}

SplitRunBuilder::~SplitRunBuilder() {
    // The two helpers are held by tag, not by pointer, so one that no longer resolves is skipped
    // instead of being deleted twice.
    for (tag_t owned : {m_splitObject, m_attributeHolder})
        if (OM::Object* object = OM::ObjectOfTag(owned))
            OM::DeleteObject(object);
}

SELECT_OBJECT* SplitRunBuilder::GetRunObject() {
    if (host::ScriptedEmpty("Routing::SplitRunBuilder::GetRunObject"))
        return nullptr;
    // The address is that of a member, so it is valid only as long as the builder lives.
    return &m_runObject;
}

RouteObjectCollectorBuilder* SplitRunBuilder::GetSplitObject() const {
    if (host::ScriptedEmpty("Routing::SplitRunBuilder::GetSplitObject"))
        return nullptr;
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_splitObject));
}

UString SplitRunBuilder::GetRunName() const {
    if (host::ScriptedEmpty("Routing::SplitRunBuilder::GetRunName"))
        return UString();
    return m_runName;
}

tag_t SplitRunBuilder::GetAttributeHolder() const {
    if (host::ScriptedEmpty("Routing::SplitRunBuilder::GetAttributeHolder"))
        return NULL_TAG;
    return m_attributeHolder;
}

tag_t SplitRunBuilder::Run() const {
    const tag_t held = m_runObject.Held();
    const auto* run = Geom::Find<Routing::Run>(held);
    // A held object counts as the run only if it is a run and belongs to the builder's part.
    // Validate and AskSections both rely on NULL_TAG here for a wrong selection.
    return run && run->Part() == m_part ? held : NULL_TAG;
}

std::vector<tag_t> SplitRunBuilder::Cut() const {
    const auto* collector = dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_splitObject));
    return collector ? collector->GetObjects() : std::vector<tag_t>{};
}

// Divides the members into those before the cut and the rest. With members A, B, C, D and A, B
// before the cut, the lists are {A, B} and {C, D}; with m_nameToFrom set they change places. The
// answer is empty when run or cut is missing, or when one side would have no members.
SplitRunBuilder::Sections SplitRunBuilder::AskSections() const {
    const tag_t run = Run();
    const std::vector<tag_t> cut = Cut();
    if (run == NULL_TAG || cut.empty())
        return {};
    const std::vector<tag_t>& members = Geom::Find<Routing::Run>(run)->Members();
    const std::vector<tag_t> from = host::RunMembersBeforeCut(run, cut);
    const std::vector<tag_t> to = Without(members, from);
    if (from.empty() || to.empty())
        return {};
    return m_nameToFrom ? Sections{to, from} : Sections{from, to};
}

void SplitRunBuilder::BindSelection(UICOMP_selection* block) {
    // Other blocks are ignored, so a caller may offer each of its selection blocks in turn.
    if (block && host::BlockPath(*block, nullptr) == kRunObjectBlock)
        m_runObject.Bind(block);
}

// A null value is allowed and just asks whether the name is known here.
bool SplitRunBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (Named(name, kRunNameValue)) {
        if (value)
            *value = m_runName;
        return true;
    }
    if (Named(name, kNameToFromValue)) {
        if (value)
            *value = m_nameToFrom;
        return true;
    }
    return false;
}

// Both the name and the held type must fit. A known name with a value of the wrong type returns
// false and leaves the member as it was.
bool SplitRunBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (const UString* text = std::get_if<UString>(&value); text && Named(name, kRunNameValue)) {
        m_runName = *text;
        return true;
    }
    if (const bool* on = std::get_if<bool>(&value); on && Named(name, kNameToFromValue)) {
        m_nameToFrom = *on;
        return true;
    }
    return false;
}

JAX_BUILDER* SplitRunBuilder::AskSubBuilder(const char* attribute) {
    if (Named(attribute, kSplitObjectBlock))
        return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_splitObject));
    // Any attribute other than the split object is answered by this builder itself.
    return this;
}

int SplitRunBuilder::Validate() const {
    if (Run() == NULL_TAG || Cut().empty() || m_runName.empty())
        return ROUTE_ERR_SPLIT_RUN_NOT_DEFINED;
    return 0;
}

// Nothing is changed until the inputs, the division and the name have been checked, so an error
// code means that host::SplitRun was not called. The result is cleared first and stays NULL_TAG on
// those errors.
int SplitRunBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    if (const int missing = Validate())
        return missing;
    const tag_t run = Run();
    const Sections sections = AskSections();
    if (sections.moved.empty())
        return ROUTE_ERR_RUN_NOT_DIVIDED;
    // The scan covers the runs of this part and does not leave out the run being split, so its
    // present identifier is refused as well. The same name in another part is no conflict.
    for (OM::Object* object : OM::LiveObjects()) {
        const auto* other = dynamic_cast<const Routing::Run*>(object);
        if (other && other->Part() == m_part && other->Identifier() == m_runName.str())
            return ROUTE_ERR_RUN_ID_NOT_UNIQUE;
    }
    const auto* r = Geom::Find<Routing::Run>(run);
    // Both item lists are taken before the split and then passed in the argument places that match
    // the flag.
    const std::vector<tag_t> fromItems = r->FromItemList();
    const std::vector<tag_t> toItems = r->ToItemList();
    // The from-items go with the from section, the to-items with the to section.
    const tag_t made = m_nameToFrom ? host::SplitRun(run, sections.moved, m_runName.str(), m_attributeHolder,
                                                     {}, toItems, fromItems, {})
                                    : host::SplitRun(run, sections.moved, m_runName.str(), m_attributeHolder,
                                                     fromItems, {}, {}, toItems);
    if (result)
        *result = made;
    return 0;
}

int RouteManager::CreateSplitRunBuilder(tag_t part, tag_t object, tag_t* builder) {
    // A null output pointer returns 1 before a builder is made. Otherwise the constructor adopts
    // the new object, and the caller gets its tag, not a pointer.
    return Invoke("CreateSplitRunBuilder", {JAM::TagValue{part}, JAM::TagValue{object}}, [&] {
        if (!builder)
            return 1;
        *builder = (new SplitRunBuilder(part, object))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
