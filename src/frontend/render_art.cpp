/*
 * Turns art files and generated SVG into textures and caches them by key. A request first goes
 * through lookup; on a miss the bytes are rasterised and remember uploads and stores the result.
 * File bytes are kept apart from textures, so art needed at a new size is not read from disk
 * again. The cache owns its textures and endFrame drops those long unused, so callers should ask
 * again each frame rather than keep a pointer.
 */
#include "frontend/render_art.h"

#include <fstream>
#include <iterator>

namespace frontend {

namespace {

bool isSvgName(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
}

}  // namespace

// Only SVG is drawn to the requested size; other formats come back in their own size. Null means
// the data could not be read.
SurfacePtr rasterise(const void* data, size_t size, int w, int h, bool svg) {
    auto load = [&](int sw, int sh) {
        // Wraps the caller's memory without copying it. Neither loader is told to close the
        // stream, so it is closed here.
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        SurfacePtr s(svg ? IMG_LoadSizedSVG_RW(rw, sw, sh) : IMG_Load_RW(rw, 0));
        SDL_RWclose(rw);
        return s;
    };
    SurfacePtr s = load(w, h);
    if (!svg || !s) return s;
    // The loader keeps the art's aspect and fits inside w x h; when that leaves one side short,
    // rasterise to the other side instead so that stretching only ever shrinks.
    if (s->w + 1 < w) return load(w, 0);
    // Art of 100x50 asked for at 100x100 first comes back as 100x50, then is drawn again as
    // 200x100. One pixel of difference is accepted as rounding.
    if (s->h + 1 < h) return load(0, h);
    return s;
}

ArtCache::ArtCache(SDL_Renderer* renderer, std::string artDir, Logger log)
    : renderer_(renderer), artDir_(std::move(artDir)), log_(std::move(log)) {}

// Finding an entry also marks it as used in this frame, which is what keeps it from being dropped
// in endFrame.
SDL_Texture* ArtCache::lookup(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

namespace {

// Only its address matters: stored as a texture's user data, it marks the texture as fully opaque.
int opaqueMarker;

bool allOpaque(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    // A format without an alpha mask is opaque by nature. One with alpha but not four bytes per
    // pixel is not scanned and counts as not opaque.
    if (f->BytesPerPixel != 4 || !f->Amask) return !f->Amask;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // Rows are reached through the pitch, because they may be padded beyond the width.
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && opaque; ++x) opaque = (row[x] & f->Amask) == f->Amask;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

bool isOpaque(SDL_Texture* t) {
    return t && SDL_GetTextureUserData(t) == &opaqueMarker;
}

// A failure stores nothing, so the next request for that key tries again.
SDL_Texture* ArtCache::remember(const std::string& key, SurfacePtr surface) {
    if (!surface) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    if (allOpaque(surface.get())) SDL_SetTextureUserData(t.get(), &opaqueMarker);
    SDL_Texture* raw = t.get();
    textures_[key] = Entry{std::move(t), frame_};
    return raw;
}

// An empty entry records a refused, missing or empty file, so the disk is asked only once per
// name.
const std::vector<char>* ArtCache::bytesOf(const std::string& name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second.empty() ? nullptr : &it->second;
    // Art names come from scene files: stay inside the art folder.
    bool safe = !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
    std::vector<char> bytes;
    if (safe) {
        std::ifstream in(artDir_ + "/" + name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto& stored = files_[name] = std::move(bytes);
    return stored.empty() ? nullptr : &stored;
}

SDL_Texture* ArtCache::file(const std::string& name, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    // The size is part of the key, so one file drawn at two sizes takes two textures.
    std::string key = "file " + name + " " + std::to_string(w) + "x" + std::to_string(h);
    if (SDL_Texture* t = lookup(key)) return t;
    const std::vector<char>* bytes = bytesOf(name);
    SurfacePtr s = bytes ? rasterise(bytes->data(), bytes->size(), w, h, isSvgName(name)) : nullptr;
    if (!s) {
        // Reported once per name, whatever the size, or a missing file would fill the log on every
        // frame.
        if (reported_.insert(name).second && log_)
            log_("art '" + name + "' is missing or unreadable in " + artDir_ +
                 "; drawing a placeholder");
        return nullptr;
    }
    return remember(key, std::move(s));
}

SDL_Texture* ArtCache::shape(const Shape& shape) {
    if (shape.w <= 0 || shape.h <= 0) return nullptr;
    std::string key = shape.key();
    if (SDL_Texture* t = lookup(key)) return t;
    std::string text = shape.svg();
    return remember(key, rasterise(text.data(), text.size(), shape.w, shape.h, true));
}

// A hit returns the stored texture without comparing the text or size, so the key must change
// whenever either does.
SDL_Texture* ArtCache::svg(const std::string& key, const std::string& svg, int w, int h) {
    if (SDL_Texture* t = lookup(key)) return t;
    return remember(key, rasterise(svg.data(), svg.size(), w, h, true));
}

void ArtCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    // Swept only every 60 frames, so a texture may outlive kKeepFrames by up to 59 frames.
    std::erase_if(textures_,
                  [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

}  // namespace frontend
