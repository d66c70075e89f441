// The window's frame clock when the counter it reads goes back: the next frame runs at once,
// timed from the new reading, and the game counts the step back as no time. Tests (tests/desktop).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontends/desktop/window.h"
#include "support/test_support.h"

namespace {

// SDL's counter, a day on (so that it can go back without wrapping round), put back by `setBack`
// (in counter units) from the moment the test says.
std::uint64_t setBack = 0;
std::uint64_t shiftedCounter() { return SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency() * 86400 - setBack; }

TEST(WindowClock, AClockThatGoesBackIsFollowedNotWaitedOut) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        auto h = testing_support::gameHarness();
        h.engine->loadScene("TitleScene");
        desktop::WindowOptions options;
        options.width = 180, options.height = 320, options.clock = shiftedCounter;
        desktop::Window window(*h.engine, options);
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(window.frame());  // the title at rest: frames wait
        const double before = h.engine->time();
        // An hour back: a window waiting out the old reading would sit there for an hour.
        setBack = SDL_GetPerformanceFrequency() * 3600;
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(window.frame());
        const double after = h.engine->time();
        EXPECT_GE(after, before);
        EXPECT_LT(after - before, 5.0) << "the hour back counted as game time";
    }
    setBack = 0;
    SDL_Quit();
}

}  // namespace
