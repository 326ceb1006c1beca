// The list block as a dialog holds it: its seed (the template for new rows, owned by the list
// and no row), rows made through its creation callback (Add), rows inserted and deleted (asking
// the delete callback), empty entries, row texts, the current row and the row with the focus, a
// row's change reported as the list's, row popups filled by the dialog for the item the framework
// names, and the dialog memory of properties.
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
    // Every row the creation callback makes is a CountedRow.
    static inline bool s_countedRows = false;
    std::vector<UICOMP*> askedToDelete; // each row the delete callback was asked about

    static UICOMP* CreateRow(UICOMP_list*, int* columnCount, char*** texts, void* clientData) {
        auto* self = static_cast<ListOwner*>(clientData);
        auto* row = dynamic_cast<UICOMP*>(OM::CreateObjectByName(
            s_countedRows ? "Velt::RoutingUI::Testing::CountedRow" : "Velt::UICOMP_smartcs"));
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
        self->askedToDelete.push_back(item);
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

// A row that counts how often the framework laid it out, and how often a row was torn down.
VOXA_CLASS_ID(CountedRow)
class CountedRow : public UICOMP {
    VOXA_UI_CLASS(CountedRow, UICOMP, "Velt::RoutingUI::Testing::CountedRow", 0x80000142, KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    int laidOut = 0;
    static inline int s_tornDown = 0;
    // Laying the row out raises, as a block whose configuration fails.
    static inline bool s_layoutFails = false;
    void set_default_configuration() override {
        if (s_layoutFails)
            ERROR_raise("CountedRow", __LINE__, OM::UnknownClassCode, "The row cannot be laid out");
        ++laidOut;
    }

private:
    void implement_destroy() { ++s_tornDown; }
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
        EXPECT_EQ(list.GetSize(), 0); // the seed is no row

        const char* const texts[] = {"First", "1"};
        UICOMP* first = ListOwner::CreateRow(&list, nullptr, nullptr, &owner);
        list.InsertItem(0, first, 2, texts);
        list.InsertItem(1, nullptr, 0, nullptr);
        UICOMP* last = ListOwner::CreateRow(&list, nullptr, nullptr, &owner);
        list.AppendItem(last);
        EXPECT_EQ(list.GetSize(), 3);
        EXPECT_EQ(list.GetItem(0), first);
        EXPECT_EQ(list.GetItem(1), nullptr);
        EXPECT_EQ(list.GetItemPosition(last), 2);
        EXPECT_EQ(list.GetItemPosition(&owner), -1);
        EXPECT_EQ(firstTexts(list), (std::vector<std::string>{"First", "(none)", "(none)"}));
        EXPECT_STREQ(list.GetItemText(0, 1), "1");
        EXPECT_EQ(list.GetItemText(0, 2), nullptr);
        list.SetItemText(1, 3, "far");
        EXPECT_EQ(list.GetItemColumnCount(1), 4);
        EXPECT_STREQ(list.GetItemText(1, 0), "");

        // Refused insertions change nothing.
        EXPECT_THROW(list.InsertItem(4, nullptr), Error::Exception);
        EXPECT_THROW(list.InsertItem(0, last), Error::Exception); // a row already
        EXPECT_THROW(list.AppendItem(dynamic_cast<UICOMP_smartcs*>(last)->GetAnchor()),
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
        EXPECT_EQ(list.GetLastFilledItem(), last);
        OM_delete_object(last->Tag());
        EXPECT_EQ(list.GetLastFilledItem(), nullptr); // not the seed
        EXPECT_EQ(list.GetSeedItem(), seed);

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
        UICOMP* seed = list.GetSeedItem();
        UICOMP* added = view.addRow();
        EXPECT_EQ(list.GetItemPosition(added), 0);
        EXPECT_EQ(list.GetSeedItem(), seed);      // a new row is no new seed
        UICOMP* second = list.InitiateCreation(); // the dialog's own creation reports nothing
        UICOMP* third = list.InitiateCreation();
        EXPECT_EQ(firstTexts(list), (std::vector<std::string>{"Row 1", "Row 2", "Row 3"}));
        EXPECT_EQ(list.GetItemPosition(third), 2);
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"row 0"}));

        owner.keep = added;
        EXPECT_FALSE(view.deleteRow(0)); // the callback keeps it
        EXPECT_TRUE(view.deleteRow(1));  // the callback deleted the block itself
        EXPECT_EQ(list.GetSize(), 2);
        EXPECT_EQ(list.GetItemPosition(second), -1);
        owner.keep = nullptr;
        list.SetDeleteCallback(nullptr, nullptr);
        EXPECT_TRUE(list.DeleteItem(1)); // without a callback the list deletes the block
        EXPECT_EQ(list.GetSize(), 1);
        EXPECT_EQ(list.GetItem(0), added);
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"row 0", "row 1 gone"}));
        EXPECT_EQ(owner.askedToDelete, (std::vector<UICOMP*>{added, second})); // never the seed
        EXPECT_EQ(list.GetSeedItem(), seed);
        EXPECT_THROW(view.deleteRow(1), hostsim::ScriptError);

        list.SetAddButtonVisible(false);
        EXPECT_THROW(view.addRow(), hostsim::ScriptError);
        list.SetAddButtonVisible(true);
        list.SetCreationCallback(UICOMP_list_create_cb{}, nullptr);
        EXPECT_EQ(list.InitiateCreation(), nullptr);
        EXPECT_THROW(view.addRow(), hostsim::ScriptError);
        EXPECT_EQ(hostsim::Host::takeScriptErrors().size(), 3u);
    });
    EXPECT_EQ(host.memory().outstanding(), 0u); // the texts the callback handed over are freed
}

