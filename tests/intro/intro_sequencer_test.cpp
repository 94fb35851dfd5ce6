// The intro's hooks on the software display with test pictures: a transparent background, a font
// and strips whose colours say what was drawn, and a ball with marked corners. Frames are read
// as presented; the sequencer's plain values are read and set where a case needs a position.
#include "shell/intro_hooks.h"
#include "shell/program_window.h"
#include "show_state.h"

#include "ddraw_test_fixture.h"
#include "platform/resources.h"
#include "show_test_art.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testsupport;
using platform::testing::FailCall;
using platform::testing::FailEveryCall;
using platform::testing::LiveDirectDrawObjects;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const auto backgroundDib = Dib(640, 480, [](int, int) -> std::uint16_t { return 0; });
const auto fontDib = FontAtlasDib();
const auto strip103 = StripDib(103, 210);
const auto strip104 = StripDib(104, 136);
const auto strip105 = StripDib(105, 238);
const auto strip106 = StripDib(106, 314);
const auto ballDib = BallDib();
const std::string scrollText = "HI";

platform::ResourceData Bitmap(int number, const std::vector<std::uint8_t>& dib) {
    return {{2, nullptr},
            {static_cast<WORD>(number), nullptr},
            dib.data(),
            static_cast<DWORD>(dib.size())};
}

const platform::ResourceData showResources[] = {
    Bitmap(101, backgroundDib),
    Bitmap(102, fontDib),
    Bitmap(103, strip103),
    Bitmap(104, strip104),
    Bitmap(105, strip105),
    Bitmap(106, strip106),
    Bitmap(107, ballDib),
    {{6, nullptr},
     {1, nullptr},
     reinterpret_cast<const unsigned char*>(scrollText.data()),
     static_cast<DWORD>(scrollText.size())},
};

// Frames the scroller takes over "HI": 213 + 6 x 2 drawn, then the one that finds it gone.
constexpr int ScrollerFrames = 213 + 6 * 2 + 1;
constexpr int StripFrames = 222 + 183 + 161 + 193;

// What a frame shows besides the balls: "scroller", "strip 106", ...
std::set<std::string> Shown(const RecordedFrame& frame) {
    std::set<std::string> shown;
    for (const Rectangle& r : RectanglesOn(frame)) {
        if (r.colour >= GlyphColour(0) && r.colour <= GlyphColour(95))
            shown.insert("scroller");
        for (int bitmap : {103, 104, 105, 106})
            if (r.colour == StripColour(bitmap))
                shown.insert("strip " + std::to_string(bitmap));
    }
    return shown;
}

// The pixels of every picture the show loads.
std::vector<std::vector<BYTE>> Pictures() {
    std::vector<std::vector<BYTE>> pictures;
    std::vector<ImageSurface*> images = {&background, &scroller.font, &ball};
    for (CreditStrip& strip : creditStrips)
        images.push_back(&strip.image);
    for (ImageSurface* image : images) {
        const auto pixels = platform::testing::SurfaceContents(image->surface);
        pictures.emplace_back(pixels.bytes, pixels.bytes + pixels.pitch * pixels.height);
    }
    return pictures;
}

class IntroShowTest : public DirectDrawTest {
  protected:
    void SetUp() override {
        DirectDrawTest::SetUp();
        platform::SetModuleResources(showResources, std::size(showResources));
        introWindow = reinterpret_cast<HWND>(0x10);
        introInstance = GetModuleHandleA(nullptr);
        // The plain values as a fresh process has them.
        sequencerState = ScrollerState;
        stripX = stripSpeed = swarmTime = 0.0f;
        scroller.Restart();
    }

    void TearDown() override {
        IntroShutdown();
        // What the scroller's destructor does at the program's end.
        scroller.font.Release();
        platform::SetModuleResources(nullptr, 0);
        DirectDrawTest::TearDown();
    }

    // Draws and presents one frame and returns it as presented. The recording is forgotten
    // after each frame, so that a long run does not keep them all.
    RecordedFrame Frame() {
        IntroFrame();
        RecordedFrame frame = PresentedFrames().back();
        UseRecordingBackend();
        return frame;
    }

