// The stand-in's unify-path builder: the names and types the collected objects carry, the three
// value sets of a name, typed values read as their type, the three counts of what a commit would
// do, and the commit that lays stock from agreeing stock data and gives components the values,
// taken back by undo.
#include "routing/UnifyPathBuilder.hpp"

#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "control/place_part_control.hpp"
#include "control/stock.hpp"
#include "part/Undo.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

using namespace Velt;
using Routing::CharxMap;
using Routing::RouteCharacteristicValue;

namespace {

// Leaving out the schedule leaves the key out altogether instead of storing an empty text. The
// components are sized this way, so the SCHEDULE that the name-to-type test expects can come only
// from the stock data of the pipes.
CharxMap Sized(double nps, const char* schedule = nullptr) {
    CharxMap charx;
    charx.emplace(UString("NPS"), RouteCharacteristicValue(nps));
    if (schedule)
        charx.emplace(UString("SCHEDULE"), RouteCharacteristicValue(UString(schedule)));
    return charx;
}

// Two stocked pipes of NPS 4 (pipe data of NPS 6 exists too), an elbow of NPS 4 (the library has
// one of NPS 6), a tee of NPS 4 (the library has none of NPS 6) and a support that carries no NPS.
struct UnifyPathBuilderHost : ::testing::Test {
    // The order of these members matters, since they are initialised as declared: the path needs
    // the host, the stocks need the path, and Component() reads host while the later members are
    // still being set.
    hostsim::Host host;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    tag_t pipe4 = host.stock().data(Sized(4, "40"), ROUTE_cross_section::Circle(10.0), "pipe-4");
    // No stock is laid from this data. It is there so that a commit with NPS 6 finds data that
    // also agrees with the pipes' SCHEDULE of 40.
    tag_t pipe6 = host.stock().data(Sized(6, "40"), ROUTE_cross_section::Circle(15.0), "pipe-6");
    tag_t first = host.model().stock({path.segment(0)});
    tag_t second = host.model().stock({path.segment(1)});
    tag_t elbow = Component("elbow", "elbow", Sized(4));
    tag_t tee = Component("tee", "tee", Sized(4));
    // The support has the elbow's KIND, for which the library does have a part of NPS 6, so the
    // missing NPS alone must keep it unchanged.
    tag_t support = Component("support", "elbow", {});
    Routing::UnifyPathBuilder* builder = nullptr;

    // The builder is made last, once the stocks carry their data and the library is filled.
    UnifyPathBuilderHost() {
        host.stock().layFrom(first, pipe4);
        host.stock().layFrom(second, pipe4);
        const struct {
            const char* name;
            const char* kind;
            double nps;
        } parts[] = {{"ELBOW-4", "elbow", 4}, {"ELBOW-6", "elbow", 6}, {"TEE-4", "tee", 4}};
        for (const auto& part : parts) {
            host::LibraryPartFile file;
            file.partName = part.name;
            file.charx = Sized(part.nps);
            // KIND is what keeps the tee from being given ELBOW-6: by NPS alone that part would
            // agree with a value of 6.
            file.charx.emplace(UString("KIND"), RouteCharacteristicValue(UString(part.kind)));
            host.placeParts().addPartFile(file);
        }
        // The stock body of the first pipe, the second pipe's segment and the three components.
        const std::vector<tag_t> objects{host.model().stockBodies(first).front(), path.segment(1), elbow, tee,
                                         support};
        tag_t made = NULL_TAG;
        // An ASSERT macro returns from its function and cannot be used in a constructor, so a
        // failure here lets the test go on, and the first test asserts that the builder is there.
        EXPECT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                      ->CreateUnifyPathBuilder(CONTEXT_ask_work_part(), static_cast<int>(objects.size()),
                                               objects.data(), &made),
                  0);
        builder = dynamic_cast<Routing::UnifyPathBuilder*>(TAG_ask_pointer_of_tag(made));
    }
    // The body of a destructor runs before the members are destroyed, so the builder is deleted
    // while the host still exists.
    ~UnifyPathBuilderHost() override { OM::DeleteObject(builder); }

    // The map is taken by value, so KIND is added to a copy and the caller's map stays as it was.
    tag_t Component(const char* part, const char* kind, CharxMap charx) {
        charx.emplace(UString("KIND"), RouteCharacteristicValue(UString(kind)));
        const tag_t made = host.model().component(host.model().part(part));
        host.model().setCharacteristics(made, charx);
        return made;
    }
    // The value is set through the interface and not on the builder directly, so that the call
    // appears in the journal, where a test counts it.
    int Set(int type, const char* name, const char* value) {
        return JAM::GetInterface<Routing::UnifyPathBuilderInterface>("Routing.UnifyPathBuilder")
            ->SetCharxValue(builder, type, name, value);
    }
    // The counts are, in order, the objects that would change, those with no match for the values,
    // and those left as they are. Starting from -1 tells a count that was not written from a true
    // zero.
    std::array<int, 3> Counts() const {
        std::array<int, 3> counts{-1, -1, -1};
        builder->GetChangeCounts(&counts[0], &counts[1], &counts[2]);
        return counts;
    }
};