// Rows of CountedRow blocks: the seed and two made by Add.
struct CountedRows : ListBlock {
    CountedRows() {
        ListOwner::s_countedRows = true;
        CountedRow::s_tornDown = 0;
    }
    ~CountedRows() override {
        ListOwner::s_countedRows = false;
        CountedRow::s_layoutFails = false;
    }
};

TEST_F(CountedRows, EveryRowThatGoesIsTornDownAndAnEmptyEntryGoesWithoutAsking) {
    struct Case {
        const char* name;
        bool callback;   // the owner's delete callback is set
        bool keep;       // it keeps the row
        bool emptyEntry; // the row deleted is an empty entry
        bool gone;
        int tornDown;
    };
    const Case cases[] = {
        {"the callback deletes the block itself", true, false, false, true, 1},
        {"no callback: the list deletes the block", false, false, false, true, 1},
        {"the callback keeps the row", true, true, false, false, 1},
        {"an empty entry, not asked", true, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedRow::s_tornDown = 0;
        run([&](hostsim::Dialog& view, ListOwner& owner) {
            UICOMP_list& list = *owner.m_list;
            UICOMP* row = view.addRow();
            view.addRow();
            if (c.emptyEntry)
                list.InsertItem(0, nullptr);
            if (!c.callback)
                list.SetDeleteCallback(nullptr, nullptr);
            if (c.keep)
                owner.keep = row;
            const tag_t tag = row->Tag();
            const std::size_t live = host.om().liveObjects();
            const int size = list.GetSize();
            EXPECT_EQ(list.DeleteItem(0), c.gone);
            EXPECT_EQ(list.GetSize(), size - (c.gone ? 1 : 0));
            EXPECT_EQ(CountedRow::s_tornDown, c.tornDown);
            EXPECT_EQ(owner.askedToDelete.size(), c.callback && !c.emptyEntry ? 1u : 0u);
            const bool rowGone = c.gone && !c.emptyEntry;
            EXPECT_EQ(OM::ObjectOfTag(tag) == nullptr, rowGone);
            EXPECT_EQ(host.om().liveObjects(), live - (rowGone ? 1u : 0u));
        });
    }
}

TEST_F(CountedRows, TheSeedIsOwnedByTheListNoRowOfItAndEndedWithTheListOrByTheNextSeed) {
    tag_t lastSeed = NULL_TAG;
    int tornDownBeforeClosing = 0;
    run([&](hostsim::Dialog& view, ListOwner& owner) {
        UICOMP_list& list = *owner.m_list;
        UICOMP* seed = list.GetSeedItem();
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(seed->ask_parent(), &list);
        EXPECT_EQ(list.GetSize(), 0);
        EXPECT_EQ(list.GetLastFilledItem(), nullptr);
        EXPECT_EQ(list.GetItemText(0, 0), nullptr);
        EXPECT_THROW(list.GetItem(0), Error::Exception);
        EXPECT_THROW(list.SetItemText(0, 0, "seed"), Error::Exception);
        EXPECT_THROW(list.DeleteItem(0), Error::Exception);

        // Rows come and go around it; it cannot become one of them.
        UICOMP* row = view.addRow();
        EXPECT_EQ(list.GetSize(), 1);
        EXPECT_EQ(list.GetItemPosition(seed), -1);
        EXPECT_EQ(list.GetLastFilledItem(), row);
        EXPECT_THROW(list.InsertItem(0, seed), Error::Exception);
        EXPECT_THROW(list.AppendItem(seed), Error::Exception);
        EXPECT_EQ(list.GetSize(), 1);
        EXPECT_TRUE(list.DeleteItem(0));
        EXPECT_EQ(owner.askedToDelete, (std::vector<UICOMP*>{row}));
        EXPECT_EQ(list.GetSize(), 0);
        EXPECT_EQ(list.GetSeedItem(), seed);
        EXPECT_EQ(CountedRow::s_tornDown, 1); // the row only

        // A new seed ends the one it replaces; giving the same seed again changes nothing.
        const std::size_t live = host.om().liveObjects();
        const tag_t first = seed->Tag();
        UICOMP* next = ListOwner::CreateRow(&list, nullptr, nullptr, &owner);
        list.SetSeedItem(next);
        EXPECT_EQ(OM::ObjectOfTag(first), nullptr);
        EXPECT_EQ(CountedRow::s_tornDown, 2);
        EXPECT_EQ(host.om().liveObjects(), live);
        EXPECT_EQ(list.GetSeedItem(), next);
        EXPECT_EQ(next->ask_parent(), &list);
        list.SetSeedItem(next);
        EXPECT_EQ(CountedRow::s_tornDown, 2);
        EXPECT_EQ(list.GetSeedItem(), next);

        // A block with an owner, a row of the list included, is refused and the seed stays.
        UICOMP* other = view.addRow();
        EXPECT_THROW(list.SetSeedItem(other), Error::Exception);
        EXPECT_EQ(list.GetSeedItem(), next);
        EXPECT_EQ(list.GetItem(0), other);

        // No seed: the one there is ended. One deleted outside the list is no longer named.
        list.SetSeedItem(nullptr);
        EXPECT_EQ(list.GetSeedItem(), nullptr);
        EXPECT_EQ(CountedRow::s_tornDown, 3);
        UICOMP* deleted = ListOwner::CreateRow(&list, nullptr, nullptr, &owner);
        list.SetSeedItem(deleted);
        OM_delete_object(deleted->Tag());
        EXPECT_EQ(list.GetSeedItem(), nullptr);

        UICOMP* last = ListOwner::CreateRow(&list, nullptr, nullptr, &owner);
        list.SetSeedItem(last);
        lastSeed = last->Tag();
        tornDownBeforeClosing = CountedRow::s_tornDown;
    });
    // The dialog's end tears the row and the seed down and deletes them.
    EXPECT_EQ(OM::ObjectOfTag(lastSeed), nullptr);
    EXPECT_EQ(CountedRow::s_tornDown, tornDownBeforeClosing + 2);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(CountedRows, ARowTheListCannotTakeIsEndedAndTheListStaysAsItWas) {
    run([&](hostsim::Dialog&, ListOwner& owner) {
        UICOMP_list& list = *owner.m_list;
        UICOMP* seed = list.GetSeedItem();
        const std::size_t live = host.om().liveObjects();
        CountedRow::s_layoutFails = true;
        EXPECT_THROW(list.InitiateCreation(), Error::Exception);
        CountedRow::s_layoutFails = false;
        EXPECT_EQ(list.GetSize(), 0);
        EXPECT_EQ(list.GetSeedItem(), seed);
        EXPECT_EQ(CountedRow::s_tornDown, 1);
        EXPECT_EQ(host.om().liveObjects(), live);
        EXPECT_NE(list.InitiateCreation(), nullptr); // the list takes the next row as ever
        EXPECT_EQ(list.GetSize(), 1);
        EXPECT_STREQ(list.GetItemText(0, 0), "Row 2");
    });
    EXPECT_EQ(host.memory().outstanding(), 0u); // the refused row's texts are freed
}

TEST_F(ListBlock, ARowsChangeIsTheListsAndSelectingARowGivesItTheFocus) {
    run([&](hostsim::Dialog& view, ListOwner& owner) {
        UICOMP_list& list = *owner.m_list;
        auto* first = dynamic_cast<UICOMP_smartcs*>(view.addRow());
        ASSERT_NE(first, nullptr);
        UICOMP* added = view.addRow();
        hostsim::Dialog(*first).typePoint({1.0, 2.0, 3.0});
        EXPECT_EQ(owner.seen, (std::vector<std::string>{"row 0", "row 1", "row 0"}));
        EXPECT_EQ(list.AskChangedItem(), nullptr); // only while the change is reported
        // The seed's own change is no row's: the owner hears nothing of it.
        auto* seed = dynamic_cast<UICOMP_smartcs*>(list.GetSeedItem());
        ASSERT_NE(seed, nullptr);
        hostsim::Dialog(*seed).typePoint({4.0, 5.0, 6.0});
        EXPECT_EQ(owner.seen.size(), 3u);

        EXPECT_EQ(list.GetItemInFocus(), nullptr);
        view.selectRow(1);
        EXPECT_EQ(list.GetCurrentItem(), added);
        EXPECT_EQ(list.GetItemInFocus(), added);
        UIFW_ask_uifw()->set_focus(first->GetAnchor()); // a block inside a row
        EXPECT_EQ(list.GetItemInFocus(), first);
        EXPECT_EQ(list.GetCurrentItem(), added);
        list.NotifyItemFocus(first);
        EXPECT_EQ(list.GetCurrentItem(), first);
        // The focus in the seed is outside the rows; the seed never becomes the current row.
        UIFW_ask_uifw()->set_focus(seed->GetAnchor());
        EXPECT_EQ(list.GetItemInFocus(), nullptr);
        list.NotifyItemFocus(seed);
        list.SetCurrentItem(seed);
        EXPECT_EQ(list.GetCurrentItem(), first);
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
        // A seed given later is never shown: it stays as it was made.
        auto* later =
            dynamic_cast<CountedRow*>(OM::CreateObjectByName("Velt::RoutingUI::Testing::CountedRow"));
        owner.m_list->SetSeedItem(later);
        EXPECT_EQ(later->laidOut, 0);
    });
    ListOwner::s_countedSeed = false;
}

TEST_F(ListBlock, ARowsPopupIsTheDialogsForTheItemTheFrameworkNames) {
    run([&](hostsim::Dialog& view, ListOwner& owner) {
        UICOMP_list& list = *owner.m_list;
        auto* row = dynamic_cast<UICOMP_smartcs*>(view.addRow());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(view.rowPopupItems(0).size(), 1u);
        view.rowPopup(0, 0, "anchor");
        EXPECT_EQ(owner.chosen, 7);
        // By default the popup is over the row's first child block; each id names its block.
        EXPECT_EQ(owner.popupItems, (std::vector<UICOMP*>{row->GetAnchor(), row->GetAnchor()}));
        EXPECT_EQ(UIFW_ask_uifw()->ask_popup_item(), 0); // none outside a popup
        UIFW_uifw* framework = UIFW_ask_uifw();
        const int id = framework->ask_item_id(row);
        EXPECT_NE(id, 0);
        EXPECT_EQ(framework->ask_item_id(row), id);
        EXPECT_NE(framework->ask_item_id(&list), id);
        EXPECT_EQ(framework->ask_item(id), row);
        EXPECT_EQ(framework->ask_item_id(nullptr), 0);
        list.InsertItem(1, nullptr);
        EXPECT_THROW(view.rowPopupItems(1), hostsim::ScriptError);       // an empty row has no block
        EXPECT_THROW(view.rowPopupItems(0, "m_none"), Error::Exception); // no such part
        hostsim::Host::takeScriptErrors();
        OM_delete_object(row->Tag());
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
