// Recording services and the browser opener's address check. Engine layer (platform/).
#include "platform/services.h"

#include <utility>

namespace engine {

void RecordingSound::play(std::string_view player, const Sound& sound) {
    played_.push_back(std::string(player) + "." + sound.role);
}

// Each take empties the list as it hands it over, so no entry is returned twice.
std::vector<std::string> RecordingSound::take() { return std::exchange(played_, {}); }
std::vector<std::string> RecordingBrowser::take() { return std::exchange(opened_, {}); }
std::vector<std::string> RecordingLog::take() { return std::exchange(lines_, {}); }

bool isSafeHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // Requiring more than the scheme's length leaves `rest` at least one character, which front()
    // below needs. The match is case-sensitive.
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    std::string_view rest = url.substr(scheme.size());
    if (rest.front() == '/' || rest.front() == '.' || rest.front() == '-') return false;
    // Read as unsigned, bytes above 0x7F stay large and are refused, so only printable ASCII
    // passes.
    for (unsigned char ch : url) {
        if (ch <= 0x20 || ch >= 0x7F) return false;
        if (ch == '"' || ch == '\'' || ch == '`' || ch == '\\' || ch == '<' || ch == '>') return false;
    }
    return true;
}

// Subclasses supply only launch, which is reached from here after the check. False means launch
// was not called.
bool BrowserOpener::open(const std::string& url) {
    if (!isSafeHttpsUrl(url)) return false;
    launch(url);
    return true;
}

}  // namespace engine
