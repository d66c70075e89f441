// The window module: the window, sound and PNG renderer (SDL2, GL, cairo, librsvg, glib) built as
// a shared module of their own, which `escape` loads only for the commands that draw, so that
// the console, --help and --version start without those libraries. This header names no SDL or
// cairo type: the executable includes it. Front end (frontends/desktop).
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

namespace desktop {

// What the module offers, through the one symbol it exports (kEntry).
struct Module {
    int (*play)(int argc, char** argv, const std::string& content);
    int (*screenshot)(int argc, char** argv, const std::string& content);
    int (*contactSheet)(int argc, char** argv, const std::string& content);
    // The console's `screenshot FILE.png` of the engine the executable runs (the module is built
    // in the same build from the same engine sources, so that engine is laid out as its own).
    std::string (*writeScreenshot)(engine::Engine& engine, const std::string& file);
};

// The module's file name, and its entry: `const Module* escape_window_module()`.
inline constexpr const char* kModuleFile = "escape_window.so";
inline constexpr const char* kEntry = "escape_window_module";

// Loads the module on first use, beside the executable (the build tree) or at its installed
// place relative to the running executable (`executable`, its full path; the first call's counts).
// Throws std::runtime_error naming every path tried when it is missing or cannot be loaded.
const Module& windowModule(const std::filesystem::path& executable);

}  // namespace desktop
