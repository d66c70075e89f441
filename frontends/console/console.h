// The console front end: drives the engine from a script of commands, one a line, and prints one
// line for each query. Scenario tests and tools speak to the game through it.
// Front end (frontends/console).
//   [x] every command of the command table      [x] taps through the real hit test
//   [x] progress store in memory or in a file   [x] screenshots (builds with the desktop renderer)
//   [ ] adverts (need the advert provider)
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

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

class Console {
public:
    explicit Console(const Options& options);
    ~Console();

    // Reads commands until the end of `in`; returns the exit status (1 if any command failed).
    int run(std::istream& in, std::ostream& out);
    // Runs one line; returns false when it failed (its output then starts with "error: ").
    bool execute(const std::string& line, std::ostream& out);

    engine::Engine& engine() { return *engine_; }

private:
    struct Parsed;
    engine::Object& objectNamed(const std::string& name) const;
    std::string get(const std::string& path) const;
    void set(const std::string& path, const std::vector<std::string>& values);
    void runFrames(int count);

    std::function<std::string(engine::Engine&, const std::string&)> screenshot_;
    std::unique_ptr<engine::Engine> engine_;
    engine::RecordingSound* sound_ = nullptr;
    engine::RecordingBrowser* browser_ = nullptr;
    engine::RecordingLog* log_ = nullptr;
};

// The command-line entry `escape console ...`; returns the process exit status.
// `options` carries the defaults (content folder, screenshot renderer) that flags may override.
int consoleMain(int argc, char** argv, Options options);

}  // namespace console
