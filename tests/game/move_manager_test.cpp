// The game scene's start-up and frame loop: the saved game it resumes, the first view, the
// objects it keeps in step every frame, the resets and the scene reload. Tests (tests/game).
#include <gtest/gtest.h>

#include <set>

#include "state/ad_components.h"

#include "state/move_manager.h"
#include "game/progress_keys.h"
#include "state/item_manager.h"
#include "support/test_support.h"

namespace {

using game::ItemManager;
using game::MoveManager;

// Each test gets its own harness, so its store starts empty. Call start() before moves(), items()
// or shown(): they look their object up in the scene that start() loads. The lookup is repeated on
// each call, so after a scene reload they give the new scene's components, while a reference kept
// from before the reload must not be used.
class GameSceneTest : public ::testing::Test {
protected:
    // Starts the game scene over a store holding `saved`.
    void start(const std::map<std::string, int>& saved = {}) {
        // The store is filled before the load because the managers read it while the scene starts;
        // a value set afterwards would not reach their fields.
        for (const auto& [key, value] : saved) h.store->set(key, value);
        h.engine->loadScene("GameScene");
    }
    MoveManager& moves() { return h.component<MoveManager>("MoveManager"); }
    ItemManager& items() { return h.component<ItemManager>("ItemManager"); }
    bool shown(const std::string& name) { return h.object(name).shownInHierarchy(); }

