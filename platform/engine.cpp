// Frames, touches, delayed calls and scene loads. Engine layer (platform/).
#include "platform/engine.h"

#include <algorithm>
#include <utility>

#include "platform/file_read.h"
#include "platform/scene_loader.h"

namespace engine {
namespace {
// Frame times are sums of float steps: a call due at 2.5 s must run in the frame that reaches
// 2.5 s even when the sum of 150 steps of 1/60 s lands a hair below it.
constexpr double kDueSlack = 1e-6;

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
    FileRead file = readRegularFile(root_ + "/" + path, kMaxContentFile);
    if (file.status == FileRead::Missing) return std::nullopt;
    if (!file.ok()) throw ContentError(path + " " + file.why(kMaxContentFile));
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
    scene_.reset();
    services_.store->flush();
}

void Engine::loadScene(const std::string& name) {
    if (busy_ > 0) {
        loadRequest_ = name;
        return;
    }
    loadNow(name);
}

void Engine::loadNow(const std::string& name) {
    Busy busy(busy_);
    std::unique_ptr<Scene> next = buildScene(name, *this);

    Scene::Survivors survivors;
    if (scene_) {
        survivors = scene_->takeSurvivors();
        // The old scene's pending calls end with it; those of kept components go on.
        std::erase_if(pending_, [&](const Pending& p) {
            return std::none_of(survivors.components.begin(), survivors.components.end(),
                                [&](const auto& c) { return c.get() == p.component; });
        });
        std::erase_if(players_, [&](const auto& entry) {
            return std::none_of(survivors.objects.begin(), survivors.objects.end(),
                                [&](const auto& o) { return o.get() == entry.first; });
        });
    }
    events_.clear();  // events for the old scene's components end with them
    std::vector<Component*> fresh = next->components();
    scene_ = std::move(next);
    scene_->adoptSurvivors(std::move(survivors), *this);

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
    Pending p{time_ + seconds, seq_++, &component, &step};
    auto at = std::upper_bound(pending_.begin(), pending_.end(), p, [](const Pending& a, const Pending& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    pending_.insert(at, p);
}

void Engine::post(std::function<void()> event) { events_.push_back(std::move(event)); }

void Engine::tick(double seconds) {
    if (!scene_) return;
    {
        Busy busy(busy_);
        delta_ = seconds;
        time_ += seconds;

        // Due calls are taken out before any runs: what they schedule waits for a later frame.
        auto end = std::find_if(pending_.begin(), pending_.end(),
                                [&](const Pending& p) { return p.due > time_ + kDueSlack; });
        std::vector<Pending> due(pending_.begin(), end);
        pending_.erase(pending_.begin(), end);
        for (const Pending& p : due) p.step->run(*p.component);

        auto events = std::exchange(events_, {});
        for (auto& event : events) event();

        for (Component* c : scene_->components()) {
            if (!c->object().shownInHierarchy()) continue;
            startOnce(*c);
            c->update();
        }
        syncMusic();
    }
    services_.store->advance(seconds);
    settle();
}

Object* Engine::touch(Vec2 canvasPoint) {
    if (!scene_) return nullptr;
    Object* hit = nullptr;
    {
        Busy busy(busy_);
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
    while (busy_ == 0 && loadRequest_) {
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

SoundPlayer* Engine::soundPlayer(const Object& object) {
    auto& player = players_[&object];
    if (!player) player = std::make_unique<SoundPlayer>(object.name(), *services_.sound);
    return player.get();
}

}  // namespace engine
