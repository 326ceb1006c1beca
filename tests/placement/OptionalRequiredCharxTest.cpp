// The "Attributes" block as its owners use it: built in a dialog's tree, filled from an item
// kind's defaults or field by field, valued from a map, checked for a required text left empty,
// and read back into maps and characteristic lists.
#include "RoutingUI_OptionalRequiredCharx.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/JournalText.hpp"
#include "part/PartUnits.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Routing::CharxMap;
using Value = Routing::RouteCharacteristicValue;

namespace Velt::RoutingUI::Testing {

using CharxSetUp = std::function<void(OptionalRequiredCharx&)>;

// An owner that holds the block as its one child and fills it in its own set-up, after the
// block's configuration, as Place Part and Specify Item do.
#define VOXA_ATTRIBUTES_CharxOwnerDialog(A, V)                                                               \
    A(ChildBlock<OptionalRequiredCharx>, m_attributes, Attributes, 0x80000000)

// A minimal owner of the block. The command's data reaches SetInitializationData, the builder
// reaches implement_init, and set_default_configuration runs the set-up on m_attributes, so fields
// are already in place when the script first sees the dialog.
VOXA_CLASS_ID(CharxOwnerDialog)
class CharxOwnerDialog : public UICOMP {
    VOXA_UI_CLASS(CharxOwnerDialog, UICOMP, "Velt::RoutingUI::Testing::CharxOwnerDialog", 0x80000001, KindUi,
                  VOXA_ATTRIBUTES_CharxOwnerDialog)
public:
    // Only the pointer is kept, so the CharxSetUp must outlive the dialog. The callers pass the
    // address of a function object that stays in scope until createCommand returns.
    void SetInitializationData(void* data) override { m_setUp = static_cast<CharxSetUp*>(data); }
    void set_default_configuration() override {
        // Two different absences are covered: no data was handed over (null pointer), or the data
        // is an empty std::function, as when a test passes nullptr for the set-up. Calling an
        // empty std::function would throw std::bad_function_call.
        if (m_setUp && *m_setUp)
            (*m_setUp)(*m_attributes);
    }
    // OK waits for the required texts, as the owners' okay does.
    bool okay() override { return !m_attributes->HasPendingRequiredCharx(); }

private:
    // The init object is the owner's builder (or none), as Place Part's is.
    void implement_init(void* initObject) {
        // The cast from void* is only valid if the creator passed a JAX_BUILDER* or null, since
        // nothing here can check the type.
        SetBuilder(static_cast<JAX_BUILDER*>(initObject));
        create_tree(false);
    }
    // Not owned. Stays null when the dialog is created without data, and set_default_configuration
    // tests for that.
    CharxSetUp* m_setUp = nullptr;
};

VOXA_SCHEMA("Velt::RoutingUI::Testing::CharxOwnerDialog")
VOXA_REGISTER_CLASS(CharxOwnerDialog, VOXA_ATTRIBUTES_CharxOwnerDialog)

} // namespace Velt::RoutingUI::Testing

namespace {

using Testing::CharxOwnerDialog;

// How the three groups stand: shown and expanded, "Attributes", "Required", "Optional".
struct Groups {
    // The order matters: the tests build Groups from bare brace lists, so swapping two members
    // would still compile and silently change what every expectation means.
    bool mainShown, mainExpanded, reqShown, reqExpanded, optShown, optExpanded;
    // The defaulted comparison covers all six flags, so a test that compares Groups also pins the
    // state of a group it is not mainly about.
    friend bool operator==(const Groups&, const Groups&) = default;
};
// Lets gtest print a failed comparison readably. Each group prints its shown flag followed by its
// expanded flag, so "main 11 req 11 opt 10" means that the optional group is shown but collapsed.
std::ostream& operator<<(std::ostream& out, const Groups& g) {
    return out << "main " << g.mainShown << g.mainExpanded << " req " << g.reqShown << g.reqExpanded
               << " opt " << g.optShown << g.optExpanded;
}
// Takes a snapshot in the member order of Groups. The expanded flag is read even for a hidden
// group, which lets tests see state that outlasts hiding.
Groups GroupsOf(const OptionalRequiredCharx& block) {
    return {block.GetMainGroup()->ask_visibility(),     block.GetMainGroup()->ask_expanded(),
            block.GetRequiredGroup()->ask_visibility(), block.GetRequiredGroup()->ask_expanded(),
            block.GetOptionalGroup()->ask_visibility(), block.GetOptionalGroup()->ask_expanded()};
}

// One field as "title=value" (reals in the shortest form).
std::string Show(const UICOMP_string* f) { return f->ask_title().str() + "=" + f->ask_value().str(); }
// ShowAll picks among the Show overloads by the element type of the array, so a new kind of field
// needs an overload of its own.
std::string Show(const UICOMP_integer* f) {
    return f->ask_title().str() + "=" + std::to_string(f->ask_value());
}
std::string Show(const UICOMP_double* f) {
    // A stream with default formatting drops trailing zeros, so 1.0 shows as "1" and 2.5 as "2.5",
    // whereas std::to_string would give "1.000000". It keeps six significant digits, so test
    // values should stay within that.
    std::ostringstream text;
    text << f->ask_title().str() << "=" << f->ask_value();
    return text.str();
}
// Show dereferences the pointer, so this must not be used on an array with empty places. The test
// that grows an array with SetNumOptionalIntegers checks members and maps instead.
template <class Array> std::vector<std::string> ShowAll(const Array& fields) {
    std::vector<std::string> out;
    for (const auto* field : fields)
        out.push_back(Show(field));
    return out;
}
// The six arrays, optional text, integer, real, then required text, integer, real.
std::vector<std::vector<std::string>> FieldsOf(const OptionalRequiredCharx& b) {
    // Expected tables are written in this order by position. Moving an entry here means reordering
    // the tables in the tests too, as the inner lists carry no label.
    return {ShowAll(b.GetOptionalStrings()), ShowAll(b.GetOptionalIntegers()), ShowAll(b.GetOptionalReals()),
            ShowAll(b.GetRequiredStrings()), ShowAll(b.GetRequiredIntegers()), ShowAll(b.GetRequiredReals())};
}
// A group's members by their titles.
std::vector<std::string> MemberTitles(const UICOMP_group* group) {
    std::vector<std::string> out;
    // Keeps the group's own order, which is what the order checks rely on; sorting here would make
    // them meaningless.
    for (const UICOMP* member : group->ask_members())
        out.push_back(member->ask_title().str());
    return out;
}

// A default of the application view: only its legacy type counts.
Value Legacy(int legacyType) { return Value(UString(), legacyType); }

// gtest builds a new fixture for each test, so the journal, the armed failures and the memory
// count of the host start afresh in each one.
struct Charx : ::testing::Test {
    hostsim::Host host;

