// XDG data folder rules for the saved game. Front end (frontends/desktop).
#include "frontends/desktop/data_dir.h"

namespace desktop {

std::optional<std::filesystem::path> progressFile(const std::string& dataDir, const char* xdgDataHome,
                                                  const char* home) {
    constexpr const char* kFile = "progress.sav";
    if (!dataDir.empty()) return std::filesystem::path(dataDir) / kFile;
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored, as is an empty one.
    auto absolute = [](const char* p) { return p && *p && std::filesystem::path(p).is_absolute(); };
    if (absolute(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "escape" / kFile;
    if (absolute(home)) return std::filesystem::path(home) / ".local" / "share" / "escape" / kFile;
    return std::nullopt;
}

}  // namespace desktop
