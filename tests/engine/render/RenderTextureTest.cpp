// A render target's mip-map request is recorded; drawing and reading keep using its top level.

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brisal::test {
namespace {

class RenderTextureTest : public EngineTest {};

TEST_F(RenderTextureTest, AMipMappedTargetIsDrawnAndReadAtItsTopLevel) {
    auto target = std::make_shared<engine::RenderTexture>(8, 8, 0);
    EXPECT_FALSE(target->useMipMap);
    target->useMipMap = true;
    auto source = std::make_shared<engine::Texture2D>(4, 4);
    source->SetPixels(std::vector<engine::Color>(16, engine::Color(0, 1, 0)));
    engine::Graphics::Blit(source.get(), target.get());
    EXPECT_EQ(target->mipmapCount(), 1);
    engine::RenderTexture::SetActive(target);
    engine::Texture2D read(8, 8);
    read.ReadPixels(0, 0, 8, 8, 0, 0);
    EXPECT_EQ(read.GetPixel(7, 7), engine::Color(0, 1, 0));
    EXPECT_TRUE(target->useMipMap);
}

// Screen-sized targets hold no pixels in memory until something makes them differ: creating one,
// taking a temporary and scaling a one-colour picture into it lay out no rows, and reads still
// see the cleared or blitted colour.
TEST_F(RenderTextureTest, TargetsLayOutTheirPixelsOnlyWhenTheyDiffer) {
    auto target = engine::RenderTexture::GetTemporary(1920, 1080, 24);
    ASSERT_NE(target->Pixels(), nullptr);
    EXPECT_FALSE(target->Pixels()->isStored());
    EXPECT_EQ(target->Pixels()->Get(1919, 1079), engine::Color::Clear);

    auto green = std::make_shared<engine::Texture2D>(4, 4);
    green->SetPixels(std::vector<engine::Color>(16, engine::Color(0, 1, 0)));
    engine::Graphics::Blit(green.get(), target.get());
    EXPECT_FALSE(target->Pixels()->isStored());
    EXPECT_EQ(target->Pixels()->Get(960, 540), engine::Color(0, 1, 0));

    // A picture of two colours is scaled pixel by pixel.
    green->SetPixel(0, 0, engine::Color::Red);
    engine::Graphics::Blit(green.get(), target.get());
    EXPECT_TRUE(target->Pixels()->isStored());
    EXPECT_EQ(target->Pixels()->Get(0, 0), engine::Color::Red);
    EXPECT_EQ(target->Pixels()->Get(1919, 1079), engine::Color(0, 1, 0));
    engine::RenderTexture::ReleaseTemporary(target);
}

} // namespace
} // namespace brisal::test
