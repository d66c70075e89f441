// ItemManager: the inventory. It owns the 45 item states, the use flags, the selected slot, the
// coin trays and placement boards, and the bonus-stage flag, and saves its 90 values every frame.
// Game layer, shared state (state/; its methods are defined in inventory/).
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "state/facts.h"
#include "state/saved_fields.h"
#include "state/item_use_parts.h"
#include "platform/component.h"
#include "platform/condition.h"
#include "platform/object.h"
#include "platform/services.h"

namespace game {

class MoveManager;

class ItemManager : public engine::Component, public ItemUseParts, public engine::SlotShows {
public:
    // The item slot `slot` of the strip holds now (0: none), for the content's conditions.
    int itemInSlot(int slot) const override;
    const engine::SlotShows* slotShows() const override { return this; }
    static constexpr const char* kType = "ItemManager";
    // The saved flag that the player has entered the bonus stage (omk_In); a game opens there then.
    static constexpr const char* kBonusEnteredKey = "KEY_OMK";
    static void describe(engine::Describe<ItemManager>& d);

    ItemManager();

    // Item states: haveItem1 .. haveItem45 at 1..45; 0 not found, 1 found.
    std::array<int, 46> haveItem{};

    // Use flags and inert flags, in storage order.
    int tanaopen_In = 0, tanaopen2_In = 0, key_In = 0, key2_In = 0, fire_In = 0, fire2_In = 0, water_In = 0,
        water2_In = 0, yogore_In = 0, totte_In = 0, totte2_In = 0, candle_In = 0;
    std::array<int, 21> tama{};  // tama_In at 1, tama2_In .. tama20_In at 2..20
    std::array<int, 3> Panel1_In{};
    std::array<int, 3> Panel2_In{};
    int rakugaki_In = 0, nezi_In = 0, nezi2_In = 0, wine_In = 0, penti_In = 0, kami_In = 0, omk_In = 0;

    // Not stored.
    int item_Flame_Set = 0;  // selected slot 1..10, 0 for none
    int NoBack_In = 0;       // 1 while an item sequence runs
    std::vector<int> Coin_In = std::vector<int>(4);
    std::vector<int> Coin_In2 = std::vector<int>(3);
    std::vector<int> Coin_In3 = std::vector<int>(3);
    std::vector<int> Coin_In4 = std::vector<int>(3);
    std::vector<int> Set_In = std::vector<int>(6);
    std::vector<int> Set_In2 = std::vector<int>(6);
    std::vector<int> Set_In3 = std::vector<int>(6);
    std::vector<int> Set_In4 = std::vector<int>(6);

    engine::SoundPlayer* audioSource = nullptr;
    engine::Link<MoveManager> conect;  // the "MoveManager" object

    // The strip: slot pictures Item1_Icon .. Item10_Icon and their lists item1 .. item10 at
    // 1..10, the spent marks (entry k-1 over slot k) and the selection frame.
    std::array<engine::Object*, 11> Item_Icon{};
    std::array<engine::PictureList, 11> item{};
    std::vector<engine::Object*> Item_Kesi = std::vector<engine::Object*>(10);
    engine::Object* Item_Flame = nullptr;
    // The close-up panel and its picture list.
    engine::Object* Item_Panel = nullptr;
    engine::Object* About_Item = nullptr;
    engine::Object* About_Item_Modori = nullptr;
    engine::PictureList about_Item{std::vector<engine::PictureId>(60, engine::kNoPicture)};
    // Pick-up objects: Item1_Ari .. Item45_Ari at 1..45, and the second ones of items 3, 7, 19, 21.
    std::array<engine::Object*, 46> Item_Ari{};
    std::array<engine::Object*, 46> Item_Ari2{};
    // Room objects that show what a flag changed: the single ones by their row of the flag-object
    // table (inventory/strip.cpp), and the five lists.
    std::array<engine::Object*, 58> flagObject{};
    std::vector<engine::Object*> Panel1_Go, Panel1Hiki_Go, Panel2_Go, Panel2Hiki_Go, Nezi_Go;
    engine::Sound ItemGet;

    // Public handlers.
    void All();
    void Flame_Display();

    const SavedFields& saved() const { return saved_; }

    void start() override;
    void update() override;

private:
    // The strip, the marks, the pick-up and flag objects (inventory/strip.cpp).
    void gatherShown();
    void drawStrip();
    // Where the coin trays and placement boards draw their cells, last in the frame.
    void drawCells();

    // What the frame update shows and hides, gathered from the fields at start.
    struct ShownWhile {
        engine::Object* object;
        engine::BoundCondition shown;
    };
    std::vector<std::pair<engine::Object*, int>> pickups_;  // object, item
    std::vector<ShownWhile> flagShown_;

    SavedFields saved_;
};

}  // namespace game
