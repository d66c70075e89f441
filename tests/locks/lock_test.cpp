// The unlock rule over the unlock table, and every puzzle family of ButtonPassManager on the game
// scene: answers reaching their final signal, wrong orders dropping it, the delayed releases and
// the guard flags. Tests (tests/locks).
#include <gtest/gtest.h>

#include <set>

#include "state/move_manager.h"
#include "state/item_manager.h"
#include "state/button_pass_manager.h"
#include "locks/unlock_table.h"
#include "support/test_support.h"
#include "views/view_atlas.h"

namespace {

using game::ButtonPassManager;
using game::ItemManager;
using game::MoveManager;

// Each test begins on a loaded GameScene after one frame, with the sounds of loading already
// taken. The accessors look their component up on every call, so tests that load the scene again
// in a loop go on working with the current one.
class LockTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine->loadScene("GameScene");
        h.frames(1);
        h.sound->take();
    }
    MoveManager& moves() { return h.component<MoveManager>("MoveManager"); }
    ItemManager& items() { return h.component<ItemManager>("ItemManager"); }
    ButtonPassManager& passes() { return h.component<ButtonPassManager>("ButtonPassManager"); }
    // Returned by reference because tests write it as well as read it. All the puzzle families
    // here count in this one number, so progress left by one puzzle is what the next one starts
    // from.
    int& signal() { return passes().buttonNo; }

    // Runs a handler by name as a control would.
    void call(const std::string& object, const std::string& handler) {
        engine::Component* c = h.object(object).componentWithHandler(handler);
        // A fatal assertion leaves only this helper: an unknown handler name is reported, nothing
        // is run, and the calling test goes on with its next line.
        ASSERT_NE(c, nullptr) << handler;
        c->classInfo().handler(handler)->run(*c);
    }
    void press(const std::string& handler) { call("ButtonPassManager", handler); }
    // With no gap all buttons are pressed within the same frame, so no delayed release or reset
    // can come between them. With a gap the wait also follows the last button.
    void presses(const std::string& prefix, const std::vector<int>& buttons, double gap = 0) {
        for (int b : buttons) {
            press(prefix + std::to_string(b));
            if (gap > 0) wait(gap);
        }
    }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.18 s is 10.8 and gives
    // 11 frames, 0.38 s is 22.8 and gives 23.
    void wait(double seconds) { h.frames(int(seconds * 60 + 0.5)); }
    // Writing wallNo only names the view; Display is what moves the panel there, so both are
    // needed before a test can compare positions.
    void show(const std::string& view) {
        moves().wallNo = view;
        moves().Display();
        h.frames(1);
    }
    bool shown(const std::string& name) { return h.object(name).activeSelf(); }
    // Taking empties the record, so a bare call is used to throw away sounds made while a test was
    // being set up.
    std::vector<std::string> sounds() { return h.sound->take(); }

    testing_support::Harness h = testing_support::gameHarness();
};

// ---- The puzzles as the scene sets them up ------------------------------------------------

TEST_F(LockTest, EveryPlacedDialStartsOnItsFirstPictureOfACycleOfDistinctPicturesAndPassesRest) {
    // The list is a function of the dial because the two kinds store pictures differently: the
    // dials of a Change set share one list, while each Iroiro dial has its own.
    struct Set {
        std::vector<engine::Object*>* dials;
        std::function<const engine::PictureList&(int dial)> list;
        int cycle;
    };
    ButtonPassManager& b = passes();
    std::vector<Set> sets;
    const int changeCycle[5] = {4, 3, 10, 6, 6}, iroiroCycle[6] = {4, 10, 4, 6, 6, 6};
    for (int s = 0; s < 5; ++s)
        sets.push_back({&b.Change_Go[std::size_t(s)], [&b, s](int) -> const auto& { return b.Change_Sp[std::size_t(s)]; },
                        changeCycle[s]});
    // Iroiro lists lie four to a set, so dial k of set s uses entry s * 4 + k: the third dial of
    // the second set reads Iroiro_Sp[6].
    for (int s = 0; s < 6; ++s)
        sets.push_back({&b.Iroiro_Go[std::size_t(s)],
                        [&b, s](int k) -> const auto& { return b.Iroiro_Sp[std::size_t(s * 4 + k)]; }, iroiroCycle[s]});
    int placed = 0;
    for (const Set& set : sets) {
        for (std::size_t k = 0; k < set.dials->size(); ++k) {
            engine::Object* dial = (*set.dials)[k];
            if (!dial) continue;
            ++placed;
            const engine::PictureList& list = set.list(int(k));
            ASSERT_GE(int(list.entries.size()), set.cycle) << dial->name();
            // A dial finds its place by the picture it shows, so a picture repeated within the
            // cycle would send it back to the earlier entry. Only the first cycle entries are
            // compared; a list may be longer.
            std::set<engine::PictureId> distinct(list.entries.begin(), list.entries.begin() + set.cycle);
            EXPECT_EQ(int(distinct.size()), set.cycle) << dial->name();
            EXPECT_TRUE(dial->image() && dial->image()->shows(list, 0)) << dial->name();
        }
    }
    // The three Change sets have 4, 3 and 3 dials and the three Iroiro sets 2, 3 and 4, which
    // makes 19. Dials of the remaining sets are null and were skipped above.
    EXPECT_EQ(placed, 4 + 3 + 3 + 2 + 3 + 4) << "the six dial sets that open a lock";
    // The loop starts at pass 2 because pass 1 has no picture of its own in the scene; the button
    // pass test lends it one.
    for (int p = 1; p < 4; ++p) {
        ASSERT_NE(b.Button_Go[std::size_t(p)], nullptr) << "pass " << p + 1;
        EXPECT_TRUE(b.Button_Go[std::size_t(p)]->image()->shows(b.Button_Sp[std::size_t(p)], 0)) << "pass " << p + 1;
    }
}

