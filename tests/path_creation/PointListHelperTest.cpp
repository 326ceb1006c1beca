// The stock offset point list helper in a dialog that owns a point list: the seed and new-point
// rows, what new rows inherit (from the row made last, or from the dialog's memory), the row
// numbers, the row popup and its actions, and the helper going with the dialog.
#include "PointListTestDialog.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::StockOffsetPointComp;
using RoutingUI::StockOffsetPointCompListHelper;
using RoutingUI::Testing::kPointListDialog;
using RoutingUI::Testing::PointListTestDialog;

namespace {

using Texts = std::vector<std::string>;

struct PointList : ::testing::Test {
    hostsim::Host host;
    UICOMP_list* list = nullptr;
    StockOffsetPointCompListHelper* helper = nullptr;

    PointList() { host.pathPreferences().setDefaultStockOffsetExpression(std::string("5")); }

    // Opens the dialog, lets the script act as the user and presses the button.
    void run(const std::function<void(hostsim::Dialog& list)>& script,
             hostsim::Press press = hostsim::Press::Ok) {
        host.user().next(kPointListDialog, [&](hostsim::Dialog& dialog) {
            auto& owner = dynamic_cast<PointListTestDialog&>(dialog.component());
            list = owner.m_pointList;
            helper = owner.m_pointListHelper;
            hostsim::Dialog view = dialog.child("m_pointList");
            script(view);
            return press;
        });
        host.framework().createCommand(kPointListDialog);
    }
    StockOffsetPointComp* row(int r) const { return dynamic_cast<StockOffsetPointComp*>(list->GetItem(r)); }
    // The user types a point into the row's point block.
    void fill(int r, const Math::Point3& at) const {
        hostsim::Dialog(*row(r)).child("m_pointTool").typePoint(at);
    }
    Texts texts(int r) const {
        Texts out;
        for (int column = 0; column < list->GetItemColumnCount(r); ++column)
            out.emplace_back(list->GetItemText(r, column));
        return out;
    }
    static const Texts kNewPoint;
};
const Texts PointList::kNewPoint{"New Point", "", "", ""};

TEST_F(PointList, TheSeedIsBlankAndARowThatGetsItsPointMakesTheNextNewPointRow) {
    tag_t helperTag = NULL_TAG;
    run([&](hostsim::Dialog&) {
        helperTag = helper->Tag();
        EXPECT_EQ(helper->GetPointList(), list);
        ASSERT_EQ(list->GetSize(), 1);
        EXPECT_EQ(list->GetSeedItem(), row(0));
        EXPECT_EQ(list->GetItemColumnCount(0), 0);
        EXPECT_EQ(helper->GetLastCreated(), nullptr); // the seed is no new-point row of its own
        EXPECT_TRUE(row(0)->GetUseExtensions());
        EXPECT_EQ(row(0)->AskPointTag(), NULL_TAG); // not the list it was made for
        EXPECT_EQ(row(0)->ask_init_object(), list);
        EXPECT_EQ(list->ask_title(), UString("List of Path Points"));
        EXPECT_EQ(list->GetColumnTitles(), (std::vector<UString>{"Points", "XC", "YC", "ZC"}));
        EXPECT_EQ(list->GetCreationCallback(), &StockOffsetPointCompListHelper::CreateListItem);
        EXPECT_TRUE(list->HasSetting(2));
        EXPECT_EQ(list->AskSetting(2), std::nullopt);
        EXPECT_EQ(list->AskSetting(3), 1);

        fill(0, {1.0, -2.5, 300000.0});
        EXPECT_EQ(texts(0), (Texts{"Point 1", "1", "-2.5", "300000"}));
        ASSERT_EQ(list->GetSize(), 2);
        EXPECT_EQ(texts(1), kNewPoint);
        EXPECT_EQ(helper->GetLastCreated(), row(1));
        EXPECT_EQ(row(1)->Tag() > row(0)->Tag(), true);
        EXPECT_EQ(list->AskSetting(1), 0); // reset by each new row

        helper->AppendNewPointRow();
        ASSERT_EQ(list->GetSize(), 3);
        EXPECT_EQ(texts(2), kNewPoint);
        EXPECT_EQ(helper->GetLastCreated(), row(2));

        helper->ResetRowText(row(0));
        EXPECT_EQ(row(0)->AskPointTag(), NULL_TAG);
        EXPECT_EQ(texts(0), kNewPoint);
    });
    EXPECT_EQ(OM::ObjectOfTag(helperTag), nullptr); // the helper goes with its dialog
}

TEST_F(PointList, NewRowsInheritTheRowMadeLastOrWhatTheDialogsMemoryBringsBack) {
    host.framework().rememberProperty(kPointListDialog, {"SOPPointMethod", 1});
    host.framework().rememberProperty(kPointListDialog, {"SOPPointExpression", UString("7.5")});
    run([&](hostsim::Dialog&) {
        EXPECT_EQ(row(0)->GetPointMethod(), 0); // the seed is blank whatever is remembered
        fill(0, {1.0, 0.0, 0.0});
        StockOffsetPointComp* first = row(1);
        EXPECT_EQ(first->GetPointMethod(), 1);
        EXPECT_EQ(first->GetOffsetExpression(), UString("7.5"));
        hostsim::Dialog(*first).child("m_pointMethod").choose(2);
        hostsim::Dialog(*first).child("m_offsetExpression").typeText("4");
        helper->AppendNewPointRow();
        EXPECT_EQ(row(2)->GetPointMethod(), 2);
        EXPECT_EQ(row(2)->GetOffsetExpression(), UString("4"));

        // Properties of another kind or name change nothing.
        helper->SetProperty({"SOPPointMethod", UString("1")});
        helper->SetProperty({"SOPPointExpression", 3});
        helper->SetProperty({"Other", 1});
        EXPECT_EQ(helper->GetPointMethod(), 1);
        EXPECT_EQ(helper->GetOffsetExpression(), UString("7.5"));
    });
    // What the use leaves: the values of the row made last, published for the dialog's class.
    UI::FW::PropertyList left = host.framework().rememberedProperties(kPointListDialog);
    auto last = [&](const char* name) {
        auto found = std::find_if(left.rbegin(), left.rend(),
                                  [&](const UI::FW::Property& p) { return p.privateName == UString(name); });
        EXPECT_NE(found, left.rend()) << name;
        return found == left.rend() ? UI::FW::Property{} : *found;
    };
    EXPECT_EQ(std::get<int>(last("SOPPointMethod").value), 2);
    EXPECT_EQ(std::get<UString>(last("SOPPointExpression").value), UString("4"));
    EXPECT_EQ(last("SOPPointMethod").mask, 2u);
    EXPECT_EQ(last("SOPPointMethod").classId, OM::FindClass(kPointListDialog)->id);

    run([&](hostsim::Dialog&) {
        fill(0, {1.0, 0.0, 0.0});
        EXPECT_EQ(row(1)->GetPointMethod(), 2);
        EXPECT_EQ(row(1)->GetOffsetExpression(), UString("4"));
    });
}

TEST_F(PointList, RowNumbersCountOnlyFilledRowsWhateverEmptyEntriesPrecede) {
    struct Case {
        const char* name;
        std::vector<bool> before; // the entries before the written row: filled or empty
        const char* label;
    };
    const Case cases[] = {
        {"first row", {}, "Point 1"},
        {"after empty entries", {false, false}, "Point 1"},
        {"filled and empty mixed", {true, false, true}, "Point 3"},
        {"an empty entry first", {false, true}, "Point 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog&) {
            StockOffsetPointComp* written = row(0);
            for (std::size_t i = 0; i < c.before.size(); ++i) {
                UICOMP* entry = c.before[i] ? StockOffsetPointCompListHelper::CreateListItem(list, nullptr,
                                                                                             nullptr, helper)
                                            : nullptr;
                list->InsertItem(static_cast<int>(i), entry);
            }
            helper->SetRowText(written, {0.5, -2.0, 1e6});
            EXPECT_EQ(texts(list->GetItemPosition(written)), (Texts{c.label, "0.5", "-2", "1e+06"}));

            const int size = list->GetSize();
            const int filled = static_cast<int>(std::count(c.before.begin(), c.before.end(), true)) + 1;
            EXPECT_EQ(helper->CountPointRows(size), filled);
            EXPECT_EQ(helper->CountPointRows(0), 0);
            EXPECT_THROW(helper->CountPointRows(size + 1), Error::Exception);
            EXPECT_THROW(helper->CountPointRows(-1), Error::Exception);
            EXPECT_EQ(helper->RowOfPoint(filled - 1), list->GetItemPosition(written));
            EXPECT_EQ(helper->RowOfPoint(filled), size); // none: the list's size
            EXPECT_EQ(helper->RowOfPoint(-1), size);
        });
    }
    run([&](hostsim::Dialog&) {
        // A component that is no row of the list has no texts to write.
        StockOffsetPointComp* stray = RoutingUI::StockOffsetPointCompFactory::Create(0, "", NULL_TAG);
        helper->SetRowText(stray, {1.0, 1.0, 1.0});
        EXPECT_EQ(list->GetItemColumnCount(0), 0);
        OM_delete_object(stray->Tag());
    });
}

