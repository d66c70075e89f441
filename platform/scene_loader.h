// Reads a scene file (JSON) into a Scene: objects, pictures, buttons, components and the fields
// the scene sets. Everything is checked here, with errors that name the file and the object.
// Engine layer (platform/).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene.h"

namespace engine {

class Engine;

// Builds scene `name` from "scenes/NAME.json". Components are created and their scene-set fields
// filled; their creation and start steps are left to the engine. Throws ContentError.
std::unique_ptr<Scene> buildScene(const std::string& name, Engine& engine);

// The same build a piece at a time, so that a front end can build a scene ahead between frames:
// the file is read and parsed in the first piece, then come its pictures, its objects and their
// fields, one per piece. `advance` works while `more` says so (one piece at least) and returns
// true once the scene is built, which `take` then hands over. Throws ContentError as buildScene
// does; the build is then over. The pictures it has read stay in the engine's library, as those of
// a scene that failed to load do.
class SceneBuild {
public:
    SceneBuild(const std::string& name, Engine& engine);  // throws ContentError for a bad name
    ~SceneBuild();
    SceneBuild(SceneBuild&&) noexcept;
    SceneBuild& operator=(SceneBuild&&) = delete;

    bool advance(const std::function<bool()>& more);
    std::unique_ptr<Scene> take();
    std::string name() const;

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// The SVG of a stand-in picture: a filled rectangle of `size` with `label` written in its middle,
// one line for each line of the label.
std::string placeholderSvg(const std::string& label, const std::string& fill, Vec2 size);

}  // namespace engine
