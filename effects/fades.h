// Screen effects that scenes attach to their covers and buttons: `fadein` fades an image out of
// sight, `fadeout` fades one into sight, `IgnoreTouch` lets touches through to what lies beneath.
// Game layer (effects/); no game code refers to these, only scene files do.
#pragma once

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace game {

// A fade's clock and its image. The clock runs only in frames in which the object is shown, so
// hiding the object pauses the fade and showing it again continues it. There is no end: the alpha
// keeps moving past 0 and 1, and drawing clamps it. The clock counts the engine's own frame ticks,
// so it agrees with the delayed calls at every frame (a fade of 2 s and a call 1 s later meet at
// alpha 0.5 exactly).
class Fade : public engine::Component {
public:
    engine::Image* image = nullptr;  // the image of the component's own object, taken at start
    float time = 0;                  // seconds on the fade's clock
    float fadetime = 1;              // the fade's length in seconds; a scene setting, above 0

protected:
    enum Direction { kDown = -1, kUp = 1 };
    template <class T>
    static void describeFade(engine::Describe<T>& d) {
        d.template isAlso<Fade>();
        d.field("time", &T::time).field("fadetime", &T::fadetime).required();
    }
    // Takes the image and sets the clock; runs on the first frame the object is shown.
    void begin(float startTime);
    // Moves the clock by this frame's time, down or up, and sets the alpha from it.
    void advance(Direction direction);

private:
    float origin_ = 0;         // the clock's value when it last started counting
    engine::Ticks shown_ = 0;  // shown frame time counted since then
    float written_ = 0;        // what the clock was last set to: another value means someone set it
};

// Opaque when it starts, fully transparent `fadetime` seconds of shown frames later.
class FadeIn final : public Fade {
public:
    static constexpr const char* kType = "fadein";
    static void describe(engine::Describe<FadeIn>& d) { describeFade(d); }

    void start() override { begin(fadetime); }
    void update() override { advance(kDown); }
};

// Transparent when it starts, opaque `fadetime` seconds of shown frames later.
class FadeOut final : public Fade {
public:
    static constexpr const char* kType = "fadeout";
    static void describe(engine::Describe<FadeOut>& d) { describeFade(d); }

    void start() override { begin(0); }
    void update() override { advance(kUp); }
};

// A button that never takes a touch: a touch at its place reaches the control beneath it, and its
// own handlers never run.
class IgnoreTouch final : public engine::Component {
public:
    static constexpr const char* kType = "IgnoreTouch";
    static void describe(engine::Describe<IgnoreTouch>&) {}

    void awake() override { object().setTakesTouch(false); }
};

}  // namespace game
