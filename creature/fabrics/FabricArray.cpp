#include "creature/fabrics/FabricArray.h"

#include "creature/fabrics/Fabric.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture2DArray.h"

#include <algorithm>
#include <array>

namespace brisal {

std::shared_ptr<engine::RenderTexture> FabricArray::MakeScratchTarget(int width, int height) {
    auto target = std::make_shared<engine::RenderTexture>(width, height, 0, engine::RenderTextureFormat::Default,
                                                          engine::RenderTextureReadWrite::Linear);
    target->useMipMap = true;
    target->Create();
    return target;
}

std::shared_ptr<engine::Texture2D> FabricArray::MakeScratchImage(int width, int height) {
    return std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, true);
}

std::shared_ptr<engine::Texture2DArray> FabricArray::Bake(const Fabric& fabric,
                                                          std::shared_ptr<engine::RenderTexture>& scratchTarget,
                                                          std::shared_ptr<engine::Texture2D>& scratchImage,
                                                          std::string_view owner) {
    ReportMissing(fabric, owner);
    const int width = fabric.Albedo ? fabric.Albedo->width() : kScratchSize;
    const int height = fabric.Albedo ? fabric.Albedo->height() : kScratchSize;
    auto array = std::make_shared<engine::Texture2DArray>(width, height, 3, engine::TextureFormat::RGBA32, true);

    // The scratch buffers take the array's size, so that every layer is scaled into it and the
    // copies below match level for level.
    if (!scratchTarget || scratchTarget->width() != width || scratchTarget->height() != height)
        scratchTarget = MakeScratchTarget(width, height);
    if (!scratchImage || scratchImage->width() != width || scratchImage->height() != height)
        scratchImage = MakeScratchImage(width, height);

    // Drawn when the array's pixels are first read: a headless run never reads them. A layer
    // texture without pixels (one kept in a picture file) takes the drawing below, which logs it
    // and leaves in the layer what the scratch target held.
    const std::array<std::shared_ptr<engine::Texture2D>, 3> sources{fabric.Albedo, fabric.Normal, fabric.Smoothness};
    if (std::all_of(sources.begin(), sources.end(), [](const auto& t) { return !t || t->hasLevels(); })) {
        engine::Graphics::BlitToSlicesLater({sources.begin(), sources.end()}, *array);
        return array;
    }

    const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(scratchTarget);
    const std::array<const engine::Texture2D*, 3> layers{fabric.Albedo.get(), fabric.Normal.get(),
                                                         fabric.Smoothness.get()};
    for (int layer = 0; layer < 3; ++layer) {
        const engine::Texture2D* texture = layers[static_cast<size_t>(layer)];
        if (!texture)
            continue;
        engine::Graphics::Blit(texture, scratchTarget.get());
        if (engine::Graphics::copyTextureSupported()) {
            // The device copy takes every level, so the image's mips are built once, by Apply.
            scratchImage->ReadPixels(0, 0, width, height, 0, 0, false);
            scratchImage->Apply();
            engine::Graphics::CopyTexture(*scratchImage, 0, *array, layer);
        } else if (engine::PixelBuffer* to = array->MutableLevel(layer, 0); to && scratchTarget->Pixels()) {
            // Only the top level is taken here: the target's bytes go straight into the layer, the
            // same bytes the read into the image and the colour copy made (8 bits go to a float
            // and back unchanged), without the image's mips that nothing read.
            to->CopyPixelsFrom(*scratchTarget->Pixels());
        }
    }
    engine::RenderTexture::SetActive(previous);
    // Device copies brought every mip level along; pixel copies filled the top level only.
    array->Apply(!engine::Graphics::copyTextureSupported());
    return array;
}

void FabricArray::ReportMissing(const Fabric& fabric, std::string_view owner) {
    const std::string& id = fabric.gameObject()->name();
    if (!fabric.Albedo)
        engine::Log::Error("[{}] fabric '{}' has no Albedo; its array is {}x{} and that layer stays black", owner, id,
                           kScratchSize, kScratchSize);
    if (!fabric.Normal)
        engine::Log::Error("[{}] fabric '{}' has no Normal; layer 1 of its array stays black", owner, id);
    if (!fabric.Smoothness)
        engine::Log::Error("[{}] fabric '{}' has no Smoothness; layer 2 of its array stays black", owner, id);
}

} // namespace brisal
