// Placing library parts in the stand-in: the place-part builder's load, unload and placement with
// their refusals, the host's positioning dialogs, reference sets, flexible deform and the
// default-overstock query.
#include "routing/PlacePartBuilder.hpp"
#include "control/hostsim.hpp"
#include "geom/Display.hpp"
#include "library/CharacteristicListMap.hpp"
#include "library/PartFiles.hpp"
#include "part/PartContents.hpp"
#include "part/Undo.hpp"
#include "routing/ComponentPlacement.hpp"
#include "routing/PathContinuity.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using Routing::RouteCharacteristicValue;

namespace {

// Drives the simulated host through the routing interfaces and checks the model they leave behind.
// Tests on this fixture share a library of one loadable tee and one part file that refuses to
// load, and add further part files when they need them. The usual path is make, LoadPart, optional
// settings or positioning, Place, then Destroy; the instance tag must be read again after Place,
// because a fresh instance is loaded by then. Calls answer with status codes, so the model, the
// undo marks and the placed records are read directly as well. The path-continuity and framework
// tests at the end build their own host.
struct PlacePartHost : ::testing::Test {
    hostsim::Host host;
    // Initialised from host, so it has to stay declared after it. This is a copy: a test that
    // switches the work part must assign it again, since make() hands it to the manager.
    tag_t work = host.model().workPart();
    Routing::RouteManager* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    Routing::PlacePartBuilderInterface* pp =
        JAM::GetInterface<Routing::PlacePartBuilderInterface>("Routing.PlacePartBuilder");
    JAM::BuilderInterface* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");

    PlacePartHost() {
        hostsim::LibraryPartFile tee;
        tee.partName = "TEE_50";
        tee.fileName = "tee_50.prt";
        tee.displayName = "Tee 50";
        tee.charx = {{"PLibPartType", RouteCharacteristicValue(3)}};
        tee.charxKind = 2;
        // The directions point outward from the origin along -X, +X and +Y. Tests index the ports
        // in this order, so reordering them breaks the expected positions.
        tee.ports = {{{-10, 0, 0}, {-1, 0, 0}, 0}, {{10, 0, 0}, {1, 0, 0}, 0}, {{0, 10, 0}, {0, 1, 0}, 0}};
        // "Entire Part" is not listed here, yet AskReferenceSets reports it ahead of these two,
        // which makes three names.
        tee.referenceSets = {"MODEL", "SIMPLE"};
        host.placeParts().addPartFile(tee);
        hostsim::LibraryPartFile broken;
        broken.partName = "BROKEN";
        // Found by name but refusing to load, so a failed load can be told from a part that is not
        // in the library.
        broken.loadFails = true;
        host.placeParts().addPartFile(broken);
    }

    // A builder of the work part for the item of that part name, dropped at the point.
    Routing::PlacePartBuilder* make(const std::string& partName, const Math::Point3& at = {},
                                    tag_t object = NULL_TAG) {
        // PART_NAME is the only characteristic given, so the library lookup in LoadPart has
        // nothing else to go by.
        Routing::CharacteristicList* list =
            Routing::MakeCharacteristicList({{"PART_NAME", RouteCharacteristicValue(UString(partName))}});
        tag_t made = NULL_TAG;
        // EXPECT and not ASSERT: a fatal gtest assertion returns without a value and would not
        // compile in a function that returns a pointer.
        EXPECT_EQ(manager->CreatePlacePartBuilder(work, list, at, object, &made), 0);
        // The list is released before any LoadPart runs, so the builder has to get by without the
        // caller's list from here on.
        JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList")->Release(list);
        return dynamic_cast<Routing::PlacePartBuilder*>(TAG_ask_pointer_of_tag(made));
    }
    // Counts the occurrences in the host's assembly state that show the given part, placed or not.
    // A component that is only loaded counts too.
    int componentsOf(tag_t part) const {
        int n = 0;
        for (const auto& [tag, data] : host::assembly().occurrences) {
            const auto* occ = Geom::Find<Assy::PartOccurrence>(tag);
            // An entry counts only if it is its own part occurrence, which keeps entries that
            // refer to another occurrence out of the sum. The null check comes before
            // ComponentPart() because a tag may not resolve to a part occurrence.
            n += occ && data.partOccurrence == tag && occ->ComponentPart() == part;
        }
        return n;
    }
    // Returns a copy, and an empty vector for a component without a port entry, so a missing entry
    // shows up as a wrong count and not as an exception.
    std::vector<tag_t> portsOf(tag_t component) const {
        auto found = host::routing().componentPorts.find(component);
        return found == host::routing().componentPorts.end() ? std::vector<tag_t>{} : found->second;
    }
};

TEST_F(PlacePartHost, LoadMakesTheComponentWithItsPortsAtThePlacementObjectAndUnloadTakesItOut) {
    const tag_t cp = host.model().controlPoint({100, 50, 0});
    // The name is in lower case though the part file is called TEE_50, and the load must still
    // find it. Both a drop point and a placement object are given, to see which of them decides.
    auto* b = make("tee_50", {1, 2, 3}, cp);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pp->LoadPart(b), 0);
    tag_t part = NULL_TAG, instance = NULL_TAG;
    EXPECT_EQ(pp->AskLoadedPart(b, &part, &instance), 0);
    ASSERT_NE(instance, NULL_TAG);
    EXPECT_EQ(b->GetLoadedInstance(), instance);
    const tag_t component = OCC_ask_part_occ_of_instance(instance);
    const auto* occ = Geom::Find<Assy::PartOccurrence>(component);
    ASSERT_NE(occ, nullptr);
    EXPECT_EQ(occ->Part(), work);
    // The component sits at the control point (100, 50, 0); the drop point (1, 2, 3) is not used
    // when there is a placement object.
    EXPECT_EQ(Math::Distance(Math::AsPoint(occ->AbsolutePlacement().translation), {100, 50, 0}), 0.0);
    const auto ports = portsOf(component);
    ASSERT_EQ(ports.size(), 3u);
    // The third port lies at (0, 10, 0) in the part, so moved by (100, 50, 0) it comes to (100,
    // 60, 0).
    EXPECT_EQ(Math::Distance(Geom::Find<ROUTE_port>(ports[2])->GetPosition(), {100, 60, 0}), 0.0);
    // A second load without an unload between is refused, and the instance loaded first stays for
    // the unload below.
    EXPECT_EQ(pp->LoadPart(b), ROUTE_ERR_PART_ALREADY_LOADED);

