// The scroller on the software display, with a test font whose glyph cells each have a colour of
// their own: what lands on the back buffer shows which glyph was drawn, where and how large.
#include "intro/sine_scroller.h"

#include "display/display_device.h"

#include "ddraw_test_fixture.h"
#include "platform/resources.h"
#include "show_test_art.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::testing::CallCount;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::GlyphColour;
using testsupport::Rectangle;
using testsupport::RectanglesOn;

const HWND someWindow = reinterpret_cast<HWND>(0x10);
const auto fontDib = testsupport::FontAtlasDib();
constexpr int GlyphA = 'A' - 32;

class SineScrollerTest : public testsupport::DirectDrawTest {
  protected:
    void TearDown() override {
        // As at the program's end: the display goes first, the scroller's font after it.
        display.Release();
        scroller.reset();
        platform::SetModuleResources(nullptr, 0);
        DirectDrawTest::TearDown();
    }

    // The intro's scroller over `text` (string 1) with the test font (bitmap 102, unless
    // withFont is false), on a full-screen display clipped to the screen.
    SineScroller& Load(const std::string& text, int fontRows = 6, bool withFont = true) {
        this->text = text;
        resources.clear();
        if (withFont)
            resources.push_back(
                {{2, nullptr}, {102, nullptr}, fontDib.data(), static_cast<DWORD>(fontDib.size())});
        resources.push_back({{6, nullptr},
                             {1, nullptr},
                             reinterpret_cast<const unsigned char*>(this->text.data()),
                             static_cast<DWORD>(this->text.size())});
        platform::SetModuleResources(resources.data(), resources.size());

        EXPECT_EQ(display.Init(someWindow, 640, 480, 16, 0), 1);
        const RECT screen = {0, 0, 640, 480};
        display.SetClipRects(1, &screen);
        scroller.emplace();
        scroller->LoadFont(display.directDraw, MAKEINTRESOURCE(102), 18, 18, 16, fontRows);
        scroller->LoadText(GetModuleHandleA(nullptr));
        scroller->SetWave(2.0f, 240, 44.0f, 3);
        return *scroller;
    }

    // One Draw on a cleared back buffer: the rectangles it left there.
    std::vector<Rectangle> DrawOnce() {
        display.Clear(0);
        scroller->Draw(display);
        return RectanglesOn(testsupport::Snapshot(display.surface));
    }

    // The glyph blits (clipped or not) one Draw makes.
    int BlitsOfOneDraw() {
        int before = CallCount("IDirectDrawSurface4::Blt");
        scroller->Draw(display);
        return CallCount("IDirectDrawSurface4::Blt") - before;
    }

    // Draw calls until the scroller reports that it has finished, not counting that last one.
    int DrawsUntilFinished() {
        int draws = 0;
        for (scroller->Draw(display); !scroller->IsFinished(); scroller->Draw(display))
            ++draws;
        return draws;
    }

    DisplayDevice display;
    std::optional<SineScroller> scroller;
    std::string text;
    std::vector<platform::ResourceData> resources;
};

TEST_F(SineScrollerTest, TakesTwoHundredThirteenPlusSixDrawsPerCharacterToFinish) {
    struct Case {
        std::string text;
        int draws;
    };
    const Case cases[] = {
        {"", 213},
        {"A", 219},
        {"KAVRIN INTRO!", 291},
        // Cut to 511 characters by the string load.
        {std::string(600, 'x'), 213 + 6 * 511},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        Load(c.text);
        EXPECT_EQ(DrawsUntilFinished(), c.draws);
        display.Release();
    }
}

TEST_F(SineScrollerTest, WithoutAFontNothingIsSeenButTheTextStillTakesItsTime) {
    Load("A", 6, false);
    EXPECT_THAT(DrawOnce(), IsEmpty());
    EXPECT_EQ(DrawsUntilFinished(), 219 - 1);
}

