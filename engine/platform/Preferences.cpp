#include "engine/platform/Preferences.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <variant>

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct PreferencesState {
    std::mutex mutex;
    bool loaded = false;
    std::map<std::string, Value, std::less<>> values;
};

PreferencesState& State() {
    static PreferencesState state;
    return state;
}

// json stores floats as doubles; going through the float's shortest text keeps the file readable
// ("0.1", not "0.10000000149011612") and still reads back as the same float.
double FloatForJson(float value) {
    std::string text = fmt::format("{}", value);
    double result = value;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

void MoveAside(const std::filesystem::path& path, const std::string& reason) {
    std::filesystem::path broken = path;
    broken += ".broken";
    Status moved = Files::Rename(path, broken);
    if (moved.ok())
        Log::Error("Preferences: '{}' is broken ({}); moved it to '{}' and starting with no preferences",
                   path.string(), reason, broken.string());
    else
        Log::Error("Preferences: '{}' is broken ({}); could not move it to '{}' ({}); starting with no "
                   "preferences",
                   path.string(), reason, broken.string(), moved.error().message);
}

// Text from the file as a log line shows it: a hand-edited file may hold a huge key, value or
// unterminated string, and one line of the log must stay one readable line.
std::string Clip(std::string text, size_t most = 80) {
    if (text.size() > most)
        text = text.substr(0, most) + "...";
    return text;
}

// An array or object is named, not written out: dumping one nested deep enough would recurse
// past the stack.
std::string Shown(const nlohmann::json& item) {
    if (item.is_structured())
        return fmt::format("an {}", item.type_name());
    return Clip(item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void ReadEntries(const nlohmann::json& object, const std::filesystem::path& path,
                 std::map<std::string, Value, std::less<>>& values) {
    for (const auto& [key, item] : object.items()) {
        if (item.is_number_integer()) {
            // Unsigned values above the int range compare correctly through the double.
            double number = item.get<double>();
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                values[key] = item.get<int>();
                continue;
            }
        } else if (item.is_number_float()) {
            // A double beyond the float range has no float to become; the key keeps its default.
            double number = item.get<double>();
            if (std::abs(number) <= std::numeric_limits<float>::max()) {
                values[key] = static_cast<float>(number);
                continue;
            }
        } else if (item.is_string()) {
            values[key] = item.get<std::string>();
            continue;
        }
        Log::Warning(
            "Preferences: '{}': key '{}' holds {}, which is not an int, a float or a text in range; ignored",
            path.string(), Clip(key), Shown(item));
    }
}

void LoadLocked(PreferencesState& state) {
    state.values.clear();
    state.loaded = true;
    std::filesystem::path path = Preferences::FilePath();
    // Only a regular file of at most the bound: a pipe or a device left in its place would block
    // the read or never end; the next save replaces it.
    Result<std::string> text = Files::ReadRegularFile(path, Preferences::kMaxFileBytes);
    if (!text.ok()) {
        if (text.error().kind != FileErrorKind::NotFound)
            Log::Error("Preferences: {}; starting with no preferences", text.error().message);
        return;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.value());
    } catch (const nlohmann::json::exception& error) {
        // Not only syntax: a number beyond a double ("1e999") is an out-of-range error.
        MoveAside(path, Clip(error.what(), 200));
        return;
    }
    if (!document.is_object()) {
        MoveAside(path, fmt::format("expected a JSON object, found {}", document.type_name()));
        return;
    }
    ReadEntries(document, path, state.values);
}

// Runs `action` on the values under the lock, reading the file first if nothing has read it yet.
template <class Action>
auto WithValues(Action action) {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.loaded)
        LoadLocked(state);
    return action(state.values);
}

template <class T>
void Set(std::string_view key, T value) {
    WithValues([&](auto& values) {
        auto it = values.find(key);
        if (it == values.end())
            values.emplace(std::string(key), std::move(value));
        else
            it->second = std::move(value);
    });
}

} // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    return WithValues([&](auto& values) {
        auto it = values.find(key);
        if (it == values.end())
            return defaultValue;
        const int* value = std::get_if<int>(&it->second);
        return value ? *value : defaultValue;
    });
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return WithValues([&](auto& values) {
        auto it = values.find(key);
        if (it == values.end())
            return defaultValue;
        if (const float* value = std::get_if<float>(&it->second))
            return *value;
        if (const int* value = std::get_if<int>(&it->second))
            return static_cast<float>(*value); // a hand-edited "1" for 1.0
        return defaultValue;
    });
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return WithValues([&](auto& values) {
        auto it = values.find(key);
        if (it == values.end())
            return std::string(defaultValue);
        const std::string* value = std::get_if<std::string>(&it->second);
        return value ? *value : std::string(defaultValue);
    });
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    return WithValues([&](auto& values) { return values.find(key) != values.end(); });
}

void Preferences::DeleteKey(std::string_view key) {
    WithValues([&](auto& values) {
        auto it = values.find(key);
        if (it != values.end())
            values.erase(it);
    });
}

void Preferences::DeleteAll() {
    WithValues([](auto& values) { values.clear(); });
}

Status Preferences::Save() {
    // Read first if needed: saving before any use must not wipe the preferences on disk.
    nlohmann::json document = WithValues([](auto& values) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            if (const float* number = std::get_if<float>(&value))
                object[key] = FloatForJson(*number);
            else
                std::visit([&object, &name = key](const auto& v) { object[name] = v; }, value);
        }
        return object;
    });
    std::filesystem::path path = FilePath();
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    Status status = Files::CreateDirectory(path.parent_path());
    if (status.ok())
        // A text set from code may hold bytes that are not UTF-8; they are written as U+FFFD rather
        // than failing the whole save. The temporary file is made afresh: a pipe left at its name
        // would hold the save for good, and a link there would be written through.
        status = Files::WriteFreshFile(
            temporary, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
            Flush::ToDisk);
    if (status.ok())
        status = Files::Rename(temporary, path);
    if (!status.ok())
        Log::Error("Preferences: could not save '{}': {}", path.string(), status.error().message);
    return status;
}

void Preferences::Load() {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
}

std::filesystem::path Preferences::FilePath() {
    return std::filesystem::path(Platform::persistentDataPath()) / "prefs.json";
}

void Preferences::ResetForTests() {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    state.values.clear();
    state.loaded = false;
}

} // namespace engine
