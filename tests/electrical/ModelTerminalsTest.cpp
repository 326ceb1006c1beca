// Create Terminals (ModelTerminals): the multiport found behind a pick and its rows, the cut-back
// and extension options, modelling and its preview, the popup actions, the list's rows going,
// Cancel, and the terminal segments the builder's commit makes.
#include "RoutingUI_ModelTerminals.hpp"
#include "RoutingUI_TerminalPort.hpp"

#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "control/terminals_control.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "routing/ModelTerminalsBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/Terminals.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;

namespace {

// The same string registers the user script in Run and starts the command there. The two have to
// match, or createCommand would open a dialog that no script drives.
constexpr const char* kModelTerminals = "Velt::RoutingUI::ModelTerminals";

// A test hands Run a script that plays the user: it works on the open dialog, checks it, and
// returns the button that closes it. What has to hold in the model after closing is checked once
// Run has returned. The model comes from SetUp, so tags such as connector.terminals[1] stand for
// the same pin, here A2, in the tests that use them.
class ModelTerminalsTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the members below and destroyed after them.
    hostsim::Host host;
    hostsim::Terminals terminals;
    hostsim::Path path;
    hostsim::Connector connector;

    // Some tests call this again in the middle of their body, after Host::reset. It therefore
    // assigns path and connector anew instead of adding to them, and anything a later test needs
    // in the common model belongs here rather than in a constructor.
    void SetUp() override {
        // An explicit path of 200 leaves the connector's multiport, whose three pins stand behind it.
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
        // The closing 20.0 is the cut back that the rows show after a pick, as "20.000000". The
        // pins lie at x = -10, on the side the direction (-1, 0, 0) points to, while the path
        // leaves toward positive x.
        connector =
            terminals.connector({0, 0, 0}, {-1, 0, 0}, path.start(),
                                {{"A1", {-10, 5, 0}}, {"A2", {-10, 0, 0}}, {"A3", {-10, -5, 0}}}, 20.0);
        // The multiport's extension of 4 differs on purpose from the pins' 1, 2 and 3, so a test
        // can tell from the Extension column whose value a row shows: "4.000000" is the
        // multiport's, "2.000000" that of pin A2.
        host.model().setPortExtensions(connector.multiport, 4.0, 0.0);
        for (std::size_t i = 0; i < connector.terminals.size(); ++i)
            host.model().setPortExtensions(connector.terminals[i], 1.0 + static_cast<double>(i), 0.0);
    }

    // A connector of one pin "C1" at the start of a path of 50, both made in the component's
    // part; the work part is the displayed part again after.
    struct ComponentConnector {
        // The tag of the path's start point, not of the path or a segment. The light-weight
        // occurrence test relies on this, as it needs an object that has no port of its own.
        tag_t path;
        hostsim::Connector pins;
    };
    // The tags returned are those of the objects in the component's own part. A test that wants to
    // pick them as seen from the displayed part has to ask host.model().occurrence for them first.
    ComponentConnector OnePinConnectorIn(tag_t component) {
        host.model().setWork(component);
        const tag_t innerPath = host.model().linearPath({{0, 0, 0}, {50, 0, 0}}).start();
        const hostsim::Connector pins =
            terminals.connector({0, 0, 0}, {-1, 0, 0}, innerPath, {{"C1", {-10, 0, 0}}});
        // Without this, whatever the test makes next would go into the component's part, and the
        // dialog would run with the component as its work part.
        host.model().setWork(NULL_TAG);
        return {innerPath, pins};
    }

    // Runs the dialog with the script; answers what the command answered.
    int Run(std::function<Press(Dialog&, ModelTerminals&)> script) {
        // The script is captured by value, because the handler stays registered with the host
        // after Run has returned and its parameter is gone. A test may call Run repeatedly; the
        // handler is registered again before the command starts.
        host.user().on(kModelTerminals, [&, script](Dialog& dlg) {
            auto* dialog = dynamic_cast<ModelTerminals*>(&dlg.component());
            EXPECT_NE(dialog, nullptr);
            return script(dlg, *dialog);
        });
        // The script has run by the time this returns, so callers can check the model and the
        // messages straight after Run. An exception raised while the command runs passes through
        // to the caller, which the test of the failed builders depends on.
        return host.framework().createCommand(kModelTerminals);
    }

    // An item that is no TerminalPort stays in the result as a null pointer, so that an index into
    // the vector remains the row number in the list.
    static std::vector<TerminalPort*> Rows(ModelTerminals& dialog) {
        std::vector<TerminalPort*> rows;
        for (int row = 0; row < dialog.GetList()->GetSize(); ++row)
            rows.push_back(dynamic_cast<TerminalPort*>(dialog.GetList()->GetItem(row)));
        return rows;
    }
    // Columns count from 0: name, modeled, cut back, extension. The texts are what the list
    // displays, so numbers come with six decimals and are compared as strings.
    static std::vector<std::string> Column(ModelTerminals& dialog, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < dialog.GetList()->GetSize(); ++row) {
            const char* text = dialog.GetList()->GetItemText(row, column);
            // A std::string must not be built from a null pointer, so a cell without text is read
            // as an empty string.
            texts.push_back(text ? text : "");
        }
        return texts;
    }
    // Takes row numbers counted from 0 and hands the items over in one call, so the list gets the
    // selection as a whole and not row by row.
    static void Select(ModelTerminals& dialog, std::vector<int> rows) {
        std::vector<UICOMP*> items;
        for (int row : rows)
            items.push_back(dialog.GetList()->GetItem(row));
        dialog.GetList()->SetSelectedItems(items);
    }
    // A value typed into a row's block, reported to the dialog as a change of its list.
    static void TypeInRow(Dialog& dlg, ModelTerminals& dialog, int row, const char* block, double value) {
        // The row is made current before the value goes into its block, as it would be for a user
        // who has to click the row before typing.
        dialog.GetList()->SetCurrentItem(dialog.GetList()->GetItem(row));
        // The row is wrapped in a Dialog of its own, so the block name is looked up inside that
        // row; the same name exists in the other rows too. A failed ASSERT leaves this helper
        // only, and the script that called it goes on.
        ASSERT_TRUE(Dialog(*dialog.GetList()->GetItem(row)).child(block).type(value));
        (void)dlg;
    }
};