// ---- The unlock rule -----------------------------------------------------------------------

struct UnlockCase {
    int lock;
    std::function<void(MoveManager&, ItemManager&)> meet;  // the further condition made true
};

TEST_F(LockTest, EveryUnlockOpensOnlyOnItsSignalAndConditionThenShowsItsViewLaterAndClearsTheSignal) {
    // Locks 2, 7 and 14 are absent because they do not open on a signal; each has its check in a
    // separate test. A null function marks a lock that needs its signal and nothing more.
    const std::vector<UnlockCase> cases = {
        {1, [](MoveManager&, ItemManager& i) { i.tama[1] = 1; }},
        {3, [](MoveManager&, ItemManager& i) { i.tama[4] = 1; }},
        {4, [](MoveManager&, ItemManager& i) { i.haveItem[5] = 1; }},
        {5, nullptr},
        {6, [](MoveManager& m, ItemManager&) { m.topen[4] = 1; }},
        {8, nullptr},
        {9, nullptr},
        {10, [](MoveManager& m, ItemManager&) { m.topen[9] = 1; }},
        {11, nullptr},
        {12, [](MoveManager&, ItemManager& i) { i.tama[8] = 1; }},
        {13, [](MoveManager&, ItemManager& i) { i.nezi_In = 1; }},
        {15, nullptr},
        {16, nullptr},
        {17, [](MoveManager&, ItemManager& i) { i.tama[13] = 1; }},
        {18, [](MoveManager&, ItemManager& i) { i.tama[17] = 1; }},
        {19, nullptr},
        {20, [](MoveManager&, ItemManager& i) { i.haveItem[30] = 1; }},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE("lock " + std::to_string(c.lock));
        const game::UnlockRow& row = game::unlockTable()[std::size_t(c.lock - 1)];
        // Rows are found by position, lock n at n - 1. If the table were reordered, every later
        // expectation would be read from the wrong row, so the test stops here.
        ASSERT_EQ(row.lock, c.lock);
        h.store->eraseAll();  // each lock on a new game
        h.engine->loadScene("GameScene");
        h.frames(1);
        show("MAE");
        sounds();

        // The wrong signal, then (where there is one) the right signal without the condition.
        signal() = row.signal + 1;
        call("MoveManager", std::string(row.name));
        if (c.meet) {
            signal() = row.signal;
            call("MoveManager", std::string(row.name));
        }
        EXPECT_EQ(moves().topen[std::size_t(c.lock)], 0);
        EXPECT_EQ(moves().wallNo, "MAE");
        EXPECT_TRUE(sounds().empty());
        // The value expected depends on which attempt came last: locks with a condition were tried
        // a second time with the right signal, the others only with the signal one too high.
        EXPECT_EQ(signal(), c.meet ? row.signal : row.signal + 1) << "a failed unlock keeps the signal";

        if (c.meet) c.meet(moves(), items());
        signal() = row.signal;
        engine::Vec3 before = moves().move->localPosition();
        call("MoveManager", std::string(row.name));
        EXPECT_EQ(moves().topen[std::size_t(c.lock)], 1);
        EXPECT_EQ(moves().wallNo, row.openView);
        EXPECT_EQ(signal(), 0);
        std::vector<std::string> expected = {"MoveManager.unlock"};
        // The sounds are compared in order, so a husuma lock must play its unlock sound first and
        // the sliding sound second.
        if (row.husuma) expected.push_back("MoveManager.Husuma_Oto");
        EXPECT_EQ(sounds(), expected);
        h.frames(10);  // 0.17 s: the old view is still on screen
        EXPECT_EQ(moves().move->localPosition(), before);
        // The eleventh frame brings the time to about 0.183 s, just past the 0.18 s delay, and the
        // panel moves.
        h.frames(1);
        // A lock that opens onto MAE shows the view already on screen, so no change of position
        // can be expected from it.
        if (row.openView != "MAE") {
            EXPECT_NE(moves().move->localPosition(), before);
        }

        // Called again, with its signal back: the lock is open already and nothing happens.
        signal() = row.signal;
        call("MoveManager", std::string(row.name));
        // A second opening would have cleared the signal to 0, so finding it unchanged shows that
        // the call ended before that step.
        EXPECT_EQ(signal(), row.signal);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(LockTest, TheHusumaLocksAreThreeSixEightTenFifteenAndSeventeen) {
    // The test above takes its expected sounds from the table itself and would follow a changed
    // flag; this fixed list is what notices one.
    std::vector<int> husuma;
    for (const auto& row : game::unlockTable())
        if (row.husuma) husuma.push_back(row.lock);
    EXPECT_EQ(husuma, (std::vector<int>{3, 6, 8, 10, 15, 17}));
}

TEST_F(LockTest, LockTwoIgnoresTheSignalResetsTheHandAndLeavesTheSignalAlone) {
    signal() = 3;
    // Both values are non-zero so that the results can be told apart: opening lock 2 must bring
    // Make_In to 0 and leave the signal at 3.
    moves().Make_In = 4;
    call("MoveManager", "AButton_Pass_Open2");
    EXPECT_EQ(moves().topen[2], 0) << "tama2_In is still 0";
    items().tama[2] = 1;
    call("MoveManager", "AButton_Pass_Open2");
    EXPECT_EQ(moves().topen[2], 1);
    EXPECT_EQ(moves().wallNo, "MAKEOPEN");
    EXPECT_EQ(moves().Make_In, 0);
    EXPECT_EQ(signal(), 3);
}

TEST_F(LockTest, LocksSevenAndFourteenOpenFromTheTrayAndTheBoardAloneAndClearTheSignal) {
    struct Case {
        std::vector<int> coins;
        bool opens;
    };
    // The first tray lacks a coin, and the second holds all four with the outer two exchanged, so
    // both number and order matter. The opening case has to come last, because the lock stays open
    // for the rest of the loop.
    for (const Case& c : std::vector<Case>{{{3, 2, 1, 0}, false}, {{4, 2, 1, 3}, false}, {{3, 2, 1, 4}, true}}) {
        items().Coin_In = c.coins;
        signal() = 2;
        call("MoveManager", "AAAButton_Pass_Open7");
        EXPECT_EQ(moves().topen[7], c.opens ? 1 : 0);
        EXPECT_EQ(signal(), c.opens ? 0 : 2);
    }
    EXPECT_EQ(moves().wallNo, "HIDARI");

    struct Board {
        std::vector<int> cells;
        int watered;
        bool opens;
    };
    // First cells 1, 3 and 5 are filled but tama[10] is 0; then it is 1 but cell 3 is empty and
    // others are filled. The board that opens holds code 2 in cells 1, 3 and 5, so code 1 is not
    // required.
    for (const Board& b : std::vector<Board>{{{1, 0, 1, 0, 1, 0}, 0, false},
                                            {{1, 1, 0, 1, 1, 1}, 1, false},
                                            {{2, 0, 2, 0, 2, 0}, 1, true}}) {
        items().Set_In = b.cells;
        items().tama[10] = b.watered;
        signal() = 5;
        call("MoveManager", "AAAAButton_Pass_Open14");
        EXPECT_EQ(moves().topen[14], b.opens ? 1 : 0);
        EXPECT_EQ(signal(), b.opens ? 0 : 5);
    }
    EXPECT_EQ(moves().wallNo, "ORBPASSOPEN");
}

TEST_F(LockTest, TheDelayedViewIsWhateverWallNoNamesWhenItComes) {
    items().tama[4] = 1;
    signal() = 1;
    call("MoveManager", "AButton_Pass_Open3");
    moves().wallNo = "SANDAN";  // another control chose a view in the meantime
    // Eleven frames pass the 0.18 s delay. Display reads wallNo only when it runs, so the view
    // written in between replaces the one the unlock had named.
    h.frames(11);
    EXPECT_EQ(moves().move->localPosition(), game::panelPositionFor(1, 4));
}

TEST_F(LockTest, TheBackButtonClearsTheSignalAndTheDelayedViewIsTheOneItChose) {
    show("KUSIPASS");
    presses("AButtonPass2_", {1});
    EXPECT_EQ(signal(), 1);
    call("MoveManager", "PushButtonBack");
    EXPECT_EQ(signal(), 0);
    std::string chosen = moves().wallNo;
    EXPECT_NE(chosen, "KUSIPASS");

    show("WINEPASS");
    // Lock 3 needs tama[4] and a signal of 1. It opens and names its own view, which the back
    // button then overwrites while the delayed Display is still waiting.
    items().tama[4] = 1;
    signal() = 1;
    call("MoveManager", "AButton_Pass_Open3");
    call("MoveManager", "PushButtonBack");  // within the 0.18 s
    chosen = moves().wallNo;
    engine::Vec3 there = moves().move->localPosition();
    h.frames(11);
    EXPECT_EQ(moves().wallNo, chosen);
    EXPECT_EQ(moves().move->localPosition(), there) << "the delayed Display shows what back chose";
    // Going back changes the view but does not undo the unlock.
    EXPECT_EQ(moves().topen[3], 1);
}

TEST_F(LockTest, AnOpenedLockReachesTheStoreInTheNextFrame) {
    signal() = 5;
    call("MoveManager", "AAAButton_Pass_Open5");
    // The handler sets only the flag in memory; the store is written when a frame runs. The
    // default of -1 tells a missing key from a stored 0, so this also shows that the closed state
    // had already been saved.
    EXPECT_EQ(h.store->get("KEY_T5OPEN", -1), 0);
    h.frames(1);
    EXPECT_EQ(h.store->get("KEY_T5OPEN", -1), 1);
}

// ---- Candle row ----------------------------------------------------------------------------

TEST_F(LockTest, CandlesLitInOrderLeaveSixAndAnyOtherOrderPutsThemAllOutLater) {
    struct Case {
        std::vector<int> order;
        std::vector<int> signals;  // after each press
    };
    // Candle 1 lit after candle 2 no longer sets 1, so the second row stays at 0. In the third,
    // candle 3 comes where 2 was due: the signal stops at 1, and lighting 2 afterwards does not
    // resume the count.
    const std::vector<Case> cases = {
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {{2, 1, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}},
        {{1, 3, 2, 4, 5, 6}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        h.engine->loadScene("GameScene");
        h.frames(1);
        sounds();
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            press("Push_Candle_" + std::to_string(c.order[i]));
            EXPECT_EQ(signal(), c.signals[i]) << "press " << i + 1;
        }
        EXPECT_EQ(sounds().size(), 6u);
        for (int k = 0; k < 6; ++k) EXPECT_TRUE(passes().Candle_Go[std::size_t(k)]->activeSelf());
        bool solved = c.signals.back() == 6;
        // No frame ran during the presses, so the delay began with the sixth candle; 23 frames are
        // 0.383 s, just past it. Until then a wrong row looks exactly like a solved one, with all
        // six lit.
        h.frames(23);  // 0.38 s
        for (int k = 0; k < 6; ++k) EXPECT_EQ(passes().Candle_Go[std::size_t(k)]->activeSelf(), solved);
        EXPECT_EQ(signal(), solved ? 6 : 0);
    }
}

TEST_F(LockTest, ASolvedRowWhoseLockStaysClosedGoesOutOnTheNextTapOfALitCandle) {
    presses("Push_Candle_", {1, 2, 3, 4, 5, 6});
    call("MoveManager", "AButton_Pass_Open1");  // tama_In is still 0
    EXPECT_EQ(signal(), 6);
    sounds();
    press("Push_Candle_3");
    EXPECT_TRUE(sounds().empty()) << "a lit candle makes no sound";
    press("Push_Candle_4");  // a second Candle_Miss within the 0.38 s
    h.frames(23);
    // Both scheduled clearings have run by now, and the second finds nothing more to undo. The row
    // is empty again, so candle 1 starts a new count.
    EXPECT_EQ(signal(), 0);
    EXPECT_EQ(passes().Candle_In, (std::vector<int>(6, 0)));
    press("Push_Candle_1");
    EXPECT_EQ(signal(), 1);
}

TEST_F(LockTest, CandleOneAloneAlwaysSetsOneAndTheRowIgnoresTapsWhileHoldingOrOnceOpen) {
    // A signal left by another puzzle does not stop the row from starting: candle 1 overwrites 5
    // with 1 instead of asking for 0.
    signal() = 5;
    press("Push_Candle_1");
    EXPECT_EQ(signal(), 1);
    press("Push_Candle_1");
    EXPECT_EQ(signal(), 1);

    items().item_Flame_Set = 2;
    press("Push_Candle_2");
    EXPECT_EQ(passes().Candle_In[1], 0);
    // The held item is put away before lock 1 is opened, so that each guard is seen to refuse the
    // tap without the other.
    items().item_Flame_Set = 0;
    moves().topen[1] = 1;
    sounds();
    press("Push_Candle_2");
    EXPECT_EQ(passes().Candle_In[1], 0);
    EXPECT_TRUE(sounds().empty());
}

// ---- Push-in panels -------------------------------------------------------------------------

TEST_F(LockTest, PushInPanelsTakeTheirOrderAndReleaseEveryButtonAfterAWrongOne) {
    struct Case {
        std::string prefix;
        std::vector<int> order;
        int stringCut;  // tama13_In
        int finalSignal;
        bool released;
    };
    // Panel 1 accepts 2, 4, 1, 3, 5. Panel 2 accepts 1, 4, 2, 3 only while tama[13] is 1; with 0
    // the same order is treated as wrong and let go.
    const std::vector<Case> cases = {
        {"APush_Osikomi1_", {2, 4, 1, 3, 5}, 0, 5, false},
        {"APush_Osikomi1_", {1, 2, 3, 4, 5}, 0, 0, true},
        {"AAPush_Osikomi2_", {1, 4, 2, 3}, 1, 4, false},
        {"AAPush_Osikomi2_", {1, 4, 2, 3}, 0, 0, true},
        {"AAPush_Osikomi2_", {4, 3, 2, 1}, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + " " + testing::PrintToString(c.order));
        h.engine->loadScene("GameScene");
        h.frames(1);
        items().tama[13] = c.stringCut;
        // The second letter tells the panels apart: it is P in APush_Osikomi1_ and A in
        // AAPush_Osikomi2_.
        int panel = c.prefix[1] == 'P' ? 0 : 1;
        presses(c.prefix, c.order);
        EXPECT_EQ(passes().Osikomi_Go[std::size_t(panel)][std::size_t(c.order[0] - 1)]->activeSelf(), true);
        // The first button pressed is the one watched. A wrong order leaves it in for 11 frames,
        // and two frames later both its state and its picture must be released.
        h.frames(11);  // 0.18 s
        EXPECT_EQ(passes().Osikomi_Go[std::size_t(panel)][std::size_t(c.order[0] - 1)]->activeSelf(), true);
        h.frames(2);
        EXPECT_EQ(passes().Osikomi_In[std::size_t(panel)][std::size_t(c.order[0] - 1)], c.released ? 0 : 1);
        EXPECT_EQ(passes().Osikomi_Go[std::size_t(panel)][std::size_t(c.order[0] - 1)]->activeSelf(), !c.released);
        EXPECT_EQ(signal(), c.finalSignal);
    }
}

TEST_F(LockTest, APressedPushInButtonIsSilentAndAnOpenPanelOnlyKnocks) {
    press("APush_Osikomi1_2");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"ButtonPassManager.Ki_Oto"}));
    press("APush_Osikomi1_2");
    EXPECT_TRUE(sounds().empty());
    moves().topen[9] = 1;
    // Button 4 is the right one after 2, yet with lock 9 open it neither goes in nor moves the
    // signal on from 1.
    press("APush_Osikomi1_4");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"ButtonPassManager.Ki_Oto"}));
    EXPECT_EQ(passes().Osikomi_In[0][3], 0);
    EXPECT_EQ(signal(), 1);
}

