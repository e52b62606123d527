#include "render/art.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/bounded_read.h"

namespace render {

namespace {

// Our largest art file is some 15 KB.
constexpr size_t kMaxArtBytes = 4 << 20;

bool isSvgName(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
}

}  // namespace

namespace {

uint8_t mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

// A plain rectangle (square corners, a border of whole, opaque pixels) needs no SVG rasteriser:
// filled row by row it is ready at once, however large. Null for any other shape.
SurfacePtr plainRect(const Shape& s) {
    float bw = s.border ? std::min(s.borderWidth, std::min(s.w, s.h) / 2.0f) : 0;
    if (s.round || s.radius > 0 || bw != std::floor(bw) || (s.border && s.border->a != 255))
        return nullptr;
    SurfacePtr surf(SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surf) return nullptr;
    const int b = static_cast<int>(bw);
    const float span = std::max(1.0f, static_cast<float>(s.h) - bw);
    for (int y = 0; y < s.h; ++y) {
        // The gradient runs down the filled rectangle, which the border's inner half covers.
        float t = std::clamp((static_cast<float>(y) + 0.5f - bw / 2) / span, 0.0f, 1.0f);
        SDL_Rect row{0, y, s.w, 1};
        SDL_FillRect(
            surf.get(), &row,
            SDL_MapRGBA(surf->format, mix(s.fill.r, s.fill2.r, t), mix(s.fill.g, s.fill2.g, t),
                        mix(s.fill.b, s.fill2.b, t), mix(s.fill.a, s.fill2.a, t)));
    }
    if (b > 0) {
        Uint32 c = SDL_MapRGBA(surf->format, s.border->r, s.border->g, s.border->b, 255);
        SDL_Rect edges[] = {
            {0, 0, s.w, b}, {0, s.h - b, s.w, b}, {0, 0, b, s.h}, {s.w - b, 0, b, s.h}};
        SDL_FillRects(surf.get(), edges, 4, c);
    }
    return surf;
}

}  // namespace

SurfacePtr rasterise(const void* data, size_t size, int w, int h, bool svg) {
    auto load = [&](int sw, int sh) {
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        SurfacePtr s(svg ? IMG_LoadSizedSVG_RW(rw, sw, sh) : IMG_Load_RW(rw, 0));
        SDL_RWclose(rw);
        return s;
    };
    SurfacePtr s = load(w, h);
    // The loader keeps the art's aspect and fits inside w x h; when that leaves one side short,
    // rasterise to the other side instead so that stretching only ever shrinks.
    if (svg && s && s->w + 1 < w)
        s = load(w, 0);
    else if (svg && s && s->h + 1 < h)
        s = load(0, h);
    s = inTextureFormat(std::move(s));
    if (!svg || !s || (s->w == w && s->h == h)) return s;
    // Shrunk once to the size it is drawn at, the art is copied as it is: the software
    // renderer would stretch every copy through a scratch surface.
    SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kTextureFormat));
    if (!exact || SDL_SoftStretchLinear(s.get(), nullptr, exact.get(), nullptr) != 0) return s;
    return exact;
}

// The vector loader gives its pixels in RGBA byte order; copied from that, every blit of the
// software renderer swaps channels on the way, several times slower than a copy of the target's
// own ARGB order (and the GPU renderers take ARGB as they are).
SurfacePtr inTextureFormat(SurfacePtr s) {
    if (!s || s->format->format == kTextureFormat) return s;
    return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), kTextureFormat, 0));
}

ArtCache::ArtCache(SDL_Renderer* renderer, std::string artDir, Logger log)
    : renderer_(renderer), artDir_(std::move(artDir)), log_(std::move(log)) {}

ArtCache::~ArtCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void ArtCache::rasteriseInBackground() {
    if (!workers_.empty()) return;
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1;
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

void ArtCache::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        const void* data = job.text ? static_cast<const void*>(job.text->data())
                                    : static_cast<const void*>(job.bytes->data());
        size_t size = job.text ? job.text->size() : job.bytes->size();
        SurfacePtr s = rasterise(data, size, job.w, job.h, job.svg);
        lock.lock();
        done_.push_back({std::move(job.key), std::move(job.name), std::move(s)});
    }
}

