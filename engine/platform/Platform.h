#pragma once
// What the game runs on and the services it asks of the device: folders, URLs, quitting, memory and
// the screen's sleep time-out. Headless: nothing here opens a browser or ends the process.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The device families the game knows.
enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    PS4,
    XboxOne,
    Switch,
    WindowsPlayer,
    OSXPlayer,
    LinuxPlayer,
    WindowsEditor,
    OSXEditor,
    LinuxEditor
};

/// The enumerator's name, e.g. "IPhonePlayer".
std::string_view ToString(RuntimePlatform platform);
/// Reads an enumerator name or a short alias ("android", "ios", "ps4", "xbox", "switch", "windows",
/// "mac", "linux", "editor"), ignoring case; false (and `out` untouched) when the name is unknown.
bool ParsePlatform(std::string_view name, RuntimePlatform& out);

/// Process-wide platform state. Every member may be called from any thread.
class Platform {
public:
    /// Sleep time-out value: the screen never dims.
    static constexpr int kSleepNever = -1;
    /// Sleep time-out value: the device's own setting applies (the default).
    static constexpr int kSleepSystemSetting = -2;

    /// The platform the game believes it runs on; LinuxPlayer unless set.
    static RuntimePlatform platform();
    /// Pretends to run on `platform` (tests, or a command-line switch).
    static void SetPlatform(RuntimePlatform platform);
    /// Android or IPhonePlayer.
    static bool isMobilePlatform();
    /// PS4, XboxOne or Switch.
    static bool isConsolePlatform();
    /// One of the editor platforms.
    static bool isEditor();

    /// True for a development build (extra diagnostics); false unless set.
    static bool isDevelopmentBuild();
    /// Marks the build as a development build or not.
    static void SetDevelopmentBuild(bool development);

    /// The product's folder name under the user's data folder ("game" unless set).
    static std::string productName();
    /// Names the product; the executable sets it once at start.
    static void SetProductName(std::string name);

    /// Folder for saves and preferences: the override if set, else $XDG_DATA_HOME/<product>, else
    /// $HOME/.local/share/<product> (an unset, empty or relative XDG_DATA_HOME is ignored).
    static std::string persistentDataPath();
    /// Overrides persistentDataPath(); an empty path goes back to the default.
    static void SetPersistentDataPath(std::string path);

    /// The game's data folder ("data" unless set).
    static std::string dataPath();
    /// Sets the data folder.
    static void SetDataPath(std::string dataDir);
    /// dataPath() + "/StreamingAssets".
    static std::string streamingAssetsPath();

    /// Records `url` and logs it; nothing is opened.
    static void OpenURL(std::string_view url);
    /// Every URL passed to OpenURL, oldest first.
    static std::vector<std::string> openedUrls();

    /// Asks the main loop to end after the current frame.
    static void Quit();
    /// True once Quit has been called.
    static bool quitRequested();

    /// Installed memory in MB: the override if set, else MemTotal from /proc/meminfo, else 4096.
    static int systemMemorySize();
    /// Overrides systemMemorySize() so tests can stand for a small device; 0 or less clears it.
    static void SetSystemMemorySize(int megabytes);

    /// The screen's sleep time-out in seconds, or kSleepNever / kSleepSystemSetting.
    static int sleepTimeout();
    /// Sets the sleep time-out.
    static void SetSleepTimeout(int seconds);

    /// Puts every value above back to its default and forgets recorded URLs and a quit request.
    static void ResetForTests();
};

} // namespace engine
