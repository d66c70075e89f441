// Component steps, delayed calls and the start-up check of step names. Engine layer (platform/).
#include "platform/component.h"

#include "platform/engine.h"

namespace engine {
namespace {
std::vector<StepName*>& allStepNames() {
    static std::vector<StepName*> names;
    return names;
}
}  // namespace

StepName::StepName(std::string type, std::string step) : type_(std::move(type)), step_(std::move(step)) {
    allStepNames().push_back(this);
}

std::vector<std::string> StepName::unknownIn(const ComponentRegistry& registry) {
    std::vector<std::string> unknown;
    for (const StepName* name : allStepNames()) {
        // Classes of other registries (another build's, a test's) are checked by their own engines.
        const ClassInfo* info = registry.find(name->type_);
        if (info && !info->step(name->step_)) unknown.push_back(name->type_ + "." + name->step_);
    }
    return unknown;
}

void Component::invoke(const StepName& step, double seconds) {
    const MethodInfo* target = class_->step(step.step());
    if (!target) throw ContentError(class_->type + " has no step \"" + step.step() + "\" to call later");
    engine_->schedule(*this, *target, seconds);
}

float Component::deltaTime() const { return engine_->deltaTime(); }

}  // namespace engine
