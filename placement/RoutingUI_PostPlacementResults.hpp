// "Post Placement Results": when the post-placement query finds several candidate parts, the
// user chooses one. The candidates are shown by part number, the characteristics of the selected
// one beside them; OK reduces the caller's list of candidates to the chosen one, Cancel leaves it
// whole. The dialog drives no builder and changes nothing in the model; it offers no Apply.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "library/Characteristics.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_PostPlacementResults(A, V)                                                           \
    A(ChildBlock<UICOMP_group>, m_resultsGroup, ResultsGroup, 0x80000000)                                    \
    A(ChildBlock<UICOMP_label>, m_infoLabel, InfoLabel, 0x80000001)                                          \
    A(ChildBlock<UICOMP_list_box>, m_partsList, PartsList, 0x80000002)                                       \
    A(ChildBlock<UICOMP_list_box>, m_partCharx, PartCharx, 0x80000003)                                       \
    A(Opaque<Routing::CharxMapList>, m_nodeDatabase, NodeDatabase, 0x80000004)

VOXA_CLASS_ID(PostPlacementResults)
class PostPlacementResults : public UICOMP {
    VOXA_UI_CLASS(PostPlacementResults, UICOMP, "Velt::RoutingUI::PostPlacementResults", 0x80000005, KindUi,
                  VOXA_ATTRIBUTES_PostPlacementResults)
public:
    // The caller's list of candidates (a Routing::CharxMapList, null: none); the dialog reads it
    // and, at OK, leaves only the chosen candidate in it. It stays the caller's.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // One line per candidate: its "PART_NUMBER", else its "DB_PART_NO", else "Part <n>".
    void dialog_post_constructor() override;
    // A selection in the parts list shows the characteristics of the first selected candidate.
    OM::UpdateResult update() override;
    // Whether a candidate is selected.
    bool okay() override;
    // The caller's list holds exactly the first selected candidate; without a selection (or a
    // list) it stays as it was.
    int on_apply() override;
    // The one top-level item of the layout: the results group.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    // The candidate of the first selected line; null when none is selected or the line has no
    // candidate in the list.
    const Routing::CharxMap* SelectedCandidate() const;
};

} // namespace Velt::RoutingUI
