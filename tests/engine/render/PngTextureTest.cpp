// Pictures as textures: the header alone gives a texture its size, the pixels stay in the file for
// the window, and a broken file or a sprite naming a texture that is not there is one clear error.

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/PngHeader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first 26 bytes of a PNG: signature, IHDR length and type, size, depth and colour type.
std::string Header(std::uint32_t width, std::uint32_t height, int depth, int colorType, const char* type = "IHDR") {
    // The hex escape ends before P, which is not a hex digit, so the signature is exactly eight
    // bytes.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // PNG stores integers with the high byte first: 128 becomes 00 00 00 80.
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    // IHDR data is 13 bytes long: two four-byte sizes and five single bytes. Only the first two
    // single bytes are appended below, so the text ends at 8 + 4 + 4 + 8 + 2 = 26 bytes.
    be32(13);
    out.append(type, 4);
    be32(width);
    be32(height);
    out.push_back(static_cast<char>(depth));
    out.push_back(static_cast<char>(colorType));
    return out;
}

// Runs one table of headers through ReadPngInfo. Good rows check size and alpha and ignore the
// error text; bad rows check only the result and a fragment of the error.
TEST(PngHeaderTest, ReadsTheSizeAndAlphaOrNamesWhatIsWrong) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int width, height;
        bool alpha;
        const char* error;
    };
    // The WAVE bytes need their explicit length of 28, since they contain zeros that would end a
    // plain literal. Cutting at 20 bytes keeps the signature, length, type and width but loses the
    // height, so that row fails on length and not on the signature. PNG allows RGB only at 8 or 16
    // bits, which makes 4 bits a bad pairing.
    const std::vector<Case> cases = {
        {"RGBA", Header(128, 64, 8, 6), true, 128, 64, true, ""},
        {"RGB", Header(3, 5, 8, 2), true, 3, 5, false, ""},
        {"palette (may carry alpha)", Header(32, 32, 8, 3), true, 32, 32, true, ""},
        {"16-bit grey", Header(7, 9, 16, 0), true, 7, 9, false, ""},
        {"a WAVE file", std::string("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\0\0\0\0", 28), false, 0, 0,
         false, "not a PNG file"},
        {"cut short", Header(8, 8, 8, 6).substr(0, 20), false, 0, 0, false, "too short"},
        {"no IHDR first", Header(8, 8, 8, 6, "gAMA"), false, 0, 0, false, "IHDR"},
        {"zero wide", Header(0, 8, 8, 6), false, 0, 0, false, "each side must be 1 to"},
        {"absurdly tall", Header(8, 1u << 30, 8, 6), false, 0, 0, false, "each side must be 1 to"},
        {"RGB at 4 bits", Header(8, 8, 4, 2), false, 0, 0, false, "no valid pairing"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        // A new info and error for each row keep one result from leaking into the next.
        engine::PngInfo info;
        std::string error;
        EXPECT_EQ(engine::ReadPngInfo(in, info, error), c.ok) << c.what << ": " << error;
        if (c.ok) {
            EXPECT_EQ(info.width, c.width) << c.what;
            EXPECT_EQ(info.height, c.height) << c.what;
            // A palette picture counts as having alpha from its colour type alone, because its
            // transparency entries would come after these bytes.
            EXPECT_EQ(info.HasAlpha(), c.alpha) << c.what;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
}

// Starts the engine on a temporary data folder. Tests write files under assets and load them by
// their path there, without the extension.
class PngTextureTest : public brisal::test::EngineTest {
protected:
    // Creating Pictures also creates its parent assets, where the sprite files are written
    // directly.
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "assets" / "Pictures");
        engine::EngineConfig config;
        config.dataPath = folder_.Path().string();
        MakeEngine(config);
    }
    // The name includes its extension. Binary mode matters: text mode on some platforms would
    // change the line endings inside the PNG signature.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / "assets" / name, std::ios::binary) << bytes;
    }
    brisal::test::TempFolder folder_;
};

TEST_F(PngTextureTest, APictureLoadsAtItsSizeWithItsPixelsLeftInTheFile) {
    // Only the header is there: a headless load must not read further.
    Write("Pictures/Icon.png", Header(96, 48, 8, 6));
    Write("Icon.json", R"({"kind": "Sprite", "texture": "Pictures/Icon", "pivot": [0.5, 0.5]})");
    // Capture starts before the first load, so the zero counts below cover both the texture and
    // the sprite.
    engine::LogCapture log;

    auto texture = engine::Assets::Load<engine::Texture2D>("Pictures/Icon");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 96);
    EXPECT_EQ(texture->height(), 48);
    // Colour type 6 in the header selects the format with alpha.
    EXPECT_EQ(texture->format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(texture->pictureFile(), (folder_ / "assets" / "Pictures" / "Icon.png").string());
    EXPECT_FALSE(texture->isReadable());
    EXPECT_EQ(texture->Level(0, 0), nullptr) << "no pixels are kept on the CPU";
    EXPECT_EQ(texture->wrapMode, engine::TextureWrapMode::Clamp);

    auto sprite = engine::Assets::Load<engine::Sprite>("Icon");
    ASSERT_TRUE(sprite);
    // The same pointer shows that the sprite got the texture already loaded, not a second one.
    EXPECT_EQ(sprite->texture, texture);
    // The sprite file gives no rect, so it covers the whole picture, 96 by 48.
    EXPECT_EQ(sprite->rect.width, 96);
    EXPECT_EQ(sprite->rect.height, 48);
    // These counts must come before AlphaAt, which logs an error for this file without pixels.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // A hit test that asks for the alpha reads the file then: this one holds no pixels, so the
    // whole picture counts, with one error naming it.
    EXPECT_EQ(sprite->AlphaAt(engine::Vector2(0.1f, 0.1f)), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Icon.png"), 1);
}

TEST_F(PngTextureTest, ABrokenPictureOrAMissingOneIsOneErrorNamingFileAndField) {
    // At 27 bytes this is longer than the 26-byte header, so it is the signature that fails and
    // not the length.
    Write("Pictures/Broken.png", "GIF89a not a picture at all");
    Write("BrokenIcon.json", R"({"kind": "Sprite", "texture": "Pictures/Broken"})");
    Write("LostIcon.json", R"({"kind": "Sprite", "texture": "Pictures/Lost"})");
    engine::LogCapture log;

    auto broken = engine::Assets::Load<engine::Sprite>("BrokenIcon");
    ASSERT_TRUE(broken) << "the sprite still loads, so its image keeps its place";
    EXPECT_EQ(broken->texture, nullptr);
    // The fragment joins the end of the file name to the reason, so the match proves that both
    // stand in one message.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Broken.png': not a PNG file"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BrokenIcon.json', field 'texture'"), 1);

    auto lost = engine::Assets::Load<engine::Sprite>("LostIcon");
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->texture, nullptr);
    // Pictures/Lost is never written. The message must give the sprite file, the field and the
    // texture path as the sprite wrote it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LostIcon.json', field 'texture': no texture 'Pictures/Lost'"), 1);
}

} // namespace
