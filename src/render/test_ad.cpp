/*
 * Draws the ad screen from back to front with SDL geometry and SDL_ttf: backdrop, card, then the
 * countdown, close button and progress bar. Painter takes canvas units and turns them into target
 * pixels through the placement; its backdrop alone works in pixels. Fonts stay open between calls
 * in one table, keyed by pixel size, until releaseTestAdFonts closes them, and the next drawing
 * opens them again. The table has no lock, so drawing and releasing belong on one thread.
 */
#include "render/test_ad.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace render {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The fonts hold their own reference to SDL_ttf, so a caller's TTF_Quit (the offscreen renderer
// quits after every picture) never leaves them dangling.
struct Fonts {
    bool held = false;
    std::map<int, TTF_Font*> bySize;
};

Fonts& fonts() {
    static auto* f = new Fonts;  // lives to the end, like the fonts
    return *f;
}

// Null means no text at this size. A failed TTF_Init is tried again on the next call, whereas a
// failed open is remembered until the table is released.
TTF_Font* font(int pixels) {
    Fonts& f = fonts();
    if (!f.held) {
        if (TTF_Init() != 0) return nullptr;
        f.held = true;
    }
    auto it = f.bySize.find(pixels);
    if (it != f.bySize.end()) return it->second;
    TTF_Font* opened = TTF_OpenFont(kFontPath, pixels);
    f.bySize[pixels] = opened;  // a failed open stays null: text is left out, the ad still works
    return opened;
}

SDL_Color rgb(uint32_t hex, uint8_t alpha = 255) {
    return SDL_Color{static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
                     static_cast<uint8_t>(hex), alpha};
}

class Painter {
public:
    Painter(SDL_Renderer* r, const CanvasPlacement& c) : r_(r), c_(c) {}

    SDL_FPoint at(float cx, float cy) const {
        return {c_.offsetX + cx * c_.scale, c_.offsetY + cy * c_.scale};
    }

    // A vertical gradient over the whole target, letterbox bars included.
    void backdrop(SDL_Color top, SDL_Color bottom) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        SDL_Vertex v[4] = {
            {{0, 0}, top, {}}, {{fw, 0}, top, {}}, {{fw, fh}, bottom, {}}, {{0, fh}, bottom, {}}};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
    }

    // A rounded rectangle in canvas units, as a fan of triangles around its centre.
    void roundRect(const platform::AdRect& rc, float radius, SDL_Color col) {
        // A radius beyond half a side would make the corners overlap: 100 by 16 with radius 24 is
        // drawn with 8.
        radius = std::min({radius, rc.w / 2, rc.h / 2});
        // Each row holds an arc's centre and its start angle in degrees. With y pointing down, -90
        // is up, so the rows run clockwise from the top right. Their order matters: the fan joins
        // the end of one arc to the start of the next, which makes the straight sides.
        const float corners[4][3] = {{rc.x + rc.w - radius, rc.y + radius, -90},
                                     {rc.x + rc.w - radius, rc.y + rc.h - radius, 0},
                                     {rc.x + radius, rc.y + rc.h - radius, 90},
                                     {rc.x + radius, rc.y + radius, 180}};
        std::vector<SDL_FPoint> outline;
        for (const auto& c : corners)
            for (int step = 0; step <= 8; ++step) {
                float a = static_cast<float>((c[2] + step * 90.0 / 8) * M_PI / 180.0);
                outline.push_back({c[0] + radius * std::cos(a), c[1] + radius * std::sin(a)});
            }
        fan({rc.x + rc.w / 2, rc.y + rc.h / 2}, outline, col);
    }

    void ellipse(float cx, float cy, float rx, float ry, SDL_Color col) {
        std::vector<SDL_FPoint> outline;
        for (int step = 0; step < 48; ++step) {
            float a = static_cast<float>(step * 2 * M_PI / 48);
            outline.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        fan({cx, cy}, outline, col);
    }

    // A thick line in canvas units, as a quad.
    void line(float x1, float y1, float x2, float y2, float width, SDL_Color col) {
        float dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
        if (len <= 0) return;
        // Half the width along the line's normal: from (0,0) to (10,0) at width 4, the offset is
        // (0,2) and the corners lie at y 2 and -2.
        float nx = -dy / len * width / 2, ny = dx / len * width / 2;
        SDL_Vertex v[4] = {{at(x1 + nx, y1 + ny), col, {}},
                           {at(x2 + nx, y2 + ny), col, {}},
                           {at(x2 - nx, y2 - ny), col, {}},
                           {at(x1 - nx, y1 - ny), col, {}}};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
    }

    // Text centred on a canvas point; size in canvas units.
    void text(const std::string& s, float cx, float cy, float size, SDL_Color col) {
        // The font is opened at the final pixel size, so the text is not scaled when copied. At
        // scale 0.3 a size of 14 rounds to 4 and is raised to 6.
        TTF_Font* f = font(std::max(6, static_cast<int>(std::lround(size * c_.scale))));
        if (!f) return;
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), col);
        if (!surf) return;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, surf);
        SDL_FPoint p = at(cx, cy);
        SDL_FRect dst{p.x - surf->w / 2.0f, p.y - surf->h / 2.0f, static_cast<float>(surf->w),
                      static_cast<float>(surf->h)};
        if (tex) SDL_RenderCopyF(r_, tex, nullptr, &dst);
        SDL_DestroyTexture(tex);
        SDL_FreeSurface(surf);
    }

