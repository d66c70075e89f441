// The twenty unlock handlers as rows of one table, and the rule that opens a lock.
// Game layer (locks/).
#include "locks/unlock_table.h"

#include "state/move_manager.h"
#include "state/item_manager.h"
#include "state/button_pass_manager.h"

namespace game {
namespace {

const engine::Step<MoveManager> kDisplay{"Display"};

// The view changes this long after the unlock, so the unlock sound comes first.
constexpr double kOpenViewDelay = 0.18;

const ItemManager& items(const MoveManager& m) { return *m.conect2; }

bool coinsLaidInOrder(const MoveManager& m) { return items(m).Coin_In == std::vector<int>{3, 2, 1, 4}; }
bool orbsOnOddPedestals(const MoveManager& m) {
    const auto& set = items(m).Set_In;
    return set.size() >= 5 && set[0] != 0 && set[2] != 0 && set[4] != 0 && items(m).tama[10] == 1;
}

constexpr int kAny = UnlockRow::kAnySignal;

}  // namespace

const std::vector<UnlockRow>& unlockTable() {
    static const std::vector<UnlockRow> rows = {
        {"AButton_Pass_Open1", 1, 6, [](const MoveManager& m) { return items(m).tama[1] == 1; }, "CFPASSOPEN", false, false},
        {"AButton_Pass_Open2", 2, kAny, [](const MoveManager& m) { return items(m).tama[2] == 1; }, "MAKEOPEN", false, true},
        {"AButton_Pass_Open3", 3, 1, [](const MoveManager& m) { return items(m).tama[4] == 1; }, "UEOPEN", true, false},
        {"AAAButton_Pass_Open4", 4, 5, [](const MoveManager& m) { return items(m).haveItem[5] == 1; }, "EOPEN", false, false},
        {"AAAButton_Pass_Open5", 5, 5, nullptr, "KUSIPASSOPEN", false, false},
        {"AAAButton_Pass_Open6", 6, 1, [](const MoveManager& m) { return m.topen[4] == 1; }, "NAKAOPEN", true, false},
        {"AAAButton_Pass_Open7", 7, kAny, coinsLaidInOrder, "HIDARI", false, false},
        {"AAAButton_Pass_Open8", 8, 1, nullptr, "SWPASSOPEN", true, false},
        {"AAAAButton_Pass_Open9", 9, 5, nullptr, "SDOOR", false, false},
        {"AAAAButton_Pass_Open10", 10, 1, [](const MoveManager& m) { return m.topen[9] == 1; }, "STAORUPASSOPEN", true, false},
        {"AAAAButton_Pass_Open11", 11, 5, nullptr, "MAKIPASSOPEN", false, false},
        {"AAAAButton_Pass_Open12", 12, 6, [](const MoveManager& m) { return items(m).tama[8] == 1; }, "LIGHTPASSOPEN", false, false},
        {"AAAAButton_Pass_Open13", 13, 1, [](const MoveManager& m) { return items(m).nezi_In == 1; }, "YAZIPASS", false, false},
        {"AAAAButton_Pass_Open14", 14, kAny, orbsOnOddPedestals, "ORBPASSOPEN", false, false},
        {"AAAAButton_Pass_Open15", 15, 1, nullptr, "DATUPASSOPEN", true, false},
        {"AAAAButton_Pass_Open16", 16, 6, nullptr, "LAMPOPEN", false, false},
        {"AAAAButton_Pass_Open17", 17, 4, [](const MoveManager& m) { return items(m).tama[13] == 1; }, "SUTOPASSOPEN", true, false},
        {"AAAAButton_Pass_Open18", 18, 6, [](const MoveManager& m) { return items(m).tama[17] == 1; }, "ONPUPASSOPEN", false, false},
        {"AAAAButton_Pass_Open19", 19, 1, nullptr, "BIRIPASSOPEN", false, false},
        {"AAAAButton_Pass_Open20", 20, 1, [](const MoveManager& m) { return items(m).haveItem[30] == 1; }, "USIRO", false, false},
    };
    return rows;
}

int lockOpenedBy(std::string_view name) {
    for (const UnlockRow& row : unlockTable())
        if (row.name == name) return row.lock;
    return 0;
}

void openLock(MoveManager& m, const UnlockRow& row) {
    int& signal = m.conect3->buttonNo;
    int& flag = m.topen[std::size_t(row.lock)];
    // A handler may be called at any moment: it acts only when everything holds, else not at all.
    if (row.signal != UnlockRow::kAnySignal && signal != row.signal) return;
    if (flag != 0) return;
    if (row.condition && !row.condition(m)) return;

    m.wallNo = std::string(row.openView);
    m.invoke(kDisplay, kOpenViewDelay);
    m.audioSource->playOneShot(m.unlock);
    if (row.husuma) m.audioSource->playOneShot(m.Husuma_Oto);
    if (row.hand) m.Make_In = 0;
    flag = 1;
    // The hand puzzle never used the signal, so whatever another puzzle left there stays.
    if (!row.hand) signal = 0;
}

// The unlocks are steps as well, so that the game runs one through a checked handle (the paw's
// code opens its lock).
void describeLocks(engine::Describe<MoveManager>& d) { d.handlers(unlockTable(), openLock).steps(unlockTable(), openLock); }

}  // namespace game
