// "Part Options" of Place Part, run by its registered name as the framework runs it: the
// reference set remembered between uses, the layer defaults of the application view, the event
// type its owner reads, the settings flags, and the screw-seat holder on a stock, a blind flange,
// a tee and an elbow, down to where the screw seat lands.
#include "RoutingUI_PlacePartOptions.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/Route.hpp"
#include "selection/SelectionFilter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Math::Point3;
using Math::Vector3;
using Routing::RouteCharacteristicValue;

namespace {

// Serves three purposes in these tests: the name a script waits for, the name the command is
// created by, and the key the remembered properties are stored under. The three must stay equal
// for a script and a memory to reach the same block.
constexpr const char* kOptions = "Velt::RoutingUI::PlacePartOptions";
// Slack for rounding in a bound that is meant to be zero. It is tighter than the 1e-7 used for
// comparing points.
constexpr double kNear = 1e-9;

// Compares coordinate by coordinate with an absolute tolerance, so the allowed error does not grow
// with the size of the model. A value that is off by 1e-6 already fails.
void ExpectNear(const Point3& actual, const Point3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-7);
    EXPECT_NEAR(actual.y, expected.y, 1e-7);
    EXPECT_NEAR(actual.z, expected.z, 1e-7);
}
// Goes through the point version so that both kinds share one tolerance. The type of the first
// argument picks the overload, which lets callers write the expected value as a bare braced
// triple.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    ExpectNear(Math::AsPoint(actual), Math::AsPoint(expected));
}

Routing::CharxMap ComponentId(const char* id) {
    return {{UString("ISOGEN_COMPONENT_ID"), RouteCharacteristicValue(UString(id))}};
}

// Each test gets its own fixture object, while tests that loop over cases call Host::reset() at
// the start of a case. Parts, components and tags made before a reset belong to the earlier case,
// so a case builds its model after it.
struct PartOptions : ::testing::Test {
    hostsim::Host host;

    // Opens the block as the framework opens it; the script sees it. Answers the command's answer.
    int open(const std::function<void(hostsim::Dialog&, PlacePartOptions&)>& script,
             hostsim::Press press = hostsim::Press::Cancel) {
        // The script has to be queued before the command is created, because the command is what
        // runs it. The script is held by reference, which is enough since it runs before this
        // function returns.
        host.user().next(kOptions, [&, press](hostsim::Dialog& dlg) {
            // A cast to a reference throws std::bad_cast when the registered name yields another
            // class, so a wrong registration stops the test here instead of handing the script a
            // wrong object.
            script(dlg, dynamic_cast<PlacePartOptions&>(dlg.component()));
            return press;
        });
        return host.framework().createCommand(kOptions);
    }

    // The block's warnings: the framework's, with the flag clear; no other kind of warning.
    std::vector<std::string> warnings() {
        // The list is rebuilt from the host's messages at every call and nothing is removed from
        // them. Counts therefore add up within a test: after one warning and then another, the
        // second call answers both.
        std::vector<std::string> shown;
        for (const auto& message : host.messages().all()) {
            // The checks sit in the helper, so a test that asks for the warnings also fails on a
            // message of the wrong kind, even if the returned list is the expected one.
            EXPECT_NE(message.kind, "block warning") << message.shown;
            EXPECT_NE(message.kind, "warning") << message.shown;
            if (message.kind == "framework warning") {
                EXPECT_FALSE(message.flag) << message.shown;
                shown.push_back(message.shown);
            }
        }
        return shown;
    }

    // A screw seat: its part, placed once at the origin, with one fixture port pointing down Z.
    struct ScrewSeat {
        // The three tags have different uses: the instance is what the block is loaded with, the
        // component is what the alignment functions move, and the port is read back to see where
        // the screw seat landed.
        tag_t component;
        tag_t instance;
        tag_t port;
    };
    // The port starts at the origin with the align vector (0, 0, -1). Tests rely on this start: a
    // port still at (0, 0, 0) after a call means that nothing was moved.
    ScrewSeat screwSeat() {
        const tag_t part = host.model().part("SCREW_SEAT");
        host.model().setScrewSeat(part, true);
        const tag_t component = host.model().component(part);
        const tag_t port = host.model().port({0, 0, 0}, {0, 0, -1}, component);
        return {component, host.model().instanceOf(component), port};
    }

    // Looks the port up again at each call, so a position read after a placement is the current
    // one. The tag must name a ROUTE_port, because the result is dereferenced.
    const ROUTE_port& portOf(tag_t port) const { return *Geom::Find<ROUTE_port>(port); }

    // A blind flange at x = 200: its pipe side (the port, pointing +X) at x = 200 and its blind
    // face at x = 190, both rims of radius 50.
    tag_t blindFlange(bool withPort = true) {
        // The geometry below is given in the part's own coordinates, with the pipe side at x = 0
        // and the blind face at x = -10. The component's translation by 200 turns these into 200
        // and 190.
        const tag_t part = host.model().part("FLANGE");
        const tag_t pipeRim = host.geometry().circle({0, 0, 0}, 50.0, {1, 0, 0}, part);
        const tag_t blindRim = host.geometry().circle({-10, 0, 0}, 50.0, {1, 0, 0}, part);
        host.geometry().body({host.geometry().planarFace({-10, 0, 0}, {-1, 0, 0}, part),
                              host.geometry().planarFace({0, 0, 0}, {1, 0, 0}, part),
                              host.geometry().cylindricalFace({0, 0, 0}, {1, 0, 0}, 50.0, part)},
                             {pipeRim, blindRim}, false, part);
        Math::Transform at;
        at.translation = {200, 0, 0};
        const tag_t flange = host.model().component(part, NULL_TAG, at);
        // The id is set on the component here, whereas the test of the component ids sets it on
        // the part. The block has to find it either way.
        host.model().setCharacteristics(flange, ComponentId("FLANGE-BLIND"));
        // Unlike the rims and faces, the port is given in model coordinates, hence 200 and not 0.
        // Leaving it out gives a flange that is still recognised by its id but has no direction to
        // place along.
        if (withPort)
            host.model().port({200, 0, 0}, {1, 0, 0}, flange);
        return flange;
    }
};

// The block made ready for a screw seat on the object, as Place Part makes it.
void LoadScrewSeat(PlacePartOptions& options, tag_t instance, tag_t object) {
    // Callers set the holder's start and end, or pick them, after this. The instance and the
    // object come first because the picks are checked against the object and the placement moves
    // the instance.
    options.SetLoadedInstance(instance);
    options.SetObjectForScrewSeatPlacement(object);
    // The group is hidden when the block opens, so it has to be shown explicitly.
    options.GetScrewSeatLocationGroup()->set_visibility(true);
}

} // namespace

