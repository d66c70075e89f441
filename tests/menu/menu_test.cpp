// The menu, the music switch, the hint pages, the bonus-stage entry and the hidden shortcut panel
// in the real game scene, driven by taps where a player would tap. Tests (tests/menu).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/ad_components.h"
#include "state/move_manager.h"
#include "state/item_manager.h"
#include "platform/screen_words.h"
#include "support/test_support.h"

namespace {

using game::MoveManager;

// Runs each test against the real game scene. A test calls start() before it touches the scene;
// the one thing set earlier is whether adverts can load. The component getters look their object
// up on each call because loading the scene replaces the components, so a reference kept across a
// second start() or loadScene() would point at the old scene.
class MenuTest : public ::testing::Test {
protected:
    // Builds a known starting point: the store holds just the given keys when the scene loads, so
    // a test picks its saved game through them. The sounds and log lines of loading are drained at
    // the end, so a later take() returns only what the test itself caused. It may be called again
    // within one test for a fresh scene.
    void start(const std::map<std::string, int>& saved = {}) {
        h.store->eraseAll();
        for (const auto& [key, value] : saved) h.store->set(key, value);
        h.engine->loadScene("GameScene");
        seconds(1);  // the adverts have loaded
        h.sound->take();
        h.log->take();
    }
    // The cast to a reference throws if the harness runs with another advert service, so a wrong
    // setup fails here and not in a later expectation.
    engine::SimulatedAds& ads() { return dynamic_cast<engine::SimulatedAds&>(h.engine->ads()); }
    MoveManager& moves() { return h.component<MoveManager>("MoveManager"); }
    game::ItemManager& items() { return h.component<game::ItemManager>("ItemManager"); }
    // Both gates are the same component type and differ only by object name: this one guards the
    // hint pages, AdmobReward2 the bonus stage.
    game::AdmobReward& hintGate() { return h.component<game::AdmobReward>("AdmobReward"); }
    game::AdmobReward& bonusGate() { return h.component<game::AdmobReward>("AdmobReward2"); }
    // Counts 60 frames to a second. The added half rounds to the nearest frame, so 2.9 s gives 174
    // frames even if the product falls just below that.
    void seconds(double s) { h.frames(int(s * 60 + 0.5)); }
    bool shown(const std::string& name) { return h.object(name).shownInHierarchy(); }
    // Presses as a player would: the control must be shown, and the touch must land on that very
    // object and not on one lying over it. A failed ASSERT leaves only this helper, so the test
    // goes on after it.
    void tap(const std::string& name) {
        ASSERT_TRUE(shown(name)) << name;
        ASSERT_EQ(h.tap(name), &h.object(name)) << name << " is covered";
    }
    // Runs a handler directly, with no check that its control is shown or reachable. Tests use it
    // to press a button that a player could no longer hit.
    void call(const std::string& handler) {
        h.engine->call(moves(), *moves().classInfo().handler(handler));
    }
    // Reads the page from the picture on display, not from KouryakuPage_In, so a counter and a
    // picture that disagree are noticed. Gives -1 when the picture is none of the 25.
    int page() {
        for (int i = 0; i < 25; ++i)
            if (moves().Kouryaku_Go->image()->shows(moves().Kouryaku_Sp, i)) return i;
        return -1;
    }
    // Watches the hint gate's advert from the question panel and closes it.
    void watchForHints() {
        // The question panel must already be open, since tap() demands that this button is shown.
        // Callers look at the result after the frame that follows the close.
        tap("HintWatch");
        h.frames(1);
        ads().close();
        h.frames(1);
    }

