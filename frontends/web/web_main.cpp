// The web front end's C++ side: builds the engine with browser services and exports the functions
// the page calls each frame (tick, touch, the draw list). Front end (frontends/web), Emscripten only.
//
// Supports:
//   [x] touch and mouse (the page turns them into taps at canvas coordinates)
//   [x] any screen: the page hands over its shape (web_set_screen), the scene takes its layout
//   [x] draw list export (10 floats per item; see kItemFloats)
//   [x] sound effects and looping music (WebAudio on the page)
//   [x] progress store in localStorage, checked on read, written through and on page hide; the
//       page asks whether it is saved, to tell the player, and says whether this tab holds its lock
//   [x] content from the packs the page hands over: the title's with the start, then the other
//       scenes and their pictures, fetched after the first frame (content_pack.h)
//   [x] sound files listed in the order the game needs them; the next scenes built ahead and
//       their pictures loaded, so that the page decodes them before they are shown and entering
//       a scene costs its frame little
//   [x] browser opener (new tab, noopener, https:// only)
//   [x] log lines to the browser console
//   [x] the screen in words for the page's accessible layer (web_words.h, a11y.js)
//   [ ] vibration
//   [x] adverts from the network's Ad Placement API and a display unit (web_ads.h), with the
//       publisher the build's settings name (frontends/web/ads.json); without one, or once the
//       network's script is blocked, loads fail at once (engine::UnavailableAds' path)
//   [x] the simulated adverts, drawn from the shared draw list, only on the demo's page parameter
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontends/web/content_pack.h"
#include "frontends/web/web_ads.h"
#include "frontends/web/web_main.h"
#include "frontends/web/web_store.h"
#include "frontends/web/web_words.h"
#include "platform/json_read.h"
#include "state/move_manager.h"
#include "views/navigation.h"
#include "game/register.h"
#include "platform/draw_list.h"
#include "platform/engine.h"

