// The framework's focus request as the library sees it: the owners of the block that gains the
// focus hear of it through focus_notify, innermost first, before the request returns; the block
// itself and the block that loses the focus are not told, and a request that moves nothing tells
// no one. The user's own focus change tells the block and each of its owners once.
#include "RoutingUI_ClassGlue.hpp"
#include "control/hostsim.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velt::RoutingUI::Testing {

namespace {
// What the blocks of the dialog below did, in order: "<block> focus <0|1>" for a block's own
// focus, "<block> hears <object> <0|1>" for a notice.
std::vector<std::string> g_trail;
std::string NameOf(const OM::Object* object);
} // namespace

// A leaf block that keeps a trail of its own focus and of what it is told; it may refuse the focus.
VOXA_CLASS_ID(FocusLeaf)
class FocusLeaf : public UICOMP {
    VOXA_UI_CLASS(FocusLeaf, UICOMP, "Velt::RoutingUI::Testing::FocusLeaf", 0x80000111, KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    std::string name;
    bool refuses = false;
    bool can_focus() override { return !refuses; }

private:
    void implement_focus(bool gained) { g_trail.push_back(name + " focus " + std::to_string(gained)); }
    void implement_focus_notify(OM::Object* object, bool gained) {
        g_trail.push_back(name + " hears " + NameOf(object) + " " + std::to_string(gained));
    }
};

// A block holding one leaf of its own.
#define VOXA_ATTRIBUTES_FocusGroup(A, V) A(ChildBlock<FocusLeaf>, m_leaf, Leaf, 0x80000112)

VOXA_CLASS_ID(FocusGroup)
class FocusGroup : public UICOMP {
    VOXA_UI_CLASS(FocusGroup, UICOMP, "Velt::RoutingUI::Testing::FocusGroup", 0x80000113, KindUi,
                  VOXA_ATTRIBUTES_FocusGroup)
private:
    void implement_init(void*) { create_tree(false); }
    void implement_focus_notify(OM::Object* object, bool gained) {
        g_trail.push_back("group hears " + NameOf(object) + " " + std::to_string(gained));
    }
};

// The dialog: a group with its leaf, and a leaf of its own. When handOn is set, the leaf of the
// group gaining the focus makes the dialog hand it on to its own leaf.
#define VOXA_ATTRIBUTES_FocusDialog(A, V)                                                                    \
    A(ChildBlock<FocusGroup>, m_group, Group, 0x80000114)                                                    \
    A(ChildBlock<FocusLeaf>, m_other, Other, 0x80000115)

VOXA_CLASS_ID(FocusDialog)
class FocusDialog : public UICOMP {
    VOXA_UI_CLASS(FocusDialog, UICOMP, "Velt::RoutingUI::Testing::FocusDialog", 0x80000116, KindUi,
                  VOXA_ATTRIBUTES_FocusDialog)
public:
    bool handOn = false;
    FocusLeaf* Leaf() const { return m_group->m_leaf; }
    FocusLeaf* Other() const { return m_other; }
    UICOMP* Group() const { return m_group; }

private:
    void implement_init(void*) {
        create_tree(false);
        m_group->m_leaf->name = "leaf";
        m_other->name = "other";
    }
    void implement_focus_notify(OM::Object* object, bool gained) {
        g_trail.push_back("dialog hears " + NameOf(object) + " " + std::to_string(gained));
        if (handOn && gained && object == m_group->m_leaf)
            ask_framework()->set_focus(m_other);
    }
};

namespace {
std::string NameOf(const OM::Object* object) {
    if (const auto* leaf = dynamic_cast<const FocusLeaf*>(object))
        return leaf->name;
    if (dynamic_cast<const FocusGroup*>(object))
        return "group";
    return object ? "dialog" : "nothing";
}
} // namespace

VOXA_SCHEMA("Velt::RoutingUI::Testing::FocusDialog")
VOXA_REGISTER_CLASS(FocusLeaf, VOXA_NO_ATTRIBUTES)
VOXA_REGISTER_CLASS(FocusGroup, VOXA_ATTRIBUTES_FocusGroup)
VOXA_REGISTER_CLASS(FocusDialog, VOXA_ATTRIBUTES_FocusDialog)

} // namespace Velt::RoutingUI::Testing

