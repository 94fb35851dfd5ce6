// The intro as a viewer sees it, on an X server of its own (Xvfb at 1366 x 768): its window, its
// size full screen and in a window, its icon, the hidden cursor, Alt+Enter, the picture scaled by
// a whole multiple with black borders, and its end by Esc and by the close button.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int ScreenWidth = 1366;
constexpr int ScreenHeight = 768;
const char* const Title = "Kavrin DirectDraw Wrapper";

// Windows come and go while the program sets up; asking about one that went is no failure.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Waits up to ten seconds for `done`.
bool WaitFor(const std::function<bool()>& done) {
    for (int tries = 0; tries < 500; ++tries) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            int outputDescriptor = -1) {
    pid_t child = fork();
    if (child != 0)
        return child;
    for (const std::string& setting : environment)
        putenv(const_cast<char*>(setting.c_str()));
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    if (outputDescriptor < 0)
        dup2(quiet, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

class IntroOnScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed: the intro is not tried on a screen";
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // Xvfb picks a free display number and writes it to `ready` once it takes clients.
        server = Start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                        std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24",
                        "-nolisten", "tcp"},
                       {});
        close(ready[1]);
        char number[16] = {};
        ssize_t got = read(ready[0], number, sizeof number - 1);
        close(ready[0]);
        ASSERT_GT(got, 0) << "Xvfb did not start";
        displayName = ":" + std::string(number, std::strcspn(number, "\n"));
        display = XOpenDisplay(displayName.c_str());
        ASSERT_NE(display, nullptr);
        XSetErrorHandler(IgnoreErrors);
    }

    void TearDown() override {
        if (intro > 0) {
            kill(intro, SIGKILL);
            waitpid(intro, nullptr, 0);
        }
        if (display != nullptr)
            XCloseDisplay(display);
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    void StartIntro(bool windowed) {
        std::vector<std::string> environment = {"DISPLAY=" + displayName, "SDL_AUDIODRIVER=dummy"};
        if (windowed)
            environment.push_back("INTRO_WINDOWED=1");
        intro = Start({INTRO}, environment);
    }

    Window FindIntroWindow() {
        Window found = 0;
        WaitFor([&] {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
            for (unsigned i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display, children[i], &name) && name != nullptr &&
                    std::strcmp(name, Title) == 0 &&
                    XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
            XFree(children);
            return found != 0;
        });
        return found;
    }

    // Waits until the window has that size, and says whether it came.
    bool HasSize(Window window, int width, int height) {
        return WaitFor([&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(display, window, &attributes) &&
                   attributes.width == width && attributes.height == height &&
                   attributes.map_state == IsViewable;
        });
    }

    void Key(Window window, const char* keys) {
        std::string command = "DISPLAY=" + displayName + " xdotool key --window " +
                              std::to_string(window) + " " + keys;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // The intro's exit status, once it has ended.
    int ExitStatus() {
        int status = -1;
        bool ended = WaitFor([&] { return waitpid(intro, &status, WNOHANG) == intro; });
        intro = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The first image of the window's icon property: its width and height.
    std::pair<long, long> IconSize(Window window) {
        Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        std::pair<long, long> size = {0, 0};
        if (XGetWindowProperty(display, window, icon, 0, 2, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            count == 2)
            size = {reinterpret_cast<long*>(data)[0], reinterpret_cast<long*>(data)[1]};
        XFree(data);
        return size;
    }

    // Whether the pointer, moved over the window, shows nothing there.
    bool CursorHidden(Window window) {
        XWarpPointer(display, None, window, 0, 0, 0, 0, 100, 100);
        XSync(display, False);
        return WaitFor([&] {
            XFixesCursorImage* cursor = XFixesGetCursorImage(display);
            bool hidden = cursor != nullptr;
            for (int i = 0; hidden && i < cursor->width * cursor->height; ++i)
                hidden = (cursor->pixels[i] >> 24 & 0xFF) == 0;
            XFree(cursor);
            return hidden;
        });
    }

    // The screen is black outside the centred 640 x 480 picture, and the picture is not.
    void ExpectPictureAtWholeScaleWithBorders() {
        const int left = (ScreenWidth - 640) / 2, top = (ScreenHeight - 480) / 2;
        bool pictureShown = WaitFor([&] {
            XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, 640, 480,
                                      AllPlanes, ZPixmap);
            long lit = 0;
            for (int y = 0; y < 480; y += 4)
                for (int x = 0; x < 640; x += 4)
                    lit += (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
            XDestroyImage(image);
            return lit > 1000;
        });
        EXPECT_TRUE(pictureShown);
        XImage* screen = XGetImage(display, DefaultRootWindow(display), 0, 0, ScreenWidth,
                                   ScreenHeight, AllPlanes, ZPixmap);
        long litOutside = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                if (x < left || x >= left + 640 || y < top || y >= top + 480)
                    litOutside += (XGetPixel(screen, x, y) & 0xFFFFFF) != 0;
        XDestroyImage(screen);
        EXPECT_EQ(litOutside, 0);
    }

    pid_t server = -1;
    pid_t intro = -1;
    std::string displayName;
    Display* display = nullptr;
};

TEST_F(IntroOnScreenTest, FullScreenThenAWindowWithAltEnterAndEscEnds) {
    StartIntro(false);
    Window window = FindIntroWindow();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(HasSize(window, ScreenWidth, ScreenHeight));
    EXPECT_EQ(IconSize(window), std::make_pair(32L, 32L));
    EXPECT_TRUE(CursorHidden(window));
    ExpectPictureAtWholeScaleWithBorders();

    // Twice the picture does not fit on 768 lines: a window of the picture's own size.
    Key(window, "alt+Return");
    EXPECT_TRUE(HasSize(window, 640, 480));
    ExpectPictureAtWholeScaleWithBorders();

    Key(window, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(IntroOnScreenTest, AWindowThenFullScreenAndTheCloseButtonEnds) {
    StartIntro(true);
    Window window = FindIntroWindow();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(HasSize(window, 640, 480));
    EXPECT_TRUE(CursorHidden(window));

    Key(window, "alt+Return");
    EXPECT_TRUE(HasSize(window, ScreenWidth, ScreenHeight));
    Key(window, "F11");
    EXPECT_TRUE(HasSize(window, 640, 480));

    // What a window manager sends when its close button is pressed.
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    EXPECT_EQ(ExitStatus(), 0);
}

} // namespace
