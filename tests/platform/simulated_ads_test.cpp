// The simulated advert provider on its own: when loads complete, what each setting does, the order
// of the rewarded events, what the screen and touches see, and handles that go away. Tests (tests/platform).
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ads.h"
#include "platform/scene.h"

namespace {

using engine::SimulatedAds;

// A provider driven in frames of 1/60 s, with a rewarded advert whose events are written down.
struct Fixture {
    SimulatedAds ads;
    double now = 0;
    std::vector<std::string> heard;
    std::unique_ptr<engine::RewardedAd> rewarded;

    // advance takes the time reached, not the length of a frame, so now runs on across calls and
    // never goes back.
    void frames(int n) {
        for (int i = 0; i < n; ++i) ads.advance(now += 1.0 / 60.0);
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame: 0.5 s is 30 frames, 0.6 s is
    // 36.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    std::string screen() const {
        std::string out;
        for (const auto& s : ads.onScreen()) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    // The handlers capture this, so a Fixture must stay where it was made. A second call destroys
    // the handle of the first and starts a new load.
    void createRewarded() {
        rewarded = ads.createRewarded("unit");
        auto& on = rewarded->events;
        on.loaded = [this](engine::RewardedAd&) { heard.push_back("loaded"); };
        on.failedToLoad = [this](engine::RewardedAd&, const engine::AdError* e) {
            heard.push_back("failedToLoad:" + (e ? e->message : std::string("?")));
        };
        on.opening = [this](engine::RewardedAd&) { heard.push_back("opening"); };
        on.failedToShow = [this](engine::RewardedAd&, const engine::AdError*) { heard.push_back("failedToShow"); };
        on.earnedReward = [this](engine::RewardedAd&, const engine::AdReward& r) {
            heard.push_back("reward:" + std::to_string(int(r.amount)) + ":" + r.type);
        };
        on.closed = [this](engine::RewardedAd&) { heard.push_back("closed"); };
        rewarded->load({});
    }
};

// createRewarded ends with load, so an empty list right after it shows that nothing was delivered
// inside the call. Frame 29 is at about 0.483 s. Thirty additions of a rounded 1/60 need not sum
// to exactly 0.5, yet the thirtieth frame has to deliver.
TEST(SimulatedAds, ALoadCompletesHalfASecondLaterInAFrameNeverInsideTheCall) {
    for (bool fill : {true, false}) {
        Fixture f;
        f.ads.setFill(fill);
        f.createRewarded();
        EXPECT_TRUE(f.heard.empty());
        f.frames(29);
        EXPECT_TRUE(f.heard.empty()) << "before 0.5 s";
        f.frames(1);
        EXPECT_EQ(f.heard, std::vector<std::string>{fill ? "loaded" : "failedToLoad:No fill"});
        EXPECT_EQ(f.rewarded->isLoaded(), fill);
    }
}

TEST(SimulatedAds, ARewardedAdvertWatchedToTheEndRewardsThenClosesOnTheNextFrame) {
    Fixture f;
    f.createRewarded();
    f.seconds(0.5);
    f.heard.clear();
    f.rewarded->show();
    EXPECT_EQ(f.screen(), "rewarded") << "on screen for the next frame's drawing";
    EXPECT_TRUE(f.heard.empty());
    f.frames(1);
    EXPECT_EQ(f.heard, std::vector<std::string>{"opening"});
    f.seconds(SimulatedAds::kWatchSeconds);
    EXPECT_EQ(f.heard.back(), "reward:10:coins");
    EXPECT_EQ(f.screen(), "rewarded") << "it waits for the player to close it";
    // Closing takes two steps: the screen clears inside close(), while the closed event waits for
    // the next advance.
    f.ads.close();
    EXPECT_EQ(f.screen(), "");
    EXPECT_EQ(f.heard.back(), "reward:10:coins") << "closed comes in the next frame";
    f.frames(1);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"opening", "reward:10:coins", "closed"}));
    EXPECT_FALSE(f.rewarded->isLoaded()) << "an advert shows once";
}