TEST_F(UnifyPathBuilderHost, TheCollectedObjectsOfferTheirNamesWithTypesAndEachNameItsThreeValueSets) {
    ASSERT_NE(builder, nullptr);
    std::map<std::string, int> types{{"stale", 9}};
    builder->GetCharxNameToTypeMap(&types);
    // Type 1 belongs to NPS, which is stored as a double, and type 2 to the names stored as text.
    EXPECT_EQ(types, (std::map<std::string, int>{{"KIND", 2}, {"NPS", 1}, {"SCHEDULE", 2}}))
        << "a stock's from its stock data; the map replaced";

    // This third pipe is laid after the builder was made and is not among its objects. Its 8 must
    // therefore be missing from the selected values yet present in the other two sets, which also
    // shows that those sets are not fixed when the builder is created.
    const hostsim::Path elsewhere = host.model().linearPath({{0, 500, 0}, {100, 500, 0}});
    host.stock().layFrom(host.model().stock({elsewhere.segment(0)}),
                         host.stock().data(Sized(8), ROUTE_cross_section::Circle(20.0), "pipe-8"));
    Routing::CharxValueSet selected, workPart, library;
    builder->GetCharxValueSets("nps", &selected, &workPart, &library);
    const auto nps = [](std::initializer_list<double> values) {
        Routing::CharxValueSet set;
        for (double v : values)
            set.insert(RouteCharacteristicValue(v));
        return set;
    };
    EXPECT_EQ(selected, nps({4})) << "letter case ignored";
    EXPECT_EQ(workPart, nps({4, 8})) << "every stock and component of the work part";
    // The 6 comes from ELBOW-6 and from the unused pipe data. Nothing in the work part carries it,
    // so it is in this set alone.
    EXPECT_EQ(library, nps({4, 6, 8})) << "placeable parts and stock data";
    EXPECT_EQ(builder->GetPluginObjects().size(), 5u);
}

TEST_F(UnifyPathBuilderHost, AValueIsReadAsItsTypeAndARefusalChangesNothing) {
    const struct {
        const char* name;
        int type;
        const char* value;
        int status;
        const char* held; // the value of "NPS" afterwards, as text; null: none
    } cases[] = {
        {"an integer", Routing::UnifyIntegerAttribute, "12", 0, "12"},
        {"an integer with a fraction", Routing::UnifyIntegerAttribute, "12.5",
         ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED, "12"},
        {"a real", Routing::UnifyRealAttribute, "6", 0, "6"},
        {"a real with trailing text", Routing::UnifyRealAttribute, "6 in",
         ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED, "6"},
        {"a type of no value", 7, "6", ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED, "6"},
        {"any text as a string", Routing::UnifyStringAttribute, "6 in", 0, "6 in"},
        {"the empty text takes it away", Routing::UnifyRealAttribute, "", 0, nullptr},
    };
    // The rows share one builder and depend on their order: a refused row must still hold what the
    // last accepted row set. "12.5" as an integer is refused, for example, and leaves the 12 of
    // the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Set(c.type, "NPS", c.value), c.status);
        auto held = builder->GetValues().find(UString("NPS"));
        // Reading the value as text lets one column of the table cover integers, reals and
        // strings; the real 6 reads as "6".
        EXPECT_EQ(held == builder->GetValues().end() ? std::string("none")
                                                     : held->second.GetUStringValue().str(),
                  c.held ? c.held : "none");
    }
    EXPECT_EQ(JAM::GetInterface<Routing::UnifyPathBuilderInterface>("Routing.UnifyPathBuilder")
                  ->SetCharxValue(nullptr, Routing::UnifyRealAttribute, "NPS", "6"),
              ROUTE_ERR_NULL_STOCK);
    // Refused calls are journalled too: seven rows and the call without a builder make eight.
    EXPECT_EQ(host.journal().calls("Routing.UnifyPathBuilder", "SetCharxValue").size(), 8u);
}

TEST_F(UnifyPathBuilderHost, TheCountsTellWhatACommitWouldDoAndTheCommitDoesItUnderOneUndoMark) {
    // The three counts add up to the five collected objects here and after each later step.
    EXPECT_EQ(Counts(), (std::array<int, 3>{0, 0, 5})) << "no values: nothing changes";
    ASSERT_EQ(Set(Routing::UnifyRealAttribute, "NPS", "6"), 0);
    EXPECT_EQ(Counts(), (std::array<int, 3>{3, 1, 1})) << "two pipes and the elbow; no tee of 6; the support";
    tag_t made = NULL_TAG;
    ASSERT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &made), 0);
    // The stocks now refer to the other stock data itself, so the tags are compared and not the
    // values.
    EXPECT_EQ(Routing::GetStockData(first), pipe6);
    EXPECT_EQ(Routing::GetStockData(second), pipe6);
    Routing::RouteCharacteristicValue value;
    ASSERT_TRUE(Routing::GetCharxValueFromPartOccurrence(elbow, UString("NPS"), &value));
    EXPECT_DOUBLE_EQ(value.GetRealValue(), 6.0);
    ASSERT_TRUE(Routing::GetCharxValueFromPartOccurrence(tee, UString("NPS"), &value));
    EXPECT_DOUBLE_EQ(value.GetRealValue(), 4.0) << "no part for the values";
    EXPECT_FALSE(Routing::GetCharxValueFromPartOccurrence(support, UString("NPS"), &value))
        << "a name a holder lacks is not given to it";
    // The two pipes and the elbow already have the value now and join the support, which makes
    // four unchanged. The tee still finds no part.
    EXPECT_EQ(Counts(), (std::array<int, 3>{0, 1, 4}));

    ASSERT_FALSE(host.undoMarks().empty());
    EXPECT_EQ(host.undoMarks().back().name, "Unify Path");
    // Going back to the last mark alone restores both the stock data and the elbow's value, so the
    // commit must have made both changes after that one mark.
    ASSERT_EQ(UNDO_undo_to_mark(host.undoMarks().back().id), 0);
    EXPECT_EQ(Routing::GetStockData(first), pipe4);
    ASSERT_TRUE(Routing::GetCharxValueFromPartOccurrence(elbow, UString("NPS"), &value));
    EXPECT_DOUBLE_EQ(value.GetRealValue(), 4.0);
}

} // namespace
