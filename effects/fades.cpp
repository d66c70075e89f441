// The fade clock shared by `fadein` and `fadeout`. Game layer (effects/).
#include "effects/fades.h"

namespace game {

void Fade::begin(float startTime) {
    time = written_ = origin_ = startTime;
    shown_ = 0;
    image = object().image();
}

void Fade::advance(Direction direction) {
    // The clock is its origin plus whole ticks, never a sum of rounded float steps.
    if (time != written_) origin_ = time, shown_ = 0;  // set from outside (the console, a test): go on from there
    shown_ += engine().frameTicks();
    time = written_ = float(double(origin_) + double(direction) * engine::toSeconds(shown_));
    // The alpha is set as computed, past 0 and 1 alike; the draw list clamps it.
    if (image) image->alpha = time / fadetime;
}

}  // namespace game
