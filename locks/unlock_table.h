// The unlock table: each of the twenty unlock handlers of MoveManager is one row (its lock, the
// signal it waits for, its further condition, its open view, its extra sound) read by one rule.
// Game layer (locks/).
#pragma once

#include <string_view>
#include <vector>

#include "platform/reflect.h"
#include "state/facts.h"

namespace game {

class MoveManager;

struct UnlockRow {
    std::string_view name;  // the handler: `AButton_Pass_Open1` ... `AAAAButton_Pass_Open20`
    int lock;               // 1..20
    int signal;             // the value `buttonNo` must hold, or kAnySignal when it is not tested
    Condition condition;    // the further condition (`always()` when there is none)
    std::string_view openView;
    bool husuma;            // `Husuma_Oto` right after `unlock`
    bool hand;              // the hand puzzle's lock: resets `Make_In`, leaves the signal alone
    Condition shut = {};    // the lock still shut (its flag is 0): it opens, and its puzzles act, only then

    static constexpr int kAnySignal = -1;
};

// The twenty rows, lock 1 first.
const std::vector<UnlockRow>& unlockTable();

// The lock that unlock handler `name` opens, 0 for a name that is no unlock handler.
int lockOpenedBy(std::string_view name);
// The row of unlock handler `name`, or null.
const UnlockRow* unlockRow(std::string_view name);

// The unlock rule every row runs.
void openLock(MoveManager& m, const UnlockRow& row);

// Registers the twenty handlers on MoveManager's class table.
void describeLocks(engine::Describe<MoveManager>& d);

}  // namespace game
