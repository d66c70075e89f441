// The facts of a game in progress that hotspots, the back button, doors and room objects test:
// lock flags, item states, use flags and the selected slot, each named once. Game layer, shared state (state/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/condition.h"

namespace game {

class MoveManager;
class ItemManager;

enum class Fact : std::uint8_t {
    Lock,     // t{n}open
    Item,     // haveItem{n}
    Tama,     // tama_In, tama{n}_In
    Key,      // key_In
    Key2,     // key2_In
    Nezi,     // nezi_In
    Nezi2,    // nezi2_In
    Rakugaki, // rakugaki_In
    Totte,    // totte_In
    Totte2,   // totte2_In
    Wine,     // wine_In
    Penti,    // penti_In
    Fire,     // fire_In
    Fire2,    // fire2_In
    Yogore,   // yogore_In
    Panel1,   // Panel1_In cell n
    Panel2,   // Panel2_In cell n
    Slot,     // slot n selected
    Back2,    // MoveManager.Back2_In: the climb to "HASIGOUE" armed
};

// A test of one fact: it holds while the fact is exactly 1 (or, negated, while it is not).
struct Test {
    Fact fact;
    int n = 0;
    bool set = true;

    constexpr Test operator!() const { return {fact, n, !set}; }
};

constexpr Test lock(int n) { return {Fact::Lock, n}; }
constexpr Test item(int n) { return {Fact::Item, n}; }
constexpr Test tama(int n) { return {Fact::Tama, n}; }
constexpr Test slot(int n) { return {Fact::Slot, n}; }
constexpr Test fact(Fact f, int n = 0) { return {f, n}; }

// 1 when the fact holds in this game, else 0 (a selected slot is 1 for its own number only).
bool holds(const Test& test, const MoveManager& move, const ItemManager& items);

// The test as the house tools write it: "t7open", "!key2_In", "item25", "slot5", "Panel1_In[0]".
std::string token(const Test& test);

// The saved integer a fact reads, or null for the selected slot (which is no flag of its own).
int* factField(const Test& test, MoveManager& move, ItemManager& items);

// Every saved fact of the main game that a rule can test, each once: lock flags, items 1..45,
// the use flags and the panel cells.
std::vector<Test> everyFact();

// The facts of one game for the content's conditions: the move and item managers under their
// object names, and the item manager's strip.
class ManagerFacts : public engine::FactSource {
public:
    ManagerFacts(const MoveManager& move, const ItemManager& items) : move_(move), items_(items) {}
    engine::Component* holder(const std::string& object, const std::string& field) const override;
    const engine::SlotShows* slots() const override;

private:
    const MoveManager& move_;
    const ItemManager& items_;
};

}  // namespace game