// Two point rows and the new-point row; the first row's extensions as the case sets them.
struct PointListPopup : PointList {
    static Texts labels(const std::vector<DYN_POP_item_s>& items) {
        Texts out;
        for (const DYN_POP_item_s& item : items)
            out.emplace_back(item.kind == DYN_POP_SEPARATOR ? "-" : item.label);
        return out;
    }
    void twoPoints() const {
        fill(0, {0.0, 0.0, 0.0});
        fill(1, {10.0, 0.0, 0.0});
        ASSERT_EQ(list->GetSize(), 3);
    }
    void extend(int r, double forward, double back) const {
        hostsim::Dialog first(*row(r));
        first.child("m_extVectorTool").typeVector({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0});
        EXPECT_TRUE(first.child("m_forwardExtensionValue").type(forward));
        EXPECT_TRUE(first.child("m_backExtensionValue").type(back));
    }
    int index(const std::vector<DYN_POP_item_s>& items, const char* label) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind != DYN_POP_SEPARATOR && std::string(items[i].label) == label)
                return static_cast<int>(i);
        }
        ADD_FAILURE() << "no popup item " << label;
        return -1;
    }
};

TEST_F(PointListPopup, ThePopupOffersWhatTheRowAllows) {
    struct Case {
        const char* name;
        bool direction;
        double forward, back;
        int focusedRow; // -1: the focus is outside the list
        Texts expected;
    };
    const Case cases[] = {
        {"the new-point row has the focus", false, 0, 0, 2, {"-", "Edit Extension"}},
        {"another row has the focus", false, 0, 0, 1, {"-", "Edit Extension", "Deselect"}},
        {"the row itself has the focus", false, 0, 0, 0, {"-", "Edit Extension", "Deselect"}},
        {"no row has the focus", false, 0, 0, -1, {"-", "Edit Extension"}},
        {"a direction without extensions", true, 0, 0, 2, {"-", "Edit Extension"}},
        {"a forward extension", true, 5.0, 0, 2, {"-", "Edit Extension", "Flip Extension"}},
        {"a back extension within the margin", true, 0, 1e-11, 2, {"-", "Edit Extension"}},
        {"a back extension and another row's focus",
         true,
         0,
         0.5,
         1,
         {"-", "Edit Extension", "Flip Extension", "Deselect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog& view) {
            twoPoints();
            if (c.direction)
                extend(0, c.forward, c.back);
            if (c.focusedRow >= 0)
                view.selectRow(c.focusedRow);
            else
                UIFW_ask_uifw()->set_focus(nullptr);
            const std::vector<DYN_POP_item_s> items = view.rowPopupItems(0);
            EXPECT_EQ(labels(items), c.expected);
            const int id = UIFW_ask_uifw()->ask_item_id(row(0)->m_pointMethod);
            EXPECT_EQ(helper->AskNumPopupItems(id), static_cast<int>(c.expected.size()));
            EXPECT_EQ(helper->GetPointComponent(id), row(0));
            // The new-point row offers nothing, from any of its blocks.
            EXPECT_TRUE(view.rowPopupItems(2).empty());
            EXPECT_TRUE(view.rowPopupItems(2, "m_pointTool.anchor").empty());
        });
    }
    run([&](hostsim::Dialog&) {
        // An item of a point block names its component through the smart point block; others none.
        UIFW_uifw* framework = UIFW_ask_uifw();
        EXPECT_EQ(helper->GetPointComponent(framework->ask_item_id(row(0)->m_pointTool->GetAnchor())),
                  row(0));
        EXPECT_EQ(helper->GetPointComponent(framework->ask_item_id(row(0))), nullptr);
        EXPECT_EQ(helper->GetPointComponent(0), nullptr);
        EXPECT_EQ(helper->AskPopupOptions(framework->ask_item_id(list)), 0);
    });
}

