// The soft-lock search: from every state the walkthrough, the early-lock walks and a monkey pass
// through, every short run of presses of what the screen offers (the words model's controls) is
// tried, each in a fork() of the game, and from every state so reached a few more presses must
// lead back to a view whose way back is shown, or to the end panel. A state from which none does
// strands the player: only restarting the app would get out. Tests (tests/robustness).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>

#include "frontends/console/commands.h"
#include "platform/screen_words.h"
#include "state/move_manager.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Presses tried from each start state, then presses allowed to find the way back from each
// state those reach.
constexpr int kExploreDepth = 2;
constexpr int kRecoverDepth = 3;
// Game time let pass after a press (a view's fade), and the one move that is no press: waiting
// for a timed sequence (a door, the coin screw, the ending) to finish.
constexpr int kFramesAfterPress = 30;
constexpr int kFramesOfWait = 12 * 60;
// Under the sanitizers every fork costs many times as much: there the search starts from the
// walkthrough and a shorter monkey only (the plain build searches from every walk).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kMonkeyPresses = kSanitized ? 300 : 1500;
// A search that has found this many stranded states has said enough (under the sanitizers, the
// first: each fork costs there many times as much).
constexpr long kEnoughStranded = kSanitized ? 1 : 20;

// What the forks of one search share: the states seen (by a hash of what the screen shows and
// what the game holds, with the presses still to try from there) and the states known to find
// the way back. Open addressing over a fixed table; the forks run one at a time.
struct Shared {
    static constexpr std::size_t kSlots = 1 << 20;
    std::uint64_t seen[kSlots];
    std::int8_t depthLeft[kSlots];
    std::uint64_t good[kSlots];
    long states;
    long forks;
    long stranded;

    static std::size_t slotOf(const std::uint64_t* table, std::uint64_t key) {
        std::size_t at = key & (kSlots - 1);
        while (table[at] != 0 && table[at] != key) at = (at + 1) & (kSlots - 1);
        return at;
    }
    bool isGood(std::uint64_t key) const { return good[slotOf(good, key)] == key; }
    void markGood(std::uint64_t key) { good[slotOf(good, key)] = key; }
    // True when the state is new, or now has more presses left to try than when it was seen.
    bool visit(std::uint64_t key, int depth) {
        std::size_t at = slotOf(seen, key);
        if (seen[at] == key && depthLeft[at] >= depth) return false;
        if (seen[at] != key) ++states;
        seen[at] = key, depthLeft[at] = std::int8_t(depth);
        return true;
    }
};

// A use that hides the way back with nothing to show it again, planted on one hotspot to show
// that the search finds such a fault.
const engine::MethodInfo kPlantedHideBack{
    "PlantedHideBack", engine::TableCall<void(engine::Component&)>(std::function<void(engine::Component&)>(
                           [](engine::Component& c) { static_cast<game::MoveManager&>(c).LeftRightBack->setActive(false); }))};

class Search {
public:
    Search(Shared& shared, int reportFile) : shared_(shared), report_(reportFile) {
        h_ = testing_support::gameHarness();
        host_.engine = h_.engine.get();
        commands_ = std::make_unique<console::Commands>(*h_.engine, host_);
        h_.engine->loadScene("TitleScene");
    }

    // Plants the fault on a hotspot of the game scene (once it is loaded).
    void plantOn(std::string name) { plantOn_ = std::move(name); }

    // One line of a script, as the console runs it.
    void run(const std::string& line) {
        std::string out;
        commands_->execute(line, out);
        console::Commands::runPause(*h_.engine, commands_->takePause());
        plant();
    }

    // The search from the state the game is in now; `where` names it in a report.
    void searchHere(const std::string& where) {
        if (!inGame()) return;
        where_ = where;
        path_.clear();
        explore(kExploreDepth);
    }