    // Frames until the sequencer is in `state`; the last one returned.
    RecordedFrame FramesUntil(int state) {
        RecordedFrame frame;
        for (int i = 0; i < ScrollerFrames + StripFrames && sequencerState != state; ++i)
            frame = Frame();
        EXPECT_EQ(sequencerState, state);
        return frame;
    }

    // A frame of strip 106 placed at x with the given speed.
    RecordedFrame StripFrame(float x, float speed) {
        sequencerState = 6;
        stripX = x;
        stripSpeed = speed;
        return Frame();
    }
};

struct Stage {
    int state;
    int frames;
    std::set<std::string> shown;
    bool operator==(const Stage&) const = default;
};

void PrintTo(const Stage& stage, std::ostream* out) {
    *out << "{state " << stage.state << ", " << stage.frames << " frames, showing";
    for (const std::string& what : stage.shown)
        *out << " " << what;
    *out << "}";
}

TEST_F(IntroShowTest, ShowsTheScrollerThenTheFourStripsInTurnThenTheScrollerAgain) {
    ASSERT_EQ(IntroSetup(), 1);
    std::vector<Stage> stages;
    float slowest = 6.0f;
    for (int i = 0; i < ScrollerFrames + StripFrames + 2; ++i) {
        int state = sequencerState;
        std::set<std::string> shown = Shown(Frame());
        if (stages.empty() || stages.back().state != state)
            stages.push_back({state, 0, {}});
        ++stages.back().frames;
        stages.back().shown.insert(shown.begin(), shown.end());
        if (state != ScrollerState)
            slowest = std::min(slowest, stripSpeed);
    }
    EXPECT_THAT(stages,
                ElementsAre(Stage{2, ScrollerFrames, {"scroller"}}, Stage{6, 222, {"strip 106"}},
                            Stage{7, 183, {"strip 103"}}, Stage{8, 161, {"strip 104"}},
                            Stage{9, 193, {"strip 105"}}, Stage{2, 2, {"scroller"}}));
    EXPECT_GE(slowest, 2.0f);
}

TEST_F(IntroShowTest, AStripThatCouldNotBeMadeIsNotSeenButKeepsItsTime) {
    // Surfaces are made in order: the display's chain, the background, strip 106.
    FailCall("IDirectDraw4::CreateSurface", 3);
    ASSERT_EQ(IntroSetup(), 1);
    FramesUntil(6);
    int frames = 0;
    std::set<std::string> shown;
    for (; sequencerState == 6; ++frames) {
        std::set<std::string> inFrame = Shown(Frame());
        shown.insert(inFrame.begin(), inFrame.end());
    }
    EXPECT_EQ(frames, 222);
    EXPECT_THAT(shown, IsEmpty());
}

TEST_F(IntroShowTest, TheFrameThatFindsTheTextGoneDrawsNoCharacterAndTheNextStripStartsOffScreen) {
    ASSERT_EQ(IntroSetup(), 1);
    RecordedFrame last = FramesUntil(6);
    EXPECT_THAT(Shown(last), IsEmpty());
    // Strip 106 is drawn at x 640 first, then where 5.967 pixels of movement take it.
    EXPECT_THAT(Shown(Frame()), IsEmpty());
    EXPECT_THAT(RectanglesOn(Frame()), Contains(Rectangle{634, 231, 1, 18, StripEdgeColour}));
}

TEST_F(IntroShowTest, AfterTheLastStripTheScrollerStartsAgainAtTheRightEdge) {
    ASSERT_EQ(IntroSetup(), 1);
    FramesUntil(6);
    FramesUntil(ScrollerState);
    const Rectangle firstCharacter = {638, 238, 2, 17, GlyphColour('H' - 32)};
    EXPECT_THAT(RectanglesOn(Frame()), Contains(firstCharacter));
}

