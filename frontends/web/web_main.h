// What the web front end's main file lends the rest of the page's C++ side. Front end
// (frontends/web), Emscripten only.
#pragma once

#include "platform/engine.h"

namespace web {

// The engine the page started (web_start), or null before it has started.
engine::Engine* runningEngine();

}  // namespace web
