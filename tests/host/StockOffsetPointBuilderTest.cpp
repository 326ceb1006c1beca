// The stand-in's stock-offset-point builder: the definitions it reads, its validity check, its
// commit; and the deletion notice of a tag attribute, on which the point component relies.
#include "routing/StockOffsetPointBuilder.hpp"
#include "control/hostsim.hpp"
#include "geom/Construction.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace Velt;
using Routing::StockOffsetPointBuilder;

namespace {

// Key of the integer user attribute that Mark writes and the commit test reads back. Both sides
// share this constant so that a misspelt title cannot make a check pass or fail by accident.
constexpr const char* kMethod = "STOCK_OFFSET_POINT_METHOD";

// Fixture for the builder tests. Members initialise in declaration order, so host has to stay
// above journal: the interface lookup runs while the fixture is built and needs the host to be
// there already.
struct StockOffsetPointBuilderHost : ::testing::Test {
    hostsim::Host host;
    Routing::StockOffsetPointBuilderInterface* journal =
        JAM::GetInterface<Routing::StockOffsetPointBuilderInterface>("Routing.StockOffsetPointBuilder");

    // Makes a builder through the route manager and turns the tag it answers into a pointer.
    // Passing NULL_TAG as edited gives a builder that edits nothing. The checks are EXPECT, not
    // ASSERT, because ASSERT cannot be used in a function that returns a value; after a failure
    // the caller therefore gets a null pointer and would crash on using it.
    StockOffsetPointBuilder* Create(tag_t edited) {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                      ->CreateStockOffsetPointBuilder(host.model().workPart(), edited, &tag),
                  0);
        auto* builder = dynamic_cast<StockOffsetPointBuilder*>(TAG_ask_pointer_of_tag(tag));
        EXPECT_NE(builder, nullptr);
        return builder;
    }
    // Counterpart of Create, going through the general builder interface rather than deleting the
    // object directly. Each test calls it once for every builder it made, after its last use of
    // the pointer.
    void End(StockOffsetPointBuilder* builder) {
        JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder);
    }
    // The offset is passed as expression text, not as a number, so a formula such as "2*3" can be
    // read back exactly as it was written.
    tag_t OffsetPoint(tag_t base, tag_t direction, const char* expression) {
        tag_t point = NULL_TAG;
        EXPECT_EQ(JAM::GetInterface<JAM::PointCollectionInterface>("PointCollection")
                      ->CreateOffsetPoint(host.model().workPart(), base, direction, expression, 2, &point),
                  0);
        return point;
    }
    // Writes the method attribute directly, without a builder, so that a test can give a point a
    // method that differs from what its geometry alone would answer.
    void Mark(tag_t point, int method) {
        JAM::GetInterface<JAM::ZKObjectInterface>("ZKObject")
            ->SetIntegerUserAttribute(point, kMethod, method, 1);
    }
};

// A host class holding a tag that asks for a deletion notice, and counting the notices.
struct NoticeHolder : OM::MethodicObject {
    NoticeHolder(int i, void* data) : OM::MethodicObject(i, data) {}
    // Stores the tag, not the pointer, because the object is on its way out and must not be
    // touched after this call. A null argument is recorded as NULL_TAG but still counts as a
    // notice.
    void on_reference_deleted(OM::Object* deleted) override {
        ++notices;
        lastDeleted = deleted ? deleted->Tag() : NULL_TAG;
    }
    // The attribute table below takes the addresses of these ids and of s_classId; the test then
    // names the two attributes by them when it sets the references.
    static inline OM::AttributeId heldAttId{};
    static inline OM::AttributeId plainAttId{};
    static inline int s_classId = 0;
    tag_t m_held = NULL_TAG;
    tag_t m_plain = NULL_TAG;
    int notices = 0;
    tag_t lastDeleted = NULL_TAG;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The two entries have the same type and differ in FlagNoticeOnDelete, so a difference in
// behaviour between m_held and m_plain comes from that flag. The offsets tie each entry to its
// field. NoticeHolder has virtual functions and so is not a standard-layout class, which is why
// the offsetof warning is silenced around the table.
const ClassAttributeStruct kNoticeHolderAttributes[] = {
    host::BlockAttribute(&NoticeHolder::s_classId, &NoticeHolder::heldAttId, "m_held", OM::TypeTag,
                         0x1 | OM::FlagNoticeOnDelete, __builtin_offsetof(NoticeHolder, m_held), nullptr),
    host::BlockAttribute(&NoticeHolder::s_classId, &NoticeHolder::plainAttId, "m_plain", OM::TypeTag, 0x1,
                         __builtin_offsetof(NoticeHolder, m_plain), nullptr),
};
#pragma GCC diagnostic pop
// The literal 2 is the number of entries in kNoticeHolderAttributes and must be changed along with
// the table.
const OM::HostClassParts kNoticeHolderParts{&host::CreateBlock<NoticeHolder>,
                                            &host::SizeOfBlock<NoticeHolder>, kNoticeHolderAttributes, 2,
                                            &NoticeHolder::s_classId};
// Constructed during static initialisation, before any test body runs. Globals of one source file
// are initialised from top to bottom, so the table and the parts must stay above it. The first
// string is the name the test passes to CreateObjectByName.
const OM::HostClassRegistrar noticeHolderRegistrar{
    {"Velt::Testing::NoticeHolder", "Velt::OM::MethodicObject", &kNoticeHolderParts}};

} // namespace

