// The design-rule store: overrides written through its journalled interfaces and undone, the
// viewer builder, location steps, highlighting, colouring, listing and dates; and the multi-line
// field's uncommitted lines a viewer reads.
#include "base/Base.hpp"
#include "base/Clock.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Display.hpp"
#include "part/Undo.hpp"
#include "prefs/ViolationColor.hpp"
#include "routing/DesignRules.hpp"
#include "routing/RouteManager.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/MultilineString.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;

namespace {

// Looks the interface up by name on each call, so no pointer is carried from one test's host to
// the next.
Routing::DesignRuleViolationInterface& violations() {
    return *JAM::GetInterface<Routing::DesignRuleViolationInterface>("Routing.DesignRuleViolation");
}
Routing::DesignRuleOverrideInterface& overrides() {
    return *JAM::GetInterface<Routing::DesignRuleOverrideInterface>("Routing.DesignRuleOverride");
}

// A rule with one violation of two segments, whose two locations refer to one segment each.
struct Store {
    // Three points make two segments that meet at the corner (100, 0, 0). The rule has to be made
    // first, because the violation is given its tag.
    explicit Store(hostsim::Host& host) {
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
        rule = host.designRules().rule("Minimum Bend", "Bends keep the minimum radius.");
        // The values go in the order rule, short text, long text, time, violated objects, then one
        // inner list for each location. The short text is the one the listing summary prints.
        violation = host.designRules().violation({rule,
                                                  "Bend too tight.",
                                                  "The bend at the corner is tighter than the rule allows.",
                                                  1766201191,
                                                  {path.segment(0), path.segment(1)},
                                                  {{path.segment(0)}, {path.segment(1)}}});
    }
    hostsim::Path path;
    tag_t rule = NULL_TAG;
    tag_t violation = NULL_TAG;
};

} // namespace

// Walks one override through create, edit, ask and remove under a single undo mark, then checks
// that undoing to the mark leaves no difference from the first snapshot.
TEST(DesignRuleStore, OverrideRecordsTheHostsUserBesideTheGivenOneAndUndoesExactly) {
    hostsim::Host host;
    Store store(host);
    // CLOCK_gmt() is passed to CreateOverride below, so the clock is fixed first to make the
    // recorded date a known number.
    host.designRules().setClock(1766201191);
    // The signed-in name differs from the name given to CreateOverride, so a record that mixed up
    // its two user fields would fail.
    host.ports().setUser("signed.in");
    const auto before = fixtures::SnapshotModel();
    const int mark = UNDO_set_mark(UNDO_visible, "override");

    tag_t made = NULL_TAG;
    ASSERT_EQ(violations().CreateOverride(store.violation, "someone else", "Accepted\nby review", CLOCK_gmt(),
                                          &made),
              0);
    // This pointer is read again after SetUser and SetReason and must show the new values, which
    // means the edits change this record in place. It is not used once the override is removed.
    const auto* record = host.designRules().overrideOf(store.violation);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Tag(), made);
    EXPECT_EQ(record->GetUser().str(), "someone else");
    EXPECT_EQ(record->GetHostUser().str(), "signed.in");
    EXPECT_EQ(record->GetReason().str(), "Accepted\nby review");
    EXPECT_EQ(record->GetDate(), 1766201191);
    EXPECT_TRUE(host.designRules().of(store.violation).IsOverridden());

    // The sign-in changes between create and edit, so the host user checked afterwards shows which
    // moment SetUser records.
    host.ports().setUser("another.login");
    ASSERT_EQ(overrides().SetUser(made, "typed name"), 0);
    ASSERT_EQ(overrides().SetReason(made, "Second thoughts"), 0);
    EXPECT_EQ(record->GetUser().str(), "typed name");
    EXPECT_EQ(record->GetHostUser().str(), "another.login") << "set user records who is signed in now";
    EXPECT_EQ(record->GetReason().str(), "Second thoughts");
    EXPECT_EQ(record->GetDate(), 1766201191) << "the date stays";

    tag_t asked = NULL_TAG;
    ASSERT_EQ(violations().GetOverride(store.violation, &asked), 0);
    EXPECT_EQ(asked, made);
    asked = NULL_TAG;
    // Counted after the journalled GetOverride, so the comparison below measures AskOverride
    // alone.
    const auto journalled = host.journal().calls().size();
    ASSERT_EQ(violations().AskOverride(store.violation, &asked), 0);
    EXPECT_EQ(asked, made);
    EXPECT_EQ(host.journal().calls().size(), journalled) << "the unjournalled ask journals nothing";

    ASSERT_EQ(violations().RemoveOverride(store.violation), 0);
    EXPECT_EQ(host.designRules().overrideOf(store.violation), nullptr);
    EXPECT_EQ(violations().RemoveOverride(store.violation), 0) << "no override: nothing to remove";

    // One undo has to take back the create, both edits and the remove together. The state before
    // the mark had the violation but no override.
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    UNDO_delete_mark(mark);
}

