// Cloth described in a line of JSON: each pattern paints its colour over the fill in its own shape,
// the same pixels every load, and a wrong entry is one error naming the file and the entry.

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/AssetFieldReader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TexturePattern.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Writes short texture records into a temporary data folder, loads them as assets, and checks the
// painted pixels and the errors logged on the way. Load splices a pattern into a 64x64 white
// record, and Covered reduces the result to a share of dark pixels, so a shape is judged without
// fixing its exact pixels. Painting waits until the pixels are first used, so the checks of
// paintPending have to come before any call that reads them.
class TexturePatternTest : public brisal::test::EngineTest {
protected:
    // The folder must exist before Load opens a file in it, since an output stream creates files
    // but not directories. The data path names the parent of assets, not assets itself.
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "assets");
        engine::EngineConfig config;
        config.dataPath = folder_.Path().string();
        MakeEngine(config);
    }
    // The stream is a temporary that closes at the end of its statement, so the whole record is
    // written before the asset is read. The pattern goes in as raw JSON, so it may be one object
    // or a list.
    std::shared_ptr<engine::Texture2D> Load(const std::string& name, const std::string& pattern) {
        std::ofstream(folder_ / "assets" / (name + ".json"))
            << R"({"kind": "Texture2D", "width": 64, "height": 64, "mipmap": false, "fill": [1, 1, 1], "pattern": )"
            << pattern << "}";
        return engine::Assets::Load<engine::Texture2D>(name);
    }
    brisal::test::TempFolder folder_;
};

// The share of pixels that took the pattern's colour (black over a white fill), in 0..1.
float Covered(const engine::Texture2D& texture) {
    int dark = 0;
    const std::vector<engine::Color> pixels = texture.GetPixels();
    for (const engine::Color& p : pixels)
        dark += p.r < 0.5f ? 1 : 0;
    // Both counts are integers; without the casts a partly covered texture would divide to 0.
    return static_cast<float>(dark) / static_cast<float>(pixels.size());
}

TEST_F(TexturePatternTest, EachKindCoversPartOfTheFillAndPaintsTheSameEveryLoad) {
    for (const char* kind : {"knit", "weave", "leather", "stripes", "check", "dots", "patches"}) {
        // Doubled braces are fmt's escape for literal ones; the single pair takes the kind.
        const std::string pattern = fmt::format(R"({{"kind": "{}", "color": [0, 0, 0], "scale": 8}})", kind);
        // Two names make two records of the same pattern, so the comparison below is between two
        // loads.
        auto first = Load(std::string("A") + kind, pattern);
        auto second = Load(std::string("B") + kind, pattern);
        ASSERT_TRUE(first && second) << kind;
        const float covered = Covered(*first);
        // Of 4096 pixels, at least 82 and at most 4014 must be dark. The bounds are wide because
        // they only rule out an empty or a solid result.
        EXPECT_GT(covered, 0.02f) << kind << " paints nothing";
        EXPECT_LT(covered, 0.98f) << kind << " hides the fill";
        EXPECT_EQ(first->GetPixels(), second->GetPixels()) << kind;
    }
    // A list paints in order: stripes, then dots over them.
    auto both = Load("Both", R"([{"kind": "stripes", "color": [0, 0, 0], "scale": 16},
                                 {"kind": "dots", "color": [0, 0, 1], "scale": 16}])");
    ASSERT_TRUE(both);
    std::set<std::pair<int, int>> colours;
    // Two flags tell the regions apart: white is (1, 1), black (0, 0) and blue (0, 1). A list that
    // painted just its last entry would leave two of them.
    for (const engine::Color& p : both->GetPixels())
        colours.insert({p.r > 0.5f, p.b > 0.5f});
    EXPECT_EQ(colours.size(), 3u) << "white, black and blue regions";
}

