// Components: behaviour attached to scene objects, with creation, start and per-frame steps and
// delayed calls of their own named steps. Engine layer (platform/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace engine {

class Engine;
class Scene;
class Object;

// The name of a step that code calls later (`Display`, `FADE_3`). Every StepName registers itself
// at static initialisation; the engine checks them all against the class tables when it starts,
// so a misspelt delayed call fails at start-up with its name, not silently at the tap.
class StepName {
public:
    StepName(std::string type, std::string step);
    const std::string& type() const { return type_; }
    const std::string& step() const { return step_; }

    // The StepNames of classes in `registry` that name no step of their class ("Type.Step").
    static std::vector<std::string> unknownIn(const class ComponentRegistry& registry);

private:
    std::string type_, step_;
};

// Lifecycle, in the order the engine runs it:
//   awake()  once, when the scene is loaded (every component of the scene, in file order);
//   start()  once, before the first update of a shown object (in the scene's start order);
//   update() every frame while the object is shown in the hierarchy.
// Handlers, delayed steps and advert events always run between two updates, never inside one.
class Component {
public:
    virtual ~Component() = default;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}

    Object& object() const { return *object_; }
    Engine& engine() const { return *engine_; }
    Scene& scene() const { return *scene_; }
    const ClassInfo& classInfo() const { return *class_; }

    // Runs `step` of this component `seconds` from now, in the first frame at or after that time.
    // The same step may be pending several times; pending calls die with the component's scene.
    void invoke(const StepName& step, double seconds);

    // Seconds elapsed in the current frame.
    float deltaTime() const;

private:
    friend class Scene;
    friend class Engine;
    Object* object_ = nullptr;
    Engine* engine_ = nullptr;
    Scene* scene_ = nullptr;
    const ClassInfo* class_ = nullptr;
    bool started_ = false;
};

}  // namespace engine
