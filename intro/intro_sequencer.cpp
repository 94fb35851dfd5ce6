// The three hooks the frame loop calls: set the show up, draw one frame, take it down.
#include "intro/ball_swarm.h"
#include "intro/credit_strips.h"
#include "intro/intro_hooks.h"
#include "intro/intro_objects.h"
#include "intro/screen.h"
#include "player/player.h"
#include "player/resource_file.h"
#include "shell/shell_globals.h"

#include <initializer_list>

namespace {

int SetUpDisplay() {
    if (!display.Init(introWindow, ScreenWidth, ScreenHeight, ScreenBitsPerPixel, 0))
        return 0;
    RECT screen = {0, 0, ScreenWidth, ScreenHeight};
    display.SetClipRects(1, &screen);
    ShowCursor(FALSE);
    return 1;
}

int LoadPictures() {
    if (!background.Create(display.directDraw, BackgroundWidth, BackgroundHeight,
                           DDSCAPS_SYSTEMMEMORY))
        return 0;
    if (!background.CopyBitmap(MAKEINTRESOURCE(101), 0, 0))
        return 0;
    for (CreditStrip& strip : creditStrips) {
        strip.image.Create(display.directDraw, strip.width, StripHeight, DDSCAPS_VIDEOMEMORY);
        strip.image.CopyBitmap(MAKEINTRESOURCE(strip.bitmap), 0, 0);
    }
    scroller.LoadFont(display.directDraw, MAKEINTRESOURCE(102), 18, 18, 16, 6);
    scroller.LoadText(introInstance);
    scroller.SetWave(2.0f, 240, 44.0f, 3);
    ball.LoadBitmap(display.directDraw, MAKEINTRESOURCE(107), DDSCAPS_VIDEOMEMORY);
    return 1;
}

// The music is the module in the program's own resources; a song that fails to load leaves the
// intro silent but running.
int StartMusic() {
    SetFileCallbacks(kavrin::ResourceOpen, kavrin::ResourceClose, kavrin::ResourceRead,
                     kavrin::ResourceSeek, kavrin::ResourceTell);
    if (!SoundInit(44100, 0))
        return 0;
    song = SongLoad("zorbel.xm", nullptr);
    SongPlay(song);
    return 1;
}

// Another program took the video memory (a mode change, Alt+Tab): every surface gets its memory
// back and every picture is loaded again. What fails is tried again on the next frame.
void RestorePictures() {
    int restored = display.Restore();
    restored &= background.Restore();
    for (CreditStrip& strip : creditStrips)
        restored &= strip.image.Restore();
    restored &= scroller.font.Restore();
    restored &= ball.Restore();
    display.lost = restored == 0;
}

void DrawScroller() {
    scroller.Draw(display);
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
    display.Clear(0);
    DrawBallSwarm();
    background.Blit(display, 0, 0, BackgroundWidth, BackgroundHeight, 0, 0);
    if (sequencerState == ScrollerState)
        DrawScroller();
    else
        DrawCreditStrip();
    display.Present();
    if (display.lost)
        RestorePictures();
    return 1;
}

int IntroShutdown() {
    SongFree(song);
    song = nullptr;
    SoundClose();
    ball.Release();
    for (int strip : {0, 1, 3, 2}) // 106, 103, 105, 104
        creditStrips[strip].image.Release();
    background.Release();
    display.Release();
    return 1;
}
