// The host's UI blocks as library classes use them: as child blocks built by create_tree, as
// parents of library classes, bound to a builder's values, and driven by a scripted user.
#include "ui/blocks/Blocks.hpp"
#include "RoutingUI_ClassGlue.hpp"
#include "control/hostsim.hpp"
#include "expr/Expression.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <map>

namespace Velt::RoutingUI::Testing {

// A settings object whose values the blocks built from it show.
class BoundSettings : public JAX_BUILDER, public UI::FW::IBoundValues {
public:
    const char* BuilderClassName() const override { return "BoundSettings"; }
    // An unknown name answers false and leaves the output as it was. This is how m_mode comes to
    // have no bound name: the values hold no "mode".
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override {
        auto found = values.find(name);
        if (found == values.end())
            return false;
        *value = found->second;
        return true;
    }
    // Only names already present are stored, so an edit in a block can change a value but cannot
    // add one. Unlike Change, it does not call ShowBoundValues.
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override {
        if (!values.count(name))
            return false;
        values[name] = value;
        return true;
    }
    // The settings change on their own (as a builder given another object to edit).
    void Change(const std::string& name, const UI::FW::PropertyValue& value) {
        // The value is stored before the blocks are told, since ShowBoundValues has them show what
        // is stored now. Writing to the map alone leaves the blocks on their old value.
        values[name] = value;
        ShowBoundValues();
    }
    std::map<std::string, UI::FW::PropertyValue> values;
};

// A library point tool: it handles its own gestures and reports its picks itself.
VOXA_CLASS_ID(GestureTool)
class GestureTool : public UICOMP_point {
    VOXA_UI_CLASS(GestureTool, UICOMP_point, "Velt::RoutingUI::Testing::GestureTool", 0x80000101, KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    std::vector<int> codes;
    std::vector<bool> focusChanges;
    // The base class runs before changed, so the new point is in place when the owner's update
    // sees the event. Only an object pick or a snapped pick is reported; a cursor move is recorded
    // in codes and goes no further.
    void gesture(int code) override {
        codes.push_back(code);
        UICOMP_point::gesture(code);
        if (code == UIFW_GESTURE_OBJECT || code == UIFW_GESTURE_SNAP_PICK)
            changed(this, 2);
    }

private:
    // With the override on, reporting a pick is left to gesture above. The tests count on one
    // event for each accepted pick, so a report from the base class as well would show up twice in
    // the owner's list.
    void implement_init(void*) { SetGestureMethodOverride(true); }
    void implement_focus(bool gained) { focusChanges.push_back(gained); }
};

// A dialog with a popup menu of three modes, the last unavailable.
VOXA_CLASS_ID(MenuDialog)
class MenuDialog : public UICOMP {
    VOXA_UI_CLASS(MenuDialog, UICOMP, "Velt::RoutingUI::Testing::MenuDialog", 0x8000010C, KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    int chosen = -1;
    int ask_num_popup_items() override { return 3; }
    // Writes three entries into the caller's array, so the count here must agree with
    // ask_num_popup_items. Each entry's value is its index, which is what Chosen later receives.
    int ask_popup_items(DYN_POP_item_s* items) override {
        const char* labels[] = {"Specify Points", "Dynamic Axis", "Axis Parallel"};
        for (int i = 0; i < 3; ++i) {
            items[i].kind = 1;
            items[i].label = nat110(labels[i]);
            items[i].value = i;
            items[i].flags = i == 2 ? DYN_POP_UNAVAILABLE : 0;
            items[i].callback = &Chosen;
            items[i].clientData = this;
        }
        return 3;
    }
    // A static function has no object of its own, so the dialog comes back through clientData,
    // which ask_popup_items sets to this. The cast is right only while both places use MenuDialog.
    static void Chosen(int value, void* clientData) { static_cast<MenuDialog*>(clientData)->chosen = value; }
};

// Each row gives a child's block type, member, attribute name and id. The same list goes to the
// class declaration and to the registration, so a child is added here once and both stay in step.
// A new child also needs an entry in the table in BlockOwner::update, or its events are not
// recorded.
#define VOXA_ATTRIBUTES_BlockOwner(A, V)                                                                     \
    A(ChildBlock<UICOMP_enum>, m_mode, Mode, 0x80000102)                                                     \
    A(ChildBlock<UICOMP_toggle>, m_lockLength, LockLength, 0x80000103)                                       \
    A(ChildBlock<UICOMP_linear_dim>, m_offset, Offset, 0x80000104)                                           \
    A(ChildBlock<UICOMP_string>, m_expression, Expression, 0x80000105)                                       \
    A(ChildBlock<UICOMP_selection>, m_selection, Selection, 0x80000106)                                      \
    A(ChildBlock<UICOMP_vector>, m_vector, Vector, 0x80000107)                                               \
    A(ChildBlock<UICOMP_manip>, m_manip, Manip, 0x80000108)                                                  \
    A(ChildBlock<GestureTool>, m_tool, Tool, 0x80000109)                                                     \
    A(ChildBlock<UICOMP_double>, m_tolerance, Tolerance, 0x8000010A)

// The dialog that most tests run. It builds nine child blocks, records the events its update finds
// in them, and acts as value observer, expression validator and selection filter, so a test can
// see both what reaches an owner and what an owner can refuse.
VOXA_CLASS_ID(BlockOwner)
class BlockOwner : public UICOMP, public UI::FW::IValidator {
    VOXA_UI_CLASS(BlockOwner, UICOMP, "Velt::RoutingUI::Testing::BlockOwner", 0x8000010B, KindUi,
                  VOXA_ATTRIBUTES_BlockOwner)
public:
    // "attribute event" for each child event an update saw, in order.
    std::vector<std::string> seen;
    // While this is NULL_TAG the filter turns down no real object; a test sets it to the one
    // object the owner should refuse.
    tag_t refused = NULL_TAG;

