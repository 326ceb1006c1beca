// What the rules of the part-library navigator and of the specifications palette answer the
// navigator framework for the operations that build and order its tree: no parents, no order of
// their own, no node operation, a root made for an object or its tag, a node only for an item
// of their own, and (for the specifications) no children. The answers are written into the
// caller's out arguments whatever they held before.
#include "RoutingUI_ReuseMemberViewItem.hpp"
#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSpecMemberViewItem.hpp"
#include "RoutingUI_ReuseSpecNode.hpp"
#include "RoutingUI_ReuseSpecRootNode.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"

#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace Velt;

namespace {

struct RulesCase {
    std::string name;
    std::function<void()> registerRules;
    std::function<bool(ToolingUI::KRUNAVRules*)> isTheirs;
    const int* rootClassId;
    const int* nodeClassId;
};
void PrintTo(const RulesCase& rulesCase, std::ostream* out) { *out << rulesCase.name; }

struct NavigatorRulesAnswers : ::testing::TestWithParam<RulesCase> {
    hostsim::Host host;
    ToolingUI::KRUNAVRules* rules = nullptr;
    ToolingUI::KRUNAVNode* root = nullptr;

    void SetUp() override {
        host.library().addSpecification(Routing::Specification(UString("Steam"), 1));
        host.library().setSpecificationName("Steam");
        GetParam().registerRules();
        host.navigator().open({});
        for (ToolingUI::KRUNAVRules* each : host.navigator().current()->AskRuleList()->Rules()) {
            if (GetParam().isTheirs(each))
                rules = each;
        }
        for (TL_item item : host.navigator().roots()) {
            auto* node = host.navigator().node(item);
            if (node && node->ClassId() == *GetParam().rootClassId)
                root = node;
        }
        ASSERT_NE(rules, nullptr);
        ASSERT_NE(root, nullptr);
    }
    // The palette's own root item: a member item of its rules.
    OM::Object* RootItem() const { return root->AskObject(); }
};

} // namespace

TEST_P(NavigatorRulesAnswers, AnObjectHasNoParentsWhateverTheCallerHeldBefore) {
    OM::Object* stale[1] = {RootItem()};
    int count = 5;
    OM::Object** objects = stale;
    rules->AskParentObjects(host.navigator().current(), RootItem(), &count, &objects);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(objects, nullptr);
}

TEST_P(NavigatorRulesAnswers, NodesKeepTheFrameworksOrderAndNoNodeOperationIsTaken) {
    ToolingUI::KRUNAVNode* item = rules->CreateObjectNode(RootItem(), 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(rules->SortNodes(root, item), 0);
    EXPECT_EQ(rules->SortNodes(item, root), 0);
    ToolingUI::KRUNAVNode* made = nullptr;
    char* text = nullptr;
    for (int operation : {0, 1, 2})
        EXPECT_FALSE(rules->OnNodeOperation(host.navigator().current(), root, operation, &made, &text))
            << operation;
    OM_delete_object(item->Tag());
}

// The framework adds a root for an object by its tag, or makes one wrapping the object; either is
// of the palette's own root class, and a made one is shown in the routing applications.
TEST_P(NavigatorRulesAnswers, ARootIsMadeForAnObjectByItsTagOrWrappingIt) {
    OM::Object* object = RootItem();
    ToolingUI::KRUNAVNode* added = rules->AddRootNode(0, nullptr, object);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ClassId(), *GetParam().rootClassId);
    EXPECT_EQ(added->AskInitTag(), object->Tag());
    EXPECT_NE(added, root) << "a new root";
    OM_delete_object(added->Tag());

    ToolingUI::KRUNAVNode* made = rules->CreateRootNode(object, 0, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassId(), *GetParam().rootClassId);
    EXPECT_EQ(made->AskObject(), object);
    auto* madeRoot = dynamic_cast<ToolingUI::KRUNAVRootNode*>(made);
    ASSERT_NE(madeRoot, nullptr);
    EXPECT_EQ(madeRoot->AskApplications(), (std::vector<int>{82, 83, 84}));
    OM_delete_object(made->Tag());
}

