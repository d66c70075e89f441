// The rewarded-advert gates, the banner, the title's interstitial and the review hook in the real
// scenes, with the simulated provider: what each advert event does, the log lines, the gates'
// modes after the exit doors, and the banner across scene loads. Tests (tests/ads).
#include <gtest/gtest.h>

#include "state/ad_components.h"
#include "state/move_manager.h"
#include "state/title_manager.h"
#include "state/item_manager.h"
#include "support/test_support.h"

namespace {

using game::AdmobReward;
using game::AdMobBanner;
using game::MoveManager;

// Each test gets its own harness, holding the store, log, engine and simulated adverts. The tests
// call handlers on the components of the loaded scene, step the frame loop, then compare log
// lines, fields and the list of adverts on screen.
class GateTest : public ::testing::Test {
protected:
    void start(bool fill = true) {
        // The fill setting goes in before the scene loads, so the gates' first requests already
        // meet it. A test may call this repeatedly: progress is erased and the scene reloaded, but
        // the harness and its log carry on.
        ads().setFill(fill);
        h.store->eraseAll();  // a new game each time: no bonus stage left over from the case before
        h.engine->loadScene("GameScene");
    }
    // The cast is to a reference, so a harness with some other advert provider throws here instead
    // of handing back null.
    engine::SimulatedAds& ads() { return dynamic_cast<engine::SimulatedAds&>(h.engine->ads()); }
    AdmobReward& gate(const std::string& name) { return h.component<AdmobReward>(name); }
    MoveManager& moves() { return h.component<MoveManager>("MoveManager"); }
    // Runs at 60 frames a second, rounded to the nearest frame: 0.5 s is 30 frames and 4.5 s less
    // one frame is 269. The added half keeps a product just under a whole number from losing a
    // frame.
    void seconds(double s) { h.frames(int(s * 60 + 0.5)); }
    // Names are joined with single spaces in the order the provider lists them, as in "banner
    // interstitial"; an empty string means no advert is showing.
    std::string screen() {
        std::string out;
        for (const auto& s : ads().onScreen()) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    // Shows `name`'s advert once loaded and closes it, watched for `watched` seconds.
    void watch(const std::string& name, double watched) {
        // A frame follows both the request and the close, so what the gate leaves to the frame
        // loop has run before the caller checks. The advert is therefore open one frame longer
        // than `watched`.
        gate(name).UserChoseToWatchAd();
        h.frames(1);
        seconds(watched);
        ads().close();
        h.frames(1);
    }
    bool shown(const std::string& name) { return h.object(name).shownInHierarchy(); }

    testing_support::Harness h = testing_support::gameHarness();
};

TEST_F(GateTest, TheHintPagesOpenWhenTheAdvertClosesWithOrWithoutTheReward) {
    for (double watched : {1.0, 6.0}) {
        start();
        seconds(1);
        // Both gates load an advert at scene start, hence two equal lines. Taking the log also
        // empties it, so the comparison below sees just the events of the watched advert.
        EXPECT_EQ(h.log->take(), (std::vector<std::string>{"HandleRewardedAdLoaded event received",
                                                            "HandleRewardedAdLoaded event received"}));
        watch("AdmobReward", watched);
        std::vector<std::string> expected{"HandleRewardedAdOpening event received"};
        // The reward line depends on the provider's own watch time and belongs between opening and
        // closing; the hint pages must open in both cases.
        if (watched > engine::SimulatedAds::kWatchSeconds)
            expected.push_back("HandleRewardedAdRewarded event received for 10 coins");
        expected.push_back("HandleRewardedAdClosed event received");
        EXPECT_EQ(h.log->take(), expected) << watched;
        EXPECT_EQ(gate("AdmobReward").Kouryaku_In, 1);
        EXPECT_TRUE(shown("Kouryaku_Go"));
        EXPECT_EQ(screen(), "banner");
    }
}

TEST_F(GateTest, EachCloseLoadsANewAdvertBeforeTheFeatureOpens) {
    start();
    seconds(1);
    // Kept for its address alone. The gate replaces its advert on closing, so this pointer must
    // not be dereferenced afterwards.
    const engine::RewardedAd* first = gate("AdmobReward").rewardedAd.get();
    const engine::RewardedAd* atOpening = nullptr;
    // Kouryaku_Open is where the feature opens; see which advert the gate holds by then.
    gate("AdmobReward").UserChoseToWatchAd();
    h.frames(1);
    ads().close();
    moves().Kouryaku_Go->setActive(false);
    h.frames(1);
    atOpening = gate("AdmobReward").rewardedAd.get();
    EXPECT_NE(atOpening, first);
    // One frame after the close the gate already holds the replacement, but its load is still
    // running; it arrives within the next half second.
    EXPECT_FALSE(atOpening->isLoaded());
    h.log->take();
    seconds(0.5);
    EXPECT_TRUE(gate("AdmobReward").rewardedAd->isLoaded());
    EXPECT_EQ(h.log->take(), std::vector<std::string>{"HandleRewardedAdLoaded event received"});
}

TEST_F(GateTest, AFailedFirstLoadMarksTheGateAndAFailedReplacementChangesNothing) {
    start(false);
    // 29 frames and then one more make 30, or 0.5 s, which pins the failed load to the exact frame
    // it is reported on.
    h.frames(29);
    EXPECT_EQ(gate("AdmobReward").LoadMiss, 0) << "the load is still on its way";
    h.frames(1);
    EXPECT_EQ(gate("AdmobReward").LoadMiss, 1);
    EXPECT_EQ(gate("AdmobReward2").LoadMiss, 1);
    EXPECT_EQ(h.log->take()[0], "HandleRewardedAdFailedToLoad event received with message: No fill");

    // Reloading gives fresh gates, so the mark from the first half is gone. The first advert now
    // loads, and turning fill off afterwards makes just the replacement requested on closing fail.
    start(true);
    seconds(1);
    ads().setFill(false);
    watch("AdmobReward", 1);  // its replacement fails to load
    seconds(1);
    EXPECT_EQ(gate("AdmobReward").LoadMiss, 0);
    h.log->take();
    gate("AdmobReward").UserChoseToWatchAd();
    h.frames(1);
    EXPECT_EQ(screen(), "banner") << "watching an advert that never loaded does nothing";
    EXPECT_TRUE(h.log->take().empty());
}

TEST_F(GateTest, AFailedShowMarksTheGateWithItsLogLine) {
    start();
    seconds(1);
    h.log->take();
    // The failure is armed for one show and used on the second gate, so the untouched first gate
    // proves that the mark is kept per gate.
    ads().failNextShow();
    gate("AdmobReward2").UserChoseToWatchAd();
    h.frames(1);
    EXPECT_EQ(gate("AdmobReward2").LoadMiss, 1);
    EXPECT_EQ(gate("AdmobReward").LoadMiss, 0);
    EXPECT_EQ(h.log->take(), std::vector<std::string>{"HandleRewardedAdFailedToShow event received with message: "});
}

TEST_F(GateTest, AfterTheFirstDoorBothGatesStartTheBonusStageAfterTheSecondOnlyTheHintGate) {
    // `door` serves only to label failures. In each row the clear_In of the gate being closed
    // decides the outcome: 1 starts the bonus stage, 0 opens the hints.
    struct Case {
        const char* door;
        int hintClear, bonusClear;
        const char* gate;
        bool bonus;  // closing this gate's advert starts the bonus stage (else the hints open)
    };
    const Case cases[] = {
        {"first", 1, 1, "AdmobReward", true},   {"first", 1, 1, "AdmobReward2", true},
        {"second", 1, 0, "AdmobReward", true},  {"second", 1, 0, "AdmobReward2", false},
        {"none", 0, 0, "AdmobReward2", false},
    };
    for (const Case& c : cases) {
        start();
        seconds(1);
        // Setting the flags directly stands for having left by that door. It must follow start(),
        // since the load makes new gates with both flags at 0.
        gate("AdmobReward").clear_In = c.hintClear;
        gate("AdmobReward2").clear_In = c.bonusClear;
        watch(c.gate, 1);
        std::string where = std::string(c.door) + " door, " + c.gate;
        EXPECT_EQ(shown("OmkFade_Go"), c.bonus) << where;
        EXPECT_EQ(h.component<game::ItemManager>("ItemManager").omk_In, c.bonus ? 1 : 0) << where;
        EXPECT_EQ(shown("Kouryaku_Go"), !c.bonus) << where;
        EXPECT_EQ(gate(c.gate).Kouryaku_In, c.bonus ? 0 : 1) << where;
    }
}

TEST_F(GateTest, EveryLoadOfTheGameSceneMakesFreshGates) {
    start();
    // Changes are spread over both gates, and the second load goes straight to the engine without
    // erasing the store, so the zeros below come from the load itself.
    gate("AdmobReward").LoadMiss = 1;
    gate("AdmobReward2").clear_In = 1;
    gate("AdmobReward").Kouryaku_In = 1;
    h.engine->loadScene("GameScene");
    for (const char* name : {"AdmobReward", "AdmobReward2"}) {
        EXPECT_EQ(gate(name).LoadMiss, 0);
        EXPECT_EQ(gate(name).Kouryaku_In, 0);
        EXPECT_EQ(gate(name).clear_In, 0);
    }
}

// ----- the banner ----------------------------------------------------------------------------

TEST_F(GateTest, TheBannerShowsItselfStaysAcrossLoadsAndAnExitDoorRemovesIt) {
    start();
    // Nothing shows straight after the load; the banner needs its half second first.
    EXPECT_EQ(screen(), "");
    seconds(0.5);
    EXPECT_EQ(screen(), "banner");
    h.engine->loadScene("TitleScene");
    seconds(1);
    EXPECT_EQ(screen(), "banner") << "its object survives the load";
    h.engine->loadScene("GameScene");
    moves().conect6->PushdestroyButton();  // what an exit door does
    EXPECT_EQ(screen(), "");
    // Two seconds is well past the half second a banner takes to appear, so a late arrival would
    // be noticed.
    seconds(2);
    EXPECT_EQ(screen(), "");
    moves().conect6->PushStartButton();
    EXPECT_EQ(screen(), "") << "a destroyed banner does not come back";
}

TEST_F(GateTest, AReloadedGameSceneHasOneBannerOnScreenAndNoPileOfBannerObjects) {
    auto banners = [&] {
        int n = 0;
        // Each component that is an AdMobBanner adds 1 and the others add 0, so the count covers
        // banner objects whether or not they are showing.
        for (engine::Component* c : h.scene().components()) n += dynamic_cast<AdMobBanner*>(c) != nullptr;
        return n;
    };
    start();
    seconds(1);
    // One kept object per load would make three by the second pass and break the limit of two.
    // Destroying the banner at the end of each pass means the next pass must show a new one.
    for (int load = 0; load < 3; ++load) {
        h.engine->loadScene("GameScene");
        EXPECT_LE(banners(), 2) << "the one kept from before goes with the next load";
        seconds(1);
        EXPECT_EQ(screen(), "banner");
        EXPECT_EQ(moves().conect6.object, h.scene().find("AdMobBanner"));
        moves().conect6->PushdestroyButton();
        EXPECT_EQ(screen(), "") << "the banner the managers reach is the one on screen";
    }
}

// ----- the title's interstitial -----------------------------------------------------------------

class InterstitialTest : public GateTest {
protected:
    void title(int date2) {
        // A date2 of 0 writes nothing, so it relies on a store without the key: a new harness or
        // one just erased.
        if (date2) h.store->set("KEY_DATE2", 1);
        h.engine->loadScene("TitleScene");
        seconds(1);
    }
};

TEST_F(InterstitialTest, EachStartButtonSchedulesItOnlyUnderItsSavedGameCondition) {
    struct Case {
        int date2;
        const char* handler;
        bool schedules;
    };
    const Case cases[] = {{0, "Push_Interstitial", true},
                          {1, "Push_Interstitial", false},
                          {0, "Push_Interstitial_2", false},
                          {1, "Push_Interstitial_2", true}};
    for (const Case& c : cases) {
        h.store->eraseAll();
        title(c.date2);
        auto& inter = h.component<game::AdMobinterstitial>("AdMobinterstitial");
        // The difference is compared, not the total, because the title may still have delayed
        // calls of its own waiting.
        std::size_t before = h.engine->pendingCalls();
        h.engine->call(inter, *inter.classInfo().handler(c.handler));
        EXPECT_EQ(h.engine->pendingCalls() - before, c.schedules ? 1u : 0u) << c.handler << " Date2 " << c.date2;
    }
}

TEST_F(InterstitialTest, ANewGameShowsItAt4Point5SecondsBeforeTheGameSceneLoadsAndItStaysUntilClosed) {
    title(0);
    h.tap("NewGame");
    // 269 frames show nothing and the 270th, at 4.5 s, shows the advert. The half second after
    // that completes the 5 s at which the game scene loads.
    seconds(4.5 - 1.0 / 60);
    EXPECT_EQ(screen(), "");
    h.frames(1);
    EXPECT_EQ(screen(), "interstitial");
    EXPECT_EQ(h.scene().name(), "TitleScene");
    seconds(0.5);
    EXPECT_EQ(h.scene().name(), "GameScene");
    seconds(1);
    EXPECT_EQ(screen(), "banner interstitial") << "it covers the game until the player closes it";
    EXPECT_EQ(h.tap("MenuButton"), nullptr) << "the game beneath takes no touch";
    ads().close();
    EXPECT_EQ(screen(), "banner");
}

TEST_F(InterstitialTest, NotLoadedInTimeItIsNotShownNorTriedAgain) {
    // Fill is off while the title requests its advert and back on before the 4.5 s mark, so a
    // second attempt would have a chance to succeed and be seen. Six seconds covers both that mark
    // and the scene change.
    ads().setFill(false);
    title(1);
    h.tap("Continue");
    ads().setFill(true);
    seconds(6);
    EXPECT_EQ(h.scene().name(), "GameScene");
    EXPECT_EQ(screen(), "banner");
}

// ----- no advert network ------------------------------------------------------------------------

// The desktop window and a web page without a network: the gates are marked in the first frame,
// the hint pages open without asking, and no advert is ever on screen or drawn.
TEST(NoNetwork, TheGatesOpenFreeAndNoAdvertIsEverShownOrDrawn) {
    testing_support::Harness h = testing_support::gameHarness(nullptr, std::make_unique<engine::UnavailableAds>());
    auto drawsAdvert = [&] {
        std::vector<engine::DrawItem> items;
        h.engine->drawList(items);
        for (const engine::DrawItem& d : items)
            if (h.engine->pictures().get(d.picture)->name.starts_with("advert.")) return true;
        return false;
    };
    h.engine->loadScene("TitleScene");
    h.frames(60);
    h.tap("NewGame");
    for (int i = 0; i < 6 * 60; ++i) {
        h.frames(1);
        ASSERT_TRUE(h.engine->ads().onScreen().empty()) << "frame " << i;
        ASSERT_FALSE(drawsAdvert()) << "frame " << i;
    }
    ASSERT_EQ(h.scene().name(), "GameScene");
    EXPECT_EQ(h.component<AdmobReward>("AdmobReward").LoadMiss, 1);
    EXPECT_EQ(h.component<AdmobReward>("AdmobReward2").LoadMiss, 1);
    const std::string failed = std::string("HandleRewardedAdFailedToLoad event received with message: ") +
                               engine::UnavailableAds::kNoNetwork;
    EXPECT_EQ(h.log->take(), (std::vector<std::string>{failed, failed}));
    h.tap("MenuButton");
    h.frames(1);
    h.tap("HintButton");
    h.frames(1);
    EXPECT_TRUE(h.object("Kouryaku_Go").shownInHierarchy()) << "the hint pages open without an advert";
    EXPECT_FALSE(h.object("KouryakuCheck_Go").shownInHierarchy());
    EXPECT_FALSE(drawsAdvert());
}

// ----- the review hook --------------------------------------------------------------------------

TEST_F(GateTest, TheReviewStepIsScheduledOnlyWhenDoorIsOne) {
    // The values 2 and -1 show that the handler wants exactly 1, not just a nonzero or positive
    // door.
    for (int door : {0, 1, 2, -1}) {
        start();
        moves().door = door;
        auto& review = h.component<game::ReviewManager>("ReviewManager");
        std::size_t before = h.engine->pendingCalls();
        review.PushButtonReview_0();
        EXPECT_EQ(h.engine->pendingCalls() - before, door == 1 ? 1u : 0u) << "door " << door;
        seconds(10.1);  // the second step runs and does nothing
        EXPECT_EQ(h.scene().name(), "GameScene");
    }
}

}  // namespace
