/*
 * Maps the engine's textures to GL ones: plain textures are uploaded from their picture file or
 * pixels, render textures get a framebuffer of their own. Get is the way in for drawing and picks
 * the path by type, while TargetOf gives the framebuffer itself. Both caches are keyed by the
 * object's address, so each entry also watches its owner to notice when that address has been
 * reused. Sweep advances the frame count that limits Get's copies of blitted pixels, and now and
 * then frees entries whose owner is gone. Init must run before Get, which falls back on the white
 * texture.
 */
#include "engine/render/gl/GlTextures.h"

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlPassTimes.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::gl {

// Keeps the target when size, format and kind of depth all match; otherwise everything is rebuilt
// and the old contents are lost. A rebuild leaves framebuffer 0 bound, a reuse leaves the binding
// alone, so callers bind what they need afterwards. Sizes below 1 become 1.
bool GlTarget::Ensure(int w, int h, GLenum colorFormat, bool depthTexture) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (framebuffer != 0 && width == w && height == h && format == colorFormat && depthIsTexture == depthTexture)
        return true;
    // Must come before the fields are overwritten: Destroy reads the old depthIsTexture to know
    // how to delete the old depth.
    Destroy();
    width = w;
    height = h;
    format = colorFormat;
    depthIsTexture = depthTexture;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), w, h, 0, GL_RGBA,
                 colorFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depthTexture) {
        // Read texel by texel (occlusion, focus, motion, the scan wave), never filtered.
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    } else {
        // Depth that is not sampled lives in a renderbuffer, which here also carries a stencil;
        // the texture kind has none.
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Destroying an incomplete target puts framebuffer back to 0, so the next Ensure tries again
    // instead of reusing it.
    if (!complete)
        Destroy();
    return complete;
}

// The depth name is a texture or a renderbuffer, and the two are deleted by different calls. Names
// are zeroed, so calling this twice does no harm.
void GlTarget::Destroy() {
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (color)
        glDeleteTextures(1, &color);
    if (depth && depthIsTexture)
        glDeleteTextures(1, &depth);
    else if (depth)
        glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
    width = height = 0;
}

GlTextures::~GlTextures() {
    for (auto& [key, entry] : textures_)
        glDeleteTextures(1, &entry.id);
    for (auto& [key, entry] : targets_)
        entry.target.Destroy();
    if (white_)
        glDeleteTextures(1, &white_);
}

// One opaque white texel, which leaves a colour multiplied by it unchanged, so an untextured draw
// can use the same path.
void GlTextures::Init() {
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Returns the GL texture to sample: white for null or for a render texture whose target cannot be
// made, the target's colour for a render texture, and otherwise the uploaded copy, refreshed when
// it is out of date.
GLuint GlTextures::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture)
        return white_;
    if (auto* target = dynamic_cast<RenderTexture*>(texture.get())) {
        GlTarget* made = TargetOf(std::static_pointer_cast<RenderTexture>(texture));
        if (!made)
            return white_;
        // TargetOf has just made or refreshed this entry, so the lookup finds it.
        TargetEntry& entry = targets_[texture.get()];
        // Blits change the pixels without a count to follow, so a shown one is copied once a frame.
        if (!entry.cameraDrawn && entry.copiedFrame != frames_ && target->Pixels()) {
            // Stamped before the copy, so pixels that CopyBlitted turns down are not tried again
            // until the next frame.
            entry.copiedFrame = frames_;
            CopyBlitted(*target, entry);
        }
        return made->color;
    }
    Entry& entry = textures_[texture.get()];
    if (entry.id != 0 && entry.owner.expired()) {
        // Another texture now lives where a freed one was.
        glDeleteTextures(1, &entry.id);
        // The id goes back to 0, which sends the new texture through Upload below even if its
        // apply count equals the old one's.
        entry = Entry{};
    }
    // A changed apply count means new pixels: an entry uploaded at count 3 is uploaded again once
    // the texture reports 4.
    if (entry.id == 0 || entry.applied != texture->applyCount()) {
        entry.owner = texture;
        return Upload(*texture, entry);
    }
    return entry.id;
}

namespace {
// Decodes a texture's picture file as RGBA rows bottom first, as GL reads them; false with a
// logged error (the texture then draws clear, and play goes on).
bool DecodePicture(const Texture& texture, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // libpng's simplified reading has two steps: this one reads the header, which gives the size
    // the buffer needs, and the finish call below decodes into it.
    if (png_image_begin_read_from_file(&png, texture.pictureFile().c_str())) {
        png.format = PNG_FORMAT_RGBA;
        width = static_cast<int>(png.width);
        height = static_cast<int>(png.height);
        // Four bytes a pixel: a picture 2 wide and 3 high takes 24 bytes, with a stride of -8
        // below.
        rgba.resize(PNG_IMAGE_SIZE(png));
        // A negative stride writes the last row first.
        const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
        if (png_image_finish_read(&png, nullptr, rgba.data(), stride, nullptr))
            return true;
    }
    Log::Error("Texture {}: the picture file '{}' cannot be decoded ({}); it is drawn clear", texture.Label(),
               texture.pictureFile(), png.message);
    // Releases what the first step allocated if the second never ran; it comes after the log line,
    // which reads the message from the same struct.
    png_image_free(&png);
    return false;
}
} // namespace

