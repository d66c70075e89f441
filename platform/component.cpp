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

std::vector<std::string> StepName::resolveAll(const ComponentRegistry& registry) {
    std::vector<std::string> unknown;
    for (StepName* name : allStepNames()) {
        const ClassInfo* info = registry.find(name->type_);
        name->resolved_ = info ? info->step(name->step_) : nullptr;
        if (!name->resolved_) unknown.push_back(name->type_ + "." + name->step_);
    }
    return unknown;
}

void Component::invoke(const StepName& step, double seconds) {
    if (!step.resolved() || step.type() != class_->type)
        throw ContentError(class_->type + " has no step \"" + step.step() + "\" to call later");
    engine_->schedule(*this, *step.resolved(), seconds);
}

float Component::deltaTime() const { return engine_->deltaTime(); }

}  // namespace engine