// --- Reference set and its dialog memory ----------------------------------------------------

TEST_F(PartOptions, TheRememberedReferenceSetIsChosenAgainWhenThePartHasIt) {
    struct Case {
        const char* name;
        const char* remembered; // null: nothing remembered
        std::vector<UString> available;
        const char* shown;
    };
    // The remembered name is looked up without regard to letter case and the first match in the
    // part's order wins: "light" meets "Light" before "LIGHT". What is shown is the part's
    // spelling, not the remembered one. Without a match the choice is "Entire Part".
    const Case cases[] = {
        {"nothing remembered", nullptr, {UString("MODEL"), UString("LIGHT")}, "Entire Part"},
        {"the part lacks it", "HEAVY", {UString("MODEL"), UString("LIGHT")}, "Entire Part"},
        {"the same name", "LIGHT", {UString("MODEL"), UString("LIGHT")}, "LIGHT"},
        {"other letter case", "light", {UString("MODEL"), UString("Light"), UString("LIGHT")}, "Light"},
        {"no reference sets", "LIGHT", {}, "Entire Part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, a name remembered for one case would still be there in the next, and
        // the case with nothing remembered would depend on its place in the table.
        hostsim::Host::reset();
        // The memory is filled before the block is opened, since the block is given its remembered
        // properties on opening and not when the reference sets arrive.
        if (c.remembered)
            host.framework().rememberProperty(kOptions, {UString("REFSET"), UString(c.remembered)});
        open([&](hostsim::Dialog&, PlacePartOptions& options) {
            // This call makes the choice: it fills the list and then selects the remembered name
            // if the part has it.
            options.SetAvailableRefSets(c.available);
            EXPECT_EQ(options.GetCurrentReferenceSet().str(), c.shown);
            // The entries are exactly the part's reference sets. "Entire Part" can be the current
            // choice without being one of them.
            EXPECT_EQ(options.GetUICompReferenceSet()->ask_entries()->ask_entries(), c.available);
            EXPECT_FALSE(options.GetUICompReferenceSet()->GetReadWrite());
        });
    }
}

TEST_F(PartOptions, OkKeepsTheCurrentReferenceSetForTheNextUseAndPublishesNoEmptyOne) {
    // The block is closed with Ok here, which is when it publishes its properties; the helper's
    // default is Cancel.
    open([](hostsim::Dialog&, PlacePartOptions& options) { options.SetCurrentRefSet(UString("LIGHT")); },
         hostsim::Press::Ok);
    const UI::FW::PropertyList& kept = host.framework().rememberedProperties(kOptions);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].privateName.str(), "REFSET");
    // std::get throws if the property holds another type than a text, so this line checks the
    // stored type as well as the value.
    EXPECT_EQ(std::get<UString>(kept[0].value).str(), "LIGHT");
    EXPECT_EQ(kept[0].classId, PlacePartOptionsClassId);
    EXPECT_EQ(kept[0].mask, 4u);
    // There is no reset between the two openings, because the second one must find what the first
    // one left.
    open(
        [](hostsim::Dialog&, PlacePartOptions& options) {
            // The previous reference set is already known before the part's reference sets are
            // given; it becomes the current one only with the next call.
            EXPECT_EQ(options.GetPrevRefSet().str(), "LIGHT");
            options.SetAvailableRefSets({UString("MODEL"), UString("LIGHT")});
            EXPECT_EQ(options.GetCurrentReferenceSet().str(), "LIGHT");
            // Emptied after "LIGHT" was current, so the Ok that follows has an empty name to deal
            // with and not merely an untouched block.
            options.SetCurrentRefSet(UString(""));
        },
        hostsim::Press::Ok);
    // The loop passes on an empty list too. It also shows that the earlier "LIGHT" is gone: if it
    // had been kept, it would still carry this class id.
    for (const UI::FW::Property& property : host.framework().rememberedProperties(kOptions))
        EXPECT_NE(property.classId, PlacePartOptionsClassId) << "an empty reference set was published";
}

TEST_F(PartOptions, SetPropertyTakesReferenceSetTextsByPrivateNameInAnyCase) {
    struct Case {
        const char* name;
        UI::FW::Property property;
        const char* previous;
    };
    // The whole name has to match, apart from letter case, so "REFSETS" is ignored although it
    // begins with the right letters. A number under the right name is ignored as well and is not
    // turned into a text.
    const Case cases[] = {
        {"upper case", {UString("REFSET"), UString("A")}, "A"},
        {"lower case", {UString("refset"), UString("B")}, "B"},
        {"mixed case", {UString("RefSet"), UString("C")}, "C"},
        {"another name", {UString("REFSETS"), UString("D")}, ""},
        {"not a text", {UString("REFSET"), 5}, ""},
    };
    open([&](hostsim::Dialog&, PlacePartOptions& options) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Cleared before each property. Otherwise an ignored property would leave "C" from the
            // case before, and the expected empty text would not be seen.
            options.SetPrevRefSet(UString(""));
            options.set_property(c.property);
            EXPECT_EQ(options.GetPrevRefSet().str(), c.previous);
        }
    });
}

// --- Layers, settings, event type -------------------------------------------------------------

TEST_F(PartOptions, TheApplicationViewsPartLayerGivesTheLayerDefaults) {
    struct Case {
        int partLayer;
        int option;
        int layer;
        bool layerSensitive;
    };
    // A part layer above zero is taken over with option 2 and is the one case where the layer can
    // be edited: 5 gives layer 5. Both 0 and -1 fall back to layer 1 and differ only in the
    // option, 0 and 1.
    const Case cases[] = {{0, 0, 1, false}, {-1, 1, 1, false}, {5, 2, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partLayer);
        hostsim::Host::reset();
        // The part layer must be set before the block is opened, because the defaults are read
        // while it is being set up.
        host.appView().setPartLayer(c.partLayer);
        open([&](hostsim::Dialog&, PlacePartOptions& options) {
            EXPECT_EQ(options.GetLayerOption(), c.option);
            EXPECT_EQ(options.GetLayer(), c.layer);
            EXPECT_EQ(options.GetUICompLayer()->ask_sensitivity(), c.layerSensitive);
            EXPECT_EQ(options.GetUICompmLayerOptions()->ask_option(0).str(), "##17Work");
            // The count covers the direct members; the settings and screw-seat groups count as one
            // each and their own members are not included.
            EXPECT_EQ(options.GetMainGroup()->ask_members().size(), 7u);
            EXPECT_FALSE(options.GetScrewSeatLocationGroup()->ask_visibility());
        });
    }
}

