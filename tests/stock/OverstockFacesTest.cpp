// "Overstock Faces": its set-up, when its face pick is required, and what OK, a refused apply and
// Cancel leave in the part's qualified faces (a failed builder creation: FittingOverstockTest.cpp).
#include "RoutingUI_OverstockFaces.hpp"
#include "control/hostsim.hpp"
#include "routing/FittingOverstockBuilder.hpp"
#include "routing/Route.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using RoutingUI::OverstockFaces;

namespace {

// The work part with a body of two faces, and a face of another part.
class OverstockFacesDialog : public ::testing::Test {
protected:
    // Declaration order matters here: the tags below are initialised from host, so it has to come
    // first, and top and side have to exist before body is built from them.
    hostsim::Host host;
    tag_t work = host.model().workPart();
    tag_t top = host.geometry().planarFace({0, 0, 10}, {0, 0, 1}, work);
    tag_t side = host.geometry().cylindricalFace({0, 0, 0}, {0, 0, 1}, 5.0, work);
    tag_t body = host.geometry().body({top, side}, {}, false, work);
    tag_t other = host.model().part("OTHER");
    tag_t otherFace = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, other);

    using Script = std::function<hostsim::Press(hostsim::Dialog&, OverstockFaces&)>;
    // Queues the script for the next dialog of this name, then creates the command and returns its
    // answer. An exception raised on the way out of the dialog is not caught here;
    // RefusedApplyQualifiesNothing relies on that.
    int Run(const Script& script) {
        // Queued before createCommand, which is what opens the dialog. The lambda holds script by
        // reference, so it has to run before Run returns. The cast is unchecked and relies on
        // kFullName naming an OverstockFaces.
        host.user().next(OverstockFaces::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<OverstockFaces&>(dialog.component()));
        });
        return host.framework().createCommand(OverstockFaces::kFullName);
    }
};

