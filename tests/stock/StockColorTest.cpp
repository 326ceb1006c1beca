// "Pin 1 ID Color": its set-up, the face test, one face per body, and what OK colours.
#include "RoutingUI_StockColor.hpp"
#include "StockDialogTexts.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "part/Undo.hpp"
#include "routing/StockColorBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Velt;
using RoutingUI::StockColor;
using stock_texts::Property;

namespace {

// A pipe on two segments: a body on each, two faces on the first body and one on the second.
class StockColorDialog : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the path needs the host, the pipe needs the
    // path and the faces need the pipe, so this order has to stay.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    tag_t pipe = host.model().stock({path.segment(0), path.segment(1)});
    // The index selects the body and the vector tells its faces apart. firstTop and firstSide
    // share body 0 and so compete for one place in the selection, while secondTop on body 1
    // competes with neither.
    tag_t firstTop = host.model().stockFace(pipe, 0, {0, 0, 1});
    tag_t firstSide = host.model().stockFace(pipe, 0, {0, 1, 0});
    tag_t secondTop = host.model().stockFace(pipe, 1, {0, 0, 1});

    using Script = std::function<hostsim::Press(hostsim::Dialog&, StockColor&)>;
    // The script has to be queued before createCommand, which brings up the dialog it answers. It
    // is captured by reference, as are the locals of the tests, so it must run before this call
    // returns. The cast to StockColor is unchecked and relies on the same kFullName being used for
    // both calls.
    int Run(const Script& script) {
        host.user().next(StockColor::kFullName, [&](hostsim::Dialog& dialog) {
            return script(dialog, static_cast<StockColor&>(dialog.component()));
        });
        return host.framework().createCommand(StockColor::kFullName);
    }
    // The tag must belong to an existing face, because the result of Find is dereferenced
    // directly.
    static int ColorOf(tag_t face) { return Geom::Find<Geom::Face>(face)->Color(); }
};

} // namespace

TEST_F(StockColorDialog, ASecondFaceOnABodyDropsTheEarlierFaceOfThatBody) {
    Run([&](hostsim::Dialog& dialog, StockColor& ui) {
        const hostsim::Dialog faces = dialog.child("m_routeStockSelectStockFace");
        EXPECT_TRUE(faces.pick(firstTop));
        EXPECT_TRUE(faces.pick(secondTop));
        EXPECT_EQ(ui.GetRouteStockSelectStockFace()->ask_selected(),
                  (std::vector<tag_t>{firstTop, secondTop}));
        // firstSide lies on the same body as firstTop, so {firstTop, secondTop} becomes
        // {secondTop, firstSide}: the rival goes, the other body's face stays and the new pick
        // comes last.
        EXPECT_TRUE(faces.pick(firstSide));
        EXPECT_EQ(ui.GetRouteStockSelectStockFace()->ask_selected(),
                  (std::vector<tag_t>{secondTop, firstSide}));
        EXPECT_FALSE(host.display().highlighted(firstTop)) << "the dropped face is no longer shown picked";
        // Three picks give three refreshes; the pick that also drops a face adds only one.
        EXPECT_EQ(ui.GetRouteStockSelectStockFace()->ask_face_list_refreshes(), 3);
        return hostsim::Press::Cancel;
    });
    // firstSide was still selected at Cancel, so colour 0 shows that picking alone colours
    // nothing.
    EXPECT_EQ(ColorOf(firstSide), 0);
}

