// The SDL2 window, its frame function, the texture cache and the test script runner.
// Front end (frontends/desktop).
#include "frontends/desktop/window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "frontends/console/console.h"
#include "frontends/desktop/keyboard_play.h"
#include "frontends/desktop/renderer_choice.h"
#include "platform/text_format.h"

namespace desktop {
namespace {

constexpr double kLongestStep = 0.1;               // a pause (dragged window, debugger) counts as this
// Textures held, in screens of the canvas's size on the drawable: what the screen shows, the
// adverts that may cover it, and the views one tap away. A view and those a tap from it draw, in
// pictures of their own, a little over three screens for the median view of the walkthrough (4.6
// at its 90th percentile, 6.9 at most); the interstitial and the title's cover take one more.
constexpr double kScreensHeld = 6;
constexpr double kFrame = 1.0 / 60;                // pacing when the display gives no vsync or nothing is drawn
// At rest the window sleeps until the game next does something by itself, but never longer than
// this: the frames it slept through are run when it wakes, so this bounds only how late on screen
// a change nobody announced could come.
constexpr double kLongestRest = 0.25;
// Work ahead of need (a scene built, a picture rasterised) starts only with this much time left
// before the next frame is due, so that it does not make that frame late.
constexpr double kRoomForAPiece = 0.025;
// The touch ring at its widest, in canvas units: about a fingertip on a phone held upright.
constexpr float kRippleRadius = 44;
// A size change this recent may be one step of a drag on the window's edge: pictures not yet held
// at the new size are drawn stretched from a size that is, and rasterised once the size has held
// this long, so that the drag follows the pointer instead of waiting on the rasteriser each step.
constexpr double kResizeSettles = 0.15;
// Once it has settled, the pictures are rasterised sharp at the new size over the next frames,
// each frame starting no new one after this much of its time went on them (the rest stand in
// one frame more), so that the drag's end is not one long frame either.
constexpr double kSharpenPerFrame = 0.006;
// The smallest the window may be made, in screen points, either way round.
constexpr int kSmallest = 180;

// cairo rasterises premultiplied colour; SDL's blending expects straight colour.
void unpremultiply(const std::uint32_t* in, std::uint32_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = in[i], a = p >> 24;
        if (a == 0 || a == 255) {
            out[i] = a == 0 ? 0 : p;
            continue;
        }
        auto channel = [&](int shift) {
            return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a);
        };
        out[i] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
}

SDL_Rect sdlRect(const render::PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texture cache

TextureCache::TextureCache(SDL_Renderer* renderer, const engine::PictureLibrary& pictures)
    : renderer_(renderer), rasterizer_(pictures, /*keepDocuments=*/false) {}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::get(engine::PictureId picture, int w, int h, bool& opaque) {
    Entry& entry = entries_[{picture, w, h}];
    entry.shown = frame_;
    if (!entry.texture) upload(entry, picture, w, h);
    opaque = entry.opaque;
    return entry.texture;
}

void TextureCache::upload(Entry& entry, engine::PictureId picture, int w, int h) {
    render::Surface surface = rasterizer_.rasterise(picture, w, h);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
    const int stride = cairo_image_surface_get_stride(surface.get());
    // In place: the surface is let go once uploaded.
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels + std::ptrdiff_t(y) * (stride / 4);
        unpremultiply(row, row, std::size_t(w));
        for (int x = 0; x < w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
    }
    entry.opaque = opaque;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (entry.texture) {
        SDL_UpdateTexture(entry.texture, nullptr, pixels, stride);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.bytes = std::size_t(w) * std::size_t(h) * 4;
        bytes_ += entry.bytes;
    }
}

SDL_Texture* TextureCache::nearest(engine::PictureId picture, int w, int h, bool& opaque) {
    // The map's order puts every size of a picture together.
    Entry* best = nullptr;
    long bestGap = 0;
    for (auto it = entries_.lower_bound({picture, 0, 0}); it != entries_.end() && std::get<0>(it->first) == picture; ++it) {
        if (!it->second.texture) continue;
        const long gap = std::labs(long(std::get<1>(it->first)) - w) + std::labs(long(std::get<2>(it->first)) - h);
        if (!best || gap < bestGap) best = &it->second, bestGap = gap;
    }
    if (!best) return nullptr;
    best->shown = frame_;
    opaque = best->opaque;
    return best->texture;
}

template <class MayGo>
bool TextureCache::makeRoom(std::size_t bytes, MayGo mayGo) {
    if (bytes_ + bytes <= budget_) return true;
    std::vector<Entries::iterator> old;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (mayGo(it->second)) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed() < b->second.lastUsed(); });
    for (auto it : old) {
        if (bytes_ + bytes <= budget_) break;
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
    return bytes_ + bytes <= budget_;
}

TextureCache::Ahead TextureCache::prepare(engine::PictureId picture, int w, int h) {
    auto found = entries_.find({picture, w, h});
    if (found != entries_.end()) {
        found->second.held = frame_;
        return Ahead::Ready;
    }
    const std::uint64_t shownNow = lastDrawn_, heldNow = frame_;
    if (!makeRoom(std::size_t(w) * std::size_t(h) * 4,
                  [&](const Entry& e) { return e.shown != shownNow && e.held != heldNow; }))
        return Ahead::NoRoom;
    Entry& entry = entries_[{picture, w, h}];
    entry.held = frame_;
    upload(entry, picture, w, h);
    return Ahead::Made;
}

void TextureCache::endFrame() {
    const std::uint64_t drawn = frame_;
    makeRoom(0, [&](const Entry& e) { return e.shown != drawn; });
    lastDrawn_ = frame_++;
}

// ---------------------------------------------------------------------------------------------
// Script: the shared command table (frontends/console) run between frames, for tests under a
// virtual display. What differs here is only how a command reaches the game: `tap` and `touch`
// are clicks through the window's own event handling, `frame` and `wait` let the window's real
// frames pass, `screenshot` saves the window's pixels (then `pixel X Y` prints #rrggbb at a canvas
// point), and `where NAME` prints the window point of an object for real clicks.

class Script final : public console::Host {
public:
    Script(const std::string& file, Window& window, engine::Engine& engine)
        : window_(window), engine_(engine), commands_(engine, *this) {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot read the script " + file);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
    }

