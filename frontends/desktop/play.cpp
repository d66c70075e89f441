// `escape play`: the desktop game. Opens the window, wires the disk store, sound and browser to
// the engine, and runs the frame loop until the window closes or a signal asks to stop. There is
// no advert network here: adverts fail to load at once (engine::UnavailableAds), unless the demo's
// own are asked for (`--ads simulated`).
// Front end (frontends/desktop).
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "frontends/desktop/data_dir.h"
#include "frontends/desktop/sdl_sound.h"
#include "frontends/desktop/window.h"
#include "frontends/desktop/xdg_browser.h"
#include "game/register.h"
#include "platform/file_store.h"

namespace desktop {
namespace {

// The signal handler does nothing but set this flag, and volatile sig_atomic_t makes that store
// indivisible and has the frame loop in playMain read it afresh on each pass.
volatile std::sig_atomic_t gStop = 0;
void onStopSignal(int) { gStop = 1; }

class StderrLog final : public engine::LogSink {
public:
    void line(const std::string& text) override { std::cerr << "escape: " << text << std::endl; }
};

// Seconds since this process started (the kernel's start time has a resolution of one clock tick).
double secondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The second field is the program's name in parentheses and may itself hold spaces or
    // parentheses, so fields are counted from the last closing one.
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping the parenthesis and the space after it makes the first word read field 3; the loop
    // stops with field 22, the start time in clock ticks since boot.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    // This clock counts from boot and includes time suspended, as the start time does. With
    // 1000.50 s on the clock, a start at tick 100000 and 100 ticks a second, the result is 0.50 s.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9 - std::stod(field) / double(sysconf(_SC_CLK_TCK));
}

// SDL_VIDEODRIVER counts too, since it can name a driver that needs no display server. A variable
// set to an empty text counts as unset.
bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

}  // namespace

void printHowToPlay(std::ostream& out) {
    out << "The game window needs a display, and there is none here. Ways to play:\n"
           "  - on a desktop session (X11 or Wayland), run `escape` or `escape play`;\n"
           "  - in a web browser, with the web build (see the README, where it says how to start it);\n"
           "  - in this terminal, `escape console`: type commands such as `tap NAME`, `wait 1`,\n"
           "    `shown NAME` and `screenshot FILE.png` (the README lists them all);\n"
           "  - `escape screenshot OUT.png` draws the title screen to a picture.\n";
}

// Frames with more work than this (half a 60 Hz frame) are reported one by one under --stats.
constexpr double kFeltFrame = 0.008;

int playMain(int argc, char** argv, const std::string& content) {
#if defined(__GLIBC__)
    // A picture's raster, and the GL driver's copy of each texture, are blocks of megabytes that
    // come and go as the player walks. Left to itself, glibc raises its threshold for mapping a
    // block of its own as such blocks are freed, so that later ones come from the heap, where the
    // holes they leave keep the window's memory at the high-water mark of its walk. A fixed
    // threshold gives every large block back as it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::string dataDir;
    WindowOptions options;
    bool stats = false;
    bool simulatedAds = false;  // the window has no advert network: only the demo shows adverts
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--stats") {
            stats = true;
        } else if (arg == "--describe") {
            options.describe = true;
        } else if (arg == "--ads") {
            if (!(v = value()) || std::string(v) != "simulated") {
                std::cerr << "escape play: --ads takes simulated (the demo's own adverts)\n";
                return 2;
            }
            simulatedAds = true;
        } else if (arg == "--data-dir" || arg == "--script" || arg == "--size") {
            if (!(v = value()) || !*v) {
                std::cerr << "escape play: " << arg << " needs a value\n";
                return 2;
            }
            if (arg == "--data-dir")
                dataDir = v;
            else if (arg == "--script")
                options.script = v;
            else if (std::sscanf(v, "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                     options.height <= 0) {
                std::cerr << "escape play: --size takes WIDTHxHEIGHT in screen points, for example 450x800\n";
                return 2;
            }
        } else {
            std::cerr << "escape play: unknown option " << arg << " (see escape --help)\n";
            return 2;
        }
    }

    if (!displayNamed()) {
        std::cerr << "escape: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
        printHowToPlay(std::cerr);
        return 3;
    }
    // Ctrl+C and SIGTERM end the loop in order, so the store gets its last write-out.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "escape: cannot open a window: " << SDL_GetError() << '\n';
        printHowToPlay(std::cerr);
        return 3;
    }

    int status = 0;
    try {
        auto log = std::make_unique<StderrLog>();
        engine::LogSink* logSink = log.get();
        auto say = [logSink](const std::string& text) { logSink->line(text); };
        engine::Services services;
        if (auto file = progressFile(dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) {
            // The log line goes to the terminal; the window's title and canvas tell a player who has
            // none, for as long as saving fails.
            services.store = std::make_unique<engine::FileStore>(*file, say);
        } else {
            say("progress: no data folder (set HOME, XDG_DATA_HOME or --data-dir); this game will not be saved");
            options.notSaved = "no data folder (set HOME, XDG_DATA_HOME or --data-dir)";
        }
        auto sound = std::make_unique<SdlSound>(content, say);
        SdlSound* audio = sound.get();
        services.sound = std::move(sound);
        services.browser = std::make_unique<XdgBrowser>(say);
        services.log = std::move(log);
        if (simulatedAds)
            services.ads = std::make_unique<engine::SimulatedAds>();
        else
            services.ads = std::make_unique<engine::UnavailableAds>();
        engine::Engine engine(game::gameRegistry(), std::make_unique<engine::FolderContent>(content),
                              std::move(services));
        engine.loadScene("TitleScene");
        std::unique_ptr<Window> opened;
        try {
            opened = std::make_unique<Window>(engine, options);
        } catch (const std::runtime_error& e) {
            std::cerr << "escape: cannot open a window: " << e.what() << '\n';
            printHowToPlay(std::cerr);
            SDL_Quit();
            return 3;
        }
        Window& window = *opened;
        audio->openInBackground();

        double firstFrame = -1, worst = 0, worstLater = 0, total = 0;
        while (!gStop && window.frame()) {
            audio->poll();
            if (firstFrame < 0) firstFrame = secondsSinceProcessStart() - window.secondsSinceFirstPresent();
            worst = std::max(worst, window.lastWork());
            if (window.frames() > 1) worstLater = std::max(worstLater, window.lastWork());
            total += window.lastWork();
            // A frame near what a player would feel, with where it happened.
            if (stats && window.lastWork() > kFeltFrame && engine.scene())
                std::fprintf(stderr, "escape stats: a frame of %.1f ms at %.2f s of game time in %s\n",
                             window.lastWork() * 1e3, engine.time(), engine.scene()->name().c_str());
        }
        engine.store().flush();
        status = window.exitStatus();
        if (stats) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::fprintf(
                stderr,
                "escape stats: first frame %.1f ms after start; %llu frames (%llu drawn), work before present "
                "mean %.3f ms, worst %.3f ms (%.3f ms after the first frame); peak memory %.1f MB\n",
                firstFrame * 1e3, static_cast<unsigned long long>(window.frames()),
                static_cast<unsigned long long>(window.presented()),
                window.frames() ? total / double(window.frames()) * 1e3 : 0.0, worst * 1e3, worstLater * 1e3,
                double(usage.ru_maxrss) / 1024.0);
            std::fprintf(stderr, "escape stats: drawn by SDL's %s renderer\n", window.rendererName());
        }
    } catch (const std::runtime_error& e) {
        std::cerr << "escape: " << e.what() << '\n';
        status = 1;
    }
    SDL_Quit();
    return status;
}

}  // namespace desktop
