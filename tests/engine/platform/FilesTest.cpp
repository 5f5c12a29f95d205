/*
 * Runs the file layer against real files, links, pipes and folders in a temporary folder, and
 * checks both what ends up on disk and what is reported. Most calls return a result holding either
 * a value or an error with a kind and a message naming the path, so the tests assert ok() before
 * they use one or the other. BinaryFile instead returns a bool and fills in a string. Later tests
 * lean on the simple text read and write to prepare files and to inspect them afterwards. Pipes,
 * symbolic links and /dev/full make this a POSIX test.
 */
#include "engine/platform/Files.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace engine {
namespace {

using brisal::test::TempFolder;

// GoogleTest builds a new fixture for each test, so names such as Profile can be reused without
// one test meeting another's files. Joining a name to the folder only forms a path and creates
// nothing.
class FilesTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(FilesTest, WriteThenReadGivesTheSameBytes) {
    auto path = folder / "profile.txt";
    // UTF-8, a byte-order mark, a NUL and line ends must all survive unchanged.
    static const char kBytes[] = "\xEF\xBB\xBFInit%1#\r\nGr\xC3\xBC\xC3\x9F"
                                 "e\0end\n";
    // The length comes from sizeof, less the terminator, because the text holds a NUL: all 24
    // bytes are kept where strlen would stop at 19. The literal is split before the e because a
    // hex escape swallows every hex digit after it, and \x9Fe would be read as one escape.
    const std::string text(kBytes, sizeof kBytes - 1);
    ASSERT_TRUE(Files::WriteAllText(path, text).ok());
    auto read = Files::ReadAllText(path);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value(), text);

    // A shorter write replaces the whole file, nothing of the old text stays behind.
    ASSERT_TRUE(Files::WriteAllText(path, "x").ok());
    EXPECT_EQ(Files::ReadAllText(path).value(), "x");
    // An empty text still leaves a file, and reading it succeeds with an empty value; it must not
    // be taken for a missing file.
    ASSERT_TRUE(Files::WriteAllText(path, "").ok());
    EXPECT_EQ(Files::ReadAllText(path).value(), "");
}

TEST_F(FilesTest, ReadingAMissingFileIsNotFoundAndNamesThePath) {
    // Here the parent folder is missing as well as the file. The system gives ENOENT for either,
    // so both come out as NotFound.
    auto path = folder / "nowhere" / "Profile";
    auto read = Files::ReadAllText(path);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, FileErrorKind::NotFound);
    EXPECT_EQ(read.error().errorNumber, ENOENT);
    EXPECT_NE(read.error().message.find(path.string()), std::string::npos) << read.error().message;
    EXPECT_NE(read.error().message.find("No such file or directory"), std::string::npos)
        << read.error().message;
}

TEST_F(FilesTest, WritingIntoAMissingFolderFails) {
    // Writing does not create parent folders; a caller has to make them with CreateDirectory
    // first.
    auto path = folder / "missing" / "file.txt";
    Status status = Files::WriteAllText(path, "text");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().kind, FileErrorKind::NotFound);
    EXPECT_NE(status.error().message.find(path.string()), std::string::npos);
}

TEST_F(FilesTest, AFullDiskIsAnIOError) {
    // /dev/full accepts the open and refuses every write with ENOSPC.
    if (!Files::Exists("/dev/full"))
        GTEST_SKIP() << "/dev/full is not available";
    // Since the open succeeds, the failure appears only when the bytes are written out. An
    // implementation that checked the open alone would report success here.
    Status status = Files::WriteAllText("/dev/full", "some bytes");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().kind, FileErrorKind::IO);
    EXPECT_EQ(status.error().errorNumber, ENOSPC);
    EXPECT_NE(status.error().message.find("/dev/full"), std::string::npos);
}