    // The options are given here, after the children exist. Option 2 is made insensitive once the
    // list is set, so a script can choose 0 or 1 but gets an error for 2.
    void set_default_configuration() override {
        m_mode->set_options({"Specify Points", "Dynamic Axis", "Axis Parallel"});
        m_mode->set_option_sensitivity(2, false);
        m_expression->SetValidator(this);
    }
    // One update may find events on several children, and they are recorded in the order of this
    // table, not in the order the user made them. A child without an event gives 0 and is skipped.
    OM::UpdateResult update() override {
        const std::pair<const char*, UICOMP*> children[] = {
            {"m_mode", m_mode},           {"m_lockLength", m_lockLength},
            {"m_offset", m_offset},       {"m_expression", m_expression},
            {"m_selection", m_selection}, {"m_vector", m_vector},
            {"m_manip", m_manip},         {"m_tool", m_tool},
            {"m_tolerance", m_tolerance}};
        for (const auto& [name, child] : children) {
            if (const int event = ask_event(child))
                seen.push_back(std::string(name) + " " + std::to_string(event));
        }
        // The preview block belongs to the dialog and is not one of the nine attributes, so its
        // event has to be asked for separately.
        if (const int event = ask_event(ask_preview_block()))
            seen.push_back("preview " + std::to_string(event));
        return OM::UpdateResult(1);
    }
    void deactivate() override { seen.push_back("deactivate"); }
    void reactivate() override { seen.push_back("reactivate"); }
    // The offset never goes below zero.
    bool value_changed(UIFW_double_observer* observer, const double* values, int, int) override {
        return observer != m_offset->ask_observer() || values[0] >= 0.0;
    }
    // The block passed in is not needed, because set_default_configuration gives this validator to
    // m_expression alone. The check refuses "1/0" as well as text that cannot be parsed, and
    // accepts "(4+2)/2".
    bool Validate(UICOMP*) override {
        return EXP_is_valid_syntax(NULL_TAG, m_expression->ask_value().c_str(), nullptr);
    }

private:
    // The object arrives as a void pointer, so it must have been passed as a JAX_BUILDER:
    // BoundSettings has two bases, and a pointer to the other one would be misread here. The
    // builder is set before create_tree so that it is already known when the children are made.
    void implement_init(void* initObject) {
        SetBuilder(static_cast<JAX_BUILDER*>(initObject));
        create_tree(false);
    }
    // Writes only a refusal. For other candidates the answer is left as it came in, so a refusal
    // already made by another filter is not overturned.
    void implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
        if (candidate == refused)
            *accept = false;
    }
};

VOXA_SCHEMA("Velt::RoutingUI::Testing::BlockOwner")
VOXA_REGISTER_CLASS(GestureTool, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(BlockOwner, VOXA_ATTRIBUTES_BlockOwner)
VOXA_REGISTER_CLASS(MenuDialog, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI::Testing

using namespace Velt;
using Velt::RoutingUI::Testing::BlockOwner;
using Velt::RoutingUI::Testing::BoundSettings;
using Velt::RoutingUI::Testing::GestureTool;
using Velt::RoutingUI::Testing::MenuDialog;

namespace {

// Must match the name given to VOXA_UI_CLASS letter for letter: the scripted user and
// createCommand both find the class by this text.
constexpr const char* kOwner = "Velt::RoutingUI::Testing::BlockOwner";

struct Blocks : ::testing::Test {
    hostsim::Host host;
    BoundSettings* settings = nullptr;

    void SetUp() override {
        settings = new BoundSettings();
        // Exactly two values are seeded, under the names that m_lockLength and m_tolerance bind
        // to. The tests rely on both the starting values and the absence of any other name.
        settings->values["lockLength"] = true;
        settings->values["tolerance"] = 2.5;
        host.leaves(OM::AdoptHostObject(settings)); // the owner's, as its command would hold it
    }
    // Runs the owner with the script and answers the command's answer.
    int run(std::function<void(hostsim::Dialog&, BlockOwner&)> script) {
        // The script is registered before the command starts, because the dialog runs inside
        // createCommand. When run returns, the script has finished and the dialog has been closed
        // with Ok, so callers may capture their locals by reference and check the results
        // afterwards.
        host.user().on(kOwner, [&](hostsim::Dialog& dialog) {
            // The cast is to a reference, so a component of another class throws std::bad_cast and
            // does not hand the script a null owner.
            script(dialog, dynamic_cast<BlockOwner&>(dialog.component()));
            return hostsim::Press::Ok;
        });
        return host.framework().createCommand(kOwner, settings);
    }
};

TEST_F(Blocks, ChildBlocksAreHostBlocksAndLibraryClassesDeriveFromThem) {
    const OM::ClassInfo* tool = OM::FindClass("Velt::RoutingUI::Testing::GestureTool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->parentName, "Velt::UICOMP_point");
    EXPECT_TRUE(OM::IsSubclassOf(tool->id, OM::FindClass("Velt::UICOMP")->id));
    run([](hostsim::Dialog&, BlockOwner& owner) {
        EXPECT_NE(dynamic_cast<UICOMP_enum*>(owner.m_mode), nullptr);
        EXPECT_NE(dynamic_cast<UICOMP_linear_dim*>(owner.m_offset), nullptr);
        ASSERT_NE(owner.m_offset->ask_value_block(), nullptr); // the dimension's own value child
        EXPECT_EQ(owner.m_tool->ask_parent(), &owner);
        EXPECT_TRUE(owner.m_tool->GetGestureMethodOverride());
        // One for each row of the attribute list. The offset's own value block is a child of the
        // offset, and the preview block is the dialog's, so neither is counted.
        EXPECT_EQ(owner.ask_children().size(), 9u);
    });
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

TEST_F(Blocks, TypedValuesReachTheOwnersUpdateWithTheirEvents) {
    run([](hostsim::Dialog& dialog, BlockOwner& owner) {
        dialog.child("m_mode").choose(1);
        EXPECT_EQ(owner.m_mode->ask_value(), 1);
        // A step the user could not take throws and also leaves a message with the host. The test
        // collects the message as well as catching the exception.
        EXPECT_THROW(dialog.child("m_mode").choose(2), hostsim::ScriptError); // insensitive option
        EXPECT_EQ(hostsim::Host::takeScriptErrors(),
                  (std::vector<std::string>{"option 2 of Velt::UICOMP_enum is not available"}));
        // The second argument is the event the owner sees: this choice is recorded as "m_mode 3",
        // while the one without it gives "m_mode 2".
        dialog.child("m_mode").choose(0, 3);
        EXPECT_TRUE(dialog.child("m_offset").type(12.5));
        EXPECT_FALSE(dialog.child("m_offset").type(-1.0)); // refused by the owner's value_changed
        EXPECT_DOUBLE_EQ(owner.m_offset->ask_value(), 12.5);
        EXPECT_TRUE(dialog.child("m_offset").dragValue(20.0));
        dialog.child("m_expression").typeText("1/0");
        EXPECT_FALSE(owner.m_expression->ask_valid());
        dialog.child("m_expression").typeText("(4+2)/2");
        EXPECT_TRUE(owner.m_expression->ask_valid());
        dialog.child("m_vector").typeVector({1, 2, 3}, {0, 0, 5});
        dialog.child("m_tool").typePoint({7, 8, 9});
        // Eight entries come from ten inputs. The unavailable option and the refused -1.0 leave no
        // trace, the drag arrives as event 1 where typing gives 2, and both expression edits are
        // reported, the invalid one included.
        EXPECT_EQ(owner.seen,
                  (std::vector<std::string>{"m_mode 2", "m_mode 3", "m_offset 2", "m_offset 1",
                                            "m_expression 2", "m_expression 2", "m_vector 2", "m_tool 2"}));
        Math::Vector3 v;
        ASSERT_NE(owner.m_vector->ask_vector(&v), 0);
        // The typed direction (0, 0, 5) comes back with length 1.
        EXPECT_EQ(v, (Math::Vector3{0, 0, 1}));
        Math::Point3 p;
        ASSERT_TRUE(owner.m_tool->ask_point(&p));
        EXPECT_EQ(p, (Math::Point3{7, 8, 9}));
    });
}

// A dimension passes its value's change on to its owner from its own update: in one refresh that
// change joins the others, and the owner's update runs once and sees each change once.
TEST_F(Blocks, ChangesReportedTogetherReachTheOwnersUpdateOnce) {
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        // Counted inside the script, after the dialog is up, so updates that ran while it opened
        // do not enter the comparison.
        const std::size_t updates = host.framework().updateResults(&owner).size();
        host.framework().together([&] {
            EXPECT_TRUE(dialog.child("m_offset").type(12.5));
            dialog.child("m_lockLength").toggle(false);
        });
        // The offset was typed first but is listed second, because update walks its table and
        // m_lockLength stands before m_offset there.
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"m_lockLength 2", "m_offset 2"}));
        EXPECT_EQ(host.framework().updateResults(&owner).size(), updates + 1);
    });
}

// A dialog's own interaction ends with it: a later dialog (which may live where an earlier one
// did) starts with no drag under way, whatever the earlier one's drag state was at its end.
TEST_F(Blocks, EachDialogStartsWithAnInteractionOfItsOwn) {
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
            UIFW_git* git = owner.ask_git();
            ASSERT_NE(git, nullptr);
            EXPECT_FALSE(git->ask_drag_state());
            // The drag is left under way when the round ends. If that state outlived its dialog,
            // the check that no drag is on would fail in the next round.
            dialog.setDragState(true);
            EXPECT_TRUE(git->ask_drag_state());
            EXPECT_EQ(owner.ask_git(), git) << "the same interaction while the dialog is up";
        });
    }
}

