// Reading and testing the conditions the content writes as data. Engine layer (platform/).
#include "platform/condition.h"

#include <algorithm>
#include <optional>
#include <span>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace engine {
namespace {

using Json = JsonValue;

// Quotes the condition as JSON text in the message. It never returns, so a caller can go on as if
// its check had passed.
[[noreturn]] void bad(const Json& j, const std::string& why) {
    throw ContentError("condition " + jsonText(j) + ": " + why);
}

// `j` is the value under test. `whole_condition` is only quoted in the message, so that the writer
// sees the entry the number stands in.
int whole(const Json& j, const Json& whole_condition, const char* what) {
    if (!j.IsInt()) bad(whole_condition, std::string("\"") + what + "\" must be a whole number");
    return j.GetInt();
}

// The length is passed along, so a text with a zero character inside is not cut short there.
std::string textOf(const Json& j) { return std::string(j.GetString(), j.GetStringLength()); }

// Sets the object, field and entry of `c` from "OBJECT.FIELD" or "OBJECT.LIST[i]"; the reason it
// cannot, or "".
std::string setPath(Condition& c, const std::string& path) {
    // The first dot splits the path, so an object's name can hold no dot, while anything after it
    // counts as the field. "ItemManager.tama18_In" gives "ItemManager" and "tama18_In"; ".x" and
    // "x." are refused.
    std::size_t dot = path.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == path.size()) return "\"field\" must be \"OBJECT.FIELD\"";
    c.object = path.substr(0, dot);
    c.field = path.substr(dot + 1);
    // For "LIST[3]" the bracket is at 4 and the size is 7, so the digits are 7 - 4 - 2 = 1
    // character from position 5. The last character is known to be the closing bracket by then, so
    // the count cannot drop below zero.
    if (std::size_t open = c.field.find('['); open != std::string::npos) {
        if (c.field.back() != ']') return "a list entry is written FIELD[i]";
        try {
            // `stoi` stops quietly at the first character it cannot use. "3x" gives 3 with `used`
            // at 1 of 2 characters, and comparing the two catches it. A negative entry is refused
            // because -1 means "no entry" in `index`.
            std::size_t used = 0;
            std::string digits = c.field.substr(open + 1, c.field.size() - open - 2);
            c.index = std::stoi(digits, &used);
            if (used != digits.size() || c.index < 0) return "a list entry is written FIELD[i]";
        } catch (const std::logic_error&) {
            // Both exceptions of `stoi` are logic errors: no digits at all ("LIST[]") and a number
            // too large for an int.
            return "a list entry is written FIELD[i]";
        }
        // The brackets come off last, as the class table is searched by the bare field name.
        c.field.resize(open);
    }
    return "";
}

// Puts the path back together for messages, undoing what `setPath` took apart.
std::string pathOf(const Condition& c) {
    return c.object + "." + c.field + (c.index >= 0 ? "[" + std::to_string(c.index) + "]" : "");
}

// The scene's objects and the first component of it that shows a strip.
class SceneFacts : public FactSource {
public:
    explicit SceneFacts(const Scene& scene) : scene_(scene) {}
    Component* holder(const std::string& object, const std::string& field) const override {
        // An unknown object and an object without such a component both give null, which
        // `holderOf` turns into an error.
        const Object* o = scene_.find(object);
        return o ? o->componentWithField(field) : nullptr;
    }
    const SlotShows* slots() const override {
        // The first component in the scene's order that answers wins; later ones are not asked.
        for (Component* component : scene_.components())
            if (const SlotShows* s = component->slotShows()) return s;
        return nullptr;
    }
    const Scene& scene_;
};

// The component whose field `c` reads; throws naming what is missing.
Component* holderOf(const Condition& c, const FactSource& facts) {
    Component* component = facts.holder(c.object, c.field);
    if (!component) throw ContentError("condition on " + pathOf(c) + ": no field \"" + c.field + "\" on \"" + c.object + "\"");
    return component;
}