    // Opens the owner with the set-up; the user's script sees the block and ends with Cancel
    // unless it says otherwise.
    int run(Testing::CharxSetUp setUp,
            const std::function<hostsim::Press(hostsim::Dialog&, OptionalRequiredCharx&)>& user,
            JAX_BUILDER* ownerBuilder = nullptr) {
        // The script has to be registered before createCommand, which runs it. The user function
        // is captured by copy because the host keeps the handler beyond this call. The
        // dynamic_cast to a reference throws std::bad_cast if the child is not the block, rather
        // than handing on a null.
        host.user().on(CharxOwnerDialog::kFullName, [user](hostsim::Dialog& dialog) {
            auto& block = dynamic_cast<OptionalRequiredCharx&>(dialog.child("m_attributes").component());
            return user(dialog, block);
        });
        // The address of the by-value parameter is handed over, which holds because the dialog is
        // finished by the time createCommand returns its answer.
        return host.framework().createCommand(CharxOwnerDialog::kFullName, ownerBuilder, &setUp);
    }
    // For tests that need only the block. It ends with Cancel, so a block with a required text
    // still empty can be closed without OK being refused, and the answer is dropped.
    void inBlock(Testing::CharxSetUp setUp, const std::function<void(OptionalRequiredCharx&)>& check) {
        run(std::move(setUp), [&](hostsim::Dialog&, OptionalRequiredCharx& block) {
            check(block);
            return hostsim::Press::Cancel;
        });
    }
};

} // namespace

