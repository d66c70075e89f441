// ItemManager: the inventory. It owns the 45 item states, the use flags, the selected slot, the
// coin trays and placement boards, and the bonus-stage flag, and saves its 90 values every frame.
// Game layer (inventory/).
#pragma once

#include <array>
#include <vector>

#include "game/saved_fields.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/services.h"

namespace game {

class MoveManager;

class ItemManager : public engine::Component {
public:
    static constexpr const char* kType = "ItemManager";
    static void describe(engine::Describe<ItemManager>& d);

    ItemManager();

    // Item states: haveItem1 .. haveItem45 at 1..45; 0 not found, 1 found.
    std::array<int, 46> haveItem{};

    // Use flags and inert flags, in storage order.
    int tanaopen_In = 0, tanaopen2_In = 0, key_In = 0, key2_In = 0, fire_In = 0, fire2_In = 0, water_In = 0,
        water2_In = 0, yogore_In = 0, totte_In = 0, totte2_In = 0, candle_In = 0;
    std::array<int, 21> tama{};  // tama_In at 1, tama2_In .. tama20_In at 2..20
    std::vector<int> Panel1_In = std::vector<int>(3);
    std::vector<int> Panel2_In = std::vector<int>(3);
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

    // Public handlers.
    void All();

    const SavedFields& saved() const { return saved_; }

    void start() override;
    void update() override;

private:
    SavedFields saved_;
};

}  // namespace game
