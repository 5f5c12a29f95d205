// No white rectangles: every image the shipped scenes and prefabs hold shows a picture, or is a
// plain colour on purpose (a fade, a bar, a backing: a colour that is not opaque white), and every
// sprite the game can show, those that code swaps in among them, has a picture to draw.

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ShippedImage {
    std::string where; // file and object path
    nlohmann::json component;
};

void CollectImages(const nlohmann::json& node, const std::string& path, const std::string& file,
                   std::vector<ShippedImage>& out) {
    if (node.is_array()) {
        for (const auto& item : node)
            CollectImages(item, path, file, out);
        return;
    }
    if (!node.is_object())
        return;
    std::string here = path;
    if (auto name = node.find("name"); name != node.end() && name->is_string())
        here += "/" + name->get<std::string>();
    if (auto components = node.find("components"); components != node.end() && components->is_array())
        for (const auto& c : *components)
            if (c.is_object() && c.value("type", "") == "Image")
                out.push_back({file + ": " + here, c});
    for (auto it = node.begin(); it != node.end(); ++it)
        if (it.key() != "components")
            CollectImages(it.value(), here, file, out);
}

std::vector<ShippedImage> ShippedImages() {
    std::vector<ShippedImage> images;
    const fs::path data(brisal::test::DataFolder());
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        if (!file.is_discarded())
            CollectImages(file, "", fs::relative(entry.path(), data).generic_string(), images);
    }
    return images;
}

class ShippedImagesTest : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
    }

    // "" when the sprite draws a picture, else what is wrong with it.
    static std::string PictureFault(const std::string& spritePath) {
        auto sprite = engine::Assets::Load<engine::Sprite>(spritePath);
        if (!sprite)
            return "no sprite '" + spritePath + "'";
        if (!sprite->texture)
            return "sprite '" + spritePath + "' has no texture";
        if (sprite->texture->pictureFile().empty() || !fs::exists(sprite->texture->pictureFile()))
            return "sprite '" + spritePath + "' has a texture without a picture file";
        return "";
    }
};

TEST_F(ShippedImagesTest, EveryShippedImageShowsAPictureOrIsAPlainColourOnPurpose) {
    const std::vector<ShippedImage> images = ShippedImages();
    ASSERT_GT(images.size(), 100u) << "the shipped data should hold the menus' and HUD's images";
    engine::LogCapture log;
    int pictured = 0;
    for (const ShippedImage& image : images) {
        const nlohmann::json& c = image.component;
        if (auto sprite = c.find("sprite"); sprite != c.end()) {
            ASSERT_TRUE(sprite->is_string()) << image.where;
            EXPECT_EQ(PictureFault(sprite->get<std::string>()), "") << image.where;
            ++pictured;
            continue;
        }
        // Without a picture the image is its colour, which must be given and must not be the
        // default opaque white that reads as a missing picture.
        auto color = c.find("color");
        ASSERT_TRUE(color != c.end() && color->is_array() && color->size() >= 3)
            << image.where << " has neither a sprite nor a colour: it draws as a white rectangle";
        const float r = (*color)[0], g = (*color)[1], b = (*color)[2];
        const float a = color->size() > 3 ? (*color)[3].get<float>() : 1.0f;
        EXPECT_TRUE(std::min({r, g, b}) < 0.9f || a < 0.5f)
            << image.where << " is a plain opaque white rectangle";
    }
    EXPECT_GT(pictured, 80);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(ShippedImagesTest, EverySpriteTheGameCanSwapInHasAPicture) {
    const fs::path assets = fs::path(brisal::test::DataFolder()) / "assets";
    int sprites = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        if (!file.is_object() || file.value("kind", "") != "Sprite")
            continue;
        fs::path stem = entry.path();
        stem.replace_extension();
        const std::string name = fs::relative(stem, assets).generic_string();
        EXPECT_EQ(PictureFault(name), "") << name;
        ++sprites;
    }
    EXPECT_GE(sprites, 49);
}

} // namespace
