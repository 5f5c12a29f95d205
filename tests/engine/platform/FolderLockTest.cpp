// The save folder's lock: one holder at a time, given up with its holder, and a ".lock" name taken
// by something other than a regular file is a failure named, never a wait or a write elsewhere.

#include "engine/platform/FolderLock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

using engine::FileError;
using engine::FolderLock;

TEST(FolderLockTest, OneHolderAtATimeAndTheLockGoesWithIt) {
    brisal::test::TempFolder folder;
    const std::filesystem::path saves = folder / "not/yet/made";
    FileError error;
    auto first = std::make_unique<FolderLock>();
    ASSERT_EQ(first->Take(saves, error), FolderLock::Outcome::Taken) << error.message;
    EXPECT_TRUE(std::filesystem::is_regular_file(saves / FolderLock::kFileName));
    // Each lock opens the file afresh, so a second one in the same process is refused as another
    // program's would be.
    FolderLock second;
    EXPECT_EQ(second.Take(saves, error), FolderLock::Outcome::InUse);
    first.reset();
    EXPECT_EQ(second.Take(saves, error), FolderLock::Outcome::Taken) << error.message;
}

TEST(FolderLockTest, ALockNameThatIsNoRegularFileIsAFailureNamingIt) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)>
            make; // (lock, elsewhere)
        const char* reason;
    } cases[] = {
        {"a link",
         [](const auto& lock, const auto& elsewhere) { std::filesystem::create_symlink(elsewhere, lock); },
         "cannot open the lock"},
        {"a named pipe", [](const auto& lock, const auto&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); },
         "cannot open the lock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        brisal::test::TempFolder folder;
        const std::filesystem::path lock = folder / FolderLock::kFileName;
        const std::filesystem::path elsewhere = folder / "elsewhere.txt";
        std::ofstream(elsewhere) << "kept";
        c.make(lock, elsewhere);
        FolderLock taken;
        FileError error;
        EXPECT_EQ(taken.Take(folder.Path(), error), FolderLock::Outcome::Failed);
        EXPECT_NE(error.message.find("'" + lock.string() + "'"), std::string::npos) << error.message;
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
        EXPECT_EQ(std::filesystem::file_size(elsewhere), 4u) << "the link's target is untouched";
    }
}

} // namespace
