// Fuzz target: the scene loader on any scene file, with the game's classes and real pictures.
// Whatever the file holds, it is built or refused with a ContentError. Tests (tests/fuzz).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/register.h"
#include "platform/engine.h"

namespace {

// The content folder, except that the scene under test is the fuzzer's input.
class FuzzedScene final : public engine::ContentSource {
public:
    std::string scene;
    std::optional<std::string> read(const std::string& path) const override {
        if (path == "scenes/Fuzzed.json") return scene;
        return folder_.read(path);
    }

private:
    engine::FolderContent folder_{ESCAPE_CONTENT_DIR};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzedScene* content = nullptr;
    static engine::Engine* game = [] {
        auto source = std::make_unique<FuzzedScene>();
        content = source.get();
        return new engine::Engine(game::gameRegistry(), std::move(source), engine::Services{});
    }();
    content->scene.assign(reinterpret_cast<const char*>(data), size);
    try {
        game->prepareScene("Fuzzed");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
