// The window's answer to every click and touch: a ring where it lands that widens and fades,
// drawn by the window over the game. Only a look: it changes nothing in the game and plays no
// sound, so a tap that the game does not take stays silent. Front end (frontends/desktop).
#pragma once

#include <vector>

#include "platform/types.h"

struct SDL_Renderer;

namespace desktop {

class TouchRipples {
public:
    static constexpr double kSeconds = 0.4;  // from landing until the ring has faded away

    // A touch at `pixel` (the renderer's output pixels) at game time `now`.
    void land(engine::Vec2 pixel, double now) { rings_.push_back({pixel, now}); }
    // Whether the window must draw at `now`: a ring is showing, or one just ended and must go.
    bool wantsDraw(double now) const;
    // Draws the rings alive at `now`, each `radius` pixels across at its widest; forgets the rest.
    void draw(SDL_Renderer* renderer, double now, float radius);

private:
    struct Ring {
        engine::Vec2 at;
        double start;
    };
    std::vector<Ring> rings_;
    bool shown_ = false;  // the last draw showed a ring
};

}  // namespace desktop
