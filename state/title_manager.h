// TitleManager: the title screen. It knows whether a saved game exists, offers new game (with a
// confirmation over a saved game), continue and the privacy-policy page, and loads the game scene
// 5 s after a game is started. Game layer, shared state (state/; its methods are defined in game/).
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/services.h"

namespace game {

class TitleManager : public engine::Component {
public:
    static constexpr const char* kType = "TitleManager";
    static void describe(engine::Describe<TitleManager>& d);

    // Fields, in the game's declaration order.
    engine::SoundPlayer* audioSource = nullptr;  // our object's sound player, taken at start
    engine::Sound GAME;                          // a game is being started
    engine::Sound push2;                         // the confirmation panel opens, or its no button
    int Date2 = 0;                               // 1 when a saved game exists
    engine::Object* Fadewall = nullptr;          // cover while the game scene is on its way
    engine::Object* NewGameCheck = nullptr;      // "start over?" panel, over a saved game
    engine::Object* Fadeinwall = nullptr;        // cover as the title opens, hidden after 2.5 s
    engine::Object* Button_Go = nullptr;         // the title buttons
    engine::Object* continuity_Go = nullptr;     // the continue button; only its pressable state is set
    std::string PrivacyPolicy_Url;               // a setting of the scene

    // Handlers of the title buttons.
    void PushNewGame();
    void NewGameCheck_Yes();
    void NewGameCheck_No();
    void PushLoadGame();
    void AAPush_Puraibasi();

    // Steps run by delayed calls.
    void GAMESCENE();
    void FadeinDelete();

    void start() override;
    void update() override;

private:
    // Erasing (or keeping) the store is the caller's part; this plays the start sound, covers the
    // screen and loads the game scene 5 s later.
    void startGame();
    void syncContinue();
    void play(const engine::Sound& sound) const { audioSource->playOneShot(sound); }
};

}  // namespace game
