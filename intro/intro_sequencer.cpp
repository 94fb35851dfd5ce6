// The three hooks the frame loop calls: set the show up, draw one frame, take it down.
#include "ball_swarm.h"
#include "credit_strips.h"
#include "intro/show_cycle.h"
#include "player/player.h"
#include "player/resource_file.h"
#include "shell/intro_hooks.h"
#include "shell/program_window.h"
#include "shell/screen.h"
#include "show_state.h"

#include <initializer_list>

namespace {

int SetUpDisplay() {
    if (!introDisplay.Init(introWindow, ScreenWidth, ScreenHeight, ScreenBitsPerPixel, 0))
        return 0;
    RECT screen = {0, 0, ScreenWidth, ScreenHeight};
    introDisplay.SetClipRects(1, &screen);
    ShowCursor(FALSE);
    return 1;
}

int LoadPictures() {
    if (!background.Create(introDisplay.directDraw, BackgroundWidth, BackgroundHeight,
                           DDSCAPS_SYSTEMMEMORY))
        return 0;
    if (!background.CopyBitmap(MAKEINTRESOURCE(101), 0, 0))
        return 0;
    for (CreditStrip& strip : creditStrips) {
        strip.image.Create(introDisplay.directDraw, strip.width, StripHeight, DDSCAPS_VIDEOMEMORY);
        strip.image.CopyBitmap(MAKEINTRESOURCE(strip.bitmap), 0, 0);
    }
    scroller.LoadFont(introDisplay.directDraw, MAKEINTRESOURCE(102), 18, 18, 16, 6);
    scroller.LoadText(introInstance);
    scroller.SetWave(2.0f, 240, 44.0f, 3);
    ball.LoadBitmap(introDisplay.directDraw, MAKEINTRESOURCE(107), DDSCAPS_VIDEOMEMORY);
    return 1;
}

// The music is the module in the program's own resources; a song that fails to load leaves the
// intro silent but running.
int StartMusic() {
    SetFileCallbacks(kavrin::ResourceOpen, kavrin::ResourceClose, kavrin::ResourceRead,
                     kavrin::ResourceSeek, kavrin::ResourceTell);
    if (!SoundInit(44100, 0))
        return 0;
    introSong = SongLoad("zorbel.xm", nullptr);
    SongPlay(introSong);
    return 1;
}

// Another program took the video memory (a mode change, Alt+Tab): every surface gets its memory
// back and every picture is loaded again. What fails is tried again on the next frame.
void RestorePictures() {
    int restored = introDisplay.Restore();
    restored &= background.Restore();
    for (CreditStrip& strip : creditStrips)
        restored &= strip.image.Restore();
    restored &= scroller.font.Restore();
    restored &= ball.Restore();
    introDisplay.lost = restored == 0;
}

void DrawScroller() {
    scroller.Draw(introDisplay);
    if (scroller.IsFinished()) {
        StartCreditStrips();
        scroller.Restart();
    }
}

} // namespace

int IntroSetup() {
    if (!SetUpDisplay())
        return 0;
    if (!LoadPictures())
        return 0;
    return StartMusic();
}

int IntroFrame() {
    introDisplay.Clear(0);
    DrawBallSwarm();
    background.Blit(introDisplay, 0, 0, BackgroundWidth, BackgroundHeight, 0, 0);
    if (sequencerState == ScrollerState)
        DrawScroller();
    else
        DrawCreditStrip();
    introDisplay.Present();
    if (introDisplay.lost)
        RestorePictures();
    return 1;
}

int IntroShutdown() {
    SongFree(introSong);
    introSong = nullptr;
    SoundClose();
    ball.Release();
    // The order the intro has always released the strips in; they are independent, so any is safe.
    for (int strip : {0, 1, 3, 2}) // 106, 103, 105, 104
        creditStrips[strip].image.Release();
    background.Release();
    introDisplay.Release();
    return 1;
}

bool ShowingScroller() {
    return sequencerState == ScrollerState;
}