// Fills the entry's texture from the first source that works: the picture file, then the pixel
// level, then a single clear texel. The GL name is kept across uploads, so only the contents and
// sampling settings change.
GLuint GlTextures::Upload(const Texture& texture, Entry& entry) {
    if (entry.id == 0)
        glGenTextures(1, &entry.id);
    // Recorded before decoding, so a picture that fails is not decoded and logged again on every
    // Get, only after the next apply.
    entry.applied = texture.applyCount();
    glBindTexture(GL_TEXTURE_2D, entry.id);
    const PixelBuffer* level = texture.Level(0, 0);
    std::vector<std::uint8_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
    if (!texture.pictureFile().empty() && DecodePicture(texture, picture, pictureWidth, pictureHeight)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictureWidth, pictureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.data());
    } else if (!level || level->empty()) {
        const unsigned char clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    } else {
        // Rows are kept bottom first, as GL reads them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows of three channels are tightly packed: 5 pixels take 15 bytes, which GL's default
        // alignment of 4 would read as 16 and so skew the picture. Hence the alignment of 1 above.
        const GLenum format = level->channels() == 3 ? GL_RGB : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RGB ? GL_RGB8 : GL_RGBA8, level->width(), level->height(), 0,
                     format, GL_UNSIGNED_BYTE, level->Bytes().data());
    }
    GlPassTimes::CountUpload(level ? static_cast<long>(level->Bytes().size()) : 4L);
    const bool mips = texture.mipmapCount() > 1;
    // Built by GL from the level just uploaded, so this has to follow glTexImage2D. The filter
    // below asks for mipmaps only when they were made, as a texture lacking them would be
    // incomplete.
    if (mips)
        glGenerateMipmap(GL_TEXTURE_2D);
    const bool point = texture.filterMode == FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    // Repeat unless told otherwise; MirrorOnce is drawn as an endless mirror.
    GLint wrap = GL_REPEAT;
    if (texture.wrapMode == TextureWrapMode::Clamp)
        wrap = GL_CLAMP_TO_EDGE;
    else if (texture.wrapMode == TextureWrapMode::Mirror || texture.wrapMode == TextureWrapMode::MirrorOnce)
        wrap = GL_MIRRORED_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return entry.id;
}

// Finds or makes the framebuffer behind a render texture, resized to the texture's present size;
// null when there is no texture or the driver refuses the target.
GlTarget* GlTextures::TargetOf(const std::shared_ptr<RenderTexture>& texture, bool forCamera) {
    if (!texture)
        return nullptr;
    TargetEntry& entry = targets_[texture.get()];
    if (entry.target.framebuffer != 0 && entry.owner.expired()) {
        // The GL objects are deleted before the entry is reset, which would otherwise lose their
        // names.
        entry.target.Destroy();
        entry = TargetEntry{};
    }
    entry.owner = texture;
    // Stays set once a camera has drawn here: from then on Get leaves the target alone, so CPU
    // pixels do not overwrite the camera's picture.
    entry.cameraDrawn = entry.cameraDrawn || forCamera;
    if (!entry.target.Ensure(texture->width(), texture->height()))
        return nullptr;
    return &entry.target;
}

void GlTextures::CopyBlitted(const RenderTexture& texture, TargetEntry& entry) {
    const PixelBuffer* pixels = texture.Pixels();
    // glTexSubImage2D writes into storage already allocated, so only pixels of exactly the
    // target's size are taken; anything else leaves the target as it was.
    if (!pixels || pixels->empty() || pixels->width() != entry.target.width || pixels->height() != entry.target.height ||
        (pixels->channels() != 3 && pixels->channels() != 4))
        return;
    glBindTexture(GL_TEXTURE_2D, entry.target.color);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are kept bottom first, as GL reads them.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels->width(), pixels->height(),
                    pixels->channels() == 3 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, pixels->Bytes().data());
    GlPassTimes::CountUpload(static_cast<long>(pixels->Bytes().size()));
}

// Call once a frame, since Get compares this count to copy blitted pixels once per frame. Every
// 300th call looks for dead owners; until then their GL objects stay allocated.
void GlTextures::Sweep() {
    if (++frames_ % 300 != 0)
        return;
    std::erase_if(textures_, [](auto& item) {
        if (!item.second.owner.expired())
            return false;
        glDeleteTextures(1, &item.second.id);
        return true;
    });
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        // Freed by hand before the erase, and erase returns the next entry, so the loop does not
        // step past one.
        it->second.target.Destroy();
        it = targets_.erase(it);
    }
}

} // namespace engine::gl
