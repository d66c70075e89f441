// Keyboard play in the window: focus, presses, the focus ring and the printed words.
// Front end (frontends/desktop).
#include "frontends/desktop/keyboard_play.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>

namespace desktop {
namespace {

constexpr int kRingPixels = 4;  // the ring's width at the window's pixel size, each of two colours

}  // namespace

bool KeyboardPlay::key(const SDL_Event& event, const std::function<void(engine::Vec2)>& touch) {
    if (event.type != SDL_KEYDOWN) return false;
    SDL_Keycode key = event.key.keysym.sym;
    // The screen as it is now: a press acts on what the player has in front of them.
    screen_ = engine::readScreen(engine_);
    switch (key) {
        case SDLK_TAB:
            focus_.move(screen_, (event.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
            used_ = true;
            if (describe_)
                if (const auto* c = focus_.current(screen_)) *describe_ << "focus: " << c->words << std::endl;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (event.key.repeat) return true;  // a held key presses once, as a finger does
            if (const auto* c = focus_.current(screen_)) touch(c->press);
            return true;
        case SDLK_ESCAPE:
            if (event.key.repeat) return true;
            if (const auto* c = screen_.back()) touch(c->press);
            return true;
        default:
            return false;
    }
}

void KeyboardPlay::afterTick() {
    if (!describe_ && !used_) return;  // nobody listens and no ring shows: touch play costs nothing more
    engine::ScreenWords now = engine::readScreen(engine_);
    if (describe_) {
        for (const std::string& news : engine::newsBetween(screen_, now)) *describe_ << news << "\n";
        // A new screen: its controls, so that a listener knows what there is to press.
        if (now.description != screen_.description)
            for (const auto& c : now.controls) *describe_ << "  press: " << c.words << "\n";
        *describe_ << std::flush;
    }
    // The screen's name: its description up to the first colon or full stop.
    if (retitle_ && now.description != screen_.description)
        retitle_(now.description.substr(0, now.description.find_first_of(":.")));
    // The focused control went (a view changed): the next Tab starts from the top again.
    if (!focus_.current(now)) focus_.clear();
    screen_ = std::move(now);
}

void KeyboardPlay::drawRing(SDL_Renderer* renderer, const render::Letterbox& box) const {
    if (!used_) return;
    const engine::SpokenControl* c = focus_.current(screen_);
    if (!c) return;
    render::PixelRect r = render::toScreen(box, c->bounds);
    // Dark outside, bright inside: it shows on the light walls and on the dark panels alike.
    for (int i = 0; i < 2 * kRingPixels; ++i) {
        bool outer = i < kRingPixels;
        SDL_SetRenderDrawColor(renderer, outer ? 20 : 255, outer ? 20 : 200, outer ? 40 : 0, 255);
        int grow = kRingPixels - i;
        SDL_Rect ring{r.x - grow, r.y - grow, std::max(1, r.w + 2 * grow), std::max(1, r.h + 2 * grow)};
        SDL_RenderDrawRect(renderer, &ring);
    }
}

}  // namespace desktop
