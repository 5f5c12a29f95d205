/*
 * Keeps a texture's pixels as one mip chain per element and fills them either at once or on first
 * use. Paint callbacks wait in pending_ until Level is asked for a level or the mips are rebuilt;
 * the checked reads and writes go through Level too, so they see painted pixels. Dropping or
 * reallocating the levels also discards a waiting paint. The readable flag guards only the checked
 * calls and ApplyLevels, not Level itself.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

// Sizes below 1 become 1 before the mip count is worked out from them, which relies on width_ and
// height_ being declared ahead of mipCount_.
Texture::Texture(int w, int h, int elements, int channels, bool mipChain, bool linearColor)
    : width_(std::max(1, w)), height_(std::max(1, h)),
      mipCount_(mipChain ? MipLevelsFor(width_, height_) : 1), channels_(channels == 3 ? 3 : 4),
      elementSlots_(std::max(1, elements)), linear_(linearColor) {
    AllocateLevels();
}

void Texture::AllocateLevels() {
    pending_ = nullptr;
    elements_.assign(static_cast<size_t>(elementSlots_), {});
    for (auto& chain : elements_) {
        // Sized once: grown level by level, a chain of eight levels cost four allocations.
        chain.reserve(static_cast<size_t>(mipCount_));
        // Each side halves on its own, rounding down and stopping at 1: a 5 x 3 top is followed by
        // 2 x 1 and 1 x 1.
        for (int mip = 0; mip < mipCount_; ++mip)
            chain.emplace_back(std::max(1, width_ >> mip), std::max(1, height_ >> mip), channels_);
    }
}

void Texture::UsePictureFile(std::string file) {
    pictureFile_ = std::move(file);
    ClearLevels();
    readable_ = false;
    ++applyCount_;
}

// The emptied chains stay in elements_, so elementCount() keeps its value while Level returns null
// for every mip.
void Texture::ClearLevels() {
    pending_ = nullptr;
    for (auto& chain : elements_)
        chain.clear();
}

void Texture::PaintLater(std::function<std::vector<Color>()> paint) {
    PaintTopLevelsLater([paint = std::move(paint)](int element, PixelBuffer& top) {
        if (element != 0)
            return;
        const std::vector<Color> colors = paint();
        // A wrong number of colours leaves the top level as it was, since WriteAll gets a bare
        // pointer and cannot check the count.
        if (colors.size() == static_cast<size_t>(top.width()) * static_cast<size_t>(top.height()))
            top.WriteAll(colors.data());
    });
}

void Texture::PaintTopLevelsLater(std::function<void(int element, PixelBuffer& top)> paint) {
    // A paint still waiting is replaced and never runs.
    pending_ = std::move(paint);
    ++applyCount_;
}

void Texture::PaintPending() const {
    if (!pending_)
        return;
    // pending_ must be empty before painting starts: MutableLevel and RebuildMips below both come
    // back here and would otherwise recurse without end. The explicit null is needed because a
    // moved-from std::function may still hold something.
    const auto paint = std::move(pending_);
    pending_ = nullptr;
    auto& self = const_cast<Texture&>(*this); // painting fills in what the texture already is
    for (int element = 0; element < elementCount(); ++element)
        if (PixelBuffer* top = self.MutableLevel(element, 0))
            paint(element, *top);
    self.RebuildMips();
}

const PixelBuffer* Texture::Level(int element, int mip) const {
    PaintPending();
    if (element < 0 || element >= elementCount())
        return nullptr;
    const auto& chain = elements_[static_cast<size_t>(element)];
    // Tested against the chain rather than mipCount_, which keeps its value after the levels are
    // dropped.
    if (mip < 0 || mip >= static_cast<int>(chain.size()))
        return nullptr;
    return &chain[static_cast<size_t>(mip)];
}

PixelBuffer* Texture::MutableLevel(int element, int mip) {
    return const_cast<PixelBuffer*>(static_cast<const Texture*>(this)->Level(element, mip));
}

std::string Texture::Label() const {
    if (!path().empty())
        return "'" + path() + "'";
    if (!name().empty())
        return "'" + name() + "'";
    return std::string("(unnamed ") + Kind() + ")";
}

const PixelBuffer* Texture::CheckedLevel(int element, int mip, std::string_view call) const {
    // Checked before Level, so a refused call does not set off a waiting paint.
    if (!readable_) {
        Log::Error("{}.{}: texture {} is not readable", Kind(), call, Label());
        return nullptr;
    }
    const PixelBuffer* level = Level(element, mip);
    if (!level)
        Log::Error("{}.{}: texture {} has no element {} mip level {} ({} x {} levels)", Kind(), call, Label(),
                   element, mip, elementCount(), mipCount_);
    return level;
}

PixelBuffer* Texture::CheckedMutableLevel(int element, int mip, std::string_view call) {
    return const_cast<PixelBuffer*>(CheckedLevel(element, mip, call));
}

std::vector<Color> Texture::ReadAll(int element, int mip, std::string_view call) const {
    std::vector<Color> out;
    const PixelBuffer* level = CheckedLevel(element, mip, call);
    if (!level)
        return out;
    const size_t width = static_cast<size_t>(level->width());
    out.resize(width * static_cast<size_t>(level->height()));
    for (int y = 0; y < level->height(); ++y)
        level->ReadRow(0, y, level->width(), out.data() + static_cast<size_t>(y) * width);
    return out;
}

void Texture::WriteAll(const std::vector<Color>& colors, int element, int mip, std::string_view call) {
    PixelBuffer* level = CheckedMutableLevel(element, mip, call);
    if (!level)
        return;
    const size_t expected = static_cast<size_t>(level->width()) * static_cast<size_t>(level->height());
    if (colors.size() != expected) {
        Log::Error("{}.{}: texture {} needs {} colours for mip level {}, got {}", Kind(), call, Label(),
                   expected, mip, colors.size());
        return;
    }
    level->WriteAll(colors.data());
}

void Texture::RebuildMips() {
    PaintPending();
    // Goes from large to small, as each level is averaged from the one just rebuilt above it; an
    // emptied chain is passed over.
    for (auto& chain : elements_)
        for (size_t mip = 1; mip < chain.size(); ++mip)
            chain[mip] = chain[mip - 1].Downsampled();
}

void Texture::ApplyLevels(bool updateMipmaps, bool makeNoLongerReadable) {
    if (!readable_) {
        Log::Error("{}.Apply: texture {} is not readable", Kind(), Label());
        return;
    }
    if (updateMipmaps)
        RebuildMips();
    ++applyCount_;
    // Comes last and changes only the flag: the levels stay allocated and Level still returns
    // them.
    if (makeNoLongerReadable)
        readable_ = false;
}

} // namespace engine