TEST(FileErrorKindFromErrno, SortsErrnoValues) {
    // ENOTDIR counts as NotFound because a path that runs through a plain file leads to nothing. A
    // read-only file system (EROFS) is IO and not AccessDenied, and valid errors without a group
    // of their own fall to Other.
    const std::pair<int, FileErrorKind> cases[] = {
        {0, FileErrorKind::None},
        {ENOENT, FileErrorKind::NotFound},
        {ENOTDIR, FileErrorKind::NotFound},
        {EACCES, FileErrorKind::AccessDenied},
        {EPERM, FileErrorKind::AccessDenied},
        {EIO, FileErrorKind::IO},
        {ENOSPC, FileErrorKind::IO},
        {EROFS, FileErrorKind::IO},
        {EBUSY, FileErrorKind::IO},
        {ETXTBSY, FileErrorKind::IO},
        {EDQUOT, FileErrorKind::IO},
        {EEXIST, FileErrorKind::Other},
        {EISDIR, FileErrorKind::Other},
        {EINVAL, FileErrorKind::Other},
    };
    for (auto [error, kind] : cases)
        EXPECT_EQ(FileErrorKindFromErrno(error), kind) << "errno " << error << " gave " << ToString(kind);
}

TEST_F(FilesTest, RenameReplacesAnExistingFile) {
    auto target = folder / "Profile";
    auto temporary = folder / "Profile.back";
    ASSERT_TRUE(Files::WriteAllText(target, "old").ok());
    ASSERT_TRUE(Files::WriteAllText(temporary, "new").ok());
    // This is the replace step of a save: the new text is complete under a temporary name before
    // it takes the target's place, and the temporary name is gone afterwards.
    Status status = Files::Rename(temporary, target);
    ASSERT_TRUE(status.ok()) << status.error().message;
    EXPECT_EQ(Files::ReadAllText(target).value(), "new");
    EXPECT_FALSE(Files::Exists(temporary));
}

TEST_F(FilesTest, RenamingAMissingFileNamesBothPaths) {
    auto from = folder / "absent";
    auto to = folder / "target";
    ASSERT_TRUE(Files::WriteAllText(to, "kept").ok());
    // The source is what is missing, yet the message must carry both names, and the failed call
    // must leave the existing target as it was.
    Status status = Files::Rename(from, to);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().kind, FileErrorKind::NotFound);
    EXPECT_NE(status.error().message.find(from.string()), std::string::npos);
    EXPECT_NE(status.error().message.find(to.string()), std::string::npos);
    EXPECT_EQ(Files::ReadAllText(to).value(), "kept");
}

TEST_F(FilesTest, DeleteReportsWhetherThereWasAFile) {
    auto path = folder / "Profile";
    ASSERT_TRUE(Files::WriteAllText(path, "x").ok());
    // The result has two layers: ok() says whether the call failed, and the value says whether a
    // file was there to remove. Deleting the same path twice therefore gives true, then false,
    // both without an error.
    auto first = Files::Delete(path);
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first.value());
    EXPECT_FALSE(Files::Exists(path));

    auto second = Files::Delete(path);
    ASSERT_TRUE(second.ok()) << "a missing file counts as deleted";
    EXPECT_FALSE(second.value());

    // A folder with something in it is not removed.
    ASSERT_TRUE(Files::CreateDirectory(folder / "full").ok());
    ASSERT_TRUE(Files::WriteAllText(folder / "full" / "f", "x").ok());
    auto refused = Files::Delete(folder / "full");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find((folder / "full").string()), std::string::npos);
}

TEST_F(FilesTest, CreateDirectoryMakesParentsAndAcceptsAnExistingOne) {
    auto deep = folder / "a" / "b" / "c";
    EXPECT_FALSE(Files::DirectoryExists(deep));
    ASSERT_TRUE(Files::CreateDirectory(deep).ok());
    EXPECT_TRUE(Files::DirectoryExists(deep));
    EXPECT_FALSE(Files::Exists(deep)) << "Exists is for files";
    EXPECT_TRUE(Files::CreateDirectory(deep).ok());

    auto file = folder / "plain";
    ASSERT_TRUE(Files::WriteAllText(file, "x").ok());
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_FALSE(Files::DirectoryExists(file));
    // A folder cannot be made beneath a plain file. The check looks for the file's path, which is
    // also contained in the longer path ending in sub.
    Status overFile = Files::CreateDirectory(file / "sub");
    ASSERT_FALSE(overFile.ok());
    EXPECT_NE(overFile.error().message.find(file.string()), std::string::npos);
}