TEST_F(Blocks, TheFrameworkKeepsEachDialogsPreviewFocusLayoutAndSuspension) {
    UICOMP* preview = nullptr;
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        preview = owner.m_mode->ask_preview_block(); // any block names its dialog's
        ASSERT_NE(dynamic_cast<UICOMP_preview*>(preview), nullptr);
        EXPECT_EQ(owner.ask_preview_block(), preview);
        EXPECT_TRUE(static_cast<UICOMP_preview*>(preview)->ask_option(1));
        // Set through a child, yet it changes the one preview block of the dialog, and the owner's
        // update receives it as "preview 2".
        dialog.child("m_mode").setPreviewOption(1, false);
        EXPECT_FALSE(static_cast<UICOMP_preview*>(preview)->ask_option(1));
        EXPECT_THROW(dialog.setPreviewOption(4, true), hostsim::ScriptError);
        EXPECT_EQ(hostsim::Host::takeScriptErrors(),
                  (std::vector<std::string>{"the preview block has no option 4"}));

        // A block answers for its whole dialog here: m_mode has focus without being focused
        // itself, and dropping the dialog's focus through m_tool takes it from the owner and from
        // m_mode too.
        EXPECT_TRUE(owner.m_mode->ask_focus());
        dialog.child("m_tool").setDialogFocus(false);
        EXPECT_FALSE(owner.ask_focus());
        EXPECT_FALSE(owner.m_mode->ask_focus());
        dialog.setDialogFocus(true);
        EXPECT_TRUE(owner.ask_focus());

        owner.m_mode->refresh_dialog();
        owner.refresh_dialog();
        // The child's request counts for the dialog it sits in, so one call on m_mode and one on
        // the owner make two.
        EXPECT_EQ(host.framework().refreshes(&owner), 2);
        dialog.suspend();
        dialog.resume();
        // Just three entries: the refused option 4, the focus changes and the refreshes do not
        // reach the owner's update as events.
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"preview 2", "deactivate", "reactivate"}));
    });
    // The preview block went with its dialog (the end check reports a block left alive).
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

