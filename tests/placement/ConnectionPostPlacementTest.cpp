// Connection Post Placement run as the compatibility table runs it: a ConnectionPPOptions naming
// the kind as init object, the kind's criteria as init data. The library tree with the stored node
// selected and its titles preselected; rows resolved to their own node when names repeat; OK
// writing the node and the chosen titles, leaving the criteria alone when no node was chosen,
// refusing the root row; Cancel writing nothing; an init object of another class refused.
#include "RoutingUI_CompatTableOptions.hpp"
#include "RoutingUI_ConnectionPPOptions.hpp"
#include "control/hostsim.hpp"
#include "control/stock_browser_control.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/Specification.hpp"
#include "om/OM.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using Routing::PostPlacementCriteria;
using Routing::ReuseNode;

namespace {

// The same string queues the scripted user and opens the dialog, so the script is matched to the
// dialog the framework starts. A mismatch between the two would leave the script unused.
constexpr const char* kDialog = "Velt::RoutingUI::ConnectionPostPlacement";
// The default kind for Run. The label test shows that kind 0 is worded as "Gaskets".
constexpr int kGasket = 0;

// Builds one library row whose keys are the attribute titles. Every value is "1" because the tests
// compare titles only and never look at values.
Routing::CharxMap Row(std::initializer_list<const char*> titles) {
    Routing::CharxMap row;
    for (const char* title : titles)
        row.emplace(UString(title), Routing::RouteCharacteristicValue(UString("1")));
    return row;
}

// Builds criteria as an earlier run could have left them. An empty node string stands for criteria
// that hold no node.
PostPlacementCriteria Criteria(const char* node, std::initializer_list<const char*> titles) {
    PostPlacementCriteria criteria;
    criteria.SetLibraryNodeId(UString(node));
    for (const char* title : titles)
        criteria.AddAttributeTitle(UString(title));
    return criteria;
}

// Converts to std::string so lists can be compared with plain literals. Order is kept, so the
// comparisons check order as well as content.
std::vector<std::string> Strings(const std::vector<UString>& texts) {
    std::vector<std::string> out;
    for (const UString& text : texts)
        out.push_back(text.str());
    return out;
}

// googletest constructs a new fixture for each test, so each one has its own host and library and
// nothing written by one test reaches the next. The node pointers are what AddChild returned; the
// fixture never deletes them.
struct ConnectionPostPlacementTest : ::testing::Test {
    hostsim::Host host;
    // Two disciplines that both keep their gaskets under a node named "Gaskets".
    ReuseNode* piping = nullptr;
    ReuseNode* pipingGaskets = nullptr;
    ReuseNode* hvac = nullptr;
    ReuseNode* hvacGaskets = nullptr;

    // Gives the library two branches: Piping with Gaskets and Bolts, HVAC with Gaskets only. The
    // titles differ between nodes, so a list of titles shows which node it was read from.
    void SetUp() override {
        ReuseNode* root = host.library().root();
        piping = root->AddChild(UString("Piping"), 0);
        pipingGaskets = piping->AddChild(UString("Gaskets"), 0);
        pipingGaskets->AddRow(Row({"NPS", "RATING"}));
        // No pointer is kept for this node; tests that need it use the identifier "Piping/Bolts".
        piping->AddChild(UString("Bolts"), 0)->AddRow(Row({"DIAMETER", "LENGTH"}));
        hvac = root->AddChild(UString("HVAC"), 0);
        hvacGaskets = hvac->AddChild(UString("Gaskets"), 0);
        // WIDTH is given before Thickness, yet the tests expect Thickness first, so the expected
        // lists do not follow the order written here.
        hvacGaskets->AddRow(Row({"WIDTH", "Thickness"}));
        // Piping comes first, so a lookup by the bare name "Gaskets" would reach the Piping node
        // before the HVAC one.
        host.library().setDisciplineStartNodes({piping, hvac});
    }

