// The console front end: the command table (commands.h) read from standard input. Front end
// (frontends/console).
#include "frontends/console/console.h"

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/register.h"
#include "platform/file_store.h"

namespace console {

// Runs the game without a window, driven by text commands. The constructor builds the services,
// gives them to the engine, and keeps plain pointers to the recording ones in the host so commands
// can read them back. Each line then goes through the command table, its answer is written out,
// and the frames it asked for run before the next line is read. The nested host supplies touches,
// screenshots and process exit, and needs its engine pointer set before the first command.
class Console::ConsoleHost final : public Host {
public:
    ConsoleHost(std::function<std::string(engine::Engine&, const std::string&)> screenshot)
        : screenshot_(std::move(screenshot)) {}
    engine::Engine* engine = nullptr;

    // The touch is delivered at once, through the input point a frame runs first; the coming frame
    // counts it as its own, so a second touch before it waits for the frame after.
    int touch(engine::Vec2 canvas) override {
        engine->touch(canvas);
        engine->deliverTouch();
        return 0;
    }
    int screenshot(const std::string& file) override {
        if (!screenshot_) throw std::runtime_error("no renderer yet");
        // The renderer reports failure as text, so a non-empty result becomes the exception that
        // the command turns into its error answer.
        if (std::string failed = screenshot_(*engine, file); !failed.empty()) throw std::runtime_error(failed);
        return 0;
    }
    // A killed console process reports nothing of how the script went.
    [[noreturn]] void kill(int) override {
        // Ending the process at once skips the normal stream flush, so answers still buffered
        // would be lost without this.
        std::cout.flush();
        Host::kill(0);
    }

private:
    std::function<std::string(engine::Engine&, const std::string&)> screenshot_;
};

Console::Console(const Options& options) : host_(std::make_unique<ConsoleHost>(options.screenshot)) {
    engine::Services services;
    auto sound = std::make_unique<engine::RecordingSound>();
    auto browser = std::make_unique<engine::RecordingBrowser>();
    auto log = std::make_unique<engine::RecordingLog>();
    // These pointers are taken before the owners are moved into the engine. Moving a unique_ptr
    // leaves the object where it is, so they stay valid as long as the engine keeps the services.
    host_->sounds = sound.get();
    host_->opened = browser.get();
    host_->log = log.get();
    if (!options.storeFile.empty()) {
        auto store = std::make_unique<engine::FileStore>(options.storeFile,
                                                         [l = log.get()](const std::string& text) { l->line(text); });
        // Said at once, not only in `log`: a script must not believe its progress is kept.
        if (!store->notSaving().empty())
            std::cerr << "escape console: " << store->notSaving() << "; this game's progress will not be saved\n";
        services.store = std::move(store);
    }
    services.sound = std::move(sound);
    services.browser = std::move(browser);
    services.log = std::move(log);
    auto ads = std::make_unique<engine::SimulatedAds>();
    ads->setFill(options.ads != "nofill");
    services.ads = std::move(ads);
    engine_ = std::make_unique<engine::Engine>(game::gameRegistry(),
                                               std::make_unique<engine::FolderContent>(options.content),
                                               std::move(services));
    host_->engine = engine_.get();
    commands_ = std::make_unique<Commands>(*engine_, *host_);
    engine_->loadScene("TitleScene");
}

// Defined here, where ConsoleHost is complete, because the header only declares it and unique_ptr
// cannot delete an incomplete type.
Console::~Console() = default;

// Unlike run, this does not tell the caller that the line asked to quit; only success or failure
// comes back.
bool Console::execute(const std::string& line, std::ostream& out) {
    std::string printed;
    bool ok = commands_->execute(line, printed);
    out << printed;
    Commands::runPause(*engine_, commands_->takePause());
    return ok;
}

int Console::run(std::istream& in, std::ostream& out) {
    for (std::string line; std::getline(in, line);) {
        std::string printed;
        bool ok = commands_->execute(line, printed);
        out << printed;
        Pause pause = commands_->takePause();
        Commands::runPause(*engine_, pause);
        out.flush();
        // Checked after the pause has run, so frames asked for earlier are not cut off. A failed
        // line never ends the script.
        if (ok && pause.quit) break;
    }
    return commands_->anyFailed() ? 1 : 0;
}

int consoleMain(int argc, char** argv, Options options) {
    // Starts at 0, so the caller must pass only the flags, without the program name or subcommand.
    // A repeated flag keeps its last value.
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            // Advances the loop's own index, so the value is not read again as a flag: with `--ads
            // nofill` at 0 and 1, the loop continues at 2.
            return argv[++i];
        };
        try {
            if (arg == "--store") options.storeFile = value();
            else if (arg == "--content") options.content = value();
            else if (arg == "--ads") options.ads = value();
            else throw std::runtime_error("unknown option " + arg);
        } catch (const std::exception& e) {
            std::cerr << "escape console: " << e.what() << '\n';
            return 2;
        }
    }
    if (options.ads != "fill" && options.ads != "nofill") {
        std::cerr << "escape console: --ads takes fill or nofill\n";
        return 2;
    }
    try {
        Console console(options);
        return console.run(std::cin, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "escape console: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace console
