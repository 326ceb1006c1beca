// Generic Post Placement run as the Specification dialog runs it (no init object, the edited
// specification as init data): rules added from the two library trees and the chosen node's
// search attributes, refusals of too little information and of duplicates, a rule shown, rules
// deleted, and what OK, Apply and Cancel leave in the specification.
#include "RoutingUI_GenericPostPlacement.hpp"
#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/Specification.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using Routing::GenericPostPlacement;
using Routing::PostPlacementCriteria;
using Value = Routing::RouteCharacteristicValue;

namespace {

// Used both to queue the user's script and to create the dialog; the two must agree or the script
// would not meet its dialog.
constexpr const char* kClass = "Velt::RoutingUI::GenericPostPlacement";
constexpr const char* kNotEnough = "Not enough information to create search criteria. Ensure library nodes "
                                   "and search attributes are selected.";
constexpr const char* kExists = "The node relationship already exists.";

// Builds a rule as the tests expect to find it. Titles are added in the order given, so callers
// list them as the attribute list does, for example DUCT_SIZE before Material.
GenericPostPlacement Rule(const char* source, const char* library, std::vector<const char*> titles) {
    GenericPostPlacement rule;
    rule.SetSourceNode(UString(source));
    PostPlacementCriteria criteria;
    criteria.SetLibraryNodeId(UString(library));
    for (const char* title : titles)
        criteria.AddAttributeTitle(UString(title));
    rule.SetPostPlacmentCriteria(criteria);
    return rule;
}

std::vector<std::string> Strings(const std::vector<UString>& texts) {
    std::vector<std::string> out;
    for (const UString& text : texts)
        out.push_back(text.str());
    return out;
}

// What the user sees and does in one open dialog.
struct Session {
    // Both are references, so a Session is good only inside the script of the dialog it was made
    // for.
    hostsim::Host& host;
    hostsim::Dialog& dialog;

    RoutingUI::GenericPostPlacement& ui() const {
        // A cast to a reference throws std::bad_cast if the open dialog is of another class, so a
        // wrong registration cannot pass silently.
        return dynamic_cast<RoutingUI::GenericPostPlacement&>(dialog.component());
    }
    ROUTE_EASYTL_app* placedTree() const { return ui().GetTreeApp(); }
    ROUTE_EASYTL_app* postTree() const { return ui().GetAttribTreeApp(); }
    // The row reached by the texts from the top of the tree ("Routing Part Library", "HVAC", ...).
    tag_t Row(ROUTE_EASYTL_app* tree, const std::vector<std::string>& path) const {
        // Rows at the top of a tree have NULL_TAG as parent, so the first text of a path is looked
        // for among them.
        tag_t parent = NULL_TAG;
        for (const std::string& text : path) {
            tag_t found = NULL_TAG;
            // The loop does not stop at a match, so among siblings with the same text the last one
            // wins. Tests that need a particular sibling collect the rows themselves.
            for (const auto& node : tree->Nodes()) {
                if (node.parent == parent && host.treeLists().texts(tree, node.object)[0] == text)
                    found = node.object;
            }
            // The failure is recorded but the walk goes on with NULL_TAG as parent, so the next
            // text is looked for at the top again. After such a failure the returned row means
            // nothing.
            if (found == NULL_TAG)
                ADD_FAILURE() << "no row " << text;
            parent = found;
        }
        return parent;
    }
    void ChooseSource(const std::vector<std::string>& path) const {
        host.treeLists().click(placedTree(), Row(placedTree(), path));
    }
    void ChoosePostPlacement(const std::vector<std::string>& path) const {
        host.treeLists().click(postTree(), Row(postTree(), path));
    }
    std::vector<std::string> Attributes() const {
        return Strings(
            dynamic_cast<UICOMP_list_box&>(dialog.child("m_attribList").component()).GetListItems());
    }
    std::vector<std::string> SelectedAttributes() const {
        return Strings(
            dynamic_cast<UICOMP_list_box&>(dialog.child("m_attribList").component()).GetSelectedItemTexts());
    }
    void ChooseAttributes(const std::vector<std::string>& names) const {
        const std::vector<std::string> items = Attributes();
        for (const std::string& name : names) {
            auto at = std::find(items.begin(), items.end(), name);
            // A name that is not listed ends this helper only; the calling script continues with
            // the names selected so far.
            ASSERT_NE(at, items.end()) << name;
            dialog.child("m_attribList").selectLine(static_cast<int>(at - items.begin()));
        }
    }
    void Add() const { dialog.child("m_addButton").press(); }
    std::vector<std::string> Relationships() const {
        return Strings(
            dynamic_cast<UICOMP_list_box&>(dialog.child("m_criteriaList").component()).GetListItems());
    }
    // The post-placement node has to come before the names, since choosing it is what fills the
    // attribute list.
    void AddRule(const std::vector<std::string>& source, const std::vector<std::string>& post,
                 const std::vector<std::string>& names) const {
        ChooseSource(source);
        ChoosePostPlacement(post);
        ChooseAttributes(names);
        Add();
    }
};

// Paths for Row start at the root's own text, while the identifiers in rules leave it out: kValves
// is the row whose node is "Piping/Valves".
const std::vector<std::string> kRoot{"Routing Part Library"};
const std::vector<std::string> kValves{"Routing Part Library", "Piping", "Valves"};
const std::vector<std::string> kPipingGaskets{"Routing Part Library", "Piping", "Gaskets"};
const std::vector<std::string> kHvacGaskets{"Routing Part Library", "HVAC", "Gaskets"};
const std::vector<std::string> kHvac{"Routing Part Library", "HVAC"};

struct GenericPostPlacementTest : ::testing::Test {
    hostsim::Host host;
    // Handed to the dialog by address, so the tests see at once, even while the dialog is open,
    // whether anything was written to it.
    Routing::Specification specification{UString("CS150"), 1};

