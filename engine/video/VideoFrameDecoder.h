#pragma once
// The pictures of a movie file, decoded with libavformat and libavcodec into RGBA for drawing:
// FrameAt(t) gives the frame shown at t seconds, decoding forward from the last one and seeking
// back only when asked for an earlier time. A file without a decodable video stream (the
// placeholder movies) does not open, and the window shows black for the clip's length instead.

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

class VideoFrameDecoder {
public:
    VideoFrameDecoder() = default;
    ~VideoFrameDecoder();
    VideoFrameDecoder(const VideoFrameDecoder&) = delete;
    VideoFrameDecoder& operator=(const VideoFrameDecoder&) = delete;

    /// Opens the movie; false with `error` set when it has no video stream that decodes.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool isOpen() const { return codec_ != nullptr; }

    /// Brings the picture to the frame shown at `seconds`; false when there is none yet (or the
    /// file ended before any).
    bool FrameAt(double seconds);
    /// The current picture: width x height x 4 bytes, rows from the top.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Grows with every new picture, so a texture is uploaded only then.
    int version() const { return version_; }
    /// When the current picture starts, in seconds.
    double frameTime() const { return frameTime_; }

private:
    /// Decodes the next frame into `next_`; false at the end of the file.
    bool DecodeNext();
    void Convert();
    void Rewind();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* next_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0.0;
    double nextTime_ = -1.0; // the time of the decoded frame in next_, -1 when none
    double frameTime_ = -1.0;
    bool ended_ = false;
    std::vector<std::uint8_t> rgba_;
    int width_ = 0;
    int height_ = 0;
    int version_ = 0;
};

} // namespace engine
