// The conditions and common effects the item rows share. Game layer (inventory/).
#include "inventory/item_rules.h"

#include <string>

#include "platform/engine.h"

namespace game {

bool holds(const ItemManager& m, const Condition& need) { return engine::holds(need, ManagerFacts(m)); }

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
