#include "render/text_cache.h"

#include <algorithm>

#include "platform/bounded_read.h"

namespace render {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMinPixels = 6;

constexpr size_t kMaxFontBytes = 64 << 20;

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// A run of three or more spaces is how a text asks for a new line; one or two stay spaces.
std::string withLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t run = text.find_first_not_of(' ', i);
        if (run == std::string::npos) run = text.size();
        if (run == i) {
            out += text[i++];
            continue;
        }
        out.append(run - i >= 3 ? std::string(1, '\n') : std::string(run - i, ' '));
        i = run;
    }
    return out;
}

// Splits the text into lines no wider than maxW (0: no limit), breaking at spaces and at
// newlines. False if a single word is wider than maxW.
bool wrapLines(TTF_Font* font, const std::string& shown, int maxW, std::vector<std::string>& out) {
    out.clear();
    std::string text = withLineBreaks(shown);
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() + 1 : nl + 1;
        if (maxW <= 0 || textWidth(font, para) <= maxW) {
            out.push_back(para);
            continue;
        }
        std::string line;
        size_t pos = 0;
        while (pos < para.size()) {
            size_t sp = para.find(' ', pos);
            std::string word =
                para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
            pos = sp == std::string::npos ? para.size() : sp + 1;
            std::string candidate = line.empty() ? word : line + " " + word;
            if (textWidth(font, candidate) <= maxW) {
                line = candidate;
                continue;
            }
            if (textWidth(font, word) > maxW) return false;
            out.push_back(line);
            line = word;
        }
        out.push_back(line);
    }
    return true;
}

// How far a line's glyphs reach down from its top: the font's height, or more where a glyph
// descends below the font's own descent (DejaVu's "g" does at some sizes).
int lineHeight(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) h = 0;
    return std::max(h, TTF_FontHeight(font));
}

// Lines stand a line skip apart; the block reaches as far down as the deepest line's glyphs.
int blockHeight(TTF_Font* font, const std::vector<std::string>& lines) {
    int h = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        h = std::max(h, static_cast<int>(i) * TTF_FontLineSkip(font) + lineHeight(font, lines[i]));
    return h;
}

struct Layout {
    TTF_Font* font = nullptr;
    int pixels = 0;
    std::vector<std::string> lines;
};

// Lays the text out at one size; true if it fits the box.
bool layOut(Fonts& fonts, const TextRequest& r, int px, Layout& l) {
    l.pixels = px;
    l.font = fonts.get(r.bold, px);
    if (!l.font) return false;
    bool fitsWidth = wrapLines(l.font, r.text, r.boxW, l.lines);
    return fitsWidth && (r.boxH <= 0 || blockHeight(l.font, l.lines) <= r.boxH);
}

// The largest size up to the wanted one at which the text fits its box (the smallest size when
// none does). Most labels fit at once; the others take a few probes of a binary search.
Layout fit(Fonts& fonts, const TextRequest& r) {
    Layout l;
    int wanted = std::max(r.pixels, kMinPixels);
    if (layOut(fonts, r, wanted, l) || !l.font) return l;
    int lo = kMinPixels, hi = wanted - 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        Layout probe;
        if (layOut(fonts, r, mid, probe))
            lo = mid;
        else
            hi = mid - 1;
    }
    layOut(fonts, r, lo, l);
    return l;
}

// The box of the pixels each line puts down where the block would place it.
void inkOf(const Layout& l, Align align, TextFit& out) {
    int skip = TTF_FontLineSkip(l.font);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (l.lines[i].empty()) continue;
        SurfacePtr s(TTF_RenderUTF8_Blended(l.font, l.lines[i].c_str(), SDL_Color{0, 0, 0, 255}));
        if (!s || SDL_LockSurface(s.get()) != 0) continue;
        int x0 = align == Align::Left    ? 0
                 : align == Align::Right ? out.w - s->w
                                         : (out.w - s->w) / 2;
        int y0 = static_cast<int>(i) * skip;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                              static_cast<ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
                if (a == 0) continue;
                int px = x0 + x, py = y0 + y;
                if (!out.inked) out.inkLeft = out.inkRight = px, out.inkTop = out.inkBottom = py;
                out.inked = true;
                out.inkLeft = std::min(out.inkLeft, px), out.inkTop = std::min(out.inkTop, py);
                out.inkRight = std::max(out.inkRight, px + 1);
                out.inkBottom = std::max(out.inkBottom, py + 1);
            }
        }
        SDL_UnlockSurface(s.get());
    }
}

}  // namespace

