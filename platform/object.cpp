// Scene-graph objects. Engine layer (platform/).
#include "platform/object.h"

#include "platform/component.h"

namespace engine {

bool Object::shownInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

Vec2 Object::worldCentre() const {
    // Summed from the root down, as the scene's walks do, so a tap at the centre and the hit test agree
    // to the last bit.
    Vec2 c = parent_ ? parent_->worldCentre() : Vec2{};
    return {c.x + position_.x, c.y + position_.y};
}

Rect Object::worldRect() const {
    Vec2 c = worldCentre();
    return {c.x - size_.x / 2, c.y - size_.y / 2, c.x + size_.x / 2, c.y + size_.y / 2};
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
