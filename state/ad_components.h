// The advert components: the two rewarded-advert gates and the banner of the game scene, the
// title's interstitial, and the review hook. Game layer, shared state (state/; its methods are defined in ads/).
#pragma once

#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/component.h"
#include "platform/object.h"

namespace game {

class MoveManager;
class TitleManager;

// A rewarded-advert gate: "AdmobReward" guards the hint pages, "AdmobReward2" the bonus stage.
// One class serves both objects. Closing its advert opens the feature; a failure opens it free.
class AdmobReward : public engine::Component {
public:
    static constexpr const char* kType = "AdmobReward";
    static void describe(engine::Describe<AdmobReward>& d);

    std::string Android_Reward;  // unit identifier, a scene setting
    int LoadMiss = 0;            // 1 once an advert failed to load or show
    int Kouryaku_In = 0;         // 1 after an advert closed before the ending
    int clear_In = 0;            // 1 once an exit door was pressed
    engine::Link<MoveManager> conect;  // "MoveManager"
    std::unique_ptr<engine::RewardedAd> rewardedAd;  // the current advert, replaced after each close

    void UserChoseToWatchAd();
    void CreateAndLoadRewardedAd();

    // The advertising SDK's events.
    void HandleRewardedAdLoaded(engine::RewardedAd& sender);
    void HandleRewardedAdFailedToLoad(engine::RewardedAd& sender, const engine::AdError* error);
    void HandleRewardedAdOpening(engine::RewardedAd& sender);
    void HandleRewardedAdFailedToShow(engine::RewardedAd& sender, const engine::AdError* error);
    void HandleUserEarnedReward(engine::RewardedAd& sender, const engine::AdReward& reward);
    void HandleRewardedAdClosed(engine::RewardedAd& sender);

    void awake() override;  // the first advert is requested as the object is created

private:
    std::unique_ptr<engine::RewardedAd> createAdvert();
    void log(const std::string& line);
};

// The banner at the top of the screen. Its object survives scene loads, so the banner stays until
// an exit door destroys it.
class AdMobBanner : public engine::Component {
public:
    static constexpr const char* kType = "AdMobBanner";
    static void describe(engine::Describe<AdMobBanner>& d);

    std::string Android_Banner;  // unit identifier, a scene setting
    std::unique_ptr<engine::BannerView> bannerView;

    void PushdestroyButton();
    void PushStartButton();

    void awake() override;
};

// The title's full-screen advert, shown 4.5 s after a start button, just before the game scene loads.
class AdMobinterstitial : public engine::Component {
public:
    static constexpr const char* kType = "AdMobinterstitial";
    static void describe(engine::Describe<AdMobinterstitial>& d);

    engine::Link<TitleManager> conect;  // "TitleManager"
    std::string Android_Interstitial;   // unit identifier, a scene setting
    std::unique_ptr<engine::InterstitialAd> interstitial;

    void RequestInterstitial();
    void Push_Interstitial();
    void Push_Interstitial_2();
    void INTER();

    void start() override;
};

// The hook for asking the player for a review; its second step does nothing in this game.
class ReviewManager : public engine::Component {
public:
    static constexpr const char* kType = "ReviewManager";
    static void describe(engine::Describe<ReviewManager>& d);

    engine::Link<MoveManager> conect;  // "MoveManager"

    void PushButtonReview_0();
    void PushButtonReview_1() {}
};

}  // namespace game