private:
    // Takes canvas units, centre first, then the outline in order; every outline point must be
    // visible in a straight line from the centre.
    void fan(SDL_FPoint centre, const std::vector<SDL_FPoint>& outline, SDL_Color col) {
        std::vector<SDL_Vertex> v{{at(centre.x, centre.y), col, {}}};
        for (auto p : outline) v.push_back({at(p.x, p.y), col, {}});
        std::vector<int> idx;
        int n = static_cast<int>(outline.size());
        for (int i = 0; i < n; ++i) {
            idx.push_back(0);
            idx.push_back(1 + i);
            // The remainder closes the ring: with 36 points, the last triangle returns to vertex
            // 1.
            idx.push_back(1 + (i + 1) % n);
        }
        SDL_RenderGeometry(r_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
    }

    SDL_Renderer* r_;
    CanvasPlacement c_;
};

// The test ad's words, English and Turkish; the seconds stand where "{}" does.
struct AdWords {
    // The rows of kWords are filled by position, so this order is part of the table.
    const char* title;
    const char* rewardedHint;
    const char* interstitialHint;
    const char* earlyClose;
    const char* rewardIn;
    const char* endsIn;
};
constexpr AdWords kWords[2] = {
    {"TEST AD", "Watch to the end to earn your reward", "Your game goes on after this ad",
     "Close it early and nothing is earned", "Reward in {} s", "Ad ends in {} s"},
    {"TEST REKLAMI", "Odulu kazanmak icin sonuna kadar izle",
     "Oyunun bu reklamdan sonra devam eder", "Erken kapatirsan hicbir sey kazanamazsin",
     "Odul {} sn sonra", "Reklam {} sn sonra biter"},
};

const AdWords& wordsFor(int language) {
    return kWords[language == 0 ? 0 : 1];
}

std::string withSeconds(const char* pattern, int seconds) {
    std::string s = pattern;
    size_t at = s.find("{}");
    return at == std::string::npos ? s : s.replace(at, 2, std::to_string(seconds));
}

