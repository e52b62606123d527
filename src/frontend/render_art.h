#pragma once
// Textures of the art files and of the generated shapes, rasterised at the size they are drawn
// so that vector art stays crisp, and dropped when a size is no longer drawn.
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/render_style.h"
#include "frontend/sdl_libs.h"

namespace frontend {

class ArtCache {
public:
    using Logger = std::function<void(const std::string&)>;
    static constexpr uint64_t kKeepFrames = 600;

    ArtCache(SDL_Renderer* renderer, std::string artDir, Logger log);
    // A file of the art folder at a pixel size; nullptr if it is missing or unreadable (logged
    // once per file).
    SDL_Texture* file(const std::string& name, int w, int h);
    SDL_Texture* shape(const Shape& shape);
    // An SVG made in code, cached under the caller's key.
    SDL_Texture* svg(const std::string& key, const std::string& svg, int w, int h);
    void endFrame();

    size_t size() const { return textures_.size(); }

private:
    struct Entry {
        TexturePtr texture;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* remember(const std::string& key, SurfacePtr surface);
    SDL_Texture* lookup(const std::string& key);
    const std::vector<char>* bytesOf(const std::string& name);

    SDL_Renderer* renderer_;
    std::string artDir_;
    Logger log_;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_map<std::string, std::vector<char>> files_;
    std::set<std::string> reported_;
    uint64_t frame_ = 0;
};

// True for a texture of this cache without a single see-through pixel: it can be copied without
// blending (the software renderer blends slowly, and a backdrop covers the whole screen).
bool isOpaque(SDL_Texture* t);

// Rasterises SVG text or file bytes at about w x h (the art's own aspect is stretched to fit).
SurfacePtr rasterise(const void* data, size_t size, int w, int h, bool svg);

}  // namespace frontend
