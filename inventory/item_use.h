// Using an item on the room: the player selects a slot and taps a place; one table says, for each
// place's handler, the slot, the further condition, the guard flag, the flag set and the sound.
// Game layer (inventory/).
#pragma once

#include "platform/reflect.h"

namespace game {

class ItemManager;

// Everything ItemManager does with items besides holding them: the use handlers, the coin
// screw's steps, the close-up and the coin trays and placement boards, with their fields.
void describeItemUse(engine::Describe<ItemManager>& d);

}  // namespace game
