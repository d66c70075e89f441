// How a component class describes itself once: its fields, handlers and steps under the exact
// names the game uses. Scene files, delayed calls and the console all go through this table.
// Engine layer (platform/).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// A C++ class's id without the compiler's type information (the web build has none): the
// address of a byte each class gets once. Ids compare equal only for the same class.
using ClassId = const void*;
template <class T>
inline char classTag = 0;  // written never; not const, so that no linker folds two into one
template <class T>
ClassId classIdOf() {
    return &classTag<T>;
}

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

// IntList is a std::vector<int>; IntArray a std::array<int, N>, whose length is its type's.
enum class FieldKind { Int, Float, Text, Object, IntList, IntArray, ObjectList, Pictures, SoundClip, Player, Link };

std::string_view fieldKindName(FieldKind kind);

class SoundPlayer;

// A link from one component to the component of class C on another object (`conect2` to the item
// manager). Declared once in the class table with its C++ type and the object it is found on;
// the engine binds it when the scene loads and refuses the scene when that object is missing or
// carries no C. Code reads it as a pointer: `conect2->omk_In`.
template <class C>
struct Link {
    Object* object = nullptr;
    C* component = nullptr;

    C* operator->() const { return component; }
    C& operator*() const { return *component; }
    explicit operator bool() const { return component != nullptr; }
};

// The first component on `object` that is a C, or null (defined in platform/object.h).
template <class C>
C* componentOn(const Object& object);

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

// A call a class table holds: a plain function with the bytes of a member pointer (or another small
// value) beside it, or else a closure. The table has hundreds of entries; a std::function for each
// kind of entry would bring a heap copy and a small table of functions of its own into the engine.
template <class Signature>
class TableCall;
template <class R, class... Args>
class TableCall<R(Args...)> {
public:
    using Function = R (*)(const TableCall&, Args...);

    TableCall() = default;
    // `function` is called with this call (whose `data<P>()` gives `data` back) and the arguments.
    template <class P>
    TableCall(Function function, const P& data) : function_(function) {
        static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= sizeof(bytes_), "a member pointer or as small");
        std::memcpy(bytes_, &data, sizeof(P));
    }
    explicit TableCall(std::function<R(Args...)> closure) : closure_(std::move(closure)) {}

    R operator()(Args... args) const {
        return function_ ? function_(*this, std::forward<Args>(args)...) : closure_(std::forward<Args>(args)...);
    }
    template <class P>
    P data() const {
        P p;
        std::memcpy(&p, bytes_, sizeof(P));
        return p;
    }

private:
    Function function_ = nullptr;
    alignas(std::max_align_t) unsigned char bytes_[3 * sizeof(void*)] = {};
    std::function<R(Args...)> closure_;
};

// What a link field knows of its target: the class it needs and the object it is found on.
struct LinkInfo {
    std::string type;          // the target's class, as the tables name it (`ItemManager`)
    std::string defaultName;   // the object it is found on unless the scene names another
    // The component of the link's C++ class on `object`, or null.
    Component* (*find)(const Object& object) = nullptr;
    // Sets the link (object and component together, both null to clear it).
    TableCall<void(Component& owner, Object* object, Component* target)> set;
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    // Points at a value of the type `kind` names; for a link, at its `Object*`.
    TableCall<void*(Component&)> address;
    bool required = false;                     // the scene must set it, and not to null (objects the logic drives)
    std::shared_ptr<const LinkInfo> link;      // for FieldKind::Link
    int entries = 0;                           // a list the logic reads this many entries of (0: not said)

    template <class V> V& of(Component& c) const { return *static_cast<V*>(address(c)); }
};

// A link field's slot as a visitor sees it: the object it names and what it needs there.
struct LinkSlot {
    Object*& object;
    const LinkInfo& link;
};

// Calls `visit` with field `f` of `c` as its C++ value: `int&`, `float&`, `std::string&`,
// `Object*&`, `std::vector<int>&`, `std::span<int>&` (an int array), `std::vector<Object*>&`, `PictureList&`, `Sound&`,
// `SoundPlayer*&` or a LinkSlot. This is the one place that turns a kind into a type: a new kind is
// one case here, and every visitor that lacks an overload for it then fails to compile.
template <class Visitor>
decltype(auto) visitField(const FieldInfo& f, Component& c, Visitor&& visit) {
    switch (f.kind) {
        case FieldKind::Int: return visit(f.of<int>(c));
        case FieldKind::Float: return visit(f.of<float>(c));
        case FieldKind::Text: return visit(f.of<std::string>(c));
        case FieldKind::Object: return visit(f.of<Object*>(c));
        case FieldKind::IntList: return visit(f.of<std::vector<int>>(c));
        case FieldKind::IntArray: {
            std::span<int> cells(static_cast<int*>(f.address(c)), std::size_t(f.entries));
            return visit(cells);
        }
        case FieldKind::ObjectList: return visit(f.of<std::vector<Object*>>(c));
        case FieldKind::Pictures: return visit(f.of<PictureList>(c));
        case FieldKind::SoundClip: return visit(f.of<Sound>(c));
        case FieldKind::Player: return visit(f.of<SoundPlayer*>(c));
        case FieldKind::Link: {
            LinkSlot slot{f.of<Object*>(c), *f.link};
            return visit(slot);
        }
    }
    return visit(f.of<int>(c));  // not reached: every kind is a case above
}

