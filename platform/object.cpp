// Scene-graph objects. Engine layer (platform/).
#include "platform/object.h"

#include <algorithm>
#include <new>

#include "platform/component.h"
#include "platform/scene.h"

namespace engine {

ObjectNode* NodeArena::make(Object& owner) {
    if (used_ == capacity_) {
        capacity_ = capacity_ ? std::min(capacity_ * 2, kLargestChunk) : kFirstChunk;
        chunks_.push_back(std::make_unique<Slot[]>(capacity_));
        used_ = 0;
    }
    ObjectNode* node = new (&chunks_.back()[used_++].node) ObjectNode();
    node->owner = &owner;
    return node;
}

Object::Object(std::string name, std::shared_ptr<NodeArena> arena)
    : node_(arena->make(*this)), arena_(std::move(arena)), name_(std::move(name)) {}

Object::~Object() { node_->~ObjectNode(); }

void Object::tellScene() { scene_->placeChanged(*this); }

bool Object::shownInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

float Object::worldScale() const {
    // From the root down, like the centre.
    return parent_ ? parent_->worldScale() * node_->scale : node_->scale;
}

Vec2 Object::worldCentre() const {
    // Worked out from the root down, as the scene's walks do, so that a tap at the centre and the
    // hit test agree to the last bit.
    const Vec2 p = node_->position;
    if (!parent_) return p;
    const Vec2 c = parent_->worldCentre();
    const float s = parent_->worldScale();
    return {c.x + s * p.x, c.y + s * p.y};
}

Rect Object::worldRect() const {
    Vec2 c = worldCentre();
    float s = worldScale();
    float hw = node_->size.x * s / 2, hh = node_->size.y * s / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

Component* Object::componentWithHandler(std::string_view handler) const {
    for (Component* c : components_)
        if (c->classInfo().handler(handler)) return c;
    return nullptr;
}

Component* Object::componentWithField(std::string_view field) const {
    for (Component* c : components_)
        if (c->classInfo().field(field)) return c;
    return nullptr;
}

Component* Object::componentOfType(std::string_view type) const {
    for (Component* c : components_)
        if (c->classInfo().type == type) return c;
    return nullptr;
}

}  // namespace engine