TEST_F(StockColorDialog, OkColoursThePickedStockFacesInTheChosenColour) {
    const tag_t loose = host.geometry().planarFace({0, 0, 0}, {0, 0, 1});
    host.geometry().body({loose});
    // Set before the dialog starts, so that undoing to it takes back what OK does.
    const int mark = UNDO_set_mark(UNDO_visible, "Pin 1 ID Color");
    Run([&](hostsim::Dialog& dialog, StockColor& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Pin 1 ID Color");
        EXPECT_FALSE(ui.ask_editing()) << "started from the menu, without an object to edit";
        EXPECT_EQ(Property(ui.GetSelectionGroup(), "Title").str(), "Stock Face");
        EXPECT_EQ(Property(ui.GetColorGroup(), "Title").str(), "Color");
        UICOMP_face_select* faces = ui.GetRouteStockSelectStockFace();
        EXPECT_EQ(Property(faces, "Cue").str(), "Select face to color");
        EXPECT_EQ(Property(faces, "Label").str(), "Select Stock Face ");
        EXPECT_EQ(Property(faces, "ToolTip").str(), "Stock Face");
        int bits = 0;
        EXPECT_TRUE(UI::FW::AskIntegerProperty(faces, "FaceMethodMask", &bits));
        EXPECT_EQ(bits, 3711);
        // Starts as false, so a query that succeeds without writing a value still fails the check.
        bool autoProgress = false;
        EXPECT_TRUE(UI::FW::AskLogicalProperty(faces, "AutoProgress", &autoProgress) && autoProgress);
        int entityType = 0;
        EXPECT_TRUE(UI::FW::AskIntegerProperty(faces, "EntityType", &entityType));
        EXPECT_EQ(entityType, 16);
        EXPECT_EQ(faces->ask_filter()->triples, (std::vector<SEL_filter_triple_s>{{224, 2, 20}}));
        EXPECT_EQ(Property(ui.GetRouteStockPickColor(), "Title").str(), "Color");

        const hostsim::Dialog pick = dialog.child("m_routeStockSelectStockFace");
        // Each refused object misses one half of the condition: loose is a face but not of a
        // stock, pipe is a stock but not a face.
        EXPECT_FALSE(pick.offer(loose)) << "a face of no stock";
        EXPECT_FALSE(pick.offer(pipe)) << "no face";
        EXPECT_TRUE(pick.pick(firstTop));
        EXPECT_TRUE(pick.pick(secondTop));
        dialog.child("m_routeStockPickColor").chooseColor(186);
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(ColorOf(firstTop), 186);
    EXPECT_EQ(ColorOf(secondTop), 186);
    // firstSide shares its body with the coloured firstTop, so 0 here proves that the colour goes
    // to the picked face and not to the whole body.
    EXPECT_EQ(ColorOf(firstSide), 0);
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(ColorOf(firstTop), 0) << "the colouring is undone with its mark";
    UNDO_delete_mark(mark);
}

TEST_F(StockColorDialog, OkWithoutAFaceRaisesCommitFailedAndColoursNothing) {
    // EXPECT_THROW checks only the type, so the inner catch inspects code and message and then
    // rethrows; without the rethrow the outer check would see no exception.
    EXPECT_THROW(
        {
            try {
                Run([&](hostsim::Dialog&, StockColor&) { return hostsim::Press::Ok; });
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), ROUTE_ERR_NO_STOCK_FACE_TO_COLOR);
                EXPECT_EQ(e.Message(), "Commit failed");
                throw;
            }
        },
        Error::Exception);
    EXPECT_EQ(ColorOf(firstTop), 0);
}

// Two faces of one body picked in turn: the body keeps only the later one, also when they are the
// only faces picked.
TEST_F(StockColorDialog, TheSecondFaceOfTheOnlyPickedBodyReplacesTheFirst) {
    // With no second body involved, the list goes from one entry to one entry, so the replacement
    // cannot depend on another face being selected.
    Run([&](hostsim::Dialog& dialog, StockColor& ui) {
        const hostsim::Dialog faces = dialog.child("m_routeStockSelectStockFace");
        EXPECT_TRUE(faces.pick(firstTop));
        EXPECT_EQ(ui.GetRouteStockSelectStockFace()->ask_selected(), std::vector<tag_t>{firstTop});
        EXPECT_TRUE(faces.pick(firstSide));
        EXPECT_EQ(ui.GetRouteStockSelectStockFace()->ask_selected(), std::vector<tag_t>{firstSide});
        EXPECT_FALSE(host.display().highlighted(firstTop));
        return hostsim::Press::Cancel;
    });
}

// A face picked is a change the dialog handles (answer 1); a colour chosen is the framework's own
// (answer 0).
TEST_F(StockColorDialog, APickedFaceAnswersOneAndAChosenColourZero) {
    Run([&](hostsim::Dialog& dialog, StockColor& ui) {
        // The count is taken just before each action, so earlier answers do not matter. Growth by
        // exactly one proves that back() is the answer to this action and not an older one.
        std::size_t before = host.framework().updateResults(&ui).size();
        EXPECT_TRUE(dialog.child("m_routeStockSelectStockFace").pick(firstTop));
        EXPECT_EQ(host.framework().updateResults(&ui).size(), before + 1);
        EXPECT_EQ(host.framework().updateResults(&ui).back(), 1);
        before = host.framework().updateResults(&ui).size();
        dialog.child("m_routeStockPickColor").chooseColor(186);
        EXPECT_EQ(host.framework().updateResults(&ui).size(), before + 1);
        EXPECT_EQ(host.framework().updateResults(&ui).back(), 0);
        return hostsim::Press::Cancel;
    });
}