    // Unloading deletes the component but not the part, which is why the later load can give the
    // same part tag again.
    EXPECT_EQ(pp->UnloadPart(b), 0);
    EXPECT_FALSE(host.model().exists(component));
    EXPECT_EQ(componentsOf(part), 0);
    EXPECT_EQ(pp->UnloadPart(b), ROUTE_ERR_NO_PART_LOADED);
    // Loading again takes the part already made, not a second one.
    EXPECT_EQ(pp->LoadPart(b), 0);
    EXPECT_EQ(b->GetLoadedPart(), part);
    builders->Destroy(b);
    EXPECT_EQ(componentsOf(part), 0) << "a builder ended without placing takes its component out";
}

// Every row fails in LoadPart for a different cause, and all must end alike: the row's status, no
// loaded instance and no object left over.
TEST_F(PlacePartHost, ALoadThatCannotBeDoneMakesNothing) {
    struct Case {
        const char* name;
        std::string partName;
        // Runs just before LoadPart. Only the last row uses it, to arm a failure whose status 77
        // must come back unchanged.
        std::function<void()> script;
        int status;
    };
    const Case cases[] = {
        {"no part file of the name", "NO_SUCH_PART", [] {}, ROUTE_ERR_LIBRARY_PART_NOT_FOUND},
        {"a part file that cannot be loaded", "BROKEN", [] {}, ROUTE_ERR_PART_LOAD_FAILED},
        {"a scripted failure", "TEE_50",
         [this] { host.failures().failNext("Routing.PlacePartBuilder.LoadPart", 77); }, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = make(c.partName);
        // Counted after the builder is made, so the builder itself is in the number and only
        // objects left behind by the failed load could change it.
        const std::size_t objects = host.om().liveObjects();
        c.script();
        EXPECT_EQ(pp->LoadPart(b), c.status);
        EXPECT_EQ(b->GetLoadedInstance(), NULL_TAG);
        EXPECT_EQ(host.om().liveObjects(), objects);
        builders->Destroy(b);
    }
}

TEST_F(PlacePartHost, PlacementKeepsTheComponentNamedWithItsCharacteristicsUnderOneUndoMark) {
    auto* b = make("TEE_50", {5, 0, 0});
    ASSERT_EQ(pp->LoadPart(b), 0);
    const tag_t component = OCC_ask_part_occ_of_instance(b->GetLoadedInstance());
    // The reference set and the layer are builder settings that wait for Place; the accepted
    // choice is read back below from the placed record.
    EXPECT_EQ(pp->SetReferenceSet(b, "SIMPLE"), 0);
    // The tee lists MODEL and SIMPLE only, so this name is refused. The refusal must leave the
    // earlier choice alone, which the ReferenceSet() check confirms after the bad layer has been
    // refused too.
    EXPECT_EQ(pp->SetReferenceSet(b, "NONE"), ROUTE_ERR_NO_SUCH_REFERENCE_SET);
    EXPECT_EQ(pp->SetLayer(b, 2, 300), ROUTE_ERR_BAD_LAYER);
    EXPECT_EQ(b->ReferenceSet(), "SIMPLE");
    // Characteristics the caller demands on top of the part's own. The list stays the caller's and
    // is released after the last Place that takes it.
    Routing::CharacteristicList* required =
        Routing::MakeCharacteristicList({{"TAG", RouteCharacteristicValue(UString("V-1"))}});
    // Remembered so that the refused and the accepted placements can be told apart by how many
    // marks they add.
    const std::size_t marks = host.undoMarks().size();
    // The layer is checked before anything is changed: with 300 the call ends without an undo mark
    // and the part stays loaded for the next attempt.
    EXPECT_EQ(pp->Place(b, nullptr, required, "", 2, 300, false), ROUTE_ERR_BAD_LAYER);
    EXPECT_EQ(host.undoMarks().size(), marks) << "a refused placement sets no mark";
    // The same call with layer 12 goes through. The name, the layer and the overstock flag are
    // each looked up on the component below.
    EXPECT_EQ(pp->Place(b, nullptr, required, "valve-1", 2, 12, true), 0);
    JAM::GetInterface<Routing::CharacteristicListInterface>("Routing.CharacteristicList")->Release(required);

    // Placing keeps the very component that LoadPart made; it does not make a copy of it.
    EXPECT_EQ(b->GetPlacedOccurrences(), std::vector<tag_t>{component});
    // Ready for the next placement: the part is loaded again as a fresh instance at the drop.
    const tag_t fresh = OCC_ask_part_occ_of_instance(b->GetLoadedInstance());
    ASSERT_NE(fresh, NULL_TAG);
    EXPECT_NE(fresh, component);
    // One component is the placed tee and the other is the fresh instance waiting for the next
    // placement.
    EXPECT_EQ(componentsOf(b->GetLoadedPart()), 2);
    EXPECT_EQ(
        Math::Distance(
            Math::AsPoint(Geom::Find<Assy::PartOccurrence>(fresh)->AbsolutePlacement().translation),
            Math::AsPoint(Geom::Find<Assy::PartOccurrence>(component)->AbsolutePlacement().translation)),
        0.0);
    EXPECT_EQ(host.placeParts().placed(fresh), nullptr) << "not placed";
    EXPECT_EQ(host::UserName(component), "valve-1");
    const auto* placed = host.placeParts().placed(component);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->referenceSet, "SIMPLE");
    EXPECT_EQ(placed->layer, 12);
    EXPECT_TRUE(placed->defaultOverstock);
    // The component carries both sources merged: TAG comes from the required list and
    // PLibPartType, with the value 3, from the part file. at() throws if nothing was recorded for
    // the component, which would also fail the test.
    const auto charx = host::stock().objectCharacteristics.at(component);
    EXPECT_EQ(charx.at(UString("TAG")), RouteCharacteristicValue(UString("V-1")));
    EXPECT_EQ(charx.at(UString("PLibPartType")), RouteCharacteristicValue(3));
    // Unload now concerns the fresh instance alone. With nothing loaded afterwards, Place is
    // refused and again sets no mark.
    ASSERT_EQ(pp->UnloadPart(b), 0);
    EXPECT_FALSE(host.model().exists(fresh));
    EXPECT_EQ(pp->Place(b, nullptr, nullptr, "", 0, 1, false), ROUTE_ERR_NO_PART_LOADED);

    // Three Place calls were made, two of them refused, so exactly one mark is added. The
    // assertion is fatal because back() needs a mark to be there.
    ASSERT_EQ(host.undoMarks().size(), marks + 1);
    EXPECT_EQ(host.undoMarks().back().name, "Place Part");
    builders->Destroy(b);
    EXPECT_TRUE(host.model().exists(component)) << "a placed component stays the model's";
    // Going back to the placement's own mark must take away the user name and the placed record
    // together, even though the builder has already been destroyed.
    UNDO_undo_to_mark(host.undoMarks().back().id);
    EXPECT_EQ(host::UserName(component), "");
    EXPECT_EQ(host.placeParts().placed(component), nullptr);
}

