// The list block as a dialog holds it: rows made through its creation callback (the seed, Add),
// rows inserted and deleted (asking the delete callback), empty entries, row texts, the current
// row and the row with the focus, a row's change reported as the list's, row popups filled by
// the dialog for the item the framework names, and the dialog memory of properties.
#include "RoutingUI_ClassGlue.hpp"
#include "control/hostsim.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/Blocks.hpp"

#include <gtest/gtest.h>

namespace Velt::RoutingUI::Testing {

#define VOXA_ATTRIBUTES_ListOwner(A, V) A(ChildBlock<UICOMP_list>, m_list, List, 0x80000140)

// A dialog whose list rows are smart point blocks made by its creation callback with the texts
// "Row n"; its delete callback keeps the row named by keep and deletes the others' blocks itself.
VOXA_CLASS_ID(ListOwner)
class ListOwner : public UICOMP {
    VOXA_UI_CLASS(ListOwner, UICOMP, "Velt::RoutingUI::Testing::ListOwner", 0x80000141, KindUi,
                  VOXA_ATTRIBUTES_ListOwner)
public:
    // "row n" (or "row n gone") for each list change an update saw.
    std::vector<std::string> seen;
    std::vector<UICOMP*> popupItems; // the framework's item of each popup asked for
    UICOMP* keep = nullptr;
    int made = 0;
    // The seed is a CountedRow (declared below) instead of a smart point block.
    static inline bool s_countedSeed = false;

    static UICOMP* CreateRow(UICOMP_list*, int* columnCount, char*** texts, void* clientData) {
        auto* self = static_cast<ListOwner*>(clientData);
        auto* row = dynamic_cast<UICOMP*>(OM::CreateObjectByName("Velt::UICOMP_smartcs"));
        row->init(nullptr);
        row->create_tree(false);
        if (columnCount && texts) {
            *columnCount = 2;
            *texts = static_cast<char**>(SM_alloc(2 * sizeof(char*)));
            (*texts)[0] = SM_string_copy(("Row " + std::to_string(++self->made)).c_str());
            (*texts)[1] = SM_string_copy("");
        }
        return row;
    }
    static int DeleteRow(UICOMP_list*, UICOMP* item, int, void* clientData) {
        auto* self = static_cast<ListOwner*>(clientData);
        if (item == self->keep)
            return 1;
        if (item)
            OM_delete_object(item->Tag());
        return 0;
    }
    static void Chosen(int value, void* clientData) { static_cast<ListOwner*>(clientData)->chosen = value; }
    int chosen = 0;

    OM::UpdateResult update() override {
        if (ask_event(m_list)) {
            seen.push_back("row " + std::to_string(m_list->AskChangedRow()) +
                           (m_list->AskChangedItem() ? "" : " gone"));
        }
        return OM::UpdateResult(1);
    }
    int ask_num_popup_items() override {
        popupItems.push_back(UIFW_ask_uifw()->ask_item(UIFW_ask_uifw()->ask_popup_item()));
        return 1;
    }
    int ask_popup_items(DYN_POP_item_s* items) override {
        items[0].label = "Choose";
        items[0].value = 7;
        items[0].callback = &Chosen;
        items[0].clientData = this;
        return 1;
    }

private:
    void implement_init(void*) {
        create_tree(false);
        m_list->SetCreationCallback(&CreateRow, this);
        m_list->SetDeleteCallback(&DeleteRow, this);
        m_list->SetSeedItem(s_countedSeed ? dynamic_cast<UICOMP*>(OM::CreateObjectByName(
                                                "Velt::RoutingUI::Testing::CountedRow"))
                                          : CreateRow(m_list, nullptr, nullptr, this));
    }
};

// A row that counts how often the framework laid it out.
VOXA_CLASS_ID(CountedRow)
class CountedRow : public UICOMP {
    VOXA_UI_CLASS(CountedRow, UICOMP, "Velt::RoutingUI::Testing::CountedRow", 0x80000142, KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    int laidOut = 0;
    void set_default_configuration() override { ++laidOut; }
};

VOXA_SCHEMA("Velt::RoutingUI::Testing::ListOwner")
VOXA_REGISTER_CLASS(ListOwner, VOXA_ATTRIBUTES_ListOwner)
VOXA_REGISTER_CLASS(CountedRow, VOXA_NO_ATTRIBUTES)

} // namespace Velt::RoutingUI::Testing

using namespace Velt;
using Velt::RoutingUI::Testing::CountedRow;
using Velt::RoutingUI::Testing::ListOwner;

namespace {

constexpr const char* kOwner = "Velt::RoutingUI::Testing::ListOwner";

struct ListBlock : ::testing::Test {
    hostsim::Host host;