    // Runs commands until one waits for a later frame. Returns false when the script is over.
    bool beforeFrame() {
        if (waitFrames_ > 0) return --waitFrames_, true;
        if (resizeFrames_ > 0) {
            const engine::Vec2 size = window_.size();
            if (size.x != resizeTo_.x || size.y != resizeTo_.y) return --resizeFrames_, true;
            resizeFrames_ = 0;
        }
        if (engine_.time() + 1e-9 < waitUntil_) return true;
        while (next_ < lines_.size()) {
            std::string printed;
            commands_.execute(lines_[next_++], printed);
            std::cout << printed << std::flush;
            console::Pause pause = commands_.takePause();
            if (pause.quit) next_ = lines_.size();
            if (pause.seconds > 0) waitUntil_ = engine_.time() + pause.seconds;
            // This frame is the first of those asked for.
            if (pause.frames > 0) waitFrames_ = pause.frames - 1;
            if (pause.frames > 0 || pause.seconds > 0) return true;
        }
        return false;
    }
    // After the frame was drawn: takes the screenshot asked for.
    void afterDraw() {
        if (shot_.empty()) return;
        pixels_ = window_.readPixels(shotW_, shotH_);
        shotBox_ = window_.letterbox();
        if (std::string failed = render::writePng(shot_, pixels_.data(), shotW_, shotH_, shotW_ * 4); !failed.empty()) {
            std::cout << "error: " << failed << std::endl;
            failedShot_ = true;
        }
        shot_.clear();
    }
    int status() const { return commands_.anyFailed() || failedShot_ ? 1 : 0; }
    // A screenshot is asked for: the frame must be drawn even if nothing changed.
    bool wantsDraw() const { return !shot_.empty(); }