void drawCard(Painter& p, const platform::TestAdView& ad, const AdWords& w) {
    namespace L = platform::test_ad_layout;
    const auto& card = L::card;
    // The shadow is the card's own shape 6 units lower, drawn first so that only its lower edge
    // shows.
    p.roundRect({card.x, card.y + 6, card.w, card.h}, 24, rgb(0x000000, 90));
    p.roundRect(card, 24, rgb(0xfff6e0));
    float cx = card.x + card.w / 2;
    p.text(w.title, cx, card.y + 50, 34, rgb(0x2b2b2b));
    // A golden egg on a small nest: the network's placeholder creative.
    p.ellipse(cx, card.y + 250, 92, 26, rgb(0x8a5a3c));
    // The dark ellipse is 6 units larger each way than the golden one over it, which leaves an
    // outline.
    p.ellipse(cx, card.y + 170, 62, 82, rgb(0x2b2b2b));
    p.ellipse(cx, card.y + 170, 56, 76, rgb(0xf4c430));
    p.ellipse(cx - 18, card.y + 140, 14, 22, rgb(0xfff1b0));
    p.text(ad.placement, cx, card.y + 310, 20, rgb(0x5b4b8a));
    p.text(ad.rewarded ? w.rewardedHint : w.interstitialHint, cx, card.y + 350, 17, rgb(0x2b2b2b));
    if (ad.rewarded) p.text(w.earlyClose, cx, card.y + 380, 14, rgb(0x8a5a3c));
}

void drawControls(Painter& p, const platform::TestAdView& ad, const AdWords& w) {
    namespace L = platform::test_ad_layout;
    const auto& cd = L::countdown;
    p.ellipse(cd.x + cd.w / 2, cd.y + cd.h / 2, cd.w / 2, cd.h / 2, rgb(0xffffff, 60));
    p.text(std::to_string(ad.secondsLeft()), cd.x + cd.w / 2, cd.y + cd.h / 2, 24, rgb(0xffffff));
    const auto& cb = L::closeButton;
    float x = cb.x + cb.w / 2, y = cb.y + cb.h / 2, arm = cb.w * 0.2f;
    p.ellipse(x, y, cb.w / 2, cb.h / 2, rgb(0xffffff, 230));
    p.line(x - arm, y - arm, x + arm, y + arm, 5, rgb(0x1b1f3b));
    p.line(x - arm, y + arm, x + arm, y - arm, 5, rgb(0x1b1f3b));

    const auto& bar = L::progressBar;
    p.roundRect(bar, bar.h / 2, rgb(0xffffff, 50));
    // With length 30 and 12 remaining this is 0.6. A zero length counts as done and avoids the
    // division.
    double done = ad.length > 0 ? std::clamp(1.0 - ad.remaining / ad.length, 0.0, 1.0) : 1.0;
    // The width starts at the bar's height, so that a small share still shows as a full circle
    // instead of a sliver; nothing is drawn at 0.
    if (done > 0)
        p.roundRect({bar.x, bar.y, std::max(bar.h, static_cast<float>(bar.w * done)), bar.h},
                    bar.h / 2, rgb(0xf4c430));
    p.text(withSeconds(ad.rewarded ? w.rewardIn : w.endsIn, ad.secondsLeft()), bar.x + bar.w / 2,
           bar.y - 24, 16, rgb(0xffffff, 220));
}

}  // namespace

void drawTestAd(SDL_Renderer* renderer, const CanvasPlacement& canvas,
                const platform::TestAdView& ad, int language) {
    if (!ad.showing || !renderer) return;
    SDL_BlendMode old;
    SDL_GetRenderDrawBlendMode(renderer, &old);
    // Untextured geometry follows the renderer's draw blend mode, so the translucent shadow and
    // discs need blending on. The caller's mode is put back at the end.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    Painter p(renderer, canvas);
    p.backdrop(rgb(0x1b1f3b), rgb(0x5b4b8a));
    const AdWords& words = wordsFor(language);
    drawCard(p, ad, words);
    drawControls(p, ad, words);
    SDL_SetRenderDrawBlendMode(renderer, old);
}

// Fonts are closed before TTF_Quit, which may shut the library down. The table is cleared and held
// reset, so a second call does nothing and the next drawing starts afresh, retrying sizes that had
// failed.
void releaseTestAdFonts() {
    Fonts& f = fonts();
    for (auto& [size, font] : f.bySize)
        if (font) TTF_CloseFont(font);
    f.bySize.clear();
    if (f.held) TTF_Quit();
    f.held = false;
}

}  // namespace render
