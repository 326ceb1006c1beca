// The library's entry point and its interface object, driven as the routing application drives
// them: the library is loaded afresh for each test with the platform loader, its entry point
// found by name, and the interface object used only through its table of operations. A fresh
// load is a first initialisation of its own, whatever order the tests run in.
#include "RoutingUI_Utilities.hpp"
#include "RoutingUI_VoxaAPI.hpp"
#include "control/hostsim.hpp"
#include "events/Callback.hpp"
#include "library/Characteristics.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <vector>

using namespace Velt;
using Routing::CharxMap;
using Routing::CharxMapList;
using Value = Routing::RouteCharacteristicValue;

namespace {

// These names are the keys under which the tests script a dialog: standInNext replaces its next
// run with a function, and next plays the user's presses in it. They have to match the names the
// library runs the dialogs under.
constexpr const char* kSpecifyItem = "Velt::RoutingUI::SpecifyItem";
constexpr const char* kPlacePart = "Velt::RoutingUI::PlacePart";
constexpr const char* kResults = "Velt::RoutingUI::PostPlacementResults";

using InitModule = decltype(&VOXA_init_module);

// libvoxa as the host loads it, for the length of one test.
class LoadedLibrary {
public:
    // RTLD_NOW resolves the library's undefined symbols during the load, so a missing one gives a
    // null handle here and not a crash in the middle of a test. RTLD_GLOBAL offers its symbols to
    // libraries loaded later. A null handle is kept, and SetUp reports it.
    LoadedLibrary() : m_handle(dlopen(Path().c_str(), RTLD_NOW | RTLD_GLOBAL)) {}
    // Closing the handle gives up this object's reference, so that the next fixture can load the
    // library afresh and see a first initialisation again. After a failed load there is nothing to
    // close.
    ~LoadedLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    // A copy would hold the same handle and close it a second time for a single dlopen.
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    static std::string Path() { return std::string(VOXA_LIB_DIR) + "/libvoxa.so"; }
    void* Handle() const { return m_handle; }
    // The answer is null when the load failed or the symbol is not found, so callers check it
    // before they call through it. The function type is taken from the header's declaration, which
    // keeps the cast in step with any change of signature.
    InitModule EntryPoint() const {
        return m_handle ? reinterpret_cast<InitModule>(dlsym(m_handle, "VOXA_init_module")) : nullptr;
    }

private:
    void* m_handle;
};

// A part number alone is enough for map equality to tell one candidate from another.
CharxMap PartNumbered(const char* number) { return CharxMap{{"PART_NUMBER", Value(UString(number))}}; }

struct ModuleEntry : ::testing::Test {
    LoadedLibrary library; // declared before the host: unloaded after the host has ended
    hostsim::Host host;
    // The fixture does not delete this object: the entry point answers the same one at each call,
    // and its code lives in the loaded library, so the pointer must not be used once the library
    // is closed.
    RoutingUI::VoxaAPI* api = nullptr;

    void SetUp() override {
        // The fatal assertions keep the later steps from running on a null handle or a null
        // function. The text from dlerror is fetched only when the check fails and names the
        // reason for the failed load.
        ASSERT_NE(library.Handle(), nullptr) << dlerror();
        InitModule init = library.EntryPoint();
        ASSERT_NE(init, nullptr);
        int version = 0;
        api = init(&version);
        ASSERT_NE(api, nullptr);
    }
};

} // namespace

// --- The entry point ---------------------------------------------------------------------------

TEST_F(ModuleEntry, TheEntryPointIsExportedUnderItsCNameFromTheBuiltLibrary) {
    void* symbol = dlsym(library.Handle(), "VOXA_init_module");
    ASSERT_NE(symbol, nullptr);
    // dladdr maps the address back to a symbol name and to the file that holds it. The test can so
    // check both that the name is undecorated and that the code comes from libvoxa.so, not from a
    // copy linked into the test program.
    Dl_info info{};
    ASSERT_NE(dladdr(symbol, &info), 0);
    EXPECT_EQ(std::string(info.dli_sname), "VOXA_init_module") << "exported without C++ name decoration";
    EXPECT_NE(std::string(info.dli_fname).find("libvoxa.so"), std::string::npos) << info.dli_fname;
}

TEST_F(ModuleEntry, EveryCallWritesVersionTwoAndAnswersTheSameInterfaceObject) {
    InitModule init = library.EntryPoint();
    // The integer is an output only: whatever it held before plays no part.
    int first = -7;
    int second = 123456;
    RoutingUI::VoxaAPI* a = init(&first);
    RoutingUI::VoxaAPI* b = init(&second);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(a, b);
    // SetUp got this pointer from an earlier call with an integer of its own, so three calls in
    // all agree on one object.
    EXPECT_EQ(a, api);
    // Calling it registers nothing and subscribes nothing.
    EXPECT_TRUE(host.subscriptions().empty());
    EXPECT_TRUE(host.navigator().createFunctions().empty());
}

// --- The first initialisation of a load ----------------------------------------------------------