TEST(DesignRuleStore, ANewOverrideReplacesTheOldAndUndoBringsTheOldBack) {
    hostsim::Host host;
    Store store(host);
    // Made directly through the host and before the snapshot, so the old override belongs to the
    // state that undo must restore.
    const tag_t old = host.designRules().overridden(store.violation, "first", "reason one", 100);
    const auto before = fixtures::SnapshotModel();
    const int mark = UNDO_set_mark(UNDO_visible, "replace");
    ASSERT_EQ(violations().CreateOverride(store.violation, "second", "reason two", 200), 0);
    // The old tag no longer leads to an object, so the second create makes a new record and does
    // not rewrite the old one.
    EXPECT_EQ(TAG_ask_pointer_of_tag(old), nullptr);
    EXPECT_EQ(host.designRules().overrideOf(store.violation)->GetUser().str(), "second");
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    // The old override returns under its old tag, so a tag held across the replacement and the
    // undo is good again.
    EXPECT_EQ(host.designRules().overrideOf(store.violation)->Tag(), old);
    UNDO_delete_mark(mark);
}

// Runs two kinds of refusal through one table, a tag of the wrong kind and a failure scripted by
// the host, and compares the model with the same snapshot after each.
TEST(DesignRuleStore, RefusalsLeaveTheStoreAsItWas) {
    hostsim::Host host;
    Store store(host);
    // An override must exist here, since the edit and remove cases need something they could have
    // changed.
    const tag_t record = host.designRules().overridden(store.violation, "first", "kept", 100);
    struct Case {
        const char* name;
        const char* scripted; // "" for a refusal of a bad tag
        std::function<int()> call;
        int expected;
    };
    // The first four cases pass a real object of the wrong kind, such as the rule where a
    // violation belongs. The others pass correct objects, so only the scripted failure can refuse
    // them, and its code 9 must come back unchanged.
    const Case cases[] = {
        {"create on no violation", "", [&] { return violations().CreateOverride(store.rule, "u", "r", 1); },
         Geom::BadObjectCode},
        {"remove on no violation", "", [&] { return violations().RemoveOverride(record); },
         Geom::BadObjectCode},
        {"set user on no override", "", [&] { return overrides().SetUser(store.violation, "u"); },
         Geom::BadObjectCode},
        {"set reason on no override", "", [&] { return overrides().SetReason(store.violation, "r"); },
         Geom::BadObjectCode},
        {"create refused", "Routing.DesignRuleViolation.CreateOverride",
         [&] { return violations().CreateOverride(store.violation, "u", "r", 1); }, 9},
        {"remove refused", "Routing.DesignRuleViolation.RemoveOverride",
         [&] { return violations().RemoveOverride(store.violation); }, 9},
        {"set user refused", "Routing.DesignRuleOverride.SetUser",
         [&] { return overrides().SetUser(record, "u"); }, 9},
        {"set reason refused", "Routing.DesignRuleOverride.SetReason",
         [&] { return overrides().SetReason(record, "r"); }, 9},
        {"get override refused", "Routing.DesignRuleViolation.GetOverride",
         [&] {
             tag_t out = NULL_TAG;
             return violations().GetOverride(store.violation, &out);
         },
         9},
    };
    // Taken once, before the loop. A case that leaves a change behind fails under its own name,
    // and the later cases then differ as well.
    const auto before = fixtures::SnapshotModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure is set just before the call it is meant for, so that call is the next one to
        // meet it.
        if (*c.scripted)
            host.failures().failNext(c.scripted, 9);
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
    // Starts as 77 so that the check can tell a refusal that clears the output from one that
    // leaves it alone.
    tag_t out = 77;
    EXPECT_EQ(violations().GetOverride(store.rule, &out), Geom::BadObjectCode);
    EXPECT_EQ(out, NULL_TAG);
}

