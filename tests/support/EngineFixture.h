#pragma once
// A fresh engine per test, with the log captured.

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace brisal::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine({}); }
    void TearDown() override { engine_.reset(); }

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
