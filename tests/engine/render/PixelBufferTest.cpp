// Image levels: one-colour fills and the mip average must store exactly the bytes that converting
// pixel by pixel, and averaging the four pixels as floats, store.

#include "engine/render/PixelBuffer.h"
#include "engine/render/Texture2D.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

struct Size {
    int width;
    int height;
    int channels;
};

// Odd sizes and one-wide or one-high images clamp the 2x2 block at the edge.
const Size kSizes[] = {{1, 1, 4}, {1, 5, 4}, {5, 1, 3}, {3, 3, 3}, {7, 4, 4}, {16, 16, 4}, {9, 13, 3}};

// Rounding edges: just below, at and just above half a byte, and out of range.
const float kHalf = 0.5f / 255.0f;
const Color kColors[] = {
    Color(kHalf, std::nextafter(kHalf, 0.0f), std::nextafter(kHalf, 1.0f), 1.0f),
    Color(127.5f / 255.0f, 254.5f / 255.0f, 1.0f - kHalf, 0.0f),
    Color(-1.0f, 2.0f, 0.3f, 0.77f),
    Color::Clear,
};

// The image pixel by pixel, as the loader's colours were stored before.
PixelBuffer SetEachPixel(Size size, const Color& color) {
    PixelBuffer out(size.width, size.height, size.channels);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            out.Set(x, y, color);
    return out;
}

// The level below averaged as floats and rounded back to bytes.
PixelBuffer FloatAverage(const PixelBuffer& from) {
    PixelBuffer out(std::max(1, from.width() / 2), std::max(1, from.height() / 2), from.channels());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const int x0 = std::min(x * 2, from.width() - 1), x1 = std::min(x0 + 1, from.width() - 1);
            const int y0 = std::min(y * 2, from.height() - 1), y1 = std::min(y0 + 1, from.height() - 1);
            out.Set(x, y, (from.Get(x0, y0) + from.Get(x1, y0) + from.Get(x0, y1) + from.Get(x1, y1)) * 0.25f);
        }
    return out;
}

// Every byte value shows up, in no order that a filter could get right by accident.
PixelBuffer Noise(Size size, uint32_t seed) {
    PixelBuffer out(size.width, size.height, size.channels);
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 24) / 255.0f;
    };
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const float r = next(), g = next(), b = next(), a = next();
            out.Set(x, y, Color(r, g, b, a));
        }
    return out;
}

// Each level down to 1x1 against the float average of the (checked) level above.
void ExpectChainMatchesFloatAverage(const PixelBuffer& top, const char* what) {
    PixelBuffer level = top;
    while (level.width() > 1 || level.height() > 1) {
        const PixelBuffer expected = FloatAverage(level);
        PixelBuffer down = level.Downsampled();
        ASSERT_EQ(down.Bytes(), expected.Bytes()) << what << " at " << level.width() << "x" << level.height()
                                                  << "x" << level.channels();
        level = down;
    }
}

TEST(PixelBufferTest, OneColourFillsStoreThePixelByPixelBytes) {
    for (const Size size : kSizes)
        for (const Color& color : kColors) {
            PixelBuffer expected = SetEachPixel(size, color);
            PixelBuffer filled(size.width, size.height, size.channels);
            filled.Fill(color);
            PixelBuffer written(size.width, size.height, size.channels);
            std::vector<Color> colors(static_cast<size_t>(size.width) * size.height, color);
            written.WriteAll(colors.data());
            EXPECT_EQ(filled.Bytes(), expected.Bytes()) << size.width << "x" << size.height;
            EXPECT_EQ(written.Bytes(), expected.Bytes()) << size.width << "x" << size.height;
            ExpectChainMatchesFloatAverage(filled, "filled");

            // Only the last colour differs: it must not be painted over.
            colors.back() = Color(0.2f, 0.4f, 0.6f, 0.8f);
            written.WriteAll(colors.data());
            expected.Set(size.width - 1, size.height - 1, colors.back());
            EXPECT_EQ(written.Bytes(), expected.Bytes()) << size.width << "x" << size.height << " last differs";
        }
}