    // A left click at a canvas point, entering through the window's own event handling in the
    // coming frame.
    int touch(engine::Vec2 canvas) override {
        engine::Vec2 p = window_.canvasToWindow(canvas);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = int(std::lround(p.x));
            e.button.y = int(std::lround(p.y));
            SDL_PushEvent(&e);
        }
        return 1;
    }
    int screenshot(const std::string& file) override {
        shot_ = file;
        return 1;
    }
    // The window is resized to the shape, in screen points, as a player's drag would; the script
    // waits until the window has that size (or a second has passed: a window manager may refuse).
    int screen(engine::Engine&, engine::Vec2 shape) override {
        resizeTo_ = {std::round(shape.x), std::round(shape.y)};
        resizeFrames_ = 60;
        window_.resize(int(resizeTo_.x), int(resizeTo_.y));
        return 1;
    }
    engine::Vec2 windowPoint(engine::Vec2 canvas) override { return window_.canvasToWindow(canvas); }
    std::string pixel(engine::Vec2 c) override {
        if (pixels_.empty()) throw std::runtime_error("pixel needs a screenshot first");
        int x = int(std::floor(shotBox_.offsetX + c.x * shotBox_.scale));
        int y = int(std::floor(shotBox_.offsetY + c.y * shotBox_.scale));
        if (x < 0 || y < 0 || x >= shotW_ || y >= shotH_) throw std::runtime_error("pixel outside the window");
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%06x", unsigned(pixels_[std::size_t(y) * shotW_ + x] & 0xFFFFFF));
        return hex;
    }

private:
    Window& window_;
    engine::Engine& engine_;
    console::Commands commands_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    double waitUntil_ = 0;
    int waitFrames_ = 0;
    engine::Vec2 resizeTo_;  // the size a `screen` command asked for, while it is awaited
    int resizeFrames_ = 0;
    bool failedShot_ = false;
    std::string shot_;
    std::vector<std::uint32_t> pixels_;
    int shotW_ = 0, shotH_ = 0;
    render::Letterbox shotBox_;
};

// ---------------------------------------------------------------------------------------------
// Window

engine::Vec2 openingSize(engine::Vec2 usable, const std::function<engine::Vec2(engine::Vec2)>& canvasFor, float margin) {
    const engine::Vec2 room{std::floor(usable.x * margin), std::floor(usable.y * margin)};
    const engine::Vec2 canvas = canvasFor(room);
    const render::Letterbox fit = render::fitCanvas(canvas, room);
    if (!(fit.scale > 0)) return room;
    // Whole points, never past the room (the canvas's shape may differ from it by a rounding).
    return {std::min(room.x, std::round(canvas.x * fit.scale)), std::min(room.y, std::round(canvas.y * fit.scale))};
}

Window::Window(engine::Engine& engine, const WindowOptions& options)
    : engine_(engine), ahead_(engine), pace_(options.pace), clock_(options.clock ? options.clock : SDL_GetPerformanceCounter),
      baseTitle_(options.title), fixedNotice_(options.notSaved) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
        // Most of the display the window opens on, in the shape of the layout that fits it:
        // landscape on a landscape monitor, portrait on one turned upright. A display that cannot
        // say its size gets the portrait phone's canvas.
        SDL_Rect usable{0, 0, 720, 1280};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 720, 1280};
        const engine::Vec2 size = openingSize({float(usable.w), float(usable.h)}, [this](engine::Vec2 room) {
            engine_.setScreen(room);
            return engine_.scene() ? engine_.scene()->canvas() : room;
        });
        w = std::max(kSmallest, int(size.x)), h = std::max(kSmallest, int(size.y));
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(why);
    }
    SDL_SetWindowMinimumSize(window_, kSmallest, kSmallest);
    renderer_ = createRenderer(window_);
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(why);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    textures_ = std::make_unique<TextureCache>(renderer_, engine_.pictures());
    if (!options.script.empty()) script_ = std::make_unique<Script>(options.script, *this, engine_);
    keyboard_ = std::make_unique<KeyboardPlay>(engine_, options.describe ? &std::cout : nullptr,
                                               [this](const std::string& screen) {
                                                   screenName_ = screen;
                                                   retitle();
                                               });
    followSaving();
    followScreen();
    lastCounter_ = clock_();
}

const char* Window::rendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

