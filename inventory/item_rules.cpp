// The conditions and common effects the item rows share. Game layer (inventory/).
#include "inventory/item_rules.h"

#include <string>

#include "platform/engine.h"

namespace game {

bool holds(ItemManager& m, const Need& need) {
    if (need.flag && need.flag(m) != need.value) return false;
    return need.item == 0 || m.haveItem[std::size_t(need.item)] == 1;
}

void clearSelection(ItemManager& m) {
    m.item_Flame_Set = 0;
    m.Flame_Display();
}

void pickUp(ItemManager& m, int item) {
    // The item's own pickup handler, as a tap on its pick-up object would run it.
    const std::string handler = "Push_Item" + std::to_string(item) + "Get";
    const engine::MethodInfo* pickup = m.classInfo().handler(handler);
    if (!pickup) throw engine::ContentError("ItemManager has no handler " + handler);
    pickup->run(m);
}

void play(ItemManager& m, SoundOf sound) {
    if (m.audioSource) m.audioSource->playOneShot(m.*sound);
}

}  // namespace game