TextFit measureText(Fonts& fonts, const TextRequest& r) {
    TextFit out;
    Layout l = fit(fonts, r);
    if (!l.font) return out;
    out.pixels = l.pixels;
    for (const auto& line : l.lines) out.w = std::max(out.w, textWidth(l.font, line));
    out.h = blockHeight(l.font, l.lines);
    out.fits = (r.boxW <= 0 || out.w <= r.boxW) && (r.boxH <= 0 || out.h <= r.boxH);
    inkOf(l, r.align, out);
    return out;
}

Fonts::Fonts() {
    if (!regular_.open(kRegularFont, kMaxFontBytes))
        error_ = std::string("cannot read the font ") + kRegularFont;
    if (!bold_.open(kBoldFont, kMaxFontBytes)) boldIsRegular_ = true;
}

TTF_Font* Fonts::get(bool bold, int pixels) {
    auto key = std::make_pair(bold, pixels);
    auto it = open_.find(key);
    if (it != open_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font.get();
    }
    const auto& data = bold && !boldIsRegular_ ? bold_ : regular_;
    if (data.empty()) return nullptr;
    TTF_Font* f =
        TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, pixels);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    open_.emplace(key, Open{FontPtr(f), frame_});
    return f;
}

void Fonts::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    std::erase_if(open_,
                  [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

const TextImage* TextCache::get(const TextRequest& r) {
    if (r.text.empty() || r.pixels <= 0) return nullptr;
    // Asked for every label of every frame: the key is raw bytes in a kept buffer.
    key_.clear();
    auto put = [this](auto v) { key_.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(r.pixels);
    put(r.boxW);
    put(r.boxH);
    put(static_cast<uint8_t>(static_cast<int>(r.align) * 2 + (r.bold ? 1 : 0)));
    put(r.colour);
    key_.append(r.text);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        TextImage img = render(r);
        if (!img.texture) return nullptr;
        it = entries_.emplace(key_, std::move(img)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

TextImage TextCache::render(const TextRequest& r) {
    TextImage img;
    Layout l = fit(fonts_, r);
    if (!l.font) return img;
    ++renders_;
    SDL_Color c{r.colour.r, r.colour.g, r.colour.b, r.colour.a};
    int skip = TTF_FontLineSkip(l.font);
    std::vector<SurfacePtr> rendered;
    int w = 1;
    for (const auto& line : l.lines) {
        SurfacePtr s(line.empty() ? nullptr : TTF_RenderUTF8_Blended(l.font, line.c_str(), c));
        if (s) w = std::max(w, s->w);
        rendered.push_back(std::move(s));
    }
    int h = std::max(1, blockHeight(l.font, l.lines));
    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!block) return img;
    SDL_FillRect(block.get(), nullptr, SDL_MapRGBA(block->format, c.r, c.g, c.b, 0));
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i].get();
        if (!s) continue;
        int x = r.align == Align::Left ? 0 : r.align == Align::Right ? w - s->w : (w - s->w) / 2;
        SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
        // A line's glyph row overlaps the next line's top by the descent: blend, so that the
        // next line's empty top does not wipe this one's descenders ("eggs" read "eqqs").
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, nullptr, block.get(), &dst);
    }
    img.texture.reset(SDL_CreateTextureFromSurface(renderer_, block.get()));
    if (img.texture) SDL_SetTextureBlendMode(img.texture.get(), SDL_BLENDMODE_BLEND);
    img.w = w;
    img.h = h;
    img.pixels = l.pixels;
    return img;
}

size_t TextCache::pixelBytes() const {
    size_t bytes = 0;
    for (const auto& [key, e] : entries_)
        bytes += static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4;
    return bytes;
}

void TextCache::endFrame() {
    fonts_.endFrame();
    ++frame_;
    if (frame_ % 30 != 0) return;
    std::erase_if(entries_,
                  [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

}  // namespace render
