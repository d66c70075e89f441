// The console front end: the command table every front end shares (commands.h), read from
// standard input. Front end (frontends/console).
//   [x] progress store in memory or in a file   [x] screenshots (builds with the desktop renderer)
//   [x] the simulated adverts (`ads`, `--ads fill|nofill`)
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "frontends/console/commands.h"
#include "platform/engine.h"

namespace console {

struct Options {
    std::string content;    // the content folder
    std::string storeFile;  // empty: the store lives in memory
    std::string ads = "fill";
    // Renders the current screen to a PNG file; returns an error text, empty on success.
    // Unset in builds without a renderer.
    std::function<std::string(engine::Engine&, const std::string& file)> screenshot;
};

// The console: an engine with recording services on the title scene, driven by the command table,
// each pause run at once in frames of 1/60 s.
class Console {
public:
    explicit Console(const Options& options);
    ~Console();

    // Reads commands until the end of `in` or `quit`; returns the exit status (1 if any failed).
    int run(std::istream& in, std::ostream& out);
    // Runs one line and the frames it asks for; returns false when it failed.
    bool execute(const std::string& line, std::ostream& out);

    engine::Engine& engine() { return *engine_; }

private:
    class ConsoleHost;
    std::unique_ptr<ConsoleHost> host_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Commands> commands_;
};

// The command-line entry `escape console ...`; returns the process exit status.
// `options` carries the defaults (content folder, screenshot renderer) that flags may override.
int consoleMain(int argc, char** argv, Options options);

}  // namespace console
