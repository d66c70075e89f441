// Component steps, delayed calls and the start-up check of step names. Engine layer (platform/).
#include "platform/component.h"

#include <functional>
#include <set>

#include "platform/engine.h"

namespace engine {
namespace {
struct NotedStep {
    ClassId type;
    std::string name;
    bool operator<(const NotedStep& o) const {
        return type != o.type ? std::less<ClassId>()(type, o.type) : name < o.name;
    }
};
std::set<NotedStep>& notedSteps() {
    static std::set<NotedStep> names;
    return names;
}
}  // namespace

StepName::StepName(ClassId type, std::string name) : type_(type), name_(std::move(name)) {
    notedSteps().insert({type_, name_});
}

std::vector<std::string> StepName::unknownIn(const ComponentRegistry& registry) {
    std::vector<std::string> unknown;
    // Classes of other registries (another build's, a test's) are checked by their own engines.
    for (const ClassInfo* info : registry.all())
        for (const NotedStep& noted : notedSteps())
            if (noted.type == info->cppType && !info->step(noted.name)) unknown.push_back(info->type + "." + noted.name);
    return unknown;
}

void Component::invoke(const StepName& step, double seconds) {
    if (step.type() != class_->cppType)
        throw ContentError("the step \"" + step.name() + "\" belongs to another class than " + class_->type +
                           " (on \"" + object_->name() + "\")");
    const MethodInfo* target = class_->step(step.name());
    if (!target) throw ContentError(class_->type + " has no step \"" + step.name() + "\" to call later");
    engine_->schedule(*this, *target, seconds);
}

float Component::deltaTime() const { return engine_->deltaTime(); }

}  // namespace engine