TEST_F(Blocks, ADimensionFollowsTheExpressionItsObserverHolds) {
    const tag_t part = CONTEXT_ask_work_part();
    tag_t length = NULL_TAG;
    ASSERT_EQ(JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection")
                  ->CreateExpression(part, "2*4", &length),
              0);
    char* name = TemporaryNameString(length);
    ASSERT_NE(name, nullptr);
    // Copied before the library's string is freed, since the name is needed again inside the
    // script to find the expression.
    const std::string temporaryName = name;
    SM_free(name);
    EXPECT_EQ(TemporaryNameString(part), nullptr); // not an expression
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        UIFW_dl_expression* observer = owner.m_offset->ask_expression_observer();
        ASSERT_NE(observer, nullptr);
        EXPECT_FALSE(observer->GetJournalEachExpEdit());
        observer->SetJournalEachExpEdit(true);
        EXPECT_TRUE(observer->GetJournalEachExpEdit());
        // The host reads the expression's value itself: a failure scripted for the library's own
        // call is left for that call.
        host.failures().failNext("EXP_ask_value_of_exp", 77);
        // An unknown name is refused and leaves the observer with no expression, so the dimension
        // is still free to take the real one next.
        EXPECT_FALSE(observer->SetExpressionByName("no_such_name"));
        EXPECT_EQ(observer->AskExpression(), NULL_TAG);
        ASSERT_TRUE(observer->SetExpressionByName(temporaryName.c_str()));
        EXPECT_EQ(observer->AskExpression(), length);
        // The formula 2*4 gives 8, and the dimension shows it even though a failure is waiting for
        // EXP_ask_value_of_exp. The test's own call below then gets that failure, 77, and the next
        // call after it succeeds, so a scripted failure is spent by one call.
        EXPECT_DOUBLE_EQ(owner.m_offset->ask_value(), 8.0);
        EXPECT_EQ(observer->AskText().str(), "2*4");
        double scripted = 0.0;
        EXPECT_EQ(EXP_ask_value_of_exp(length, &scripted), 77);
        // A typed value becomes the expression's formula.
        ASSERT_TRUE(dialog.child("m_offset").type(12.5));
        double value = 0.0;
        ASSERT_EQ(EXP_ask_value_of_exp(length, &value), 0);
        EXPECT_DOUBLE_EQ(value, 12.5);
        observer->DetachExpression();
        EXPECT_EQ(observer->AskExpression(), NULL_TAG);
        EXPECT_DOUBLE_EQ(owner.m_offset->ask_value(), 12.5); // the value shown stays
        ASSERT_TRUE(dialog.child("m_offset").type(3.0));
        ASSERT_EQ(EXP_ask_value_of_exp(length, &value), 0);
        EXPECT_DOUBLE_EQ(value, 12.5); // a detached expression no longer follows
        // With no expression held, the text is that of the typed number and no longer a formula.
        EXPECT_EQ(observer->AskText().str(), "3");
    });
}

TEST_F(Blocks, ValueBlocksShowAndChangeTheirBuildersValues) {
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        EXPECT_EQ(owner.m_lockLength->ask_bound_name(), "lockLength");
        EXPECT_TRUE(owner.m_lockLength->ask_value());
        EXPECT_DOUBLE_EQ(owner.m_tolerance->ask_value(), 2.5);
        EXPECT_TRUE(owner.m_mode->ask_bound_name().empty()); // the builder has no "mode"
        dialog.child("m_lockLength").toggle(false);
        dialog.child("m_tolerance").type(0.5);
    });
    // Read after the dialog has closed, so this checks that the edits reached the builder and not
    // just the blocks. std::get would throw if a block had stored another type.
    EXPECT_EQ(std::get<bool>(settings->values["lockLength"]), false);
    EXPECT_DOUBLE_EQ(std::get<double>(settings->values["tolerance"]), 0.5);
    // count is used because operator[] would add the missing name and so hide what is being
    // checked.
    EXPECT_EQ(settings->values.count("mode"), 0u);
}