TEST(SimulatedAds, ClosedEarlyThereIsNoRewardAndAFailedShowPutsNothingOnScreen) {
    Fixture f;
    f.createRewarded();
    f.seconds(0.5);
    f.rewarded->show();
    // One second has to be shorter than kWatchSeconds for this close to be early. The full watch
    // time that follows it then shows that no reward comes late.
    f.seconds(1);
    f.ads.close();
    f.seconds(SimulatedAds::kWatchSeconds);
    EXPECT_EQ(f.heard, (std::vector<std::string>{"loaded", "opening", "closed"}));

    Fixture g;
    g.createRewarded();
    g.seconds(0.5);
    // Bears on the next show, not on loading. The failure is heard only in the next frame, with no
    // "opening" before it.
    g.ads.failNextShow();
    g.rewarded->show();
    EXPECT_EQ(g.screen(), "");
    g.frames(1);
    EXPECT_EQ(g.heard, (std::vector<std::string>{"loaded", "failedToShow"}));
    g.createRewarded();  // the failure was for one show only
    g.seconds(0.5);
    g.rewarded->show();
    EXPECT_EQ(g.screen(), "rewarded");
}

TEST(SimulatedAds, AShowBeforeTheLoadOrWhileAnotherAdvertIsUpDoesNothing) {
    Fixture f;
    f.createRewarded();
    // Called while the load is still running. It is dropped, not put off: once the load completes
    // below, only the interstitial is on screen.
    f.rewarded->show();
    EXPECT_EQ(f.screen(), "");
    auto interstitial = f.ads.createInterstitial("unit");
    interstitial->load({});
    f.seconds(0.5);
    interstitial->show();
    f.rewarded->show();
    EXPECT_EQ(f.screen(), "interstitial");
    EXPECT_TRUE(f.rewarded->isLoaded()) << "still waiting for its turn";
}

TEST(SimulatedAds, AGoneHandleHearsNothingButItsAdvertStaysUntilClosed) {
    Fixture f;
    f.createRewarded();
    f.seconds(0.5);
    f.rewarded->show();
    f.rewarded.reset();  // its scene went
    f.frames(1);
    EXPECT_EQ(f.heard, std::vector<std::string>{"loaded"});
    EXPECT_EQ(f.screen(), "rewarded");
    // Long enough for a reward, so the unchanged list below covers the reward and the closing as
    // well as "opening".
    f.seconds(SimulatedAds::kWatchSeconds);
    f.ads.close();
    f.frames(1);
    EXPECT_EQ(f.heard, std::vector<std::string>{"loaded"});
    EXPECT_EQ(f.screen(), "");
}

TEST(SimulatedAds, ASubscriberMayReplaceTheAdvertWhoseEventItHears) {
    Fixture f;
    f.createRewarded();
    // Runs inside the provider's delivery and destroys the very handle being delivered to, so
    // advance must get through its pass without that handle.
    f.rewarded->events.closed = [&](engine::RewardedAd&) {
        f.rewarded = f.ads.createRewarded("unit");  // destroys the sender
        f.rewarded->events.loaded = [&](engine::RewardedAd&) { f.heard.push_back("next loaded"); };
        f.rewarded->load({});
    };
    f.seconds(0.5);
    f.rewarded->show();
    f.ads.close();
    // These are 36 frames: closed arrives in the first, which starts the new load, and that load
    // takes 30 more. Waiting 0.5 s would stop one frame short.
    f.seconds(0.6);
    EXPECT_EQ(f.heard.back(), "next loaded");
}

TEST(SimulatedAds, ALoadedBannerShowsItselfUntilDestroyedAndANoFillBannerNever) {
    Fixture f;
    auto banner = f.ads.createBanner("unit", engine::AdSize::Banner, engine::AdPosition::Top);
    // No show() follows: a banner goes up by itself when its load completes, unlike the
    // full-screen adverts.
    banner->load({});
    EXPECT_EQ(f.screen(), "");
    f.seconds(0.5);
    EXPECT_EQ(f.screen(), "banner");
    banner->destroy();
    EXPECT_EQ(f.screen(), "");
    banner->show();
    EXPECT_EQ(f.screen(), "") << "destroyed for good";

    // Affects the loads that follow. One second is twice the load time, so the load has already
    // failed when show() is tried.
    f.ads.setFill(false);
    auto empty = f.ads.createBanner("unit", engine::AdSize::Banner, engine::AdPosition::Top);
    empty->load({});
    f.seconds(1);
    empty->show();
    EXPECT_EQ(f.screen(), "");
}