// Tries the quick whole-number comparisons first. Whatever they cannot settle falls through to the
// general reading below, which either compares or throws.
bool fieldHolds(const Condition& c, const FactSource& facts) {
    Component* component = holderOf(c, facts);
    // The field's entry in its class table, looked up once per class: a condition tested every
    // frame (a spent mark) costs a pointer compare, not a name lookup.
    if (c.seenClass != &component->classInfo()) {
        // A null result is remembered too, so the test after this block has to run on each call.
        // The memory is keyed by class alone: code that changes `c.field` after a first test must
        // also clear `seenClass`. Since this writes to a const condition, two threads must not
        // test the same one at once.
        c.seenField = component->classInfo().field(c.field);
        c.seenClass = &component->classInfo();
    }
    if (!c.seenField) throw ContentError("condition on " + pathOf(c) + ": no field \"" + c.field + "\" on \"" + c.object + "\"");
    const FieldInfo& f = *c.seenField;
    // The common case, a whole number compared with a whole number, read straight.
    if (const int* wanted = std::get_if<int>(&c.value)) {
        if (f.kind == FieldKind::Int && c.index < 0) return f.of<int>(*component) == *wanted;
        if (f.kind == FieldKind::IntArray && c.index >= 0 && c.index < f.entries)
            return static_cast<const int*>(f.address(*component))[c.index] == *wanted;
        // An entry past the end of the list does not count as false here. It falls through, finds
        // no value below and ends in the ContentError.
        if (f.kind == FieldKind::IntList && c.index >= 0) {
            const std::vector<int>& list = f.of<std::vector<int>>(*component);
            if (std::size_t(c.index) < list.size()) return list[std::size_t(c.index)] == *wanted;
        }
    }
    auto entry = [&](const auto& list) -> std::optional<int> {
        if (c.index < 0 || std::size_t(c.index) >= list.size()) return std::nullopt;
        return list[std::size_t(c.index)];
    };
    // A value comes back only when path and field agree: a plain number or text without an entry,
    // a list with an entry inside its bounds. Other kinds of field land in the last, generic case
    // and give nothing.
    std::optional<std::variant<int, std::string>> now = visitField(f, *component, Overloaded{
        [&](int& v) -> std::optional<std::variant<int, std::string>> { if (c.index < 0) return v; return std::nullopt; },
        [&](std::string& v) -> std::optional<std::variant<int, std::string>> { if (c.index < 0) return v; return std::nullopt; },
        [&](std::vector<int>& list) -> std::optional<std::variant<int, std::string>> {
            if (auto v = entry(list)) return *v;
            return std::nullopt;
        },
        [&](std::span<int>& cells) -> std::optional<std::variant<int, std::string>> {
            if (auto v = entry(cells)) return *v;
            return std::nullopt;
        },
        [](auto&) -> std::optional<std::variant<int, std::string>> { return std::nullopt; },
    });
    if (!now) throw ContentError("condition on " + pathOf(c) + ": no number or text to compare");
    // Variants holding different types are unequal, so a field with the number 1 compared with the
    // text "1" is false, not an error.
    return *now == c.value;
}

const SlotShows& slotsOf(const Condition& c, const FactSource& facts) {
    if (const SlotShows* slots = facts.slots()) return *slots;
    throw ContentError("condition on slot " + std::to_string(c.slot) + ": there is no strip");
}

}  // namespace