SDL_Texture* ArtCache::make(Job job) {
    if (workers_.empty()) {
        SurfacePtr s = job.text
                           ? rasterise(job.text->data(), job.text->size(), job.w, job.h, true)
                           : rasterise(job.bytes->data(), job.bytes->size(), job.w, job.h, job.svg);
        if (!s && !job.name.empty()) report(job.name);
        return remember(job.key, std::move(s));
    }
    if (inFlight_.insert(job.key).second) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    return nullptr;
}

void ArtCache::adopt(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (bool first = true; first || std::chrono::steady_clock::now() < until; first = false) {
        Done d;
        {
            std::lock_guard lock(mutex_);
            if (done_.empty()) return;
            d = std::move(done_.front());
            done_.pop_front();
        }
        inFlight_.erase(d.key);
        if (!d.surface && !d.name.empty()) report(d.name);
        remember(d.key, std::move(d.surface));
        if (inFlight_.empty()) releaseFreedMemory();
    }
}

// The workers' pixels are copied into textures and freed, but the C library keeps the memory
// in each worker's arena; hand it back once a batch of art is done.
void ArtCache::releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ArtCache::report(const std::string& name) {
    if (reported_.insert(name).second && log_)
        log_("art '" + name + "' is missing or unreadable in " + artDir_ +
             "; drawing a placeholder");
}

ArtCache::Entry* ArtCache::find(const std::string& key) {
    size_t n = nextRecent_++;
    if (n < recent_.size()) {
        const Recent& r = recent_[n];
        if (r.entry && std::string_view(r.key.data(), r.size) == key) {
            r.entry->lastUsed = frame_;
            return r.entry;
        }
    }
    auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    it->second.lastUsed = frame_;
    if (key.size() <= Recent::kKeyBytes && n < kMostRecent) {
        if (n >= recent_.size()) recent_.resize(n + 1);
        Recent& r = recent_[n];
        std::copy(key.begin(), key.end(), r.key.begin());
        r.size = static_cast<uint8_t>(key.size());
        r.entry = &it->second;
    }
    return &it->second;
}

SDL_Texture* ArtCache::lookup(const std::string& key) {
    Entry* e = find(key);
    return e ? e->texture.get() : nullptr;
}

// Entries are about to go: no answer noted may point at one.
void ArtCache::forgetRecent() {
    recent_.clear();
}

namespace {

int opaqueMarker;

// The smallest rectangle holding every pixel that is not wholly see-through, in rows of pixels
// of the texture format (alpha in the top byte); empty when there is none.
SDL_Rect inkIn(const Uint32* pixels, int w, int h, int pitch) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[static_cast<ptrdiff_t>(y) * pitch + x] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 + 1 - x0, y1 + 1 - y0};
}

// The widest run of opaque pixels through the middle row, grown up and down while whole rows of
// it stay opaque: a rounded panel gives its width between the corners, the farm's backdrop its
// ground below the sky.
SDL_Rect opaqueMiddle(SDL_Surface* s) {
    if (s->format->format != kTextureFormat || s->w < 3 || s->h < 3 ||
        (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0))
        return {};
    auto opaque = [s](int x, int y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        return reinterpret_cast<const Uint32*>(row)[x] >> 24 == 0xff;
    };
    auto rowOpaque = [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    int cx = s->w / 2, cy = s->h / 2;
    SDL_Rect r{};
    if (opaque(cx, cy)) {
        int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
        while (x0 > 0 && opaque(x0 - 1, cy)) --x0;
        while (x1 < s->w && opaque(x1, cy)) ++x1;
        while (y0 > 0 && rowOpaque(y0 - 1, x0, x1)) --y0;
        while (y1 < s->h && rowOpaque(y1, x0, x1)) ++y1;
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return r;
}

// Which tiles of a large surface are all opaque, so that a copy of a part of it in an area that
// changed (a backdrop with see-through sky behind a hen) needs no blending there.
void findOpaqueTiles(SDL_Surface* s, TextureParts& parts) {
    constexpr int kMinPixels = 128 * 128, t = TextureParts::kTile;
    if (s->w * s->h < kMinPixels || s->format->format != kTextureFormat ||
        (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0))
        return;
    int columns = (s->w + t - 1) / t, rows = (s->h + t - 1) / t;
    parts.tileColumns = columns;
    parts.opaqueTiles.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), true);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        auto first = static_cast<size_t>(y / t) * static_cast<size_t>(columns);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24 != 0xff) parts.opaqueTiles[first + static_cast<size_t>(x / t)] = false;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

