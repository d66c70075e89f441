// The screen in words for the web page, as JSON. Front end (frontends/web).
#include "frontends/web/web_words.h"

#include <initializer_list>

#include "platform/json_read.h"

namespace web {
namespace {

// `between` holds '[' until the first item takes it, then ',': two items a and b give ["a","b"].
// If it is still '[' at the end, nothing was written, so the empty list needs both brackets.
void texts(std::string& out, const std::vector<std::string>& list) {
    char between = '[';
    for (const std::string& s : list) out += std::exchange(between, ','), engine::appendJsonString(out, s);
    out += between == '[' ? "[]" : "]";
}

// Needs at least one number, since the opening bracket is only written along with the first.
void numbers(std::string& out, std::initializer_list<float> list) {
    char between = '[';
    for (float f : list) out += std::exchange(between, ','), engine::appendJsonNumber(out, f);
    out += ']';
}

}  // namespace

// `last` is both input and output: the news is measured against it, then it becomes this screen,
// so each call reports changes since the previous one.
std::string screenWordsJson(const engine::Engine& engine, engine::ScreenWords& last) {
    engine::ScreenWords now = engine::readScreen(engine);
    std::string out = "{\"description\":";
    engine::appendJsonString(out, now.description);
    out += ",\"seen\":";
    texts(out, now.seen);
    out += ",\"news\":";
    texts(out, engine::newsBetween(last, now));
    out += ",\"controls\":[";
    // Matched by address below, so the loop must take the controls by reference, not copy them.
    const engine::SpokenControl* back = now.back();
    for (const engine::SpokenControl& c : now.controls) {
        out += &c == &now.controls.front() ? "{\"name\":" : ",{\"name\":";
        engine::appendJsonString(out, c.name);
        out += ",\"label\":";
        engine::appendJsonString(out, c.label);
        out += ",\"words\":";
        engine::appendJsonString(out, c.words);
        out += &c == back ? ",\"back\":true,\"press\":" : ",\"back\":false,\"press\":";
        numbers(out, {c.press.x, c.press.y});
        out += ",\"bounds\":";
        numbers(out, {c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h});
        out += '}';
    }
    out += "]}";
    // Only now, as the news needed the old `last` and the loop read from `now`.
    last = std::move(now);
    return out;
}

}  // namespace web