// Whatever stands at the name goes, and is never written through or waited on.
TEST_F(FilesTest, WriteFreshFileReplacesWhatStandsThereWithoutFollowingIt) {
    const auto outside = folder / "outside";
    // Each entry puts one kind of obstacle at the path it is given. An ASSERT inside a lambda
    // returns from that lambda only, so after a failed setup the loop body still carries on.
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> cases[] = {
        {"nothing", [](const auto&) {}},
        {"a file", [](const auto& at) { ASSERT_TRUE(Files::WriteAllText(at, "old text").ok()); }},
        {"a link to a file", [&](const auto& at) { std::filesystem::create_symlink(outside, at); }},
        {"a link that leads nowhere",
         [&](const auto& at) { std::filesystem::create_symlink(folder / "no", at); }},
        {"a pipe", [](const auto& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"an empty folder", [](const auto& at) { std::filesystem::create_directory(at); }},
    };
    for (const auto& [what, put] : cases) {
        SCOPED_TRACE(what);
        // The outside file is written afresh each round, so damage done through a link in one case
        // cannot blur the next.
        ASSERT_TRUE(Files::WriteAllText(outside, "precious").ok());
        const auto at = folder / "Profile.back";
        put(at);
        // Opening a pipe for writing normally blocks until a reader appears, and there is none
        // here, so an implementation that opened what it found could hang instead of failing.
        Status written = Files::WriteFreshFile(at, "new", Flush::ToDisk);
        ASSERT_TRUE(written.ok()) << written.error().message;
        // This has to be checked on its own, because a plain read through a surviving link could
        // return the new text too.
        EXPECT_FALSE(Files::IsLink(at));
        EXPECT_EQ(Files::ReadRegularFile(at, 100, Links::Refuse).value(), "new");
        EXPECT_EQ(Files::ReadAllText(outside).value(), "precious");
        // Writing through the dangling link would have created its target, so the absence of that
        // file shows the link was not followed.
        EXPECT_FALSE(Files::Exists(folder / "no"));
        ASSERT_TRUE(Files::Delete(at).ok());
    }

    const auto full = folder / "full";
    ASSERT_TRUE(Files::CreateDirectory(full).ok());
    ASSERT_TRUE(Files::WriteAllText(full / "kept", "x").ok());
    // An empty folder gives way, but one with contents is refused, and what it holds must survive.
    Status refused = Files::WriteFreshFile(full, "new", Flush::Later);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find(full.string()), std::string::npos) << refused.error().message;
    EXPECT_EQ(Files::ReadAllText(full / "kept").value(), "x");
}

