// Benchmarks of the engine's costs that grow with the content, each beside its floor measured in
// the same run: delayed calls beside a plain binary heap of the same calls; the hit test, the draw
// list and a scene load at 1, 10 and 100 times the game scene's objects beside a linear scan of the
// same rectangles and a parse of the same JSON (the walks also at 1000 times, with a whole frame of
// that scene: its tick and its draw list); a game-scene frame beside the same values written to
// plain arrays. `python3 bench/report.py` prints them as a table of figures and ratios.
// Benchmarks (bench/).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <queue>
#include <random>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "game/progress_keys.h"
#include "game/register.h"
#include "platform/engine.h"

namespace {

using Json = rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

// ---------------------------------------------------------------------------------------------
// Delayed calls: 100,000 scheduled at random delays up to 10 s, then frames of 1/60 s until every
// one has run.

constexpr int kCalls = 100000;

class Beat final : public engine::Component {
public:
    static constexpr const char* kType = "Beat";
    long beats = 0;
    void Tick() { ++beats; }
};
const engine::Step<Beat> kTick{"Tick"};

const engine::ComponentRegistry& beatRegistry() {
    static const engine::ComponentRegistry r = [] {
        engine::ComponentRegistry reg;
        reg.add<Beat>("Beat", [](engine::Describe<Beat>& d) { d.step("Tick", &Beat::Tick); });
        return reg;
    }();
    return r;
}

// Content served from memory, falling back to the game's content folder (pictures).
class MemoryContent final : public engine::ContentSource {
public:
    explicit MemoryContent(std::map<std::string, std::string> files)
        : files_(std::move(files)), folder_(ESCAPE_CONTENT_DIR) {}
    std::optional<std::string> read(const std::string& path) const override {
        if (auto it = files_.find(path); it != files_.end()) return it->second;
        return folder_.read(path);
    }

private:
    std::map<std::string, std::string> files_;
    engine::FolderContent folder_;
};

std::vector<double> randomDelays() {
    std::mt19937 random(27);
    std::uniform_int_distribution<int> hundredths(0, 1000);
    std::vector<double> out(kCalls);
    for (double& d : out) d = hundredths(random) / 100.0;
    return out;
}

void DelayedCalls(benchmark::State& state) {
    const std::vector<double> delays = randomDelays();
    engine::Engine e(beatRegistry(),
                     std::make_unique<MemoryContent>(std::map<std::string, std::string>{
                         {"scenes/Beat.json", R"({"scene": "Beat", "objects": [{"name": "B", "components": [{"type": "Beat"}]}]})"}}),
                     engine::Services{});
    e.loadScene("Beat");
    Beat& beat = *e.scene()->find("B")->component<Beat>();
    for (auto _ : state) {
        for (double d : delays) beat.invoke(kTick, d);
        while (e.pendingCalls() > 0) e.tick(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(beat.beats);
    state.SetLabel("100,000 scheduled at random delays, run to the end");
}
BENCHMARK(DelayedCalls)->Unit(benchmark::kMillisecond);

// The same calls in a plain binary heap of (due tick, order), popped frame by frame.
void DelayedCalls_Floor(benchmark::State& state) {
    const std::vector<double> delays = randomDelays();
    struct Call {
        engine::Ticks due;
        std::uint64_t seq;
        bool operator<(const Call& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    long ran = 0;
    for (auto _ : state) {
        std::priority_queue<Call> heap;
        std::uint64_t seq = 0;
        for (double d : delays) heap.push({engine::toTicks(d), seq++});
        for (engine::Ticks now = 0; !heap.empty(); now += engine::kTicksPerSecond / 60)
            while (!heap.empty() && heap.top().due <= now) heap.pop(), ++ran;
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(DelayedCalls_Floor)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// The game scene's object tree copied 1, 10 or 100 times over: the same shapes, depths, pictures,
// buttons and windows, without components (a copy's buttons call nothing) and so without the
// words that hold only in some state of the components.

std::string gameSceneText() {
    return engine::FolderContent(ESCAPE_CONTENT_DIR).read("scenes/GameScene.json").value();
}

// `object` (a copy) renamed with `suffix`, without its components or its buttons' calls, and the
// same of its children.
void strip(Json& object, const std::string& suffix, Allocator& a) {
    std::string name = object["name"].GetString() + suffix;
    object["name"].SetString(name.data(), rapidjson::SizeType(name.size()), a);
    object.EraseMember("components");
    object.EraseMember("describe_when");
    object.EraseMember("label_when");
    if (object.HasMember("button")) object["button"].SetArray();
    if (object.HasMember("children"))
        for (Json& child : object["children"].GetArray()) strip(child, suffix, a);
}

std::string syntheticScene(int copies) {
    rapidjson::Document game;
    game.Parse(gameSceneText().c_str());
    rapidjson::Document scene(rapidjson::kObjectType);
    Allocator& a = scene.GetAllocator();
    Json objects(rapidjson::kArrayType);
    for (int k = 0; k < copies; ++k)
        for (const Json& o : game["objects"].GetArray()) {
            Json copy(o, a);
            strip(copy, k ? "#" + std::to_string(k) : "", a);
            objects.PushBack(copy, a);
        }
    scene.AddMember("scene", "Copies", a).AddMember("canvas", Json(game["canvas"], a), a);
    scene.AddMember("pictures", Json(game["pictures"], a), a).AddMember("objects", objects, a);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    scene.Accept(writer);
    return text.GetString();
}

const std::string& syntheticText(int copies) {
    static std::map<int, std::string> made;
    auto& text = made[copies];
    if (text.empty()) text = syntheticScene(copies);
    return text;
}

std::unique_ptr<engine::Engine> syntheticEngine(int copies) {
    static const engine::ComponentRegistry empty;  // the copies carry no components
    auto e = std::make_unique<engine::Engine>(
        empty, std::make_unique<MemoryContent>(std::map<std::string, std::string>{{"scenes/Copies.json", syntheticText(copies)}}),
        engine::Services{});
    e->loadScene("Copies");
    return e;
}

std::size_t objectCount(const engine::Scene& scene) {
    std::size_t n = 0;
    std::function<void(const engine::Object&)> count = [&](const engine::Object& o) {
        ++n;
        for (const engine::Object* child : o.children()) count(*child);
    };
    for (const engine::Object* root : scene.roots()) count(*root);
    return n;
}

// Where a touch goes in each run: the middle of the inventory strip, over several buttons. Tap
// times the hit test a touch meets at the frame's input point.
constexpr engine::Vec2 kTouchAt{360, 1180};

// A canvas point where the game scene has nothing to touch (the first of a 10-pixel grid, row by
// row): a tap there searches every object, the hit test's longest path.
engine::Vec2 emptySpace() {
    static const engine::Vec2 found = [] {
        auto e = syntheticEngine(1);
        const engine::Scene& scene = *e->scene();
        for (float y = 5; y < scene.canvas().y; y += 10)
            for (float x = 5; x < scene.canvas().x; x += 10)
                if (!scene.hitTest(scene.canvasToWorld({x, y}))) return engine::Vec2{x, y};
        std::fprintf(stderr, "engine_bench: the game scene has no empty space to tap\n");
        std::abort();
    }();
    return found;
}

void tapAt(benchmark::State& state, engine::Vec2 at) {
    auto e = syntheticEngine(int(state.range(0)));
    const engine::Scene& scene = *e->scene();
    for (auto _ : state) benchmark::DoNotOptimize(scene.hitTest(scene.canvasToWorld(at)));
    state.counters["objects"] = double(objectCount(scene));
}
void Tap(benchmark::State& state) { tapAt(state, kTouchAt); }
void TapEmpty(benchmark::State& state) { tapAt(state, emptySpace()); }
BENCHMARK(Tap)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TapEmpty)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void DrawList(benchmark::State& state) {
    auto e = syntheticEngine(int(state.range(0)));
    std::vector<engine::DrawItem> items;
    for (auto _ : state) e->drawList(items);
    state.counters["items"] = double(items.size());
}
BENCHMARK(DrawList)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole frame of that scene as a front end runs it: the tick (no components, but the engine's
// own passes over the scene, the music objects among them) and then the draw list. Its floor is
// the flat draw list's (DrawList_Floor): a frame of this scene has nothing else to do.
void Frame(benchmark::State& state) {
    auto e = syntheticEngine(int(state.range(0)));
    std::vector<engine::DrawItem> items;
    for (auto _ : state) {
        e->tick(1.0 / 60.0);
        e->drawList(items);
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(Frame)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& state) {
    auto e = syntheticEngine(int(state.range(0)));
    for (auto _ : state) e->loadScene("Copies");
}
BENCHMARK(Load)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The floors: every shown object's world rectangle (and what a touch and a picture need of it)
// in one plain array, worked out once outside the timing.
struct Flat {
    engine::Rect world;
    engine::Rect clip;
    bool touch;
    engine::PictureId picture;
};
std::vector<Flat> flatten(const engine::Scene& scene) {
    std::vector<Flat> out;
    scene.forEachShown([&](const engine::Object& o, const engine::Rect& clip) {
        const engine::Image* image = o.image();
        out.push_back({o.worldRect(), clip, o.takesTouch(), image ? image->picture : engine::kNoPicture});
    });
    return out;
}

void tapFloorAt(benchmark::State& state, engine::Vec2 at) {
    auto e = syntheticEngine(int(state.range(0)));
    const std::vector<Flat> flat = flatten(*e->scene());
    const engine::Vec2 p = e->scene()->canvasToWorld(at);
    for (auto _ : state) {
        const Flat* hit = nullptr;
        for (const Flat& f : flat)
            if (f.touch && f.clip.contains(p) && f.world.contains(p)) hit = &f;
        benchmark::DoNotOptimize(hit);
    }
}
void Tap_Floor(benchmark::State& state) { tapFloorAt(state, kTouchAt); }
void TapEmpty_Floor(benchmark::State& state) { tapFloorAt(state, emptySpace()); }
BENCHMARK(Tap_Floor)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TapEmpty_Floor)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void flatDrawList(const std::vector<Flat>& flat, const engine::Rect& screen, std::vector<engine::DrawItem>& items) {
    items.clear();
    for (const Flat& f : flat) {
        if (f.picture == engine::kNoPicture) continue;
        engine::Rect visible = f.world.intersect(f.clip).intersect(screen);
        if (visible.empty()) continue;
        items.push_back({f.picture, {f.world.left, f.world.top, f.world.right - f.world.left, f.world.top - f.world.bottom},
                         {visible.left, visible.top, visible.right - visible.left, visible.top - visible.bottom}, 1});
    }
    benchmark::DoNotOptimize(items.data());
}

void DrawList_Floor(benchmark::State& state) {
    auto e = syntheticEngine(int(state.range(0)));
    const std::vector<Flat> flat = flatten(*e->scene());
    const engine::Vec2 canvas = e->scene()->canvas();
    const engine::Rect screen{-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2};
    std::vector<engine::DrawItem> items;
    for (auto _ : state) flatDrawList(flat, screen, items);
}
BENCHMARK(DrawList_Floor)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);


void Load_Floor(benchmark::State& state) {
    const std::string& text = syntheticText(int(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetLabel("the same JSON parsed by RapidJSON");
}
BENCHMARK(Load_Floor)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// One game-scene frame's floor: every saved value compared and written into a plain array (as the
// store does), and the shown flag of every object the managers hold written into another: what a
// frame's steps set, without the scene graph or the store around it. GameSceneFrame (frame_bench)
// is the figure.

void GameSceneFrame_Floor(benchmark::State& state) {
    engine::Engine e(game::gameRegistry(), std::make_unique<engine::FolderContent>(ESCAPE_CONTENT_DIR), engine::Services{});
    e.loadScene("GameScene");
    std::vector<engine::Object*> held;
    for (engine::Component* c : e.scene()->components())
        for (const engine::FieldInfo& f : c->classInfo().fields) {
            if (f.kind == engine::FieldKind::Object) {
                if (engine::Object* o = f.of<engine::Object*>(*c)) held.push_back(o);
            } else if (f.kind == engine::FieldKind::ObjectList) {
                for (engine::Object* o : f.of<std::vector<engine::Object*>>(*c))
                    if (o) held.push_back(o);
            }
        }
    std::size_t savedCount = 0;  // the keys the game scene's managers write every frame
    for (const game::ProgressKey& k : game::progressKeys()) savedCount += k.owner != "TitleManager";
    std::vector<int> fields(savedCount, 0), values(savedCount, 0);
    std::vector<std::uint8_t> present(savedCount, 1), shown(held.size(), 0);
    bool dirty = false;
    for (auto _ : state) {
        for (std::size_t i = 0; i < savedCount; ++i) {
            if (present[i] && values[i] == fields[i]) continue;
            values[i] = fields[i], dirty = true;
        }
        for (std::size_t i = 0; i < held.size(); ++i) shown[i] = held[i]->activeSelf();
        benchmark::DoNotOptimize(shown.data());
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(dirty);
    state.counters["saved"] = double(savedCount);
    state.counters["objects"] = double(held.size());
}
BENCHMARK(GameSceneFrame_Floor);

}  // namespace

// --- turning the screen ---
// Rotate: the game scene's screen turned between upright and on its side, then the frame's draw
// list, as a front end draws the frame after a rotation. Its floor: the same draw list after the
// layout was thrown away whole (every object's place worked out anew), without choosing a layout
// or moving a group.

void Rotate(benchmark::State& state) {
    engine::Engine e(game::gameRegistry(), std::make_unique<engine::FolderContent>(ESCAPE_CONTENT_DIR), engine::Services{});
    e.loadScene("GameScene");
    e.tick(1.0 / 60);
    std::vector<engine::DrawItem> items;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        e.setScreen(wide ? engine::Vec2{844, 390} : engine::Vec2{390, 844});
        e.drawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(Rotate)->Unit(benchmark::kMicrosecond);

void Rotate_Floor(benchmark::State& state) {
    engine::Engine e(game::gameRegistry(), std::make_unique<engine::FolderContent>(ESCAPE_CONTENT_DIR), engine::Services{});
    e.loadScene("GameScene");
    e.tick(1.0 / 60);
    std::vector<engine::DrawItem> items;
    for (auto _ : state) {
        e.scene()->setCanvas(e.scene()->canvas());  // the layout laid out anew
        e.drawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(Rotate_Floor)->Unit(benchmark::kMicrosecond);
