// What the game's rules are, as its tools read them: the item uses, the close-up, the trays, the
// puzzles with their answers, the locks with their conditions and open views, the exit doors and
// the shortcut, all read from the game's own tables. Game layer (game/).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/export_json.h"
#include "platform/condition.h"
#include "platform/reflect.h"

namespace game {

// A condition as it is written: {"all": [...]}, {"any": [...]}, {"field": "OBJECT.FIELD", "is": v},
// {"slot": k, "shows": n}, as `engine::Condition::parse` reads it.
Json written(const engine::Condition& c);

// The tables under "rules" in `escape classes --json`, in the order they are written.
std::vector<std::pair<std::string, Json>> rulesTables(const engine::ComponentRegistry& registry);

}  // namespace game
