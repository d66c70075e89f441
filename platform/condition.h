// Conditions written as data: all of, any of, a field equals a value, a slot shows an item. The
// house writes them beside the words that hold only in some states ("the mended ladder" once the
// rung is in); one evaluator reads them against the scene. Engine layer (platform/).
//
//   {"all": [C, ...]}                          every part holds (an empty list always holds)
//   {"any": [C, ...]}                          some part holds
//   {"field": "ItemManager.tama18_In", "is": 1} a component's field ("OBJECT.FIELD", "OBJECT.LIST[i]")
//                                              equals a number or a text
//   {"slot": 6, "shows": 25}                   the strip's slot 6 shows item 25 (0: nothing)
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/json_read.h"

namespace engine {

class Component;
class Scene;
struct ClassInfo;
struct FieldInfo;

struct Condition {
    enum class Kind { All, Any, Field, Slot };
    Kind kind = Kind::All;
    std::vector<Condition> parts;            // All, Any
    std::string object, field;               // Field: the object's name and its component's field
    int index = -1;                          // Field: the entry of a list field, or -1
    std::variant<int, std::string> value;    // Field: what it must equal
    int slot = 0, item = 0;                  // Slot
    // Field: its entry in the table of the class last read (filled in on first use).
    mutable const ClassInfo* seenClass = nullptr;
    mutable const FieldInfo* seenField = nullptr;

    // Reads a condition; throws ContentError naming what is wrong with it.
    static Condition parse(const JsonValue& j);
    // The same written in code: all of, any of, and a field ("OBJECT.FIELD" or "OBJECT.LIST[i]")
    // equal to a number (a malformed path throws ContentError).
    static Condition allOf(std::vector<Condition> parts);
    static Condition anyOf(std::vector<Condition> parts);
    static Condition fieldIs(const std::string& path, int value);
};

// What shows in a slot of the strip: the game's item manager answers it, as only the game's rules
// know which of a slot's items it holds now.
class SlotShows {
public:
    virtual int itemInSlot(int slot) const = 0;

protected:
    ~SlotShows() = default;
};

// Where a condition reads its facts: the component on the object it names that has the field
// (or, where an object has one component, that one: the evaluator checks its class table), and
// the strip.
class FactSource {
public:
    virtual Component* holder(const std::string& object, const std::string& field) const = 0;  // null: none
    virtual const SlotShows* slots() const = 0;                      // null when there is none

protected:
    ~FactSource() = default;
};

// Whether `c` holds. A field that is missing, or of a kind that equals no number or text,
// throws ContentError naming it: a misspelt condition is no silent "false".
bool holds(const Condition& c, const FactSource& facts);
// ... reading the objects of `scene` and the scene's strip.
bool holds(const Condition& c, const Scene& scene);
// A condition on whole-number fields bound once to the components that hold them, for a test
// made every frame (a spent mark): it reads the fields straight, with no name looked up. It
// stays true to the components it was bound to for as long as they live.
class BoundCondition {
public:
    bool holds() const { return nodes_.empty() || holdsFrom(0); }

private:
    friend BoundCondition bind(const Condition& c, const FactSource& facts);
    enum class Kind : std::uint8_t { All, Any, Number, ListEntry };
    // The condition's tree laid out flat, each node followed by its parts: `span` nodes in all.
    struct Node {
        Kind kind;
        int span;
        const int* number;             // Number
        const std::vector<int>* list;  // ListEntry (the list may grow: read through it)
        int index, value;
    };
    bool holdsFrom(std::size_t at) const;
    void add(const Condition& c, const FactSource& facts);
    std::vector<Node> nodes_;
};
// Binds `c` to the components `facts` gives; throws ContentError on a field that is missing or
// holds no whole number, and on a slot (which only the strip's rules can answer).
BoundCondition bind(const Condition& c, const FactSource& facts);

// Throws ContentError when `c` reads a field `scene` does not have, or a slot with no strip.
void check(const Condition& c, const Scene& scene);

// A text with variants: the first variant whose condition holds, else the plain text.
struct Variants {
    std::string text;
    std::vector<std::pair<Condition, std::string>> when;

    const std::string& now(const Scene& scene) const;
    bool empty() const { return text.empty() && when.empty(); }
};

}  // namespace engine