TEST(DesignRuleStore, ViewerHoldsTheViolationsInOrderAndRefusesAnythingElse) {
    hostsim::Host host;
    Store store(host);
    // This violation has no violated objects and no locations, and the viewer must still accept
    // it.
    const tag_t second = host.designRules().violation({store.rule, "Second.", "", 0, {}, {}});
    auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    const tag_t part = host.model().workPart();

    tag_t builder = NULL_TAG;
    // The violation made later comes first, so the equal list below proves that the given order is
    // kept and not the order of creation.
    const tag_t both[] = {second, store.violation};
    ASSERT_EQ(manager->CreateDesignRuleViolationViewer(part, 2, both, &builder), 0);
    auto* viewer = dynamic_cast<Routing::DesignRuleViolationViewer*>(TAG_ask_pointer_of_tag(builder));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetViolations(), (std::vector<tag_t>{second, store.violation}));
    EXPECT_EQ(viewer->GetPart(), part);
    ASSERT_EQ(host.designRules().viewers().size(), 1u);
    OM::DeleteObject(viewer);

    // The first entry is a proper violation and the second a segment. One wrong entry refuses the
    // whole call, and the output goes from 5 to the null tag.
    const tag_t mixed[] = {store.violation, store.path.segment(0)};
    builder = 5;
    EXPECT_EQ(manager->CreateDesignRuleViolationViewer(part, 2, mixed, &builder), ROUTE_ERR_NOT_A_VIOLATION);
    EXPECT_EQ(builder, NULL_TAG);
    EXPECT_EQ(manager->CreateDesignRuleViolationViewer(part, 0, nullptr, &builder), 0) << "no violations too";
    OM::DeleteObject(TAG_ask_pointer_of_tag(builder));
    // A null array is accepted with a count of 0, as above, but refused with 1 as soon as the
    // count promises an entry.
    EXPECT_EQ(manager->CreateDesignRuleViolationViewer(part, 1, nullptr, &builder), 1);
    // Both viewers have been deleted by now and the size is still 2, so this list counts the
    // viewers made, not those still alive.
    EXPECT_EQ(host.designRules().viewers().size(), 2u) << "a refusal makes no viewer";
}

