// What the game tells its tools: every class table (fields with their kinds, handlers, steps) and
// the view grid, as one JSON document. The scene builder reads it instead of reading C++.
// Game layer (game/).
#pragma once

#include <string>

#include "platform/reflect.h"

namespace game {

// The document `escape classes --json` prints (content/generated/classes.json holds a copy).
std::string exportTables(const engine::ComponentRegistry& registry);

}  // namespace game
