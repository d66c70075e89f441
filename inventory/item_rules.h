// What the rows of the close-up, the use table and the boards test and do: a flag of the
// inventory named by a plain function, a condition on the item manager's fields, and the few things every
// successful use does (clear the selection, pick an item up, play a sound). Game layer (inventory/).
#pragma once

#include "state/facts.h"
#include <string>

#include "state/item_manager.h"

namespace game {

// A saved flag of the inventory (`tama7_In`, `key2_In`, a cell of `Panel1_In`), as a plain
// function so that rows stay constant data.
using FlagOf = int& (*)(ItemManager&);

template <int N>
int& tamaFlag(ItemManager& m) {
    return m.tama[N];
}
inline int& keyFlag(ItemManager& m) { return m.key_In; }
inline int& key2Flag(ItemManager& m) { return m.key2_In; }
inline int& neziFlag(ItemManager& m) { return m.nezi_In; }
template <int Cell>
int& panel1Flag(ItemManager& m) {
    return m.Panel1_In[Cell];
}

// The path by which a condition names a field of the item manager ("ItemManager.tama7_In",
// "ItemManager.Panel1_In[0]", "ItemManager.Coin_In"): the field of its class table `info` that
// lies at `address` within `m`. Throws ContentError for a place no field has.
std::string fieldPath(const engine::ClassInfo& info, ItemManager& m, const void* address);
// ... of the flag a row writes.
inline std::string flagPath(const engine::ClassInfo& info, ItemManager& m, FlagOf flag) {
    return fieldPath(info, m, &flag(m));
}

// A row's further condition, on the item manager's fields: the condition form, read by its one
// evaluator.
bool holds(const ItemManager& m, const Condition& need);

// Selection cleared and the frame put back to its parked place.
void clearSelection(ItemManager& m);
// Item n found, with its pickup sound, unless it already was.
void pickUp(ItemManager& m, int item);
using SoundOf = engine::Sound ItemManager::*;
void play(ItemManager& m, SoundOf sound);

}  // namespace game
