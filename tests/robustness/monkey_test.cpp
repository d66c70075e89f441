// The monkey: thousands of random player actions (touches on shown controls and anywhere on the
// screen, waits, closing adverts) from a fixed seed, from a new game and from a game part-way
// through the house, on a progress file. After every action: nothing threw, `wallNo` names a view,
// saved flags only rose (a new game's erase aside), and every so often the file reloads to what
// the game holds. Tests (tests/robustness).
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "frontends/console/commands.h"
#include "platform/file_store.h"
#include "platform/text_format.h"
#include "support/test_support.h"
#include "views/view_atlas.h"

namespace {

namespace fs = std::filesystem;
using engine::FileStore;
using engine::StoreValues;

constexpr int kActionsPerRun = 10000;

// Touches go in as a finger's would; the frames after each action deliver them.
class FingerHost final : public console::Host {
public:
    engine::Engine* engine = nullptr;
    int touch(engine::Vec2 canvas) override {
        engine->touch(canvas);
        return 1;
    }
};

// The saved keys a lock walk prepares before it plays: a game part-way through the house.
StoreValues lockWalkSave(const std::string& walk) {
    std::ifstream in(fs::path(ESCAPE_SOURCE_DIR) / "tests/scenarios" / walk);
    StoreValues values{{"KEY_DATE2", 1}};
    std::regex put(R"(put (\w+) (-?\d+))");
    for (std::string line; std::getline(in, line) && line != "#--- restart";) {
        std::smatch m;
        if (std::regex_match(line, m, put)) values[m[1]] = std::stoi(m[2]);
    }
    return values;
}

struct Monkey {
    std::mt19937 random;
    std::unique_ptr<engine::Engine> engine;
    FileStore* store = nullptr;
    fs::path path;
    FingerHost host;
    std::unique_ptr<console::Commands> commands;
    std::vector<std::string> faults;
    std::map<std::string, int> counts;  // actions by kind
    std::set<std::string> views;         // views seen
    std::map<std::string, int> tried;    // taps by control
    std::set<std::string> raised;        // saved keys seen at 1

    Monkey(const fs::path& file, unsigned seed) : random(seed), path(file) {
        auto h = testing_support::gameHarness(std::make_unique<FileStore>(file, nullptr, 0));
        store = static_cast<FileStore*>(h.store);
        engine = std::move(h.engine);
        host.engine = engine.get();
        commands = std::make_unique<console::Commands>(*engine, host);
        engine->loadScene("TitleScene");
    }

    int below(int n) { return int(random() % unsigned(n)); }

    // The view on screen, as the console reads it ("" off the game scene).
    std::string wallNo() {
        if (engine->scene()->name() != "GameScene") return "";
        std::string out;
        commands->execute("get MoveManager.wallNo", out);
        return out.substr(0, out.size() - 1);
    }

    // One line of the command table, then the frames it asks for.
    void run(const std::string& line) {
        std::string out;
        if (!commands->execute(line, out)) faults.push_back(line + ": " + out);
        console::Commands::runPause(*engine, commands->takePause());
    }

    // The controls a finger could aim at now: shown objects with a button whose centre is on the
    // screen (the rest of the house's panel lies outside it).
    std::vector<const engine::Object*> controls() const {
        std::vector<const engine::Object*> out;
        const engine::Scene& scene = *engine->scene();
        const engine::Vec2 canvas = scene.canvas();
        const engine::Rect screen{-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2};
        scene.forEachShown([&](const engine::Object& o, const engine::Rect& clip) {
            engine::Vec2 centre = o.worldCentre();
            if (o.button() && o.takesTouch() && clip.contains(centre) && screen.contains(centre)) out.push_back(&o);
        });
        return out;
    }

