// Movie pictures for the window: a small movie made here (MPEG-1 video, red for 0.4 s then
// green) decodes to the frame of the asked time, forward and back; the shipped placeholder
// movies, which have no video stream, do not open.

#include "engine/video/VideoFrameDecoder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using engine::VideoFrameDecoder;

// Writes `frames` frames at 25 a second; the first `redFrames` red, the rest green.
bool WriteMovie(const std::string& path, int frames, int redFrames) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (!codec)
        return false;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = 64;
    c->height = 48;
    c->time_base = AVRational{1, 25};
    c->framerate = AVRational{25, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 5;
    c->max_b_frames = 0;
    c->bit_rate = 400000;
    if (avcodec_open2(c, codec, nullptr) < 0)
        return false;
    AVFrame* frame = av_frame_alloc();
    frame->format = c->pix_fmt;
    frame->width = c->width;
    frame->height = c->height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    FILE* out = std::fopen(path.c_str(), "wb");
    auto drain = [&] {
        while (avcodec_receive_packet(c, packet) == 0) {
            std::fwrite(packet->data, 1, static_cast<size_t>(packet->size), out);
            av_packet_unref(packet);
        }
    };
    for (int i = 0; i < frames; ++i) {
        av_frame_make_writable(frame);
        const bool red = i < redFrames;
        // Red: Y 81, U 90, V 240. Green: Y 145, U 54, V 34.
        const int y = red ? 81 : 145, u = red ? 90 : 54, v = red ? 240 : 34;
        for (int row = 0; row < c->height; ++row)
            for (int col = 0; col < c->width; ++col)
                frame->data[0][row * frame->linesize[0] + col] = static_cast<uint8_t>(y);
        for (int row = 0; row < c->height / 2; ++row)
            for (int col = 0; col < c->width / 2; ++col) {
                frame->data[1][row * frame->linesize[1] + col] = static_cast<uint8_t>(u);
                frame->data[2][row * frame->linesize[2] + col] = static_cast<uint8_t>(v);
            }
        frame->pts = i;
        avcodec_send_frame(c, frame);
        drain();
    }
    avcodec_send_frame(c, nullptr);
    drain();
    const uint8_t endCode[] = {0, 0, 1, 0xb7};
    std::fwrite(endCode, 1, sizeof endCode, out);
    std::fclose(out);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return true;
}

// The centre pixel's red and green.
std::pair<int, int> Centre(const VideoFrameDecoder& d) {
    const size_t at = (static_cast<size_t>(d.height() / 2) * static_cast<size_t>(d.width()) +
                       static_cast<size_t>(d.width() / 2)) * 4;
    return {d.rgba()[at], d.rgba()[at + 1]};
}

TEST(VideoFrameDecoderTest, GivesTheFrameOfTheAskedTimeForwardAndBack) {
    brisal::test::TempFolder folder;
    const std::string path = (folder / "movie.mpg").string();
    ASSERT_TRUE(WriteMovie(path, 25, 10));
    VideoFrameDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    EXPECT_EQ(decoder.width(), 64);
    EXPECT_EQ(decoder.height(), 48);

    struct Step {
        double time;
        bool red;
    };
    for (const Step& step : {Step{0.0, true}, Step{0.2, true}, Step{0.6, false}, Step{0.95, false}, Step{0.1, true}}) {
        ASSERT_TRUE(decoder.FrameAt(step.time)) << step.time;
        const auto [r, g] = Centre(decoder);
        if (step.red) {
            EXPECT_GT(r, 200) << step.time;
            EXPECT_LT(g, 60) << step.time;
        } else {
            EXPECT_LT(r, 60) << step.time;
            EXPECT_GT(g, 200) << step.time;
        }
        EXPECT_LE(decoder.frameTime(), step.time + 1e-6);
    }
    // The same time again decodes nothing new.
    const int version = decoder.version();
    decoder.FrameAt(0.1);
    EXPECT_EQ(decoder.version(), version);
}

TEST(VideoFrameDecoderTest, APlaceholderMovieWithoutPicturesDoesNotOpen) {
    VideoFrameDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open(brisal::test::DataFolder() + "/StreamingAssets/BrisalIntro.mp4", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(decoder.FrameAt(0.0));
    EXPECT_FALSE(decoder.Open(brisal::test::DataFolder() + "/StreamingAssets/NoSuchMovie.mp4", error));
    EXPECT_NE(error.find("does not open"), std::string::npos) << error;
}

} // namespace
