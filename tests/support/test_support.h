// Helpers shared by the tests: temporary folders, fixture content written on the fly, and an
// engine over the game's classes or a test's own. Tests (tests/support).
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "game/register.h"
#include "platform/engine.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("escape-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// What a test needs to watch the engine: the recording services it was built with.
struct Harness {
    std::unique_ptr<engine::Engine> engine;
    engine::RecordingSound* sound = nullptr;
    engine::RecordingBrowser* browser = nullptr;
    engine::RecordingLog* log = nullptr;
    engine::ProgressStore* store = nullptr;

    engine::Scene& scene() const { return *engine->scene(); }
    engine::Object& object(const std::string& name) const {
        engine::Object* o = engine->scene()->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    template <class T>
    T& component(const std::string& objectName) const {
        T* c = object(objectName).component<T>();
        if (!c) throw std::runtime_error(objectName + " has no " + T::kType);
        return *c;
    }
    void frames(int n) const {
        for (int i = 0; i < n; ++i) engine->tick(1.0 / 60.0);
    }
    // A finger at a canvas point, delivered at once through the input point the coming frame runs
    // first (as the console does); a second touch before a frame waits for a later frame.
    engine::Object* touch(engine::Vec2 canvasPoint) const {
        engine->touch(canvasPoint);
        return engine->deliverTouch();
    }
    // Touches the centre of a shown object through the hit test, as a finger would: a press of its
    // own, so when this frame has had its touch already the next frame runs first (two taps in one
    // frame are `touch` twice).
    engine::Object* tap(const std::string& name) const {
        if (engine->touchedThisFrame()) frames(1);
        return touch(engine->scene()->worldToCanvas(object(name).worldCentre()));
    }
};

inline Harness makeHarness(const engine::ComponentRegistry& registry, const std::string& contentRoot,
                           std::unique_ptr<engine::ProgressStore> store = nullptr,
                           std::unique_ptr<engine::AdProvider> ads = nullptr) {
    Harness h;
    engine::Services services;
    if (ads) services.ads = std::move(ads);
    auto sound = std::make_unique<engine::RecordingSound>();
    auto browser = std::make_unique<engine::RecordingBrowser>();
    auto log = std::make_unique<engine::RecordingLog>();
    h.sound = sound.get();
    h.browser = browser.get();
    h.log = log.get();
    if (store) services.store = std::move(store);
    h.store = services.store.get();
    services.sound = std::move(sound);
    services.browser = std::move(browser);
    services.log = std::move(log);
    h.engine = std::make_unique<engine::Engine>(registry, std::make_unique<engine::FolderContent>(contentRoot),
                                                std::move(services));
    return h;
}

// The real game content and classes.
inline Harness gameHarness(std::unique_ptr<engine::ProgressStore> store = nullptr,
                           std::unique_ptr<engine::AdProvider> ads = nullptr) {
    return makeHarness(game::gameRegistry(), ESCAPE_CONTENT_DIR, std::move(store), std::move(ads));
}

}  // namespace testing_support
