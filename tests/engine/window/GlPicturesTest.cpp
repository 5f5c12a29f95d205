// Picture textures on the GPU: the window decodes a texture's PNG when it first draws it, the right
// way up (GL reads rows from the bottom, PNG stores them from the top), once; a file that cannot be
// decoded is one error and a clear texture, and drawing goes on.

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/window/PngFile.h"
#include "engine/window/SdlWindow.h"
#include "tests/engine/window/VirtualDisplay.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace engine;

class GlPicturesTest : public brisal::test::EngineTest {
protected:
    static void SetUpTestSuite() { display_ = new brisal::test::VirtualDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        EngineTest::SetUp();
        if (display_->Name().empty())
            GTEST_SKIP() << "no virtual display: " << display_->reason();
        ::setenv("DISPLAY", display_->Name().c_str(), 1);
        std::string error;
        window_ = std::make_unique<SdlWindow>();
        ASSERT_TRUE(window_->Open("GlPicturesTest", false, 64, 64, FullScreenMode::Windowed, error)) << error;
        renderer_ = std::make_unique<gl::GlRenderer>();
        ASSERT_TRUE(renderer_->Init(error)) << error;
        renderer_->BeginFrame(64, 64);
    }
    void TearDown() override {
        renderer_.reset(); // GL objects before the context
        window_.reset();
        EngineTest::TearDown();
    }

    // The GPU copy's top level, rows from the bottom as GL keeps them.
    std::vector<std::uint8_t> Texels(const std::shared_ptr<Texture2D>& texture) {
        const GLuint id = renderer_->Textures().Get(texture);
        GLint w = 0, h = 0;
        glBindTexture(GL_TEXTURE_2D, id);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<std::uint8_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    static brisal::test::VirtualDisplay* display_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    brisal::test::TempFolder folder_;
};

brisal::test::VirtualDisplay* GlPicturesTest::display_ = nullptr;

TEST_F(GlPicturesTest, APictureIsDecodedTheRightWayUpOnceWhenFirstDrawn) {
    // Three wide, two high: a red top row and a half-transparent blue bottom row.
    PngImage image;
    image.width = 3;
    image.height = 2;
    image.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128};
    const std::string file = (folder_ / "TwoRows.png").string();
    std::string error;
    ASSERT_TRUE(PngFile::Write(file, image, error)) << error;
    auto texture = Texture2D::FromPictureFile(3, 2, true, file);

    const std::vector<std::uint8_t> texels = Texels(texture);
    ASSERT_EQ(texels.size(), 3u * 2u * 4u);
    EXPECT_EQ(texels[2], 255) << "GL's first row is the picture's bottom row: blue";
    EXPECT_EQ(texels[3], 128) << "with its alpha";
    EXPECT_EQ(texels[12], 255) << "GL's last row is the picture's top row: red";
    EXPECT_EQ(texels[14], 0);

    // Drawn again unchanged, it is not decoded again: deleting the file changes nothing.
    std::filesystem::remove(file);
    LogCapture log;
    EXPECT_EQ(Texels(texture), texels);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GlPicturesTest, APictureThatCannotBeDecodedIsOneErrorAndDrawsClear) {
    const std::string file = (folder_ / "Cut.png").string();
    // A real header, then nothing: the headless loader took it, the decoder cannot.
    std::ofstream(file, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04\x08\x06", 26);
    auto texture = Texture2D::FromPictureFile(4, 4, true, file);
    LogCapture log;
    const std::vector<std::uint8_t> texels = Texels(texture);
    Texels(texture);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cut.png' cannot be decoded"), 1);
    ASSERT_EQ(texels.size(), 4u);
    EXPECT_EQ(texels[3], 0) << "clear, not a white square";
}

} // namespace
