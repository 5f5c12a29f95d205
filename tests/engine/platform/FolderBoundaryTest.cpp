// Where a folder's names lead: inside it wherever a link inside points, refused where a link (to a
// file or to a subfolder) leads out; a folder reached through a link of its own is fine.

#include "engine/platform/FolderBoundary.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using engine::FileErrorKind;
using engine::FolderBoundary;

// The three refused paths all reach the same file, root/outside/Elsewhere.json: through a link to
// a file, through a link to a folder, and through ".." steps with no link at all.
TEST(FolderBoundaryTest, ANameLeadingOutOfTheFolderIsRefused) {
    brisal::test::TempFolder root;
    const std::filesystem::path data = root / "data";
    std::filesystem::create_directories(data / "assets/Inner");
    std::filesystem::create_directories(root / "outside");
    std::ofstream(data / "assets/Inner/Real.json") << "{}";
    std::ofstream(root / "outside/Elsewhere.json") << "{}";
    std::filesystem::create_symlink(data / "assets/Inner/Real.json", data / "assets/ToInside.json");
    // A relative link target is resolved from the folder that holds the link, so from data/assets
    // the two ".." steps lead up to the root and then into outside.
    std::filesystem::create_symlink("../../outside/Elsewhere.json", data / "assets/ToOutside.json");
    std::filesystem::create_directory_symlink(root / "outside", data / "assets/Linked");
    std::filesystem::create_directory_symlink(data, root / "data-link");

    const struct {
        std::filesystem::path path;
        bool inside;
    } cases[] = {
        {data / "assets/Inner/Real.json", true},
        {data / "assets/ToInside.json", true},
        {data / "assets/Missing.json", true}, // the read tells it is missing
        {data / "assets/ToOutside.json", false},
        {data / "assets/Linked/Elsewhere.json", false},
        {data / "assets/Inner/../../../outside/Elsewhere.json", false},
    };
    // The second boundary is given the link while the paths still go through data itself, so it
    // agrees with the first only if the folder's own link is resolved before comparing.
    for (const FolderBoundary& boundary : {FolderBoundary(data), FolderBoundary(root / "data-link")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.string());
            const engine::Status status = boundary.Check(c.path);
            EXPECT_EQ(status.ok(), c.inside) << status.error().message;
            if (c.inside)
                continue;
            EXPECT_EQ(status.error().kind, FileErrorKind::NotRegular);
            // The message quotes the path as it was asked for but the target and the folder fully
            // resolved, so a boundary made from data-link also names data.
            const std::string real = std::filesystem::canonical(root / "outside/Elsewhere.json").string();
            EXPECT_EQ(status.error().message, "cannot read '" + c.path.string() + "': it leads to '" + real +
                                                  "', outside the folder '" +
                                                  std::filesystem::canonical(data).string() + "'");
        }
    }
}

} // namespace