    // The cast is to a reference, so a control of another class throws std::bad_cast instead of
    // handing back a null pointer.
    static ROUTE_EASYTL_app* Tree(hostsim::Dialog& dialog) {
        return dynamic_cast<UICOMP_tree_control&>(dialog.child("m_partLibrary").component()).ask_easytl();
    }
    static UICOMP_list_box& Attributes(hostsim::Dialog& dialog) {
        return dynamic_cast<UICOMP_list_box&>(dialog.child("m_attribs").component());
    }
    // The row showing the text below the row showing the parent's text (null: a top-level row).
    static tag_t RowOf(ROUTE_EASYTL_app* app, const char* text, const char* parent = nullptr) {
        // A row with the right text but the wrong parent does not end the search. For "Gaskets"
        // below "HVAC", the row below "Piping" is passed over and the loop goes on. Only the
        // direct parent is compared, and NULL_TAG comes back when nothing matches.
        for (const auto& node : app->Nodes()) {
            if (node.columns.empty() || node.columns[0].str() != text)
                continue;
            const auto* up = node.parent == NULL_TAG ? nullptr : app->FindNode(node.parent);
            // Without a parent argument only a row that has no parent row matches, which is how
            // the root row is found.
            if (parent ? (up && up->columns[0].str() == parent) : !up)
                return node.object;
        }
        return NULL_TAG;
    }
    // The texts of the selected row, empty when none is selected.
    static std::vector<std::string> SelectedRow(ROUTE_EASYTL_app* app) {
        // Returns the parent's text and then the row's own, with an empty first entry for a
        // top-level row. Only the first selected row is read, and its tag must belong to a row of
        // this tree.
        if (app->Selected().empty())
            return {};
        const auto* node = app->FindNode(app->Selected().front());
        const auto* up = node->parent == NULL_TAG ? nullptr : app->FindNode(node->parent);
        return {up ? up->columns[0].str() : "", node->columns[0].str()};
    }

    // Opens the dialog with options of the given kind, lets the script act as the user, and
    // returns the framework's answer. The criteria are passed by address, so the caller sees in
    // its own object whatever the dialog wrote.
    int Run(PostPlacementCriteria& criteria, std::function<hostsim::Press(hostsim::Dialog&)> script,
            int kind = kGasket) {
        auto* options = RoutingUI::ConnectionPPOptionsFactory::Create();
        options->SetPostPlacementTableType(kind);
        // The script has to be queued before createCommand, which does not return until the dialog
        // has been answered. That is also why scripts may capture the test's locals by reference.
        host.user().next(kDialog, std::move(script));
        int answer = 0;
        try {
            answer = host.framework().createCommand(kDialog, options, &criteria);
        } catch (...) {
            // The options are deleted on this path too, then the same exception goes on to the
            // test, so a failing run leaves no options object behind.
            OM_delete_object(options->Tag());
            throw;
        }
        OM_delete_object(options->Tag());
        return answer;
    }
};

} // namespace

TEST_F(ConnectionPostPlacementTest, TheLibraryIsShownAsATreeBelowItsRootRow) {
    PostPlacementCriteria criteria;
    Run(criteria, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* app = Tree(dialog);
        std::vector<std::string> rows;
        for (const auto& node : app->Nodes()) {
            const auto* up = node.parent == NULL_TAG ? nullptr : app->FindNode(node.parent);
            // Each row is written with its direct parent, which keeps "Piping / Gaskets" apart
            // from "HVAC / Gaskets". The root row has no parent and is written alone.
            rows.push_back((up ? up->columns[0].str() + " / " : "") + node.columns[0].str());
        }
        // The expected order is each node before its children, and children in the order SetUp
        // added them: Gaskets precedes Bolts below Piping.
        EXPECT_EQ(rows, (std::vector<std::string>{"Routing Part Library", "Routing Part Library / Piping",
                                                  "Piping / Gaskets", "Piping / Bolts",
                                                  "Routing Part Library / HVAC", "HVAC / Gaskets"}));
        // Empty criteria name no node, so the dialog opens with no row selected and therefore no
        // attributes listed.
        EXPECT_TRUE(app->Selected().empty());
        EXPECT_TRUE(Attributes(dialog).GetListItems().empty());
        return hostsim::Press::Cancel;
    });
}