SDL_Rect inkOfSurface(SDL_Surface* s) {
    SDL_Rect all{0, 0, s->w, s->h};
    if (s->format->format != kTextureFormat || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0))
        return all;
    all = inkIn(static_cast<const Uint32*>(s->pixels), s->w, s->h, s->pitch / 4);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return all;
}

bool allOpaque(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel != 4 || !f->Amask) return !f->Amask;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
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

namespace {

SDL_Rect wholeOf(SDL_Texture* t) {
    SDL_Rect all{};
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &all.w, &all.h);
    return all;
}

const TextureParts* partsOf(SDL_Texture* t) {
    void* data = t ? SDL_GetTextureUserData(t) : nullptr;
    return data && data != &opaqueMarker ? static_cast<const TextureParts*>(data) : nullptr;
}

}  // namespace

SDL_Rect inkOf(SDL_Texture* t) {
    const TextureParts* p = partsOf(t);
    return p ? p->ink : wholeOf(t);
}

SDL_Rect solidPart(SDL_Texture* t) {
    if (isOpaque(t)) return wholeOf(t);
    const TextureParts* p = partsOf(t);
    return p ? p->solid : SDL_Rect{};
}

bool opaqueWithin(SDL_Texture* t, const SDL_Rect& part) {
    if (isOpaque(t)) return true;
    const TextureParts* p = partsOf(t);
    if (!p || part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0) return false;
    const SDL_Rect& s = p->solid;
    if (part.x >= s.x && part.y >= s.y && part.x + part.w <= s.x + s.w &&
        part.y + part.h <= s.y + s.h)
        return true;
    if (p->tileColumns == 0) return false;
    constexpr int tile = TextureParts::kTile;
    int x0 = part.x / tile, x1 = (part.x + part.w - 1) / tile, y0 = part.y / tile,
        y1 = (part.y + part.h - 1) / tile;
    auto columns = static_cast<size_t>(p->tileColumns);
    if (static_cast<size_t>(x1) >= columns ||
        static_cast<size_t>(y1 + 1) * columns > p->opaqueTiles.size())
        return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!p->opaqueTiles[static_cast<size_t>(y) * columns + static_cast<size_t>(x)])
                return false;
    return true;
}

// The texture's user data tells an opaque one, or points at its parts.
SDL_Texture* ArtCache::keep(const std::string& key, TexturePtr t, bool opaque, TextureParts parts) {
    Entry& e = textures_[key] = Entry{std::move(t), frame_, parts};
    SDL_SetTextureUserData(e.texture.get(), opaque ? static_cast<void*>(&opaqueMarker) : &e.parts);
    return e.texture.get();
}

// The ink of the render target just drawn, w x h pixels.
SDL_Rect ArtCache::targetInk(int w, int h) {
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, kTextureFormat, pixels.data(), w * 4) != 0)
        return {0, 0, w, h};
    return inkIn(pixels.data(), w, h, w);
}

