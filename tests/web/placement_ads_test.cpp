// The web page's adverts from the network's Ad Placement API, natively: what each order of the
// network's callbacks tells the game, when (only in a frame's event pass), the break two gates
// share, the touches held while an advert covers the game, the interstitial and the banner.
// Tests (tests/web).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontends/web/web_ads.h"

namespace {

// The page's side, written down: "reward ID UNIT", "show ID", "start ID UNIT", "place ID UNIT",
// "remove ID".
struct Page final : web::AdPage {
    // Both pointers lead back into the test's Fixture, because the Page itself is handed over to
    // PlacementAds and can't be reached afterwards. The log and the flag must outlive it.
    std::vector<std::string>* calls;
    bool* isReady;
    Page(std::vector<std::string>* calls, bool* ready) : calls(calls), isReady(ready) {}
    void requestReward(std::uint64_t id, const std::string& unit) override {
        calls->push_back("reward " + std::to_string(id) + " " + unit);
    }
    void showReward(std::uint64_t id) override { calls->push_back("show " + std::to_string(id)); }
    bool ready() const override { return *isReady; }
    void requestInterstitial(std::uint64_t id, const std::string& unit) override {
        calls->push_back("start " + std::to_string(id) + " " + unit);
    }
    void placeBanner(std::uint64_t id, const std::string& unit) override {
        calls->push_back("place " + std::to_string(id) + " " + unit);
    }
    void removeBanner(std::uint64_t id) override { calls->push_back("remove " + std::to_string(id)); }
};

// Member order matters: calls and ready are declared before ads, so they exist before the Page
// takes their addresses and are destroyed after the PlacementAds that owns it.
struct Fixture {
    std::vector<std::string> calls, heard;
    bool ready = false;
    web::PlacementAds ads{std::make_unique<Page>(&calls, &ready)};

