// `escape`: the game's one executable. `escape console` runs scripts; the window front end
// comes as `escape play`, from the window module, loaded only for the commands that draw so that
// the others start without the window's libraries. Front ends (frontends/).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/console/console.h"
#include "game/export.h"
#include "game/register.h"
#ifdef ESCAPE_WITH_DESKTOP
#include <stdexcept>

#include "frontends/desktop/module.h"
#endif

namespace {

// The running executable: the kernel's link to it, or, where /proc is not mounted (a bare chroot),
// what the shell ran: argv[0] itself when it holds a slash, else the first match along PATH.
std::filesystem::path runningExecutable(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::path exe = fs::read_symlink("/proc/self/exe", error); !error) return exe;
    std::string name = argv0 ? argv0 : "";
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return fs::weakly_canonical(name, error);
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (fs::is_regular_file(candidate, error)) return fs::weakly_canonical(candidate, error);
    }
    return {};
}

// Where the game's scenes, pictures and sounds are, or nothing after saying where it looked and what
// was wrong there. ESCAPE_CONTENT names the folder outright. A binary run from its build folder reads
// the checkout's content/; any other reads the folder its install put beside it (PREFIX/bin/escape
// reads PREFIX/share/escape, wherever PREFIX is, DESTDIR's included), never the checkout's. The
// folder must hold the two scenes and the picture and sound folders; an installed one also lists
// every file it was given, with its size, in content.list, so a file lost or cut short is named.
std::optional<std::string> contentFolder(const char* argv0) {
    namespace fs = std::filesystem;
    fs::path dir = ESCAPE_CONTENT_DIR;
    std::string why = "the game's build folder reads the checkout's";
    if (const char* named = std::getenv("ESCAPE_CONTENT")) {
        dir = named;
        why = "ESCAPE_CONTENT names it";
    } else if (fs::path exe = runningExecutable(argv0); exe.empty()) {
        why = "the game cannot tell where it was started from, so it reads the checkout it was built in";
    } else {
        std::error_code differs;
        if (!fs::equivalent(exe.parent_path(), ESCAPE_BUILD_DIR, differs)) {
            dir = (exe.parent_path() / ESCAPE_INSTALLED_CONTENT).lexically_normal();
            why = "beside " + exe.string();
        }
    }

    std::vector<std::string> problems;
    auto problem = [&](std::string text) {
        if (std::find(problems.begin(), problems.end(), text) == problems.end()) problems.push_back(std::move(text));
    };
    auto need = [&](const char* relative, bool folder) {
        fs::path path = dir / relative;
        std::error_code unused;
        if (folder ? !fs::is_directory(path, unused) : !fs::is_regular_file(path, unused))
            problem(std::string(relative) + (folder ? " (a folder)" : "") + " is missing");
    };
    std::error_code unused;
    if (!fs::is_directory(dir, unused)) {
        problem("there is no such folder");
    } else {
        for (const char* folder : {"scenes", "pictures", "sounds"}) need(folder, true);
        for (const char* scene : {"scenes/TitleScene.json", "scenes/GameScene.json"}) need(scene, false);
        std::ifstream list(dir / "content.list");
        std::string line;
        while (list && std::getline(list, line)) {
            std::istringstream fields(line);
            std::uintmax_t size = 0;
            std::string relative;
            if (!(fields >> size) || !(fields >> std::ws, std::getline(fields, relative)) || relative.empty()) {
                problem("content.list has a line that is not a size and a file: " + line);
                break;
            }
            std::error_code failed;
            std::uintmax_t found = fs::file_size(dir / relative, failed);
            if (failed)
                problem(relative + " is missing");
            else if (found != size)
                problem(relative + " has " + std::to_string(found) + " bytes, not the " + std::to_string(size) +
                        " it was installed with");
        }
    }
    if (problems.empty()) return dir.string();

    std::cerr << "escape: the game's content is missing or damaged in " << dir.string() << " (" << why << "):\n";
    constexpr std::size_t kShown = 5;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) std::cerr << "  " << problems[i] << '\n';
    if (problems.size() > kShown) std::cerr << "  and " << problems.size() - kShown << " more\n";
    std::cerr << "Reinstall the game, or set ESCAPE_CONTENT to the folder that holds its scenes.\n";
    return std::nullopt;
}