    testing_support::Harness h = testing_support::gameHarness();
};

// The 116 keys are MoveManager's 26 and ItemManager's 90. The title's KEY_DATE2 is the one key of
// the 117 that playing this scene must not create.
TEST_F(GameSceneTest, ANewGameStartsAtTheFrontAndWritesEveryGameKeyAsZero) {
    start();
    EXPECT_EQ(moves().wallNo, "MAE");
    EXPECT_EQ(moves().move->localPosition(), (engine::Vec3{-700, 0, 0}));
    EXPECT_TRUE(h.store->values().empty()) << "nothing is written before the first frame";
    h.frames(1);
    auto values = h.store->values();
    EXPECT_EQ(values.size(), 116u);
    for (const auto& [key, value] : values) EXPECT_EQ(value, 0) << key;
    EXPECT_EQ(h.store->find("KEY_DATE2"), std::nullopt) << "only the title writes KEY_DATE2";
}

TEST_F(GameSceneTest, OnlyAStoredOneOpensALoadsFlagAndTheNextFrameWritesTheRestBackAsZero) {
    // The values 2, -1 and 7 are stored and not zero, yet must load as 0: a flag is open only when
    // the stored value equals 1. KEY_PANEL2A is left out to cover a key that was never written.
    start({{"KEY_T1OPEN", 1}, {"KEY_T2OPEN", 2}, {"KEY_T3OPEN", -1}, {"KEY_HAVEITEM45", 1}, {"KEY_HAVEITEM44", 7},
           {"KEY_PANEL2B", 1}, {"KEY_PANEL2C", 1}, {"KEY_TAMA", 1}, {"KEY_KAKURE", 1}});
    EXPECT_EQ(moves().topen[1], 1);
    EXPECT_EQ(moves().topen[2], 0);
    EXPECT_EQ(moves().topen[3], 0);
    EXPECT_EQ(moves().kakure_In, 1);
    EXPECT_EQ(items().haveItem[45], 1);
    EXPECT_EQ(items().haveItem[44], 0);
    EXPECT_EQ(items().Panel2_In, (std::array<int, 3>{0, 1, 1}));
    EXPECT_EQ(items().tama[1], 1);
    h.frames(1);
    // The fallback -9 tells a written 0 from a missing key. KEY_PANEL2A had no stored value, so
    // reading 0 there proves that the frame wrote it.
    EXPECT_EQ(h.store->get("KEY_T2OPEN", -9), 0);
    EXPECT_EQ(h.store->get("KEY_T3OPEN", -9), 0);
    EXPECT_EQ(h.store->get("KEY_HAVEITEM44", -9), 0);
    EXPECT_EQ(h.store->get("KEY_PANEL2A", -9), 0);
    EXPECT_EQ(h.store->get("KEY_PANEL2B", -9), 1);
}

TEST_F(GameSceneTest, ContinuingRestoresProgressButNeverTheViewSelectionOrPuzzleInput) {
    start();
    items().haveItem[30] = 1;
    items().tama[8] = 0;
    moves().topen[20] = 1;
    moves().wallNo = "SANDAN";
    items().item_Flame_Set = 4;
    items().Coin_In = {3, 2, 1, 4};
    // This frame copies the fields to the store. Without it the reload would find neither
    // haveItem[30] nor topen[20], since setting a field alone saves nothing.
    h.frames(1);
    h.engine->loadScene("GameScene");  // the next run of the game
    EXPECT_EQ(items().haveItem[30], 1);
    EXPECT_EQ(moves().topen[20], 1);
    EXPECT_EQ(moves().wallNo, "MAE");
    EXPECT_EQ(items().item_Flame_Set, 0);
    EXPECT_EQ(items().Coin_In, (std::vector<int>{0, 0, 0, 0}));
}

// The view name decides where the frame loop puts LeftRightBack. At "1_2" it stays at x = -1000;
// once wallNo is "MAE" the next frame moves it to x = -500.
TEST_F(GameSceneTest, TheBonusStageStartsAtItsOwnNameAndLeavesThePanelWhereTheSceneHasIt) {
    start({{"KEY_OMK", 1}});
    EXPECT_EQ(moves().wallNo, "1_2");
    EXPECT_EQ(moves().move->localPosition(), (engine::Vec3{0, 0, 0}));
    h.frames(1);
    EXPECT_EQ(moves().LeftRightBack->localPosition(), (engine::Vec3{-1000, -170, 0}));
    moves().wallNo = "MAE";
    h.frames(1);
    EXPECT_EQ(moves().LeftRightBack->localPosition(), (engine::Vec3{-500, -170, 0}));
}

// The web page draws ahead what a scene built ahead will show first: for the game scene, the view
// the saved game opens on, not the one its file lays out, and the copy itself is left as it was.
TEST_F(GameSceneTest, TheFirstFrameComposedAheadShowsTheViewTheGameOpensOn) {
    struct Case {
        const char* what;
        std::map<std::string, int> saved;
        const char* view;
        const char* notView;
    };
    const Case cases[] = {
        {"a new game", {}, "view.MAE", "view.bonus"},
        {"in the bonus stage", {{"KEY_OMK", 1}}, "view.bonus", "view.MAE"},
        {"a flag that is not 1 opens nothing", {{"KEY_OMK", 2}}, "view.MAE", "view.bonus"},
    };
    // Draw items hold only a picture handle, so the names come from the engine's pictures. The
    // harness is reached through the fixture at each call, so the lambda asks the engine of the
    // current case, not the one it was created beside.
    auto pictureNames = [&](const std::vector<engine::DrawItem>& items) {
        std::set<std::string> names;
        for (const engine::DrawItem& item : items) names.insert(h.engine->pictures().get(item.picture)->name);
        return names;
    };
    for (const Case& c : cases) {
        // A fresh harness for each case keeps a KEY_OMK stored by one case from deciding the view
        // of the next.
        h = testing_support::gameHarness();
        for (const auto& [key, value] : c.saved) h.store->set(key, value);
        engine::Scene& ahead = h.engine->prepareScene("GameScene");
        // Taken by value before composing. The saved game may call for another position of "move",
        // and the check below shows that composing left the prepared scene with the one it had.
        const engine::Vec3 laid = ahead.find("move")->localPosition();
        std::vector<engine::DrawItem> predicted;
        game::composeFirstFrame(ahead, *h.store, predicted);
        EXPECT_EQ(ahead.find("move")->localPosition(), laid) << c.what;
        EXPECT_TRUE(pictureNames(predicted).count(c.view)) << c.what;
        EXPECT_FALSE(pictureNames(predicted).count(c.notView)) << c.what;

        // The real load runs over the same store, and its draw list is composed before any frame,
        // so prediction and game are compared at the same moment.
        h.engine->loadScene("GameScene");
        std::vector<engine::DrawItem> first;
        engine::composeDrawList(h.scene(), first);
        EXPECT_TRUE(pictureNames(first).count(c.view)) << c.what << ": the game opens where predicted";
    }
}

TEST_F(GameSceneTest, ItemsLoadBeforeTheMoveManagerReadsThem) {
    // The scene lists MoveManager first; the start order still gives ItemManager the first turn.
    start({{"KEY_OMK", 1}});
    // omk_In belongs to ItemManager, but MoveManager picks its first view by it. Were MoveManager
    // started first, it would still see 0 and open on "MAE" instead of "1_2".
    EXPECT_EQ(items().omk_In, 1);
    EXPECT_EQ(moves().wallNo, "1_2");
    EXPECT_EQ(moves().conect2.component, &items());
}

TEST_F(GameSceneTest, TheLockThirteenMarkFollowsItsFlagFromTheFirstFrame) {
    start({{"KEY_T13OPEN", 1}});
    h.frames(1);
    EXPECT_TRUE(shown("T13OPEN_Go"));
    // All() clears the flags in memory; the next frame hides the mark and writes the zeros. The
    // fallback -1 in the checks below makes a key that was not written fail.
    moves().All();
    h.frames(1);
    EXPECT_FALSE(shown("T13OPEN_Go"));
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(h.store->get("KEY_T" + std::to_string(n) + "OPEN", -1), 0) << n;
    EXPECT_EQ(h.store->get("KEY_KAKURE", -1), 0);
}

TEST_F(GameSceneTest, TheBackCoverShowsWhileAnyCoverFlagIsOne) {
    start();
    struct Case {
        int moveNoBack, moveNoBack2, itemNoBack;
        bool shown;
    };
    // The rows run in order on one scene. {2, 0, 0} comes right after a row that shows the cover,
    // so it proves that 2 hides it, rather than leaving it as it was.
    const Case cases[] = {{0, 0, 0, false}, {1, 0, 0, true}, {0, 1, 0, true}, {0, 0, 1, true},
                          {1, 1, 1, true},  {2, 0, 0, false}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        moves().NoBack_In = c.moveNoBack;
        moves().NoBack2_In = c.moveNoBack2;
        items().NoBack_In = c.itemNoBack;
        h.frames(1);
        EXPECT_EQ(shown("No_Back"), c.shown) << c.moveNoBack << c.moveNoBack2 << c.itemNoBack;
    }
}

TEST_F(GameSceneTest, MusicIsHiddenAtOneShownAtZeroAndLeftAloneOtherwise) {
    start();
    moves().BGMOFF_In = 1;
    h.frames(1);
    EXPECT_FALSE(shown("BGM"));
    EXPECT_EQ(h.sound->currentMusic(), "");
    // The value 2 is tried from both sides: here the music object is hidden and must stay so, and
    // at the end it is shown and must stay shown.
    moves().BGMOFF_In = 2;
    h.frames(1);
    EXPECT_FALSE(shown("BGM"));
    moves().BGMOFF_In = 0;
    h.frames(1);
    EXPECT_TRUE(shown("BGM"));
    EXPECT_EQ(h.sound->currentMusic(), h.object("BGM").music());
    moves().BGMOFF_In = 2;
    h.frames(1);
    EXPECT_TRUE(shown("BGM"));
}

TEST_F(GameSceneTest, HintPageButtonsHideOnTheFirstAndLastPage) {
    start();
    auto& m = moves();
    struct Case {
        int page;
        bool previous, next;
    };
    // Pages count from 0 to 24. Pages 1 and 23 are the neighbours of the two ends, where a limit
    // off by one would show.
    for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{23, true, true}, Case{24, true, false}}) {
        // The frame loop works out the page from the picture the image is showing, so showing
        // entry c.page of Kouryaku_Sp is all it takes to turn to that page.
        m.Kouryaku_Go->image()->show(m.Kouryaku_Sp, c.page);
        h.frames(1);
        EXPECT_EQ(m.KouryakuPageButton1_Go->activeSelf(), c.previous) << c.page;
        EXPECT_EQ(m.KouryakuPageButton2_Go->activeSelf(), c.next) << c.page;
    }
}

