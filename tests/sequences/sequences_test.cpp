// The timed sequences on the real game scene: the fades, the lamp, the television, the cat's paw
// and its code, the swinging frame, the exit doors, the book and the ending. Tests (tests/sequences).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/ad_components.h"
#include "state/move_manager.h"
#include "state/item_manager.h"
#include "sequences/frames.h"
#include "support/test_support.h"
#include "views/view_atlas.h"

namespace {

using game::MoveManager;

// Each case drives the real scene through handlers and steps called by name, advances time with
// run or wait, then reads objects, sounds and pending calls. GoogleTest builds a fresh fixture,
// and so a fresh harness, for each TEST_F.
class SequenceTest : public ::testing::Test {
protected:
    // A new game: the cases that start again in a loop leave no saved lock behind.
    void SetUp() override {
        // The erase has to come before the load, because the scene reads saved keys as it loads:
        // with KEY_TAMA8 saved, the lamp is already lit when loadScene returns. Calling SetUp
        // again inside a case keeps the same harness, so recorded sounds carry over until taken.
        h.store->eraseAll();
        h.engine->loadScene("GameScene");
    }

    // Looked up by name on each call, so after a reload it finds the component of the scene now
    // loaded.
    MoveManager& m() { return h.component<MoveManager>("MoveManager"); }
    game::ItemManager& items() { return h.component<game::ItemManager>("ItemManager"); }
    game::AdmobReward& gate(const std::string& name) { return h.component<game::AdmobReward>(name); }
    bool shown(const std::string& name) { return h.object(name).shownInHierarchy(); }

    // Calls the handler directly, with no touch and no test of whether a control is shown or
    // covered, which lets a case press again while a sequence runs. A failed ASSERT leaves just
    // this helper; the case itself goes on.
    void press(const std::string& handler) {
        const engine::MethodInfo* info = m().classInfo().handler(handler);
        ASSERT_NE(info, nullptr) << handler;
        h.engine->call(m(), *info);
    }
    // Runs a step at once instead of waiting for its due time. Steps and handlers are found
    // through separate lookups, so a handler's name does not serve here.
    void runStep(const std::string& step) {
        const engine::MethodInfo* info = m().classInfo().step(step);
        ASSERT_NE(info, nullptr) << step;
        info->run(m());
    }
    // The entry of `list` that `object`'s image shows, or -1.
    static int pictureOf(const engine::Object* object, const engine::PictureList& list) {
        // A null object or one without an image leaves `image` null, which stops the loop before
        // its first turn and gives -1. If a picture stands in the list twice, the lower index is
        // returned.
        const engine::Image* image = object ? object->image() : nullptr;
        for (int i = 0; image && i < int(list.entries.size()); ++i)
            if (image->shows(list, i)) return i;
        return -1;
    }
    // Runs frames of `step` seconds until `seconds` have passed, calling `each` after every frame.
    template <class F>
    void run(double seconds, double step, F each) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient that lands just under a
        // whole number loses no frame: 0.6 / 0.001 gives 600 frames, and 0.45 s at 60 frames a
        // second gives 27.
        for (int n = 0, frames = int(seconds / step + 0.5); n < frames; ++n) {
            h.engine->tick(step);
            each();
        }
    }
    void wait(double seconds) {
        run(seconds, 1.0 / 60.0, [] {});
    }
    // The panel position that shows `view`.
    static engine::Vec3 panelFor(const std::string& view) {
        // `view` has to be a name the atlas knows, as the cell is used directly.
        auto cell = game::findView(view);
        return game::panelPositionFor(cell->row, cell->column);
    }

    testing_support::Harness h = testing_support::gameHarness();
};

// --- the fades ---

struct FadeCase {
    const char* starter;
    const char* cover;
    // A pointer to member, not a list: it is applied to whichever MoveManager is current, so the
    // table stays good across the reloads in SetUp.
    engine::PictureList MoveManager::*pictures;
};
const FadeCase kFades[] = {{"AAAFADE_0", "Fade_Go", &MoveManager::Fade_Sp},
                           {"AAAFADE2_0", "Fade2_Go", &MoveManager::Fade2_Sp}};