TEST_P(NavigatorRulesAnswers, ANodeIsMadeOnlyForAnItemOfThePalette) {
    EXPECT_EQ(rules->CreateObjectNode(nullptr, 0), nullptr);
    EXPECT_EQ(rules->CreateObjectNode(root, 0), nullptr) << "a node is no item";
    ToolingUI::KRUNAVNode* node = rules->CreateObjectNode(RootItem(), 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ClassId(), *GetParam().nodeClassId);
    EXPECT_EQ(node->AskObject(), RootItem());
    EXPECT_EQ(node->AskInitTag(), NULL_TAG);
    OM_delete_object(node->Tag());
}

// An object that is not one of the palette's items has no child entities; the count and array the
// caller handed in come back empty.
TEST_P(NavigatorRulesAnswers, AnObjectNotOfThePaletteHasNoChildEntities) {
    OM::Object* stale[1] = {RootItem()};
    int count = 5;
    OM::Object** objects = stale;
    rules->AskChildEntities(root, root, 0, &count, &objects);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(objects, nullptr);
}

// Every object the palette makes for the framework (its rules, its root, the nodes and roots made
// on request) is made in the object model's memory type 1.
TEST_P(NavigatorRulesAnswers, EveryObjectThePaletteMakesIsMadeInMemoryTypeOne) {
    ToolingUI::KRUNAVNode* node = rules->CreateObjectNode(RootItem(), 0);
    ToolingUI::KRUNAVNode* added = rules->AddRootNode(0, nullptr, RootItem());
    ToolingUI::KRUNAVNode* made = rules->CreateRootNode(RootItem(), 0, nullptr);
    ASSERT_TRUE(node && added && made);
    const std::pair<const char*, OM::Object*> objects[] = {{"rules", rules},          {"root", root},
                                                           {"root item", RootItem()}, {"node", node},
                                                           {"added root", added},     {"made root", made}};
    for (const auto& [what, object] : objects)
        EXPECT_EQ(host.om().memoryType(object->Tag()), 1) << what;
    for (OM::Object* object :
         {static_cast<OM::Object*>(node), static_cast<OM::Object*>(added), static_cast<OM::Object*>(made)})
        OM_delete_object(object->Tag());
}

INSTANTIATE_TEST_SUITE_P(
    BothPalettes, NavigatorRulesAnswers,
    ::testing::Values(RulesCase{"PartLibrary", [] { RoutingUI::ReuseRules::RegisterRulesWithKRUNAV(); },
                                [](ToolingUI::KRUNAVRules* r) {
                                    return dynamic_cast<RoutingUI::ReuseRules*>(r) != nullptr;
                                },
                                &RoutingUI::ReuseRootNodeClassId, &RoutingUI::ReuseNodeClassId},
                      RulesCase{"Specifications",
                                [] { RoutingUI::ReuseSpecificationRules::RegisterRulesWithKRUNAV(); },
                                [](ToolingUI::KRUNAVRules* r) {
                                    return dynamic_cast<RoutingUI::ReuseSpecificationRules*>(r) != nullptr;
                                },
                                &RoutingUI::ReuseSpecRootNodeClassId, &RoutingUI::ReuseSpecNodeClassId}),
    [](const ::testing::TestParamInfo<RulesCase>& param) { return param.param.name; });