TEST_F(PartOptions, TheGroupsHoldTheirMembersInOrder) {
    struct Case {
        const char* group;
        std::vector<const char*> members;
    };
    const Case cases[] = {
        {"m_mainGroup",
         {"m_partName", "m_referenceSet", "m_layerOptions", "m_layer", "m_settingsGroup",
          "m_screwSeatLocationGroup", "m_alternatePlacement"}},
        {"m_settingsGroup", {"m_lockEngagement", "m_lockRotation", "m_fixPart", "m_defaultOStock"}},
        {"m_screwSeatLocationGroup",
         {"m_screwSeatStartSelectPoint", "m_screwSeatEndSelectPoint", "m_screwSeatLength",
          "m_screwSeatAngle"}},
    };
    open([&](hostsim::Dialog& dlg, PlacePartOptions&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.group);
            auto& group = dynamic_cast<UICOMP_group&>(dlg.child(c.group).component());
            // Comparing the lists of pointers catches a missing, an added and a moved member
            // alike. The members are looked up from the dialog by name, whatever group they are
            // nested in.
            std::vector<UICOMP*> expected;
            for (const char* member : c.members)
                expected.push_back(&dlg.child(member).component());
            EXPECT_EQ(group.ask_members(), expected);
        }
    });
}

TEST_F(PartOptions, TheAlternatePlacementsAreOfferedWithTheirIcons) {
    open([&](hostsim::Dialog&, PlacePartOptions& options) {
        // The order of the texts matters beyond its look: the value is an index into this list, so
        // 0 stands for "Routing Placement" and 3 for the fourth entry. Texts and icons are matched
        // by position and must be changed together.
        const UICOMP_enum* alternate = options.GetAltSolutionsEnum();
        const std::vector<UString> texts{UString("Routing Placement"), UString("Routing Transform"),
                                         UString("Assembly Constraints"), UString("##57Absolute"),
                                         UString("Along Curve")};
        const std::vector<UString> icons{UString("rt_part"), UString("rt_path_transform"),
                                         UString("mate_components"), UString("point"), UString("spline")};
        EXPECT_EQ(alternate->ask_options(), texts);
        EXPECT_EQ(alternate->ask_option_icons(), icons);
        EXPECT_EQ(alternate->ask_value(), 0);
        EXPECT_FALSE(alternate->ask_with_group());
        EXPECT_EQ(alternate->ask_title().str(), "Alternate Placement Options");
    });
}

TEST_F(PartOptions, TheHolderPicksTakeOneControlPointPortOrRunInScopeThree) {
    struct Case {
        int type;
        bool taken;
    };
    const Case cases[] = {{EntityType::ControlPoint, true},
                          {EntityType::Port, true},
                          {EntityType::Run, true},
                          {EntityType::Component, false},
                          {EntityType::Solid, false}};
    open([&](hostsim::Dialog&, PlacePartOptions& options) {
        // Start and end are tested by the same loop because both picks must take the same kinds of
        // object; a filter changed on one alone fails here.
        for (UICOMP_selection* pick :
             {options.GetScrewSeatStartSelectPoint(), options.GetScrewSeatEndSelectPoint()}) {
            EXPECT_FALSE(pick->ask_many());
            EXPECT_EQ(pick->ask_scope(), 3);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.type);
                // Asks the filter about the entity type alone. Whether a port or control point of
                // a permitted type also lies on the object for placement is a separate check,
                // tested with the holder picks further down.
                EXPECT_EQ(SEL_test_type(pick->ask_filter(), c.type, 0, 0), c.taken);
            }
        }
    });
}

TEST_F(PartOptions, TheEventTypeTellsTheLastChangeAndLaterChecksWin) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Dialog&)> change;
        int eventType;
    };
    // The cases run in one open dialog, so each starts from the values the earlier ones left.
    // Returning the alternate placement to 0 gives event 3, the same as a settings toggle, and not
    // the 2 that other alternatives give.
    const Case cases[] = {
        {"layer option", [](hostsim::Dialog& d) { d.child("m_layerOptions").choose(2); }, 1},
        {"layer", [](hostsim::Dialog& d) { d.child("m_layer").type(7); }, 1},
        {"alternate placement", [](hostsim::Dialog& d) { d.child("m_alternatePlacement").choose(3); }, 2},
        {"routing placement again", [](hostsim::Dialog& d) { d.child("m_alternatePlacement").choose(0); }, 3},
        {"reference set", [](hostsim::Dialog& d) { d.child("m_referenceSet").chooseText("LIGHT"); }, 0},
        {"a settings toggle", [](hostsim::Dialog& d) { d.child("m_fixPart").toggle(true); }, 3},
        {"layer and reference set together",
         [&](hostsim::Dialog& d) {
             // Both changes reach the block in one update. Taken alone they would give 1 for the
             // layer and 0 for the reference set; the reference set is checked later, so 0
             // remains.
             host.framework().together([&] {
                 d.child("m_layerOptions").choose(1);
                 d.child("m_referenceSet").chooseText("LIGHT");
             });
         },
         0},
        {"alternate placement and layer together",
         [&](hostsim::Dialog& d) {
             // The alternate placement is changed first and still decides the result, 2 and not 1.
             // The order of the checks in the block counts, not the order of the changes.
             host.framework().together([&] {
                 d.child("m_alternatePlacement").choose(1);
                 d.child("m_layerOptions").choose(1);
             });
         },
         2},
    };
    // With part layer 5 the block opens with layer option 2 and an editable layer field. The first
    // case then chooses option 2 again and still expects an event, so choosing the value already
    // shown counts as a change.
    host.appView().setPartLayer(5);
    open([&](hostsim::Dialog& dlg, PlacePartOptions& options) {
        options.SetAvailableRefSets({UString("MODEL"), UString("LIGHT")});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // -1 is none of the expected values, so a change that sets no event type cannot pass
            // on the result of the case before.
            options.SetEventType(-1);
            c.change(dlg);
            EXPECT_EQ(options.GetEventType(), c.eventType);
        }
        // The layer field follows the layer option.
        dlg.child("m_layerOptions").choose(0);
        // Option 0 makes the layer field insensitive and option 2 makes it editable again, so the
        // field has to follow in both directions.
        EXPECT_FALSE(options.GetUICompLayer()->ask_sensitivity());
        dlg.child("m_layerOptions").choose(2);
        EXPECT_TRUE(options.GetUICompLayer()->ask_sensitivity());
    });
}