    // Two disciplines whose gaskets share a node name and nothing else.
    void SetUp() override {
        Routing::ReuseNode* root = host.library().root();
        Routing::ReuseNode* piping = root->AddChild(UString("Piping"), 0);
        Routing::ReuseNode* valves = piping->AddChild(UString("Valves"), 0);
        Routing::ReuseNode* pipingGaskets = piping->AddChild(UString("Gaskets"), 0);
        Routing::ReuseNode* hvac = root->AddChild(UString("HVAC"), 0);
        Routing::ReuseNode* hvacGaskets = hvac->AddChild(UString("Gaskets"), 0);
        // The column names of these rows become the search attributes. NPS and RATING occur under
        // both Piping nodes, so a listing of the whole library also shows that repeated names
        // appear once; end_type and Material bring in lower-case letters for the sorting.
        valves->AddRow({{"NPS", Value(UString("2"))},
                        {"RATING", Value(150)},
                        {"HANDLE", Value(UString("L"))},
                        {"end_type", Value(UString("FL"))}});
        pipingGaskets->AddRow(
            {{"NPS", Value(UString("2"))}, {"RATING", Value(150)}, {"THICKNESS", Value(3.0)}});
        hvacGaskets->AddRow({{"DUCT_SIZE", Value(UString("300x200"))}, {"Material", Value(UString("EPDM"))}});
        host.library().setDisciplineStartNodes({piping, hvac});
    }

    // The script is queued first because createCommand runs the dialog to its end and returns the
    // answer. Unless told otherwise it presses OK, so a plain Run also writes the dialog's rules
    // to the specification.
    int Run(std::function<void(Session&)> script, hostsim::Press press = hostsim::Press::Ok) {
        host.user().next(kClass, [&, script, press](hostsim::Dialog& dialog) {
            Session session{host, dialog};
            script(session);
            return press;
        });
        return host.framework().createCommand(kClass, nullptr, &specification);
    }

    // Collects the framework errors of the host's whole life, not of the last Run. Tests that run
    // several dialogs note the size beforehand and look at what was added.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& message : host.messages().all()) {
            if (message.kind == "framework error")
                out.push_back(message.shown);
        }
        return out;
    }
};

} // namespace

