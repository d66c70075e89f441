// The screen in words: what the scene now shows and which labelled controls a finger could press,
// in reading order, read from the labels and descriptions the scene carries. The console
// (`describe`, `press`), the window's keyboard focus and the web page's accessible layer all read
// this one model, and press a control at the point it gives, through the ordinary touch path.
// Engine layer (platform/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_list.h"
#include "platform/types.h"

namespace engine {

class Engine;

// One control a player can press now.
struct SpokenControl {
    std::string name;    // the object's name ("ArchToInnerRoom"), or the advert's own "AdvertClose"
    std::string label;   // what it is called ("the arch into the inner room")
    std::string words;   // the label with its state, as read out ("fruit dial 2, grape")
    Vec2 press;          // the canvas point a finger presses it at (a point where nothing covers it)
    CanvasRect bounds;   // where it lies on the canvas, clipped to what is seen of it
    bool back = false;   // the Escape key's control: the way back out of what is on screen
    int depth = 0;       // drawing order: higher is drawn later, over lower ones
    std::string first;   // its label as first written, before the game changed it; a press finds it by either
};

struct ScreenWords {
    std::string description;              // what the screen shows, the topmost panel first
    std::vector<std::string> seen;        // labelled things shown that are no controls ("milk in the saucer")
    std::vector<SpokenControl> controls;  // in reading order

    // The control called `label` (any letter case), now or as first written, else the first whose
    // words begin with it.
    const SpokenControl* find(std::string_view label) const;
    const SpokenControl* control(std::string_view name) const;  // by object name
    // The topmost back control, or null.
    const SpokenControl* back() const;
    // "shows: ...", "seen: ..." and one "press: ..." line per control, each line ending in '\n'.
    std::string text() const;
};

// Reads the engine's current scene and the adverts on screen.
ScreenWords readScreen(const Engine& engine);

// What a listener should hear after the screen went from `before` to `after`: the new description
// when it changed, a control whose words changed ("inventory slot 3, pencil"), a thing newly seen.
std::vector<std::string> newsBetween(const ScreenWords& before, const ScreenWords& after);

// Keyboard focus over the controls of a ScreenWords, kept by object name so that it stays on its
// control while the screen changes around it. Tab and Shift-Tab move it; it wraps round.
class FocusCursor {
public:
    // Moves `step` controls on (negative: back). With nothing focused, the first Tab focuses the
    // first control and Shift-Tab the last.
    void move(const ScreenWords& screen, int step);
    // The focused control while it is still on screen, else null.
    const SpokenControl* current(const ScreenWords& screen) const { return screen.control(name_); }
    void clear() { name_.clear(); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace engine