TEST_F(PlacePartHost, AWorkPartShownTwiceGetsOneComponentInEachAndAllArePlaced) {
    const tag_t assemblyPart = host.model().part("frame");
    // Two components show the same part, 100 apart in Y, so whatever is added to the part turns up
    // under both.
    const tag_t first = host.model().component(assemblyPart, NULL_TAG, {{}, {0, 0, 0}});
    host.model().component(assemblyPart, NULL_TAG, {{}, {0, 100, 0}});
    host.model().setWork(first);
    // Making the first component the work one changes the work part to the frame; without this
    // line make() would still build in the former one.
    work = host.model().workPart();
    auto* b = make("TEE_50", {10, 0, 0});
    ASSERT_EQ(pp->LoadPart(b), 0);
    // A single instance in the frame has one occurrence under each of the two components, so the
    // part is loaded once and seen twice.
    const auto occurrences = host::InstanceOccurrences(b->GetLoadedInstance());
    ASSERT_EQ(occurrences.size(), 2u);
    EXPECT_EQ(pp->Place(b, nullptr, nullptr, "", 0, 1, false), 0);
    // Place must report both occurrences, in the order the instance lists them, and not just the
    // one under the work component.
    EXPECT_EQ(b->GetPlacedOccurrences(), occurrences);
    builders->Destroy(b);
    host.model().setWork(NULL_TAG);
}

