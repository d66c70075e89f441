// The desktop's platform services: where the saved game lives, the browser opener and sound
// without an audio device. Tests (tests/desktop).
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "frontends/desktop/data_dir.h"
#include "frontends/desktop/sdl_sound.h"
#include "frontends/desktop/xdg_browser.h"
#include "support/test_support.h"

namespace {

// The flag beats the XDG folder, which beats the home folder. The flag may be relative and gets
// progress.sav directly; the other two count only when absolute and get an "escape" folder inside.
// With nothing usable the result is empty.
TEST(ProgressFile, FollowsTheXdgRules) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;  // null: no place to save
    };
    const Case cases[] = {
        {"", "/x/data", "/home/ann", "/x/data/escape/progress.sav"},
        {"", nullptr, "/home/ann", "/home/ann/.local/share/escape/progress.sav"},
        {"", "", "/home/ann", "/home/ann/.local/share/escape/progress.sav"},               // empty: unset
        {"", "relative/data", "/home/ann", "/home/ann/.local/share/escape/progress.sav"},  // relative: ignored
        {"saves", "/x/data", "/home/ann", "saves/progress.sav"},                           // the flag wins
        {"/tmp/s", nullptr, nullptr, "/tmp/s/progress.sav"},
        {"", nullptr, nullptr, nullptr},
        {"", "rel", "also-relative", nullptr},
    };
    for (const Case& c : cases) {
        auto got = desktop::progressFile(c.dataDir, c.xdg, c.home);
        // A null pointer must not reach std::string, so unset values are spelled out.
        std::string where = std::string("dir=") + c.dataDir + " xdg=" + (c.xdg ? c.xdg : "(unset)") +
                            " home=" + (c.home ? c.home : "(unset)");
        if (!c.expected) {
            EXPECT_FALSE(got) << where;
        } else {
            ASSERT_TRUE(got) << where;
            EXPECT_EQ(got->string(), c.expected) << where;
        }
    }
}

// A stand-in for xdg-open that appends each argument it gets to a file, one a line.
class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        // The quoted "$@" keeps each argument whole, so an address split in two would show up as
        // two lines.
        dir_.write("opener.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" +
                                    (dir_ / "opened.txt").string() + "\"; done\n");
        std::filesystem::permissions(dir_ / "opener.sh", std::filesystem::perms::owner_all);
    }
    // A file that was never created reads as "", which is how a test sees that no opener wrote
    // anything.
    std::string opened() const {
        std::ifstream in(dir_ / "opened.txt");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    testing_support::TempDir dir_;
    std::vector<std::string> log_;
};

TEST_F(Browser, StartsTheOpenerWithTheAddressAsOneArgument) {
    desktop::XdgBrowser browser([&](const std::string& l) { log_.push_back(l); }, (dir_ / "opener.sh").string());
    EXPECT_TRUE(browser.open("https://escape.example.com/privacy?lang=en&x=1"));
    // waitAll comes before opened(): the opener is a separate process and may still be writing
    // until it has been waited for.
    EXPECT_EQ(browser.waitAll(), 1);
    EXPECT_EQ(opened(), "https://escape.example.com/privacy?lang=en&x=1\n");
    EXPECT_TRUE(log_.empty());
}

TEST_F(Browser, RefusesAnythingButPlainHttpsWithoutStartingAnything) {
    desktop::XdgBrowser browser([&](const std::string& l) { log_.push_back(l); }, (dir_ / "opener.sh").string());
    // The rows cover other schemes, a missing host, a space, shell characters, and a leading dash
    // on the address or on the host.
    for (const char* url : {"http://escape.example.com/", "file:///etc/passwd", "javascript:alert(1)", "https://",
                            "https://a.example.com/x y", "https://a.example.com/$(reboot)'",
                            "https://a.example.com/`id`", "-https://a.example.com/", "https://-n"}) {
        EXPECT_FALSE(browser.open(url)) << url;
    }
    EXPECT_EQ(browser.waitAll(), 0);
    EXPECT_EQ(opened(), "");
}

// open() returns true even though the program does not exist; the failure shows as a count of 0
// from waitAll and one log line.
TEST_F(Browser, AMissingOpenerIsLoggedNotFatal) {
    desktop::XdgBrowser browser([&](const std::string& l) { log_.push_back(l); }, (dir_ / "none-such").string());
    EXPECT_TRUE(browser.open("https://escape.example.com/"));
    EXPECT_EQ(browser.waitAll(), 0);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("could not start"), std::string::npos);
}

TEST(Sound, WithoutAnAudioDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    // SDL reads the driver name when audio is initialised, so it is set before opening.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> log;
    {
        // The log outlives the sound object, and the inner scope ends before the count, so lines
        // logged during destruction count too.
        desktop::SdlSound sound(ESCAPE_CONTENT_DIR, [&](const std::string& l) { log.push_back(l); });
        sound.openInBackground();
        sound.music("sounds/music.mp3");
        // The device is opened in the background, so this waits for the log line. After 200 rounds
        // of 5 ms, about a second, the size check below fails instead of the test hanging.
        for (int i = 0; i < 200 && log.empty(); ++i) {
            sound.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(sound.audible());
        for (int i = 0; i < 3; ++i) sound.play("MoveManager", {"unlock", "sounds/unlock.mp3"});
        sound.music("");
        sound.poll();
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("playing silently"), std::string::npos);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(Sound, AMissingRecordingIsReportedOnceAndTheRestPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> log;
    {
        desktop::SdlSound sound(ESCAPE_CONTENT_DIR, [&](const std::string& l) { log.push_back(l); });
        sound.open();
        ASSERT_TRUE(sound.audible()) << (log.empty() ? "" : log[0]);
        for (int i = 0; i < 3; ++i) sound.play("MoveManager", {"unlock", "sounds/none-such.wav"});
        sound.play("MoveManager", {"get", "sounds/get.mp3"});
        sound.play("ItemManager", {"get", "sounds/get.mp3"});
        sound.music("sounds/music.mp3");
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        // A missing track still ends the one before it: SDL_mixer's own state goes from 1 to 0.
        sound.music("sounds/none-such-music.wav");
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        // Clearing the music first makes the next line a fresh request, and the file already
        // reported must still not be logged again.
        sound.music("");
        sound.music("sounds/none-such-music.wav");
    }
    // The two are none-such.wav, asked for three times, and none-such-music.wav, asked for twice.
    EXPECT_EQ(log.size(), 2u) << "one line per missing file, none for the ones that play";
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
