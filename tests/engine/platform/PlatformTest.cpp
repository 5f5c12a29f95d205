/*
 * Checks the parsing of platform names and the settings that Platform answers from: the platform
 * and its families, the data folders, opened addresses and the development, quit, sleep and memory
 * values. Those settings are static and shared by the whole process, so the tests that touch them
 * use a fixture that resets them on both sides. The folder for saved data also depends on
 * environment variables, which a scoped guard sets and puts back. The parsing tests change no
 * shared state and need no fixture.
 */
#include "engine/platform/Platform.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or unsets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // Copies the old value into a string before changing anything, since the pointer from getenv
    // may no longer be valid after setenv. A null value removes the variable instead of setting
    // it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is removed again rather than left behind with some value.
    // Guards on one name may follow each other or nest, as each puts back what it found.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after a later guard had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    // Holds no value when the variable was unset, which keeps that case apart from one set to an
    // empty text.
    std::optional<std::string> old_;
};

// The reset before a test drops what earlier code in the process left behind; the one after it
// keeps this test's settings from reaching other suites.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::ResetForTests(); }
    void TearDown() override { Platform::ResetForTests(); }
};

TEST(ParsePlatform, AcceptsNamesAndAliasesInAnyCase) {
    // Holds the platforms' full names and short aliases in mixed case. Some aliases choose one
    // platform of several: "EDITOR" gives the Linux editor and "Mac" the OSX player.
    const std::pair<const char*, RuntimePlatform> cases[] = {
        {"Android", RuntimePlatform::Android},
        {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
        {"iphoneplayer", RuntimePlatform::IPhonePlayer},
        {"PS4", RuntimePlatform::PS4},
        {"XBOXONE", RuntimePlatform::XboxOne},
        {"Switch", RuntimePlatform::Switch},
        {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
        {"OSXPlayer", RuntimePlatform::OSXPlayer},
        {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
        {"WindowsEditor", RuntimePlatform::WindowsEditor},
        {"osxeditor", RuntimePlatform::OSXEditor},
        {"LinuxEditor", RuntimePlatform::LinuxEditor},
        {"android", RuntimePlatform::Android},
        {"iOS", RuntimePlatform::IPhonePlayer},
        {"ps4", RuntimePlatform::PS4},
        {"Xbox", RuntimePlatform::XboxOne},
        {"switch", RuntimePlatform::Switch},
        {"windows", RuntimePlatform::WindowsPlayer},
        {"Mac", RuntimePlatform::OSXPlayer},
        {"linux", RuntimePlatform::LinuxPlayer},
        {"EDITOR", RuntimePlatform::LinuxEditor},
    };
    for (auto [name, expected] : cases) {
        RuntimePlatform parsed = RuntimePlatform::Android;
        ASSERT_TRUE(ParsePlatform(name, parsed)) << name;
        EXPECT_EQ(parsed, expected) << name;
    }
    // Names must match as a whole: "linux " fails on its trailing space and "xboxone2" on its
    // extra digit. A refused name must also leave the output argument as it was, here Switch.
    for (const char* bad : {"", "pc", "linux ", "xboxone2"}) {
        RuntimePlatform untouched = RuntimePlatform::Switch;
        EXPECT_FALSE(ParsePlatform(bad, untouched)) << bad;
        EXPECT_EQ(untouched, RuntimePlatform::Switch);
    }
}

TEST(ParsePlatform, ReadsBackEveryName) {
    // Relies on the platforms being numbered without gaps from 0 and on LinuxEditor being the
    // last; one added after it is not covered until this bound moves.
    for (int i = 0; i <= static_cast<int>(RuntimePlatform::LinuxEditor); ++i) {
        auto platform = static_cast<RuntimePlatform>(i);
        // Starts as the platform numbered 0, so for i = 0 the comparison below would hold anyway
        // and only the ASSERT on the result tells.
        RuntimePlatform parsed{};
        ASSERT_TRUE(ParsePlatform(ToString(platform), parsed)) << ToString(platform);
        EXPECT_EQ(parsed, platform);
    }
}

TEST_F(PlatformTest, FamiliesFollowThePlatform) {
    // No row sets more than one flag, and the three desktop players set none, so code cannot take
    // "neither mobile nor console" to mean the editor.
    struct Case {
        RuntimePlatform platform;
        bool mobile, console, editor;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, true, false, false},
        {RuntimePlatform::IPhonePlayer, true, false, false},
        {RuntimePlatform::PS4, false, true, false},
        {RuntimePlatform::XboxOne, false, true, false},
        {RuntimePlatform::Switch, false, true, false},
        {RuntimePlatform::WindowsPlayer, false, false, false},
        {RuntimePlatform::OSXPlayer, false, false, false},
        {RuntimePlatform::LinuxPlayer, false, false, false},
        {RuntimePlatform::WindowsEditor, false, false, true},
        {RuntimePlatform::OSXEditor, false, false, true},
        {RuntimePlatform::LinuxEditor, false, false, true},
    };
    // Checked before the loop sets anything: the fixture's reset leaves the Linux player as the
    // default.
    EXPECT_EQ(Platform::platform(), RuntimePlatform::LinuxPlayer);
    for (const auto& c : cases) {
        Platform::SetPlatform(c.platform);
        EXPECT_EQ(Platform::platform(), c.platform);
        EXPECT_EQ(Platform::isMobilePlatform(), c.mobile) << ToString(c.platform);
        EXPECT_EQ(Platform::isConsolePlatform(), c.console) << ToString(c.platform);
        EXPECT_EQ(Platform::isEditor(), c.editor) << ToString(c.platform);
    }
}

TEST_F(PlatformTest, PersistentDataPathFollowsXdgDataHome) {
    // Stays in force for the whole test, while the inner guards change only XDG_DATA_HOME and give
    // it up at the end of their blocks.
    ScopedEnv home("HOME", "/home/tester");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        // Until a product name is set the last folder is "game"; afterwards it is the given name,
        // as in /srv/xdg/sample.
        EXPECT_EQ(Platform::persistentDataPath(), "/srv/xdg/game");
    }
    Platform::SetProductName("sample");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        EXPECT_EQ(Platform::persistentDataPath(), "/srv/xdg/sample");
    }
    // Unset, empty and relative values all fall back to the home folder.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/share"}) {
        ScopedEnv xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(Platform::persistentDataPath(), "/home/tester/.local/share/sample")
            << (value ? value : "unset");
    }
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
    // A path set by hand wins over the environment. Once it is given up, the path is worked out
    // again from the variable and the product name, so it returns to /srv/xdg/sample.
    Platform::SetPersistentDataPath("/tmp/override");
    EXPECT_EQ(Platform::persistentDataPath(), "/tmp/override");
    Platform::SetPersistentDataPath("");
    EXPECT_EQ(Platform::persistentDataPath(), "/srv/xdg/sample");
}

