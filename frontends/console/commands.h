// The command interpreter every front end shares. Scripts speak to the game through one command
// table: the console reads it from standard input, the desktop window from `--script FILE`, the
// web page from its test harness (`web_command`). Front end (frontends/console).
//   [x] every command of the command table      [x] taps through the real hit test
//   [x] what only a front end can do (touches, screenshots, the window) through its Host
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace console {

// A script's frame: `frame` and `wait` count in these where the front end runs frames itself.
inline constexpr double kFrame = 1.0 / 60.0;

// What a command asks the front end to let happen before the next command runs.
struct Pause {
    int frames = 0;       // frames to run
    double seconds = 0;   // game time to let pass
    bool quit = false;    // the script ends here, in order
};

// What only the front end can do for a command. Each method throws std::runtime_error (its
// message becomes the command's `error: ...`) when the front end can't; the defaults say so.
class Host {
public:
    virtual ~Host() = default;
    // A finger at a canvas point (pixels from the top-left). Returns the frames the front end needs
    // before the touch reaches the engine (0: it is there now). The engine takes one touch a frame:
    // one handed over before the coming frame has had its touch is delivered at once, any other
    // waits for the frames after, in order.
    virtual int touch(engine::Vec2 canvas) = 0;
    // Saves the screen as a PNG; returns the frames needed before it is written (0: written now).
    virtual int screenshot(const std::string& file);
    // The player's screen takes this shape. A front end without a screen of its own tells the
    // engine at once (the default); a window is resized to it (screen points) and tells the engine
    // itself, as for any resize. Returns the frames needed before the game has the new shape.
    virtual int screen(engine::Engine& engine, engine::Vec2 shape);
    // The window point (screen points) of a canvas point, and the colour "#rrggbb" the last
    // screenshot has there: for tests that click a real window.
    virtual engine::Vec2 windowPoint(engine::Vec2 canvas);
    virtual std::string pixel(engine::Vec2 canvas);
    // Ends the process at once, as when the system kills the app: nothing is flushed or shut down.
    [[noreturn]] virtual void kill(int status);

    // The recording services, where the front end plays with them (null: `sounds`, `log` or
    // `opened` then says this front end does not record them).
    engine::RecordingSound* sounds = nullptr;
    engine::RecordingLog* log = nullptr;
    engine::RecordingBrowser* opened = nullptr;
};

// The command table and the interpreter that reads it. Adding a command is adding one row to the
// table in console.cpp; every front end then has it.
class Commands {
public:
    Commands(engine::Engine& engine, Host& host) : engine_(engine), host_(host) {}

    // Runs one line (`#` starts a comment); adds its answer to `out`, one line for a query or
    // "error: ..." when it cannot run. Returns false when it failed.
    bool execute(const std::string& line, std::string& out);
    // What the last commands asked to let happen; cleared by the call.
    Pause takePause();
    // Runs a pause at once in frames of kFrame (front ends that drive the engine themselves).
    static void runPause(engine::Engine& engine, const Pause& pause);
    bool anyFailed() const { return failed_; }

    // Every command's name, in the table's order (help texts, tests).
    static std::vector<std::string> names();

private:
    struct Row;
    static const std::vector<Row>& table();
    engine::Object& objectNamed(const std::string& name) const;
    // The canvas point a finger tapping `o` touches: its centre, refused when that is off the canvas
    // or another object (or an advert) lies over it there.
    engine::Vec2 tapPoint(const engine::Object& o, const std::string& name) const;
    std::string get(const std::string& path) const;
    void set(const std::string& path, const std::vector<std::string>& values);

    engine::Engine& engine_;
    Host& host_;
    Pause pause_;
    bool failed_ = false;
};

}  // namespace console