TEST_F(PartOptions, SetLayerDataTakesBothValuesAndRaisesALayerEvent) {
    open([&](hostsim::Dialog&, PlacePartOptions& options) {
        options.SetEventType(-1);
        // Setting the values from code has the same consequences as a user's change: the event
        // type becomes 1 and the sensitivity of the layer field is worked out from the new option.
        options.SetLayerData(2, 12);
        EXPECT_EQ(options.GetLayerOption(), 2);
        EXPECT_EQ(options.GetLayer(), 12);
        EXPECT_EQ(options.GetEventType(), 1);
        EXPECT_TRUE(options.GetUICompLayer()->ask_sensitivity());
        // Comparing with a list of one element also checks that the layer block reported itself
        // once and not once for each of the two values.
        EXPECT_EQ(host.framework().selfReports(options.GetUICompLayer()), std::vector<int>{4});
        options.SetLayerData(0, 1);
        EXPECT_FALSE(options.GetUICompLayer()->ask_sensitivity());
    });
}

TEST_F(PartOptions, SettingsFlagsReadFalseWhileTheirToggleIsInsensitive) {
    open([&](hostsim::Dialog&, PlacePartOptions& options) {
        // These are the defaults of a freshly opened block: both locks on, fixing and default
        // overstock off.
        EXPECT_TRUE(options.GetLockEngagementFlag());
        EXPECT_TRUE(options.GetLockRotationFlag());
        EXPECT_FALSE(options.GetFixPartFlag());
        EXPECT_FALSE(options.GetDefualtOStockFlag());
        for (UICOMP_toggle* toggle : {options.GetLockEngagement(), options.GetLockRotation(),
                                      options.GetFixPart(), options.GetDefaultOStock()}) {
            // The value is switched on before the toggle is made insensitive. A flag that then
            // reads false can owe it only to the sensitivity, not to a toggle that was off.
            toggle->set_value(true);
            toggle->set_sensitivity(false);
        }
        EXPECT_FALSE(options.GetLockEngagementFlag());
        EXPECT_FALSE(options.GetLockRotationFlag());
        EXPECT_FALSE(options.GetFixPartFlag());
        // Apply Default Overstock answers its value whatever its sensitivity.
        EXPECT_TRUE(options.GetDefualtOStockFlag());
    });
}

// --- Screw-seat geometry --------------------------------------------------------------------

TEST_F(PartOptions, TheRotationVectorStandsAcrossTheDirectionUpZOrAgainstX) {
    struct Case {
        const char* name;
        Vector3 direction;
        Vector3 rotation;
    };
    // With this value (0, h, h) and (0, h, -h) have length one, and h * h gives the 0.5 in the
    // expected vectors.
    const double h = std::sqrt(0.5);
    // For a rising direction the result is Z less its share along the direction: (0, 0, 1) - h *
    // (0, h, h) = (0, -0.5, 0.5). It is not brought to length one; this one is about 0.707 long.
    // Near Z too little would be left, so the vector is taken against X, and (-1, 0, 0.001) still
    // stands at a right angle to (0.001, 0, 1).
    const Case cases[] = {
        {"along X", {1, 0, 0}, {0, 0, 1}},
        {"along -Y", {0, -1, 0}, {0, 0, 1}},
        {"rising", {0, h, h}, {0, -0.5, 0.5}},
        {"falling", {0, h, -h}, {0, 0.5, 0.5}},
        {"up Z", {0, 0, 1}, {-1, 0, 0}},
        {"down Z", {0, 0, -1}, {-1, 0, 0}},
        {"within the tolerance of Z", {0.001, 0, 1}, {-1, 0, 0.001}},
    };
    open([&](hostsim::Dialog&, PlacePartOptions& options) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Filled with nines so that a result left unwritten cannot pass for a computed one.
            Vector3 rotation{9, 9, 9};
            options.ComputeRotationVector(c.direction, &rotation);
            ExpectNear(rotation, c.rotation);
            // These two bounds hold for the whole table: the vector does not point downwards, and
            // it does not point along positive X. The second bound is loose because directions
            // close to Z are included.
            EXPECT_GE(rotation.z, -kNear);
            EXPECT_LE(rotation.x, 1e-2);
        }
    });
}

