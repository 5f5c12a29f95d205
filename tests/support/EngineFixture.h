#pragma once
// A fresh engine per test, with the log captured and the whole-process state (platform services,
// preferences, the game's stores) reset before and after.

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace brisal::test {

class EngineTest : public ::testing::Test {
protected:
    // Reset before any fixture's own SetUp sets a path or a store up, and again once the engine
    // is gone, while the fixture's folders still exist for writers being stopped.
    EngineTest() {
        engine::Engine::ResetProcessState();
        // A test that saves without choosing a folder writes into its own, never the home folder
        // (tests run side by side would read each other's stores). The variable survives the
        // process-state resets that fixtures make later.
        ::setenv("XDG_DATA_HOME", home_.Path().c_str(), 1);
    }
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

    TempFolder home_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace brisal::test
