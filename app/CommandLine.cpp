/*
 * Turns the program's arguments into a CommandLine record and gathers each problem as text in its
 * errors list. Parse walks the arguments once, then checks the combinations that depend on several
 * options, so their order on the line does not matter. It neither prints nor exits: the caller has
 * to look at errors before relying on the other fields, because a rejected value may already be
 * stored.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace brisal {

namespace {
// The whole text has to be the number: "12x" stops at the x and fails, although out already holds
// 12. std::from_chars also refuses an empty text, a leading blank or plus sign and a value too
// large for T.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
} // namespace

// The defaults named in this text are written by hand: a change to the seed or log level in the
// struct has to be made here as well. The string is a literal, so the caller frees nothing.
const char* CommandLine::Usage() {
    return "Usage: brisal [options]\n"
           "Plays Brisal headless: loads the first scene of the build list and runs frames.\n"
           "\n"
           "  --help             show this text\n"
           "  --frames N         run N frames, then quit (default 600)\n"
           "  --seconds S        run S seconds of game time, then quit\n"
           "  --data DIR         the data folder (scenes, assets, build list)\n"
           "  --save-dir DIR     the persistent-data folder (saves); default $XDG_DATA_HOME/brisal; one\n"
           "                     game at a time plays on it (a second one exits with status 2)\n"
           "  --input FILE       a scripted input timeline (format in docs/input-scripts.md)\n"
           "  --platform NAME    run as this platform (android, ios, ps4, xbox, switch, windows, mac, linux, "
           "editor)\n"
           "  --seed N           seed of the random numbers (default 1)\n"
           "  --log-level LEVEL  the lowest level printed: debug, info, warning, error or none (default\n"
           "                     info; debug adds the traces, such as the glowing mushrooms' charge\n"
           "                     once a second and the herds' census once a minute)\n"
           "  --window           play in a window with picture and sound; runs until the window closes\n"
           "                     or the game quits unless --frames or --seconds is given\n"
           "  --screenshot FILE  write the picture of a frame as a PNG (off screen without --window)\n"
           "  --screenshot-frame N  the frame to take (default: the last frame of the run)\n"
           "  --bake-navmesh SCENE  load only SCENE (a name or build index), write its navigation mesh\n"
           "                     beside it in the data folder and quit; needs --save-dir for the saves\n"
           "                     the scene makes (scripts/bake_navmesh.sh bakes every scene)\n"
           "  --cook-data        write the cooked form of the data folder's scenes and assets into its\n"
           "                     \"cooked\" folder and quit (scripts/cook_data.sh runs it)\n"
           "  --strict           exit with status 1 after a run whose input script had malformed lines\n"
           "                     or whose log had error lines\n"
           "  --flow FILE        play the flow FILE (data/flows/*.flow: stores, scripts, expected lines\n"
           "                     and keys) on a fresh save folder, report each unmet expectation as\n"
           "                     FILE:LINE and exit with status 1 when any is unmet; --save-dir names\n"
           "                     an empty or absent folder to keep (else a temporary one is used)\n"
           "  --report-types FILE  write each component type that woke in the run (with --flow: in any\n"
           "                     of its runs) to FILE, one name a line, sorted (docs/coverage.md)\n";
}

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    CommandLine cl;
    // Starts at 1 because argv[0] is the program's own name. An option given twice keeps its last
    // value, but errors from both stay in the list.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Fetches the option's value and moves i onto it, so the loop does not read it as an
        // option. The next argument is taken as it stands, even with a leading dash; that is how
        // "--frames -5" reaches the range check and gets its own message.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                cl.errors.push_back(std::string(arg) + " needs a value");
                return false;
            }
            // An empty value would read as an option not given: `--save-dir ""` would be the
            // player's own save folder.
            if (*argv[i + 1] == '\0') {
                cl.errors.push_back(std::string(arg) + " needs a value, not an empty one");
                // The empty argument is stepped over; otherwise the loop would report it a second
                // time as an unknown option.
                ++i;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so errors in later arguments are still collected.
            cl.help = true;
        } else if (arg == "--frames") {
            // value(v) comes first, so a missing value gives one error and is not parsed as well.
            // The sign is checked apart because an int accepts "-5", and negative numbers are kept
            // to mean that the option was not given.
            if (value(v) && (!ParseNumber(v, cl.frames) || cl.frames < 0))
                cl.errors.push_back("--frames needs a whole number >= 0, not '" + v + "'");
        } else if (arg == "--seconds") {
            // A comparison with nan never holds, so it would be accepted; inf would run for ever.
            if (value(v) && (!ParseNumber(v, cl.seconds) || !(cl.seconds >= 0 && cl.seconds <= kMaxSeconds)))
                cl.errors.push_back("--seconds needs a number from 0 to 1e7, not '" + v + "'");
        } else if (arg == "--seed") {
            // The seed is unsigned, so "-1" already fails in the parse and needs no range check.
            if (value(v) && !ParseNumber(v, cl.seed))
                cl.errors.push_back("--seed needs a whole number, not '" + v + "'");
        } else if (arg == "--data") {
            // The result can be ignored for plain text options: on failure the error is recorded
            // and the field keeps its earlier value.
            value(cl.dataDir);
        } else if (arg == "--save-dir") {
            value(cl.saveDir);
        } else if (arg == "--input") {
            value(cl.inputFile);
        } else if (arg == "--platform") {
            // The name is only stored; an unknown platform adds no error here, and the same goes
            // for the log level.
            value(cl.platform);
        } else if (arg == "--log-level") {
            value(cl.logLevel);
        } else if (arg == "--window") {
            cl.window = true;
        } else if (arg == "--screenshot") {
            value(cl.screenshotPath);
        } else if (arg == "--screenshot-frame") {
            if (value(v) && (!ParseNumber(v, cl.screenshotFrame) || cl.screenshotFrame < 1))
                cl.errors.push_back("--screenshot-frame needs a whole number >= 1, not '" + v + "'");
        } else if (arg == "--bake-navmesh") {
            value(cl.bakeScene);
        } else if (arg == "--cook-data") {
            cl.cookData = true;
        } else if (arg == "--flow") {
            value(cl.flowFile);
        } else if (arg == "--report-types") {
            value(cl.reportTypesPath);
        } else if (arg == "--strict") {
            cl.strict = true;
        } else {
            cl.errors.push_back("unknown option '" + std::string(arg) + "'");
        }
    }
    // A value above 0 shows that the option was given, since the default is -1. A frame of 0 was
    // already reported in the loop and gets no second error.
    if (cl.screenshotFrame > 0 && cl.screenshotPath.empty())
        cl.errors.push_back("--screenshot-frame " + std::to_string(cl.screenshotFrame) + " needs --screenshot FILE");
    if (!cl.bakeScene.empty() && cl.saveDir.empty())
        cl.errors.emplace_back("--bake-navmesh needs --save-dir DIR, a folder for the saves the scene makes");
    if (!cl.flowFile.empty()) {
        // A flow names its own scripts and times and plays headless.
        const bool alone = cl.frames < 0 && cl.seconds < 0 && cl.inputFile.empty() && !cl.window &&
                           cl.screenshotPath.empty() && cl.bakeScene.empty() && !cl.cookData;
        // One message covers all the clashes: "--flow a.flow --frames 10 --window" adds a single
        // error. Options outside the test, such as --save-dir, --seed, --strict and
        // --report-types, may go with a flow.
        if (!alone)
            cl.errors.emplace_back("--flow FILE plays its own scripts: it takes no --frames, --seconds, --input, "
                                   "--window, --screenshot, --bake-navmesh or --cook-data");
    }
    return cl;
}

} // namespace brisal