    // A random player of the words model: presses of what the screen offers, waits, from `seed`;
    // the search runs from each state it passes through.
    void monkey(unsigned seed, int presses, const std::string& name) {
        std::mt19937 random(seed);
        for (int i = 0; i < presses; ++i) {
            engine::ScreenWords screen = engine::readScreen(*h_.engine);
            if (random() % 10 == 0 || screen.controls.empty()) {
                frames(int(random() % 300));
            } else {
                const engine::SpokenControl& c = screen.controls[random() % screen.controls.size()];
                press(c);
            }
            searchHere(name + " after " + std::to_string(i + 1) + " presses");
        }
    }

private:
    class Host final : public console::Host {
    public:
        engine::Engine* engine = nullptr;
        int touch(engine::Vec2 canvas) override {
            engine->touch(canvas);
            engine->deliverTouch();
            return 0;
        }
    };

    bool inGame() const { return h_.engine->scene() && h_.engine->scene()->name() == "GameScene"; }

    void plant() {
        if (plantOn_.empty() || !inGame()) return;
        engine::Object* o = h_.engine->scene()->find(plantOn_);
        engine::Object* moves = h_.engine->scene()->find("MoveManager");
        if (!o || !o->button() || !moves) return;
        o->button()->calls.push_back({moves->component<game::MoveManager>(), &kPlantedHideBack});
        plantOn_.clear();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) h_.engine->tick(console::kFrame);
    }
    void press(const engine::SpokenControl& c) {
        h_.engine->touch(c.press);
        h_.engine->deliverTouch();
        frames(kFramesAfterPress);
    }

    // What tells one state from another: the screen in words, the saved progress and the selection.
    std::uint64_t key(const engine::ScreenWords& screen) {
        std::string text = h_.engine->scene()->name() + "\n" + screen.text();
        for (const auto& [k, v] : h_.engine->store().values()) text += k + "=" + std::to_string(v) + ";";
        for (const char* field : {"MoveManager.wallNo", "ItemManager.item_Flame_Set", "ItemManager.NoBack_In"})
            commands_->execute(std::string("get ") + field, text);
        std::uint64_t k = std::hash<std::string>{}(text);
        return k ? k : 1;
    }

    // The way back is shown (the bar's back button can be pressed), or the game has ended.
    bool wayBack(const engine::ScreenWords& screen) const {
        if (screen.control("Back")) return true;
        const engine::Object* end = h_.engine->scene()->find("OPENURL_Gamen2");
        return end && end->shownInHierarchy();
    }

    // The moves from here: each control's press, and waiting.
    std::vector<int> moves(const engine::ScreenWords& screen) const {
        std::vector<int> out;
        for (std::size_t i = 0; i < screen.controls.size(); ++i) out.push_back(int(i));
        out.push_back(-1);
        return out;
    }
    void apply(const engine::ScreenWords& screen, int move) {
        if (move < 0) frames(kFramesOfWait);
        else press(screen.controls[std::size_t(move)]);
    }
    static std::string nameOf(const engine::ScreenWords& screen, int move) {
        return move < 0 ? std::string("(wait)") : screen.controls[std::size_t(move)].label;
    }

    // Runs `child` in a fork of the game; true when it exits 0.
    template <class F>
    bool inFork(F child) {
        ++shared_.forks;
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) _exit(child() ? 0 : 1);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // True when some run of at most `depth` moves from here shows the way back.
    bool recover(int depth) {
        if (!inGame()) return false;  // back on the title: only a restart of the game got out
        engine::ScreenWords screen = engine::readScreen(*h_.engine);
        std::uint64_t k = key(screen);
        if (wayBack(screen) || shared_.isGood(k)) return true;
        if (depth == 0) return false;
        for (int move : moves(screen)) {
            if (inFork([&] {
                    apply(screen, move);
                    return recover(depth - 1);
                })) {
                shared_.markGood(k);
                return true;
            }
        }
        return false;
    }

    void explore(int depth) {
        if (!inGame() || shared_.stranded >= kEnoughStranded) return;
        engine::ScreenWords screen = engine::readScreen(*h_.engine);
        std::uint64_t k = key(screen);
        if (!shared_.visit(k, depth)) return;
        if (!recover(kRecoverDepth)) {
            ++shared_.stranded;
            std::string line = "stranded: " + where_ + ", then";
            for (const auto& p : path_) line += " [" + p + "]";
            line += "; the screen offers:";
            for (const auto& c : screen.controls) line += " [" + c.label + "]";
            line += "\n";
            if (write(report_, line.data(), line.size()) < 0) std::perror("soft lock report");
            return;
        }
        if (depth == 0) return;
        for (int move : moves(screen)) {
            inFork([&] {
                path_.push_back(nameOf(screen, move));
                apply(screen, move);
                explore(depth - 1);
                return true;
            });
        }
    }

    Shared& shared_;
    int report_;
    testing_support::Harness h_;
    Host host_;
    std::unique_ptr<console::Commands> commands_;
    std::string plantOn_;
    std::string where_;
    std::vector<std::string> path_;
};