    testing_support::Harness h = testing_support::gameHarness();
};

TEST_F(MenuTest, TheMenuOpensAndClosesWithItsSound) {
    start();
    tap("MenuButton");
    EXPECT_TRUE(shown("Menu_Go"));
    tap("MenuClose");
    EXPECT_FALSE(shown("Menu_Go"));
    EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.Kan_Oto", "MoveManager.Kan_Oto"}));
}

TEST_F(MenuTest, TheMusicSwitchSilencesTheMusicInTheNextFrameAndAReloadStartsItAgain) {
    start();
    const std::string music = h.sound->currentMusic();
    // An empty name would make the later comparison with silence prove nothing.
    ASSERT_FALSE(music.empty());
    tap("MenuButton");
    h.sound->take();
    tap("BGMON_Go");
    EXPECT_TRUE(shown("BGMOFF_Go"));
    EXPECT_FALSE(shown("BGMON_Go"));
    EXPECT_EQ(h.sound->currentMusic(), music) << "the music follows in the next frame";
    h.frames(1);
    EXPECT_EQ(h.sound->currentMusic(), "");
    tap("BGMOFF_Go");
    h.frames(1);
    EXPECT_EQ(h.sound->currentMusic(), music);
    EXPECT_TRUE(h.sound->take().empty()) << "the switch plays no sound";

    // Switched off once more before the reload, so that finding the music on afterwards shows the
    // switch is not carried over.
    tap("BGMON_Go");
    h.frames(1);
    h.engine->loadScene("GameScene");
    h.frames(1);
    EXPECT_EQ(moves().BGMOFF_In, 0);
    EXPECT_EQ(h.sound->currentMusic(), music);
}

TEST_F(MenuTest, AfterAWatchedAdvertAndClosedPagesTheQuestionComesBack) {
    start();
    tap("MenuButton");
    tap("HintButton");
    EXPECT_TRUE(shown("KouryakuCheck_Go"));
    EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.Kan_Oto", "MoveManager.Kami_Oto"}));
    watchForHints();
    EXPECT_FALSE(shown("KouryakuCheck_Go"));
    EXPECT_TRUE(shown("Kouryaku_Go"));
    EXPECT_EQ(h.sound->take(), std::vector<std::string>{"MoveManager.Kami_Oto"}) << "Miru plays nothing itself";
    tap("HintClose");
    // Closing the pages clears the watched state; that is why the next press asks again instead of
    // opening the pages.
    EXPECT_EQ(hintGate().Kouryaku_In, 0);
    tap("HintButton");
    EXPECT_TRUE(shown("KouryakuCheck_Go"));
    EXPECT_FALSE(shown("Kouryaku_Go"));
    tap("HintNoWatch");
    EXPECT_FALSE(shown("KouryakuCheck_Go"));
    EXPECT_FALSE(shown("Kouryaku_Go"));
}

TEST_F(MenuTest, WithoutAdvertsOrInTheBonusStageThePagesOpenAtOnceWithTwoPageSounds) {
    struct Case {
        const char* why;
        bool nofill;
        std::map<std::string, int> saved;
    };
    // The two cases reach the same result separately: the first has no advert but a normal game,
    // the second has adverts available and only the stored bonus flag.
    const std::vector<Case> cases = {{"adverts fail to load", true, {}}, {"bonus stage", false, {{"KEY_OMK", 1}}}};
    for (const Case& c : cases) {
        // Must come before start(), whose first second is when the adverts load. It also turns
        // them back on for the second case.
        ads().setFill(!c.nofill);
        start(c.saved);
        for (int round = 0; round < 2; ++round) {  // also after the pages were closed once
            call("AAAAKouryaku_Check");
            EXPECT_FALSE(shown("KouryakuCheck_Go")) << c.why;
            EXPECT_TRUE(shown("Kouryaku_Go")) << c.why;
            EXPECT_EQ(h.sound->take(), (std::vector<std::string>{"MoveManager.Kami_Oto", "MoveManager.Kami_Oto"}))
                << c.why;
            call("AAAAKouryaku_Close");
            // Drops whatever closing played, so the second round again compares against exactly
            // the two sounds of opening.
            h.sound->take();
        }
    }
}

TEST_F(MenuTest, ThePagesKeepTheLastPageAndTheirButtonsStopAtBothEnds) {
    ads().setFill(false);
    start();
    call("AAAAKouryaku_Check");
    // The buttons at the two ends are shown or hidden by the frame loop, so a frame has to pass
    // before their visibility is tested or the next one is tapped.
    h.frames(1);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(shown("KouryakuPageButton1_Go"));
    // From page 0, 24 presses reach the last page, 24. Each tap() also requires the button to be
    // shown, so one that vanished early would fail here.
    for (int n = 1; n <= 24; ++n) {
        tap("KouryakuPageButton2_Go");
        h.frames(1);
        EXPECT_EQ(page(), n);
        EXPECT_TRUE(shown("KouryakuPageButton1_Go"));
    }
    EXPECT_FALSE(shown("KouryakuPageButton2_Go")) << "no page after the 25th";
    tap("KouryakuPageButton1_Go");
    h.frames(1);
    EXPECT_EQ(page(), 23);
    EXPECT_TRUE(shown("KouryakuPageButton2_Go"));
    tap("HintClose");
    call("AAAAKouryaku_Check");
    EXPECT_EQ(page(), 23) << "reopening shows the page last viewed";
    EXPECT_EQ(moves().KouryakuPage_In, 23);
}

TEST_F(MenuTest, ThePageStaysOneOfThePagesWhateverPressesItsButtons) {
    // Called as a control would, before any frame has hidden the button at that end.
    ads().setFill(false);
    start();
    call("AAAAKouryaku_Check");
    const int last = int(moves().Kouryaku_Sp.entries.size()) - 1;
    // The table below writes the last page as 24, so a scene with another number of pages stops
    // here.
    ASSERT_EQ(last, 24) << "the scene's 25 pages";
    struct Case {
        const char* what;
        int from;
        const char* handler;
        int presses, to;
    };
    const Case cases[] = {
        {"back from the first page", 0, "AAAAKouryakuPage1", 2, 0},
        {"on from the last page", 24, "AAAAKouryakuPage2", 2, 24},
        {"back across the first page", 1, "AAAAKouryakuPage1", 3, 0},
        {"on across the last page", 23, "AAAAKouryakuPage2", 3, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the count without redrawing, so the picture is still that of the case before. In
        // the second case page 0 is on display, the count stays at 24 through both presses, and
        // page() must still give 24: the handler redraws even when it cannot move.
        moves().KouryakuPage_In = c.from;
        for (int i = 0; i < c.presses; ++i) call(c.handler);
        EXPECT_EQ(moves().KouryakuPage_In, c.to);
        EXPECT_EQ(page(), c.to) << "the page shown is the page counted";
    }
}

// Each opening and each page turned starts with the answer under its cover; one tap on the
// cover shows that page's answer, to the eye and to the screen reader, and nothing before it.
TEST_F(MenuTest, EveryPageOpensWithItsAnswerCoveredAndOneTapOnTheCoverShowsIt) {
    ads().setFill(false);
    start();
    struct Step {
        const char* what;
        const char* press;  // a control tapped, or a handler called when it starts with "AAAA"
        int page;
        bool covered;
    };
    // The steps run in one scene and each starts from the state the last one left, so their order
    // matters. Page 0 is uncovered, left and returned to, which shows that an answer once seen is
    // covered again.
    const Step steps[] = {
        {"the pages open", "AAAAKouryaku_Check", 0, true},
        {"the cover tapped", "KouryakuCover_Go", 0, false},
        {"the next page", "KouryakuPageButton2_Go", 1, true},
        {"its cover tapped", "KouryakuCover_Go", 1, false},
        {"back a page", "KouryakuPageButton1_Go", 0, true},
        {"the answer shown again", "KouryakuCover_Go", 0, false},
        {"the pages closed", "HintClose", 0, true},
        {"and opened again", "AAAAKouryaku_Check", 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        h.sound->take();
        if (std::string(s.press).starts_with("AAAA"))
            call(s.press);
        else
            tap(s.press);
        h.frames(1);
        // After the close there is nothing to look at, so the page and cover values of that step
        // are not compared.
        if (!shown("Kouryaku_Go")) continue;
        EXPECT_EQ(page(), s.page);
        EXPECT_EQ(shown("KouryakuCover_Go"), s.covered);
        EXPECT_EQ(shown("KouryakuAnswer_Go"), !s.covered);
        // Checked while the cover is on as well: the answer's picture already belongs to the page
        // before it is revealed.
        EXPECT_TRUE(moves().KouryakuAnswer_Go->image()->shows(moves().KouryakuAnswer_Sp, s.page))
            << "the answer is the page's own";
        engine::ScreenWords words = engine::readScreen(*h.engine);
        bool answerRead = false;
        for (const std::string& seen : words.seen) answerRead |= seen.starts_with("the answer, ");
        EXPECT_EQ(answerRead, !s.covered);
        EXPECT_EQ(words.find("show the answer") != nullptr, s.covered);
        if (std::string(s.press) == "KouryakuCover_Go") {
            EXPECT_EQ(h.sound->take(), std::vector<std::string>{"MoveManager.Kami_Oto"});
        }
    }
}

// ----- the bonus stage ------------------------------------------------------------------------

TEST_F(MenuTest, TheBonusQuestionAsksUnlessAdvertsAreUnavailableAndItsNoButtonChangesNothing) {
    start();
    call("AAAAOmkCheck");
    EXPECT_TRUE(shown("OmkCheck_Go"));
    EXPECT_EQ(h.sound->take(), std::vector<std::string>{"MoveManager.Kami_Oto"});
    // The bonus stage loads through a delay, so an unchanged number of waiting calls shows that
    // declining has not scheduled anything.
    std::size_t pending = h.engine->pendingCalls();
    tap("BonusNoWatch");
    EXPECT_FALSE(shown("OmkCheck_Go"));
    EXPECT_EQ(h.sound->take(), std::vector<std::string>{"MoveManager.Kami_Oto"});
    EXPECT_EQ(h.engine->pendingCalls(), pending);
    EXPECT_EQ(items().omk_In, 0);
    EXPECT_FALSE(shown("OmkFade_Go"));

    // Either gate failing to load is enough to skip the question. Each is tried in a fresh scene,
    // because the fade from the first would still be up.
    for (const char* gate : {"AdmobReward", "AdmobReward2"}) {
        start();
        h.component<game::AdmobReward>(gate).LoadMiss = 1;
        call("AAAAOmkCheck");
        EXPECT_FALSE(shown("OmkCheck_Go")) << gate;
        EXPECT_TRUE(shown("OmkFade_Go")) << gate;
    }
}

TEST_F(MenuTest, TheBonusStageIsStoredWithinAFrameAndLoads3SecondsLaterAtItsFirstView) {
    start();
    call("AAAAOmkCheck");
    bonusGate().clear_In = 1;  // after the exit door
    tap("BonusWatch");
    h.frames(1);
    ads().close();
    h.frames(1);
    EXPECT_TRUE(shown("OmkFade_Go"));
    EXPECT_FALSE(shown("OmkCheck_Go"));
    EXPECT_EQ(h.store->get("KEY_OMK", 0), 1) << "saved by the frame after the close";
    // Kept only to compare addresses; it must not be dereferenced once the scene has been
    // reloaded.
    const MoveManager* before = &moves();
    // 174 frames here and 12 more below put the two checks on either side of the 180 frames that
    // make 3 s.
    seconds(2.9);
    EXPECT_EQ(&moves(), before);
    seconds(0.2);
    EXPECT_NE(&moves(), before) << "the game scene was loaded again";
    EXPECT_EQ(moves().wallNo, "1_2");
    EXPECT_EQ(moves().move->localPosition(), (engine::Vec3{0, 0, 0})) << "the atlas stays where the scene put it";
    EXPECT_FALSE(shown("OmkFade_Go"));
    h.engine->loadScene("GameScene");
    EXPECT_EQ(moves().wallNo, "1_2") << "and on every later start";
}

// ----- the shortcut panel ---------------------------------------------------------------------

TEST_F(MenuTest, TheHiddenCountersCountOnlyInOrderUpToTheirTarget) {
    struct Case {
        const char* taps;  // corners tapped, in order
        std::vector<int> counts;
        bool panel;
    };
    // A corner counts only when the one before it is full at 3. In the last case the third stops
    // at 2, so none of the five taps on the fourth counts.
    const std::vector<Case> cases = {
        {"4321", {1, 0, 0, 0}, false},                 // out of order: only the first counts
        {"11112", {3, 1, 0, 0}, false},                // capped at 3
        {"111222333444", {3, 3, 3, 3}, false},         // full, but the panel wants one tap more
        {"1112223334444", {3, 3, 3, 3}, true},
        {"1112223344444", {3, 3, 2, 0}, false},        // the fourth counts only after a full third
    };
    for (const Case& c : cases) {
        start();
        for (char corner : std::string(c.taps)) {
            std::string name = std::string("ShortCorner") + corner;
            ASSERT_EQ(h.tap(name), &h.object(name)) << name;
        }
        // The counters are numbered from 1, so entry 0 is left out.
        std::vector<int> counts(moves().Short_In.begin() + 1, moves().Short_In.end());
        EXPECT_EQ(counts, c.counts) << c.taps;
        EXPECT_EQ(shown("Short_Go"), c.panel) << c.taps;
    }
}

TEST_F(MenuTest, FullCountersOpenNothingOnceItemOneIsFoundOrLockOneIsOpen) {
    for (const char* key : {"KEY_HAVEITEM1", "KEY_T1OPEN"}) {
        start({{key, 1}});
        // Filled by hand so that the next press would open the panel, leaving the found item or
        // the open lock as the only reason to refuse.
        for (int n = 1; n <= 4; ++n) moves().Short_In[std::size_t(n)] = moves().ShortTarget;
        call("AAAAShort4");
        EXPECT_FALSE(shown("Short_Go")) << key;
        EXPECT_EQ(moves().Short_In[4], moves().ShortTarget) << "the counters stay full";
    }
}

TEST_F(MenuTest, TheShortcutOpensLockOneAndTheGatesAndItsBackButtonResetsTheCounters) {
    start();
    for (int n = 1; n <= 4; ++n) moves().Short_In[std::size_t(n)] = moves().ShortTarget;
    call("AAAAShort4");
    ASSERT_TRUE(shown("Short_Go"));
    tap("ShortOk");
    EXPECT_TRUE(shown("Short_Go")) << "the panel stays";
    EXPECT_EQ(moves().topen[1], 1);
    // The same flag that a failed advert load leaves on a gate, which is why the hints below open
    // without the question.
    EXPECT_EQ(hintGate().LoadMiss, 1);
    EXPECT_EQ(bonusGate().LoadMiss, 1);
    tap("ShortBack");
    EXPECT_FALSE(shown("Short_Go"));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(moves().Short_In[std::size_t(n)], 0);
    call("AAAAKouryaku_Check");
    EXPECT_TRUE(shown("Kouryaku_Go")) << "the hints open at once after the shortcut";
    EXPECT_FALSE(shown("KouryakuCheck_Go"));
}

}  // namespace
