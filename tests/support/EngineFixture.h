#pragma once
// A fresh engine per test, with the log captured and the whole-process state (platform services,
// preferences, the game's stores) reset before and after.

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace brisal::test {

class EngineTest : public ::testing::Test {
protected:
    // Reset before any fixture's own SetUp sets a path or a store up, and again once the engine
    // is gone, while the fixture's folders still exist for writers being stopped.
    EngineTest() { engine::Engine::ResetProcessState(); }
    void SetUp() override { MakeEngine({}); }
    void TearDown() override {
        engine_.reset();
        engine::Engine::ResetProcessState();
    }

    /// Replaces the engine (for tests that need their own data folder or seed).
    void MakeEngine(engine::EngineConfig config) {
        engine_.reset();
        if (config.dataPath == "data")
            config.dataPath = brisal::test::DataFolder();
        engine_ = std::make_unique<engine::Engine>(config);
    }
    engine::Engine& Eng() { return *engine_; }
    void Frames(int n) { engine_->RunFrames(n); }

    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace brisal::test
