// The main of every test suite: each finding of a Host's end check fails the test that was
// running when the Host's state was thrown away.
#include "control/end_check.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    hostsim::SetEndCheckReporter([](const hostsim::Findings& findings) {
        for (const auto& finding : findings)
            ADD_FAILURE() << "left at the end of the test: " << finding;
    });
    const int result = RUN_ALL_TESTS();
    hostsim::SetEndCheckReporter(nullptr);
    return result;
}
