// The puzzle families of ButtonPassManager: candle row, push-in panels, toggle panels, flash
// keypads, picture dials and button passes, each a table of rows read by one worker.
// Game layer (locks/).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect.h"
#include "state/facts.h"

namespace game {

class ButtonPassManager;

// A press's effect on the solved signal: the listed values go to their partners, every other
// value (negative ones and those above 6 included) to `otherwise`.
struct Transition {
    std::array<std::pair<int, int>, 5> cases;  // the first `count` entries
    int count;
    int otherwise;

    int operator()(int signal) const {
        for (int i = 0; i < count; ++i)
            if (signal == cases[std::size_t(i)].first) return cases[std::size_t(i)].second;
        return otherwise;
    }
};

// A transition from its cases: `to({{3, 4}}, 1)` is 3 -> 4, else 1.
template <std::size_t N>
constexpr Transition to(const std::pair<int, int> (&cases)[N], int otherwise) {
    Transition t{{}, int(N), otherwise};
    for (std::size_t i = 0; i < N; ++i) t.cases[i] = cases[i];
    return t;
}
constexpr Transition always(int value) { return {{}, 0, value}; }

// The button passes (pass 1 first) and how many buttons each has: its picture list holds the rest
// picture and one per button.
std::size_t buttonPassCount();
int buttonPassButtons(std::size_t pass);

// A short list kept in a row of a constexpr table: written as a braced list, its length is the
// list's own (no count beside it to forget), up to `Max` entries.
template <class T, std::size_t Max>
struct Counted {
    std::array<T, Max> items{};
    int count = 0;

    constexpr Counted() = default;
    template <std::size_t N>
        requires(N <= Max)
    constexpr Counted(const T (&list)[N]) : count(int(N)) {
        for (std::size_t i = 0; i < N; ++i) items[i] = list[i];
    }
    constexpr int size() const { return count; }
    constexpr const T& operator[](std::size_t i) const { return items[i]; }
    constexpr const T* begin() const { return items.data(); }
    constexpr const T* end() const { return items.data() + count; }
};
// A puzzle as the game's tools read it: its family, its press handlers by entry, the lock whose
// opening freezes it (0: none), the condition under which it reacts at all, and for each solved
// signal it can leave, the fewest presses (by entry) that leave it, the further facts those presses
// need, and how many press sequences of that kind the player could try.
struct PuzzleAnswer {
    int signal;
    std::vector<int> presses;
    long long answers;
    Condition needs = {};  // all of nothing when the presses alone do it
};
struct PuzzleInfo {
    std::string family;  // "order", "toggle", "keypad", "dials", "pass"
    std::vector<std::string> presses;
    int guard;
    std::vector<PuzzleAnswer> answers;
    int cycle = 0;  // dials: the pictures each dial steps through
    Condition acts = {};  // all of nothing: it always reacts (until its guard's lock opens)
};
std::vector<PuzzleInfo> puzzleTable();

// Registers every press handler and reset step of the families on ButtonPassManager's table.
void describePuzzles(engine::Describe<ButtonPassManager>& d);

}  // namespace game
