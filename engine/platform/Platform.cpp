/*
 * Keeps one process-wide set of platform settings and answers questions from it, falling back on
 * the environment for the save folder and on /proc/meminfo for the memory size. The static methods
 * reach the shared state through State(): a mutex guards the plain values, while the quit flag is
 * atomic and stands outside it. Getters return copies, so a later setter cannot change what a
 * caller holds. The mutex is not recursive, so a method that builds on another public getter calls
 * it without holding the lock.
 */
#include "engine/platform/Platform.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <span>
#include <sstream>

namespace engine {

namespace {

struct PlatformName {
    std::string_view name;
    RuntimePlatform platform;
};

// A platform without an entry here would print as "Unknown", since ToString does not look at the
// aliases.
constexpr PlatformName kNames[] = {
    {"Android", RuntimePlatform::Android},
    {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
    {"PS4", RuntimePlatform::PS4},
    {"XboxOne", RuntimePlatform::XboxOne},
    {"Switch", RuntimePlatform::Switch},
    {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
    {"OSXPlayer", RuntimePlatform::OSXPlayer},
    {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
    {"WindowsEditor", RuntimePlatform::WindowsEditor},
    {"OSXEditor", RuntimePlatform::OSXEditor},
    {"LinuxEditor", RuntimePlatform::LinuxEditor},
};

// "editor" means the editor of the desktop we build on.
constexpr PlatformName kAliases[] = {
    {"android", RuntimePlatform::Android},
    {"ios", RuntimePlatform::IPhonePlayer},
    {"ps4", RuntimePlatform::PS4},
    {"xbox", RuntimePlatform::XboxOne},
    {"switch", RuntimePlatform::Switch},
    {"windows", RuntimePlatform::WindowsPlayer},
    {"mac", RuntimePlatform::OSXPlayer},
    {"linux", RuntimePlatform::LinuxPlayer},
    {"editor", RuntimePlatform::LinuxEditor},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, by arithmetic and not by locale: 'P' becomes 'p', while other bytes
        // must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

constexpr std::string_view kDefaultDataPath = "data";

// Kept apart from the mutex and the atomic flag, which cannot be copied, so that ResetForTests can
// restore the defaults by assigning a fresh object.
struct PlatformValues {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool developmentBuild = false;
    std::string productName{"game"};
    std::string persistentDataPathOverride;
    std::string dataPath{kDefaultDataPath};
    std::vector<std::string> openedUrls;
    // 0 means no override; SetSystemMemorySize turns negative sizes into 0 as well.
    int memoryOverrideMb = 0;
    int sleepTimeout = Platform::kSleepSystemSetting;
};

struct PlatformState {
    std::mutex mutex;
    PlatformValues values;
    std::atomic<bool> quitRequested{false}; // read by the main loop every frame, so no lock
};

PlatformState& State() {
    // Built on first use, which the language makes thread-safe, so a caller that runs during
    // static initialisation finds it ready too.
    static PlatformState state;
    return state;
}

std::string DefaultPersistentDataPath(const std::string& product) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG spec says a relative value is invalid and must be ignored.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return (std::filesystem::path(xdg) / product).string();
    const char* home = std::getenv("HOME");
    // With HOME unset or empty and the product "game", the result is /tmp/.local/share/game.
    std::filesystem::path base = home && *home ? home : "/tmp";
    return (base / ".local" / "share" / product).string();
}

int ReadMemTotalMb() {
    // If the file cannot be opened, the first getline fails, the loop is skipped and the fixed
    // fallback is returned.
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        long long kilobytes = 0;
        // The line "MemTotal: 16384000 kB" splits into the key, colon included, and the number;
        // 16384000 / 1024 gives 16000 MB.
        if (fields >> key >> kilobytes && key == "MemTotal:" && kilobytes > 0)
            return static_cast<int>(kilobytes / 1024);
    }
    return 4096;
}

} // namespace

std::string_view ToString(RuntimePlatform platform) {
    for (const auto& entry : kNames)
        if (entry.platform == platform)
            return entry.name;
    return "Unknown";
}

bool ParsePlatform(std::string_view name, RuntimePlatform& out) {
    using Table = std::span<const PlatformName>;
    // The two arrays differ in length and so in type; viewing both as spans lets one loop search
    // them, full names first.
    for (Table table : {Table(kNames), Table(kAliases)}) {
        for (const auto& entry : table) {
            if (EqualsIgnoringCase(entry.name, name)) {
                out = entry.platform;
                return true;
            }
        }
    }
    return false;
}

RuntimePlatform Platform::platform() {
    std::lock_guard lock(State().mutex);
    return State().values.platform;
}

void Platform::SetPlatform(RuntimePlatform value) {
    std::lock_guard lock(State().mutex);
    State().values.platform = value;
}

bool Platform::isMobilePlatform() {
    // One copy is compared with both names, so a SetPlatform on another thread cannot change the
    // answer halfway through.
    RuntimePlatform current = platform();
    return current == RuntimePlatform::Android || current == RuntimePlatform::IPhonePlayer;
}

bool Platform::isConsolePlatform() {
    RuntimePlatform current = platform();
    return current == RuntimePlatform::PS4 || current == RuntimePlatform::XboxOne ||
           current == RuntimePlatform::Switch;
}

bool Platform::isEditor() {
    RuntimePlatform current = platform();
    return current == RuntimePlatform::WindowsEditor || current == RuntimePlatform::OSXEditor ||
           current == RuntimePlatform::LinuxEditor;
}

bool Platform::isDevelopmentBuild() {
    std::lock_guard lock(State().mutex);
    return State().values.developmentBuild;
}

void Platform::SetDevelopmentBuild(bool development) {
    std::lock_guard lock(State().mutex);
    State().values.developmentBuild = development;
}

std::string Platform::productName() {
    std::lock_guard lock(State().mutex);
    return State().values.productName;
}

void Platform::SetProductName(std::string name) {
    std::lock_guard lock(State().mutex);
    State().values.productName = std::move(name);
}

std::string Platform::persistentDataPath() {
    std::string product;
    {
        std::lock_guard lock(State().mutex);
        if (!State().values.persistentDataPathOverride.empty())
            return State().values.persistentDataPathOverride;
        product = State().values.productName;
    }
    // The name was copied under the lock; the environment is read and the path built after its
    // release.
    return DefaultPersistentDataPath(product);
}

void Platform::SetPersistentDataPath(std::string path) {
    std::lock_guard lock(State().mutex);
    State().values.persistentDataPathOverride = std::move(path);
}

std::string Platform::dataPath() {
    std::lock_guard lock(State().mutex);
    return State().values.dataPath;
}

void Platform::SetDataPath(std::string dataDir) {
    std::lock_guard lock(State().mutex);
    State().values.dataPath = std::move(dataDir);
}

std::string Platform::streamingAssetsPath() {
    // The join adds a slash only where one is missing: "data" and "data/" both give
    // "data/StreamingAssets".
    return (std::filesystem::path(dataPath()) / "StreamingAssets").string();
}

void Platform::OpenURL(std::string_view url) {
    {
        std::lock_guard lock(State().mutex);
        // Stores a string of its own, since the text behind the view may not outlive the call.
        State().values.openedUrls.emplace_back(url);
    }
    // Logged after the lock is released, so other threads do not wait on the log for platform
    // values.
    Log::Info("Platform: OpenURL {} (recorded, not opened)", url);
}

std::vector<std::string> Platform::openedUrls() {
    std::lock_guard lock(State().mutex);
    return State().values.openedUrls;
}

void Platform::Quit() {
    State().quitRequested = true;
    Log::Info("Platform: quit requested");
}

bool Platform::quitRequested() {
    return State().quitRequested.load();
}

int Platform::systemMemorySize() {
    {
        std::lock_guard lock(State().mutex);
        if (State().values.memoryOverrideMb > 0)
            return State().values.memoryOverrideMb;
    }
    // Measured by the first call that finds no override, then kept for the life of the process;
    // ResetForTests clears the override but not this value.
    static const int measured = ReadMemTotalMb();
    return measured;
}

void Platform::SetSystemMemorySize(int megabytes) {
    std::lock_guard lock(State().mutex);
    State().values.memoryOverrideMb = megabytes > 0 ? megabytes : 0;
}

int Platform::sleepTimeout() {
    std::lock_guard lock(State().mutex);
    return State().values.sleepTimeout;
}

void Platform::SetSleepTimeout(int seconds) {
    std::lock_guard lock(State().mutex);
    State().values.sleepTimeout = seconds;
}

void Platform::ResetForTests() {
    {
        std::lock_guard lock(State().mutex);
        State().values = PlatformValues{};
    }
    // The flag lies outside the values just replaced, so it needs its own reset.
    State().quitRequested = false;
}

} // namespace engine
