// Specify Item run as its callers run it (RunSpecifyItem, or the framework by name with a record):
// the layout for the start node's item kind, what each browse-view choice records and how a
// choice replaces the one before, OK gated by the choice and the required texts, what OK and
// Cancel hand back, the specification made current again when the dialog ends, and a start
// without a record.
#include "SpecifyItemFixture.hpp"

#include "RoutingUI_Utilities.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI::Testing;
using Routing::CharxMap;
using RoutingUI::OptionalRequiredCharx;
using RoutingUI::SpecifyItem;
using RoutingUI::SpecifyItemData;
using Value = Routing::RouteCharacteristicValue;

namespace {

OptionalRequiredCharx& AttributesOf(hostsim::Dialog& dialog) { return *DialogOf(dialog).GetOptReqCharx(); }
const CharxMap& PartCharxOf(hostsim::Dialog& dialog) { return *DialogOf(dialog).GetPartCharx(); }

// The titles of the "Attributes" block's text fields, required ones after the optional ones.
std::vector<std::string> TextFields(OptionalRequiredCharx& block) {
    // Optional and required fields are numbered separately, each from 0, so the prefix is needed
    // to tell from the result which of the two lists a title came from.
    std::vector<std::string> titles;
    for (int i = 0; i < block.GetNumOptionalStrings(); ++i)
        titles.push_back("optional " + block.GetOptionalStrings(i)->ask_title().str());
    for (int i = 0; i < block.GetNumRequiredStrings(); ++i)
        titles.push_back("required " + block.GetRequiredStrings(i)->ask_title().str());
    return titles;
}

struct SpecifyItemTest : ::testing::Test {
    hostsim::Host host;
    Routing::ReuseNode* fittings = nullptr;
    // NOTE is also the title of the optional attribute set up below, so choosing this row fills
    // that field. The tee has no NOTE and leaves it blank.
    CharxMap elbow{
        {"PART_NAME", Text("ELBOW_90")}, {"NOMINAL_SIZE", Text("2")}, {"NOTE", Text("long radius")}};
    CharxMap tee{{"PART_NAME", Text("TEE_2")}, {"NOMINAL_SIZE", Text("2")}};
    // A row with a part type of its own, other than its node's.
    CharxMap reducer{{"PART_NAME", Text("REDUCER_2X1")}, {"PLibPartType", Value(7)}};

    void SetUp() override {
        // Library part type 3 stands apart from a row's own entries.
        fittings = host.library().root()->AddChild(UString("FITTINGS"), 3);
        fittings->AddRow(elbow);
        fittings->AddRow(tee);
        fittings->AddRow(reducer);
        host.appView().setDefaults(hostsim::AppView::Kind::Part, {{"NOTE", Legacy(2)}},
                                   {{"INSTANCE_NAME", Legacy(2)}});
    }

    // What the dialog records for a chosen row: its entries plus the part type of its node, here
    // 3. As emplace never replaces an entry, a row with a type of its own keeps it, which is why
    // the reducer with its 7 is expected as it stands.
    CharxMap RowOf(const CharxMap& row) const {
        CharxMap expected = row;
        expected.emplace(UString("PLibPartType"), Value(3));
        return expected;
    }

    // Runs the dialog as the corner-type block and the stock block do.
    bool Run(const char* startNode, std::function<hostsim::Press(hostsim::Dialog&)> user, CharxMap& item,
             CharxMap& attributes) {
        // The script has to be queued before the call, which returns when the dialog has ended.
        // True means OK; the two maps are then the only way the result comes back, the record
        // being out of the test's reach.
        host.user().next(kSpecifyItem, std::move(user));
        return RoutingUI::RunSpecifyItem(UString(startNode), item, attributes);
    }
    // Runs the dialog by name with the record as it stands.
    int RunWith(SpecifyItemData& data, std::function<hostsim::Press(hostsim::Dialog&)> user) {
        // Here the test owns the record, so it can fill it beforehand and look at it afterwards.
        // The dialog works on that very object and not on a copy, so it has to outlive the call.
        host.user().next(kSpecifyItem, std::move(user));
        return host.framework().createCommand(kSpecifyItem, &data);
    }
};

} // namespace

