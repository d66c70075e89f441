// The screen in words for the web page, as JSON. Front end (frontends/web).
#include "frontends/web/web_words.h"

#include <nlohmann/json.hpp>

namespace web {

// Takes one reading of the screen and turns it into JSON. The news compares this reading with
// `last`, so `last` may be replaced only once the whole object is built.
std::string screenWordsJson(const engine::Engine& engine, engine::ScreenWords& last) {
    engine::ScreenWords now = engine::readScreen(engine);
    nlohmann::json controls = nlohmann::json::array();
    // Compared by address below, so the loop must go by reference: a copy would never match. Null
    // marks no control.
    const engine::SpokenControl* back = now.back();
    for (const engine::SpokenControl& c : now.controls)
        controls.push_back({{"name", c.name}, {"label", c.label}, {"words", c.words}, {"back", &c == back},
                            {"press", {c.press.x, c.press.y}},
                            {"bounds", {c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h}}});
    nlohmann::json out = {{"description", now.description}, {"seen", now.seen},
                          {"news", engine::newsBetween(last, now)}, {"controls", std::move(controls)}};
    last = std::move(now);
    return out.dump();
}

}  // namespace web
