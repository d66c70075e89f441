// The close-up: a large picture of the selected slot's item that the player taps to look further
// or, with another slot selected, to combine. Its only state is the picture it shows.
// Game layer (inventory/).
#pragma once

#include <vector>

#include "inventory/item_rules.h"
#include "platform/reflect.h"

namespace game {

class ItemManager;

// Registers Push_About_Item, Push_About_Item_End, Push_About_Item_Change and the step WINE.
void describeCloseUp(engine::Describe<ItemManager>& d);

// Opens the panel on picture `picture` of `about_Item` (what the pickup of item 25 and the filled
// watering can do); a negative picture keeps the one it shows.
void openCloseUp(ItemManager& m, int picture);
// The panel put away; the selection stays.
void closeCloseUp(ItemManager& m);
// The entry of `about_Item` that the close-up shows, or -1.
int closeUpPicture(const ItemManager& m);
// The item that slot k (1..10) shows in the main game, or 0 while the slot is empty.
int itemInSlot(const ItemManager& m, int slot);

// The close-up's rules as the game's tools read them: the changed forms an item opens in (first
// match wins, else the item's own picture), and what a tap on each picture does.
struct CloseUpForm {
    int item, picture;
    Condition need;
};
struct CloseUpTap {
    int picture;
    Condition need;  // the selection it needs among the rest
    FlagOf sets;
    int shows;
    int pickup;       // the item the tap yields (or, breaking the bottle, 2 s later), or 0
    bool clears;      // the selection is used up
};
std::vector<CloseUpForm> closeUpForms();
std::vector<CloseUpTap> closeUpTaps();

}  // namespace game