// Holds one object by each kind of tag and deletes them in turn. The plain one goes first, while
// the count is still 0, so that a notice sent wrongly for it cannot be mistaken for the one that
// is due.
TEST_F(StockOffsetPointBuilderHost, DeletingAnObjectHeldByANoticeTagTellsTheHolderAndClearsTheTag) {
    auto* holder = dynamic_cast<NoticeHolder*>(OM::CreateObjectByName("Velt::Testing::NoticeHolder"));
    ASSERT_NE(holder, nullptr);
    const tag_t held = host.geometry().point({1, 2, 3});
    const tag_t other = host.geometry().point({4, 5, 6});
    // References are set through the object model by attribute id rather than by assigning the
    // fields, so that the object model takes part in the link.
    OM::SetReferencedObject(holder, NoticeHolder::heldAttId, held);
    OM::SetReferencedObject(holder, NoticeHolder::plainAttId, other);

    OM::DeleteObject(TAG_ask_pointer_of_tag(other));
    EXPECT_EQ(holder->notices, 0) << "a plain tag gets no notice";
    // m_plain now names an object that is gone: without the flag, a holder has to check the tag
    // itself before using it.
    EXPECT_EQ(holder->m_plain, other) << "and keeps its value";

    OM::DeleteObject(TAG_ask_pointer_of_tag(held));
    EXPECT_EQ(holder->notices, 1);
    // The notice still carries the tag of the deleted object, although m_held reads NULL_TAG once
    // the deletion has returned.
    EXPECT_EQ(holder->lastDeleted, held);
    EXPECT_EQ(holder->m_held, NULL_TAG);
    OM::DeleteObject(holder);
}

