// ButtonPassManager's class table and start step. Game layer (locks/).
#include "locks/button_pass_manager.h"

#include "platform/engine.h"

namespace game {

void ButtonPassManager::describe(engine::Describe<ButtonPassManager>& d) {
    d.field("buttonNo", &ButtonPassManager::buttonNo).field("audioSource", &ButtonPassManager::audioSource);
    d.field("conect", &ButtonPassManager::conect).field("conect2", &ButtonPassManager::conect2);
    d.field("conect3", &ButtonPassManager::conect3);
}

void ButtonPassManager::start() {
    audioSource = engine().soundPlayer(object());
    conect = scene().find("MoveManager");
    conect2 = scene().find("ItemManager");
}

}  // namespace game
