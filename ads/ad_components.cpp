// Class tables of the advert components and the review hook. Game layer (ads/).
#include "ads/ad_components.h"

#include "game/move_manager.h"
#include "platform/engine.h"

namespace game {
namespace {
const engine::Step<ReviewManager> kReview1{"PushButtonReview_1"};
}

void AdmobReward::describe(engine::Describe<AdmobReward>& d) {
    d.field("Android_Reward", &AdmobReward::Android_Reward).field("LoadMiss", &AdmobReward::LoadMiss);
    d.field("Kouryaku_In", &AdmobReward::Kouryaku_In).field("clear_In", &AdmobReward::clear_In);
    d.link("conect", &AdmobReward::conect, "MoveManager");
}

void AdMobBanner::describe(engine::Describe<AdMobBanner>& d) { d.field("Android_Banner", &AdMobBanner::Android_Banner); }

void ReviewManager::describe(engine::Describe<ReviewManager>& d) {
    d.link("conect", &ReviewManager::conect, "MoveManager");
    d.handler("PushButtonReview_0", &ReviewManager::PushButtonReview_0);
    d.step("PushButtonReview_1", &ReviewManager::PushButtonReview_1);
}

void ReviewManager::PushButtonReview_0() {
    if (conect->door == 1) invoke(kReview1, 10);
}

}  // namespace game