TEST_F(OverstockFacesDialog, OpensWithItsFacePickInAGroup) {
    Run([&](hostsim::Dialog& dialog, OverstockFaces& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Overstock Faces");
        // Comparing whole vectors also shows that the group holds nothing besides the face pick.
        EXPECT_EQ(static_cast<UICOMP_group*>(ui.GetSelectFaceGroup())->ask_members(),
                  std::vector<UICOMP*>{ui.GetFaces()});
        UString text;
        EXPECT_TRUE(UI::FW::AskStringProperty(ui.GetSelectFaceGroup(), "Title", &text));
        EXPECT_EQ(text.str(), "Faces to Qualify");
        for (const auto& [name, expected] :
             {std::pair{"Cue", "Select faces to qualify for overstock application"},
              std::pair{"Icon", "select_face"}, std::pair{"Label", "Select Face"},
              std::pair{"ToolTip", "Face"}}) {
            // text is reused from one property to the next, so the answer is checked too: a call
            // that failed without writing would leave the previous string in place.
            EXPECT_TRUE(UI::FW::AskStringProperty(ui.GetFaces(), name, &text)) << name;
            EXPECT_EQ(text.str(), expected) << name;
        }
        // Starts at 0 so that the 1 expected below can only come from the property call.
        int stepStatus = 0;
        EXPECT_TRUE(UI::FW::AskIntegerProperty(ui.GetFaces(), "StepStatus", &stepStatus));
        EXPECT_EQ(stepStatus, 1);
        EXPECT_EQ(ui.GetFaces()->ask_scope(), 1);
        EXPECT_TRUE(ui.GetFaces()->ask_many());
        // Faces of every kind, nothing else.
        EXPECT_TRUE(dialog.child("m_faces").pick(top));
        EXPECT_TRUE(dialog.child("m_faces").pick(side));
        EXPECT_FALSE(dialog.child("m_faces").pick(body));
        // Holds the two faces in pick order; the refused body has left no trace.
        EXPECT_EQ(ui.GetFaces()->ask_selected(), (std::vector<tag_t>{top, side}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(OverstockFacesDialog, FacePickIsRequiredUntilThePartQualifies) {
    Run([&](hostsim::Dialog& dialog, OverstockFaces& ui) {
        EXPECT_EQ(ui.step_status(ui.GetFaces()), UIFW_STEP_STATUS_REQUIRED);
        EXPECT_TRUE(dialog.child("m_faces").pick(top));
        EXPECT_EQ(ui.step_status(ui.GetFaces()), UIFW_STEP_STATUS_OPTIONAL);
        return hostsim::Press::Cancel;
    });
    // Qualifies the part directly through the host. The dialog before was cancelled, so the
    // optional status below, with nothing picked, comes from this call alone.
    host.overstock().qualifyFaces(work, {side});
    Run([&](hostsim::Dialog&, OverstockFaces& ui) {
        EXPECT_EQ(ui.step_status(ui.GetFaces()), UIFW_STEP_STATUS_OPTIONAL) << "the part already qualifies";
        return hostsim::Press::Cancel;
    });
}

TEST_F(OverstockFacesDialog, OkQualifiesThePickedFacesAndCancelNothing) {
    const tag_t part = work;
    // The cancelled dialog runs first, while the part has no qualified faces; after the OK run a
    // stray change by Cancel could go unnoticed.
    Run([&](hostsim::Dialog& dialog, OverstockFaces&) {
        EXPECT_EQ(dialog.child("m_faces").pickSeveral({top, side}), 2);
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(host.overstock().qualifiedFaces(part).empty());
    EXPECT_FALSE(Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication(part));

    Run([&](hostsim::Dialog& dialog, OverstockFaces&) {
        EXPECT_EQ(dialog.child("m_faces").pickSeveral({top, side}), 2);
        return hostsim::Press::Ok;
    });
    // Counted after both dialogs, so a single commit also shows that the cancelled one made none.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    EXPECT_EQ(host.overstock().qualifiedFaces(part), (std::vector<tag_t>{top, side}));
    EXPECT_TRUE(Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication(part));
}

// The pick is optional on a part that qualifies already: OK without one keeps the part as it is.
TEST_F(OverstockFacesDialog, OkWithoutAPickLeavesAQualifiedPartAsItIs) {
    host.overstock().qualifyFaces(work, {side});
    EXPECT_EQ(Run([&](hostsim::Dialog&, OverstockFaces& ui) {
                  EXPECT_EQ(ui.step_status(ui.GetFaces()), UIFW_STEP_STATUS_OPTIONAL);
                  return hostsim::Press::Ok;
              }),
              UIFW_ACCEPTED);
    // OK commits even without a pick, so the face below survives an actual commit rather than a
    // skipped one.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    EXPECT_EQ(host.overstock().qualifiedFaces(work), std::vector<tag_t>{side});
}

TEST_F(OverstockFacesDialog, RefusedApplyQualifiesNothing) {
    struct Case {
        const char* name;
        std::vector<tag_t> picked;
        int code;
    };
    // The second case puts a face of the work part before the foreign one: if faces were qualified
    // one by one until the refusal, top would remain and the check for an empty list would fail.
    const Case cases[] = {
        {"no face picked on a part that does not qualify", {}, ROUTE_ERR_NO_OVERSTOCK_FACES},
        {"a face of another part", {top, otherFace}, Geom::BadObjectCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Run([&](hostsim::Dialog& dialog, OverstockFaces&) {
                // Listed as the host hands them over, whatever its scope let through.
                for (tag_t face : c.picked)
                    static_cast<UICOMP_selection&>(dialog.child("m_faces").component()).insert(face);
                return hostsim::Press::Ok;
            });
            // Reached only when Run returns normally. The failure is recorded without ending the
            // test, so the remaining case still runs.
            ADD_FAILURE() << "the refused apply was reported as done";
        } catch (const Error::Exception& e) {
            // The message is the same in both cases; only the code tells the reasons apart.
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), "Commit failed");
        }
        // Checked after each case because both share one host: faces left by the first would make
        // the part qualify before the second.
        EXPECT_TRUE(host.overstock().qualifiedFaces(work).empty());
    }
}

} // namespace
