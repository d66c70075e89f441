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

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Scene;

struct Condition {
    enum class Kind { All, Any, Field, Slot };
    Kind kind = Kind::All;
    std::vector<Condition> parts;            // All, Any
    std::string object, field;               // Field: the object's name and its component's field
    int index = -1;                          // Field: the entry of a list field, or -1
    std::variant<int, std::string> value;    // Field: what it must equal
    int slot = 0, item = 0;                  // Slot

    // Reads a condition; throws ContentError naming what is wrong with it.
    static Condition parse(const nlohmann::json& j);
};

// What shows in a slot of the strip: the game's item manager answers it, as only the game's rules
// know which of a slot's items it holds now.
class SlotShows {
public:
    virtual int itemInSlot(int slot) const = 0;

protected:
    ~SlotShows() = default;
};

// Whether `c` holds in `scene`. A field that is missing, or of a kind that equals no number or
// text, throws ContentError naming it: a misspelt condition is no silent "false".
bool holds(const Condition& c, const Scene& scene);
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