TEST_F(PlacePartHost, ATeeScrewSeatEndsAlongTheBranchAtTheSeatsLength) {
    hostsim::LibraryPartFile seat;
    seat.partName = "SEAT";
    // The two fixture ports are 30 apart along Z, and that distance is the length of the seat used
    // below.
    seat.ports = {{{0, 0, 0}, {0, 0, 1}, Routing::FixturePortType},
                  {{0, 0, 30}, {0, 0, 1}, Routing::FixturePortType}};
    host.placeParts().addPartFile(seat);
    // The run passes straight through the origin, and the extension adds a branch of 40 along +Y
    // from its middle control point. Three segments meeting there make the tee.
    const auto run = host.model().linearPath({{-50, 0, 0}, {0, 0, 0}, {50, 0, 0}});
    host.model().extend(run.controlPoint(1), {{0, 40, 0}});
    // Here only two segments meet at the middle control point, as the counterexample to the tee.
    const auto corner = host.model().linearPath({{0, 100, 0}, {50, 100, 0}, {50, 150, 0}});
    auto* b = make("SEAT");
    ASSERT_EQ(pp->LoadPart(b), 0);
    EXPECT_TRUE(Routing::IsFixturePortFound(b->GetLoadedInstance()));
    const tag_t occ = OCC_ask_part_occ_of_instance(b->GetLoadedInstance());
    Math::Point3 end, at;
    bool success = false;
    EXPECT_EQ(pp->AskTeeScrewSeat(b, run.controlPoint(1), occ, &end, &at, &success), 0);
    EXPECT_TRUE(success);
    EXPECT_EQ(Math::Distance(at, {0, 0, 0}), 0.0);
    // The seat starts at the tee point and follows the branch, not the run: 30 along +Y from the
    // origin gives (0, 30, 0), short of the branch's end at 40.
    EXPECT_NEAR(Math::Distance(end, {0, 30, 0}), 0.0, 1e-9);
    // A point that is no tee is not an error. The status is still 0 and only the success flag says
    // so, hence callers must look at both.
    EXPECT_EQ(pp->AskTeeScrewSeat(b, corner.controlPoint(1), occ, &end, &at, &success), 0);
    EXPECT_FALSE(success) << "two segments are no tee";
    builders->Destroy(b);
    auto* tee = make("TEE_50");
    ASSERT_EQ(pp->LoadPart(tee), 0);
    // The tee's ports were given type 0, so none of them counts as a fixture port.
    EXPECT_FALSE(Routing::IsFixturePortFound(tee->GetLoadedInstance()));
    builders->Destroy(tee);
}

TEST_F(PlacePartHost, ReferenceSetsAndTheLayerPreviewOfAPart) {
    auto* b = make("TEE_50");
    ASSERT_EQ(pp->LoadPart(b), 0);
    std::vector<UString> names;
    EXPECT_EQ(pp->AskReferenceSets(b, &names), 0);
    // "Entire Part" leads, followed by the part file's own sets in their order, so SIMPLE ends up
    // at index 2.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].str(), "Entire Part");
    EXPECT_EQ(names[2].str(), "SIMPLE");
    const tag_t part = b->GetLoadedPart();
    const tag_t simple = ASSY_find_ref_from_name(part, "SIMPLE");
    EXPECT_NE(simple, NULL_TAG);
    // Reference set names are matched with their case.
    EXPECT_EQ(ASSY_find_ref_from_name(part, "simple"), NULL_TAG);
    EXPECT_EQ(ASSY_preview_check_layer(part, b->GetLoadedInstance(), simple, 7), 0);
    EXPECT_EQ(ASSY_preview_check_layer(part, b->GetLoadedInstance(), simple, 257), ROUTE_ERR_BAD_LAYER);
    // The instance does not belong to the work part, and the mismatch is refused before any
    // preview is made.
    EXPECT_EQ(ASSY_preview_check_layer(work, b->GetLoadedInstance(), simple, 7), Geom::BadObjectCode);
    // Of the three calls only the accepted one, with layer 7, leaves a preview behind.
    ASSERT_EQ(host.placeParts().layerPreviews().size(), 1u);
    EXPECT_EQ(host.placeParts().layerPreviews()[0].layer, 7);
    char file[MAX_FSPEC_BUFSIZE];
    EXPECT_EQ(PART_ask_filename_of_part(part, file), 0);
    EXPECT_STREQ(file, "tee_50.prt");
    // The work part did not come from a library part file, so no file name can be given for it.
    EXPECT_EQ(PART_ask_filename_of_part(work, file), ROUTE_ERR_PART_LOAD_FAILED);
    builders->Destroy(b);
}

