// The stand-in's plug-in registry and test plug-in, and the host's run-time environment: a
// lookup finds what is offered under the name and tells whether it runs in the host's
// environment; the test plug-in records what it was handed and where it ran, then answers or
// throws as told.
#include "base/Base.hpp"
#include "base/Env.hpp"
#include "control/hostsim.hpp"
#include "routing/Plugins.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Velt;

namespace {

// Names are matched exactly, so "unify_path" finds nothing although "UNIFY_PATH" is offered. The
// registry notes each lookup in order, including those that find nothing, the empty name and the
// one made after the withdrawal, which gives five entries.
TEST(PluginsHost, ALookupFindsWhatIsOfferedUnderTheNameAndTellsWhereItRuns) {
    hostsim::Host host;
    host.plugins().offerTestPlugin("UNIFY_PATH", true);
    host.plugins().offerTestPlugin("OTHER", false);
    const struct {
        const char* name;
        bool found;
        bool inEnvironment;
    } cases[] = {
        {"UNIFY_PATH", true, true}, {"OTHER", true, false}, {"unify_path", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts as the opposite of the expected value, so a lookup that left it
        // unwritten would fail the comparison. This matters for the names not found, where false
        // has to be written and not just left standing.
        bool inEnvironment = !c.inEnvironment;
        EXPECT_EQ(ROUTE_resolve_plugin(c.name, &inEnvironment) != nullptr, c.found);
        EXPECT_EQ(inEnvironment, c.inEnvironment);
    }
    host.plugins().withdraw("UNIFY_PATH");
    // The second argument may be null when the caller does not ask about the environment.
    EXPECT_EQ(ROUTE_resolve_plugin("UNIFY_PATH", nullptr), nullptr) << "withdrawn";
    EXPECT_EQ(host.plugins().lookups(),
              (std::vector<std::string>{"UNIFY_PATH", "OTHER", "unify_path", "", "UNIFY_PATH"}));
}

TEST(PluginsHost, TheTestPluginRecordsItsRecordAndEnvironmentThenAnswersOrThrowsAsTold) {
    hostsim::Host host;
    host.plugins().offerTestPlugin();
    ROUTE_plugin_fn plugin = ROUTE_resolve_plugin("UNIFY_PATH", nullptr);
    ASSERT_NE(plugin, nullptr);
    tag_t objects[] = {11, 12, 13};
    const struct {
        const char* name;
        // Run just before the plug-in is called, since the registry holds the behaviour that the
        // next call shows.
        std::function<void()> tell;
        std::string outcome;
    } cases[] = {
        {"answers", [&] { host.plugins().answer(5); }, "5"},
        {"throws a standard exception", [&] { host.plugins().throwStandard("no licence"); },
         "std no licence"},
        {"throws the host's error", [&] { host.plugins().throwHostError(1525100, "bad object"); },
         "host 1525100 bad object"},
        {"throws something else", [&] { host.plugins().throwOther(9); }, "other 9"},
    };
    // Set once ahead of the loop, so every case must report environment 2 and not the 1 a host
    // starts with.
    RTENV_set_env(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.tell();
        ROUTE_unify_path_plugin_data_s record{3, objects, 0};
        std::string outcome;
        try {
            outcome = std::to_string(plugin(&record));
        } catch (const Error::Exception& e) {
            outcome = "host " + std::to_string(e.Code()) + " " + e.Message();
        } catch (const std::exception& e) {
            outcome = std::string("std ") + e.what();
        } catch (const host::TestPluginAbort& e) {
            outcome = "other " + std::to_string(e.code);
        }
        EXPECT_EQ(outcome, c.outcome);
        // Calling back() on an empty vector is undefined, hence the assertion. A call is recorded
        // before the plug-in answers or throws, so the throwing cases leave an entry too.
        ASSERT_FALSE(host.plugins().calls().empty());
        const auto& call = host.plugins().calls().back();
        EXPECT_EQ(call.objects, (std::vector<tag_t>{11, 12, 13}));
        EXPECT_EQ(call.environment, 2) << "the environment it ran in";
    }
    host.plugins().answer(0);
    // A record without objects is accepted, and the null array is noted by a flag of its own. With
    // the four cases above this makes five calls.
    ROUTE_unify_path_plugin_data_s empty{0, nullptr, 0};
    EXPECT_EQ(plugin(&empty), 0);
    EXPECT_TRUE(host.plugins().calls().back().objectsNull);
    EXPECT_EQ(host.plugins().calls().size(), 5u);
}

TEST(PluginsHost, TheRunTimeEnvironmentKeepsWhatWasSetUntilTheHostIsReset) {
    hostsim::Host host;
    EXPECT_EQ(RTENV_ask_env(), 1) << "the host starts in the interactive environment";
    RTENV_set_env(2);
    RTENV_set_env(3);
    EXPECT_EQ(RTENV_ask_env(), 3);
    // The log keeps each value that was set, while asking gives the last one.
    EXPECT_EQ(host.plugins().environmentsSet(), (std::vector<int>{2, 3}));
    // The reset is static and works while the host object lives; the same object then shows an
    // empty log.
    hostsim::Host::reset();
    EXPECT_EQ(RTENV_ask_env(), 1);
    EXPECT_TRUE(host.plugins().environmentsSet().empty());
}

} // namespace
