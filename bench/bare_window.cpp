// The floor of the window's memory: a bare SDL window with the renderer the game's window picks
// (GL, or SDL's software renderer where GL could only be drawn by the processor), cleared and
// presented for a second, and nothing else; prints its peak resident memory in MB. Benchmarks (bench/), run by bench/desktop_memory.sh.
//   escape_bare_window [WIDTH HEIGHT]
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "frontends/desktop/renderer_choice.h"

int main(int argc, char** argv) {
    int w = argc > 2 ? std::atoi(argv[1]) : 720, h = argc > 2 ? std::atoi(argv[2]) : 1280;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "escape_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? desktop::createRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "escape_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < 60; ++i) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f\n", double(usage.ru_maxrss) / 1024.0);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
