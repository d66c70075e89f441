// The advertising interface the game talks to, shaped like a mobile advertising SDK (banner,
// interstitial, rewarded advert with its six events), our simulated provider behind it, and the
// provider for where there is no advert network at all.
// Engine layer (platform/).
//
// Contract: every event reaches its subscriber on the game thread, in a frame's event pass (after
// the delayed calls, before the per-frame steps), never inside a call of the game. Whoever owns an
// advert handle owns its subscriptions: destroying the handle drops the events still queued for it.
// An advert already on screen stays there until the player closes it, whatever happens to its handle
// or its scene, as a real SDK's advert covers the app until dismissed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw_list.h"
#include "platform/types.h"

namespace engine {

// Runs one of a rewarded advert's events, if subscribed, for the providers. The subscriber may
// replace (destroy) the very handle that sends it, so the callback is copied out first and nothing
// is touched after it.
template <class F, class... Args>
void emitAdEvent(const F& subscribed, Args&&... args) {
    if (!subscribed) return;
    F run = subscribed;
    run(std::forward<Args>(args)...);
}


class PictureLibrary;

struct AdRequest {};  // built with the SDK's default settings, nothing added
struct AdError {
    std::string message;
};
struct AdReward {
    double amount = 0;
    std::string type;
};
enum class AdSize { Banner };  // the SDK's standard banner
enum class AdPosition { Top };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;  // a loaded banner shows itself
    virtual void show() = 0;
    virtual void destroy() = 0;  // leaves the screen for good
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class RewardedAd {
public:
    // The six events; an empty one is not subscribed. `error` may be null (no error given).
    struct Events {
        std::function<void(RewardedAd& sender)> loaded;
        std::function<void(RewardedAd& sender, const AdError* error)> failedToLoad;
        std::function<void(RewardedAd& sender)> opening;
        std::function<void(RewardedAd& sender, const AdError* error)> failedToShow;
        std::function<void(RewardedAd& sender, const AdReward& reward)> earnedReward;
        std::function<void(RewardedAd& sender)> closed;
    };
    virtual ~RewardedAd() = default;
    Events events;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class SimulatedAds;

// The SDK. A real network's is another implementation of this interface (the web page's:
// frontends/web/web_ads.h).
class AdProvider {
public:
    virtual ~AdProvider() = default;
    // The simulation below, for the commands that drive it; null for any other provider.
    virtual SimulatedAds* simulated() { return nullptr; }
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unit, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unit) = 0;
    virtual std::unique_ptr<RewardedAd> createRewarded(const std::string& unit) = 0;

    // --- driven by the engine ---
    // Game time has reached `now` (seconds): delivers the events that are due.
    virtual void advance(double now) = 0;
    // The game time of the next event advance() will deliver by itself, infinity when none is
    // coming; a provider that cannot tell says 0 (frames then never wait for it).
    virtual double nextEventTime() const { return 0; }
    // A touch at a canvas point; true when an advert on screen took it (the game then gets none).
    virtual bool touch(Vec2 canvasPoint) { (void)canvasPoint; return false; }
    // Adds what the provider draws over the game to a frame's draw list.
    virtual void draw(const PictureLibrary& pictures, Vec2 canvas, std::vector<DrawItem>& out) const {
        (void)pictures, (void)canvas, (void)out;
    }
    // Adds what the provider may soon draw without the player asking (a banner, an interstitial),
    // at its place, for front ends that prepare pictures before they are needed.
    virtual void drawAhead(const PictureLibrary& pictures, Vec2 canvas, std::vector<DrawItem>& out) const {
        (void)pictures, (void)canvas, (void)out;
    }
    // The canvas has this size now, and the banner belongs in `band` (canvas units): the adverts
    // drawn from now on stand there.
    virtual void arrange(Vec2 canvas, CanvasRect band) { (void)canvas, (void)band; }
    // What is on screen: "banner", "interstitial", "rewarded", in that order.
    virtual std::vector<std::string> onScreen() const = 0;
    // The canvas rectangle of one of the provider's own controls ("AdvertClose"), if shown.
    virtual std::optional<CanvasRect> control(const std::string& name) const { (void)name; return std::nullopt; }
};

// Our provider: adverts that are pictures of the content, drawn full-screen over the game with a
// close control, and a banner at the top. Whether loads and shows succeed is a setting.
//   [x] banner, interstitial, rewarded   [x] all six rewarded events   [x] fill / no fill / show failure
//   [ ] a real network (this one loads no advert script; the web page's network is web_ads.h)
class SimulatedAds final : public AdProvider {
public:
    SimulatedAds* simulated() override { return this; }
    // Timings, in seconds of game time.
    static constexpr double kLoadSeconds = 0.5;     // a load completes this long after it starts
    static constexpr double kWatchSeconds = 5.0;    // a rewarded advert is watched to the end after this
    static constexpr double kRewardAmount = 10;     // what watching to the end earns
    static constexpr const char* kRewardType = "coins";
    static constexpr const char* kNoFill = "No fill";
    // Picture names the content gives the adverts (a missing one is drawn as nothing).
    static constexpr const char* kBannerPicture = "advert.banner";
    static constexpr const char* kInterstitialPicture = "advert.interstitial";
    static constexpr const char* kRewardedPicture = "advert.rewarded";
    static constexpr const char* kRewardedDonePicture = "advert.rewarded_done";
    static constexpr const char* kClosePicture = "advert.close";
    // Where a real advert sits on the 720-wide canvas: the standard 320 x 50 banner at twice the
    // size, centred at the top; the close control in the full-screen advert's top-right corner.
    // (On another canvas the banner stands centred in the scene's band for it, as large as the
    // band allows up to this size, and the close control in the same corner: see arrange.)
    static constexpr CanvasRect kBannerRect{40, 0, 640, 100};
    static constexpr CanvasRect kCloseRect{600, 20, 100, 100};

