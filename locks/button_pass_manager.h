// ButtonPassManager: the lock puzzles and the solved signal `buttonNo` they leave for the unlock
// handlers. Game layer (locks/).
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/services.h"

namespace game {

class MoveManager;
class ItemManager;

class ButtonPassManager : public engine::Component {
public:
    static constexpr const char* kType = "ButtonPassManager";
    static void describe(engine::Describe<ButtonPassManager>& d);

    int buttonNo = 0;  // the solved signal, 0..6; never stored

    engine::SoundPlayer* audioSource = nullptr;
    engine::Link<MoveManager> conect;   // "MoveManager"
    engine::Link<ItemManager> conect2;  // "ItemManager"
    engine::Object* conect3 = nullptr;  // declared, never assigned

    void start() override;
};

}  // namespace game
