/*
 * Scales the program's picture onto the renderer's output in one of three modes. DrawScaled reads
 * the output size and asks PictureRect for a centred target, which is the largest whole multiple
 * for Integer when one fits and otherwise the largest size that keeps the aspect. Sharp mode draws
 * into a cached texture at the whole multiple by nearest neighbour, then copies that texture to
 * the target with linear filtering. The cached texture is kept between calls and made again only
 * when its size no longer matches.
 */
#include "sdl2_scaling.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The largest whole multiple of the picture that fits; 0 when not even the picture itself does.
int WholeMultiple(int outputWidth, int outputHeight, int width, int height) {
    return std::min(outputWidth / width, outputHeight / height);
}

// The largest size with the picture's aspect that fits.
SDL_Rect Fitted(int outputWidth, int outputHeight, int width, int height) {
    // Tries the full output width first and falls back to the full height if that is too tall:
    // 320x200 in 1920x1080 gives 1920x1200, which is too tall, so the result is 1728x1080.
    SDL_Rect rect = {0, 0, outputWidth, outputWidth * height / width};
    if (rect.h > outputHeight)
        rect = {0, 0, outputHeight * width / height, outputHeight};
    return rect;
}

SDL_Rect Centred(SDL_Rect rect, int outputWidth, int outputHeight) {
    rect.x = (outputWidth - rect.w) / 2;
    rect.y = (outputHeight - rect.h) / 2;
    return rect;
}

SDL_Texture* Prescaled(SDL_Renderer* renderer, SDL_Texture*& prescaled, int width, int height) {
    int w = 0, h = 0;
    // Reuses the texture only while its size is still the whole multiple; a failed query also
    // leads to a new texture.
    if (prescaled != nullptr && SDL_QueryTexture(prescaled, nullptr, nullptr, &w, &h) == 0 &&
        w == width && h == height)
        return prescaled;
    if (prescaled != nullptr)
        SDL_DestroyTexture(prescaled);
    prescaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width,
                                  height);
    // Linear filtering makes the last step from the whole multiple to the target smooth.
    if (prescaled != nullptr)
        SDL_SetTextureScaleMode(prescaled, SDL_ScaleModeLinear);
    return prescaled;
}

} // namespace

ScaleMode ScaleModeFromEnvironment(std::string& warning) {
    const char* name = std::getenv("INTRO_SCALE");
    // An unset or empty INTRO_SCALE selects Integer and gives no warning.
    if (name == nullptr || *name == '\0' || std::strcmp(name, "integer") == 0)
        return ScaleMode::Integer;
    if (std::strcmp(name, "sharp") == 0)
        return ScaleMode::Sharp;
    if (std::strcmp(name, "nearest") == 0)
        return ScaleMode::Nearest;
    warning = std::string("INTRO_SCALE=") + name +
              " is not integer, sharp or nearest; scaling by whole multiples";
    return ScaleMode::Integer;
}

SDL_Rect PictureRect(int outputWidth, int outputHeight, int width, int height, ScaleMode mode) {
    int multiple = WholeMultiple(outputWidth, outputHeight, width, height);
    // A window smaller than the picture gives a multiple of 0, so Integer mode falls back to
    // Fitted as well. For 320x200 in 1920x1080 the multiple is 5, giving 1600x1000 centred at
    // (160,40).
    SDL_Rect rect = mode == ScaleMode::Integer && multiple > 0
                        ? SDL_Rect{0, 0, width * multiple, height * multiple}
                        : Fitted(outputWidth, outputHeight, width, height);
    return Centred(rect, outputWidth, outputHeight);
}

void DrawScaled(SDL_Renderer* renderer, SDL_Texture* picture, int width, int height, ScaleMode mode,
                SDL_Texture*& prescaled) {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_Rect target = PictureRect(outputWidth, outputHeight, width, height, mode);
    // Nearest sampling keeps pixels hard in the direct copy and in the whole-multiple step.
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // At least 1, so a window smaller than the picture still prescales at 1x before the smooth
    // shrink.
    int multiple = std::max(1, WholeMultiple(outputWidth, outputHeight, width, height));
    // Sharp mode skips the step when the target already is the whole multiple.
    SDL_Texture* step = mode == ScaleMode::Sharp && target.w != width * multiple
                            ? Prescaled(renderer, prescaled, width * multiple, height * multiple)
                            : nullptr;
    // With no step texture, or when the texture can't become the target, the picture goes straight
    // to the target.
    if (step == nullptr || SDL_SetRenderTarget(renderer, step) != 0) {
        SDL_RenderCopy(renderer, picture, nullptr, &target);
        return;
    }
    // A null destination stretches the picture over the whole step texture.
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, step, nullptr, &target);
}

} // namespace platform