TEST_F(ModuleEntry, InitialisationRegistersTheRulesAndFourSubscriptionsOnceUnderTheReasonsOfTheCall) {
    // The reasons are the host's globals as they stand when the initialisation runs.
    ROUTE_app_view_changed_reason = 901;
    ROUTE_disc_changed_reason = 902;
    ROUTE_spec_changed_reason = 903;
    ROUTE_connection_created_reason = 904;
    api->InitializeNavigatorsAndCallbacks();
    // The reason is changed between the two calls so that a repeated registration would show: it
    // would add subscriptions to the four, one of them under 999.
    ROUTE_spec_changed_reason = 999;
    api->InitializeNavigatorsAndCallbacks();

    const auto& subscriptions = host.subscriptions();
    ASSERT_EQ(subscriptions.size(), 4u);
    std::vector<int> reasons;
    for (const auto& s : subscriptions) {
        reasons.push_back(s.reason);
        EXPECT_EQ(s.clientData, nullptr);
        EXPECT_NE(s.function, nullptr);
    }
    EXPECT_EQ(reasons, (std::vector<int>{901, 902, 903, 904}));
    EXPECT_EQ(subscriptions[0].function, subscriptions[1].function) << "one callback for view and discipline";
    EXPECT_NE(subscriptions[1].function, subscriptions[2].function);
    EXPECT_NE(subscriptions[2].function, subscriptions[3].function);

    // The part library's rule creation function and its drop handler, then the specification
    // palette's rule creation function, once.
    ASSERT_EQ(host.navigator().createFunctions().size(), 2u);
    EXPECT_EQ(host.navigator().createFunctions()[0].category, 6);
    EXPECT_EQ(host.navigator().createFunctions()[1].category, 6);
    // Both functions are registered for category 6, so the category cannot tell them apart.
    // Different pointers show that two rules arrived, not one rule twice.
    EXPECT_NE(host.navigator().createFunctions()[0].create, host.navigator().createFunctions()[1].create);
    ASSERT_EQ(host.navigator().dropHandlers().size(), 1u);
    EXPECT_EQ(host.navigator().dropHandlers()[0].dragType, "ReuseNavigatorRoutingDrag");
}

TEST_F(ModuleEntry, ASubscriptionTheHostRefusesReachesTheCallerOfTheInitialisation) {
    // The failure is armed for the next call of CALLBACK_add_function, so the very first of the
    // four subscriptions is refused. That is why the list is expected to be empty below and not
    // partly filled.
    host.failures().raiseNext("CALLBACK_add_function", 81, "no more subscriptions");
    try {
        api->InitializeNavigatorsAndCallbacks();
        // This line is reached only when no exception left the call. It records a failure without
        // ending the test, so the state left behind is still checked.
        ADD_FAILURE() << "the error was swallowed";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 81);
    }
    // The rules came first and stay; no event reaches the library.
    EXPECT_EQ(host.navigator().createFunctions().size(), 2u);
    EXPECT_TRUE(host.subscriptions().empty());
}

TEST_F(ModuleEntry, ANavigatorOpenedAfterTheInitialisationShowsThePartLibraryAndTheSpecifications) {
    api->InitializeNavigatorsAndCallbacks();
    // The navigator is opened after the rules are registered, because its roots are made from the
    // rules.
    host.navigator().open({});
    ASSERT_EQ(host.navigator().roots().size(), 2u);
    EXPECT_EQ(host.navigator().label(host.navigator().roots()[0]), "Routing Part Library");
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test: the label may go on after Routing Specifications.
    EXPECT_EQ(host.navigator().label(host.navigator().roots()[1]).rfind("Routing Specifications", 0), 0u);
}

// --- The routing events --------------------------------------------------------------------------

namespace {

// A navigator with the part-library and specification palettes the library's rules make, and the
// library's subscriptions.
struct RoutingEvents : ModuleEntry {
    TL_item partRoot = TL_NULL_ITEM;
    TL_item specificationRoot = TL_NULL_ITEM;

    void SetUp() override {
        ModuleEntry::SetUp();
        // A fatal failure in the base SetUp returns to this function but does not end it. Without
        // this check the next line could call through a null api.
        if (HasFatalFailure())
            return;
        api->InitializeNavigatorsAndCallbacks();
        host.navigator().open({});
        partRoot = host.navigator().find("Routing Part Library");
        // The specification root is found by elimination, as the root that is not the part
        // library's. If there is no such root the member keeps TL_NULL_ITEM, and the assertion
        // after the loop stops the test.
        for (TL_item root : host.navigator().roots())
            if (root != partRoot)
                specificationRoot = root;
        ASSERT_NE(specificationRoot, TL_NULL_ITEM);
    }
    // What the events have done so far.
    struct Seen {
        // These numbers grow over the whole test and are not reset by an event. A test either
        // compares them as they stand, starting from zero, or takes a snapshot first and subtracts
        // it.
        std::size_t partRootRefreshes;
        std::size_t specificationRootRefreshes;
        std::size_t reloads;
        int applicationChangedNotes;
        int specificationChangedNotes;
        std::vector<tag_t> postPlacement;
        // Comparing all the members at once means that a side effect nobody expected, such as a
        // reload after a specification change, fails the check as surely as a missing one.
        bool operator==(const Seen&) const = default;
    };
    Seen seen() {
        // A refresh of either root ends by selecting the root again.
        return {host.navigator().selections(partRoot),
                host.navigator().selections(specificationRoot),
                host.library().reloads().size(),
                host.library().applicationChangedNotes(),
                host.library().specificationChangedNotes(),
                host.library().postPlacementConnections()};
    }
};

// GoogleTest finds this function through the namespace of its argument and uses it to print a Seen
// when a comparison fails. The connections appear by their number alone, so two lists of equal
// length with different tags print alike.
void PrintTo(const RoutingEvents::Seen& s, std::ostream* out) {
    *out << "part root " << s.partRootRefreshes << ", specification root " << s.specificationRootRefreshes
         << ", reloads " << s.reloads << ", application notes " << s.applicationChangedNotes
         << ", specification notes " << s.specificationChangedNotes << ", post placement "
         << s.postPlacement.size();
}

} // namespace