TEST_F(PartOptions, ScrewSeatOnStockFollowsThePicksTheLengthAndTheAngle) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    // The 10 is the diameter, so the stock's surface lies 5 from its axis. That is where the 5 in
    // the intersection points below comes from.
    const tag_t stock = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(10.0));
    const ScrewSeat seat = screwSeat();
    open([&](hostsim::Dialog& dlg, PlacePartOptions& options) {
        LoadScrewSeat(options, seat.instance, stock);
        ASSERT_TRUE(dlg.child("m_screwSeatStartSelectPoint").pick(path.start()));
        EXPECT_FALSE(options.GetScrewSeatSuccessfullyPlaced()) << "one pick is no holder";
        ASSERT_TRUE(dlg.child("m_screwSeatEndSelectPoint").pick(path.end()));

        // The holder runs the whole stock; the screw seat sits on top of the stock at its end.
        EXPECT_EQ(options.CalculateMaxScrewSeatLength(), 100.0);
        // The length starts at its maximum, the distance between the two picks. Its handle begins
        // at the start pick and points towards the end.
        EXPECT_EQ(options.GetScrewSeatLength()->ask_value(), 100.0);
        ExpectNear(options.GetScrewSeatLength()->ask_origin(), {0, 0, 0});
        ExpectNear(options.GetScrewSeatLength()->ask_orientation(), {1, 0, 0});
        // The angle handle sits at the end of the holder, since that is where the screw seat is
        // turned. Angle zero is along the rotation vector, which for a stock along X is up Z.
        ExpectNear(options.GetScrewSeatAngle()->ask_position(), {100, 0, 0});
        ExpectNear(options.GetScrewSeatAngle()->ask_reference(), {0, 0, 1});
        EXPECT_EQ(options.GetScrewSeatAngle()->ask_handle_setting(), 8);
        // From the end (100, 0, 0) the line goes up Z and meets the surface of the stock at 5.
        ExpectNear(options.GetScrewSeatIntersectionPoint(), {100, 0, 5});
        EXPECT_TRUE(options.GetScrewSeatSuccessfullyPlaced());
        ExpectNear(portOf(seat.port).GetPosition(), {100, 0, 5});
        // The align vector points from the surface back to the axis, against the direction in
        // which the intersection was searched.
        ExpectNear(portOf(seat.port).GetAlignVector(), {0, 0, -1});

        // Longer than the stock is refused by the length field itself.
        EXPECT_FALSE(dlg.child("m_screwSeatLength").type(150.0));
        ASSERT_TRUE(dlg.child("m_screwSeatLength").type(40.0));
        // The end is moved to the typed length from the start, (0, 0, 0) + 40 * (1, 0, 0), and the
        // intersection point and the screw seat move with it.
        ExpectNear(options.GetScrewSeatEnd(), {40, 0, 0});
        ExpectNear(options.GetScrewSeatIntersectionPoint(), {40, 0, 5});

        // 450 degrees is brought into range before it turns the screw seat a quarter round.
        ASSERT_TRUE(dlg.child("m_screwSeatAngle").type(450.0));
        // A full turn is taken off, 450 - 360 = 90, and the field shows the value in range, not
        // the one typed.
        EXPECT_EQ(options.GetScrewSeatAngle()->ask_value(), 90.0);
        EXPECT_EQ(host.framework().activations(), std::vector<tag_t>{options.GetScrewSeatAngle()->Tag()});
        // A quarter turn about +X takes (0, 0, 5) to (0, -5, 0). The end of the holder stays at x
        // = 40, so only y and z change.
        ExpectNear(options.GetScrewSeatIntersectionPoint(), {40, -5, 0});
        ExpectNear(portOf(seat.port).GetPosition(), {40, -5, 0});
        // The same quarter turn takes (0, 0, -1) to (0, 1, 0), so the screw seat still faces the
        // axis.
        ExpectNear(portOf(seat.port).GetAlignVector(), {0, 1, 0});
        EXPECT_TRUE(options.GetScrewSeatSuccessfullyPlaced());
        // Also shows that the refused length of 150 gave no warning: the field turned it down
        // before the block heard of it.
        EXPECT_TRUE(warnings().empty());

        // Too short: told, and the holder stays where it was.
        ASSERT_TRUE(dlg.child("m_screwSeatLength").type(0.01));
        // The field itself accepts 0.01, unlike 150. The block treats a length this small as none
        // and warns, so the lower limit is kept by the block and the upper one by the field.
        EXPECT_EQ(warnings(), std::vector<std::string>{"Length should not be less than or equal to zero."});
        ExpectNear(options.GetScrewSeatEnd(), {40, 0, 0});
        // The holder keeps its last good end, yet the placement no longer counts as successful.
        // The two must not be taken for each other.
        EXPECT_FALSE(options.GetScrewSeatSuccessfullyPlaced());

        // Taking the end pick back empties it; a length then has no holder to measure.
        dlg.child("m_screwSeatEndSelectPoint").deselect(path.end());
        EXPECT_EQ(options.GetScrewSeatEndSelectPoint()->ask_count(), 0);
        ASSERT_TRUE(dlg.child("m_screwSeatLength").type(30.0));
        // Two in total, the earlier one included, so the second length added exactly one warning.
        EXPECT_EQ(warnings().size(), 2u);
        // Without an end pick there is nothing for the handles to act on, so both are hidden,
        // while the last computed end is kept.
        EXPECT_FALSE(options.GetScrewSeatLength()->ask_handle_visibility(1));
        EXPECT_FALSE(options.GetScrewSeatAngle()->ask_handle_visibility(1));
        ExpectNear(options.GetScrewSeatEnd(), {40, 0, 0});
    });
}

// Two equal points give no direction to measure along. The block then has to take the direction
// from the stock instead of working with a zero vector.
TEST_F(PartOptions, StartAndEndPickedAtOnePointGiveAHolderOfNoLength) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    const tag_t stock =
        host.model().stock({path.segment(0), path.segment(1)}, ROUTE_cross_section::Circle(10.0));
    const ScrewSeat seat = screwSeat();
    open([&](hostsim::Dialog& dlg, PlacePartOptions& options) {
        LoadScrewSeat(options, seat.instance, stock);
        ASSERT_TRUE(dlg.child("m_screwSeatStartSelectPoint").pick(path.controlPoint(1)));
        ASSERT_TRUE(dlg.child("m_screwSeatEndSelectPoint").pick(path.controlPoint(1)));
        Point3 origin{7, 7, 7};
        Vector3 direction;
        // The answer comes from the stock's path, which begins at (0, 0, 0) and runs along X,
        // although both picks are at x = 50. The sevens put into the origin beforehand show that
        // it is really written.
        options.GetScrewSeatPathOrientation(&origin, &direction);
        ExpectNear(origin, {0, 0, 0});
        ExpectNear(direction, {1, 0, 0});
        EXPECT_EQ(options.CalculateMaxScrewSeatLength(), 0.0);
        EXPECT_EQ(options.GetScrewSeatLength()->ask_value(), 0.0);
        ExpectNear(options.GetScrewSeatLength()->ask_origin(), {0, 0, 0});
        ExpectNear(options.GetScrewSeatLength()->ask_orientation(), {1, 0, 0});
        // The screw seat still belongs at the picked point, x = 50, on top of the stock. The
        // length handle is the one that falls back to the start of the path.
        ExpectNear(options.GetScrewSeatIntersectionPoint(), {50, 0, 5});
    });
}

TEST_F(PartOptions, HolderPicksTakeOnlyWhatLiesOnTheObjectForPlacement) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t stock = host.model().stock({path.segment(0)});
    const hostsim::Path other = host.model().linearPath({{0, 50, 0}, {100, 50, 0}});
    // The second path gets a stock of its own, so its control point is refused for lying on the
    // wrong stock and not for lying on none. The lone point covers the other reason.
    host.model().stock({other.segment(0)});
    const tag_t lonePoint = host.model().controlPoint({0, 90, 0});
    const tag_t tee = host.model().component(host.model().part("TEE"));
    const tag_t teePort = host.model().port({0, 0, 0}, {1, 0, 0}, tee);
    const hostsim::Path atTee = host.model().linearPath({{0, 0, 30}, {0, 0, 60}});
    // This connection ties the path's start to the tee, so that control point is accepted as one
    // at the tee's port. The path's other end has no such tie and is refused.
    host.model().connect(teePort, atTee.start());
    const tag_t elsewhere = host.model().component(host.model().part("ELBOW"));
    const tag_t elsewherePort = host.model().port({5, 5, 5}, {0, 1, 0}, elsewhere);
    const tag_t stockPort = host.model().stockPorts(stock).front();
    struct Case {
        const char* name;
        tag_t object;
        tag_t candidate;
        bool accepted;
    };
    // A candidate is accepted on a stock if it is one of its ports or a control point of its
    // segments, and on a component if it is one of its ports or a control point joined to one.
    // With no object set, even a good control point is refused.
    const Case cases[] = {
        {"no object for placement", NULL_TAG, path.start(), false},
        {"the stock's own port", stock, stockPort, true},
        {"a control point on the stock", stock, path.end(), true},
        {"a control point on another stock", stock, other.start(), false},
        {"a control point on no segment", stock, lonePoint, false},
        {"a port of the component", tee, teePort, true},
        {"a control point at the component's port", tee, atTee.start(), true},
        {"a port of another component", tee, elsewherePort, false},
        {"a control point of a path without stock", tee, atTee.end(), false},
    };
    const ScrewSeat seat = screwSeat();
    open([&](hostsim::Dialog& dlg, PlacePartOptions& options) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The object is changed within one open dialog, so the check must use the object set
            // at that moment and not one remembered from the opening.
            LoadScrewSeat(options, seat.instance, c.object);
            EXPECT_EQ(dlg.child("m_screwSeatStartSelectPoint").offer(c.candidate), c.accepted);
            EXPECT_EQ(dlg.child("m_screwSeatEndSelectPoint").offer(c.candidate), c.accepted);
        }
    });
}

