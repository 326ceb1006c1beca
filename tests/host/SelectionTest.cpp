// Host selections, their lists and highlights, the persistent list and the smart selector.
#include "control/hostsim.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "selection/SelectionState.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace Velt;

namespace {

// The model is a reference into the host, so host has to be declared first: members are
// initialised in declaration order.
struct Selections : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();
};

// Walks the list with the position that SEL_find_next_in_list advances, starting at 0 and ending
// on null. Only the tags are copied out; the list stays with the caller and is left as it was.
std::vector<tag_t> objectsOf(SEL_list_p_t list) {
    std::vector<tag_t> out;
    int at = 0;
    while (SEL_selected_object_s* r = SEL_find_next_in_list(list, &at))
        out.push_back(r->object);
    return out;
}

// A handler that offers two methods, takes lines only, and turns a pick into one candidate
// carrying the picked line and the segments at its start.
class LineHandler : public CaeUI::ISmartSelectorHandler {
public:
    // Stays -1 until a method is set, which lets a test tell that the handler was never given one.
    int method = -1;
    // Every block that ModifySelectionCandList allocates is also noted here. Records only point at
    // these blocks through toolData, so the handler must outlive any use of the records.
    std::vector<ROUTE_SS_HANDLER_sel_tool_data_t*> attached;

    ~LineHandler() override {
        // The object array goes first, because the only pointer to it lies in the block freed
        // after it.
        for (auto* data : attached) {
            SM_free(data->objects);
            SM_free(data);
        }
    }
    // The highlight set on the record passes to its listing, so taking the record off the list
    // later also removes the highlight. The 1 returned is what the pick reports as its answer.
    int ProcessSelection(SEL_selection_p_t sel, SEL_selected_object_s* record, void*) override {
        SEL_highlight_single(sel, record);
        SEL_add_to_list_quietly(SEL_ask_selection_list(sel), record);
        return 1;
    }
    void ProcessPrehighlight(SEL_selection_p_t, SEL_selected_object_s* record, bool on) override {
        // Clearing comes first and unconditionally, so moving to another record or switching off
        // leaves nothing lit from before. With on false or no tool data the loop does not run at
        // all.
        SEL_clear_superhilite();
        auto* data = static_cast<ROUTE_SS_HANDLER_sel_tool_data_t*>(record->toolData);
        for (int i = 0; on && data && i < data->count; ++i)
            SEL_set_superhilite(data->objects[i], true, record->attribute);
    }
    // Narrower than the selection's own filter: SetMethodAndSelectionFilter enables types 3 and
    // 220, and this lets only 3 through.
    bool FilterSelection(void*, SEL_selected_object_s* record, SEL_selection_p_t) override {
        return record->type == 3;
    }
    // With rejected left at NULL_TAG, every real object passes.
    bool FilterSelectionAppl(SEL_selected_object_s* record, SEL_selection_p_t) override {
        return record->object != rejected;
    }
    // Replaces the whole candidate list by one record. The first candidate is copied by value, as
    // the list that holds it is emptied before the copy is added back. The list must not be empty
    // on entry, since front() is taken without a test.
    void ModifySelectionCandList(SEL_selection_p_t, void*, SEL_list_p_t candidates, void*) override {
        SEL_selected_object_s first = candidates->records.front();
        auto* data = static_cast<ROUTE_SS_HANDLER_sel_tool_data_t*>(
            SM_alloc(sizeof(ROUTE_SS_HANDLER_sel_tool_data_t)));
        tag_t ends[2] = {};
        ES_ROUTE_ask_segment_end_objs(first.object, ends);
        // ends[0] is the start of the segment, and the segments found there include the segment
        // itself. For the branch of a tee that point is the junction, which gives three.
        const std::vector<tag_t> around = Geom::Find<ROUTE_control_point>(ends[0])->AskSegments();
        data->count = static_cast<int>(around.size());
        data->objects = static_cast<tag_t*>(SM_alloc(around.size() * sizeof(tag_t)));
        std::copy(around.begin(), around.end(), data->objects);
        // From here on the handler owns the block, and its destructor frees it.
        attached.push_back(data);
        first.toolData = data;
        first.attribute = 7;
        // Without emptying the list first, the new record would only join the old candidates, and
        // the pick would offer more than one.
        SEL_free_list(candidates, 0);
        SEL_add_to_list_quietly(candidates, &first);
    }
    int TestForDeselect(SEL_selection_p_t, SEL_selected_object_s*) override { return 0; }
    void ModifyDeselectionCandList(SEL_selection_p_t, void*, SEL_list_p_t, void*) override {}
    void SetMethodAndSelectionFilter(int position, SEL_selection_p_t sel, void*) override {
        method = position;
        // Everything is switched off before the two types are switched on; in the other order the
        // filter would end up accepting nothing.
        SEL_disable_all_types(SEL_ask_filter(sel));
        const int types[] = {3, 220};
        SEL_enable_rm_types(SEL_ask_filter(sel), 2, types);
        SEL_set_style(sel, SEL_STYLE_SINGLE);
        SEL_set_handler_driven(sel, true);
        SEL_load_maxFilter(sel);
    }
    // The caller's array needs room for two entries. The strings are allocated copies, and the
    // return value says how many were filled in.
    int QueryLabelStrings(char** labels) override {
        labels[0] = SM_string_copy("Standard");
        labels[1] = SM_string_copy("##16Path");
        return 2;
    }
    int GetCurrentMethodIndex() override { return method; }
    void SetCurrentMethodIndex(int index) override { method = index; }
    void* GetCurrentOptionsData() override { return nullptr; }
    void SetCurrentOptionsData(void*) override {}
    bool AskOptionsExist() override { return false; }
    bool GetSelectionCue(SEL_selection_p_t sel, SEL_selected_object_s* record, int kind, char** cue,
                         bool* flag) override {
        // All three conditions must hold, including tool data, which only records built by
        // ModifySelectionCandList carry here. On false the output arguments are left untouched.
        if (kind != 1 || SEL_ask_gesture(sel) != 13 || !record->toolData)
            return false;
        *cue = SM_string_copy("Routing Path");
        *flag = true;
        return true;
    }
    // Answering false leads the pick to report an empty string as the icon of the candidate.
    bool GetSelectionIcon(SEL_selection_p_t, SEL_selected_object_s*, char**, bool*) override { return false; }
    void SetRemoveIncompleteSelections(bool) override {}

