#pragma once
// Owning handles for SDL objects and the library set-up the front end needs.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>

namespace render {

struct SdlDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

// SDL_ttf and SDL_image for as long as it lives (both count their users, so nesting is fine),
// plus the SDL subsystems asked for. Offscreen drawing asks for none: it needs no display.
class SdlLibs {
public:
    explicit SdlLibs(Uint32 subsystems = 0);
    ~SdlLibs();
    SdlLibs(const SdlLibs&) = delete;
    SdlLibs& operator=(const SdlLibs&) = delete;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    Uint32 subsystems_ = 0;
    bool ttf_ = false, img_ = false;
    std::string error_;
};

}  // namespace render
