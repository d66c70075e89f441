// Fuzz target: the console's line reader and command table on any lines, run on the real game.
// Every line either runs or prints one error line; nothing crashes. Tests (tests/fuzz).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "frontends/console/commands.h"
#include "game/register.h"
#include "platform/engine.h"

namespace {

class FuzzHost final : public console::Host {
public:
    engine::Engine* engine = nullptr;
    int touch(engine::Vec2 canvas) override {
        engine->touch(canvas);
        return 1;
    }
    // `kill` would end the fuzzer with the game: it is refused like any failing line.
    [[noreturn]] void kill(int) override { throw std::runtime_error("no kill while fuzzing"); }
};

constexpr int kMostFrames = 20;  // per input: a long `wait` is the game's business, not the reader's

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzHost host;
    static engine::Engine* game = [] {
        auto* e = new engine::Engine(game::gameRegistry(), std::make_unique<engine::FolderContent>(ESCAPE_CONTENT_DIR),
                                     engine::Services{});
        host.engine = e;
        return e;
    }();
    // Each input starts on the title; building it afresh costs more than most inputs, so only
    // what an input changed is rebuilt.
    static int sinceLoad = 0;
    if (!game->scene() || game->scene()->name() != "TitleScene" || ++sinceLoad >= 100) {
        game->loadScene("TitleScene");
        sinceLoad = 0;
    }
    console::Commands commands(*game, host);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    int frames = 0;
    for (std::string line; std::getline(lines, line);) {
        std::string out;
        bool ok = commands.execute(line, out);
        // One line per query, an error line for a failure.
        if (!ok && out.rfind("error: ", 0) != 0) std::abort();
        if (std::count(out.begin(), out.end(), '\n') > 1) std::abort();
        console::Pause pause = commands.takePause();
        pause.frames = std::min(pause.frames, kMostFrames - frames);
        pause.seconds = std::min(pause.seconds, (kMostFrames - frames - pause.frames) / 60.0);
        frames += pause.frames + int(pause.seconds * 60);
        console::Commands::runPause(*game, pause);
    }
    return 0;
}
