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
    // From the root down, like the centre.
    return parent_ ? parent_->worldScale() * scale_ : scale_;
}

Vec2 Object::worldCentre() const {
    // Worked out from the root down, as the scene's walks do, so that a tap at the centre and the
    // hit test agree to the last bit.
    if (!parent_) return {position_.x, position_.y};
    const Vec2 c = parent_->worldCentre();
    const float s = parent_->worldScale();
    return {c.x + s * position_.x, c.y + s * position_.y};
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
