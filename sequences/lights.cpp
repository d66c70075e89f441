// The light sequence of the games room: the lights blink in their order while the switch is on.
// Game layer (sequences/).
#include "game/move_manager.h"

namespace game {

// First step of the light sequence. The blinking itself (LIGHT_2 .. LIGHT_7 and the lights'
// pictures) comes with the frame sequences; the scene start already calls in here.
void MoveManager::LIGHT_1() {}

}  // namespace game
