// The renderers on a fixture scene: a child clipped by its window, alpha, hidden objects and the
// letterbox, drawn both with cairo (screenshots) and through an SDL window (dummy video driver).
// Tests (tests/desktop).
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "frontends/desktop/window.h"
#include "frontends/render/renderer.h"
#include "support/test_support.h"

namespace {

using engine::Vec2;
using render::Letterbox;

// ---------------------------------------------------------------------------------------------
// Letterbox mapping

TEST(Letterbox, WindowPointsMapToCanvasPixels) {
    struct Case {
        Vec2 screen;
        Vec2 point;     // on the screen
        Vec2 expected;  // on the canvas
        const char* what;
    };
    // The scale is the smaller of width / 720 and height / 1280, and the space left over is split
    // evenly. For 450 x 1000 that is min(0.625, 0.78) = 0.625: the canvas is 800 high, which
    // leaves 100 above it, so point (0, 100) is canvas (0, 0). A screen of size zero has no scale
    // to divide by and gives (-1, -1).
    const Case cases[] = {
        {{720, 1280}, {360, 640}, {360, 640}, "reference size: one to one"},
        {{360, 640}, {90, 320}, {180, 640}, "half size"},
        {{1440, 2560}, {1440, 2560}, {720, 1280}, "double size (HiDPI drawable), far corner"},
        {{1440, 1280}, {360, 0}, {0, 0}, "wide: bars left and right, canvas starts at 360"},
        {{1440, 1280}, {100, 640}, {-260, 640}, "wide: a point on the left bar is off the canvas"},
        {{720, 2560}, {360, 640}, {360, 0}, "tall: bars above and below"},
        {{450, 1000}, {0, 100}, {0, 0}, "tall and scaled: 0.625, bar of 100 above"},
        {{0, 0}, {10, 10}, {-1, -1}, "minimised window: nothing is on the canvas"},
    };
    for (const Case& c : cases) {
        Letterbox box = render::fitCanvas({720, 1280}, c.screen);
        Vec2 got = render::screenToCanvas(box, c.point);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.what;
    }
}

// The comparison is exact, since one pixel off would show as a gap or an overlap. Rounding
// positions and widths separately would fail it: at width 500 the scale is 0.6944 and each width
// of 25.9 becomes 26, so the rectangle at 186.5 would run from 130 to 156 while its neighbour, at
// 155.4, starts at 155.
TEST(Letterbox, NeighbouringRectanglesShareTheirEdgeAtAnyScale) {
    for (Vec2 screen : {Vec2{500, 889}, Vec2{333, 777}, Vec2{720, 1280}, Vec2{1111, 1999}}) {
        Letterbox box = render::fitCanvas({720, 1280}, screen);
        for (float x = 0; x < 700; x += 37.3f) {
            render::PixelRect left = render::toScreen(box, {x, 10, 37.3f, 50});
            render::PixelRect right = render::toScreen(box, {x + 37.3f, 10, 37.3f, 50});
            EXPECT_EQ(left.x + left.w, right.x) << "screen " << screen.x << "x" << screen.y << " at " << x;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Fixture scene

std::string solid(const char* fill) {
    // One flat colour keeps the expected value the same at whatever size the picture is
    // rasterised.
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
               "<rect width=\"10\" height=\"10\" fill=\"") +
           fill + "\"/></svg>";
}

// Canvas 720 x 1280, blue everywhere. A clipping window of 200 x 200 centred at canvas (360, 340)
// holds a red child pushed 150 to the right: it covers canvas x 410..610, of which only 410..460
// lies inside the window. A white square at
// half alpha sits at canvas (360, 940); a green one that is hidden at (100, 100); a yellow one with
// alpha 3 (drawn as 1) at (620, 1180); a white button that cannot be pressed, with a red label on
// it, at (100, 1180): both dimmed.
constexpr const char* kScene = R"({
 "scene": "Fixture", "canvas": [720, 1280],
 "pictures": {"blue": {"file": "p/blue.svg"}, "red": {"file": "p/red.svg"}, "white": {"file": "p/white.svg"},
              "green": {"file": "p/green.svg"}, "yellow": {"file": "p/yellow.svg"}},
 "objects": [
  {"name": "Back", "size": [720, 1280], "picture": "blue"},
  {"name": "Window", "pos": [0, 300], "size": [200, 200], "clip": true, "children": [
    {"name": "Child", "pos": [150, 0], "size": [200, 200], "picture": "red"}]},
  {"name": "Ghost", "pos": [0, -300], "size": [100, 100], "picture": "white", "alpha": 0.5},
  {"name": "Hidden", "pos": [-260, 540], "size": [100, 100], "picture": "green", "active": false},
  {"name": "Strong", "pos": [260, -540], "size": [100, 100], "picture": "yellow", "alpha": 3},
  {"name": "Resting", "pos": [-260, -540], "size": [100, 100], "picture": "white",
   "button": {"calls": [], "pressable": false}, "children": [
    {"name": "Label", "pos": [0, -25], "size": [100, 50], "picture": "red"}]}
 ]})";

struct Probe {
    // Canvas pixels count down from the top left, while scene positions count up from the parent's
    // centre: Strong at (260, -540) lies at x = 360 + 260 = 620, y = 640 + 540 = 1180.
    Vec2 canvas;
    std::uint32_t rgb;
    const char* what;
};
// Blended values are worked out per channel. White at 0.4 over blue gives red and green 0.4 * 255
// = 102 (66 hex) and leaves blue full. Red at 0.4 over that gives red 102 + 0.6 * 102 = 163 (a3),
// green 0.6 * 102 = 61 (3d) and blue 0.6 * 255 = 153 (99).
const Probe kProbes[] = {
    {{415, 340}, 0xff0000, "the child's left end, inside its window"},
    {{440, 340}, 0xff0000, "the child near the window's right edge"},
    {{470, 340}, 0x0000ff, "the child beyond the window is clipped"},
    {{560, 340}, 0x0000ff, "the child's far end is clipped"},
    {{360, 340}, 0x0000ff, "the window's middle, where the child is not"},
    {{360, 940}, 0x8080ff, "white at half alpha over blue"},
    {{100, 100}, 0x0000ff, "a hidden object is not drawn"},
    {{620, 1180}, 0xffff00, "alpha above 1 draws fully"},
    {{100, 1170}, 0x6666ff, "a button that cannot be pressed is dimmed (white at 0.4 over blue)"},
    {{100, 1215}, 0xa33d99, "and so is what lies on it (red at 0.4 over the dimmed white)"},
};

// Channels within 2 of each other: blending rounds differently from one renderer to another.
bool near(std::uint32_t a, std::uint32_t b) {
    // Channels are compared one by one as signed ints; an unsigned difference would wrap round
    // when b is the larger.
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

class FixtureScene : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [name, fill] : {std::pair{"blue", "#0000ff"},
                                  {"red", "#ff0000"},
                                  {"white", "#ffffff"},
                                  {"green", "#00ff00"},
                                  {"yellow", "#ffff00"}})
            dir_.write(std::string("p/") + name + ".svg", solid(fill));
        // The pictures and the scene have to be on disk before loadScene looks for them.
        dir_.write("scenes/Fixture.json", kScene);
        harness_ = testing_support::makeHarness(game::gameRegistry(), dir_.path().string());
        harness_.engine->loadScene("Fixture");
    }

    // Checks every probe on a screen of `screen` pixels whose pixels `at(x, y)` reads.
    void checkProbes(Vec2 screen, const std::function<std::uint32_t(int, int)>& at, const char* renderer) {
        Letterbox box = render::fitCanvas({720, 1280}, screen);
        for (const Probe& p : kProbes) {
            // Probes stay in canvas pixels and are moved to each screen. At 900 x 1280 the scale
            // is 1 and the left bar 90, so (415, 340) is read at (505, 340); at 360 x 640 it is
            // read at (207, 170), still inside the child, which starts at 205.
            int x = int(box.offsetX + p.canvas.x * box.scale), y = int(box.offsetY + p.canvas.y * box.scale);
            std::uint32_t got = at(x, y) & 0xFFFFFF;
            EXPECT_TRUE(near(got, p.rgb)) << renderer << " " << screen.x << "x" << screen.y << ": " << p.what
                                          << ": got " << std::hex << got << " want " << p.rgb;
        }
        // The bar is read one pixel in from the edge, so it must be at least two pixels wide for
        // that pixel to belong to it.
        if (box.offsetX >= 2) {
            EXPECT_EQ(at(1, int(screen.y / 2)) & 0xFFFFFF, 0u) << renderer << ": left bar is black";
        }
        if (box.offsetY >= 2) {
            EXPECT_EQ(at(int(screen.x / 2), 1) & 0xFFFFFF, 0u) << renderer << ": top bar is black";
        }
    }

    // Declared before the harness and so destroyed after it: the files outlast the engine that was
    // given their folder.
    testing_support::TempDir dir_;
    testing_support::Harness harness_;
};

