// Corner Preference: the dialog shows the routing corner preference, loads the preferred value
// for a new method, writes the chosen corner into "Preferences.RoutingPath" at Apply (refusing a
// table bend without a table, telling a refused write), and deletes its block's builder when it
// closes.
#include "CornerBlockOwner.hpp"
#include "RoutingUI_CornerPreference.hpp"
#include "RoutingUI_CornerTypeUI.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/ErrorText.hpp"
#include "control/hostsim.hpp"
#include "library/PartFiles.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

using namespace Velt;
using RoutingUI::CornerTypeUI;

namespace {

// Drives the dialog against a simulated host. Run installs a script that plays the user, then runs
// the command. The script receives the open dialog, its corner block and the block's component,
// and answers with the button to press. Whatever lives only while the dialog is open, such as the
// block's builder, is examined inside the script. The journal, the preference record and the
// messages outlast the dialog and are checked after Run returns, with Writes turning the journal
// into comparable text.
constexpr const char* kDialog = "Velt::RoutingUI::CornerPreference";

// One write the preferences received: operation and value as text.
struct Write {
    std::string operation;
    // Integers appear in plain decimal and doubles as std::to_string gives them, with six
    // decimals, so a radius of 25.0 reads "25.000000". Expected values must be spelled the same
    // way.
    std::string value;
    // Lets EXPECT_EQ compare whole vectors of writes, so order, repeats and missing entries all
    // count.
    friend bool operator==(const Write&, const Write&) = default;
};
// GoogleTest finds this operator by argument-dependent lookup and prints a failed comparison as
// SetCornerType(0) rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Write& w) {
    return out << w.operation << "(" << w.value << ")";
}

// Keeps journal order and repeated operations, and leaves the journal as it was. It reads
// everything journalled since the last reset or clear, not just the calls of the latest Apply.
std::vector<Write> Writes(hostsim::Host& host) {
    std::vector<Write> writes;
    for (const JAM::Call& call : host.journal().calls()) {
        if (call.interfaceName != "Preferences.RoutingPath")
            continue;
        // at(0) throws when a call carries no argument, so this helper suits only operations that
        // take a value first. An argument that is neither integer, double nor string gives an
        // empty text.
        const JAM::Value& value = call.args.at(0);
        std::string text;
        if (const auto* n = std::get_if<long long>(&value))
            text = std::to_string(*n);
        else if (const auto* d = std::get_if<double>(&value))
            text = std::to_string(*d);
        else if (const auto* s = std::get_if<std::string>(&value))
            text = *s;
        writes.push_back({call.operation, text});
    }
    return writes;
}

// GoogleTest constructs a new fixture, and with it a new host, for each test. Tests that loop over
// cases share one host and therefore reset it themselves.
class CornerPreferenceDialog : public ::testing::Test {
protected:
    hostsim::Host host;

    // Runs the dialog; the user acts on the corner block and presses what the script answers.
    int Run(const std::function<hostsim::Press(hostsim::Dialog& dialog, hostsim::Dialog& block,
                                               CornerTypeUI&)>& user) {
        // The script has to be registered before createCommand, because the dialog runs, and asks
        // for its user, inside that call.
        host.user().on(kDialog, [&](hostsim::Dialog& dialog) {
            // The block is reached by its member name in the dialog. The cast to a reference
            // throws std::bad_cast if the component is of another type, so a script never starts
            // with an unusable block.
            hostsim::Dialog block = dialog.child("m_routeAssignCornerCornerBlock");
            return user(dialog, block, dynamic_cast<CornerTypeUI&>(block.component()));
        });
        return host.framework().createCommand(kDialog);
    }
};

} // namespace

