// The narrow platform services a front end provides to the engine: sound, the browser opener and
// the log. Each has a recording implementation that the console and the tests use.
// Engine layer (platform/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace engine {

// Plays sounds and music. `player` names the object whose sound player plays the sound.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual void play(std::string_view player, const Sound& sound) = 0;
    // The music to play now: a file, or empty for silence. Called only when it changes.
    virtual void music(const std::string& file) = 0;
};

// Remembers what was played, as "OBJECT.ROLE", for scripts and tests.
class RecordingSound final : public SoundBackend {
public:
    void play(std::string_view player, const Sound& sound) override;
    void music(const std::string& file) override { music_ = file; }

    std::vector<std::string> take();  // what was played since the last take, in order
    const std::string& currentMusic() const { return music_; }

private:
    std::vector<std::string> played_;
    std::string music_;
};

// A component's own sound player, taken from its object (`audioSource = ...`).
class SoundPlayer {
public:
    SoundPlayer(std::string owner, SoundBackend& backend) : owner_(std::move(owner)), backend_(&backend) {}
    void playOneShot(const Sound& sound) const { backend_->play(owner_, sound); }
    const std::string& owner() const { return owner_; }

private:
    std::string owner_;
    SoundBackend* backend_;
};

// Opens web pages in the system browser. Only `https://` addresses are ever opened.
class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // Returns false (and opens nothing) for an address that is not a plain https:// address.
    bool open(const std::string& url);

protected:
    virtual void launch(const std::string& url) = 0;
};

// True for an `https://` address with a host and no characters a shell or a terminal could
// misread (spaces, quotes, control characters).
bool isSafeHttpsUrl(std::string_view url);

class RecordingBrowser final : public BrowserOpener {
public:
    std::vector<std::string> take();

protected:
    void launch(const std::string& url) override { opened_.push_back(url); }

private:
    std::vector<std::string> opened_;
};

// Diagnostic log lines.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void line(const std::string& text) = 0;
};

class RecordingLog final : public LogSink {
public:
    void line(const std::string& text) override { lines_.push_back(text); }
    std::vector<std::string> take();

private:
    std::vector<std::string> lines_;
};

}  // namespace engine