TEST_F(GenericPostPlacementTest, AnAddedRuleTakesTheChosenNodesByIdentifierAndIsWrittenAtOk) {
    const int answer = Run([&](Session& s) {
        s.ChooseSource(kValves);
        s.ChoosePostPlacement(kHvacGaskets);
        EXPECT_EQ(s.Attributes(), (std::vector<std::string>{"DUCT_SIZE", "Material"}))
            << "the names under the chosen node, not under the first node of its name";
        // Chosen in reverse on purpose of the next check: the rule names DUCT_SIZE first, so
        // titles follow the order of the list and not that of the clicks.
        s.ChooseAttributes({"Material", "DUCT_SIZE"});
        s.Add();
        EXPECT_EQ(s.Relationships(),
                  (std::vector<std::string>{"Piping/Valves -> HVAC/Gaskets (DUCT_SIZE, Material)"}));
        EXPECT_TRUE(s.placedTree()->Selected().empty()) << "the rows used are let go";
        EXPECT_TRUE(s.postTree()->Selected().empty());
        EXPECT_TRUE(s.Attributes().empty());
        EXPECT_TRUE(specification.GetGenericPostPlacement().empty()) << "nothing is written before OK";
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED) << "OK answers accepted when its apply succeeded";
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(specification.GetGenericPostPlacement(),
              (std::vector<GenericPostPlacement>{
                  Rule("Piping/Valves", "HVAC/Gaskets", {"DUCT_SIZE", "Material"})}));
}

TEST_F(GenericPostPlacementTest, TheRootListsTheWholeLibraryAndRowsAreNumberedAcrossBothTrees) {
    Run([&](Session& s) {
        s.ChoosePostPlacement(kRoot);
        EXPECT_EQ(s.Attributes(), (std::vector<std::string>{"DUCT_SIZE", "end_type", "HANDLE", "Material",
                                                            "NPS", "RATING", "THICKNESS"}))
            << "in dictionary order without regard to letter case";
        // HVAC has no rows of its own in the setup, so both names come from the Gaskets node below
        // it: choosing a node gathers the names of its whole branch.
        s.ChoosePostPlacement(kHvac);
        EXPECT_EQ(s.Attributes(), (std::vector<std::string>{"DUCT_SIZE", "Material"}));
        // One counter numbers the rows of both trees, and the second tree's root is the border: a
        // row number below it belongs to the placed-part tree, one from it upwards to the
        // post-placement tree.
        const int root = s.ui().GetAttribLibraryRootIndex();
        EXPECT_EQ(static_cast<int>(s.Row(s.postTree(), kRoot)), root);
        for (const auto& node : s.placedTree()->Nodes())
            EXPECT_LT(static_cast<int>(node.object), root);
        for (const auto& node : s.postTree()->Nodes())
            EXPECT_GE(static_cast<int>(node.object), root);
    });
    // Two separate dialogs are opened to compare the root's number in each. Rows keep counting up
    // between dialogs, so a row number must not be taken as a fixed position in the library.
    int firstRoot = 0;
    Run([&](Session& s) { firstRoot = static_cast<int>(s.Row(s.placedTree(), kRoot)); });
    Run([&](Session& s) {
        EXPECT_GT(static_cast<int>(s.Row(s.placedTree(), kRoot)), firstRoot) << "the counter is never reset";
    });
}

// Each refused Add shows its error and adds nothing; a refused duplicate also lets the rows go.
TEST_F(GenericPostPlacementTest, AddRefusesTooLittleInformationAndDuplicatesInAnyLetterCase) {
    struct Case {
        const char* name;
        std::vector<std::string> source; // empty: not chosen
        std::vector<std::string> post;
        std::vector<std::string> names;
        const char* error;
        bool rowsLetGo;
    };
    // The root cases do have names to choose, NPS or Material, and fail only because the root has
    // no identifier to put in a rule. The last case has its nodes and a title of its own, yet
    // counts as a duplicate: titles take no part in that comparison.
    const Case cases[] = {
        {"nothing chosen", {}, {}, {}, kNotEnough, false},
        {"no source node", {}, kHvacGaskets, {"Material"}, kNotEnough, false},
        {"no post-placement node", kValves, {}, {}, kNotEnough, false},
        {"no attribute", kValves, kHvacGaskets, {}, kNotEnough, false},
        {"the root as source has no identifier", kRoot, kHvacGaskets, {"Material"}, kNotEnough, false},
        {"the root as post-placement node has no identifier", kValves, kRoot, {"NPS"}, kNotEnough, false},
        {"the nodes of a rule, other titles", kValves, kPipingGaskets, {"THICKNESS"}, kExists, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in other letters than the library's, so "Piping/Valves" chosen in the tree has
        // to match "PIPING/valves" for the last case to be refused.
        const GenericPostPlacement stored = Rule("PIPING/valves", "piping/GASKETS", {"NPS"});
        // The OK that ends each Run writes the dialog's rules back, so the specification is put in
        // its starting state again for each case.
        specification.ClearGenericPostPlacement();
        specification.AddGenericPostPlacement(stored);
        const std::size_t before = Errors().size();
        Run([&](Session& s) {
            if (!c.source.empty())
                s.ChooseSource(c.source);
            if (!c.post.empty())
                s.ChoosePostPlacement(c.post);
            s.ChooseAttributes(c.names);
            s.Add();
            EXPECT_EQ(s.Relationships().size(), 1u);
            // No row is selected either because the refusal let it go or because none was chosen.
            // For "no attribute" neither holds, so the row must still be selected and the user can
            // add what is missing.
            EXPECT_EQ(s.placedTree()->Selected().empty(), c.rowsLetGo || c.source.empty());
            // The list is filled by the post-placement node alone, which is why this looks at
            // c.post where the line above looks at c.source.
            EXPECT_EQ(s.Attributes().empty(), c.rowsLetGo || c.post.empty());
        });
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), before + 1);
        EXPECT_EQ(errors.back(), c.error);
        // The dialog closed with OK, so what it held was written back; finding just the stored
        // rule shows that the refused Add left nothing behind.
        EXPECT_EQ(specification.GetGenericPostPlacement(), (std::vector<GenericPostPlacement>{stored}));
    }
}

