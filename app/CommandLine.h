#pragma once
// The `brisal` command line.

#include <optional>
#include <string>
#include <vector>

namespace brisal {

struct CommandLine {
    /// The longest run --seconds may ask for (about 115 days), as for an input script's times.
    static constexpr double kMaxSeconds = 1e7;

    bool help = false;
    int frames = -1;     // run this many frames
    double seconds = -1; // or this many seconds of game time
    std::string dataDir;
    std::string saveDir;
    std::string inputFile;
    std::string platform;
    unsigned seed = 1;
    std::string logLevel = "info";
    bool window = false;         // play in a window
    std::string screenshotPath;  // write a PNG of a frame
    int screenshotFrame = -1;    // which frame; -1: the last one
    std::string bakeScene;       // bake this scene's navigation mesh instead of playing
    bool cookData = false;       // write the data folder's cooked files instead of playing
    std::string flowFile;        // play this flow and check it instead of one run
    bool strict = false;         // a malformed input-script line or an error line fails the run
    std::string reportTypesPath; // write the component types that woke (a flow: in any of its runs)
    std::vector<std::string> errors;

    static CommandLine Parse(int argc, const char* const* argv);
    static const char* Usage();
};

} // namespace brisal
