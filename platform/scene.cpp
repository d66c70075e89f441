// Scenes: object tree, components, pictures, hit test and survivors. Engine layer (platform/).
#include "platform/scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/engine.h"

namespace engine {

Scene::~Scene() {
    // Components may refer to objects; end them first.
    order_.clear();
    components_.clear();
}

Object* Scene::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

PictureId PictureLibrary::add(Picture picture) {
    auto it = index_.find(picture.name);
    if (it != index_.end()) {
        const Picture& had = pictures_[std::size_t(it->second)];
        const bool sameFile = !picture.file.empty() && picture.file == had.file;
        if (!sameFile && had.svg != picture.svg)
            throw ContentError("picture \"" + picture.name + "\" is defined twice with different contents");
        // One picture in two scenes: the scene that has words for it gives them.
        Variants& words = pictures_[std::size_t(it->second)].words;
        if (words.empty()) words = std::move(picture.words);
        return it->second;
    }
    PictureId id = PictureId(pictures_.size());
    index_.emplace(picture.name, id);
    pictures_.push_back(std::move(picture));
    return id;
}

PictureId PictureLibrary::id(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? kNoPicture : it->second;
}

bool PictureLibrary::readFrom(std::string_view name, std::string_view file) const {
    const Picture* had = get(id(name));
    return had && !had->file.empty() && had->file == file;
}

const Picture* PictureLibrary::get(PictureId id) const {
    return id >= 0 && id < PictureId(pictures_.size()) ? &pictures_[std::size_t(id)] : nullptr;
}

Object& Scene::createObject(std::string name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(std::move(name), arena_));
    Object& o = *objects_.back();
    link(o, parent);
    byName_.emplace(o.name(), &o);
    return o;
}

Component& Scene::attach(Object& object, const ClassInfo& info, Engine& engine) {
    components_.push_back(info.create());
    Component& c = *components_.back();
    c.object_ = &object;
    c.engine_ = &engine;
    c.scene_ = this;
    c.class_ = &info;
    // A sound's role is the name of the field that holds it (`unlock`, `GAME`).
    for (const FieldInfo& f : info.fields)
        if (f.kind == FieldKind::SoundClip) f.of<Sound>(c).role = f.name;
    object.components_.push_back(&c);
    order_.push_back(&c);
    return c;
}

void Scene::setStartOrder(const std::vector<std::string>& firstObjects) {
    auto rank = [&](const Component* c) {
        auto it = std::find(firstObjects.begin(), firstObjects.end(), c->object().name());
        return std::size_t(it - firstObjects.begin());
    };
    std::stable_sort(order_.begin(), order_.end(),
                     [&](const Component* a, const Component* b) { return rank(a) < rank(b); });
}

void Scene::link(Object& o, Object* parent) {
    ObjectNode& node = *o.node_;
    ObjectNode*& first = parent ? parent->node_->firstChild : firstRoot_;
    ObjectNode*& last = parent ? parent->node_->lastChild : lastRoot_;
    o.parent_ = parent;
    o.scene_ = this;
    layout_.reshaped();
    node.prev = last;
    node.next = nullptr;
    (last ? last->next : first) = &node;
    last = &node;
}

void Scene::unlink(Object& o) {
    ObjectNode& node = *o.node_;
    ObjectNode*& first = o.parent_ ? o.parent_->node_->firstChild : firstRoot_;
    ObjectNode*& last = o.parent_ ? o.parent_->node_->lastChild : lastRoot_;
    (node.prev ? node.prev->next : first) = node.next;
    (node.next ? node.next->prev : last) = node.prev;
    o.parent_ = nullptr;
    layout_.reshaped();
    node.prev = node.next = nullptr;
}

Scene::Reach Scene::reach(const Object& o) const {
    Reach r;
    r.at = worldToCanvas(o.worldCentre());
    r.onCanvas = r.at.x >= 0 && r.at.y >= 0 && r.at.x < canvas_.x && r.at.y < canvas_.y;
    if (!r.onCanvas) return r;
    const Object* top = hitTest(canvasToWorld(r.at));
    auto within = [](const Object* inner, const Object& outer) {
        for (; inner; inner = inner->parent())
            if (inner == &outer) return true;
        return false;
    };
    if (top && !within(top, o) && !within(&o, *top)) r.coveredBy = top;
    return r;
}

Object* Scene::hitTest(Vec2 p) const {
    // From the top down: a later object in drawing order lies over an earlier one, children over
    // their parent; the first one found that takes the touch is the one hit.
    const SceneLayout& at = layout();
    const std::uint8_t* flags = at.flags();
    const SceneLayout::Box* boxes = at.boxes();
    const Rect* clips = at.clips();
    const Rect whole{-canvas_.x / 2, -canvas_.y / 2, canvas_.x / 2, canvas_.y / 2};
    for (std::size_t i = at.size(); i-- > 0;) {
        if (!(flags[i] & SceneLayout::kTouch)) continue;
        // A backdrop takes what reaches it anywhere on the canvas, outside any window, while its
        // object is on the canvas.
        if ((flags[i] & SceneLayout::kBackdrop) && whole.contains(p) &&
            !boxes[i].world.intersect(clips[boxes[i].clip]).intersect(whole).empty())
            return at.node(i).owner;
        if (boxes[i].world.contains(p) && clips[boxes[i].clip].contains(p) && at.clipsPass(i, p))
            return at.node(i).owner;
    }
    return nullptr;
}

