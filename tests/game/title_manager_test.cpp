// The title screen: what counts as a saved game, new game with and without one, continue, the
// 5 s wait before the game scene, the opening cover and the privacy link. Tests (tests/game).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/progress_keys.h"
#include "game/register.h"
#include "state/title_manager.h"
#include "platform/file_store.h"
#include "support/test_support.h"

namespace {

using testing_support::Harness;
using testing_support::TempDir;
using Strings = std::vector<std::string>;

// A bare title (each control calling one handler) and a game scene with nothing in it, so that
// the store after the load holds exactly what the title left.
constexpr const char* kTitle = R"({
  "scene": "TitleScene", "canvas": [720, 1280],
  "pictures": {"p": {"placeholder": "P", "size": [100, 100]}},
  "objects": [
    {"name": "TitleManager", "components": [{"type": "TitleManager", "fields": {
      "Fadewall": "Fadewall", "NewGameCheck": "NewGameCheck", "Fadeinwall": "Fadeinwall",
      "Button_Go": "Button_Go", "continuity_Go": "Continue",
      "PrivacyPolicy_Url": "https://escape.example.com/privacy"}}]},
    {"name": "Button_Go", "active": false, "children": [
      {"name": "NewGame", "pos": [0, 100], "size": [300, 100], "picture": "p", "button": ["TitleManager.PushNewGame"]},
      {"name": "Continue", "pos": [0, -100], "size": [300, 100], "picture": "p", "button": ["TitleManager.PushLoadGame"]}
    ]},
    {"name": "NewGameCheck", "active": false, "children": [
      {"name": "Yes", "pos": [-100, 400], "size": [150, 100], "picture": "p", "button": ["TitleManager.NewGameCheck_Yes"]},
      {"name": "No", "pos": [100, 400], "size": [150, 100], "picture": "p", "button": ["TitleManager.NewGameCheck_No"]}
    ]},
    {"name": "Fadewall", "active": false},
    {"name": "Fadeinwall"}
  ]
})";
constexpr const char* kGame = R"({"scene": "GameScene", "objects": []})";

// A saved game: the title's key and a few of the game's, one of them holding an odd value.
const engine::StoreValues kSaved = {
    {"KEY_DATE2", 1}, {"KEY_T1OPEN", 1}, {"KEY_T2OPEN", 2}, {"KEY_HAVEITEM30", 1}, {"KEY_OMK", 1}};

std::unique_ptr<engine::ProgressStore> storeWith(const engine::StoreValues& values) {
    auto store = std::make_unique<engine::MemoryStore>();
    for (const auto& [key, value] : values) store->set(key, value);
    return store;
}

class TitleTest : public ::testing::Test {
protected:
    // Boots the fixture title over a store holding `values`.
    void boot(const engine::StoreValues& values, std::unique_ptr<engine::ProgressStore> store = nullptr) {
        dir.write("scenes/TitleScene.json", kTitle);
        dir.write("scenes/GameScene.json", kGame);
        h = testing_support::makeHarness(game::gameRegistry(), dir.path().string(),
                                         store ? std::move(store) : storeWith(values));
        h.engine->loadScene("TitleScene");
    }
    game::TitleManager& title() const { return h.component<game::TitleManager>("TitleManager"); }
    bool continuePressable() const { return h.object("Continue").button()->pressable; }
    bool shown(const char* name) const { return h.object(name).shownInHierarchy(); }
    std::string scene() const { return h.scene().name(); }
    void seconds(double s) const { h.frames(int(s * 60 + 0.5)); }

    TempDir dir;
    Harness h;
};

TEST_F(TitleTest, OnlyAStoredOneCountsAsASavedGame) {
    struct Case {
        std::optional<int> date2;  // nothing: the key was never written
        int expected;
    };
    const Case cases[] = {{std::nullopt, 0}, {0, 0}, {2, 0}, {-1, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date2 ? "KEY_DATE2 = " + std::to_string(*c.date2) : "no KEY_DATE2");
        engine::StoreValues values = {{"KEY_T5OPEN", 1}};
        if (c.date2) values["KEY_DATE2"] = *c.date2;
        boot(values);
        EXPECT_EQ(title().Date2, c.expected);
        // Before the first frame as well as after it, and at every later frame.
        EXPECT_EQ(continuePressable(), c.expected == 1);
        h.frames(3);
        EXPECT_EQ(continuePressable(), c.expected == 1);

        // Continue does nothing without a saved game, even when called directly.
        h.tap("Continue");
        h.engine->call(title(), *title().classInfo().handler("PushLoadGame"));
        if (c.expected == 0) {
            EXPECT_EQ(h.sound->take(), Strings{});
            EXPECT_FALSE(shown("Fadewall"));
            seconds(6);
            EXPECT_EQ(scene(), "TitleScene");
            EXPECT_EQ(h.store->values(), values) << "nothing is written";
        }
    }
}

TEST_F(TitleTest, TheFrameStepFollowsDate2) {
    boot({});
    title().Date2 = 1;
    h.frames(1);
    EXPECT_TRUE(continuePressable());
    title().Date2 = 0;
    h.frames(1);
    EXPECT_FALSE(continuePressable());
}

