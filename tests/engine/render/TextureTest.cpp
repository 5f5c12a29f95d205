// CPU textures: pixels in and out, the active render texture, blits and copies, and a texture
// array built layer by layer the way the creature dressing does it.

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture2DArray.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Checks the CPU side of textures by writing known pixels, moving them through mip building,
// blits, read-backs and copies, and comparing what arrives. Gradient supplies images in which a
// misplaced pixel shows, and ExpectColor compares where blending or rounding may cost a byte step;
// plain copies are compared exactly. A read-back takes its pixels from the active render texture,
// which a blit does not change, so tests set that target themselves. The array tests run the same
// chain layer by layer, with Apply between reading an image back and copying it so that the
// smaller levels follow.
constexpr float kByte = 1.0f / 255.0f;

// Allows each channel one byte step, 1/255, either way, for values that were averaged, blended or
// rounded on the way.
void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, kByte) << what;
    EXPECT_NEAR(actual.g, expected.g, kByte) << what;
    EXPECT_NEAR(actual.b, expected.b, kByte) << what;
    EXPECT_NEAR(actual.a, expected.a, kByte) << what;
}

// A size x size image whose every pixel is different, so a shifted or flipped copy shows.
std::shared_ptr<Texture2D> Gradient(int size, float blue) {
    // Red follows x, green follows y, and blue tells one image from another. At size 4 red runs 0,
    // 0.25, 0.5, 0.75; the steps stay distinct as bytes for the sizes used here, up to 32.
    auto t = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32, true);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y, Color(static_cast<float>(x) / size, static_cast<float>(y) / size, blue, 1));
    // SetPixel wrote level 0; Apply derives the smaller levels from it, which several tests
    // compare.
    t->Apply();
    return t;
}

using TextureTest = brisal::test::EngineTest;

TEST_F(TextureTest, PixelsAreStoredAsBytesAndFormatsKeepTheirChannels) {
    Texture2D rgba(2, 2, TextureFormat::RGBA32, false);
    rgba.SetPixel(1, 0, Color(0.5f, 0.25f, 1.0f, 0.1f));
    // 0.5 * 255 = 127.5 is stored as 128, 0.25 * 255 = 63.75 as 64, and 0.1 * 255 = 25.5 as 26.
    ExpectColor(rgba.GetPixel(1, 0), Color(128 * kByte, 64 * kByte, 1, 26 * kByte), "rounded to bytes");
    rgba.SetPixel(0, 1, Color(2, -1, 0, 1));
    EXPECT_EQ(rgba.GetPixel(0, 1), Color(1, 0, 0, 1)) << "clamped to 0..1";

    Texture2D rgb(2, 2, TextureFormat::RGB24, false);
    // Alpha is written as 0 on purpose: the format has nowhere to keep it, so it must read back as
    // 1.
    rgb.SetPixel(0, 0, Color(1, 0, 0, 0));
    EXPECT_EQ(rgb.GetPixel(0, 0).a, 1.0f) << "no alpha channel reads opaque";

    rgba.wrapMode = TextureWrapMode::Clamp;
    // Clamp takes x = -5 to the nearest column, 0.
    EXPECT_EQ(rgba.GetPixel(-5, 1), rgba.GetPixel(0, 1));
    rgba.wrapMode = TextureWrapMode::Repeat;
    // Repeat wraps each coordinate by the size: 3 mod 2 = 1 and 2 mod 2 = 0.
    EXPECT_EQ(rgba.GetPixel(3, 2), rgba.GetPixel(1, 0));
}

