// Sound and music with SDL2_mixer: every sound player of the scene gets a mixer channel of its
// own; music loops while the engine asks for it. Front end (frontends/desktop).
//   [x] one-shot sounds, one channel per player     [x] looping music, switched and stopped
//   [x] no audio device: silent, said once in the log   [x] missing files: said once each
//   [ ] volume settings   [ ] pause when the window is hidden
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "platform/services.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

class SdlSound final : public engine::SoundBackend {
public:
    using LogFn = std::function<void(const std::string&)>;
    // Silent until `open()` or `openInBackground()` found an audio device.
    SdlSound(std::string contentRoot, LogFn log);
    ~SdlSound() override;

    // Opens the audio device now; when there is none the backend stays silent.
    void open();
    // Opens it on a helper thread (audio drivers can take a tenth of a second to answer, which
    // would delay the first frame); `poll()` on the game thread takes the result. Sounds asked for
    // before then are skipped; the music asked for last starts once the device is open.
    void openInBackground();
    // Once per frame on the game thread.
    void poll();

    void play(std::string_view player, const engine::Sound& sound) override;
    void music(const std::string& file) override;

    bool audible() const { return open_; }

private:
    void opened(bool ok, const std::string& why);
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(std::string_view player);
    void missing(const std::string& file, const char* why);

    std::string root_;
    LogFn log_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file could not be read
    std::map<std::string, int, std::less<>> channels_;
    std::set<std::string> reported_;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;    // what plays now
    std::string wantedMusic_;  // what the engine asked for last
    std::thread opener_;
    std::atomic<bool> openerDone_ = false;
    bool openerOk_ = false;
    std::string openerWhy_;
};

}  // namespace desktop