void usage(std::ostream& out) {
    out << "usage: escape [play]                 play the game in a window\n"
           "       escape play [--data-dir DIR] [--size WxH] [--script FILE] [--stats]\n"
           "                                     saves under DIR (default $XDG_DATA_HOME/escape)\n"
           "       escape play --ads simulated   show the game's own simulated adverts (a demo;\n"
           "                                     the window has no advert network otherwise)\n"
           "       escape play --describe        also print what the screen shows as it changes;\n"
           "                                     Tab, Enter, Space and Escape play by keyboard\n"
           "       escape screenshot [--scene NAME] [--store FILE] [--size WxH] OUT.png\n"
           "                                     draw a scene to a PNG picture, no display needed,\n"
           "                                     in the layout of a screen of that size\n"
           "       escape contact-sheet [--phone] [--thumb W] OUTDIR\n"
           "                                     draw every screen of the game to PNGs, upright and\n"
           "                                     on its side (OUTDIR/landscape)\n"
           "       escape console [--store FILE] [--ads fill|nofill] [--content DIR]\n"
           "                                     run commands from standard input (`screen W H`\n"
           "                                     gives the screen a shape, as a phone turning does)\n"
           "       escape classes --json         print the class tables and the view grid\n"
           "       escape --help | --version\n"
           "The scenes, pictures and sounds are read from PREFIX/share/escape beside an installed\n"
           "PREFIX/bin/escape, or from the checkout's content/ by its build; ESCAPE_CONTENT=DIR names another.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "play";
    if (command == "--help" || command == "-h") {
        usage(std::cout);
        return 0;
    }
    if (command == "--version") {
        std::cout << "escape " << ESCAPE_VERSION << '\n';
        return 0;
    }
    if (command == "classes" && argc == 3 && std::string(argv[2]) == "--json") {
        std::cout << game::exportTables(game::gameRegistry());
        return 0;
    }
    // A console told its own content folder reads that one; every other command needs the game's.
    bool ownContent = false;
    for (int i = 2; i < argc; ++i) ownContent = ownContent || std::string(argv[i]) == "--content";
    std::optional<std::string> content;
    bool needsContent =
        command == "console" || command == "play" || command == "screenshot" || command == "contact-sheet";
    if (needsContent && !(command == "console" && ownContent) && !(content = contentFolder(argv[0]))) return 1;
    if (command == "console") {
        console::Options options;
        options.content = content.value_or("");
#ifdef ESCAPE_WITH_DESKTOP
        options.screenshot = [self = runningExecutable(argv[0])](engine::Engine& engine,
                                                                 const std::string& file) -> std::string {
            try {
                return desktop::windowModule(self).writeScreenshot(engine, file);
            } catch (const std::runtime_error& e) {
                return e.what();
            }
        };
#endif
        return console::consoleMain(argc - 2, argv + 2, options);
    }
#ifdef ESCAPE_WITH_DESKTOP
    if (command == "play" || command == "screenshot" || command == "contact-sheet") {
        const desktop::Module* window = nullptr;
        try {
            window = &desktop::windowModule(runningExecutable(argv[0]));
        } catch (const std::runtime_error& e) {
            std::cerr << "escape: " << e.what() << '\n';
            return 2;
        }
        // `escape` alone plays, with no options.
        if (command == "play") {
            int skip = argc > 2 ? 2 : argc;
            return window->play(argc - skip, argv + skip, *content);
        }
        if (command == "screenshot") return window->screenshot(argc - 2, argv + 2, *content);
        return window->contactSheet(argc - 2, argv + 2, *content);
    }
#endif
    if (command == "play") {
        std::cerr << "escape: the window front end is not part of this build yet; try `escape console`\n";
        return 2;
    }
    usage(std::cerr);
    return 2;
}
