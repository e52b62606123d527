// The least a game window can do: clear and present a 540x960 window 61 times a second, with
// SDL's default renderer (or the one SDL_RENDER_DRIVER names). The yardstick of tools/perf.sh
// for CPU, memory and start-up; it writes the same report as the game when
// EGGFARM_PERF_REPORT is set, and runs until it is closed or sent SIGTERM.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game sets it
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 61));
    double firstMs = -1;
    long frames = 0;
    auto next = Clock::now();
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (frames++ == 0) {
            using namespace std::chrono;
            firstMs = duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
        }
        next += period;
        std::this_thread::sleep_until(next);
    }
    const char* report = std::getenv("EGGFARM_PERF_REPORT");
    const char* t0 = std::getenv("EGGFARM_PERF_T0");
    if (report && *report) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        if (FILE* f = std::fopen(report, "w")) {
            std::fprintf(f, "{\"renderer\":\"%s\",\"frames\":%ld,\"presents\":%ld", info.name,
                         frames, frames);
            if (t0)
                std::fprintf(f, ",\"start_to_first_frame_ms\":%.3f", firstMs - std::atof(t0) / 1e6);
            std::fprintf(f, "}\n");
            std::fclose(f);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