// ---- Toggle panels --------------------------------------------------------------------------

TEST_F(LockTest, ToggleTargetsSetOneAndKeepItWhenThePatternMovesOn) {
    struct Case {
        std::string prefix;
        std::vector<int> presses;
        int guard;
        std::vector<int> pattern;
        int signal;
    };
    // Reaching the pattern sets the signal and leaving it does not clear it: 2, 3, 5 gives 1, and
    // a further tap on 1 still leaves 1. On panel 3 the second tap switches the only button off
    // again, so the pattern is all zero while the signal stays 1.
    const std::vector<Case> cases = {
        {"APush_Tentou1_", {2, 3, 5}, 8, {0, 1, 1, 0, 1, 0}, 1},
        {"APush_Tentou1_", {2, 3, 5, 1}, 8, {1, 1, 1, 0, 1, 0}, 1},
        {"APush_Tentou1_", {2, 3}, 8, {0, 1, 1, 0, 0, 0}, 0},
        {"APush_Tentou2_", {1, 2, 4, 6}, 10, {1, 1, 0, 1, 0, 1}, 1},
        {"APush_Tentou2_", {1, 2, 4, 6, 6}, 10, {1, 1, 0, 1, 0, 0}, 1},
        {"Push_Tentou3_", {1, 1}, 1, {0, 0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + " " + testing::PrintToString(c.presses));
        h.engine->loadScene("GameScene");
        h.frames(1);
        presses(c.prefix, c.presses);
        // The digit before the closing underscore gives the panel: APush_Tentou2_ yields '2' - '1'
        // = 1.
        int panel = c.prefix.back() == '_' ? c.prefix[c.prefix.size() - 2] - '1' : 0;
        // This is a copy, so padding it to six entries for the comparison leaves the panel's own
        // vector at its real length.
        auto state = passes().Tentou_In[std::size_t(panel)];
        state.resize(6);
        EXPECT_EQ(state, c.pattern);
        EXPECT_EQ(signal(), c.signal);
    }
}

TEST_F(LockTest, TentouOneMatchesOnlyItsFiveEntriesAndShowsWhatIsOn) {
    passes().Tentou_In[0][5] = 1;  // the sixth entry is not compared
    presses("APush_Tentou1_", {2, 3, 5});
    EXPECT_EQ(signal(), 1);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(passes().Tentou_Go[0][std::size_t(k)]->activeSelf(), k == 1 || k == 2 || k == 4) << k;
    moves().topen[8] = 1;
    press("APush_Tentou1_1");
    EXPECT_EQ(passes().Tentou_In[0][0], 0) << "an open panel no longer switches";
}

// ---- Flash keypads --------------------------------------------------------------------------

TEST_F(LockTest, KeypadTransitionsCountTheAnswerAndDropOnAWrongPress) {
    struct Case {
        std::string prefix;
        std::vector<int> order;
        int signal;
    };
    // A wrong button that is also the first of the answer starts a new count instead of dropping
    // to 0: on Tika1, 1, 1 gives 1, while 1, 2, 3, 3 gives 0.
    const std::vector<Case> cases = {
        {"APush_Tika1_", {1, 2, 3, 4, 1, 3}, 6}, {"APush_Tika1_", {1, 2, 3, 3}, 0}, {"APush_Tika1_", {1, 1}, 1},
        {"AAPush_Tika2_", {2, 1, 2, 2, 1, 1}, 6}, {"AAPush_Tika2_", {2, 2}, 1},   {"AAPush_Tika3_", {3, 2, 2, 3, 1, 1}, 6},
        {"AAPush_Tika3_", {3, 3}, 1},            {"Push_Tika4_", {1, 2, 3, 4, 5, 6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + " " + testing::PrintToString(c.order));
        // The scene is kept between cases, so the count is reset by hand. No frames run either: a
        // keypad takes presses while earlier buttons are still lit, which a button pass does not.
        signal() = 0;
        presses(c.prefix, c.order);
        EXPECT_EQ(signal(), c.signal);
    }
    // Pressing 1 to 6 from zero left the fourth keypad at 0, but from 2 its button 3 does count on
    // to 3.
    signal() = 2;
    press("Push_Tika4_3");
    EXPECT_EQ(signal(), 3);
    signal() = 9;
    press("APush_Tika1_1");
    EXPECT_EQ(signal(), 1) << "else covers values above 6";
}

TEST_F(LockTest, AKeypadButtonLightsForAMomentAndASecondPressSchedulesASecondReset) {
    press("APush_Tika1_1");
    h.frames(6);  // 0.1 s
    press("APush_Tika1_2");
    EXPECT_TRUE(shown("Tika1_Go[0]"));
    EXPECT_TRUE(shown("Tika1_Go[1]"));
    h.frames(6);  // the first reset hides both
    EXPECT_FALSE(shown("Tika1_Go[0]"));
    EXPECT_FALSE(shown("Tika1_Go[1]"));
    press("APush_Tika1_3");
    h.frames(1);  // the second reset, still pending from the second press, hides this one early
    // In frames from the first press: the second press is at 6, the first reset has come by 12,
    // and the third press is at 12. The second reset follows the first by six frames, so the third
    // button is dark by 19.
    h.frames(6);
    EXPECT_FALSE(shown("Tika1_Go[2]"));
}

TEST_F(LockTest, AnOpenKeypadNeitherLightsNorSoundsButStillCounts) {
    // Lock 12 guards only the light and the sound, so the presses 1, 2, 3 still bring the signal
    // to 3.
    moves().topen[12] = 1;
    presses("APush_Tika1_", {1, 2, 3});
    EXPECT_EQ(signal(), 3);
    EXPECT_FALSE(shown("Tika1_Go[0]"));
    EXPECT_TRUE(sounds().empty());
}

// ---- Picture dials --------------------------------------------------------------------------

struct DialCase {
    std::string prefix;
    std::vector<int> taps;  // per dial, from picture 0
    int signal;
};

TEST_F(LockTest, DialSetsSolveOnTheCompletingTapAndKeepTheSignalWhenTurnedAway) {
    // A dial whose answer is its starting picture gets 0 taps. Twelve taps on a cycle of ten end
    // on picture 2, so 12, 9, 6 solves Change3 just as 2, 9, 6 does.
    const std::vector<DialCase> cases = {
        {"APush_Change1_", {0, 1, 3, 2}, 1}, {"AAPush_Change2_", {2, 1, 2}, 1},     {"AAPush_Change3_", {2, 9, 6}, 1},
        {"AAPush_Iroiro1_", {2, 3}, 1},      {"AAPush_Iroiro2_", {9, 1, 5}, 1},     {"AAPush_Iroiro3_", {3, 0, 1, 2}, 1},
        {"APush_Change1_", {0, 1, 2, 3}, 0}, {"AAPush_Change2_", {2, 1, 1}, 0},     {"AAPush_Change3_", {12, 9, 6}, 1},
    };
    for (const DialCase& c : cases) {
        SCOPED_TRACE(c.prefix + " " + testing::PrintToString(c.taps));
        h.engine->loadScene("GameScene");
        h.frames(1);
        for (std::size_t k = 0; k < c.taps.size(); ++k)
            for (int t = 0; t < c.taps[k]; ++t) press(c.prefix + std::to_string(k + 1));
        EXPECT_EQ(signal(), c.signal);
        // One more tap turns the first dial off its answer. A solved set must keep its 1, so the
        // signal records that the combination was reached, not that it still stands.
        press(c.prefix + "1");  // moved away from the combination
        EXPECT_EQ(signal(), c.signal);
    }
}

TEST_F(LockTest, DialsCycleThroughTheirListAndBackToTheFirstPicture) {
    struct Cycle {
        std::string handler, dial, list;
        int length;
    };
    for (const Cycle& c : std::vector<Cycle>{{"AAPush_Change2_1", "Change2_Go[0]", "Change2_Sp", 3},
                                              {"AAPush_Change3_2", "Change3_Go[1]", "Change3_Sp", 10},
                                              {"AAPush_Iroiro2_3", "Iroiro2_Go[2]", "Iroiro2_3_Sp", 10}}) {
        SCOPED_TRACE(c.handler);
        // The list is fetched by its registered field name as an untyped address, so the cast
        // holds only while the name belongs to a PictureList.
        const auto* list = static_cast<const engine::PictureList*>(
            passes().classInfo().field(c.list)->address(passes()));
        engine::Image* image = h.object(c.dial).image();
        ASSERT_TRUE(image->shows(*list, 0));
        for (int t = 1; t <= c.length; ++t) {
            press(c.handler);
            // The remainder brings the last tap back to the start: on a cycle of 3, taps 1, 2 and
            // 3 show entries 1, 2 and 0.
            EXPECT_TRUE(image->shows(*list, t % c.length)) << t;
        }
    }
}

TEST_F(LockTest, ADialOutsideItsCycleOrWithARepeatedPictureMovesAsPictureIdentitySays) {
    engine::Image* dial = h.object("Change2_Go[0]").image();
    auto& list = passes().Change_Sp[1];
    // A picture twice within the cycle: the dial always continues from the first of the two.
    list.entries = {list.entries[0], list.entries[1], list.entries[0]};
    press("AAPush_Change2_1");
    press("AAPush_Change2_1");
    // Two taps lead to the third entry, which is the same picture as the first, so the comparison
    // with entry 0 holds.
    EXPECT_TRUE(dial->shows(list, 0));
    // A picture that is none of the cycle's: the dial stays, the tap still sounds.
    dial->picture = engine::kNoPicture - 1;
    sounds();
    press("AAPush_Change2_1");
    EXPECT_EQ(dial->picture, engine::kNoPicture - 1);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"ButtonPassManager.Ki_Oto"}));
}

