// Keyboard play in the window: Tab and Shift-Tab move a focus ring over the controls now shown,
// Enter and Space press the focused one (at the point a finger would, through the window's touch
// path), Escape presses the way back out; with `--describe` the screen's words are printed as
// they change. Once either is in use the window's title (its accessible name, which screen
// readers announce) names what the screen shows. Reads the engine's screen in words (platform/screen_words.h). Front end
// (frontends/desktop).
//   [x] Tab / Shift-Tab / Enter / Space / Escape   [x] focus ring on the canvas   [x] --describe
//   [x] the window's title names the screen   [ ] a screen reader's own interface (SDL2 offers none)
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "frontends/render/renderer.h"
#include "platform/engine.h"
#include "platform/screen_words.h"

struct SDL_Renderer;
union SDL_Event;

namespace desktop {

class KeyboardPlay {
public:
    // `describe`: where to print the screen's words as they change (null: nowhere); `retitle`
    // gives the window a title with the words that name the screen.
    KeyboardPlay(engine::Engine& engine, std::ostream* describe, std::function<void(const std::string&)> retitle)
        : engine_(engine), describe_(describe), retitle_(std::move(retitle)) {}

    // A key went down: true when it was one of ours (the frame then has input to answer).
    // `touch` is the window's own touch at a canvas point.
    bool key(const SDL_Event& event, const std::function<void(engine::Vec2)>& touch);
    // After the frame's tick: reads the screen again while anyone listens or the ring shows.
    void afterTick();
    // Draws the focus ring over the focused control, once the keyboard has been used.
    void drawRing(SDL_Renderer* renderer, const render::Letterbox& box) const;

private:
    engine::Engine& engine_;
    std::ostream* describe_;
    std::function<void(const std::string&)> retitle_;
    engine::ScreenWords screen_;
    engine::FocusCursor focus_;
    bool used_ = false;  // the keyboard has moved the focus: the ring shows
};

}  // namespace desktop
