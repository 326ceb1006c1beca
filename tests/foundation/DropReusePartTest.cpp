// Placing a library part as if it had been dropped: the request Place Part receives, the part
// name it is placed under, product templates, over-long part paths and failures. Place Part is
// the real dialog, driven by the scripted user.
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"
#include "control/place_part_control.hpp"
#include "library/ReuseDragDrop.hpp"
#include "part/Assembly.hpp"
#include "part/PartUnits.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace Velt;
using Routing::CharxMap;
using Routing::ReuseDragDrop;
using Value = Routing::RouteCharacteristicValue;

namespace {

constexpr const char* kPlacePart = "Velt::RoutingUI::PlacePart";

// What Place Part saw of the request.
struct Seen {
    // The values are copied out of the request, because the request is destroyed before the drop
    // call returns and the tests look at them afterwards.
    Math::Point3 dropPoint;
    tag_t dropObject = NULL_TAG;
    bool needsLocation = false;
    bool replace = false;
    UString partName;
    CharxMap charx;
    CharxMap optionalRequired;
};

struct DropReusePart : ::testing::Test {
    hostsim::Host host;
    // Empty until Place Part has received a request, so a test asserts it before reading any
    // field.
    std::optional<Seen> seen;
    // Lets the template tests prove that Place Part was not opened at all.
    int placePartRuns = 0;
    // The control point parts are dropped on.
    tag_t dropObject = NULL_TAG;

    void SetUp() override {
        // A library with an elbow (part type 0) and a valve node of part type 3.
        Routing::ReuseNode* fittings = host.library().root()->AddChild(UString("Fittings"), 0);
        // The number given to AddChild is the node's part type, and a row takes its type from the
        // node that holds it: a drop of the valve row below must arrive with PLibPartType 3.
        fittings->AddRow(
            {{"PART_NUMBER", Value(UString("EL-90"))}, {"PART_NAME", Value(UString("elbow_90"))}});
        Routing::ReuseNode* valves = host.library().root()->AddChild(UString("Valves"), 3);
        valves->AddRow(
            {{"PART_NUMBER", Value(UString("GV-50"))}, {"PART_NAME", Value(UString("gate_valve"))}});
        setUpPlacement();
    }

    // The valve's part file and a path to drop it on (again after a host reset).
    void setUpPlacement() {
        hostsim::LibraryPartFile valve;
        valve.partName = "gate_valve";
        valve.fileName = "gate_valve.prt";
        // Two ports, at x = 0 and x = 20, with opposite vectors along the x axis.
        valve.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}, {{20, 0, 0}, {1, 0, 0}, 0}};
        host.placeParts().addPartFile(valve);
        // The path's middle point, (10, 20, 30), is also the drop point that the tests placing the
        // valve pass in.
        dropObject = host.model().linearPath({{0, 0, 0}, {10, 20, 30}, {50, 20, 30}}).controlPoint(1);
    }

    // The user of Place Part: records the request the dialog received and presses OK where OK
    // is allowed (a part loaded at a location), else Cancel.
    void placePart() {
        host.user().on(kPlacePart, [this](hostsim::Dialog& dlg) {
            ++placePartRuns;
            // The attribute holds an untyped pointer, so the cast must name the type the sender
            // stored. std::get throws if the attribute holds anything other than a void pointer.
            auto* request = static_cast<ReuseDragDrop*>(std::get<void*>(dlg.get("m_initialDragData")));
            // The braces fill Seen in the order its members are declared, so a new member has to
            // be added at the same position in both places.
            seen = Seen{request->GetDropPoint(),
                        request->GetDropObject(),
                        request->GetNeedsPlacementLocation(),
                        request->GetReplace(),
                        request->GetPartNameOverride(),
                        request->GetPartCharacteristics(),
                        request->GetOptionalRequiredOverride()};
            // Without a location OK is not allowed and the script cancels. That is how the tests
            // that pass no drop point end without placing anything.
            return dlg.okay() ? hostsim::Press::Ok : hostsim::Press::Cancel;
        });
    }

    // A null point means the part was dropped without a location. The set is read and written: it
    // goes in with the caller's tags and comes back as the drop left it.
    int drop(const CharxMap& charx, const Math::Point3* point, std::set<tag_t>& placed,
             const UString& nameOverride = {}, bool replace = false, const CharxMap& optionalRequired = {}) {
        return RoutingUI::DropReusePart(0, charx, dropObject, point, optionalRequired, nameOverride, replace,
                                        &placed);
    }
};

// These values match the row under Valves in SetUp, so the library lookup finds that node and its
// part type 3.
const CharxMap kValve = {{"PART_NUMBER", Value(UString("GV-50"))},
                         {"PART_NAME", Value(UString("gate_valve"))}};

} // namespace