Window::~Window() {
    if (noticeTexture_) SDL_DestroyTexture(noticeTexture_);
    script_.reset();
    keyboard_.reset();
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vec2 Window::windowToCanvas(engine::Vec2 point) const {
    return render::screenToCanvas(box_, {point.x * pixelsPerPoint_, point.y * pixelsPerPoint_});
}

engine::Vec2 Window::canvasToWindow(engine::Vec2 c) const {
    return {(box_.offsetX + c.x * box_.scale) / pixelsPerPoint_, (box_.offsetY + c.y * box_.scale) / pixelsPerPoint_};
}

void Window::handle(const SDL_Event& e) {
    int ww = 0, wh = 0;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches reach us as finger events; the mouse events SDL makes from them are skipped.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                const engine::Vec2 at = windowToCanvas({float(e.button.x), float(e.button.y)});
                ripples_.land(at, engine_.time());
                engine_.touch(at);
            }
            break;
        case SDL_FINGERDOWN: {
            SDL_GetWindowSize(window_, &ww, &wh);
            const engine::Vec2 at = windowToCanvas({e.tfinger.x * float(ww), e.tfinger.y * float(wh)});
            ripples_.land(at, engine_.time());
            engine_.touch(at);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) quit_ = true;
            // Keyboard play presses where a finger would, through the same touch.
            // The focus ring is the window's own overlay: a key that moves it draws again at rest.
            if (keyboard_->key(e, [this](engine::Vec2 canvas) { engine_.touch(canvas); })) redraw_ = true;
            break;
        case SDL_WINDOWEVENT:
            // The window's pixels may be gone or of another size: draw again even at rest. A new
            // size (or a new display, of another pixel density) reaches the game before the input
            // queued after it is mapped onto the canvas.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                followScreen();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                redraw_ = true;
            break;
        default:
            break;
    }
}

void Window::followScreen() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelsPerPoint_ = ww > 0 ? float(pw) / float(ww) : 1;
    if (pw > 0 && ph > 0 && (pw != screenW_ || ph != screenH_)) {
        // The first size is the opening one, not a drag.
        if (screenW_ > 0) resizedAt_ = clock_();
        screenW_ = pw, screenH_ = ph;
        engine_.setScreen({float(pw), float(ph)});
        redraw_ = true;
    }
    if (const engine::Scene* scene = engine_.scene()) box_ = render::fitCanvas(scene->canvas(), {float(pw), float(ph)});
}

bool Window::resizing() const {
    return resizedAt_ != 0 && double(clock_() - resizedAt_) < kResizeSettles * double(SDL_GetPerformanceFrequency());
}

void Window::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

engine::Vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

void Window::draw() {
    const engine::Scene* scene = engine_.scene();
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelsPerPoint_ = ww > 0 ? float(pw) / float(ww) : 1;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    if (!scene) return;
    box_ = render::fitCanvas(scene->canvas(), {float(pw), float(ph)});
    const double screen = double(scene->canvas().x * box_.scale) * double(scene->canvas().y * box_.scale) * 4;
    textures_->setBudget(std::size_t(screen * kScreensHeld));
    const bool dragging = resizing(), sharpening = std::exchange(standIns_, false);
    const Uint64 started = clock_(), sharpenFor = Uint64(kSharpenPerFrame * double(SDL_GetPerformanceFrequency()));
    for (const engine::DrawItem& item : items_) {
        render::PixelRect rect = render::toScreen(box_, item.rect), clip = render::toScreen(box_, item.clip);
        if (rect.w <= 0 || rect.h <= 0 || clip.w <= 0 || clip.h <= 0) continue;
        bool opaque = false;
        SDL_Texture* texture = nullptr;
        if ((dragging || (sharpening && clock_() - started > sharpenFor)) && !textures_->has(item.picture, rect.w, rect.h)) {
            texture = textures_->nearest(item.picture, rect.w, rect.h, opaque);
            standIns_ = standIns_ || texture;
        }
        if (!texture) texture = textures_->get(item.picture, rect.w, rect.h, opaque);
        if (!texture) continue;
        SDL_Rect c = sdlRect(clip), r = sdlRect(rect);
        SDL_RenderSetClipRect(renderer_, &c);
        Uint8 alpha = Uint8(std::lround(item.alpha * 255));
        // An opaque picture drawn at full strength is a plain copy, the cheapest draw there is.
        SDL_SetTextureBlendMode(texture, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, alpha);
        SDL_RenderCopy(renderer_, texture, nullptr, &r);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!notice_.empty()) drawNotice(int(std::lround(scene->canvas().x * box_.scale)));
    keyboard_->drawRing(renderer_, box_);
    ripples_.draw(renderer_, engine_.time(), box_, kRippleRadius);
    textures_->endFrame();
    for (const auto& warning : textures_->rasterizer().warnings()) engine_.log().line(warning);
}

