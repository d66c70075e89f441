// The coin trays and placement boards: rows of cells into which the player lays the selected
// slot's item and from which a tap takes it back. Four of each kind, as data read by one worker
// per kind. Game layer (inventory/).
#pragma once

#include <string>
#include <vector>

#include "platform/reflect.h"
#include "state/facts.h"

namespace game {

class ItemManager;

// Registers the cell handlers (`APush_Coin_1` ... `ASet4_6`), the boards' `Miss` handlers and the
// trays' objects and pictures.
void describeTrays(engine::Describe<ItemManager>& d);

// The trays and boards as the game's tools read them: the cell handlers' prefix, the cells as a
// field of the manager, the condition under which its cells act, and which selection lays which code.
struct TrayCode {
    int slot, item, code;  // item 0: any item in that slot
};
struct TrayInfo {
    std::string cellHandler;
    std::vector<int> ItemManager::*cells;
    Condition acts;  // `always()` for a board
    std::vector<TrayCode> codes;
};
std::vector<TrayInfo> trayTable();

// Every frame: each cell's object shows what lies in it.
void drawTrays(ItemManager& m);

}  // namespace game