// Full size, half size, side bars of (900 - 720) / 2 = 90, and bars of (1500 - 1280) / 2 = 110
// above and below. Full size comes first, and the cache check in the cairo test draws it again.
const Vec2 kScreens[] = {{720, 1280}, {360, 640}, {900, 1280}, {720, 1500}};

TEST_F(FixtureScene, CairoFramesClipBlendAndLetterbox) {
    std::vector<engine::DrawItem> items;
    // The list is composed once and serves every screen, because the letterbox is applied only
    // when drawing.
    engine::composeDrawList(harness_.scene(), items);
    render::SurfaceCache cache(harness_.engine->pictures());
    for (Vec2 screen : kScreens) {
        render::Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(screen.x), int(screen.y)));
        cairo_t* cr = cairo_create(target.get());
        render::drawFrame(cr, items, render::fitCanvas({720, 1280}, screen), cache);
        cairo_destroy(cr);
        // Cairo requires a flush before the pixels are read directly, so that pending drawing has
        // reached memory.
        cairo_surface_flush(target.get());
        const unsigned char* data = cairo_image_surface_get_data(target.get());
        // The stride is in bytes and may exceed width * 4, so rows are stepped on the byte pointer
        // before the cast.
        int stride = cairo_image_surface_get_stride(target.get());
        checkProbes(
            screen, [&](int x, int y) { return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4); },
            "cairo");
    }
    // One rasterisation per picture and size: drawing the same screen again adds nothing.
    std::size_t cached = cache.size();
    // A new surface of a size already drawn: only the cache carries over, so a count that grows
    // means a picture was rasterised again.
    render::Surface again(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 720, 1280));
    cairo_t* cr = cairo_create(again.get());
    render::drawFrame(cr, items, render::fitCanvas({720, 1280}, {720, 1280}), cache);
    cairo_destroy(cr);
    EXPECT_EQ(cache.size(), cached);
}