// The keys decide the kind, with "all" and "any" looked for first, then "field", then "slot".
// Parts are read by recursion, so a fault inside one is reported with that part's own text, not
// the whole tree's.
Condition Condition::parse(const Json& j) {
    if (!j.IsObject() || j.MemberCount() == 0) bad(j, "must be an object: all, any, field and is, or slot and shows");
    Condition c;
    // Refuses keys that do not belong to the chosen kind, so a misspelt or stray key is an error
    // and is not passed over.
    auto only = [&](std::initializer_list<const char*> keys) {
        for (const auto& entry : j.GetObject()) {
            const std::string key = textOf(entry.name);
            if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) == keys.end())
                bad(j, "unknown key \"" + key + "\"");
        }
    };
    if (j.HasMember("all") || j.HasMember("any")) {
        only({"all", "any"});
        // `only` lets both keys through, so the count is what catches an object holding the two
        // together.
        if (j.MemberCount() != 1) bad(j, "one of \"all\" or \"any\", not both");
        const Json& parts = j.HasMember("all") ? j["all"] : j["any"];
        c.kind = j.HasMember("all") ? Kind::All : Kind::Any;
        if (!parts.IsArray()) bad(j, "must list its parts");
        for (const Json& part : parts.GetArray()) c.parts.push_back(parse(part));
    } else if (j.HasMember("field")) {
        only({"field", "is"});
        c.kind = Kind::Field;
        if (!j["field"].IsString()) bad(j, "\"field\" must be \"OBJECT.FIELD\"");
        if (std::string why = setPath(c, textOf(j["field"])); !why.empty()) bad(j, why);
        if (!j.HasMember("is")) bad(j, "a field condition needs \"is\"");
        const Json& is = j["is"];
        // The JSON type picks the comparison: a string is compared as text, and anything else must
        // be a whole number, so true or 1.5 is refused.
        if (is.IsString()) c.value = textOf(is);
        else c.value = whole(is, j, "is");
    } else if (j.HasMember("slot")) {
        only({"slot", "shows"});
        c.kind = Kind::Slot;
        c.slot = whole(j["slot"], j, "slot");
        if (!j.HasMember("shows")) bad(j, "a slot condition needs \"shows\"");
        c.item = whole(j["shows"], j, "shows");
    } else {
        bad(j, "must be an object: all, any, field and is, or slot and shows");
    }
    return c;
}

Condition Condition::allOf(std::vector<Condition> parts) {
    Condition c;
    c.kind = Kind::All;
    c.parts = std::move(parts);
    return c;
}

Condition Condition::anyOf(std::vector<Condition> parts) {
    Condition c = allOf(std::move(parts));
    c.kind = Kind::Any;
    return c;
}

Condition Condition::fieldIs(const std::string& path, int value) {
    Condition c;
    c.kind = Kind::Field;
    // There is no JSON to quote here, so the message names the path itself.
    if (std::string why = setPath(c, path); !why.empty()) throw ContentError("condition on " + path + ": " + why);
    c.value = value;
    return c;
}

// Stops at the first part that settles the answer. A missing field in a later part therefore goes
// unnoticed until that part is reached; `check` visits them all. With no parts, All is true and
// Any is false.
bool holds(const Condition& c, const FactSource& facts) {
    switch (c.kind) {
        case Condition::Kind::All:
            for (const Condition& part : c.parts)
                if (!holds(part, facts)) return false;
            return true;
        case Condition::Kind::Any:
            for (const Condition& part : c.parts)
                if (holds(part, facts)) return true;
            return false;
        case Condition::Kind::Field: return fieldHolds(c, facts);
        case Condition::Kind::Slot: return slotsOf(c, facts).itemInSlot(c.slot) == c.item;
    }
    return false;
}

bool holds(const Condition& c, const Scene& scene) { return holds(c, SceneFacts(scene)); }

// `add` puts down at least one node or throws, so a bound condition is never empty; only a
// default-constructed one is, and that one holds.
BoundCondition bind(const Condition& c, const FactSource& facts) {
    BoundCondition out;
    out.add(c, facts);
    return out;
}