TEST_F(PartOptions, TeeElbowAndBlindFlangeAreToldByTheComponentId) {
    struct Case {
        const char* name;
        Routing::CharxMap charx;
        bool onComponent; // else the object is a stock
        bool tee, blindFlange;
    };
    // The characteristic's name is matched in any letter case, while its value has to be the full
    // id: "FLANGE" is no blind flange. A value that is a number and a missing id both answer no to
    // the two questions and raise no error.
    const Case cases[] = {
        {"tee", ComponentId("TEE"), true, true, false},
        {"tee under a lower-case name",
         {{UString("isogen_component_id"), RouteCharacteristicValue(UString("TEE"))}},
         true,
         true,
         false},
        {"blind flange", ComponentId("FLANGE-BLIND"), true, false, true},
        {"another flange", ComponentId("FLANGE"), true, false, false},
        {"a number", {{UString("ISOGEN_COMPONENT_ID"), RouteCharacteristicValue(3)}}, true, false, false},
        {"no id", {}, true, false, false},
        {"a stock", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const tag_t part = host.model().part("FITTING");
        // Set on the part, so the component placed from it has to answer through its part.
        host.model().setCharacteristics(part, c.charx);
        const tag_t component = host.model().component(part);
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
        const tag_t object = c.onComponent ? component : host.model().stock({path.segment(0)});
        open([&](hostsim::Dialog&, PlacePartOptions& options) {
            // Asked before an object is set, when the answer must be no and not an error.
            EXPECT_FALSE(options.IsScrewSeatToBePlacedOnTeeJoint()) << "no object yet";
            options.SetObjectForScrewSeatPlacement(object);
            EXPECT_EQ(options.IsScrewSeatToBePlacedOnTeeJoint(), c.tee);
            EXPECT_EQ(options.IsScrewSeatToBePlacedOnBlindFlange(), c.blindFlange);
        });
    }
}

TEST_F(PartOptions, OnAnElbowTheRotationHandleTurnsAboutTheElbowsOrigin) {
    const tag_t part = host.model().part("ELBOW");
    Math::Transform at;
    at.translation = {10, 20, 0};
    const tag_t elbow = host.model().component(part, NULL_TAG, at);
    host.model().setCharacteristics(elbow, ComponentId("ELBOW"));
    open([&](hostsim::Dialog&, PlacePartOptions& options) {
        options.SetObjectForScrewSeatPlacement(elbow);
        // The reference below does not depend on this start. From start to end would be (30, 20,
        // 0), whereas the elbow's origin gives (30, 20, 0) - (10, 20, 0) = (20, 0, 0).
        options.SetScrewSeatStart({0, 0, 0});
        options.SetScrewSeatEnd({30, 20, 0});
        options.UpdateScrewRotationHandle();
        ExpectNear(options.GetScrewSeatAngle()->ask_reference(), {20, 0, 0});
        ExpectNear(options.GetScrewSeatAngle()->ask_position(), {30, 20, 0});
        // On an elbow the handle value is 1, whereas on a blind flange it is the distance from the
        // face centre to the rim.
        EXPECT_EQ(options.GetScrewSeatAngle()->ask_handle_value(), 1.0);
        Point3 centre;
        options.GetCenterForPart(&centre);
        ExpectNear(centre, {10, 20, 0});
    });
}

TEST_F(PartOptions, ABlindFlangeGivesItsFaceCentreAndTheScrewSeatSitsAcrossItsRim) {
    const tag_t flange = blindFlange();
    const ScrewSeat seat = screwSeat();
    open([&](hostsim::Dialog&, PlacePartOptions& options) {
        LoadScrewSeat(options, seat.instance, flange);
        EXPECT_TRUE(options.ValidateScrewSeatSelection()) << "a blind flange needs no picks";
        Vector3 direction;
        // The direction is that of the flange's port, +X. The blind face is then looked for on the
        // opposite side, which gives x = 190 and not 200.
        ASSERT_TRUE(options.ComputeBlindFlangePortDirection(&direction));
        ExpectNear(direction, {1, 0, 0});
        Point3 face;
        ASSERT_TRUE(options.GetFaceCenterForBlindFlange(&face));
        ExpectNear(face, {190, 0, 0});

        // As Place Part starts it: from the face centre out to the rim.
        options.SetScrewSeatStart({190, 0, 0});
        // The rim has radius 50, so this is the point of the blind face's edge straight up Z from
        // its centre.
        options.SetScrewSeatEnd({190, 0, 50});
        options.SetScrewSeatIntersectionPoint({190, 0, 50});
        // Works from the start and end set above: the length handle points from one to the other,
        // up Z. The angle handle sits at the face centre, not at the end as on a stock, and turns
        // about the axis against the port's direction.
        options.CreatingHandles();
        ExpectNear(options.GetScrewSeatLength()->ask_orientation(), {0, 0, 1});
        ExpectNear(options.GetScrewSeatAngle()->ask_position(), {190, 0, 0});
        ExpectNear(options.GetScrewSeatAngle()->ask_axis(), {-1, 0, 0});
        // The distance from the face centre (190, 0, 0) to the rim point (190, 0, 50), so the
        // handle reaches the rim.
        EXPECT_EQ(options.GetScrewSeatAngle()->ask_handle_value(), 50.0);
        options.UpdateScrewSeatLocation();
        EXPECT_TRUE(options.GetScrewSeatSuccessfullyPlaced());
        // The end moves to the far side of the flange, from x = 190 across its thickness of 10 to
        // 200. The intersection point stays on the blind face, and the two together give the
        // direction the screw seat is aligned in.
        ExpectNear(options.GetScrewSeatEnd(), {200, 0, 50});
        ExpectNear(options.GetScrewSeatIntersectionPoint(), {190, 0, 50});
        ExpectNear(portOf(seat.port).GetPosition(), {190, 0, 50});
        // From the intersection point (190, 0, 50) to the new end (200, 0, 50), which is +X.
        ExpectNear(portOf(seat.port).GetAlignVector(), {1, 0, 0});
    });
}

TEST_F(PartOptions, ABlindFlangeWithoutPortsWarnsAndNothingIsPlacedTurnedOrMoved) {
    const tag_t flange = blindFlange(false);
    const ScrewSeat seat = screwSeat();
    open([&](hostsim::Dialog& dlg, PlacePartOptions& options) {
        LoadScrewSeat(options, seat.instance, flange);
        options.SetScrewSeatStart({190, 0, 0});
        options.SetScrewSeatEnd({190, 0, 50});
        options.SetScrewSeatIntersectionPoint({190, 0, 50});

        // Both results are filled with recognisable values first. On failure the function answers
        // false and leaves the caller's value untouched, so a caller must look at the answer
        // before using it.
        Vector3 direction{7, 8, 9};
        EXPECT_FALSE(options.ComputeBlindFlangePortDirection(&direction));
        ExpectNear(direction, {7, 8, 9});
        Point3 face{1, 2, 3};
        EXPECT_FALSE(options.GetFaceCenterForBlindFlange(&face));
        ExpectNear(face, {1, 2, 3});

        // The handle is not turned about an axis the flange does not have.
        options.UpdateScrewRotationHandle();
        // No handle has been created at all, which is more than a hidden one.
        EXPECT_FALSE(options.GetScrewSeatAngle()->ask_has_handle());
        options.UpdateScrewSeatLocation();
        EXPECT_FALSE(options.GetScrewSeatSuccessfullyPlaced());
        ExpectNear(options.GetScrewSeatEnd(), {190, 0, 50});
        ExpectNear(options.GetScrewSeatIntersectionPoint(), {190, 0, 50});
        ExpectNear(portOf(seat.port).GetPosition(), {0, 0, 0});

        // Turning the angle keeps the intersection point where it was.
        ASSERT_TRUE(dlg.child("m_screwSeatAngle").type(30.0));
        // Turning needs the flange's axis. As there is none, the stored point must be kept and not
        // replaced by one turned about a zero or leftover vector.
        ExpectNear(options.GetScrewSeatIntersectionPoint(), {190, 0, 50});
        EXPECT_FALSE(options.GetScrewSeatSuccessfullyPlaced());
        for (const std::string& warning : warnings())
            EXPECT_EQ(warning, "Blind Flange doesn't has valid port.");
        // A lower bound, because the port is asked for by several of the steps above and one step
        // may ask more than once. The loop before it makes sure that no other text is among them.
        EXPECT_GE(warnings().size(), 4u);
    });
}

TEST_F(PartOptions, AScrewSeatThatMeetsNothingIsToldAndAnyOtherErrorGoesOn) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t stock = host.model().stock({path.segment(0)});
    // A component without bodies: the screw seat's line meets nothing of it.
    const tag_t bare = host.model().component(host.model().part("BARE"));
    const tag_t barePort = host.model().port({0, 0, 0}, {1, 0, 0}, bare);
    const hostsim::Path atBare = host.model().linearPath({{0, 0, 0}, {0, 40, 0}});
    host.model().connect(barePort, atBare.start());
    const ScrewSeat seat = screwSeat();
    open([&](hostsim::Dialog& dlg, PlacePartOptions& options) {
        LoadScrewSeat(options, seat.instance, bare);
        // Set to true beforehand, so the false afterwards must come from the failed placement and
        // not from the initial state.
        options.SetScrewSeatSuccessfullyPlaced(true);
        options.UpdateScrewSeatLocation();
        EXPECT_FALSE(options.GetScrewSeatSuccessfullyPlaced());
        EXPECT_EQ(warnings(), std::vector<std::string>{"Screw Seat placement not successful."});
        ExpectNear(portOf(seat.port).GetPosition(), {0, 0, 0});
        const std::vector<std::string>& log = host.messages().log();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
            // Compares the beginning of the line, as rfind with position 0 looks nowhere else. The
            // text after the location is free to change, but the location is fixed: moving the
            // reporting statement in the block's source means changing this number and the one
            // further down.
            return line.rfind("acknowledged error 670059 at RoutingUI_PlacePartOptions:428:", 0) == 0;
        })) << "the failure is acknowledged where it was handled";

        LoadScrewSeat(options, seat.instance, stock);
        ASSERT_TRUE(dlg.child("m_screwSeatStartSelectPoint").pick(path.start()));
        // Scripted after the start pick and before the end pick, because the end pick is the one
        // that completes the holder and starts the placement that uses up the failure.
        host.failures().raiseNext("Routing::FindIntersectionPointAndAlignPart", 7531, "scripted");
        try {
            dlg.child("m_screwSeatEndSelectPoint").pick(path.end());
            // Reached only if the pick returns normally. ADD_FAILURE does not throw, so the
            // handler below does not mistake it for the expected error.
            ADD_FAILURE() << "the error was swallowed";
        } catch (const Error::Exception& failure) {
            // The error passes through the block with its own code. The location is the same as
            // for the acknowledged error, as both leave the same call; only the missing
            // intersection is dealt with there.
            EXPECT_EQ(failure.Code(), 7531);
            EXPECT_EQ(failure.Stem(), "RoutingUI_PlacePartOptions");
            EXPECT_EQ(failure.Line(), 428);
        }
        EXPECT_FALSE(options.GetScrewSeatSuccessfullyPlaced());
        // Still the one warning from the component without bodies: an error that is passed on is
        // not shown by the block as well.
        EXPECT_EQ(warnings().size(), 1u);
    });
}