    void run(std::function<void(hostsim::Dialog& list, ListOwner& owner)> script) {
        host.user().on(kOwner, [&](hostsim::Dialog& dialog) {
            auto& owner = dynamic_cast<ListOwner&>(dialog.component());
            hostsim::Dialog list = dialog.child("m_list");
            script(list, owner);
            return hostsim::Press::Ok;
        });
        host.framework().createCommand(kOwner);
    }
    static std::vector<std::string> firstTexts(const UICOMP_list& list) {
        std::vector<std::string> texts;
        for (int row = 0; row < list.GetSize(); ++row) {
            const char* text = list.GetItemText(row, 0);
            texts.push_back(text ? text : "(none)");
        }
        return texts;
    }
};

TEST_F(ListBlock, RowsAreInsertedWithTheirTextsAndEmptyEntriesKeepTheirRows) {
    run([&](hostsim::Dialog&, ListOwner& owner) {
        UICOMP_list& list = *owner.m_list;
        UICOMP* seed = list.GetSeedItem();
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(list.GetSize(), 1);
        EXPECT_EQ(seed->ask_parent(), &list);
        EXPECT_EQ(list.GetItemText(0, 0), nullptr); // the seed has no texts

        const char* const texts[] = {"First", "1"};
        UICOMP* first = ListOwner::CreateRow(&list, nullptr, nullptr, &owner);
        list.InsertItem(0, first, 2, texts);
        list.InsertItem(1, nullptr, 0, nullptr);
        EXPECT_EQ(list.GetSize(), 3);
        EXPECT_EQ(list.GetItem(0), first);
        EXPECT_EQ(list.GetItem(1), nullptr);
        EXPECT_EQ(list.GetItemPosition(seed), 2);
        EXPECT_EQ(list.GetItemPosition(&owner), -1);
        EXPECT_EQ(firstTexts(list), (std::vector<std::string>{"First", "(none)", "(none)"}));
        EXPECT_STREQ(list.GetItemText(0, 1), "1");
        EXPECT_EQ(list.GetItemText(0, 2), nullptr);
        list.SetItemText(1, 3, "far");
        EXPECT_EQ(list.GetItemColumnCount(1), 4);
        EXPECT_STREQ(list.GetItemText(1, 0), "");

        // Refused insertions change nothing.
        EXPECT_THROW(list.InsertItem(4, nullptr), Error::Exception);
        EXPECT_THROW(list.InsertItem(0, seed), Error::Exception); // a row already
        EXPECT_THROW(list.AppendItem(dynamic_cast<UICOMP_smartcs*>(seed)->GetAnchor()),
                     Error::Exception); // owned by another block
        EXPECT_THROW(list.GetItem(3), Error::Exception);
        EXPECT_EQ(list.GetSize(), 3);

        // A row's block deleted outside the list leaves its row, empty, with its texts.
        list.SetCurrentItem(first);
        list.NotifyItemFocus(&owner); // not a row: ignored
        EXPECT_EQ(list.GetCurrentItem(), first);
        OM_delete_object(first->Tag());
        EXPECT_EQ(list.GetSize(), 3);
        EXPECT_EQ(list.GetItem(0), nullptr);
        EXPECT_EQ(list.GetCurrentItem(), nullptr);
        EXPECT_STREQ(list.GetItemText(0, 0), "First");
        EXPECT_EQ(list.GetLastFilledItem(), seed);
        OM_delete_object(seed->Tag());
        EXPECT_EQ(list.GetSeedItem(), nullptr);
        EXPECT_EQ(list.GetLastFilledItem(), nullptr);

        list.SetSetting(1, 0);
        list.SetSetting(2);
        EXPECT_EQ(list.AskSetting(1), 0);
        EXPECT_TRUE(list.HasSetting(2));
        EXPECT_EQ(list.AskSetting(2), std::nullopt);
        EXPECT_FALSE(list.HasSetting(3));
    });
}

TEST_F(ListBlock, AddMakesARowThroughTheCallbackAndDeleteAsksTheDeleteCallback) {
    run([&](hostsim::Dialog& view, ListOwner& owner) {
        UICOMP_list& list = *owner.m_list;
        UICOMP* added = view.addRow();
        EXPECT_EQ(list.GetItemPosition(added), 1);
        EXPECT_EQ(list.GetSeedItem(), added);     // the new blank row is shown last
        UICOMP* second = list.InitiateCreation(); // the dialog's own creation reports nothing
        EXPECT_EQ(firstTexts(list), (std::vector<std::string>{"(none)", "Row 1", "Row 2"}));
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"row 1"}));

