// Adverts from a real network on the web page: the network's games script, spoken to through its
// Ad Placement API (adBreak and adConfig) for the interstitial and the rewarded adverts, and a
// display ad unit (its <ins> element) for the banner, all behind engine::AdProvider. The page's
// script (escape.js, "adverts") makes the calls; this side keeps each advert's state and turns
// what the network's callbacks say into the interface's events. Front end (frontends/web); no
// Emscripten here, so that the mapping is tested natively.
//
//   [x] rewarded: a load is a 'reward' break; beforeReward = loaded (its showAdFn kept by the page),
//       show() calls it; adViewed = reward earned then closed; adDismissed = closed; adBreakDone
//       with any other status = failed to load, or failed to show after a show()
//   [x] interstitial: loaded while the API says it is ready; show() asks for a 'start' break
//   [x] beforeAd .. afterAd: the game's touches are held (the page pauses its sound itself)
//   [x] banner: placed by the page in the band above the picture, removed by destroy()
//   [x] events reach the game in a frame's event pass, never inside a call or a callback
//   [x] the callbacks in any order the API allows (adBreakDone's own status settles a break whose
//       adViewed or adDismissed never came; whatever comes after a break settled changes nothing)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads.h"

namespace web {

// What the page does for the provider. Each break and banner has an id of the provider's, which
// the page hands back with every callback of it (PlacementAds::report).
class AdPage {
public:
    virtual ~AdPage() = default;
    // adBreak({type: 'reward', ...}) for the unit.
    virtual void requestReward(std::uint64_t breakId, const std::string& unit) = 0;
    // Calls the showAdFn that break's beforeReward handed over.
    virtual void showReward(std::uint64_t breakId) = 0;
    // Whether the API has said it is ready (adConfig's onReady) and the script can be had.
    virtual bool ready() const = 0;
    // adBreak({type: 'start', ...}) for the unit.
    virtual void requestInterstitial(std::uint64_t breakId, const std::string& unit) = 0;
    // Places the display unit in the band above the picture and pushes it; takes it out again.
    virtual void placeBanner(std::uint64_t bannerId, const std::string& unit) = 0;
    virtual void removeBanner(std::uint64_t bannerId) = 0;
};

class PlacementAds final : public engine::AdProvider {
public:
    // The reward the API does not name: one of "reward" for watching to the end.
    static constexpr double kRewardAmount = 1;
    static constexpr const char* kRewardType = "reward";

    explicit PlacementAds(std::unique_ptr<AdPage> page);
    ~PlacementAds() override;

    // A callback of the network for break or banner ID, at any time (the page calls this): WHAT is
    // beforeReward, beforeAd, afterAd, adViewed, adDismissed, adBreakDone (with the break's
    // STATUS), or, for a banner, filled / unfilled. Only notes it: the game hears of it in the
    // next frame's event pass.
    void report(std::uint64_t id, std::string_view what, std::string_view status = {});
    // True between a beforeAd and its afterAd (or its break's end).
    bool covering() const { return covering_ != 0; }

    std::unique_ptr<engine::BannerView> createBanner(const std::string& unit, engine::AdSize size,
                                                     engine::AdPosition position) override;
    std::unique_ptr<engine::InterstitialAd> createInterstitial(const std::string& unit) override;
    std::unique_ptr<engine::RewardedAd> createRewarded(const std::string& unit) override;
    void advance(double now) override;
    // Callbacks come from the page whenever they come: frames never wait for them.
    double nextEventTime() const override { return 0; }
    bool touch(engine::Vec2 canvasPoint) override;
    std::vector<std::string> onScreen() const override;

    // --- used by the advert handles ---
    struct Rewarded;
    void loadReward(Rewarded& advert);
    void showReward(Rewarded& advert);
    void dropReward(Rewarded& advert);
    bool interstitialReady() const;
    void showInterstitial(const std::string& unit);
    std::uint64_t placeBanner(const std::string& unit);
    void removeBanner(std::uint64_t id);

private:
    // One break asked of the network at a time (the API answers a new break by ending the one
    // before as 'ignored'): the rewarded adverts waiting for one share it, and the one that shows
    // uses it up; the others wait for the next.
    struct Break {
        std::uint64_t id = 0;
        bool reward = false;
        bool ready = false;         // beforeReward came
        bool used = false;          // an advert's show() called its showAdFn
        Rewarded* shown = nullptr;  // that advert, while its handle lives
        bool settled = false;       // the shown advert heard its end
    };
    void queue(Rewarded* advert, std::function<void(Rewarded&)> deliver);
    void ask();  // a reward break for the adverts waiting, if none is under way
    void settle(Break& b, std::string_view status);
    void endBreak(std::string_view status);

    std::unique_ptr<AdPage> page_;
    std::uint64_t nextId_ = 1;
    std::optional<Break> break_;
    std::uint64_t covering_ = 0;  // the break on screen (beforeAd came), 0 for none
    bool coveringReward_ = false;
    std::vector<Rewarded*> adverts_;
    std::vector<std::pair<std::uint64_t, bool>> banners_;  // placed banners, and whether each filled
    struct Queued {
        Rewarded* advert;
        std::function<void(Rewarded&)> deliver;
    };
    std::vector<Queued> queue_, delivering_;
};

}  // namespace web
