// The UI pictures shipped as PNG files (drawn by scripts/make_pictures.py): each decodes as the
// window will decode it, at the size the headless header read gives its texture, and is not blank.

#include "engine/assets/Assets.h"
#include "engine/render/Texture2D.h"
#include "engine/window/PngFile.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ShippedPicturesTest, EveryPictureDecodesAtItsTexturesSizeAndShowsSomething) {
    const fs::path assets = fs::path(brisal::test::DataFolder()) / "assets";
    engine::AssetCache cache(brisal::test::DataFolder());
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".png")
            continue;
        ++pictures;
        fs::path stem = entry.path();
        stem.replace_extension();
        const std::string name = fs::relative(stem, assets).generic_string();
        // A JSON file of the same name would win over the picture.
        EXPECT_FALSE(fs::exists(stem.string() + ".json")) << name << " has both a .json and a .png";
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(cache.Load(name));
        ASSERT_TRUE(texture) << name;

        engine::PngImage image;
        std::string error;
        ASSERT_TRUE(engine::PngFile::Read(entry.path().string(), image, error)) << name << ": " << error;
        EXPECT_EQ(image.width, texture->width()) << name;
        EXPECT_EQ(image.height, texture->height()) << name;
        int opaque = 0;
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            opaque += image.rgba[i] > 64 ? 1 : 0;
        EXPECT_GT(opaque, image.width * image.height / 50) << name << " is nearly all transparent";
        EXPECT_LE(fs::file_size(entry.path()), 64u * 1024u) << name << " is larger than a UI picture needs";
    }
    EXPECT_GE(pictures, 60);
}

} // namespace