// A visitor made of one lambda per type: `visitField(f, c, Overloaded{[](int& v) {...}, ...})`.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A handler (what a control calls) or a step (what a delayed call names): no arguments, no result.
struct MethodInfo {
    std::string name;
    TableCall<void(Component&)> run;
};

// One component class's table. It is built once, in place, and never copied: its name indexes
// point into its own lists.
struct ClassInfo {
    ClassInfo() = default;
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    std::string type;
    ClassId cppType = nullptr;  // the C++ class behind `type` (two names may share one)
    // The classes a component of this table is (its own and the bases `Describe::isAlso` names),
    // for `Object::component<C>()`.
    std::vector<ClassId> kinds;
    bool isA(ClassId id) const;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> handlers;
    std::vector<MethodInfo> steps;
    // Copies of the rows that families of handlers and steps run with (see `Describe::handlers`).
    std::vector<std::shared_ptr<const void>> rows;

    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* handler(std::string_view name) const;
    const MethodInfo* step(std::string_view name) const;

    // Builds the name indexes; throws ContentError on a duplicate name.
    void seal();

    // (For Describe: one call in each of its entries, rather than the same code in each; the
    // names come as views, so that no entry makes a string of its name where it is written.)
    void addField(std::string_view name, FieldKind kind, TableCall<void*(Component&)> address, int entries = 0,
                  std::shared_ptr<const LinkInfo> link = nullptr);
    void addMethod(std::vector<MethodInfo>& to, std::string_view name, TableCall<void(Component&)> run);

private:
    std::unordered_map<std::string_view, const FieldInfo*> fieldIndex_;
    std::unordered_map<std::string_view, const MethodInfo*> handlerIndex_;
    std::unordered_map<std::string_view, const MethodInfo*> stepIndex_;
};

// Thrown while a class table is described (a bad index, a duplicate name). Caught nowhere in the
// game: a wrong table stops the program at start-up with its message.
[[noreturn]] void describeError(const std::string& message);

