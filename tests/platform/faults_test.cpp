/*
 * Checks the named fault hooks: FailCall fails one chosen later call to a name, FailEveryCall
 * fails each call until ClearFaults, and CallCount counts calls per name and is cleared with the
 * faults.
 */
#include "faults.h"
#include "platform/testing/faults.h"

#include <gtest/gtest.h>

namespace {

using platform::CallFails;
using namespace platform::testing;

TEST(FaultsTest, TheArmedCallFailsOnceAndOthersPass) {
    ClearFaults();
    CallFails("Sample");
    // The 2 counts from the arming: the first later call passes and the second fails, while the
    // count of 4 still includes the call made before arming.
    FailCall("Sample", 2);
    EXPECT_FALSE(CallFails("Sample"));
    EXPECT_FALSE(CallFails("Other"));
    EXPECT_TRUE(CallFails("Sample"));
    EXPECT_FALSE(CallFails("Sample"));
    EXPECT_EQ(CallCount("Sample"), 4);
    ClearFaults();
    EXPECT_EQ(CallCount("Sample"), 0);
}

TEST(FaultsTest, EveryCallFailsUntilCleared) {
    ClearFaults();
    FailEveryCall("Sample");
    EXPECT_TRUE(CallFails("Sample"));
    EXPECT_TRUE(CallFails("Sample"));
    ClearFaults();
    EXPECT_FALSE(CallFails("Sample"));
}

} // namespace