// Stored bytes round half away from zero, right at the halves too; a copy between RGB and RGBA
// keeps the colour bytes and reads an opaque alpha.
TEST_F(TextureTest, BytesRoundAtTheHalvesAndCopiesConvertChannels) {
    Texture2D t(256, 1, TextureFormat::RGBA32, false);
    std::vector<Color> colors;
    for (int i = 0; i < 256; ++i) {
        // Just below, at and just above the half between two bytes.
        const float half = (static_cast<float>(i) - 0.5f) / 255.0f;
        // For i = 128 the half is 127.5 / 255 = 0.5: the float just below it is stored as 127, and
        // 0.5 itself as 128. Alpha carries the exact value of byte i.
        colors.emplace_back(std::nextafter(half, -1.0f), half, std::nextafter(half, 2.0f),
                            static_cast<float>(i) / 255.0f);
    }
    t.SetPixels(colors);
    const std::vector<Color> read = t.GetPixels();
    // Starts at 1 because the values around the half for 0 are negative: they are clamped to 0
    // when stored, while lround could give -1.
    for (int i = 1; i < 256; ++i) {
        const auto byteOf = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
        const Color& c = read[static_cast<size_t>(i)];
        // The expected byte comes from the same float arithmetic, because dividing by 255 and
        // multiplying back need not return exactly i - 0.5.
        EXPECT_EQ(byteOf(c.r), std::lround(std::nextafter((static_cast<float>(i) - 0.5f) / 255.0f, -1.0f) * 255.0f))
            << i;
        EXPECT_EQ(byteOf(c.g), std::lround((static_cast<float>(i) - 0.5f) / 255.0f * 255.0f)) << i;
        EXPECT_EQ(byteOf(c.a), i) << "every byte reads back as itself";
        EXPECT_EQ(c.a, static_cast<float>(i) / 255.0f);
    }

    Texture2D rgb(256, 1, TextureFormat::RGB24, false);
    Graphics::CopyTexture(t, rgb);
    Texture2D back(256, 1, TextureFormat::RGBA32, false);
    Graphics::CopyTexture(rgb, back);
    for (int i = 0; i < 256; ++i) {
        // The source's alpha ran from 0 to 1, but passing through three channels drops it. The
        // colours compare exactly since their bytes are copied, not rounded again.
        const Color expected(read[static_cast<size_t>(i)].r, read[static_cast<size_t>(i)].g,
                             read[static_cast<size_t>(i)].b, 1.0f);
        EXPECT_EQ(back.GetPixel(i, 0), expected) << i;
    }
}

TEST_F(TextureTest, ApplyRebuildsTheMipChain) {
    Texture2D t(4, 2, TextureFormat::RGBA32, true);
    EXPECT_EQ(t.mipmapCount(), 3); // 4x2, 2x1, 1x1
    std::vector<Color> pixels(8, Color::Black);
    // Pixels are stored row by row, four to a row, so 0 and 1 are in the first row and 4 and 5 in
    // the second.
    pixels[0] = pixels[1] = pixels[4] = pixels[5] = Color::White; // the left 2x2 block
    t.SetPixels(pixels);
    t.Apply();
    ASSERT_EQ(t.GetPixels(1).size(), 2u);
    // Each pixel of the 2x1 level averages a 2x2 block, one wholly white and one wholly black;
    // averaging those two gives the grey of the last level.
    EXPECT_EQ(t.GetPixel(0, 0, 1), Color::White);
    EXPECT_EQ(t.GetPixel(1, 0, 1), Color::Black);
    ExpectColor(t.GetPixel(0, 0, 2), Color::Grey, "the last level averages everything");
    EXPECT_EQ(t.applyCount(), 1);

    Texture2D flat(4, 4, TextureFormat::RGBA32, false);
    EXPECT_EQ(flat.mipmapCount(), 1);
}

TEST_F(TextureTest, BadPixelCallsLogOneErrorAndChangeNothing) {
    Texture2D t(2, 2, TextureFormat::RGBA32, false);
    t.SetName("Fabric");
    // Three colours for four pixels: the call is refused as a whole, so even the first pixel keeps
    // its clear start value.
    t.SetPixels(std::vector<Color>(3, Color::Red));
    EXPECT_EQ(log_.Count(LogLevel::Error, "needs 4 colours"), 1);
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear);

    // A block three wide does not fit a texture two wide, and the result is empty rather than cut
    // to size.
    EXPECT_TRUE(t.GetPixels(0, 0, 3, 1).empty());
    EXPECT_EQ(t.GetPixels(1).size(), 0u) << "no mip level 1 without mipmaps";
    t.ReadPixels(0, 0, 2, 2, 0, 0);
    EXPECT_EQ(log_.Count(LogLevel::Error, "no active render texture"), 1);

    // The second argument gives up read access. It comes last because the pixel checks above need
    // a readable texture.
    t.Apply(false, true);
    EXPECT_FALSE(t.isReadable());
    log_.Clear();
    t.GetPixel(0, 0);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Fabric' is not readable"), 1);
}

