// Benchmarks of the game scene: one frame (every per-frame step and the delayed-call pass, no
// drawing) and a load of "GameScene" from its file, and from memory beside its file parsed by
// RapidJSON alone. Benchmarks (bench/).
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "state/move_manager.h"
#include "game/register.h"
#include "state/item_manager.h"
#include "platform/engine.h"
#include "platform/json_read.h"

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

// Every timed sequence at once: both fades, the lamp, the television, the paw, the swinging frame
// and the ending, each started again as soon as its chain has run out, so that every frame has
// their steps due or pending. Starting them is counted in: a player's taps do the same.
void GameSceneFrameEverySequence(benchmark::State& state) {
    auto e = makeEngine();
    e->store().set("KEY_TAMA8", 1);  // the lamp blinks from the start
    e->store().set("KEY_T20OPEN", 1);
    e->loadScene("GameScene");
    auto& move = *e->scene()->find("MoveManager")->component<game::MoveManager>();
    move.conect2->item_Flame_Set = 5;  // the remote in hand for the television
    struct Starter {
        const engine::MethodInfo* handler;
        int frames;  // how long its chain runs at 60 frames a second
    };
    std::vector<Starter> starters;
    for (const char* name : {"AAAFADE_0", "AAAFADE2_0", "AAATV_ON", "AAMake_Hand_Ue", "AButton_Move",
                             "AApushButton_Door"}) {
        const engine::MethodInfo* handler = move.classInfo().handler(name);
        std::size_t before = e->pendingCalls();
        handler->run(move);
        int frames = 0;
        while (e->pendingCalls() > before) e->tick(1.0 / 60.0), ++frames;
        starters.push_back({handler, frames});
    }
    long frame = 0;
    for (auto _ : state) {
        for (const Starter& s : starters)
            if (frame % s.frames == 0) s.handler->run(move);
        e->tick(1.0 / 60.0);
        ++frame;
    }
    state.counters["pending"] = double(e->pendingCalls());
}
BENCHMARK(GameSceneFrameEverySequence);

void LoadGameScene(benchmark::State& state) {
    auto e = makeEngine();
    for (auto _ : state) e->loadScene("GameScene");
    state.SetLabel("file read, parsed, built and started");
}
BENCHMARK(LoadGameScene)->Unit(benchmark::kMillisecond);

// The content held in memory, as the web page holds its packs: each file read from the folder once,
// then handed out as a copy (as the page's content does) without touching the disk.
class HeldContent final : public engine::ContentSource {
public:
    std::optional<std::string> read(const std::string& path) const override {
        auto at = held_.find(path);
        if (at == held_.end()) at = held_.emplace(path, folder_.read(path)).first;
        return at->second;
    }

private:
    engine::FolderContent folder_{ESCAPE_CONTENT_DIR};
    mutable std::map<std::string, std::optional<std::string>> held_;
};

// A load of the game scene as the web page makes it, from content in memory; its floor is the
// same file parsed by RapidJSON alone, and between them GameSceneRead: the file read by the
// scene loader's reader (RapidJSON's SAX reader with the loader's checks) and no more.
void GameSceneLoad(benchmark::State& state) {
    engine::Engine e(game::gameRegistry(), std::make_unique<HeldContent>(), engine::Services{});
    e.loadScene("GameScene");
    for (auto _ : state) e.loadScene("GameScene");
    state.SetLabel("read from memory, parsed, built and started");
}
BENCHMARK(GameSceneLoad)->Unit(benchmark::kMillisecond);

void GameSceneRead(benchmark::State& state) {
    const HeldContent content;
    for (auto _ : state) {
        std::string text = content.read("scenes/GameScene.json").value();
        engine::JsonDocument doc;
        benchmark::DoNotOptimize(engine::parseJsonInPlace(text, doc).empty());
    }
    state.SetLabel("parsed with the loader's checks");
}
BENCHMARK(GameSceneRead)->Unit(benchmark::kMillisecond);

void GameSceneLoad_Floor(benchmark::State& state) {
    const HeldContent content;
    for (auto _ : state) {
        std::string text = content.read("scenes/GameScene.json").value();
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetLabel("parsed by RapidJSON alone");
}
BENCHMARK(GameSceneLoad_Floor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
