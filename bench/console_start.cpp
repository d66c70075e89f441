// Start-up of the commands that draw nothing, beside their floor: `cat` answering a line. Each
// run starts the program with a line on its standard input and times it from the start to the
// first line it writes (`escape console` answering `scene`; `--help` and `--version` their first
// line), runs alternating with the floor's so that a loaded machine moves both. Prints the
// medians, the ratios and the goal.
//   build/bench/escape_console_start [BUILD/escape] [RUNS]
// Benchmarks (bench/).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kMostTimesCat = 3;

// Seconds from starting `argv` to the end of its first line of output, with `input` on its
// standard input; negative when it could not be started or wrote no line.
double firstAnswer(const std::vector<std::string>& args, const std::string& input) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]), close(out[1]);
    double seconds = -1;
    if (!failed) {
        // A program that answers without reading (--help) may be gone before its line arrives.
        if (write(in[1], input.data(), input.size()) < 0 && errno != EPIPE) return -1;
        char c;
        while (read(out[0], &c, 1) == 1)
            if (c == '\n') {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
    }
    close(in[1]);  // the end of its input: the console quits
    char rest[4096];
    while (read(out[0], rest, sizeof rest) > 0) {
    }
    close(out[0]);
    if (!failed) waitpid(pid, nullptr, 0);
    return seconds;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const std::string escape = argc > 1 ? argv[1] : "build/escape";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    struct Case {
        const char* label;
        std::vector<std::string> args;
    };
    const Case floor{"cat (the floor)", {"/bin/cat"}};
    const std::vector<Case> cases = {
        {"escape console, to its first answer", {escape, "console"}},
        {"escape --help", {escape, "--help"}},
        {"escape --version", {escape, "--version"}},
    };
    for (const Case& c : cases) {
        std::vector<double> theirs, cats;
        for (int i = 0; i < runs; ++i) {
            const double t = firstAnswer(c.args, "scene\n");
            const double f = firstAnswer(floor.args, "scene\n");
            if (t < 0 || f < 0) {
                std::fprintf(stderr, "console_start: %s did not answer\n", t < 0 ? c.args[0].c_str() : "cat");
                return 1;
            }
            theirs.push_back(t), cats.push_back(f);
        }
        const double t = median(theirs), f = median(cats);
        std::printf("%-38s %7.2f ms   %s %5.2f ms   %4.1fx   goal <= %.0fx   %s\n", c.label, t * 1e3, floor.label, f * 1e3,
                    t / f, kMostTimesCat, t / f <= kMostTimesCat ? "yes" : "NO");
    }
    return 0;
}