TEST_F(ModelTerminalsTest, APickListsEveryTerminalPortOfTheMultiportWithItsExplicitPath) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        EXPECT_FALSE(dlg.okay());
        // The middle pin is picked, yet three rows are expected: the pick leads to the multiport,
        // and the rows come from the multiport rather than from the picked port.
        EXPECT_TRUE(dlg.child("m_portSelection").pick(connector.terminals[1]));
        EXPECT_TRUE(dlg.okay());
        EXPECT_EQ(dialog.GetMultiPort(), connector.multiport);
        EXPECT_EQ(dialog.GetMTBuilder()->GetPort(), connector.multiport);
        // Two segments of 100 each add up to 200. Percentages typed as a cut back are taken of
        // this length.
        EXPECT_DOUBLE_EQ(dialog.GetPathLength(), 200.0);
        EXPECT_EQ(dialog.GetExplicitPath().Size(), 2);
        EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{" A1", " A2", " A3"}));
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"NO", "NO", "NO"}));
        // Cut back and extension both start with the multiport's values, 20 and 4. The pins' own
        // extensions of 1, 2 and 3 appear only after the extension option is set to the
        // characteristic, which a later test checks.
        EXPECT_EQ(Column(dialog, 2), (std::vector<std::string>(3, "20.000000")));
        EXPECT_EQ(Column(dialog, 3), (std::vector<std::string>(3, "4.000000")));
        const std::vector<TerminalPort*> rows = Rows(dialog);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i] || !rows[i]->GetTPBuilder()) {
                // The ASSERT macros return without a value and do not compile in a lambda that
                // returns a Press. A null row is therefore reported with ADD_FAILURE and skipped
                // before it is dereferenced.
                ADD_FAILURE() << "row " << i << " without its builder";
                continue;
            }
            EXPECT_EQ(rows[i]->GetTerminalPort(), connector.terminals[i]);
            EXPECT_EQ(rows[i]->GetTPBuilder()->GetPort(), connector.terminals[i]);
            EXPECT_TRUE(rows[i]->ask_visibility());
            EXPECT_TRUE(rows[i]->ask_handle_visibility(0));
            EXPECT_FALSE(rows[i]->ask_handle_visibility(1));
        }
        // The builder keeps a list of its own beside the one displayed, and the pick has to fill
        // both with the same number of elements.
        EXPECT_EQ(dialog.GetMTBuilder()->GetList()->Items().size(), 3u);
        EXPECT_TRUE(dialog.GetList()->GetSelectedItems().empty()) << "the list's selection is cleared";
        EXPECT_TRUE(dialog.GetListSensitivity());
        EXPECT_TRUE(dialog.GetList()->ask_sensitivity());
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, ASecondPortOfTheSameConnectorSelectsItsRowWithoutRebuildingTheList) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        EXPECT_TRUE(dlg.child("m_portSelection").pick(connector.terminals[0]));
        const std::vector<TerminalPort*> before = Rows(dialog);
        // Counted after the first pick, so the builders made for the three rows are already
        // included. An unchanged count after the second pick shows that no row got a new builder.
        const std::size_t made = host.journal().count("Routing.RouteManager", "CreateTerminalPortBuilder");
        // Uniform cut back is in force when the second pick comes, and this is what makes the
        // newly selected row show its cut-back handle.
        dialog.GetCutbackOption()->set_value(1);
        EXPECT_TRUE(dlg.child("m_portSelection").pick(connector.terminals[2]));
        // This compares pointers, not texts: a list rebuilt with equal content would fail here.
        // Values the user has typed into the rows survive a second pick for this reason.
        EXPECT_EQ(Rows(dialog), before);
        EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateTerminalPortBuilder"), made);
        EXPECT_EQ(dialog.GetList()->GetSelectedItems(), (std::vector<UICOMP*>{before[2]}));
        EXPECT_TRUE(before[2]->GetIndividualCutBack()->ask_handle_visibility(0)) << "uniform cut back";
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, AMultiportWithoutExplicitPathIsToldAndThePickDropped) {
    // NULL_TAG in place of the path's start gives a connector whose multiport has no explicit path
    // leaving it.
    const hostsim::Connector loose =
        terminals.connector({0, 50, 0}, {-1, 0, 0}, NULL_TAG, {{"B1", {-10, 50, 0}}});
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        // The answer of the pick is left unchecked. What counts is the state afterwards: selection
        // empty, list empty and no multiport remembered, as if nothing had been picked.
        dlg.child("m_portSelection").pick(loose.terminals[0]);
        EXPECT_EQ(dialog.GetPortSelection()->ask_count(), 0);
        EXPECT_EQ(dialog.GetList()->GetSize(), 0);
        EXPECT_EQ(dialog.GetMultiPort(), NULL_TAG);
        return Press::Cancel;
    });
    // An ASSERT, because front() on an empty list of messages would be undefined. It is allowed
    // here, as the test body itself returns void.
    ASSERT_EQ(host.messages().all().size(), 1u);
    const host::Message& told = host.messages().all().front();
    EXPECT_EQ(told.kind, "information");
    EXPECT_EQ(told.title, "Create Terminals");
    // The expected text is fetched from the catalogue by its error code, so a change of the
    // wording there does not break the test.
    EXPECT_EQ(told.sent, host::CatalogueText(ROUTE_ERR_NO_EXPLICIT_PATH));
}

