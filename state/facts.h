// The facts of a game in progress that the rules test (lock flags, item states, use flags, the
// selected slot), each a field of the move or item manager, and the rules' conditions on them in
// the one condition form. Game layer, shared state (state/).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/condition.h"

namespace game {

class MoveManager;
class ItemManager;

using engine::Condition;

// A field of the managers at a value, written as the condition form names it. Every flag is 0
// or 1, so `lock(7, 0)` reads "lock 7 still shut".
Condition lock(int n, int is = 1);                  // MoveManager.t{n}open
Condition item(int n, int is = 1);                  // ItemManager.haveItem{n}
Condition tama(int n, int is = 1);                  // ItemManager.tama_In, tama{n}_In
Condition flag(std::string_view name, int is = 1);  // a field of the item manager: "key2_In", "Panel1_In[0]"
Condition slot(int n);                              // slot n selected (ItemManager.item_Flame_Set)
// Some cell of the item manager's list field `list` (its first `cells`) holds `value`.
Condition laid(std::string_view list, int cells, int value);
inline Condition all(std::vector<Condition> parts) { return Condition::allOf(std::move(parts)); }
inline Condition any(std::vector<Condition> parts) { return Condition::anyOf(std::move(parts)); }
// The condition that always holds (all of nothing); a row without one has it.
inline Condition always() { return Condition::allOf({}); }
inline bool isAlways(const Condition& c) { return c.kind == Condition::Kind::All && c.parts.empty(); }

// One field at a value written as constant data, the condition form's leaf ("MoveManager.t7open"
// is 0: lock 7 still shut), for a long table whose rows each test single facts: its rows stay
// constant, and `condition()` builds the form's node for the evaluator where the row is read.
struct FieldIs {
    std::string_view field;
    int is = 1;
    Condition condition() const { return Condition::fieldIs(std::string(field), is); }
};
// The lamp's lights keep running while their switch is on: the game starts them again when a
// scene starts and when the player steps back from the lamp's close view.
inline constexpr FieldIs kLightsRun{"ItemManager.tama8_In"};

// All of a row's facts (those given), as one condition.
Condition allOf(std::initializer_list<std::optional<FieldIs>> facts);

// Whether `c` holds in this game: the condition form's one evaluator, reading the managers.
bool holds(const Condition& c, const MoveManager& move, const ItemManager& items);

// The facts of one game for the conditions: the move and item managers under their object
// names, and the item manager's strip.
class ManagerFacts : public engine::FactSource {
public:
    ManagerFacts(const MoveManager& move, const ItemManager& items) : move_(&move), items_(items) {}
    // The item manager's fields alone (a condition on the move manager's finds none).
    explicit ManagerFacts(const ItemManager& items) : move_(nullptr), items_(items) {}
    engine::Component* holder(const std::string& object, const std::string& field) const override;
    const engine::SlotShows* slots() const override;

private:
    const MoveManager* move_;
    const ItemManager& items_;
};

}  // namespace game