// The specifications palette has no tree below its root: its items are shown beside it, and no
// object, its own root item included, has children or child entities there.
TEST(SpecificationsPaletteTree, TheRootItemIsThePalettesOwnAndNoObjectHasChildren) {
    hostsim::Host host;
    host.library().addSpecification(Routing::Specification(UString("Steam"), 1));
    RoutingUI::ReuseSpecificationRules::RegisterRulesWithKRUNAV();
    host.navigator().open({});
    ToolingUI::KRUNAVNode* root = host.navigator().node(host.navigator().roots().front());
    ToolingUI::KRUNAVRules* rules = host.navigator().current()->AskRuleList()->Rules().front();
    ASSERT_NE(dynamic_cast<RoutingUI::ReuseSpecificationRules*>(rules), nullptr);
    // The root's object is the palette's root item, of the palette's rule type.
    auto* rootItem = dynamic_cast<RoutingUI::ReuseSpecMemberViewItem*>(root->AskObject());
    ASSERT_NE(rootItem, nullptr);
    EXPECT_EQ(rootItem->GetRuleType(), 7);
    EXPECT_TRUE(rootItem->GetIsRootItem());
    EXPECT_FALSE(rules->HasChildren(root->AskObject(), root, 0));
    OM::Object* stale[1] = {root};
    int count = 5;
    OM::Object** objects = stale;
    rules->AskChildEntities(root->AskObject(), root, 0, &count, &objects);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(objects, nullptr);
}

// The part library's root is found for the framework by its exact class; while the host checks
// (level above 0) the call is reported first, as one the library wants to hear about.
TEST(PartLibraryRootForTheFramework, IsFoundAndReportedWhileTheHostChecks) {
    hostsim::Host host;
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        hostsim::Host::reset();
        host.setCheckingLevel(level);
        RoutingUI::ReuseRules::RegisterRulesWithKRUNAV();
        host.navigator().open({});
        ToolingUI::KRUNAVRules* rules = host.navigator().current()->AskRuleList()->Rules().front();
        ASSERT_NE(dynamic_cast<RoutingUI::ReuseRules*>(rules), nullptr);
        const std::size_t before = host.messages().notes().size();
        ToolingUI::KRUNAVNode* root = rules->AskRootNode(host.navigator().current(), nullptr);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->ClassId(), RoutingUI::ReuseRootNodeClassId);
        const auto& notes = host.messages().notes();
        ASSERT_EQ(notes.size(), before + (level > 0 ? 1 : 0));
        if (level > 0) {
            EXPECT_EQ(notes.back().stem, "RoutingUI_ReuseRules");
            EXPECT_EQ(notes.back().message,
                      "Assertion failed (false): I need to know when this function is called");
        }
        EXPECT_EQ(rules->AskRootNode(nullptr, nullptr), nullptr) << "no navigator, no root";
    }
}

// A specification item keeps the library-node links it is given: it has children exactly while
// one is linked, answers them in order, and has none once they are cleared.
TEST(SpecificationItemLinks, AnItemHasLibraryNodeChildrenExactlyWhileOneIsLinked) {
    hostsim::Host host;
    host.library().addSpecification(Routing::Specification(UString("Steam"), 1));
    host.library().addSpecification(Routing::Specification(UString("Water"), 1));
    RoutingUI::ReuseSpecificationRules::RegisterRulesWithKRUNAV();
    host.navigator().open({});
    auto* root = dynamic_cast<RoutingUI::ReuseSpecMemberViewItem*>(
        host.navigator().node(host.navigator().roots().front())->AskObject());
    ASSERT_NE(root, nullptr);
    int count = 0;
    ToolingUI::MemberViewItem** items = nullptr;
    root->AskChildren(&count, &items);
    ASSERT_EQ(count, 2);
    std::vector<OM::Object*> linked(items, items + count);
    SM_free(items);
    EXPECT_FALSE(root->HasLibraryNodeChildren());
    root->AddLibraryNodeChild(linked[0]);
    EXPECT_TRUE(root->HasLibraryNodeChildren());
    root->AddLibraryNodeChild(linked[1]);
    int n = 0;
    OM::Object** children = nullptr;
    root->GetLibraryNodeChildren(&n, &children);
    EXPECT_EQ(std::vector<OM::Object*>(children, children + n), linked);
    SM_free(children);
    root->ClearLibraryNodeChildren();
    EXPECT_FALSE(root->HasLibraryNodeChildren());
}