struct SharedMap {
    Shared* shared;
    SharedMap() {
        void* p = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
        shared = static_cast<Shared*>(p);
    }
    ~SharedMap() { munmap(shared, sizeof(Shared)); }
};

// What a search found: the states it saw and the stranded ones, one line each.
struct Found {
    long states = 0, forks = 0, stranded = 0;
    std::vector<std::string> lines;
};

// Plays each script (a scenario of the console) and searches from the state after each of its
// taps, then, with `monkeys`, from each state a monkey passes through; `plantOn` names a hotspot
// to plant the fault on.
Found searchScripts(const std::vector<std::string>& scripts, const std::string& plantOn, bool monkeys) {
    SharedMap map;
    testing_support::TempDir dir;
    const fs::path reportPath = dir / "stranded.txt";
    int report = open(reportPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (report < 0) throw std::runtime_error("cannot open the report");
    for (const std::string& script : scripts) {
        Search search(*map.shared, report);
        search.plantOn(plantOn);
        std::ifstream in(fs::path(ESCAPE_SOURCE_DIR) / "tests/scenarios" / script);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            search.run(line);
            if (line.rfind("tap ", 0) == 0 || line.rfind("press ", 0) == 0)
                search.searchHere(script + ":" + std::to_string(number) + " (" + line + ")");
        }
    }
    if (monkeys) {
        Search search(*map.shared, report);
        for (const char* line : {"tap NewGame", "wait 5.5", "tap AdvertClose", "wait 1"}) search.run(line);
        search.monkey(20270104, kMonkeyPresses, "the monkey");
    }
    close(report);
    Found found{map.shared->states, map.shared->forks, map.shared->stranded, {}};
    std::ifstream in(reportPath);
    for (std::string line; std::getline(in, line);) found.lines.push_back(line);
    return found;
}

std::vector<std::string> walks() {
    std::vector<std::string> out{"walkthrough.txt"};
    if (kSanitized) return out;
    for (const auto& e : fs::directory_iterator(fs::path(ESCAPE_SOURCE_DIR) / "tests/scenarios")) {
        std::string name = e.path().filename().string();
        if (name.rfind("early_lock_", 0) == 0 && e.path().extension() == ".txt") out.push_back(name);
    }
    std::sort(out.begin() + 1, out.end());
    return out;
}

void print(const char* what, const Found& f) {
    std::cout << "soft-lock search " << what << ": " << f.states << " states seen, " << f.forks << " presses tried, "
              << f.stranded << " stranded\n";
    for (std::size_t i = 0; i < f.lines.size() && i < 10; ++i) std::cout << "  " << f.lines[i] << "\n";
}

TEST(SoftLockSearch, NoStateOfTheWalksOrTheMonkeyStrandsThePlayer) {
    Found f = searchScripts(walks(), "", true);
    print("over the walks and the monkey", f);
    EXPECT_GT(f.states, 0);
    EXPECT_EQ(f.stranded, 0) << "first: " << (f.lines.empty() ? "" : f.lines[0]);
}

TEST(SoftLockSearch, FindsAPlantedUseThatHidesTheWayBack) {
    // The television in the inner room, made to hide the bar for good.
    Found f = searchScripts({"walkthrough.txt"}, "Television", false);
    print("with a planted fault", f);
    EXPECT_GT(f.stranded, 0);
}

}  // namespace
