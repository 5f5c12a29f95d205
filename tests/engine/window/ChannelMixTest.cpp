// A material dressed per colour channel draws one albedo: the channels' fabrics mixed through the
// mask, made again when a fabric is patched and not otherwise.

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture2DArray.h"
#include "engine/render/gl/GlChannelMix.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Color;

// A fabric array whose first layer is one colour.
std::shared_ptr<engine::Texture2DArray> Fabric(const Color& albedo, int size = 8) {
    auto array = std::make_shared<engine::Texture2DArray>(size, size, 3, engine::TextureFormat::RGBA32, true);
    array->SetPixels(std::vector<Color>(static_cast<size_t>(size * size), albedo), 0);
    array->Apply();
    return array;
}

// A mask whose lower half is the red channel's region and upper half the green one's.
std::shared_ptr<engine::Texture2D> HalfAndHalf() {
    auto mask = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            mask->SetPixel(x, y, y < 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
    mask->Apply();
    return mask;
}

void ExpectNear(const Color& a, const Color& b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 0.02f) << what;
    EXPECT_NEAR(a.g, b.g, 0.02f) << what;
    EXPECT_NEAR(a.b, b.b, 0.02f) << what;
}

using ChannelMixTest = brisal::test::EngineTest;

TEST_F(ChannelMixTest, EachRegionOfTheMaskWearsItsChannelsFabric) {
    engine::gl::GlChannelMix mix;
    engine::Material plain("Standard");
    EXPECT_EQ(mix.AlbedoOf(plain), nullptr) << "a material without fabric arrays keeps its own look";

    engine::Material dressed("Patchwork");
    const Color leather(0.55f, 0.33f, 0.17f), wool(0.2f, 0.6f, 0.3f);
    dressed.SetTexture("_ArrayRed", Fabric(leather));
    dressed.SetTexture("_ArrayGreen", Fabric(wool));
    dressed.SetTexture("_ArrayBlue", Fabric(Color(0, 0, 1, 1)));
    dressed.SetTexture("_ColorSplitter", HalfAndHalf());
    auto albedo = mix.AlbedoOf(dressed);
    ASSERT_TRUE(albedo);
    EXPECT_EQ(albedo->width(), 8);
    ExpectNear(albedo->GetPixel(4, 0), leather, "the red region");
    ExpectNear(albedo->GetPixel(4, 7), wool, "the green region");

    // Without a mask the red channel's fabric covers the part.
    engine::Material unmasked("Patchwork");
    unmasked.SetTexture("_ArrayRed", Fabric(leather));
    auto whole = mix.AlbedoOf(unmasked);
    ASSERT_TRUE(whole);
    ExpectNear(whole->GetPixel(3, 7), leather, "no mask");
}

TEST_F(ChannelMixTest, APatchedChannelIsMixedAgainAndAnUnchangedOneIsNot) {
    engine::gl::GlChannelMix mix;
    engine::Material dressed("Patchwork");
    dressed.SetTexture("_ArrayRed", Fabric(Color(1, 0, 0, 1)));
    dressed.SetTexture("_ColorSplitter", HalfAndHalf());
    auto albedo = mix.AlbedoOf(dressed);
    ASSERT_TRUE(albedo);
    const int applied = albedo->applyCount();
    EXPECT_EQ(mix.AlbedoOf(dressed), albedo);
    EXPECT_EQ(albedo->applyCount(), applied) << "drawing again must not mix again";

    // The patcher puts a new array under the channel.
    dressed.SetTexture("_ArrayGreen", Fabric(Color(0, 1, 0, 1)));
    EXPECT_EQ(mix.AlbedoOf(dressed), albedo);
    EXPECT_GT(albedo->applyCount(), applied);
    ExpectNear(albedo->GetPixel(0, 7), Color(0, 1, 0, 1), "the new fabric");

    // An array filled again in place is a change too.
    auto red = std::static_pointer_cast<engine::Texture2DArray>(dressed.GetTexture("_ArrayRed"));
    red->SetPixels(std::vector<Color>(64, Color(1, 1, 0, 1)), 0);
    red->Apply();
    mix.AlbedoOf(dressed);
    ExpectNear(albedo->GetPixel(0, 0), Color(1, 1, 0, 1), "refilled");
}

} // namespace