// After an Add, or a refused duplicate, the trees show no row selected and the attributes are
// emptied, but both nodes stay chosen: a further rule needs new attributes, and may take the
// source node chosen before with another post-placement node.
TEST_F(GenericPostPlacementTest, AfterAnAddBothNodesStayChosenForTheNextRule) {
    for (bool duplicate : {false, true}) {
        SCOPED_TRACE(duplicate ? "after a refused duplicate" : "after an Add");
        specification.ClearGenericPostPlacement();
        // With the rule already present, the same AddRule below is refused instead of added. The
        // list then holds one relationship either way, so the rest of the script can be shared.
        if (duplicate)
            specification.AddGenericPostPlacement(Rule("Piping/Valves", "HVAC/Gaskets", {"Material"}));
        const std::size_t before = Errors().size();
        Run([&](Session& s) {
            s.AddRule(kValves, kHvacGaskets, {"Material"});
            EXPECT_TRUE(s.placedTree()->Selected().empty());
            EXPECT_TRUE(s.postTree()->Selected().empty());
            EXPECT_TRUE(s.Attributes().empty());
            // The chosen nodes are kept as row numbers apart from the trees' selection, so they
            // still name both rows although neither tree shows one selected.
            EXPECT_EQ(s.ui().GetSelectedLibraryIndex(), static_cast<int>(s.Row(s.placedTree(), kValves)));
            EXPECT_EQ(s.ui().GetSelectedLibraryAttribIndex(),
                      static_cast<int>(s.Row(s.postTree(), kHvacGaskets)));
            // Both nodes are still chosen, so only the emptied attribute list can make this Add
            // fail, with the error for too little information.
            s.Add();
            EXPECT_EQ(s.Relationships().size(), 1u) << "no attributes are chosen any more";
            // Only the post-placement node is clicked again. The source comes from the earlier
            // choice, and the rule below proves it by starting with Piping/Valves.
            s.ChoosePostPlacement(kPipingGaskets);
            s.ChooseAttributes({"NPS"});
            s.Add();
            EXPECT_EQ(s.Relationships().size(), 2u);
        });
        const std::vector<std::string> errors = Errors();
        // Takes the tail from the noted count onwards, which is this round's errors: two after a
        // duplicate, one after an Add.
        EXPECT_EQ(
            std::vector<std::string>(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end()),
            duplicate ? (std::vector<std::string>{kExists, kNotEnough})
                      : (std::vector<std::string>{kNotEnough}));
        // Both rounds end with the same two rules, since the duplicate round began with the rule
        // that the other one adds.
        EXPECT_EQ(specification.GetGenericPostPlacement(),
                  (std::vector<GenericPostPlacement>{Rule("Piping/Valves", "HVAC/Gaskets", {"Material"}),
                                                     Rule("Piping/Valves", "Piping/Gaskets", {"NPS"})}));
    }
}

