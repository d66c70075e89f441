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

// A game well under way: every main-game item found and every use flag set, so that every slot,
// mark and flag object takes its longest path.
void GameSceneFrameLateGame(benchmark::State& state) {
    auto e = makeEngine();
    for (int n = 1; n <= 30; ++n) e->store().set("KEY_HAVEITEM" + std::to_string(n), 1);
    for (int n = 1; n <= 20; ++n) e->store().set(n == 1 ? "KEY_TAMA" : "KEY_TAMA" + std::to_string(n), 1);
    for (const char* key : {"KEY_KEY", "KEY_KEY2", "KEY_NEZI", "KEY_PANEL1A", "KEY_PANEL1B", "KEY_T7OPEN", "KEY_T14OPEN"})
        e->store().set(key, 1);
    e->loadScene("GameScene");
    for (auto _ : state) e->tick(1.0 / 60.0);
}
BENCHMARK(GameSceneFrameLateGame);

void LoadGameScene(benchmark::State& state) {
    auto e = makeEngine();
    for (auto _ : state) e->loadScene("GameScene");
    state.SetLabel("file read, parsed, built and started");
}
BENCHMARK(LoadGameScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