TEST_F(ModelTerminalsTest, APickBehindWhichNoMultiportLiesIsRefused) {
    const tag_t free = host.model().port({0, 80, 0}, {1, 0, 0});
    Run([&](Dialog& dlg, ModelTerminals&) {
        // Unlike a connector that lacks an explicit path, where the pick is dropped with a
        // message, a port without a multiport is turned down by the selection itself.
        EXPECT_FALSE(dlg.child("m_portSelection").pick(free));
        EXPECT_FALSE(dlg.okay());
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, TheOptionsChangeTheRowsTheySay) {
    struct Case {
        const char* name;
        bool cutBack; // else the extension option
        int option;
        // The expected sensitivity of the option's own block in rows 0, 1 and 2. With row 1
        // selected, {true, true, true} means the option ignores the selection and {false, true,
        // false} means it follows it.
        std::vector<bool> sensitive; // row 1 is selected
        // Left empty where the option changes no listed value; the column is then not compared.
        std::vector<std::string> column;
    };
    // The two uniform options differ in reach: uniform cut back opens the block in all three rows,
    // uniform extension only in the selected one. The characteristic differs as well: the cut back
    // returns to the multiport's 20 for the three rows, the extension to 1, 2 and 3 of the single
    // pins.
    const std::vector<Case> cases = {
        {"uniform cut back: all rows", true, 1, {true, true, true}, {}},
        {"individual cut back: the selected rows", true, 2, {false, true, false}, {}},
        {"cut back from the characteristic: the multiport's",
         true,
         0,
         {false, false, false},
         {"20.000000", "20.000000", "20.000000"}},
        {"uniform extension: the selected rows", false, 1, {false, true, false}, {}},
        {"extension from the characteristic: each port's own",
         false,
         0,
         {false, false, false},
         {"1.000000", "2.000000", "3.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](Dialog& dlg, ModelTerminals& dialog) {
            dlg.child("m_portSelection").pick(connector.terminals[0]);
            // The blocks are closed by hand so that an open one found later has been opened by the
            // option and not by the pick.
            for (TerminalPort* row : Rows(dialog)) {
                row->GetIndividualCutBack()->set_sensitivity(false);
                row->GetIndividualExtenstion()->set_sensitivity(false);
            }
            Select(dialog, {1});
            // For the characteristic the option goes to 1 first, so that the 0 chosen below comes
            // as a change from another value.
            if (c.option == 0)
                (c.cutBack ? dlg.child("m_cutbackOption") : dlg.child("m_extensionOption")).choose(1);
            // Choosing 1 above may have opened blocks again. They are closed once more, so that
            // the result depends on the choice that follows and on nothing before it.
            for (TerminalPort* row : Rows(dialog)) {
                row->GetIndividualCutBack()->set_sensitivity(false);
                row->GetIndividualExtenstion()->set_sensitivity(false);
            }
            (c.cutBack ? dlg.child("m_cutbackOption") : dlg.child("m_extensionOption")).choose(c.option);
            std::vector<bool> sensitive;
            for (TerminalPort* row : Rows(dialog))
                sensitive.push_back(c.cutBack ? row->GetIndividualCutBack()->ask_sensitivity()
                                              : row->GetIndividualExtenstion()->ask_sensitivity());
            EXPECT_EQ(sensitive, c.sensitive);
            if (!c.column.empty()) {
                EXPECT_EQ(Column(dialog, c.cutBack ? 2 : 3), c.column);
            }
            if (c.option == 1 && c.cutBack) {
                UString title;
                // Row 0 is not selected, so its title shows that the uniform cut back reaches
                // unselected rows. The extension below is checked on row 1, the selected one. The
                // blanks inside the quotes are part of the titles.
                UI::FW::AskStringProperty(Rows(dialog)[0]->GetIndividualCutBack(), "Title", &title);
                EXPECT_EQ(title.str(), " Uniform Cut Back");
            }
            if (c.option == 1 && !c.cutBack) {
                UString title;
                UI::FW::AskStringProperty(Rows(dialog)[1]->GetIndividualExtenstion(), "Title", &title);
                EXPECT_EQ(title.str(), " Uniform Extensions ");
            }
            return Press::Cancel;
        });
        // The next case starts from a new model with new tags. SetUp has to follow the reset, as
        // path and connector still hold tags of the model that was thrown away.
        hostsim::Host::reset();
        SetUp();
    }
}

TEST_F(ModelTerminalsTest, AUniformCutBackInPercentBecomesItsLengthAndPlacesTheCutBackPointByParameter) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        dlg.child("m_cutbackOption").choose(1);
        for (TerminalPort* row : Rows(dialog))
            row->GetIndividualCutBack()->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
        // The value goes into row 0 only, but with the uniform option it applies to the three
        // rows. In percent of a path of 200, 50 becomes 0.5 * 200 = 100, which the column shows as
        // a length while the blocks keep the 50.
        TypeInRow(dlg, dialog, 0, "m_individualCutBack", 50.0);
        EXPECT_EQ(Column(dialog, 2), (std::vector<std::string>(3, "100.000000")));
        for (TerminalPort* row : Rows(dialog))
            EXPECT_DOUBLE_EQ(row->GetIndividualCutBack()->ask_value(), 50.0) << "shown in percent";
        // Modelling makes a point for the cut back and condemns it again, so it can be found only
        // among the condemned tags. Those already there before Model are set aside, and of the
        // rest the cast keeps the points.
        const std::set<tag_t> before = host::geom().condemned;
        dialog.Model(Rows(dialog)[0]);
        std::vector<Math::Point3> made;
        for (tag_t point : host::geom().condemned)
            if (!before.count(point))
                if (auto* p = dynamic_cast<Geom::Point*>(OM::ObjectOfTag(point)))
                    made.push_back(p->Position());
        EXPECT_EQ(made.size(), 1u) << "the cut-back point, at parameter 0.5 of the path";
        if (!made.empty()) {
            // Parameter 0.5 of the path of 200 lies 100 from its start at the origin, which is the
            // corner between the two segments at (100, 0, 0).
            EXPECT_NEAR(made[0].x, 100.0, 1e-9);
            EXPECT_NEAR(made[0].y, 0.0, 1e-9);
        }
        EXPECT_EQ(Column(dialog, 1)[0], "YES");
        EXPECT_TRUE(Rows(dialog)[0]->GetModeled());
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, APathOfLengthZeroConvertsNothingAndModelsNothing) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        // This has to come after the pick, because the pick sets the length to the 200 of the
        // explicit path.
        dialog.SetPathLength(0.0);
        dlg.child("m_cutbackOption").choose(1);
        for (TerminalPort* row : Rows(dialog))
            row->GetIndividualCutBack()->SetLocationOption(UICOMP_ON_PATH_PERCENTAGE);
        // Row 1 is watched while row 0 gets the value: under the uniform option an accepted 40
        // would be carried over to row 1 as well.
        const double shown = Rows(dialog)[1]->GetIndividualCutBack()->ask_value();
        TypeInRow(dlg, dialog, 0, "m_individualCutBack", 40.0);
        EXPECT_DOUBLE_EQ(Rows(dialog)[1]->GetIndividualCutBack()->ask_value(), shown)
            << "no percentage is made of a length 0";
        // Modelling a row leaves a condemned point behind, as the test before this one shows. A
        // count that stays the same after Model and ModelAll therefore means that no cut-back
        // point was made.
        const std::size_t condemned = host::geom().condemned.size();
        dialog.Model(Rows(dialog)[0]);
        dialog.ModelAll();
        EXPECT_EQ(host::geom().condemned.size(), condemned);
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"NO", "NO", "NO"}));
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, ThePopupsModelSelectedRemodelsWhereTheButtonSkips) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        // Without the preview, a change models nothing again by itself.
        dynamic_cast<UICOMP_preview*>(dialog.ask_preview_block())->set_option(1, false);
        Select(dialog, {0, 1});
        dlg.child("m_model").press();
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"YES", "YES", "NO"}));
        // Taken after the first press, so it already holds the marks made for rows 0 and 1. Later
        // counts are compared with this one and not with fixed numbers.
        const std::size_t marked = host.journal().count("Routing.TerminalPortBuilder", "SetModeled");
        dlg.child("m_model").press();
        EXPECT_EQ(host.journal().count("Routing.TerminalPortBuilder", "SetModeled"), marked)
            << "the button skips modeled rows";
        ModelTerminals::PopupAction(4, &dialog);
        // Rows 0 and 1 are still selected and already modeled. Action 4 marks both again, hence
        // two more calls, whereas the button pressed just before added none.
        EXPECT_EQ(host.journal().count("Routing.TerminalPortBuilder", "SetModeled"), marked + 2)
            << "the popup models them again";
        // Two presses of the button give two entries, the press that found nothing to model
        // included. The popup action came in between and has not added a third.
        EXPECT_EQ(host.journal().count("Routing.ModelTerminalsBuilder", "ModelSelected"), 2u)
            << "each press journalled";
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, ThePopupSelectsAndUnmodels) {
    // Pin A3 is taken into use by a connection before the dialog opens. That is what makes action
    // 1 select row 2 alone.
    terminals.useByConnection(connector.terminals[2]);
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        ModelTerminals::PopupAction(1, &dialog);
        EXPECT_EQ(dialog.GetList()->GetSelectedItems(), (std::vector<UICOMP*>{Rows(dialog)[2]}));
        // The steps build on one another. Inverting the selection of row 2 selects rows 0 and 1,
        // and these are the rows that action 5 unmodels further down, which leaves "NO", "NO",
        // "YES".
        ModelTerminals::PopupAction(3, &dialog);
        EXPECT_EQ(dialog.GetList()->GetSelectedItems(),
                  (std::vector<UICOMP*>{Rows(dialog)[0], Rows(dialog)[1]}));
        ModelTerminals::PopupAction(6, &dialog);
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"YES", "YES", "YES"}));
        ModelTerminals::PopupAction(5, &dialog);
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"NO", "NO", "YES"}));
        ModelTerminals::PopupAction(7, &dialog);
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"NO", "NO", "NO"}));
        // Rows 0 and 1 were selected until now. Nothing has been committed, so no terminal is
        // routed, and the action has to clear the old selection instead of leaving it in place.
        ModelTerminals::PopupAction(2, &dialog);
        EXPECT_TRUE(dialog.GetList()->GetSelectedItems().empty()) << "nothing is routed yet";
        EXPECT_EQ(dialog.ask_num_popup_items(), 7);
        return Press::Cancel;
    });
}

