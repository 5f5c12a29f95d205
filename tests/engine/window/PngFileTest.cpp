// A picture written and read back, and the names a picture cannot be written to: a pipe (with a
// reader or without one, whose open waited for one), a folder or a device is refused at once
// without a byte written, as anything else the program reads or writes by a given name.

#include "engine/window/PngFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::PngFile;
using engine::PngImage;

PngImage TwoPixels() {
    PngImage image;
    image.width = 2;
    image.height = 1;
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    return image;
}

TEST(PngFileTest, APictureReadsBackAsWrittenOverAnOlderFile) {
    brisal::test::TempFolder folder;
    const std::string file = (folder / "shot.png").string();
    std::string error;
    PngImage bigger = TwoPixels();
    bigger.width = 4;
    bigger.rgba.resize(16, 7);
    ASSERT_TRUE(PngFile::Write(file, bigger, error)) << error;
    ASSERT_TRUE(PngFile::Write(file, TwoPixels(), error)) << error;
    PngImage read;
    ASSERT_TRUE(PngFile::Read(file, read, error)) << error;
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.At(0, 0), 0xff0000ffu);
    EXPECT_EQ(read.At(1, 0), 0x0000ff80u);
}

TEST(PngFileTest, APipeAFolderOrADeviceIsRefusedAtOnce) {
    brisal::test::TempFolder folder;
    const std::filesystem::path alone = folder / "no-reader.png";
    const std::filesystem::path read = folder / "with-reader.png";
    ASSERT_EQ(::mkfifo(alone.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(read.c_str(), 0600), 0);
    const int reader = ::open(read.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const std::string& path :
         {alone.string(), read.string(), folder.Path().string(), std::string("/dev/null")}) {
        std::string error;
        EXPECT_FALSE(PngFile::Write(path, TwoPixels(), error)) << path;
        EXPECT_EQ(error, "cannot write '" + path + "': it is not a regular file");
    }
    int pending = -1;
    EXPECT_EQ(::ioctl(reader, FIONREAD, &pending), 0);
    EXPECT_EQ(pending, 0) << "nothing was written into the pipe";
    ::close(reader);
}

} // namespace