TEST_F(PlatformTest, StreamingAssetsLiveInTheDataFolder) {
    EXPECT_EQ(Platform::streamingAssetsPath(), "data/StreamingAssets");
    Platform::SetDataPath("/opt/sample/data");
    EXPECT_EQ(Platform::dataPath(), "/opt/sample/data");
    // Derived from the data path at each call, so moving the data folder moves this one with it.
    EXPECT_EQ(Platform::streamingAssetsPath(), "/opt/sample/data/StreamingAssets");
}

TEST_F(PlatformTest, OpenUrlIsRecordedAndLogged) {
    LogCapture log;
    Platform::OpenURL("https://example.org/credits");
    Platform::OpenURL("mailto:team@example.org");
    // The addresses are kept in the order of the calls.
    EXPECT_EQ(Platform::openedUrls(),
              (std::vector<std::string>{"https://example.org/credits", "mailto:team@example.org"}));
    EXPECT_EQ(log.Count(LogLevel::Info, "https://example.org/credits"), 1);
}

// Gives each setting a value that differs from its default and reads some back first, so a setter
// that did nothing cannot pass for a working reset. A setting newly added to Platform belongs in
// both halves.
TEST_F(PlatformTest, ResetPutsEverythingBack) {
    Platform::SetPlatform(RuntimePlatform::Switch);
    Platform::SetDevelopmentBuild(true);
    Platform::SetPersistentDataPath("/x");
    Platform::SetDataPath("/y");
    Platform::OpenURL("https://example.org");
    Platform::Quit();
    Platform::SetSleepTimeout(Platform::kSleepNever);
    Platform::SetSystemMemorySize(512);
    EXPECT_TRUE(Platform::isDevelopmentBuild());
    EXPECT_TRUE(Platform::quitRequested());
    EXPECT_EQ(Platform::sleepTimeout(), Platform::kSleepNever);
    EXPECT_EQ(Platform::systemMemorySize(), 512);

    Platform::ResetForTests();
    EXPECT_EQ(Platform::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Platform::isDevelopmentBuild());
    // The default depends on the environment of the machine running the test, so only the loss of
    // the override can be checked.
    EXPECT_NE(Platform::persistentDataPath(), "/x");
    EXPECT_EQ(Platform::dataPath(), "data");
    EXPECT_TRUE(Platform::openedUrls().empty());
    EXPECT_FALSE(Platform::quitRequested());
    EXPECT_EQ(Platform::sleepTimeout(), Platform::kSleepSystemSetting);
    // No exact default is expected here, only that the 512 is gone and the size is positive.
    EXPECT_NE(Platform::systemMemorySize(), 512);
    EXPECT_GT(Platform::systemMemorySize(), 0);
}

} // namespace
} // namespace engine
