// `escape`: the game's one executable. `escape console` runs scripts; the window front end
// comes as `escape play`, from the window module, loaded only for the commands that draw so that
// the others start without the window's libraries. Front ends (frontends/).
#include <cstdlib>
#include <iostream>
#include <string>

#include "frontends/console/console.h"
#include "game/export.h"
#include "game/register.h"
#ifdef ESCAPE_WITH_DESKTOP
#include <stdexcept>

#include "frontends/desktop/module.h"
#endif

namespace {

std::string contentFolder() {
    if (const char* dir = std::getenv("ESCAPE_CONTENT")) return dir;
    return ESCAPE_CONTENT_DIR;
}

void usage(std::ostream& out) {
    out << "usage: escape [play]                 play the game in a window\n"
           "       escape play [--data-dir DIR] [--size WxH] [--script FILE] [--stats]\n"
           "                                     saves under DIR (default $XDG_DATA_HOME/escape)\n"
           "       escape play --describe        also print what the screen shows as it changes;\n"
           "                                     Tab, Enter, Space and Escape play by keyboard\n"
           "       escape screenshot [--scene NAME] [--store FILE] [--size WxH] OUT.png\n"
           "                                     draw a scene to a PNG picture, no display needed\n"
           "       escape contact-sheet [--phone] [--thumb W] OUTDIR\n"
           "                                     draw every view, the title and the hint pages to PNGs\n"
           "       escape console [--store FILE] [--ads fill|nofill] [--content DIR]\n"
           "                                     run commands from standard input\n"
           "       escape classes --json         print the class tables and the view grid\n"
           "       escape --help | --version\n";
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
    if (command == "console") {
        console::Options options;
        options.content = contentFolder();
#ifdef ESCAPE_WITH_DESKTOP
        options.screenshot = [](engine::Engine& engine, const std::string& file) -> std::string {
            try {
                return desktop::windowModule().writeScreenshot(engine, file);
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
            window = &desktop::windowModule();
        } catch (const std::runtime_error& e) {
            std::cerr << "escape: " << e.what() << '\n';
            return 2;
        }
        // `escape` alone plays, with no options.
        if (command == "play") {
            int skip = argc > 2 ? 2 : argc;
            return window->play(argc - skip, argv + skip, contentFolder());
        }
        if (command == "screenshot") return window->screenshot(argc - 2, argv + 2, contentFolder());
        return window->contactSheet(argc - 2, argv + 2, contentFolder());
    }
#endif
    if (command == "play") {
        std::cerr << "escape: the window front end is not part of this build yet; try `escape console`\n";
        return 2;
    }
    usage(std::cerr);
    return 2;
}
