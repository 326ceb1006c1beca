// Where Place Part puts the part: the location picks (a smart point standing for its port or
// control point, a plain point, a segment offering "Along Curve"), the temporary point of a drop
// without an object, the pick filter, and the continuity an elbow would break.
#include "PlacePartFixture.hpp"

#include "RoutingUI_PlacePart.hpp"
#include "RoutingUI_PlacePartOptions.hpp"

#include "control/path_creation_control.hpp"
#include "geom/Geometry.hpp"
#include "routing/Route.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <algorithm>

using namespace placepart;
using namespace Velt;

namespace {

struct PlacePartLocation : PlacePartFixture {
    // A smart point made on the object (snapped to it).
    tag_t smartPointOn(tag_t object, const Math::Point3& at) {
        const tag_t point = host.model().point(at);
        Geom::Find<Geom::Point>(point)->DefineOn(Geom::Point::Kind::Extracted, object, 0, 0);
        return point;
    }
    // A library part file of a screw seat with one fixture port there (or a port of another
    // type), loaded once (as the
    // session loads a part file once) and made a screw seat from then on.
    void screwSeatFile(const char* name, const Math::Point3& fixturePort,
                       int portType = Routing::FixturePortType) {
        hostsim::LibraryPartFile seat;
        seat.partName = name;
        seat.ports = {{fixturePort, {0, 0, -1}, portType}};
        host.placeParts().addPartFile(seat);
        dropOn(name, path.controlPoint(2), {200, 0, 0});
        tag_t part = NULL_TAG;
        run([&](Dialog&) {
            part = builder()->GetLoadedPart();
            return Press::Cancel;
        });
        ASSERT_NE(part, NULL_TAG);
        host.model().setScrewSeat(part, true);
    }
    // The one message since before tells that the part could not be loaded; nothing is placed.
    void expectLoadTold(std::size_t before) {
        const auto& all = host.messages().all();
        ASSERT_EQ(all.size(), before + 1);
        EXPECT_EQ(all.back().shown, "Unable to load the requested part! See Syslog!");
        EXPECT_EQ(all.back().kind, "framework warning");
        EXPECT_TRUE(all.back().flag);
        EXPECT_TRUE(request().GetPlacedOccs().empty());
    }
    bool alongCurveShown(Dialog& dlg) {
        auto& alternate = static_cast<UICOMP_enum&>(
            dlg.child("m_placePartOptions").child("m_alternatePlacement").component());
        return alternate.ask_option_visibility(4);
    }
};

TEST_F(PlacePartLocation, APickBecomesThePlacementObject) {
    const tag_t port = host.model().port({300, 0, 0}, {1, 0, 0});
    struct Case {
        const char* name;
        std::function<tag_t()> picked;
        std::function<tag_t(tag_t)> expected;
        bool alongCurve;
    };
    const Case cases[] = {
        {"a smart point on a port stands for the port",
         [&] {
             return smartPointOn(port, {300, 0, 0});
         },
         [&](tag_t) { return port; }, false},
        {"a smart point on a control point stands for it",
         [&] {
             return smartPointOn(path.controlPoint(1), {100, 0, 0});
         },
         [&](tag_t) { return path.controlPoint(1); }, false},
        {"a plain point stays a point",
         [&] {
             return host.model().point({50, 50, 0});
         },
         [](tag_t picked) { return picked; }, false},
        {"a segment offers Along Curve", [&] { return path.segment(0); }, [](tag_t picked) { return picked; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("FLANGE_50", NULL_TAG, {0, 0, 0});
        request().SetNeedsPlacementLocation(true);
        const tag_t picked = c.picked();
        run([&](Dialog& dlg) {
            EXPECT_FALSE(dlg.okay()) << "no location yet";
            EXPECT_FALSE(dlg.child("m_placePartOptions").component().ask_sensitivity());
            auto& selection = static_cast<UICOMP_selection&>(dlg.child("m_placementLocation").component());
            EXPECT_EQ(selection.GetInterpartSelection(), 2);
            EXPECT_TRUE(selection.GetAssociativeInterpartSelection());
            // Points come as snapped picks (the location allows point snapping), objects as picks.
            Dialog location = dlg.child("m_placementLocation");
            EXPECT_TRUE(c.alongCurve ? location.pick(picked, {50, 0, 0})
                                     : location.pickSnapped({50, 0, 0}, 1, picked));
            EXPECT_EQ(builder()->PlacementObject(), c.expected(picked));
            EXPECT_EQ(alongCurveShown(dlg), c.alongCurve);
            EXPECT_TRUE(dlg.child("m_placePartOptions").component().ask_sensitivity());
            EXPECT_TRUE(dlg.okay());
            return Press::Ok;
        });
        EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
    }
}

// The location pick takes one object in scope 3, snaps onto points and adds the value 4 to the
// snap mask it had (the options block reads its own mask bit 4 the same way).
TEST_F(PlacePartLocation, TheLocationPickTakesOneObjectAndSnapsOntoPoints) {
    run([&](Dialog& dlg) {
        auto& selection = static_cast<UICOMP_selection&>(dlg.child("m_placementLocation").component());
        EXPECT_FALSE(selection.ask_many());
        EXPECT_EQ(selection.ask_scope(), 3);
        EXPECT_TRUE(selection.ask_point_snaping());
        EXPECT_EQ(selection.ask_point_snap_method(), 2);
        EXPECT_EQ(selection.ask_snap_mask(), 4u) << "the block starts with no snap bit";
        return Press::Cancel;
    });
}

TEST_F(PlacePartLocation, ADropWithoutAnObjectPlacesOnATemporaryPointThatGoesWithTheDialog) {
    dropOn("FLANGE_50", NULL_TAG, {40, 40, 0});
    tag_t point = NULL_TAG;
    run([&](Dialog& dlg) {
        auto& dialog = dynamic_cast<RoutingUI::PlacePart&>(dlg.component());
        EXPECT_EQ(dialog.GetNumPoints(), 1);
        if (dialog.GetNumPoints() == 1)
            point = dialog.GetPoint(0);
        EXPECT_TRUE(host.model().exists(point));
        return Press::Cancel;
    });
    ASSERT_NE(point, NULL_TAG);
    EXPECT_FALSE(host.model().exists(point)) << "deleted when the dialog closed";
}

TEST_F(PlacePartLocation, AnElbowWhereThePathRunsStraightIsToldAndStaysWhereItWasDropped) {
    // Three segments meet at the end of a branch laid from control point 2.
    host.model().extend(path.controlPoint(2), {{300, 0, 0}});
    // Two segments turn at control point 3.
    host.model().extend(path.controlPoint(3), {{300, 100, 0}});
    const tag_t port = host.model().port({100, 0, 0}, {0, 1, 0});
    host.model().connect(port, path.controlPoint(1));
    struct Case {
        const char* name;
        tag_t object;
        Math::Point3 at;
        bool told;
    };
    const Case cases[] = {
        {"a control point the path runs straight through", path.controlPoint(1), {100, 0, 0}, true},
        {"a port on it", port, {100, 0, 0}, true},
        {"a point at it", host.model().point({100, 0, 0}), {100, 0, 0}, true},
        {"a corner", path.controlPoint(3), {200, 100, 0}, false},
        {"three segments", path.controlPoint(2), {200, 0, 0}, false},
        {"a path end", path.controlPoint(0), {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn("ELBOW_90", c.object, c.at, 5);
        const std::size_t before = host.messages().all().size();
        run([&](Dialog& dlg) {
            EXPECT_TRUE(dlg.okay()) << "the user is told, OK and Apply stay available";
            EXPECT_EQ(builder()->PlacementObject(), c.object) << "the location stays selected";
            return Press::Cancel;
        });
        const auto& all = host.messages().all();
        if (c.told) {
            ASSERT_EQ(all.size(), before + 1);
            EXPECT_EQ(all.back().code, 1);
            EXPECT_EQ(all.back().shown,
                      "Placing an elbow at this location breaks the continuity of the path.");
        } else {
            EXPECT_EQ(all.size(), before);
        }
    }
}

// Where the host does not tell the position of the point an elbow is dropped on, the continuity
// cannot be checked: the user is told so with the host's code, and the elbow may go there.
TEST_F(PlacePartLocation, AnElbowOnAPointWhosePositionIsNotToldIsToldUncheckedAndMayGo) {
    dropOn("ELBOW_90", host.model().point({100, 0, 0}), {100, 0, 0}, 5);
    const std::size_t before = host.messages().all().size();
    host.failures().failNext("ES_ask_coordinates_of_point", 81);
    run([&](Dialog& dlg) {
        const auto& all = host.messages().all();
        EXPECT_EQ(all.size(), before + 1);
        if (all.size() == before + 1) {
            EXPECT_EQ(all.back().code, 81);
            EXPECT_EQ(all.back().shown,
                      "The position of the placement point is not known: the continuity of the path was not "
                      "checked.");
        }
        EXPECT_TRUE(dlg.okay());
        return Press::Ok;
    });
    EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
}

TEST_F(PlacePartLocation, AnElbowToldOfTheContinuityIsPlacedAtTheLocationPickedAfter) {
    dropOn("ELBOW_90", path.controlPoint(1), {100, 0, 0}, 5);
    const std::size_t before = host.messages().all().size();
    run([&](Dialog& dlg) {
        EXPECT_EQ(host.messages().all().size(), before + 1) << "told of the continuity it breaks";
        EXPECT_TRUE(dlg.okay());
        EXPECT_TRUE(dlg.child("m_placementLocation").pick(path.controlPoint(2), {200, 0, 0}));
        EXPECT_EQ(host.messages().all().size(), before + 1) << "nothing to tell at a corner";
        EXPECT_EQ(builder()->PlacementObject(), path.controlPoint(2));
        EXPECT_TRUE(dlg.okay());
        return Press::Ok;
    });
    EXPECT_EQ(request().GetPlacedOccs().size(), 1u);
}

TEST_F(PlacePartLocation, ThePickFilterRefusesTheLoadedPartAndEccentricSegments) {
    const auto branch = host.model().extend(path.controlPoint(1), {{100, 50, 0}});
    host.pathCreation().setEccentric(branch.segment(0), path.segment(0));
    run([&](Dialog& dlg) {
        Dialog location = dlg.child("m_placementLocation");
        const tag_t loaded = OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance());
        struct Case {
            const char* name;
            tag_t candidate;
            bool accepted;
        };
        const Case cases[] = {
            {"a plain segment", path.segment(2), true},
            {"a control point", path.controlPoint(3), true},
            {"an eccentric segment", branch.segment(0), false},
            {"the control point an eccentric segment ends on", branch.controlPoint(1), false},
            {"the part being placed", loaded, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(location.offer(c.candidate), c.accepted);
        }
        return Press::Cancel;
    });
}

} // namespace

namespace {

TEST_F(PlacePartLocation, ForAScrewSeatThePickFilterTakesBodiesAndComponentsOnStraightStockOnly) {
    const tag_t straight = host.model().stock({path.segment(0)});
    const tag_t bend = host.model().controlPoint({300, 0, 0});
    const tag_t arc = host.model().arc(path.controlPoint(3), bend, {300, 100, 0});
    const tag_t curved = host.model().stock({arc});
    dropOn("FLANGE_50", NULL_TAG, {0, 0, 0});
    request().SetNeedsPlacementLocation(true);
    run([&](Dialog& dlg) {
        host.model().setScrewSeat(builder()->GetLoadedPart(), true);
        Dialog location = dlg.child("m_placementLocation");
        struct Case {
            const char* name;
            tag_t candidate;
            bool accepted;
        };
        const Case cases[] = {
            {"a body of stock on a line", host.model().stockBodies(straight).at(0), true},
            {"a body of stock on an arc", host.model().stockBodies(curved).at(0), false},
            {"a control point", path.controlPoint(1), false},
            {"a segment", path.segment(1), false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(location.offer(c.candidate), c.accepted);
        }
        // Once the location holds a pick, the screw seat's own placement takes over.
        static_cast<UICOMP_selection&>(location.component()).insert(path.controlPoint(2));
        EXPECT_TRUE(location.offer(path.controlPoint(1)));
        host.model().setScrewSeat(builder()->GetLoadedPart(), false);
        return Press::Cancel;
    });
}

TEST_F(PlacePartLocation, APartThatCannotBeLoadedIsToldAndCannotBePlaced) {
    struct Case {
        const char* name;
        const char* partName;
        std::function<void(hostsim::Host&)> script;
    };
    const Case cases[] = {
        {"a part file that cannot be loaded", "BROKEN", [](hostsim::Host&) {}},
        {"a refused load", "FLANGE_50",
         [](hostsim::Host& h) { h.failures().failNext("Routing.PlacePartBuilder.LoadPart", 77); }},
        {"a refused reference set", "FLANGE_50",
         [](hostsim::Host& h) { h.failures().failNext("Routing.PlacePartBuilder.SetReferenceSet", 78); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dropOn(c.partName, path.controlPoint(2), {200, 0, 0});
        c.script(host);
        const std::size_t before = host.messages().all().size();
        run([&](Dialog& dlg) {
            if (std::string(c.partName) == "BROKEN") {
                EXPECT_FALSE(dlg.okay()) << "nothing is loaded";
            }
            return Press::Cancel;
        });
        expectLoadTold(before);
    }
}

} // namespace

// A screw seat without a fixture port cannot be placed: the load is told and recorded, and the
// dialog keeps the layout of an ordinary part with OK refused.
TEST_F(PlacePartLocation, AScrewSeatWithoutAFixturePortIsToldAndCannotBePlaced) {
    screwSeatFile("SEAT_BARE", {0, 0, 0}, 0);
    const std::size_t before = host.messages().all().size();
    run([&](Dialog& dlg) {
        EXPECT_NE(builder()->GetLoadedInstance(), NULL_TAG) << "the part stays loaded";
        auto& options =
            static_cast<RoutingUI::PlacePartOptions&>(dlg.child("m_placePartOptions").component());
        EXPECT_FALSE(options.GetScrewSeatLocationGroup()->ask_visibility());
        EXPECT_EQ(options.GetLoadedInstance(), NULL_TAG);
        EXPECT_TRUE(dlg.child("m_placementSolutions").component().ask_visibility());
        EXPECT_TRUE(
            static_cast<UICOMP_selection&>(dlg.child("m_placementLocation").component()).ask_point_snaping());
        EXPECT_FALSE(dlg.okay());
        return Press::Cancel;
    });
    expectLoadTold(before);
    std::vector<std::string> recorded;
    for (const std::string& line : host.messages().log())
        if (line.rfind("acknowledged error", 0) == 0)
            recorded.push_back(line);
    EXPECT_EQ(recorded,
              (std::vector<std::string>{"acknowledged error 1525271 at RoutingUI_PlacePart:1187: Screw "
                                        "Seat doesn't has any fixture ports!"}));
}

// A screw seat dropped for a pick and picked on a straight stock is laid along it: the holder
// runs between the control points at the stock's ends, OK waits for that, and OK places the seat
// where the holder puts it.
TEST_F(PlacePartLocation, AScrewSeatPickedOnStockIsLaidAlongItAndPlacedThere) {
    screwSeatFile("SEAT_M8", {0, 0, 0});
    const tag_t stock = host.model().stock({path.segment(0)}, ROUTE_cross_section::Circle(10.0));

    dropOn("SEAT_M8", NULL_TAG, {0, 0, 0});
    request().SetNeedsPlacementLocation(true);
    Math::Point3 intersection;
    run([&](Dialog& dlg) {
        auto& options =
            dynamic_cast<RoutingUI::PlacePartOptions&>(dlg.child("m_placePartOptions").component());
        EXPECT_FALSE(dlg.okay()) << "no location yet";
        EXPECT_TRUE(dlg.child("m_placementLocation").pick(host.model().stockBodies(stock).at(0), {50, 0, 0}));
        EXPECT_EQ(options.GetScrewSeatStartSelectPoint()->ask_selected(),
                  std::vector<tag_t>{path.controlPoint(0)});
        EXPECT_EQ(options.GetScrewSeatEndSelectPoint()->ask_selected(),
                  std::vector<tag_t>{path.controlPoint(1)});
        EXPECT_TRUE(options.GetScrewSeatSuccessfullyPlaced());
        EXPECT_TRUE(builder()->HasScrewSeatPoints());
        intersection = builder()->ScrewSeatIntersection();
        EXPECT_DOUBLE_EQ(builder()->ScrewSeatEnd().x, 100.0);
        EXPECT_TRUE(dlg.okay());
        return Press::Ok;
    });
    ASSERT_EQ(request().GetPlacedOccs().size(), 1u);
    const auto* placed = Geom::Find<Assy::PartOccurrence>(*request().GetPlacedOccs().begin());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Math::Distance(Math::AsPoint(placed->AbsolutePlacement().translation), intersection), 0.0);
}

// A screw seat held by a blind flange is laid from the flange's blind face; a flange without
// its port or without a face to lay it on is told and leaves the builder without a seat.
TEST_F(PlacePartLocation, AScrewSeatOnABlindFlangeIsLaidOnlyWhereTheFlangeHasPortAndFace) {
    struct Case {
        const char* name;
        bool withPort;
        int farthestRefused; // 0: none; else which of the two searches for the farthest point
        bool placed;
    };
    const Case cases[] = {
        {"port and face", true, 0, true},
        {"no port", false, 0, false},
        {"the face centre not found", true, 1, false},
        {"the rim not found", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t flangePart = host.model().part(std::string("BLIND_") + c.name);
        host.geometry().body({host.geometry().planarFace({-10, 0, 0}, {-1, 0, 0}, flangePart),
                              host.geometry().planarFace({0, 0, 0}, {1, 0, 0}, flangePart),
                              host.geometry().cylindricalFace({0, 0, 0}, {1, 0, 0}, 50.0, flangePart)},
                             {host.geometry().circle({0, 0, 0}, 50.0, {1, 0, 0}, flangePart),
                              host.geometry().circle({-10, 0, 0}, 50.0, {1, 0, 0}, flangePart)},
                             false, flangePart);
        Math::Transform at;
        at.translation = {400, 0, 0};
        const tag_t flange = host.model().component(flangePart, NULL_TAG, at);
        host.model().setCharacteristics(flange,
                                        {{UString("ISOGEN_COMPONENT_ID"), Value(UString("FLANGE-BLIND"))}});
        if (c.withPort)
            host.model().port({400, 0, 0}, {1, 0, 0}, flange);

        dropOn("FLANGE_50", path.controlPoint(2), {200, 0, 0});
        std::vector<std::string> shown;
        run([&](Dialog& dlg) {
            host.model().setScrewSeat(builder()->GetLoadedPart(), true);
            const std::size_t before = host.messages().all().size();
            // The holder chosen on the flange, as the location pick leaves it for a screw seat.
            const tag_t instance = builder()->GetLoadedInstance();
            auto& options =
                dynamic_cast<RoutingUI::PlacePartOptions&>(dlg.child("m_placePartOptions").component());
            options.SetObjectForScrewSeatPlacement(flange);
            if (c.farthestRefused != 0) {
                hostsim::Failures::Script refused("Routing::FindFarthestPointInGivenDirection",
                                                  hostsim::Failures::Answer::Status, 1);
                refused.nth = c.farthestRefused;
                host.failures().script(refused);
            }
            dynamic_cast<RoutingUI::PlacePart&>(dlg.component()).UpdateScrewSeatPlacement(instance);
            for (std::size_t i = before; i < host.messages().all().size(); ++i)
                shown.push_back(host.messages().all()[i].shown);
            EXPECT_EQ(builder()->HasScrewSeatPoints(), c.placed);
            if (c.placed) {
                EXPECT_DOUBLE_EQ(builder()->ScrewSeatIntersection().x, 390.0);
            }
            return Press::Cancel;
        });
        const bool toldFailure =
            std::find(shown.begin(), shown.end(), "Screw Seat placement not successful.") != shown.end();
        EXPECT_EQ(toldFailure, !c.placed);
        if (!c.withPort) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), "Blind Flange doesn't has valid port."),
                      shown.end());
        }
    }
}

// A screw seat held by a tee is laid by the builder from the tee's control point along its
// branch at the seat's length; where the path runs on through, the user is told. OK follows
// the tee rule either way.
TEST_F(PlacePartLocation, AScrewSeatOnATeeIsLaidAlongTheBranchAndOkFollowsTheTeeRule) {
    screwSeatFile("SEAT_T", {0, 0, 20});
    // A branch laid from control point 2: three segments meet there, the branch runs up YC.
    host.model().extend(path.controlPoint(2), {{300, 0, 0}});
    // Two segments turn at control point 3.
    host.model().extend(path.controlPoint(3), {{300, 100, 0}});
    struct Case {
        const char* name;
        tag_t controlPoint;
        Math::Point3 at;
        bool placed;
    };
    const Case cases[] = {
        {"three segments meet at the tee", path.controlPoint(2), {200, 0, 0}, true},
        {"the path runs on through", path.controlPoint(1), {100, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t teePart = host.model().part(std::string("TEE_") + c.name);
        Math::Transform placement;
        placement.translation = Math::AsVector(c.at);
        const tag_t tee = host.model().component(teePart, NULL_TAG, placement);
        host.model().setCharacteristics(tee, {{UString("ISOGEN_COMPONENT_ID"), Value(UString("TEE"))}});
        // The tee's port as it shows in the component, standing on the control point.
        const tag_t port =
            host.model().occurrence(host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, teePart), tee);
        host.model().connect(port, c.controlPoint);

        dropOn("SEAT_T", c.controlPoint, c.at);
        std::vector<std::string> shown;
        run([&](Dialog& dlg) {
            auto& options =
                dynamic_cast<RoutingUI::PlacePartOptions&>(dlg.child("m_placePartOptions").component());
            const std::size_t before = host.messages().all().size();
            options.SetObjectForScrewSeatPlacement(port);
            EXPECT_TRUE(options.IsScrewSeatToBePlacedOnTeeJoint());
            dynamic_cast<RoutingUI::PlacePart&>(dlg.component())
                .UpdateScrewSeatPlacement(builder()->GetLoadedInstance());
            for (std::size_t i = before; i < host.messages().all().size(); ++i)
                shown.push_back(host.messages().all()[i].shown);
            EXPECT_EQ(options.GetScrewSeatSuccessfullyPlaced(), c.placed);
            EXPECT_TRUE(builder()->HasScrewSeatPoints())
                << "the options' points go to the builder in any case";
            if (c.placed) {
                EXPECT_EQ(Math::Distance(builder()->ScrewSeatIntersection(), c.at), 0.0);
                EXPECT_EQ(Math::Distance(builder()->ScrewSeatEnd(), {200, 20, 0}), 0.0);
            }
            EXPECT_TRUE(dlg.okay()) << "a screw seat on a tee may be placed";
            return Press::Cancel;
        });
        EXPECT_EQ(shown, c.placed ? std::vector<std::string>{}
                                  : std::vector<std::string>{"Screw Seat placement not successful."});
    }
}
