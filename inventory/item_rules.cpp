// The conditions and common effects the item rows share. Game layer (inventory/).
#include "inventory/item_rules.h"

#include <string>

#include "platform/engine.h"

namespace game {

bool holds(const ItemManager& m, const Condition& need) { return engine::holds(need, ManagerFacts(m)); }

std::string fieldPath(const engine::ClassInfo& info, ItemManager& m, const void* address) {
    const std::string manager = std::string(ItemManager::kType) + ".";
    for (const engine::FieldInfo& f : info.fields) {
        if (f.kind != engine::FieldKind::IntArray) {
            if (f.address(m) == address) return manager + f.name;
            continue;
        }
        const int* first = static_cast<const int*>(f.address(m));
        for (int i = 0; i < f.entries; ++i)
            if (first + i == address) return manager + f.name + "[" + std::to_string(i) + "]";
    }
    throw engine::ContentError("a field of the item manager that its class table does not name");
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