bool Window::frame() {
    waitForNextFrame();
    const Uint64 start = clock_();
    const double seconds = catchUp(start);
    // The size first: a script's clicks are placed through the letterbox of the size they land on.
    followScreen();
    if (script_ && !script_->beforeFrame()) quit_ = true;
    for (SDL_Event e; SDL_PollEvent(&e);) handle(e);
    if (quit_) return false;
    engine_.tick(seconds);
    followSaving();

    keyboard_->afterTick();
    const bool drawn = drawIfChanged();
    lastWork_ = double(clock_() - start) / double(SDL_GetPerformanceFrequency());
    if (drawn) {
        if (script_) script_->afterDraw();
        SDL_RenderPresent(renderer_);
        ++presented_;
    }
    if (frames_++ == 0) firstPresent_ = clock_();
    planNextFrame(start, drawn);
    return !quit_;
}

void Window::waitForNextFrame() {
    const double freq = double(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 now = clock_();
        if (now >= nextFrameAt_) return;
        if (now < lastCounter_) {
            // The clock went back (a clock that is monotonic only in name): the frame planned for
            // its old reading would wait that long for nothing. Run it now, timed from here.
            nextFrameAt_ = now;
            return;
        }
        // Input (anything but the marker SDL puts at the end of a poll) wakes the next frame at once.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) || SDL_HasEvents(SDL_USEREVENT, SDL_LASTEVENT)) return;
        const double left = double(nextFrameAt_ - now) / freq;
        // A script's frames wait for the work ahead, as a player's first visits would otherwise.
        if (resting_ && (script_ || left >= kRoomForAPiece)) {
            const bool worked = prepareAhead();
            aheadSpent_ += double(clock_() - now) / freq;
            if (worked) continue;
        }
        SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(left * 1000))));
    }
}

double Window::catchUp(Uint64 now) {
    // Time that went backwards counts as none.
    double elapsed = now < lastCounter_ ? 0.0 : double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    const double ahead = std::exchange(aheadSpent_, 0.0);
    if (restSlept_ <= kFrame && ahead == 0) return std::clamp(elapsed, 0.0, kLongestStep);
    // A rest, or work ahead: time the window chose to spend is the game's too (only a pause nobody
    // planned is cut short). Its frames are run now, each of at most 1/60 s, the last by frame().
    elapsed = std::clamp(elapsed, 0.0, std::max(restSlept_, kFrame) + ahead + kLongestStep);
    const int frames = std::max(1, int(std::ceil(elapsed / kFrame - 1e-6)));
    const double each = elapsed / frames;
    for (int i = 1; i < frames; ++i) engine_.tick(each);
    return each;
}

bool Window::drawIfChanged() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    engine_.drawList(items_);
    const bool changed = redraw_ || items_ != shownItems_ || pw != shownW_ || ph != shownH_ || (standIns_ && !resizing()) ||
                         ripples_.wantsDraw(engine_.time()) || (script_ && script_->wantsDraw());
    if (!changed) return false;
    draw();
    shownItems_ = items_;
    shownW_ = pw, shownH_ = ph;
    redraw_ = false;
    return true;
}

void Window::planNextFrame(Uint64 start, bool drawn) {
    const double freq = double(SDL_GetPerformanceFrequency());
    const bool hidden = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    resting_ = !drawn;
    double wait = kFrame;  // from the start of this frame
    if (drawn && vsync_ && !hidden) wait = 0;  // the present waited for the screen
    if (!pace_) wait = 0;
    if (resting_ && !script_) {
        // Until the game's next own event: the frame whose end reaches its time runs it.
        const double wake = engine_.nextWake() - engine_.time();
        wait = std::clamp(wake + 0.0005, kFrame, kLongestRest);
        // Stretched pictures stand in until the size settles: wake then to draw them sharp.
        if (standIns_) {
            const double settles = kResizeSettles - double(start - resizedAt_) / freq;
            wait = std::clamp(settles + 0.0005, kFrame, wait);
        }
    }
    nextFrameAt_ = start + Uint64(wait * freq);
    restSlept_ = wait;
}

