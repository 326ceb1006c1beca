// The end check finds each kind of leftover and names it, and a Host's end reports what the
// check finds.
#include "EndCheckCapture.hpp"
#include "control/hostsim.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/PreviewBody.hpp"
#include "journal/Builder.hpp"
#include "library/PartFiles.hpp"
#include "om/TagSet.hpp"
#include "prefs/RoutingPartLibrary.hpp"
#include "routing/HealPath.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/SplinePathBuilder.hpp"
#include "selection/Selection.hpp"
#include "selection/SmartSelector.hpp"
#include "ui/UIFW.hpp"
#include "ui/WorkingDialog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

using namespace Velt;

namespace {

// Spells a tag the way the findings do, a hash sign and the decimal number, so tag 42 gives "#42".
// Cases build their expected text with it because a tag is not known until the object has been
// made.
std::string tagText(tag_t tag) { return "#" + std::to_string(tag); }

// A handler the smart selector is switched on with and never plays a pick on.
class UnplayedHandler : public CaeUI::ISmartSelectorHandler {
public:
    // The interface's functions are overridden with fixed answers so that the class can be
    // instantiated. The test reads none of them; it needs an address to switch the selector on
    // with.
    int ProcessSelection(SEL_selection_p_t, SEL_selected_object_s*, void*) override { return 2; }
    void ProcessPrehighlight(SEL_selection_p_t, SEL_selected_object_s*, bool) override {}
    bool FilterSelection(void*, SEL_selected_object_s*, SEL_selection_p_t) override { return false; }
    bool FilterSelectionAppl(SEL_selected_object_s*, SEL_selection_p_t) override { return false; }
    void ModifySelectionCandList(SEL_selection_p_t, void*, SEL_list_p_t, void*) override {}
    int TestForDeselect(SEL_selection_p_t, SEL_selected_object_s*) override { return 0; }
    void ModifyDeselectionCandList(SEL_selection_p_t, void*, SEL_list_p_t, void*) override {}
    void SetMethodAndSelectionFilter(int, SEL_selection_p_t, void*) override {}
    int QueryLabelStrings(char**) override { return 0; }
    int GetCurrentMethodIndex() override { return -1; }
    void SetCurrentMethodIndex(int) override {}
    void* GetCurrentOptionsData() override { return nullptr; }
    void SetCurrentOptionsData(void*) override {}
    bool AskOptionsExist() override { return false; }
    bool GetSelectionCue(SEL_selection_p_t, SEL_selected_object_s*, int, char**, bool*) override {
        return false;
    }
    bool GetSelectionIcon(SEL_selection_p_t, SEL_selected_object_s*, char**, bool*) override { return false; }
    void SetRemoveIncompleteSelections(bool) override {}
};

// The name goes into the trace of a failing expectation. The text is computed by running the case,
// not stored beside the name, because several findings contain a tag or a label that exists only
// after the leftover was made.
struct Case {
    const char* name;
    // Provokes the leftover; answers the finding the check must give for it.
    std::function<std::string(hostsim::Host&)> provoke;
};

// Each case gets a capture and a Host of its own, so one leftover cannot show up in the next case.
// The finding is checked twice, by a direct call while the host lives and through the capture
// after the host has ended, and the last check wants nothing left.
TEST(EndCheck, FindsEachKindOfLeftoverAndTheHostsEndReportsIt) {
    const Case cases[] = {
        {"a builder left alive",
         [](hostsim::Host& host) {
             // The builder is never destroyed; the lambda drops its pointer after reading the tag,
             // and the living object is the leftover.
             Routing::LinearPathBuilder* builder = Routing::MakeLinearPathBuilder(host.model().workPart());
             return "builder " + tagText(builder->Tag()) + " LinearPathBuilder left alive";
         }},
        {"a block left alive",
         [](hostsim::Host&) {
             OM::Object* block = OM::CreateObjectByName("Velt::UICOMP_selection");
             return "dialog or block " + tagText(block->Tag()) + " Velt::UICOMP_selection left alive";
         }},
        {"a preview left drawn",
         [](hostsim::Host&) {
             // One marker is drawn and not erased. The expected text has no label number, unlike
             // the preview a path builder draws, which the check reports as "markers, label 1".
             const Math::Point3 at{1, 2, 3};
             DSS_TEMP_display_markers(&at, 1, 0, 0);
             return std::string("preview (markers) left in temporary display");
         }},
        {"a tag set left alive",
         [](hostsim::Host&) {
             // The returned set is dropped, so its tag is unknown here and the expected text stops
             // right after the hash sign. The comparison is by prefix, so that is enough.
             OM::Set::Create();
             return std::string("tag set #");
         }},
        {"ports left forced visible",
         [](hostsim::Host&) {
             // The calls are counted: two that force and one that releases leave a depth of 2 - 1
             // = 1, which is the number the finding must carry. A plain on/off flag would have
             // been cleared by the release.
             ROUTE_display_force_show_ports();
             ROUTE_display_force_show_ports();
             ROUTE_display_dont_force_show_ports();
             return std::string("ports left forced visible (1 deep)");
         }},
        {"a preview body that outlived its dialog",
         [](hostsim::Host&) {
             const tag_t body = Geom::CreatePreviewBody(NULL_TAG, NULL_TAG, {"CIRCULAR", 5, 5, 0, 1});
             return "preview body " + tagText(body) + " left in the model";
         }},
        {"an object left highlighted",
         [](hostsim::Host& host) {
             const tag_t point = host.model().point({1, 2, 3});
             // Highlighted twice and never unhighlighted, so the finding counts 2. It also names
             // the class of the object, which the expected text looks up through the tag instead
             // of writing it out.
             DSS_HILT_highlight_object(point);
             DSS_HILT_highlight_object(point);
             return "object " + tagText(point) + " " +
                    OM_ask_class_name(TAG_ask_pointer_of_tag(point)->ClassId()) +
                    " left highlighted (2 times)";
         }},
        {"a doubled free",
         [](hostsim::Host&) {
             void* block = SM_alloc(8);
             // The first free gives the block back properly; the second finds a block that is no
             // longer handed out. One bad free is therefore expected, not two, and no memory is
             // outstanding.
             SM_free(block);
             SM_free(block);
             return std::string("1 free of a block the host allocator did not hand out (doubled or foreign)");
         }},
        {"a failure scripted once and never used",
         [](hostsim::Host& host) {
             // The expected text ends at "once: " because the finding goes on after it with words
             // that depend on the calls made.
             host.failures().failNext("Builder.Commit", 7);
             return std::string("scripted but never used: Builder.Commit: status 7 once: ");
         }},
        {"a failure scripted always that matched no call",
         [](hostsim::Host& host) {
             host.failures().failAlways("Routing.RouteManager.CreateLinearPathBuilder", 3);
             return std::string(
                 "scripted but never used: Routing.RouteManager.CreateLinearPathBuilder: status 3 always: ");
         }},
        {"a raise scripted and never used",
         [](hostsim::Host& host) {
             host.failures().raiseNext("Builder.Destroy", 1525080, "scripted");
             return std::string(
                 "scripted but never used: Builder.Destroy: raise 1525080 \"scripted\" once: ");
         }},
        {"a collector refusal no builder applied",
         [](hostsim::Host& host) {
             // The point itself is an ordinary object of the model and is not reported. What
             // counts as left over is the refusal, since no collector builder is made that could
             // ask for the point.
             const tag_t point = host.model().point({1, 2, 3});
             host.collectors().refuse(point);
             return "scripted but never used: collector refusal of " + tagText(point) +
                    ": no collector builder was asked for it";
         }},
        {"a collector refusal of a type no builder met",
         [](hostsim::Host& host) {
             host.collectors().refuseType(EntityType::Point);
             return "scripted but never used: collector refusal of entity type " +
                    std::to_string(EntityType::Point) +
                    ": no collector builder was asked for an object of it";
         }},
        {"a quick path commit error no commit took",
         [](hostsim::Host& host) {
             host.quickPath().addCommitError(1525206, 42);
             return std::string("quick path commit error 1525206 on #42 scripted but never used");
         }},
        {"an answer to a question never asked",
         [](hostsim::Host& host) {
             host.user().answer(1);
             return std::string("queued answer 1 to a question never used");
         }},
        {"an answer to a file dialog never shown",
         [](hostsim::Host& host) {
             host.partFiles().answerPartFileDialog(2, "skid.prt");
             return std::string(
                 "queued answer 2 (\"skid.prt\") to the part file selection dialog never used");
         }},
        {"an answer to a file box never shown",
         [](hostsim::Host& host) {
             host.partFiles().answerFileBox(1, "flange.prt");
             return std::string("queued answer 1 (\"flange.prt\") to the file box never used");
         }},
        {"a name for a classic part-creation dialog never shown",
         [](hostsim::Host& host) {
             host.partFiles().answerClassicCreatePart("elbow_90");
             return std::string("queued answer \"elbow_90\" to the classic part-creation dialog never used");
         }},
        {"a stop at poll for a working dialog never opened",
         [](hostsim::Host& host) {
             host.workingDialogs().stopAtPoll(3);
             return std::string("queued stop at poll 3 of a working dialog never used");
         }},
        {"a working dialog left open",
         [](hostsim::Host&) {
             const char* lines[] = {"Checking the bends"};
             MT_create_working_dialog("Route check", lines, 1, "Stop");
             return std::string("working dialog \"Route check\" left open");
         }},
        {"a selection series left open",
         [](hostsim::Host&) {
             // Two begins and one end leave the nesting at 2 - 1 = 1, the depth the finding
             // reports.
             DSS_ATTR_begin_series_of_changes();
             DSS_ATTR_begin_series_of_changes();
             DSS_ATTR_end_series_of_changes();
             return std::string("selection series left open (depth 1)");
         }},
        {"the smart selector left enabled",
         [](hostsim::Host& host) {
             // Static because the selector is left switched on with this address when the lambda
             // returns. A local handler would be gone while the host still held a pointer to it,
             // through the check and the host's end.
             static UnplayedHandler handler;
             UI_SS_enable_collectors(host.selection().make(), &handler);
             return std::string("smart selector left enabled");
         }},
        {"an object left super-highlighted",
         [](hostsim::Host& host) {
             const tag_t point = host.model().point({4, 5, 6});
             SEL_set_superhilite(point, true, 7);
             return "object " + tagText(point) + " " +
                    OM_ask_class_name(TAG_ask_pointer_of_tag(point)->ClassId()) + " left super-highlighted";
         }},
        {"a temporary display label left open",
         [](hostsim::Host&) {
             const int label = DSS_TEMP_new_label();
             return "temporary display label " + std::to_string(label) + " left open";
         }},
        {"a script error raised before the scripted failures were cleared",
         [](hostsim::Host& host) {
             try {
                 // An empty call name is refused by throwing, and the message of that error is
                 // what the finding repeats. The catch has to be the catch-all form, as a script
                 // error does not derive from std::exception.
                 host.failures().failNext("", 3);
             } catch (...) {
                 // Swallowed; clearing the scripts must not take the record with them.
             }
             host.failures().clear();
             return std::string("script error: a scripted failure needs the name of a host call");
         }},
        {"a characteristic list the host handed out and nobody released",
         [](hostsim::Host&) {
             Routing::CharacteristicList* list = nullptr;
             JAM::GetInterface<Preferences::RoutingPartLibraryInterface>("Preferences.RoutingPartLibrary")
                 ->CreateCharacteristicList(Preferences::RoutingPartLibrary::Get(), &list);
             return "characteristic list " + tagText(list->Tag()) + " never released";
         }},
        {"a heal-path data object made for a spline and never released",
         [](hostsim::Host& host) {
             tag_t data = NULL_TAG;
             JAM::GetInterface<JAM::SegmentManagerInterface>("Routing.SegmentManager")
                 ->CreateHealPathData(host.model().workPart(), &data);
             return "heal-path data " + tagText(data) + " never released";
         }},
        {"a spline path builder that ended with a drag under way",
         [](hostsim::Host& host) {
             // The builder is destroyed within the case, so it is not itself left alive. The
             // finding comes from the way it ended: point 0 was being dragged and the drag was not
             // finished.
             Routing::SplinePathBuilder* builder =
                 Routing::MakeSplinePathBuilder(host.model().workPart(), NULL_TAG);
             auto* spline = JAM::GetInterface<JAM::SplinePathBuilderInterface>("Routing.SplinePathBuilder");
             int placed = -1;
             spline->AddSplinePoint(builder, host.model().point({0, 0, 0}), 1, &placed);
             spline->BeginSplinePointDrag(builder, 0);
             // Read before Destroy, since the builder must not be touched afterwards and the
             // finding names it by this tag.
             const tag_t tag = builder->Tag();
             JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder);
             return "spline path builder " + tagText(tag) + " ended with a drag of point 0 under way";
         }},
        {"a condemned point nothing stands on",
         [](hostsim::Host& host) {
             const Math::Point3 at{1, 2.5, -3};
             tag_t point = NULL_TAG;
             // No control point is given this point as its definition, so nothing stands on it.
             // The coordinates appear in the finding without padding zeros: 2.5 stays 2.5 and -3
             // has no decimals.
             ES_create_point_in_part_condemn(host.model().workPart(), &at, &point);
             return "condemned point " + tagText(point) + " at (1, 2.5, -3) left alive and unused";
         }},
        {"an unexpected question swallowed by a catch-all",
         [](hostsim::Host&) {
             const char* lines[] = {"Delete the cope?"};
             const char* buttons[] = {"Yes", "No"};
             try {
                 // No answer was queued, so the question raises a script error. The catch-all
                 // hides it from the test, and the record made of it has to bring it back.
                 mtQuestionDialog("Cope", lines, 1, buttons, 2);
             } catch (...) {
                 // As a careless handler would: the record still reaches the end check.
             }
             return std::string("script error: unexpected question: Cope");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the Host and outside its block, so that it is in place when the Host's
        // destructor reports and can still be read after it.
        fixtures::EndCheckCapture capture;
        std::string expected;
        {
            hostsim::Host host;
            expected = c.provoke(host);
            // Called while the session lives, the check also counts the memory a live leftover holds.
            const hostsim::Findings now = hostsim::EndCheck();
            // Fatal, because the next check reads the first element. More than one finding is
            // accepted here, while exactly one is demanded after the host has ended.
            ASSERT_FALSE(now.empty());
            // rfind with start position 0 can match at the very beginning and nowhere else, which
            // makes it a prefix test; it answers 0 on a match and npos otherwise.
            EXPECT_EQ(now[0].rfind(expected, 0), 0u) << now[0];
        }
        // A scripted failure's finding goes on to say how often the call was made: the case gives
        // what every finding of its kind starts with.
        ASSERT_EQ(capture.findings().size(), 1u) << "the Host's end reports what it found";
        EXPECT_EQ(capture.findings()[0].rfind(expected, 0), 0u) << capture.findings()[0];
        // Runs after the Host has gone and shows that reporting a leftover also cleared it, so the
        // next case starts from nothing.
        EXPECT_TRUE(hostsim::EndCheck().empty()) << "the end leaves a clean host";
    }
}

TEST(EndCheck, MemoryOutstandingNamesItsBlocks) {
    fixtures::EndCheckCapture capture;
    void* kept = nullptr;
    {
        hostsim::Host host;
        // The pointer lives outside the host's block so that the memory can be given back after
        // the host has ended.
        kept = SM_alloc(24);
        const hostsim::Findings found = hostsim::EndCheck();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].rfind("1 block (24 bytes) of host memory outstanding: serial ", 0), 0u)
            << found[0];
        // The last six characters are compared, a space, "24", a space and "SM". The serial number
        // between the two checked parts changes with the allocations made before, so it is left
        // out.
        EXPECT_EQ(found[0].substr(found[0].size() - 6), " 24 SM") << found[0];
    }
    ASSERT_EQ(capture.findings().size(), 1u);
    EXPECT_EQ(capture.findings()[0].rfind("1 block (24 bytes) of host memory outstanding", 0), 0u);
    SM_free(kept); // counted by the Host that allocated it, not by the next
}