namespace {

// --- the page's side of each service (frontends/web/escape.js, `hooks`) ---

EM_JS(void, js_log, (const char* text), { Module.escape.log(UTF8ToString(text)); });
EM_JS(void, js_play, (const char* player, const char* file),
      { Module.escape.play(UTF8ToString(player), UTF8ToString(file)); });
EM_JS(void, js_music, (const char* file), { Module.escape.music(UTF8ToString(file)); });
EM_JS(void, js_open, (const char* url), { Module.escape.openUrl(UTF8ToString(url)); });
// Returns a malloc'ed copy of the stored text as UTF-8 and its length in bytes at `length`, or null
// when the key holds nothing. Values pass with their length: one may hold NUL characters.
EM_JS(char*, js_storage_read, (const char* key, int* length), {
    var text = Module.escape.storageRead(UTF8ToString(key));
    if (text === null || text === undefined) return 0;
    var bytes = new TextEncoder().encode(text);
    var ptr = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAP32[length >> 2] = bytes.length;
    return ptr;
});
EM_JS(int, js_storage_write, (const char* key, const char* value, int length), {
    var text = new TextDecoder().decode(HEAPU8.subarray(value, value + length));
    return Module.escape.storageWrite(UTF8ToString(key), text) ? 1 : 0;
});

// The adverts' side of the page (escape.js, `adverts`): which provider (0 none, 1 the network,
// 2 the simulated one), and the network's calls. Ids pass as numbers (exact below 2^53).
EM_JS(int, js_ads_mode, (), { return Module.escape.ads.modeNumber(); });
EM_JS(void, js_ads_reward, (double id, const char* unit), { Module.escape.ads.reward(id, UTF8ToString(unit)); });
EM_JS(void, js_ads_show, (double id), { Module.escape.ads.show(id); });
EM_JS(int, js_ads_ready, (), { return Module.escape.ads.ready() ? 1 : 0; });
EM_JS(void, js_ads_start, (double id, const char* unit), { Module.escape.ads.start(id, UTF8ToString(unit)); });
EM_JS(void, js_ads_place, (double id, const char* unit), { Module.escape.ads.place(id, UTF8ToString(unit)); });
EM_JS(void, js_ads_remove, (double id), { Module.escape.ads.remove(id); });

class PageAds final : public web::AdPage {
public:
    void requestReward(std::uint64_t id, const std::string& unit) override { js_ads_reward(double(id), unit.c_str()); }
    void showReward(std::uint64_t id) override { js_ads_show(double(id)); }
    bool ready() const override { return js_ads_ready() != 0; }
    void requestInterstitial(std::uint64_t id, const std::string& unit) override {
        js_ads_start(double(id), unit.c_str());
    }
    void placeBanner(std::uint64_t id, const std::string& unit) override { js_ads_place(double(id), unit.c_str()); }
    void removeBanner(std::uint64_t id) override { js_ads_remove(double(id)); }
};

std::unique_ptr<engine::AdProvider> pageAdverts(web::PlacementAds*& network) {
    switch (js_ads_mode()) {
        case 1: {
            auto ads = std::make_unique<web::PlacementAds>(std::make_unique<PageAds>());
            network = ads.get();
            return ads;
        }
        case 2: return std::make_unique<engine::SimulatedAds>();
        default: return std::make_unique<engine::UnavailableAds>();
    }
}

class PageLog final : public engine::LogSink {
public:
    void line(const std::string& text) override { js_log(text.c_str()); }
};

class PageSound final : public engine::SoundBackend {
public:
    void play(std::string_view player, const engine::Sound& sound) override {
        if (sound.file.empty()) return;  // a role the scene gave no recording
        js_play(std::string(player).c_str(), sound.file.c_str());
    }
    void music(const std::string& file) override { js_music(file.c_str()); }
};

class PageBrowser final : public engine::BrowserOpener {
protected:
    void launch(const std::string& url) override { js_open(url.c_str()); }
};

class LocalStorage final : public web::StorageArea {
public:
    std::optional<std::string> read(const std::string& key) const override {
        int length = 0;
        char* text = js_storage_read(key.c_str(), &length);
        if (!text) return std::nullopt;
        std::string out(text, std::size_t(length));
        std::free(text);
        return out;
    }
    bool write(const std::string& key, const std::string& value) override {
        return js_storage_write(key.c_str(), value.data(), int(value.size())) != 0;
    }
};

// Content: packs the page hands over, read from memory: the title's first (web_start), the other
// scenes and their pictures after the first frame (web_add_content). The sounds never come in: the
// page fetches those itself, after the first frame, so they never hold up the start. The engine
// only asks whether a sound file exists, which the title's pack answers by listing them.
class WebContent final : public engine::ContentSource {
public:
    std::optional<std::string> read(const std::string& path) const override {
        auto packed = packed_.find(path);
        if (packed == packed_.end()) return std::nullopt;
        return std::string(packed->second);
    }

    // Takes in the files of a content pack, kept in memory; returns how many. A damaged pack
    // throws engine::ContentError and adds nothing.
    std::size_t add(std::string pack) {
        auto kept = std::make_unique<std::string>(std::move(pack));
        std::vector<web::PackedFile> files = web::readContentPack(*kept);
        for (web::PackedFile& file : files) packed_[std::move(file.path)] = file.bytes;
        packs_.push_back(std::move(kept));
        sounds_.clear();  // (a pack may bring a scene's sounds or a newer copy of its file)
        return files.size();
    }

    // The scenes the content holds, by name.
    std::vector<std::string> scenes() const {
        std::vector<std::string> names;
        auto take = [&](const std::string& file) {
            if (file.size() > 5 && file.ends_with(".json")) names.push_back(file.substr(0, file.size() - 5));
        };
        for (const auto& [path, bytes] : packed_)
            if (path.starts_with("scenes/") && path.find('/', 7) == std::string::npos) take(path.substr(7));
        return names;  // (in order: the map is sorted by path)
    }