TEST_F(GameSceneTest, TheFrameLoopPutsItsObjectsBackEveryFrame) {
    start();
    moves().PMove_Go->setLocalPosition({1, 2, 3});
    moves().LeftRightBack->setLocalPosition({4, 5, 6});
    h.frames(1);
    EXPECT_EQ(moves().PMove_Go->localPosition(), (engine::Vec3{2000, 312, 0}));
    // x = -500 is the place for the "MAE" view, on which a new game opens; the bonus view has its
    // own.
    EXPECT_EQ(moves().LeftRightBack->localPosition(), (engine::Vec3{-500, -170, 0}));
}

TEST_F(GameSceneTest, ItemResetClearsTheNinetySavedValuesOnly) {
    start();
    auto& it = items();
    // The saved list holds pointers to the component's own fields, so this sets all 90 of them to
    // 1. The three fields set next are not in that list, and All() must leave them alone.
    for (const auto& f : it.saved().fields()) *f.field = 1;
    it.item_Flame_Set = 3;
    it.NoBack_In = 1;
    it.Coin_In = {1, 2, 3, 4};
    it.All();
    h.frames(1);
    for (const auto& f : it.saved().fields()) EXPECT_EQ(h.store->get(f.key, -1), 0) << f.key;
    EXPECT_EQ(it.item_Flame_Set, 3);
    EXPECT_EQ(it.NoBack_In, 1);
    EXPECT_EQ(it.Coin_In, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(GameSceneTest, TheSceneReloadEndsPendingCallsAndStartsAfresh) {
    static const engine::Step<game::MoveManager> gameScene{"GAMESCENE"};
    static const engine::Step<game::MoveManager> display{"Display"};
    start();
    items().omk_In = 1;  // entering the bonus stage
    // Frames run at 60 a second, so a 3 s call is due on frame 180: after 179 frames the old view
    // still stands, and one more reloads the scene. The 10 s call would be due on frame 600, so no
    // pending calls after the reload means it was dropped with the old scene.
    moves().invoke(gameScene, 3);
    moves().invoke(display, 10);
    h.frames(179);
    EXPECT_EQ(moves().wallNo, "MAE");
    h.frames(1);
    EXPECT_EQ(moves().wallNo, "1_2") << "the reloaded scene reads the bonus flag the frames before saved";
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

TEST_F(GameSceneTest, TheGameFindsItsManagersByName) {
    start();
    auto& m = moves();
    const std::pair<const char*, engine::Object*> links[] = {
        {"ItemManager", m.conect2.object},  {"ButtonPassManager", m.conect3.object}, {"AdmobReward", m.conect4.object},
        {"ReviewManager", m.conect5.object}, {"AdMobBanner", m.conect6.object},     {"AdmobReward2", m.conect7.object},
    };
    for (const auto& [name, object] : links) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->name(), name);
    }
    // The bonus gate is the hint gate's class on its own object, reached by its C++ class.
    EXPECT_EQ(m.conect7.component, &h.component<game::AdmobReward>("AdmobReward2"));
    // Two objects carry the same class, so a lookup by class alone could link both gates to one
    // component.
    EXPECT_NE(m.conect7.component, m.conect4.component);
    EXPECT_EQ(m.conect, nullptr);
    EXPECT_EQ(m.audioSource->owner(), "MoveManager");
}

}  // namespace
