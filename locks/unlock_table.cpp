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

// The bath door's coins laid in the tray in the order 3, 2, 1, 4.
Condition coinsLaidInOrder() {
    std::vector<Condition> cells;
    const int order[] = {3, 2, 1, 4};
    for (int i = 0; i < 4; ++i) cells.push_back(flag("Coin_In[" + std::to_string(i) + "]", order[i]));
    return all(std::move(cells));
}

// The board's cells hold 0 or the code of one of its three orbs (1..3): an orb on each odd
// pedestal, and the flower watered.
constexpr int kOrbs = 3;
Condition orbsOnOddPedestals() {
    std::vector<Condition> parts;
    for (int cell : {0, 2, 4}) {
        std::vector<Condition> orb;
        for (int code = 1; code <= kOrbs; ++code) orb.push_back(flag("Set_In[" + std::to_string(cell) + "]", code));
        parts.push_back(any(std::move(orb)));
    }
    parts.push_back(tama(10));
    return all(std::move(parts));
}

constexpr int kAny = UnlockRow::kAnySignal;

// Each row's lock still shut, made from its lock number so that the number is written once.
std::vector<UnlockRow> withShut(std::vector<UnlockRow> rows) {
    for (UnlockRow& row : rows) row.shut = lock(row.lock, 0);
    return rows;
}

}  // namespace

const std::vector<UnlockRow>& unlockTable() {
    static const std::vector<UnlockRow> rows = withShut({
        {"AButton_Pass_Open1", 1, 6, tama(1), "CFPASSOPEN", false, false},
        {"AButton_Pass_Open2", 2, kAny, tama(2), "MAKEOPEN", false, true},
        {"AButton_Pass_Open3", 3, 1, tama(4), "UEOPEN", true, false},
        {"AAAButton_Pass_Open4", 4, 5, item(5), "EOPEN", false, false},
        {"AAAButton_Pass_Open5", 5, 5, always(), "KUSIPASSOPEN", false, false},
        {"AAAButton_Pass_Open6", 6, 1, lock(4), "NAKAOPEN", true, false},
        {"AAAButton_Pass_Open7", 7, kAny, coinsLaidInOrder(), "HIDARI", false, false},
        {"AAAButton_Pass_Open8", 8, 1, always(), "SWPASSOPEN", true, false},
        {"AAAAButton_Pass_Open9", 9, 5, always(), "SDOOR", false, false},
        {"AAAAButton_Pass_Open10", 10, 1, lock(9), "STAORUPASSOPEN", true, false},
        {"AAAAButton_Pass_Open11", 11, 5, always(), "MAKIPASSOPEN", false, false},
        {"AAAAButton_Pass_Open12", 12, 6, tama(8), "LIGHTPASSOPEN", false, false},
        {"AAAAButton_Pass_Open13", 13, 1, flag("nezi_In"), "YAZIPASS", false, false},
        {"AAAAButton_Pass_Open14", 14, kAny, orbsOnOddPedestals(), "ORBPASSOPEN", false, false},
        {"AAAAButton_Pass_Open15", 15, 1, always(), "DATUPASSOPEN", true, false},
        {"AAAAButton_Pass_Open16", 16, 6, always(), "LAMPOPEN", false, false},
        {"AAAAButton_Pass_Open17", 17, 4, tama(13), "SUTOPASSOPEN", true, false},
        {"AAAAButton_Pass_Open18", 18, 6, tama(17), "ONPUPASSOPEN", false, false},
        {"AAAAButton_Pass_Open19", 19, 1, always(), "BIRIPASSOPEN", false, false},
        {"AAAAButton_Pass_Open20", 20, 1, item(30), "USIRO", false, false},
    });
    return rows;
}

const UnlockRow* unlockRow(std::string_view name) {
    for (const UnlockRow& row : unlockTable())
        if (row.name == name) return &row;
    return nullptr;
}

int lockOpenedBy(std::string_view name) {
    const UnlockRow* row = unlockRow(name);
    return row ? row->lock : 0;
}

void openLock(MoveManager& m, const UnlockRow& row) {
    int& signal = m.conect3->buttonNo;
    // A handler may be called at any moment: it acts only when everything holds, else not at all.
    if (row.signal != UnlockRow::kAnySignal && signal != row.signal) return;
    if (!holds(row.shut, m, *m.conect2) || !holds(row.condition, m, *m.conect2)) return;

    m.wallNo = std::string(row.openView);
    m.invoke(kDisplay, kOpenViewDelay);
    m.audioSource->playOneShot(m.unlock);
    if (row.husuma) m.audioSource->playOneShot(m.Husuma_Oto);
    if (row.hand) m.Make_In = 0;
    m.topen[std::size_t(row.lock)] = 1;
    // The hand puzzle never used the signal, so whatever another puzzle left there stays.
    if (!row.hand) signal = 0;
}

// The unlocks are steps as well, so that the game runs one through a checked handle (the paw's
// code opens its lock).
void describeLocks(engine::Describe<MoveManager>& d) { d.handlers(unlockTable(), openLock).steps(unlockTable(), openLock); }

}  // namespace game
