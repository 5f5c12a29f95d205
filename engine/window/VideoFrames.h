#pragma once
// The pictures of the playing video players, drawn over the 3D frame and under the canvases
// (subtitles stay readable): each movie fitted to the screen on black. A movie whose file has a
// decodable video stream shows its frame at the player's clock; one without (the placeholder
// movies) shows black for as long as it plays. Players are looked for every few frames, so the
// search costs nothing per frame.

#include "engine/core/Object.h"
#include "engine/video/VideoFrameDecoder.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace gl {
class GlRenderer;
}
class VideoPlayer;

class VideoFrames {
public:
    explicit VideoFrames(gl::GlRenderer& renderer) : renderer_(renderer) {}
    ~VideoFrames();
    VideoFrames(const VideoFrames&) = delete;
    VideoFrames& operator=(const VideoFrames&) = delete;

    /// Draws every playing movie over the frame.
    void Draw();

private:
    struct Movie {
        Ref<VideoPlayer> player;
        std::string path;
        std::unique_ptr<VideoFrameDecoder> decoder; // null: no picture in the file
        GLuint texture = 0;
        int uploaded = -1;
    };
    void FindPlayers();
    void Show(Movie& movie);

    gl::GlRenderer& renderer_;
    std::vector<Movie> movies_;
    int frames_ = 0;
};

} // namespace engine