TEST_F(ConnectionPostPlacementTest, EachRowListsTheAttributesOfItsOwnNodeAndOkStoresThatNode) {
    struct Case {
        const char* name;
        const char* row;
        const char* parent;
        std::vector<std::string> attributes;
        std::vector<int> chosen;
        // Points at the fixture's member, so the identifier is taken from the node SetUp created.
        ReuseNode* const* node;
        std::vector<std::string> titles;
    };
    // The last case picks no line: a node without titles is still accepted, and the stored titles
    // become empty.
    const Case cases[] = {
        {"the first of two nodes named alike",
         "Gaskets",
         "Piping",
         {"NPS", "RATING"},
         {1},
         &pipingGaskets,
         {"RATING"}},
        // Found by its name, this row would be the first start node's "Gaskets".
        {"the second of two nodes named alike",
         "Gaskets",
         "HVAC",
         {"Thickness", "WIDTH"},
         {0, 1},
         &hvacGaskets,
         {"Thickness", "WIDTH"}},
        {"a start node lists everything below it",
         "Piping",
         "Routing Part Library",
         {"DIAMETER", "LENGTH", "NPS", "RATING"},
         {},
         &piping,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "OLD" is under none of the nodes. It must be gone after OK, which shows that the chosen
        // titles replace the stored ones and are not added to them.
        PostPlacementCriteria criteria = Criteria("", {"OLD"});
        const int answer = Run(criteria, [&](hostsim::Dialog& dialog) {
            ROUTE_EASYTL_app* app = Tree(dialog);
            host.treeLists().click(app, RowOf(app, c.row, c.parent));
            EXPECT_EQ(Strings(Attributes(dialog).GetListItems()), c.attributes);
            for (int line : c.chosen)
                dialog.child("m_attribs").selectLine(line);
            return hostsim::Press::Ok;
        });
        EXPECT_EQ(answer, UIFW_ACCEPTED);
        // The two Gaskets nodes share a name, so the identifier is what tells whether the clicked
        // row led to its own node.
        EXPECT_EQ(criteria.GetLibraryNodeId(), (*c.node)->GetIdentifier());
        EXPECT_EQ(Strings(criteria.GetAttributeTitles()), c.titles);
    }
}

TEST_F(ConnectionPostPlacementTest, TheStoredNodeIsSelectedAndItsStoredTitlesPreselected) {
    // The stored identifier and titles in other letters; "COLOUR" is not under the node.
    const std::string stored = hvacGaskets->GetIdentifier().str();
    std::string shouted;
    // std::toupper is undefined for negative values other than EOF, and plain char may be signed,
    // hence the cast to unsigned char.
    for (char ch : stored)
        shouted += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // "width" should match WIDTH despite its letters, while "COLOUR" has no line to match.
    PostPlacementCriteria criteria = Criteria(shouted.c_str(), {"width", "COLOUR"});
    Run(criteria, [&](hostsim::Dialog& dialog) {
        EXPECT_EQ(SelectedRow(Tree(dialog)), (std::vector<std::string>{"HVAC", "Gaskets"}));
        EXPECT_EQ(Strings(Attributes(dialog).GetListItems()),
                  (std::vector<std::string>{"Thickness", "WIDTH"}));
        EXPECT_EQ(Attributes(dialog).GetSelectedIndices(), std::vector<int>{1});
        return hostsim::Press::Ok;
    });
    // What the node lacks is dropped; the node is stored as the library names it.
    EXPECT_EQ(criteria.GetLibraryNodeId(), hvacGaskets->GetIdentifier());
    // OK is pressed without touching anything, yet "width" comes back as "WIDTH": titles are
    // written as the list shows them, not as they were stored.
    EXPECT_EQ(Strings(criteria.GetAttributeTitles()), std::vector<std::string>{"WIDTH"});
}

// Accepting with no row selected still writes, unlike Cancel. In the first case the unknown node
// and both of its titles are removed.
TEST_F(ConnectionPostPlacementTest, OkWithoutANodeChosenClearsTheCriteria) {
    const PostPlacementCriteria cases[] = {
        Criteria("Removed/Gaskets", {"NPS", "RATING"}), // a node the library no longer has
        Criteria("", {}),
    };
    for (const PostPlacementCriteria& before : cases) {
        SCOPED_TRACE(before.GetLibraryNodeId().str());
        // The dialog writes into its criteria, so each case works on a copy.
        PostPlacementCriteria criteria = before;
        const int answer = Run(criteria, [&](hostsim::Dialog& dialog) {
            EXPECT_TRUE(Tree(dialog)->Selected().empty());
            EXPECT_TRUE(Attributes(dialog).GetListItems().empty());
            return hostsim::Press::Ok;
        });
        EXPECT_EQ(answer, UIFW_ACCEPTED);
        EXPECT_EQ(criteria, PostPlacementCriteria()) << "no node identifier, no titles";
    }
}

TEST_F(ConnectionPostPlacementTest, TheRootRowListsTheWholeLibraryAndOkRefusesIt) {
    PostPlacementCriteria criteria = Criteria("Piping/Bolts", {"LENGTH"});
    const PostPlacementCriteria before = criteria;
    const int answer = Run(criteria, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* app = Tree(dialog);
        host.treeLists().click(app, RowOf(app, "Routing Part Library"));
        // The root row gathers the titles of all three nodes that have rows into one list.
        EXPECT_EQ(Strings(Attributes(dialog).GetListItems()),
                  (std::vector<std::string>{"DIAMETER", "LENGTH", "NPS", "RATING", "Thickness", "WIDTH"}));
        // With a title chosen as well, the refusal cannot be put down to an empty choice of
        // attributes.
        dialog.child("m_attribs").selectLine(0);
        return hostsim::Press::Ok;
    });
    // The refusal arrives as createCommand's return value, not as an exception, and the same
    // failure is shown to the user as one message.
    EXPECT_EQ(answer, 1525288);
    EXPECT_EQ(criteria, before);
    // ASSERT stops the test here when the count is wrong; the next lines index the first message
    // and must not run on an empty list.
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].kind, "framework error");
    EXPECT_EQ(host.messages().all()[0].shown, "Unable to determine node identifier.");
}

