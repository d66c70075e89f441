// ButtonPassManager's class table and start step; its puzzles are in locks/puzzles.cpp.
// Game layer (locks/).
#include "state/button_pass_manager.h"

#include <string>

#include "state/move_manager.h"
#include "state/item_manager.h"
#include "locks/puzzles.h"
#include "platform/engine.h"

namespace game {
namespace {
// How many dials each Iroiro set has (Iroiro1 first); each has a picture list of its own.
constexpr int kIroiroDials[6] = {2, 3, 4, 4, 4, 4};
}  // namespace

ButtonPassManager::ButtonPassManager() {
    // List lengths that cover every entry the puzzles use; the scene's lists replace them.
    Candle_Go.assign(6, nullptr);
    Candle_In.assign(6, 0);
    // Objects: one per button. States: six entries each, read whole by the targets and releases.
    constexpr std::size_t kTentouButtons[4] = {5, 6, 6, 6}, kOsikomiButtons[2] = {5, 4}, kTikaButtons[4] = {4, 2, 3, 6};
    for (std::size_t p = 0; p < 4; ++p) Tentou_Go[p].assign(kTentouButtons[p], nullptr), Tentou_In[p].assign(6, 0);
    for (std::size_t p = 0; p < 2; ++p) Osikomi_Go[p].assign(kOsikomiButtons[p], nullptr), Osikomi_In[p].assign(6, 0);
    for (std::size_t p = 0; p < 4; ++p) Tika_Go[p].assign(kTikaButtons[p], nullptr);
}

void ButtonPassManager::describe(engine::Describe<ButtonPassManager>& d) {
    using B = ButtonPassManager;
    d.field("buttonNo", &B::buttonNo).field("audioSource", &B::audioSource);
    d.link("conect", &B::conect, "MoveManager").link("conect2", &B::conect2, "ItemManager");
    d.field("conect3", &B::conect3);
    d.field("Candle_Go", &B::Candle_Go).field("Candle_In", &B::Candle_In);
    for (int n = 1; n <= 4; ++n) {
        d.field("Tentou" + std::to_string(n) + "_Go", &B::Tentou_Go, n - 1);
        d.field("Tentou" + std::to_string(n) + "_In", &B::Tentou_In, n - 1);
    }
    for (int n = 1; n <= 2; ++n) {
        d.field("Osikomi" + std::to_string(n) + "_Go", &B::Osikomi_Go, n - 1);
        d.field("Osikomi" + std::to_string(n) + "_In", &B::Osikomi_In, n - 1);
    }
    for (int n = 1; n <= 4; ++n) d.field("Tika" + std::to_string(n) + "_Go", &B::Tika_Go, n - 1);
    for (int n = 1; n <= 5; ++n) {
        d.field("Change" + std::to_string(n) + "_Go", &B::Change_Go, n - 1);
        d.field("Change" + std::to_string(n) + "_Sp", &B::Change_Sp, n - 1);
    }
    for (int s = 1; s <= 6; ++s) {
        d.field("Iroiro" + std::to_string(s) + "_Go", &B::Iroiro_Go, s - 1);
        for (int k = 1; k <= kIroiroDials[s - 1]; ++k)
            d.field("Iroiro" + std::to_string(s) + "_" + std::to_string(k) + "_Sp", &B::Iroiro_Sp, (s - 1) * 4 + k - 1);
    }
    // One image and list per pass of the puzzle table (a pass the arrays lack fails here).
    for (int p = 0; p < int(buttonPassCount()); ++p) {
        const std::string n = std::to_string(p + 1);
        d.field("Button" + n + "_Go", &B::Button_Go, p);
        d.field("Button" + n + "_Sp", &B::Button_Sp, p).entries(buttonPassButtons(std::size_t(p)) + 1);
    }
    d.field("Ki_Oto", &B::Ki_Oto).field("push1", &B::push1).field("push2", &B::push2);
    d.field("Sekizou_Oto", &B::Sekizou_Oto).field("fire", &B::fire);

    describePuzzles(d);
    d.handler("Iroiro1Miss", &B::Iroiro1Miss);
}

void ButtonPassManager::start() {
    // conect and conect2 were bound by name when the scene loaded.
    audioSource = engine().soundPlayer(object());
}

}  // namespace game
