// The Specification dialog's table buttons, pressed as a user presses them: each opens its dialog
// on the specification being edited, inside the host's special UI state; the compatibility-table
// options object is made for the launch, says which table, and is released exactly once after it,
// however the launch ends.
#include "RoutingUI_CompatTable.hpp"
#include "RoutingUI_CompatTableOptions.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "control/stock_browser_control.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/Specification.hpp"
#include "om/OM.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Velt;

namespace {

constexpr const char* kSpecification = "Velt::RoutingUI::Specification";
constexpr const char* kCompatTable = "Velt::RoutingUI::CompatTable";
constexpr const char* kGeneric = "Velt::RoutingUI::GenericPostPlacement";

// What a launched dialog received, as its stand-in saw it.
struct Launch {
    // The first three fields are filled by position in StandIn, so their order matters. The rest
    // keep these defaults when a launch brings no options object.
    std::string className;
    void* initData = nullptr;
    bool special = false;
    bool hasOptions = false;
    bool isConnTable = false;
    bool allowUserToAddTitles = false;
    // A tag and not a pointer, because the object is expected to be gone by the time the test
    // looks. A tag can still be looked up then and the answers to its deletion asked for.
    tag_t options = NULL_TAG;
};

struct SpecificationTablesTest : ::testing::Test {
    hostsim::Host host;
    Routing::Specification specification{UString("Chilled Water"), 2};
    std::vector<Launch> launches;

