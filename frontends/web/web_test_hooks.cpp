// The page's test hooks: the command table every front end shares, for the browser tests and the
// measuring tools. Front end (frontends/web), Emscripten only.
//
// Linked only into a test build (build.sh --test-hooks): the command table skips adverts, jumps
// scenes and sets any saved value, so the engine a player is served has none of it.
#include <emscripten/emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "frontends/console/commands.h"
#include "frontends/web/web_main.h"

namespace {

// Commands from the page's test harness: touches go straight to the engine, and frames that a
// command asks for run at once, in frames of 1/60 s, before the page draws its next frame.
class PageHost final : public console::Host {
public:
    explicit PageHost(engine::Engine& engine) : engine_(engine) {}
    int touch(engine::Vec2 canvas) override {
        engine_.touch(canvas);
        engine_.deliverTouch();  // as the console does: the coming frame counts it as its own
        return 0;
    }

private:
    engine::Engine& engine_;
};

// The interpreter for the engine the page runs, made at its first command.
struct Harness {
    explicit Harness(engine::Engine& engine) : engine(&engine), host(engine), commands(engine, host) {}
    engine::Engine* engine;
    PageHost host;
    console::Commands commands;
};

std::unique_ptr<Harness> harness;
std::string answer;  // backs the text web_command returns

}  // namespace

extern "C" {

// Runs one line of the command table (`shown NAME`, `store KEY`, `load SCENE`, `tap NAME`,
// `wait 1`, ...) and returns what it printed, "error: ..." lines included.
EMSCRIPTEN_KEEPALIVE const char* web_command(const char* line) {
    answer.clear();
    engine::Engine* engine = web::runningEngine();
    if (!engine) return (answer = "error: the game has not started\n").c_str();
    if (!harness || harness->engine != engine) harness = std::make_unique<Harness>(*engine);
    try {
        harness->commands.execute(line, answer);
        console::Commands::runPause(*engine, harness->commands.takePause());
    } catch (const std::exception& e) {
        ((answer += "error: ") += e.what()) += '\n';
    }
    return answer.c_str();
}

}  // extern "C"
