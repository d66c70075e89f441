// The window tells the player when the progress is not saved: in its title and on the canvas,
// for as long as saving fails, and no more once it works again. Tests (tests/desktop).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "frontends/desktop/window.h"
#include "platform/file_store.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct Sdl {
    Sdl() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    ~Sdl() { SDL_Quit(); }
};

// Whether the window's top-left corner (or, with `right`, its top-right one) shows the notice's
// dark red band.
bool bandShown(desktop::Window& window, bool right = false) {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels = window.readPixels(w, h);
    if (pixels.empty()) return false;
    const std::uint32_t p = pixels[std::size_t(w) * 2 + std::size_t(right ? w - 3 : 2)];
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r > 100 && r > g + 60 && r > b + 60;  // (drawn nearly opaque over whatever lies under it)
}

TEST(WindowNotice, ASaveThatFailsIsToldInTheTitleAndOnTheCanvasUntilItWorksAgain) {
    Sdl sdl;
    testing_support::TempDir dir;
    // The save's folder is a file (as with XDG_DATA_HOME pointing at one): no write-out can succeed.
    dir.write("data", "a file where the folder belongs");
    auto h = testing_support::gameHarness(std::make_unique<engine::FileStore>(dir / "data" / "progress.sav", nullptr, 0));
    h.engine->loadScene("TitleScene");
    desktop::WindowOptions options;
    options.width = 360, options.height = 640, options.pace = false;
    desktop::Window window(*h.engine, options);
    ASSERT_TRUE(window.frame());
    EXPECT_EQ(window.title(), "Escape");
    EXPECT_EQ(window.notice(), "");
    EXPECT_FALSE(bandShown(window));

    h.store->set("KEY_DATE2", 1);
    ASSERT_TRUE(window.frame());
    EXPECT_NE(window.title().find("progress not saved: could not"), std::string::npos) << window.title();
    EXPECT_NE(window.notice(), "");
    EXPECT_TRUE(bandShown(window)) << "the canvas shows the notice";

    // The folder can be made again: the next try saves, and the notice goes.
    fs::remove(dir / "data");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.frame());
    EXPECT_TRUE(fs::exists(dir / "data" / "progress.sav"));
    EXPECT_EQ(window.title(), "Escape");
    EXPECT_EQ(window.notice(), "");
    EXPECT_FALSE(bandShown(window));
}

TEST(WindowNotice, AGameThatNeverSavesSaysWhyFromItsFirstFrame) {
    Sdl sdl;
    testing_support::TempDir dir;
    {
        std::ofstream(dir / "progress.sav", std::ios::binary) << "escape-progress 2\nKEY_A=1\n";
    }
    struct Case {
        const char* what;
        std::unique_ptr<engine::ProgressStore> store;
        std::string notSaved;
        const char* says;
    };
    Case cases[] = {
        {"a newer version's save", std::make_unique<engine::FileStore>(dir / "progress.sav", nullptr, 0), "",
         "saved by a newer version of the game"},
        {"no data folder", nullptr, "no data folder", "no data folder"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = testing_support::gameHarness(std::move(c.store));
        h.engine->loadScene("TitleScene");
        desktop::WindowOptions options;
        options.width = 360, options.height = 640, options.pace = false, options.notSaved = c.notSaved;
        desktop::Window window(*h.engine, options);
        ASSERT_TRUE(window.frame());
        EXPECT_NE(window.title().find(c.says), std::string::npos) << window.title();
        EXPECT_NE(window.notice().find(c.says), std::string::npos) << window.notice();
        EXPECT_TRUE(bandShown(window));
    }
}

// The band spans the top of the canvas in either layout, and follows the window across them.
TEST(WindowNotice, TheNoticeSpansTheCanvasInEitherLayout) {
    Sdl sdl;
    auto h = testing_support::gameHarness();
    h.engine->loadScene("GameScene");
    desktop::WindowOptions options;
    options.width = 450, options.height = 800, options.pace = false, options.notSaved = "no data folder";
    desktop::Window window(*h.engine, options);
    const struct {
        int w, h;
    } sizes[] = {{450, 800}, {1280, 720}, {400, 860}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        window.resize(size.w, size.h);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(window.frame());
        EXPECT_TRUE(bandShown(window)) << "no band at the left";
        EXPECT_TRUE(bandShown(window, true)) << "the band stops short of the right";
    }
}

}  // namespace