TEST_F(GenericPostPlacementTest, ARelationshipShowsItsNodesAndTheTitlesOfItsExactLetterCase) {
    // The nodes differ in case from the library and still match, while "rating" does not match the
    // listed RATING. Of three titles, two end up selected.
    specification.AddGenericPostPlacement(
        Rule("piping/VALVES", "Piping/Gaskets", {"NPS", "rating", "THICKNESS"}));
    specification.AddGenericPostPlacement(Rule("Piping/Valves", "HVAC/Gaskets", {"Material"}));
    // No node called Retired exists, though HVAC/Gaskets does. One missing node is enough for the
    // dialog to show neither.
    specification.AddGenericPostPlacement(Rule("Piping/Retired", "HVAC/Gaskets", {"Material"}));
    Run([&](Session& s) {
        ASSERT_EQ(s.Relationships().size(), 3u);
        s.dialog.child("m_criteriaList").selectLine(0);
        EXPECT_EQ(s.placedTree()->Selected(), (std::vector<tag_t>{s.Row(s.placedTree(), kValves)}))
            << "node identifiers match without regard to case";
        EXPECT_EQ(s.postTree()->Selected(), (std::vector<tag_t>{s.Row(s.postTree(), kPipingGaskets)}));
        EXPECT_EQ(s.Attributes(), (std::vector<std::string>{"NPS", "RATING", "THICKNESS"}));
        EXPECT_EQ(s.SelectedAttributes(), (std::vector<std::string>{"NPS", "THICKNESS"}))
            << "a title in other letters is not selected";

        s.dialog.child("m_criteriaList").selectLine(1);
        EXPECT_EQ(s.postTree()->Selected(), (std::vector<tag_t>{s.Row(s.postTree(), kPipingGaskets)}))
            << "two relationships selected show nothing";

        // Both earlier lines are released first, because a relationship is shown only when it is
        // the single one selected.
        s.dialog.child("m_criteriaList").selectLine(0, false);
        s.dialog.child("m_criteriaList").selectLine(1, false);
        s.dialog.child("m_criteriaList").selectLine(2);
        EXPECT_TRUE(s.placedTree()->Selected().empty()) << "a rule whose source node is gone shows no node";
        EXPECT_TRUE(s.postTree()->Selected().empty());
        EXPECT_TRUE(s.Attributes().empty());
        s.Add();
    });
    EXPECT_EQ(Errors(), (std::vector<std::string>{kNotEnough})) << "nothing stays chosen to add from";
    // OK writes back the rule whose node is missing as well; the dialog does not drop what it
    // cannot show.
    EXPECT_EQ(specification.GetGenericPostPlacement().size(), 3u);
}

TEST_F(GenericPostPlacementTest, DeletingSelectedRelationshipsKeepsTheOthersInOrder) {
    const std::vector<GenericPostPlacement> rules{
        Rule("Piping/Valves", "Piping/Gaskets", {"NPS"}), Rule("Piping/Valves", "HVAC/Gaskets", {"Material"}),
        Rule("HVAC", "HVAC/Gaskets", {"DUCT_SIZE"}), Rule("Piping", "Piping/Gaskets", {"RATING"})};
    for (const GenericPostPlacement& rule : rules)
        specification.AddGenericPostPlacement(rule);
    Run([&](Session& s) {
        hostsim::Dialog list = s.dialog.child("m_criteriaList");
        list.selectLine(0);
        list.selectLine(2);
        EXPECT_TRUE(list.deleteLines());
        EXPECT_EQ(s.Relationships(),
                  (std::vector<std::string>{rules[1].GetStringRep().str(), rules[3].GetStringRep().str()}));
        // Uses the nodes of the deleted rule 0 with another title. If the dialog still remembered
        // that rule, this would be refused as a duplicate.
        s.AddRule(kValves, kPipingGaskets, {"RATING"});
    });
    EXPECT_EQ(specification.GetGenericPostPlacement(),
              (std::vector<GenericPostPlacement>{rules[1], rules[3],
                                                 Rule("Piping/Valves", "Piping/Gaskets", {"RATING"})}))
        << "a deleted rule's nodes may be added again";
}