    tag_t rejected = NULL_TAG;
};

} // namespace

TEST_F(Selections, ComponentListAndHostListAreOne) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    UICOMP_selection* block = UICOMP_selectionFactory::Create(true, nullptr, "Select");
    SEL_selection_p_t sel = SEL_ask_selection_of(block);
    ASSERT_EQ(sel, host.selection().of(block));
    SEL_list_p_t own = SEL_ask_selection_list(sel);

    SEL_selected_object_s record;
    SEL_initialize_selected_object(path.segment(0), &record);
    EXPECT_EQ(record.type, 3);
    record.attribute = 5;
    // One object is added through the host's list and the next through the block, and both turn up
    // in the same order on either side, with attribute 5 kept on the first.
    SEL_add_to_list_quietly(own, &record);
    block->insert(path.controlPoint(2));
    EXPECT_EQ(block->ask_selected(), (std::vector<tag_t>{path.segment(0), path.controlPoint(2)}));
    EXPECT_EQ(objectsOf(own), block->ask_selected());
    ASSERT_NE(SEL_find_in_list(own, path.segment(0)), nullptr);
    EXPECT_EQ(SEL_find_in_list(own, path.segment(0))->attribute, 5);
    EXPECT_EQ(SEL_find_in_list(own, path.controlPoint(2))->type, 220);
    EXPECT_EQ(SEL_find_in_list(own, path.segment(1)), nullptr);

    EXPECT_TRUE(SEL_find_and_remove_from_list(own, path.controlPoint(2)));
    // Removing an object that is no longer listed does nothing and answers false.
    EXPECT_FALSE(SEL_find_and_remove_from_list(own, path.controlPoint(2)));
    EXPECT_EQ(block->ask_selected(), std::vector<tag_t>{path.segment(0)});
    // Nothing in this test asks for a highlight: being in the block's list is enough to light an
    // object, and leaving the list, as the control point did, puts it out.
    EXPECT_TRUE(host.selection().highlighted(path.segment(0)));
    EXPECT_FALSE(host.selection().highlighted(path.controlPoint(2)));

    SEL_free_list(own, 1);
    EXPECT_TRUE(block->ask_selected().empty());
    EXPECT_FALSE(host.selection().highlighted(path.segment(0)));
    // The host notes the flag of each SEL_free_list call, so a test can check which one was
    // passed.
    EXPECT_EQ(sel->freeFlags, std::vector<int>{1});

    // The host selection filters with the component's filter.
    SEL_disable_all_types(SEL_ask_filter(sel));
    EXPECT_FALSE(block->accepts(path.segment(0)));
    OM::DeleteObject(block);
    // The list can still be read after its block has been deleted, and it is empty.
    EXPECT_EQ(SEL_ask_list_count(own), 0);
}