TEST_F(RoutingEvents, EachEventWithAndWithoutCallDataReachesWhatItKeepsCurrent) {
    // The tag serves two purposes: the connection event must hand this very value to post
    // placement, and for the other events its address is simply call data that is not null.
    const tag_t connection = host.model().part("CONNECTION_PROBE");
    struct Case {
        const char* name;
        int reason;
        bool withData;
        Seen expected;
    };
    const Case cases[] = {
        // View and discipline: only with call data; the specification manager is told, the library
        // reloads and refreshes both roots, and the specification palette its root once more.
        {"view changed, no data", ROUTE_app_view_changed_reason, false, {0, 0, 0, 0, 0, {}}},
        {"view changed", ROUTE_app_view_changed_reason, true, {1, 2, 1, 1, 0, {}}},
        {"discipline changed, no data", ROUTE_disc_changed_reason, false, {0, 0, 0, 0, 0, {}}},
        {"discipline changed", ROUTE_disc_changed_reason, true, {1, 2, 1, 1, 0, {}}},
        // A specification change, whatever its data: noted, both palettes refreshed, no reload.
        {"specification changed, no data", ROUTE_spec_changed_reason, false, {1, 1, 0, 0, 1, {}}},
        {"specification changed", ROUTE_spec_changed_reason, true, {1, 1, 0, 0, 1, {}}},
        // A new connection goes to post placement; without data there is none.
        {"connection created, no data", ROUTE_connection_created_reason, false, {0, 0, 0, 0, 0, {}}},
        {"connection created", ROUTE_connection_created_reason, true, {0, 0, 0, 0, 0, {connection}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one host, so the counts add up from row to row and the snapshot is
        // needed to isolate one event. When the discipline changes with data, for example, the
        // specification root already has 2 selections from the view event and goes to 4, and the
        // difference of 2 is compared.
        const Seen before = seen();
        EXPECT_EQ(host.fireEvent(c.reason, c.withData ? &connection : nullptr), 1);
        Seen now = seen();
        now.partRootRefreshes -= before.partRootRefreshes;
        now.specificationRootRefreshes -= before.specificationRootRefreshes;
        now.reloads -= before.reloads;
        now.applicationChangedNotes -= before.applicationChangedNotes;
        now.specificationChangedNotes -= before.specificationChangedNotes;
        // The connections are a list, so the earlier ones are cut from the front, not subtracted.
        // This relies on new connections being added at the end.
        now.postPlacement.erase(now.postPlacement.begin(),
                                now.postPlacement.begin() + static_cast<long>(before.postPlacement.size()));
        EXPECT_EQ(now, c.expected);
    }
}

TEST_F(RoutingEvents, OutsideTheRoutingApplicationsTheViewEventOnlyTellsTheSpecificationManager) {
    // With application 1 set, the event and data that gave one reload and three root selections in
    // the table above leave a single application note.
    host.navigator().setApplication(1);
    const int data = 1;
    host.fireEvent(ROUTE_app_view_changed_reason, &data);
    EXPECT_EQ(seen(), (Seen{0, 0, 0, 1, 0, {}}));
}

TEST_F(RoutingEvents, AnErrorOfARefreshReachesTheHostThatRaisedTheEvent) {
    host.failures().raiseNext("Routing::ReuseLibraryDatabase::ReloadDatabase", 77, "library unreadable");
    const int data = 1;
    try {
        host.fireEvent(ROUTE_app_view_changed_reason, &data);
        ADD_FAILURE() << "the error was swallowed";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 77);
    }
    // The specification manager was told before the library reloaded; nothing after the reload ran.
    EXPECT_EQ(seen(), (Seen{0, 0, 0, 1, 0, {}}));
    // The connection event takes a path of its own, so its error is checked separately. Here the
    // handler itself refuses, and the connection must not appear among those it has taken.
    host.failures().raiseNext("Routing::PostPlacementManager::HandleConnectionPostPlacement", 78, "refused");
    const tag_t connection = host.model().part("CONNECTION_PROBE");
    EXPECT_THROW(host.fireEvent(ROUTE_connection_created_reason, &connection), Error::Exception);
    EXPECT_TRUE(host.library().postPlacementConnections().empty());
}

TEST_F(RoutingEvents, EachCallbackStopsAtTheFirstStepThatFails) {
    const int data = 1;
    // The view event tells the specification manager first: refused there, the library is left alone.
    host.failures().raiseNext("Routing::XMLSpecificationsManager::NotifyApplicationChanged", 79,
                              "file unreadable");
    EXPECT_THROW(host.fireEvent(ROUTE_app_view_changed_reason, &data), Error::Exception);
    EXPECT_EQ(seen(), (Seen{0, 0, 0, 0, 0, {}}));
    // The specification event notes the change in the library before it refreshes the palettes.
    host.failures().raiseNext("Routing::ReuseLibraryDatabase::UpdateSpecificationChanged", 80, "refused");
    EXPECT_THROW(host.fireEvent(ROUTE_spec_changed_reason, nullptr), Error::Exception);
    EXPECT_EQ(seen(), (Seen{0, 0, 0, 0, 0, {}}));
    // Afterwards both callbacks run whole again.
    host.fireEvent(ROUTE_spec_changed_reason, nullptr);
    // The counts are compared without a snapshot, because the two refused events left them all at
    // zero. One complete specification event then gives one selection of each root and one note,
    // which also shows that an armed failure is used up by a single call.
    EXPECT_EQ(seen(), (Seen{1, 1, 0, 0, 1, {}}));
}

// --- Specifying a library item ---------------------------------------------------------------------

namespace {

struct Specifying : ModuleEntry {
    std::vector<std::string> startNodes; // of each Specify Item the interface ran

    // The Specify Item dialog as a user who chooses a row (answer 0) or cancels (-3).
    void standInSpecifyItem(int answer) {
        // The function runs later, when the library opens the dialog, so the answer is captured by
        // value. The start node is recorded before the answer is looked at, which means a
        // cancelled run is recorded too.
        host.user().standInNext(kSpecifyItem, [this, answer](void* initObject, void*) {
            auto* data = static_cast<RoutingUI::SpecifyItemData*>(initObject);
            startNodes.push_back(data->startNodeName.str());
            if (answer == UIFW_CANCELLED)
                return answer;
            // The dialog's data is filled for a choice but not for a cancel. The three item
            // entries and two attribute entries here are the counts of 3 and 2 that the tests
            // below expect in their outputs.
            data->itemCharacteristics = {{"PART_NAME", Value(UString("elbow_90.prt"))},
                                         {"PART_NUMBER", Value(UString("EL-90-50"))},
                                         {"PLibPartType", Value(0)}};
            data->attributeCharacteristics = {{"INSTANCE_NAME", Value(UString("E1"))},
                                              {"LENGTH", Value(2.5)}};
            return answer;
        });
    }
};

} // namespace

TEST_F(Specifying, TheMapFormStartsAtTheKindsNodeAndFillsBothMaps) {
    // The node is set for the stock kind and the call below passes kind 1, so finding Pipe Stock
    // among the start nodes ties that number to the stock node.
    host.appView().setStartNode(hostsim::AppView::Kind::Stock, "Pipe Stock");
    standInSpecifyItem(0);
    int kind = 1;
    // The STALE entries show that the call replaces what the maps held: merging would leave four
    // item entries, and three are expected.
    CharxMap item{{"STALE", Value(1)}};
    CharxMap attributes{{"STALE", Value(2)}};
    EXPECT_TRUE(api->SpecifyLibraryItem(&kind, item, attributes));
    EXPECT_EQ(startNodes, (std::vector<std::string>{"Pipe Stock"}));
    EXPECT_EQ(item.size(), 3u);
    EXPECT_EQ(item.count("STALE"), 0u);
    EXPECT_EQ(attributes, (CharxMap{{"INSTANCE_NAME", Value(UString("E1"))}, {"LENGTH", Value(2.5)}}));
}

TEST_F(Specifying, TheLegacyFormAfterACancelAnswersFalseAndWritesNothing) {
    standInSpecifyItem(UIFW_CANCELLED);
    int kind = 0;
    // The addresses 0x10 and 0x20 point at nothing and are compared by value alone. A write by the
    // cancelled call would change one of the numbers 42, 7 and 99 or one of the pointers. Neither
    // the record nor the array may be given to a freeing function here.
    PLIB_part_lib_part_s part{42, reinterpret_cast<PLIB_charx_s*>(0x10), nullptr, 7};
    int count = 99;
    auto* untouched = reinterpret_cast<PLIB_charx_s*>(0x20);
    PLIB_charx_s* array = untouched;
    EXPECT_FALSE(api->SpecifyLibraryItemLegacy(&kind, &part, &count, &array));
    EXPECT_EQ(part.num_charx, 42);
    EXPECT_EQ(part.charx, reinterpret_cast<PLIB_charx_s*>(0x10));
    EXPECT_EQ(part.part_name, nullptr);
    EXPECT_EQ(part.part_type, 7);
    EXPECT_EQ(count, 99);
    EXPECT_EQ(array, untouched);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Specifying, TheLegacyFormAfterAChoiceHandsTheHostsRecordsToTheCaller) {
    standInSpecifyItem(0);
    int kind = 0;
    PLIB_part_lib_part_s part{};
    int count = 0;
    PLIB_charx_s* array = nullptr;
    // The assertion is fatal because the checks below read through the record and the array, which
    // hold host data only after a choice.
    ASSERT_TRUE(api->SpecifyLibraryItemLegacy(&kind, &part, &count, &array));
    // The part record and the attribute records are each converted with the flag false.
    EXPECT_EQ(host.library().legacyConversionFlags(), (std::vector<bool>{false, false}));
    ASSERT_EQ(part.num_charx, 3);
    ASSERT_NE(part.part_name, nullptr);
    EXPECT_STREQ(part.part_name, "elbow_90.prt");
    EXPECT_EQ(part.part_type, 0);
    CharxMap back;
    // The legacy records are turned back into a map so that their values can be compared as
    // wholes. The flag is false again, the same as for the conversion that made them.
    Routing::Routing_CopyLegacyCharxToCharxMap(part.num_charx, part.charx, &back, false);
    EXPECT_EQ(back.at("PART_NUMBER"), Value(UString("EL-90-50")));
    ASSERT_EQ(count, 2);
    CharxMap attributes;
    Routing::Routing_CopyLegacyCharxToCharxMap(count, array, &attributes, false);
    EXPECT_EQ(attributes, (CharxMap{{"INSTANCE_NAME", Value(UString("E1"))}, {"LENGTH", Value(2.5)}}));
    // The outputs are the caller's, allocated by the host: freed here, nothing else is left.
    PLIB_free_part_lib_part(&part);
    // The attribute array takes two calls: the first goes through its records and needs the count,
    // the second releases the array pointer itself. Freeing the array first would leave the
    // records unreadable.
    ROUTE_free_charx_array(count, array);
    SM_free(array);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// --- Placing parts ------------------------------------------------------------------------------

namespace {

// What Place Part was started with.
struct PlacePartSeen {
    // The values are copied out of the request while Place Part runs, so the tests can still read
    // them when the request is gone.
    CharxMap characteristics;
    Math::Point3 dropPoint;
    tag_t dropObject = NULL_TAG;
    bool replace = false;
    bool needsLocation = false;
    UString partName;
    CharxMap optionalRequired;
    bool productTemplate = false;
    tag_t templatePart = NULL_TAG;
    tag_t templateInstance = NULL_TAG;
};

// Placing, as a caller that may have had an item specified first.
struct Placing : Specifying {
    std::vector<PlacePartSeen> placements;
    tag_t placed = NULL_TAG;

    // Place Part as a user who places the part (one occurrence recorded in the request).
    void standInPlacePart(int answer = 0) {
        placed = host.model().part("PLACED_PROBE");
        host.user().standInNext(kPlacePart, [this, answer](void* initObject, void*) {
            auto* request = static_cast<Routing::ReuseDragDrop*>(initObject);
            // The values are listed in the order of the members of PlacePartSeen. A new member
            // needs its value at the same place here.
            placements.push_back(
                {request->GetPartCharacteristics(), request->GetDropPoint(), request->GetDropObject(),
                 request->GetReplace(), request->GetNeedsPlacementLocation(), request->GetPartNameOverride(),
                 request->GetOptionalRequiredOverride(), request->IsProductTemplateOperation(),
                 request->GetTemplatePart(), request->GetTemplateInstance()});
            // The occurrence recorded here is what the callers later find in their placedOccs set.
            // It is added whatever the answer is.
            request->AddPlacedOcc(placed);
            return answer;
        });
    }
};

} // namespace

TEST_F(Placing, FromCharacteristicsItemKindFiveReplacesAndNoDropPointAsksForALocation) {
    const tag_t segment = host.model().linearPath({{0, 0, 0}, {100, 0, 0}}).segment(0);
    const CharxMap charx{{"PART_NAME", Value(UString("valve.prt"))}, {"PLibPartType", Value(0)}};
    const CharxMap override{{"INSTANCE_NAME", Value(UString("V1"))}};
    const Math::Point3 at{10, 0, 0};
    struct Case {
        int itemKind;
        const Math::Point3* dropPoint;
        bool replace;
        bool needsLocation;
    };
    // The two inputs are varied independently: kind 5 asks for a replacement with or without a
    // point, and a null point asks for a location with or without kind 5. The third case has both
    // and expects both flags.
    for (const Case& c : {Case{5, &at, true, false}, Case{0, &at, false, false}, Case{5, nullptr, true, true},
                          Case{4, nullptr, false, true}}) {
        SCOPED_TRACE(c.itemKind);
        placements.clear();
        standInPlacePart(UIFW_ACCEPTED);
        // The set starts with an unrelated tag, the segment. Had the call merely inserted its
        // result, two tags would be left, while the check below accepts the placed one alone.
        std::set<tag_t> placedOccs{segment};
        EXPECT_EQ(api->PlacePartFromCharx(c.itemKind, charx, segment, c.dropPoint, override, UString("V-1"),
                                          &placedOccs),
                  UIFW_ACCEPTED)
            << "the placement's answer";
        ASSERT_EQ(placements.size(), 1u);
        EXPECT_EQ(placements[0].replace, c.replace);
        EXPECT_EQ(placements[0].needsLocation, c.needsLocation);
        EXPECT_EQ(placements[0].dropObject, segment);
        // With a point x is 10, and without one the request is expected to hold the origin. Only x
        // can tell the two apart, since y and z are 0 in both.
        const Math::Point3 expected = c.dropPoint ? at : Math::Point3{0, 0, 0};
        EXPECT_EQ(placements[0].dropPoint.x, expected.x);
        EXPECT_EQ(placements[0].partName, UString("V-1"));
        EXPECT_EQ(placements[0].optionalRequired, override);
        EXPECT_EQ(placements[0].characteristics.at("PART_NAME"), Value(UString("valve.prt")));
        EXPECT_EQ(placedOccs, (std::set<tag_t>{placed})) << "the placed occurrences replace the set's";
    }
}

TEST_F(Placing, TheLegacyFormConvertsItsListAndLeavesItToTheCaller) {
    const CharxMap charx{{"PART_NAME", Value(UString("tee.prt"))},
                         {"NPS", Value(50)},
                         {"RATING", Value(1.5)},
                         {"PLibPartType", Value(0)}};
    PLIB_part_lib_part_s legacy{};
    Routing::Routing_CopyUStringCharxMapToLegacy(charx, &legacy, false);
    // The count is taken after the conversion, so it includes the blocks of the legacy record. The
    // same count after the placement means that the call neither freed the record nor left a block
    // of its own behind.
    const std::size_t legacyBlocks = host.memory().outstanding();
    standInPlacePart();
    const Math::Point3 at{1, 2, 3};
    std::set<tag_t> placedOccs;
    EXPECT_EQ(api->PlacePartLegacy(0, &legacy, NULL_TAG, &at, {}, UString(), &placedOccs), 0);
    ASSERT_EQ(placements.size(), 1u);
    // The values have gone from map to legacy record and back, and have to keep their types on the
    // way: the integer 50, the real 1.5 and the string must equal the originals.
    EXPECT_EQ(placements[0].characteristics, charx);
    EXPECT_FALSE(placements[0].replace);
    EXPECT_EQ(placedOccs, (std::set<tag_t>{placed}));
    EXPECT_EQ(host.memory().outstanding(), legacyBlocks) << "the legacy list is not freed";
    EXPECT_EQ(legacy.num_charx, 4);
    PLIB_free_part_lib_part(&legacy);
}

TEST_F(Placing, ByPartNameAFileThatIsNoRoutingPartPlacesNothing) {
    const Math::Point3 at{0, 0, 0};
    EXPECT_EQ(api->PlaceItemByPartName(UString("readme.prt"), NULL_TAG, &at), 0);
    // The recorded query shows that the call got as far as asking for the part's type. No type was
    // set for this name, so no command is started and no undo mark is made.
    EXPECT_EQ(host.partFiles().routingPartTypeQueries(), (std::vector<std::string>{"readme.prt"}));
    EXPECT_TRUE(host.framework().commands().empty());
    EXPECT_TRUE(host.undoMarks().empty());
}

TEST_F(Placing, ByPartNameARoutingPartGoesToTheLibraryDropWithItsTypeNameObjectAndPoint) {
    Routing::ReuseNode* parts = host.library().root()->AddChild(UString("Parts"), 0);
    host.library().setPartRoot(parts);
    // Type 0 makes elbow a routing part, which readme.prt in the test above is not, so this call
    // goes on to the drop.
    host.partFiles().setRoutingPartType("elbow", 0);
    const tag_t segment = host.model().linearPath({{0, 0, 0}, {100, 0, 0}}).segment(0);
    standInPlacePart(UIFW_ACCEPTED);
    const Math::Point3 at{5, 6, 7};
    // The library drop answers 0 whatever it does, and so does the interface: the value the host reads.
    EXPECT_EQ(api->PlaceItemByPartName(UString("elbow"), segment, &at), 0);
    // Since the call answers 0 in either case, the placement has to be checked by its effect.
    // Running the loop first lets the work queued by the drop finish.
    host.globalUi().runEventLoop();
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(Routing::ReuseNode::GetPartName(placements[0].characteristics), UString("elbow"));
    EXPECT_EQ(placements[0].dropObject, segment);
    EXPECT_EQ(placements[0].dropPoint.y, 6);
}

namespace {

// A product-template instance dropped on a segment, its part of some routing part type, with
// template stock data from which stock and filler stock can be laid.
struct TemplatePlacing : Placing {
    tag_t segment = NULL_TAG;
    tag_t templatePart = NULL_TAG;
    tag_t instance = NULL_TAG;
    tag_t edited = NULL_TAG;

    // Place Part is stood in for where the item is to be placed as a part.
    void prepare(int partType, bool asPart) {
        segment = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}).segment(0);
        templatePart = host.model().part("template");
        const tag_t component = host.model().component(templatePart);
        instance = host.model().instanceOf(component);
        host.model().setCharacteristics(component, {{"PART_NAME", Value(UString("template"))}});
        host.model().setWork(host.model().component(host.model().part("other")));
        // The stock data is provided for each part type, also those that lay no stock. A result of
        // nothing then comes from the type and not from a lack of data.
        const tag_t data = host.stock().data({{"PART_NAME", Value(UString("wtx"))}},
                                             ROUTE_cross_section::Circle(12), "template");
        host.stock().styledCross(data, 1, {});
        host.stock().setTemplateStockData(templatePart, data);
        host.partFiles().setRoutingPartType("template", partType);
        if (asPart)
            standInPlacePart(UIFW_ACCEPTED);
        for (const char* editor : {"Velt::RoutingUI::StockUI", "Velt::RoutingUI::FillerStockUI"})
            host.user().standIn(editor, [this](void* initObject, void*) {
                edited = OM_ask_object_tag(static_cast<OM::Object*>(initObject));
                return UIFW_ACCEPTED;
            });
    }
    // What the template's item became on the segment: "part" (Place Part ran as a template
    // operation), "stock" or "filler" (laid and edited), or "nothing".
    std::string placedAs() {
        // Queued work is carried out before the result is read. Place Part is looked at first, so
        // a run of it answers part without the segment being searched for stock.
        host.globalUi().runEventLoop();
        if (!placements.empty())
            return "part";
        const std::vector<tag_t> stocks = host::StocksOver(segment);
        if (stocks.empty())
            return "nothing";
        EXPECT_EQ(edited, stocks.front());
        return Geom::Find<ROUTE_stock>(stocks.front())->GetKind() == Routing::StockKind::Filler ? "filler"
                                                                                                : "stock";
    }
};

} // namespace

