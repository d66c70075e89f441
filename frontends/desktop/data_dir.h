// Where the desktop keeps the saved game: the user's data folder by the XDG rules, or a folder
// given on the command line. Front end (frontends/desktop).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace desktop {

// The progress file: `dataDir`/progress.sav when a folder was given; else
// $XDG_DATA_HOME/escape/progress.sav when XDG_DATA_HOME is an absolute path; else
// $HOME/.local/share/escape/progress.sav when HOME is an absolute path. Nothing when none
// applies (the game then keeps its progress in memory). Null or empty texts count as unset.
std::optional<std::filesystem::path> progressFile(const std::string& dataDir, const char* xdgDataHome,
                                                  const char* home);

}  // namespace desktop