// Lays the tree out with each node ahead of its parts. For all(A, any(B, C)) the order is All, A,
// Any, B, C: Any sits at 2 and gets span 5 - 2 = 3, All sits at 0 and gets span 5.
void BoundCondition::add(const Condition& c, const FactSource& facts) {
    // The node is kept by index because adding the parts may move the vector's storage, which
    // would leave a reference dangling.
    const std::size_t at = nodes_.size();
    nodes_.push_back({Kind::All, 1, nullptr, nullptr, 0, 0});
    switch (c.kind) {
        case Condition::Kind::All:
        case Condition::Kind::Any:
            nodes_[at].kind = c.kind == Condition::Kind::All ? Kind::All : Kind::Any;
            for (const Condition& part : c.parts) add(part, facts);
            nodes_[at].span = int(nodes_.size() - at);
            return;
        case Condition::Kind::Slot:
            throw ContentError("condition on slot " + std::to_string(c.slot) + ": a bound condition reads fields only");
        case Condition::Kind::Field: break;
    }
    Component* component = holderOf(c, facts);
    const FieldInfo* f = component->classInfo().field(c.field);
    if (!f) throw ContentError("condition on " + pathOf(c) + ": no field \"" + c.field + "\" on \"" + c.object + "\"");
    const int* wanted = std::get_if<int>(&c.value);
    if (!wanted) throw ContentError("condition on " + pathOf(c) + ": a bound condition compares whole numbers only");
    // A reference will do from here on: a leaf adds no further nodes.
    Node& node = nodes_[at];
    node.value = *wanted;
    if (f->kind == FieldKind::Int && c.index < 0) {
        node.kind = Kind::Number;
        node.number = &f->of<int>(*component);
    } else if (f->kind == FieldKind::IntArray && c.index >= 0 && c.index < f->entries) {
        // The entry is checked against the array's fixed size while binding, so reading it later
        // needs no bounds test.
        node.kind = Kind::Number;
        node.number = static_cast<const int*>(f->address(*component)) + c.index;
    } else if (f->kind == FieldKind::IntList && c.index >= 0) {
        node.kind = Kind::ListEntry;
        // Points at the list, not at its cell, because a growing vector may move its cells.
        node.list = &f->of<std::vector<int>>(*component);
        node.index = c.index;
    } else {
        throw ContentError("condition on " + pathOf(c) + ": no whole number to compare");
    }
}

// Answers for the subtree that starts at `at`.
bool BoundCondition::holdsFrom(std::size_t at) const {
    const Node& node = nodes_[at];
    switch (node.kind) {
        case Kind::Number: return *node.number == node.value;
        case Kind::ListEntry:
            // The size is tested at each reading, as the list can change after binding. While it
            // is too short for the entry, the answer is false.
            return std::size_t(node.index) < node.list->size() && (*node.list)[std::size_t(node.index)] == node.value;
        case Kind::All:
        case Kind::Any: {
            const bool all = node.kind == Kind::All;
            for (std::size_t part = at + 1, end = at + std::size_t(node.span); part < end;) {
                const Node& p = nodes_[part];
                // A leaf is read here, without a call: a spent mark's tests are mostly leaves.
                bool holds = p.kind == Kind::Number ? *p.number == p.value
                             : p.kind == Kind::ListEntry
                                 ? std::size_t(p.index) < p.list->size() && (*p.list)[std::size_t(p.index)] == p.value
                                 : holdsFrom(part);
                // One test serves both kinds: a false part ends All with false, and a true part
                // ends Any with true. If no part does so, the result is `all`, which also covers
                // an empty list.
                if (holds != all) return !all;
                // Steps over the part with everything below it. In the five-node example, the Any
                // at 2 with span 3 leads to 5, the end.
                part += std::size_t(p.span);
            }
            return all;
        }
    }
    return false;
}

// Goes through every part without stopping at an answer, so a fault is found even in a branch that
// testing would skip.
void check(const Condition& c, const Scene& scene) {
    for (const Condition& part : c.parts) check(part, scene);
    SceneFacts facts(scene);
    if (c.kind == Condition::Kind::Field) {
        Component* component = holderOf(c, facts);
        const FieldInfo* field = component->classInfo().field(c.field);
        if (!field) throw ContentError("condition on " + pathOf(c) + ": no field \"" + c.field + "\" on \"" + c.object + "\"");
        FieldKind kind = field->kind;
        bool list = kind == FieldKind::IntList || kind == FieldKind::IntArray;
        bool plain = kind == FieldKind::Int || kind == FieldKind::Text;
        // An entry needs a list and a path without one needs a plain number or text. The entry is
        // not held against the list's length here; that comes out when the condition is tested.
        if (!(c.index >= 0 ? list : plain)) throw ContentError("condition on " + pathOf(c) + ": no number or text to compare");
    }
    // Called only for its exception when there is no strip; the result is dropped.
    if (c.kind == Condition::Kind::Slot) slotsOf(c, facts);
}

// Order matters: when several conditions hold, the earliest gives the words. The result refers
// into this object, so it must not outlive it.
const std::string& Variants::now(const Scene& scene) const {
    for (const auto& [condition, words] : when)
        if (holds(condition, scene)) return words;
    return text;
}

}  // namespace engine
