// The game window: an SDL2 window showing the reference canvas letterboxed, feeding mouse clicks
// and finger touches to the engine, and drawing the draw list from cached textures whenever it
// changed. Front end (frontends/desktop).
//   [x] mouse   [x] touch screen   [x] HiDPI (drawable size)
//   [x] opens in the layout that fits the monitor, sized to it; resizable from one layout to the
//       other, the game told the drawable's shape at once (Engine::setScreen), nothing reloaded
//   [x] a drag-resize draws every step at once, from the sizes rasterised already, until it settles
//   [x] clip rectangles, alpha      [x] pictures rasterised once per size, frames copy textures
//   [x] asleep at rest (until input or the game's next timed step), game time kept exact
//   [x] next scenes built and pictures rasterised ahead while the game rests
//   [x] scripted taps and window screenshots (tests)   [ ] vibration
//   [x] keyboard play with a focus ring, and the screen's words printed (keyboard_play.h)
//   [x] a ring where every click or touch lands (ripple.h)
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "frontends/desktop/ahead.h"
#include "frontends/desktop/ripple.h"
#include "frontends/render/renderer.h"
#include "platform/engine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace desktop {

class Script;
class KeyboardPlay;

// Textures of rasterised pictures by (picture, width, height). A frame only copies them. They live
// within a budget of bytes sized to what the screen shows and the views one tap away: what the
// screen shows always stays; past the budget, the textures used longest ago go.
class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, const engine::PictureLibrary& pictures);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The budget in bytes (the window sets it from its drawable size).
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t budget() const { return budget_; }
    // The picture at this size, rasterised and uploaded on first use; `opaque` tells whether
    // every pixel of it is fully opaque.
    SDL_Texture* get(engine::PictureId picture, int w, int h, bool& opaque);
    // Whether the picture is ready at this size, so that a frame drawing it rasterises nothing.
    bool has(engine::PictureId picture, int w, int h) const { return entries_.count({picture, w, h}) > 0; }
    // The picture at the size held nearest to this one (drawn stretched while a window is being
    // resized, when rasterising each step would stall the drag), or null when none is held.
    SDL_Texture* nearest(engine::PictureId picture, int w, int h, bool& opaque);
    enum class Ahead { Ready, Made, NoRoom };
    // Holds the picture at this size for the coming frames: Ready when it was there already, Made
    // when it was rasterised and uploaded now, NoRoom when the budget has none for it. Room is made
    // by letting go of textures neither on screen nor held since the last frame drawn, those used
    // longest ago first; so the pictures held in the order of need are those a budget has room for.
    Ahead prepare(engine::PictureId picture, int w, int h);
    // End of a frame: past the budget, the textures this frame did not draw are let go, those used
    // longest ago first (sizes left behind by a resize, views walked away from), until it fits.
    void endFrame();
    render::Rasterizer& rasterizer() { return rasterizer_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t shown = 0;  // the last frame that drew it
        std::uint64_t held = 0;   // the frame it was last held for ahead of need
        std::size_t bytes = 0;
        bool opaque = false;
        std::uint64_t lastUsed() const { return std::max(shown, held); }
    };
    using Entries = std::map<std::tuple<engine::PictureId, int, int>, Entry>;
    void upload(Entry& entry, engine::PictureId picture, int w, int h);
    // Lets go of the textures `mayGo` allows, those used longest ago first, until `bytes` more fit
    // within the budget; false when they do not.
    template <class MayGo>
    bool makeRoom(std::size_t bytes, MayGo mayGo);
    SDL_Renderer* renderer_;
    render::Rasterizer rasterizer_;
    Entries entries_;
    std::uint64_t frame_ = 1;      // the frame being drawn next
    std::uint64_t lastDrawn_ = 0;  // the frame on screen
    std::size_t bytes_ = 0;
    std::size_t budget_ = 0;
};

// The window's size on opening, in screen points, on a display whose usable area is `usable`:
// within `margin` of it (a share of each side, left for the window's frame and the desktop), in the
// shape of the canvas the game takes for that area (`canvasFor`: the canvas after setScreen), so
// that the layout that fits the monitor fills the window without bars.
engine::Vec2 openingSize(engine::Vec2 usable, const std::function<engine::Vec2(engine::Vec2)>& canvasFor,
                         float margin = 0.9f);

struct WindowOptions {
    int width = 0, height = 0;  // window size in screen points; 0: fit the display (openingSize)
    std::string script;         // a file of scripted commands (tests), empty for none
    bool pace = true;           // without vsync, sleep out the rest of a 60 Hz frame (off in benchmarks)
    std::string title = "Escape";  // the window's title bar
    // Why progress is not saved when the store cannot say it itself (no data folder at all);
    // otherwise the window asks the store every frame. Shown in the title and on the canvas.
    std::string notSaved;
    bool describe = false;      // print the screen's words to standard output as they change
    std::uint64_t (*clock)() = nullptr;  // the counter frames are timed by (null: SDL's performance counter)
};

