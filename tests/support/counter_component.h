// A small component for fixture scenes: a door and a lamp that count their presses, the handlers a
// fixture's controls call and the fields a test reads back. Tests (tests/support).
#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

namespace testing_support {

class Counter : public engine::Component {
public:
    static constexpr const char* kType = "Counter";
    int door = 0, lamp = 0;
    void Door() { ++door; }
    void Lamp() { ++lamp; }
};

// The registry that knows Counter alone.
inline const engine::ComponentRegistry& counterRegistry() {
    static const engine::ComponentRegistry r = [] {
        engine::ComponentRegistry reg;
        reg.add<Counter>("Counter", [](engine::Describe<Counter>& d) {
            d.field("door", &Counter::door).field("lamp", &Counter::lamp);
            d.handler("Door", &Counter::Door).handler("Lamp", &Counter::Lamp);
        });
        return reg;
    }();
    return r;
}

}  // namespace testing_support
