// The fade clock shared by `fadein` and `fadeout`. Game layer (effects/).
#include "effects/fades.h"

namespace game {

void Fade::begin(float startTime) {
    time = startTime;
    image = object().image();
}

void Fade::advance(float step) {
    time += step;
    // The alpha is set as computed, past 0 and 1 alike; the draw list clamps it.
    if (image) image->alpha = time / fadetime;
}

}  // namespace game