class Window {
public:
    // Opens the window; throws std::runtime_error with SDL's reason when there is no display.
    Window(engine::Engine& engine, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Waits for the frame's time (at rest: input or the game's next own event, preparing
    // pictures ahead meanwhile), then updates and draws one frame: input, Engine::tick with the
    // measured time (the frames of a rest run first, unplanned pauses clamped), and, if the draw
    // list or the window changed, the drawing and present. Returns false once the player closed
    // the window, a script ended, or `requestQuit()` was called.
    bool frame();
    // Asks the loop to end after this frame (a signal handler's flag, read by the loop).
    void requestQuit() { quit_ = true; }

    // A window point (screen points, top-left origin) in canvas pixels, through the letterbox
    // the last frame was drawn with.
    engine::Vec2 windowToCanvas(engine::Vec2 point) const;
    engine::Vec2 canvasToWindow(engine::Vec2 canvas) const;
    // The pixels of the frame just drawn, as 0xAARRGGBB words (drawable size).
    std::vector<std::uint32_t> readPixels(int& width, int& height) const;
    render::Letterbox letterbox() const { return box_; }
    // Resizes the window (screen points), as a player dragging its edge would: the game follows
    // at the next frame. For scripts and tests.
    void resize(int width, int height);
    // The window's size in screen points.
    engine::Vec2 size() const;
    std::uint64_t frames() const { return frames_; }
    // Seconds the last frame took from input to handing the frame to the display (the present
    // itself, which may wait for the screen, is not counted).
    double lastWork() const { return lastWork_; }
    // The name of the SDL renderer it draws with ("opengl", "software", ...).
    const char* rendererName() const;
    // Seconds since the first frame reached the screen; negative before it did.
    double secondsSinceFirstPresent() const;
    // Frames drawn and shown; a frame whose draw list did not change is not drawn again.
    std::uint64_t presented() const { return presented_; }
    // Draw the next frame even if the draw list did not change (an overlay of the window's own
    // changed, such as a keyboard focus ring).
    void invalidate() { redraw_ = true; }
    int exitStatus() const;
    // The title bar as it reads now, and what the canvas's notice says (empty: none shown).
    std::string title() const;
    const std::string& notice() const { return notice_; }

private:
    void handle(const SDL_Event& event);
    // Follows the drawable's size: when it changed (a resize, another display, another pixel
    // density) the game is told the new shape at once, before any input is mapped, and the
    // canvas's place in the window (the letterbox) is worked out again.
    void followScreen();
    // Whether the size changed so lately that the player may still be dragging the window's edge.
    bool resizing() const;
    // Waits for input or the time planned for the next frame; while the game rests, prepares
    // scenes and pictures ahead in the meantime, a piece at a time.
    void waitForNextFrame();
    // Runs the game time that passed since the last frame: all but its last 1/60 s here, in frames
    // of at most 1/60 s (a rest runs the frames it slept through, so the game's timing is the same
    // as if they had been drawn); returns the seconds left for this frame's own tick.
    double catchUp(std::uint64_t now);
    // Draws the frame if its draw list or the window changed since the last one drawn; true if so.
    bool drawIfChanged();
    void draw();
    // When the next frame should run: the next frame time while something moves, else when the
    // game next does something by itself (at most kLongestRest away).
    void planNextFrame(std::uint64_t start, bool drawn);
    // One piece of work ahead of need; false when nothing is left to do.
    bool prepareAhead();
    // Follows the store: a notice while progress is not saved, in the title and on the canvas,
    // gone once it is saved again.
    void followSaving();
    void retitle();
    void drawNotice(int pixelWidth);

    engine::Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Script> script_;
    std::unique_ptr<KeyboardPlay> keyboard_;
    TouchRipples ripples_;
    std::vector<engine::DrawItem> items_;
    std::vector<engine::DrawItem> shownItems_;  // what the last drawn frame showed
    PicturesAhead ahead_;
    render::Letterbox box_;     // canvas to drawable pixels
    int screenW_ = 0, screenH_ = 0;    // the drawable size the game was last told
    std::uint64_t resizedAt_ = 0;      // counter reading of the last size change
    bool standIns_ = false;            // the last drawn frame stretched pictures of another size
    float pixelsPerPoint_ = 1;  // drawable pixels per window point (HiDPI)
    bool vsync_ = false;
    bool pace_ = true;
    bool quit_ = false;
    std::uint64_t (*clock_)();
    std::uint64_t lastCounter_ = 0;
    std::uint64_t frames_ = 0;
    double lastWork_ = 0;
    std::uint64_t firstPresent_ = 0;
    std::uint64_t presented_ = 0;
    bool redraw_ = true;               // the window needs drawing whatever the draw list says
    bool resting_ = false;             // the last frame drew nothing new
    std::uint64_t nextFrameAt_ = 0;    // performance counter at which the next frame runs
    double restSlept_ = 0;             // seconds the window planned to sleep before this frame
    double aheadSpent_ = 0;            // seconds of work ahead since the last frame
    int shownW_ = 0, shownH_ = 0;      // the drawable size the last drawn frame had
    std::string baseTitle_;            // the title without the notice or the screen's name
    std::string screenName_;           // the screen's name, while keyboard play names it
    std::string fixedNotice_;          // WindowOptions::notSaved
    std::string notice_;               // why progress is not saved now, or empty
    SDL_Texture* noticeTexture_ = nullptr;  // notice_ drawn for this width
    int noticeW_ = 0, noticeH_ = 0;
};

// `escape play [--data-dir DIR] [--size WxH] [--script FILE] [--stats]`; returns the exit status.
int playMain(int argc, char** argv, const std::string& content);

// Printed when there is no display to open a window on.
void printHowToPlay(std::ostream& out);

}  // namespace desktop
