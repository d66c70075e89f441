// TitleManager's class table, scene start, frame step, handlers and steps. Game layer (game/).
#include "state/title_manager.h"

#include "game/progress_keys.h"
#include "platform/engine.h"

namespace game {
namespace {
const engine::Step<TitleManager> kGameScene{"GAMESCENE"};
const engine::Step<TitleManager> kFadeinDelete{"FadeinDelete"};

constexpr double kGameSceneDelay = 5.0;     // from the choice to the game scene
constexpr double kFadeinDeleteDelay = 2.5;  // the opening cover stays this long
}  // namespace

void TitleManager::describe(engine::Describe<TitleManager>& d) {
    using T = TitleManager;
    d.field("audioSource", &T::audioSource).field("GAME", &T::GAME).field("push2", &T::push2);
    d.field("Date2", &T::Date2);
    d.field("Fadewall", &T::Fadewall).required();
    d.field("NewGameCheck", &T::NewGameCheck).required();
    d.field("Fadeinwall", &T::Fadeinwall).required();
    d.field("Button_Go", &T::Button_Go).required();
    d.field("continuity_Go", &T::continuity_Go).required();
    d.field("PrivacyPolicy_Url", &T::PrivacyPolicy_Url).required();

    d.handler("PushNewGame", &T::PushNewGame).handler("NewGameCheck_Yes", &T::NewGameCheck_Yes);
    d.handler("NewGameCheck_No", &T::NewGameCheck_No).handler("PushLoadGame", &T::PushLoadGame);
    d.handler("AAPush_Puraibasi", &T::AAPush_Puraibasi);
    d.step("GAMESCENE", &T::GAMESCENE).step("FadeinDelete", &T::FadeinDelete);
}

void TitleManager::start() {
    // Only an exact 1 means a game was started on this device before.
    if (engine().store().get(kKeyDate2, 0) == 1) Date2 = 1;
    audioSource = engine().soundPlayer(object());
    invoke(kFadeinDelete, kFadeinDeleteDelay);
    Button_Go->setActive(true);
    // The frame step keeps this up; setting it now as well means a tap before the first frame
    // already finds the continue button as the saved game says.
    syncContinue();
}

void TitleManager::update() { syncContinue(); }

void TitleManager::syncContinue() {
    if (engine::Button* button = continuity_Go->button()) button->pressable = Date2 == 1;
}

void TitleManager::PushNewGame() {
    if (Date2 != 0) {
        NewGameCheck->setActive(true);
        play(push2);
        return;
    }
    engine().store().eraseAll();
    startGame();
}

void TitleManager::NewGameCheck_Yes() {
    engine().store().eraseAll();
    startGame();
    NewGameCheck->setActive(false);
}

void TitleManager::NewGameCheck_No() {
    NewGameCheck->setActive(false);
    play(push2);
}

void TitleManager::PushLoadGame() {
    if (Date2 != 1) return;
    startGame();
    NewGameCheck->setActive(false);
}

void TitleManager::startGame() {
    play(GAME);
    invoke(kGameScene, kGameSceneDelay);
    Fadewall->setActive(true);
}

void TitleManager::GAMESCENE() {
    // Written only now, as the game scene loads: a game quit during the wait leaves no saved game.
    Date2 = 1;
    engine().store().set(kKeyDate2, 1);
    engine().loadScene("GameScene");
}

void TitleManager::FadeinDelete() { Fadeinwall->setActive(false); }

// The browser opener refuses anything but a plain https:// address.
void TitleManager::AAPush_Puraibasi() { engine().browser().open(PrivacyPolicy_Url); }

}  // namespace game