SDL_Texture* ArtCache::remember(const std::string& key, SurfacePtr surface) {
    if (!surface) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    bool opaque = allOpaque(surface.get());
    TextureParts parts;
    if (!opaque) {
        parts.ink = inkOfSurface(surface.get());
        parts.solid = opaqueMiddle(surface.get());
        if (parts.solid.w * parts.solid.h < kMinSolidPixels) parts.solid = {};
        findOpaqueTiles(surface.get(), parts);
    }
    return keep(key, std::move(t), opaque, parts);
}

const std::vector<char>* ArtCache::bytesOf(const std::string& name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second.empty() ? nullptr : &it->second;
    // Art names come from scene files: stay inside the art folder.
    bool safe = !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
    std::vector<char> bytes;
    if (safe) {
        platform::FileRead file = platform::readBounded(artDir_ + "/" + name, kMaxArtBytes);
        bytes.assign(file.text.begin(), file.text.end());
    }
    auto& stored = files_[name] = std::move(bytes);
    return stored.empty() ? nullptr : &stored;
}

// Asked for every sprite of every frame: the key is built in a kept buffer.
void ArtCache::fileKey(const std::string& name, int w, int h) {
    key_.assign("file ").append(name).append(" ");
    key_.append(std::to_string(w)).append("x").append(std::to_string(h));
}

SDL_Texture* ArtCache::file(const std::string& name, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    fileKey(name, w, h);
    const std::string& key = key_;
    if (SDL_Texture* t = lookup(key)) return t;
    if (missing(name)) return nullptr;
    const std::vector<char>* bytes = bytesOf(name);
    if (!bytes) {
        report(name);
        return nullptr;
    }
    return make({key, name, nullptr, bytes, isSvgName(name), w, h});
}

// Draws a texture into another as it is, its see-through pixels included, and smoothly.
void ArtCache::copyAsItIs(SDL_Texture* base, const std::function<void()>& draw) {
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(base, &mode);
    SDL_SetTextureScaleMode(base, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(base, 255);
    SDL_SetTextureColorMod(base, 255, 255, 255);
    draw();
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(base, mode);
}

SDL_Texture* ArtCache::resized(const std::string& name, SDL_Texture* base, int w, int h) {
    if (!base || w <= 0 || h <= 0) return base;
    fileKey(name, w, h);
    if (SDL_Texture* t = lookup(key_)) return t;
    if (inFlight_.count(key_)) return base;
    TexturePtr t(SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h));
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (!t || SDL_SetRenderTarget(renderer_, t.get()) != 0) return base;
    copyAsItIs(base, [&] { SDL_RenderCopy(renderer_, base, nullptr, nullptr); });
    bool opaque = isOpaque(base);
    SDL_Rect ink = opaque ? SDL_Rect{0, 0, w, h} : targetInk(w, h);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return keep(key_, std::move(t), opaque, {ink, {}});
}

// Keeps the inked part of the render target just drawn, `t` (w x h), as a texture of its own,
// and says where it lies in `t`: most of a turned egg's square is empty, and copied at its
// own size a texture's see-through pixels change nothing. Leaves `previous` the target.
SDL_Texture* ArtCache::keepInked(TexturePtr t, int w, int h, SDL_Texture* previous, SDL_Point& at) {
    SDL_Rect ink = targetInk(w, h);
    at = {0, 0};
    if (ink.w > 0 && ink.h > 0 && (ink.w < w || ink.h < h)) {
        TexturePtr part(
            SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, ink.w, ink.h));
        if (part && SDL_SetRenderTarget(renderer_, part.get()) == 0) {
            SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, t.get(), &ink, nullptr);
            t = std::move(part);
            at = {ink.x, ink.y};
            ink = {0, 0, ink.w, ink.h};
        }
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_Texture* kept = keep(key_, std::move(t), false, {ink, {}});
    textures_[key_].at = at;
    return kept;
}

SDL_Texture* ArtCache::lookupCut(SDL_Point& at) {
    Entry* e = find(key_);
    if (!e) return nullptr;
    at = e->at;
    return e->texture.get();
}

int turnedSide(int w, int h) {
    return static_cast<int>(std::ceil(std::hypot(w, h)));
}