    SimulatedAds();
    ~SimulatedAds() override;

    // --- the settings (console `ads fill|nofill|showfail`) ---
    void setFill(bool fill) { fill_ = fill; }
    bool fill() const { return fill_; }
    void failNextShow() { failNextShow_ = true; }
    // The player closes the full-screen advert on screen (console `ads close`, the close control).
    // Its closed event (after the reward, if watched to the end) comes in the next frame.
    void close();

    std::unique_ptr<BannerView> createBanner(const std::string& unit, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unit) override;
    std::unique_ptr<RewardedAd> createRewarded(const std::string& unit) override;
    void advance(double now) override;
    double nextEventTime() const override;
    bool touch(Vec2 canvasPoint) override;
    void arrange(Vec2 canvas, CanvasRect band) override;
    CanvasRect bannerRect() const { return banner_; }
    CanvasRect closeRect() const { return close_; }
    void draw(const PictureLibrary& pictures, Vec2 canvas, std::vector<DrawItem>& out) const override;
    // The banner, the interstitial and its close control (a rewarded advert waits for a tap).
    void drawAhead(const PictureLibrary& pictures, Vec2 canvas, std::vector<DrawItem>& out) const override;
    std::vector<std::string> onScreen() const override;
    std::optional<CanvasRect> control(const std::string& name) const override;

    // --- used by the advert handles ---
    struct Advert;
    enum class Kind { Banner, Interstitial, Rewarded };
    std::uint64_t add(Kind kind, RewardedAd* rewarded);
    void drop(std::uint64_t id);  // the handle is gone: its queued events go with it
    // A handle's advert (null once the provider has dropped it: every use then does nothing).
    Advert* find(std::uint64_t id) const;
    bool loaded(std::uint64_t id) const;
    void load(std::uint64_t id);
    void show(std::uint64_t id);

private:
    struct Queued {
        double due;
        std::uint64_t advert;
        std::function<void(Advert&)> deliver;
    };
    void queue(std::uint64_t advert, double due, std::function<void(Advert&)> deliver);

    bool fill_ = true;
    bool failNextShow_ = false;
    CanvasRect banner_ = kBannerRect;
    CanvasRect close_ = kCloseRect;
    double now_ = 0;
    std::uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<Advert>> adverts_;
    std::vector<Queued> queue_;
    // The full-screen advert on screen: its kind, its advert (0 once that handle is gone), since when.
    struct Shown {
        Kind kind;
        std::uint64_t advert;
        double since;
        bool rewarded = false;
    };
    std::optional<Shown> shown_;
};

// Where there is no advert network (the desktop window, a web page without a publisher or whose
// network script is blocked): every rewarded advert fails to load at once, in the next frame's
// event pass; no interstitial is ever loaded, no banner ever shows, nothing is drawn or touched.
class UnavailableAds final : public AdProvider {
public:
    static constexpr const char* kNoNetwork = "No advert network";

    UnavailableAds();
    ~UnavailableAds() override;
    std::unique_ptr<BannerView> createBanner(const std::string& unit, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unit) override;
    std::unique_ptr<RewardedAd> createRewarded(const std::string& unit) override;
    void advance(double now) override;
    double nextEventTime() const override;
    std::vector<std::string> onScreen() const override { return {}; }

    // --- used by the advert handles ---
    void failLoad(RewardedAd* advert);
    void drop(RewardedAd* advert);  // the handle is gone: its queued failure goes with it

private:
    double now_ = 0;
    std::vector<RewardedAd*> failing_;     // loads to fail in the next event pass, in order
    std::vector<RewardedAd*> delivering_;  // those of the pass under way
};

}  // namespace engine