// The dialog opens on the current preference; S-Bend and S-Elbow, hidden by the dialog, come
// back where the application view offers them.
TEST_F(CornerPreferenceDialog, OpensOnTheCurrentPreference) {
    struct Case {
        const char* name;
        int mask;
        // One expectation serves both S-Bend and S-Elbow, since the same bit of the mask governs
        // them: 63 & ~8 is 55, which leaves every other corner offered.
        bool sBendShown;
    };
    for (const Case& c :
         {Case{"the view offers S-bends", 63, true}, Case{"the view offers none", 63 & ~8, false}}) {
        SCOPED_TRACE(c.name);
        // The reset comes first in each round, so that the journal and settings of the previous
        // case are gone before this case sets up its own.
        hostsim::Host::reset();
        // S-Elbow is shown only in this base application. With another one it would stay hidden
        // even under the full mask 63, and the first case would fail.
        host.appView().setBaseApplication(82);
        host.pathPreferences().setCornerMask(c.mask);
        // The fields are corner code, by-ratio flag, ratio, radius and table name. Code 0 with the
        // flag set is a bend by ratio, so the dialog must show 1.75 and not the radius 30.
        host.pathPreferences().setCornerPreference({0, true, 1.75, 30.0, ""});
        Run([&](hostsim::Dialog& dialog, hostsim::Dialog&, CornerTypeUI& corner) {
            EXPECT_EQ(dialog.component().ask_title(), "Corner Preference");
            EXPECT_EQ(corner.GetCornerType(), CornerTypeUI::Bend);
            EXPECT_EQ(corner.GetBendMethod(), CornerTypeUI::RatioToDiameter);
            EXPECT_EQ(corner.GetRatio(), 1.75);
            EXPECT_EQ(corner.IsCornerTypeVisible(CornerTypeUI::SBend), c.sBendShown);
            EXPECT_EQ(corner.IsCornerTypeVisible(CornerTypeUI::SElbow), c.sBendShown);
            return hostsim::Press::Cancel;
        });
        // The journal also covers the opening, so this shows as well that loading the preference
        // into the block writes nothing back.
        EXPECT_TRUE(Writes(host).empty()) << "Cancel writes nothing";
    }
}

// The dialog hands the framework's layout one item, its "Corner" group.
TEST_F(CornerPreferenceDialog, LaysOutAsItsCornerGroup) {
    Run([&](hostsim::Dialog& dialog, hostsim::Dialog&, CornerTypeUI&) {
        const std::vector<UIFW_dialog_item_s> items = dialog.dialogItems();
        EXPECT_EQ(items.size(), 1u);
        // ASSERT_EQ cannot be used here because it needs a function returning void, and this
        // lambda returns a Press. The early return protects items[0] instead.
        if (items.size() != 1)
            return hostsim::Press::Cancel;
        // Compares addresses: the item must be the dialog's own group object, not merely one of
        // the same type.
        EXPECT_EQ(items[0].component, &dialog.child("m_groupAttrib").component());
        EXPECT_EQ(items[0].componentType, MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        return hostsim::Press::Cancel;
    });
}

// A new method loads the preferred radius or ratio into its field.
TEST_F(CornerPreferenceDialog, ANewMethodLoadsThePreferredValue) {
    host.pathPreferences().setCornerPreference({0, false, 2.5, 45.0, ""});
    Run([&](hostsim::Dialog&, hostsim::Dialog& block, CornerTypeUI& corner) {
        // The typed 10 replaces the 45 the dialog opened with. Without it, reading 45 at the end
        // would not prove that the change of method loaded it again.
        block.child("m_routeCornerRadius").type(10.0);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::RatioToDiameter);
        EXPECT_EQ(corner.GetRatio(), 2.5);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::Radius);
        EXPECT_EQ(corner.GetRadius(), 45.0) << "the typed radius gives way to the preferred one";
        return hostsim::Press::Cancel;
    });
}