TEST_F(SequenceTest, AFadeDarkensOverThirteenFramesShowsTheViewAtTheDarkestAndClearsWithTheCoverOnThroughout) {
    for (const FadeCase& c : kFades) {
        SCOPED_TRACE(c.starter);
        SetUp();
        // The view is changed behind the fade's back: only its darkest step shows it.
        m().wallNo = "OKU";
        press(c.starter);
        std::vector<int> pictures;
        std::vector<int> coverWhileRunning;
        int pictureWhenShown = -1;
        // One-millisecond frames sample each 0.02 s step many times, so no picture is missed. At
        // 60 frames a second the steps would stretch and 0.6 s would not hold the whole fade.
        run(0.6, 0.001, [&] {
            int p = pictureOf(&h.object(c.cover), m().*c.pictures);
            // Repeats are dropped, which leaves the order of the pictures without their lengths.
            if (pictures.empty() || pictures.back() != p) pictures.push_back(p);
            // Read after the same tick as the picture, so a view that moved one step early would
            // be recorded with 12 and one step late with 12 on the way back.
            if (pictureWhenShown < 0 && m().move->localPosition() == panelFor("OKU")) pictureWhenShown = p;
            // The 27th entry is the closing picture 0. Sampling stops there because the cover is
            // due to go soon after, while the run continues to 0.6 s.
            if (pictures.size() < 27) coverWhileRunning.push_back(shown("No_Back") ? 1 : 0);
        });
        std::vector<int> expected;
        // Up to 13 and down again: n = 13 gives 13, n = 14 gives 12 and n = 26 gives 0, which
        // makes 27 entries with the darkest one present once.
        for (int n = 0; n <= 26; ++n) expected.push_back(n <= 13 ? n : 26 - n);
        EXPECT_EQ(pictures, expected);
        EXPECT_EQ(pictureWhenShown, 13) << "the view appears at the darkest frame, not before";
        EXPECT_EQ(std::count(coverWhileRunning.begin(), coverWhileRunning.end(), 0), 0)
            << "the back button is covered for the whole fade";
        EXPECT_EQ(m().NoBack2_In, 0);
        EXPECT_FALSE(shown("No_Back"));
        EXPECT_EQ(m().wallNo, "OKU");
    }
}

TEST_F(SequenceTest, ADoorFadeSwitchesToTheFarSideOnlyAtItsDarkestFrame) {
    struct Case {
        const char* from;
        const char* to;
    };
    // SDOOR and SAUNA are tried in both directions. The others start from a view whose fade leads
    // elsewhere, and two different starting views lead to HIDARI.
    for (const Case& c : {Case{"SDOOR", "SAUNA"}, Case{"SAUNA", "SDOOR"}, Case{"HURO", "HIDARI"},
                          Case{"MIGI2", "GORAKU"}, Case{"BIRIPASSOPEN", "HIDARI"}}) {
        SCOPED_TRACE(c.from);
        SetUp();
        m().wallNo = c.from;
        press("AAAFADE_0");
        int pictureAtSwitch = -1;
        bool uncovered = false;
        run(0.6, 0.001, [&] {
            // Keeps the picture of the first frame on which wallNo has changed; the guard stops
            // later frames from overwriting it.
            if (pictureAtSwitch < 0 && m().wallNo == c.to) pictureAtSwitch = pictureOf(m().Fade_Go, m().Fade_Sp);
            // The cover is judged just while the fade's flag is up, since the run lasts longer
            // than the fade and the cover is rightly gone afterwards.
            if (m().NoBack2_In == 1) uncovered |= !shown("No_Back");
        });
        EXPECT_EQ(pictureAtSwitch, 13);
        EXPECT_FALSE(uncovered);
        EXPECT_EQ(m().move->localPosition(), panelFor(c.to));
        EXPECT_FALSE(shown("No_Back"));
    }
}