SDL_Texture* ArtCache::turned(const std::string& name, SDL_Texture* base, int w, int h, int degrees,
                              SDL_Point& at) {
    if (!base || w <= 0 || h <= 0) return nullptr;
    fileKey(name, w, h);
    key_.append(" turned ").append(std::to_string(degrees));
    if (SDL_Texture* t = lookupCut(at)) return t;
    int side = turnedSide(w, h);
    TexturePtr t(
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, side, side));
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (!t || SDL_SetRenderTarget(renderer_, t.get()) != 0) return nullptr;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_Rect square{(side - w) / 2, (side - h) / 2, w, h};
    copyAsItIs(base, [&] {
        SDL_RenderCopyEx(renderer_, base, nullptr, &square, degrees, nullptr, SDL_FLIP_NONE);
    });
    return keepInked(std::move(t), side, side, target, at);
}

SDL_Rect tiltedBox(int w, int h, double degrees, SDL_Point pivot) {
    double a = degrees * std::numbers::pi / 180, cs = std::cos(a), sn = std::sin(a);
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (int cx : {-pivot.x, w - pivot.x})
        for (int cy : {-pivot.y, h - pivot.y}) {
            double x = cx * cs - cy * sn, y = cx * sn + cy * cs;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    return {left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
            static_cast<int>(std::ceil(y1)) + 1 - top};
}

SDL_Texture* ArtCache::tilted(const std::string& name, SDL_Texture* base, int w, int h, int degrees,
                              SDL_Point pivot, SDL_Point& in) {
    if (!base || w <= 0 || h <= 0) return nullptr;
    fileKey(name, w, h);
    key_.append(" tilted ").append(std::to_string(degrees));
    key_.append(" about ")
        .append(std::to_string(pivot.x))
        .append(",")
        .append(std::to_string(pivot.y));
    if (SDL_Texture* t = lookupCut(in)) return t;
    SDL_Rect box = tiltedBox(w, h, degrees, pivot);
    TexturePtr t(
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, box.w, box.h));
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (!t || SDL_SetRenderTarget(renderer_, t.get()) != 0) return nullptr;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_Rect at{-box.x - pivot.x, -box.y - pivot.y, w, h};
    copyAsItIs(base, [&] {
        SDL_RenderCopyEx(renderer_, base, nullptr, &at, degrees, &pivot, SDL_FLIP_NONE);
    });
    return keepInked(std::move(t), box.w, box.h, target, in);
}

SDL_Texture* ArtCache::shape(const Shape& shape) {
    if (shape.w <= 0 || shape.h <= 0) return nullptr;
    key_.clear();
    shape.appendKey(key_);
    const std::string& key = key_;
    if (SDL_Texture* t = lookup(key)) return t;
    if (SurfacePtr plain = plainRect(shape)) return remember(key, std::move(plain));
    return make({key,
                 {},
                 std::make_shared<const std::string>(shape.svg()),
                 nullptr,
                 true,
                 shape.w,
                 shape.h});
}

SDL_Texture* ArtCache::svg(const std::string& key, const std::string& svg, int w, int h) {
    if (SDL_Texture* t = lookup(key)) return t;
    return make({key, {}, std::make_shared<const std::string>(svg), nullptr, true, w, h});
}

void ArtCache::endFrame() {
    ++frame_;
    nextRecent_ = 0;
    if (frame_ % 60 != 0) return;
    if (std::erase_if(textures_,
                      [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; }))
        forgetRecent();
}

size_t ArtCache::pixelBytes() const {
    size_t bytes = 0;
    for (const auto& [key, e] : textures_) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(e.texture.get(), nullptr, nullptr, &w, &h) == 0)
            bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    }
    return bytes;
}

void ArtCache::dropUnusedThisFrame() {
    forgetRecent();
    if (std::erase_if(textures_, [this](const auto& e) { return e.second.lastUsed != frame_; }))
        releaseFreedMemory();
}

}  // namespace render