TEST_F(DropReusePart, PlacePartReceivesTheWholeRequestAndItsAnswerIsReturned) {
    placePart();
    const Math::Point3 at{10, 20, 30};
    // The set starts with a tag of the caller's own, so the test can tell a replaced set from an
    // extended or untouched one. Here 9 must be gone afterwards.
    std::set<tag_t> placed = {9};
    const CharxMap optionalRequired = {{"INSTANCE_NAME", Value(UString("V1"))}};
    EXPECT_EQ(drop(kValve, &at, placed, {}, true, optionalRequired), UIFW_ACCEPTED) << "OK's answer";
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->dropPoint, at);
    EXPECT_EQ(seen->dropObject, dropObject);
    EXPECT_FALSE(seen->needsLocation);
    EXPECT_TRUE(seen->replace);
    EXPECT_EQ(seen->partName, UString("gate_valve"));
    EXPECT_EQ(seen->optionalRequired, optionalRequired);
    // The request carries the caller's characteristics plus one added entry, the part type;
    // nothing else may be added or lost.
    CharxMap expected = kValve;
    expected.emplace("PLibPartType", Value(3));
    EXPECT_EQ(seen->charx, expected) << "the part type of the library node holding the row";
    ASSERT_EQ(placed.size(), 1u) << "the placed occurrence replaces the caller's";
    EXPECT_NE(host.placeParts().placed(*placed.begin()), nullptr);
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the request is gone";
}

TEST_F(DropReusePart, WithoutADropPointPlacePartAsksForALocation) {
    placePart();
    std::set<tag_t> placed = {9};
    // The whole chain is checked here: a null point gives a drop point of (0, 0, 0) and the flag
    // asking for a location, OK is then not allowed, and the script's Cancel comes back as the
    // answer.
    EXPECT_EQ(drop(kValve, nullptr, placed), UIFW_CANCELLED) << "OK waits for a location";
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->dropPoint, (Math::Point3{0, 0, 0}));
    EXPECT_TRUE(seen->needsLocation);
    EXPECT_EQ(placed, (std::set<tag_t>{9})) << "nothing placed leaves the caller's set";
}

TEST_F(DropReusePart, APartTypeAlreadyGivenIsKept) {
    placePart();
    CharxMap charx = kValve;
    // The key is in lower case on purpose: it must still count as a given part type. The value 11
    // stays, and the 3 of the library node is not added beside it.
    charx.emplace("plibparttype", Value(11));
    std::set<tag_t> placed;
    drop(charx, nullptr, placed);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->charx, charx);
}

TEST_F(DropReusePart, ARowInNoLibraryNodeIsAPart) {
    placePart();
    std::set<tag_t> placed;
    // No row in the library has this number, so there is no node to take a part type from and 0 is
    // used.
    drop({{"PART_NUMBER", Value(UString("unknown"))}}, nullptr, placed);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->charx.at("PLibPartType"), Value(0));
}

TEST_F(DropReusePart, PartNamePrecedence) {
    struct Case {
        const char* name;
        const char* nameOverride;
        CharxMap charx;
        bool managed;
        const char* expected;
    };
    // The order is the override, then PART_NAME, then DB_PART_NAME, and the last counts only in
    // managed mode. The same database name gives "@DB/0042/A" in the managed row and an empty name
    // in the unmanaged one.
    const Case cases[] = {
        {"override wins", "tee_50", kValve, false, "tee_50"},
        {"characteristics", "", kValve, false, "gate_valve"},
        {"managed database name", "", {{"DB_PART_NAME", Value(UString("@DB/0042/A"))}}, true, "@DB/0042/A"},
        {"database name only when managed", "", {{"DB_PART_NAME", Value(UString("@DB/0042/A"))}}, false, ""},
        {"characteristics before the database name",
         "",
         {{"PART_NAME", Value(UString("gate_valve"))}, {"DB_PART_NAME", Value(UString("@DB/0042/A"))}},
         true,
         "gate_valve"},
        {"nothing", "", {{"PART_NUMBER", Value(UString("x"))}}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode stays on the host from row to row, so each row sets it, including the rows that
        // need it off.
        host.partFiles().setManagedMode(c.managed);
        // Without the reset, a row in which Place Part never ran would be compared with the
        // request of the row before.
        seen.reset();
        placePart();
        std::set<tag_t> placed;
        drop(c.charx, nullptr, placed, UString(c.nameOverride));
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->partName, UString(c.expected));
    }
}

