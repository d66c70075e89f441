// The screen in words as the web page's accessible layer (a11y.js) reads it: one JSON text with
// the description, what is seen, the controls in reading order with their canvas places, and what
// changed since the last read. Front end (frontends/web); builds natively too, for its tests.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/screen_words.h"

namespace web {

// Reads the screen now; `last` is the previous read, replaced by this one. The JSON object:
// {"description", "seen": [...], "news": [...], "controls": [{"name", "label", "words", "back" (the
// one control the Escape key presses),
// "press": [x, y], "bounds": [x, y, w, h]}]} in canvas pixels (top-left origin, y down).
std::string screenWordsJson(const engine::Engine& engine, engine::ScreenWords& last);

}  // namespace web