TEST(SimulatedAds, TouchesGoToTheAdvertOnScreenAndItsCloseControlClosesIt) {
    Fixture f;
    auto banner = f.ads.createBanner("unit", engine::AdSize::Banner, engine::AdPosition::Top);
    banner->load({});
    f.createRewarded();
    f.seconds(0.5);
    const engine::Vec2 middle{360, 640}, inBanner{360, 50};
    EXPECT_FALSE(f.ads.touch(middle)) << "the game gets every touch outside the banner";
    EXPECT_TRUE(f.ads.touch(inBanner));
    // There is a close control only while a full-screen advert is up, so its place is asked for
    // again after the show.
    EXPECT_EQ(f.ads.control("AdvertClose"), std::nullopt);
    f.rewarded->show();
    EXPECT_TRUE(f.ads.touch(middle)) << "a full-screen advert takes every touch";
    EXPECT_EQ(f.screen(), "banner rewarded");
    auto close = f.ads.control("AdvertClose");
    ASSERT_TRUE(close);
    // Aimed at the middle of the returned rectangle. The advert closes within touch, as no frame
    // runs before the screen is read, and the banner stays.
    EXPECT_TRUE(f.ads.touch({close->x + close->w / 2, close->y + close->h / 2}));
    EXPECT_EQ(f.screen(), "banner");
}

TEST(SimulatedAds, DrawsTheBannerAtTheTopAndAFullScreenAdvertOverItWithItsCloseControl) {
    Fixture f;
    engine::PictureLibrary pictures;
    for (const char* name : {SimulatedAds::kBannerPicture, SimulatedAds::kRewardedPicture,
                             SimulatedAds::kRewardedDonePicture, SimulatedAds::kClosePicture})
        pictures.add({name, "<svg/>"});
    auto banner = f.ads.createBanner("unit", engine::AdSize::Banner, engine::AdPosition::Top);
    banner->load({});
    f.createRewarded();
    f.seconds(0.5);
    f.rewarded->show();
    std::vector<engine::DrawItem> items;
    // Draws afresh and leaves the result in items, so the rectangle checks below look at the items
    // of the latest call.
    auto faces = [&] {
        items.clear();
        f.ads.draw(pictures, {720, 1280}, items);
        std::vector<engine::PictureId> out;
        for (const auto& i : items) out.push_back(i.picture);
        return out;
    };
    auto id = [&](const char* name) { return pictures.id(name); };
    EXPECT_EQ(faces(), (std::vector<engine::PictureId>{id(SimulatedAds::kBannerPicture),
                                                        id(SimulatedAds::kRewardedPicture),
                                                        id(SimulatedAds::kClosePicture)}));
    EXPECT_EQ(items[0].rect, SimulatedAds::kBannerRect);
    EXPECT_EQ(items[1].rect, (engine::CanvasRect{0, 0, 720, 1280}));
    f.seconds(SimulatedAds::kWatchSeconds);
    EXPECT_EQ(faces()[1], id(SimulatedAds::kRewardedDonePicture));
}

