// Opening web pages with xdg-open through posix_spawnp. Front end (frontends/desktop).
#include "frontends/desktop/xdg_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

// Each launch starts the configured program as a child process and keeps its process id in
// children_ until the child is collected. Launching and destruction sweep out ended children
// without blocking, while waitAll blocks for those still listed and counts the ones that exited
// with status 0.
extern char** environ;

namespace desktop {

XdgBrowser::XdgBrowser(LogFn log, std::string program) : log_(std::move(log)), program_(std::move(program)) {}

XdgBrowser::~XdgBrowser() { reap(); }

void XdgBrowser::launch(const std::string& url) {
    reap();
    // argv holds copies: posix_spawnp takes non-const strings.
    std::string program = program_, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error number directly, so the message is built from that and not
    // from errno.
    int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        if (log_) log_("browser: could not start " + program_ + ": " + std::strerror(failed));
        return;
    }
    children_.push_back(pid);
}

void XdgBrowser::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // WNOHANG makes waitpid return 0 for a child still running, which keeps it listed.
        return waitpid(pid, &status, WNOHANG) != 0;  // ended (or not ours any more)
    });
}

int XdgBrowser::waitAll() {
    int ok = 0;
    for (pid_t pid : children_) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++ok;
    }
    children_.clear();
    return ok;
}

}  // namespace desktop