// The list's popup menu: seven items the framework hands in, each a push item with the setting
// 2, its id as value and the popup action with the dialog as client data.
TEST_F(ModelTerminalsTest, ThePopupItemsAreTheSevenActionsInOrder) {
    Run([&](Dialog&, ModelTerminals& dialog) {
        const int count = dialog.ask_num_popup_items();
        EXPECT_EQ(count, 7);
        // A negative count would turn into a huge size when converted to std::size_t; it is raised
        // to 0 so that the check above reports it instead of the allocation failing.
        std::vector<DYN_POP_item_s> items(static_cast<std::size_t>(std::max(count, 0)));
        // The caller provides the array and the dialog writes into it, so it must hold as many
        // items as ask_num_popup_items has answered.
        dialog.ask_popup_items(items.data());
        std::vector<std::string> shown;
        for (const DYN_POP_item_s& item : items) {
            shown.push_back(std::to_string(item.value) + " " + (item.label ? item.label : ""));
            EXPECT_EQ(item.kind, DYN_POP_PUSH_ITEM);
            EXPECT_EQ(item.valueKind, 2);
            EXPECT_EQ(item.callback, &ModelTerminals::PopupAction);
            EXPECT_EQ(item.clientData, &dialog);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"1 Select Listed", "2 Select Routed", "3 Invert Selection",
                                                   "4 Model Selected", "5 Unmodel Selected", "6 Model All",
                                                   "7 Unmodel All"}));
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, DeletingTheLastRowMakesTheListInsensitive) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        UICOMP_list* list = dialog.GetList();
        // Row 0 is deleted over and over, as the rows behind it move up. The loop stops with one
        // row left, where the list still has to be sensitive.
        while (list->GetSize() > 1)
            list->DeleteItem(0);
        EXPECT_TRUE(list->ask_sensitivity());
        list->DeleteItem(0);
        EXPECT_FALSE(list->ask_sensitivity());
        // The dialog keeps its own flag beside the state of the list block, and the two have to
        // change together.
        EXPECT_FALSE(dialog.GetListSensitivity());
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, CancelLeavesTheModelAsItWas) {
    // The work view the preview is drawn in is the host's from the start.
    DSS_VIEW_ask_work_view();
    // Taken before the dialog opens, so whatever opening, picking and previewing add to the model
    // shows up as a difference unless Cancel removes it.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        Select(dialog, {0, 1, 2});
        dlg.child("m_extensionOption").choose(2);
        TypeInRow(dlg, dialog, 0, "m_individualExtenstion", 7.5);
        dlg.child("m_modelAll").press();
        // Shows that there is something to take back. Without extension data made by now, the
        // comparison after Cancel would prove nothing.
        EXPECT_NE(terminals.extensionObject(connector.terminals[0]), NULL_TAG)
            << "the preview made extension data";
        return Press::Cancel;
    });
    // The difference is a text and is empty when both snapshots agree; on failure the message
    // names what has been left behind.
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    EXPECT_EQ(terminals.extensionObject(connector.terminals[0]), NULL_TAG);
}

TEST_F(ModelTerminalsTest, CancelAfterApplyKeepsWhatTheApplyCommitted) {
    DSS_VIEW_ask_work_view();
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        Select(dialog, {0});
        dlg.child("m_extensionOption").choose(2);
        TypeInRow(dlg, dialog, 0, "m_individualExtenstion", 7.5);
        dlg.child("m_model").press();
        // The dialog stays open after an apply, so the script can go on in it. The apply divides
        // the test: what row 0 got before it must outlive Cancel, what row 1 gets after it must
        // not.
        EXPECT_EQ(dlg.apply(), 0) << "the apply succeeded";
        // Extension data made after the apply are the ones Cancel takes back.
        Select(dialog, {1});
        TypeInRow(dlg, dialog, 1, "m_individualExtenstion", 4.0);
        dlg.child("m_model").press();
        // Checked while the dialog is still open, so that the NULL_TAG expected for the same pin
        // at the end is known to be the work of Cancel.
        EXPECT_NE(terminals.extensionObject(connector.terminals[1]), NULL_TAG);
        return Press::Cancel;
    });
    EXPECT_EQ(terminals.terminalSegments(connector.terminals[0]).size(), 1u);
    EXPECT_NE(terminals.extensionObject(connector.terminals[0]), NULL_TAG);
    EXPECT_TRUE(terminals.terminalSegments(connector.terminals[1]).empty());
    EXPECT_EQ(terminals.extensionObject(connector.terminals[1]), NULL_TAG);
}

TEST_F(ModelTerminalsTest, OkModelsTheModeledTerminalsAlongTheExplicitPath) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        // The unselected row lies between the two selected ones, so a commit that treated the rows
        // as one range would give A2 a segment and be noticed.
        Select(dialog, {0, 2});
        dlg.child("m_model").press();
        return Press::Ok;
    });
    EXPECT_EQ(terminals.terminalSegments(connector.terminals[0]).size(), 1u);
    EXPECT_TRUE(terminals.terminalSegments(connector.terminals[1]).empty());
    EXPECT_EQ(terminals.terminalSegments(connector.terminals[2]).size(), 1u);
    EXPECT_TRUE(ELEC_is_terminal_port_routed(connector.terminals[2]));
    // Opened again, the modeled terminals are listed as modeled.
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        // The pin that was left out is picked this time. The "YES" of the other two rows must come
        // from the terminal segments in the model, since this dialog is a new one and nothing has
        // been modeled in it.
        dlg.child("m_portSelection").pick(connector.terminals[1]);
        EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"YES", "NO", "YES"}));
        return Press::Cancel;
    });
}

