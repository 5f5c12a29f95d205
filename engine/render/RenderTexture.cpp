/*
 * Keeps a texture's pixel levels absent until something needs them, and tracks the current read
 * target and the temporaries in the current engine's render state. Drawing and activation both go
 * through Create, which allocates once and leaves an existing target's pixels alone. Temporaries
 * stay in the pool for reuse: handing one back only clears its in-use flag.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/RenderWorld.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
// Runs while the base class is being constructed, so the texture never gets a side below 1: a 0x64
// request logs an error and becomes 1x64.
int CheckSize(int value, const char* what) {
    if (value >= 1)
        return value;
    Log::Error("RenderTexture: {} {} is below 1; using 1", what, value);
    return 1;
}
RenderTargetState& State() {
    return RenderWorld::Get().targets;
}
} // namespace

RenderTexture::RenderTexture(int w, int h, int depthBits, RenderTextureFormat format,
                             RenderTextureReadWrite rw)
    : Texture(CheckSize(w, "width"), CheckSize(h, "height"), 1, 4, false,
              rw == RenderTextureReadWrite::Linear),
      depthBits_(depthBits), format_(format), readWrite_(rw) {
    ClearLevels(); // pixels exist only once created
}

bool RenderTexture::Create() {
    if (!created_) {
        AllocateLevels();
        created_ = true;
    }
    return true;
}

void RenderTexture::Release() {
    ClearLevels();
    created_ = false;
}

const PixelBuffer* RenderTexture::Pixels() const {
    // Release and the constructor leave no levels, so level 0 is asked for only while the flag is
    // set.
    return created_ ? Level(0, 0) : nullptr;
}

PixelBuffer* RenderTexture::DrawTarget() {
    Create();
    return MutableLevel(0, 0);
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() {
    return State().active;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
    // Null selects the screen, which has nothing to allocate.
    if (target)
        target->Create();
    State().active = std::move(target);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int w, int h, int depthBits,
                                                           RenderTextureFormat format,
                                                           RenderTextureReadWrite rw) {
    for (auto& slot : State().pool) {
        const RenderTexture& t = *slot.target;
        if (!slot.inUse && t.width() == w && t.height() == h && t.depth() == depthBits &&
            t.format() == format && t.readWrite() == rw) {
            // The pixels are not cleared here: the new holder finds what the last one left.
            slot.inUse = true;
            return slot.target;
        }
    }
    auto target = std::make_shared<RenderTexture>(w, h, depthBits, format, rw);
    // The number is the pool size before the push, so the first temporary of 256x128 is
    // "TempBuffer 0 256x128".
    target->SetName(fmt::format("TempBuffer {} {}x{}", State().pool.size(), w, h));
    target->Create();
    State().pool.push_back({target, true});
    return target;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
    auto& pool = State().pool;
    auto it = std::find_if(pool.begin(), pool.end(), [&](const auto& slot) { return slot.target == target; });
    // Null matches no slot, and a target given back twice is found with its flag already cleared;
    // both end here.
    if (it == pool.end() || !it->inUse) {
        Log::Error("RenderTexture.ReleaseTemporary: {} is not a temporary render texture in use",
                   target ? target->Label() : std::string("null"));
        return;
    }
    it->inUse = false;
}

int RenderTexture::temporaryInUse() {
    const auto& pool = State().pool;
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const auto& s) { return s.inUse; }));
}

} // namespace engine
