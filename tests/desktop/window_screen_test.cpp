// The window and the screen's shape: it opens in the shape of the layout that fits the monitor,
// and resized from one layout to the other the game takes the new shape at once, keeps its view
// and its open panel, and clicks, the focus ring and the touch ring find the controls at their new
// places. Headless, on SDL's dummy video driver. Tests (tests/desktop).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "frontends/desktop/window.h"
#include "platform/screen_words.h"
#include "support/test_support.h"

namespace {

struct Sdl {
    Sdl() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    ~Sdl() { SDL_Quit(); }
};

float aspect(engine::Vec2 v) { return v.x / v.y; }

// Game time passed by the test, not waited out: the window only draws what the engine holds.
void wait(const testing_support::Harness& h, double seconds) { h.frames(int(std::ceil(seconds * 60))); }

void push(Uint32 type, const SDL_Event& with) {
    SDL_Event e = with;
    e.type = type;
    SDL_PushEvent(&e);
}

// A left click at a window point (screen points), through the window's own event handling.
void clickAt(desktop::Window& window, engine::Vec2 point) {
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT, e.button.clicks = 1;
    e.button.x = int(std::lround(point.x)), e.button.y = int(std::lround(point.y));
    e.button.state = SDL_PRESSED;
    push(SDL_MOUSEBUTTONDOWN, e);
    e.button.state = SDL_RELEASED;
    push(SDL_MOUSEBUTTONUP, e);
    ASSERT_TRUE(window.frame());
}

void key(desktop::Window& window, SDL_Keycode sym) {
    SDL_Event e{};
    e.key.keysym.sym = sym;
    e.key.state = SDL_PRESSED;
    push(SDL_KEYDOWN, e);
    ASSERT_TRUE(window.frame());
}

// Where the window shows the control `name` now: the window point a finger presses it at.
engine::Vec2 placeOf(const testing_support::Harness& h, const desktop::Window& window, const std::string& name) {
    const engine::ScreenWords screen = engine::readScreen(*h.engine);
    const engine::SpokenControl* c = screen.control(name);
    if (!c) throw std::runtime_error("no control " + name + " on screen: " + screen.description);
    return window.canvasToWindow(c->press);
}

// Clicks the control `name` where the window shows it, and lets the game answer.
void click(const testing_support::Harness& h, desktop::Window& window, const std::string& name) {
    clickAt(window, placeOf(h, window, name));
    wait(h, 1);
    ASSERT_TRUE(window.frame());
}

std::string shows(const testing_support::Harness& h) { return engine::readScreen(*h.engine).description; }

// The game's canvas has the window's shape: the layout for it fills the window without bars.
void expectCanvasFills(const testing_support::Harness& h, const desktop::Window& window) {
    const engine::Vec2 canvas = h.scene().canvas(), size = window.size();
    EXPECT_NEAR(aspect(canvas), aspect(size), 0.01 * aspect(size))
        << "canvas " << canvas.x << " x " << canvas.y << " in a window of " << size.x << " x " << size.y;
    const render::Letterbox box = window.letterbox();
    EXPECT_LE(std::abs(box.offsetX) + std::abs(box.offsetY), 2) << "bars around the canvas";
}

// Whether the pixel at a window point is the focus ring's bright inner colour.
bool ringAt(const desktop::Window& window, engine::Vec2 point) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pixels = window.readPixels(w, h);
    const int x = int(point.x), y = int(point.y);
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    return (pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] & 0xFFFFFF) == 0xFFC800;
}

// A pixel of the focus ring's bright inner band (drawn just inside the control's bounds), on its
// left side halfway down.
engine::Vec2 ringEdge(const testing_support::Harness& h, const desktop::Window& window, const std::string& name) {
    const engine::ScreenWords screen = engine::readScreen(*h.engine);
    const engine::SpokenControl* c = screen.control(name);
    if (!c) throw std::runtime_error("no control " + name);
    const render::PixelRect r = render::toScreen(window.letterbox(), c->bounds);
    return {float(r.x + 1), float(r.y + r.h / 2)};
}

