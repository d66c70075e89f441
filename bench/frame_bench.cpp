// Benchmarks of the game scene: one frame (every per-frame step and the delayed-call pass, no
// drawing) and a load of "GameScene" from its file. Benchmarks (bench/).
#include <benchmark/benchmark.h>

#include "game/register.h"
#include "platform/engine.h"

namespace {

std::unique_ptr<engine::Engine> makeEngine() {
    return std::make_unique<engine::Engine>(game::gameRegistry(),
                                            std::make_unique<engine::FolderContent>(ESCAPE_CONTENT_DIR),
                                            engine::Services{});
}

void GameSceneFrame(benchmark::State& state) {
    auto e = makeEngine();
    e->loadScene("GameScene");
    for (auto _ : state) e->tick(1.0 / 60.0);
}
BENCHMARK(GameSceneFrame);

void LoadGameScene(benchmark::State& state) {
    auto e = makeEngine();
    for (auto _ : state) e->loadScene("GameScene");
    state.SetLabel("file read, parsed, built and started");
}
BENCHMARK(LoadGameScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