// What Apply writes for each corner type and method, and the corner new paths get afterwards.
TEST_F(CornerPreferenceDialog, ApplyWritesTheChosenCorner) {
    struct Case {
        const char* name;
        // The method counts only for Bend. Other types carry 0, which is never chosen in the
        // dialog.
        int type, method;
        std::vector<Write> writes;
        int corner; // the record's corner code afterwards
        bool byRatio;
    };
    // The block's type, the code written and the code recorded are three different numberings. A
    // table bend writes type 0, then 2, and the record ends at 4. The last four types write
    // nothing, so their record keeps 1, the corner a reset host starts with.
    const Case cases[] = {
        {"none", CornerTypeUI::None, 0, {{"SetCornerType", "-1"}}, -1, false},
        {"a miter", CornerTypeUI::Miter, 0, {{"SetCornerType", "1"}}, 1, false},
        {"a bend by radius",
         CornerTypeUI::Bend,
         CornerTypeUI::Radius,
         {{"SetCornerType", "0"}, {"SetBendRadius", "25.000000"}, {"SetBendMethod", "0"}},
         0,
         false},
        {"a bend by ratio",
         CornerTypeUI::Bend,
         CornerTypeUI::RatioToDiameter,
         {{"SetCornerType", "0"}, {"SetBendRatio", "1.500000"}, {"SetBendMethod", "1"}},
         0,
         true},
        {"a bend by a table",
         CornerTypeUI::Bend,
         CornerTypeUI::BendRadiusTable,
         {{"SetCornerType", "0"},
          {"SetCornerType", "2"},
          {"SetBendTableName", "PREF_TABLE"},
          {"SetBendMethod", "2"}},
         4,
         false},
        {"a U-bend", CornerTypeUI::UBend, 0, {}, 1, false},
        {"a U-elbow", CornerTypeUI::UElbow, 0, {}, 1, false},
        {"a cope", CornerTypeUI::Cope, 0, {}, 1, false},
        {"a mitered bend", CornerTypeUI::MiteredBend, 0, {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        // U-Elbow and Cope are offered only in this base application, so it must be set before the
        // dialog opens for those cases to be chosen.
        host.appView().setBaseApplication(82);
        host.pathPreferences().bendTableFile("/tables/pref.txt", "TABLE PREF_TABLE\n25.4 38.1\n");
        // Starts at a value Apply is not expected to return, so the check for 0 fails if the
        // script never reached apply().
        int applied = -1;
        Run([&](hostsim::Dialog& dialog, hostsim::Dialog& block, CornerTypeUI& corner) {
            block.child("m_routeCornerTypeOptions").choose(c.type);
            if (c.type == CornerTypeUI::Bend)
                block.child("m_routeCornerBendOptions").choose(c.method);
            // The values last: a new type or method loads the preferred ones.
            if (c.type == CornerTypeUI::Bend && c.method == CornerTypeUI::Radius)
                block.child("m_routeCornerRadius").type(25.0);
            if (c.type == CornerTypeUI::Bend && c.method == CornerTypeUI::RatioToDiameter)
                block.child("m_routeCornerRatioToDiameter").type(1.5);
            if (c.type == CornerTypeUI::Bend && c.method == CornerTypeUI::BendRadiusTable) {
                // The answer is queued before the press, because pressing the import button opens
                // the file box at once.
                host.partFiles().answerFileBox(MT_FILEBOX_OK, "/tables/pref.txt");
                block.child("m_routeCornerImportBendRadiusTable").press();
                EASYTL_app* app =
                    EASYTL_appFactory::Ask(corner.GetRouteCornerBendRadiusTable()->ask_tree_list());
                // The row is looked up by its table's name, so the test does not depend on its
                // position. The click hands the table to the block's builder, from which Apply
                // takes the name it writes.
                for (int row : app->Rows()) {
                    if (app->RowTexts(row).front() == UString("PREF_TABLE"))
                        app->Click(row);
                }
            }
            // Applying inside the script and then cancelling keeps the writes down to those of a
            // single Apply. Cancel does not take them back, as the record read below shows.
            applied = dialog.apply();
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(applied, 0);
        EXPECT_EQ(Writes(host), c.writes);
        const ROUTE_corner_pref_s record = host.pathPreferences().cornerPreference();
        EXPECT_EQ(record.corner, c.corner);
        EXPECT_EQ(record.byRatio, c.byRatio);
        // Only the table case has this method: the others use 0 or 1, so their table name is not
        // examined.
        if (c.method == CornerTypeUI::BendRadiusTable) {
            EXPECT_EQ(record.bendTableName, "PREF_TABLE");
        }
    }
}

// A bend by a bend radius table cannot be applied before a table is chosen.
TEST_F(CornerPreferenceDialog, ATableBendWithoutATableIsRefused) {
    host.pathPreferences().bendTableFile("/tables/refuse.txt", "TABLE REFUSE_TABLE\n25.4 38.1\n");
    Run([&](hostsim::Dialog& dialog, hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
        // okay() runs the dialog's check without closing it, so one script can ask repeatedly as
        // the choice changes: refused with no table, refused with a table merely listed, accepted
        // once its row is clicked.
        EXPECT_FALSE(dialog.okay());
        host.partFiles().answerFileBox(MT_FILEBOX_OK, "/tables/refuse.txt");
        block.child("m_routeCornerImportBendRadiusTable").press();
        EXPECT_FALSE(dialog.okay()) << "a table shown is not yet chosen";
        EASYTL_app* app = EASYTL_appFactory::Ask(corner.GetRouteCornerBendRadiusTable()->ask_tree_list());
        for (int row : app->Rows()) {
            if (app->RowTexts(row).front() == UString("REFUSE_TABLE"))
                app->Click(row);
        }
        EXPECT_TRUE(dialog.okay());
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::Radius);
        EXPECT_TRUE(dialog.okay());
        return hostsim::Press::Cancel;
    });
}

// A write the preferences refuse is told with the host's text and Apply answers its status; what
// was written before it stays.
TEST_F(CornerPreferenceDialog, ARefusedWriteIsToldAndApplyAnswersItsStatus) {
    constexpr int kRefused = 1525026;
    // Only the next SetBendRadius is refused. The refused call still reaches the journal, so
    // Writes lists it below, and the absence of SetBendMethod shows that Apply stopped there.
    host.failures().failNext("Preferences.RoutingPath.SetBendRadius", kRefused);
    // Starts at the success value, so the comparison with kRefused fails unless apply() really
    // returned the refusal.
    int applied = 0;
    Run([&](hostsim::Dialog& dialog, hostsim::Dialog& block, CornerTypeUI&) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::Radius);
        block.child("m_routeCornerRadius").type(25.0);
        applied = dialog.apply();
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(applied, kRefused);
    EXPECT_EQ(Writes(host), (std::vector<Write>{{"SetCornerType", "0"}, {"SetBendRadius", "25.000000"}}));
    EXPECT_EQ(host.pathPreferences().bendMethod(), 0);
    const auto& messages = host.messages().all();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, "framework error");
    char text[ERROR_MESSAGE_SIZE] = "";
    ERROR_decode(kRefused, text);
    // Guards the comparison that follows: if the status had no text, two empty strings would match
    // and prove nothing.
    EXPECT_NE(std::string(text), "");
    EXPECT_EQ(messages.back().sent, text);
}

// Closing the dialog deletes the block's own builder through the host update.
TEST_F(CornerPreferenceDialog, ClosingDeletesTheBlocksBuilder) {
    tag_t builder = NULL_TAG;
    const int updatesBefore = host.updates();
    Run([&](hostsim::Dialog&, hostsim::Dialog&, CornerTypeUI& corner) {
        // Only the tag is carried out of the script. The builder is deleted when the dialog
        // closes, so a pointer kept here would dangle, while a tag can still be looked up.
        builder = corner.GetCornerTypeBuilder()->Tag();
        return hostsim::Press::Cancel;
    });
    ASSERT_NE(builder, NULL_TAG);
    EXPECT_EQ(TAG_ask_pointer_of_tag(builder), nullptr);
    EXPECT_EQ(host.updates(), updatesBefore + 1);
}

// Apply journals a bend by table as the host replays it: corner type 0, then 2, then the table
// the block's builder holds and the method; OK's check journals nothing.
TEST_F(CornerPreferenceDialog, ATableBendIsJournalledInItsOrderAndOkayJournalsNothing) {
    host.pathPreferences().bendTableFile("/tables/order.txt", "TABLE ORDER_TABLE\n25.4 38.1\n");
    std::vector<std::string> journalled;
    Run([&](hostsim::Dialog& dialog, hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::Bend);
        block.child("m_routeCornerBendOptions").choose(CornerTypeUI::BendRadiusTable);
        host.partFiles().answerFileBox(MT_FILEBOX_OK, "/tables/order.txt");
        block.child("m_routeCornerImportBendRadiusTable").press();
        EASYTL_app* app = EASYTL_appFactory::Ask(corner.GetRouteCornerBendRadiusTable()->ask_tree_list());
        for (int row : app->Rows()) {
            if (app->RowTexts(row).front() == UString("ORDER_TABLE"))
                app->Click(row);
        }
        // Choosing the row is itself journalled on the builder. Clearing here leaves only what the
        // OK check and Apply add.
        host.journal().clear();
        EXPECT_TRUE(dialog.okay());
        EXPECT_TRUE(host.journal().calls().empty());
        // The check did ask the builder for its table name, once, but outside the journal. This
        // tells a silent question apart from no question at all.
        EXPECT_EQ(
            host.journal().unjournalledCalls("Routing.CornerTypeBuilder", "AskBendRadiusTableName").size(),
            1u);
        EXPECT_EQ(dialog.apply(), 0);
        // Takes the calls of every interface, unlike Writes, so the builder's table name query
        // shows up in its place between the second SetCornerType and SetBendTableName.
        for (const JAM::Call& call : host.journal().calls())
            journalled.push_back(call.interfaceName + "." + call.operation);
        return hostsim::Press::Cancel;
    });
    const std::vector<Write> writes = Writes(host);
    EXPECT_EQ(writes, (std::vector<Write>{{"SetCornerType", "0"},
                                          {"SetCornerType", "2"},
                                          {"SetBendTableName", "ORDER_TABLE"},
                                          {"SetBendMethod", "2"}}));
    EXPECT_EQ(journalled, (std::vector<std::string>{"Preferences.RoutingPath.SetCornerType",
                                                    "Preferences.RoutingPath.SetCornerType",
                                                    "Routing.CornerTypeBuilder.AskBendRadiusTableName",
                                                    "Preferences.RoutingPath.SetBendTableName",
                                                    "Preferences.RoutingPath.SetBendMethod"}));
}

// The host update runs when the dialog closes, also when its block never got a builder.
TEST_F(CornerPreferenceDialog, ClosingRunsTheHostUpdateAlsoWithoutABuilder) {
    // The factory returns no builder once, so the block raises its error while the dialog is being
    // opened, and the exception travels out through Run.
    host.failures().emptyNext("Routing::CornerTypeBuilderFactory::Create");
    const int updatesBefore = host.updates();
    EXPECT_THROW(
        Run([&](hostsim::Dialog&, hostsim::Dialog&, CornerTypeUI&) { return hostsim::Press::Cancel; }),
        Error::Exception);
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    // Exactly one update is expected even though there is no builder to delete, so the closing
    // path must not make the update depend on having one.
    EXPECT_EQ(host.updates(), updatesBefore + 1);
}

// The dialog's block keeps no retain flag: the elbow an earlier block stored is forgotten, and a
// later block that would keep it finds none.
TEST_F(CornerPreferenceDialog, ForgetsTheElbowAnEarlierBlockStored) {
    host.placeParts().addPartFile({"ELBOW_FORGOT", "elbow_forgot.prt", "", {}, 0, {}, {}, false, false});
    // Takes the place of the next Specify Item dialog and fills in its data as if the user had
    // picked a part. The angle of 90 matters, as the block does not load an elbow of another
    // angle.
    host.user().standInNext("Velt::RoutingUI::SpecifyItem", [](void* initObject, void*) {
        auto* data = static_cast<RoutingUI::SpecifyItemData*>(initObject);
        data->itemCharacteristics = {
            {UString("PART_NAME"), Routing::RouteCharacteristicValue(UString("ELBOW_FORGOT"))},
            {UString("MEMBER_NAME"), Routing::RouteCharacteristicValue(UString("ELBOW_FORGOT 90"))},
            {UString("ELBOW_ANG"), Routing::RouteCharacteristicValue(90.0)}};
        return UIFW_ACCEPTED;
    });
    RoutingUI::Testing::RunCornerBlock(host, {}, [&](hostsim::Dialog& block, CornerTypeUI& corner) {
        block.child("m_routeCornerTypeOptions").choose(CornerTypeUI::SElbow);
        block.child("m_routeCornerSpecifyElbow").press();
        // Proves that there was something to forget. Without it, the later checks would pass even
        // if no elbow had ever been stored.
        EXPECT_TRUE(corner.HasStoredElbowCharx());
    });
    Run([&](hostsim::Dialog&, hostsim::Dialog&, CornerTypeUI& corner) {
        EXPECT_FALSE(corner.HasStoredElbowCharx());
        return hostsim::Press::Cancel;
    });
    // This owner sets the retain flag, so an elbow that survived the dialog would reappear here
    // and be handed to the new builder. Finding neither characteristics nor a part shows it was
    // dropped, not just hidden by the dialog.
    RoutingUI::Testing::RunCornerBlock(
        host, {true, false, nullptr}, [&](hostsim::Dialog&, CornerTypeUI& corner) {
            EXPECT_FALSE(corner.HasStoredElbowCharx());
            EXPECT_TRUE(corner.GetCornerTypeBuilder()->ElbowPartCharacteristics().empty());
            EXPECT_TRUE(corner.GetCornerTypeBuilder()->ElbowPartHandOvers().empty());
        });
}