TEST_F(SpecifyItemTest, LayoutOffersTheBrowseViewThePartSelectionAndTheAttributesWithoutApply) {
    // Set before the launch, so that the dialog can find it when it builds the browse view; the
    // same number is expected in the view's options below.
    host.navigator().setApplication(83);
    SpecifyItemData data{UString("FITTINGS"), {}, {}};
    RunWith(data, [&](hostsim::Dialog& dialog) {
        SpecifyItem& specify = DialogOf(dialog);
        EXPECT_EQ(specify.ask_title(), UString("Specify Item"));
        EXPECT_EQ(specify.ask_cue(), UString("Choose Item"));
        EXPECT_TRUE(specify.ask_ui_options()->GetHideApply());
        EXPECT_EQ(specify.GetSpecifyItemData(), &data);
        EXPECT_EQ(specify.GetCustomRoot(), UString("FITTINGS"));

        const ToolingUI::ReuseBrowseViewDialog& view = *specify.GetBrowseView();
        // The expected options are spelled out as bytes: flags at offsets 4, 5, 6 and 16, the
        // application number as an int from offset 20, and zero elsewhere. Copying the int with
        // memcpy keeps the byte order of the machine, and comparing all 64 bytes catches a flag
        // set anywhere else.
        std::uint8_t options[64] = {};
        options[4] = options[5] = options[6] = options[16] = 1;
        const int application = 83;
        std::memcpy(options + 20, &application, sizeof application);
        EXPECT_EQ(std::memcmp(view.AskOptions().bytes, options, sizeof options), 0);
        EXPECT_EQ(view.AskHeight(), 600);
        EXPECT_EQ(view.AskMinimumHeight(), 100);
        EXPECT_TRUE(view.ask_with_group());

        const GatewayUI::SelectPart& parts = *specify.GetFileSelect();
        EXPECT_FALSE(parts.GetMultiSelectEnabled());
        EXPECT_TRUE(parts.GetComponentPickEnabled());
        EXPECT_TRUE(parts.ask_with_group());
        EXPECT_EQ(parts.ask_title(), UString("Select Existing Part"));

        UIFW_dialog_item_s items[3];
        EXPECT_EQ(specify.ask_num_dialog_items(), 3);
        specify.ask_dialog_items(items);
        // The order counts: browse view, part selection, attributes. Each item must hold the very
        // block the dialog's getter returns, hence the comparison of addresses.
        const UICOMP* blocks[] = {specify.GetBrowseView(), specify.GetFileSelect(), specify.GetOptReqCharx()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i].component, blocks[i]);
            EXPECT_EQ(items[i].componentType,
                      MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        }
        EXPECT_FALSE(specify.okay()) << "nothing is chosen yet";
        return hostsim::Press::Cancel;
    });
}

TEST_F(SpecifyItemTest, WithoutACurrentApplicationTheBrowseViewNamesNone) {
    // With no answer from the host, the four bytes from offset 20 that would hold the number stay
    // zero, while the flag at offset 16 is set all the same.
    host.failures().emptyNext("APP_ask_current_application");
    SpecifyItemData data{UString("FITTINGS"), {}, {}};
    RunWith(data, [&](hostsim::Dialog& dialog) {
        const std::uint8_t* bytes = DialogOf(dialog).GetBrowseView()->AskOptions().bytes;
        EXPECT_EQ(std::vector<int>(bytes + 20, bytes + 24), std::vector<int>(4, 0));
        EXPECT_EQ(bytes[16], 1);
        return hostsim::Press::Cancel;
    });
}

