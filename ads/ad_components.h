// The advert components of the game scene: the two rewarded-advert gates, the banner and the
// review hook. Game layer (ads/).
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace game {

class MoveManager;

// A rewarded-advert gate: "AdmobReward" guards the hint pages, "AdmobReward2" the bonus stage.
// One class serves both objects.
class AdmobReward : public engine::Component {
public:
    static constexpr const char* kType = "AdmobReward";
    static void describe(engine::Describe<AdmobReward>& d);

    std::string Android_Reward;  // unit identifier, a scene setting
    int LoadMiss = 0;            // 1 once an advert failed to load or show
    int Kouryaku_In = 0;         // 1 after an advert closed before the ending
    int clear_In = 0;            // 1 once an exit door was pressed
    engine::Link<MoveManager> conect;  // "MoveManager"
};

class AdMobBanner : public engine::Component {
public:
    static constexpr const char* kType = "AdMobBanner";
    static void describe(engine::Describe<AdMobBanner>& d);

    std::string Android_Banner;  // unit identifier, a scene setting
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