TEST_F(PartOptions, APlacementOnABlindFlangeThatDoesNotCompleteIsNotPlacedAndMovesNothing) {
    struct Case {
        const char* name;
        bool withObject, withPort;
        const char* failing; // the host call answering status 1; null: none
        std::vector<std::string> warned;
    };
    // The steps fail one after another: no object, no direction, no far side, no alignment. A
    // missing object is passed over silently, while each of the others gives exactly one warning.
    const Case cases[] = {
        {"no object", false, true, nullptr, {}},
        {"a flange without ports", true, false, nullptr, {"Blind Flange doesn't has valid port."}},
        {"its far side not found",
         true,
         true,
         "Routing::FindFarthestPointInGivenDirection",
         {"Screw Seat placement not successful."}},
        {"the part not aligned",
         true,
         true,
         "Routing::AlignPartAlongPort",
         {"Screw Seat placement not successful."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const tag_t flange = blindFlange(c.withPort);
        const ScrewSeat seat = screwSeat();
        open([&](hostsim::Dialog&, PlacePartOptions& options) {
            // Everything else is set the same way for the case without an object, so the missing
            // object is the one thing that can stop the placement.
            LoadScrewSeat(options, seat.instance, c.withObject ? flange : NULL_TAG);
            options.SetScrewSeatStart({190, 0, 0});
            options.SetScrewSeatEnd({190, 0, 50});
            options.SetScrewSeatIntersectionPoint({190, 0, 50});
            // Placed before, as an earlier placement left it; Place Part then calls again.
            options.SetScrewSeatSuccessfullyPlaced(true);
            // Scripted just before the update, so that no earlier call of the same function can
            // use it up.
            if (c.failing)
                host.failures().failNext(c.failing, 1);
            options.UpdateScrewSeatLocation();
            EXPECT_FALSE(options.GetScrewSeatSuccessfullyPlaced());
            // In the last case the far side is available and the alignment fails, and the end is
            // still the old one. The new end may therefore be stored only once the part has been
            // aligned.
            ExpectNear(options.GetScrewSeatEnd(), {190, 0, 50});
            ExpectNear(options.GetScrewSeatIntersectionPoint(), {190, 0, 50});
            ExpectNear(portOf(seat.port).GetPosition(), {0, 0, 0});
            EXPECT_EQ(warnings(), c.warned);
        });
    }
}

// --- Host geometry the block computes from ---------------------------------------------------

TEST_F(PartOptions, HostGeometryOfPlacementAnswersFromTheModel) {
    const tag_t flange = blindFlange();
    Point3 farthest;
    // The direction has length 2 and the answer is still 50 above the start, so the length of the
    // vector has no influence. The point lies on the line through the start, at the height the
    // rims reach.
    ASSERT_EQ(Routing::FindFarthestPointInGivenDirection(flange, {200, 0, 0}, {0, 0, 2}, &farthest), 0);
    ExpectNear(farthest, {200, 0, 50});
    // A zero vector has no farthest point; the function answers status 1 rather than raising an
    // error.
    EXPECT_EQ(Routing::FindFarthestPointInGivenDirection(flange, {0, 0, 0}, {0, 0, 0}, &farthest), 1);
    const ScrewSeat seat = screwSeat();
    std::vector<tag_t> free;
    Routing::FindAvailablePorts(seat.component, &free);
    EXPECT_EQ(free, std::vector<tag_t>{seat.port});
    // The two triples are points and the alignment runs between them. Here they are equal, which
    // leaves no direction, so the status is 1.
    EXPECT_EQ(Routing::AlignPartAlongPort(seat.component, seat.port, {0, 0, 0}, {0, 0, 0}, true), 1);
    // The port belongs to the screw seat and not to the flange, so the pair is refused even though
    // the two points are good.
    EXPECT_EQ(Routing::AlignPartAlongPort(flange, seat.port, {0, 0, 0}, {1, 0, 0}, true),
              Geom::BadObjectCode);
    // From the second point (0, 0, 0) to the first (0, 10, 0) is +Y, which becomes the port's
    // align vector at length one.
    ASSERT_EQ(Routing::AlignPartAlongPort(seat.component, seat.port, {0, 10, 0}, {0, 0, 0}, true), 0);
    ExpectNear(portOf(seat.port).GetAlignVector(), {0, 1, 0});
    EXPECT_EQ(ROUTE_ask_part_occ_of_instance(seat.instance), seat.component);
    EXPECT_TRUE(Routing::IsScrewSeat(seat.instance));
    EXPECT_FALSE(Routing::IsScrewSeat(host.model().instanceOf(flange)));
}

// The flange's faces end at its rims: a line meets them only within the rims and between them.
TEST_F(PartOptions, TheScrewSeatsLineMeetsAFlangeOnlyWithinItsRims) {
    struct Case {
        const char* name;
        Point3 from;
        Vector3 along;
        bool meets;
        Point3 at;
    };
    // In model coordinates the flange spans x = 190 to 200 with radius 50. A line at z = 300
    // passes outside the faces, and one at x = 150 passes beside the cylinder. The last case
    // starts above the flange and points away: extended backwards it would meet the side, so a hit
    // has to lie ahead of the start.
    const Case cases[] = {
        {"out through the side", {195, 0, 0}, {0, 1, 0}, true, {195, 50, 0}},
        {"onto the blind face", {150, 0, 30}, {1, 0, 0}, true, {190, 0, 30}},
        {"onto the pipe side from beyond", {250, 40, 0}, {-1, 0, 0}, true, {200, 40, 0}},
        {"past both faces' rims", {195, 0, 300}, {1, 0, 0}, false, {}},
        {"beside the side, off its length", {150, 0, 0}, {0, 0, 1}, false, {}},
        {"away from it", {195, 0, 300}, {0, 0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const tag_t flange = blindFlange();
        Point3 hit{-1, -1, -1};
        try {
            // No part is given to align, so the call is used purely for the intersection point and
            // nothing in the model has to be put back.
            Routing::FindIntersectionPointAndAlignPart(c.from, c.along, flange, NULL_TAG, false, &hit);
            // Exactly one of the two paths runs. A line that meets the flange returns and is
            // checked here; one that misses throws, and the handler checks both that a miss was
            // expected and that the code is the one for no intersection.
            EXPECT_TRUE(c.meets) << "met at " << hit.x << ", " << hit.y << ", " << hit.z;
            ExpectNear(hit, c.at);
        } catch (const Error::Exception& failure) {
            EXPECT_FALSE(c.meets);
            EXPECT_EQ(failure.Code(), ROUTE_ERR_SCREW_SEAT_NO_INTERSECTION);
        }
    }
}

// A body or a face of a component stands for the whole component, its ports included.
TEST_F(PartOptions, TheFarthestPointOfAComponentsBodyOrFaceReachesItsPorts) {
    const tag_t part = host.model().part("NOZZLE");
    const tag_t rim = host.geometry().circle({0, 0, 0}, 10.0, {0, 0, 1}, part);
    const tag_t face = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, part);
    const tag_t body = host.geometry().body({face}, {rim}, false, part);
    const tag_t nozzle = host.model().component(part);
    // The body lies flat at z = 0 and the port is at z = 30. An answer of 30 can therefore come
    // from the port alone, and a search limited to the body would answer 0.
    host.model().port({0, 0, 30}, {0, 0, 1}, nozzle);
    struct Case {
        const char* name;
        tag_t object;
    };
    // The block may be given a body or face of a component instead of the component itself. Each
    // occurrence has to lead back to the nozzle and give the same point.
    const Case cases[] = {
        {"the component", nozzle},
        {"an occurrence of its body", host.model().occurrence(body, nozzle)},
        {"an occurrence of its face", host.model().occurrence(face, nozzle)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3 farthest;
        ASSERT_EQ(Routing::FindFarthestPointInGivenDirection(c.object, {0, 0, 0}, {0, 0, 1}, &farthest), 0);
        ExpectNear(farthest, {0, 0, 30});
    }
}
