// The window's answer to every click and touch: a ring where it lands that widens and fades,
// drawn by the window over the game. Only a look: it changes nothing in the game and plays no
// sound, so a tap that the game does not take stays silent. Front end (frontends/desktop).
#pragma once

#include <vector>

#include "frontends/render/renderer.h"
#include "platform/types.h"

struct SDL_Renderer;

namespace desktop {

class TouchRipples {
public:
    static constexpr double kSeconds = 0.4;  // from landing until the ring has faded away

    // A touch at `canvas` (canvas units, where the finger met the game) at game time `now`. A ring
    // is kept on the canvas, so that a window resized under it draws it where the finger landed on
    // the game, at the canvas's new scale.
    void land(engine::Vec2 canvas, double now) { rings_.push_back({canvas, now}); }
    // Whether the window must draw at `now`: a ring is showing, or one just ended and must go.
    bool wantsDraw(double now) const;
    // Draws the rings alive at `now` through the letterbox `box`, each `radius` canvas units
    // across at its widest; forgets the rest.
    void draw(SDL_Renderer* renderer, double now, const render::Letterbox& box, float radius);

private:
    struct Ring {
        engine::Vec2 at;
        double start;
    };
    std::vector<Ring> rings_;
    bool shown_ = false;  // the last draw showed a ring
};

}  // namespace desktop