TEST(WindowScreen, OpensInTheShapeOfTheLayoutThatFitsTheMonitor) {
    Sdl sdl;
    auto h = testing_support::gameHarness();
    h.engine->loadScene("TitleScene");
    auto canvasFor = [&](engine::Vec2 room) {
        h.engine->setScreen(room);
        return h.scene().canvas();
    };
    struct Case {
        const char* monitor;
        engine::Vec2 usable;  // the display's usable area, in screen points
    };
    const Case cases[] = {
        {"a desktop monitor", {1920, 1050}},
        {"a 5:4 monitor", {1280, 994}},
        {"an ultra-wide monitor", {3440, 1400}},
        {"a monitor turned upright", {1080, 1880}},
        {"a small laptop", {1366, 738}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monitor);
        const engine::Vec2 size = desktop::openingSize(c.usable, canvasFor);
        EXPECT_LE(size.x, c.usable.x * 0.9f + 0.5f);
        EXPECT_LE(size.y, c.usable.y * 0.9f + 0.5f);
        // Sized to the monitor: one side fills the room left inside the margin.
        EXPECT_TRUE(size.x >= std::floor(c.usable.x * 0.9f) - 1 || size.y >= std::floor(c.usable.y * 0.9f) - 1)
            << size.x << " x " << size.y;
        EXPECT_EQ(size.x > size.y, c.usable.x > c.usable.y) << "the layout turned the other way from the monitor";
        // The canvas the game takes for the window it opens is the window's shape.
        h.engine->setScreen(size);
        EXPECT_NEAR(aspect(h.scene().canvas()), aspect(size), 0.01 * aspect(size));
    }

    // The window itself, on the dummy driver's landscape display.
    desktop::WindowOptions options;
    options.pace = false;
    desktop::Window window(*h.engine, options);
    ASSERT_TRUE(window.frame());
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_EQ(window.size().x > window.size().y, usable.w > usable.h);
    EXPECT_LE(window.size().x, float(usable.w));
    EXPECT_LE(window.size().y, float(usable.h));
    expectCanvasFills(h, window);
}