        owner.keep = added;
        EXPECT_FALSE(view.deleteRow(1)); // the callback keeps it
        EXPECT_TRUE(view.deleteRow(2));  // the callback deleted the block itself
        EXPECT_EQ(list.GetSize(), 2);
        EXPECT_EQ(list.GetItemPosition(second), -1);
        owner.keep = nullptr;
        list.SetDeleteCallback(nullptr, nullptr);
        EXPECT_TRUE(list.DeleteItem(0)); // without a callback the list deletes the block
        EXPECT_EQ(list.GetSize(), 1);
        EXPECT_EQ(list.GetItem(0), added);
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"row 1", "row 2 gone"}));
        EXPECT_THROW(view.deleteRow(1), hostsim::ScriptError);

        list.SetAddButtonVisible(false);
        EXPECT_THROW(view.addRow(), hostsim::ScriptError);
        list.SetAddButtonVisible(true);
        list.SetCreationCallback(nullptr, nullptr);
        EXPECT_EQ(list.InitiateCreation(), nullptr);
        EXPECT_THROW(view.addRow(), hostsim::ScriptError);
        EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 3u);
    });
    EXPECT_EQ(host.memory().outstanding(), 0u); // the texts the callback handed over are freed
}

TEST_F(ListBlock, ARowsChangeIsTheListsAndSelectingARowGivesItTheFocus) {
    run([&](hostsim::Dialog& view, ListOwner& owner) {
        UICOMP_list& list = *owner.m_list;
        UICOMP* added = view.addRow();
        auto* seed = dynamic_cast<UICOMP_smartcs*>(list.GetItem(0));
        ASSERT_NE(seed, nullptr);
        hostsim::Dialog(*seed).typePoint({1.0, 2.0, 3.0});
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"row 1", "row 0"}));
        EXPECT_EQ(list.AskChangedItem(), nullptr); // only while the change is reported

        EXPECT_EQ(list.GetItemInFocus(), nullptr);
        view.selectRow(1);
        EXPECT_EQ(list.GetCurrentItem(), added);
        EXPECT_EQ(list.GetItemInFocus(), added);
        UIFW_ask_uifw()->set_focus(seed->GetAnchor()); // a block inside a row
        EXPECT_EQ(list.GetItemInFocus(), seed);
        EXPECT_EQ(list.GetCurrentItem(), added);
        list.NotifyItemFocus(seed);
        EXPECT_EQ(list.GetCurrentItem(), seed);
        UIFW_ask_uifw()->set_focus(&owner);
        EXPECT_EQ(list.GetItemInFocus(), nullptr);
        EXPECT_THROW(view.selectRow(2), hostsim::ScriptError);
        hostsim::Host::takeScriptErrors();
    });
}