TEST_F(Blocks, ValueBlocksShowWhatTheirBuilderChangesOnItsOwn) {
    run([&](hostsim::Dialog&, BlockOwner& owner) {
        settings->Change("lockLength", false);
        settings->Change("tolerance", 4.0);
        EXPECT_FALSE(owner.m_lockLength->ask_value());
        EXPECT_DOUBLE_EQ(owner.m_tolerance->ask_value(), 4.0);
        settings->values["tolerance"] = 1.0; // kept without a word: nothing shown
        EXPECT_DOUBLE_EQ(owner.m_tolerance->ask_value(), 4.0);
    });
    EXPECT_EQ(std::get<bool>(settings->values["lockLength"]), false);
}

TEST_F(Blocks, TheManyPropertySetsWhetherASelectionHoldsSeveral) {
    struct Case {
        const char* name;
        UI::FW::PropertyValue many;
        bool holdsSeveral;
    };
    // The value is read loosely: integer 0 and logical false turn the property off, while the text
    // "0" is not read as a number and leaves the selection able to hold several.
    const Case cases[] = {
        {"integer 0", 0, false},
        {"integer 1", 1, true},
        {"logical false", false, false},
        {"text, not understood", UString("0"), true},
    };
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        const tag_t first = host.geometry().line({0, 0, 0}, {1, 0, 0});
        const tag_t second = host.geometry().line({0, 1, 0}, {1, 1, 0});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case starts empty and able to hold several, so the false cases have to switch
            // something off. Without emptying the list, picks of the previous case would spoil the
            // count.
            owner.m_selection->set_many(true);
            owner.m_selection->remove_all();
            owner.m_selection->set_property({UString("Many"), c.many});
            EXPECT_EQ(owner.m_selection->ask_many(), c.holdsSeveral);
            dialog.child("m_selection").pick(first);
            dialog.child("m_selection").pick(second);
            // Where only one object may be held, the second pick takes the place of the first, so
            // the count is 1 and not 2.
            EXPECT_EQ(owner.m_selection->ask_count(), c.holdsSeveral ? 2 : 1);
        }
        owner.m_selection->remove_all();
    });
}

TEST_F(Blocks, TheDialogMemoryBringsBackAnEnumerationsOptionWhenTheDialogOpens) {
    struct Case {
        const char* name;
        int remembered;
        int shown; // once the owner has given the options
    };
    // The list has options 0 to 2. A remembered 1 is shown as it is; a remembered 5 is outside the
    // list and falls back to 0.
    const Case cases[] = {{"an option of the list", 1, 1}, {"an option the list does not have", 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.framework().rememberChoice(kOwner, "m_mode", c.remembered);
        // The start value is one no case expects, so a script that never ran would fail the check
        // after it.
        int atInit = -1;
        run([&](hostsim::Dialog&, BlockOwner& owner) {
            atInit = owner.m_mode->ask_value();
            EXPECT_EQ(owner.m_mode->ask_num_options(), 3);
        });
        EXPECT_EQ(atInit, c.shown);
    }
}

TEST_F(Blocks, AnEnumerationKeepsAValueSetBeforeItHasOptions) {
    // Made outside any dialog, so no dialog deletes it and the test must do so at the end.
    OM::Object* made = OM::CreateObjectByName("Velt::UICOMP_enum");
    auto* list = dynamic_cast<UICOMP_enum*>(made);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->set_value(-1));
    // With no options there is no upper limit to check against, so 2 is kept and only a negative
    // value is refused. A list of three then leaves 2 standing, and cutting the list to one option
    // brings the value back to 0.
    EXPECT_TRUE(list->set_value(2));
    EXPECT_EQ(list->ask_value(), 2);
    list->set_options({UString("a"), UString("b"), UString("c")});
    EXPECT_EQ(list->ask_value(), 2);
    EXPECT_FALSE(list->set_value(3)) << "with options, only theirs";
    list->set_options({UString("a")});
    EXPECT_EQ(list->ask_value(), 0);
    OM::DeleteObject(made);
}

TEST_F(Blocks, HiddenOrInsensitiveBlocksTakeNoInput) {
    run([](hostsim::Dialog& dialog, BlockOwner& owner) {
        owner.m_lockLength->set_sensitivity(false);
        EXPECT_THROW(dialog.child("m_lockLength").toggle(true), hostsim::ScriptError);
        // Only the owner is hidden, yet its child m_offset refuses input too. It is shown again
        // before the next step, so that the error there is about the kind of block and not about
        // visibility.
        owner.set_visibility(false); // the whole dialog
        EXPECT_THROW(dialog.child("m_offset").type(1.0), hostsim::ScriptError);
        owner.set_visibility(true);
        EXPECT_THROW(dialog.child("m_mode").type(1.0), hostsim::ScriptError); // not a value block
        EXPECT_EQ(hostsim::Host::takeScriptErrors(),
                  (std::vector<std::string>{"Velt::UICOMP_toggle is hidden or insensitive",
                                            "Velt::UICOMP_linear_dim is hidden or insensitive",
                                            "Velt::UICOMP_enum is not a real value or a dimension"}));
    });
}