TEST(DesignRuleStore, LocationStepsWrapAndStartFromNoLocation) {
    hostsim::Host host;
    // Four points make three segments, and each becomes a location of its own, at index 0, 1 and
    // 2.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    const tag_t a = path.segment(0), b = path.segment(1), c = path.segment(2);
    const tag_t violation =
        host.designRules().violation({NULL_TAG, "three places", "", 0, {a, b, c}, {{a}, {b}, {c}}});
    const auto& drv = host.designRules().of(violation);
    // A location has a tag of its own besides the objects it refers to. Stepping from that tag
    // must work like stepping from the object a, which also stands for index 0.
    const tag_t firstLocation = drv.GetLocations().front();
    struct Case {
        const char* name;
        tag_t current;
        int direction;
        bool answered;
        std::vector<tag_t> shown;
    };
    // The current object picks the starting index. Next from c goes from 2 to 3 and wraps to 0,
    // which is a; previous from a goes below 0 and wraps to 2, which is c. With no current
    // location, next begins at the first and previous at the last, and an object belonging to no
    // location counts as none.
    const Case cases[] = {
        {"next from none", NULL_TAG, Routing::DRV_LOCATION_NEXT, true, {a}},
        {"previous from none", NULL_TAG, Routing::DRV_LOCATION_PREVIOUS, true, {c}},
        {"next", a, Routing::DRV_LOCATION_NEXT, true, {b}},
        {"next wraps", c, Routing::DRV_LOCATION_NEXT, true, {a}},
        {"previous wraps", a, Routing::DRV_LOCATION_PREVIOUS, true, {c}},
        {"first", c, Routing::DRV_LOCATION_FIRST, true, {a}},
        {"last", a, Routing::DRV_LOCATION_LAST, true, {c}},
        {"from the location object itself", firstLocation, Routing::DRV_LOCATION_NEXT, true, {b}},
        {"an object of no location", path.controlPoint(0), Routing::DRV_LOCATION_NEXT, true, {a}},
        {"no such direction", a, 4, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The leftover 99 must be gone in every case, including the unknown direction, which
        // answers false and an empty list.
        std::vector<tag_t> shown = {99};
        EXPECT_EQ(drv.AskLocationStep(k.current, k.direction, &shown), k.answered);
        EXPECT_EQ(shown, k.shown);
    }
    // The violation has an object but no locations. Even a step to the first location answers
    // false, because violated objects do not stand in for locations.
    const tag_t bare = host.designRules().violation({NULL_TAG, "nowhere", "", 0, {a}, {}});
    std::vector<tag_t> shown;
    EXPECT_FALSE(host.designRules().of(bare).AskLocationStep(a, Routing::DRV_LOCATION_FIRST, &shown));
}

TEST(DesignRuleStore, DisplayObjectsAreHighlightedOnceAndTakenOff) {
    hostsim::Host host;
    Store store(host);
    // The second argument chooses the action: 0 highlights and 1 takes the highlight off. The
    // value 2, tried further down, is refused with 1.
    ASSERT_EQ(ROUTE_highlight_violation_display_objects(store.violation, 0), 0);
    EXPECT_EQ(host.display().highlightedObjects(),
              (std::vector<tag_t>{store.path.segment(0), store.path.segment(1)}));
    ASSERT_EQ(ROUTE_highlight_violation_display_objects(store.violation, 0), 0);
    // A single call takes off what two calls put on, so callers need not pair their calls one to
    // one.
    ASSERT_EQ(ROUTE_highlight_violation_display_objects(store.violation, 1), 0);
    EXPECT_TRUE(host.display().highlightedObjects().empty()) << "highlighting twice is one routing highlight";
    EXPECT_EQ(ROUTE_highlight_violation_display_objects(store.violation, 2), 1);
    // The rule is a real object but not a violation, so the answer is an error code and nothing is
    // highlighted.
    EXPECT_EQ(ROUTE_highlight_violation_display_objects(store.rule, 0), Geom::BadObjectCode);
    EXPECT_TRUE(host.display().highlightedObjects().empty());

    const tag_t objects[] = {store.path.segment(0), store.path.segment(1)};
    UI_ROUTE_highlight_tags(2, objects);
    UI_ROUTE_unhighlight_tags(2, objects);
    EXPECT_TRUE(host.display().highlightedObjects().empty());
    // The count is 1 although the array holds two tags, so the view is centred on the first
    // segment alone.
    UI_ROUTE_center_routing_objects(1, objects);
    EXPECT_EQ(host.framework().viewCentres(), (std::vector<std::vector<tag_t>>{{store.path.segment(0)}}));
}

TEST(DesignRuleStore, ViolatedObjectsTakeTheSitesColourAndGiveItBackUnderUndo) {
    hostsim::Host host;
    Store store(host);
    struct Case {
        const char* name;
        const char* value; // null: the site defines none
        int expected;
    };
    // A value is used only if it is a number and lies in the palette. Here 42 passes, red fails
    // the first test and 217 the second, and both failures give the same default as no value at
    // all.
    const Case cases[] = {
        {"undefined", nullptr, Routing::ViolationColorDefault},
        {"a colour", "42", 42},
        {"not a number", "red", Routing::ViolationColorDefault},
        {"outside the palette", "217", Routing::ViolationColorDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one host, so a case without a value has to remove the setting explicitly
        // or it could see one set earlier.
        if (c.value)
            host.customerDefaults().set("RM_DRV_Color", c.value);
        else
            host.customerDefaults().unset("RM_DRV_Color");
        EXPECT_EQ(Routing::GetDRVColorFromCustomerDefaults(), c.expected);
    }

    // This control point is not among the violated objects. It is coloured along with them so that
    // the uncolouring can be seen to pass it by.
    const tag_t other = store.path.controlPoint(0);
    const auto before = fixtures::SnapshotModel();
    const int mark = UNDO_set_mark(UNDO_visible, "colour");
    Routing::ColorRoutingObjects({store.path.segment(0), store.path.segment(1), other}, 42);
    EXPECT_EQ(host.designRules().colorOf(store.path.segment(1)), 42);
    Routing::UnColorViolatedObjects(store.violation);
    // The host answers -1 for an object whose colour has been taken off.
    EXPECT_EQ(host.designRules().colorOf(store.path.segment(0)), -1);
    EXPECT_EQ(host.designRules().colorOf(store.path.segment(1)), -1);
    EXPECT_EQ(host.designRules().colorOf(other), 42) << "only the violation's objects";
    // One undo covers the colouring and the uncolouring, and it must also clear the 42 still on
    // the control point.
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    UNDO_delete_mark(mark);
}

TEST(DesignRuleStore, ListingSummaryDatesAndPrintedLines) {
    hostsim::Host host;
    Store store(host);
    host.designRules().overridden(store.violation, "u", "r", 0);
    // The second tag is a rule, not a violation. It still counts towards the total of 2 and takes
    // a numbered line with a placeholder text.
    const tag_t listed[] = {store.violation, store.rule};
    UI_RULE_list_violation_summary(2, listed, 0);
    // Text without a newline stays open, so this call and the next build one line, Rule Name:
    // Minimum Bend.
    listUIprintf("%s: ", "Rule Name");
    listUIprintf("%s\n", "Minimum Bend");
    // The percent sign is in the argument, not in the format, so it is printed as it stands. This
    // line is left open too, yet the next LW_write_line begins a line of its own.
    listUIprintf("%s", "100% open");
    LW_write_line("next");
    EXPECT_EQ(host.messages().listing(),
              (std::vector<std::string>{
                  "Design Rule Violations: 2", "1. Bend too tight. | Rule: Minimum Bend | Override: Yes",
                  "2. (no violation)", "Rule Name: Minimum Bend", "100% open", "next"}));

    // The caller owns the returned string and gives it back with SM_free.
    char* date = RULE_get_date_string(1766201191);
    ASSERT_NE(date, nullptr);
    EXPECT_STREQ(date, "2025-12-20 03:26:31 GMT");
    SM_free(date);
    // Scripts an empty answer for the next call, so the caller gets null and there is no string to
    // free.
    host.failures().emptyNext("RULE_get_date_string");
    EXPECT_EQ(RULE_get_date_string(0), nullptr);
}

TEST(DesignRuleStore, DisplayableEntities) {
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    const tag_t location = host.model().designRuleViolation({path.segment(0)});
    const tag_t blanked = path.controlPoint(1);
    // Blanking separates the two questions asked below: the point is still an object, but it can
    // no longer be displayed.
    Geom::SetBlanked(blanked, true);
    struct Case {
        const char* name;
        tag_t object;
        bool isObject;
        bool displayable;
    };
    // Displayable is the narrower question. The work part and the blanked point are objects
    // without being displayable, and the violation's tag is refused by both functions.
    const Case cases[] = {
        {"segment", path.segment(0), true, true}, {"control point", path.controlPoint(0), true, true},
        {"blanked", blanked, true, false},        {"work part", host.model().workPart(), true, false},
        {"host object", location, false, false},  {"null", NULL_TAG, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RM_is_object(c.object), c.isObject);
        EXPECT_EQ(RM_is_valid_displayable_entity(c.object), c.displayable);
    }
    Geom::SetBlanked(blanked, false);
    EXPECT_EQ(DISP_OBJ_make_display_current(), 0);
    DSS_refresh_display();
    // Each display call was made once, and the host counts them separately, so a call that did the
    // other's work would show here.
    EXPECT_EQ(host.display().currents(), 1);
    EXPECT_EQ(host.display().refreshes(), 1);
}

TEST(MultilineString, UncommittedLinesAreShownUntilTheValueReplacesThem) {
    hostsim::Host host;
    // The test owns this field and deletes it at the end, before the memory check.
    auto* field =
        static_cast<UICOMP_multiline_string*>(OM::CreateObjectByName("Velt::UICOMP_multiline_string"));
    // Reads the lines as a viewer would. They are copied into strings before being freed, and the
    // count goes back with the array, so the memory check at the end of the test also covers every
    // call of this helper.
    const auto shown = [&] {
        int count = -1;
        char** lines = nullptr;
        EXPECT_EQ(field->GetUncommittedValue(&count, &lines), 0);
        std::vector<std::string> out(lines, lines + count);
        field->FreeUncommittedValue(count, lines);
        return out;
    };
    EXPECT_TRUE(shown().empty());
    field->SetValue({"first", ""});
    EXPECT_EQ(shown(), (std::vector<std::string>{"first", ""}));
    // The false leaves the typing uncommitted, so GetValue keeps the old lines while
    // GetUncommittedValue already answers the new ones.
    hostsim::Dialog(*field).typeLines({"typing", "on"}, false);
    EXPECT_EQ(field->GetValue(), (std::vector<UString>{"first", ""})) << "not committed";
    EXPECT_EQ(shown(), (std::vector<std::string>{"typing", "on"}));
    // A null entry becomes an empty line and is not dropped, so two entries give two lines.
    // Setting the value also discards the uncommitted text, and the typed word on disappears.
    const char* const written[] = {"typing", nullptr};
    field->SetValue(2, written);
    EXPECT_EQ(field->GetValue(), (std::vector<UString>{"typing", ""}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"typing", ""}));
    EXPECT_FALSE(field->GetWordWrap());
    field->SetWordWrap(true);
    EXPECT_TRUE(field->GetWordWrap());
    int count = 0;
    // The array output is required, so a null one is refused with 1 even though the count could be
    // written.
    EXPECT_EQ(field->GetUncommittedValue(&count, nullptr), 1);
    OM::DeleteObject(field);
    // Checked after the field is deleted, so anything the field itself held has to be returned as
    // well.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}