// Runs one table of edited objects through ReadDefinition. An offset point answers its base,
// direction and expression; a plain or undefined point answers itself, with no direction and an
// empty expression.
TEST_F(StockOffsetPointBuilderHost, ReadDefinitionAnswersHowThePointWasMade) {
    const tag_t base = host.geometry().point({10, 0, 0});
    const tag_t up = host.geometry().direction({0, 0, 0}, {0, 0, 1});
    const tag_t offset = OffsetPoint(base, up, "5");
    const tag_t surfaceOffset = OffsetPoint(base, up, "2*3");
    // This point has the same base and direction as the unmarked one, which reads as method 1; the
    // mark is what makes it read as 2.
    Mark(surfaceOffset, 2);
    const tag_t markedPlain = host.geometry().point({0, 7, 0});
    Mark(markedPlain, 0);
    const tag_t plain = host.geometry().point({0, 8, 0});
    // Lies at the base (10, 0, 0) plus 5 along z, the place of the offset point that becomes its
    // defining object. The reading must go through the control point to that offset point's own
    // definition.
    const tag_t onOffset = host.model().controlPoint({10, 0, 5});
    host::RoutingAccess::SetDefiningObject(*Geom::Find<ROUTE_control_point>(onOffset), offset);
    const tag_t bare = host.model().controlPoint({30, 0, 0});
    const tag_t stockBase = host.geometry().point({20, 0, 0});
    const tag_t across = host.geometry().direction({0, 0, 0}, {0, 1, 0});
    // Lies 8 along y from stockBase, in agreement with the "8" given to the stock offset. Its
    // definition comes from that stock offset, not from CreateOffsetPoint.
    const tag_t kept = host.geometry().point({20, 8, 0});
    host.model().stockOffsetPoint(kept, stockBase, across, "8");
    struct Case {
        const char* name;
        tag_t edited;
        int method;
        tag_t point;
        tag_t direction;
        std::string expression;
    };
    const Case cases[] = {
        {"an unmarked offset point", offset, 1, base, up, "5"},
        {"an offset point marked 2", surfaceOffset, 2, base, up, "2*3"},
        {"a plain point marked 0", markedPlain, 0, markedPlain, NULL_TAG, ""},
        {"a plain point", plain, 0, plain, NULL_TAG, ""},
        {"a control point on an offset point", onOffset, 1, base, up, "5"},
        {"a control point on nothing", bare, 0, bare, NULL_TAG, ""},
        {"a point of a stock offset", kept, 1, stockBase, across, "8"},
        {"nothing", NULL_TAG, 0, NULL_TAG, NULL_TAG, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockOffsetPointBuilder* builder = Create(c.edited);
        // Starting values that no case expects, so an output left unwritten shows up, above all in
        // the cases that expect 0 or NULL_TAG.
        int method = -1;
        tag_t point = 99, direction = 99;
        char* expression = nullptr;
        ASSERT_EQ(journal->ReadDefinition(builder, &method, &point, &direction, &expression), 0);
        EXPECT_EQ(method, c.method);
        EXPECT_EQ(point, c.point);
        EXPECT_EQ(direction, c.direction);
        // Even an empty expression comes back as a string, not as null, and the caller has to free
        // it.
        ASSERT_NE(expression, nullptr);
        EXPECT_EQ(std::string(expression), c.expression);
        SM_free(expression);
        End(builder);
    }
    char* expression = nullptr;
    int method = 0;
    tag_t point = NULL_TAG, direction = NULL_TAG;
    // A null builder is refused with status 1 and the expression stays null, so there is nothing
    // to free. The count of outstanding blocks that follows then covers the strings freed in the
    // loop.
    EXPECT_EQ(journal->ReadDefinition(nullptr, &method, &point, &direction, &expression), 1);
    EXPECT_EQ(expression, nullptr);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// Validate answers 0 for valid and 1 for not valid. The builder goes from no point to a live point
// to a deleted one, and must notice the last step without another SetPoint.
TEST_F(StockOffsetPointBuilderHost, ValidWhileItHoldsALivePoint) {
    StockOffsetPointBuilder* builder = Create(NULL_TAG);
    EXPECT_EQ(builder->Validate(), 1) << "no point yet";
    const tag_t point = host.geometry().point({1, 1, 1});
    EXPECT_EQ(journal->SetPoint(builder, point), 0);
    EXPECT_EQ(builder->Validate(), 0);
    OM::DeleteObject(TAG_ask_pointer_of_tag(point));
    EXPECT_EQ(builder->Validate(), 1) << "the point was deleted";
    // The refused call on a null builder is journalled too, which is why two calls are expected
    // below.
    EXPECT_EQ(journal->SetPoint(nullptr, point), 1);
    const auto calls = host.journal().calls("Routing.StockOffsetPointBuilder", "SetPoint");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[1], JAM::Value(JAM::TagValue{point}));
    End(builder);
}

// Commits three kinds of point and checks the method recorded on each. It also checks that a
// commit is what keeps a condemned point from being swept.
TEST_F(StockOffsetPointBuilderHost, CommitKeepsTheCondemnedPointAndRecordsItsMethod) {
    const tag_t base = host.geometry().point({0, 0, 0});
    const tag_t along = host.geometry().direction({0, 0, 0}, {1, 0, 0});
    const tag_t kept = OffsetPoint(base, along, "4");
    // The command's own points: a condemned point the builder commits, and one nobody keeps.
    const tag_t first = OM::om().nextTag;
    // The next free tag was read before either condemned point was made, so a sweep starting from
    // it takes in both.
    tag_t condemned = NULL_TAG, loose = NULL_TAG;
    const Math::Point3 at{3, 3, 3};
    ASSERT_EQ(ES_create_point_in_part_condemn(host.model().workPart(), &at, &condemned), 0);
    ASSERT_EQ(ES_create_point_in_part_condemn(host.model().workPart(), &at, &loose), 0);

    auto* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
    StockOffsetPointBuilder* builder = Create(NULL_TAG);
    tag_t result = 99;
    EXPECT_NE(builders->Commit(builder, &result), 0) << "nothing to commit";
    journal->SetPoint(builder, condemned);
    // The failure applies to one commit. The same builder then commits successfully with its point
    // still set, so a failed commit can be retried without setting it up again.
    host.failures().failNext("Builder.Commit", 7);
    EXPECT_EQ(builders->Commit(builder, &result), 7);
    EXPECT_FALSE(host.geometry().userAttribute(condemned, kMethod).has_value())
        << "a failed commit records nothing";
    EXPECT_EQ(builders->Commit(builder, &result), 0);
    EXPECT_EQ(result, condemned);
    EXPECT_EQ(host.geometry().userAttribute(condemned, kMethod), 0);
    End(builder);

    builder = Create(NULL_TAG);
    // No method is given to the builder here: the 1 is worked out from the point being an offset
    // point.
    journal->SetPoint(builder, kept);
    EXPECT_EQ(builders->Commit(builder, &result), 0);
    EXPECT_EQ(host.geometry().userAttribute(kept, kMethod), 1) << "an offset point records method 1";
    End(builder);

    // An edit commits the point it is given, were it the base point of the edited one.
    builder = Create(kept);
    // The edited object is an offset point but the committed one is plain. The recorded 0 shows
    // that the method follows the point committed, not the point edited.
    journal->SetPoint(builder, base);
    EXPECT_EQ(builders->Commit(builder, &result), 0);
    EXPECT_EQ(result, base);
    EXPECT_EQ(host.geometry().userAttribute(base, kMethod), 0) << "a plain point records method 0";
    End(builder);

    // Sweeping comes last, after the commit has had its chance to keep the point. Both points were
    // made in the same way, so the commit accounts for their different fate.
    host::SweepCondemned(first);
    EXPECT_NE(TAG_ask_pointer_of_tag(condemned), nullptr) << "the committed point lasts";
    EXPECT_EQ(TAG_ask_pointer_of_tag(loose), nullptr) << "the point nobody keeps is swept";
}

// Follows the edited object from the builder into a selection block and back: binding fills the
// block, and Subject then reads from the block.
TEST_F(StockOffsetPointBuilderHost, TheSelectionBuiltFromTheBuilderShowsTheEditedObject) {
    const tag_t point = host.geometry().point({2, 0, 0});
    StockOffsetPointBuilder* builder = Create(point);
    // The builder answers itself as the sub-builder for this one block name and null for the
    // other, so the name string has to match exactly.
    EXPECT_EQ(builder->AskSubBuilder("m_pointSelection"), builder);
    EXPECT_EQ(builder->AskSubBuilder("m_pointTool"), nullptr) << "other blocks are built without it";
    auto* selection = host::MakeBlock<UICOMP_selection>("Velt::UICOMP_selection");
    selection->SetBuilder(builder);
    builder->BindSelection(selection);
    tag_t* objects = nullptr;
    // flatten returns the number of objects and hands over an array that the caller frees.
    ASSERT_EQ(selection->flatten(&objects), 1);
    EXPECT_EQ(objects[0], point);
    SM_free(objects);
    EXPECT_EQ(builder->Subject(), point);
    // The block alone is changed here, with no call on the builder. Subject turning to NULL_TAG
    // shows that it keeps no copy of its own.
    selection->gesture(point, UIFW_GESTURE_DESELECT);
    EXPECT_EQ(builder->Subject(), NULL_TAG) << "read of what the block holds";
    // The block was given the builder, so it is ended first, while the builder still exists.
    host.framework().end(selection);
    End(builder);
}