TEST(WindowScreen, ResizedAcrossLayoutsTheGameFollowsAndKeepsWhatIsOnScreen) {
    Sdl sdl;
    struct Case {
        const char* what;
        int fromW, fromH, toW, toH;
    };
    const Case cases[] = {
        {"landscape to portrait", 1280, 720, 450, 800},
        {"portrait to landscape", 450, 800, 1280, 720},
        {"a tall phone's shape to a 5:4 monitor's", 400, 860, 1000, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = testing_support::gameHarness();
        h.engine->loadScene("GameScene");
        desktop::WindowOptions options;
        options.width = c.fromW, options.height = c.fromH, options.pace = false;
        desktop::Window window(*h.engine, options);
        ASSERT_TRUE(window.frame());
        expectCanvasFills(h, window);

        // A view and a panel over it, opened by clicks where the window shows their controls.
        click(h, window, "RightWall");
        const std::string view = shows(h);
        ASSERT_EQ(view.rfind("The right-hand wall", 0), 0u) << view;
        click(h, window, "MenuButton");
        ASSERT_EQ(shows(h).rfind("The menu.", 0), 0u) << shows(h);
        const engine::Scene* scene = h.engine->scene();
        const double time = h.engine->time();
        const engine::Vec2 closeBefore = placeOf(h, window, "MenuClose");

        window.resize(c.toW, c.toH);
        ASSERT_TRUE(window.frame());
        ASSERT_TRUE(window.frame());
        EXPECT_EQ(window.size().x, float(c.toW));
        EXPECT_EQ(window.size().y, float(c.toH));
        expectCanvasFills(h, window);
        // Nothing reloaded: the same scene, its time running on, the panel still open over the view.
        EXPECT_EQ(h.engine->scene(), scene);
        EXPECT_GE(h.engine->time(), time);
        EXPECT_EQ(shows(h).rfind("The menu.", 0), 0u) << shows(h);

        // The panel's close control has a new place in the window, and a click there closes it.
        const engine::Vec2 closeAfter = placeOf(h, window, "MenuClose");
        EXPECT_GT(std::abs(closeAfter.x - closeBefore.x) + std::abs(closeAfter.y - closeBefore.y), 4)
            << "the close control stands where it stood in the other layout";
        click(h, window, "MenuClose");
        EXPECT_EQ(shows(h), view) << "the view behind the menu changed";
        // And the way back from the view, at its place in this layout.
        click(h, window, "Back");
        EXPECT_EQ(shows(h).rfind("The living room seen from the front door", 0), 0u) << shows(h);
    }
}

TEST(WindowScreen, TheFocusRingFollowsItsControlToItsNewPlace) {
    Sdl sdl;
    auto h = testing_support::gameHarness();
    h.engine->loadScene("GameScene");
    desktop::WindowOptions options;
    options.width = 1280, options.height = 720, options.pace = false;
    desktop::Window window(*h.engine, options);
    ASSERT_TRUE(window.frame());
    // The first Tab focuses the first control of the screen.
    key(window, SDLK_TAB);
    const engine::ScreenWords screen = engine::readScreen(*h.engine);
    ASSERT_FALSE(screen.controls.empty());
    const std::string focused = screen.controls.front().name;
    ASSERT_TRUE(window.frame());
    const engine::Vec2 before = ringEdge(h, window, focused);
    EXPECT_TRUE(ringAt(window, before)) << "no ring round " << focused;

    window.resize(450, 800);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.frame());
    const engine::Vec2 after = ringEdge(h, window, focused);
    EXPECT_TRUE(ringAt(window, after)) << "the ring is not round " << focused << " in its new place";
    EXPECT_FALSE(ringAt(window, before)) << "the ring stayed where the control was";
}

// A drag draws its steps from the pictures held at other sizes; once the size has settled the
// frame becomes, within a few frames, exactly what a window opened at that size draws.
TEST(WindowScreen, OnceADragSettlesThePicturesAreSharpAtTheNewSize) {
    Sdl sdl;
    auto h = testing_support::gameHarness();
    h.engine->loadScene("GameScene");
    desktop::WindowOptions options;
    options.pace = false;
    std::vector<std::uint32_t> settled, opened;
    int w = 0, hh = 0;
    {
        options.width = 1280, options.height = 720;
        desktop::Window window(*h.engine, options);
        ASSERT_TRUE(window.frame());
        for (int step = 1; step <= 5; ++step) {
            window.resize(1280 - 100 * step, 720 + 40 * step);
            ASSERT_TRUE(window.frame());
        }
        SDL_Delay(300);  // the size has held
        // Frames until one draws nothing new: the window rests on what it shows.
        for (int i = 0; i < 30; ++i) {
            const std::uint64_t drawn = window.presented();
            ASSERT_TRUE(window.frame());
            if (window.presented() == drawn) break;
        }
        settled = window.readPixels(w, hh);
    }
    {
        options.width = 780, options.height = 920;
        desktop::Window window(*h.engine, options);
        ASSERT_TRUE(window.frame());
        int w2 = 0, h2 = 0;
        opened = window.readPixels(w2, h2);
        ASSERT_EQ(w2, w);
        ASSERT_EQ(h2, hh);
    }
    std::size_t differ = 0;
    for (std::size_t i = 0; i < settled.size(); ++i) differ += settled[i] != opened[i];
    EXPECT_EQ(differ, 0u) << "pixels still drawn from another size, or not drawn anew";
}

}  // namespace