TEST_F(ModelTerminalsTest, FailedBuildersRaiseTheirCreationErrors) {
    struct Case {
        const char* operation;
        const char* text;
    } cases[] = {{"Routing.RouteManager.CreateModelTerminalsBuilder", "Create ModelTerminalsBuilder failed"},
                 {"Routing.RouteManager.CreateTerminalPortBuilder", "Create TerminalPortBuilder failed"}};
    // The reset comes at the head of the loop here, so a case does not inherit what the error of
    // the previous one has left in the model.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        hostsim::Host::reset();
        SetUp();
        const bool dialogFails = std::string(c.operation).find("ModelTerminals") != std::string::npos;
        // The dialog's own builder is needed as soon as the dialog opens, before the script gets
        // its turn, so its failure must be planned before Run. The rows' builders are made by the
        // pick, and their failure is planned inside the script.
        if (dialogFails)
            host.failures().failNext(c.operation, 7);
        try {
            Run([&](Dialog& dlg, ModelTerminals&) {
                host.failures().failNext(c.operation, 7);
                dlg.child("m_portSelection").pick(connector.terminals[0]);
                return Press::Cancel;
            });
            // Reached only when Run has returned normally, that is, when the failing builder
            // raised nothing.
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            // The 7 planned with failNext has to arrive unchanged as the exception's code; the
            // text tells which of the two builders failed.
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(e.Stem(), "RoutingUI_ModelTerminals");
            EXPECT_EQ(e.Message(), c.text);
        }
    }
}

} // namespace

namespace {

// The port selection's occurrence-scope tests, taken when its scope is 1 or 4: a pin of a
// connector component C2 placed under the component C.
TEST_F(ModelTerminalsTest, TheOccurrenceScopesOfThePortSelectionJudgeWhereThePickLies) {
    // HARNESS contains CONNECTOR, and the pin is made in CONNECTOR's part. The pin seen through
    // the inner component is what gets picked, so the work occurrence can be made the same
    // component, inner, or its parent, outer.
    const tag_t outer = host.model().component(host.model().part("HARNESS"));
    const tag_t inner = host.model().component(host.model().part("CONNECTOR"), outer);
    const hostsim::Connector pins = OnePinConnectorIn(inner).pins;
    const tag_t pinInInner = host.model().occurrence(pins.terminals[0], inner);
    struct Case {
        const char* name;
        int scope;
        tag_t work;
        tag_t picked;
        bool accepted;
    };
    // With outer as the work occurrence the same pick is refused under scope 1, accepted under 4,
    // and accepted under 5, where no test is made. The last two cases offer the pin of the part
    // itself, which belongs to no component and fails under both scopes that compare components.
    const std::vector<Case> cases = {
        {"1: the pick's component is the work occurrence", 1, inner, pinInInner, true},
        {"1: the pick's component lies below the work occurrence", 1, outer, pinInInner, false},
        {"4: an ancestor of the pick's component is the work occurrence", 4, outer, pinInInner, true},
        {"5, as configured: no occurrence test", 5, outer, pinInInner, true},
        {"1: a pick that is no occurrence, with a work occurrence", 1, inner, pins.terminals[0], false},
        {"4: a pick that is no occurrence, with a work occurrence", 4, inner, pins.terminals[0], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog opens and replaced with the next case; the reset to NULL_TAG after
        // the loop puts the displayed part back as the work part.
        host.model().setWork(c.work);
        Run([&](Dialog& dlg, ModelTerminals& dialog) {
            // Replaces the scope the dialog has set for itself, which is 5, so that the rules for
            // 1 and 4 are exercised.
            dialog.GetPortSelection()->set_scope(c.scope);
            EXPECT_EQ(dlg.child("m_portSelection").offer(c.picked), c.accepted);
            return Press::Cancel;
        });
    }
    host.model().setWork(NULL_TAG);
}

} // namespace

namespace {

TEST_F(ModelTerminalsTest, RefusedValuesAreToldAndDoNotKeepOkFromCommitting) {
    // The answer is kept because the point of the test is that OK is accepted although two values
    // were refused on the way.
    const int answer = Run([&](Dialog& dlg, ModelTerminals& dialog) {
        dlg.child("m_portSelection").pick(connector.terminals[0]);
        // 500 is longer than the explicit path of 200, so the value is cut to 200 and the user is
        // told.
        TypeInRow(dlg, dialog, 0, "m_individualCutBack", 500.0);
        EXPECT_DOUBLE_EQ(Rows(dialog)[0]->GetIndividualCutBack()->ask_value(), 200.0)
            << "set to the explicit path's length, as the message says";
        TypeInRow(dlg, dialog, 1, "m_individualExtenstion", -3.0);
        EXPECT_TRUE(dlg.okay());
        return Press::Ok;
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    // No row has been modeled, yet OK commits the builder, and does so once.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    std::vector<std::string> titles;
    for (const host::Message& m : host.messages().all())
        titles.push_back(m.kind + " " + m.title);
    // One message for each refused value, in the order they were typed. Kind and title differ
    // between the two: the cut back reports an error, the extension an input validation.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"error Input Validation", "input validation Extension Length"}));
}

} // namespace

namespace {

// Blocks changed in one update are each heard, in the dialog's order: the later block of each
// pair reacts as it does alone.
TEST_F(ModelTerminalsTest, BlocksChangedInOneUpdateAreEachHeard) {
    const auto title = [](UICOMP* block) {
        UString text;
        UI::FW::AskStringProperty(block, "Title", &text);
        return text.str();
    };
    struct Case {
        const char* name;
        bool pickFirst; // the rows are listed before the two changes
        // Both changes are made inside one update, and expect runs when it is over. The second
        // change is the one at risk: a dialog that handled only the first changed block would miss
        // it.
        std::function<void(Dialog&)> first, second;
        std::function<void(ModelTerminals&)> expect;
    };
    // Returns nothing, so ASSERT_EQ can be used here. It guards the loop: with an empty list there
    // would be no title to compare and the check would pass without having looked at a row.
    const auto uniformCutBack = [&](ModelTerminals& dialog) {
        ASSERT_EQ(Rows(dialog).size(), 3u);
        for (TerminalPort* row : Rows(dialog))
            EXPECT_EQ(title(row->GetIndividualCutBack()), " Uniform Cut Back");
    };
    const std::vector<Case> cases = {
        {"a pick and the cut-back option", false,
         [&](Dialog& dlg) { EXPECT_TRUE(dlg.child("m_portSelection").pick(connector.terminals[1])); },
         [](Dialog& dlg) { dlg.child("m_cutbackOption").choose(1); }, uniformCutBack},
        {"the model button and the cut-back option", true, [](Dialog& dlg) { dlg.child("m_model").press(); },
         [](Dialog& dlg) { dlg.child("m_cutbackOption").choose(1); },
         [&](ModelTerminals& dialog) {
             EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"YES", "NO", "NO"}));
             uniformCutBack(dialog);
         }},
        {"unmodel all and the cut-back option", true, [](Dialog& dlg) { dlg.child("m_unModelAll").press(); },
         [](Dialog& dlg) { dlg.child("m_cutbackOption").choose(1); }, uniformCutBack},
        {"model all and unmodel all", true, [](Dialog& dlg) { dlg.child("m_modelAll").press(); },
         [](Dialog& dlg) { dlg.child("m_unModelAll").press(); },
         [&](ModelTerminals& dialog) {
             // The rows end as "NO" only if both presses are handled and unmodelling comes last.
             // With the second press unheard they would read "YES".
             EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"NO", "NO", "NO"}));
         }},
        // A value typed into a row (the list's change) and the model button.
        {"a row's cut back and the model button", true,
         [](Dialog& dlg) {
             // A case gets nothing but the Dialog, so the component behind it is cast back. The
             // cast to a reference throws on a wrong type, so no null check is needed.
             auto& dialog = dynamic_cast<ModelTerminals&>(dlg.component());
             dialog.GetList()->SetCurrentItem(dialog.GetList()->GetItem(0));
             EXPECT_TRUE(Dialog(*dialog.GetList()->GetItem(0)).child("m_individualCutBack").type(500.0));
         },
         [](Dialog& dlg) { dlg.child("m_model").press(); },
         [&](ModelTerminals& dialog) {
             // The typed 500 has been cut to the path's 200 even though the button was pressed in
             // the same update, so the check of the value is not lost to the modelling.
             EXPECT_DOUBLE_EQ(Rows(dialog)[0]->GetIndividualCutBack()->ask_value(), 200.0) << "checked";
             EXPECT_EQ(Column(dialog, 1)[0], "YES");
         }},
        {"the cut-back and the extension options", true,
         [](Dialog& dlg) { dlg.child("m_cutbackOption").choose(1); },
         [](Dialog& dlg) { dlg.child("m_extensionOption").choose(1); },
         [&](ModelTerminals& dialog) {
             uniformCutBack(dialog);
             EXPECT_EQ(title(Rows(dialog)[0]->GetIndividualExtenstion()), " Uniform Extensions ");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](Dialog& dlg, ModelTerminals& dialog) {
            if (c.pickFirst) {
                EXPECT_TRUE(dlg.child("m_portSelection").pick(connector.terminals[0]));
                // Row 0 alone is selected, which is why the case with the model button expects
                // "YES", "NO", "NO".
                Select(dialog, {0});
            }
            // The framework records one result for each update of the dialog. Opening and picking
            // have left some already, so the count is taken just before the pair.
            const std::size_t updates = host.framework().updateResults(&dialog).size();
            host.framework().together([&] {
                c.first(dlg);
                c.second(dlg);
            });
            // Two results here would mean that the changes were delivered separately, and the case
            // would then not test what it is meant to.
            EXPECT_EQ(host.framework().updateResults(&dialog).size(), updates + 1) << "one update";
            c.expect(dialog);
            return Press::Cancel;
        });
        hostsim::Host::reset();
        SetUp();
    }
}