TEST(EndCheck, WhatTheTestLeavesOnPurposeIsNotReportedAndItsBuilderGoesFirst) {
    fixtures::EndCheckCapture capture;
    tag_t kept = NULL_TAG;
    {
        hostsim::Host host;
        Routing::LinearPathBuilder* builder = Routing::MakeLinearPathBuilder(host.model().workPart());
        kept = builder->Tag();
        // Declares the builder as left on purpose, which covers the report made at the host's end.
        // The direct call of the check below does not rely on it and is given the same tag as an
        // argument.
        host.leaves(kept);
        tag_t preview = NULL_TAG;
        JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder")
            ->AddPreviewControlPoint(builder, {10, 0, 0}, &preview);
        builder->UpdatePreview();
        // Makes sure the preview was really drawn; without it the empty report at the end would
        // prove nothing.
        ASSERT_FALSE(host.display().previews().empty());
        EXPECT_EQ(hostsim::EndCheck({{kept}}),
                  (hostsim::Findings{"preview (markers, label 1) left in temporary display"}))
            << "while the builder lives, what it drew is up";
    }
    // Shows the order at the host's end: the builder is deleted before the leftovers are looked
    // for, and its markers go with it. Looked for first, they would have been reported.
    EXPECT_TRUE(capture.findings().empty()) << "what the builder drew went with it";
    EXPECT_EQ(TAG_ask_pointer_of_tag(kept), nullptr);
}