TEST_F(SineScrollerTest, StaysFinishedAndStillUntilRestartedThenStartsAgainAtTheRightEdge) {
    Load("AB");
    // The first character enters at x 638, cut by the screen's edge to 2 columns.
    const Rectangle entering = {638, 238, 2, 17, GlyphColour(GlyphA)};
    EXPECT_THAT(DrawOnce(), ElementsAre(entering));

    DrawsUntilFinished();
    const float finishedAt = scroller->scrollPos.x;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BlitsOfOneDraw(), 0);
        EXPECT_EQ(scroller->IsFinished(), 1);
        EXPECT_EQ(scroller->scrollPos.x, finishedAt);
    }

    scroller->Restart();
    EXPECT_EQ(scroller->IsFinished(), 0);
    EXPECT_THAT(DrawOnce(), ElementsAre(entering));
}

TEST_F(SineScrollerTest, CopiesSeventeenBySeventeenPixelsFromTheGlyphsCell) {
    struct Case {
        char character;
        int atlasX;
        int atlasY;
    };
    const Case cases[] = {{' ', 1, 1}, {'A', 20, 39}, {'/', 286, 1}, {'\x7f', 286, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        SineScroller& s = Load(std::string(1, c.character));
        int glyph = c.character - 32;
        EXPECT_EQ(s.glyphX[glyph], c.atlasX);
        EXPECT_EQ(s.glyphY[glyph], c.atlasY);
        // At x 0 the wave is at its base line. Only the cell's own colour arrives: not its 18th
        // column or row, nor the grid lines around it.
        s.scrollPos.x = 2.0f;
        EXPECT_THAT(DrawOnce(), ElementsAre(Rectangle{0, 240, 17, 17, GlyphColour(glyph)}));
        display.Release();
    }
}

TEST_F(SineScrollerTest, DrawsEachCharacterAtTheWavesHeightForItsScreenX) {
    struct Case {
        int x;
        int y;
    };
    // Two periods across the screen; the crest stays just below 44 pixels.
    const Case cases[] = {{0, 240}, {80, 283}, {160, 240}, {240, 196}, {320, 239}};
    SineScroller& s = Load("A");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        s.scrollPos.x = static_cast<float>(c.x + 2);
        EXPECT_THAT(DrawOnce(), ElementsAre(Rectangle{c.x, c.y, 17, 17, GlyphColour(GlyphA)}));
    }
}

TEST_F(SineScrollerTest, BlitsOnlyCharactersFromXMinusEighteenToSixHundredThirtyNine) {
    struct Case {
        float scrollX;
        int blits;
        const char* what;
    };
    const Case cases[] = {
        {-34.0f, 2, "B at -18 (wholly clipped) and C at 0"},
        {-35.0f, 1, "B at -19 skipped, C at -1"},
        {641.0f, 1, "A at 639"},
        {642.0f, 0, "A at 640 skipped"},
    };
    SineScroller& s = Load("ABC");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.scrollPos.x = c.scrollX;
        EXPECT_EQ(BlitsOfOneDraw(), c.blits);
    }
    s.scrollPos.x = 641.0f;
    EXPECT_THAT(DrawOnce(), ElementsAre(Rectangle{639, 239, 1, 17, GlyphColour(GlyphA)}));
}

TEST_F(SineScrollerTest, SkipsCharactersThatHaveNoGlyphButKeepsTheirPlace) {
    struct Case {
        std::string text;
        int fontRows;
        std::vector<int> drawnAt; // character indices
    };
    const Case cases[] = {
        {"A\x01"
         "B\x80"
         "C\xff",
         6,
         {0, 2, 4}},
        {"\x1f~\x7f", 6, {1, 2}},
        // Two rows of glyphs hold codes 32 to 63 only.
        {"?@A", 2, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SineScroller& s = Load(c.text, c.fontRows);
        s.scrollPos.x = 2.0f;
        std::vector<int> drawnAt;
        for (const Rectangle& glyph : DrawOnce()) {
            int index = glyph.x / 18;
            EXPECT_EQ(glyph.colour, GlyphColour(static_cast<unsigned char>(c.text[index]) - 32));
            drawnAt.push_back(index);
        }
        std::sort(drawnAt.begin(), drawnAt.end());
        EXPECT_EQ(drawnAt, c.drawnAt);
        display.Release();
    }
}

} // namespace