TEST_F(PlacePartHost, AbsolutePlacementAddsAComponentUnlessCancelledAndIsPlacedWithTheRest) {
    auto* b = make("TEE_50");
    ASSERT_EQ(pp->LoadPart(b), 0);
    const tag_t instance = b->GetLoadedInstance();
    // Starts at -1 so that the 0 after a cancel proves the call wrote it.
    int count = -1;
    tag_t* made = nullptr;
    // The dialogs never open here: the answer is scripted first and the next call to the matching
    // function returns it.
    host.placeParts().answerAbsolute(COMPOS_CANCELLED);
    const std::size_t objects = host.om().liveObjects();
    // Cancelling gives no component, no array to free and no object left behind.
    EXPECT_EQ(ASSY_add_component_with_parms(instance, 0, "", "tee_50.prt", "t", &count, &made),
              COMPOS_CANCELLED);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(host.om().liveObjects(), objects);

    Math::Transform at;
    at.translation = {0, 0, 200};
    host.placeParts().answerAbsolute(COMPOS_ACCEPTED, at);
    // The answer now carries an offset of 200 along Z, and an accepted dialog makes one more
    // component besides the one already loaded.
    EXPECT_EQ(ASSY_add_component_with_parms(instance, 5, "MODEL", "tee_50.prt", "t", &count, &made),
              COMPOS_ACCEPTED);
    ASSERT_EQ(count, 1);
    // The tag is copied out before SM_free, since the array is allocated by the call and has to be
    // freed by its caller.
    const tag_t added = made[0];
    SM_free(made);
    EXPECT_EQ(portsOf(added).size(), 3u);
    EXPECT_EQ(host.placeParts().positioningCalls().back().referenceSet, "MODEL");
    // Hands the added component to the builder, so that Place covers it and Destroy removes it if
    // it is never placed. A part such as the work part is refused as no component.
    EXPECT_EQ(pp->SetPositionedOccurrence(b, added), 0);
    EXPECT_EQ(pp->SetPositionedOccurrence(b, work), Geom::BadObjectCode);
    EXPECT_EQ(pp->Place(b, nullptr, nullptr, "", 0, 1, false), 0);
    // The loaded component comes first and the positioned one after it.
    EXPECT_EQ(b->GetPlacedOccurrences(), (std::vector<tag_t>{OCC_ask_part_occ_of_instance(instance), added}));
    const tag_t fresh = OCC_ask_part_occ_of_instance(b->GetLoadedInstance());
    builders->Destroy(b);
    EXPECT_TRUE(host.model().exists(added)) << "placed";
    EXPECT_FALSE(host.model().exists(fresh)) << "loaded again and never placed";

    // A component positioned and never placed is the builder's: its end takes it out.
    auto* unplaced = make("TEE_50");
    ASSERT_EQ(pp->LoadPart(unplaced), 0);
    // A status other than accepted or cancelled can still bring a component, so a caller must go
    // by the count and not by the status alone.
    host.placeParts().answerAbsolute(-4, at);
    ASSERT_EQ(
        ASSY_add_component_with_parms(unplaced->GetLoadedInstance(), 0, "", "tee_50.prt", "t", &count, &made),
        -4);
    ASSERT_EQ(count, 1);
    const tag_t positioned = made[0];
    SM_free(made);
    EXPECT_EQ(pp->SetPositionedOccurrence(unplaced, positioned), 0);
    builders->Destroy(unplaced);
    EXPECT_FALSE(host.model().exists(positioned));
}