using namespace Velt;
using Velt::RoutingUI::Testing::FocusDialog;
using Velt::RoutingUI::Testing::g_trail;

namespace {

constexpr const char* kDialog = "Velt::RoutingUI::Testing::FocusDialog";
using Trail = std::vector<std::string>;

struct FocusNotice : ::testing::Test {
    hostsim::Host host;

    void run(const std::function<void(hostsim::Dialog&, FocusDialog&)>& script) {
        g_trail.clear();
        host.user().on(kDialog, [&](hostsim::Dialog& dialog) {
            script(dialog, dynamic_cast<FocusDialog&>(dialog.component()));
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kDialog);
    }
};

TEST_F(FocusNotice, TheOwnersOfTheBlockGainingTheFocusHearOfItInnermostFirstBeforeTheRequestReturns) {
    run([](hostsim::Dialog&, FocusDialog& dialog) {
        UIFW_uifw* framework = dialog.ask_framework();
        framework->set_focus(dialog.Other());
        EXPECT_EQ(g_trail, (Trail{"other focus 1", "dialog hears other 1"}));
        g_trail.clear();
        framework->set_focus(dialog.Leaf());
        g_trail.push_back("returned");
        // The block losing the focus runs its focus and hears nothing; neither does the block
        // gaining it: its owners do, once its own focus has run.
        EXPECT_EQ(g_trail, (Trail{"other focus 0", "leaf focus 1", "group hears leaf 1",
                                  "dialog hears leaf 1", "returned"}));
        EXPECT_EQ(framework->ask_focus(), dialog.Leaf());
    });
}

TEST_F(FocusNotice, ARequestThatMovesNothingTellsNoOne) {
    run([](hostsim::Dialog&, FocusDialog& dialog) {
        UIFW_uifw* framework = dialog.ask_framework();
        framework->set_focus(dialog.Leaf());
        g_trail.clear();
        framework->set_focus(dialog.Leaf()); // it has the focus already
        dialog.Other()->refuses = true;
        framework->set_focus(dialog.Other()); // it may not take it
        framework->set_focus(nullptr);        // the focus only goes away
        EXPECT_EQ(g_trail, (Trail{"leaf focus 0"}));
        EXPECT_EQ(framework->ask_focus(), nullptr);
    });
}

TEST_F(FocusNotice, AnOwnerMovingTheFocusFromItsNoticeIsHeardInTurnAndTheRequestEnds) {
    run([](hostsim::Dialog&, FocusDialog& dialog) {
        dialog.handOn = true;
        dialog.ask_framework()->set_focus(dialog.Leaf());
        EXPECT_EQ(g_trail, (Trail{"leaf focus 1", "group hears leaf 1", "dialog hears leaf 1", "leaf focus 0",
                                  "other focus 1", "dialog hears other 1"}));
        EXPECT_EQ(dialog.ask_framework()->ask_focus(), dialog.Other());
    });
}

TEST_F(FocusNotice, TheUsersFocusChangeTellsTheBlockAndEachOwnerOnce) {
    run([this](hostsim::Dialog& dialog, FocusDialog& component) {
        dialog.child("m_group").child("m_leaf").focus(true);
        EXPECT_EQ(g_trail,
                  (Trail{"leaf focus 1", "leaf hears leaf 1", "group hears leaf 1", "dialog hears leaf 1"}));
        EXPECT_EQ(host.framework().focusNotes(component.Group()),
                  (std::vector<std::pair<const OM::Object*, bool>>{{component.Leaf(), true}}));
        g_trail.clear();
        dialog.child("m_group").child("m_leaf").focus(false);
        EXPECT_EQ(g_trail,
                  (Trail{"leaf focus 0", "leaf hears leaf 0", "group hears leaf 0", "dialog hears leaf 0"}));
    });
}

} // namespace