// A segment or a stock body stands for the port of its stock nearest the cursor: near the
// stock's port connected to a pin the connector's pins are listed, near its far port nothing
// lies behind the pick.
TEST_F(ModelTerminalsTest, ASegmentOrAStockBodyStandsForItsStocksPortNearestTheCursor) {
    // The stock covers the first segment alone, from x = 0 to x = 100, so its ports lie at these
    // two ends and its middle is at 50.
    const tag_t stock = host.model().stock({path.segment(0)});
    // Only this port leads on to the connector. The other end of the stock is connected to nothing
    // here, so a pick standing for it finds no multiport.
    host.ports().connect(host.model().stockPorts(stock)[0], connector.terminals[0]);
    struct Case {
        const char* name;
        bool body;
        Math::Point3 cursor;
        bool listed;
    };
    // Whether a pick lists the pins depends on the side of x = 50 the cursor is on: 5 and 20 are
    // nearer to the connected port at 0, 95 and 80 nearer to the one at 100.
    const Case cases[] = {
        {"the segment near its start", false, {5, 0, 0}, true},
        {"the segment near its end", false, {95, 0, 0}, false},
        {"the stock body near its start", true, {20, 0, 0}, true},
        {"the stock body near its end", true, {80, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](Dialog& dlg, ModelTerminals& dialog) {
            // The cases share one stock and one connection without a reset, since they change
            // nothing in the model and end with Cancel.
            const tag_t picked = c.body ? host.model().stockBodies(stock).at(0) : path.segment(0);
            EXPECT_EQ(dlg.child("m_portSelection").pick(picked, c.cursor), c.listed);
            const std::vector<std::string> listed = {" A1", " A2", " A3"};
            EXPECT_EQ(Column(dialog, 0), c.listed ? listed : std::vector<std::string>());
            EXPECT_EQ(dialog.GetMultiPort(), c.listed ? connector.multiport : NULL_TAG);
            return Press::Cancel;
        });
    }
}

// A light-weight occurrence stands for the prototype of the occurrence it shows.
TEST_F(ModelTerminalsTest, ALightWeightOccurrenceStandsForThePrototypeOfItsRealOccurrence) {
    const tag_t component = host.model().component(host.model().part("CONNECTOR"));
    const ComponentConnector made = OnePinConnectorIn(component);
    const tag_t innerPath = made.path;
    const hostsim::Connector& pins = made.pins;
    const tag_t real = host.model().occurrence(pins.terminals[0], component);
    // The occurrence shown is that of the path's start point, which has no port. The real one is
    // the pin's. The two differ, so accepting the first can only come from following the link to
    // the second.
    const tag_t shown = host.model().occurrence(innerPath, component);
    Run([&](Dialog& dlg, ModelTerminals&) {
        EXPECT_FALSE(dlg.child("m_portSelection").offer(shown)) << "a control point has no port";
        // The same tag is offered before and after this line. The link to the real occurrence is
        // all that changes in between.
        terminals.setLightWeight(shown, real);
        EXPECT_TRUE(dlg.child("m_portSelection").offer(shown));
        return Press::Cancel;
    });
}