// The buffer is the asset reader's way to a file: it must refuse what ReadRegularFile refuses, with
// the same kind and message, and never show bytes of an earlier, longer file.
TEST_F(FilesTest, AReadBufferReadsAndRefusesAsTheStringReaderDoes) {
    // The loop entry is a link that points to itself, so following it can never reach a file.
    const std::filesystem::path fifo = folder / "fifo", big = folder / "big", small = folder / "small",
                                linked = folder / "linked", loop = folder / "loop", missing = folder / "none";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string bigText(100'000, 'b'); // beyond the buffer's first size and the old chunk size
    ASSERT_TRUE(Files::WriteAllText(big, bigText).ok());
    ASSERT_TRUE(Files::WriteAllText(small, "{\"kind\": 1}").ok());
    std::filesystem::create_symlink(small, linked);
    std::filesystem::create_symlink(loop, loop);
    // Order matters: small is read straight after the 100,000 bytes of big, so leftovers of the
    // longer text would show. That limit equals the file's size exactly, so both readers must also
    // agree at the boundary.
    const std::tuple<std::filesystem::path, std::size_t, Links> cases[] = {
        {fifo, 1000, Links::Follow},   {big, 1000, Links::Follow},     {linked, 1000, Links::Refuse},
        {loop, 1000, Links::Follow},   {missing, 1000, Links::Follow}, {folder.Path(), 1000, Links::Follow},
        {big, 100'000, Links::Follow}, {small, 1000, Links::Follow},   {linked, 1000, Links::Follow},
        {small, 1000, Links::Follow},
    };
    // One buffer serves all the cases on purpose, as stale contents can only show when it is
    // reused.
    ReadBuffer buffer;
    for (const auto& [path, maxBytes, links] : cases) {
        // The string reader supplies the expected outcome, so a change to its rules or messages
        // must be matched in the buffer.
        Result<std::string> expected = Files::ReadRegularFile(path, maxBytes, links);
        Status read = buffer.Read(path.string(), maxBytes, links);
        ASSERT_EQ(read.ok(), expected.ok()) << path;
        if (expected.ok()) {
            EXPECT_EQ(buffer.Text(), expected.value()) << path;
        } else {
            EXPECT_EQ(read.error().kind, expected.error().kind) << path;
            EXPECT_EQ(read.error().message, expected.error().message);
            // After a refusal the text is empty, not a partial read, so a caller cannot mistake it
            // for content.
            EXPECT_EQ(buffer.Text(), "") << path;
        }
    }
}

TEST_F(FilesTest, ABinaryFileReadsExactBytesAtTheirPlaces) {
    const std::filesystem::path file = folder / "bytes.bin", fifo = folder / "fifo";
    ASSERT_TRUE(Files::WriteAllText(file, "0123456789").ok());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The messages a picture's or a sound's header reader has always given.
    const std::pair<std::filesystem::path, std::string> refused[] = {{folder / "none", "file not found"},
                                                                     {folder.Path(), "not a regular file"},
                                                                     {fifo, "not a regular file"}};
    for (const auto& [path, message] : refused) {
        // A new object and an empty string each round make sure the message comes from this Open.
        // The whole message is compared, so it must not include the path.
        BinaryFile binary;
        std::string error;
        EXPECT_FALSE(binary.Open(path.string(), error)) << path;
        EXPECT_EQ(error, message);
    }
    BinaryFile binary;
    std::string error;
    ASSERT_TRUE(binary.Open(file.string(), error)) << error;
    EXPECT_EQ(binary.Size(), 10u);
    char bytes[4] = {};
    // Reading 4 bytes from offset 6 ends exactly at the size of 10, which is allowed. From offset
    // 7 it would need 11, and the call fails outright instead of reporting the 3 bytes that
    // remain.
    ASSERT_TRUE(binary.ReadAt(6, bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_FALSE(binary.ReadAt(7, bytes, 4)); // the file ends first
    EXPECT_FALSE(binary.ReadAt(10, bytes, 1));
}

TEST_F(FilesTest, ListDirectoryGivesSortedNames) {
    ASSERT_TRUE(Files::WriteAllText(folder / "b.txt", "").ok());
    ASSERT_TRUE(Files::WriteAllText(folder / "a.txt", "").ok());
    ASSERT_TRUE(Files::CreateDirectory(folder / "c").ok());
    // The files were created with b before a, so creation order would not pass. Entries are bare
    // names without the folder's path, and subfolders are listed beside files.
    auto names = Files::ListDirectory(folder.Path());
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names.value(), (std::vector<std::string>{"a.txt", "b.txt", "c"}));

    // A missing folder is an error, which keeps it distinct from an empty one.
    auto missing = Files::ListDirectory(folder / "none");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, FileErrorKind::NotFound);
}

} // namespace
} // namespace engine