TEST_F(IntroShowTest, AStripSpeedsUpOnceItsCentreIsAtTheScreensCentre) {
    struct Case {
        float x;
        float speed;
    };
    // Strip 106 is 314 wide: at x 163 its centre is at 320.
    const Case cases[] = {{163.0f, 3.05f}, {163.5f, 2.967f}};
    ASSERT_EQ(IntroSetup(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        StripFrame(c.x, 3.0f);
        EXPECT_FLOAT_EQ(stripSpeed, c.speed);
        EXPECT_FLOAT_EQ(stripX, c.x - c.speed);
    }
}

TEST_F(IntroShowTest, AStripLeavesOnlyWhenItIsPastItsWidthLeftOfTheScreen) {
    struct Case {
        float x;
        int nextState;
    };
    // Speed 3.95 grows to 4.0 in the frame: strip 106 (314 wide) moves to x - 4.
    const Case cases[] = {{-310.0f, 6}, {-310.5f, 7}};
    ASSERT_EQ(IntroSetup(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        StripFrame(c.x, 3.95f);
        EXPECT_EQ(sequencerState, c.nextState);
    }
    EXPECT_EQ(stripX, 640.0f);
    EXPECT_EQ(stripSpeed, 6.0f);
}

TEST_F(IntroShowTest, AStripsPositionIsTruncatedTowardZero) {
    struct Case {
        float x;
        std::uint16_t atColumnZero;
    };
    const Case cases[] = {
        {-0.7f, StripEdgeColour}, {0.7f, StripEdgeColour}, {-1.0f, StripColour(106)}};
    ASSERT_EQ(IntroSetup(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ColourAt(StripFrame(c.x, 3.0f), 0, 231), c.atColumnZero);
    }
}

TEST_F(IntroShowTest, TheFirstBallIsDrawnAtTheSwarmsStartingPoint) {
    ASSERT_EQ(IntroSetup(), 1);
    RecordedFrame first = Frame();
    EXPECT_EQ(ColourAt(first, 308, 228), BallTopLeftColour);
    EXPECT_EQ(ColourAt(first, 331, 251), BallBottomRightColour);
    EXPECT_FLOAT_EQ(swarmTime, 0.2f);
}

TEST_F(IntroShowTest, SurfacesLostToAnotherProgramComeBackWithTheirPicturesAtTheNextFrame) {
    ASSERT_EQ(IntroSetup(), 1);
    const std::vector<std::vector<BYTE>> loaded = Pictures();
    Frame();
    platform::testing::LoseSurfaces();
    Frame();
    EXPECT_FALSE(introDisplay.lost);
    EXPECT_EQ(Pictures(), loaded);
    RecordedFrame next = Frame();
    EXPECT_THAT(Shown(next), Contains("scroller"));
    EXPECT_THAT(next.pixels, Contains(BallTopLeftColour));
}

TEST_F(IntroShowTest, ShutdownAfterAFailedSetUpReleasesWhatWasMadeAndNothingTwice) {
    struct Case {
        const char* what;
        void (*fail)();
    };
    const Case cases[] = {
        {"display", [] { FailCall("DirectDrawCreate"); }},
        // The first surface made is the display's flipping chain.
        {"background surface", [] { FailCall("IDirectDraw4::CreateSurface", 2); }},
        {"background bitmap", [] { FailEveryCall("LoadImageA"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fail();
        EXPECT_EQ(IntroSetup(), 0);
        platform::testing::ClearFaults();
        EXPECT_EQ(IntroShutdown(), 1);
        EXPECT_THAT(LiveDirectDrawObjects(), IsEmpty());
        EXPECT_EQ(platform::testing::DoubleReleases(), 0);
    }
}

TEST_F(IntroShowTest, WithoutASoundDeviceSetUpFailsAfterThePicturesAndShutdownReleasesThem) {
    FailCall("waveOutOpen");
    EXPECT_EQ(IntroSetup(), 0);
    platform::testing::ClearFaults();
    EXPECT_NE(background.surface, nullptr);
    EXPECT_NE(ball.surface, nullptr);
    EXPECT_EQ(IntroShutdown(), 1);
    EXPECT_THAT(LiveDirectDrawObjects(), ElementsAre("DirectDraw", "off-screen surface"));
    EXPECT_EQ(platform::testing::DoubleReleases(), 0);
}

TEST_F(IntroShowTest, ShutdownLeavesOnlyTheScrollersFontForItsDestructor) {
    ASSERT_EQ(IntroSetup(), 1);
    Frame();
    IntroShutdown();
    EXPECT_THAT(LiveDirectDrawObjects(), ElementsAre("DirectDraw", "off-screen surface"));
    // TearDown then releases the font as the destructor would, and finds nothing left.
}

} // namespace