TEST_F(Selections, HighlightOfARecordPassesToItsListing) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    SEL_selection_p_t sel = host.selection().make();
    SEL_selected_object_s record;
    SEL_initialize_selected_object(path.segment(1), &record);

    SEL_highlight_single(sel, &record);
    // Highlights are not counted: the record is highlighted twice, yet taking it off the list once
    // is enough to put it out.
    SEL_highlight_single(sel, &record);
    EXPECT_TRUE(host.selection().highlighted(path.segment(1)));
    SEL_add_to_list_quietly(SEL_ask_selection_list(sel), &record);
    SEL_unhighlight_single(sel, path.segment(1)); // a listed object stays highlighted
    EXPECT_TRUE(host.selection().highlighted(path.segment(1)));
    SEL_remove_object_from_list(SEL_ask_selection_list(sel), path.segment(1));
    EXPECT_FALSE(host.selection().highlighted(path.segment(1)));

    // A record highlighted and never listed stays highlighted until unhighlighted.
    SEL_initialize_selected_object(path.segment(2), &record);
    SEL_highlight_single(sel, &record);
    EXPECT_TRUE(host.selection().highlighted(path.segment(2)));
    SEL_unhighlight_single(sel, path.segment(2));
    EXPECT_FALSE(host.selection().highlighted(path.segment(2)));

    SEL_set_superhilite(path.segment(0), true, 9);
    SEL_set_superhilite(path.segment(2), true, 3);
    SEL_set_superhilite(path.segment(2), false, 3);
    // Each object keeps its own attribute, and switching one off leaves the others alone, so only
    // segment 0 with 9 remains.
    EXPECT_EQ(host.selection().superHighlighted(), (std::map<tag_t, unsigned short>{{path.segment(0), 9}}));
    SEL_clear_superhilite();
    EXPECT_TRUE(host.selection().superHighlighted().empty());
}

