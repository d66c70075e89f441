// The scene content that using and combining items drives (the close-up panel is the strip's): the
// coin screw and the hole, the coin trays and placement boards, and the sounds they play. A base of ItemManager,
// so the fields keep the game's names on the manager itself. Game layer, shared state (state/).
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"

namespace game {

struct ItemUseParts {
    // Shown by the coin screw and the hole; nothing hides them again until the scene restarts.
    std::vector<engine::Object*> Coinnezi_Go;
    engine::Object* Tama5_Go = nullptr;

    // One object per cell of each coin tray and placement board, and one picture list per coin cell.
    std::vector<engine::Object*> Coin_Go, Coin_Go2, Coin_Go3, Coin_Go4;
    engine::PictureList Coin_Sp1, Coin_Sp2, Coin_Sp3, Coin_Sp4;
    engine::PictureList Coin2_Sp1, Coin2_Sp2, Coin2_Sp3;
    engine::PictureList Coin3_Sp1, Coin3_Sp2, Coin3_Sp3;
    engine::PictureList Coin4_Sp1, Coin4_Sp2, Coin4_Sp3;
    std::vector<engine::Object*> Set_Go, Set_Go2, Set_Go3, Set_Go4;

    engine::Sound push1, unlock, Hineri_Oto, wine_Oto, wine_Oto2, wine_Oto3, Enpitu_Oto, Kami_Oto,
        water_Oto, yogore_Oto, tonkati_Oto, Ki_Oto, kin_Oto;
};

}  // namespace game