TEST_F(SpecifyItemTest, TheAttributesShowTheStartNodesItemKind) {
    // The environment set on the node is what makes its attributes those of stock. INSULATION is a
    // default of that kind only, so the field titles tell which kind the dialog took.
    host.library().root()->AddChild(UString("Pipe Stock"), 1)->SetCharxEnv(ROUTE_CHARX_ENV_STOCK);
    host.appView().setDefaults(hostsim::AppView::Kind::Stock, {{"INSULATION", Legacy(2)}}, {});
    struct Case {
        const char* startNode;
        std::vector<std::string> fields;
    };
    // An empty start name and one the library does not know both end with the part attributes, the
    // same as for FITTINGS; neither is an error.
    const Case cases[] = {
        {"", {"optional NOTE", "required INSTANCE_NAME"}},
        {"pipe stock", {"optional INSULATION"}}, // found without regard to case
        {"FITTINGS", {"optional NOTE", "required INSTANCE_NAME"}},
        {"No Such Node", {"optional NOTE", "required INSTANCE_NAME"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startNode);
        CharxMap item, attributes;
        Run(
            c.startNode,
            [&](hostsim::Dialog& dialog) {
                EXPECT_EQ(TextFields(AttributesOf(dialog)), c.fields);
                return hostsim::Press::Cancel;
            },
            item, attributes);
    }
}

TEST_F(SpecifyItemTest, EachBrowseChoiceReplacesTheRowChosenBeforeOrLeavesIt) {
    struct Case {
        const char* name;
        bool managed;
        std::function<Velt::OM::Object*(const hostsim::BrowseView&)> item;
        CharxMap expected;    // empty: the elbow row chosen before stays
        bool cleared = false; // then the tee row is chosen
    };
    using View = const hostsim::BrowseView&;
    // For a generic member the managed mode decides: "0042/B" is recorded as "@DB/0042/B" under
    // DB_PART_NAME, while outside managed data the path itself goes under PART_NAME. A classified
    // member is recorded the managed way in both modes. An item that yields no row or name leaves
    // the earlier choice standing, unlike a cleared choice, which empties it.
    const std::vector<Case> cases = {
        {"another row", false, [&](View v) { return v.rowItem(fittings, 1); }, RowOf(tee)},
        {"a row with its own part type", false, [&](View v) { return v.rowItem(fittings, 2); }, reducer},
        {"a row item without a row", false, [&](View v) { return v.rowItem(fittings, -1); }, {}},
        {"a row item without a node", false, [&](View v) { return v.rowItem(nullptr, 0); }, {}},
        {"a classified member",
         true,
         [](View v) { return v.classificationItem("VALVES/1", v.memberItem("0042/A")); },
         {{"DB_PART_NAME", Text("@DB/0042/A")}}},
        {"a classified member outside managed data",
         false,
         [](View v) { return v.classificationItem("VALVES/1", v.memberItem("0042/A")); },
         {{"DB_PART_NAME", Text("@DB/0042/A")}}},
        {"a classification without a member",
         true,
         [](View v) { return v.classificationItem("VALVES/1", nullptr); },
         {}},
        {"a classified member that does not decode (its classification would)",
         true,
         [](View v) { return v.classificationItem("VALVES/1", v.memberItem("gate_valve.prt")); },
         {}},
        {"a classified member without a path",
         true,
         [](View v) { return v.classificationItem("VALVES/1", v.memberItem("")); },
         {}},
        {"a managed generic member",
         true,
         [](View v) { return v.memberItem("0042/B"); },
         {{"DB_PART_NAME", Text("@DB/0042/B")}}},
        {"a managed generic member that does not decode",
         true,
         [](View v) { return v.memberItem("gate_valve.prt"); },
         {}},
        {"an unmanaged generic member",
         false,
         [](View v) { return v.memberItem("gate_valve.prt"); },
         {{"PART_NAME", Text("gate_valve.prt")}}},
        {"a generic member without a path", false, [](View v) { return v.memberItem(""); }, {}},
        // OK comes back with the next choice.
        {"the choice cleared", false, [](View) { return nullptr; }, RowOf(tee), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh library, so SetUp has to follow the reset at once; the
        // lambdas read the new node through the fixture when they are called.
        hostsim::Host::reset();
        SetUp();
        host.partFiles().setManagedMode(c.managed);
        CharxMap item, attributes;
        const bool chosen = Run(
            "FITTINGS",
            [&](hostsim::Dialog& dialog) {
                const hostsim::BrowseView view(dialog.child("m_browseView"));
                // The elbow is the choice every case starts from. It is checked before the next
                // choice so that "stays" and "replaced" have a known starting point.
                view.choose(view.rowItem(fittings, 0));
                EXPECT_EQ(PartCharxOf(dialog), RowOf(elbow));
                view.choose(c.item(view));
                // Fills the required INSTANCE_NAME, without which OK would be refused whatever is
                // chosen. With the text in place, the refusal in the cleared case can only come
                // from the missing choice.
                hostsim::Dialog(*AttributesOf(dialog).GetRequiredStrings(0)).typeText("E-1");
                if (c.cleared) {
                    EXPECT_TRUE(PartCharxOf(dialog).empty());
                    EXPECT_FALSE(dialog.okay()) << "nothing is chosen any more";
                    view.choose(view.rowItem(fittings, 1));
                }
                EXPECT_TRUE(dialog.okay());
                return hostsim::Press::Ok;
            },
            item, attributes);
        EXPECT_TRUE(chosen);
        // An empty map in the table stands for the elbow row as the dialog records it, with the
        // node's part type added.
        EXPECT_EQ(item, c.expected.empty() ? RowOf(elbow) : c.expected);
    }
}

TEST_F(SpecifyItemTest, ARowAfterMembersHoldsOnlyTheRowAndItsValuesFillTheAttributes) {
    host.partFiles().setManagedMode(true);
    CharxMap item, attributes;
    Run(
        "FITTINGS",
        [&](hostsim::Dialog& dialog) {
            const hostsim::BrowseView view(dialog.child("m_browseView"));
            // Two members follow one another so that a recorder that only adds entries is found
            // out: the name under DB_PART_NAME has to be the second one, and after the row is
            // chosen it has to be gone entirely.
            view.choose(view.classificationItem("VALVES/1", view.memberItem("0042/A")));
            view.choose(view.classificationItem("VALVES/2", view.memberItem("0077/C")));
            EXPECT_EQ(PartCharxOf(dialog), (CharxMap{{"DB_PART_NAME", Text("@DB/0077/C")}}))
                << "the second member's name";
            view.choose(view.rowItem(fittings, 0));
            EXPECT_EQ(AttributesOf(dialog).GetOptionalStrings(0)->ask_value(), UString("long radius"))
                << "the row's NOTE fills its field";
            hostsim::Dialog(*AttributesOf(dialog).GetRequiredStrings(0)).typeText("E-1");
            return hostsim::Press::Ok;
        },
        item, attributes);
    EXPECT_EQ(item, RowOf(elbow));
    // Only characteristics that have a field come back as attributes: NOTE from the row and the
    // typed INSTANCE_NAME. The row's PART_NAME and NOMINAL_SIZE have no field here and appear in
    // the item alone.
    EXPECT_EQ(attributes, (CharxMap{{"NOTE", Text("long radius")}, {"INSTANCE_NAME", Text("E-1")}}));
}

TEST_F(SpecifyItemTest, ARequiredTextLeftEmptyRefusesOk) {
    CharxMap item, attributes;
    Run(
        "FITTINGS",
        [&](hostsim::Dialog& dialog) {
            const hostsim::BrowseView view(dialog.child("m_browseView"));
            // With a row chosen, the required text is all that OK still waits for, so each change
            // of OK below comes from typing.
            view.choose(view.rowItem(fittings, 1));
            const hostsim::Dialog name(*AttributesOf(dialog).GetRequiredStrings(0));
            EXPECT_FALSE(dialog.okay()) << "INSTANCE_NAME is empty";
            name.typeText("T-1");
            EXPECT_TRUE(dialog.okay());
            // The gate follows the current text and not whether something was once typed: emptying
            // the field closes OK again, and the next text opens it.
            name.typeText("");
            EXPECT_FALSE(dialog.okay()) << "cleared again";
            name.typeText("T-2");
            return hostsim::Press::Ok;
        },
        item, attributes);
    // The tee carries no NOTE, so that field stays blank. Being optional it does not hold up OK,
    // and it is handed back as an empty text rather than left out.
    EXPECT_EQ(attributes, (CharxMap{{"NOTE", Text("")}, {"INSTANCE_NAME", Text("T-2")}}));
}

TEST_F(SpecifyItemTest, OkKeepsWhatTheRecordHoldsAndTheOptionalValueOfANameInBoth) {
    // Replaces the defaults from SetUp so that SIZE is both an optional and a required text. Both
    // fields are filled with different values below, which shows whose value is kept.
    host.appView().setDefaults(hostsim::AppView::Kind::Part, {{"SIZE", Legacy(2)}}, {{"SIZE", Legacy(2)}});
    // PART_NAME is in the record already and clashes with the member chosen below, while COLOUR
    // clashes with nothing. Both have to survive OK.
    SpecifyItemData data{UString("FITTINGS"), {{"PART_NAME", Text("kept")}}, {{"COLOUR", Text("red")}}};
    const int answer = RunWith(data, [&](hostsim::Dialog& dialog) {
        const hostsim::BrowseView view(dialog.child("m_browseView"));
        view.choose(view.memberItem("gate_valve.prt"));
        hostsim::Dialog(*AttributesOf(dialog).GetOptionalStrings(0)).typeText("optional 2in");
        hostsim::Dialog(*AttributesOf(dialog).GetRequiredStrings(0)).typeText("required 3in");
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    EXPECT_EQ(data.itemCharacteristics, (CharxMap{{"PART_NAME", Text("kept")}}))
        << "an entry of the record is never replaced";
    // SIZE was free in the record, so it is taken over once: "optional 2in" goes in, and "required
    // 3in" finds the name taken.
    EXPECT_EQ(data.attributeCharacteristics,
              (CharxMap{{"COLOUR", Text("red")}, {"SIZE", Text("optional 2in")}}));
}

TEST_F(SpecifyItemTest, CancelLeavesTheRecordAsItWas) {
    SpecifyItemData data{UString("FITTINGS"), {{"PART_NAME", Text("before")}}, {}};
    const int answer = RunWith(data, [&](hostsim::Dialog& dialog) {
        const hostsim::BrowseView view(dialog.child("m_browseView"));
        view.choose(view.rowItem(fittings, 0));
        // With a row chosen and the required text typed, OK would be open. What keeps the record
        // unchanged is thus Cancel itself and not an unfinished dialog.
        hostsim::Dialog(*AttributesOf(dialog).GetRequiredStrings(0)).typeText("E-1");
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(answer, UIFW_CANCELLED);
    EXPECT_EQ(data.itemCharacteristics, (CharxMap{{"PART_NAME", Text("before")}}));
    EXPECT_TRUE(data.attributeCharacteristics.empty());

    // Through RunSpecifyItem a Cancel ends differently: the caller's maps come back empty, not as
    // they were. The stale entries are there to show that old content is removed and not merely
    // left without additions.
    CharxMap item{{"STALE", Value(1)}}, attributes{{"STALE", Value(2)}};
    EXPECT_FALSE(Run(
        "FITTINGS",
        [&](hostsim::Dialog& dialog) {
            const hostsim::BrowseView view(dialog.child("m_browseView"));
            view.choose(view.rowItem(fittings, 0));
            return hostsim::Press::Cancel;
        },
        item, attributes));
    EXPECT_TRUE(item.empty());
    EXPECT_TRUE(attributes.empty());
}

TEST_F(SpecifyItemTest, TheSpecificationOfTheSelectedRunIsCurrentOnlyWhileTheDialogIsUp) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    host.library().setRunSpecification(host.model().run({path.segment(0), path.segment(1)}), "Oil");
    // Selecting the segments of the run is what leads the dialog to the run's specification, so
    // this has to be in place before it starts.
    host.selection().setPersistent({path.segment(0), path.segment(1)});
    struct Case {
        const char* name;
        std::function<hostsim::Press(hostsim::Dialog&)> ending;
        bool fails;
    };
    // The last case leaves by an exception and not by a button: the node holds rows 0 to 2, so row
    // 7 raises an error while the dialog is up.
    const Case cases[] = {
        {"ok",
         [&](hostsim::Dialog& dialog) {
             const hostsim::BrowseView view(dialog.child("m_browseView"));
             view.choose(view.rowItem(fittings, 1));
             hostsim::Dialog(*AttributesOf(dialog).GetRequiredStrings(0)).typeText("T-1");
             return hostsim::Press::Ok;
         },
         false},
        {"cancel", [](hostsim::Dialog&) { return hostsim::Press::Cancel; }, false},
        {"a row the node does not hold",
         [&](hostsim::Dialog& dialog) {
             const hostsim::BrowseView view(dialog.child("m_browseView"));
             view.choose(view.rowItem(fittings, 7));
             return hostsim::Press::Ok;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, and different from the run's "Oil", so that both the switch at
        // the start and the return at the end can be seen by name.
        host.library().setSpecificationName("Steam");
        // The host is not reset between the cases and its list of resets keeps growing, so the
        // count is taken beforehand and exactly one more is expected afterwards.
        const std::size_t resets = host.library().specificationResets().size();
        CharxMap item, attributes;
        auto run = [&] {
            Run(
                "FITTINGS",
                [&](hostsim::Dialog& dialog) {
                    EXPECT_EQ(host.library().specificationName(), "Oil") << "the selected run's";
                    // The dialog itself holds the name that was current before it started; this is
                    // the value to be made current again when it ends.
                    EXPECT_EQ(*DialogOf(dialog).GetActiveSpecification(), UString("Steam"));
                    return c.ending(dialog);
                },
                item, attributes);
        };
        if (c.fails)
            EXPECT_THROW(run(), Error::Exception);
        else
            run();
        // Checked after every ending, the exception included. Returning to the former
        // specification must therefore not hang on the handlers of OK or Cancel alone, or an error
        // would leave "Oil" current for the rest of the session.
        EXPECT_EQ(host.library().specificationName(), "Steam");
        ASSERT_EQ(host.library().specificationResets().size(), resets + 1);
        EXPECT_EQ(host.library().specificationResets().back(), "Steam");
        // A dialog left by an exception has to be taken down as well, not only one the user
        // closed.
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(SpecifyItemTest, AStartWithoutARecordIsRefusedAtEveryCheckingLevel) {
    struct Case {
        int checkingLevel;
        bool reportRaises; // a host whose report of a broken invariant would raise at any level
        int code;
        const char* message;
    };
    // At level 0 the start fails with the plain code and message. The second case arms the report
    // of the broken invariant to raise 77, and the code is still 1525480, so the report was not
    // asked for. At level 1 the report itself is the error, with the failed condition on a line
    // ahead of the message.
    const Case cases[] = {
        {0, false, 1525480, "Specify Item is being launched without start node data."},
        // The broken invariant is reported only above level 0.
        {0, true, 1525480, "Specify Item is being launched without start node data."},
        {1, false, ERROR_ASSERTION_CODE,
         "specifyItemData != NULL\nSpecify Item is being launched without start node data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.checkingLevel) + (c.reportRaises ? ", the report raising" : ""));
        host.setCheckingLevel(c.checkingLevel);
        host.library().setSpecificationName("Steam");
        if (c.reportRaises)
            host.failures().raiseNext("ERROR_assertion_failed", 77, "reported");
        try {
            // No user script is queued, since the refusal has to come before the dialog is up. The
            // line after it is reached only if nothing is thrown.
            host.framework().createCommand(kSpecifyItem, nullptr);
            ADD_FAILURE() << "the dialog opened";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_SpecifyItem");
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        // The refusal comes before the current specification is touched: there is no reset to
        // record, and "Steam" is still current.
        EXPECT_TRUE(host.library().specificationResets().empty()) << "nothing was set aside";
        EXPECT_EQ(host.library().specificationName(), "Steam");
        EXPECT_EQ(host.memory().outstanding(), 0u);
        // In the second case the armed raise is still waiting at this point. Left in place it
        // would strike in the third case, where the report is made, and give 77 instead of
        // ERROR_ASSERTION_CODE.
        host.failures().clear(); // the report never asked for
    }
}
