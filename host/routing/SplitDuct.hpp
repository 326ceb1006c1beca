// Split ducts: the cross-section of a duct's stock divided into divisions that carry shares of its
// flow. A division lies on a port: the root division on an end port of a plain stock, each child
// on a port of its own made at the centre of its part of the cross-section. Splitting a division
// gives it two children side by side across its width (split direction 0, "vertically") or its
// height (1, "horizontally"); a child may be split again, so a duct split once holds a tree.
//
// Flows: each division carries a share of its parent's flow (relative flow, the two shares of a
// split add up to 100); its absolute flow is its share of the whole duct's 100 (the two absolute
// flows of a split add up to their parent's).
//
// The split-duct builder ("Routing.SplitDuctBuilder", made by "Routing.RouteManager") holds the
// flow type its dialog shows and makes one divisions builder per split ("Routing.DivisionsBuilder").
// The edits of a tree (splits, unsplits, flows, directions) are made at once, so that the model
// shows them while the dialog is up, and belong to the split-duct builder that first worked on
// the tree: its commit keeps them (an unsplit's divisions and their ports are deleted then); a
// builder ended without a commit takes every edit back, restoring the tree as it stood. While a
// split-duct builder lives, its dialog may de-emphasise divisions; its end shows them normally.
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Velt::Routing {

inline constexpr int SplitVertically = 0;
inline constexpr int SplitHorizontally = 1;
// Flow types of a split-duct builder.
inline constexpr int AbsoluteFlowType = 0;
inline constexpr int RelativeFlowType = 1;

class SplitDuctBuilder;

class Division : public OM::TaggedObject {
public:
    // Cross-section: centre, the axes across its width and height, and their extents.
    struct Section {
        Math::Point3 centre;
        Math::Vector3 across{1, 0, 0};
        Math::Vector3 up{0, 1, 0};
        double width = 0;
        double height = 0;
    };
    Division(tag_t port, tag_t parent, std::string name, const Section& section);

    tag_t GetDivisionPort() const { return m_port; }
    const std::string& GetDivisionName() const { return m_name; }
    tag_t GetParentDivision() const { return m_parent; }
    // The two children of a split (first, second); empty when not split.
    const std::vector<tag_t>& GetChildDivisions() const { return m_children; }
    // Every division below, each before its own children (first child's subtree first).
    std::vector<tag_t> GetDivisionsUnder() const;
    // The whole tree, root first, in the order of GetDivisionsUnder.
    std::vector<tag_t> GetAllDivisions() const;
    tag_t GetRootDivision() const;
    bool IsSplit() const { return !m_children.empty(); }
    bool IsRoot() const { return m_parent == NULL_TAG; }
    int GetSplitDirection() const { return m_direction; }
    // Its share of its parent's flow (the root: 100) and of the duct's.
    double GetRelativeFlow() const { return m_share; }
    double GetAbsoluteFlow() const;
    // The flows of its two children as absolute or relative flows; for a division not split,
    // those an even split would give them.
    void AskChildFlows(bool absolute, double* first, double* second) const;
    // Where the dialog's two flow handles stand: the two edges of the cross-section across the
    // split direction (p1, p2), the direction from p1 to p2, the extents of the two children along
    // it (f1, f2, those of an even split when not split) and the absolute flow per length.
    void AskHandleGeometry(Math::Point3* p1, Math::Point3* p2, Math::Vector3* direction, double* f1,
                           double* f2, double* scale) const;
    const Section& GetSection() const { return m_section; }
    // The display flag: de-emphasised (true) or shown normally.
    void SetDeemphasized(bool on) { m_deemphasized = on; }
    bool IsDeemphasized() const { return m_deemphasized; }

private:
    friend struct DivisionEdits;
    tag_t m_port;
    tag_t m_parent;
    std::string m_name;
    Section m_section;
    std::vector<tag_t> m_children;
    int m_direction = SplitVertically;
    double m_share = 100;
    bool m_deemphasized = false;
    tag_t m_editor = NULL_TAG; // the split-duct builder whose edits the tree holds (root only)
};

// The builder of one split: the port that names the division to split (shown by the port
// selection block built from it, whose owner gives it the port picked), the split direction it makes the
// split in, and whether its dialog shows absolute flows.
class DivisionsBuilder : public JAX_BUILDER, public UI::FW::ISelectionBinding, public UI::FW::IBoundValues {
public:
    DivisionsBuilder(tag_t splitDuctBuilder, tag_t port, bool absolute);
    const char* BuilderClassName() const override { return "DivisionsBuilder"; }

    bool IsAbsoluteFlow() const { return m_isAbsoluteFlow; }
    void SetIsAbsoluteFlow(bool absolute) { m_isAbsoluteFlow = absolute; }
    // The port the builder was given last (null: none).
    tag_t GetSelectedPort() const;
    // The bound selection block then shows exactly the port (nothing for null).
    virtual void SetSelectedPort(tag_t port);
    int GetSplitDirection() const { return m_direction; }
    // Sets the direction the builder shows and splits in; its division keeps its own.
    void SetSplitDirection(int direction);
    tag_t GetSplitDuctBuilder() const { return m_splitDuct; }

    // A port a split can start from: one that carries a division, or an end port of plain stock
    // (not overstock, filler or space reservation) that carries none.
    static bool IsPortValidForSplit(tag_t port);
    // A flow must be from 1 to 99 (percent of the parent or of the duct); false with the message.
    virtual bool ValidateFlow(double value, UString* message) const;
    // The division on the port (null when none).
    virtual Division* GetDivision() const;
    // The flows of the division's children in the builder's flow type (see AskChildFlows); 0 0
    // without a division.
    virtual void GetFlows(double* first, double* second) const;

    void BindSelection(UICOMP_selection* block) override;
    // "splitDirection": the direction the user chose; it re-lays the builder's division too.
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

    // Shows the builder's values again in the blocks bound to it.
    void ShowValues() const { ShowBoundValues(); }

private:
    tag_t m_splitDuct;
    tag_t m_port;
    bool m_isAbsoluteFlow;
    int m_direction = SplitVertically;
    tag_t m_bound = NULL_TAG;
};

class SplitDuctBuilder : public JAX_BUILDER {
public:
    explicit SplitDuctBuilder(tag_t part);
    // Takes back every edit not committed.
    ~SplitDuctBuilder() override;
    const char* BuilderClassName() const override { return "SplitDuctBuilder"; }
    tag_t Part() const { return m_part; }
    int GetFlowType() const { return m_flowType; }
    void SetFlowType(int type) { m_flowType = type; }
    // The divisions builders it made, oldest first (tags; those destroyed since no longer resolve).
    const std::vector<tag_t>& MadeDivisionsBuilders() const { return m_made; }
    // Records how to take an edit back, and what its commit finishes (a deletion made final).
    void RecordEdit(std::function<void()> takeBack, std::function<void()> finish = {});
    // The number of edits its commit would keep.
    std::size_t PendingEdits() const { return m_takeBack.size(); }

protected:
    int DoCommit(tag_t* result) override;

private:
    friend class SplitDuctBuilderInterface;
    tag_t m_part;
    int m_flowType = AbsoluteFlowType;
    std::vector<tag_t> m_made;
    std::vector<std::function<void()>> m_takeBack;
    std::vector<std::function<void()>> m_finish;
};

class SplitDuctBuilderInterface : public JAM::JournalledInterface {
public:
    SplitDuctBuilderInterface() : JAM::JournalledInterface("Routing.SplitDuctBuilder") {}
    // Each takes the builder first; a null builder (or output) answers 1.
    int AskDivisionFlowType(SplitDuctBuilder* builder, int* type);
    // 0 absolute, 1 relative; another value answers 1 and changes nothing.
    int SetDivisionFlowType(SplitDuctBuilder* builder, int type);
    // A divisions builder for the port (null: none yet) in absolute or relative flow.
    int CreateDivisionsBuilder(SplitDuctBuilder* builder, tag_t port, bool absolute, DivisionsBuilder** made);
};

class DivisionsBuilderInterface : public JAM::JournalledInterface {
public:
    DivisionsBuilderInterface() : JAM::JournalledInterface("Routing.DivisionsBuilder") {}
    // Each takes the builder first; a null builder (or output) answers 1.
    int AskDivision(DivisionsBuilder* builder, Division** division);
    // Splits the division on the builder's port in the builder's direction, evenly: the root
    // division of an end port of plain stock is made first. The split division goes to the
    // output; ROUTE_ERR_DIVISION_NOT_SPLIT (output null, nothing changed) without a port valid
    // for a split, for a division already split, or once the split-duct builder is gone.
    int SplitDivision(DivisionsBuilder* builder, Division** division);
    int AskDivisionsPortObject(DivisionsBuilder* builder, tag_t* port);
    int AskDivisionsSplitDirection(DivisionsBuilder* builder, int* direction);
    // 0 or 1; another value answers 1.
    int SetDivisionsSplitDirection(DivisionsBuilder* builder, int direction);
};

class DivisionInterface : public JAM::JournalledInterface {
public:
    DivisionInterface() : JAM::JournalledInterface("Routing.Division") {}
    // Each answers 1 for a null division.
    // Takes the division's two children out of the tree (their ports no longer carry them);
    // nothing for a division not split. One level at a time: ROUTE_ERR_DIVISION_CHILD_SPLIT,
    // nothing changed, while a child is still split.
    int UnsplitDivision(Division* division);
    // The flows of the two children, absolute or relative. ROUTE_ERR_DIVISION_FLOW, nothing
    // changed, for a division not split, a flow not above 0, or flows that do not add up to 100
    // (relative) or to the division's absolute flow (absolute).
    int SetDivisionFlows(Division* division, double first, double second, bool absolute);
    // The direction the division's split runs in (0 or 1, else 1 is answered); its children are
    // laid out again by UpdateDivision.
    int SetDivisionDirection(Division* division, int direction);
    // Lays the division's children (and theirs) out again from its cross-section, shares and
    // direction, moving their ports.
    int UpdateDivision(Division* division);
};

} // namespace Velt::Routing

extern "C" {
// The division that lies on the port, or null (also for a tag that is no port).
tag_t ROUTE_ask_port_division(tag_t port);
// The ports of a segment: the end ports of the stocks it carries that stand at its ends (of a
// stock: its end ports; of a component: its ports; of a port: the port itself), as an SM_alloc
// array the caller frees (null when none). Answers 0, or Geom::BadObjectCode for a tag that is
// none of these.
int ROUTE_ask_object_ports(tag_t object, int* count, tag_t** ports);
}
