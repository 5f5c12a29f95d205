#pragma once
// The `brisal` command line.

#include <optional>
#include <string>
#include <vector>

namespace brisal {

struct CommandLine {
    bool help = false;
    int frames = -1;     // run this many frames
    double seconds = -1; // or this many seconds of game time
    std::string dataDir;
    std::string saveDir;
    std::string inputFile;
    std::string platform;
    unsigned seed = 1;
    std::string logLevel = "info";
    std::vector<std::string> errors;

    static CommandLine Parse(int argc, const char* const* argv);
    static const char* Usage();
};

} // namespace brisal
