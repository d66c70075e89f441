// Reads a scene file (JSON) into a Scene: objects, pictures, buttons, components and the fields
// the scene sets. Everything is checked here, with errors that name the file and the object.
// Engine layer (platform/).
#pragma once

#include <memory>
#include <string>

#include "platform/scene.h"

namespace engine {

class Engine;

// Builds scene `name` from "scenes/NAME.json". Components are created and their scene-set fields
// filled; their creation and start steps are left to the engine. Throws ContentError.
std::unique_ptr<Scene> buildScene(const std::string& name, Engine& engine);

// The SVG of a stand-in picture: a filled rectangle of `size` with `label` written in its middle,
// one line for each line of the label.
std::string placeholderSvg(const std::string& label, const std::string& fill, Vec2 size);

}  // namespace engine