TEST_F(TextureTest, BlitScalesIntoTheTargetAndReadPixelsReadsTheActiveOne) {
    auto source = Gradient(4, 0.5f);
    auto big = std::make_shared<RenderTexture>(8, 8, 0);
    EXPECT_FALSE(big->isCreated());
    Graphics::Blit(source.get(), big.get());
    EXPECT_TRUE(big->isCreated()) << "drawing into a target creates it";
    // Each source pixel covers 2x2 target pixels; the outer ones read it unblended.
    ExpectColor(big->Pixels()->Get(0, 0), source->GetPixel(0, 0), "corner");
    ExpectColor(big->Pixels()->Get(7, 7), source->GetPixel(3, 3), "opposite corner");
    // The centre of target column 2 lies at 2.5 * 4 / 8 = 1.25 source pixels. Source centres sit
    // at 0.5 and 1.5, so the blend is 0.75 of the way from pixel 0 to pixel 1. Row 0 lies outside
    // the first centre and takes row 0 unblended.
    ExpectColor(big->Pixels()->Get(2, 0), Color::Lerp(source->GetPixel(0, 0), source->GetPixel(1, 0), 0.75f),
                "between two source pixels");

    Texture2D readBack(2, 2, TextureFormat::RGBA32, false);
    RenderTexture::SetActive(big);
    // The 2x2 block starts at (6, 6), so its pixel (1, 1) is the target's (7, 7), the corner
    // checked above.
    readBack.ReadPixels(6, 6, 2, 2, 0, 0);
    ExpectColor(readBack.GetPixel(1, 1), source->GetPixel(3, 3), "read from (6, 6)");

    log_.Clear();
    // Only (7, 7) of this block lies inside the 8x8 target, and it lands at (0, 0). That pixel
    // held the target's (6, 6) before, with red near 0.69 instead of 0.75, so the check shows it
    // was overwritten.
    readBack.ReadPixels(7, 7, 2, 2, 0, 0);
    EXPECT_EQ(log_.Count(LogLevel::Error, "outside render texture"), 1);
    ExpectColor(readBack.GetPixel(0, 0), source->GetPixel(3, 3), "the part inside is still read");

    Material effect;
    // A null target means the screen. The screen count rises to 1, while the total of 2 includes
    // the blit into the render texture above.
    Graphics::Blit(source.get(), nullptr, &effect);
    EXPECT_EQ(Graphics::screenBlitCount(), 1);
    EXPECT_EQ(Graphics::blitCount(), 2);
    EXPECT_EQ(Graphics::lastBlitMaterial(), &effect);
    EXPECT_EQ(RenderTexture::active(), big) << "blits leave the active target alone";
}

TEST_F(TextureTest, CopyTextureNeedsMatchingSizes) {
    auto a = Gradient(4, 0);
    Texture2D b(4, 4, TextureFormat::RGBA32, true);
    Graphics::CopyTexture(*a, b);
    EXPECT_EQ(b.GetPixels(0), a->GetPixels(0));
    EXPECT_EQ(b.GetPixels(2), a->GetPixels(2)) << "every mip level is copied";

    Texture2D small(2, 2, TextureFormat::RGBA32, false);
    // Level 0 of the source is 4x4 and the destination is 2x2. A copy does not scale, so it logs
    // an error and leaves the pixels clear.
    Graphics::CopyTexture(*a, 0, 0, small, 0, 0);
    EXPECT_EQ(log_.Count(LogLevel::Error, "sizes differ"), 1);
    EXPECT_EQ(small.GetPixel(0, 0), Color::Clear);
    Graphics::CopyTexture(*a, 0, 1, small, 0, 0); // mip 1 of a is 2x2
    EXPECT_EQ(small.GetPixels(), a->GetPixels(1));
}