TEST_F(PointListPopup, EachPopupActionActsOnItsRow) {
    run([&](hostsim::Dialog& view) {
        twoPoints();
        StockOffsetPointComp* first = row(0);
        StockOffsetPointComp* newPointRow = row(2);
        extend(0, 5.0, 0.0);
        UIFW_uifw* framework = UIFW_ask_uifw();

        // Edit Extension: the row becomes current and its extension direction takes the focus.
        view.rowPopup(0, index(view.rowPopupItems(0), "Edit Extension"));
        EXPECT_EQ(list->GetCurrentItem(), first);
        EXPECT_EQ(framework->ask_focus(), first->m_extVectorTool);

        // Flip Extension: the direction turns round, the component takes it as an extension
        // change, and the new-point row gets the focus.
        EXPECT_TRUE(first->TakeExtensionEvent());
        view.rowPopup(0, index(view.rowPopupItems(0), "Flip Extension"));
        Math::Vector3 direction;
        ASSERT_NE(first->m_extVectorTool->ask_vector(&direction), 0);
        EXPECT_EQ(direction, (Math::Vector3{-1.0, 0.0, 0.0}));
        DIRR_ask_direction(first->m_extVectorTool->ask_direction_tag(), &direction);
        EXPECT_EQ(direction, (Math::Vector3{-1.0, 0.0, 0.0}));
        EXPECT_TRUE(first->TakeExtensionEvent());
        EXPECT_EQ(list->GetCurrentItem(), newPointRow);
        EXPECT_EQ(list->GetItemInFocus(), newPointRow);

        // Deselect: offered while another row has the focus, it gives the new-point row the focus.
        view.selectRow(1);
        EXPECT_EQ(list->GetItemInFocus(), row(1));
        view.rowPopup(0, index(view.rowPopupItems(0), "Deselect"));
        EXPECT_EQ(list->GetCurrentItem(), newPointRow);
        EXPECT_EQ(list->GetItemInFocus(), newPointRow);
        EXPECT_EQ(framework->ask_focus(), newPointRow->m_pointTool->GetAnchor());

        // An item chosen after its row went acts on nothing.
        const std::vector<DYN_POP_item_s> items = view.rowPopupItems(0);
        const DYN_POP_item_s flip = items[static_cast<std::size_t>(index(items, "Flip Extension"))];
        const DYN_POP_item_s edit = items[static_cast<std::size_t>(index(items, "Edit Extension"))];
        EXPECT_TRUE(view.deleteRow(0));
        framework->set_focus(nullptr);
        flip.callback(flip.value, flip.clientData);
        edit.callback(edit.value, edit.clientData);
        EXPECT_EQ(framework->ask_focus(), nullptr);
        EXPECT_EQ(list->GetSize(), 2);

        // The new-point row cannot be deleted.
        EXPECT_FALSE(view.deleteRow(1));
        EXPECT_EQ(list->GetSize(), 2);
    });
}

} // namespace