TEST_F(LockTest, AnOpenDialSetIgnoresTapsAndTheStoneKnobTurnsTheArrowsBack) {
    moves().topen[3] = 1;
    press("APush_Change1_1");
    EXPECT_TRUE(h.object("Change1_Go[0]").image()->shows(passes().Change_Sp[0], 0));
    EXPECT_TRUE(sounds().empty());

    // Two and three taps are the answer of this set, so the signal is 1 before the knob is used.
    // The knob turns both arrows to their first picture and leaves that 1 alone.
    for (int t = 0; t < 2; ++t) press("AAPush_Iroiro1_1");
    for (int t = 0; t < 3; ++t) press("AAPush_Iroiro1_2");
    EXPECT_EQ(signal(), 1);
    moves().topen[13] = 1;  // the knob tests no guard
    press("Iroiro1Miss");
    EXPECT_TRUE(h.object("Iroiro1_Go[0]").image()->shows(passes().Iroiro_Sp[0], 0));
    EXPECT_TRUE(h.object("Iroiro1_Go[1]").image()->shows(passes().Iroiro_Sp[1], 0));
    EXPECT_EQ(signal(), 1);
}

// ---- Button passes --------------------------------------------------------------------------

TEST_F(LockTest, ButtonPassTransitionsCountTheirAnswers) {
    struct Case {
        int pass;
        std::vector<std::string> handlers;  // buttons 1, 2, ...
        std::vector<int> order;
        int signal;
    };
    // The handler names follow no single prefix, AButton1_1 being the odd one, so they are listed
    // and picked by button number.
    const std::vector<std::string> p1 = {"AButton1_1", "AButtonPass1_2", "AButtonPass1_3"};
    const std::vector<std::string> p2 = {"AButtonPass2_1", "AButtonPass2_2", "AButtonPass2_3", "AButtonPass2_4"};
    const std::vector<std::string> p3 = {"ButtonPass3_1", "ButtonPass3_2"};
    const std::vector<std::string> p4 = {"ButtonPass4_1", "ButtonPass4_2"};
    // A wrong press of the first button restarts at 1: on pass 2 the order 1, 2, 1, 2, 3, 4, 2
    // still reaches 5. A finished pass restarts the same way, as the extra 1 on pass 4 shows.
    const std::vector<Case> cases = {
        {1, p1, {1, 2, 2, 1, 3, 3}, 6}, {1, p1, {1, 2, 3}, 0},       {1, p1, {1, 1}, 1},
        {2, p2, {1, 2, 3, 4, 2}, 5},    {2, p2, {1, 2, 1, 2, 3, 4, 2}, 5},
        {3, p3, {1, 1, 2, 2, 1}, 5},    {3, p3, {1, 1, 1}, 1},          {4, p4, {1, 1, 2, 1, 2}, 5},
        {4, p4, {1, 1, 2, 1, 2, 1}, 1},
    };
    // Pass 1 is in no view of the house: lend it an image and four pictures.
    passes().Button_Go[0] = &h.object("Candle_Go[0]");
    passes().Button_Sp[0].entries.assign(passes().Change_Sp[2].entries.begin(), passes().Change_Sp[2].entries.begin() + 4);
    passes().Button_Go[0]->image()->show(passes().Button_Sp[0], 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("pass " + std::to_string(c.pass) + " " + testing::PrintToString(c.order));
        signal() = 0;
        for (int b : c.order) {
            press(c.handlers[std::size_t(b - 1)]);
            // Thirteen frames are about 0.217 s. Without the wait the next press would fall while
            // the button is still down and be ignored.
            h.frames(13);  // past the 0.2 s press picture
        }
        EXPECT_EQ(signal(), c.signal);
    }
}

