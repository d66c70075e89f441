// ButtonPassManager: the lock puzzles and the solved signal `buttonNo` they leave for the unlock
// handlers. Each puzzle family is a table of rows read by one worker (locks/puzzles.cpp).
// Game layer, shared state (state/; its methods are defined in locks/).
#pragma once

#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/services.h"

namespace game {

class MoveManager;
class ItemManager;

class ButtonPassManager : public engine::Component {
public:
    static constexpr const char* kType = "ButtonPassManager";
    static void describe(engine::Describe<ButtonPassManager>& d);

    ButtonPassManager();

    int buttonNo = 0;  // the solved signal, 0..6; never stored

    engine::SoundPlayer* audioSource = nullptr;
    engine::Link<MoveManager> conect;   // "MoveManager"
    engine::Link<ItemManager> conect2;  // "ItemManager"
    engine::Object* conect3 = nullptr;  // declared, never assigned

    // Candle row: flames shown while lit, and which candles are lit.
    std::vector<engine::Object*> Candle_Go;
    std::vector<int> Candle_In;
    // Toggle panels Tentou1 .. Tentou4 at 0..3, push-in panels Osikomi1, Osikomi2 at 0..1 and flash
    // keypads Tika1 .. Tika4 at 0..3: their objects and (for the first two) their state lists.
    std::array<std::vector<engine::Object*>, 4> Tentou_Go;
    std::array<std::vector<int>, 4> Tentou_In;
    std::array<std::vector<engine::Object*>, 2> Osikomi_Go;
    std::array<std::vector<int>, 2> Osikomi_In;
    std::array<std::vector<engine::Object*>, 4> Tika_Go;
    // Dial sets: Change1 .. Change5 at 0..4 share one list per set; Iroiro1 .. Iroiro6 at 0..5 have
    // one list per dial, Iroiro s dial k at (s - 1) * 4 + (k - 1).
    std::array<std::vector<engine::Object*>, 5> Change_Go;
    std::array<engine::PictureList, 5> Change_Sp;
    std::array<std::vector<engine::Object*>, 6> Iroiro_Go;
    std::array<engine::PictureList, 24> Iroiro_Sp;
    // Button passes 1 .. 4 at 0..3: one image each and its pictures (0 at rest, k button k down).
    std::array<engine::Object*, 4> Button_Go{};
    std::array<engine::PictureList, 4> Button_Sp;

    engine::Sound Ki_Oto, push1, push2, Sekizou_Oto, fire;

    void start() override;

    // Turns both stone arrows of Iroiro1 back to their first pictures (the stone knob).
    void Iroiro1Miss();
    void play(const engine::Sound& sound) const { audioSource->playOneShot(sound); }
};

}  // namespace game
