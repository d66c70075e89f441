// `escape`: the game's one executable. `escape console` runs scripts; the window front end
// comes as `escape play`. Front ends (frontends/).
#include <cstdlib>
#include <iostream>
#include <string>

#include "frontends/console/console.h"

namespace {

std::string contentFolder() {
    if (const char* dir = std::getenv("ESCAPE_CONTENT")) return dir;
    return ESCAPE_CONTENT_DIR;
}

void usage(std::ostream& out) {
    out << "usage: escape [play]                 play the game in a window\n"
           "       escape console [--store FILE] [--ads fill|nofill] [--content DIR]\n"
           "                                     run commands from standard input\n"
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
    if (command == "console") {
        console::Options options;
        options.content = contentFolder();
        return console::consoleMain(argc - 2, argv + 2, options);
    }
    if (command == "play") {
        std::cerr << "escape: the window front end is not part of this build yet; try `escape console`\n";
        return 2;
    }
    usage(std::cerr);
    return 2;
}
