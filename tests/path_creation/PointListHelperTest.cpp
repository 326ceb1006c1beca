// The stock offset point list helper in a dialog that owns a point list: the list's seed (a blank
// template, no row) and the new-point rows, what new rows inherit (from the row made last, or from
// the dialog's memory), the row numbers, the row popup and its actions, and the helper going with
// the dialog.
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

TEST_F(PointList, TheSeedIsABlankTemplateAndARowThatGetsItsPointMakesTheNextNewPointRow) {
    tag_t helperTag = NULL_TAG;
    tag_t seedTag = NULL_TAG;
    run([&](hostsim::Dialog& view) {
        helperTag = helper->Tag();
        EXPECT_EQ(helper->GetPointList(), list);
        auto* seed = dynamic_cast<StockOffsetPointComp*>(list->GetSeedItem());
        ASSERT_NE(seed, nullptr);
        seedTag = seed->Tag();
        EXPECT_TRUE(seed->GetUseExtensions());
        EXPECT_EQ(seed->AskPointTag(), NULL_TAG); // not the list it was made for
        EXPECT_EQ(seed->ask_init_object(), list);
        EXPECT_EQ(list->GetItemPosition(seed), -1);
        // The one row is the new-point row the dialog made as it was laid out.
        ASSERT_EQ(list->GetSize(), 1);
        EXPECT_EQ(texts(0), kNewPoint);
        EXPECT_EQ(helper->GetLastCreated(), row(0));
        EXPECT_NE(row(0), seed);
        EXPECT_TRUE(row(0)->GetUseExtensions());
        EXPECT_EQ(row(0)->ask_init_object(), list);
        EXPECT_EQ(helper->CountPointRows(1), 1);
        EXPECT_EQ(helper->RowOfPoint(0), 0);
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

        fill(1, {0.0, 0.0, 1.0});
        EXPECT_EQ(texts(1), (Texts{"Point 2", "0", "0", "1"}));

        helper->ResetRowText(row(0));
        EXPECT_EQ(row(0)->AskPointTag(), NULL_TAG);
        EXPECT_EQ(texts(0), kNewPoint);

        // Deleting what the dialog lets go (a point row, not a new-point row) leaves the seed.
        EXPECT_TRUE(view.deleteRow(1));
        EXPECT_FALSE(view.deleteRow(0));
        EXPECT_EQ(list->GetSize(), 2);
        EXPECT_EQ(list->GetSeedItem(), seed);
        EXPECT_EQ(helper->CountPointRows(2), 2);
    });
    EXPECT_EQ(OM::ObjectOfTag(helperTag), nullptr); // the helper goes with its dialog
    EXPECT_EQ(OM::ObjectOfTag(seedTag), nullptr);   // the seed with its list
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(PointList, NewRowsInheritTheRowMadeLastOrWhatTheDialogsMemoryBringsBack) {
    host.framework().rememberProperty(kPointListDialog, {"SOPPointMethod", 1});
    host.framework().rememberProperty(kPointListDialog, {"SOPPointExpression", UString("7.5")});
    run([&](hostsim::Dialog&) {
        // The seed is blank whatever is remembered; the first row already starts with it.
        EXPECT_EQ(dynamic_cast<StockOffsetPointComp&>(*list->GetSeedItem()).GetPointMethod(), 0);
        ASSERT_EQ(list->GetSize(), 1);
        StockOffsetPointComp* first = row(0);
        EXPECT_EQ(first->GetPointMethod(), 1);
        EXPECT_EQ(first->GetOffsetExpression(), UString("7.5"));
        hostsim::Dialog(*first).child("m_pointMethod").choose(2);
        hostsim::Dialog(*first).child("m_offsetExpression").typeText("4");
        helper->AppendNewPointRow();
        EXPECT_EQ(row(1)->GetPointMethod(), 2);
        EXPECT_EQ(row(1)->GetOffsetExpression(), UString("4"));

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
        EXPECT_EQ(row(0)->GetPointMethod(), 2);
        EXPECT_EQ(row(0)->GetOffsetExpression(), UString("4"));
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
        EXPECT_EQ(texts(0), kNewPoint);
        OM_delete_object(stray->Tag());
    });
}

TEST_F(PointList, WithoutItsListTheHelperRaisesAndMakesNothing) {
    helper = dynamic_cast<StockOffsetPointCompListHelper*>(
        OM::CreateObjectByName("Velt::RoutingUI::StockOffsetPointCompListHelper"));
    ASSERT_NE(helper, nullptr);
    const std::size_t live = host.om().liveObjects();
    auto raises = [](const std::function<void()>& call, const char* message) {
        try {
            call();
            ADD_FAILURE() << "no error: " << message;
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Message(), message);
        }
    };
    raises([&] { helper->InitializeList(nullptr); }, "The point list is missing");
    raises([&] { helper->AppendNewPointRow(); }, "The point list is not set up");
    EXPECT_EQ(helper->GetPointList(), nullptr);
    EXPECT_EQ(helper->GetLastCreated(), nullptr);
    EXPECT_EQ(host.om().liveObjects(), live);
    OM_delete_object(helper->Tag());
}

