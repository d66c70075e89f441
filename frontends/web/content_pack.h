// The content packs the web page hands the engine (written by pack.py): the title's scene and
// pictures in one, the other scenes and their pictures in another, read back into files. Front end
// (frontends/web), portable C++ so that the native tests can run it.
//
// Supports:
//   [x] a line of JSON listing [path, bytes] for each file, then the files' bytes in that order
//   [x] sound files listed with no bytes (the page fetches those itself; the engine only asks
//       whether one exists)
//   [x] refuses a damaged pack as a whole: sizes that do not add up, paths that leave the content
//       folder or name something else than a scene, a picture or a listed sound
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace web {

struct PackedFile {
    std::string path;  // relative to the content folder, such as "pictures/views/MAE.svg"
    std::string_view bytes;  // a view into the pack
};

// The files in `pack`, in its order. Throws engine::ContentError naming what is wrong.
std::vector<PackedFile> readContentPack(std::string_view pack);

}  // namespace web
