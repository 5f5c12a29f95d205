// Which files a folder holds, from listings kept while the folder stays as it was: a file added,
// removed or made a folder is seen at once, whether the folder was listed long after its last
// change (the shipped data) or moments after it (a test writing its own assets).

#include "engine/platform/FolderIndex.h"
#include "engine/platform/Files.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {
namespace {

using brisal::test::TempFolder;

/// Stamps the folder an hour ago, as a folder of the shipped data is.
void Settle(const std::filesystem::path& folder) {
    timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= 3600;
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

TEST(FolderIndexTest, SeesEveryChangeOfAFolderListedOrNot) {
    TempFolder temp;
    const std::filesystem::path dir = temp / "Assets";
    ASSERT_TRUE(Files::CreateDirectory(dir).ok());
    ASSERT_TRUE(Files::WriteAllText(dir / "Tree.json", "{}").ok());
    ASSERT_TRUE(Files::CreateDirectory(dir / "Rock.json").ok());
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "listed" : "looked at name by name");
        FolderIndex index;
        if (settled)
            Settle(dir);
        EXPECT_TRUE(index.HasFile(dir.string(), "Tree.json"));
        EXPECT_FALSE(index.HasFile(dir.string(), "Tree.png"));
        EXPECT_FALSE(index.HasFile(dir.string(), "Rock.json")) << "a folder is no file";
        EXPECT_FALSE(index.HasFile(dir.string() + "/Missing", "Tree.json"));

        ASSERT_TRUE(Files::WriteAllText(dir / "Bush.json", "{}").ok());
        EXPECT_TRUE(index.HasFile(dir.string(), "Bush.json")) << "a file added after the listing";
        if (settled)
            Settle(dir);
        ASSERT_TRUE(Files::Delete(dir / "Bush.json").ok());
        EXPECT_FALSE(index.HasFile(dir.string(), "Bush.json")) << "a file removed after the listing";
    }
}

} // namespace
} // namespace engine