    // The sound files scene NAME names, in the order it needs them: music first (it plays as soon
    // as the scene shows), then the rest. Read once per scene, by the scene loader's own reader (one
    // JSON parser in the engine's code); a damaged file names none.
    const std::vector<std::string>& soundsOf(const std::string& name) const {
        auto known = sounds_.find(name);
        if (known != sounds_.end()) return known->second;
        std::string text = read("scenes/" + name + ".json").value_or("");
        engine::JsonDocument doc;
        std::vector<std::string> music, rest;
        if (engine::parseJsonInPlace(text, doc).empty()) collectSounds(doc, false, music, rest);
        music.insert(music.end(), rest.begin(), rest.end());
        return sounds_[name] = std::move(music);
    }

private:
    using Packed = std::map<std::string, std::string_view, std::less<>>;

    // The packed sound files named in `value`, in file order: a string under the key "music" is
    // music, any other is the rest. (The reader has checked the depth.)
    void collectSounds(const engine::JsonValue& value, bool isMusic, std::vector<std::string>& music,
                       std::vector<std::string>& rest) const {
        if (value.IsString()) {
            std::string file(value.GetString(), value.GetStringLength());
            if (file.starts_with("sounds/") && packed_.count(file)) (isMusic ? music : rest).push_back(std::move(file));
        } else if (value.IsArray()) {
            for (const engine::JsonValue& entry : value.GetArray()) collectSounds(entry, false, music, rest);
        } else if (value.IsObject()) {
            for (const auto& member : value.GetObject())
                collectSounds(member.value, std::string_view(member.name.GetString(), member.name.GetStringLength()) == "music",
                              music, rest);
        }
    }

    std::vector<std::unique_ptr<std::string>> packs_;  // the packs taken in, which packed_ points into
    Packed packed_;
    mutable std::map<std::string, std::vector<std::string>, std::less<>> sounds_;  // by scene, as read
};

// One draw item as the page reads it: picture id, rect x y w h, clip x y w h, alpha.
constexpr std::size_t kItemFloats = 10;

// The draw list as the page reads it (see kItemFloats), into `out`.
void flatten(const std::vector<engine::DrawItem>& items, std::vector<float>& out) {
    out.resize(items.size() * kItemFloats);
    float* f = out.data();
    for (const engine::DrawItem& d : items) {
        *f++ = float(d.picture);
        *f++ = d.rect.x, *f++ = d.rect.y, *f++ = d.rect.w, *f++ = d.rect.h;
        *f++ = d.clip.x, *f++ = d.clip.y, *f++ = d.clip.w, *f++ = d.clip.h;
        *f++ = d.alpha;
    }
}

struct Game {
    LocalStorage storage;
    web::LocalStorageStore* store = nullptr;
    WebContent* content = nullptr;
    web::PlacementAds* network = nullptr;  // the provider, when it is the network's
    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::DrawItem> items;
    std::vector<float> flat;
    std::vector<float> prepared;  // what the next scenes show first (web_prepare_scenes)
    std::vector<float> viewsAhead;  // what the views one tap away show (web_views_ahead)
    // The scenes being built ahead, a piece at a time: the next is scenes[next].
    struct Preparing {
        std::vector<std::string> scenes;
        std::size_t next = 0;
        std::vector<engine::DrawItem> shown;  // what those built so far show first
    };
    std::optional<Preparing> preparing;
    std::string text;  // backs the strings handed to the page
    engine::ScreenWords words;  // the screen as the accessible layer last read it
    std::string wordsJson;      // backs the text web_screen_words returns
    float rect[4] = {};
};

Game* state = nullptr;
bool progressOwner = true;  // this tab holds the lock on the progress (web_progress_owner)

void report(const char* what, const std::exception& e) {
    js_log((std::string(what) + ": " + e.what()).c_str());
}

engine::CanvasRect canvasRect(const engine::Scene& scene, const engine::Object& o) {
    engine::Rect r = o.worldRect();
    engine::Vec2 c = scene.canvas();
    return {r.left + c.x / 2, c.y / 2 - r.top, r.right - r.left, r.top - r.bottom};
}

const float* rectOf(const engine::Object* o) {
    if (!o || !state->engine->scene()) return nullptr;
    engine::CanvasRect r = canvasRect(*state->engine->scene(), *o);
    state->rect[0] = r.x, state->rect[1] = r.y, state->rect[2] = r.w, state->rect[3] = r.h;
    return state->rect;
}

}  // namespace