// OK and Apply replace the specification's rules by the dialog's; Cancel writes nothing further.
TEST_F(GenericPostPlacementTest, OnlyOkAndApplyWriteTheRules) {
    const GenericPostPlacement stored = Rule("Piping/Valves", "Piping/Gaskets", {"NPS"});
    const GenericPostPlacement added = Rule("Piping/Valves", "HVAC/Gaskets", {"Material"});
    struct Case {
        const char* name;
        bool apply;     // Apply after the Add
        bool deleteAll; // then delete every relationship
        hostsim::Press press;
        int answer;
        std::vector<GenericPostPlacement> after;
    };
    // Apply writes the stored and the added rule at once, so a later Cancel drops only what
    // followed it: the deletion is lost and two rules remain. OK after the same steps writes the
    // emptied list, leaving none.
    const Case cases[] = {
        {"Cancel", false, false, hostsim::Press::Cancel, UIFW_CANCELLED, {stored}},
        {"OK", false, false, hostsim::Press::Ok, UIFW_ACCEPTED, {stored, added}},
        {"Cancel after Apply", true, true, hostsim::Press::Cancel, UIFW_CANCELLED, {stored, added}},
        {"OK after Apply", true, true, hostsim::Press::Ok, UIFW_ACCEPTED, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        specification.ClearGenericPostPlacement();
        specification.AddGenericPostPlacement(stored);
        const int answer = Run(
            [&](Session& s) {
                s.AddRule(kValves, kHvacGaskets, {"Material"});
                if (c.apply) {
                    // A return of 0 means the apply succeeded; the specification is compared while
                    // the dialog is still open.
                    EXPECT_EQ(s.dialog.apply(), 0);
                    EXPECT_EQ(specification.GetGenericPostPlacement(),
                              (std::vector<GenericPostPlacement>{stored, added}));
                }
                if (c.deleteAll) {
                    hostsim::Dialog list = s.dialog.child("m_criteriaList");
                    // The list holds just the stored and the added rule here, so these two lines
                    // are the whole of it.
                    list.selectLine(0);
                    list.selectLine(1);
                    EXPECT_TRUE(list.deleteLines());
                }
            },
            c.press);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(specification.GetGenericPostPlacement(), c.after);
    }
}

TEST_F(GenericPostPlacementTest, AnEmptySpecificationOpensEmptyAndOkLeavesNoRules) {
    Run([&](Session& s) {
        EXPECT_TRUE(s.Relationships().empty());
        EXPECT_TRUE(s.Attributes().empty());
        EXPECT_EQ(host.framework().dialogWidth(&s.ui()), 550);
    });
    EXPECT_TRUE(specification.GetGenericPostPlacement().empty());
    // Compares the whole specification with a new one of the same name and number, so OK must not
    // have touched anything besides the rules either.
    EXPECT_EQ(specification, (Routing::Specification{UString("CS150"), 1}));
}

TEST_F(GenericPostPlacementTest, MissingInitDataIsABrokenInvariantWhileTheHostChecks) {
    // The null check is an assertion, which raises only while checking is on. The second half of
    // the test switches it off and opens the dialog with the same null data.
    host.setCheckingLevel(1);
    try {
        host.framework().createCommand(kClass, nullptr, nullptr);
        ADD_FAILURE() << "no assertion";
    } catch (const Error::Exception& error) {
        EXPECT_EQ(error.Stem(), "RoutingUI_GenericPostPlacement");
        EXPECT_EQ(error.Message(), "data != NULL\nPost Placement dialog initialization data is null.");
    }
    host.setCheckingLevel(0);
    // Run would pass the specification, so the script is queued by hand here to open the dialog
    // without one.
    host.user().next(kClass, [&](hostsim::Dialog& dialog) {
        Session s{host, dialog};
        s.AddRule(kValves, kHvacGaskets, {"Material"});
        EXPECT_EQ(s.Relationships().size(), 1u);
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(host.framework().createCommand(kClass, nullptr, nullptr), UIFW_ACCEPTED)
        << "without a specification nothing is written";
}

// What the dialog shows before anything is chosen: its title, the blocks' titles and the groups
// they stand in, in order, and the two trees as rows of the library.
TEST_F(GenericPostPlacementTest, TheLayoutShowsItsTextsInItsGroups) {
    Run([&](Session& s) {
        EXPECT_EQ(s.ui().ask_title().str(), "Generic Post Placement");
        // Finds a block by its attribute name and returns a reference, so the member lists further
        // down can be compared by address.
        auto block = [&](const char* attribute) -> UICOMP& { return s.dialog.child(attribute).component(); };
        struct Case {
            const char* attribute;
            const char* title;
        };
        const Case titles[] = {
            {"m_criteriaList", "Relationships"},
            {"m_treeGroup", "Configure Post Placement Options"},
            {"m_placedTableGroup", "Select Placed Part Node"},
            {"m_postPlaceTableGroup", "Select Post Placement Node"},
            {"m_attribList", "Select Search Attributes"},
            {"m_addButton", "Add Post Placement"},
        };
        for (const Case& c : titles) {
            SCOPED_TRACE(c.attribute);
            UString title;
            EXPECT_TRUE(UI::FW::AskStringProperty(&block(c.attribute), "Title", &title));
            EXPECT_EQ(title.str(), c.title);
        }
        EXPECT_TRUE(block("m_criteriaList").ask_with_group());
        EXPECT_TRUE(block("m_attribList").ask_with_group());
        // Only the outer group's layout is sent; the host lays out the inner two its own way.
        struct Group {
            const char* attribute;
            std::vector<const char*> members;
            int layout;
        };
        // Members are compared as pointers in order, so a block moved to another group or swapped
        // with its neighbour fails here, even if its title is right.
        const Group groups[] = {
            {"m_treeGroup", {"m_placedTableGroup", "m_postPlaceTableGroup"}, 2},
            {"m_placedTableGroup", {"m_placedTable"}, UICOMP_group::kUnsetLayoutStyle},
            {"m_postPlaceTableGroup",
             {"m_postPlacetable", "m_attribList", "m_addButton"},
             UICOMP_group::kUnsetLayoutStyle},
        };
        for (const Group& g : groups) {
            SCOPED_TRACE(g.attribute);
            std::vector<UICOMP*> members;
            for (const char* member : g.members)
                members.push_back(&block(member));
            auto& group = dynamic_cast<UICOMP_group&>(block(g.attribute));
            EXPECT_EQ(group.ask_members(), members);
            EXPECT_EQ(group.ask_layout_style(), g.layout);
        }
        for (ROUTE_EASYTL_app* tree : {s.placedTree(), s.postTree()}) {
            // Stops the script on a null tree, since the next lines dereference it.
            ASSERT_NE(tree, nullptr);
            // The rows are the root, Piping, Valves, HVAC and two nodes called Gaskets; a node
            // added in SetUp changes this number.
            EXPECT_EQ(tree->Nodes().size(), 6u) << "the root and the five nodes";
            for (const auto& node : tree->Nodes())
                EXPECT_EQ(node.expand, UI_ROUTE_EASYTL_ROW_COLLAPSED) << "every row, the root too";
        }
    });
}

// Two sibling nodes of one name are two nodes to the trees: each row lists its own node's names,
// a rule of the second shows the second, and a rule of the first is not its duplicate.
TEST_F(GenericPostPlacementTest, SiblingsOfOneNameAreTwoNodes) {
    // The second Gaskets is added before Run, so it is in the library when the dialog fills its
    // trees.
    Routing::ReuseNode* piping = host.library().root()->FindChild(UString("Piping"));
    Routing::ReuseNode* second = piping->AddChild(UString("Gaskets"), 0);
    second->AddRow({{"RING", Value(UString("R24"))}, {"GROOVE", Value(UString("oct"))}});
    // The identifier is taken from the node because a path of names would be the same for both
    // siblings. Rule turns the text into a UString within this expression, so the pointer is not
    // used after the identifier is gone.
    const GenericPostPlacement stored = Rule("Piping/Valves", second->GetIdentifier().c_str(), {"RING"});
    specification.AddGenericPostPlacement(stored);
    Run([&](Session& s) {
        const tag_t pipingRow = s.Row(s.postTree(), {"Routing Part Library", "Piping"});
        std::vector<tag_t> gaskets;
        // Row would return only one of the two equal texts, so both rows are gathered here in the
        // order of the tree, the node from SetUp first.
        for (const auto& node : s.postTree()->Nodes()) {
            if (node.parent == pipingRow && host.treeLists().texts(s.postTree(), node.object)[0] == "Gaskets")
                gaskets.push_back(node.object);
        }
        ASSERT_EQ(gaskets.size(), 2u);
        host.treeLists().click(s.postTree(), gaskets[0]);
        EXPECT_EQ(s.Attributes(), (std::vector<std::string>{"NPS", "RATING", "THICKNESS"}));
        host.treeLists().click(s.postTree(), gaskets[1]);
        EXPECT_EQ(s.Attributes(), (std::vector<std::string>{"GROOVE", "RING"}));

        s.dialog.child("m_criteriaList").selectLine(0);
        // Selecting the rule must reach the second row, so the lookup goes by identifier and not
        // by the text Gaskets.
        EXPECT_EQ(s.postTree()->Selected(), (std::vector<tag_t>{gaskets[1]}));
        EXPECT_EQ(s.SelectedAttributes(), (std::vector<std::string>{"RING"}));

        s.ChooseSource(kValves);
        // Switches to the first sibling, whose rule then has the same node names as the stored one
        // but another identifier, and so is added rather than refused.
        host.treeLists().click(s.postTree(), gaskets[0]);
        s.ChooseAttributes({"NPS"});
        s.Add();
        EXPECT_EQ(s.Relationships().size(), 2u);
    });
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(specification.GetGenericPostPlacement(),
              (std::vector<GenericPostPlacement>{stored, Rule("Piping/Valves", "Piping/Gaskets", {"NPS"})}));
}

// A row the host did not add shows no node: the dialog knows no identifier of it, and a rule of
// its node shows no selection.
TEST_F(GenericPostPlacementTest, RowsTheTreesRefusedStandForNoNode) {
    // The rule names nodes that the library does have, so when it shows no selection below, the
    // cause is the refused row or tree.
    specification.AddGenericPostPlacement(Rule("Piping/Valves", "Piping/Gaskets", {"NPS"}));
    struct Case {
        const char* name;
        std::function<void()> script;
    };
    const Case cases[] = {
        {"the source tree could not be made", [&] { host.failures().emptyNext("UI_ROUTE_init_easytl"); }},
        {"the source tree refused the row of Valves",
         [&] {
             hostsim::Failures::Script refused{"UI_ROUTE_add_row_to_easytl",
                                               hostsim::Failures::Answer::Status, 1};
             // Rows are added parent first, so the third is Valves. Its parent Piping is still
             // shown, and only the one node is without a row.
             refused.nth = 3; // the root, Piping, Valves
             host.failures().script(refused);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure has to be armed before Run, as the trees are filled while the dialog opens.
        c.script();
        Run([&](Session& s) {
            // Walks the dialog's table from row number to identifier. An entry for a row that
            // neither tree holds would let a rule choose a node the user cannot see.
            for (const auto& [row, identifier] : *s.ui().GetNodeIdToIdentifier()) {
                SCOPED_TRACE(identifier.str());
                // The source tree is tested for null first, for the case in which it could not be
                // made; the post-placement tree exists in both cases.
                const bool shown = (s.placedTree() && s.placedTree()->FindNode(static_cast<tag_t>(row))) ||
                                   s.postTree()->FindNode(static_cast<tag_t>(row));
                EXPECT_TRUE(shown);
                // Numbers below the second root belong to the source tree. The post-placement tree
                // does show Valves, so its entry must be left out of this check.
                if (row < s.ui().GetAttribLibraryRootIndex()) {
                    EXPECT_NE(identifier.str(), "Piping/Valves") << "the source tree shows no Valves";
                }
            }
            s.dialog.child("m_criteriaList").selectLine(0);
            // Piping/Gaskets has a row in the post-placement tree, yet it stays unselected: a rule
            // is shown with both of its nodes or not at all.
            EXPECT_TRUE(s.postTree()->Selected().empty()) << "a rule whose source node is not shown";
            EXPECT_TRUE(s.Attributes().empty());
        });
    }
}
