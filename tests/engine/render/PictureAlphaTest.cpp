// A picture's alpha read from its file, for hit tests that follow a picture's drawn shape: the
// row filters decode to the alpha the picture holds, a shipped picture
// (palette and transparency entries) matches what a reference decoder reads,
// and a picture that cannot be read is one error and counts as opaque.

#include "engine/base/Log.h"
#include "engine/render/PictureAlpha.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

void Be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Be32(out, static_cast<std::uint32_t>(data.size()));
    out.append(type, 4);
    out += data;
    Be32(out, 0); // the reader skips the checksums
}

// A PNG whose pixel rows (each led by its filter byte) zlib compresses.
std::string Png(int width, int height, int colorType, const std::vector<std::uint8_t>& rows, int interlace = 0) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Be32(header, static_cast<std::uint32_t>(width));
    Be32(header, static_cast<std::uint32_t>(height));
    header += {8, static_cast<char>(colorType), 0, 0, static_cast<char>(interlace)};
    Chunk(out, "IHDR", header);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string z(size, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &size, rows.data(), static_cast<uLong>(rows.size()));
    z.resize(size);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", "");
    return out;
}

// Two RGBA pixels a row, colour 0, one row per filter. The alpha the rows decode to, top to
// bottom: (10, 20), (30, 50) by Sub, (35, 60) by Up, (40, 100) by Average, (200, 7) by Paeth.
std::vector<std::uint8_t> FilteredRows() {
    auto row = [](std::uint8_t filter, std::uint8_t a0, std::uint8_t a1) {
        return std::vector<std::uint8_t>{filter, 0, 0, 0, a0, 0, 0, 0, a1};
    };
    std::vector<std::uint8_t> rows;
    for (const auto& r : {row(0, 10, 20), row(1, 30, 20), row(2, 5, 10), row(3, 23, 50), row(4, 160, 63)})
        rows.insert(rows.end(), r.begin(), r.end());
    return rows;
}

TEST(PictureAlphaTest, EveryRowFilterDecodesAndRowsCountFromTheBottom) {
    engine::PictureAlpha alpha;
    std::string error;
    ASSERT_TRUE(engine::DecodePictureAlpha(Png(2, 5, 6, FilteredRows()), alpha, error)) << error;
    ASSERT_EQ(alpha.width, 2);
    ASSERT_EQ(alpha.height, 5);
    EXPECT_EQ(alpha.alpha, (std::vector<std::uint8_t>{200, 7, 40, 100, 35, 60, 30, 50, 10, 20}));
    EXPECT_FLOAT_EQ(alpha.At(0.1f, 0.05f), 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(alpha.At(0.9f, 0.99f), 20.0f / 255.0f);
    EXPECT_FLOAT_EQ(alpha.At(-3.0f, 7.0f), 10.0f / 255.0f) << "clamped at the edges";
}

TEST(PictureAlphaTest, AShippedPictureReadsAsTheReferenceDecoderReadsIt) {
    // Sing1 is a badge: a palette picture whose transparency entries clear the corners.
    engine::PictureAlpha alpha;
    std::string error;
    ASSERT_TRUE(engine::ReadPictureAlpha(brisal::test::DataFolder() + "/assets/Pictures/Icons/Sing1.png",
                                         alpha, error))
        << error;
    ASSERT_EQ(alpha.width, 128);
    ASSERT_EQ(alpha.height, 128);
    EXPECT_EQ(std::accumulate(alpha.alpha.begin(), alpha.alpha.end(), 0LL), 2786232);
    EXPECT_EQ(std::count_if(alpha.alpha.begin(), alpha.alpha.end(), [](std::uint8_t a) { return a >= 3; }), 11324);
    EXPECT_EQ(alpha.At(0.0f, 1.0f), 0.0f) << "the top-left corner";
    EXPECT_EQ(alpha.At(0.5f, 0.5f), 1.0f) << "the centre";
}

TEST(PictureAlphaTest, APictureThatCannotBeReadNamesWhyAndASpriteCountsItOpaque) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    std::vector<std::uint8_t> cut = FilteredRows();
    cut.resize(20);
    const std::vector<Case> cases = {
        {"not a PNG", "GIF89a", "not a PNG file"},
        {"interlaced", Png(2, 5, 6, FilteredRows(), 1), "interlace 1"},
        {"rows cut short", Png(2, 5, 6, cut), "shorter than the picture"},
        {"an unknown filter", Png(1, 1, 6, {7, 0, 0, 0, 9}), "unknown filter 7"},
    };
    for (const Case& c : cases) {
        engine::PictureAlpha alpha;
        std::string error;
        EXPECT_FALSE(engine::DecodePictureAlpha(c.bytes, alpha, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }

    // Through a sprite: the good picture's corner is clear; the broken one counts whole, with one
    // error naming the file, however often it is asked.
    brisal::test::TempFolder folder;
    std::ofstream(folder / "Good.png", std::ios::binary) << Png(2, 5, 6, FilteredRows());
    std::ofstream(folder / "Broken.png", std::ios::binary) << Png(2, 5, 6, cut);
    engine::LogCapture log;
    auto good = engine::Sprite::Create(engine::Texture2D::FromPictureFile(2, 5, true, (folder / "Good.png").string()));
    auto broken =
        engine::Sprite::Create(engine::Texture2D::FromPictureFile(2, 5, true, (folder / "Broken.png").string()));
    EXPECT_FLOAT_EQ(good->AlphaAt(engine::Vector2(0.9f, 0.05f)), 7.0f / 255.0f);
    EXPECT_EQ(broken->AlphaAt(engine::Vector2(0.9f, 0.05f)), 1.0f);
    EXPECT_EQ(broken->AlphaAt(engine::Vector2(0.1f, 0.5f)), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Broken.png"), 1);
}

} // namespace
