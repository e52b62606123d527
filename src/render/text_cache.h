#pragma once
// Label text as textures: laid out to fit its box (wrapping, then shrinking), rendered once per
// distinct request and kept while it is drawn. Labels are rewritten every frame, mostly with the
// same text, so an unchanged label costs a lookup and a changed counter one small render.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/bounded_read.h"
#include "render/sdl_libs.h"
#include "render/style.h"

namespace render {

// DejaVu Sans, regular and bold, read in place and opened at every pixel size asked for. Each
// size opened holds a few hundred KB of glyph and shaping tables, and most are only wanted
// while labels are first laid out (or probed while shrinking to fit): a size no text has used
// for a while is closed, and opened again (in a fraction of a millisecond) when a text needs it.
class Fonts {
public:
    static constexpr uint64_t kKeepFrames = 300;

    Fonts();
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    TTF_Font* get(bool bold, int pixels);
    // Call once per drawn frame: closes the sizes unused for a while.
    void endFrame();
    size_t open() const { return open_.size(); }
    bool holds(bool bold, int pixels) const { return open_.count({bold, pixels}) > 0; }

private:
    struct Open {
        FontPtr font;
        uint64_t lastUsed = 0;
    };
    platform::MappedFile regular_, bold_;
    bool boldIsRegular_ = false;
    std::map<std::pair<bool, int>, Open> open_;
    uint64_t frame_ = 0;
    std::string error_;
};

struct TextRequest {
    std::string text;
    int pixels = 0;  // wanted font size
    Rgba colour;
    int boxW = 0, boxH = 0;  // the label's box in pixels; 0 leaves that side unbounded
    Align align = Align::Left;
    bool bold = false;
};

struct TextImage {
    TexturePtr texture;
    int w = 0, h = 0;
    int pixels = 0;  // the font size used, after shrinking to fit
    uint64_t lastUsed = 0;
};

// How a request lays out: the font size it shrinks to, the block it takes (descenders
// included) and whether that fits the box; and where its glyphs' pixels lie in the block, each
// line rendered on its own (so a glyph that reaches past the block shows as ink outside it).
struct TextFit {
    int pixels = 0;
    int w = 0, h = 0;
    bool fits = false;
    bool inked = false;                                        // any pixel drawn at all
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;  // right and bottom exclusive
};
TextFit measureText(Fonts& fonts, const TextRequest& request);

class TextCache {
public:
    // Entries not drawn for this many frames are dropped.
    static constexpr uint64_t kKeepFrames = 90;

    TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    // The texture for a request, rendered now if it is not cached; nullptr for empty text or
    // when the fonts are missing.
    const TextImage* get(const TextRequest& request);
    // Call once per drawn frame: ages the entries and drops those unused for a while.
    void endFrame();

    size_t renders() const { return renders_; }
    size_t size() const { return entries_.size(); }
    // The bytes of pixels the cached texts hold.
    size_t pixelBytes() const;

private:
    TextImage render(const TextRequest& request);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::unordered_map<std::string, TextImage> entries_;
    std::string key_;  // the key being looked up
    uint64_t frame_ = 0;
    size_t renders_ = 0;
};

}  // namespace render
