// Class tables: name indexes and the registry of component classes. Engine layer (platform/).
#include "platform/reflect.h"

#include "platform/engine.h"

namespace engine {

// Builds and searches the name tables through which component classes are reached by text. A
// class's fields, handlers and steps are appended first, seal() then indexes them, and the
// registry takes over the finished table. The indexes hold views and pointers into those lists
// instead of copies, so a list must not grow once it is sealed.
std::string_view fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Text: return "text";
        case FieldKind::Object: return "object";
        case FieldKind::IntList: return "int list";
        case FieldKind::IntArray: return "int array";
        case FieldKind::ObjectList: return "object list";
        case FieldKind::Pictures: return "picture list";
        case FieldKind::SoundClip: return "sound";
        case FieldKind::Player: return "sound player";
        case FieldKind::Link: return "link";
    }
    return "?";
}

void describeError(const std::string& message) { throw ContentError(message); }

namespace {
template <class Map, class Vec>
void index(const std::string& type, const char* what, Map& map, const Vec& items) {
    // Without this, sealing a table a second time would report every name as a duplicate.
    map.clear();
    for (const auto& item : items)
        if (!map.emplace(item.name, &item).second)
            throw ContentError(type + " declares the " + what + " \"" + item.name + "\" twice");
}
template <class Map>
auto lookup(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

void ClassInfo::addField(std::string_view name, FieldKind kind, TableCall<void*(Component&)> address, int entries,
                         std::shared_ptr<const LinkInfo> link) {
    // A field starts as not required; Describe::required() sets the flag afterwards on the last
    // element, so it must directly follow its field.
    fields.push_back({std::string(name), kind, std::move(address), false, std::move(link), entries});
}

void ClassInfo::addMethod(std::vector<MethodInfo>& to, std::string_view name, TableCall<void(Component&)> run) {
    to.push_back({std::string(name), std::move(run)});
}

// Each list has its own index, so a handler and a step may share a name but two handlers may not.
void ClassInfo::seal() {
    index(type, "field", fieldIndex_, fields);
    index(type, "handler", handlerIndex_, handlers);
    index(type, "step", stepIndex_, steps);
}

bool ClassInfo::isA(ClassId id) const {
    for (ClassId kind : kinds)
        if (kind == id) return true;
    return false;
}

const FieldInfo* ClassInfo::field(std::string_view name) const { return lookup(fieldIndex_, name); }
const MethodInfo* ClassInfo::handler(std::string_view name) const { return lookup(handlerIndex_, name); }
const MethodInfo* ClassInfo::step(std::string_view name) const { return lookup(stepIndex_, name); }

void ComponentRegistry::addSealed(std::unique_ptr<ClassInfo> info) {
    // Checked before anything is stored, so a refused class leaves the registry unchanged.
    if (index_.count(info->type)) throw ContentError("component class \"" + info->type + "\" registered twice");
    // The key views the type string inside the heap-allocated ClassInfo, which stays put when
    // classes_ grows. This must come before the move below, which leaves info null.
    index_.emplace(info->type, info.get());
    classes_.push_back(std::move(info));
}

const ClassInfo* ComponentRegistry::find(std::string_view type) const {
    auto it = index_.find(type);
    return it == index_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ComponentRegistry::all() const {
    std::vector<const ClassInfo*> out;
    // Follows classes_, not the unordered index, so the result is in registration order.
    for (const auto& c : classes_) out.push_back(c.get());
    return out;
}

}  // namespace engine
