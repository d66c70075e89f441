// The content folder as the engine reads it: files and links within it, and nothing a link leads
// to outside it. Tests (tests/platform).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Relative link targets resolve from the folder that holds the link, so ../shared/b.svg stays
// inside content while ../../elsewhere/secret.svg climbs out of it.
TEST(FolderContent, LinksWithinTheFolderAreReadAndLinksLeadingOutsideAreRefused) {
    TempDir dir;
    dir.write("content/pictures/a.svg", "<svg/>");
    dir.write("content/shared/b.svg", "<svg id='b'/>");
    dir.write("elsewhere/secret.svg", "<svg id='secret'/>");
    fs::create_symlink("a.svg", dir / "content/pictures/same.svg");
    fs::create_symlink("../shared/b.svg", dir / "content/pictures/b.svg");
    fs::create_symlink("../../elsewhere/secret.svg", dir / "content/pictures/out.svg");
    // A link to a folder: in linked/secret.svg the last name is an ordinary file, so checking that
    // name alone for a link would miss the way out.
    fs::create_symlink(dir / "elsewhere", dir / "content/linked");
    fs::create_symlink(dir / "content", dir / "through");  // the folder itself reached by a link
    // Under the second root a resolved file lies below content, not below through, so the root has
    // to be resolved as well before the two are compared.
    for (const fs::path& root : {dir / "content", dir / "through"}) {
        SCOPED_TRACE(root.string());
        engine::FolderContent content(root.string());
        EXPECT_EQ(content.read("pictures/same.svg"), "<svg/>");
        EXPECT_EQ(content.read("pictures/b.svg"), "<svg id='b'/>");
        // An absent file gives nullopt, while a refused one throws.
        EXPECT_EQ(content.read("pictures/none.svg"), std::nullopt);
        for (const char* outside : {"pictures/out.svg", "linked/secret.svg"}) {
            try {
                content.read(outside);
                ADD_FAILURE() << outside << " was read";
            } catch (const engine::ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("outside the content folder"), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
