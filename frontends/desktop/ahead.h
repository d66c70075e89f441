// What the window prepares while the game rests, so that no frame pays for a picture: the other
// scenes built ahead (their next load only starts them) and the pictures of their first frames,
// the adverts that may show without being asked for, and the views one tap away from the one on
// screen. Front end (frontends/desktop).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace desktop {

class PicturesAhead {
public:
    explicit PicturesAhead(engine::Engine& engine);

    // One piece of preparing the coming scenes (building one of them), if one is left for the
    // scene on screen; false when there was none. A piece takes a few milliseconds.
    bool buildNextScene();
    // The draw items the coming frames may show, most needed first: the view on screen, the
    // adverts, the views one tap away, then the other scenes' first frames. Worked out again when the scene or its
    // view changed since the last call.
    const std::vector<engine::DrawItem>& wanted();

private:
    engine::Engine& engine_;
    std::vector<std::string> scenes_;  // every scene of the content
    const engine::Scene* builtFor_ = nullptr;  // the scene on screen when the others were last built
    std::size_t nextToBuild_ = 0;
    std::vector<engine::DrawItem> scenesFirst_;  // what the scenes built ahead show first
    const engine::Scene* wantedFor_ = nullptr;
    std::string wantedView_;
    std::size_t wantedBuilt_ = 0;
    std::vector<engine::DrawItem> wanted_;
};

}  // namespace desktop
