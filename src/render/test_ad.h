#pragma once
// The full-screen test ad of the simulated ad network, drawn over the game.
#include <SDL2/SDL.h>

#include "platform/ad_sdk.h"

namespace render {

// Where the 540x960 canvas lies in the render target's pixels (letterboxing).
struct CanvasPlacement {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
};

// Covers the whole render target: backdrop, the card with the ad, the countdown, the close button
// and a progress bar, its words in the game's language (0 English, else Turkish). Draws nothing
// when no ad is showing.
void drawTestAd(SDL_Renderer* renderer, const CanvasPlacement& canvas,
                const platform::TestAdView& ad, int language = 0);

// Closes the fonts the test ad opened (they are kept between frames otherwise).
void releaseTestAdFonts();

}  // namespace render
