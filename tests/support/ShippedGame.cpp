/*
 * Plays the shipped game inside a test and searches what it logged. The stores go to disk first;
 * StartProgram then points the engine at that folder and makes a new engine, StartScript loads the
 * script and scene 0, and StepScript feeds and runs one frame at a time. Programs started in the
 * same test share one log capture, so runStart_ marks where the current one begins, and the counts
 * and checks start from it.
 */
#include "tests/support/ShippedGame.h"

#include "app/Flow.h"
#include "core/save/SerializerAPI.h"

#include "engine/input/InputModule.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <fstream>

namespace brisal::test {

// Existing files are overwritten whole. Empty settings write nothing, so a settings store already
// in the folder stays as it is.
void ShippedGameTest::WriteStores(std::string_view progress, std::string_view settings) {
    std::filesystem::create_directories(temp_ / "Serializer");
    std::ofstream(temp_ / "Serializer" / "Profile") << progress;
    if (!settings.empty()) {
        std::filesystem::create_directories(temp_ / "SerializerSystem");
        std::ofstream(temp_ / "SerializerSystem" / "Profile") << settings;
    }
}

namespace {
std::string StoreOfFirstRun(const std::string& name, SaveFileType store) {
    const Flow flow = Flow::Load(DataFolder() + "/flows/" + name + ".flow");
    // ADD_FAILURE marks the test failed without leaving it, so the caller carries on with an empty
    // store text.
    if (!flow.Errors().empty()) {
        ADD_FAILURE() << flow.Errors().front();
        return {};
    }
    return flow.Runs().front().storeText[static_cast<int>(store)];
}
} // namespace

std::string ShippedGameTest::ProgressOf(const std::string& name) {
    return StoreOfFirstRun(name, SaveFileType::GAME);
}

std::string ShippedGameTest::SettingsOf(const std::string& name) {
    return StoreOfFirstRun(name, SaveFileType::SETTINGS);
}

void ShippedGameTest::EndProgram() {
    // As a quit does: its stores written, every process-wide service let go.
    engine_.reset();
    SerializerAPI::ShutdownAll();
    engine::Engine::ResetProcessState();
}

void ShippedGameTest::StartProgram() {
    EndProgram();
    // Set after EndProgram, whose reset of the process state covers the platform services, and
    // before the engine is made.
    engine::Platform::SetPersistentDataPath(temp_.Path().string());
    engine::EngineConfig config;
    config.dataPath = "data";
    MakeEngine(config);
    script_.reset();
    // Taken once the engine exists, so lines logged while it was being built fall outside the run.
    runStart_ = log_.Lines().size();
}

bool ShippedGameTest::StartScript(const std::string& name) {
    const std::filesystem::path path(name);
    script_ = engine::InputScript::Load(path.is_absolute() ? name : DataFolder() + "/scripts/" + name);
    auto first = engine::SceneManager::LoadSceneAsync(0);
    if (!first)
        return false;
    first->immediate = true;
    return true;
}

bool ShippedGameTest::StepScript() {
    engine::InputModule& input = engine::InputModule::Current();
    if (script_) {
        // The frame count is still that of the last frame, hence the + 1: with 41 frames done,
        // this takes the events due in frame 42.
        for (const engine::InputEvent& e :
             script_->TakeDue(Eng().Clock().frameCount + 1, Eng().Clock().unscaledTime)) {
            // Quitting returns before the step, so the frame is not run and events after the quit
            // in the same batch are not queued.
            if (e.device == "quit")
                return true;
            input.Queue(e);
        }
    }
    Eng().Step();
    return false;
}

size_t ShippedGameTest::Find(std::string_view needle, size_t from) const {
    const auto lines = log_.Lines();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].text.find(needle) != std::string::npos)
            return i;
    return lines.size();
}

int ShippedGameTest::Count(std::string_view needle) const {
    int n = 0;
    const auto lines = log_.Lines();
    for (size_t i = runStart_; i < lines.size(); ++i)
        n += lines[i].text.find(needle) != std::string::npos;
    return n;
}

// Each search starts on the line that matched the step before, not after it, so one line can
// satisfy two neighbouring steps.
void ShippedGameTest::ExpectInOrder(const std::vector<std::string>& steps) const {
    const size_t end = log_.Lines().size();
    size_t at = runStart_;
    for (const std::string& step : steps) {
        at = Find(step, at);
        ASSERT_LT(at, end) << "missing, or out of order: " << step;
    }
}

int ShippedGameTest::ErrorsOfRun() const {
    int n = 0;
    const auto lines = log_.Lines();
    for (size_t i = runStart_; i < lines.size(); ++i)
        n += lines[i].level == engine::LogLevel::Error;
    return n;
}

void ShippedGameTest::ExpectNoErrorsOrWarnings() const {
    const auto lines = log_.Lines();
    for (size_t i = runStart_; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].level != engine::LogLevel::Error && lines[i].level != engine::LogLevel::Warning)
            << lines[i].text;
}

} // namespace brisal::test