    std::string act() {
        if (auto close = engine->ads().control("AdvertClose"); close && below(3) != 0) {
            run("touch " + std::to_string(close->x + close->w / 2) + " " + std::to_string(close->y + close->h / 2));
            run("frame");
            return "close advert";
        }
        int roll = below(100);
        auto shown = controls();
        if (roll < 65 && !shown.empty()) {
            // The least tried of a few shown controls: a curious finger goes further into the house.
            // (Counted per view: the strip and the menu are on every one.)
            const std::string here = wallNo() + "/";
            const engine::Object* pick = shown[std::size_t(below(int(shown.size())))];
            for (int other = 0; other < 3; ++other) {
                const engine::Object* o = shown[std::size_t(below(int(shown.size())))];
                if (tried[here + o->name()] < tried[here + pick->name()]) pick = o;
            }
            const engine::Object& o = *pick;
            ++tried[here + o.name()];
            engine::Vec2 at = engine->scene()->worldToCanvas(o.worldCentre());
            run("touch " + engine::formatNumber(at.x) + " " + engine::formatNumber(at.y));
            run("frame");
            return "tap " + o.name();
        }
        if (roll < 75) {
            engine::Vec2 canvas = engine->scene()->canvas();
            run("touch " + std::to_string(below(int(canvas.x))) + " " + std::to_string(below(int(canvas.y))));
            run("frame");
            return "touch";
        }
        if (roll < 90) {
            run("frame " + std::to_string(1 + below(20)));
            return "frames";
        }
        run("wait " + std::to_string(1 + below(6)));
        return "wait";
    }

    void check(const std::string& action, const StoreValues& before) {
        if (engine->scene()->name() == "GameScene") {
            std::string wall = wallNo();
            views.insert(wall);
            if (!game::findView(wall) && wall != "1_2" && wall != "1_3")
                faults.push_back("after " + action + ": wallNo is \"" + wall + "\", no view");
        }
        // Saved flags only rise; only a new game's erase, which leaves nothing, takes them back.
        StoreValues now = store->values();
        bool erased = now.empty() && engine->scene()->name() == "TitleScene";
        for (const auto& [key, value] : now)
            if (value == 1) raised.insert(key);
        for (const auto& [key, value] : before) {
            auto it = now.find(key);
            if (value == 1 && (it == now.end() || it->second != 1) && !erased)
                faults.push_back("after " + action + ": " + key + " fell from 1");
        }
    }

    void reloads() {
        store->flush();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        StoreValues saved;
        if (!FileStore::decode(text.str(), saved)) faults.push_back("the progress file does not decode");
        else if (saved != store->values()) faults.push_back("the progress file is not what the game holds");
        // A second game reads the same (and leaves the file alone).
        if (FileStore(path, nullptr, 0).values() != store->values()) faults.push_back("a second game reads otherwise");
    }

    void play(int actions) {
        for (int i = 0; i < actions && faults.size() < 5; ++i) {
            StoreValues before = store->values();
            std::string action = act();
            ++counts[action.substr(0, action.find(' '))];
            check(action, before);
            if (i % 100 == 99) reloads();
        }
        reloads();
    }
};

void report(const char* what, const Monkey& m) {
    std::cout << "monkey " << what << ":";
    for (const auto& [kind, n] : m.counts) std::cout << " " << n << " " << kind;
    std::cout << "; " << m.views.size() << " views seen, " << m.raised.size() << " saved keys raised; ends on "
              << m.engine->scene()->name() << "\n";
    for (const auto& f : m.faults) ADD_FAILURE() << what << ": " << f;
}

TEST(Monkey, RandomPlayFromANewGame) {
    testing_support::TempDir dir;
    Monkey m(dir / "progress.sav", 20261225);
    for (const char* line : {"tap NewGame", "frame", "frame 60"}) m.run(line);
    if (m.engine->scene()->find("NewGameYes") && m.engine->scene()->find("NewGameYes")->shownInHierarchy())
        m.run("tap NewGameYes"), m.run("frame");
    m.run("wait 6");
    EXPECT_EQ(m.engine->scene()->name(), "GameScene");
    m.play(kActionsPerRun);
    report("from a new game", m);
}

TEST(Monkey, RandomPlayFromAGamePartWayThroughTheHouse) {
    testing_support::TempDir dir;
    const StoreValues save = lockWalkSave("lock_18.txt");
    ASSERT_GT(save.size(), 2u);
    { std::ofstream(dir / "progress.sav", std::ios::binary) << FileStore::encode(save); }
    Monkey m(dir / "progress.sav", 18);
    for (const char* line : {"tap Continue", "frame", "wait 6"}) m.run(line);
    EXPECT_EQ(m.engine->scene()->name(), "GameScene");
    for (const auto& [key, value] : save) EXPECT_EQ(m.store->get(key, 0), value) << key;
    m.play(kActionsPerRun);
    report("from a saved game", m);
}

}  // namespace
