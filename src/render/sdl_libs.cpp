/*
 * Starts the requested SDL subsystems, then SDL_ttf, then SDL_image, stopping at the first error
 * recorded; the destructor undoes in reverse the steps noted as reached.
 */
#include "render/sdl_libs.h"

namespace render {

SdlLibs::SdlLibs(Uint32 subsystems) {
    if (subsystems && SDL_InitSubSystem(subsystems) != 0) {
        error_ = std::string("SDL does not start: ") + SDL_GetError();
        return;
    }
    // Stored only once started, so if TTF_Init fails next, the destructor still releases these
    // subsystems.
    subsystems_ = subsystems;
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf does not start: ") + TTF_GetError();
        return;
    }
    ttf_ = true;
    // SVG needs no flag; PNG is for the screenshots.
    IMG_Init(IMG_INIT_PNG);
    img_ = true;
}

SdlLibs::~SdlLibs() {
    if (img_) IMG_Quit();
    if (ttf_) TTF_Quit();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

}  // namespace render