TEST_F(PlacePartHost, ConstraintsAndAlongCurveMoveTheComponentWithItsPorts) {
    const auto path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    auto* b = make("TEE_50", {0, 50, 0});
    ASSERT_EQ(pp->LoadPart(b), 0);
    const tag_t instance = b->GetLoadedInstance();
    const tag_t occ = OCC_ask_part_occ_of_instance(instance);
    // The first port lies at (-10, 0, 0) in the part, so with the drop at (0, 50, 0) it starts at
    // (-10, 50, 0).
    const tag_t port = portsOf(occ)[0];

    COMPOS_setup_data_p_t data = nullptr;
    // Built for one occurrence. The flags set here and just below are read back from the recorded
    // call, to show that they get through to the dialog.
    ASSERT_EQ(COMPOS_create_setup_data(1, &occ, true, &data), 0);
    COMPOS_set_dynamic_allowed(data, false);
    COMPOS_set_always_allow_ok(data, true);
    // The highlight is put on before the dialog starts and is not taken off by the test, so the
    // check after the command sees the dialog's own doing.
    OCC_highlight_component(instance, false, true);
    EXPECT_TRUE(DSS_HILT_is_highlighted(occ));
    Math::Transform up;
    up.translation = {0, 0, 10};
    host.placeParts().answerConstraints(COMPOS_ACCEPTED, up);
    // The host dialog is started by its name like any other command, and the scripted answer comes
    // back as the command's result.
    EXPECT_EQ(UIFW_create_command("UI_COMPOS_constraints", data, nullptr), COMPOS_ACCEPTED);
    // The setup data stays the caller's and is deleted only when the command has returned.
    COMPOS_delete_setup_data(data);
    EXPECT_FALSE(DSS_HILT_is_highlighted(occ)) << "the dialog takes off the highlight it was given";
    const auto& call = host.placeParts().positioningCalls().back();
    EXPECT_TRUE(call.singleObject && call.alwaysAllowOk && !call.dynamicAllowed);
    // Moving the component by 10 along Z takes its ports along: (-10, 50, 0) becomes (-10, 50,
    // 10).
    EXPECT_EQ(Math::Distance(Geom::Find<ROUTE_port>(port)->GetPosition(), {-10, 50, 10}), 0.0);

    host.placeParts().answerAlongCurve(COMPOS_CANCELLED, 0.5);
    // The cancelled answer carries a parameter of 0.5, which must be ignored: the port stays where
    // the constraints left it.
    EXPECT_EQ(UI_ROUTE_move_part_along_curve(occ, port, path.segment(0)), COMPOS_CANCELLED);
    EXPECT_EQ(Math::Distance(Geom::Find<ROUTE_port>(port)->GetPosition(), {-10, 50, 10}), 0.0);
    host.placeParts().answerAlongCurve(COMPOS_ACCEPTED, 0.25);
    EXPECT_EQ(UI_ROUTE_move_part_along_curve(occ, port, path.segment(0)), COMPOS_ACCEPTED);
    // At parameter 0.25 the line from (0, 0, 0) to (100, 0, 0) is at (25, 0, 0). The chosen port
    // lands there, not the origin of the component.
    EXPECT_NEAR(Math::Distance(Geom::Find<ROUTE_port>(port)->GetPosition(), {25, 0, 0}), 0.0, 1e-9);
    // The last argument must be a curve. A component in its place raises an exception and gives no
    // status.
    EXPECT_THROW(UI_ROUTE_move_part_along_curve(occ, port, occ), Error::Exception);
    builders->Destroy(b);
}

TEST_F(PlacePartHost, OnlyAFlexibleComponentInTheWorkPartIsDeformed) {
    hostsim::LibraryPartFile hose;
    hose.partName = "HOSE";
    hose.flexible = true;
    host.placeParts().addPartFile(hose);
    auto* flexible = make("HOSE");
    auto* rigid = make("TEE_50");
    ASSERT_EQ(pp->LoadPart(flexible), 0);
    ASSERT_EQ(pp->LoadPart(rigid), 0);
    const tag_t hoseOcc = OCC_ask_part_occ_of_instance(flexible->GetLoadedInstance());
    const tag_t teeOcc = OCC_ask_part_occ_of_instance(rigid->GetLoadedInstance());
    EXPECT_TRUE(FLEX_is_part_occ_flexible(hoseOcc));
    EXPECT_FALSE(FLEX_is_part_occ_flexible(teeOcc));
    // Being flexible and having been deformed are two separate answers; the second turns true only
    // after the deform call below.
    EXPECT_FALSE(FLEX_ask_part_occ_has_flexes(hoseOcc));
    EXPECT_EQ(UI_FLEX_deform_part_occ_in_work_part(hoseOcc, false), 0);
    EXPECT_TRUE(FLEX_ask_part_occ_has_flexes(hoseOcc));
    // Written out as try and catch so that the error code can be checked, which EXPECT_THROW alone
    // does not do. ADD_FAILURE reports the case where nothing is thrown.
    try {
        UI_FLEX_deform_part_occ_in_work_part(teeOcc, false);
        ADD_FAILURE() << "a rigid component was deformed";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), ROUTE_ERR_NOT_FLEXIBLE);
    }
    EXPECT_FALSE(host.placeParts().deformed(teeOcc));
    builders->Destroy(flexible);
    builders->Destroy(rigid);
}

