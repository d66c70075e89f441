// SDL2_mixer sound backend. Front end (frontends/desktop).
#include "frontends/desktop/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

namespace desktop {

SdlSound::SdlSound(std::string contentRoot, LogFn log) : root_(std::move(contentRoot)), log_(std::move(log)) {}

namespace {
// Returns an error text, empty when the device is open.
std::string openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the subsystem is shut down, since later SDL calls may overwrite the shared
        // error text.
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    return {};
}
}  // namespace

void SdlSound::open() {
    std::string why = openDevice();
    opened(why.empty(), why);
}

void SdlSound::openInBackground() {
    opener_ = std::thread([this] {
        // The text and the result are written before the atomic openerDone_ is set; poll reads
        // them only after seeing it true, so they need no lock.
        openerWhy_ = openDevice();
        openerOk_ = openerWhy_.empty();
        SDL_TLSCleanup();  // SDL keeps its error text per thread; this thread ends here
        openerDone_ = true;
    });
}

void SdlSound::poll() {
    // After the join the thread is no longer joinable, so the result is taken once and later calls
    // return here.
    if (!opener_.joinable() || !openerDone_) return;
    opener_.join();
    opened(openerOk_, openerWhy_);
}

void SdlSound::opened(bool ok, const std::string& why) {
    if (!ok) {
        if (log_) log_("sound: no audio device (" + why + "); playing silently");
        return;
    }
    // Must come before the call to music, which would otherwise just store the name again. With
    // nothing wanted, the empty name matches musicFile_ and music returns at once.
    open_ = true;
    std::string wanted = std::exchange(wantedMusic_, {});
    music(wanted);
}

SdlSound::~SdlSound() {
    if (opener_.joinable()) {
        opener_.join();
        open_ = open_ || openerOk_;  // a device opened too late to be used still has to be closed
    }
    if (!open_) return;
    // Playback stops before the music and chunks are freed, and both are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::missing(const std::string& file, const char* why) {
    if (reported_.insert(file).second && log_) log_("sound: cannot play " + file + ": " + why);
}

Mix_Chunk* SdlSound::chunk(const std::string& file) {
    auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* c = Mix_LoadWAV((root_ + "/" + file).c_str());
    if (!c) missing(file, Mix_GetError());
    // A failed load is stored as null too, so the file is not read again at each play.
    chunks_.emplace(file, c);
    return c;
}

int SdlSound::channelOf(std::string_view player) {
    auto found = channels_.find(player);
    if (found != channels_.end()) return found->second;
    // Players get 0, 1, 2 and so on by first use. With 8 channels allocated, the ninth player gets
    // channel 8 and the mixer grows to 16; the argument -1 only asks for the count.
    int channel = int(channels_.size());
    if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel + 8);
    channels_.emplace(std::string(player), channel);
    return channel;
}

void SdlSound::play(std::string_view player, const engine::Sound& sound) {
    if (!open_ || sound.file.empty()) return;
    // A new sound replaces the one still playing for the same player and leaves other players'
    // channels alone.
    if (Mix_Chunk* c = chunk(sound.file)) Mix_PlayChannel(channelOf(player), c, 0);
}

void SdlSound::music(const std::string& file) {
    if (!open_) {
        wantedMusic_ = file;
        return;
    }
    // Asking again for the current file lets it play on without a restart. As the name is stored
    // before loading, a file that fails is not retried until another is asked for.
    if (file == musicFile_) return;
    musicFile_ = file;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_), music_ = nullptr;
    if (file.empty()) return;
    music_ = Mix_LoadMUS((root_ + "/" + file).c_str());
    if (!music_) return missing(file, Mix_GetError());
    Mix_PlayMusic(music_, -1);
}

}  // namespace desktop
