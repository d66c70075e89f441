// Frames, touches, delayed calls and scene loads. Engine layer (platform/).
#include "platform/engine.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>
#include <utility>

#include "platform/file_read.h"
#include "platform/scene_loader.h"

namespace engine {
namespace {
// Scenes whose start steps load the next scene: more than this many in a row is a loop.
constexpr int kMostChainedLoads = 8;

// Keeps `busy` raised while game code runs, so that a scene load it asks for waits until it returns.
struct Busy {
    explicit Busy(int& n) : n_(n) { ++n_; }
    ~Busy() { --n_; }
    int& n_;
};
}  // namespace

std::optional<std::string> FolderContent::read(const std::string& path) const {
    // Content paths are relative and never climb out of the content folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
    const std::filesystem::path at = root_ + "/" + path;
    FileRead file = readRegularFile(at, kMaxContentFile);
    if (file.status == FileRead::Missing) return std::nullopt;
    if (!file.ok()) throw ContentError(path + " " + file.why(kMaxContentFile));
    // Nor does a link: whatever it leads to outside the folder is no file of the game's.
    std::error_code ec, rootEc;
    const std::filesystem::path real = std::filesystem::canonical(at, ec), base = std::filesystem::canonical(root_, rootEc);
    if (ec || rootEc) throw ContentError(path + " cannot be followed to a file");
    if (std::mismatch(base.begin(), base.end(), real.begin(), real.end()).first != base.end()) throw ContentError(path + " is a link leading outside the content folder");
    return std::move(file.text);
}

Engine::Engine(const ComponentRegistry& registry, std::unique_ptr<ContentSource> content, Services services)
    : registry_(registry), content_(std::move(content)), services_(std::move(services)) {
    auto unknown = StepName::unknownIn(registry_);
    if (!unknown.empty()) {
        std::string list;
        for (const auto& u : unknown) list += (list.empty() ? "" : ", ") + u;
        throw ContentError("delayed calls name steps that no class has: " + list);
    }
}

Engine::~Engine() {
    pending_.clear();
    building_.clear();
    prepared_.clear();
    scene_.reset();
    services_.store->flush();
}

void Engine::loadScene(const std::string& name) {
    if (busy_ > 0) {
        loadRequest_ = name;
        return;
    }
    loadNow(name);
    settle();
}

Scene& Engine::prepareScene(const std::string& name) {
    building_.erase(name);  // (built anew from the file, at once)
    return *prepareSceneWhile(name, [] { return true; });
}

Scene* Engine::prepareSceneWhile(const std::string& name, const std::function<bool()>& more) {
    auto at = building_.find(name);
    if (at == building_.end()) at = building_.emplace(name, SceneBuild(name, *this)).first;
    bool done;
    try {
        done = at->second.advance(more);
    } catch (const ContentError&) {
        building_.erase(at);
        throw;
    }
    if (!done) return nullptr;
    std::unique_ptr<Scene> built = at->second.take();
    building_.erase(at);
    Scene& scene = *built;
    prepared_[name] = std::move(built);
    return &scene;
}

void Engine::loadNow(const std::string& name) {
    Busy busy(busy_);
    std::unique_ptr<Scene> next;
    if (auto half = building_.find(name); half != building_.end()) {
        // Being built ahead: finished now. (A fault found on the way is the load's, as if it
        // had built the scene itself.)
        SceneBuild build = std::move(half->second);
        building_.erase(half);
        build.advance([] { return true; });
        next = build.take();
    } else if (auto kept = prepared_.find(name); kept != prepared_.end()) {
        next = std::move(kept->second);
        prepared_.erase(kept);
    } else {
        next = buildScene(name, *this);
    }
    std::vector<std::function<void()>> bindings = bind(*next, "scenes/" + name + ".json");

    Scene::Survivors survivors;
    if (scene_) {
        survivors = scene_->takeSurvivors();
        // The old scene's pending calls end with it; those of kept components go on.
        std::erase_if(pending_, [&](const Pending& p) {
            return std::none_of(survivors.components.begin(), survivors.components.end(),
                                [&](const auto& c) { return c.get() == p.component; });
        });
        std::make_heap(pending_.begin(), pending_.end());
        std::erase_if(players_, [&](const auto& entry) {
            return std::none_of(survivors.objects.begin(), survivors.objects.end(),
                                [&](const auto& o) { return o.get() == entry.first; });
        });
    }
    events_.clear();  // events for the old scene's components end with them
    touches_.clear();  // and so do touches aimed at its pictures
    std::vector<Component*> fresh = next->components();
    scene_ = std::move(next);
    scene_->adoptSurvivors(std::move(survivors), *this);
    arrange();
    for (auto& assign : bindings) assign();

    // Creation steps in file order, then start steps in the scene's start order.
    std::vector<Component*> fileOrder;
    for (Object* root : scene_->roots()) {
        std::function<void(Object*)> walk = [&](Object* o) {
            for (Component* c : o->components())
                if (std::find(fresh.begin(), fresh.end(), c) != fresh.end()) fileOrder.push_back(c);
            for (Object* child : o->children()) walk(child);
        };
        walk(root);
    }
    for (Component* c : fileOrder) c->awake();
    startShown();
}

std::vector<std::function<void()>> Engine::bind(Scene& next, const std::string& file) {
    std::vector<std::function<void()>> out;
    std::unordered_set<const Object*> kept;
    if (scene_)
        for (Object* o : scene_->keptObjects()) kept.insert(o);
    // A name is found in the new scene first, then among the objects kept from the old one.
    auto find = [&](const std::string& name) -> Object* {
        if (Object* o = next.find(name)) return o;
        for (const Object* o : kept)
            if (o->name() == name) return const_cast<Object*>(o);
        return nullptr;
    };
    auto fail = [&](const Object& where, const std::string& message) {
        throw ContentError(file + ": object \"" + where.name() + "\": " + message);
    };
    auto bindLink = [&](Component& c, const FieldInfo& f, Object* target) {
        const LinkInfo& link = *f.link;
        Component* found = link.find(*target);
        if (!found)
            fail(c.object(), c.classInfo().type + "." + f.name + " needs a " + link.type + " on \"" + target->name() +
                                 "\", which has none");
        out.push_back([&link, &c, target, found] { link.set(c, target, found); });
    };

    // The new scene's links: the object the scene named, else the one found by the link's name.
    for (Component* c : next.components())
        for (const FieldInfo& f : c->classInfo().fields) {
            if (f.kind != FieldKind::Link) continue;
            Object* target = f.of<Object*>(*c);
            if (!target && !f.link->defaultName.empty()) {
                target = find(f.link->defaultName);
                if (!target)
                    fail(c->object(), c->classInfo().type + "." + f.name + " needs the object \"" +
                                          f.link->defaultName + "\" with a " + f.link->type + ", and the scene has none");
            }
            if (target) bindLink(*c, f, target);
            else if (f.required) fail(c->object(), c->classInfo().type + "." + f.name + " must link to a " + f.link->type);
        }

    // Kept objects' references into the old scene: the new scene's object of the same name.
    if (!scene_) return out;
    auto refind = [&](Component& c, const FieldInfo& f, Object* old) -> Object* {
        if (!old || kept.count(old)) return old;
        Object* now = next.find(old->name());
        if (!now)
            fail(c.object(), "kept across the load, its " + c.classInfo().type + "." + f.name + " refers to \"" +
                                 old->name() + "\", which the new scene lacks");
        return now;
    };
    for (Component* c : scene_->components()) {
        if (!kept.count(&c->object())) continue;
        for (const FieldInfo& f : c->classInfo().fields) {
            if (f.kind == FieldKind::Object) {
                Object** slot = &f.of<Object*>(*c);
                Object* now = refind(*c, f, *slot);
                out.push_back([slot, now] { *slot = now; });
            } else if (f.kind == FieldKind::ObjectList) {
                auto* list = &f.of<std::vector<Object*>>(*c);
                std::vector<Object*> now;
                for (Object* o : *list) now.push_back(refind(*c, f, o));
                out.push_back([list, now] { *list = now; });
            } else if (f.kind == FieldKind::Link) {
                Object* old = f.of<Object*>(*c);
                if (old && !kept.count(old)) bindLink(*c, f, refind(*c, f, old));
            }
        }
    }
    // Kept buttons that call handlers of the old scene's components.
    for (const Object* o : kept) {
        auto* object = const_cast<Object*>(o);
        if (!object->button()) continue;
        for (Call& call : object->button()->calls) {
            if (kept.count(&call.target->object())) continue;
            const std::string& holder = call.target->object().name();
            Object* now = next.find(holder);
            Component* target = now ? now->componentWithHandler(call.handler->name) : nullptr;
            if (!target)
                fail(*object, "kept across the load, its button calls " + holder + "." + call.handler->name +
                                  ", which the new scene lacks");
            const MethodInfo* handler = target->classInfo().handler(call.handler->name);
            out.push_back([&call, target, handler] { call = {target, handler}; });
        }
    }
    return out;
}

void Engine::startShown() {
    for (Component* c : scene_->components())
        if (c->object().shownInHierarchy()) startOnce(*c);
}

void Engine::startOnce(Component& c) {
    if (c.started_) return;
    c.started_ = true;
    c.start();
}

void Engine::schedule(Component& component, const MethodInfo& step, double seconds) {
    pending_.push_back({now_ + toTicks(seconds), seq_++, &component, &step});
    std::push_heap(pending_.begin(), pending_.end());
}

void Engine::post(std::function<void()> event) { events_.push_back(std::move(event)); }

void Engine::tick(double seconds) {
    if (!scene_) return;
    deliverTouch();
    {
        Busy busy(busy_);
        double exact = std::max(0.0, seconds) * double(kTicksPerSecond) + carry_;
        frameTicks_ = Ticks(exact + 0.5);  // exact >= 0: the nearest tick, without a libm call each frame
        carry_ = exact - double(frameTicks_);
        now_ += frameTicks_;

        // Due calls are taken out before any runs: what they schedule waits for a later frame.
        // They leave the heap in running order (due, then scheduling order).
        due_.clear();
        while (!pending_.empty() && pending_.front().due <= now_) {
            std::pop_heap(pending_.begin(), pending_.end());
            due_.push_back(pending_.back());
            pending_.pop_back();
        }
        for (const Pending& p : due_) p.step->run(*p.component);  // what they schedule goes to the heap

        services_.ads->advance(time());

        auto events = std::exchange(events_, {});
        for (auto& event : events) event();

        for (Component* c : scene_->components()) {
            if (!c->object().shownInHierarchy()) continue;
            startOnce(*c);
            c->update();
        }
        syncMusic();
    }
    touchedThisFrame_ = false;  // the next touch is the next frame's
    services_.store->advance(seconds);
    settle();
}

void Engine::setScreen(Vec2 screen) {
    if (!(screen.x > 0 && screen.y > 0)) return;  // a window folded to nothing keeps its last shape
    screen_ = screen;
    arrange();
}

void Engine::arrange() {
    if (!scene_) return;
    scene_->arrange(screen_);
    services_.ads->arrange(scene_->canvas(), scene_->bannerBand());
}

void Engine::touch(Vec2 canvasPoint) {
    if (!scene_) return;
    Vec2 canvas = scene_->canvas();
    // Beside the picture there is nothing to touch, whatever lies parked off the canvas there.
    if (!(canvasPoint.x >= 0 && canvasPoint.y >= 0 && canvasPoint.x < canvas.x && canvasPoint.y < canvas.y)) return;
    touches_.push_back(canvasPoint);
}

Object* Engine::deliverTouch() {
    if (!scene_ || touchedThisFrame_ || touches_.empty()) return nullptr;
    touchedThisFrame_ = true;
    Vec2 canvasPoint = touches_.front();
    touches_.pop_front();
    Object* hit = nullptr;
    {
        Busy busy(busy_);
        if (services_.ads->touch(canvasPoint)) return nullptr;
        hit = scene_->hitTest(scene_->canvasToWorld(canvasPoint));
        if (hit && hit->button() && hit->button()->pressable) {
            auto calls = hit->button()->calls;  // a handler may rebind buttons; run what was tapped
            for (const Call& call : calls) call.handler->run(*call.target);
        }
    }
    settle();
    return hit;
}

void Engine::call(Component& component, const MethodInfo& handler) {
    {
        Busy busy(busy_);
        handler.run(component);
    }
    settle();
}

void Engine::settle() {
    for (int chained = 0; busy_ == 0 && loadRequest_; ++chained) {
        if (chained == kMostChainedLoads) {
            std::string looping = std::move(*loadRequest_);
            loadRequest_.reset();
            throw ContentError("scene \"" + looping + "\" is one of " + std::to_string(chained) +
                               " scene loads in a row, each asked for by the one before: a loop");
        }
        std::string name = std::move(*loadRequest_);
        loadRequest_.reset();
        loadNow(name);
    }
}

void Engine::syncMusic() {
    std::string_view now;
    for (const Object* o : scene_->musicObjects())
        if (o->shownInHierarchy()) {
            now = o->music();
            break;
        }
    if (now != music_) {
        music_ = std::string(now);
        services_.sound->music(music_);
    }
}

double Engine::nextWake() const {
    const double now = time();
    if (!events_.empty() || loadRequest_ || !touches_.empty()) return now;
    double next = services_.ads->nextEventTime();
    if (!pending_.empty()) next = std::min(next, toSeconds(pending_.front().due));
    next = std::min(next, now + services_.store->secondsToWriteOut());
    return std::max(next, now);
}

void Engine::drawList(std::vector<DrawItem>& out) const {
    out.clear();
    if (!scene_) return;
    composeDrawList(*scene_, out);
    services_.ads->draw(pictures_, scene_->canvas(), out);
}

SoundPlayer* Engine::soundPlayer(const Object& object) {
    auto& player = players_[&object];
    if (!player) player = std::make_unique<SoundPlayer>(object.name(), *services_.sound);
    return player.get();
}

}  // namespace engine
