// The brisal command line parser.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using brisal::CommandLine;

namespace {

// Builds an argument vector from string literals, hands it to the parser as main would, and
// compares the fields or the error list of the result. The helper puts a program name first, so
// the options under test start at index 1. The table of bad options builds its vector itself,
// because its rows hold vectors and the helper takes an initializer list.
CommandLine Parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"brisal"};
    argv.insert(argv.end(), args.begin(), args.end());
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, DefaultsWithoutOptions) {
    CommandLine cl = Parse({});
    EXPECT_FALSE(cl.help);
    // The error table below refuses -1 as a typed value, so this default cannot be mistaken for a
    // given count.
    EXPECT_EQ(cl.frames, -1);
    EXPECT_LT(cl.seconds, 0);
    EXPECT_EQ(cl.seed, 1u);
    EXPECT_EQ(cl.logLevel, "info");
    EXPECT_TRUE(cl.errors.empty());
}

TEST(CommandLineTest, ReadsEveryOption) {
    // The values differ from the defaults (5 against -1, 42 against 1), so an option that was
    // dropped would show.
    CommandLine cl = Parse({"--frames", "5", "--seconds", "2.5", "--data", "d", "--save-dir", "s", "--input",
                            "i.txt", "--platform", "linux", "--seed", "42", "--log-level", "warning", "-h"});
    EXPECT_TRUE(cl.errors.empty());
    EXPECT_TRUE(cl.help);
    EXPECT_EQ(cl.frames, 5);
    EXPECT_DOUBLE_EQ(cl.seconds, 2.5);
    EXPECT_EQ(cl.dataDir, "d");
    EXPECT_EQ(cl.saveDir, "s");
    EXPECT_EQ(cl.inputFile, "i.txt");
    EXPECT_EQ(cl.platform, "linux");
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_EQ(cl.logLevel, "warning");
    EXPECT_FALSE(cl.strict);
    EXPECT_TRUE(Parse({"--strict"}).strict);
    // A flow is refused together with --seconds or --input, so it gets a command line of its own.
    EXPECT_EQ(Parse({"--flow", "f.flow", "--save-dir", "s"}).flowFile, "f.flow");
    EXPECT_EQ(Parse({"--flow", "f.flow", "--report-types", "r.types"}).reportTypesPath, "r.types");
}

TEST(CommandLineTest, BadOptionsAreErrorsNamingThem) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The '-1' row shows that the word after --frames is taken as its value, dash or not.
    const Case cases[] = {
        {{"--frames", "many"}, "'many'"},
        {{"--frames", "-1"}, "'-1'"},
        {{"--frames", "3x"}, "'3x'"},
        {{"--seconds", "soon"}, "'soon'"},
        {{"--seed", "-4"}, "'-4'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--bogus"}, "'--bogus'"},
        {{"frames"}, "'frames'"},
        {{"--data"}, "--data needs a value"},
        {{"--flow", "f.flow", "--seconds", "3"}, "plays its own scripts"},
        {{"--flow", "f.flow", "--input", "i.txt"}, "plays its own scripts"},
        // An empty name would read as the option not given (the player's own saves); a time that
        // is no number, or endless, would never end the run.
        {{"--save-dir", ""}, "--save-dir needs a value, not an empty one"},
        {{"--data", ""}, "--data needs a value, not an empty one"},
        {{"--report-types", ""}, "--report-types needs a value, not an empty one"},
        {{"--input", "", "--frames", "3"}, "--input needs a value, not an empty one"},
        {{"--seconds", "nan"}, "'nan'"},
        {{"--seconds", "inf"}, "'inf'"},
        {{"--seconds", "1e8"}, "'1e8'"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"brisal"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CommandLine cl = CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
        // Exactly one error means that a bad option does not upset its neighbours: after the empty
        // --input, "--frames 3" still parses. The assertion also guards errors[0] below.
        ASSERT_EQ(cl.errors.size(), 1u) << c.args.front();
        EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << cl.errors[0];
    }
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    std::string usage = CommandLine::Usage();
    // A plain substring search, so the short form -h is not covered.
    for (const char* option : {"--help", "--frames", "--seconds", "--data", "--save-dir", "--input",
                               "--platform", "--seed", "--log-level", "--strict", "--flow",
                               "--report-types"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

} // namespace
