// Using an item on the room: the player selects a slot and taps a place; one table says, for each
// place's handler, the slot, the further condition, the guard flag, the flag set and the sound.
// Game layer (inventory/).
#pragma once

#include <string>
#include <vector>

#include "inventory/item_rules.h"
#include "platform/reflect.h"

namespace game {

class ItemManager;

// Everything ItemManager does with items besides holding them: the use handlers, the coin
// screw's steps, the close-up and the coin trays and placement boards, with their fields.
void describeItemUse(engine::Describe<ItemManager>& d);

// The use table as the game's tools read it: each place's handler, the cases it takes in order,
// and what its effect shows or sets later (the drain's blade, the screw opened).
struct UseCaseInfo {
    int slot;
    Condition need;
    FlagOf guard;
    FlagOf sets;  // null when the case sets nothing at once
};
struct UseInfo {
    std::string handler;
    std::vector<UseCaseInfo> cases;
    std::string shows;       // the object its effect shows, or empty
    FlagOf later = nullptr;  // the flag its effect's steps set once they end, or null
};
std::vector<UseInfo> useTable();

}  // namespace game