// A front end prepares the pictures of drawAhead at their sizes, so they must be the very items a
// shown interstitial and banner draw; a rewarded advert waits for the player and is not among them.
TEST(SimulatedAds, DrawsAheadExactlyWhatAnInterstitialAndTheBannerWillDraw) {
    Fixture f;
    engine::PictureLibrary pictures;
    for (const char* name : {SimulatedAds::kBannerPicture, SimulatedAds::kInterstitialPicture,
                             SimulatedAds::kRewardedPicture, SimulatedAds::kClosePicture})
        pictures.add({name, "<svg/>"});
    // A tuple gives the ordering that std::set needs. Two items count as equal when picture,
    // rectangle and clip agree.
    auto key = [&](const engine::DrawItem& i) {
        return std::tuple(i.picture, i.rect.x, i.rect.y, i.rect.w, i.rect.h, i.clip.x, i.clip.y, i.clip.w, i.clip.h);
    };
    std::vector<engine::DrawItem> ahead, drawn;
    f.ads.drawAhead(pictures, {720, 1280}, ahead);
    auto banner = f.ads.createBanner("unit", engine::AdSize::Banner, engine::AdPosition::Top);
    banner->load({});
    auto interstitial = f.ads.createInterstitial("unit");
    interstitial->load({});
    f.seconds(0.5);
    interstitial->show();
    f.seconds(0.1);
    f.ads.draw(pictures, {720, 1280}, drawn);
    // decltype only names the tuple type and does not evaluate drawn[0]. Sets lose order and
    // repeats, so the size check below separately holds the drawn items to three: banner,
    // interstitial and close control.
    std::set<decltype(key(drawn[0]))> aheadKeys, drawnKeys;
    for (const auto& i : ahead) aheadKeys.insert(key(i));
    for (const auto& i : drawn) drawnKeys.insert(key(i));
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(aheadKeys, drawnKeys);
}

// ----- no network ------------------------------------------------------------------------------

// Where there is no network a load fails in the next event pass, never inside the call; a handle
// that goes first hears nothing; a load started by a subscriber fails a pass later; nothing shows.
TEST(UnavailableAds, LoadsFailInTheNextEventPassAndNothingEverShows) {
    engine::UnavailableAds ads;
    std::vector<std::string> heard;
    auto make = [&](const std::string& name) {
        auto advert = ads.createRewarded("unit");
        // name is captured by copy because the handler outlives this call; heard belongs to the
        // test and is captured by reference.
        advert->events.failedToLoad = [&heard, name](engine::RewardedAd&, const engine::AdError* e) {
            heard.push_back(name + ":" + (e ? e->message : "?"));
        };
        return advert;
    };
    // Infinity means that nothing is waiting. After a load the time is 0, so the event is due in
    // whatever pass comes next.
    EXPECT_EQ(ads.nextEventTime(), std::numeric_limits<double>::infinity());
    auto first = make("first"), gone = make("gone");
    first->load({});
    gone->load({});
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    EXPECT_EQ(ads.nextEventTime(), 0);
    gone.reset();
    std::unique_ptr<engine::RewardedAd> again;
    // Set after load() was called, yet this is the handler that runs: it is looked up at delivery,
    // not when the load starts.
    first->events.failedToLoad = [&](engine::RewardedAd&, const engine::AdError* e) {
        heard.push_back(std::string("first:") + e->message);
        again = make("again");  // the subscriber replaces the advert it hears about
        again->load({});
        // Destroys the handle whose event is being delivered, so the pass must go on without it.
        // The error is read before this, not after.
        first.reset();
    };
    // This pass delivers "first" alone. "gone" has no handle left, and the load of "again",
    // started during the pass, waits for the next one, so a subscriber that keeps retrying cannot
    // hold a pass in an endless loop.
    ads.advance(1.0 / 60);
    EXPECT_EQ(heard, std::vector<std::string>{std::string("first:") + engine::UnavailableAds::kNoNetwork});
    ads.advance(2.0 / 60);
    EXPECT_EQ(heard.back(), std::string("again:") + engine::UnavailableAds::kNoNetwork);
    EXPECT_EQ(heard.size(), 2u);

    auto banner = ads.createBanner("unit", engine::AdSize::Banner, engine::AdPosition::Top);
    banner->load({});
    banner->show();
    auto interstitial = ads.createInterstitial("unit");
    interstitial->load({});
    ads.advance(10);
    EXPECT_FALSE(interstitial->isLoaded());
    EXPECT_FALSE(again->isLoaded());
    EXPECT_TRUE(ads.onScreen().empty());
    EXPECT_FALSE(ads.touch({360, 50}));
}

}  // namespace