TEST_F(PointList, ARowWhoseMakingFailsPartwayLeavesNothingAndEachNewRowResetsTheSetting) {
    run([&](hostsim::Dialog&) {
        fill(0, {1.0, 0.0, 0.0});
        // The new-point row has a stock offset vector, which the next row is made from.
        hostsim::Dialog last(*row(1));
        last.child("m_pointMethod").choose(1);
        last.child("m_vectorTool").typeVector({0.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
        list->SetSetting(1, 7);
        ASSERT_NE(row(1)->GetOffsetVector(), NULL_TAG); // its direction object made now, a model object
        const std::size_t live = host.om().liveObjects();
        host.failures().raiseNext("DIRR_ask_direction", 1525301, "The direction cannot be read");
        EXPECT_THROW(helper->AppendNewPointRow(), Error::Exception);
        EXPECT_EQ(host.om().liveObjects(), live);
        EXPECT_EQ(list->GetSize(), 2);
        EXPECT_EQ(helper->GetLastCreated(), row(1));
        EXPECT_EQ(list->AskSetting(1), 7);

        helper->AppendNewPointRow();
        ASSERT_EQ(list->GetSize(), 3);
        EXPECT_EQ(list->AskSetting(1), 0); // a new row resets it
        EXPECT_EQ(row(2)->GetPointMethod(), 1);
        EXPECT_NE(row(2)->GetOffsetVector(), NULL_TAG);

        // The row made last deleted outside the list: the helper no longer names it.
        OM_delete_object(row(2)->Tag());
        EXPECT_EQ(helper->GetLastCreated(), nullptr);
        // An empty entry goes without the dialog's callback keeping it as a new-point row.
        EXPECT_TRUE(hostsim::Dialog(*list).deleteRow(2));
        EXPECT_EQ(list->GetSize(), 2);
    });
}

TEST_F(PointList, PropertiesComeFromTheRowMadeLastElseTheCurrentRowAndAreLoggedForUndo) {
    struct Case {
        const char* name;
        bool lastCreated; // the helper still names the row made last
        bool current;     // the list's current item is the first row
        int method;
        const char* expression;
    };
    const Case cases[] = {
        {"the row made last", true, true, 2, "4"},
        {"the list's current row", false, true, 1, "3"},
        {"neither: the defaults", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog&) {
            // The case before left its last row's method in the dialog's memory, and the first
            // row starts with it: the point is picked as a plain point.
            hostsim::Dialog(*row(0)).child("m_pointMethod").choose(0);
            fill(0, {1.0, 0.0, 0.0});
            hostsim::Dialog(*row(0)).child("m_pointMethod").choose(1);
            hostsim::Dialog(*row(0)).child("m_offsetExpression").typeText("3");
            hostsim::Dialog(*row(1)).child("m_pointMethod").choose(2);
            hostsim::Dialog(*row(1)).child("m_offsetExpression").typeText("4");
            if (!c.lastCreated)
                helper->SetLastCreated(nullptr);
            list->SetCurrentItem(c.current ? row(0) : nullptr);
            UI::FW::PropertyList properties;
            helper->AskProperties(&dynamic_cast<UICOMP&>(*list->ask_parent()), properties);
            ASSERT_EQ(properties.size(), 2u);
            EXPECT_EQ(properties[0].privateName, UString("SOPPointMethod"));
            EXPECT_EQ(std::get<int>(properties[0].value), c.method);
            EXPECT_EQ(properties[1].privateName, UString("SOPPointExpression"));
            EXPECT_EQ(std::get<UString>(properties[1].value), UString(c.expression));
            for (const UI::FW::Property& property : properties) {
                EXPECT_EQ(property.classId, OM::FindClass(kPointListDialog)->id);
                EXPECT_EQ(property.mask, 2u);
            }
        });
    }
    run([&](hostsim::Dialog&) {
        // Each value taken back is one undo record of the helper; another name writes nothing.
        const auto logged = [&] {
            const auto& log = host.om().undoLog();
            return std::count_if(log.begin(), log.end(), [&](const Velt::OM::UndoEntry& entry) {
                return entry.tag == helper->Tag();
            });
        };
        const auto before = logged();
        helper->SetProperty({"Other", 2});
        EXPECT_EQ(logged(), before);
        helper->SetProperty({"SOPPointMethod", 2});
        EXPECT_EQ(logged(), before + 1);
        helper->SetProperty({"SOPPointExpression", UString("9")});
        EXPECT_EQ(logged(), before + 2);
        EXPECT_EQ(helper->GetPointMethod(), 2);
        EXPECT_EQ(helper->GetOffsetExpression(), UString("9"));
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

TEST_F(PointListPopup, FlipExtensionRemakesBothHandlesAlongTheReversedDirection) {
    run([&](hostsim::Dialog& view) {
        twoPoints();
        extend(0, 5.0, 2.0);
        StockOffsetPointComp* first = row(0);
        EXPECT_EQ(first->m_forwardExtensionValue->ask_handle_position(), (Math::Point3{5.0, 0.0, 0.0}));
        EXPECT_EQ(first->m_backExtensionValue->ask_handle_position(), (Math::Point3{-2.0, 0.0, 0.0}));
        view.rowPopup(0, index(view.rowPopupItems(0), "Flip Extension"));
        EXPECT_EQ(first->m_forwardExtensionValue->ask_handle_position(), (Math::Point3{-5.0, 0.0, 0.0}));
        EXPECT_EQ(first->m_backExtensionValue->ask_handle_position(), (Math::Point3{2.0, 0.0, 0.0}));
        EXPECT_DOUBLE_EQ(first->AskForwardExtension(), 5.0);
        EXPECT_DOUBLE_EQ(first->AskBackExtension(), 2.0);
    });
}

TEST_F(PointListPopup, AnActionChosenAfterTheHelperWentDoesNothing) {
    run([&](hostsim::Dialog& view) {
        twoPoints();
        extend(0, 5.0, 0.0);
        view.selectRow(1);
        const std::vector<DYN_POP_item_s> items = view.rowPopupItems(0);
        ASSERT_EQ(labels(items), (Texts{"-", "Edit Extension", "Flip Extension", "Deselect"}));
        OM_delete_object(helper->Tag());
        UIFW_uifw* framework = UIFW_ask_uifw();
        UICOMP* focused = framework->ask_focus();
        for (std::size_t i = 1; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].label);
            items[i].callback(items[i].value, items[i].clientData);
            EXPECT_EQ(framework->ask_focus(), focused);
            EXPECT_EQ(list->GetCurrentItem(), row(1));
        }
        Math::Vector3 direction;
        ASSERT_NE(row(0)->m_extVectorTool->ask_vector(&direction), 0);
        EXPECT_EQ(direction, (Math::Vector3{1.0, 0.0, 0.0})); // not flipped
    });
}

} // namespace