TEST_F(Blocks, TheObjectADimensionMeasuresFromPassesItsFiltersAndIsReportedToNobody) {
    const tag_t from = host.geometry().point({5, 0, 0});
    const tag_t refused = host.geometry().point({7, 0, 0});
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        owner.refused = refused;
        // The filter that refuses this point is the owner's implement_filter, so it applies to the
        // object a dimension measures from just as it does to picks in a selection.
        EXPECT_FALSE(dialog.child("m_offset").pickFrom(refused, {7, 0, 0}));
        EXPECT_EQ(owner.m_offset->ask_from(), NULL_TAG);
        EXPECT_TRUE(dialog.child("m_offset").pickFrom(from, {5, 0, 0}));
        EXPECT_EQ(owner.m_offset->ask_from(), from);
        EXPECT_EQ(owner.m_offset->ask_to(), NULL_TAG);
        EXPECT_TRUE(owner.seen.empty());
        EXPECT_THROW(dialog.child("m_mode").pickFrom(from), hostsim::ScriptError);
        EXPECT_EQ(hostsim::Host::takeScriptErrors(),
                  (std::vector<std::string>{"Velt::UICOMP_enum is not a dimension"}));
    });
}

TEST_F(Blocks, AnOverriddenPointGestureMakesPointsAndReportsOnce) {
    const tag_t line = host.geometry().line({0, 0, 0}, {100, 0, 0});
    const tag_t existing = host.geometry().point({5, 5, 5});
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        hostsim::Dialog tool = dialog.child("m_tool");
        auto& gestures = dynamic_cast<GestureTool&>(*owner.m_tool);
        tool.moveCursor({3, 4, 0});
        EXPECT_EQ(owner.m_tool->ask_point_tag(), NULL_TAG); // motion only tracks
        // The cursor is near the end of the line, at (98, 1, 0), and the snap moves the point to
        // the end itself, (100, 0, 0). A new point is made there with the line as its defining
        // object.
        ASSERT_TRUE(tool.pickSnapped({98, 1, 0}, INFER_PT_END_POINT, line));
        Math::Point3 p;
        ASSERT_TRUE(owner.m_tool->ask_point(&p));
        EXPECT_EQ(p, (Math::Point3{100, 0, 0}));
        EXPECT_EQ(owner.m_tool->GetInferSnapType(), INFER_PT_END_POINT);
        EXPECT_EQ(owner.m_tool->AskSelectedGeometry(), line);
        const tag_t onLine = owner.m_tool->ask_point_tag();
        EXPECT_EQ(Geom::Find<Geom::Point>(onLine)->DefiningObject(), line);
        ASSERT_TRUE(tool.pick(existing));
        EXPECT_EQ(owner.m_tool->ask_point_tag(), existing); // a picked point is taken as it is
        owner.refused = line;
        EXPECT_FALSE(tool.pick(line)); // the owner's filter refuses it
        // Three gestures for four actions: the move, the snapped pick and the pick of the existing
        // point. The refused pick is stopped by the filter before gesture is called. Of the three,
        // only the two picks are reported to the owner.
        EXPECT_EQ(gestures.codes, (std::vector<int>{12, 31, 1}));
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"m_tool 2", "m_tool 2"}));
    });
}

TEST_F(Blocks, APickedControlPointGivesAPointDefinedByIt) {
    // An object of another family that stands at one position, as a route control point does.
    struct ControlPoint : Geom::Entity {
        ControlPoint() : Geom::Entity(NULL_TAG) {}
        // Not a point's type, so the tool cannot take the object as its point. It has to ask
        // AskLocation for a position and make a point there.
        int EntityType() const override { return 220; }
        bool AskLocation(Math::Point3* position) const override {
            *position = {40, 50, 60};
            return true;
        }
    };
    const tag_t rcp = Geom::Adopt(new ControlPoint())->Tag();
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        ASSERT_TRUE(dialog.child("m_tool").pick(rcp, {39, 49, 0}));
        const auto* picked = Geom::Find<Geom::Point>(owner.m_tool->ask_point_tag());
        ASSERT_NE(picked, nullptr);
        // The position comes from the object, (40, 50, 60), and not from the cursor at (39, 49,
        // 0).
        EXPECT_EQ(picked->Position(), (Math::Point3{40, 50, 60}));
        EXPECT_EQ(picked->DefiningObject(), rcp);
        ASSERT_TRUE(dialog.child("m_tool").pickSnapped({41, 51, 0}, INFER_PT_EXISTING_POINT, rcp));
        EXPECT_EQ(Geom::Find<Geom::Point>(owner.m_tool->ask_point_tag())->DefiningObject(), rcp);
    });
}

TEST_F(Blocks, AScreenPickLandsOnTheViewPlaneUnlessThePointMaskForbidsIt) {
    // The rows are the view's axes: x to the right, z up, and the eye along (0, -1, 0). A pick at
    // (10, 50, 20) therefore loses its y part and lands on (10, 0, 20), in the plane through the
    // view's origin.
    const Math::Matrix3 front = Math::Matrix3::FromRows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    host.views().setWork(host.views().add("Front", {0, 0, 0}, front));
    run([](hostsim::Dialog& dialog, BlockOwner& owner) {
        dialog.child("m_tool").pickScreen({10, 50, 20});
        Math::Point3 p;
        ASSERT_TRUE(owner.m_tool->ask_point(&p));
        EXPECT_EQ(p, (Math::Point3{10, 0, 20})); // depth along the eye dropped
        owner.m_tool->set_mask(2048);
        // Cleared first, as the earlier pick left a point here; a null tag afterwards then shows
        // that the masked pick made none.
        owner.m_tool->set_point_tag(NULL_TAG);
        dialog.child("m_tool").pickScreen({1, 1, 1});
        EXPECT_EQ(owner.m_tool->ask_point_tag(), NULL_TAG);
    });
}

