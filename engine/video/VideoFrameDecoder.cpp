/*
 * Decodes a file's video stream forwards and keeps one RGBA picture, the latest that starts by the
 * requested time. Open sets up the demuxer and decoder; FrameAt then pulls frames through
 * DecodeNext, which holds one decoded frame ahead in next_, and Convert writes it to rgba_ once
 * its time has come. A negative nextTime_ means no frame is waiting, a negative frameTime_ that
 * none has been shown since opening or rewinding.
 */
#include "engine/video/VideoFrameDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

namespace engine {

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
} // namespace

VideoFrameDecoder::~VideoFrameDecoder() {
    Close();
}

void VideoFrameDecoder::Close() {
    if (scaler_)
        sws_freeContext(scaler_);
    // sws_freeContext takes the pointer by value, so unlike the calls below it cannot null the
    // member.
    scaler_ = nullptr;
    if (next_)
        av_frame_free(&next_);
    if (packet_)
        av_packet_free(&packet_);
    if (codec_)
        avcodec_free_context(&codec_);
    if (format_)
        avformat_close_input(&format_);
    stream_ = -1;
    nextTime_ = frameTime_ = -1.0;
    ended_ = false;
    rgba_.clear();
    width_ = height_ = 0;
}

bool VideoFrameDecoder::Open(const std::string& path, std::string& error) {
    Close();
    int result = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    // No Close is needed here: avformat_open_input frees the context and nulls the pointer when it
    // fails.
    if (result < 0) {
        error = fmt::format("'{}' does not open: {}", path, AvError(result));
        return false;
    }
    if ((result = avformat_find_stream_info(format_, nullptr)) < 0) {
        error = fmt::format("'{}' has no readable streams: {}", path, AvError(result));
        Close();
        return false;
    }
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) {
        error = fmt::format("'{}' has no video stream that decodes", path);
        Close();
        return false;
    }
    codec_ = avcodec_alloc_context3(decoder);
    AVStream* stream = format_->streams[stream_];
    if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0 ||
        avcodec_open2(codec_, decoder, nullptr) < 0 || codec_->width <= 0 || codec_->height <= 0) {
        error = fmt::format("'{}': its video stream does not decode", path);
        Close();
        return false;
    }
    timeBase_ = av_q2d(stream->time_base);
    next_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    width_ = codec_->width;
    height_ = codec_->height;
    rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    return true;
}

bool VideoFrameDecoder::DecodeNext() {
    while (!ended_) {
        const int got = avcodec_receive_frame(codec_, next_);
        if (got == 0) {
            const int64_t pts = next_->best_effort_timestamp != AV_NOPTS_VALUE ? next_->best_effort_timestamp : next_->pts;
            // A frame without a timestamp is placed 1/25 s after the shown one (2.0 gives 2.04),
            // or at 0 when none is shown.
            nextTime_ = pts == AV_NOPTS_VALUE ? (frameTime_ < 0 ? 0.0 : frameTime_ + 1.0 / 25.0)
                                              : static_cast<double>(pts) * timeBase_;
            return true;
        }
        if (got == AVERROR_EOF) {
            ended_ = true;
            break;
        }
        // The decoder wants more data.
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            // After this null packet the decoder hands out its held frames, then AVERROR_EOF,
            // which ends the loop.
            avcodec_send_packet(codec_, nullptr); // drain what it still holds
            continue;
        }
        if (packet_->stream_index == stream_)
            avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
    }
    nextTime_ = -1.0;
    return false;
}

void VideoFrameDecoder::Convert() {
    // The scaler is reused while the frame's size and format stay the same; the output keeps the
    // size set in Open.
    scaler_ = sws_getCachedContext(scaler_, next_->width, next_->height, static_cast<AVPixelFormat>(next_->format),
                                   width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_)
        return;
    uint8_t* planes[4] = {rgba_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width_ * 4, 0, 0, 0};
    sws_scale(scaler_, next_->data, next_->linesize, 0, next_->height, planes, strides);
    frameTime_ = nextTime_;
    ++version_;
}

void VideoFrameDecoder::Rewind() {
    av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
    // Drops frames from before the seek and lets a drained decoder accept packets again.
    avcodec_flush_buffers(codec_);
    ended_ = false;
    nextTime_ = frameTime_ = -1.0;
}

bool VideoFrameDecoder::FrameAt(double seconds) {
    if (!codec_)
        return false;
    if (frameTime_ >= 0 && seconds + 1e-6 < frameTime_)
        Rewind();
    // Past the end of the stream the last picture still counts as the answer.
    if (nextTime_ < 0 && !DecodeNext())
        return frameTime_ >= 0;
    // Take every decoded frame that starts by `seconds`; the last of them is shown.
    while (nextTime_ >= 0 && nextTime_ <= seconds + 1e-6) {
        // With 0.0 shown and 0.04 waiting at 25 frames per second, a request for 0.1 converts 0.04
        // and 0.08 and leaves 0.12 waiting.
        Convert();
        if (!DecodeNext())
            break;
    }
    return frameTime_ >= 0;
}

} // namespace engine
