// Registers every component class of the game with the engine. Game layer (game/).
#pragma once

#include "platform/reflect.h"

namespace game {

// Adds the game's component classes to `registry`.
void registerComponents(engine::ComponentRegistry& registry);

// A registry holding the game's classes, made once.
const engine::ComponentRegistry& gameRegistry();

}  // namespace game
