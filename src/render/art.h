#pragma once
// Textures of the art files and of the generated shapes, rasterised at the size they are drawn
// so that vector art stays crisp, and dropped when a size is no longer drawn.
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/sdl_libs.h"
#include "render/style.h"

namespace render {

// What a texture's pixels are known to hold: the part with any ink, a part where every pixel is
// opaque (empty if none is known), and for a large texture which of its tiles are all opaque.
struct TextureParts {
    static constexpr int kTile = 8;  // pixels on a tile's side
    SDL_Rect ink{0, 0, 0, 0}, solid{0, 0, 0, 0};
    int tileColumns = 0;
    std::vector<bool> opaqueTiles{};  // row by row
};

class ArtCache {
public:
    using Logger = std::function<void(const std::string&)>;
    static constexpr uint64_t kKeepFrames = 600;

    ArtCache(SDL_Renderer* renderer, std::string artDir, Logger log);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // Rasterises on worker threads from now on: a texture not made yet reads as nullptr until
    // adopt() has turned its pixels into a texture (a window does this; a screenshot does not).
    void rasteriseInBackground();
    // Makes textures of the finished pixels for about `seconds` (at least one); main thread.
    void adopt(double seconds);
    // True while some texture asked for is still being made.
    bool waiting() const { return !inFlight_.empty(); }
    // True once a file is known to be missing or unreadable.
    bool missing(const std::string& name) const { return reported_.count(name) > 0; }
    // A file of the art folder at a pixel size; nullptr if it is missing or unreadable (logged
    // once per file).
    SDL_Texture* file(const std::string& name, int w, int h);
    // A file's art at another size, made now from the texture of it at hand (a quick copy, no
    // rasterising); `base` itself while the art of that size is being made.
    SDL_Texture* resized(const std::string& name, SDL_Texture* base, int w, int h);
    // A file's art of that size turned clockwise about its centre: of the square turnedSide()
    // wide that holds it, only the part with ink, which lies at `at` in that square.
    SDL_Texture* turned(const std::string& name, SDL_Texture* base, int w, int h, int degrees,
                        SDL_Point& at);
    // A file's art of that size turned clockwise about a point of it: of the box tiltedBox()
    // gives round that point, only the part with ink, which lies at `at` in that box.
    SDL_Texture* tilted(const std::string& name, SDL_Texture* base, int w, int h, int degrees,
                        SDL_Point pivot, SDL_Point& at);
    SDL_Texture* shape(const Shape& shape);
    // An SVG made in code, cached under the caller's key.
    SDL_Texture* svg(const std::string& key, const std::string& svg, int w, int h);
    void endFrame();
    // Drops every texture the frame being drawn has not asked for: the scene left for another
    // keeps nothing, before the new scene's art is made.
    void dropUnusedThisFrame();

    size_t size() const { return textures_.size(); }
    // The bytes of pixels the cached textures hold.
    size_t pixelBytes() const;

private:
    struct Entry {
        TexturePtr texture;
        uint64_t lastUsed = 0;
        TextureParts parts;  // the texture's user data points here
        SDL_Point at{0, 0};  // where a cut-out part lies in the picture it was cut from
    };
    // A smaller opaque part hides too little to be worth a look.
    static constexpr int kMinSolidPixels = 32 * 32;
    struct Job {
        std::string key, name;
        std::shared_ptr<const std::string> text;  // an SVG made in code, else the file's bytes
        const std::vector<char>* bytes = nullptr;
        bool svg = true;
        int w = 0, h = 0;
    };
    struct Done {
        std::string key, name;
        SurfacePtr surface;
    };
    SDL_Texture* make(Job job);
    void work();
    void report(const std::string& name);
    static void releaseFreedMemory();
    SDL_Texture* remember(const std::string& key, SurfacePtr surface);
    SDL_Texture* keep(const std::string& key, TexturePtr t, bool opaque, TextureParts parts);
    SDL_Rect targetInk(int w, int h);
    SDL_Texture* keepInked(TexturePtr t, int w, int h, SDL_Texture* previous, SDL_Point& at);
    SDL_Texture* lookupCut(SDL_Point& at);
    SDL_Texture* lookup(const std::string& key);
    Entry* find(const std::string& key);
    void forgetRecent();
    void fileKey(const std::string& name, int w, int h);
    static void copyAsItIs(SDL_Texture* base, const std::function<void()>& draw);
    const std::vector<char>* bytesOf(const std::string& name);

    SDL_Renderer* renderer_;
    std::string artDir_;
    Logger log_;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_map<std::string, std::vector<char>> files_;
    std::set<std::string> reported_;
    uint64_t frame_ = 0;
    std::string key_;  // the key being looked up
    // A frame asks for much the same art in the same order as the last: the answer to its n-th
    // question, with that question's key, is kept in the n-th of these slots, side by side, so
    // that a repeated question is answered without hashing or reading scattered entries.
    struct Recent {
        static constexpr size_t kKeyBytes = 54;  // one slot fills 64 bytes
        std::array<char, kKeyBytes> key;
        uint8_t size = 0;
        Entry* entry = nullptr;
    };
    static constexpr size_t kMostRecent = 1024;
    std::vector<Recent> recent_;
    size_t nextRecent_ = 0;
    // The workers and what passes between them and the main thread.
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool stop_ = false;
    std::unordered_set<std::string> inFlight_;  // main thread only
};

// The side of the square that holds a w x h picture turned about its centre.
int turnedSide(int w, int h);

// The box that holds a w x h picture turned clockwise by `degrees` about `pivot` (a point of
// the picture), relative to that point, a pixel wider on each side for the smoothing.
SDL_Rect tiltedBox(int w, int h, double degrees, SDL_Point pivot);

// True for a texture of this cache without a single see-through pixel: it can be copied without
// blending (the software renderer blends slowly, and a backdrop covers the whole screen).
bool isOpaque(SDL_Texture* t);
// The part of a texture of this cache where any pixel is not wholly see-through; all of it for
// an opaque texture or one made elsewhere. Copied at its own size, a texture changes nothing
// outside it.
SDL_Rect inkOf(SDL_Texture* t);
// A part of a texture of this cache where every pixel is opaque, empty if none is known: copied
// at its own size there, it hides what lies beneath, blended or not (an opaque pixel is copied
// as it is).
SDL_Rect solidPart(SDL_Texture* t);
// True when every pixel of a part of a texture of this cache is known to be opaque.
bool opaqueWithin(SDL_Texture* t, const SDL_Rect& part);

// The pixel format every texture of the caches is made from: the software renderer's targets
// and the window's back buffer have it, so that copies need no conversion.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
SurfacePtr inTextureFormat(SurfacePtr s);

// Rasterises SVG text or file bytes at about w x h (the art's own aspect is stretched to fit).
SurfacePtr rasterise(const void* data, size_t size, int w, int h, bool svg);

}  // namespace render
