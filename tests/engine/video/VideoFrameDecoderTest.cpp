// Movie pictures for the window: a small movie made here (MPEG-1 video, red for 0.4 s then
// green) decodes to the frame of the asked time, forward and back; a header-only movie, which has
// no video stream, does not open; the shipped intro and outro (scripts/make_movies.py) show
// pictures for as long as their sequences need.

#include "engine/video/Mp4Header.h"
#include "engine/video/VideoFrameDecoder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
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

TEST(VideoFrameDecoderTest, AMovieWithoutPicturesDoesNotOpen) {
    brisal::test::TempFolder folder;
    const std::string path = (folder / "header-only.mp4").string();
    // ftyp, then a moov holding only a movie header box (3 s at 1000 a second), then a few bytes.
    const unsigned char header[] = {0, 0, 0, 20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 2, 0,
                                    'i', 's', 'o', 'm', 0, 0, 0, 36, 'm', 'o', 'o', 'v', 0, 0, 0, 28,
                                    'm', 'v', 'h', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 3, 0xe8, 0, 0, 0x0b, 0xb8, 0, 0, 0, 12, 'm', 'd', 'a', 't',
                                    'n', 'o', 'n', 'e'};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    VideoFrameDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open(path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(decoder.FrameAt(0.0));
    EXPECT_FALSE(decoder.Open(brisal::test::DataFolder() + "/StreamingAssets/NoSuchMovie.mp4", error));
    EXPECT_NE(error.find("does not open"), std::string::npos) << error;
}

// The mean of the picture's red, green and blue.
double Brightness(const VideoFrameDecoder& d) {
    double sum = 0;
    for (size_t i = 0; i < d.rgba().size(); i += 4)
        sum += d.rgba()[i] + d.rgba()[i + 1] + d.rgba()[i + 2];
    return sum / (3.0 * static_cast<double>(d.rgba().size() / 4));
}

// The intro shows its saving notice from 110 s to 120 s of its clock and the outro starts its
// last subtitles after 104 s: the shipped movies state a length past those times (the game's
// clock runs to it) and show a picture, not black, all the way there, one that changes as it goes.
TEST(VideoFrameDecoderTest, TheShippedMoviesShowPicturesThroughTheirSequences) {
    struct Case {
        const char* file;
        double lastCue; // the sequence's last timed step
    };
    for (const Case& movie : {Case{"BrisalIntro.mp4", 120.0}, Case{"BrisalOutro.mp4", 104.0}}) {
        const std::string path = brisal::test::DataFolder() + "/StreamingAssets/" + movie.file;
        engine::MovieHeader header;
        std::string error;
        ASSERT_TRUE(engine::ReadMovieHeaderFile(path, header, error)) << movie.file << ": " << error;
        EXPECT_GT(header.Seconds(), movie.lastCue + 2.0) << movie.file;

        VideoFrameDecoder decoder;
        ASSERT_TRUE(decoder.Open(path, error)) << movie.file << ": " << error;
        EXPECT_LE(decoder.width(), 640) << movie.file << " is bigger than a stand-in needs";
        double previous = -1;
        int changes = 0;
        for (double t = 1.0; t < header.Seconds() - 0.5; t += 7.0) {
            ASSERT_TRUE(decoder.FrameAt(t)) << movie.file << " at " << t << " s";
            EXPECT_GT(decoder.frameTime(), t - 1.0) << movie.file << " has no frame near " << t << " s";
            const double brightness = Brightness(decoder);
            EXPECT_GT(brightness, 10.0) << movie.file << " is black at " << t << " s";
            if (previous >= 0 && std::abs(brightness - previous) > 1.0)
                ++changes;
            previous = brightness;
        }
        EXPECT_GE(changes, 5) << movie.file << " hardly changes";
    }
}

} // namespace
