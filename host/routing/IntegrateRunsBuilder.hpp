// The integrate-runs builder: makes two runs of a part one. Its two run selections hold what the
// designer picked for each run (a routing object of the run, or the run itself), bound to the
// selection blocks "m_firstRun" and "m_secondRun" built from it (UI::FW::ISelectionBinding); the
// run's name and which run gives its attributes are its bound values "runName" (a text) and
// "runAttributes" (0 the first run, 1 the second). The item sets (From, To, Member) come through
// "Routing.IntegrateRunsBuilder". Made by the route manager (CreateIntegrateRunsBuilder).
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "journal/Builder.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/Widget.hpp"

#include <array>
#include <vector>

namespace Velt::Routing {

class IntegrateRunsBuilder : public JAX_BUILDER,
                             public UI::FW::ISelectionBinding,
                             public UI::FW::IBoundValues {
public:
    // The item kinds of SetItems.
    static constexpr int FromItems = 0;
    static constexpr int ToItems = 1;
    static constexpr int MemberItems = 2;

    // What one run selection holds.
    class RunSelection {
    public:
        // The object the bound block holds (its first); before a block is bound, the pick the
        // builder was made with; null when none.
        tag_t GetValue() const;

    private:
        friend class IntegrateRunsBuilder;
        RunSelection(const IntegrateRunsBuilder& builder, int index) : m_builder(&builder), m_index(index) {}
        const IntegrateRunsBuilder* m_builder;
        int m_index;
    };

    // A builder of the part starting on the two picks (either may be null).
    IntegrateRunsBuilder(tag_t part, tag_t firstPick, tag_t secondPick);
    const char* BuilderClassName() const override { return "IntegrateRunsBuilder"; }
    tag_t GetPart() const { return m_part; }

    RunSelection* GetFirstRun();
    RunSelection* GetSecondRun();
    UString GetRunName() const;
    int GetRunAttributes() const { return m_runAttributes; }
    // The run each selection stands for: a run picked, or the run of the routing object picked
    // (a component: of its first port occurrence that has one); null when none.
    tag_t FirstRunOf() const;
    tag_t SecondRunOf() const;
    // Whether the two runs are connected to each other in the model. The option is the host's (0:
    // through any routing object). False while either run is missing.
    bool CheckConnectivity(int option) const;
    // The item set of a kind as last set, in the order given.
    const std::vector<tag_t>& GetItems(int kind) const;
    // Replaces the item set of the kind; 1 (nothing changes) for another kind.
    int SetItems(int kind, const std::vector<tag_t>& items);

    void BindSelection(UICOMP_selection* block) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;
    // ROUTE_ERR_RUNS_NOT_DEFINED without two different runs or without a run name.
    int Validate() const override;

protected:
    // Makes the second run part of the first under the run name, with the attributes of the run
    // chosen and the From and To sets as the run's items (Member items are neither). Refused, with
    // the model as it was: what Validate refuses, ROUTE_ERR_RUNS_DISJOINT for runs that are not
    // connected, ROUTE_ERR_RUN_ID_NOT_UNIQUE for a name another run of the part has. The integrated
    // run is the result.
    int DoCommit(tag_t* result) override;

private:
    tag_t Pick(int index) const;

    tag_t m_part;
    std::array<tag_t, 2> m_initial;
    std::array<tag_t, 2> m_bound{NULL_TAG, NULL_TAG};
    RunSelection m_first{*this, 0};
    RunSelection m_second{*this, 1};
    UString m_runName;
    int m_runAttributes = 0;
    std::array<std::vector<tag_t>, 3> m_items;
};

// "Routing.IntegrateRunsBuilder"; each operation on a null builder answers 1.
class IntegrateRunsBuilderInterface : public JAM::JournalledInterface {
public:
    IntegrateRunsBuilderInterface() : JAM::JournalledInterface("Routing.IntegrateRunsBuilder") {}
    // Sets the item set of the kind (0 From, 1 To, 2 Member) to the count tags; a null array
    // with a non-zero count, a negative count or another kind answers 1.
    int SetItems(IntegrateRunsBuilder* builder, int count, const tag_t* items, int kind);
};

} // namespace Velt::Routing