TEST_F(TextureTest, TemporaryTargetsAreReusedByDescription) {
    auto first = RenderTexture::GetTemporary(256, 256);
    // The first target is still in use, so an equal description must yield a second one; after the
    // release below, the same request gets the first back.
    auto other = RenderTexture::GetTemporary(256, 256);
    EXPECT_NE(first, other);
    EXPECT_EQ(RenderTexture::temporaryInUse(), 2);
    RenderTexture::ReleaseTemporary(first);
    EXPECT_EQ(RenderTexture::GetTemporary(256, 256), first);
    EXPECT_NE(RenderTexture::GetTemporary(256, 256, 24), first) << "another depth buffer is another target";

    // A target that did not come from GetTemporary cannot be released into the pool.
    RenderTexture::ReleaseTemporary(std::make_shared<RenderTexture>(4, 4));
    EXPECT_EQ(log_.Count(LogLevel::Error, "not a temporary render texture"), 1);
}

// The fabric array of the creature dressing: for each layer, draw the fabric into a scratch
// target, read it back into a scratch image, apply, and copy that into the layer (or, without
// device copies, set the layer's pixels from the image).
class TextureArrayBuildTest : public brisal::test::EngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TextureArrayBuildTest, LayersHoldTheFabricPixels) {
    // The parameter chooses between copying on the device and setting pixels; the layers must come
    // out the same.
    Graphics::SetCopyTextureSupported(GetParam());
    constexpr int kSize = 16;
    // The three blues differ, so a layer filled from the wrong fabric fails the comparison.
    const std::shared_ptr<Texture2D> fabric[3] = {Gradient(kSize, 0.0f), Gradient(kSize, 0.5f),
                                                  Gradient(kSize, 1.0f)};
    auto scratchTarget = std::make_shared<RenderTexture>(kSize, kSize, 0, RenderTextureFormat::Default,
                                                         RenderTextureReadWrite::Linear);
    Texture2D scratch(kSize, kSize, TextureFormat::RGBA32, true);
    // Stands for whatever target was active before the build, which the build has to put back.
    auto previous = std::make_shared<RenderTexture>(4, 4);
    RenderTexture::SetActive(previous);

    Texture2DArray array(fabric[0]->width(), fabric[0]->height(), 3, TextureFormat::RGBA32, true);
    const auto remembered = RenderTexture::active();
    // ReadPixels reads the active target and Blit does not set it, so the scratch target must be
    // active before the loop.
    RenderTexture::SetActive(scratchTarget);
    for (int layer = 0; layer < 3; ++layer) {
        Graphics::Blit(fabric[layer].get(), scratchTarget.get());
        scratch.ReadPixels(0, 0, kSize, kSize, 0, 0);
        // Rebuilds the scratch image's smaller levels from the pixels just read. The copy below
        // takes the whole chain, so without this it would carry levels left from the previous
        // layer.
        scratch.Apply();
        if (Graphics::copyTextureSupported())
            Graphics::CopyTexture(scratch, 0, array, layer);
        else
            array.SetPixels(scratch.GetPixels(), layer);
    }
    RenderTexture::SetActive(remembered);
    // On the SetPixels path the layers were given level 0 alone, and their smaller levels are
    // built here.
    array.Apply();

