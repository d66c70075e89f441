// Benchmarks of drawing: a whole window frame (input, tick, draw list, texture copies, present) at
// the reference size, and the same frame composed with cairo as screenshots are. Benchmarks (bench/).
// Start-up time and peak memory are measured by bench/desktop_start.sh, a timed run of the game.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>

#include "frontends/desktop/window.h"
#include "frontends/render/renderer.h"
#include "game/register.h"
#include "platform/engine.h"

namespace {

const char* const kScenes[] = {"TitleScene", "GameScene"};

// A scene loaded and settled: two seconds of frames, so opening fades are over.
std::unique_ptr<engine::Engine> settledEngine(const char* scene) {
    auto e = std::make_unique<engine::Engine>(
        game::gameRegistry(), std::make_unique<engine::FolderContent>(ESCAPE_CONTENT_DIR), engine::Services{});
    e->loadScene(scene);
    for (int i = 0; i < 180; ++i) e->tick(1.0 / 60);
    return e;
}

void WindowFrame(benchmark::State& state) {
    // Without a display the offscreen driver stands in: the same renderer code, no screen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        auto e = settledEngine(kScenes[state.range(0)]);
        desktop::WindowOptions options;
        options.width = 720, options.height = 1280, options.pace = false;
        desktop::Window window(*e, options);
        for (int i = 0; i < 10; ++i) window.frame();  // pictures rasterised, textures uploaded
        // A settled scene's frame is not drawn again unless asked: ask, to time the drawing.
        for (auto _ : state) window.invalidate(), window.frame();
        state.SetLabel(kScenes[state.range(0)] + std::string(" via ") + SDL_GetCurrentVideoDriver());
    }
    SDL_Quit();
}
BENCHMARK(WindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CairoFrame(benchmark::State& state) {
    auto e = settledEngine(kScenes[state.range(0)]);
    render::SurfaceCache cache(e->pictures());
    std::vector<engine::DrawItem> items;
    render::Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 720, 1280));
    cairo_t* cr = cairo_create(target.get());
    const render::Letterbox box = render::fitCanvas(e->scene()->canvas(), {720, 1280});
    for (auto _ : state) {
        engine::composeDrawList(*e->scene(), items);
        render::drawFrame(cr, items, box, cache);
    }
    cairo_destroy(cr);
    state.SetLabel(kScenes[state.range(0)]);
}
BENCHMARK(CairoFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