// Fills a ClassInfo for component class T. A family is one loop over a table of rows:
//   d.handlers(kHotspots, &T::openView);   // every row's `name` calls openView(row)
//   d.steps(kFadeFrames, &T::fadeFrame);   // every row's `name` is a step running fadeFrame(row)
//   for (int n = 1; n <= 25; ++n) d.field("t" + std::to_string(n) + "open", &T::topen, n);
template <class T>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {
        info_.cppType = classIdOf<T>();
        info_.kinds = {info_.cppType};
        info_.create = [] { return std::unique_ptr<Component>(new T()); };
    }

    // A base of T that code looks components up by (`component<Fade>()` finding a fadein).
    template <class B>
        requires std::is_base_of_v<B, T>
    Describe& isAlso() {
        info_.kinds.push_back(classIdOf<B>());
        return *this;
    }

    // A member of T or of one of its bases.
    template <class M, class B>
        requires std::is_base_of_v<B, T>
    Describe& field(std::string_view name, M B::*member) {
        using Member = M B::*;
        info_.addField(name, FieldKindOf<M>::value,
                       {[](const Address& a, Component& c) -> void* { return &(static_cast<T&>(c).*a.template data<Member>()); },
                        member});
        return *this;
    }

    // Entry `index` of an array member, exposed under a name of its own (`t7open`, `haveItem30`).
    template <class E, std::size_t N, class B>
        requires std::is_base_of_v<B, T>
    Describe& field(std::string_view name, std::array<E, N> B::*member, int index) {
        if (index < 0 || std::size_t(index) >= N)
            describeError(info_.type + "." + std::string(name) + ": entry " + std::to_string(index) + " is outside its array of " +
                          std::to_string(N));
        struct Entry {
            std::array<E, N> B::*member;
            int index;
        };
        info_.addField(name, FieldKindOf<E>::value,
                       {[](const Address& a, Component& c) -> void* {
                            const auto [member, index] = a.template data<Entry>();
                            return &(static_cast<T&>(c).*member)[std::size_t(index)];
                        },
                        Entry{member, index}});
        return *this;
    }

    // A link to the component of class C on the object named `defaultName` (a scene file may name
    // another). `C::kType` names the class in messages and in the exported tables.
    template <class C, class B>
        requires std::is_base_of_v<B, T>
    Describe& link(std::string_view name, Link<C> B::*member, std::string_view defaultName) {
        using Member = Link<C> B::*;
        auto info = std::make_shared<LinkInfo>();
        info->type = C::kType;
        info->defaultName = defaultName;
        info->find = [](const Object& o) -> Component* { return componentOn<C>(o); };
        info->set = {[](const TableCall<void(Component&, Object*, Component*)>& call, Component& owner, Object* object,
                        Component* target) {
                         Link<C>& l = static_cast<T&>(owner).*call.template data<Member>();
                         l.object = object;
                         l.component = static_cast<C*>(target);  // `target` came from `find`: it is a C
                     },
                     member};
        info_.addField(name, FieldKind::Link,
                       {[](const Address& a, Component& c) -> void* {
                            return &(static_cast<T&>(c).*a.template data<Member>()).object;
                        },
                        member},
                       0, std::move(info));
        return *this;
    }

    // A whole array of ints: its length is fixed by its type, and the scene and the console keep it.
    template <std::size_t N, class B>
        requires std::is_base_of_v<B, T>
    Describe& field(std::string_view name, std::array<int, N> B::*member) {
        using Member = std::array<int, N> B::*;
        info_.addField(name, FieldKind::IntArray,
                       {[](const Address& a, Component& c) -> void* {
                            return (static_cast<T&>(c).*a.template data<Member>()).data();
                        },
                        member},
                       int(N));
        return *this;
    }

    // Marks the field added last as one the scene must set (a link: whose object must be there).
    Describe& required() {
        info_.fields.back().required = true;
        return *this;
    }

    // Says how many entries the logic reads of the list field added last (exported for the scene
    // builder, which makes a list of that length where the house draws none).
    Describe& entries(int n) {
        info_.fields.back().entries = n;
        return *this;
    }

    template <class B>
        requires std::is_base_of_v<B, T>
    Describe& handler(std::string_view name, void (B::*method)()) {
        info_.addMethod(info_.handlers, name, memberMethod(method));
        return *this;
    }
    Describe& handler(std::string_view name, std::function<void(T&)> fn) {
        info_.addMethod(info_.handlers, name, closure(std::move(fn)));
        return *this;
    }

    template <class B>
        requires std::is_base_of_v<B, T>
    Describe& step(std::string_view name, void (B::*method)()) {
        info_.addMethod(info_.steps, name, memberMethod(method));
        return *this;
    }
    Describe& step(std::string_view name, std::function<void(T&)> fn) {
        info_.addMethod(info_.steps, name, closure(std::move(fn)));
        return *this;
    }

    // A family of handlers: one per row, under the row's `name`, each running `worker` with a copy
    // of its row. `worker` is a member `void (T::*)(const Row&)` or a callable `(T&, const Row&)`.
    template <class Rows, class Worker>
    Describe& handlers(const Rows& rows, Worker worker) {
        rowMethods(info_.handlers, rows, worker);
        return *this;
    }
    // A family of steps, the same way (`FADE_1` ... `FADE_26` from the fade's frame table).
    template <class Rows, class Worker>
    Describe& steps(const Rows& rows, Worker worker) {
        rowMethods(info_.steps, rows, worker);
        return *this;
    }

private:
    using Address = TableCall<void*(Component&)>;
    using Method = TableCall<void(Component&)>;

    template <class B>
    static Method memberMethod(void (B::*method)()) {
        using Member = void (B::*)();
        return {[](const Method& m, Component& c) { (static_cast<T&>(c).*m.template data<Member>())(); }, method};
    }
    static Method closure(std::function<void(T&)> fn) {
        return Method([fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); });
    }
    // The rows are copied once, into the table; each entry holds a pointer to its row and the
    // worker (a member or function pointer, a lambda without captures), a plain call. A worker
    // too big for that is kept in a closure with its row.
    template <class Rows, class Worker>
    void rowMethods(std::vector<MethodInfo>& to, const Rows& rows, Worker worker) {
        using Row = std::decay_t<decltype(*std::begin(rows))>;
        struct Entry {
            const Row* row;
            Worker worker;
        };
        if constexpr (std::is_trivially_copyable_v<Entry> && std::is_default_constructible_v<Entry> &&
                      sizeof(Entry) <= 3 * sizeof(void*)) {
            auto kept = std::make_shared<const std::vector<Row>>(std::begin(rows), std::end(rows));
            for (const Row& row : *kept)
                to.push_back({std::string(row.name), Method([](const Method& m, Component& c) {
                                  const Entry e = m.template data<Entry>();
                                  std::invoke(e.worker, static_cast<T&>(c), *e.row);
                              },
                                                            Entry{&row, worker})});
            info_.rows.push_back(std::move(kept));
        } else {
            for (const auto& row : rows)
                to.push_back({std::string(row.name),
                              Method([worker, row = Row(row)](Component& c) { std::invoke(worker, static_cast<T&>(c), row); })});
        }
    }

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