TEST_F(DropReusePart, AProductTemplateGoesToTheTemplateEngine) {
    struct Case {
        const char* name;
        bool managed;
        bool templateFile;
        bool wtxCharacteristic;
        bool isTemplate;
    };
    // Exactly one source decides in each mode: the part file without managed data, the
    // characteristic with it. The second and fourth rows set only the source that does not count,
    // so both must go to Place Part.
    const Case cases[] = {
        {"template file", false, true, false, true},
        {"plain file", false, false, true, false}, // the characteristic counts only with managed data
        {"managed template", true, false, true, true},
        {"managed plain", true, true, false, false}, // with managed data the file is not asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a reset host, so the valve file, the path and the scripted user are
        // set up again. They go through the fixture's host while the template data goes through
        // this one, and a single drop uses both.
        hostsim::Host fresh;
        setUpPlacement();
        // The counter belongs to the fixture and not to the host, so a new host does not reset it.
        placePartRuns = 0;
        placePart();
        fresh.partFiles().setManagedMode(c.managed);
        fresh.partFiles().setFullPath("skid_frame", "/plib/templates/skid_frame.prt");
        if (c.templateFile)
            fresh.partFiles().addTemplateFile("/plib/templates/skid_frame.prt");
        CharxMap charx = {{"PART_NAME", Value(UString("skid_frame"))}};
        if (c.wtxCharacteristic)
            charx.emplace("WTX_TEMPLATE_PART", Value(1));
        std::set<tag_t> placed = {9};
        const Math::Point3 at{1, 2, 3};
        const int answer = drop(charx, &at, placed);
        if (c.isTemplate) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(placePartRuns, 0);
            // Fatal, because the next line reads the first element.
            ASSERT_EQ(fresh.partFiles().templateDrops().size(), 1u);
            const auto& d = fresh.partFiles().templateDrops()[0];
            EXPECT_EQ(d.path, "/plib/templates/skid_frame.prt");
            EXPECT_NE(d.request, nullptr);
            EXPECT_EQ(d.dropObject, dropObject);
            EXPECT_EQ(d.dropPoint, at);
            EXPECT_EQ(d.workPart, CONTEXT_ask_work_part());
            EXPECT_FALSE(d.flag);
            EXPECT_NE(TAG_ask_pointer_of_tag(d.placed), nullptr);
            // Unlike Place Part, whose occurrences replace the caller's set, the template road
            // keeps the 9 and adds its own tag to it.
            EXPECT_EQ(placed, (std::set<tag_t>{9, d.placed})) << "the template's occurrence is added";
        } else {
            EXPECT_EQ(placePartRuns, 1);
            EXPECT_TRUE(fresh.partFiles().templateDrops().empty());
        }
        EXPECT_EQ(fresh.memory().outstanding(), 0u);
    }
}

