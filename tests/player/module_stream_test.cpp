/*
 * Checks that the ModuleStream wrappers forward each call to the global file callback table set by
 * SetFileCallbacks, passing the stream's handle. Fakes record every call in a shared log, and the
 * tests compare that log with the expected calls. A null stream or an incomplete table yields
 * nothing and reaches no callback.
 */
#include "module_stream.h"
#include "player/player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kavrin;

namespace {

// Fake callbacks that record how they are called.
struct CallLog {
    std::vector<std::string> calls;
    // Makes FakeOpen return null, to test a failed open.
    bool openFails = false;
};
CallLog callLog;
// Only its address is used, as the handle a successful open returns.
int handleObject;

void* FakeOpen(const char* name) {
    callLog.calls.push_back(std::string("open ") + name);
    return callLog.openFails ? nullptr : &handleObject;
}
void FakeClose(void* handle) {
    // Logs "close ?" for any other handle, so the expected log shows the stream's own handle came
    // through.
    callLog.calls.push_back(handle == &handleObject ? "close" : "close ?");
}
// Returns one less than asked and writes 'X', so the test can tell the wrapper passes on the
// callback's result and buffer rather than the requested count.
std::int32_t FakeRead(void* destination, std::int32_t byteCount, void* handle) {
    callLog.calls.push_back("read " + std::to_string(byteCount));
    static_cast<char*>(destination)[0] = 'X';
    return handle == &handleObject ? byteCount - 1 : -1;
}
void FakeSeek(void* handle, std::int32_t offset, std::uint8_t origin) {
    callLog.calls.push_back("seek " + std::to_string(offset) + " " + std::to_string(origin) +
                            (handle == &handleObject ? "" : " ?"));
}
std::int32_t FakeTell(void* handle) {
    return handle == &handleObject ? 42 : -1;
}

class ModuleStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is global, so each test starts from an empty one.
        callLog = {};
        SetFileCallbacks(FakeOpen, FakeClose, FakeRead, FakeSeek, FakeTell);
    }
    // Clears the global table so no later test calls into these fakes.
    void TearDown() override { SetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr); }
};

TEST_F(ModuleStreamTest, WrappersPassTheirArgumentsAndTheHandle) {
    ModuleStream* stream = ModuleStreamOpen("song.xm");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->handle, &handleObject);
    char buffer[8] = {};
    EXPECT_EQ(ModuleStreamRead(buffer, 8, stream), 7);
    EXPECT_EQ(buffer[0], 'X');
    ModuleStreamSeek(stream, -3, 1);
    EXPECT_EQ(ModuleStreamTell(stream), 42);
    ModuleStreamClose(stream);
    EXPECT_EQ(callLog.calls,
              (std::vector<std::string>{"open song.xm", "read 8", "seek -3 1", "close"}));
}

TEST_F(ModuleStreamTest, FailedOpenGivesNoStream) {
    callLog.openFails = true;
    EXPECT_EQ(ModuleStreamOpen("missing.xm"), nullptr);
    EXPECT_EQ(callLog.calls, (std::vector<std::string>{"open missing.xm"}));
}

TEST_F(ModuleStreamTest, NullStreamDoesNothing) {
    char buffer[4] = {};
    EXPECT_EQ(ModuleStreamRead(buffer, 4, nullptr), 0);
    ModuleStreamSeek(nullptr, 10, 0);
    // With a null stream the wrappers return 0 and the empty log shows no fake ran.
    EXPECT_EQ(ModuleStreamTell(nullptr), 0);
    ModuleStreamClose(nullptr);
    EXPECT_TRUE(callLog.calls.empty());
}

// One null slot empties every slot, not just the null one, so open fails before any fake runs.
TEST_F(ModuleStreamTest, AnyNullCallbackClearsTheWholeTable) {
    ASSERT_TRUE(FileCallbacksComplete());
    SetFileCallbacks(FakeOpen, FakeClose, FakeRead, nullptr, FakeTell);
    EXPECT_FALSE(FileCallbacksComplete());
    EXPECT_EQ(fileCallbacks.open, nullptr);
    EXPECT_EQ(fileCallbacks.close, nullptr);
    EXPECT_EQ(fileCallbacks.read, nullptr);
    EXPECT_EQ(fileCallbacks.tell, nullptr);
    // Opening without callbacks fails cleanly instead of calling through an empty slot.
    EXPECT_EQ(ModuleStreamOpen("song.xm"), nullptr);
    EXPECT_TRUE(callLog.calls.empty());
}

} // namespace
