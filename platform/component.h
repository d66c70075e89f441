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
class SlotShows;

// A handle on a step that code calls later (`Display`, `FADE_3`): the step's class, by its C++
// type, and the step's exact name. A plain value: copy it, move it, keep it in tables. Every name a
// handle is made with is noted (as text, never as a pointer to the handle), and each engine checks
// them all against its class tables when it starts, so a misspelt step fails at start-up with its
// name, not silently at the tap. Make handles at namespace scope so that the check sees them.
class StepName {
public:
    const std::string& name() const { return name_; }
    ClassId type() const { return type_; }

    // "Type.Step" for every noted handle whose class is in `registry` (under any of its type
    // names) and names no step of that class's table.
    static std::vector<std::string> unknownIn(const class ComponentRegistry& registry);

protected:
    StepName(ClassId type, std::string name);

private:
    ClassId type_;
    std::string name_;
};

// A step of component class T: `const engine::Step<MoveManager> kDisplay{"Display"};`
template <class T>
class Step : public StepName {
public:
    explicit Step(std::string name) : StepName(classIdOf<T>(), std::move(name)) {}
};

// Step handles for a numbered family: `numberedSteps<MoveManager>("FADE_", 1, 26)` is FADE_1 ... FADE_26.
template <class T>
std::vector<Step<T>> numberedSteps(const std::string& prefix, int first, int last) {
    std::vector<Step<T>> out;
    for (int n = first; n <= last; ++n) out.emplace_back(prefix + std::to_string(n));
    return out;
}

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
    // What shows in the strip's slots, for the one class that knows (the game's item manager).
    virtual const SlotShows* slotShows() const { return nullptr; }

    // Runs `step` of this component `seconds` from now, in the first frame at or after that time.
    // The same step may be pending several times; pending calls die with the component's scene.
    // Throws ContentError when the step is not one of this component's class.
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

// `c` as a C when its class is one (see `Object::component`), else null.
template <class C>
C* componentCast(Component* c) {
    return c && c->classInfo().isA(classIdOf<C>()) ? static_cast<C*>(c) : nullptr;
}

}  // namespace engine