    // Replaces a dialog by a function that records what it was given and returns the chosen
    // answer. The function runs long after this call has returned, so it captures the name and the
    // answer by value and reaches the launches through the fixture.
    void StandIn(const char* className, int answer) {
        host.user().standIn(className, [this, className, answer](void* initObject, void* initData) {
            Launch seen{className, initData, qvUIifSpecial()};
            // The generic post-placement dialog is launched without an init object, so null is an
            // expected case here and leaves hasOptions false.
            if (auto* object = static_cast<OM::Object*>(initObject)) {
                auto* options = dynamic_cast<RoutingUI::CompatTableOptions*>(object);
                EXPECT_NE(options, nullptr) << "the init object is the table's options";
                if (options) {
                    seen.hasOptions = true;
                    seen.isConnTable = options->GetIsConnTable();
                    seen.allowUserToAddTitles = options->GetAllowUserToAddTitles();
                    // Everything of interest is copied out now, as the options object lives only
                    // as long as the launch.
                    seen.options = options->Tag();
                }
            }
            launches.push_back(seen);
            return answer;
        });
    }
    // Opens the dialog on the specification, presses the button and cancels.
    void PressAndCancel(const char* button) {
        // The script must be queued before createCommand, which runs the dialog and with it the
        // press. Cancelling afterwards means that what is observed comes from the button and not
        // from accepting the dialog.
        host.user().next(kSpecification, [button](hostsim::Dialog& dialog) {
            dialog.child(button).press();
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kSpecification, nullptr, &specification);
    }
};

} // namespace

TEST_F(SpecificationTablesTest, EachButtonOpensItsDialogOnTheSpecificationInTheSpecialState) {
    struct Case {
        const char* button;
        const char* launched;
        bool hasOptions;
        bool connectionTable;
    };
    const Case cases[] = {
        {"m_connCompatTable", kCompatTable, true, true},
        {"m_branchCompatTable", kCompatTable, true, false},
        {"m_postPlacement", kGeneric, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The recorded launches are counted per button, so those of the previous case have to go
        // first. The three answers below then give exactly three.
        launches.clear();
        // What the launched dialog answers changes nothing: OK, cancelled, anything else.
        for (const int answer : {-2, -3, 7}) {
            // Both dialogs are replaced whichever button is pressed, so a button wired to the
            // wrong one shows up as a wrong class name in the record.
            StandIn(kCompatTable, answer);
            StandIn(kGeneric, answer);
            // Taken before the press and compared after it, so the check covers exactly one
            // launch.
            const std::size_t outstanding = host.memory().outstanding();
            const std::size_t live = host.om().liveObjects();
            PressAndCancel(c.button);
            EXPECT_FALSE(qvUIifSpecial()) << "the special state ends with the launch";
            EXPECT_EQ(host.memory().outstanding(), outstanding);
            EXPECT_EQ(host.om().liveObjects(), live) << "the options object goes after the launch";
        }
        ASSERT_EQ(launches.size(), 3u);
        for (const Launch& launch : launches) {
            EXPECT_EQ(launch.className, c.launched);
            // Compares addresses: the launched dialog must receive the very specification the
            // Specification dialog was opened on, not a copy of it.
            EXPECT_EQ(launch.initData, &specification);
            EXPECT_TRUE(launch.special);
            EXPECT_EQ(launch.hasOptions, c.hasOptions);
            EXPECT_EQ(launch.isConnTable, c.connectionTable);
            // Adding titles is allowed for the connection table and not for the branch table, so
            // the one expected flag covers both fields. For the generic dialog both are simply the
            // defaults of Launch.
            EXPECT_EQ(launch.allowUserToAddTitles, c.connectionTable);
            if (launch.hasOptions) {
                // The tag no longer leads to an object, and the list of deletion answers holds a
                // single 0. A second release would add another entry, as the test with the early
                // release shows.
                EXPECT_EQ(OM::ObjectOfTag(launch.options), nullptr);
                EXPECT_EQ(host.om().deleteAnswers(launch.options), std::vector<int>{0})
                    << "released exactly once";
            }
        }
        // Each launch had an options object of its own.
        if (c.hasOptions) {
            EXPECT_NE(launches[0].options, launches[1].options);
        }
    }
    // Compares values with a freshly built specification, so it would catch a button that changes
    // the specification merely by being pressed.
    EXPECT_EQ(specification, Routing::Specification(UString("Chilled Water"), 2));
}

// Covers the way out by exception: the release and the end of the special state must not depend on
// the launch returning normally.
TEST_F(SpecificationTablesTest, ALaunchThatFailsStillReleasesTheOptionsAndEndsTheSpecialState) {
    for (const char* button : {"m_connCompatTable", "m_branchCompatTable"}) {
        SCOPED_TRACE(button);
        tag_t options = NULL_TAG;
        // The return type is spelled out because the body only throws, and would otherwise be
        // deduced as void where the host takes an answer.
        host.user().standInNext(kCompatTable, [&](void* initObject, void*) -> int {
            // The tag has to be saved before the throw, since it is the only handle left for
            // checking the release afterwards.
            options = static_cast<OM::Object*>(initObject)->Tag();
            throw std::runtime_error("the table dialog failed");
        });
        host.user().next(kSpecification, [button](hostsim::Dialog& dialog) {
            dialog.child(button).press();
            return hostsim::Press::Cancel;
        });
        // The error is expected to pass through the Specification dialog and createCommand
        // unchanged, not to be swallowed or turned into another type.
        EXPECT_THROW(host.framework().createCommand(kSpecification, nullptr, &specification),
                     std::runtime_error);
        EXPECT_FALSE(qvUIifSpecial());
        ASSERT_NE(options, NULL_TAG);
        EXPECT_EQ(OM::ObjectOfTag(options), nullptr) << "released once, on the way out";
        EXPECT_EQ(host.om().deleteAnswers(options), std::vector<int>{0});
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

TEST_F(SpecificationTablesTest, OptionsReleasedByTheTableDialogAreReportedWhileTheHostChecks) {
    struct Case {
        int checkingLevel;
        bool reported;
    };
    // The same double release happens in both cases. At checking level 0 it passes silently and at
    // level 1 it raises an assertion error.
    const Case cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkingLevel);
        host.setCheckingLevel(c.checkingLevel);
        tag_t options = NULL_TAG;
        // A table dialog that wrongly takes the options with it when it closes.
        host.user().standInNext(kCompatTable, [&](void* initObject, void*) {
            options = static_cast<OM::Object*>(initObject)->Tag();
            // The first deletion succeeds and answers 0, which leaves the launching code to
            // release a tag whose object is already gone.
            EXPECT_EQ(OM_delete_object(options), 0);
            return -2;
        });
        host.user().next(kSpecification, [](hostsim::Dialog& dialog) {
            dialog.child("m_connCompatTable").press();
            return hostsim::Press::Cancel;
        });
        try {
            host.framework().createCommand(kSpecification, nullptr, &specification);
            // Reached only when nothing was thrown, which is right at level 0 alone. The handler
            // below checks the opposite, so each case is judged on whichever path it takes.
            EXPECT_FALSE(c.reported) << "the second release went unnoticed";
        } catch (const Error::Exception& e) {
            EXPECT_TRUE(c.reported);
            EXPECT_EQ(e.Code(), ERROR_ASSERTION_CODE);
            EXPECT_EQ(e.Stem(), "RoutingUI_Specification");
        }
        ASSERT_NE(options, NULL_TAG);
        // The second release is attempted at both levels and answered with 1. Only whether that
        // answer is reported depends on the level.
        EXPECT_EQ(host.om().deleteAnswers(options), (std::vector<int>{0, 1}));
        EXPECT_FALSE(qvUIifSpecial());
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

TEST_F(SpecificationTablesTest, OptionsThatCannotBeMadeOpenNoTable) {
    for (const char* button : {"m_connCompatTable", "m_branchCompatTable"}) {
        SCOPED_TRACE(button);
        StandIn(kCompatTable, -2);
        const std::size_t live = host.om().liveObjects();
        host.user().next(kSpecification, [this, button](hostsim::Dialog& dialog) {
            // Scripted from inside the running dialog, right before the press, so that it is meant
            // for the options object and not for something created while the dialog was opening.
            host.failures().script({"OM::ObjectFactory::CreateObject", hostsim::Failures::Answer::Empty});
            dialog.child(button).press();
            return hostsim::Press::Cancel;
        });
        try {
            host.framework().createCommand(kSpecification, nullptr, &specification);
            // ADD_FAILURE marks the path without an exception. The test would otherwise pass if
            // the missing object were ignored.
            ADD_FAILURE() << "the missing options went unnoticed";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), 1525561);
            EXPECT_EQ(e.Message(), "Create CompatTableOptions failed");
            EXPECT_EQ(e.Stem(), "RoutingUI_Specification");
        }
        EXPECT_TRUE(launches.empty()) << "no table opened";
        EXPECT_FALSE(qvUIifSpecial());
        // Counted before the dialog opened, so this also shows that the failed launch left no
        // object behind.
        EXPECT_EQ(host.om().liveObjects(), live);
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
    EXPECT_EQ(specification, Routing::Specification(UString("Chilled Water"), 2));
}

TEST_F(SpecificationTablesTest, TheTableButtonsAreLaidOutWithTheirPicturesAndTooltips) {
    host.user().next(kSpecification, [](hostsim::Dialog& dialog) {
        auto& group = dynamic_cast<UICOMP_group&>(dialog.child("m_compatTableGroup").component());
        const std::vector<UICOMP*> members{&dialog.child("m_connCompatTable").component(),
                                           &dialog.child("m_branchCompatTable").component()};
        // Compares component pointers in order, so the test fixes both which buttons are in the
        // group and that the connection table comes first.
        EXPECT_EQ(group.ask_members(), members);
        auto& items = dynamic_cast<UICOMP_group&>(dialog.child("m_partLibraryGroup").component());
        // The group of table buttons is itself a member of the outer group, placed between the
        // library and the post-placement button.
        const std::vector<UICOMP*> itemMembers{&dialog.child("m_partLibrary").component(), &group,
                                               &dialog.child("m_postPlacement").component()};
        EXPECT_EQ(items.ask_members(), itemMembers);
        struct Case {
            const char* block;
            const char* title;
            const char* tooltip;
            const char* bitmap;
        };
        // The two table buttons show a picture and no title, so the tooltip is what names them.
        // The post-placement button has a title instead, with neither tooltip nor picture.
        const Case cases[] = {
            {"m_compatTableGroup", "Compatibility Tables", "", ""},
            {"m_connCompatTable", "", "Connection Compatibility Table", "table"},
            {"m_branchCompatTable", "", "Branch Compatibility Table", "table_new"},
            {"m_postPlacement", "Configure Generic Post Placement", "", ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.block);
            UICOMP& block = dialog.child(c.block).component();
            UString text;
            UI::FW::AskStringProperty(&block, "Title", &text);
            EXPECT_EQ(text.str(), c.title);
            EXPECT_EQ(block.ask_tooltip().str(), c.tooltip);
            UString bitmap;
            UI::FW::AskStringProperty(&block, "Bitmap", &bitmap);
            EXPECT_EQ(bitmap.str(), c.bitmap);
            // Holds for the host's default application. The next test switches to one where two of
            // these blocks are hidden.
            EXPECT_TRUE(block.ask_visibility());
        }
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kSpecification, nullptr, &specification);
}

TEST_F(SpecificationTablesTest, InApplication83OnlyTheConnectionTableCanBeOpened) {
    // Set before the dialog is created, because the visibility is already checked at the start of
    // the script.
    host.navigator().setApplication(83);
    StandIn(kCompatTable, -2);
    host.user().next(kSpecification, [](hostsim::Dialog& dialog) {
        EXPECT_TRUE(dialog.child("m_connCompatTable").component().ask_visibility());
        EXPECT_FALSE(dialog.child("m_branchCompatTable").component().ask_visibility());
        EXPECT_FALSE(dialog.child("m_postPlacement").component().ask_visibility());
        dialog.child("m_connCompatTable").press();
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kSpecification, nullptr, &specification);
    // An ASSERT, since the next line reads the first element and an empty vector must stop the
    // test before that.
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(launches[0].isConnTable);
}

TEST_F(SpecificationTablesTest, WithoutASpecificationTheBrokenInvariantIsReportedAndNothingOpens) {
    // At level 1 the null data is caught as a broken invariant, and the message carries the failed
    // condition on its first line and the explanation on the second.
    host.setCheckingLevel(1);
    try {
        host.framework().createCommand(kSpecification, nullptr, nullptr);
        ADD_FAILURE() << "opened";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), ERROR_ASSERTION_CODE);
        EXPECT_EQ(e.Message(), "data != NULL\nSpecification dialog initialization data is null.");
        EXPECT_EQ(e.Stem(), "RoutingUI_Specification");
    }
    host.setCheckingLevel(0);
    // Below level 1 the broken invariant is not reported at all (a report that would raise at
    // any level is never asked for), and the dialog still refuses to open: no button can open a
    // table dialog on nothing.
    host.failures().raiseNext("ERROR_assertion_failed", 77, "reported");
    try {
        host.framework().createCommand(kSpecification, nullptr, nullptr);
        ADD_FAILURE() << "opened";
    } catch (const Error::Exception& e) {
        // A code of its own, different from the assertion's, so the refusal to open does not
        // depend on the checking level.
        EXPECT_EQ(e.Code(), ROUTE_ERR_SPEC_DIALOG_WITHOUT_DATA);
        EXPECT_EQ(e.Stem(), "RoutingUI_Specification");
    }
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(host.memory().outstanding(), 0u);
    host.failures().clear(); // the report never asked for
}

TEST_F(SpecificationTablesTest, TheConnectionTableEditsTheSpecificationThroughToAKindsSearchCriteria) {
    // Builds the smallest library the nested dialog can work on: one discipline with one node
    // below it, whose row supplies the two attribute titles to choose from.
    Routing::ReuseNode* piping = host.library().root()->AddChild(UString("Piping"), 0);
    Routing::ReuseNode* gaskets = piping->AddChild(UString("Gaskets"), 0);
    Routing::CharxMap row;
    row.emplace(UString("NPS"), Routing::RouteCharacteristicValue(UString("2")));
    row.emplace(UString("RATING"), Routing::RouteCharacteristicValue(UString("150")));
    gaskets->AddRow(row);
    host.library().setDisciplineStartNodes({piping});

    using Criteria = Routing::PostPlacementCriteria;
    // What the scripted choices should produce: the Gaskets node with RATING as its only search
    // attribute.
    Criteria chosen;
    chosen.SetLibraryNodeId(gaskets->GetIdentifier());
    chosen.AddAttributeTitle(UString("RATING"));
    struct Case {
        const char* name;
        hostsim::Press table;
        Criteria expected;
    };
    // The innermost dialog is accepted in both cases, so only the answer of the table dialog
    // decides. Cancelling it must throw away the criteria already accepted below it.
    const Case cases[] = {
        {"the table taken", hostsim::Press::Ok, chosen},
        {"the table cancelled", hostsim::Press::Cancel, Criteria()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so the criteria taken in the first can't make the second
        // look changed.
        Routing::Specification edited = specification;
        const std::size_t live = host.om().liveObjects();
        // Three scripts are queued for three nested dialogs before the single createCommand below.
        // Each runs when its dialog opens, so the press in one leads into the next. This outermost
        // dialog is cancelled in both cases, and the accepted table is still expected in the
        // specification.
        host.user().next(kSpecification, [](hostsim::Dialog& dialog) {
            dialog.child("m_connCompatTable").press();
            return hostsim::Press::Cancel;
        });
        tag_t options = NULL_TAG;
        host.user().next(kCompatTable, [&c, &options](hostsim::Dialog& dialog) {
            options = dynamic_cast<RoutingUI::CompatTable&>(dialog.component()).GetOptions()->Tag();
            dialog.child("m_tablesEnum").choose(1); // "Gasket"
            dialog.child("m_tableButton").press();
            return c.table;
        });
        host.user().next("Velt::RoutingUI::ConnectionPostPlacement", [&](hostsim::Dialog& dialog) {
            ROUTE_EASYTL_app* app =
                dynamic_cast<UICOMP_tree_control&>(dialog.child("m_partLibrary").component()).ask_easytl();
            // The row's tag is known only once the dialog has built its tree, so the row is looked
            // up by the text in its first column.
            tag_t gasketRow = NULL_TAG;
            for (const auto& node : app->Nodes()) {
                if (node.columns[0].str() == "Gaskets")
                    gasketRow = node.object;
            }
            host.treeLists().click(app, gasketRow);
            dialog.child("m_attribs").selectLine(1);
            return hostsim::Press::Ok;
        });
        host.framework().createCommand(kSpecification, nullptr, &edited);
        // Gasket is kind 0 here although it was entry 1 in the dialog's list, so the two
        // numberings must not be mixed up.
        EXPECT_EQ(edited.GetConnectionCompatibilityTable().GetPPSearchCriteria(0), c.expected);
        EXPECT_EQ(host.om().liveObjects(), live) << "every options object went, once";
        ASSERT_NE(options, NULL_TAG);
        EXPECT_EQ(host.om().deleteAnswers(options), std::vector<int>{0}) << "released exactly once";
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}
