#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/test_ad.h"

namespace {

struct Target {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Target(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, 0x7c, 0xc3, 0x6e, 255);  // the game under the ad
        SDL_RenderClear(renderer);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Color at(int x, int y) const {
        uint32_t px = static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
        SDL_Color c;
        SDL_GetRGBA(px, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

bool isGame(SDL_Color c) {
    return c.r == 0x7c && c.g == 0xc3 && c.b == 0x6e;
}

platform::TestAdView rewardedAd(double remaining) {
    platform::TestAdView v;
    v.showing = true;
    v.placement = "Rewarded_Android";
    v.rewarded = true;
    v.length = 30;
    v.remaining = remaining;
    return v;
}

// A wide window letterboxes the canvas: the ad still covers all of it, and its close button is
// drawn where a tap on the canvas finds it.
TEST(TestAdDrawing, CoversTheWholeTargetWithTheCloseButtonWhereTapsFindIt) {
    Target t(1080, 960);  // canvas 540x960 at scale 1, centred: bars of 270 px each side
    render::CanvasPlacement canvas{1.0f, 270.0f, 0.0f};
    for (int round = 0; round < 2; ++round) {  // the fonts survive another user's TTF_Quit
        ASSERT_EQ(TTF_Init(), 0);
        render::drawTestAd(t.renderer, canvas, rewardedAd(12.4));
        TTF_Quit();
    }
    if (const char* keep = std::getenv("EGGFARM_TEST_AD_PNG")) IMG_SavePNG(t.surface, keep);

    for (auto [x, y] : {std::pair{5, 5}, {1075, 955}, {540, 120}, {100, 500}})
        EXPECT_FALSE(isGame(t.at(x, y))) << x << "," << y;
    const auto& close = platform::test_ad_layout::closeButton;
    SDL_Color c =
        t.at(static_cast<int>(270 + close.x + 6), static_cast<int>(close.y + close.h / 2));
    EXPECT_GT(c.r + c.g + c.b, 3 * 200) << "the close button's light disc";
    SDL_Color behind = t.at(static_cast<int>(270 + close.x - 8), static_cast<int>(close.y + 4));
    EXPECT_LT(behind.r + behind.g + behind.b, 3 * 150) << "the dark backdrop beside it";
}

// The ad's words follow the game's language: the two pictures differ where the words stand.
TEST(TestAdDrawing, ItsWordsFollowTheLanguage) {
    ASSERT_EQ(TTF_Init(), 0);
    Target en(540, 960), tr(540, 960);
    render::drawTestAd(en.renderer, {}, rewardedAd(12.4), 0);
    render::drawTestAd(tr.renderer, {}, rewardedAd(12.4), 1);
    TTF_Quit();
    const auto& card = platform::test_ad_layout::card;
    int differ = 0;
    for (int y = static_cast<int>(card.y + 30); y < card.y + 70; ++y)
        for (int x = static_cast<int>(card.x); x < card.x + card.w; ++x) {
            SDL_Color a = en.at(x, y), b = tr.at(x, y);
            differ += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(differ, 200) << "the title reads differently";
}

TEST(TestAdDrawing, DrawsNothingWithoutAnAd) {
    Target t(540, 960);
    render::drawTestAd(t.renderer, {}, platform::TestAdView{});
    for (auto [x, y] : {std::pair{5, 5}, {270, 480}, {492, 52}}) EXPECT_TRUE(isGame(t.at(x, y)));
}

}  // namespace