TEST(EndCheck, ACondemnedPointIsNoLeftoverWhileAControlPointStandsOnIt) {
    fixtures::EndCheckCapture capture;
    // Kept outside the host's block because the finding that names this tag is checked after the
    // host has ended.
    tag_t point = NULL_TAG;
    {
        hostsim::Host host;
        Routing::LinearPathBuilder* builder = Routing::MakeLinearPathBuilder(host.model().workPart());
        host.leaves(builder->Tag());
        const Math::Point3 at{10, 0, 0};
        ES_create_point_in_part_condemn(host.model().workPart(), &at, &point);
        auto* paths = JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");
        tag_t preview = NULL_TAG;
        paths->AddPreviewControlPoint(builder, at, &preview);
        // From here a control point of the builder's path is defined by the point. That is what
        // keeps a condemned point out of the findings.
        ASSERT_EQ(paths->SetControlPointDefiningPoint(builder, preview, point), 0);
        EXPECT_EQ(hostsim::EndCheck({{builder->Tag()}}), hostsim::Findings{})
            << "the path under construction stands on the point";
        tag_t cancelled = NULL_TAG;
        ES_create_point_in_part_condemn(host.model().workPart(), &at, &cancelled);
        // A second condemned point at the same position is deleted at once. It must not be
        // reported, though no control point ever used it.
        ASSERT_EQ(OM_delete_object(cancelled), 0);
        EXPECT_EQ(hostsim::EndCheck({{builder->Tag()}}), hostsim::Findings{})
            << "a condemned point its maker deleted is gone";
    }
    // The builder declared as left goes at the host's end together with its path, so the point
    // loses what stood on it and is reported then, though it was not while the builder lived.
    EXPECT_EQ(capture.findings(),
              hostsim::Findings{"condemned point " + tagText(point) + " at (10, 0, 0) left alive and unused"})
        << "once the builder went, nothing stood on it";
}

TEST(EndCheck, AScriptErrorIsNoHostError) {
    // Code under test may catch std::exception or the host's own exception and carry on. Keeping
    // ScriptError out of both families means such a handler cannot swallow a mistake in a test's
    // script.
    static_assert(!std::is_base_of_v<std::exception, hostsim::ScriptError>);
    static_assert(!std::is_base_of_v<Error::Exception, hostsim::ScriptError>);
    hostsim::Host host;
    bool caughtAsHostError = false;
    try {
        // The inner try plays the part of library code that handles host errors; the outer one
        // receives what passes it. Had nothing been thrown, the flag would still be false, and the
        // record read at the end would be what fails.
        try {
            host.framework().createCommand("Velt::UICOMP_selection");
        } catch (const std::exception&) {
            caughtAsHostError = true;
        }
    } catch (const hostsim::ScriptError& error) {
        EXPECT_STREQ(error.what(), "no scripted user for Velt::UICOMP_selection");
    }
    EXPECT_FALSE(caughtAsHostError);
    EXPECT_EQ(hostsim::Host::takeScriptErrors(),
              std::vector<std::string>{"no scripted user for Velt::UICOMP_selection"});
}

} // namespace