TEST_F(Selections, ListsAreTheCallersAndAccounted) {
    SEL_selection_p_t sel = host.selection().make();
    // The gesture leaves 11 and 12 selected and 13 deselected; the next call appends 14 after the
    // 13.
    host.selection().setLastGesture(sel, {11, 12}, {13});
    SEL_add_to_deselected(sel, 14);
    SEL_list_p_t selected = SEL_ask_selected_objects(sel);
    SEL_list_p_t deselected = SEL_ask_deselected_objects(sel);
    EXPECT_EQ(objectsOf(selected), (std::vector<tag_t>{11, 12}));
    EXPECT_EQ(objectsOf(deselected), (std::vector<tag_t>{13, 14}));
    EXPECT_GT(host.memory().outstanding(), 0u);

    SEL_list_p_t moved = SEL_initialize_selection_list();
    // Moving empties the source but does not release it, so selected still has to be freed along
    // with the other two before the memory count returns to 0.
    SEL_move_selection_list(selected, moved);
    EXPECT_EQ(SEL_ask_list_count(selected), 0);
    EXPECT_EQ(objectsOf(moved), (std::vector<tag_t>{11, 12}));
    for (SEL_list_p_t list : {selected, deselected, moved})
        SEL_free_list_quietly(list);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    // A null list with a null position is accepted and simply ends the walk.
    EXPECT_EQ(SEL_find_next_in_list(nullptr, nullptr), nullptr);
}

TEST_F(Selections, PersistentListComesAsAHostArray) {
    // Starts as a pointer that is not null and must never be read, so the check for null proves
    // that the call writes its output even when the list is empty.
    tag_t* tags = reinterpret_cast<tag_t*>(1);
    EXPECT_EQ(SEL_PSCM_ask_tags_in_persistent_list(&tags), 0);
    EXPECT_EQ(tags, nullptr);
    host.selection().setPersistent({5, 6, 7});
    ASSERT_EQ(SEL_PSCM_ask_tags_in_persistent_list(&tags), 3);
    EXPECT_EQ(std::vector<tag_t>(tags, tags + 3), (std::vector<tag_t>{5, 6, 7}));
    // The array belongs to the caller once returned. Passing null instead only asks for the count
    // and allocates nothing, which the final memory check confirms.
    SM_free(tags);
    EXPECT_EQ(SEL_PSCM_ask_tags_in_persistent_list(nullptr), 3);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Selections, SmartSelectorPlaysThePickOnTheHandler) {
    const fixtures::Tee tee = fixtures::MakeTee(model);
    LineHandler handler;
    handler.rejected = tee.main.segment(1);
    SEL_selection_p_t sel = host.selection().make();
    // Playing a pick needs an enabled selector. The error is both thrown and kept by the host, so
    // it is taken here as well.
    EXPECT_THROW(host.selection().play({}), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(), (std::vector<std::string>{"the smart selector is off"}));
    UI_SS_enable_collectors(sel, &handler);
    EXPECT_TRUE(UI_SS_is_enabled());

    hostsim::SmartPickScript script;
    script.method = 1;
    // The order matters: ModifySelectionCandList keeps the front of what passed both filters, so
    // the branch segment, standing ahead of main segment 0, becomes the single candidate.
    script.candidates = {tee.main.controlPoint(1), tee.branch.segment(0), tee.main.segment(1),
                         tee.main.segment(0)};
    const hostsim::SmartPick pick = host.selection().play(script);

    EXPECT_EQ(pick.labels, (std::vector<std::string>{"Standard", "##16Path"}));
    EXPECT_EQ(handler.method, 1);
    EXPECT_EQ(SEL_ask_style(sel), SEL_STYLE_SINGLE);
    EXPECT_TRUE(SEL_is_handler_driven(sel));
    // The control point is a type the handler's FilterSelection refuses; one segment its
    // FilterSelectionAppl.
    EXPECT_EQ(pick.accepted, (std::vector<tag_t>{tee.branch.segment(0), tee.main.segment(0)}));
    ASSERT_EQ(pick.candidates.size(), 1u);
    EXPECT_EQ(pick.cues, std::vector<std::string>{"Routing Path"});
    EXPECT_EQ(pick.icons, std::vector<std::string>{""});
    // The branch starts at the junction, where three segments meet.
    EXPECT_EQ(pick.prehighlighted.size(), 3u);
    // The 7 is the attribute ModifySelectionCandList put on the record; ProcessPrehighlight passes
    // it on to each segment it lights.
    EXPECT_EQ(pick.prehighlighted.at(tee.main.segment(1)), 7);
    // The pick keeps its own copy of what was lit, while the display itself is clear again once
    // the pick is over.
    EXPECT_TRUE(host.selection().superHighlighted().empty());
    EXPECT_EQ(pick.answer, 1);
    EXPECT_EQ(host.selection().listed(sel), std::vector<tag_t>{tee.branch.segment(0)});
    EXPECT_TRUE(host.selection().highlighted(tee.branch.segment(0)));

    UI_SS_disable_collectors();
    EXPECT_FALSE(UI_SS_is_enabled());
    EXPECT_EQ(host.selection().smartSelectorEnables(), 1);
    EXPECT_EQ(host.selection().smartSelectorDisables(), 1);
    // The selection is the test's: emptied as its owner would, its highlight goes with the listing.
    SEL_free_list(&sel->list, 0);
    EXPECT_FALSE(host.selection().highlighted(tee.branch.segment(0)));
}

