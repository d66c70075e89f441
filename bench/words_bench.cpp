// Benchmark of the screen in words: one read of the game scene's front view (what the keyboard
// play and the web page's accessible layer do after a frame), beside the frame it follows.
// Benchmarks (bench/).
#include <benchmark/benchmark.h>

#include "game/register.h"
#include "platform/engine.h"
#include "platform/screen_words.h"

namespace {

void ReadFrontView(benchmark::State& state) {
    engine::Engine e(game::gameRegistry(), std::make_unique<engine::FolderContent>(ESCAPE_CONTENT_DIR),
                     engine::Services{});
    e.loadScene("GameScene");
    e.tick(1.0 / 60.0);
    for (auto _ : state) benchmark::DoNotOptimize(engine::readScreen(e));
}
BENCHMARK(ReadFrontView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