TEST_F(Blocks, SelectionsFilterHighlightAndLeaveNothingHighlighted) {
    const tag_t line = host.geometry().line({0, 0, 0}, {1, 0, 0});
    const tag_t arc = host.geometry().circle({0, 0, 0}, 4.0);
    const tag_t point = host.geometry().point({2, 2, 2});
    run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
        UICOMP_selection& selection = *owner.m_selection;
        // All types are switched off before the two curve types are switched on. Enabling alone
        // would leave the other types as they were, and the point could still be picked.
        SEL_disable_all_types(selection.ask_filter());
        const int curves[] = {EntityType::Line, EntityType::Arc};
        SEL_enable_rm_types(selection.ask_filter(), 2, curves);
        selection.set_many(false);
        hostsim::Dialog pickList = dialog.child("m_selection");
        EXPECT_FALSE(pickList.pick(point)); // not a curve
        ASSERT_TRUE(pickList.pick(line, {0.5, 0, 0}));
        ASSERT_TRUE(pickList.pick(arc));
        EXPECT_EQ(selection.ask_selected(), std::vector<tag_t>{arc}); // one object at a time
        // The arc replaced the line, so the line must lose its highlight in the same step.
        EXPECT_FALSE(host.display().highlighted(line));
        EXPECT_TRUE(host.display().highlighted(arc));
        tag_t last = NULL_TAG;
        int gesture = 0;
        selection.ask_last(&last, &gesture);
        EXPECT_EQ(last, arc);
        EXPECT_EQ(gesture, UIFW_GESTURE_OBJECT);
        // The callback works on top of the type filter: arcs are still enabled there, but a
        // candidate has to pass both. The arc already listed stays, which is why flatten still
        // gives one object.
        selection.set_filter_callback([](tag_t, int type) { return type == EntityType::Line; });
        EXPECT_FALSE(pickList.pick(arc));
        tag_t* listed = nullptr;
        EXPECT_EQ(selection.flatten(&listed), 1);
        SM_free(listed);
    });
    // The arc was still selected and highlighted when the script ended, so closing the dialog is
    // what clears it.
    EXPECT_TRUE(host.display().highlightedObjects().empty());
    // Counts library memory not yet given back, including the array from flatten, which the caller
    // has to free.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Blocks, AnObjectDeletedWhileListedLeavesTheSelection) {
    struct Case {
        const char* name;
        bool undoable; // a model edit under a live mark only takes the object out of the tag table
    };
    for (const Case& c : {Case{"deleted for good", false}, Case{"deleted by an undoable edit", true}}) {
        SCOPED_TRACE(c.name);
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        // The mark has to stand before the removal for the edit to be undone. In the other case no
        // mark is set and the 0 is not used.
        const int mark = c.undoable ? UNDO_set_mark(UNDO_visible, "edit") : 0;
        run([&](hostsim::Dialog& dialog, BlockOwner& owner) {
            UICOMP_selection& selection = *owner.m_selection;
            // Three corner points make two segments, numbered 0 and 1. Both are listed, so one is
            // left to show that only the deleted one goes.
            ASSERT_EQ(dialog.child("m_selection").pickSeveral({path.segment(0), path.segment(1)}), 2);
            host.model().remove(path.segment(0));
            EXPECT_EQ(selection.ask_selected(), std::vector<tag_t>{path.segment(1)});
            EXPECT_FALSE(host.display().highlighted(path.segment(0)));
            tag_t* listed = nullptr;
            EXPECT_EQ(selection.flatten(&listed), 1);
            SM_free(listed);
        });
        if (c.undoable) {
            // Undone after the dialog has closed: the segment must come back as a live segment
            // although a selection once listed it and dropped it.
            ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
            EXPECT_TRUE(ROUTE_is_segment(path.segment(0)));
        }
    }
}

TEST_F(Blocks, ManipulatorDragsReportMoveTypeHandleAndOrigin) {
    run([](hostsim::Dialog& dialog, BlockOwner& owner) {
        dialog.child("m_manip").drag(UICOMP_MANIP_MOVE_DRAG, 2, {0, 30, 0});
        EXPECT_EQ(owner.m_manip->get_move_type(), UICOMP_MANIP_MOVE_DRAG);
        EXPECT_EQ(owner.m_manip->get_current_handle(), 2);
        // A drag step leaves the interaction marked as dragging and the release ends it. Each of
        // the two reaches the owner as one event, and the origin ends at the position of the
        // release.
        EXPECT_TRUE(owner.m_manip->ask_git()->ask_drag_state());
        dialog.child("m_manip").drag(UICOMP_MANIP_MOVE_RELEASE, 2, {0, 31, 0});
        EXPECT_FALSE(owner.m_manip->ask_git()->ask_drag_state());
        EXPECT_EQ(owner.m_manip->ask_origin(), (Math::Point3{0, 31, 0}));
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"m_manip 2", "m_manip 2"}));
    });
}