TEST_F(PlacePartHost, DefaultOverstockComesFromThePartTable) {
    auto* b = make("TEE_50");
    ASSERT_EQ(pp->LoadPart(b), 0);
    const tag_t occ = OCC_ask_part_occ_of_instance(b->GetLoadedInstance());
    // Filled beforehand so that the check after the refused query proves that the map is emptied.
    Routing::CharxMap overstock = {{"X", RouteCharacteristicValue(1)}};
    EXPECT_EQ(Routing::Routing_GetDefaultOverstock(occ, &overstock), ROUTE_ERR_NO_DEFAULT_OVERSTOCK);
    EXPECT_TRUE(overstock.empty());
    const Routing::CharxMap tape = {{"PART_NAME", RouteCharacteristicValue(UString("TAPE_1"))}};
    // The default is stored for the part and asked by occurrence, so the query has to go from the
    // component to its part.
    host.stock().setPartDefault(b->GetLoadedPart(), 1, tape);
    EXPECT_EQ(Routing::Routing_GetDefaultOverstock(occ, &overstock), 0);
    EXPECT_EQ(overstock, tape);
    // An object that is no component gets the same status as a component whose part has no
    // default.
    EXPECT_EQ(Routing::Routing_GetDefaultOverstock(work, &overstock), ROUTE_ERR_NO_DEFAULT_OVERSTOCK);
    builders->Destroy(b);
}

} // namespace

namespace {

TEST_F(PlacePartHost, AReplacementRemovesTheReplacedComponentAndATemplatePlacesItsInstance) {
    auto* first = make("TEE_50");
    ASSERT_EQ(pp->LoadPart(first), 0);
    ASSERT_EQ(pp->Place(first, nullptr, nullptr, "", 0, 1, false), 0);
    const tag_t old = first->GetPlacedOccurrences().front();
    builders->Destroy(first);

    // The component to be replaced is passed as the placement object; SetReplace then turns that
    // object into the one to remove.
    auto* replacing = make("TEE_50", {}, old);
    EXPECT_EQ(pp->SetReplace(replacing, true), 0);
    ASSERT_EQ(pp->LoadPart(replacing), 0);
    // The armed failure hits one call only, so the same builder can try again below without being
    // loaded anew.
    host.failures().failNext("Routing.PlacePartBuilder.Place", 9);
    EXPECT_EQ(pp->Place(replacing, nullptr, nullptr, "", 0, 1, false), 9);
    EXPECT_TRUE(host.model().exists(old)) << "a failed replacement keeps what it would replace";
    // After the failure the builder must not claim any placement either.
    EXPECT_TRUE(replacing->GetPlacedOccurrences().empty());
    ASSERT_EQ(pp->Place(replacing, nullptr, nullptr, "", 0, 1, false), 0);
    // The old component goes only once the new one has been placed.
    EXPECT_FALSE(host.model().exists(old));
    builders->Destroy(replacing);

    const tag_t templatePart = host.model().part("skid");
    const tag_t templateComponent = host.model().component(templatePart);
    const tag_t templateInstance = host.model().instanceOf(templateComponent);
    auto* byTemplate = make("");
    // The part and the instance have to belong together: an instance of the skid is refused for
    // the work part.
    EXPECT_EQ(pp->SetTemplateData(byTemplate, work, templateInstance), Geom::BadObjectCode);
    EXPECT_EQ(pp->SetTemplateData(byTemplate, templatePart, templateInstance), 0);
    // No LoadPart comes before this: the template's instance takes the place of a loaded one, and
    // the component that already exists is the one named and reported as placed.
    ASSERT_EQ(pp->Place(byTemplate, nullptr, nullptr, "skid-1", 0, 1, false), 0);
    EXPECT_EQ(byTemplate->GetPlacedOccurrences(), std::vector<tag_t>{templateComponent});
    EXPECT_EQ(host::UserName(templateComponent), "skid-1");
    builders->Destroy(byTemplate);
}

} // namespace

