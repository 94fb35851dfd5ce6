#include "platform/testing/faults.h"
#include "platform/testing/window_spy.h"
#include "platform/win32.h"
#include "windowing.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// One message as the window procedure got it; received keeps them in arrival order.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window procedure is a plain function, so it shares state with the tests through these globals.
// SetUp resets only received and createResult; createdName and createdWidth keep the last
// WM_CREATE's values.
std::vector<Received> received;
LRESULT createResult = 0;
std::string createdName;
int createdWidth = 0;

// Records what it gets; WM_CLOSE and anything unknown go to DefWindowProcA.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({message, wParam, lParam});
    if (message == WM_CREATE) {
        // On WM_CREATE, lParam points at a CREATESTRUCTA filled from CreateWindowExA's arguments,
        // so a Create() call records "Title" and 640.
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        createdName = create->lpszName;
        createdWidth = create->cx;
        // A test sets -1 here to make creation fail, which then also sends WM_DESTROY.
        return createResult;
    }
    if (message == WM_DESTROY)
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Only the size, procedure and name are set; every other class field stays zero.
WNDCLASSEXA TestClass(const char* name) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = name;
    return windowClass;
}

std::vector<UINT> ReceivedMessages() {
    std::vector<UINT> messages;
    for (const Received& r : received)
        messages.push_back(r.message);
    return messages;
}

class WindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ResetWindowing();
        platform::testing::ClearFaults();
        received.clear();
        createResult = 0;
        WNDCLASSEXA windowClass = TestClass("TestClass");
        // Registered as "TestClass" but created as "testclass": class names match regardless of
        // case, and for the same reason "TESTCLASS" is rejected later as a duplicate.
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
    }
    void TearDown() override { platform::testing::ClearFaults(); }

    // The window is WS_VISIBLE, so it is due a WM_PAINT from the moment it exists.
    HWND Create(int x = 0, int y = 0) {
        return CreateWindowExA(0, "testclass", "Title", WS_POPUP | WS_VISIBLE, x, y, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);
    }

    // Once the posted messages are taken, only the paint a shown window waits for is left.
    static void ExpectOnlyPaintLeft(HWND window) {
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, UINT{WM_PAINT});
        EXPECT_EQ(message.hwnd, window);
    }

    // Takes one message if there is one and dispatches it.
    bool PumpOne(MSG& message) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            return false;
        // WM_QUIT belongs to no window, so it is not dispatched; true still tells the caller the
        // queue was not empty.
        if (message.message != WM_QUIT)
            DispatchMessageA(&message);
        return true;
    }
};

TEST_F(WindowsTest, CreationSendsCreateAndDestructionSendsDestroy) {
    HWND window = Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ReceivedMessages(), std::vector<UINT>{WM_CREATE});
    EXPECT_EQ(createdName, "Title");
    EXPECT_EQ(createdWidth, 640);
    EXPECT_TRUE(IsWindow(window));

    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(ReceivedMessages(), (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
    // A second destroy and a post to the dead handle both fail rather than act on it.
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
}

TEST_F(WindowsTest, CloseGoesThroughDefWindowProcToDestroy) {
    HWND window = Create();
    std::vector<UINT> seenByDefault;
    // The spy is removed again after the pump, because its lambda holds a reference to this test's
    // local vector.
    platform::testing::SpyOnDefWindowProc(
        [&](HWND, UINT message, WPARAM, LPARAM) { seenByDefault.push_back(message); });
    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    MSG message;
    // One dispatch gives WM_CLOSE, whose default handling destroys the window, so WM_DESTROY
    // arrives inside the same call.
    ASSERT_TRUE(PumpOne(message));
    platform::testing::SpyOnDefWindowProc(nullptr);

    EXPECT_EQ(ReceivedMessages(), (std::vector<UINT>{WM_CREATE, WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(seenByDefault, std::vector<UINT>{WM_CLOSE});
    EXPECT_FALSE(IsWindow(window));
    // The destroyed window leaves no pending paint behind, so the queue is empty.
    EXPECT_FALSE(PumpOne(message));
}

TEST_F(WindowsTest, PeekTakesOneMessageAtATimeInOrder) {
    HWND window = Create();
    PostMessageA(window, WM_USER, 1, 10);
    PostMessageA(window, WM_USER + 1, 2, 20);
    MSG message;
    // PM_NOREMOVE leaves the message queued, so the next PM_REMOVE returns the same WM_USER with
    // its parameters.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, UINT{WM_USER});
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.message, UINT{WM_USER});
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(message.lParam, 10);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, UINT{WM_USER + 1});
    ExpectOnlyPaintLeft(window);
    EXPECT_EQ(received.size(), 1u) << "peeking dispatches nothing";
}

TEST_F(WindowsTest, QuitComesAfterPostedMessagesWithItsCode) {
    HWND window = Create();
    // Quit is posted first yet is returned only after the WM_USER posted later.
    PostQuitMessage(7);
    PostMessageA(window, WM_USER, 0, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, UINT{WM_USER});
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, UINT{WM_QUIT});
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, 7u);
    ExpectOnlyPaintLeft(window);
}