TEST_F(ConnectionPostPlacementTest, CancelLeavesTheCriteriaUntouched) {
    PostPlacementCriteria criteria = Criteria("Piping/Bolts", {"LENGTH"});
    const PostPlacementCriteria before = criteria;
    Run(criteria, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* app = Tree(dialog);
        // Both the node and the title are moved away from the stored ones, so a write made before
        // the dialog closes would show in the comparison.
        host.treeLists().click(app, RowOf(app, "Gaskets", "HVAC"));
        dialog.child("m_attribs").selectLine(0);
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(criteria, before);
}

TEST_F(ConnectionPostPlacementTest, TheLabelsNameTheKind) {
    struct Case {
        int kind;
        const char* node;
        const char* attributes;
    };
    // Kinds 7 and -1 lie on either side of the named kinds. For them the dialog still opens, with
    // both labels empty.
    const Case cases[] = {
        {0, "Choose the library node where Gaskets are stored.",
         "Choose the attributes to use when finding Gaskets."},
        {3, "Choose the library node where Nuts are stored.",
         "Choose the attributes to use when finding Nuts."},
        {6, "Choose the library node where Ring Joints are stored.",
         "Choose the attributes to use when finding Ring Joints."},
        {7, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PostPlacementCriteria criteria;
        Run(
            criteria,
            [&](hostsim::Dialog& dialog) {
                EXPECT_EQ(dynamic_cast<UICOMP_label&>(dialog.child("m_partLibraryLabel").component())
                              .ask_text()
                              .str(),
                          c.node);
                EXPECT_EQ(
                    dynamic_cast<UICOMP_label&>(dialog.child("m_attribLabel").component()).ask_text().str(),
                    c.attributes);
                return hostsim::Press::Cancel;
            },
            c.kind);
    }
}

// Calls createCommand directly because Run always passes options of the right class. No script is
// queued, since the dialog must be refused before a user could act.
TEST_F(ConnectionPostPlacementTest, AnInitObjectOfAnotherClassIsRefusedBeforeItIsRead) {
    auto* tableOptions = RoutingUI::CompatTableOptionsFactory::Create();
    struct Case {
        const char* name;
        void* initObject;
    };
    const Case cases[] = {{"no init object", nullptr}, {"the table's options", tableOptions}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostPlacementCriteria criteria = Criteria("Piping/Bolts", {"LENGTH"});
        const PostPlacementCriteria before = criteria;
        try {
            host.framework().createCommand(kDialog, c.initObject, &criteria);
            // Reached only when nothing was thrown, so a dialog that opens fails the test.
            ADD_FAILURE() << "opened";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), 1525560);
            EXPECT_EQ(e.Stem(), "RoutingUI_ConnectionPostPlacement");
        }
        EXPECT_EQ(criteria, before);
        // A refused dialog must not stay registered as open.
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
    // The refused object still belongs to the test. It is deleted before the memory count so that
    // it cannot be among what is outstanding.
    OM_delete_object(tableOptions->Tag());
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// Run takes the criteria by reference and cannot pass null, so this test opens the dialog itself.
// One options object serves both openings and is deleted after the second.
TEST_F(ConnectionPostPlacementTest, WithoutCriteriaTheBrokenInvariantIsReportedAndNothingIsWritten) {
    auto* options = RoutingUI::ConnectionPPOptionsFactory::Create();
    // While the host checks, the missing criteria are reported at once.
    host.setCheckingLevel(1);
    try {
        host.framework().createCommand(kDialog, options, nullptr);
        ADD_FAILURE() << "opened";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), ERROR_ASSERTION_CODE);
        // The message is the failed condition, a line break, and then the explanation.
        EXPECT_EQ(e.Message(), "data != NULL\nPost Placement dialog initialization data is null.");
    }
    // Otherwise the dialog runs and OK has nothing to write into; the broken invariant is not
    // reported at all, so a report that would raise at any level is never asked for.
    host.setCheckingLevel(0);
    // Arms the report to raise 77 if it is called. The accepted answer below therefore also shows
    // that the report was not reached.
    host.failures().raiseNext("ERROR_assertion_failed", 77, "reported");
    host.user().next(kDialog, [&](hostsim::Dialog& dialog) {
        ROUTE_EASYTL_app* app = Tree(dialog);
        // A row is selected so that OK has a node it would store if there were criteria to store
        // it in.
        host.treeLists().click(app, RowOf(app, "Gaskets", "HVAC"));
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(host.framework().createCommand(kDialog, options, nullptr), UIFW_ACCEPTED);
    OM_delete_object(options->Tag());
    host.failures().clear(); // the report never asked for
}