namespace {

TEST(PathContinuity, StraightThroughIsContinuousACornerOrAnArcEndingAcrossIsNot) {
    hostsim::Host host;
    const auto straight = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const auto bent = host.model().linearPath({{0, 50, 0}, {10, 50, 0}, {10, 60, 0}});
    // An arc leaving tangentially to the line before it, and one leaving across it.
    const tag_t lineEnd = host.model().controlPoint({0, 100, 0});
    const tag_t joint = host.model().controlPoint({10, 100, 0});
    const tag_t tangent = host.model().line(lineEnd, joint);
    // The arc is centred at (10, 110, 0) with radius 10. It leaves the joint at (10, 100, 0) along
    // X, the direction of the line before it, so the tangents agree.
    const tag_t smooth = host.model().arc(joint, host.model().controlPoint({20, 110, 0}), {10, 110, 0});
    struct Case {
        const char* name;
        tag_t first, second, at;
        bool continuous;
    };
    // The last row asks at the run's start, which the second segment does not touch. Two segments
    // in line are not enough; both must meet at the given point.
    const Case cases[] = {
        {"two lines in line", straight.segment(0), straight.segment(1), straight.controlPoint(1), true},
        {"a corner", bent.segment(0), bent.segment(1), bent.controlPoint(1), false},
        {"a line into a tangent arc", tangent, smooth, joint, true},
        {"segments not at the point", straight.segment(0), straight.segment(1), straight.controlPoint(0),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ROUTE_path_check_C1(c.first, c.second, c.at, "Work Part"), c.continuous);
    }
    std::vector<tag_t> segments;
    // The middle control point is used by the segments on both sides of it, and they are listed in
    // path order.
    Routing::GetReferencingSegments(straight.controlPoint(1), segments);
    EXPECT_EQ(segments, straight.segments);
    EXPECT_TRUE(Routing::IsSegmentLinear(straight.segment(0)));
    EXPECT_FALSE(Routing::IsSegmentLinear(smooth));

    tag_t found = NULL_TAG;
    // 0.01 away from the control point at X = 10 is within the tolerance of 0.0254, while 0.1 away
    // is not.
    const Math::Point3 near{10.01, 0, 0};
    EXPECT_EQ(ROUTE_find_rcp_at_position(&near, 0.0254, &found), 0);
    EXPECT_EQ(found, straight.controlPoint(1));
    const Math::Point3 far{10.1, 0, 0};
    // Finding nothing still answers 0. The tag is reset to NULL_TAG, so the result of the search
    // before is not left standing.
    EXPECT_EQ(ROUTE_find_rcp_at_position(&far, 0.0254, &found), 0);
    EXPECT_EQ(found, NULL_TAG);
    const tag_t connected = host.model().port({5, 5, 5}, {1, 0, 0});
    // The port at (5, 5, 5) is far from the control point at (0, 50, 0), so only the connection
    // can lead to it. The two ports after it have no connection and are matched by position alone.
    host.model().connect(connected, bent.controlPoint(0));
    EXPECT_EQ(ROUTE_ask_port_coincident_rcp(connected), bent.controlPoint(0));
    EXPECT_EQ(ROUTE_ask_port_coincident_rcp(host.model().port({20, 0, 0}, {1, 0, 0})),
              straight.controlPoint(2));
    EXPECT_EQ(ROUTE_ask_port_coincident_rcp(host.model().port({30, 0, 0}, {1, 0, 0})), NULL_TAG);
}

TEST(FrameworkCompletion, PerformApplyAppliesAndFinishEndsTheCommandAsOk) {
    hostsim::Host host;
    const char* dialogClass = "Velt::RoutingUI::Testing::TestDialog";
    int applied = -1;
    // The callback plays the user while the command runs. It applies, ends the command and then
    // presses Cancel, to see which ending wins.
    host.user().next(dialogClass, [&](hostsim::Dialog& d) {
        applied = UIFW::PerformApply(&d.component());
        UIFW::finish(&d.component());
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.framework().createCommand(dialogClass), UIFW_ACCEPTED);
    EXPECT_EQ(applied, 0);
    ASSERT_FALSE(host.framework().commands().empty());
    EXPECT_EQ(host.framework().commands().back().outcome, "finish") << "finish outranks the user's Cancel";
    // Without a component there is nothing to apply, which is answered with 1 and not with an
    // exception.
    EXPECT_EQ(UIFW::PerformApply(nullptr), 1);

    // The answer is set before the failing command and must survive it: no positioning call is
    // recorded for the throw, and the later command still gets this cancel.
    host.placeParts().answerConstraints(COMPOS_CANCELLED);
    EXPECT_THROW(host.framework().createCommand("UI_COMPOS_constraints"), Error::Exception)
        << "the host dialog needs its setup data";
    EXPECT_EQ(host.placeParts().positioningCalls().size(), 0u);
    COMPOS_setup_data_p_t none = nullptr;
    // Setup data for no object at all is enough for the dialog to run; only missing data is
    // refused.
    ASSERT_EQ(COMPOS_create_setup_data(0, nullptr, false, &none), 0);
    EXPECT_EQ(host.framework().createCommand("UI_COMPOS_constraints", none), COMPOS_CANCELLED);
    COMPOS_delete_setup_data(none);
    EXPECT_EQ(host.placeParts().positioningCalls().size(), 1u);
    EXPECT_EQ(host.framework().commands().back().outcome, "host");
}

} // namespace