// The focus titles the rows' blocks by the options, and shows the handles of the selected rows
// that the options open.
TEST_F(ModelTerminalsTest, TheFocusTitlesTheRowsByTheOptionsAndShowsTheSelectedRowsHandles) {
    struct Case {
        int cutBack, extension;
        // A "-" is the text the test itself has put in, so expecting it means the focus must leave
        // that title alone. Row 0 is unselected and gets a new title only from the uniform cut
        // back.
        std::vector<std::string> cutBackTitles, extensionTitles; // rows 0 and 1; row 1 selected
        bool cutBackOpen, extensionOpen;
    };
    const Case cases[] = {
        {0, 0, {"-", " Cutback Length "}, {"-", " Extensions "}, false, false},
        {1, 1, {" Uniform Cut Back", " Uniform Cut Back"}, {"-", " Uniform Extensions "}, true, true},
        {2, 2, {"-", " Individual Cut Back "}, {"-", " Individual Extensions "}, true, true},
        {1, 0, {" Uniform Cut Back", " Uniform Cut Back"}, {"-", " Extensions "}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cutBack) + std::to_string(c.extension));
        Run([&](Dialog& dlg, ModelTerminals& dialog) {
            EXPECT_TRUE(dlg.child("m_portSelection").pick(connector.terminals[0]));
            // The options are set on the blocks directly, before the focus is given, so that the
            // titles can be checked as the result of the focus.
            dialog.GetCutbackOption()->set_value(c.cutBack);
            dialog.GetExtensionOption()->set_value(c.extension);
            Select(dialog, {1});
            for (TerminalPort* row : Rows(dialog)) {
                // The two blocks are of different types, and a plain braced list could not settle
                // on one, so their common base is named.
                for (UICOMP_dim* block : std::initializer_list<UICOMP_dim*>{row->GetIndividualCutBack(),
                                                                            row->GetIndividualExtenstion()}) {
                    block->set_title("-");
                    // The cut-back block starts with the opposite of what is expected for row 1 at
                    // the end: open when the option is 0, closed otherwise. The handles start as
                    // shown, so a hidden one has been hidden by the focus.
                    block->set_sensitivity(c.cutBack == 0);
                    block->set_handle_visibility(true, true);
                }
            }
            // The focus goes to the cut-back option, yet the extension blocks are expected to be
            // brought up to date along with the cut-back ones.
            dlg.child("m_cutbackOption").focus(true);
            const std::vector<TerminalPort*> rows = Rows(dialog);
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(rows[i]->GetIndividualCutBack()->ask_title().str(), c.cutBackTitles[i]);
                EXPECT_EQ(rows[i]->GetIndividualExtenstion()->ask_title().str(), c.extensionTitles[i]);
            }
            EXPECT_EQ(rows[1]->GetIndividualCutBack()->ask_sensitivity(), c.cutBack != 0);
            EXPECT_EQ(rows[1]->GetIndividualExtenstion()->ask_sensitivity(), c.extension != 0);
            EXPECT_EQ(rows[1]->GetIndividualCutBack()->ask_handle_visibility(0), c.cutBackOpen);
            EXPECT_EQ(rows[1]->GetIndividualExtenstion()->ask_handle_visibility(0), c.extensionOpen);
            // Even where the uniform cut back gives these rows its title, their handles stay
            // hidden; showing handles follows the selection alone.
            for (TerminalPort* row : {rows[0], rows[2]}) {
                EXPECT_FALSE(row->GetIndividualCutBack()->ask_handle_visibility(0)) << "not selected";
                EXPECT_FALSE(row->GetIndividualExtenstion()->ask_handle_visibility(0));
            }
            return Press::Cancel;
        });
    }
}

TEST_F(ModelTerminalsTest, TheDialogIsSetUpWithItsTextsAndSettings) {
    // Nothing is picked in this script, so the values checked are those the dialog gives itself
    // before the user does anything.
    Run([&](Dialog&, ModelTerminals& dialog) {
        const auto text = [](UICOMP* block, const char* name) {
            UString value;
            UI::FW::AskStringProperty(block, name, &value);
            return value.str();
        };
        EXPECT_EQ(dialog.ask_title().str(), "Create Terminals");
        EXPECT_EQ(text(dialog.GetGroup0(), "Title"), "Port Selection");
        EXPECT_EQ(text(dialog.GetGroup01(), "Title"), "Terminal Segments");
        EXPECT_EQ(text(dialog.GetGroup02(), "Title"), "Terminal Ports");
        EXPECT_EQ(text(dialog.GetPortSelection(), "Cue"),
                  "Select segment, stock, or port to create terminals from");
        EXPECT_EQ(text(dialog.GetPortSelection(), "Label"), "Select Routing Object");
        int maximumScope = 0;
        UI::FW::AskIntegerProperty(dialog.GetPortSelection(), "MaximumScope", &maximumScope);
        EXPECT_EQ(maximumScope, 3);
        EXPECT_EQ(dialog.GetPortSelection()->ask_scope(), 5);
        EXPECT_EQ(text(dialog.GetCutbackOption(), "Title"), "Terminal Cut Back ");
        EXPECT_EQ(dialog.GetCutbackOption()->ask_options(),
                  (std::vector<UString>{"From Characteristic", "Uniform Value", "Individual Cutbacks"}));
        EXPECT_EQ(text(dialog.GetExtensionOption(), "Title"), "Terminal Extension");
        EXPECT_EQ(dialog.GetExtensionOption()->ask_options(),
                  (std::vector<UString>{"From Characteristic", "Uniform Value", "Individual Extensions"}));
        UICOMP_list* list = dialog.GetList();
        EXPECT_EQ(list->GetListName().str(), "ModelTerminalsBuilder::list");
        EXPECT_EQ(list->GetColumnTitles(),
                  (std::vector<UString>{"Name", "Modeled", "Cut Back", "Extension"}));
        EXPECT_EQ(list->GetColumnWidths(), (std::vector<int>{60, 80, 80, 100}));
        EXPECT_TRUE(list->GetDeleteJaItemDuringDeleteItem());
        bool multipleEdit = false, expanded = false;
        UI::FW::AskLogicalProperty(list, "Multiple Edit", &multipleEdit);
        UI::FW::AskLogicalProperty(list, "ListExpanded", &expanded);
        EXPECT_TRUE(multipleEdit);
        EXPECT_TRUE(expanded);
        // The template row can be inspected with the list still empty. It is a row object of its
        // own and is not counted among the list's items.
        const auto* seed = dynamic_cast<TerminalPort*>(list->GetSeedItem());
        if (!seed) {
            ADD_FAILURE() << "no template row";
            return Press::Cancel;
        }
        EXPECT_EQ(text(seed->GetIndividualExtenstion(), "Title"), "Extension Value");
        EXPECT_FALSE(seed->GetIndividualCutBack()->ask_visibility());
        struct Button {
            UICOMP_button* block;
            const char* icon;
            const char* tooltip;
        };
        for (const Button& b : {Button{dialog.GetModel(), "rt_create_terminals", "Model Selected"},
                                Button{dialog.GetUnModel(), "rt_unmodel_terminals", "Unmodel Selected"},
                                Button{dialog.GetModelAll(), "rt_model_all_terminals", "Model All"},
                                Button{dialog.GetUnModelAll(), "rt_unmodel_all_terminals", "Unmodel All"}}) {
            EXPECT_EQ(text(b.block, "Icon"), b.icon);
            EXPECT_EQ(text(b.block, "Tooltip"), b.tooltip);
        }
        // The toggle has a title although it is hidden; the preview block further down is the one
        // that is shown.
        EXPECT_EQ(text(dialog.GetPreviewToggle(), "Title"), "Model Terminal");
        EXPECT_FALSE(dialog.GetPreviewToggle()->ask_visibility());
        const auto* preview = dynamic_cast<UICOMP_preview*>(dialog.ask_preview_block());
        if (!preview) {
            ADD_FAILURE() << "no preview block";
            return Press::Cancel;
        }
        EXPECT_TRUE(preview->ask_visibility());
        EXPECT_TRUE(preview->ask_option(1));
        return Press::Cancel;
    });
}