// The set-up is nullptr, so this shows the state the block gives itself, before any characteristic
// is added.
TEST_F(Charx, TheBlockIsOneCollapsedHiddenAttributesGroupWithRequiredBeforeOptional) {
    // The owner gets a real builder so that the null checks on the block's builder mean something;
    // with a null one they would pass even if the block took over its owner's.
    JAX_BUILDER* ownerBuilder = host.pathCreation().builder();
    run(
        nullptr,
        [&](hostsim::Dialog&, OptionalRequiredCharx& block) {
            EXPECT_EQ(block.GetMainGroup()->ask_title().str(), "Attributes");
            EXPECT_EQ(block.GetRequiredGroup()->ask_title().str(), "Required");
            EXPECT_EQ(block.GetOptionalGroup()->ask_title().str(), "Optional");
            EXPECT_EQ(block.GetMainGroup()->ask_members(),
                      (std::vector<UICOMP*>{block.GetRequiredGroup(), block.GetOptionalGroup()}));
            EXPECT_EQ(GroupsOf(block), (Groups{false, false, false, false, false, false}));
            EXPECT_EQ(block.GetBuilder(), nullptr) << "the block keeps none of its owner's builder";
            EXPECT_EQ(block.GetMainGroup()->GetBuilder(), nullptr);
            // The block offers a single item to the dialog, its main group. The required and
            // optional groups are reached through that group's members, so one item structure is
            // enough for the call below.
            EXPECT_EQ(block.ask_num_dialog_items(), 1);
            UIFW_dialog_item_s item;
            block.ask_dialog_items(&item);
            EXPECT_EQ(item.component, block.GetMainGroup());
            EXPECT_EQ(item.componentType, MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
            // Six empty lists, one for each array, to match the shape FieldsOf returns.
            const std::vector<std::vector<std::string>> none(6);
            EXPECT_EQ(FieldsOf(block), none);
            for (int n :
                 {block.GetNumOptionalIntegers(), block.GetNumOptionalReals(), block.GetNumOptionalStrings(),
                  block.GetNumRequiredIntegers(), block.GetNumRequiredReals(), block.GetNumRequiredStrings()})
                EXPECT_EQ(n, 0);
            return hostsim::Press::Cancel;
        },
        ownerBuilder);
}

// Expected flags read in pairs, shown then expanded, for main, required and optional. A required
// field opens both the main and the required group, while optional fields leave theirs collapsed.
TEST_F(Charx, VisibilityFollowsWhichArraysHoldFields) {
    struct Case {
        const char* name;
        Testing::CharxSetUp fill;
        Groups expected;
    };
    const Case cases[] = {
        {"nothing added", [](OptionalRequiredCharx&) {}, {false, false, false, false, false, false}},
        {"empty defaults of the kind",
         [](OptionalRequiredCharx& b) { b.InitializeCharx(ROUTE_CHARX_ENV_PART, nullptr); },
         {false, false, false, false, false, false}},
        {"only required integers",
         [](OptionalRequiredCharx& b) {
             // Two fields of one type show that a repeated add leaves the flags as the first add
             // set them.
             b.AddIntegerCharx("A", 1, true);
             b.AddIntegerCharx("B", 2, true);
         },
         {true, true, true, true, false, false}},
        {"only a required real",
         [](OptionalRequiredCharx& b) { b.AddRealCharx("A", 1.5, true); },
         {true, true, true, true, false, false}},
        {"only a required text",
         [](OptionalRequiredCharx& b) { b.AddStringCharx("A", "x", true); },
         {true, true, true, true, false, false}},
        {"only optional characteristics",
         [](OptionalRequiredCharx& b) {
             // Optional fields alone make the main group visible but do not expand it, so the
             // result is main 10, req 00, opt 10.
             b.AddStringCharx("A", "x", false);
             b.AddRealCharx("B", 2.0, false);
         },
         {true, false, false, false, true, false}},
        {"both",
         [](OptionalRequiredCharx& b) {
             b.AddIntegerCharx("A", 1, false);
             // The text is empty on purpose: visibility depends on a field being there, not on its
             // having a value.
             b.AddStringCharx("B", "", true);
         },
         {true, true, true, true, true, false}},
        {"cleared after both",
         [](OptionalRequiredCharx& b) {
             b.AddIntegerCharx("A", 1, false);
             b.AddStringCharx("B", "", true);
             // Clearing hides only the main group. The flags below it stay as the adds left them
             // (req 11, opt 10), which cannot be seen while their parent is hidden, so shown flags
             // alone do not prove that a group has members.
             b.ClearCharxData();
         },
         {false, true, true, true, true, false}},
        {"optional only after a clear of required ones",
         [](OptionalRequiredCharx& b) {
             b.AddRealCharx("A", 1.0, true);
             // The clear leaves main 01 and req 11. The optional add then sets the groups anew:
             // main becomes 10 and the required group is hidden, but its expanded flag stays true,
             // hence the lone true in fourth place.
             b.ClearCharxData();
             b.AddIntegerCharx("B", 2, false);
         },
         {true, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a dialog of its own, so flags left over from one case cannot reach the
        // next.
        inBlock(c.fill, [&](OptionalRequiredCharx& block) { EXPECT_EQ(GroupsOf(block), c.expected); });
    }
}

TEST_F(Charx, EachAddMakesAFieldOfItsTypeAndTheGroupsListTextsThenIntegersThenReals) {
    inBlock(
        [](OptionalRequiredCharx& b) {
            // The adds are deliberately out of type order and mix optional with required. FINISH
            // comes last, yet it must be listed ahead of COUNT and WEIGHT, which a group that
            // merely appended members would not do. Within one type the order of adding holds:
            // NOTE, then FINISH.
            b.AddRealCharx("WEIGHT", 2.5, false);
            b.AddIntegerCharx("COUNT", 3, false);
            b.AddStringCharx("NOTE", "n", false);
            b.AddStringCharx("MATERIAL", "", true);
            b.AddRealCharx("LENGTH", 10.25, true);
            b.AddIntegerCharx("SCHEDULE", 40, true);
            b.AddStringCharx("FINISH", "paint", false);
        },
        [&](OptionalRequiredCharx& block) {
            EXPECT_EQ(FieldsOf(block), (std::vector<std::vector<std::string>>{{"NOTE=n", "FINISH=paint"},
                                                                              {"COUNT=3"},
                                                                              {"WEIGHT=2.5"},
                                                                              {"MATERIAL="},
                                                                              {"SCHEDULE=40"},
                                                                              {"LENGTH=10.25"}}));
            EXPECT_EQ(MemberTitles(block.GetOptionalGroup()),
                      (std::vector<std::string>{"NOTE", "FINISH", "COUNT", "WEIGHT"}));
            EXPECT_EQ(MemberTitles(block.GetRequiredGroup()),
                      (std::vector<std::string>{"MATERIAL", "SCHEDULE", "LENGTH"}));
            // The fields are the block's own children, and a real is given in the work part's length unit.
            EXPECT_EQ(block.GetOptionalReals(0)->ask_parent(), &block);
            // Checked apart from the equality that follows, since two null tags would compare
            // equal and hide a missing unit.
            EXPECT_NE(block.GetOptionalReals(0)->ask_unit(), NULL_TAG);
            EXPECT_EQ(block.GetOptionalReals(0)->ask_unit(), UNIT_ask_default_unit_obj_for_measure(0));
        });
    // Counted after inBlock has returned, when the dialog is closed, so memory held only while it
    // was open does not upset the result.
    EXPECT_EQ(host.memory().outstanding(), 0u) << "titles and member arrays are released";
}

// Each case checks the block's own answer and the owner's okay together, so both the rule and its
// effect on the dialog are pinned.
TEST_F(Charx, PendingRequiredIsARequiredTextWithoutValue) {
    struct Case {
        const char* name;
        Testing::CharxSetUp fill;
        bool pending;
    };
    const Case cases[] = {
        {"no fields", [](OptionalRequiredCharx&) {}, false},
        {"an empty required text", [](OptionalRequiredCharx& b) { b.AddStringCharx("A", "", true); }, true},
        {"a filled required text", [](OptionalRequiredCharx& b) { b.AddStringCharx("A", "x", true); }, false},
        {"an empty optional text only", [](OptionalRequiredCharx& b) { b.AddStringCharx("A", "", false); },
         false},
        {"required numbers at zero",
         [](OptionalRequiredCharx& b) {
             // Zero is a value like any other for a number, so required numbers never hold OK back
             // here, even when nobody has touched them.
             b.AddIntegerCharx("A", 0, true);
             b.AddRealCharx("B", 0.0, true);
         },
         false},
        {"the second required text empty",
         [](OptionalRequiredCharx& b) {
             // A filled first text must not end the search: one empty text among several is enough
             // to be pending.
             b.AddStringCharx("A", "x", true);
             b.AddStringCharx("B", "", true);
         },
         true},
        {"filled from a map afterwards",
         [](OptionalRequiredCharx& b) {
             b.AddStringCharx("A", "", true);
             // The key "a" fills the field "A", and the pending state is worked out from the
             // field's present value rather than from the value it was added with.
             b.UpdateCharx(CharxMap{{"a", Value(UString("given"))}});
         },
         false},
        {"emptied from a map afterwards",
         [](OptionalRequiredCharx& b) {
             b.AddStringCharx("A", "x", true);
             // An entry with an empty text is still an entry: it overwrites "x", and the field
             // becomes pending again. Only a name absent from the map leaves a field alone.
             b.UpdateCharx(CharxMap{{"A", Value(UString())}});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls run directly instead of inBlock because the owner's okay is asked through the
        // dialog.
        run(c.fill, [&](hostsim::Dialog& dialog, OptionalRequiredCharx& block) {
            EXPECT_EQ(block.HasPendingRequiredCharx(), c.pending);
            EXPECT_EQ(dialog.okay(), !c.pending);
            return hostsim::Press::Cancel;
        });
    }
}

TEST_F(Charx, TheUserTypingTheRequiredTextLetsOkThrough) {
    // Filled inside the script while the block is alive and compared after the command has ended,
    // when the fields can no longer be read.
    std::vector<Value> typed;
    const int answer = run(
        [](OptionalRequiredCharx& b) {
            b.AddStringCharx("INSTANCE_NAME", "", true);
            b.AddStringCharx("NOTE", "", false);
        },
        [&](hostsim::Dialog& dialog, OptionalRequiredCharx& block) {
            EXPECT_FALSE(dialog.okay());
            // Wrapping the single field in a hostsim::Dialog lets the script type into it as a
            // user would. Text in the optional field must not release OK, which the next check
            // confirms.
            hostsim::Dialog(*block.GetOptionalStrings(0)).typeText("only optional");
            EXPECT_FALSE(dialog.okay());
            hostsim::Dialog(*block.GetRequiredStrings(0)).typeText("P-101");
            EXPECT_TRUE(dialog.okay());
            CharxMap optional, required;
            block.GetAllCharxMap(optional, required);
            // at() throws if a name is missing from its map, so this also checks that each field
            // was read into the map of its own group.
            typed = {optional.at("NOTE"), required.at("INSTANCE_NAME")};
            return hostsim::Press::Ok;
        });
    EXPECT_EQ(answer, UIFW_ACCEPTED) << "the framework took OK (a refused OK is a script error)";
    EXPECT_EQ(typed, (std::vector<Value>{Value(UString("only optional")), Value(UString("P-101"))}));
}

TEST_F(Charx, UpdateSetsFieldsByTitleInEitherLetterCase) {
    // One set-up serves all cases; each opens a fresh dialog, so updates do not add up. Titles are
    // in mixed case to differ from the names in the maps.
    const Testing::CharxSetUp fields = [](OptionalRequiredCharx& b) {
        b.AddStringCharx("Material", "Copper", false);
        b.AddIntegerCharx("Schedule", 40, false);
        b.AddRealCharx("Length", 1.0, true);
        b.AddStringCharx("Tag", "T-1", true);
        b.AddRealCharx("Weight", 0.5, false);
        b.AddIntegerCharx("Count", 1, true);
    };
    struct Case {
        const char* name;
        CharxMap map;
        std::vector<std::vector<std::string>> expected;
    };
    // In the third case no number is converted to another number type: the real 2.5 leaves the
    // integer field Schedule at 0 and the integer 3 leaves the real field Length at 0, while the
    // text field Material shows the integer 7 as "7". Weight and Count have no entry and keep 0.5
    // and 1. Titles keep the spelling they were added with, whatever the map uses.
    const Case cases[] = {
        {"names in other letters",
         {{"MATERIAL", Value(UString("Steel"))},
          {"schedule", Value(80)},
          {"LENGTH", Value(2.5)},
          {"weight", Value(0.75)},
          {"COUNT", Value(4)}},
         {{"Material=Steel"}, {"Schedule=80"}, {"Weight=0.75"}, {"Tag=T-1"}, {"Count=4"}, {"Length=2.5"}}},
        {"a map that names no field",
         {{"Other", Value(1)}, {"Size", Value(UString("DN50"))}},
         {{"Material=Copper"}, {"Schedule=40"}, {"Weight=0.5"}, {"Tag=T-1"}, {"Count=1"}, {"Length=1"}}},
        {"the field's type reads the entry, whatever the entry's own type",
         {{"material", Value(7)},
          {"SCHEDULE", Value(2.5)},
          {"tag", Value(UString("T-2"))},
          {"length", Value(3)}},
         {{"Material=7"}, {"Schedule=0"}, {"Weight=0.5"}, {"Tag=T-2"}, {"Count=1"}, {"Length=0"}}},
        {"an empty map",
         {},
         {{"Material=Copper"}, {"Schedule=40"}, {"Weight=0.5"}, {"Tag=T-1"}, {"Count=1"}, {"Length=1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inBlock(fields, [&](OptionalRequiredCharx& block) {
            block.UpdateCharx(c.map);
            EXPECT_EQ(FieldsOf(block), c.expected);
        });
    }
}

TEST_F(Charx, ReadingBackKeepsTheFirstFieldMetUnderANameInEachMap) {
    inBlock(
        [](OptionalRequiredCharx& b) {
            // The three names differ only in letter case. The real is added first and the text
            // last, so the text winning shows that reading goes by type and not by the order of
            // adding.
            b.AddRealCharx("size", 1.5, false);
            b.AddIntegerCharx("SIZE", 3, false);
            b.AddStringCharx("Size", "DN50", false);
            b.AddRealCharx("Weight", 2.0, true);
            b.AddIntegerCharx("WEIGHT", 7, true);
            b.AddStringCharx("Size", "required text", true);
        },
        [&](OptionalRequiredCharx& block) {
            CharxMap optional;
            // The required map starts with entries of its own. Under "weight" the 9 must outlast
            // both the integer WEIGHT (7) and the real Weight (2.0), so a caller that wants the
            // field values has to pass an empty map.
            CharxMap required = {{"weight", Value(9)}, {"KEPT", Value(UString("k"))}};
            block.GetAllCharxMap(optional, required);
            EXPECT_EQ(optional, (CharxMap{{"Size", Value(UString("DN50"))}}))
                << "text before integer before real";
            // Fatal on failure, because the next check dereferences begin(), which an empty map
            // does not allow.
            ASSERT_EQ(optional.size(), 1u);
            EXPECT_EQ(optional.begin()->first.str(), "Size");
            EXPECT_EQ(required, (CharxMap{{"weight", Value(9)},
                                          {"KEPT", Value(UString("k"))},
                                          {"Size", Value(UString("required text"))}}))
                << "an entry already in the map stays; the optional map does not shadow the required one";
            // The lookup ignores letter case, and the entry that stayed also keeps its own
            // spelling instead of taking the field's.
            EXPECT_EQ(required.find("WEIGHT")->first.str(), "weight");
        });
}

TEST_F(Charx, InitializeTakesEachKindsDefaultsWithGivenValues) {
    using Kind = hostsim::AppView::Kind;
    struct Case {
        ROUTE_charx_env_type_e itemKind;
        Kind kind;
    };
    // The last case uses a value outside the named kinds and must fall back to the defaults of
    // Part.
    const Case cases[] = {{ROUTE_CHARX_ENV_STOCK, Kind::Stock},
                          {ROUTE_CHARX_ENV_FABRICATION, Kind::Fabrication},
                          {ROUTE_CHARX_ENV_WATERTIGHT_FITTINGS, Kind::Watertight},
                          {ROUTE_CHARX_ENV_PART, Kind::Part},
                          {static_cast<ROUTE_charx_env_type_e>(7), Kind::Part}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemKind);
        // A separate host for each case keeps defaults from carrying over. It also means run and
        // inBlock cannot be used, since they work on the fixture's host, so the script and the
        // command are set up by hand below.
        hostsim::Host fresh;
        // All four kinds get defaults, with the kind's number in every name, so defaults taken
        // from the wrong kind show up as wrong titles rather than passing unnoticed.
        for (Kind k : {Kind::Stock, Kind::Fabrication, Kind::Watertight, Kind::Part}) {
            const std::string n = std::to_string(static_cast<int>(k));
            // The legacy type picks the field: 0 makes an integer, 1 a real, 2 and 3 a text, as
            // the expected arrays below show.
            fresh.appView().setDefaults(
                k,
                {{UString("COUNT_" + n), Legacy(0)},
                 {UString("NOTE_" + n), Legacy(2)},
                 {UString("GRADE_" + n), Legacy(3)}},
                {{UString("LENGTH_" + n), Legacy(1)}, {UString("NAME_" + n), Legacy(2)}});
        }
        const std::string n = std::to_string(static_cast<int>(c.kind));
        // The given names are in lower case and the defaults in upper case, so matching must
        // ignore case. COUNT becomes 4 and LENGTH 2.5, while the texts, which have no given value,
        // stay empty.
        const CharxMap given = {{UString("length_" + n), Value(2.5)}, {UString("count_" + n), Value(4)}};
        Testing::CharxSetUp fill = [&](OptionalRequiredCharx& b) { b.InitializeCharx(c.itemKind, &given); };
        fresh.user().on(CharxOwnerDialog::kFullName, [&](hostsim::Dialog& dialog) {
            auto& block = dynamic_cast<OptionalRequiredCharx&>(dialog.child("m_attributes").component());
            EXPECT_EQ(FieldsOf(block),
                      (std::vector<std::vector<std::string>>{{"GRADE_" + n + "=", "NOTE_" + n + "="},
                                                             {"COUNT_" + n + "=4"},
                                                             {},
                                                             {"NAME_" + n + "="},
                                                             {},
                                                             {"LENGTH_" + n + "=2.5"}}))
                << "the further string kind is a text field too; map order is by name";
            EXPECT_EQ(GroupsOf(block), (Groups{true, true, true, true, true, false}));
            return hostsim::Press::Cancel;
        });
        // The address of fill is passed just as run does with its set-up. Both fill and the map it
        // refers to live until the end of this loop pass.
        fresh.framework().createCommand(CharxOwnerDialog::kFullName, nullptr, &fill);
    }
}

TEST_F(Charx, InitializeTwiceShowsEveryCharacteristicTwiceAndReadsBackEachOnce) {
    host.appView().setDefaults(hostsim::AppView::Kind::Part, {{"COUNT", Legacy(0)}}, {{"NAME", Legacy(2)}});
    inBlock(
        [](OptionalRequiredCharx& b) {
            b.InitializeCharx(ROUTE_CHARX_ENV_PART, nullptr);
            // At this point there is only one NAME, so the value marks the first field and tells
            // it apart from the one the second fill adds.
            b.UpdateCharx(CharxMap{{"NAME", Value(UString("first"))}});
            // A second fill appends and does not clear what is there. An owner that wants to
            // change kinds has to call ClearCharxData first.
            b.InitializeCharx(ROUTE_CHARX_ENV_PART, nullptr);
        },
        [&](OptionalRequiredCharx& block) {
            EXPECT_EQ(FieldsOf(block), (std::vector<std::vector<std::string>>{
                                           {}, {"COUNT=0", "COUNT=0"}, {}, {"NAME=first", "NAME="}, {}, {}}));
            EXPECT_EQ(MemberTitles(block.GetRequiredGroup()), (std::vector<std::string>{"NAME", "NAME"}));
            EXPECT_TRUE(block.HasPendingRequiredCharx()) << "the second NAME is still empty";
            CharxMap optional, required;
            // Reading back keeps the first field under a name, so the second, empty NAME does not
            // replace "first" even though it is what keeps the block pending.
            block.GetAllCharxMap(optional, required);
            EXPECT_EQ(optional, (CharxMap{{"COUNT", Value(0)}}));
            EXPECT_EQ(required, (CharxMap{{"NAME", Value(UString("first"))}}));
        });
}

TEST_F(Charx, ClearRemovesEveryFieldAndTheBlockFillsAgain) {
    host.appView().setDefaults(hostsim::AppView::Kind::Stock, {{"COUNT", Legacy(0)}},
                               {{"LENGTH", Legacy(1)}});
    inBlock(
        [](OptionalRequiredCharx& b) {
            b.AddStringCharx("NOTE", "n", false);
            b.AddRealCharx("WEIGHT", 1.0, true);
            b.AddIntegerCharx("SCHEDULE", 40, true);
        },
        [&](OptionalRequiredCharx& block) {
            // Taken while the three fields exist, so that the count after the clear must be lower
            // by exactly three. The groups stay alive, as the block goes on using them.
            const std::size_t withFields = host.om().liveObjects();
            block.ClearCharxData();
            EXPECT_EQ(host.om().liveObjects(), withFields - 3) << "the fields go with the clear";
            EXPECT_EQ(FieldsOf(block), std::vector<std::vector<std::string>>(6));
            // The groups must let go of the fields too; otherwise they would go on listing objects
            // that the clear has removed.
            EXPECT_TRUE(block.GetOptionalGroup()->ask_members().empty());
            EXPECT_TRUE(block.GetRequiredGroup()->ask_members().empty());
            EXPECT_FALSE(block.GetMainGroup()->ask_visibility());
            CharxMap optional, required;
            block.GetAllCharxMap(optional, required);
            EXPECT_TRUE(optional.empty() && required.empty());

            // With no given values the numbers start at zero. Nothing of NOTE, WEIGHT or SCHEDULE
            // may come back, and the groups list only the new fields.
            block.InitializeCharx(ROUTE_CHARX_ENV_STOCK, nullptr);
            EXPECT_EQ(FieldsOf(block),
                      (std::vector<std::vector<std::string>>{{}, {"COUNT=0"}, {}, {}, {}, {"LENGTH=0"}}));
            EXPECT_EQ(MemberTitles(block.GetOptionalGroup()), (std::vector<std::string>{"COUNT"}));
            EXPECT_EQ(MemberTitles(block.GetRequiredGroup()), (std::vector<std::string>{"LENGTH"}));
        });
}

TEST_F(Charx, GetAllCharxWritesBothMapsThroughTheCharacteristicList) {
    Routing::CharacteristicList* optionalList = host.library().characteristicList();
    Routing::CharacteristicList* requiredList = host.library().characteristicList();
    // The journal names a list by "#" and its tag, so these prefixes tell which of the two lists a
    // call went to.
    const std::string opt = "#" + std::to_string(optionalList->Tag());
    const std::string req = "#" + std::to_string(requiredList->Tag());
    inBlock(
        [](OptionalRequiredCharx& b) {
            b.AddRealCharx("WEIGHT", 2.5, false);
            b.AddStringCharx("NOTE", "n", false);
            b.AddIntegerCharx("note", 5, false);
            b.AddIntegerCharx("SCHEDULE", 40, true);
            b.AddStringCharx("INSTANCE_NAME", "P-1", true);
        },
        [&](OptionalRequiredCharx& block) { block.GetAllCharx(optionalList, requiredList); });
    // Five fields give four calls, because the integer "note" drops out when the fields are
    // gathered into a map. The optional list is written before the required one, and within a list
    // the calls follow the order of the names, not that of the adds or the types.
    EXPECT_EQ(fixtures::ShowCalls(host.journal().calls("Routing.CharacteristicList")),
              (std::vector<std::string>{"SetStringValue(" + opt + ", NOTE, n)",
                                        "SetRealValue(" + opt + ", WEIGHT, 2.5)",
                                        "SetStringValue(" + req + ", INSTANCE_NAME, P-1)",
                                        "SetIntegerValue(" + req + ", SCHEDULE, 40)"}));
    // Fatal on failure, so that the entries looked up next are known to be present in the expected
    // number.
    ASSERT_EQ(requiredList->Entries().size(), 2u);
    EXPECT_EQ(requiredList->Find("SCHEDULE")->integer, 40);
    ASSERT_EQ(optionalList->Entries().size(), 2u) << "the integer \"note\" gave way to the text \"NOTE\"";
    EXPECT_EQ(optionalList->Find("NOTE")->text, "n");
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Charx, ARefusedWriteRaisesTheHostsErrorAndLeavesTheFields) {
    Routing::CharacteristicList* optionalList = host.library().characteristicList();
    Routing::CharacteristicList* requiredList = host.library().characteristicList();
    // Armed before the dialog opens. SCHEDULE is the only integer in the set-up, so the next
    // SetIntegerValue is the write of that field, and its name must appear in the message.
    host.failures().failNext("Routing.CharacteristicList.SetIntegerValue", 1525010);
    inBlock(
        [](OptionalRequiredCharx& b) {
            b.AddStringCharx("NOTE", "n", false);
            b.AddIntegerCharx("SCHEDULE", 40, true);
        },
        [&](OptionalRequiredCharx& block) {
            // The exception is caught inside the script so that the block is still alive for the
            // check that its fields kept their values.
            try {
                block.GetAllCharx(optionalList, requiredList);
                ADD_FAILURE() << "a refused write passed for written";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), 1525010);
                EXPECT_EQ(e.Message(), "Writing characteristic SCHEDULE to the characteristic list failed");
            }
            EXPECT_EQ(FieldsOf(block),
                      (std::vector<std::vector<std::string>>{{"NOTE=n"}, {}, {}, {}, {"SCHEDULE=40"}, {}}));
        });
    // The refused entry was the only one meant for this list, so nothing may have arrived in it.
    EXPECT_TRUE(requiredList->Entries().empty());
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Charx, EmptyPlacesOfAGrownArrayCountOnlyAsAMissingRequiredText) {
    inBlock(
        [](OptionalRequiredCharx& b) {
            b.AddIntegerCharx("COUNT", 1, false);
            // Grows the array from one place to two and leaves place 1 empty. The next add goes
            // behind it at index 2 instead of filling the gap, which gives a length of 3.
            b.SetNumOptionalIntegers(2);
            b.AddIntegerCharx("SCHEDULE", 40, false);
        },
        [&](OptionalRequiredCharx& block) {
            ASSERT_EQ(block.GetNumOptionalIntegers(), 3);
            EXPECT_EQ(block.GetOptionalInteger(1), nullptr);
            EXPECT_EQ(MemberTitles(block.GetOptionalGroup()),
                      (std::vector<std::string>{"COUNT", "SCHEDULE"}));
            // Update, member lists and reading back all have to step over the null at index 1.
            // COUNT, before the gap, takes the 5, and SCHEDULE, after it, is still read as 40.
            block.UpdateCharx(CharxMap{{"count", Value(5)}});
            CharxMap optional, required;
            block.GetAllCharxMap(optional, required);
            EXPECT_EQ(optional, (CharxMap{{"COUNT", Value(5)}, {"SCHEDULE", Value(40)}}));
            // No required text place exists yet, so the gap among the optional integers does not
            // count as pending.
            EXPECT_FALSE(block.HasPendingRequiredCharx());
            block.SetNumRequiredStrings(1);
            EXPECT_TRUE(block.HasPendingRequiredCharx())
                << "a required text place without a field has no value";
        });
}

TEST_F(Charx, FieldAccessorsRaiseTheIndexErrorAtAndPastTheLength) {
    using Getter = std::function<UICOMP*(OptionalRequiredCharx&, int)>;
    struct Case {
        const char* name;
        // Returning the common base UICOMP* lets one table cover accessors for three different
        // field types.
        Getter get;
        const char* title; // of the one field at index 0
    };
    const Case cases[] = {
        {"optional integers", [](OptionalRequiredCharx& b, int i) { return b.GetOptionalInteger(i); }, "OI"},
        {"optional reals", [](OptionalRequiredCharx& b, int i) { return b.GetOptionalReals(i); }, "OR"},
        {"optional strings", [](OptionalRequiredCharx& b, int i) { return b.GetOptionalStrings(i); }, "OS"},
        {"required integers", [](OptionalRequiredCharx& b, int i) { return b.GetRequiredInteger(i); }, "RI"},
        {"required reals", [](OptionalRequiredCharx& b, int i) { return b.GetRequiredReals(i); }, "RR"},
        {"required strings", [](OptionalRequiredCharx& b, int i) { return b.GetRequiredStrings(i); }, "RS"},
    };
    inBlock(
        [](OptionalRequiredCharx& b) {
            // Each array holds exactly one field with a title of its own, so an accessor that
            // reads the wrong array is caught by the title check at index 0.
            b.AddIntegerCharx("OI", 1, false);
            b.AddRealCharx("OR", 1.0, false);
            b.AddStringCharx("OS", "", false);
            b.AddIntegerCharx("RI", 1, true);
            b.AddRealCharx("RR", 1.0, true);
            b.AddStringCharx("RS", "", true);
        },
        [&](OptionalRequiredCharx& block) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                EXPECT_EQ(c.get(block, 0)->ask_title().str(), c.title);
                // With one field per array, 1 is the length itself, 5 lies well past it, and -1
                // checks that a negative index is refused as well.
                for (int index : {1, 5, -1}) {
                    SCOPED_TRACE(index);
                    try {
                        c.get(block, index);
                        ADD_FAILURE() << "no index error";
                    } catch (const Error::Exception& e) {
                        EXPECT_EQ(e.Code(), OM::IndexOutOfRangeCode);
                    }
                }
            }
        });
}

TEST_F(Charx, AFieldTheHostCannotMakeLeavesTheBlockAsItWas) {
    // Map order: COUNT, NOTE optional; AREA, LENGTH required.
    host.appView().setDefaults(hostsim::AppView::Kind::Part, {{"COUNT", Legacy(0)}, {"NOTE", Legacy(2)}},
                               {{"AREA", Legacy(0)}, {"LENGTH", Legacy(1)}});
    struct Case {
        const char* name;
        // Arms the failure. It runs only after the dialog is open and KEPT has been added, so the
        // failure strikes the call under test.
        std::function<void(hostsim::Host&)> script;
        std::function<void(OptionalRequiredCharx&)> act;
        int code;
        const char* message; // null: not compared
    };
    const auto fill = [](OptionalRequiredCharx& b) { b.InitializeCharx(ROUTE_CHARX_ENV_PART, nullptr); };
    const Case cases[] = {
        {"the last field of a fill, after a required one",
         [](hostsim::Host& h) {
             // LENGTH is the only real and the last in the order, so COUNT, NOTE and AREA have
             // already been made when this fails. All three must be taken back, along with the
             // required group that AREA caused to be shown.
             h.failures().raiseNext("UICOMP_doubleFactory::Create", 1525401, "no field");
         },
         fill, 1525401, nullptr},
        {"a text field of a fill",
         [](hostsim::Host& h) {
             // Here the failure comes in the middle: NOTE follows COUNT, so one integer field has
             // to be undone and no required field has been reached.
             h.failures().raiseNext("UICOMP_stringFactory::Create", 1525401, "no field");
         },
         fill, 1525401, nullptr},
        {"one field added",
         [](hostsim::Host& h) {
             // A single add must leave things as they were in the same way as a whole fill: no
             // field X and no required group on show.
             h.failures().raiseNext("UICOMP_integerFactory::Create", 1525401, "no field");
         },
         [](OptionalRequiredCharx& b) { b.AddIntegerCharx("X", 1, true); }, 1525401, nullptr},
        {"a name the host does not take", [](hostsim::Host& h) { h.failures().emptyNext("SM_string_copy"); },
         [](OptionalRequiredCharx& b) { b.AddStringCharx("INSTANCE_NAME", "P-1", true); },
         ROUTE_ERR_CHARX_NAME_NOT_CONVERTED,
         "Characteristic INSTANCE_NAME cannot be given a field: the host did not take its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // KEPT stands for what the block held before the failing call. It must come through
        // untouched, since undoing removes only what that call made and does not clear the block.
        inBlock([](OptionalRequiredCharx& b) { b.AddStringCharx("KEPT", "k", false); },
                [&](OptionalRequiredCharx& block) {
                    // The work part's length unit, made on the first ask, is the host's, not the block's.
                    (void)UNIT_ask_default_unit_obj_for_measure(0);
                    // The baseline includes KEPT, so an equal count afterwards means both that
                    // nothing was left behind and that nothing older was removed.
                    const std::size_t before = host.om().liveObjects();
                    c.script(host);
                    try {
                        c.act(block);
                        ADD_FAILURE() << "no error";
                    } catch (const Error::Exception& e) {
                        EXPECT_EQ(e.Code(), c.code);
                        // The wording is compared only where the block itself reports the error;
                        // in the other cases the text comes from the failure the script raises.
                        if (c.message) {
                            EXPECT_EQ(e.Message(), c.message);
                        }
                    }
                    EXPECT_EQ(host.om().liveObjects(), before) << "no field of the failed call is left";
                    EXPECT_EQ(FieldsOf(block),
                              (std::vector<std::vector<std::string>>{{"KEPT=k"}, {}, {}, {}, {}, {}}));
                    EXPECT_EQ(MemberTitles(block.GetOptionalGroup()), (std::vector<std::string>{"KEPT"}));
                    EXPECT_TRUE(block.GetRequiredGroup()->ask_members().empty());
                    EXPECT_EQ(GroupsOf(block), (Groups{true, false, false, false, true, false}))
                        << "the required group the fill showed is hidden again";
                });
    }
    // Checked after all cases have closed their dialogs, so it also covers name copies made on the
    // paths that failed.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}
