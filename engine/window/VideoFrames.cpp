/*
 * Keeps one entry for each video player found and, for those active, prepared and playing, queues
 * a black quad over the whole frame with the movie's current picture on top. Draw refreshes the
 * list, begins the overlay and hands each playing entry to Show, which opens a decoder when the
 * path changes and uploads the picture when the decoder's version does. The entries own their GL
 * textures, so this object must be destroyed while the GL context still exists.
 */
#include "engine/window/VideoFrames.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/video/VideoPlayer.h"

#include <algorithm>

namespace engine {

VideoFrames::~VideoFrames() {
    for (Movie& movie : movies_)
        if (movie.texture)
            glDeleteTextures(1, &movie.texture);
}

void VideoFrames::FindPlayers() {
    // Movie has no destructor that frees its texture, so an entry whose player is gone deletes it
    // here, before it is erased.
    std::erase_if(movies_, [](const Movie& m) {
        if (m.player)
            return false;
        if (m.texture)
            glDeleteTextures(1, &m.texture);
        return true;
    });
    for (VideoPlayer* player : FindObjectsOfType<VideoPlayer>()) {
        const bool known =
            std::any_of(movies_.begin(), movies_.end(), [player](const Movie& m) { return m.player.Get() == player; });
        if (!known) {
            Movie movie;
            movie.player = player;
            movies_.push_back(std::move(movie));
        }
    }
}

void VideoFrames::Draw() {
    // Every sixth of a second at 60 frames a second: a movie shows at most that late.
    if (frames_++ % 10 == 0)
        FindPlayers();
    bool begun = false;
    for (Movie& movie : movies_) {
        VideoPlayer* player = movie.player.Get();
        if (!player || !player->isActiveAndEnabled() || !player->isPlaying() || !player->isPrepared())
            continue;
        // The overlay begins once, at the first movie to show; a frame without one never touches
        // the renderer.
        if (!begun)
            renderer_.BeginOverlay();
        begun = true;
        Show(movie);
    }
}

void VideoFrames::Show(Movie& movie) {
    VideoPlayer& player = *movie.player.Get();
    const std::string path = player.ResolvedPath();
    if (path != movie.path) {
        // Stored before the file is opened, so one that fails is tried once and not again on every
        // frame.
        movie.path = path;
        // The count belongs to the old decoder; -1 makes the new one's first picture upload.
        movie.uploaded = -1;
        movie.decoder = std::make_unique<VideoFrameDecoder>();
        std::string why;
        if (!movie.decoder->Open(path, why)) {
            Log::Info("[Window] No picture to show, black while it plays: {}", why);
            movie.decoder.reset();
        }
    }
    const float w = static_cast<float>(renderer_.frameWidth());
    const float h = static_cast<float>(renderer_.frameHeight());
    gl::GlQuadBatch& batch = renderer_.Batch();
    const GLuint white = renderer_.Textures().White();
    // Black goes in first: it fills the bars beside the picture, and is all that shows when there
    // is no decoder or no frame for this time.
    batch.Add(gl::QuadCorners{Vector3(0, 0, 0), Vector3(0, h, 0), Vector3(w, h, 0), Vector3(w, 0, 0)},
              Vector4(0, 0, 1, 1), Color(0, 0, 0, 1), white);
    VideoFrameDecoder* decoder = movie.decoder.get();
    if (!decoder || !decoder->FrameAt(player.time()))
        return;
    if (movie.texture == 0) {
        glGenTextures(1, &movie.texture);
        glBindTexture(GL_TEXTURE_2D, movie.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (movie.uploaded != decoder->version()) {
        batch.Flush(); // the texture changes under quads already collected
        glBindTexture(GL_TEXTURE_2D, movie.texture);
        // Rows of four-byte pixels are multiples of 4 at any width, so no row padding is expected.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, decoder->width(), decoder->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     decoder->rgba().data());
        movie.uploaded = decoder->version();
    }
    // Fitted inside the screen, its shape kept.
    const float aspect = static_cast<float>(decoder->width()) / static_cast<float>(std::max(decoder->height(), 1));
    // Full width is tried first, then full height if that is too tall: a 640x480 movie on a
    // 1920x1080 frame would be 1440 high, so it becomes 1440x1080 with x at 240.
    float mw = w, mh = w / aspect;
    if (mh > h) {
        mh = h;
        mw = h * aspect;
    }
    const float x = (w - mw) * 0.5f, y = (h - mh) * 0.5f;
    // Picture rows run from the top.
    batch.Add(gl::QuadCorners{Vector3(x, y, 0), Vector3(x, y + mh, 0), Vector3(x + mw, y + mh, 0), Vector3(x + mw, y, 0)},
              Vector4(0, 1, 1, 0), Color(1, 1, 1, 1), movie.texture);
}

} // namespace engine
