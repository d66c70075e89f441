// The touch ring stays where the finger met the game: drawn through whatever letterbox the window
// has now, so that a window resized while it shows draws it at the canvas point it landed on, at
// the canvas's new scale. Drawn with SDL's software renderer into a surface. Tests (tests/desktop).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "frontends/desktop/ripple.h"

namespace {

constexpr int kSize = 400;

// Draws the rings alive at `now` through `box` on a black surface; whether the pixel at `x, y` is lit.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(desktop::TouchRipples& rings, double now, const render::Letterbox& box, float radius) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        rings.draw(renderer, now, box, radius);
        SDL_RenderPresent(renderer);
    }
    bool lit(float x, float y) const {
        const int px = int(std::lround(x)), py = int(std::lround(y));
        if (px < 0 || py < 0 || px >= kSize || py >= kSize) return false;
        const auto* row = static_cast<const std::uint32_t*>(surface->pixels) + std::ptrdiff_t(py) * (surface->pitch / 4);
        return (row[px] & 0xFFFFFF) != 0;
    }
};

TEST(TouchRipples, ARingIsDrawnAtItsCanvasPointThroughTheLetterboxOfTheMoment) {
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    {
        Canvas canvas;
        ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
        const engine::Vec2 landed{100, 60};  // canvas units
        const float radius = 40;              // canvas units, at its widest
        struct Case {
            const char* what;
            render::Letterbox box;
        };
        const Case cases[] = {
            {"as it landed", {1, 0, 0}},
            {"the window made smaller and the canvas moved right", {0.5f, 150, 0}},
            {"the window made larger, with a bar above", {2, 0, 40}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            desktop::TouchRipples rings;
            rings.land(landed, 0);
            // Late in its life, the ring near its widest.
            const double late = desktop::TouchRipples::kSeconds * 0.7;
            canvas.draw(rings, late, c.box, radius);
            const float cx = c.box.offsetX + landed.x * c.box.scale, cy = c.box.offsetY + landed.y * c.box.scale;
            // How far out from the point it landed on the ring is first met, along a direction.
            auto reach = [&](float dx, float dy) {
                for (float d = 0; d < kSize; d += 0.5f)
                    if (canvas.lit(cx + dx * d, cy + dy * d)) return d;
                return -1.0f;
            };
            const float right = reach(1, 0), widest = radius * c.box.scale;
            EXPECT_GT(right, 0.3f * widest) << "no ring round where it landed, or a filled one";
            EXPECT_LE(right, widest + 2) << "the ring is wider than the canvas's scale makes it";
            // Round that very point, whichever way it is looked at (to the pixels of its triangles).
            EXPECT_NEAR(reach(-1, 0), right, 3);
            EXPECT_NEAR(reach(0, -1), right, 3);
            EXPECT_NEAR(reach(0, 1), right, 3);
            // Once it has faded it is drawn no more.
            EXPECT_TRUE(rings.wantsDraw(late));
            canvas.draw(rings, desktop::TouchRipples::kSeconds + 0.01, c.box, radius);
            EXPECT_EQ(reach(1, 0), -1.0f);
        }
    }
    SDL_Quit();
}

}  // namespace
