// Reads the content packs the web page hands the engine (see content_pack.h).
// Front end (frontends/web), portable C++.
#include "frontends/web/content_pack.h"

#include "platform/engine.h"
#include "platform/json_read.h"

namespace web {

namespace {

[[noreturn]] void damaged(const std::string& why) { throw engine::ContentError("the content pack is damaged: " + why); }

// A path inside the content folder, under scenes/, pictures/ or (with no bytes) sounds/, with no
// step out of it.
bool acceptedPath(const std::string& path, std::uint64_t size) {
    if (!(path.starts_with("scenes/") || path.starts_with("pictures/") || (path.starts_with("sounds/") && size == 0)))
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return path.find('\0') == std::string::npos && path.find('\\') == std::string::npos;
}

}  // namespace

std::vector<PackedFile> readContentPack(std::string_view pack) {
    std::size_t line = pack.find('\n');
    if (line == std::string_view::npos) damaged("no list of files");
    // (Read by the reader of the game's other JSON, so that the web build links one parser.)
    std::string text(pack.substr(0, line));
    engine::JsonDocument index;
    if (!engine::parseJsonInPlace(text, index).empty() || !index.IsArray()) damaged("the list of files is not a JSON list");
    std::vector<PackedFile> files;
    std::size_t at = line + 1;
    for (const engine::JsonValue& entry : index.GetArray()) {
        if (!entry.IsArray() || entry.Size() != 2 || !entry[0].IsString() || !entry[1].IsUint64())
            damaged("an entry is not [path, bytes]");
        std::string path(entry[0].GetString(), entry[0].GetStringLength());
        std::uint64_t size = entry[1].GetUint64();
        if (!acceptedPath(path, size)) damaged("\"" + path + "\" is not a scene, picture or listed sound");
        if (size > pack.size() - at) damaged("\"" + path + "\" runs past the end");
        files.push_back({std::move(path), pack.substr(at, std::size_t(size))});
        at += std::size_t(size);
    }
    if (at != pack.size()) damaged(std::to_string(pack.size() - at) + " bytes after the last file");
    return files;
}

}  // namespace web
