// The engine: owns the current scene and the platform services, runs frames, delivers touches and
// delayed calls, and loads scenes by name. Front ends push input and time in and read the scene
// graph out. Engine layer (platform/).
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ads.h"
#include "platform/draw_list.h"
#include "platform/progress_store.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/services.h"

namespace engine {

// Bad content or a name that resolves to nothing: the message names the file, object and name.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where scene files and pictures come from (a folder on the desktop, a packed file system on the web).
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // The file at `path` (relative to the content root), or nothing when it does not exist.
    // Throws ContentError when something is there but cannot serve as a file (a folder, a device,
    // a file larger than any content file can be).
    virtual std::optional<std::string> read(const std::string& path) const = 0;
};

class FolderContent final : public ContentSource {
public:
    static constexpr std::size_t kMaxContentFile = 16u << 20;
    explicit FolderContent(std::string root) : root_(std::move(root)) {}
    std::optional<std::string> read(const std::string& path) const override;
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// Game time counts whole ticks of 1/600000 s. Frames of 1/60 s and delays in hundredths of a second
// are whole numbers of ticks, so the delayed calls and every clock that counts frame times (the
// fades) agree exactly at every frame, and times print without float noise.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 600000;
inline Ticks toTicks(double seconds) { return Ticks(std::llround(seconds * double(kTicksPerSecond))); }
inline double toSeconds(Ticks ticks) { return double(ticks) / double(kTicksPerSecond); }

struct Services {
    std::unique_ptr<ProgressStore> store = std::make_unique<MemoryStore>();
    std::unique_ptr<SoundBackend> sound = std::make_unique<RecordingSound>();
    std::unique_ptr<BrowserOpener> browser = std::make_unique<RecordingBrowser>();
    std::unique_ptr<LogSink> log = std::make_unique<RecordingLog>();
    std::unique_ptr<AdProvider> ads = std::make_unique<SimulatedAds>();
};

class Engine {
public:
    // Throws ContentError when a delayed call in the code names a step no class has.
    Engine(const ComponentRegistry& registry, std::unique_ptr<ContentSource> content, Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- driven by the front end ---
    // Loads "scenes/NAME.json" now when no frame is running, else at the end of the frame; a load
    // that the new scene's own creation or start steps ask for follows at once. The old scene's
    // components and their pending calls end, except objects marked to survive loads. Links are
    // bound, and a kept object's references into the old scene re-found by name in the new one,
    // before the old scene goes: a scene that can't be bound throws ContentError and changes nothing.
    void loadScene(const std::string& name);
    // Builds "scenes/NAME.json" now, without creating or starting anything, and keeps it for the
    // next load of NAME, which then only binds and starts it (a front end does this while nothing
    // moves, so that entering the scene later costs its frame little). Returns the built scene as
    // its file lays it out, for the front end to look at (whatever it changes there, the load
    // finds); a later prepare of NAME replaces it, a load uses it once. Throws ContentError as a
    // load would, changing nothing.
    Scene& prepareScene(const std::string& name);
    // The same, a piece at a time (SceneBuild): starts building NAME, or goes on with the build
    // started by an earlier call, while `more` says so. Returns the built scene once it is done
    // and kept, null while there is more to do. A load of NAME meanwhile finishes the build and
    // uses it. Throws ContentError as prepareScene does; the build is then dropped.
    Scene* prepareSceneWhile(const std::string& name, const std::function<bool()>& more);
    // One frame of `seconds` (counted in whole ticks, the rounding carried to the next frame): the
    // input point (`deliverTouch`), then due delayed calls (oldest first, ties in scheduling order;
    // calls scheduled during the pass wait for a later frame), due advert events, posted events,
    // then every shown component's per-frame step in start order; then music follows the shown
    // music objects and the store may write out.
    void tick(double seconds);
    // A finger touching the canvas at `canvasPoint` (pixels from the top-left, y down): kept in
    // order and delivered at a frame's input point. A point off the canvas (the bars beside a
    // letterboxed picture) touches nothing and is not kept.
    void touch(Vec2 canvasPoint);
    // The frame's input point, which `tick` runs first: unless this frame has already had its
    // touch, the oldest kept touch is hit-tested and the touched pressable button's handlers run,
    // in order (an advert on screen takes the touch first); a load they ask for happens before the
    // rest of the frame. At most one touch per frame, so that whatever the first puts up (a cover,
    // a hidden button) stands before the next is hit-tested. The clock is still the touch's: a
    // delay a handler asks for counts from it. A front end that answers a script at once (the
    // console) runs it right after `touch`; the coming frame then counts it as its own. Returns the
    // object hit, or null.
    Object* deliverTouch();
    // Touches kept for later frames, and whether the coming (or running) frame has had its touch.
    std::size_t queuedTouches() const { return touches_.size(); }
    bool touchedThisFrame() const { return touchedThisFrame_; }
    // Runs a handler as a control would (console `call`, tests); a load it asks for happens after it.
    void call(Component& component, const MethodInfo& handler);
    // Runs `event` on the game thread in the next frame, after the delayed calls.
    void post(std::function<void()> event);
    // The player's screen has this shape now (width and height in any one unit: pixels, CSS
    // pixels): the scene picks the layout that fits it, its canvas takes the screen's shape and
    // its top-level groups move to their places; nothing else changes (the view, a running
    // sequence or fade, an open panel, the advert on screen). Scenes loaded later get it too.
    void setScreen(Vec2 screen);
    Vec2 screen() const { return screen_; }

    // --- read by components and front ends ---
    Scene* scene() const { return scene_.get(); }
    const ComponentRegistry& registry() const { return registry_; }
    const ContentSource& content() const { return *content_; }
    PictureLibrary& pictures() { return pictures_; }
    const PictureLibrary& pictures() const { return pictures_; }
    // Seconds since the engine started, and in the current frame.
    double time() const { return toSeconds(now_); }
    float deltaTime() const { return float(toSeconds(frameTicks_)); }
    // The same in ticks, for clocks that must agree with the delayed calls.
    Ticks clock() const { return now_; }
    Ticks frameTicks() const { return frameTicks_; }
    ProgressStore& store() { return *services_.store; }
    SoundBackend& sound() { return *services_.sound; }
    BrowserOpener& browser() { return *services_.browser; }
    LogSink& log() { return *services_.log; }
    AdProvider& ads() { return *services_.ads; }
    const AdProvider& ads() const { return *services_.ads; }
    // What the frame shows: the scene's draw list, then the adverts on screen over it.
    void drawList(std::vector<DrawItem>& out) const;
    // The sound player of `object`, made on first use; it lives as long as the object's scene.
    SoundPlayer* soundPlayer(const Object& object);
    // Number of delayed calls waiting (tests, benchmarks).
    std::size_t pendingCalls() const { return pending_.size(); }
    // The game time (seconds) of the next thing a frame will do by itself: the earliest delayed
    // call, the adverts' next event, a posted event, a kept touch or a load asked for (now), the
    // store's next write-out; infinity when nothing waits. Per-frame steps set what they set from state that only
    // these and touches change, so a front end whose draw list stopped changing may let frames
    // wait until then, or until a touch, and then run the time that passed.
    double nextWake() const;

    // Called by Component::invoke.
    void schedule(Component& component, const MethodInfo& step, double seconds);

private:
    struct Pending {
        Ticks due;
        std::uint64_t seq;  // scheduling order: ties in `due` run in it
        Component* component;
        const MethodInfo* step;
        // The heap keeps the call that runs first at the front: the "largest" is the earliest.
        friend bool operator<(const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    void loadNow(const std::string& name);
    void arrange();  // the scene and the adverts take the layout of the screen's shape
    // Works out the links of `next`'s components and the new targets of kept objects' references;
    // returns the assignments to make once the old scene is gone. Throws ContentError.
    std::vector<std::function<void()>> bind(Scene& next, const std::string& file);
    void settle();  // carries out a load asked for while a frame or handler ran
    void startShown();
    void startOnce(Component& component);  // a component's start step, the first time only
    void syncMusic();

    const ComponentRegistry& registry_;
    std::unique_ptr<ContentSource> content_;
    Services services_;
    PictureLibrary pictures_;
    std::unique_ptr<Scene> scene_;
    std::unordered_map<std::string, std::unique_ptr<Scene>> prepared_;  // by name, for their next load
    std::unordered_map<std::string, SceneBuild> building_;  // scenes being prepared a piece at a time
    std::vector<Pending> pending_;  // a binary heap, earliest (due, seq) at the front
    std::vector<Pending> due_;      // the calls of the running pass, taken out of the heap
    std::vector<std::function<void()>> events_;
    std::deque<Vec2> touches_;  // canvas points, oldest first
    Vec2 screen_{720, 1280};    // the player's screen's shape, as the front end last gave it
    bool touchedThisFrame_ = false;  // the coming (or running) frame has had its touch
    std::unordered_map<const Object*, std::unique_ptr<SoundPlayer>> players_;
    std::optional<std::string> loadRequest_;
    std::string music_;
    Ticks now_ = 0;
    Ticks frameTicks_ = 0;
    double carry_ = 0;  // the part of a tick the last frame's time was rounded by
    std::uint64_t seq_ = 0;
    int busy_ = 0;  // > 0 while a frame or a touch runs game code
};

}  // namespace engine