engine::Engine* web::runningEngine() { return state ? state->engine.get() : nullptr; }

extern "C" {

// Makes the game's class tables, which web_start would make otherwise: the page calls this first,
// in a task of its own, so that neither holds the page up for long. (A fault shows in web_start.)
EMSCRIPTEN_KEEPALIVE void web_classes() {
    try {
        game::gameRegistry();
    } catch (const std::exception&) {
    }
}

// Builds the engine over the title's content pack (SIZE bytes at DATA, pack.py) and loads the
// title scene. Returns 0; 2 when the pack is damaged, 1 when the game cannot start for another
// reason (the reason goes to the log). A failed start leaves nothing behind: the page may try again.
EMSCRIPTEN_KEEPALIVE int web_start(const char* data, int size) {
    if (state) return 0;
    auto content = std::make_unique<WebContent>();
    try {
        content->add(std::string(data, std::size_t(size)));
    } catch (const std::exception& e) {
        report("the game could not start", e);
        return 2;
    }
    state = new Game();
    try {
        engine::Services services;
        auto log = std::make_unique<PageLog>();
        auto store = std::make_unique<web::LocalStorageStore>(
            state->storage, [sink = log.get()](const std::string& text) { sink->line(text); }, 0.25, progressOwner);
        state->store = store.get();
        services.store = std::move(store);
        services.log = std::move(log);
        services.sound = std::make_unique<PageSound>();
        services.browser = std::make_unique<PageBrowser>();
        services.ads = pageAdverts(state->network);
        state->content = content.get();
        state->engine = std::make_unique<engine::Engine>(game::gameRegistry(), std::move(content), std::move(services));
        state->engine->loadScene("TitleScene");
    } catch (const std::exception& e) {
        report("the game could not start", e);
        delete state;
        state = nullptr;
        return 1;
    }
    return 0;
}

// One frame of `seconds`, then the frame's draw list; returns its item count, or -1 when the frame
// failed (the reason goes to the log and the page stops).
EMSCRIPTEN_KEEPALIVE int web_tick(double seconds) {
    try {
        state->engine->tick(seconds);
        state->engine->drawList(state->items);
    } catch (const std::exception& e) {
        report("frame failed", e);
        return -1;
    }
    flatten(state->items, state->flat);
    return int(state->items.size());
}

// The draw list of the scene as it stands, without running a frame; returns its item count (the
// page decodes first what the first frame will show).
EMSCRIPTEN_KEEPALIVE int web_compose() {
    state->engine->drawList(state->items);
    flatten(state->items, state->flat);
    return int(state->items.size());
}

// The draw list of the last frame or compose (see kItemFloats); valid until the next of either.
EMSCRIPTEN_KEEPALIVE const float* web_draw_list() { return state->flat.data(); }

// A finger or the mouse touching the canvas at (x, y), in canvas pixels, delivered by the next
// frame. Returns -1 if it failed.
EMSCRIPTEN_KEEPALIVE int web_touch(float x, float y) {
    try {
        state->engine->touch({x, y});
    } catch (const std::exception& e) {
        report("tap failed", e);
        return -1;
    }
    return 0;
}

// Writes the progress store out now if it changed (page hidden or closing).
EMSCRIPTEN_KEEPALIVE void web_flush() { state->engine->store().flush(); }

// The page's room for the game is W x H (CSS pixels, the safe areas aside): the scene takes the
// layout that fits that shape, now and in every scene loaded later; the page then reads the canvas
// (web_canvas_width and _height) and sizes its own to it. Called before the first frame and on
// every resize or rotation; the game goes on as it was (the view, a fade, a panel, an advert).
EMSCRIPTEN_KEEPALIVE void web_set_screen(float w, float h) {
    if (state && w > 0 && h > 0) state->engine->setScreen({w, h});
}

// The reference canvas of the current scene, width and height.
EMSCRIPTEN_KEEPALIVE float web_canvas_width() { return state->engine->scene()->canvas().x; }
EMSCRIPTEN_KEEPALIVE float web_canvas_height() { return state->engine->scene()->canvas().y; }

// Pictures the engine has loaded so far (ids 0 .. count-1) and each one's SVG text and name.
EMSCRIPTEN_KEEPALIVE int web_picture_count() { return int(state->engine->pictures().size()); }
EMSCRIPTEN_KEEPALIVE const char* web_picture_svg(int id) {
    const engine::Picture* p = state->engine->pictures().get(id);
    return p ? p->svg.c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const char* web_picture_name(int id) {
    const engine::Picture* p = state->engine->pictures().get(id);
    return p ? p->name.c_str() : "";
}

// The sound files the scenes use, one a line, in the order of need: the current scene's, then the
// other scenes' (the page fetches and decodes them in this order).
EMSCRIPTEN_KEEPALIVE const char* web_sound_files() {
    std::vector<std::string> order;
    std::vector<std::string> scenes = state->content->scenes();
    const std::string current = state->engine->scene() ? state->engine->scene()->name() : "";
    std::stable_partition(scenes.begin(), scenes.end(), [&](const std::string& n) { return n == current; });
    for (const std::string& scene : scenes)
        for (const std::string& file : state->content->soundsOf(scene))
            if (std::find(order.begin(), order.end(), file) == order.end()) order.push_back(file);
    state->text.clear();
    for (const std::string& file : order) state->text += file + "\n";
    return state->text.c_str();
}

// Takes in the content pack the page fetched after the first frame: SIZE bytes at DATA, the other
// scenes and their pictures. Returns how many files, or -1 when the pack is damaged (the reason
// goes to the log).
EMSCRIPTEN_KEEPALIVE int web_add_content(const char* data, int size) {
    try {
        return int(state->content->add(std::string(data, std::size_t(size))));
    } catch (const std::exception& e) {
        report("the scenes after the title could not be taken in", e);
        return -1;
    }
}

// Builds every scene but the current one ahead (the engine keeps each for its next load) and loads
// their pictures, so that the page can decode them before they are needed; keeps what each of
// those scenes shows as its file lays it out (the page rasterises those pictures ahead). The work
// goes a piece at a time: each call works for about MS milliseconds (one piece at least) and
// returns 1 while there is more, then 0, or -1 when a scene failed (the reason goes to the log;
// that scene is then built when it is entered, as it would have been anyway). A scene entered
// meanwhile is not built ahead; a call after the last starts anew.
EMSCRIPTEN_KEEPALIVE int web_prepare_scenes(double ms) {
    const double until = emscripten_get_now() + ms;
    auto more = [until] { return emscripten_get_now() < until; };
    auto current = [] { return state->engine->scene() ? state->engine->scene()->name() : std::string(); };
    if (!state->preparing) {
        state->preparing.emplace();
        for (const std::string& name : state->content->scenes())
            if (name != current()) state->preparing->scenes.push_back(name);
    }
    Game::Preparing& p = *state->preparing;
    try {
        for (; p.next < p.scenes.size(); ++p.next) {
            const std::string& name = p.scenes[p.next];
            if (name == current()) continue;
            engine::Scene* built = state->engine->prepareSceneWhile(name, more);
            if (!built) return 1;
            // (Laid out for the screen as it is now, as the load will: its pictures are rasterised
            // ahead at the sizes its first frame draws them.)
            built->arrange(state->engine->screen());
            std::vector<engine::DrawItem> shown;
            game::composeFirstFrame(*built, state->engine->store(), shown);
            p.shown.insert(p.shown.end(), shown.begin(), shown.end());
            if (!more() && p.next + 1 < p.scenes.size()) return ++p.next, 1;
        }
        // The adverts that may show before the player asks for one (the interstitial as a game
        // starts, the banner).
        std::vector<engine::DrawItem> shown;
        state->engine->ads().drawAhead(state->engine->pictures(), state->engine->scene()->canvas(), shown);
        p.shown.insert(p.shown.end(), shown.begin(), shown.end());
    } catch (const std::exception& e) {
        state->preparing.reset();
        report("preparing the next scenes failed", e);
        return -1;
    }
    flatten(p.shown, state->prepared);
    state->preparing.reset();
    return 0;
}

EMSCRIPTEN_KEEPALIVE int web_prepared_count() { return int(state->prepared.size() / kItemFloats); }
EMSCRIPTEN_KEEPALIVE const float* web_prepared_list() { return state->prepared.data(); }

// A callback of the advert network for break or banner ID (web_ads.h, PlacementAds::report); the
// game hears of it in the next frame's event pass.
EMSCRIPTEN_KEEPALIVE void web_ad_report(double id, const char* what, const char* status) {
    if (state && state->network) state->network->report(std::uint64_t(id), what, status);
}

// What the view on screen and those one tap away from it show, nearest first, composed in the scene
// as it stands (the page rasterises their pictures while the game rests, so that a tap costs its
// frame no picture); returns its item count, read with web_views_ahead_list.
EMSCRIPTEN_KEEPALIVE int web_views_ahead() {
    state->viewsAhead.clear();
    engine::Scene* scene = state->engine->scene();
    const engine::Object* managers = scene ? scene->find(game::MoveManager::kType) : nullptr;
    const game::MoveManager* move = managers ? managers->component<game::MoveManager>() : nullptr;
    std::vector<engine::DrawItem> all, view;
    // The view on screen first: what a cover over it (an advert, a close-up) keeps from being
    // drawn is what shows again when the cover goes.
    if (move) game::composeView(*scene, move->wallNo, all);
    if (move)
        for (std::string_view next : game::viewsOneTapAway(*move)) {
            game::composeView(*scene, next, view);
            all.insert(all.end(), view.begin(), view.end());
        }
    flatten(all, state->viewsAhead);
    return int(all.size());
}
EMSCRIPTEN_KEEPALIVE const float* web_views_ahead_list() { return state->viewsAhead.data(); }

// Whether the progress is saved, as LocalStorageStore::Saving (0: saved; the page words the rest).
EMSCRIPTEN_KEEPALIVE int web_save_state() { return state && state->store ? int(state->store->saving()) : 0; }
// Before web_start: whether this tab holds the page's lock on the progress (another tab does: 0).
EMSCRIPTEN_KEEPALIVE void web_progress_owner(int owner) { progressOwner = owner != 0; }
// The lock came to this tab after the other closed: 1 when it saves from now on, 0 when it keeps
// out of the way (the other tab saved meanwhile) and the page should let the lock go.
EMSCRIPTEN_KEEPALIVE int web_take_progress() { return state && state->store && state->store->takeOver() ? 1 : 0; }

// --- inspection, for the browser test and for whoever debugs the page from its console ---

EMSCRIPTEN_KEEPALIVE const char* web_scene_name() {
    return state->engine->scene() ? state->engine->scene()->name().c_str() : "";
}

// The canvas rect (x, y, w, h) of the object NAME, or null when the scene has none.
EMSCRIPTEN_KEEPALIVE const float* web_object_rect(const char* name) {
    engine::Scene* scene = state->engine->scene();
    return rectOf(scene ? scene->find(name) : nullptr);
}

// The canvas rect of the topmost shown, pressable button that calls HANDLER, or null.
EMSCRIPTEN_KEEPALIVE const float* web_button_rect(const char* handler) {
    engine::Scene* scene = state->engine->scene();
    if (!scene) return nullptr;
    const engine::Object* found = nullptr;
    scene->forEachShown([&](const engine::Object& o, const engine::Rect&) {
        const engine::Button* b = o.button();
        if (!b || !b->pressable) return;
        for (const engine::Call& call : b->calls)
            if (call.handler && call.handler->name == handler) found = &o;
    });
    state->text = found ? found->name() : "";
    return rectOf(found);
}

// The canvas rect of the band the layout keeps for the banner, where the network's banner goes
// (ads.js), or null before the game has a scene.
EMSCRIPTEN_KEEPALIVE const float* web_banner_band() {
    engine::Scene* scene = state->engine->scene();
    if (!scene) return nullptr;
    engine::CanvasRect band = scene->bannerBand();
    state->rect[0] = band.x, state->rect[1] = band.y, state->rect[2] = band.w, state->rect[3] = band.h;
    return state->rect;
}

// The name of the object web_button_rect found last.
EMSCRIPTEN_KEEPALIVE const char* web_found_name() { return state->text.c_str(); }

// The handlers the button of object NAME calls, space-separated ("" when it has no button), and
// whether it can be pressed: "1 HANDLER ..." or "0 HANDLER ...".
EMSCRIPTEN_KEEPALIVE const char* web_object_handlers(const char* name) {
    engine::Scene* scene = state->engine->scene();
    const engine::Object* o = scene ? scene->find(name) : nullptr;
    state->text.clear();
    if (!o || !o->button()) return "";
    state->text = o->button()->pressable ? "1" : "0";
    for (const engine::Call& call : o->button()->calls)
        if (call.handler) state->text += " " + call.handler->name;
    return state->text.c_str();
}

// The canvas point (x, y) where a finger reaches the object or advert control NAME now, as the
// console's `tap` aims: shown, on the canvas, and not under another control, a cover or an advert;
// null until then.
EMSCRIPTEN_KEEPALIVE const float* web_tap_point(const char* name) {
    engine::Engine& engine = *state->engine;
    if (auto control = engine.ads().control(name)) {
        state->rect[0] = control->x + control->w / 2, state->rect[1] = control->y + control->h / 2;
        return state->rect;
    }
    engine::Scene* scene = engine.scene();
    const engine::Object* o = scene ? scene->find(name) : nullptr;
    if (!o || !o->shownInHierarchy()) return nullptr;
    for (const std::string& advert : engine.ads().onScreen())
        if (advert == "interstitial" || advert == "rewarded") return nullptr;
    engine::Scene::Reach reach = scene->reach(*o);
    if (!reach.onCanvas || reach.coveredBy) return nullptr;
    state->rect[0] = reach.at.x, state->rect[1] = reach.at.y;
    return state->rect;
}

// The name of the object a touch at canvas point (x, y) would land on, without running anything.
EMSCRIPTEN_KEEPALIVE const char* web_hit_test(float x, float y) {
    engine::Scene* scene = state->engine->scene();
    const engine::Object* hit = scene ? scene->hitTest(scene->canvasToWorld({x, y})) : nullptr;
    return hit ? hit->name().c_str() : "";
}

// The screen in words for the page's accessible layer (web_words.h), and what changed since it
// last asked.
EMSCRIPTEN_KEEPALIVE const char* web_screen_words() {
    state->wordsJson = state->engine->scene() ? web::screenWordsJson(*state->engine, state->words) : "";
    return state->wordsJson.c_str();
}

// Game time in seconds: the sum of every frame's time since the start.
EMSCRIPTEN_KEEPALIVE double web_time() { return state->engine->time(); }

}  // extern "C"
