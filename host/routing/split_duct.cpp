/*
 * Divides the section at a duct's stock port into a binary tree of divisions, each with a share of
 * its parent's flow and a port. The interface methods check their arguments and pass edits to
 * DivisionEdits, which changes the tree, recomputes sections and records how to take the change
 * back. Those records sit in the SplitDuctBuilder named by the tree's root: committing drops them
 * and runs the postponed deletions, while destroying the builder uncommitted plays them backwards.
 * The state from splitDucts() links ports to divisions and marks the ports made for children.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/SplitDuctState.hpp"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace Velt::host {

// One state for the whole process, built on first use. Its port map and its set of made ports have
// to change together with the division trees.
SplitDuctState& splitDucts() {
    static SplitDuctState state;
    return state;
}

} // namespace Velt::host

namespace Velt::Routing {

namespace {

// Slack on both limits, so that a value rounding left just outside, such as 0.99999999999, still
// passes.
constexpr double kFlowMargin = 1e-10;
// The flows a division may carry, in percent of its parent (relative) or of the duct (absolute).
constexpr double kMinimumFlow = 1.0;
constexpr double kMaximumFlow = 99.0;

// Null means the tag leads to no object or to one of another type. Links and recorded edits hold
// tags and resolve them here at each use, so they can outlive the divisions they name.
Division* LiveDivision(tag_t tag) { return dynamic_cast<Division*>(OM::ObjectOfTag(tag)); }

SplitDuctBuilder* LiveSplitDuct(tag_t tag) { return dynamic_cast<SplitDuctBuilder*>(OM::ObjectOfTag(tag)); }

// The axis a split in the direction runs along, and the section's extent along it.
Math::Vector3 SplitAxis(const Division::Section& s, int direction) {
    return direction == SplitHorizontally ? s.up : s.across;
}
double SplitExtent(const Division::Section& s, int direction) {
    return direction == SplitHorizontally ? s.height : s.width;
}

} // namespace

// The writes of a division tree, each recorded with the split-duct builder that edits the tree.
struct DivisionEdits {
    // Climbs until a parent tag no longer resolves; a root is made with NULL_TAG as its parent.
    static Division& Root(Division& division) {
        Division* at = &division;
        while (Division* parent = LiveDivision(at->m_parent))
            at = parent;
        return *at;
    }
    // Only the root's m_editor is consulted, so a whole tree shares one editor.
    static SplitDuctBuilder* Editor(Division& division) { return LiveSplitDuct(Root(division).m_editor); }
    static void SetEditor(Division& root, tag_t splitDuct) { root.m_editor = splitDuct; }
    // A live editor keeps the tree even when another builder asks for it. The tag is replaced only
    // when it no longer leads to a split-duct builder.
    static void Claim(Division& division, tag_t splitDuct) {
        Division& root = Root(division);
        if (!LiveSplitDuct(root.m_editor))
            root.m_editor = splitDuct;
    }
    // With no live editor the edit is final at once: takeBack is dropped and finish runs
    // immediately. With one, both are handed over and wait for the builder's commit or
    // destruction.
    static void Record(Division& division, std::function<void()> takeBack,
                       std::function<void()> finish = {}) {
        if (SplitDuctBuilder* editor = Editor(division))
            editor->RecordEdit(std::move(takeBack), std::move(finish));
        else if (finish)
            finish();
    }

    // The children's sections from the division's section, shares and direction; their ports
    // move to their centres.
    static void Relayout(Division& division) {
        // Ends the recursion at divisions without children.
        if (division.m_children.size() != 2)
            return;
        const Division::Section& s = division.m_section;
        const Math::Vector3 axis = SplitAxis(s, division.m_direction);
        const double extent = SplitExtent(s, division.m_direction);
        // Walks along the axis from one edge of the section to the other. With an extent of 200
        // and shares 30 and 70, the first part is 60 long and centred at -100 + 30 = -70, the
        // second 140 long and centred at -40 + 70 = 30.
        double offset = -extent / 2;
        for (tag_t tag : division.m_children) {
            Division* child = LiveDivision(tag);
            if (!child)
                continue;
            const double part = extent * child->m_share / 100.0;
            Division::Section cs = s;
            cs.centre = s.centre + axis * (offset + part / 2);
            (division.m_direction == SplitHorizontally ? cs.height : cs.width) = part;
            offset += part;
            child->m_section = cs;
            if (auto* port = Geom::Find<ROUTE_port>(child->m_port))
                host::RoutingAccess::SetPosition(*port, cs.centre);
            // The child's new section must already be stored here, because the grandchildren are
            // cut from it.
            Relayout(*child);
        }
        host::Touch();
    }

    // Puts the divisions of the subtree on their ports, or takes them off.
    static void Attach(Division& division, bool on) {
        auto& map = host::splitDucts().divisionOnPort;
        // An entry is removed only while it still names this division, so taking off an old
        // subtree cannot drop another division that has since been put on the port.
        if (on)
            map[division.m_port] = division.Tag();
        else if (auto found = map.find(division.m_port);
                 found != map.end() && found->second == division.Tag())
            map.erase(found);
        for (tag_t tag : division.m_children) {
            if (Division* child = LiveDivision(tag))
                Attach(*child, on);
        }
    }

    // Deletes the subtree with the ports made for it.
    static void Delete(tag_t tag) {
        Division* division = LiveDivision(tag);
        if (!division)
            return;
        // Children go first, while this division still exists to list them.
        for (tag_t child : division->m_children)
            Delete(child);
        Attach(*division, false);
        // Only ports made for child divisions are in divisionPorts. A root sits on the duct's own
        // port, which must stay in the model.
        if (host::splitDucts().divisionPorts.erase(division->m_port) != 0)
            host::DeleteModelObject(division->m_port);
        OM::DeleteObject(division);
    }

    static Division* Make(tag_t port, tag_t parent, std::string name, const Division::Section& section) {
        auto* division = new Division(port, parent, std::move(name), section);
        OM::AdoptHostObject(division);
        host::splitDucts().divisionOnPort[port] = division->Tag();
        return division;
    }

    // Cuts a leaf into two halves, each with a new port that takes over the part, alignment and
    // owner of the parent's port. Returns false with nothing changed if the division is already
    // split or its port cannot be found.
    static bool Split(Division& division, int direction) {
        if (division.IsSplit())
            return false;
        const auto* port = Geom::Find<ROUTE_port>(division.m_port);
        if (!port)
            return false;
        const tag_t part = port->Part();
        const Math::Vector3 align = port->GetAlignVector();
        const tag_t owner = port->GetOwner();
        division.m_direction = direction;
        std::vector<tag_t> made;
        // Each child starts with the whole parent section, which Relayout narrows below. Splitting
        // D1 names the children D1.1 and D1.2.
        for (int i = 0; i < 2; ++i) {
            ROUTE_port* childPort = host::CreatePort(part, division.m_section.centre, align, owner);
            host::RoutingAccess::SetStockPort(*childPort, true);
            host::splitDucts().divisionPorts.insert(childPort->Tag());
            Division* child = Make(childPort->Tag(), division.Tag(),
                                   division.m_name + "." + std::to_string(i + 1), division.m_section);
            child->m_share = 50;
            made.push_back(child->Tag());
        }
        // Relayout walks m_children, so the tags must be stored before it runs.
        division.m_children = made;
        Relayout(division);
        const tag_t tag = division.Tag();
        // Taking the split back deletes both children with their ports and empties the list, which
        // leaves the division a leaf again.
        Record(division, [tag, made] {
            for (tag_t child : made)
                Delete(child);
            if (Division* d = LiveDivision(tag))
                d->m_children.clear();
        });
        return true;
    }

    // Takes the children off without deleting them, so that a take-back can restore the same
    // objects with their tags and shares. The deletion is the finish step: it runs at commit, or
    // at once if no builder edits the tree.
    static void Unsplit(Division& division) {
        if (!division.IsSplit())
            return;
        // A copy, because m_children is cleared below while both recorded functions still need the
        // tags.
        const std::vector<tag_t> children = division.m_children;
        for (tag_t tag : children) {
            if (Division* child = LiveDivision(tag))
                Attach(*child, false);
        }
        division.m_children.clear();
        const tag_t tag = division.Tag();
        Record(
            division,
            [tag, children] {
                Division* d = LiveDivision(tag);
                if (!d)
                    return;
                d->m_children = children;
                for (tag_t c : children) {
                    if (Division* child = LiveDivision(c))
                        Attach(*child, true);
                }
                // Relayout could not reach the children while they were off the tree, so their
                // sections are computed again.
                Relayout(*d);
            },
            [children] {
                for (tag_t c : children)
                    Delete(c);
            });
    }

    // The shares are stored as given. Relayout does not normalise them, so a sum other than 100
    // would not fill the section exactly.
    static void SetShares(Division& division, double first, double second) {
        Division* a = LiveDivision(division.m_children.at(0));
        Division* b = LiveDivision(division.m_children.at(1));
        const double oldA = a->m_share, oldB = b->m_share;
        a->m_share = first;
        b->m_share = second;
        Relayout(division);
        const tag_t tag = division.Tag(), ta = a->Tag(), tb = b->Tag();
        // Both old shares have to be back before Relayout runs, as it derives the sections from
        // them.
        Record(division, [tag, ta, tb, oldA, oldB] {
            if (Division* x = LiveDivision(ta))
                x->m_share = oldA;
            if (Division* y = LiveDivision(tb))
                y->m_share = oldB;
            if (Division* d = LiveDivision(tag))
                Relayout(*d);
        });
    }

    // Changes the direction alone; the children keep their sections until Relayout runs. The
    // take-back does both in one step.
    static void SetDirection(Division& division, int direction) {
        const int old = division.m_direction;
        division.m_direction = direction;
        const tag_t tag = division.Tag();
        Record(division, [tag, old] {
            if (Division* d = LiveDivision(tag)) {
                d->m_direction = old;
                Relayout(*d);
            }
        });
    }
};

Division::Division(tag_t port, tag_t parent, std::string name, const Section& section)
    : m_port(port), m_parent(parent), m_name(std::move(name)), m_section(section) {}

// Lists depth first, each child directly followed by everything below it, and leaves out this
// division itself. If only D1.1 is split further, D1 gives D1.1, D1.1.1, D1.1.2, D1.2.
std::vector<tag_t> Division::GetDivisionsUnder() const {
    std::vector<tag_t> out;
    for (tag_t tag : m_children) {
        if (const Division* child = LiveDivision(tag)) {
            out.push_back(tag);
            const std::vector<tag_t> below = child->GetDivisionsUnder();
            out.insert(out.end(), below.begin(), below.end());
        }
    }
    return out;
}

tag_t Division::GetRootDivision() const {
    const Division* at = this;
    while (const Division* parent = LiveDivision(at->m_parent))
        at = parent;
    return at->Tag();
}

// Gives the whole tree, root first, whichever of its divisions is asked.
std::vector<tag_t> Division::GetAllDivisions() const {
    const Division* root = LiveDivision(GetRootDivision());
    std::vector<tag_t> out{root->Tag()};
    const std::vector<tag_t> below = root->GetDivisionsUnder();
    out.insert(out.end(), below.begin(), below.end());
    return out;
}

// Multiplies the shares up to the root, whose own m_share is the starting percentage. With a root
// share of 100, a 50 percent child of a 40 percent child carries 100 * 40 / 100 * 50 / 100 = 20.
double Division::GetAbsoluteFlow() const {
    const Division* parent = LiveDivision(m_parent);
    return parent ? parent->GetAbsoluteFlow() * m_share / 100.0 : m_share;
}

// An unsplit division answers with 50 and 50, the shares that Split would give its children.
void Division::AskChildFlows(bool absolute, double* first, double* second) const {
    double a = 50, b = 50;
    if (m_children.size() == 2) {
        const Division* x = LiveDivision(m_children[0]);
        const Division* y = LiveDivision(m_children[1]);
        a = x ? x->m_share : 0;
        b = y ? y->m_share : 0;
    }
    // Turns percent of this division into percent of the duct: with an absolute flow of 40, shares
    // 25 and 75 give 10 and 30.
    const double scale = absolute ? GetAbsoluteFlow() / 100.0 : 1.0;
    *first = a * scale;
    *second = b * scale;
}

void Division::AskHandleGeometry(Math::Point3* p1, Math::Point3* p2, Math::Vector3* direction, double* f1,
                                 double* f2, double* scale) const {
    // p1 and p2 are the ends of the section along the split axis, and f1 and f2 the lengths of the
    // two parts between them. The scale turns a length into absolute flow: an extent of 200
    // carrying 50 percent gives 0.25 percent per unit of length. An extent of zero gives scale 0
    // instead of a division by zero.
    const Math::Vector3 axis = SplitAxis(m_section, m_direction);
    const double extent = SplitExtent(m_section, m_direction);
    *p1 = m_section.centre + axis * (-extent / 2);
    *p2 = m_section.centre + axis * (extent / 2);
    *direction = axis;
    double a = 0, b = 0;
    AskChildFlows(false, &a, &b);
    *f1 = extent * a / 100.0;
    *f2 = extent * b / 100.0;
    *scale = extent > 0 ? GetAbsoluteFlow() / extent : 0;
}

// --- Divisions builder --------------------------------------------------------------------------

DivisionsBuilder::DivisionsBuilder(tag_t splitDuctBuilder, tag_t port, bool absolute)
    : m_splitDuct(splitDuctBuilder), m_port(port), m_isAbsoluteFlow(absolute) {
    OM::AdoptHostObject(this);
}

tag_t DivisionsBuilder::GetSelectedPort() const { return m_port; }

// Keeps the bound block in step: it is emptied first, so the new port replaces the old one. The
// block is held by tag, and one that no longer resolves is passed over.
void DivisionsBuilder::SetSelectedPort(tag_t port) {
    m_port = port;
    if (auto* block = dynamic_cast<UICOMP_selection*>(OM::ObjectOfTag(m_bound))) {
        block->remove_all();
        if (port != NULL_TAG)
            block->insert(port);
    }
}

// Sets the direction for the next split only. SetBoundValue is the path that also turns a division
// already split.
void DivisionsBuilder::SetSplitDirection(int direction) { m_direction = direction; }

// Null unbinds. A port chosen before binding is put into the block at once; with no port, the
// block's content is left alone.
void DivisionsBuilder::BindSelection(UICOMP_selection* block) {
    m_bound = block ? block->Tag() : NULL_TAG;
    if (block && m_port != NULL_TAG) {
        block->remove_all();
        block->insert(m_port);
    }
}

// A null value asks only whether the name is known.
bool DivisionsBuilder::AskBoundValue(const char* name, UI::FW::PropertyValue* value) const {
    if (!name || std::strcmp(name, "splitDirection") != 0)
        return false;
    if (value)
        *value = m_direction;
    return true;
}

bool DivisionsBuilder::SetBoundValue(const char* name, const UI::FW::PropertyValue& value) {
    if (!name || std::strcmp(name, "splitDirection") != 0 || !std::holds_alternative<int>(value))
        return false;
    // An integer other than SplitHorizontally counts as vertical here, whereas
    // SetDivisionsSplitDirection refuses unknown values.
    m_direction = std::get<int>(value) == SplitHorizontally ? SplitHorizontally : SplitVertically;
    // A division already split turns with the setting. Claim comes first so that SetDirection has
    // an editor to record with, and Relayout last because it reads the new direction.
    if (Division* division = GetDivision();
        division && division->IsSplit() && division->GetSplitDirection() != m_direction) {
        DivisionEdits::Claim(*division, m_splitDuct);
        DivisionEdits::SetDirection(*division, m_direction);
        DivisionEdits::Relayout(*division);
    }
    return true;
}

bool DivisionsBuilder::IsPortValidForSplit(tag_t port) {
    const auto* p = Geom::Find<ROUTE_port>(port);
    if (!p)
        return false;
    // A port that carries a division passes, be it a root or a child. SplitDivision itself refuses
    // one that is already split.
    if (host::DivisionOnPort(port))
        return true;
    // A made port without a division can belong to children that Unsplit took off and that still
    // await the commit, so no new root may start on it.
    if (host::splitDucts().divisionPorts.count(port) || !p->IsStockPort())
        return false;
    // MakeRootDivision applies the same test on the kind of stock, and SplitDivision relies on the
    // two agreeing.
    const auto* stock = Geom::Find<ROUTE_stock>(p->GetOwner());
    return stock && stock->GetKind() == StockKind::Stock;
}

bool DivisionsBuilder::ValidateFlow(double value, UString* message) const {
    if (value >= kMinimumFlow - kFlowMargin && value <= kMaximumFlow + kFlowMargin)
        return true;
    if (message)
        *message = UString("A division's flow must be from 1 to 99 percent.");
    return false;
}

// Looked up through the port on each call, so the answer follows the selection. It is null for a
// port that has not been split yet.
Division* DivisionsBuilder::GetDivision() const { return host::DivisionOnPort(GetSelectedPort()); }

// Both flows stay 0 when the port has no division.
void DivisionsBuilder::GetFlows(double* first, double* second) const {
    *first = *second = 0;
    if (const Division* division = GetDivision())
        division->AskChildFlows(m_isAbsoluteFlow, first, second);
}

// --- Split-duct builder ---------------------------------------------------------------------------

SplitDuctBuilder::SplitDuctBuilder(tag_t part) : m_part(part) { OM::AdoptHostObject(this); }

SplitDuctBuilder::~SplitDuctBuilder() {
    try {
        // Newest first, since each take-back expects the tree as its own edit left it: after a
        // split and a change of shares, the shares go back before the children are deleted. After
        // a commit the list is empty and nothing is undone.
        for (auto at = m_takeBack.rbegin(); at != m_takeBack.rend(); ++at)
            (*at)();
        // Runs after the take-backs, so divisions they put back on their ports are reached too.
        for (auto& [port, tag] : host::splitDucts().divisionOnPort) {
            if (Division* division = LiveDivision(tag))
                division->SetDeemphasized(false);
        }
    } catch (...) {
        // A builder ends quietly: what could not be taken back stays as the model has it.
    }
}

// An empty finish is not stored, so entries of the two lists do not match by index.
void SplitDuctBuilder::RecordEdit(std::function<void()> takeBack, std::function<void()> finish) {
    m_takeBack.push_back(std::move(takeBack));
    if (finish)
        m_finish.push_back(std::move(finish));
}

int SplitDuctBuilder::DoCommit(tag_t*) {
    // Dropped before the finish steps run, so the destructor can no longer try to restore children
    // that those steps delete.
    m_takeBack.clear();
    // The list is swapped out before the loop, so each step runs once even if the builder is
    // committed again.
    for (auto& finish : std::exchange(m_finish, {}))
        finish();
    return 0;
}

// --- Journalled interfaces ------------------------------------------------------------------------

int SplitDuctBuilderInterface::AskDivisionFlowType(SplitDuctBuilder* builder, int* type) {
    return Invoke("AskDivisionFlowType", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}}, [&] {
        if (!builder || !type)
            return 1;
        *type = builder->m_flowType;
        Result(static_cast<long long>(*type));
        return 0;
    });
}

int SplitDuctBuilderInterface::SetDivisionFlowType(SplitDuctBuilder* builder, int type) {
    return Invoke("SetDivisionFlowType",
                  {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, static_cast<long long>(type)}, [&] {
                      if (!builder || (type != AbsoluteFlowType && type != RelativeFlowType))
                          return 1;
                      builder->m_flowType = type;
                      return 0;
                  });
}

int SplitDuctBuilderInterface::CreateDivisionsBuilder(SplitDuctBuilder* builder, tag_t port, bool absolute,
                                                      DivisionsBuilder** made) {
    return Invoke("CreateDivisionsBuilder",
                  {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, JAM::TagValue{port}, absolute}, [&] {
                      if (!builder || !made)
                          return 1;
                      *made = new DivisionsBuilder(builder->Tag(), port, absolute);
                      builder->m_made.push_back((*made)->Tag());
                      Result(JAM::TagValue{(*made)->Tag()});
                      return 0;
                  });
}

namespace {
tag_t TagOf(const OM::Object* object) { return object ? object->Tag() : NULL_TAG; }
} // namespace

int DivisionsBuilderInterface::AskDivision(DivisionsBuilder* builder, Division** division) {
    return Invoke("AskDivision", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder || !division)
            return 1;
        *division = builder->GetDivision();
        // Asking also claims the tree. The methods of DivisionInterface receive only a division,
        // so their edits can be taken back only if its root already names an editor.
        if (*division)
            DivisionEdits::Claim(**division, builder->GetSplitDuctBuilder());
        Result(JAM::TagValue{TagOf(*division)});
        return 0;
    });
}

int DivisionsBuilderInterface::SplitDivision(DivisionsBuilder* builder, Division** division) {
    return Invoke("SplitDivision", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder || !division)
            return 1;
        *division = nullptr;
        SplitDuctBuilder* splitDuct = LiveSplitDuct(builder->GetSplitDuctBuilder());
        const tag_t port = builder->GetSelectedPort();
        // Without a live split-duct builder there is nothing to record the edit with, so the split
        // is refused.
        if (!splitDuct || !DivisionsBuilder::IsPortValidForSplit(port))
            return ROUTE_ERR_DIVISION_NOT_SPLIT;
        Division* target = host::DivisionOnPort(port);
        if (target && target->IsSplit())
            return ROUTE_ERR_DIVISION_NOT_SPLIT;
        // A new root records its own deletion before the split is recorded. Taken back in reverse,
        // the children go first and then the root.
        if (!target)
            target = host::MakeRootDivision(port, splitDuct);
        // Matters for a root that existed before and whose editor has ended; a new root already
        // names this builder.
        DivisionEdits::Claim(*target, splitDuct->Tag());
        host::SplitDivisionEvenly(*target, builder->GetSplitDirection());
        *division = target;
        Result(JAM::TagValue{target->Tag()});
        return 0;
    });
}

int DivisionsBuilderInterface::AskDivisionsPortObject(DivisionsBuilder* builder, tag_t* port) {
    return Invoke("AskDivisionsPortObject", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder || !port)
            return 1;
        *port = builder->GetSelectedPort();
        Result(JAM::TagValue{*port});
        return 0;
    });
}

int DivisionsBuilderInterface::AskDivisionsSplitDirection(DivisionsBuilder* builder, int* direction) {
    return Invoke("AskDivisionsSplitDirection", {JAM::TagValue{TagOf(builder)}}, [&] {
        if (!builder || !direction)
            return 1;
        *direction = builder->GetSplitDirection();
        Result(static_cast<long long>(*direction));
        return 0;
    });
}

int DivisionsBuilderInterface::SetDivisionsSplitDirection(DivisionsBuilder* builder, int direction) {
    return Invoke("SetDivisionsSplitDirection",
                  {JAM::TagValue{TagOf(builder)}, static_cast<long long>(direction)}, [&] {
                      if (!builder || (direction != SplitVertically && direction != SplitHorizontally))
                          return 1;
                      builder->SetSplitDirection(direction);
                      builder->ShowValues();
                      return 0;
                  });
}

int DivisionInterface::UnsplitDivision(Division* division) {
    return Invoke("UnsplitDivision", {JAM::TagValue{TagOf(division)}}, [&] {
        if (!division)
            return 1;
        // Only a division whose children are leaves can be joined: while D1.1 is split, D1 is
        // refused. Calling this on a leaf changes nothing and still returns 0.
        for (tag_t child : division->GetChildDivisions()) {
            if (const Division* under = LiveDivision(child); under && under->IsSplit())
                return ROUTE_ERR_DIVISION_CHILD_SPLIT;
        }
        DivisionEdits::Unsplit(*division);
        return 0;
    });
}

int DivisionInterface::SetDivisionFlows(Division* division, double first, double second, bool absolute) {
    return Invoke("SetDivisionFlows", {JAM::TagValue{TagOf(division)}, first, second, absolute}, [&] {
        if (!division)
            return 1;
        if (!division->IsSplit() || first <= 0 || second <= 0)
            return ROUTE_ERR_DIVISION_FLOW;
        // The two flows must fill the division: relative ones add up to 100, absolute ones to the
        // division's own flow. The sum may differ by a millionth of that total, or by 1e-6 if the
        // total is below 1.
        const double total = absolute ? division->GetAbsoluteFlow() : 100.0;
        if (std::fabs(first + second - total) > 1e-6 * std::max(1.0, total))
            return ROUTE_ERR_DIVISION_FLOW;
        // Stored shares are relative, so absolute flows 10 and 30 in a division of 40 become 25
        // and 75. Dividing by the sum also removes the small difference that the check lets
        // through.
        host::SetDivisionShares(*division, first / (first + second) * 100.0,
                                second / (first + second) * 100.0);
        return 0;
    });
}

int DivisionInterface::SetDivisionDirection(Division* division, int direction) {
    return Invoke("SetDivisionDirection", {JAM::TagValue{TagOf(division)}, static_cast<long long>(direction)},
                  [&] {
                      if (!division || (direction != SplitVertically && direction != SplitHorizontally))
                          return 1;
                      // The children's sections do not move yet; a later Relayout, such as the one
                      // in UpdateDivision, applies the direction.
                      DivisionEdits::SetDirection(*division, direction);
                      return 0;
                  });
}

int DivisionInterface::UpdateDivision(Division* division) {
    return Invoke("UpdateDivision", {JAM::TagValue{TagOf(division)}}, [&] {
        if (!division)
            return 1;
        // Sections and port positions are derived from the stored shares and directions, so there
        // is no edit to record.
        DivisionEdits::Relayout(*division);
        return 0;
    });
}

namespace {
// Constructing these objects during static initialisation pairs each interface name with a factory
// for it.
const JAM::InterfaceRegistration splitDuctRegistration("Routing.SplitDuctBuilder",
                                                       [] { return new SplitDuctBuilderInterface; });
const JAM::InterfaceRegistration divisionsRegistration("Routing.DivisionsBuilder",
                                                       [] { return new DivisionsBuilderInterface; });
const JAM::InterfaceRegistration divisionRegistration("Routing.Division",
                                                      [] { return new DivisionInterface; });
} // namespace

} // namespace Velt::Routing

namespace Velt::host {

// Gives null both for a port with no entry and for an entry whose division no longer resolves.
Routing::Division* DivisionOnPort(tag_t port) {
    auto& map = splitDucts().divisionOnPort;
    auto found = map.find(port);
    return found == map.end() ? nullptr : Routing::LiveDivision(found->second);
}

// Takes the root's section from the port's position and the stock's cross-section. Returns null if
// the owner is not stock of the right kind or the port was made for a division. Without an editor,
// the root is made with no take-back.
Routing::Division* MakeRootDivision(tag_t port, Routing::SplitDuctBuilder* editor) {
    const auto* p = Geom::Find<ROUTE_port>(port);
    const auto* stock = p ? Geom::Find<ROUTE_stock>(p->GetOwner()) : nullptr;
    if (!stock || stock->GetKind() != Routing::StockKind::Stock || splitDucts().divisionPorts.count(port))
        return nullptr;
    Routing::Division::Section section;
    section.centre = p->GetPosition();
    const Math::Vector3 align = Math::Unit(p->GetAlignVector());
    // The frame comes from the duct's direction and the z axis: align (1,0,0) gives across
    // (0,-1,0) and up (0,0,1). For a duct along z that product is zero and cannot be normalised,
    // so y steps in: align (0,0,1) gives across (-1,0,0) and up (0,1,0).
    Math::Vector3 across = Math::Cross(align, {0, 0, 1});
    if (Math::Norm(across) < 1e-9)
        across = Math::Cross(align, {0, 1, 0});
    section.across = Math::Unit(across);
    section.up = Math::Unit(Math::Cross(section.across, align));
    const ROUTE_cross_section& cs = stock->GetCrossSection();
    // A circular section is divided as its bounding square, with the diameter as both width and
    // height.
    section.width = cs.IsCircular() ? cs.GetDiameter() : cs.GetWidth();
    section.height = cs.IsCircular() ? cs.GetDiameter() : cs.GetHeight();
    Routing::Division* root =
        Routing::DivisionEdits::Make(port, NULL_TAG, "D" + std::to_string(splitDucts().nextRoot++), section);
    if (editor) {
        Routing::DivisionEdits::SetEditor(*root, editor->Tag());
        const tag_t tag = root->Tag();
        editor->RecordEdit([tag] { Routing::DivisionEdits::Delete(tag); });
    }
    return root;
}

bool SplitDivisionEvenly(Routing::Division& division, int direction) {
    return Routing::DivisionEdits::Split(division, direction);
}

void SetDivisionShares(Routing::Division& division, double first, double second) {
    // A leaf has no children for SetShares to look up, so the call does nothing.
    if (division.IsSplit())
        Routing::DivisionEdits::SetShares(division, first, second);
}

} // namespace Velt::host

// A plain lookup: unlike AskDivision, it does not claim the tree for a builder.
tag_t ROUTE_ask_port_division(tag_t port) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_port_division"))
        return NULL_TAG;
    const Velt::Routing::Division* division = Velt::host::DivisionOnPort(port);
    return division ? division->Tag() : NULL_TAG;
}

// The kind of object decides the list: a stock gives its ports, a segment those of its laid stocks
// at its ends, a component its recorded ports, and a port itself. Other objects return
// BadObjectCode, with the count left at 0 and the array null.
int ROUTE_ask_object_ports(tag_t object, int* count, tag_t** ports) {
    if (auto status = Velt::host::ScriptedStatus("ROUTE_ask_object_ports"))
        return *status;
    using namespace Velt;
    *count = 0;
    *ports = nullptr;
    std::vector<tag_t> found;
    if (const auto* stock = Geom::Find<ROUTE_stock>(object)) {
        for (tag_t port : stock->GetPorts()) {
            // Split gives its ports the same owner as the duct's port, so they are filtered out to
            // leave the duct's real ports.
            if (!host::splitDucts().divisionPorts.count(port))
                found.push_back(port);
        }
    } else if (auto data = host::routing().segments.find(object); data != host::routing().segments.end()) {
        // Ports of the laid stocks count only within this distance of a control point at one of
        // the segment's ends, which leaves out joints along the way.
        const double tolerance = host::routing().lengthTolerance;
        for (tag_t laidTag : data->second.stocks) {
            const auto* laid = Geom::Find<ROUTE_stock>(laidTag);
            for (tag_t port : laid ? laid->GetPorts() : std::vector<tag_t>{}) {
                const auto* p = Geom::Find<ROUTE_port>(port);
                if (!p || host::splitDucts().divisionPorts.count(port))
                    continue;
                for (tag_t end : data->second.ends) {
                    const auto* cp = Geom::Find<ROUTE_control_point>(end);
                    if (cp && Math::Distance(cp->GetPosition(), p->GetPosition()) <= tolerance)
                        found.push_back(port);
                }
            }
        }
    } else if (Geom::Find<Assy::PartOccurrence>(object)) {
        // A component: its ports, in the order they were made.
        if (auto of = host::routing().componentPorts.find(object); of != host::routing().componentPorts.end())
            found = of->second;
    } else if (Geom::Find<ROUTE_port>(object)) {
        found.push_back(object);
    } else {
        return Geom::BadObjectCode;
    }
    *count = static_cast<int>(found.size());
    *ports = host::HostTagArray(found);
    return 0;
}
