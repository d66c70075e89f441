// The web game's content packs read back into files: a good pack, and damaged ones refused whole.
// Tests of the web front end (tests/web), native.
#include "frontends/web/content_pack.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"

namespace {

using web::readContentPack;

// Feeds hand-built packs to readContentPack and checks either the files it returns or the
// ContentError it throws. A pack is one line of JSON listing [path, bytes] pairs, a newline, then
// the files' bytes joined in list order with no separators, so a file starts at the sum of the
// sizes before it. Sounds appear in the list with size 0 and carry no bytes.
TEST(ContentPack, GivesBackEachFileWithItsBytesInOrder) {
    std::string svg = "<svg>\n\"line\"\n</svg>";
    // The svg is 19 bytes long, so after the list's newline come 2 bytes of JSON and 19 of svg, 21
    // in all; the two entries of size 0 take nothing.
    std::string pack = R"([["scenes/GameScene.json",2],["pictures/views/MAE.svg",)" + std::to_string(svg.size()) +
                       R"(],["pictures/empty.svg",0],["sounds/door.mp3",0]])" "\n" "{}" + svg;
    auto files = readContentPack(pack);
    // Stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].path, "scenes/GameScene.json");
    EXPECT_EQ(files[0].bytes, "{}");
    EXPECT_EQ(files[1].path, "pictures/views/MAE.svg");
    EXPECT_EQ(files[1].bytes, svg) << "a newline inside a file is only bytes";
    EXPECT_EQ(files[2].bytes, "");
    EXPECT_EQ(files[3].path, "sounds/door.mp3") << "a sound is only listed";
    EXPECT_TRUE(readContentPack("[]\n").empty());
}

TEST(ContentPack, ADamagedPackIsRefusedWhole) {
    struct Case {
        const char* what;
        std::string pack;
        const char* says;
    };
    // Sizes must account for the body exactly: 5 bytes declared over "ab" run past the end, and 1
    // declared over "abc" leaves 2 over.
    const Case cases[] = {
        {"empty", "", "no list of files"},
        {"list cut off", R"([["scenes/A.json",2)", "no list of files"},
        {"not JSON", "{oops\n", "not a JSON list"},
        {"not a list", R"({"a":1})" "\n", "not a JSON list"},
        {"entry without size", R"([["scenes/A.json"]])" "\n", "[path, bytes]"},
        {"negative size", R"([["scenes/A.json",-1]])" "\n", "[path, bytes]"},
        {"file cut short", R"([["scenes/A.json",5]])" "\nab", "runs past the end"},
        {"bytes left over", R"([["scenes/A.json",1]])" "\nabc", "2 bytes after the last file"},
        {"out of the folder", R"([["scenes/../../etc/x",0]])" "\n", "not a scene, picture or listed sound"},
        {"absolute path", R"([["/content/scenes/A.json",0]])" "\n", "not a scene, picture or listed sound"},
        {"the sound list", R"([["sounds.txt",0]])" "\n", "not a scene, picture or listed sound"},
        {"a sound with bytes", R"([["sounds/door.mp3",1]])" "\nx", "not a scene, picture or listed sound"},
        {"a sound out of the folder", R"([["sounds/../scenes/A.json",0]])" "\n", "not a scene, picture or listed sound"},
        {"empty step", R"([["pictures//a.svg",0]])" "\n", "not a scene, picture or listed sound"},
        {"folder only", R"([["pictures/",0]])" "\n", "not a scene, picture or listed sound"},
    };
    for (const Case& c : cases) {
        try {
            readContentPack(c.pack);
            // Reached only when nothing was thrown; an exception of another type is not caught
            // here and fails the test through googletest.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
