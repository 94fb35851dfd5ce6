// Backend tables name only what the backend does; registering one fills in the rest.
#include "platform/backend.h"
#include "platform/headless_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Restores the headless backend after each test, so later tests never run against a table that was
// registered here.
class BackendTableTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::UseBackend(platform::HeadlessBackend()); }
};

TEST_F(BackendTableTest, EntriesLeftOutDoNothingAndOfferNoDisplay) {
    // A table with only a name: UseBackend fills in every other entry. The display entries report
    // failure and give a reason, and the remaining calls must return without effect, even with
    // null windows.
    platform::UseBackend({.name = "bare"});
    const platform::Backend& backend = platform::CurrentBackend();
    EXPECT_STREQ(backend.name, "bare");
    std::string why;
    EXPECT_FALSE(backend.DisplayAvailable(why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(backend.SetDisplayMode(640, 480, 16));
    const std::uint16_t pixel = 0;
    backend.Start();
    backend.OpenWindow(nullptr, "window", 640, 480);
    backend.Present({&pixel, 1, 1, 1});
    backend.SetCursorVisible(false);
    backend.PumpInput();
    backend.RestoreDisplayMode();
    backend.CloseWindow(nullptr);
    backend.Stop();
}

TEST_F(BackendTableTest, TheBackendsOwnEntriesAreKept) {
    int presented = 0;
    // Present must reach this capture exactly once, which shows that the headless table's own
    // entry survived registration. Clearing the capture at the end drops the lambda that refers to
    // the local counter.
    platform::SetHeadlessCapture([&presented](const platform::Frame&) { ++presented; });
    platform::UseBackend(platform::HeadlessBackend());
    const platform::Backend& backend = platform::CurrentBackend();
    std::string why;
    EXPECT_TRUE(backend.DisplayAvailable(why));
    EXPECT_TRUE(backend.SetDisplayMode(640, 480, 16));
    const std::uint16_t pixel = 0;
    backend.Present({&pixel, 1, 1, 1});
    EXPECT_EQ(presented, 1);
    platform::SetHeadlessCapture(nullptr);
}

} // namespace