    EXPECT_EQ(RenderTexture::active(), previous);
    EXPECT_EQ(array.depth(), 3);
    for (int layer = 0; layer < 3; ++layer) {
        // Equality is exact because a blit between equal sizes samples at pixel centres and blends
        // nothing.
        EXPECT_EQ(array.GetPixels(layer), fabric[layer]->GetPixels()) << "layer " << layer;
        EXPECT_EQ(array.GetPixels(layer, 2), fabric[layer]->GetPixels(2)) << "mip 2 of layer " << layer;
    }
    EXPECT_EQ(array.applyCount(), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Bool() runs the test twice, with device copies off and on.
INSTANTIATE_TEST_SUITE_P(CopyOrPixels, TextureArrayBuildTest, ::testing::Bool());

// A blit into slices painted later holds the bytes of every level the drawn path above gives
// (blit, read back, apply, copy), for a source of the slice's size, a larger one scaled down, a
// smaller one of three channels scaled up, and one colour; it paints nothing, the sources
// included, until the array is read.
TEST_F(TextureTest, SlicesBlittedLaterHoldTheBytesOfTheDrawnPath) {
    constexpr int kSize = 16;
    auto rgb = std::make_shared<Texture2D>(4, 4, TextureFormat::RGB24, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            rgb->SetPixel(x, y, Color(0.25f * x, 0.2f * y, 0.7f, 1));
    auto painted = std::make_shared<Texture2D>(kSize, kSize, TextureFormat::RGBA32, true);
    // The function runs when the pixels are first needed and returns one colour per pixel, 256
    // here. Periods of 7 and 5 do not divide the row of 16, so a shifted row shows.
    painted->PaintLater([] {
        std::vector<Color> colors(kSize * kSize);
        for (size_t i = 0; i < colors.size(); ++i)
            colors[i] = Color(static_cast<float>(i % 7) / 7, static_cast<float>(i % 5) / 5, 0.3f, 1);
        return colors;
    });
    auto filled = std::make_shared<Texture2D>(40, 40, TextureFormat::RGBA32, true);
    filled->SetPixels(std::vector<Color>(1600, Color(0.2f, 0.4f, 0.6f, 0.8f)));
    // The second case mixes a source that is still unpainted, an empty slot and a single colour
    // scaled from 40x40 down to 16x16.
    const std::vector<std::shared_ptr<const Texture>> cases[] = {
        {Gradient(kSize, 0.5f), Gradient(2 * kSize, 0.25f), rgb}, {painted, nullptr, filled}};

    for (const auto& sources : cases) {
        Texture2DArray drawn(kSize, kSize, 3, TextureFormat::RGBA32, true);
        auto target = std::make_shared<RenderTexture>(kSize, kSize, 0, RenderTextureFormat::Default,
                                                      RenderTextureReadWrite::Linear);
        Texture2D scratch(kSize, kSize, TextureFormat::RGBA32, true);
        Texture2DArray later(kSize, kSize, 3, TextureFormat::RGBA32, true);
        Graphics::BlitToSlicesLater(sources, later);
        EXPECT_TRUE(later.paintPending());
        // Must be checked before the drawn path below, whose Blit reads the source and so paints
        // it.
        EXPECT_TRUE(painted->paintPending()) << "a source is painted only when the array is";

        RenderTexture::SetActive(target);
        for (int layer = 0; layer < 3; ++layer) {
            // Neither path writes a slice without a source, so the comparison below expects both
            // arrays to keep their starting pixels there.
            if (!sources[static_cast<size_t>(layer)])
                continue;
            Graphics::Blit(sources[static_cast<size_t>(layer)].get(), target.get());
            scratch.ReadPixels(0, 0, kSize, kSize, 0, 0);
            scratch.Apply();
            Graphics::CopyTexture(scratch, 0, drawn, layer);
        }
        RenderTexture::SetActive(nullptr);

        for (int layer = 0; layer < 3; ++layer)
            for (int mip = 0; mip < drawn.mipmapCount(); ++mip)
                EXPECT_EQ(later.Level(layer, mip)->Bytes(), drawn.Level(layer, mip)->Bytes())
                    << "layer " << layer << " mip " << mip;
        EXPECT_FALSE(later.paintPending());
        // Painting three slices with their levels still counts as one upload.
        EXPECT_EQ(later.applyCount(), 1);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TextureTest, ArraySlicesAreCheckedByIndexAndCount) {
    Texture2DArray array(2, 2, 2, TextureFormat::RGBA32, false);
    array.SetPixels(std::vector<Color>(4, Color::Red), 1);
    EXPECT_EQ(array.GetPixels(1)[3], Color::Red);
    EXPECT_EQ(array.GetPixels(0)[3], Color::Clear);
    // Two slices have indices 0 and 1, so 2 is the first one out of range.
    array.SetPixels(std::vector<Color>(4, Color::Red), 2);
    EXPECT_EQ(log_.Count(LogLevel::Error, "no element 2"), 1);
    EXPECT_TRUE(array.GetPixels(5).empty());
}

} // namespace
