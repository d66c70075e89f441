// Scene-graph objects. Engine layer (platform/).
#include "platform/object.h"

#include "platform/component.h"

namespace engine {

bool Object::shownInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

float Object::worldScale() const {
    float s = 1.0f;
    for (const Object* o = this; o; o = o->parent_) s *= o->scale_;
    return s;
}

Vec2 Object::worldCentre() const {
    Vec2 c{position_.x, position_.y};
    for (const Object* o = parent_; o; o = o->parent_)
        c = {o->position_.x + o->scale_ * c.x, o->position_.y + o->scale_ * c.y};
    return c;
}

Rect Object::worldRect() const {
    Vec2 c = worldCentre();
    float s = worldScale();
    float hw = size_.x * s / 2, hh = size_.y * s / 2;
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