std::vector<Object*> Scene::keptObjects() const {
    std::vector<Object*> out;
    std::unordered_set<const Object*> seen;
    std::function<void(Object&)> collect = [&](Object& o) {
        if (!seen.insert(&o).second) return;
        out.push_back(&o);
        for (Object* child : o.children()) collect(*child);
    };
    for (const auto& o : objects_)
        if (o->survivesLoad()) collect(*o);
    return out;
}

Scene::Survivors Scene::takeSurvivors() {
    Survivors out;
    std::vector<Object*> keptList = keptObjects();
    std::unordered_set<const Object*> moving(keptList.begin(), keptList.end());
    if (moving.empty()) return out;
    // A kept object leaves its parent and becomes a root of every later scene; the kept roots
    // leave this scene's roots.
    for (Object* o : keptList)
        if (!o->parent_ || (o->survivesLoad() && !moving.count(o->parent_))) unlink(*o);
    for (Object* o : keptList) o->scene_ = nullptr;
    layout_.reshaped();

    for (auto it = objects_.begin(); it != objects_.end();) {
        if (moving.count(it->get())) {
            out.objects.push_back(std::move(*it));
            it = objects_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = components_.begin(); it != components_.end();) {
        if (moving.count(&(*it)->object())) {
            out.components.push_back(std::move(*it));
            it = components_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(order_, [&](Component* c) { return moving.count(&c->object()) > 0; });
    std::erase_if(music_, [&](Object* o) { return moving.count(o) > 0; });
    std::erase_if(covers_, [&](Object* o) { return moving.count(o) > 0; });
    for (auto it = byName_.begin(); it != byName_.end();)
        it = moving.count(it->second) ? byName_.erase(it) : std::next(it);
    return out;
}

void Scene::adoptSurvivors(Survivors survivors, Engine& engine) {
    for (auto& o : survivors.objects) {
        o->scene_ = this;
        if (!o->parent_) link(*o, nullptr);
        byName_.emplace(o->name(), o.get());  // the scene's own object of the same name is found first
        if (!o->music().empty()) music_.push_back(o.get());
        objects_.push_back(std::move(o));
    }
    layout_.reshaped();
    for (auto& c : survivors.components) {
        c->scene_ = this;
        c->engine_ = &engine;
        order_.push_back(c.get());
        components_.push_back(std::move(c));
    }
}

CanvasRect Scene::bannerBand() const {
    const Object* band = bannerBand_.empty() ? nullptr : find(bannerBand_);
    if (!band) return {0, 0, canvas_.x, 100};
    const Rect r = band->worldRect();
    return {r.left + canvas_.x / 2, canvas_.y / 2 - r.top, r.right - r.left, r.top - r.bottom};
}

void Scene::arrange(Vec2 screen) {
    const Layout* chosen = chooseLayout(layouts_, screen);
    if (!chosen) return;  // a scene without layouts keeps the canvas of its file
    layoutInUse_ = chosen;
    canvas_ = layoutCanvas(*chosen, screen);
    for (const LayoutPlace& place : chosen->places) {
        Object* o = find(place.object);
        if (!o) continue;  // the loader checked the names; a kept object of that name may have gone
        Vec2 want{float((double(place.at.x) - 0.5) * canvas_.x + place.offset.x),
                  float((0.5 - double(place.at.y)) * canvas_.y + place.offset.y)};
        // A nested group stands where the place puts the point its parent stands at.
        if (place.nested) want = {want.x + place.scale * place.parentAt.x, want.y + place.scale * place.parentAt.y};
        // The parent's world place, its own position taken as `parentAt` for a nested group.
        Vec2 centre;
        float scale = 1;
        std::vector<const Object*> above;
        for (const Object* a = o->parent(); a; a = a->parent()) above.push_back(a);
        for (auto a = above.rbegin(); a != above.rend(); ++a) {
            const Vec3 local = *a == o->parent() && place.nested ? Vec3{place.parentAt.x, place.parentAt.y, 0}
                                                                  : (*a)->localPosition();
            centre = {centre.x + scale * local.x, centre.y + scale * local.y};
            scale *= (*a)->scale();
        }
        // Held to 1/1024 of a unit, so that a place the table gives in whole units lands on them exactly.
        auto snap = [](float v) { return float(std::round(double(v) * 1024) / 1024); };
        o->setLocalPosition({snap((want.x - centre.x) / scale), snap((want.y - centre.y) / scale), o->localPosition().z});
        o->setScale(place.scale / scale);
    }
    // Covers take the whole canvas, in their own units (they stand at its centre).
    for (Object* o : covers_) {
        const float s = o->worldScale();
        if (s > 0) o->setSize({canvas_.x / s, canvas_.y / s});
    }
    // Windows that others clip to may have moved: everything is laid out anew.
    layout_.reshaped();
}

}  // namespace engine