TEST_F(TemplatePlacing, ThePartTypeDecidesTheFlagAndWhatTheItemIsPlacedAs) {
    struct Case {
        int partType; // -1: the part carries none, and the host leaves the type unset
        bool notPlacedAsPart;
        int answer; // 1: the placement raises
        const char* placedAs;
    };
    const Case cases[] = {
        {-1, true, 0, "nothing"},
        {0, false, UIFW_ACCEPTED, "part"},
        {1, true, UIFW_ACCEPTED, "stock"},
        {5, true, 1, "nothing"},
        {7, false, UIFW_ACCEPTED, "part"},
        {11, true, UIFW_ACCEPTED, "filler"},
        {12, true, 0, "nothing"},
        // The edges of the further part types placed as parts: 2 to 4 and 6 to 10.
        {2, false, UIFW_ACCEPTED, "part"},
        {4, false, UIFW_ACCEPTED, "part"},
        {6, false, UIFW_ACCEPTED, "part"},
        {10, false, UIFW_ACCEPTED, "part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partType);
        hostsim::Host::reset();
        placements.clear();
        edited = NULL_TAG;
        prepare(c.partType, std::string(c.placedAs) == "part");
        // Place Part takes over a request of a part; one of stock stays the caller's.
        auto* request = new Routing::ReuseDragDrop();
        request->SetDropData({1, 2, 3}, segment);
        // The flag starts at the opposite of what the row expects, so a call that leaves it alone
        // fails whichever value is right.
        bool notPlacedAsPart = !c.notPlacedAsPart;
        // In this table 1 marks the row that raises, part type 5, and is not compared with a
        // returned value.
        if (c.answer == 1) {
            try {
                api->PlaceWTXPart(templatePart, instance, request, &notPlacedAsPart);
                ADD_FAILURE() << "no raise";
            } catch (const Error::Exception& e) {
                EXPECT_NE(std::string(e.what()).find("Failed To Create Overstock!"), std::string::npos)
                    << e.what();
            }
        } else {
            EXPECT_EQ(api->PlaceWTXPart(templatePart, instance, request, &notPlacedAsPart), c.answer);
        }
        // This is checked after a raise too: for part type 5 the flag must be true although the
        // call did not return, so it has to be written before the error is raised.
        EXPECT_EQ(notPlacedAsPart, c.notPlacedAsPart);
        // The event loop runs inside placedAs, so this check stays ahead of the deletion below,
        // while queued work could still refer to the request.
        EXPECT_EQ(placedAs(), c.placedAs);
        if (std::string(c.placedAs) == "part") {
            EXPECT_TRUE(placements[0].productTemplate);
            EXPECT_EQ(placements[0].templatePart, templatePart);
            EXPECT_EQ(placements[0].templateInstance, instance);
        } else {
            // Where Place Part did not take the request over it is still the test's to delete, and
            // that includes the row that raised.
            delete request;
        }
    }
}

// --- Characteristic lists and post-placement results ---------------------------------------------------

TEST_F(ModuleEntry, TheCharacteristicListReceivesTheMapInMapOrder) {
    Routing::CharacteristicList* list = host.library().characteristicList();
    // PART_NUMBER is written first here but INSTANCE_NAME is expected first, so the list must
    // follow the map's key order. The two values also cover two kinds of entry, the text V1 and
    // the integer 7.
    api->SetCharacteristicList({{"PART_NUMBER", Value(7)}, {"INSTANCE_NAME", Value(UString("V1"))}}, list);
    ASSERT_EQ(list->Entries().size(), 2u);
    EXPECT_EQ(list->Entries()[0].title, "INSTANCE_NAME");
    EXPECT_EQ(list->Entries()[0].text, "V1");
    EXPECT_EQ(list->Entries()[1].title, "PART_NUMBER");
    EXPECT_EQ(list->Entries()[1].integer, 7);
}

TEST_F(ModuleEntry, PostPlacementResultsKeepTheChoiceAndAfterACancelEveryCandidate) {
    CharxMapList candidates{PartNumbered("A-1"), PartNumbered("B-2"), PartNumbered("C-3")};
    // A cancel leaves the list as it was: the caller cannot take one remaining candidate for a choice
    // unless the list held one only.
    host.user().next(kResults, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
    api->LaunchPostPlacementResults(&candidates);
    EXPECT_EQ(candidates.size(), 3u);
    host.user().next(kResults, [](hostsim::Dialog& dialog) {
        dialog.child("m_partsList").selectLine(2);
        return hostsim::Press::Ok;
    });
    api->LaunchPostPlacementResults(&candidates);
    EXPECT_EQ(candidates, CharxMapList{PartNumbered("C-3")});
    EXPECT_FALSE(host.globalUi().special());
}

TEST_F(ModuleEntry, PostPlacementResultsUnderASpecialDialogTellTheUserAndDropTheCandidates) {
    CharxMapList candidates{PartNumbered("A-1"), PartNumbered("B-2")};
    host.globalUi().setSpecial(true);
    api->LaunchPostPlacementResults(&candidates);
    // This differs from a cancel, which keeps the candidates: when the dialog cannot be launched
    // the list comes back empty, so a caller must be ready for no entries at all.
    EXPECT_TRUE(candidates.empty());
    EXPECT_TRUE(host.framework().commands().empty());
    ASSERT_EQ(host.messages().all().size(), 1u);
    EXPECT_EQ(host.messages().all()[0].title, "Routing Dialog Error");
    EXPECT_EQ(host.messages().all()[0].shown, "Unable to launch Post Placement Results dialog.");
    host.globalUi().setSpecial(false);
}

// --- The table as the host calls it -------------------------------------------------------------

namespace {

// The routing application knows the interface object by the places of its nine operations in
// the object's table of virtual functions, not by this library's declaration: it calls slot n
// with the object first and the operation's arguments after it.
template <typename Result, typename... Args>
Result CallSlot(RoutingUI::VoxaAPI* api, int slot, Args... args) {
    using Slot = void (*)();
    using Operation = Result (*)(RoutingUI::VoxaAPI*, Args...);
    // On the platform's C++ ABI an object with virtual functions begins with the address of its
    // table. The cast reads that address, and the slot number then picks the entry counting from
    // 0, so slot 3 is the fourth operation.
    const Slot* table = *reinterpret_cast<const Slot* const*>(api);
    // The entry is called as a plain function with the object as its first argument, which is how
    // this ABI passes it. Nothing checks the types, so callers spell out the argument list as the
    // operation declares it. Left to deduction, a const CharxMap& would become a copy passed by
    // value.
    return reinterpret_cast<Operation>(table[slot])(api, args...);
}

struct InterfaceTable : Placing {};

} // namespace

TEST_F(InterfaceTable, TheNineOperationsAnswerInTheirSlotsInTheOrderTheHostKnows) {
    const CharxMap chosen{{"INSTANCE_NAME", Value(UString("E1"))}, {"LENGTH", Value(2.5)}};
    const CharxMap charx{{"PART_NAME", Value(UString("tee.prt"))}, {"PLibPartType", Value(0)}};
    const Math::Point3 at{1, 2, 3};
    struct Slot {
        const char* operation;
        // The fixture is passed in as an argument, while the maps and the point above are captured
        // by reference and so must live as long as the table.
        std::function<void(InterfaceTable&)> call;
    };
    const Slot slots[] = {
        {"SpecifyLibraryItemLegacy",
         [&](InterfaceTable& t) {
             t.standInSpecifyItem(0);
             int kind = 0;
             PLIB_part_lib_part_s part{};
             int count = 0;
             PLIB_charx_s* array = nullptr;
             // The second pair of parentheses keeps the commas of the template argument list from
             // being read as separate macro arguments. The 0 after the object is the slot number
             // and is not passed on.
             EXPECT_TRUE((CallSlot<bool, int*, PLIB_part_lib_part_s*, int*, PLIB_charx_s**>(
                 t.api, 0, &kind, &part, &count, &array)));
             // A fatal assertion in here leaves this function only, so the loop below still goes
             // on to the remaining slots.
             ASSERT_NE(part.part_name, nullptr);
             EXPECT_STREQ(part.part_name, "elbow_90.prt");
             EXPECT_EQ(count, 2);
             PLIB_free_part_lib_part(&part);
             ROUTE_free_charx_array(count, array);
             SM_free(array);
         }},
        {"SpecifyLibraryItem",
         [&](InterfaceTable& t) {
             t.standInSpecifyItem(0);
             int kind = 0;
             CharxMap item;
             CharxMap attributes;
             EXPECT_TRUE((CallSlot<bool, int*, CharxMap&, CharxMap&>(t.api, 1, &kind, item, attributes)));
             EXPECT_EQ(item.size(), 3u);
             EXPECT_EQ(attributes, chosen);
         }},
        {"InitializeNavigatorsAndCallbacks",
         [&](InterfaceTable& t) {
             CallSlot<void>(t.api, 2);
             EXPECT_EQ(t.host.subscriptions().size(), 4u);
         }},
        {"PlaceItemByPartName",
         [&](InterfaceTable& t) {
             EXPECT_EQ((CallSlot<int, UString, tag_t, const Math::Point3*>(t.api, 3, UString("readme.prt"),
                                                                           NULL_TAG, &at)),
                       0);
             EXPECT_EQ(t.host.partFiles().routingPartTypeQueries(), (std::vector<std::string>{"readme.prt"}));
         }},
        {"PlaceWTXPart",
         [&](InterfaceTable& t) {
             // The request can live on the stack because this template has no routing part type
             // set and is not placed as a part. A request that Place Part takes over has to come
             // from new, as in the template test above.
             Routing::ReuseDragDrop request;
             bool notPlacedAsPart = false;
             EXPECT_EQ((CallSlot<int, tag_t, tag_t, Routing::ReuseDragDrop*, bool*>(
                           t.api, 4, t.host.model().part("template"), NULL_TAG, &request, &notPlacedAsPart)),
                       0);
             EXPECT_TRUE(notPlacedAsPart) << "a part of no routing part type";
         }},
        {"PlacePartLegacy",
         [&](InterfaceTable& t) {
             PLIB_part_lib_part_s legacy{};
             Routing::Routing_CopyUStringCharxMapToLegacy(charx, &legacy, false);
             t.standInPlacePart();
             std::set<tag_t> placedOccs;
             // Of the two numbers after the object, 5 is the slot and 0 the item kind.
             EXPECT_EQ((CallSlot<int, int, const PLIB_part_lib_part_s*, tag_t, const Math::Point3*,
                                 const CharxMap&, const UString&, std::set<tag_t>*>(
                           t.api, 5, 0, &legacy, NULL_TAG, &at, CharxMap{}, UString(), &placedOccs)),
                       0);
             ASSERT_EQ(t.placements.size(), 1u);
             EXPECT_EQ(t.placements[0].characteristics, charx);
             EXPECT_EQ(placedOccs, (std::set<tag_t>{t.placed}));
             PLIB_free_part_lib_part(&legacy);
         }},
        {"PlacePartFromCharx",
         [&](InterfaceTable& t) {
             t.standInPlacePart();
             std::set<tag_t> placedOccs;
             // Here 6 is the slot and 5 the item kind, the kind that asks for a replacement. The
             // characteristics are declared by value, where slot 5 takes a pointer to a legacy
             // record.
             EXPECT_EQ((CallSlot<int, int, CharxMap, tag_t, const Math::Point3*, const CharxMap&,
                                 const UString&, std::set<tag_t>*>(t.api, 6, 5, charx, NULL_TAG, &at, chosen,
                                                                   UString("T-1"), &placedOccs)),
                       0);
             ASSERT_EQ(t.placements.size(), 1u);
             EXPECT_TRUE(t.placements[0].replace) << "item kind 5";
             EXPECT_EQ(t.placements[0].optionalRequired, chosen);
             EXPECT_EQ(t.placements[0].partName, UString("T-1"));
         }},
        {"SetCharacteristicList",
         [&](InterfaceTable& t) {
             Routing::CharacteristicList* list = t.host.library().characteristicList();
             CallSlot<void, const CharxMap&, Routing::CharacteristicList*>(t.api, 7, chosen, list);
             ASSERT_EQ(list->Entries().size(), 2u);
             EXPECT_EQ(list->Entries()[0].title, "INSTANCE_NAME");
         }},
        {"LaunchPostPlacementResults",
         [&](InterfaceTable& t) {
             CharxMapList candidates{PartNumbered("A-1"), PartNumbered("B-2")};
             t.host.globalUi().setSpecial(true);
             // Under a special dialog the operation finishes without a scripted user, and the
             // emptied list and the message are effects that identify it as the one in slot 8.
             CallSlot<void, CharxMapList*>(t.api, 8, &candidates);
             t.host.globalUi().setSpecial(false);
             EXPECT_TRUE(candidates.empty());
             ASSERT_EQ(t.host.messages().all().size(), 1u);
             EXPECT_EQ(t.host.messages().all()[0].shown, "Unable to launch Post Placement Results dialog.");
         }},
    };
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.operation);
        // The host is reset for each slot while the library stays loaded, so all the calls reach
        // the same interface object. The initialisation is run by slot 2 alone, and is therefore
        // still the first of this load when its subscriptions are counted.
        hostsim::Host::reset();
        placements.clear();
        slot.call(*this);
        // The count is taken after each slot, which is why the legacy checks release their records
        // and arrays before they return.
        EXPECT_EQ(host.memory().outstanding(), 0u) << "nothing of the call is left allocated";
    }
}
