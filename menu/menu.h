// The in-game menu, the music switch, the hint pages behind the hint gate, the bonus-stage entry
// and the hidden shortcut panel: MoveManager's handlers for them, as rows. Game layer (menu/).
#pragma once

#include "platform/reflect.h"

namespace game {

class MoveManager;

// The last hint page: the scene's page list sets how many there are (25 in this game).
int lastHintPage(const MoveManager& m);

// Adds the menu's handlers to MoveManager's class table.
void describeMenu(engine::Describe<MoveManager>& d);

}  // namespace game
