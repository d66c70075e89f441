// Naming the facts the game's tables test, and reading conditions on them. Game layer, shared state (state/).
#include "state/facts.h"

#include "state/move_manager.h"
#include "state/item_manager.h"

namespace game {

namespace {
// "MANAGER.STEM{n}TAIL", appended piece by piece.
std::string of(const char* manager, std::string_view stem, int n = -1, std::string_view tail = {}) {
    std::string path = manager;
    path += '.';
    path += stem;
    if (n >= 0) path += std::to_string(n);
    path += tail;
    return path;
}
}  // namespace

Condition lock(int n, int is) { return Condition::fieldIs(of(MoveManager::kType, "t", n, "open"), is); }
Condition item(int n, int is) { return Condition::fieldIs(of(ItemManager::kType, "haveItem", n), is); }
Condition tama(int n, int is) { return Condition::fieldIs(of(ItemManager::kType, "tama", n == 1 ? -1 : n, "_In"), is); }
Condition flag(std::string_view name, int is) { return Condition::fieldIs(of(ItemManager::kType, name), is); }
Condition slot(int n) { return flag("item_Flame_Set", n); }

Condition laid(std::string_view list, int cells, int value) {
    std::vector<Condition> some;
    for (int i = 0; i < cells; ++i) {
        std::string cell = of(ItemManager::kType, list, -1, "[");
        cell += std::to_string(i);
        cell += ']';
        some.push_back(Condition::fieldIs(cell, value));
    }
    return Condition::anyOf(std::move(some));
}

Condition allOf(std::initializer_list<std::optional<FieldIs>> facts) {
    std::vector<Condition> parts;
    for (const auto& f : facts)
        if (f) parts.push_back(f->condition());
    return parts.size() == 1 ? parts[0] : all(std::move(parts));
}

bool holds(const Condition& c, const MoveManager& move, const ItemManager& items) {
    return engine::holds(c, ManagerFacts(move, items));
}

engine::Component* ManagerFacts::holder(const std::string& object, const std::string&) const {
    const engine::Component* c = object == MoveManager::kType ? static_cast<const engine::Component*>(move_)
                                 : object == ItemManager::kType ? static_cast<const engine::Component*>(&items_)
                                                                : nullptr;
    // The facts are only read; the class tables reach a field through a component that may change.
    // (Whether it has the field, the evaluator sees in its class table.)
    return const_cast<engine::Component*>(c);
}

const engine::SlotShows* ManagerFacts::slots() const { return &items_; }

}  // namespace game
