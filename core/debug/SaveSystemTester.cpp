/*
 * Exercises the save system by hand, with a counter and a position as test data. Start loads both
 * from the store, Update changes them in memory, and only Fire1 writes them back. Fire3 replaces
 * the values in memory with the stored ones, so changes made since the last save are lost. The
 * load and save calls share the key constants, which keeps both sides on the same entries.
 */
#include "core/debug/SaveSystemTester.h"

#include "core/debug/LogRenderer.h"
#include "core/save/Serializer.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Format.h"

#include <fmt/format.h>

namespace brisal {

ENGINE_REGISTER_COMPONENT(SaveSystemTester)

int SaveSystemTester::clickCount = 0;

namespace {
constexpr const char* kClickCount = "clickCount";
constexpr const char* kCurrentPosition = "currentPosition";
constexpr const char* kCurrentTime = "currentTime";

void LogValue(const std::string& value) {
    LogRenderer::Log(fmt::format("[SaveSystemTester]: click count: {}", value));
}
} // namespace

std::string SaveSystemTester::VectorText(const engine::Vector3& v) {
    return fmt::format("({}, {}, {})", engine::FormatFixed(v.x, 1), engine::FormatFixed(v.y, 1),
                       engine::FormatFixed(v.z, 1));
}

void SaveSystemTester::Start() {
    // The static counter is overwritten here too, so counts not saved before a new start of this
    // component are dropped.
    clickCount = SerializerSystem::OnLoadInt(kClickCount);
    position = SerializerSystem::OnLoadVector3(kCurrentPosition);
    LogRenderer::Log(fmt::format("[SaveSystemTester]: Loaded clickCount: {}, position: {}", clickCount,
                                 VectorText(position)));
}

void SaveSystemTester::Update() {
    const float dt = engine::Time::deltaTime();
    // Moves one unit per second at full axis, whatever the frame rate: axis 0.5 with a frame of
    // 0.02 s adds 0.01.
    position += engine::Vector3(1.0f, 0.0f, 0.0f) * engine::Input::GetAxis("Horizontal") * dt +
                engine::Vector3(0.0f, 1.0f, 0.0f) * engine::Input::GetAxis("Vertical") * dt;

    if (engine::Input::GetButtonUp("Fire1")) {
        LogRenderer::Log("[SaveSystemTester]: Pressed Fire1");
        SerializerSystem::OnSave(kCurrentTime, engine::Time::realtimeSinceStartup());
        SerializerSystem::OnSave(kClickCount, clickCount);
        SerializerSystem::OnSave(kCurrentPosition, position);
    }
    // Tested after Fire1, so when both are released in one frame the save holds the count before
    // this increment.
    if (engine::Input::GetButtonUp("Fire2")) {
        LogRenderer::Log("[SaveSystemTester]: Pressed Fire2");
        ++clickCount; // saved with the next Fire1
    }
    if (engine::Input::GetButtonUp("Fire3")) {
        LogRenderer::Log("[SaveSystemTester]: Pressed Fire3");
        // The three values share one label, as the tester always printed them.
        LogValue(engine::FormatShortest(SerializerSystem::OnLoadFloat(kCurrentTime)));
        // With 3 saved and two Fire2 presses since, the count goes from 5 back to 3.
        clickCount = SerializerSystem::OnLoadInt(kClickCount);
        LogValue(std::to_string(clickCount));
        position = SerializerSystem::OnLoadVector3(kCurrentPosition);
        LogValue(VectorText(position));
    }
}

} // namespace brisal