TEST_F(TexturePatternTest, AWrongEntryIsOneErrorAndTheRestStillPaints) {
    // The capture must exist before the load, which is when the faults are logged.
    engine::LogCapture log;
    auto texture = Load("Wrong", R"([{"kind": "plaid", "color": [0, 0, 0]},
                                     {"kind": "check", "color": [0, 0, 0], "scale": 0},
                                     {"kind": "check", "color": "black"},
                                     {"kind": "check", "color": [0, 0, 0], "scale": 32}])");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->paintPending()) << "the faults are reported at load, before any painting";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Wrong.json', field 'pattern[0]': expected an object whose"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "field 'pattern[1].scale'"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "field 'pattern[2].color'"), 1);
    // The total shows that no faulty entry logs a second error and that the valid fourth one logs
    // none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    // Reading the pixels paints them, so this comes after the paintPending check. The tolerance
    // allows about 40 of the 4096 pixels either side of half.
    EXPECT_NEAR(Covered(*texture), 0.5f, 0.01f) << "the last entry still paints its checks";
}

// A "kind" that is no string is reported like any unknown kind, instead of stopping the load.
TEST_F(TexturePatternTest, AKindThatIsNoStringIsOneError) {
    engine::LogCapture log;
    auto texture = Load("NumberKind", R"([{"kind": 3, "color": [0, 0, 0]}, {"kind": ["knit"]}])");
    ASSERT_TRUE(texture);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NumberKind.json', field 'pattern[0]': expected an object whose"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "field 'pattern[1]': expected an object whose"), 1);
    // One error for the number and one for the array, with nothing further logged for either
    // entry.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// A record's pixels are painted when the texture is first read or written, and then hold what
// painting at load gave: every mip level's bytes, whichever call comes first.
TEST_F(TexturePatternTest, PixelsArePaintedOnFirstUseAsAtLoad) {
    const std::string record =
        R"({"kind": "Texture2D", "width": 24, "height": 10, "mipmap": true, "fill": [0.2, 0.4, 0.9, 0.5],
            "pattern": [{"kind": "knit", "color": [0.5, 0.1, 0.1], "scale": 5}, {"kind": "dots", "scale": 4}]})";
    // The reference is painted by hand: 24 * 10 = 240 pixels of the fill, the patterns over them,
    // then Apply to build the smaller levels.
    engine::Texture2D expected(24, 10);
    {
        std::vector<engine::Color> pixels(240, engine::Color(0.2f, 0.4f, 0.9f, 0.5f));
        engine::AssetFieldReader reader("expected");
        engine::TexturePattern::PaintAll(nlohmann::json::parse(record), reader, 24, 10, pixels);
        expected.SetPixels(pixels);
        expected.Apply();
    }
    using FirstUse = void (*)(engine::Texture2D&);
    // Each entry is the first call made on a fresh texture. Mip 1 of 24x10 is 12x5, so (3, 2) lies
    // inside it, and SetPixel writes back the colour it read so that the bytes can still match.
    const std::pair<const char*, FirstUse> uses[] = {
        {"GetPixel", [](engine::Texture2D& t) { (void)t.GetPixel(3, 2, 1); }},
        {"SetPixel of the colour it has", [](engine::Texture2D& t) { t.SetPixel(0, 0, t.GetPixel(0, 0)); }},
        {"Apply", [](engine::Texture2D& t) { t.Apply(); }},
        {"Level", [](engine::Texture2D& t) { (void)t.Level(0, 2); }},
    };
    int n = 0;
    for (const auto& [what, use] : uses) {
        // A texture can be pending only once, so every use gets a record and a name of its own.
        const std::string name = "Cloth" + std::to_string(n++);
        std::ofstream(folder_ / "assets" / (name + ".json")) << record;
        auto texture = engine::Assets::Load<engine::Texture2D>(name);
        ASSERT_TRUE(texture) << what;
        EXPECT_TRUE(texture->paintPending()) << what;
        EXPECT_EQ(texture->applyCount(), 1) << what << ": the load counts as an upload";
        use(*texture);
        // This must precede the loop below, because Level itself paints a pending texture and
        // would hide a use that did not.
        EXPECT_FALSE(texture->paintPending()) << what;
        // A differing count has to stop the test here, since the loop asks both textures for the
        // same levels.
        ASSERT_EQ(texture->mipmapCount(), expected.mipmapCount()) << what;
        for (int mip = 0; mip < expected.mipmapCount(); ++mip)
            EXPECT_EQ(texture->Level(0, mip)->Bytes(), expected.Level(0, mip)->Bytes()) << what << ", mip " << mip;
    }
}

} // namespace