TEST_F(SequenceTest, AFadeOnAViewWithoutADoorShowsThatSameViewAgain) {
    m().wallNo = "TUKUE";
    press("AAAFADE_0");
    wait(1.5);  // at 60 frames a second each 0.02 s step waits for the frame after its due time
    EXPECT_EQ(m().wallNo, "TUKUE");
    EXPECT_EQ(m().move->localPosition(), panelFor("TUKUE"));
    EXPECT_EQ(pictureOf(m().Fade_Go, m().Fade_Sp), 0);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

// Two presses give two independent chains sharing one flag and one image. The chain that ends
// first lowers the flag for both.
TEST_F(SequenceTest, EachFadeChainClearsTheCoverFlagAtItsOwnEndEvenWhileAnotherRuns) {
    press("AAAFADE_0");
    run(0.2, 0.001, [] {});
    press("AAAFADE_0");
    run(0.4, 0.001, [] {});  // 0.6 s: the first chain (0.54 s) has ended, the second has not
    EXPECT_EQ(m().NoBack2_In, 0);
    // A running chain holds one pending call, its next step, so the count tells how many chains
    // are still alive.
    EXPECT_EQ(h.engine->pendingCalls(), 1u);
    // The second chain is 0.4 s old, about 20 steps of 0.02 s in, so it is on its way back to
    // clear at about picture 26 - 20 = 6.
    EXPECT_GT(pictureOf(m().Fade_Go, m().Fade_Sp), 5) << "the second chain is near its darkest frame";
    // The second chain began at 0.2 s and ends near 0.74 s; this run reaches 0.9 s.
    run(0.3, 0.001, [] {});
    EXPECT_EQ(pictureOf(m().Fade_Go, m().Fade_Sp), 0);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

// --- the lamp ---

// Which of the four bulbs glow now, as a string of their entries ("02" for bulbs 0 and 2).
std::string glowing(const MoveManager& m) {
    std::string out;
    // activeSelf reads a bulb's own switch and ignores its parents, so the lamp can be followed
    // while another view is on screen. The digit made from `i` holds for up to ten bulbs.
    for (std::size_t i = 0; i < m.LIGHT_Go.size(); ++i)
        if (m.LIGHT_Go[i]->activeSelf()) out += char('0' + i);
    return out;
}

TEST_F(SequenceTest, TheLampGlowsZeroOneTwoThreeZeroTwoThenOneDarkSecondForEver) {
    EXPECT_EQ(glowing(m()), "") << "every bulb is dark at rest";
    m().LIGHT_1();
    // Taken before any frame has run: LIGHT_1 must light bulb 0 within the call. With twenty more
    // samples a second apart, the 21 entries cover the seven-second cycle three times.
    std::vector<std::string> seen{glowing(m())};
    for (int second = 1; second < 21; ++second) {
        wait(1);
        seen.push_back(glowing(m()));
    }
    const std::vector<std::string> cycle{"0", "1", "2", "3", "0", "2", ""};
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[i % 7]) << "second " << i;
}

TEST_F(SequenceTest, StartingTheLampTwiceRunsTwoChainsSideBySide) {
    m().LIGHT_1();
    run(1.5, 0.01, [] {});
    m().LIGHT_1();  // leaving the pull switch a second time, half-way through the first chain's bulb 1
    // The first chain is 1.5 s ahead. At 0.25 s it is 1.75 s old and on bulb 1 while the second is
    // on bulb 0, giving "01"; at 1.25 s they are 2.75 s and 1.25 s old, giving "12".
    const std::pair<double, const char*> moments[] = {{0.25, "01"}, {0.75, "02"}, {1.25, "12"}, {1.75, "13"}};
    double now = 0;
    for (auto [at, bulbs] : moments) {
        run(at - now, 0.01, [] {});
        now = at;
        EXPECT_EQ(glowing(m()), bulbs) << "1.5 s + " << at << " s: each chain turns off only its own bulb";
    }
    EXPECT_EQ(h.engine->pendingCalls(), 2u);
}

TEST_F(SequenceTest, TheLampRunsFromTheStartOnceItsBatteryIsIn) {
    h.store->set("KEY_TAMA8", 1);
    // Loaded directly and not through SetUp, which would erase the key just saved.
    h.engine->loadScene("GameScene");
    EXPECT_EQ(glowing(m()), "0");
    // At 4.1 s the cycle is in its fifth second, where bulb 0 glows for the second time.
    wait(4.1);
    EXPECT_EQ(glowing(m()), "0");
}

// --- the television ---

TEST_F(SequenceTest, TheTelevisionPlaysOnlyWithTheRemoteSelected) {
    // The remote is slot 5. Its two neighbours are tried along with slots further away, and a
    // refused press must leave no sound, cover or pending call behind.
    for (int slot : {0, 1, 4, 6, 10}) {
        items().item_Flame_Set = slot;
        // Empties the sound record, so what is read after the press comes from the press alone.
        h.sound->take();
        press("AAATV_ON");
        EXPECT_EQ(pictureOf(m().TV, m().TV_Sp), 0) << slot;
        EXPECT_EQ(m().NoBack_In, 0) << slot;
        EXPECT_TRUE(h.sound->take().empty()) << slot;
        EXPECT_EQ(h.engine->pendingCalls(), 0u) << slot;
    }
}

TEST_F(SequenceTest, TheTelevisionShowsSunSunMoonMoonSunWithStaticBetweenAndIsDarkAfterSevenSeconds) {
    items().item_Flame_Set = 5;
    h.sound->take();
    press("AAATV_ON");
    EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.push2"}));
    // Sampled a quarter second into each picture's time: 1, 3, 1, 3, 2, 3, 2, 3, 1, then 0.
    const std::vector<std::pair<double, int>> timeline = {{0.25, 1}, {1.25, 3}, {1.75, 1}, {2.75, 3}, {3.25, 2},
                                                          {4.25, 3}, {4.75, 2}, {5.75, 3}, {6.25, 1}, {7.25, 0}};
    // Pictures last one second and the static between them half a second: five pictures and four
    // breaks make 5 + 4 x 0.5 = 7 s, after which the screen is dark and the cover gone.
    double now = 0;
    for (auto [at, picture] : timeline) {
        wait(at - now);
        now = at;
        EXPECT_EQ(pictureOf(m().TV, m().TV_Sp), picture) << "at " << at << " s";
        EXPECT_EQ(shown("No_Back"), at < 7) << "at " << at << " s";
    }
}

TEST_F(SequenceTest, TheFirstTelevisionChainClearsTheCoverWhileTheSecondStillPlays) {
    items().item_Flame_Set = 5;
    press("AAATV_ON");
    run(0.5, 0.01, [] {});
    press("AAATV_ON");
    // The second chain is 6.75 s old here and still has its last picture up. It shares NoBack_In
    // with the first, whose end has already lowered the flag.
    run(6.75, 0.01, [] {});  // 7.25 s after the first tap: the first chain is done, the second is not
    EXPECT_EQ(m().NoBack_In, 0);
    EXPECT_EQ(h.engine->pendingCalls(), 1u);
    run(0.5, 0.01, [] {});
    EXPECT_EQ(pictureOf(m().TV, m().TV_Sp), 0);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

// --- the cat's paw ---

TEST_F(SequenceTest, APawMoveRunsItsEightPicturesWithTheArrowsHiddenAndTheBackButtonCovered) {
    struct Case {
        const char* starter;
        std::vector<int> pictures;
    };
    // Both moves close on picture 0, the paw at rest; the down move plays the other seven in
    // reverse. The cases share one scene, so the second also shows that a move can follow a
    // finished one.
    for (const Case& c : {Case{"AAMake_Hand_Ue", {1, 2, 3, 4, 5, 6, 7, 0}},
                          Case{"AAMake_Hand_Sita", {7, 6, 5, 4, 3, 2, 1, 0}}}) {
        SCOPED_TRACE(c.starter);
        h.sound->take();
        press(c.starter);
        EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.push1"}));
        // Read before any frame runs, so the first picture has to be set by the press itself and
        // not by a timed step.
        std::vector<int> pictures{pictureOf(m().Make_Go, m().Make_Sp)};
        bool arrowsSeen = false, uncovered = false;
        run(0.5, 0.005, [&] {
            int p = pictureOf(m().Make_Go, m().Make_Sp);
            if (p != pictures.back()) pictures.push_back(p);
            // Fewer than eight pictures means the paw has not come to rest. From the eighth on,
            // the arrows and the back button may return, so sampling stops.
            if (pictures.size() < 8) {
                arrowsSeen |= shown("Yazi1_Go") || shown("Yazi2_Go");
                uncovered |= !shown("No_Back");
            }
        });
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_FALSE(arrowsSeen);
        EXPECT_FALSE(uncovered);
        EXPECT_TRUE(shown("Yazi1_Go") && shown("Yazi2_Go"));
        EXPECT_EQ(m().NoBack_In, 0);
    }
}

TEST(HandCode, UpDownDownUpUpCompletesTheCodeAndAWrongMoveStartsItAgain) {
    struct Case {
        const char* moves;
        int makeIn;
        int lockTries;  // up moves made on a complete code: each calls the cat's lock
    };
    // UDDUU counts 1, 2, 3, 4 and then stays at 4 while trying the lock. A wrong up move falls
    // back to 1, not 0, since it may be the first move of a new try: UDU ends at 1. A wrong down
    // move gives 0, as in UDDD.
    const Case cases[] = {{"U", 1, 0},      {"UD", 2, 0},     {"UDD", 3, 0},    {"UDDU", 4, 0},   {"UDDUU", 4, 1},
                          {"D", 0, 0},      {"UU", 1, 0},     {"UDU", 1, 0},    {"UDDD", 0, 0},   {"UDDUD", 0, 0},
                          {"DUDDUU", 4, 1}, {"UDDUUD", 0, 1}, {"UDDUUU", 4, 2}, {"UUDDUU", 4, 1}, {"DDDD", 0, 0}};
    for (const Case& c : cases) {
        int makeIn = 0;
        int opened = 0;
        for (const char* move = c.moves; *move; ++move) {
            // The result is fed back in as the next call's state, the way the scene keeps it in
            // Make_In between moves.
            game::HandCode code = game::afterHandMove(makeIn, *move == 'U');
            makeIn = code.next;
            opened += code.opensLock ? 1 : 0;
        }
        EXPECT_EQ(makeIn, c.makeIn) << c.moves;
        EXPECT_EQ(opened, c.lockTries) << c.moves;
    }
    EXPECT_EQ(game::afterHandMove(9, true).next, 1) << "an odd value counts as a fresh start";
    EXPECT_EQ(game::afterHandMove(-3, false).next, 0);
}

TEST_F(SequenceTest, UpDownDownUpUpOpensTheCatsLockOnceItsTagIsRubbedClean) {
    struct Case {
        int tagClean;  // tama2_In: the lock's own condition
        int lockAfter, makeInAfter;
        const char* view;
    };
    // With the tag clean, the fifth move opens the lock, resets the code and changes the view.
    // Otherwise the try fails, the code stays at 4 and the view stays MAKE, so a later up move can
    // try again.
    for (const Case& c : {Case{1, 1, 0, "MAKEOPEN"}, Case{0, 0, 4, "MAKE"}}) {
        SCOPED_TRACE(c.tagClean);
        SetUp();
        items().tama[2] = c.tagClean;
        m().wallNo = "MAKE";
        for (const char* move : {"AAMake_Hand_Ue", "AAMake_Hand_Sita", "AAMake_Hand_Sita", "AAMake_Hand_Ue",
                                 "AAMake_Hand_Ue"}) {
            // Checked ahead of each press, so it covers the state left by the first four moves and
            // not that of the fifth.
            EXPECT_EQ(m().topen[2], 0) << "no move before the fifth opens the lock";
            press(move);
            // 27 frames, which let the paw's pictures run before the next press or the final
            // checks.
            wait(0.45);
        }
        EXPECT_EQ(m().topen[2], c.lockAfter);
        EXPECT_EQ(m().Make_In, c.makeInAfter);
        EXPECT_EQ(m().wallNo, c.view);
    }
}

TEST_F(SequenceTest, TheBackButtonBetweenMovesStartsTheCodeAgain) {
    // With the tag clean, a fifth correct move would open the lock, so a lock still closed at the
    // end shows that the back button really broke the code.
    items().tama[2] = 1;
    m().wallNo = "MAKE";
    for (const char* move : {"AAMake_Hand_Ue", "AAMake_Hand_Sita", "AAMake_Hand_Sita", "AAMake_Hand_Ue"}) {
        press(move);
        wait(0.45);
    }
    EXPECT_EQ(m().Make_In, 4);
    press("PushButtonBack");
    EXPECT_EQ(m().Make_In, 0);
    // Without the reset this up move would be the completing one. After it, the same move counts
    // as the first, and Make_In is 1.
    press("AAMake_Hand_Ue");
    wait(0.45);
    EXPECT_EQ(m().Make_In, 1);
    EXPECT_EQ(m().topen[2], 0);
}

TEST_F(SequenceTest, TheFifthMoveWithTheCatsLockAlreadyOpenLeavesTheCodeCompleteUntilADownMove) {
    m().topen[2] = 1;
    items().tama[2] = 1;
    // Five moves complete the code and the sixth is one more up move on a complete code. Neither
    // resets it, because the reset belongs to the lock's opening and this lock is open beforehand.
    for (const char* move : {"AAMake_Hand_Ue", "AAMake_Hand_Sita", "AAMake_Hand_Sita", "AAMake_Hand_Ue",
                             "AAMake_Hand_Ue", "AAMake_Hand_Ue"}) {
        press(move);
        wait(0.45);
    }
    EXPECT_EQ(m().Make_In, 4);
    EXPECT_EQ(m().topen[2], 1);
    EXPECT_EQ(m().wallNo, "MAE") << "an open lock shows no view again";
    press("AAMake_Hand_Sita");
    wait(0.45);
    EXPECT_EQ(m().Make_In, 0);
}

// --- the swinging frame ---

TEST_F(SequenceTest, TheFrameSwingsThroughItsFivePicturesAfterTheLatchAndStaysOpen) {
    m().wallNo = "LASTPASSOPEN";
    h.sound->take();
    press("AButton_Move");
    EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.open"}));
    // Nine frames, to 0.15 s: the latch has sounded, but neither the picture nor the panel has
    // moved yet.
    wait(0.15);
    EXPECT_EQ(pictureOf(m().DoorMove_Go, m().DoorMove_Sp), 0);
    EXPECT_NE(m().move->localPosition(), panelFor("LASTPASSOPEN"));
    // At 0.2 s the first swing picture, the view and the second sound arrive together.
    wait(0.05);
    EXPECT_EQ(pictureOf(m().DoorMove_Go, m().DoorMove_Sp), 1);
    EXPECT_EQ(m().move->localPosition(), panelFor("LASTPASSOPEN")) << "the swing starts with the view shown";
    EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.Gi_Oto"}));
    // A picture comes every 0.2 s, so the fifth is reached 1.0 s after the press.
    for (int picture = 2; picture <= 5; ++picture) {
        wait(0.2);
        EXPECT_EQ(pictureOf(m().DoorMove_Go, m().DoorMove_Sp), picture);
    }
    // Two further seconds and an empty call queue show that nothing is waiting to swing the frame
    // shut.
    wait(2);
    EXPECT_EQ(pictureOf(m().DoorMove_Go, m().DoorMove_Sp), 5);
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
}

// --- the book ---

TEST_F(SequenceTest, TheBookTurnsForwardInACircleAndBackDownToTheFirstPage) {
    EXPECT_EQ(pictureOf(m().Book1_Go, m().Book1_Sp), 0) << "the book opens on its first page";
    // Indexed by the page before the turn. Forward wraps from 9 to 0. Back goes down by one,
    // except that page 0 has nothing before it and shows page 1: back[0] is 1, back[9] is 8.
    const int forward[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    const int back[] = {1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int page = 0; page < 10; ++page) {
        for (bool isForward : {true, false}) {
            // Puts the page on directly, so each result depends on this page and not on the turns
            // made before it.
            m().Book1_Go->image()->show(m().Book1_Sp, page);
            h.sound->take();
            press(isForward ? "AAPush_Book1_1" : "AAPush_Book1_2");
            EXPECT_EQ(pictureOf(m().Book1_Go, m().Book1_Sp), isForward ? forward[page] : back[page]) << page;
            EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.book_Oto"}));
        }
    }
}

TEST_F(SequenceTest, ABookTurnOnAPictureOutsideItsPagesChangesNothingAndStillRustles) {
    // A picture borrowed from the television's list, which the book's own list does not hold. It
    // is written straight to the image's field below, since show takes an entry of a list.
    engine::PictureId stranger = m().TV_Sp.at(1);
    for (const char* turn : {"AAPush_Book1_1", "AAPush_Book1_2"}) {
        m().Book1_Go->image()->picture = stranger;
        h.sound->take();
        press(turn);
        EXPECT_EQ(m().Book1_Go->image()->picture, stranger) << turn;
        EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.book_Oto"})) << turn;
    }
}

// --- the exit doors and the ending ---

TEST_F(SequenceTest, AnExitDoorWhoseLockIsClosedDoesNothing) {
    for (const char* door : {"AApushButton_Door", "AAAApushButton_Door2"}) {
        h.sound->take();
        press(door);
        EXPECT_FALSE(shown("Clear_fadeout")) << door;
        EXPECT_EQ(gate("AdmobReward").clear_In, 0) << door;
        EXPECT_EQ(gate("AdmobReward2").clear_In, 0) << door;
        EXPECT_EQ(h.engine->pendingCalls(), 0u) << door;
        EXPECT_TRUE(h.sound->take().empty()) << door;
    }
}

TEST_F(SequenceTest, AnOpenExitDoorCoversTheScreenAndSwitchesTheGatesItOwns) {
    struct Case {
        const char* door;
        int lock;
        int bonusGateAfter;
    };
    // Lock 20 belongs to the first door, which switches both gates; lock 21 belongs to the second,
    // which switches AdmobReward alone.
    for (const Case& c : {Case{"AApushButton_Door", 20, 1}, Case{"AAAApushButton_Door2", 21, 0}}) {
        SCOPED_TRACE(c.door);
        SetUp();
        // The banner needs time to appear. Asserting that it is up first gives the empty screen
        // after the press its meaning.
        wait(1);
        ASSERT_EQ(h.engine->ads().onScreen(), (std::vector<std::string>{"banner"}));
        m().topen[std::size_t(c.lock)] = 1;
        press(c.door);
        EXPECT_TRUE(h.engine->ads().onScreen().empty()) << "the banner goes for good";
        EXPECT_TRUE(shown("Clear_fadeout"));
        EXPECT_EQ(gate("AdmobReward").clear_In, 1);
        EXPECT_EQ(gate("AdmobReward2").clear_In, c.bonusGateAfter) << "the second door leaves the bonus gate be";
    }
}

TEST_F(SequenceTest, TheEndingComesAtFourAndAHalfEightAndAHalfAndTenAndAHalfSecondsAfterTheDoor) {
    m().topen[20] = 1;
    press("AApushButton_Door");
    struct Moment {
        double at;
        bool clear, congratulation, panel;
    };
    // Each change is bracketed by a sample shortly before and one shortly after: 4.4 and 4.55
    // around 4.5 s, then the same around 8.5 and 10.5 s. The last sample, at 30 s, shows that all
    // of it stays.
    const Moment moments[] = {{4.4, false, false, false}, {4.55, true, false, false}, {8.4, true, false, false},
                              {8.55, true, true, false},  {10.4, true, true, false},  {10.55, true, true, true},
                              {30, true, true, true}};
    // Read before the clear screen is due, as the place the title must keep until then. From 4.5 s
    // on it stands at x = 500.
    const engine::Vec3 offStage = m().Title_Clear->localPosition();
    double now = 0;
    for (const Moment& mo : moments) {
        wait(mo.at - now);
        now = mo.at;
        EXPECT_EQ(shown("Clear_fadein"), mo.clear) << mo.at;
        EXPECT_EQ(m().Title_Clear->localPosition(), mo.clear ? (engine::Vec3{500, 0, 0}) : offStage) << mo.at;
        EXPECT_EQ(shown("Congratulation"), mo.congratulation) << mo.at;
        EXPECT_EQ(shown("OPENURL_Gamen2"), mo.panel) << mo.at;
        EXPECT_TRUE(shown("Clear_fadeout")) << "the door's cover stays";
    }
}

TEST_F(SequenceTest, TheEndPanelComesSixSecondsAfterTheClearScreenWhateverThePlayerDoes) {
    m().topen[20] = 1;
    // Started by hand, so time counts from the clear screen and not from the door. The open lock
    // above lets the later door press take effect as well.
    runStep("CLEAR_Display");
    wait(1);
    // Pressing the door again, the book, the television and the paw meanwhile changes nothing.
    press("AApushButton_Door");
    press("AAPush_Book1_1");
    press("AAMake_Hand_Ue");
    items().item_Flame_Set = 5;
    press("AAATV_ON");
    // 4.1 s after the clear screen, just past the 4 s at which the congratulation is due.
    wait(3.1);
    EXPECT_TRUE(shown("Congratulation"));
    // 5.95 s in all, still short of 6; the next 0.1 s brings it to 6.05 and the panel must be up.
    wait(1.85);
    EXPECT_FALSE(shown("OPENURL_Gamen2"));
    wait(0.1);
    EXPECT_TRUE(shown("OPENURL_Gamen2"));
}

TEST_F(SequenceTest, TheStoreButtonOpensOnlyAnHttpsStorePageAndTheEndPanelStays) {
    runStep("OPENURL");
    press("AAPush_Review");
    auto opened = h.browser->take();
    // An ASSERT, because opened[0] is read next and needs an entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    EXPECT_EQ(h.scene().name(), "GameScene");
    EXPECT_TRUE(shown("OPENURL_Gamen2"));
    // Plain http, an https address with a space in it and a file address must each leave the
    // browser unopened.
    for (const char* unsafe : {"http://escape.example.com/store", "https://x.example/a b", "file:///etc/passwd", ""}) {
        m().StorePage_Url = unsafe;
        press("AAPush_Review");
        EXPECT_TRUE(h.browser->take().empty()) << unsafe;
    }
}

TEST_F(SequenceTest, TheTitleButtonReturnsToTheTitle) {
    runStep("OPENURL");
    press("AAPush_Another");
    EXPECT_EQ(h.scene().name(), "TitleScene");
}

// --- scene content at rest and after a reload ---

TEST_F(SequenceTest, AReloadInTheMiddleOfAFadeAndTheEndingLeavesNothingOn) {
    m().topen[20] = 1;
    items().item_Flame_Set = 5;
    press("AAAFADE_0");
    press("AAAFADE2_0");
    press("AAATV_ON");
    press("AAMake_Hand_Ue");
    press("AApushButton_Door");
    // At 6 s the clear screen is up, the television is still on its last picture and the later
    // steps of the ending are still waiting, so the reload has to cancel both chains.
    wait(6);
    // The fades pressed above are over by now, so a fade step is run by hand to have one under way
    // at the reload.
    runStep("FADE_13");
    h.engine->loadScene("GameScene");
    // Checked before a frame runs: the load itself must drop the old scene's calls, or they would
    // go on changing the new one.
    EXPECT_EQ(h.engine->pendingCalls(), 0u);
    h.frames(1);
    EXPECT_FALSE(shown("No_Back"));
    for (const char* cover : {"Clear_fadeout", "Clear_fadein", "Congratulation", "OPENURL_Gamen2"})
        EXPECT_FALSE(shown(cover)) << cover;
    EXPECT_EQ(pictureOf(m().Fade_Go, m().Fade_Sp), 0);
    EXPECT_EQ(pictureOf(m().Fade2_Go, m().Fade2_Sp), 0);
    EXPECT_EQ(pictureOf(m().TV, m().TV_Sp), 0);
    EXPECT_EQ(pictureOf(m().Make_Go, m().Make_Sp), 0);
    EXPECT_EQ(pictureOf(m().Book1_Go, m().Book1_Sp), 0);
    EXPECT_EQ(pictureOf(m().DoorMove_Go, m().DoorMove_Sp), 0);
    // Dark because the store was erased in SetUp and no battery key has been saved since.
    EXPECT_EQ(glowing(m()), "");
    EXPECT_TRUE(h.object("Yazi1_Go").activeSelf() && h.object("Yazi2_Go").activeSelf());
    EXPECT_EQ(m().wallNo, "MAE");
}

}  // namespace