TEST_F(Blocks, FocusMovesThroughTheFramework) {
    run([](hostsim::Dialog& dialog, BlockOwner& owner) {
        UIFW_uifw* framework = owner.ask_framework();
        auto& tool = dynamic_cast<GestureTool&>(*owner.m_tool);
        dialog.child("m_tool").focus(true);
        EXPECT_EQ(framework->ask_focus(), owner.m_tool);
        framework->set_focus(owner.m_tool); // already there: nothing runs again
        framework->set_focus(owner.m_offset);
        EXPECT_EQ(framework->ask_focus(), owner.m_offset);
        dialog.child("m_tool").focus(false); // not the focused block: nothing moves
        EXPECT_EQ(framework->ask_focus(), owner.m_offset);
        // One gain and one loss. Setting focus where it already is and taking it from a block that
        // does not have it must not run implement_focus again.
        EXPECT_EQ(tool.focusChanges, (std::vector<bool>{true, false}));
        dialog.child("m_offset").focus(false);
        EXPECT_EQ(framework->ask_focus(), nullptr);
    });
}

TEST_F(Blocks, PopupItemsAreOfferedAndUnavailableOnesRefused) {
    host.user().on("Velt::RoutingUI::Testing::MenuDialog", [](hostsim::Dialog& dialog) {
        auto& menu = dynamic_cast<MenuDialog&>(dialog.component());
        const auto items = dialog.popupItems();
        EXPECT_EQ(items.size(), 3u);
        EXPECT_STREQ(items[1].label, "Dynamic Axis");
        // Choosing an item runs its callback with the item's value, so chosen becomes 1. The two
        // refused choices after it must leave that 1 alone: item 2 is listed but unavailable, and
        // item 3 is past the end.
        dialog.popup(1);
        EXPECT_EQ(menu.chosen, 1);
        EXPECT_THROW(dialog.popup(2), hostsim::ScriptError);
        EXPECT_THROW(dialog.popup(3), hostsim::ScriptError);
        EXPECT_EQ(
            hostsim::Host::takeScriptErrors(),
            (std::vector<std::string>{"popup item 2 is unavailable",
                                      "the popup of Velt::RoutingUI::Testing::MenuDialog has no item 3"}));
        EXPECT_EQ(menu.chosen, 1);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.framework().createCommand("Velt::RoutingUI::Testing::MenuDialog"), UIFW_CANCELLED);
}

TEST_F(Blocks, AVectorBlockShowsItsDirectionObjectAsItIsFlipped) {
    run([](hostsim::Dialog& dialog, BlockOwner& owner) {
        dialog.child("m_vector").typeVector({1, 2, 3}, {0, 0, 5});
        const tag_t direction = owner.m_vector->ask_direction_tag();
        ASSERT_NE(direction, NULL_TAG);
        // The direction is flipped behind the block's back, through its tag. The block still
        // reports the change, (0, 0, 1) becoming (0, 0, -1), because it reads the direction object
        // and keeps no separate answer; the origin is not touched.
        ASSERT_EQ(DIRR_flip_direction(direction), 0);
        Math::Vector3 v;
        Math::Point3 o;
        ASSERT_NE(owner.m_vector->ask_vector(&v, &o), 0);
        EXPECT_EQ(v, (Math::Vector3{0, 0, -1}));
        EXPECT_EQ(o, (Math::Point3{1, 2, 3}));
        EXPECT_EQ(owner.m_vector->ask_direction_tag(), direction); // the same object, flipped
        // A vector typed later is shown instead, in a direction object of its own.
        dialog.child("m_vector").typeVector({0, 0, 0}, {1, 0, 0});
        ASSERT_NE(owner.m_vector->ask_vector(&v), 0);
        EXPECT_EQ(v, (Math::Vector3{1, 0, 0}));
        EXPECT_NE(owner.m_vector->ask_direction_tag(), direction);
    });
}

TEST_F(Blocks, FactoriesMakeConfiguredBlocks) {
    tag_t expression = NULL_TAG;
    auto* expressions = JAM::GetInterface<JAM::ExpressionCollectionInterface>("ExpressionCollection");
    ASSERT_EQ(expressions->CreateExpression(NULL_TAG, "3*4", &expression), 0);
    // The handle stands at the origin plus the value along the direction: (1, 0, 0) plus 12 times
    // (0, 1, 0) is (1, 12, 0).
    UICOMP_linear_dim* dimension =
        UICOMP_linear_dimFactory::Create_exp("Extension", expression, {1, 0, 0}, {0, 1, 0});
    EXPECT_DOUBLE_EQ(dimension->ask_value(), 12.0);
    EXPECT_EQ(dimension->ask_label(), UString("Extension"));
    EXPECT_EQ(dimension->ask_handle_position(), (Math::Point3{1, 12, 0}));
    UICOMP_toggle* toggle = UICOMP_toggleFactory::Create("Allow Multiple Ends", true);
    EXPECT_TRUE(toggle->ask_value());
    UICOMP_selection* selection = UICOMP_selectionFactory::Create(false, "rt_port", "Part To Lock");
    EXPECT_FALSE(selection->ask_many());
    EXPECT_EQ(selection->ask_icon(), UString("rt_port"));
    // These blocks were made without a parent or a dialog, so the test owns them and deletes each
    // one.
    for (OM::Object* block : std::initializer_list<OM::Object*>{dimension, toggle, selection})
        OM::DeleteObject(block);
}

} // namespace