TEST_F(FixtureScene, WindowFramesMatchTheScreenshotRenderer) {
    // The driver must be chosen before SDL_Init; the dummy one needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (Vec2 screen : kScreens) {
        desktop::WindowOptions options;
        options.width = int(screen.x), options.height = int(screen.y), options.pace = false;
        // Each window lives for one round, so the last is gone before SDL_Quit.
        desktop::Window window(*harness_.engine, options);
        ASSERT_TRUE(window.frame());
        int w = 0, h = 0;
        std::vector<std::uint32_t> pixels = window.readPixels(w, h);
        // The lookup below uses w as the row length, so a wrong width has to stop the test before
        // pixels are read.
        ASSERT_EQ(w, int(screen.x));
        checkProbes(
            screen, [&](int x, int y) { return pixels[std::size_t(y) * w + x]; }, "window");

        // A click on the child goes through the letterbox to the canvas point it covers.
        Vec2 canvas = window.windowToCanvas(window.canvasToWindow({400, 340}));
        // The two mappings must undo each other at each scale and bar size; the tolerance is for
        // float rounding.
        EXPECT_NEAR(canvas.x, 400, 1e-3);
        EXPECT_NEAR(canvas.y, 340, 1e-3);
    }
    SDL_Quit();
}

TEST(Screenshot, WritesThePngOfTheCurrentScene) {
    testing_support::TempDir dir;
    auto h = testing_support::gameHarness();
    h.engine->loadScene("TitleScene");
    auto file = (dir / "shot.png").string();
    // An empty string means success; otherwise the result is not empty, as the last check expects
    // for a folder that does not exist.
    EXPECT_EQ(render::writeScreenshot(*h.engine, file), "");
    render::Surface png(cairo_image_surface_create_from_png(file.c_str()));
    // Cairo reports a failed load through the surface's status, not a null pointer, so this is
    // checked before the size.
    ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png.get()), 720);
    EXPECT_EQ(cairo_image_surface_get_height(png.get()), 1280);

    EXPECT_NE(render::writeScreenshot(*h.engine, (dir / "no-such-folder" / "shot.png").string()), "");
}

}  // namespace
