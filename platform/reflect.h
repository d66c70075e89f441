// How a component class describes itself once: its fields, handlers and steps under the exact
// names the game uses. Scene files, delayed calls and the console all go through this table.
// Engine layer (platform/).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class Component;

// A picture is an entry of the scene's picture table; -1 is "no picture".
using PictureId = int;
inline constexpr PictureId kNoPicture = -1;

// An ordered list of pictures held in a field (`Kouryaku_Sp`, `item1`, ...).
struct PictureList {
    std::vector<PictureId> entries;
    PictureId at(int i) const { return i >= 0 && i < int(entries.size()) ? entries[i] : kNoPicture; }
};

// A sound a component can play; its role is the field's name (`unlock`, `GAME`).
struct Sound {
    std::string role;
    std::string file;  // empty: the scene gave no recording, playing is still recorded
};

enum class FieldKind { Int, Float, Text, Object, IntList, ObjectList, Pictures, SoundClip, Player };

std::string_view fieldKindName(FieldKind kind);

class SoundPlayer;

template <class M> struct FieldKindOf;
template <> struct FieldKindOf<int> { static constexpr FieldKind value = FieldKind::Int; };
template <> struct FieldKindOf<float> { static constexpr FieldKind value = FieldKind::Float; };
template <> struct FieldKindOf<std::string> { static constexpr FieldKind value = FieldKind::Text; };
template <> struct FieldKindOf<Object*> { static constexpr FieldKind value = FieldKind::Object; };
template <> struct FieldKindOf<std::vector<int>> { static constexpr FieldKind value = FieldKind::IntList; };
template <> struct FieldKindOf<std::vector<Object*>> { static constexpr FieldKind value = FieldKind::ObjectList; };
template <> struct FieldKindOf<PictureList> { static constexpr FieldKind value = FieldKind::Pictures; };
template <> struct FieldKindOf<Sound> { static constexpr FieldKind value = FieldKind::SoundClip; };
template <> struct FieldKindOf<SoundPlayer*> { static constexpr FieldKind value = FieldKind::Player; };

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::function<void*(Component&)> address;  // points at a value of the type `kind` names
    bool required = false;                     // the scene must set it, and not to null (objects the logic drives)

    template <class V> V& of(Component& c) const { return *static_cast<V*>(address(c)); }
};

// A handler (what a control calls) or a step (what a delayed call names): no arguments, no result.
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> run;
};

// An object that a class finds by name when it starts, and the component type it must carry
// there (MoveManager reaches ItemManager so). A scene without it fails to load.
struct Peer {
    std::string object;
    std::string type;
};

struct ClassInfo {
    std::string type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> handlers;
    std::vector<MethodInfo> steps;
    std::vector<Peer> peers;

    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* handler(std::string_view name) const;
    const MethodInfo* step(std::string_view name) const;

    // Builds the name indexes; throws ContentError on a duplicate name.
    void seal();

private:
    std::unordered_map<std::string_view, const FieldInfo*> fieldIndex_;
    std::unordered_map<std::string_view, const MethodInfo*> handlerIndex_;
    std::unordered_map<std::string_view, const MethodInfo*> stepIndex_;
};

// Fills a ClassInfo for component class T. Families are registered from one loop:
//   for (int n = 1; n <= 25; ++n) d.field("t" + std::to_string(n) + "open", &T::topen, n);
template <class T>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {
        info_.create = [] { return std::unique_ptr<Component>(new T()); };
    }

    // A member of T or of one of its bases.
    template <class M, class B>
        requires std::is_base_of_v<B, T>
    Describe& field(std::string name, M B::*member) {
        info_.fields.push_back({std::move(name), FieldKindOf<M>::value,
                                [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }

    // One element of an array member, exposed under a name of its own (`t7open`, `haveItem30`).
    template <class A, class B>
        requires std::is_base_of_v<B, T>
    Describe& field(std::string name, A B::*member, int index) {
        using Elem = std::remove_reference_t<decltype((std::declval<T&>().*member)[0])>;
        info_.fields.push_back({std::move(name), FieldKindOf<Elem>::value, [member, index](Component& c) -> void* {
                                    return &(static_cast<T&>(c).*member)[std::size_t(index)];
                                }});
        return *this;
    }

    // An object named `object` carrying a `type` component must be in every scene with this class.
    Describe& needs(std::string object, std::string type) {
        info_.peers.push_back({std::move(object), std::move(type)});
        return *this;
    }

    // Marks the field added last as one the scene file must set, to an object where it holds one.
    Describe& required() {
        info_.fields.back().required = true;
        return *this;
    }

    template <class B>
        requires std::is_base_of_v<B, T>
    Describe& handler(std::string name, void (B::*method)()) {
        info_.handlers.push_back({std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    Describe& handler(std::string name, std::function<void(T&)> fn) {
        info_.handlers.push_back({std::move(name), [fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); }});
        return *this;
    }

    template <class B>
        requires std::is_base_of_v<B, T>
    Describe& step(std::string name, void (B::*method)()) {
        info_.steps.push_back({std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    Describe& step(std::string name, std::function<void(T&)> fn) {
        info_.steps.push_back({std::move(name), [fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); }});
        return *this;
    }

private:
    ClassInfo& info_;
};

// Every component class of a build, by type name. The game registers its classes at start-up.
class ComponentRegistry {
public:
    // Describes class T under `type`; `describe(Describe<T>&)` lists its members.
    template <class T, class F>
    void add(std::string type, F describe) {
        auto info = std::make_unique<ClassInfo>();
        info->type = std::move(type);
        Describe<T> d(*info);
        describe(d);
        info->seal();
        addSealed(std::move(info));
    }

    const ClassInfo* find(std::string_view type) const;
    std::vector<const ClassInfo*> all() const;

private:
    void addSealed(std::unique_ptr<ClassInfo> info);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string_view, const ClassInfo*> index_;
};

}  // namespace engine