TEST_F(LockTest, APassIgnoresPressesWhileHeldDownAndWorksWhateverLockIsOpen) {
    // All twenty locks are opened to show that no lock flag stops a pass from taking presses.
    for (int n = 1; n <= 20; ++n) moves().topen[std::size_t(n)] = 1;
    engine::Image* image = h.object("Button3_Go").image();
    const auto& pictures = passes().Button_Sp[2];
    press("ButtonPass3_2");
    EXPECT_TRUE(image->shows(pictures, 2));
    h.frames(6);
    press("ButtonPass3_1");  // within the 0.2 s: ignored, no sound
    EXPECT_TRUE(image->shows(pictures, 2));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"ButtonPassManager.Ki_Oto"}));
    // The answer of pass 3 begins with button 1, so the accepted press of button 2 counts for
    // nothing.
    EXPECT_EQ(signal(), 0);
    h.frames(7);
    EXPECT_TRUE(image->shows(pictures, 0));
    press("ButtonPass3_1");
    EXPECT_EQ(signal(), 1);
}

TEST_F(LockTest, TheBackButtonsClearingMeansTheNextPressStartsFromZero) {
    presses("AButtonPass2_", {1, 2});
    EXPECT_EQ(signal(), 1) << "the second press came while the first was held down";
    h.frames(13);
    press("AButtonPass2_2");
    EXPECT_EQ(signal(), 2);
    signal() = 0;  // what the back button does
    h.frames(13);
    // Button 3 is the right one after 1, 2, but the count was cleared in between, so it is judged
    // as a first press and the signal stays 0.
    press("AButtonPass2_3");
    EXPECT_EQ(signal(), 0);
}

}  // namespace
