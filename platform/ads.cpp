// The simulated advertising provider: adverts that load after a moment (or fail to, when told),
// show over the game until the player closes them, and deliver their events between frames. And
// the provider for where there is no network: loads that fail at once.
// Engine layer (platform/).
#include "platform/ads.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/scene.h"

namespace engine {

namespace {
// Game times are sums of frame times; a due time counts as reached within this much.
constexpr double kSlack = 1e-9;

bool inside(const CanvasRect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }
}  // namespace

struct SimulatedAds::Advert {
    enum class State { Idle, Loading, Loaded, Failed, Used, Destroyed };
    std::uint64_t id;
    Kind kind;
    RewardedAd* rewarded;  // the handle whose events we deliver (rewarded adverts only)
    State state = State::Idle;
    bool visible = false;  // a banner on screen
};

namespace {
// The handles the game holds. Each forwards to the provider and takes its advert with it when it goes.
template <class Base, SimulatedAds::Kind K>
class Handle : public Base {
public:
    explicit Handle(SimulatedAds& ads) : ads_(ads), id_(ads.add(K, rewardedSelf())) {}
    ~Handle() override { ads_.drop(id_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

protected:
    RewardedAd* rewardedSelf() {
        if constexpr (std::is_same_v<Base, RewardedAd>) return this;
        else return nullptr;
    }
    SimulatedAds& ads_;
    std::uint64_t id_;
};

class SimBanner final : public Handle<BannerView, SimulatedAds::Kind::Banner> {
public:
    using Handle::Handle;
    void load(const AdRequest&) override { ads_.load(id_); }
    void show() override { ads_.show(id_); }
    void destroy() override {
        auto* a = ads_.find(id_);
        if (!a) return;
        a->state = SimulatedAds::Advert::State::Destroyed;
        a->visible = false;
    }
};

class SimInterstitial final : public Handle<InterstitialAd, SimulatedAds::Kind::Interstitial> {
public:
    using Handle::Handle;
    void load(const AdRequest&) override { ads_.load(id_); }
    bool isLoaded() const override { return ads_.loaded(id_); }
    void show() override { ads_.show(id_); }
};

class SimRewarded final : public Handle<RewardedAd, SimulatedAds::Kind::Rewarded> {
public:
    using Handle::Handle;
    void load(const AdRequest&) override { ads_.load(id_); }
    bool isLoaded() const override { return ads_.loaded(id_); }
    void show() override { ads_.show(id_); }
};

}  // namespace

SimulatedAds::SimulatedAds() = default;
SimulatedAds::~SimulatedAds() = default;

std::uint64_t SimulatedAds::add(Kind kind, RewardedAd* rewarded) {
    adverts_.push_back(std::make_unique<Advert>(Advert{nextId_, kind, rewarded}));
    return nextId_++;
}

void SimulatedAds::drop(std::uint64_t id) {
    std::erase_if(adverts_, [&](const auto& a) { return a->id == id; });
    std::erase_if(queue_, [&](const Queued& q) { return q.advert == id; });
    if (shown_ && shown_->advert == id) shown_->advert = 0;  // it stays on screen until closed
}

SimulatedAds::Advert* SimulatedAds::find(std::uint64_t id) const {
    for (const auto& a : adverts_)
        if (a->id == id) return a.get();
    return nullptr;
}

bool SimulatedAds::loaded(std::uint64_t id) const {
    const Advert* a = find(id);
    return a && a->state == Advert::State::Loaded;
}

void SimulatedAds::queue(std::uint64_t advert, double due, std::function<void(Advert&)> deliver) {
    queue_.push_back({due, advert, std::move(deliver)});
}

std::unique_ptr<BannerView> SimulatedAds::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_unique<SimBanner>(*this);
}
std::unique_ptr<InterstitialAd> SimulatedAds::createInterstitial(const std::string&) {
    return std::make_unique<SimInterstitial>(*this);
}
std::unique_ptr<RewardedAd> SimulatedAds::createRewarded(const std::string&) {
    return std::make_unique<SimRewarded>(*this);
}

void SimulatedAds::load(std::uint64_t id) {
    Advert* a = find(id);
    if (!a || a->state == Advert::State::Destroyed || a->state == Advert::State::Used) return;
    a->state = Advert::State::Loading;
    bool fills = fill_;  // the setting at the moment of the request decides
    queue(id, now_ + kLoadSeconds, [fills](Advert& ad) {
        if (ad.state != Advert::State::Loading) return;  // destroyed meanwhile: it stays gone
        ad.state = fills ? Advert::State::Loaded : Advert::State::Failed;
        if (ad.kind == Kind::Banner) ad.visible = fills;  // a loaded banner shows itself
        if (!ad.rewarded) return;
        if (fills) {
            emitAdEvent(ad.rewarded->events.loaded, *ad.rewarded);
        } else {
            AdError error{kNoFill};
            emitAdEvent(ad.rewarded->events.failedToLoad, *ad.rewarded, &error);
        }
    });
}

void SimulatedAds::show(std::uint64_t id) {
    Advert* a = find(id);
    if (!a) return;
    if (a->kind == Kind::Banner) {
        if (a->state == Advert::State::Loaded) a->visible = true;
        return;
    }
    if (a->state != Advert::State::Loaded || shown_) return;  // one full-screen advert at a time
    a->state = Advert::State::Used;  // a full-screen advert shows once
    if (failNextShow_) {
        failNextShow_ = false;
        queue(id, now_, [](Advert& ad) {
            AdError error{"The advert could not be shown"};
            if (ad.rewarded) emitAdEvent(ad.rewarded->events.failedToShow, *ad.rewarded, &error);
        });
        return;
    }
    shown_ = Shown{a->kind, id, now_};
    queue(id, now_, [](Advert& ad) {
        if (ad.rewarded) emitAdEvent(ad.rewarded->events.opening, *ad.rewarded);
    });
}

void SimulatedAds::close() {
    if (!shown_) return;
    Shown closing = *shown_;
    shown_.reset();
    if (closing.advert == 0) return;
    queue(closing.advert, now_, [](Advert& ad) {
        if (ad.rewarded) emitAdEvent(ad.rewarded->events.closed, *ad.rewarded);
    });
}

double SimulatedAds::nextEventTime() const {
    double next = std::numeric_limits<double>::infinity();
    if (shown_ && shown_->kind == Kind::Rewarded && !shown_->rewarded) next = shown_->since + kWatchSeconds - kSlack;
    for (const Queued& q : queue_) next = std::min(next, q.due - kSlack);
    return next;
}

void SimulatedAds::advance(double now) {
    now_ = now;
    // Watched to the end: the reward comes while the advert is still on screen.
    if (shown_ && shown_->kind == Kind::Rewarded && !shown_->rewarded &&
        now_ + kSlack >= shown_->since + kWatchSeconds) {
        shown_->rewarded = true;
        if (shown_->advert != 0)
            queue(shown_->advert, now_, [](Advert& ad) {
                AdReward reward{kRewardAmount, kRewardType};
                emitAdEvent(ad.rewarded->events.earnedReward, *ad.rewarded, reward);
            });
    }
    // Due events in the order they were queued; what they queue waits for a later frame.
    std::vector<Queued> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= now_ + kSlack) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (Queued& q : due)
        if (Advert* a = find(q.advert)) q.deliver(*a);  // its handle may have gone meanwhile
}

void SimulatedAds::arrange(Vec2 canvas, CanvasRect band) {
    // The banner keeps its shape, as large as the band allows up to its own size, in the band's middle.
    const float fit = std::min({1.0f, band.w / kBannerRect.w, band.h / kBannerRect.h});
    const float w = kBannerRect.w * fit, h = kBannerRect.h * fit;
    banner_ = {band.x + (band.w - w) / 2, band.y + (band.h - h) / 2, w, h};
    close_ = {canvas.x - (720 - kCloseRect.x), kCloseRect.y, kCloseRect.w, kCloseRect.h};
}

bool SimulatedAds::touch(Vec2 p) {
    if (shown_) {
        if (inside(close_, p)) close();
        return true;  // a full-screen advert takes every touch
    }
    for (const auto& a : adverts_)
        if (a->visible && inside(banner_, p)) return true;
    return false;
}

namespace {

// Adds picture NAME of the content at `rect`; a picture the content lacks is drawn as nothing.
void putPicture(const PictureLibrary& pictures, const char* name, CanvasRect rect, std::vector<DrawItem>& out) {
    PictureId id = pictures.id(name);
    if (id != kNoPicture) out.push_back({id, rect, rect, 1.0f});
}

}  // namespace

void SimulatedAds::draw(const PictureLibrary& pictures, Vec2 canvas, std::vector<DrawItem>& out) const {
    auto put = [&](const char* name, CanvasRect rect) { putPicture(pictures, name, rect, out); };
    if (std::any_of(adverts_.begin(), adverts_.end(), [](const auto& a) { return a->visible; }))
        put(kBannerPicture, banner_);
    if (!shown_) return;
    const char* face = shown_->kind == Kind::Interstitial ? kInterstitialPicture
                       : shown_->rewarded                 ? kRewardedDonePicture
                                                          : kRewardedPicture;
    put(face, {0, 0, canvas.x, canvas.y});
    put(kClosePicture, close_);
}

void SimulatedAds::drawAhead(const PictureLibrary& pictures, Vec2 canvas, std::vector<DrawItem>& out) const {
    putPicture(pictures, kBannerPicture, banner_, out);
    putPicture(pictures, kInterstitialPicture, {0, 0, canvas.x, canvas.y}, out);
    putPicture(pictures, kClosePicture, close_, out);
}

std::vector<std::string> SimulatedAds::onScreen() const {
    std::vector<std::string> out;
    if (std::any_of(adverts_.begin(), adverts_.end(), [](const auto& a) { return a->visible; }))
        out.push_back("banner");
    if (shown_) out.push_back(shown_->kind == Kind::Interstitial ? "interstitial" : "rewarded");
    return out;
}

std::optional<CanvasRect> SimulatedAds::control(const std::string& name) const {
    if (name == "AdvertClose" && shown_) return close_;
    return std::nullopt;
}

// --- no network ---

namespace {
class NoBanner final : public BannerView {
public:
    void load(const AdRequest&) override {}
    void show() override {}
    void destroy() override {}
};

class NoInterstitial final : public InterstitialAd {
public:
    void load(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
};

class NoRewarded final : public RewardedAd {
public:
    explicit NoRewarded(UnavailableAds& ads) : ads_(ads) {}
    ~NoRewarded() override { ads_.drop(this); }
    NoRewarded(const NoRewarded&) = delete;
    NoRewarded& operator=(const NoRewarded&) = delete;
    void load(const AdRequest&) override { ads_.failLoad(this); }
    bool isLoaded() const override { return false; }
    void show() override {}

private:
    UnavailableAds& ads_;
};
}  // namespace

UnavailableAds::UnavailableAds() = default;
UnavailableAds::~UnavailableAds() = default;

std::unique_ptr<BannerView> UnavailableAds::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_unique<NoBanner>();
}
std::unique_ptr<InterstitialAd> UnavailableAds::createInterstitial(const std::string&) {
    return std::make_unique<NoInterstitial>();
}
std::unique_ptr<RewardedAd> UnavailableAds::createRewarded(const std::string&) {
    return std::make_unique<NoRewarded>(*this);
}

void UnavailableAds::failLoad(RewardedAd* advert) { failing_.push_back(advert); }
void UnavailableAds::drop(RewardedAd* advert) {
    std::erase(failing_, advert);
    std::erase(delivering_, advert);
}

double UnavailableAds::nextEventTime() const {
    return failing_.empty() ? std::numeric_limits<double>::infinity() : now_;
}

void UnavailableAds::advance(double now) {
    now_ = now;
    // The failures due now, in order; a subscriber may drop (replace) any advert meanwhile, and a
    // load it starts fails in the next pass.
    delivering_ = std::exchange(failing_, {});
    while (!delivering_.empty()) {
        RewardedAd* advert = delivering_.front();
        delivering_.erase(delivering_.begin());
        AdError error{kNoNetwork};
        emitAdEvent(advert->events.failedToLoad, *advert, &error);
    }
}

}  // namespace engine
