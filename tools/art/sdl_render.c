/* Render SVG files to PNG through SDL2_image, the loader the game itself uses,
 * to see the art exactly as the game draws it (its parser differs from
 * rsvg-convert's in what it supports).
 *
 *   cc -O2 tools/art/sdl_render.c -o /tmp/sdl_render $(pkg-config --cflags --libs SDL2_image)
 *   /tmp/sdl_render WIDTH OUT_DIR FILE.svg...
 *
 * Each FILE.svg becomes OUT_DIR/FILE.png, WIDTH pixels wide, height by aspect.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int render(const char* svg, int width, const char* outDir) {
    SDL_RWops* src = SDL_RWFromFile(svg, "rb");
    if (!src) {
        fprintf(stderr, "%s: %s\n", svg, SDL_GetError());
        return 1;
    }
    /* Height 0 keeps the file's own aspect. */
    SDL_Surface* img = IMG_LoadSizedSVG_RW(src, width, 0);
    SDL_RWclose(src);
    if (!img) {
        fprintf(stderr, "%s: %s\n", svg, IMG_GetError());
        return 1;
    }
    const char* base = strrchr(svg, '/');
    base = base ? base + 1 : svg;
    char out[4096];
    snprintf(out, sizeof out, "%s/%.*s.png", outDir, (int)(strlen(base) - 4), base);
    int rc = IMG_SavePNG(img, out);
    if (rc != 0) fprintf(stderr, "%s: %s\n", out, IMG_GetError());
    SDL_FreeSurface(img);
    return rc != 0;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s WIDTH OUT_DIR FILE.svg...\n", argv[0]);
        return 2;
    }
    int width = atoi(argv[1]);
    int failures = 0;
    for (int i = 3; i < argc; ++i) failures += render(argv[i], width, argv[2]);
    return failures ? 1 : 0;
}