TEST_F(TitleTest, ANewGameErasesAtTheChoiceAndWritesTheKeyOnlyAsTheGameSceneLoads) {
    struct Case {
        const char* name;
        engine::StoreValues stored;
        Strings taps;
    };
    const Case cases[] = {
        {"without a saved game: at once, no panel", {{"KEY_T1OPEN", 1}, {"KEY_DATE2", 3}}, {"NewGame"}},
        {"over a saved game: after yes", kSaved, {"NewGame", "Yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot(c.stored);
        for (const auto& t : c.taps) h.tap(t);
        EXPECT_EQ(h.store->values(), engine::StoreValues{}) << "erased at the choice";
        EXPECT_FALSE(shown("NewGameCheck"));
        EXPECT_TRUE(shown("Fadewall"));
        Strings expected =
            c.taps.size() == 2 ? Strings{"TitleManager.push2", "TitleManager.GAME"} : Strings{"TitleManager.GAME"};
        EXPECT_EQ(h.sound->take(), expected);

        seconds(4.9);
        EXPECT_EQ(scene(), "TitleScene");
        EXPECT_EQ(h.store->values(), engine::StoreValues{}) << "still empty during the wait";
        seconds(0.1);
        EXPECT_EQ(scene(), "GameScene");
        EXPECT_EQ(h.store->values(), (engine::StoreValues{{"KEY_DATE2", 1}}));
    }
}

TEST_F(TitleTest, OverASavedGameNewGameAsksAndNoLeavesEverything) {
    boot(kSaved);
    h.tap("NewGame");
    EXPECT_TRUE(shown("NewGameCheck"));
    EXPECT_FALSE(shown("Fadewall"));
    EXPECT_EQ(h.sound->take(), Strings{"TitleManager.push2"});
    EXPECT_EQ(h.store->values(), kSaved);

    h.tap("No");
    EXPECT_FALSE(shown("NewGameCheck"));
    EXPECT_EQ(h.sound->take(), Strings{"TitleManager.push2"});
    seconds(6);
    EXPECT_EQ(scene(), "TitleScene") << "asking schedules nothing";
    EXPECT_EQ(h.store->values(), kSaved);
    EXPECT_EQ(title().Date2, 1);
}

TEST_F(TitleTest, ContinueKeepsEveryStoredKey) {
    boot(kSaved);
    h.tap("NewGame");  // the panel is open: continue closes it as the game starts
    h.sound->take();
    h.tap("Continue");
    EXPECT_FALSE(shown("NewGameCheck"));
    EXPECT_TRUE(shown("Fadewall"));
    EXPECT_EQ(h.sound->take(), Strings{"TitleManager.GAME"});
    seconds(4.9);
    EXPECT_EQ(h.store->values(), kSaved);
    seconds(0.1);
    EXPECT_EQ(scene(), "GameScene");
    EXPECT_EQ(h.store->values(), kSaved) << "KEY_DATE2 written again as 1, the rest as it was";
}

TEST_F(TitleTest, AGameQuitDuringTheWaitLeavesNoSavedGame) {
    // The store on disk, read back by a second store while the first game still runs (as if the
    // app were killed now, with no orderly shutdown).
    TempDir saves;
    const auto file = saves / "progress.sav";
    {
        engine::FileStore setup(file, nullptr);
        for (const auto& [key, value] : kSaved) setup.set(key, value);
    }
    boot({}, std::make_unique<engine::FileStore>(file, nullptr));
    ASSERT_EQ(title().Date2, 1);
    h.tap("NewGame");
    h.tap("Yes");
    seconds(1);
    engine::FileStore onDisk(file, nullptr);
    EXPECT_EQ(onDisk.values(), engine::StoreValues{});
    EXPECT_FALSE(onDisk.find(game::kKeyDate2));
}

TEST_F(TitleTest, TheOpeningCoverGoesAt2Point5SecondsAndTheButtonsShowAtStart) {
    boot({});
    EXPECT_TRUE(shown("Button_Go"));
    h.frames(149);
    EXPECT_TRUE(shown("Fadeinwall"));
    h.frames(1);
    EXPECT_FALSE(shown("Fadeinwall"));
}

TEST_F(TitleTest, ThePrivacyLinkOpensOnlyAnHttpsAddress) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://escape.example.com/privacy", true},
        {"http://escape.example.com/privacy", false},
        {"file:///etc/passwd", false},
        {"https://escape.example.com/a b", false},
        {"https://x.example.com/';rm -rf ~'", false},
        {"", false},
    };
    boot({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        title().PrivacyPolicy_Url = c.url;
        h.engine->call(title(), *title().classInfo().handler("AAPush_Puraibasi"));
        EXPECT_EQ(h.browser->take(), c.opens ? Strings{c.url} : Strings{});
    }
}

// The real title: its controls reach their handlers, and the cover of a starting game keeps every
// button from a second tap.
TEST(RealTitleScene, ControlsAnswerAndTheStartingCoverBlocksThem) {
    Harness h = testing_support::gameHarness();
    h.engine->loadScene("TitleScene");
    auto& title = h.component<game::TitleManager>("TitleManager");
    EXPECT_EQ(title.PrivacyPolicy_Url, "https://escape.example.com/privacy");
    ASSERT_NE(title.continuity_Go->button(), nullptr);
    EXPECT_FALSE(title.continuity_Go->button()->pressable);

    // The opening cover lets the first taps through.
    EXPECT_EQ(h.tap("Privacy")->name(), "Privacy");
    EXPECT_EQ(h.browser->take(), Strings{"https://escape.example.com/privacy"});
    h.tap("NewGame");
    EXPECT_EQ(h.sound->take(), Strings{"TitleManager.GAME"});
    for (const char* name : {"NewGame", "Continue", "Privacy"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(h.tap(name), &h.object("Fadewall"));
    }
    EXPECT_EQ(h.sound->take(), Strings{});
    EXPECT_EQ(h.browser->take(), Strings{});
}

}  // namespace
