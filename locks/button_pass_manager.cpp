// ButtonPassManager's class table and start step. Game layer (locks/).
#include "locks/button_pass_manager.h"

#include "game/move_manager.h"
#include "inventory/item_manager.h"
#include "platform/engine.h"

namespace game {

void ButtonPassManager::describe(engine::Describe<ButtonPassManager>& d) {
    d.field("buttonNo", &ButtonPassManager::buttonNo).field("audioSource", &ButtonPassManager::audioSource);
    d.link("conect", &ButtonPassManager::conect, "MoveManager").link("conect2", &ButtonPassManager::conect2, "ItemManager");
    d.field("conect3", &ButtonPassManager::conect3);
}

void ButtonPassManager::start() {
    // conect and conect2 were bound by name when the scene loaded.
    audioSource = engine().soundPlayer(object());
}

}  // namespace game
