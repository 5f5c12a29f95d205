#pragma once
// A small store of player preferences (int, float or text by key), kept in memory and saved as
// prefs.json in the persistent-data folder.

#include "engine/platform/Files.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Process-wide preferences. The file is read on first use (or by Load) and written only by Save.
/// Each key holds one type; a getter asked for another type gives its default (an int is read as a
/// float, though). Every member may be called from any thread.
class Preferences {
public:
    /// The largest preferences file read; a larger one, or one that is no regular file, is one
    /// error and no preferences.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

    /// The int under `key`, or `defaultValue`.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an int under `key`, replacing any value.
    static void SetInt(std::string_view key, int value);
    /// The float (or int) under `key`, or `defaultValue`.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// Stores a float under `key`, replacing any value. NaN and infinities are not kept by Save.
    static void SetFloat(std::string_view key, float value);
    /// The text under `key`, or `defaultValue`.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// Stores a text under `key`, replacing any value.
    static void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes `key`.
    static void DeleteKey(std::string_view key);
    /// Removes every key (the file keeps them until the next Save).
    static void DeleteAll();

    /// Writes every value to FilePath() (through a temporary file, so a crash leaves the old file).
    /// Failures are logged and returned.
    static Status Save();
    /// Drops the values in memory and reads FilePath() again. A missing file gives no values; a file
    /// that is not a JSON object is moved aside to "prefs.json.broken" with one logged error.
    static void Load();
    /// persistent-data folder / "prefs.json", as the persistent-data folder is now.
    static std::filesystem::path FilePath();

    /// Forgets the values in memory without saving; the next use reads the file again.
    static void ResetForTests();
};

} // namespace engine
