// The web page's adverts from the network's Ad Placement API: each advert's state, and the
// network's callbacks turned into the interface's events (web_ads.h). Front end (frontends/web).
#include "frontends/web/web_ads.h"

#include <algorithm>
#include <utility>

namespace web {

namespace {
// The statuses with which a break showed its advert; every other one showed nothing.
bool showed(std::string_view status) { return status == "viewed" || status == "dismissed"; }

}  // namespace

struct PlacementAds::Rewarded final : engine::RewardedAd {
    enum class State { Idle, Waiting, Loaded, Showing, Done };
    Rewarded(PlacementAds& ads, std::string unit) : ads(ads), unit(std::move(unit)) {}
    ~Rewarded() override { ads.dropReward(*this); }
    Rewarded(const Rewarded&) = delete;
    Rewarded& operator=(const Rewarded&) = delete;
    void load(const engine::AdRequest&) override { ads.loadReward(*this); }
    bool isLoaded() const override { return state == State::Loaded; }
    void show() override { ads.showReward(*this); }

    PlacementAds& ads;
    std::string unit;
    State state = State::Idle;
};

namespace {
class PageInterstitial final : public engine::InterstitialAd {
public:
    PageInterstitial(PlacementAds& ads, std::string unit) : ads_(ads), unit_(std::move(unit)) {}
    void load(const engine::AdRequest&) override {}  // the network preloads its breaks itself
    bool isLoaded() const override { return ads_.interstitialReady(); }
    void show() override { ads_.showInterstitial(unit_); }

private:
    PlacementAds& ads_;
    std::string unit_;
};

class PageBanner final : public engine::BannerView {
public:
    PageBanner(PlacementAds& ads, std::string unit) : ads_(ads), unit_(std::move(unit)) {}
    ~PageBanner() override { destroy(); }
    PageBanner(const PageBanner&) = delete;
    PageBanner& operator=(const PageBanner&) = delete;
    void load(const engine::AdRequest&) override {
        if (!id_ && !destroyed_) id_ = ads_.placeBanner(unit_);
    }
    void show() override {}  // a placed banner shows itself once it fills
    void destroy() override {
        destroyed_ = true;
        if (id_) ads_.removeBanner(std::exchange(id_, 0));
    }

private:
    PlacementAds& ads_;
    std::string unit_;
    std::uint64_t id_ = 0;
    bool destroyed_ = false;
};
}  // namespace

PlacementAds::PlacementAds(std::unique_ptr<AdPage> page) : page_(std::move(page)) {}
PlacementAds::~PlacementAds() = default;

std::unique_ptr<engine::BannerView> PlacementAds::createBanner(const std::string& unit, engine::AdSize,
                                                               engine::AdPosition) {
    return std::make_unique<PageBanner>(*this, unit);
}
std::unique_ptr<engine::InterstitialAd> PlacementAds::createInterstitial(const std::string& unit) {
    return std::make_unique<PageInterstitial>(*this, unit);
}
std::unique_ptr<engine::RewardedAd> PlacementAds::createRewarded(const std::string& unit) {
    auto advert = std::make_unique<Rewarded>(*this, unit);
    adverts_.push_back(advert.get());
    return advert;
}

void PlacementAds::queue(Rewarded* advert, std::function<void(Rewarded&)> deliver) {
    queue_.push_back({advert, std::move(deliver)});
}

void PlacementAds::advance(double) {
    // What the network said since the last pass, in order; what the subscribers start is heard
    // in a later pass.
    delivering_ = std::exchange(queue_, {});
    while (!delivering_.empty()) {
        Queued q = std::move(delivering_.front());
        delivering_.erase(delivering_.begin());
        q.deliver(*q.advert);
    }
}

void PlacementAds::loadReward(Rewarded& a) {
    if (a.state == Rewarded::State::Showing) return;
    a.state = Rewarded::State::Waiting;
    if (break_ && break_->reward && break_->ready && !break_->used) {
        a.state = Rewarded::State::Loaded;
        queue(&a, [](Rewarded& r) { emitAdEvent(r.events.loaded, r); });
        return;
    }
    ask();
}

void PlacementAds::ask() {
    if (break_) return;
    auto waiting = std::find_if(adverts_.begin(), adverts_.end(),
                                [](const Rewarded* a) { return a->state == Rewarded::State::Waiting; });
    if (waiting == adverts_.end()) return;
    break_ = Break{nextId_++, true};
    page_->requestReward(break_->id, (*waiting)->unit);
}

void PlacementAds::showReward(Rewarded& a) {
    if (a.state != Rewarded::State::Loaded || !break_ || !break_->ready || break_->used) return;
    break_->used = true;
    break_->shown = &a;
    a.state = Rewarded::State::Showing;
    // The break is used up: the others that shared it wait for the next.
    for (Rewarded* other : adverts_)
        if (other->state == Rewarded::State::Loaded) other->state = Rewarded::State::Waiting;
    page_->showReward(break_->id);
}

void PlacementAds::dropReward(Rewarded& a) {
    std::erase(adverts_, &a);
    auto mine = [&](const Queued& q) { return q.advert == &a; };
    std::erase_if(queue_, mine);
    std::erase_if(delivering_, mine);
    if (break_ && break_->shown == &a) break_->shown = nullptr;  // its advert stays up until closed
}

bool PlacementAds::interstitialReady() const {
    // (A reward break nobody has shown gives way: the network ends it as the new one is asked for.)
    return page_->ready() && !covering_ && !(break_ && (!break_->reward || break_->used));
}

void PlacementAds::showInterstitial(const std::string& unit) {
    if (!interstitialReady()) return;
    if (break_) endBreak("ignored");
    break_ = Break{nextId_++, false};
    page_->requestInterstitial(break_->id, unit);
}

std::uint64_t PlacementAds::placeBanner(const std::string& unit) {
    std::uint64_t id = nextId_++;
    banners_.emplace_back(id, false);
    page_->placeBanner(id, unit);
    return id;
}

void PlacementAds::removeBanner(std::uint64_t id) {
    if (std::erase_if(banners_, [id](const auto& b) { return b.first == id; })) page_->removeBanner(id);
}

void PlacementAds::report(std::uint64_t id, std::string_view what, std::string_view status) {
    for (auto& [banner, filled] : banners_) {
        if (banner != id) continue;
        if (what == "filled" || what == "unfilled") filled = what == "filled";
        return;
    }
    if (what == "afterAd" && covering_ == id) covering_ = 0;
    if (!break_ || break_->id != id) return;  // a break already over: nothing more to say
    Break& b = *break_;
    if (what == "beforeReward") {
        if (!b.reward || b.ready || b.used) return;
        b.ready = true;
        for (Rewarded* a : adverts_) {
            if (a->state != Rewarded::State::Waiting) continue;
            a->state = Rewarded::State::Loaded;
            queue(a, [](Rewarded& r) { emitAdEvent(r.events.loaded, r); });
        }
    } else if (what == "beforeAd") {
        // (An advert the player did not ask for covers the game too, and holds its touches.)
        covering_ = id;
        coveringReward_ = b.reward;
        if (b.shown && !b.settled) queue(b.shown, [](Rewarded& r) { emitAdEvent(r.events.opening, r); });
    } else if (what == "adViewed") {
        settle(b, "viewed");
    } else if (what == "adDismissed") {
        settle(b, "dismissed");
    } else if (what == "adBreakDone") {
        endBreak(status);
    }
}

void PlacementAds::settle(Break& b, std::string_view status) {
    if (!b.shown || b.settled) return;
    b.settled = true;
    Rewarded* a = b.shown;
    a->state = Rewarded::State::Done;
    if (status == "viewed")
        queue(a, [](Rewarded& r) { emitAdEvent(r.events.earnedReward, r, engine::AdReward{kRewardAmount, kRewardType}); });
    queue(a, [](Rewarded& r) { emitAdEvent(r.events.closed, r); });
}

void PlacementAds::endBreak(std::string_view status) {
    Break& b = *break_;
    if (covering_ == b.id) covering_ = 0;  // (its afterAd, if it comes later, changes nothing)
    if (showed(status)) {
        settle(b, status);
    } else if (b.shown && !b.settled) {
        b.settled = true;
        b.shown->state = Rewarded::State::Done;
        engine::AdError error{std::string(status)};
        queue(b.shown, [error](Rewarded& r) { emitAdEvent(r.events.failedToShow, r, &error); });
    }
    if (!b.used && !showed(status)) {
        // Nothing could be had: every advert waiting for this break failed to load.
        engine::AdError error{std::string(status)};
        for (Rewarded* a : adverts_) {
            if (a->state != Rewarded::State::Waiting && a->state != Rewarded::State::Loaded) continue;
            a->state = Rewarded::State::Done;
            queue(a, [error](Rewarded& r) { emitAdEvent(r.events.failedToLoad, r, &error); });
        }
    }
    break_.reset();
    ask();
}

bool PlacementAds::touch(engine::Vec2) { return covering_ != 0; }

std::vector<std::string> PlacementAds::onScreen() const {
    std::vector<std::string> out;
    if (std::any_of(banners_.begin(), banners_.end(), [](const auto& b) { return b.second; }))
        out.push_back("banner");
    if (covering_) out.push_back(coveringReward_ ? "rewarded" : "interstitial");
    return out;
}

}  // namespace web