    // Hooks the advert's events to the shared heard list, prefixing each line with the name so
    // that two gates can be told apart. The handlers hold this fixture's address, so it must stay
    // in place while an advert can still call them.
    std::unique_ptr<engine::RewardedAd> rewarded(const std::string& name) {
        auto advert = ads.createRewarded("unit-" + name);
        auto& on = advert->events;
        auto say = [this, name](const std::string& what) { heard.push_back(name + " " + what); };
        on.loaded = [say](engine::RewardedAd&) { say("loaded"); };
        on.failedToLoad = [say](engine::RewardedAd&, const engine::AdError* e) { say("failedToLoad " + e->message); };
        on.opening = [say](engine::RewardedAd&) { say("opening"); };
        on.failedToShow = [say](engine::RewardedAd&, const engine::AdError* e) { say("failedToShow " + e->message); };
        on.earnedReward = [say](engine::RewardedAd&, const engine::AdReward& r) {
            // The cast to int keeps the text free of decimals: an amount of 1 with type "reward"
            // is logged as "a reward 1 reward".
            say("reward " + std::to_string(int(r.amount)) + " " + r.type);
        };
        on.closed = [say](engine::RewardedAd&) { say("closed"); };
        return advert;
    }
    // The network's callbacks ("beforeAd", "adBreakDone viewed", ...) for break ID, then a frame.
    std::vector<std::string> say(std::uint64_t id, const std::vector<std::string>& callbacks) {
        // The whole list is reported before the single advance below, so a case tests the order of
        // callbacks arriving within one frame.
        for (const std::string& c : callbacks) {
            // Splits at the first space: "adBreakDone viewed" becomes the callback "adBreakDone"
            // with the status "viewed". Without a space, substr(0, npos) takes the whole text and
            // the status is empty.
            auto space = c.find(' ');
            ads.report(id, c.substr(0, space), space == std::string::npos ? "" : c.substr(space + 1));
        }
        // Also catches an event sent straight from an earlier load() or show(), since its line
        // would still be in the list here.
        EXPECT_TRUE(heard.empty()) << "nothing reaches the game outside its event pass";
        ads.advance(0);
        // Emptying the list while returning it keeps one frame's events out of the next result and
        // lets the check above hold on the next call.
        return std::exchange(heard, {});
    }
};

TEST(PlacementAds, EachOrderOfTheCallbacksTellsTheGateWhatTheBreakDid) {
    struct Case {
        const char* what;
        std::vector<std::string> beforeShow;  // (no show when it fails before beforeReward)
        // An empty list means that show() is not called at all for the case.
        std::vector<std::string> afterShow;
        std::vector<std::string> heard;  // after the load, then after the show
    };
    const std::vector<Case> cases = {
        {"watched to the end", {"beforeReward"}, {"beforeAd", "adViewed", "afterAd", "adBreakDone viewed"},
         {"a loaded", "a opening", "a reward 1 reward", "a closed"}},
        {"watched, its end told only by the break's status", {"beforeReward"},
         {"beforeAd", "afterAd", "adBreakDone viewed"}, {"a loaded", "a opening", "a reward 1 reward", "a closed"}},
        {"watched, the break done before afterAd", {"beforeReward"},
         {"beforeAd", "adBreakDone viewed", "adViewed", "afterAd"},
         {"a loaded", "a opening", "a reward 1 reward", "a closed"}},
        {"closed early", {"beforeReward"}, {"beforeAd", "adDismissed", "afterAd", "adBreakDone dismissed"},
         {"a loaded", "a opening", "a closed"}},
        {"closed early, the status first", {"beforeReward"}, {"beforeAd", "afterAd", "adBreakDone dismissed", "adDismissed"},
         {"a loaded", "a opening", "a closed"}},
        {"an error after the show", {"beforeReward"}, {"adBreakDone error"}, {"a loaded", "a failedToShow error"}},
        {"not ready", {"adBreakDone notReady"}, {}, {"a failedToLoad notReady"}},
        {"frequency capped", {"adBreakDone frequencyCapped"}, {}, {"a failedToLoad frequencyCapped"}},
        {"timeout", {"adBreakDone timeout"}, {}, {"a failedToLoad timeout"}},
        {"no advert preloaded", {"adBreakDone noAdPreloaded"}, {}, {"a failedToLoad noAdPreloaded"}},
        {"the prompt's advert gone before the show", {"beforeReward", "adBreakDone ignored"}, {},
         {"a loaded", "a failedToLoad ignored"}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case restarts the numbering, which is why the break is 1
        // throughout the loop.
        Fixture f;
        auto a = f.rewarded("a");
        a->load({});
        EXPECT_EQ(f.calls, std::vector<std::string>{"reward 1 unit-a"}) << c.what;
        std::vector<std::string> heard = f.say(1, c.beforeShow);
        if (!c.afterShow.empty()) {
            EXPECT_TRUE(a->isLoaded()) << c.what;
            a->show();
            EXPECT_EQ(f.calls.back(), "show 1") << c.what;
            std::vector<std::string> more = f.say(1, c.afterShow);
            // The two frames are joined into one list, so the expected events run on from load to
            // show without marking where the frame changed.
            heard.insert(heard.end(), more.begin(), more.end());
        }
        EXPECT_EQ(heard, c.heard) << c.what;
        EXPECT_FALSE(a->isLoaded()) << c.what;
        EXPECT_FALSE(f.ads.covering()) << c.what;
        // Break 1 has ended by now, so late or repeated callbacks with its ID must not pay a
        // second reward or close the advert again.
        EXPECT_TRUE(f.say(1, {"adViewed", "adBreakDone viewed", "afterAd"}).empty()) << c.what << ": a break over says nothing more";
    }
}

TEST(PlacementAds, TwoGatesShareABreakAndTheOneNotShownWaitsForTheNext) {
    Fixture f;
    auto hint = f.rewarded("hint"), bonus = f.rewarded("bonus");
    hint->load({});
    // The second load makes no request of its own. It joins break 1, so a single beforeReward
    // loads both gates, hint first.
    bonus->load({});
    EXPECT_EQ(f.calls, std::vector<std::string>{"reward 1 unit-hint"}) << "one break at a time";
    EXPECT_EQ(f.say(1, {"beforeReward"}), (std::vector<std::string>{"hint loaded", "bonus loaded"}));
    hint->show();
    // Showing hint takes the shared break away from bonus too, without bonus being told. Its
    // show() below then finds nothing to show.
    EXPECT_FALSE(bonus->isLoaded()) << "the break is used up";
    bonus->show();
    EXPECT_EQ(f.calls.back(), "show 1");
    f.say(1, {"beforeAd"});
    EXPECT_TRUE(f.ads.covering());
    EXPECT_TRUE(f.ads.touch({360, 640})) << "the game's touches are held while the advert covers it";
    EXPECT_EQ(f.ads.onScreen(), std::vector<std::string>{"rewarded"});
    // afterAd ends the covering and gives the touches back, though adBreakDone has not arrived and
    // the break still counts as running.
    f.say(1, {"adDismissed", "afterAd"});
    EXPECT_FALSE(f.ads.touch({360, 640}));
    auto replacement = f.rewarded("again");  // as the gate's close handler does
    replacement->load({});
    EXPECT_EQ(f.calls.back(), "show 1") << "no new break while this one is not done";
    // The handle that showed the advert goes before its break is done. The break must still run to
    // its end, or the waiting gates would get no new one.
    hint.reset();
    f.say(1, {"adBreakDone dismissed"});
    // adBreakDone frees the way for break 2. It is requested with the unit of bonus, which has
    // waited since its first load and was not loaded again.
    EXPECT_EQ(f.calls.back(), "reward 2 unit-bonus");
    EXPECT_EQ(f.say(2, {"beforeReward"}), (std::vector<std::string>{"bonus loaded", "again loaded"}));
    bonus.reset();
    f.ads.report(2, "adBreakDone", "timeout");
    // Dropped between the report and the frame that would deliver it, so a result already on its
    // way must not reach a dead handle. bonus went before the report, which covers the other
    // order.
    replacement.reset();
    f.ads.advance(0);
    EXPECT_TRUE(f.heard.empty()) << "a handle that has gone hears nothing";
}

TEST(PlacementAds, TheInterstitialIsAStartBreakWhenTheApiIsReadyAndTheBannerIsPlacedUntilDestroyed) {
    Fixture f;
    auto inter = f.ads.createInterstitial("unit-i");
    inter->load({});
    EXPECT_FALSE(inter->isLoaded()) << "not before the API says it is ready";
    // A show() before the API is ready is dropped, not remembered: making the API ready later does
    // not start a break by itself.
    inter->show();
    EXPECT_TRUE(f.calls.empty());
    f.ready = true;
    EXPECT_TRUE(inter->isLoaded());
    inter->show();
    EXPECT_EQ(f.calls, std::vector<std::string>{"start 1 unit-i"});
    EXPECT_FALSE(inter->isLoaded()) << "one break at a time";
    f.say(1, {"beforeAd"});
    EXPECT_EQ(f.ads.onScreen(), std::vector<std::string>{"interstitial"});
    EXPECT_TRUE(f.ads.touch({10, 10}));
    f.say(1, {"afterAd", "adBreakDone viewed"});
    EXPECT_TRUE(f.ads.onScreen().empty());
    // No second load() is needed: once the break is done and the API is still ready, the
    // interstitial can be shown again.
    EXPECT_TRUE(inter->isLoaded());

    auto banner = f.ads.createBanner("unit-b", engine::AdSize::Banner, engine::AdPosition::Top);
    banner->load({});
    // Loading twice places one banner. Its ID is 2 because banners and breaks draw on the same
    // numbering and the interstitial took 1.
    banner->load({});
    EXPECT_EQ(f.calls.back(), "place 2 unit-b");
    EXPECT_TRUE(f.ads.onScreen().empty()) << "a banner that has not filled is not on screen";
    // Reported without a frame after it: the banner counts as on screen at once, unlike the gates'
    // events, which wait for advance.
    f.ads.report(2, "filled");
    EXPECT_EQ(f.ads.onScreen(), std::vector<std::string>{"banner"});
    EXPECT_FALSE(f.ads.touch({360, 640})) << "the banner is outside the picture";
    banner->destroy();
    EXPECT_EQ(f.calls.back(), "remove 2");
    EXPECT_TRUE(f.ads.onScreen().empty());
    banner->load({});
    banner.reset();
    EXPECT_EQ(f.calls.back(), "remove 2") << "a destroyed banner stays gone";
    // The three calls are start, place and remove. A second place from the repeated load, or a
    // second remove when the handle goes, would raise the count.
    EXPECT_EQ(f.calls.size(), 3u);
}

}  // namespace