TEST(PixelBufferTest, MipAverageStoresTheFloatAverageBytes) {
    uint32_t seed = 7;
    for (const Size size : kSizes)
        ExpectChainMatchesFloatAverage(Noise(size, seed++), "noise");

    // Byte sums that land exactly on a half after dividing by four, in every channel.
    PixelBuffer halves(2, 2, 4);
    halves.Set(0, 0, Color(1.0f / 255.0f, 0, 3.0f / 255.0f, 1));
    halves.Set(1, 0, Color(1.0f / 255.0f, 1, 3.0f / 255.0f, 1));
    halves.Set(0, 1, Color(0, 0, 254.0f / 255.0f, 1));
    halves.Set(1, 1, Color(0, 1, 0, 0));
    ExpectChainMatchesFloatAverage(halves, "halves");
}

// A one-colour image averages by repeating its pixel; any later write must bring the real
// average back.
TEST(PixelBufferTest, WritesAfterAFillAreAveraged) {
    const Color odd(0.9f, 0.1f, 0.5f, 0.25f);
    const PixelBuffer other = Noise({6, 6, 4}, 3);
    struct Case {
        const char* what;
        void (*write)(PixelBuffer&, const PixelBuffer& other, const Color& odd);
    };
    const Case cases[] = {
        {"Set", [](PixelBuffer& b, const PixelBuffer&, const Color& c) { b.Set(5, 5, c); }},
        {"WriteRow", [](PixelBuffer& b, const PixelBuffer&, const Color& c) { b.WriteRow(2, 1, 1, &c); }},
        {"WriteAll",
         [](PixelBuffer& b, const PixelBuffer&, const Color& c) {
             std::vector<Color> colors(36, Color::Red);
             colors.back() = c; // differs only in the last colour
             b.WriteAll(colors.data());
         }},
        {"CopyBlock", [](PixelBuffer& b, const PixelBuffer& o, const Color&) { b.CopyBlock(o, 0, 0, 2, 2, 3, 3); }},
        {"CopyPixelsFrom", [](PixelBuffer& b, const PixelBuffer& o, const Color&) { b.CopyPixelsFrom(o); }},
    };
    for (const Case& c : cases) {
        PixelBuffer buffer(6, 6, 4);
        buffer.Fill(Color::Red);
        c.write(buffer, other, odd);
        ExpectChainMatchesFloatAverage(buffer, c.what);
    }

    // A new image is one colour too; the first write ends that.
    PixelBuffer fresh(4, 4, 3);
    fresh.Set(0, 0, Color::White);
    ExpectChainMatchesFloatAverage(fresh, "new image");
}

