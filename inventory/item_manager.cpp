// ItemManager's registry: its saved values, their load at scene start and their save every frame.
// Game layer (inventory/).
#include "state/item_manager.h"

#include <string>

#include "state/move_manager.h"
#include "inventory/closeup.h"
#include "inventory/item_use.h"
#include "inventory/strip.h"
#include "inventory/trays.h"
#include "platform/engine.h"

namespace game {
namespace {
// Flags saved between the item states and the tama flags, with their keys, in storage order.
struct NamedFlag {
    // The storage key the value is saved under; `name` below is what conditions and the class
    // table call the same value.
    const char* key;
    const char* name;
    int ItemManager::*field;
};
// The constructor and `describe` both walk this table, so one row gives a flag its saved slot and
// its field name together.
constexpr NamedFlag kEarlyFlags[] = {
    {"KEY_TANAOPEN", "tanaopen_In", &ItemManager::tanaopen_In}, {"KEY_TANAOPEN2", "tanaopen2_In", &ItemManager::tanaopen2_In},
    {"KEY_KEY", "key_In", &ItemManager::key_In},                {"KEY_KEY2", "key2_In", &ItemManager::key2_In},
    {"KEY_FIRE", "fire_In", &ItemManager::fire_In},             {"KEY_FIRE2", "fire2_In", &ItemManager::fire2_In},
    {"KEY_WATER", "water_In", &ItemManager::water_In},          {"KEY_WATER2", "water2_In", &ItemManager::water2_In},
    {"KEY_YOGORE", "yogore_In", &ItemManager::yogore_In},       {"KEY_TOTTE", "totte_In", &ItemManager::totte_In},
    {"KEY_TOTTE2", "totte2_In", &ItemManager::totte2_In},       {"KEY_CANDLE", "candle_In", &ItemManager::candle_In},
};
// These come after the tama flags and the panel cells in storage order.
constexpr NamedFlag kLateFlags[] = {
    {"KEY_RAKUGAKI", "rakugaki_In", &ItemManager::rakugaki_In}, {"KEY_NEZI", "nezi_In", &ItemManager::nezi_In},
    {"KEY_NEZI2", "nezi2_In", &ItemManager::nezi2_In},          {"KEY_WINE", "wine_In", &ItemManager::wine_In},
    {"KEY_PENTI", "penti_In", &ItemManager::penti_In},          {"KEY_KAMI", "kami_In", &ItemManager::kami_In},
    {ItemManager::kBonusEnteredKey, "omk_In", &ItemManager::omk_In},
};

// The first flag carries no number: 1 gives "tama_In", 12 gives "tama12_In". Conditions spell
// these names out, as in "ItemManager.tama12_In".
std::string tamaName(int n) { return n == 1 ? "tama_In" : "tama" + std::to_string(n) + "_In"; }
}  // namespace

// Registers 45 item states, 12 early flags, 20 tama flags, 6 panel cells and 7 late flags, 90
// values in all. Entry 0 of `haveItem` and `tama` is left out, since both count from 1.
ItemManager::ItemManager() {
    for (int n = 1; n <= 45; ++n) saved_.add("KEY_HAVEITEM" + std::to_string(n), "haveItem" + std::to_string(n), haveItem[n]);
    for (const auto& f : kEarlyFlags) saved_.add(f.key, f.name, this->*f.field);
    for (int n = 1; n <= 20; ++n) saved_.add(n == 1 ? "KEY_TAMA" : "KEY_TAMA" + std::to_string(n), tamaName(n), tama[n]);
    // Keys take a letter and names an index: cell 0 is "KEY_PANEL1A" and "Panel1_In[0]", cell 2 is
    // "KEY_PANEL1C" and "Panel1_In[2]".
    for (int cell = 0; cell < 3; ++cell) {
        std::string letter(1, char('A' + cell)), index = "[" + std::to_string(cell) + "]";
        saved_.add("KEY_PANEL1" + letter, "Panel1_In" + index, Panel1_In[std::size_t(cell)]);
    }
    for (int cell = 0; cell < 3; ++cell) {
        std::string letter(1, char('A' + cell)), index = "[" + std::to_string(cell) + "]";
        saved_.add("KEY_PANEL2" + letter, "Panel2_In" + index, Panel2_In[std::size_t(cell)]);
    }
    for (const auto& f : kLateFlags) saved_.add(f.key, f.name, this->*f.field);
}

// The highest found item wins: with items 4 and 24 both found, slot 4 gives 24. Without `game::`
// the name would find this one-argument member and not compile.
int ItemManager::itemInSlot(int slot) const { return game::itemInSlot(*this, slot); }

void ItemManager::describe(engine::Describe<ItemManager>& d) {
    for (int n = 1; n <= 45; ++n) d.field("haveItem" + std::to_string(n), &ItemManager::haveItem, n);
    for (const auto& f : kEarlyFlags) d.field(f.name, f.field);
    for (int n = 1; n <= 20; ++n) d.field(tamaName(n), &ItemManager::tama, n);
    d.field("Panel1_In", &ItemManager::Panel1_In).field("Panel2_In", &ItemManager::Panel2_In);
    for (const auto& f : kLateFlags) d.field(f.name, f.field);
    // From here on the fields are registered for conditions and links but are not among the saved
    // values.
    d.field("item_Flame_Set", &ItemManager::item_Flame_Set).field("NoBack_In", &ItemManager::NoBack_In);
    d.field("Coin_In", &ItemManager::Coin_In).field("Coin_In2", &ItemManager::Coin_In2);
    d.field("Coin_In3", &ItemManager::Coin_In3).field("Coin_In4", &ItemManager::Coin_In4);
    d.field("Set_In", &ItemManager::Set_In).field("Set_In2", &ItemManager::Set_In2);
    d.field("Set_In3", &ItemManager::Set_In3).field("Set_In4", &ItemManager::Set_In4);
    d.field("audioSource", &ItemManager::audioSource).link("conect", &ItemManager::conect, "MoveManager");
    d.handler("All", &ItemManager::All);
    describeStrip(d);
    // This also registers the close-up and the trays, so neither is called here.
    describeItemUse(d);
}

void ItemManager::start() {
    // The selection is not saved, so each scene start begins with none.
    saved_.load(engine().store());
    item_Flame_Set = 0;
    audioSource = engine().soundPlayer(object());
    gatherShown();
}

// Item uses and close-up taps only change fields; this save is what carries their flags to the
// store.
void ItemManager::update() {
    drawStrip();
    saved_.save(engine().store());
    drawCells();
}

// The coin trays and placement boards draw their cells here, after the save.
void ItemManager::drawCells() { drawTrays(*this); }

// Acts on the registered values alone; the selected slot, `NoBack_In` and the tray cells stay as
// they are.
void ItemManager::All() { saved_.clear(); }

}  // namespace game