TEST_F(Selections, APickWithoutCandidatesLeavesTheHandlerAlone) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    LineHandler handler;
    SEL_selection_p_t sel = host.selection().make();
    UI_SS_enable_collectors(sel, &handler);
    hostsim::SmartPickScript script;
    script.candidates = {path.controlPoint(0)};
    // The only candidate is a control point, which FilterSelection refuses. Choosing -1 means no
    // choice and gives the answer 0, while index 0 into the empty offer is a script error.
    script.chosen = -1;
    const hostsim::SmartPick pick = host.selection().play(script);
    EXPECT_TRUE(pick.accepted.empty());
    EXPECT_TRUE(pick.candidates.empty());
    EXPECT_TRUE(handler.attached.empty());
    EXPECT_EQ(pick.answer, 0);
    script.chosen = 0;
    EXPECT_THROW(host.selection().play(script), hostsim::ScriptError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(),
              (std::vector<std::string>{"the pick chose a candidate that is not offered"}));
    EXPECT_EQ(handler.method, -1);
    UI_SS_disable_collectors();
}

TEST_F(Selections, SeriesOfDisplayChangesMustBalance) {
    DSS_ATTR_begin_series_of_changes();
    EXPECT_EQ(host.selection().seriesOpen(), 1);
    DSS_ATTR_end_series_of_changes();
    EXPECT_EQ(host.selection().seriesOpen(), 0);
    EXPECT_EQ(host.selection().seriesBegun(), 1);
    // An end without an open series throws the library's own exception rather than a script error.
    // The count of begun series stays at 1 after the series closes, unlike the open count.
    EXPECT_THROW(DSS_ATTR_end_series_of_changes(), Error::Exception);
}

// A selection block's step status: satisfied while it holds an object; empty, the step status
// given to its selection options (none given: the framework's optional).
TEST_F(Selections, AnEmptyBlockStandsAtItsSelectionOptionsStepStatus) {
    const hostsim::Path path = fixtures::ThreeSegmentPath(model);
    struct Case {
        int options;
        bool holding;
        int expected;
    };
    // The first row shows the default, the second that the given status holds for an empty block,
    // and the third that holding an object overrides a given OPTIONAL.
    const Case cases[] = {
        {0, false, UIFW_STEP_STATUS_OPTIONAL},
        {UIFW_STEP_STATUS_SATISFIED, false, UIFW_STEP_STATUS_SATISFIED},
        {UIFW_STEP_STATUS_OPTIONAL, true, UIFW_STEP_STATUS_SATISFIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        UICOMP_selection* block = UICOMP_selectionFactory::Create(true, nullptr, "Select");
        // 0 stands for no status given: the setter is skipped, so the block keeps the framework's
        // default.
        if (c.options != 0)
            block->SetSelectionOptionsStepStatus(c.options);
        if (c.holding)
            block->insert(path.segment(0));
        EXPECT_EQ(block->step_status(nullptr), c.expected);
        block->remove_all();
        OM::DeleteObject(block);
    }
}