// An image of one colour keeps one pixel and no rows; every read and write then gives what the
// same steps give on an image whose rows were laid out first, and only writes that make the
// pixels differ (or asking for the bytes) lay the rows out.
TEST(PixelBufferTest, OneColourImagesKeepNoRowsAndReadAsStoredOnes) {
    const Color odd(0.9f, 0.1f, 0.5f, 0.25f);
    const PixelBuffer noise = Noise({6, 6, 4}, 11);
    const PixelBuffer red = [] {
        PixelBuffer b(6, 6, 3);
        b.Fill(Color::Red);
        return b;
    }();
    struct Case {
        const char* what;
        void (*step)(PixelBuffer&, const PixelBuffer& noise, const PixelBuffer& red, const Color& odd);
        bool stores; // the step lays out the rows of a one-colour image
    };
    const Case cases[] = {
        {"nothing", [](PixelBuffer&, const PixelBuffer&, const PixelBuffer&, const Color&) {}, false},
        {"Fill", [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer&, const Color& c) { b.Fill(c); }, false},
        {"Set its own colour",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer&, const Color&) { b.Set(2, 3, Color::Clear); },
         false},
        {"Set outside",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer&, const Color& c) { b.Set(6, 0, c); }, false},
        {"Set another colour",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer&, const Color& c) { b.Set(2, 3, c); }, true},
        {"WriteRow", [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer&, const Color& c) { b.WriteRow(1, 4, 1, &c); },
         true},
        {"WriteAll of one colour",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer&, const Color& c) {
             const std::vector<Color> colors(36, c);
             b.WriteAll(colors.data());
         },
         false},
        {"CopyPixelsFrom one colour of other channels",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer& r, const Color&) { b.CopyPixelsFrom(r); }, false},
        {"CopyPixelsFrom noise",
         [](PixelBuffer& b, const PixelBuffer& n, const PixelBuffer&, const Color&) { b.CopyPixelsFrom(n); }, true},
        {"CopyBlock of one colour",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer& r, const Color&) { b.CopyBlock(r, 1, 1, 3, 2, 4, 4); },
         true},
        {"CopyBlock of one colour over the whole image",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer& r, const Color&) { b.CopyBlock(r, -1, 0, 8, 7, -1, 0); },
         false},
        {"CopyBlock of one colour after a write",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer& r, const Color& c) {
             b.Set(1, 1, c);
             b.CopyBlock(r, 0, 0, 6, 6, 0, 0);
         },
         false},
        {"CopyBlock of noise",
         [](PixelBuffer& b, const PixelBuffer& n, const PixelBuffer&, const Color&) { b.CopyBlock(n, 0, 0, 2, 2, 3, 3); },
         true},
        {"Fill after a write",
         [](PixelBuffer& b, const PixelBuffer&, const PixelBuffer&, const Color& c) {
             b.Set(0, 0, c);
             b.Fill(Color::Blue);
         },
         false},
    };
    for (const Case& c : cases) {
        PixelBuffer lazy(6, 6, 4);
        PixelBuffer stored(6, 6, 4);
        (void)stored.Bytes();
        ASSERT_TRUE(stored.isStored());
        c.step(lazy, noise, red, odd);
        c.step(stored, noise, red, odd);
        EXPECT_EQ(lazy.isStored(), c.stores) << c.what;
        EXPECT_EQ(lazy.Get(5, 0), stored.Get(5, 0)) << c.what;
        EXPECT_EQ(lazy.Sample(0.3f, 0.7f), stored.Sample(0.3f, 0.7f)) << c.what;
        std::vector<Color> lazyRow(6), storedRow(6);
        lazy.ReadRow(0, 4, 6, lazyRow.data());
        stored.ReadRow(0, 4, 6, storedRow.data());
        EXPECT_EQ(lazyRow, storedRow) << c.what;
        EXPECT_EQ(lazy.Downsampled().isStored(), !lazy.isUniform()) << c.what;
        EXPECT_EQ(lazy.Downsampled().Bytes(), stored.Downsampled().Bytes()) << c.what;
        // Last: asking for the bytes lays out what the one colour said.
        EXPECT_EQ(lazy.Bytes(), stored.Bytes()) << c.what;
        EXPECT_TRUE(lazy.isStored()) << c.what;
    }
}

// Through the texture: one-colour pixels and their applied mip levels read the same as painting
// each pixel and averaging as floats.
TEST(PixelBufferTest, OneColourTextureLevelsMatch) {
    for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        Texture2D texture(12, 5, format, true);
        const Color color = kColors[1];
        texture.SetPixels(std::vector<Color>(60, color));
        texture.Apply();
        PixelBuffer expected = SetEachPixel({12, 5, texture.channels()}, color);
        for (int mip = 0; mip < texture.mipmapCount(); ++mip) {
            ASSERT_NE(texture.Level(0, mip), nullptr);
            EXPECT_EQ(texture.Level(0, mip)->Bytes(), expected.Bytes()) << "mip " << mip;
            expected = FloatAverage(expected);
        }
    }
}

} // namespace