// The list's own settings, the preview's, and the blocks of the template row and of a listed row.
TEST_F(ModelTerminalsTest, TheListItsTemplateRowAndItsRowsAreSetUpAsTheDialogSays) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        UICOMP_list* list = dialog.GetList();
        EXPECT_TRUE(list->ask_with_group());
        for (const auto& [name, on] : {std::pair{"Show Add New Set", false}, std::pair{"Show Remove", false},
                                       std::pair{"Show column headings", true}}) {
            // The variable starts as the opposite of the expected value, so a query that writes
            // nothing cannot pass by chance. The -1 for the numbers and the true for the toggle
            // below serve the same purpose.
            bool value = !on;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(list, name, &value)) << name;
            EXPECT_EQ(value, on) << name;
        }
        for (const auto& [name, expected] : {std::pair{"Number of columns", 4}, std::pair{"Layout", 1}}) {
            int value = -1;
            EXPECT_TRUE(UI::FW::AskIntegerProperty(list, name, &value)) << name;
            EXPECT_EQ(value, expected) << name;
        }
        bool toggleShown = true;
        EXPECT_TRUE(UI::FW::AskLogicalProperty(dialog.GetPreviewToggle(), "Visibility", &toggleShown));
        EXPECT_FALSE(toggleShown);
        if (const auto* preview = dynamic_cast<UICOMP_preview*>(dialog.ask_preview_block())) {
            EXPECT_TRUE(preview->ask_option(2));
            EXPECT_FALSE(preview->ask_option(3));
        } else {
            ADD_FAILURE() << "no preview block";
        }

        const auto* seed = dynamic_cast<TerminalPort*>(list->GetSeedItem());
        if (!seed) {
            ADD_FAILURE() << "no template row";
            return Press::Cancel;
        }
        EXPECT_FALSE(seed->GetIndividualExtenstion()->ask_visibility());
        EXPECT_FALSE(seed->GetIndividualExtenstion()->GetDirectionSensitivity());
        const UICOMP_on_path_dim* seedCutBack = seed->GetIndividualCutBack();
        EXPECT_TRUE(seedCutBack->AskPathSetting(3));
        EXPECT_TRUE(seedCutBack->ask_allow_snap());
        EXPECT_EQ(seedCutBack->ask_handle_style(), 8);
        EXPECT_DOUBLE_EQ(seedCutBack->ask_handle_size(), 0.1);
        EXPECT_FALSE(seedCutBack->GetPopupOption());

        // Up to here only the template row has been examined. The pick makes real rows, whose
        // blocks are set up separately: the title of the extension block, for example, has blanks
        // around it here and none in the template.
        EXPECT_TRUE(dlg.child("m_portSelection").pick(connector.terminals[0]));
        const std::vector<TerminalPort*> rows = Rows(dialog);
        if (rows.empty() || !rows[0]) {
            ADD_FAILURE() << "no row";
            return Press::Cancel;
        }
        UString title;
        EXPECT_TRUE(UI::FW::AskStringProperty(rows[0]->GetIndividualExtenstion(), "Title", &title));
        EXPECT_EQ(title.str(), " Extension Value ");
        EXPECT_FALSE(rows[0]->GetIndividualExtenstion()->GetDirectionSensitivity());
        const UICOMP_on_path_dim* cutBack = rows[0]->GetIndividualCutBack();
        EXPECT_TRUE(UI::FW::AskStringProperty(cutBack, "Title", &title));
        EXPECT_EQ(title.str(), " Cutback Length ");
        EXPECT_TRUE(cutBack->AskPathSetting(3));
        EXPECT_EQ(cutBack->ask_handle_style(), 8);
        EXPECT_DOUBLE_EQ(cutBack->ask_handle_size(), 0.1);
        EXPECT_FALSE(cutBack->GetPopupOption());
        // The block is given the first segment only, although the length used for percentages is
        // that of the whole explicit path of two segments.
        EXPECT_EQ(cutBack->GetPath(), path.segment(0));
        EXPECT_FALSE(cutBack->ask_handle_visibility(0));
        EXPECT_FALSE(cutBack->ask_handle_visibility(1));
        return Press::Cancel;
    });
}

// A row the list makes for an element of the builder's list is that element's: no builder is
// made for it.
TEST_F(ModelTerminalsTest, ARowTheListMakesShowsTheElementTheListHandsOver) {
    Run([&](Dialog& dlg, ModelTerminals& dialog) {
        EXPECT_TRUE(dlg.child("m_portSelection").pick(connector.terminals[0]));
        // Both counts are taken after the pick, so that they include its three rows and can show
        // what the one additional row changes.
        const std::size_t made = host.journal().count("Routing.RouteManager", "CreateTerminalPortBuilder");
        const std::size_t items = dialog.GetMTBuilder()->GetList()->Items().size();
        // This makes the list create a row by itself, without a pick. The element it belongs to is
        // added to the builder's list on the way, which is why that list must grow by one while
        // the count of builders made by the route manager stays the same.
        auto* row = dynamic_cast<TerminalPort*>(dialog.GetList()->InitiateCreation());
        if (!row) {
            ADD_FAILURE() << "no row";
            return Press::Cancel;
        }
        EXPECT_NE(row->GetTPBuilder(), nullptr) << "the row drives the element handed over";
        EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateTerminalPortBuilder"), made);
        EXPECT_EQ(dialog.GetMTBuilder()->GetList()->Items().size(), items + 1);
        // The new row stands at the end of the list and has its four cells like a row that came
        // from a pick.
        EXPECT_EQ(dialog.GetList()->GetItemColumnCount(dialog.GetList()->GetSize() - 1), 4);
        return Press::Cancel;
    });
}

} // namespace
