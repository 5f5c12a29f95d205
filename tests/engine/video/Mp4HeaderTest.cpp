// The movie header reader: lengths from moov/mvhd and a clear refusal of anything else.

#include "engine/video/Mp4Header.h"
#include "engine/math/Random.h"

#include "tests/engine/video/Mp4Bytes.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;
using namespace brisal::test;

namespace {

// Reads the bytes through a stream in memory, so the cases need no files on disk.
bool Parse(const std::string& bytes, MovieHeader& header, std::string& error) {
    std::istringstream in(bytes);
    return ReadMovieHeader(in, header, error);
}

} // namespace

TEST(Mp4Header, ReadsTheLengthFromTheMovieHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        double seconds;
        int version;
    };
    // The body of an mehd box: 4 bytes of version and flags, then a 32-bit duration of 90000 * 12
    // units. At the 90000 units a second stated by the mvhd beside it, that is 12 s.
    std::string mehd;
    PutBe(mehd, 0, 4);
    PutBe(mehd, 90000 * 12, 4);
    // The expected seconds are duration / time scale, such as 1500 / 600 = 2.5. The fragmented
    // case states a duration of 0 in its mvhd, so its 12 s can only come from the mehd box.
    const Case cases[] = {
        {"version 0", Ftyp() + Box("moov", Mvhd(600, 1500)), 2.5, 0},
        {"version 1, 64-bit times", Ftyp() + Box("moov", Mvhd(90000, 90000ull * 125, 1)), 125.0, 1},
        {"moov after the media data", Movie(3.25), 3.25, 0},
        {"large media box before moov",
         Ftyp() + LargeBox("mdat", std::string(40, '\1')) + Box("moov", Mvhd(1000, 7000)), 7.0, 0},
        {"mvhd after other moov children", Box("moov", Box("iods", "abcd") + Mvhd(25, 100)), 4.0, 0},
        {"fragmented, length in mvex/mehd",
         Ftyp() + Box("moov", Mvhd(90000, 0) + Box("mvex", Box("mehd", mehd))), 12.0, 0},
        // A last box of size 0 runs to the end of the file.
        {"moov to the end", Ftyp() + std::string("\0\0\0\0moov", 8) + Mvhd(10, 15), 1.5, 0},
    };
    for (const Case& c : cases) {
        MovieHeader header;
        std::string error;
        ASSERT_TRUE(Parse(c.bytes, header, error)) << c.what << ": " << error;
        EXPECT_DOUBLE_EQ(header.Seconds(), c.seconds) << c.what;
        EXPECT_EQ(header.version, c.version) << c.what;
    }
}

TEST(Mp4Header, RefusesFilesWithoutAReadableMovieHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string mvhdV2 = Mvhd(1000, 1000);
    // Byte 8 is the version: the box's size and type take 4 bytes each, and the version is the top
    // byte of the big-endian word after them.
    mvhdV2[8] = 2;
    // A version 0 header needs 20 bytes of body to reach the end of its duration, so 12 end too
    // early.
    std::string shortMvhd = Box("mvhd", std::string(12, '\0'));
    // The size counts the 8 bytes of size and type themselves, so 4 cannot be right.
    std::string tinyBox("\0\0\0\4free", 8);
    // Each reason is a part of the expected message. A 32-bit duration of all ones means that the
    // length is not known. The cut-off file keeps 200 bytes, though its mdat box alone states 508.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"text", "This is not a movie at all, just some words.", "not an MP4 file"},
        {"binary", std::string("\x01\x02\x03\x04\x89\x00\xfe\x10", 8), "not an MP4 file"},
        {"no moov", Ftyp() + Box("mdat", "xx"), "no 'moov' box"},
        {"moov without mvhd", Ftyp() + Box("moov", Box("trak", "")), "no 'mvhd' box"},
        {"unknown mvhd version", Box("moov", mvhdV2), "version 2"},
        {"short mvhd", Box("moov", shortMvhd), "too short"},
        {"zero time scale", Box("moov", Mvhd(0, 100)), "time scale of 0"},
        {"unknown duration", Box("moov", Mvhd(1000, 0xffffffff)), "unknown"},
        {"box smaller than its header", Ftyp() + tinyBox, "impossible size"},
        {"cut-off download", (Ftyp() + Box("mdat", std::string(500, '\0'))).substr(0, 200), "cut short"},
    };
    for (const Case& c : cases) {
        MovieHeader header;
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, header, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Mp4Header, SurvivesTruncationAndDamage) {
    const std::string good = Movie(2.0);
    for (size_t n = 0; n < good.size(); ++n) {
        MovieHeader header;
        std::string error;
        EXPECT_FALSE(Parse(good.substr(0, n), header, error)) << n; // moov is last: any cut breaks it
        EXPECT_FALSE(error.empty()) << n;
    }
    // The fixed seed damages the same bytes in every run, so a failure can be repeated.
    Random rng(11);
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = good;
        for (int k = rng.Range(1, 6); k > 0; --k)
            bytes[static_cast<size_t>(rng.Range(0, static_cast<int>(bytes.size())))] =
                static_cast<char>(rng.Range(0, 256));
        MovieHeader header;
        std::string error;
        // Either outcome is allowed, since damage inside the media data leaves the header
        // readable. A success must still have a time scale that can be divided by, and a refusal
        // must give a reason.
        if (Parse(bytes, header, error)) {
            EXPECT_GT(header.timescale, 0u);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(Mp4Header, FilesThatAreMissingOrNotFiles) {
    MovieHeader header;
    std::string error;
    // A missing path and a folder are told apart by their messages, so both are compared whole.
    EXPECT_FALSE(ReadMovieHeaderFile("/nonexistent/Intro.mp4", header, error));
    EXPECT_EQ(error, "file not found");
    EXPECT_FALSE(ReadMovieHeaderFile(::testing::TempDir(), header, error));
    EXPECT_EQ(error, "not a regular file");
}