TEST_F(WindowsTest, DestroyingAWindowDropsItsPostedMessages) {
    HWND first = Create();
    HWND second = Create();
    PostMessageA(first, WM_USER, 0, 0);
    PostMessageA(second, WM_USER + 1, 0, 0);
    // Only the first window's WM_USER is dropped; the second's is still queued.
    DestroyWindow(first);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, second);
    ExpectOnlyPaintLeft(second);
}

// As Windows does: a shown window is to be painted, and WM_PAINT comes on every peek that finds
// nothing posted until the window is painted (here by DefWindowProcA). A procedure that answers
// it without painting, as the intro's does, gets it again and again.
TEST_F(WindowsTest, PaintComesUntilTheWindowIsPainted) {
    HWND shown = Create();
    HWND hidden = CreateWindowExA(0, "testclass", "Hidden", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(hidden, nullptr);
    MSG message;
    // Removing WM_PAINT without dispatching it paints nothing, so each of the three peeks returns
    // it again; the hidden window never gets one.
    for (int peek = 0; peek < 3; ++peek) {
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, UINT{WM_PAINT});
        EXPECT_EQ(message.hwnd, shown);
    }
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE))
        << "outside the range asked for";
    // This dispatches the WM_PAINT taken in the loop; DefWindowProcA paints the window, so the
    // final peek finds nothing.
    DispatchMessageA(&message);
    // Two WM_CREATEs, one for each window created.
    EXPECT_EQ(ReceivedMessages(), (std::vector<UINT>{WM_CREATE, WM_CREATE, WM_PAINT}));
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowsTest, MessagesPostedFromAnotherThreadReachTheWindowsThread) {
    HWND window = Create();
    // Starts true so the test fails if the thread never makes its peek.
    bool otherThreadFoundOne = true;
    std::thread poster([&] {
        PostMessageA(window, WM_USER, 5, 0);
        MSG message;
        // The post reaches the queue of the window's own thread, so the poster's queue stays
        // empty.
        otherThreadFoundOne = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    });
    poster.join();
    EXPECT_FALSE(otherThreadFoundOne);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 5u);
}

TEST_F(WindowsTest, CreationFailsWhenCreateSaysSoAndTheWindowIsDestroyed) {
    createResult = -1;
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(ReceivedMessages(), (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
}

TEST_F(WindowsTest, RegistrationRejectsBadClasses) {
    WNDCLASSEXA wrongSize = TestClass("Other");
    // 48 is not sizeof(WNDCLASSEXA), so the size check rejects it.
    wrongSize.cbSize = 48;
    WNDCLASSEXA noProcedure = TestClass("Other");
    noProcedure.lpfnWndProc = nullptr;
    WNDCLASSEXA sameNameOtherCase = TestClass("TESTCLASS");
    for (const WNDCLASSEXA* bad : {&wrongSize, &noProcedure, &sameNameOtherCase})
        EXPECT_EQ(RegisterClassExA(bad), 0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    // None of the "Other" classes was registered, so creating one fails.
    EXPECT_EQ(CreateWindowExA(0, "Other", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowsTest, InjectedFaultsFailRegistrationAndCreation) {
    WNDCLASSEXA windowClass = TestClass("Another");
    // The injected fault fails only the next call; the retry succeeds.
    platform::testing::FailCall("RegisterClassExA");
    EXPECT_EQ(RegisterClassExA(&windowClass), 0);
    EXPECT_NE(RegisterClassExA(&windowClass), 0);

    platform::testing::FailCall("CreateWindowExA");
    EXPECT_EQ(Create(), nullptr);
    // A creation failed by a fault sends not even WM_CREATE.
    EXPECT_TRUE(received.empty()) << "a failed creation sends nothing";
    EXPECT_NE(Create(), nullptr);
}

TEST_F(WindowsTest, ClientAreaIsTheWholePopUpAtItsPosition) {
    // A pop-up has no frame, so the client area is the full 640 by 480 and its origin is the
    // window position.
    HWND window = Create(10, 20);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    POINT origin = {0, 0};
    ASSERT_TRUE(ClientToScreen(window, &origin));
    EXPECT_EQ(origin.x, 10);
    EXPECT_EQ(origin.y, 20);
    ASSERT_TRUE(OffsetRect(&client, origin.x, origin.y));
    EXPECT_EQ(client.left, 10);
    // 480 plus the offset of 20 gives 500.
    EXPECT_EQ(client.bottom, 500);

    RECT rect;
    ASSERT_TRUE(SetRect(&rect, 1, 2, 3, 4));
    // Weighting the fields 1, 10, 100 and 1000 gives 4321 only when left, top, right and bottom
    // are 1, 2, 3 and 4.
    EXPECT_EQ(rect.left + rect.top * 10 + rect.right * 100 + rect.bottom * 1000, 4321);
    EXPECT_FALSE(GetClientRect(nullptr, &rect));
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 0, 0));
}

} // namespace