bool Window::prepareAhead() {
    if (ahead_.buildNextScene()) return true;
    if (!(box_.scale > 0)) return false;
    // In the order of need, each held (one picture rasterised a piece) until the budget has no
    // room for the next: what is on screen keeps its room, and what comes later is not prepared.
    for (const engine::DrawItem& item : ahead_.wanted()) {
        const render::PixelRect rect = render::toScreen(box_, item.rect), clip = render::toScreen(box_, item.clip);
        if (rect.w <= 0 || rect.h <= 0 || clip.w <= 0 || clip.h <= 0) continue;
        switch (textures_->prepare(item.picture, rect.w, rect.h)) {
            case TextureCache::Ahead::Ready: continue;
            case TextureCache::Ahead::Made: return true;
            case TextureCache::Ahead::NoRoom: return false;
        }
    }
    return false;
}

std::vector<std::uint32_t> Window::readPixels(int& width, int& height) const {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
        pixels.assign(pixels.size(), 0);
    return pixels;
}

double Window::secondsSinceFirstPresent() const {
    if (frames_ == 0) return -1;
    return double(clock_() - firstPresent_) / double(SDL_GetPerformanceFrequency());
}

int Window::exitStatus() const { return script_ ? script_->status() : 0; }

std::string Window::title() const { return SDL_GetWindowTitle(window_); }

void Window::followSaving() {
    std::string now = engine_.store().savingProblem();
    if (now.empty()) now = fixedNotice_;
    if (now == notice_) return;
    notice_ = std::move(now);
    if (noticeTexture_) SDL_DestroyTexture(noticeTexture_);
    noticeTexture_ = nullptr;
    retitle();
    redraw_ = true;
}

void Window::retitle() {
    std::string title = baseTitle_;
    if (!notice_.empty()) title += " (progress not saved: " + notice_ + ")";
    if (!screenName_.empty()) title += " - " + screenName_;
    SDL_SetWindowTitle(window_, title.c_str());
}

// A band across the top of the canvas, as the web page's notice: white words on dark red,
// wrapped to the canvas's width.
void Window::drawNotice(int pixelWidth) {
    if (pixelWidth <= 0) return;
    if (!noticeTexture_ || noticeW_ != pixelWidth) {
        if (noticeTexture_) SDL_DestroyTexture(noticeTexture_);
        noticeTexture_ = nullptr;
        const double size = std::max(9.0, 19.0 * box_.scale), margin = size * 0.5;
        const std::string text = "Your progress is not being saved: " + notice_ + ".";
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(probe);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        std::vector<std::string> lines{""};
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = std::min(text.find(' ', at), text.size());
            std::string word = text.substr(at, end - at), wider = lines.back().empty() ? word : lines.back() + " " + word;
            cairo_text_extents_t e{};
            cairo_text_extents(cr, wider.c_str(), &e);
            if (e.x_advance > pixelWidth - 2 * margin && !lines.back().empty()) lines.push_back(word);
            else lines.back() = wider;
            at = end + 1;
        }
        cairo_destroy(cr);
        cairo_surface_destroy(probe);
        const double lineHeight = size * 1.3;
        const int h = int(std::ceil(lines.size() * lineHeight + 2 * margin));
        cairo_surface_t* band = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, h);
        cr = cairo_create(band);
        cairo_set_source_rgb(cr, 0.55, 0.08, 0.08);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            cairo_move_to(cr, margin, margin + size + double(i) * lineHeight);
            cairo_show_text(cr, lines[i].c_str());
        }
        cairo_destroy(cr);
        cairo_surface_flush(band);
        noticeTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixelWidth, h);
        if (noticeTexture_) {
            SDL_UpdateTexture(noticeTexture_, nullptr, cairo_image_surface_get_data(band), cairo_image_surface_get_stride(band));
            // What lies under it (an advert's close button) shows through a little; taps reach it.
            SDL_SetTextureBlendMode(noticeTexture_, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(noticeTexture_, 225);
        }
        cairo_surface_destroy(band);
        noticeW_ = pixelWidth, noticeH_ = h;
        if (!noticeTexture_) return;
    }
    SDL_Rect at{int(std::lround(box_.offsetX)), int(std::lround(box_.offsetY)), noticeW_, noticeH_};
    SDL_RenderCopy(renderer_, noticeTexture_, nullptr, &at);
}

}  // namespace desktop