TEST_F(ListBlock, ARowTakenAfterTheDialogOpenedIsLaidOutAsTheRowsBeforeIt) {
    ListOwner::s_countedSeed = true;
    run([&](hostsim::Dialog&, ListOwner& owner) {
        // The seed came before the dialog was laid out: laid out with its tree, once.
        auto* seed = dynamic_cast<CountedRow*>(owner.m_list->GetSeedItem());
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(seed->laidOut, 1);
        auto* late =
            dynamic_cast<CountedRow*>(OM::CreateObjectByName("Velt::RoutingUI::Testing::CountedRow"));
        owner.m_list->InsertItem(0, late);
        EXPECT_EQ(late->laidOut, 1);
        EXPECT_EQ(seed->laidOut, 1);
    });
    ListOwner::s_countedSeed = false;
}

TEST_F(ListBlock, ARowsPopupIsTheDialogsForTheItemTheFrameworkNames) {
    run([&](hostsim::Dialog& view, ListOwner& owner) {
        UICOMP_list& list = *owner.m_list;
        auto* seed = dynamic_cast<UICOMP_smartcs*>(list.GetItem(0));
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(view.rowPopupItems(0).size(), 1u);
        view.rowPopup(0, 0, "anchor");
        EXPECT_EQ(owner.chosen, 7);
        // By default the popup is over the row's first child block; each id names its block.
        EXPECT_EQ(owner.popupItems, (std::vector<UICOMP*>{seed->GetAnchor(), seed->GetAnchor()}));
        EXPECT_EQ(UIFW_ask_uifw()->ask_popup_item(), 0); // none outside a popup
        UIFW_uifw* framework = UIFW_ask_uifw();
        const int id = framework->ask_item_id(seed);
        EXPECT_NE(id, 0);
        EXPECT_EQ(framework->ask_item_id(seed), id);
        EXPECT_NE(framework->ask_item_id(&list), id);
        EXPECT_EQ(framework->ask_item(id), seed);
        EXPECT_EQ(framework->ask_item_id(nullptr), 0);
        list.InsertItem(1, nullptr);
        EXPECT_THROW(view.rowPopupItems(1), hostsim::ScriptError);       // an empty row has no block
        EXPECT_THROW(view.rowPopupItems(0, "m_none"), Error::Exception); // no such part
        hostsim::Host::takeScriptErrors();
        OM_delete_object(seed->Tag());
        EXPECT_EQ(framework->ask_item(id), nullptr); // a deleted block's id names nothing
    });
}

TEST_F(ListBlock, TheDialogMemoryHandsBackThePropertiesAUseEndedWith) {
    host.framework().rememberProperty(kOwner, {"Kept", 4});
    run([&](hostsim::Dialog&, ListOwner& owner) {
        int kept = 0;
        EXPECT_TRUE(UI::FW::AskIntegerProperty(&owner, "Kept", &kept));
        EXPECT_EQ(kept, 4);
        UI::FW::SetStringProperty(&owner, "Added", "text");
    });
    const UI::FW::PropertyList& left = host.framework().rememberedProperties(kOwner);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].privateName, UString("Added"));
    EXPECT_EQ(std::get<UString>(left[0].value), UString("text"));
    EXPECT_EQ(std::get<int>(left[1].value), 4);

    // A cancelled use leaves the memory as it was.
    host.user().on(kOwner, [](hostsim::Dialog& dialog) {
        UI::FW::SetLogicalProperty(&dialog.component(), "Cancelled", true);
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kOwner);
    EXPECT_EQ(host.framework().rememberedProperties(kOwner).size(), 2u);
}

} // namespace
