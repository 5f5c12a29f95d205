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

} // namespace
} // namespace brisal::test
