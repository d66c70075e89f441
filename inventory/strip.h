// The inventory strip and the room's item objects: slot pictures, spent marks, the selection
// frame, pick-ups and flag objects, as tables read by ItemManager's frame update and handlers.
// Game layer (inventory/).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/facts.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace game {

class ItemManager;
class MoveManager;

// Slot k's items in the order a later one replaces an earlier one: the main game's three, then
// the bonus stage's (one or two).
struct SlotChain {
    int main[3];
    int bonus[2];  // 0: none
};
const SlotChain& slotChain(int slot);

// The item whose changed form picture 4 of slot `slot` shows, and the tama flag that changes it
// (item 0: the slot has no changed form).
struct SlotChangedForm {
    int item;
    int flag;
};
SlotChangedForm slotChangedForm(int slot);

// The picture index slot `slot` shows now; `current` is the one it shows, kept where the rules
// say so (slots 1 and 2 of the bonus stage).
int slotPicture(int slot, const ItemManager& items, int current);

// Whether slot `slot`'s spent mark is shown (main game).
bool spentMark(int slot, const ItemManager& items, const MoveManager& move);

// A room object that shows what a flag changed: a single object field, or an entry of a list
// field (`entry` -1: every entry of the list).
struct FlagObject {
    std::string name;  // the field ("Tama4Hiki_Go2", "Panel1_Go[2]", "Nezi_Go")
    Condition shown;
    std::vector<engine::Object*> ItemManager::*list = nullptr;
    int entry = -1;
};
const std::vector<FlagObject>& flagObjects();

// What a pick-up needs beyond its item not yet found (item 25 only with slot 6 selected);
// `always()` for most.
const Condition& pickupNeeds(int item);

// ItemManager's strip fields, pick-up and selection handlers and Flame_Display.
void describeStrip(engine::Describe<ItemManager>& d);

}  // namespace game