TEST_F(DropReusePart, APartPathLongerThanTheDropRecordIsRefused) {
    placePart();
    // The limit is tested from both sides: 1039 is the longest path accepted, 1040 the shortest
    // refused, and 4000 is far beyond it.
    for (std::size_t length : {1039u, 1040u, 4000u}) {
        SCOPED_TRACE(length);
        // The slash counts too: for 1039 it is followed by 1038 letters, which makes exactly 1039
        // characters.
        const std::string path = "/" + std::string(length - 1, 'p');
        host.partFiles().setFullPath("skid_frame", path);
        host.partFiles().addTemplateFile(path);
        std::set<tag_t> placed = {9};
        // One host serves all three lengths and its lists keep growing, so each pass compares
        // against the counts taken before its drop.
        const std::size_t dropsBefore = host.partFiles().templateDrops().size();
        const std::size_t messagesBefore = host.messages().all().size();
        const int answer = drop({{"PART_NAME", Value(UString("skid_frame"))}}, nullptr, placed);
        if (length <= 1039) {
            EXPECT_EQ(answer, 0);
            ASSERT_EQ(host.partFiles().templateDrops().size(), dropsBefore + 1);
            EXPECT_EQ(host.partFiles().templateDrops().back().path, path) << "the whole path, unshortened";
            EXPECT_EQ(host.messages().all().size(), messagesBefore);
        } else {
            // A path that is too long is answered like a cancel, with one error message and no
            // exception, and the caller's set is untouched.
            EXPECT_EQ(answer, UIFW_CANCELLED);
            EXPECT_EQ(host.partFiles().templateDrops().size(), dropsBefore) << "nothing dropped";
            EXPECT_EQ(placed, (std::set<tag_t>{9}));
            ASSERT_EQ(host.messages().all().size(), messagesBefore + 1);
            const auto& m = host.messages().all().back();
            EXPECT_EQ(m.kind, "error");
            EXPECT_EQ(m.title, "Routing Dialog Error");
            EXPECT_EQ(m.shown,
                      "Unable to place the part: the path of its part file is longer than 1039 characters.");
        }
        // Holds for both outcomes: a template refused for its path is not handed to Place Part
        // either.
        EXPECT_EQ(placePartRuns, 0);
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

TEST_F(DropReusePart, ATemplateEngineThatPlacesNothingAddsNoOccurrence) {
    placePart();
    host.partFiles().setFullPath("skid_frame", "/plib/templates/skid_frame.prt");
    host.partFiles().addTemplateFile("/plib/templates/skid_frame.prt");
    // The engine's next call yields no occurrence. The drop still answers 0 without a message, and
    // no null tag may end up in the set.
    host.failures().emptyNext("ZRW_TE_drop_cb");
    std::set<tag_t> placed = {9};
    const Math::Point3 at{1, 2, 3};
    EXPECT_EQ(drop({{"PART_NAME", Value(UString("skid_frame"))}}, &at, placed), 0);
    EXPECT_EQ(placed, (std::set<tag_t>{9}));
    EXPECT_EQ(placePartRuns, 0) << "a template is not placed as a part instead";
    EXPECT_TRUE(host.messages().all().empty());
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(DropReusePart, APlacePartThatFailsIsCleanedUpAndItsErrorPassedOn) {
    // No user is scripted in this test: creating the builder fails before Place Part asks for one.
    host.failures().failNext("Routing.RouteManager.CreatePlacePartBuilder", 77);
    std::set<tag_t> placed = {9};
    try {
        drop(kValve, nullptr, placed);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 77);
        EXPECT_EQ(e.Message(), "Create PlacePartBuilder failed");
        EXPECT_EQ(e.Stem(), "RoutingUI_Utilities");
        // The tests that expect an error from a drop name the same stem and line, whatever failed
        // inside, so the error is recorded at a single place on its way out. The number is tied to
        // that place in the source.
        EXPECT_EQ(e.Line(), 589);
    }
    EXPECT_EQ(placed, (std::set<tag_t>{9})) << "nothing placed is reported";
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the request is destroyed";
}

TEST_F(DropReusePart, AnErrorAfterAnApplyStillReportsWhatWasPlaced) {
    // The return type must be written out: the lambda has no return statement, so it would
    // otherwise be deduced as void.
    host.user().on(kPlacePart, [](hostsim::Dialog& dlg) -> hostsim::Press {
        // This apply places an occurrence before the script throws, so there is a result to report
        // although the command never finishes.
        EXPECT_EQ(dlg.apply(), 0);
        throw std::runtime_error("solver gave up");
    });
    const Math::Point3 at{10, 20, 30};
    std::set<tag_t> placed = {9};
    try {
        drop(kValve, &at, placed);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        // A standard exception reaches the caller as an Error::Exception with this fixed code, and
        // its what() text becomes the message.
        EXPECT_EQ(e.Code(), Error::Severe::StandardExceptionCode);
        EXPECT_EQ(e.Message(), "solver gave up");
        EXPECT_EQ(e.Stem(), "RoutingUI_Utilities");
        EXPECT_EQ(e.Line(), 589);
    }
    // The error must not hide the finished work: the 9 is replaced by the applied occurrence, just
    // as after a successful OK.
    ASSERT_EQ(placed.size(), 1u) << "the occurrence of the Apply before the failure is reported";
    EXPECT_NE(host.placeParts().placed(*placed.begin()), nullptr);
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the request is destroyed";
}

TEST_F(DropReusePart, ATemplateEngineThatFailsIsCleanedUpAndItsErrorPassedOn) {
    struct Case {
        const char* name;
        bool raises;
    };
    const Case cases[] = {{"raises", true}, {"places nothing", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host fresh;
        setUpPlacement();
        placePartRuns = 0;
        placePart();
        fresh.partFiles().setFullPath("skid_frame", "/plib/templates/skid_frame.prt");
        fresh.partFiles().addTemplateFile("/plib/templates/skid_frame.prt");
        if (c.raises)
            fresh.failures().raiseNext("ZRW_TE_drop_cb", 1525120, "template is not valid for this assembly");
        else
            fresh.failures().emptyNext("ZRW_TE_drop_cb");
        std::set<tag_t> placed = {9};
        const Math::Point3 at{1, 2, 3};
        try {
            EXPECT_EQ(drop({{"PART_NAME", Value(UString("skid_frame"))}}, &at, placed), 0);
            // This line is reached only when the drop returned, which is right for the row that
            // places nothing. The catch block makes the opposite check, so each row must take its
            // own road.
            EXPECT_FALSE(c.raises) << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_TRUE(c.raises) << e.Message();
            EXPECT_EQ(e.Code(), 1525120);
            EXPECT_EQ(e.Message(), "template is not valid for this assembly");
            EXPECT_EQ(e.Stem(), "RoutingUI_Utilities");
            EXPECT_EQ(e.Line(), 589);
        }
        EXPECT_EQ(placed, (std::set<tag_t>{9})) << "nothing placed is reported";
        EXPECT_EQ(placePartRuns, 0) << "a template never goes to Place Part";
        EXPECT_EQ(fresh.memory().outstanding(), 0u) << "the request is destroyed";
    }
}
