// The rewarded-advert gates, the banner, the title's interstitial and the review hook: their class
// tables, the adverts they request and what their events do. Game layer (ads/).
#include "state/ad_components.h"

#include <cstdio>
#include <cstdlib>

#include "state/move_manager.h"
#include "state/title_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/text_format.h"

namespace game {
namespace {
const engine::Step<ReviewManager> kReview1{"PushButtonReview_1"};
const engine::Step<AdMobinterstitial> kInter{"INTER"};

constexpr double kReviewDelay = 10.0;
constexpr double kInterDelay = 4.5;  // half a second before the title loads the game scene

// The shortest text that reads back as `value` ("10", "2.5").
std::string decimal(double value) {
    if (value > -1e15 && value < 1e15 && value == double(static_cast<long long>(value))) {
        char text[40];
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        return text;
    }
    return engine::formatDecimal(value);
}
}  // namespace

// ----- the rewarded-advert gates ----------------------------------------------------------------

void AdmobReward::describe(engine::Describe<AdmobReward>& d) {
    using R = AdmobReward;
    d.field("Android_Reward", &R::Android_Reward).field("LoadMiss", &R::LoadMiss);
    d.field("Kouryaku_In", &R::Kouryaku_In).field("clear_In", &R::clear_In);
    d.link("conect", &R::conect, "MoveManager");
    d.handler("UserChoseToWatchAd", &R::UserChoseToWatchAd);
    d.handler("CreateAndLoadRewardedAd", &R::CreateAndLoadRewardedAd);
}

std::unique_ptr<engine::RewardedAd> AdmobReward::createAdvert() {
    return engine().ads().createRewarded(Android_Reward);
}

void AdmobReward::awake() {
    // The first advert hears every event, so that a failure to load or to show is recorded.
    rewardedAd = createAdvert();
    auto& on = rewardedAd->events;
    on.loaded = [this](engine::RewardedAd& s) { HandleRewardedAdLoaded(s); };
    on.failedToLoad = [this](engine::RewardedAd& s, const engine::AdError* e) { HandleRewardedAdFailedToLoad(s, e); };
    on.opening = [this](engine::RewardedAd& s) { HandleRewardedAdOpening(s); };
    on.failedToShow = [this](engine::RewardedAd& s, const engine::AdError* e) { HandleRewardedAdFailedToShow(s, e); };
    on.earnedReward = [this](engine::RewardedAd& s, const engine::AdReward& r) { HandleUserEarnedReward(s, r); };
    on.closed = [this](engine::RewardedAd& s) { HandleRewardedAdClosed(s); };
    rewardedAd->load(engine::AdRequest{});
}

void AdmobReward::CreateAndLoadRewardedAd() {
    // Replacements hear only loaded, reward and closed: their failures are not recorded.
    rewardedAd = createAdvert();
    auto& on = rewardedAd->events;
    on.loaded = [this](engine::RewardedAd& s) { HandleRewardedAdLoaded(s); };
    on.earnedReward = [this](engine::RewardedAd& s, const engine::AdReward& r) { HandleUserEarnedReward(s, r); };
    on.closed = [this](engine::RewardedAd& s) { HandleRewardedAdClosed(s); };
    rewardedAd->load(engine::AdRequest{});
}

void AdmobReward::UserChoseToWatchAd() {
    if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
}

void AdmobReward::log(const std::string& line) { engine().log().line(line); }

void AdmobReward::HandleRewardedAdLoaded(engine::RewardedAd&) { log("HandleRewardedAdLoaded event received"); }

void AdmobReward::HandleRewardedAdFailedToLoad(engine::RewardedAd&, const engine::AdError* error) {
    LoadMiss = 1;
    log("HandleRewardedAdFailedToLoad event received with message: " + (error ? error->message : std::string()));
}

void AdmobReward::HandleRewardedAdOpening(engine::RewardedAd&) { log("HandleRewardedAdOpening event received"); }

void AdmobReward::HandleRewardedAdFailedToShow(engine::RewardedAd&, const engine::AdError*) {
    LoadMiss = 1;
    log("HandleRewardedAdFailedToShow event received with message: ");
}

void AdmobReward::HandleUserEarnedReward(engine::RewardedAd&, const engine::AdReward& reward) {
    log("HandleRewardedAdRewarded event received for " + decimal(reward.amount) + " " + reward.type);
}

void AdmobReward::HandleRewardedAdClosed(engine::RewardedAd&) {
    log("HandleRewardedAdClosed event received");
    // The next advert starts loading first; this replaces the advert whose event this is.
    CreateAndLoadRewardedAd();
    if (clear_In == 0) {
        Kouryaku_In = 1;
        conect->AAAAKouryaku_Open();
    } else if (clear_In == 1) {
        conect->AAAAOmkPlay();
    }
}

// ----- the banner -------------------------------------------------------------------------------

void AdMobBanner::describe(engine::Describe<AdMobBanner>& d) {
    d.field("Android_Banner", &AdMobBanner::Android_Banner);
    d.handler("PushdestroyButton", &AdMobBanner::PushdestroyButton);
    d.handler("PushStartButton", &AdMobBanner::PushStartButton);
}

void AdMobBanner::awake() {
    // A banner object kept from an earlier load of this scene hands over to this one: its banner
    // leaves the screen and its object goes with the next load, so there is never a second banner
    // on screen, nor a pile of banner objects growing with every reload.
    for (engine::Component* c : scene().components()) {
        auto* kept = engine::componentCast<AdMobBanner>(c);
        if (!kept || kept == this || !kept->object().survivesLoad()) continue;
        kept->PushdestroyButton();
        kept->object().setSurvivesLoad(false);
    }
    object().setSurvivesLoad(true);
    bannerView = engine().ads().createBanner(Android_Banner, engine::AdSize::Banner, engine::AdPosition::Top);
    bannerView->load(engine::AdRequest{});
}

void AdMobBanner::PushdestroyButton() {
    if (bannerView) bannerView->destroy();
}

void AdMobBanner::PushStartButton() {
    if (bannerView) bannerView->show();
}

// ----- the title's interstitial -----------------------------------------------------------------

void AdMobinterstitial::describe(engine::Describe<AdMobinterstitial>& d) {
    using I = AdMobinterstitial;
    d.link("conect", &I::conect, "TitleManager");
    d.field("Android_Interstitial", &I::Android_Interstitial);
    d.handler("RequestInterstitial", &I::RequestInterstitial);
    d.handler("Push_Interstitial", &I::Push_Interstitial).handler("Push_Interstitial_2", &I::Push_Interstitial_2);
    d.step("INTER", &I::INTER);
}

void AdMobinterstitial::start() { RequestInterstitial(); }

void AdMobinterstitial::RequestInterstitial() {
    interstitial = engine().ads().createInterstitial(Android_Interstitial);
    interstitial->load(engine::AdRequest{});
}

void AdMobinterstitial::Push_Interstitial() {
    if (conect->Date2 == 0) invoke(kInter, kInterDelay);
}

void AdMobinterstitial::Push_Interstitial_2() {
    if (conect->Date2 == 1) invoke(kInter, kInterDelay);
}

void AdMobinterstitial::INTER() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

// ----- the review hook --------------------------------------------------------------------------

void ReviewManager::describe(engine::Describe<ReviewManager>& d) {
    d.link("conect", &ReviewManager::conect, "MoveManager");
    d.handler("PushButtonReview_0", &ReviewManager::PushButtonReview_0);
    d.step("PushButtonReview_1", &ReviewManager::PushButtonReview_1);
}

void ReviewManager::PushButtonReview_0() {
    if (conect->door == 1) invoke(kReview1, kReviewDelay);
}

}  // namespace game
