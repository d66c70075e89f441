// The puzzle families of ButtonPassManager: candle row, push-in panels, toggle panels, flash
// keypads, picture dials and button passes, each a table of rows read by one worker.
// Game layer (locks/).
#pragma once

#include <utility>
#include <vector>

#include "platform/reflect.h"

namespace game {

class ButtonPassManager;

// A press's effect on the solved signal: the listed values go to their partners, every other
// value (negative ones and those above 6 included) to `otherwise`.
struct Transition {
    std::vector<std::pair<int, int>> cases;
    int otherwise;

    int operator()(int signal) const {
        for (auto [from, to] : cases)
            if (signal == from) return to;
        return otherwise;
    }
};

// Registers every press handler and reset step of the families on ButtonPassManager's table.
void describePuzzles(engine::Describe<ButtonPassManager>& d);

}  // namespace game
