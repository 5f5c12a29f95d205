#pragma once
// Where a frame's drawing time goes, pass by pass, for measuring the window's speed. Switched on
// by the environment (`BRISAL_PASS_TIMES=1`, as scripts/measure_window.sh --passes sets it), it
// waits for the driver at each mark (glFinish), so a pass's time is its own and not the one
// queued before it; that wait slows the frames, so the figures of a timed run are read for where
// the time goes, never as its frame rate. Beside the wall time it sums the processor time the whole
// program (the driver's rasterising threads with it) spent in each pass: on a machine shared with
// other work the wall time stretches with the load, the work done much less, so two builds are
// compared by the second. Off, each mark costs a test of a flag.

#include <chrono>
#include <map>
#include <string_view>

namespace engine::gl {

class GlPassTimes {
public:
    /// True when the passes are timed.
    static bool On();
    /// Starts timing a frame.
    static void Start();
    /// The share of the screen the 3D picture is held at while measuring (`BRISAL_PICTURE_SCALE`,
    /// 0.05 to 1, as scripts/measure_window.sh --picture-scale sets it), whatever the dynamic
    /// resolution asks: the waits of timed passes slow the frames and the controller then lowers
    /// the picture, so two runs would time pictures of other sizes. 0 when not held.
    static float HeldPictureScale();
    /// Ends the pass `name` (a literal: it is kept) since the last mark or the start.
    static void Mark(const char* name);
    /// Counts a draw of `vertices` vertices handed to the driver in the pass being timed.
    static void CountDraw(long vertices) {
        if (On()) {
            ++Get().pending.draws;
            Get().pending.vertices += vertices;
        }
    }
    /// Counts `bytes` of vertices or pixels uploaded in the pass being timed.
    static void CountUpload(long bytes) {
        if (On()) {
            ++Get().pending.uploads;
            Get().pending.uploadBytes += bytes;
        }
    }
    /// Ends a frame whose 3D picture was `pictureShare` of the screen's width (0 for none); every
    /// `kFrames` frames of one kind (with a picture or without) the passes' means are logged with
    /// the picture's mean share, by which the scene's passes scale, and counting starts again.
    static void EndFrame(double pictureShare);

    static constexpr int kFrames = 300;

private:
    /// What a pass handed to the driver: the work that does not shrink with the picture's pixels.
    struct Work {
        long draws = 0;
        long vertices = 0;
        long uploads = 0;
        long uploadBytes = 0;
        Work& operator+=(const Work& other) {
            draws += other.draws;
            vertices += other.vertices;
            uploads += other.uploads;
            uploadBytes += other.uploadBytes;
            return *this;
        }
    };
    struct State {
        std::map<std::string_view, double> sums; // milliseconds, by pass in the order of their names
        std::map<std::string_view, double> processorSums; // the program's processor milliseconds
        std::chrono::steady_clock::time_point last;
        double lastProcessor = 0.0;
        double pictureShares = 0.0;
        bool picture = false; // whether the frames counted drew a 3D picture
        std::map<std::string_view, double> frameSums; // the frame being drawn's
        std::map<std::string_view, double> frameProcessorSums;
        std::map<std::string_view, Work> work;      // by pass, over the frames counted
        std::map<std::string_view, Work> frameWork; // the frame being drawn's
        Work pending;                               // since the last mark
        int frames = 0;
    };
    static State& Get();
    /// The processor time the program has used, in milliseconds, over all its threads.
    static double ProcessorMs();
};

} // namespace engine::gl
