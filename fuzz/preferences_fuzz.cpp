// libFuzzer target for the preferences reader: any file reads without a crash, as either no
// preferences (with one error) or the values it holds; whatever was read saves and reads back
// the same.

#include "app/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using Seen = std::variant<std::monostate, int, float, std::string>;

void Fail(const char* what, const std::string& key = {}) {
    std::fprintf(stderr, "preferences: %s %s\n", what, key.c_str());
    std::abort();
}

// What the store gives for `key`, told apart by asking with two different defaults.
Seen Read(const std::string& key) {
    using engine::Preferences;
    if (!Preferences::HasKey(key))
        return {};
    if (Preferences::GetInt(key, 1) == Preferences::GetInt(key, 2))
        return Preferences::GetInt(key);
    if (Preferences::GetString(key, "a") == Preferences::GetString(key, "b"))
        return Preferences::GetString(key);
    return Preferences::GetFloat(key);
}

std::filesystem::path g_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brisal::RegisterGameTypes();
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    // Memory-backed when there is one: every input is a file write and a save.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/brisal-prefs-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail("mkdtemp failed");
    g_folder = pattern;
    engine::Platform::SetPersistentDataPath(g_folder.string());
    // The folder goes when the run ends (libFuzzer leaves through exit).
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Preferences;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::filesystem::path path = Preferences::FilePath();
    std::error_code ignored;
    std::filesystem::remove(path.string() + ".broken", ignored);
    if (!engine::Files::WriteAllText(path, text).ok())
        Fail("cannot write the file");

    engine::LogCapture log;
    Preferences::Load();
    if (log.Count(engine::LogLevel::Error) > 1)
        Fail("more than one error for one file");

    // The keys the file names, as far as it is JSON at all.
    std::vector<std::string> keys;
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_object())
        for (const auto& [key, item] : document.items())
            keys.push_back(key);
    if (log.Count(engine::LogLevel::Error) == 1)
        for (const std::string& key : keys)
            if (Preferences::HasKey(key))
                Fail("a broken file left a value", key);

    std::vector<Seen> before;
    for (const std::string& key : keys)
        before.push_back(Read(key));
    if (!Preferences::Save().ok())
        Fail("save failed");
    Preferences::Load();
    if (log.Count(engine::LogLevel::Error) > 1)
        Fail("a saved file does not read back");
    for (size_t i = 0; i < keys.size(); ++i) {
        Seen after = Read(keys[i]);
        bool same = before[i] == after;
        if (!same)
            if (const float* a = std::get_if<float>(&before[i]))
                if (const float* b = std::get_if<float>(&after))
                    same = *a == *b || (*a != *a && *b != *b);
        if (!same)
            Fail("a value changed through save and load", keys[i]);
    }
    Preferences::DeleteAll();
    return 0;
}
