// Reading and testing the conditions the content writes as data. Engine layer (platform/).
#include "platform/condition.h"

#include <algorithm>
#include <optional>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace engine {
namespace {

using Json = nlohmann::json;

[[noreturn]] void bad(const Json& j, const std::string& why) {
    throw ContentError("condition " + j.dump() + ": " + why);
}

int whole(const Json& j, const Json& whole_condition, const char* what) {
    if (!j.is_number_integer()) bad(whole_condition, std::string("\"") + what + "\" must be a whole number");
    return j.get<int>();
}

std::string pathOf(const Condition& c) {
    return c.object + "." + c.field + (c.index >= 0 ? "[" + std::to_string(c.index) + "]" : "");
}

// The component whose field `c` reads; throws naming what is missing.
Component* holderOf(const Condition& c, const Scene& scene) {
    const Object* holder = scene.find(c.object);
    if (!holder) throw ContentError("condition on " + pathOf(c) + ": no object \"" + c.object + "\"");
    Component* component = holder->componentWithField(c.field);
    if (!component) throw ContentError("condition on " + pathOf(c) + ": no field \"" + c.field + "\" on \"" + c.object + "\"");
    return component;
}

bool fieldHolds(const Condition& c, const Scene& scene) {
    Component* component = holderOf(c, scene);
    const FieldInfo& f = *component->classInfo().field(c.field);
    auto entry = [&](const auto& list) -> std::optional<int> {
        if (c.index < 0 || std::size_t(c.index) >= list.size()) return std::nullopt;
        return list[std::size_t(c.index)];
    };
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
    return *now == c.value;
}

int itemInSlot(const Scene& scene, int slot, const Condition& c) {
    for (Component* component : scene.components())
        if (auto* slots = dynamic_cast<const SlotShows*>(component)) return slots->itemInSlot(slot);
    throw ContentError("condition on slot " + std::to_string(c.slot) + ": the scene has no strip");
}

}  // namespace

Condition Condition::parse(const Json& j) {
    if (!j.is_object() || j.size() == 0) bad(j, "must be an object: all, any, field and is, or slot and shows");
    Condition c;
    auto only = [&](std::initializer_list<const char*> keys) {
        for (auto& [key, _] : j.items())
            if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) == keys.end())
                bad(j, "unknown key \"" + key + "\"");
    };
    if (j.contains("all") || j.contains("any")) {
        only({"all", "any"});
        if (j.size() != 1) bad(j, "one of \"all\" or \"any\", not both");
        const Json& parts = j.contains("all") ? j["all"] : j["any"];
        c.kind = j.contains("all") ? Kind::All : Kind::Any;
        if (!parts.is_array()) bad(j, "must list its parts");
        for (const Json& part : parts) c.parts.push_back(parse(part));
    } else if (j.contains("field")) {
        only({"field", "is"});
        c.kind = Kind::Field;
        if (!j["field"].is_string()) bad(j, "\"field\" must be \"OBJECT.FIELD\"");
        std::string path = j["field"].get<std::string>();
        std::size_t dot = path.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == path.size()) bad(j, "\"field\" must be \"OBJECT.FIELD\"");
        c.object = path.substr(0, dot);
        c.field = path.substr(dot + 1);
        if (std::size_t open = c.field.find('['); open != std::string::npos) {
            if (c.field.back() != ']') bad(j, "a list entry is written FIELD[i]");
            try {
                std::size_t used = 0;
                std::string digits = c.field.substr(open + 1, c.field.size() - open - 2);
                c.index = std::stoi(digits, &used);
                if (used != digits.size() || c.index < 0) throw std::invalid_argument("index");
            } catch (const std::logic_error&) {
                bad(j, "a list entry is written FIELD[i]");
            }
            c.field.resize(open);
        }
        if (!j.contains("is")) bad(j, "a field condition needs \"is\"");
        const Json& is = j["is"];
        if (is.is_string()) c.value = is.get<std::string>();
        else c.value = whole(is, j, "is");
    } else if (j.contains("slot")) {
        only({"slot", "shows"});
        c.kind = Kind::Slot;
        c.slot = whole(j["slot"], j, "slot");
        if (!j.contains("shows")) bad(j, "a slot condition needs \"shows\"");
        c.item = whole(j["shows"], j, "shows");
    } else {
        bad(j, "must be an object: all, any, field and is, or slot and shows");
    }
    return c;
}

bool holds(const Condition& c, const Scene& scene) {
    switch (c.kind) {
        case Condition::Kind::All:
            for (const Condition& part : c.parts)
                if (!holds(part, scene)) return false;
            return true;
        case Condition::Kind::Any:
            for (const Condition& part : c.parts)
                if (holds(part, scene)) return true;
            return false;
        case Condition::Kind::Field: return fieldHolds(c, scene);
        case Condition::Kind::Slot: return itemInSlot(scene, c.slot, c) == c.item;
    }
    return false;
}

void check(const Condition& c, const Scene& scene) {
    for (const Condition& part : c.parts) check(part, scene);
    if (c.kind == Condition::Kind::Field) {
        Component* component = holderOf(c, scene);
        FieldKind kind = component->classInfo().field(c.field)->kind;
        bool list = kind == FieldKind::IntList || kind == FieldKind::IntArray;
        bool plain = kind == FieldKind::Int || kind == FieldKind::Text;
        if (!(c.index >= 0 ? list : plain)) throw ContentError("condition on " + pathOf(c) + ": no number or text to compare");
    }
    if (c.kind == Condition::Kind::Slot) itemInSlot(scene, c.slot, c);
}

const std::string& Variants::now(const Scene& scene) const {
    for (const auto& [condition, words] : when)
        if (holds(condition, scene)) return words;
    return text;
}

}  // namespace engine
