#pragma once
// Shared pieces of the animator tests: controllers from JSON text, a state behaviour that records
// what it is told, and a receiver of clip events.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace animtest {

/// Every "enter:State" and "exit:State" told to Recorder behaviours, in order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& state, int) override {
        Journal().push_back("enter:" + state.name.Str());
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& state, int) override {
        Journal().push_back("exit:" + state.name.Str());
    }
};

/// Answers the clip events the tests use and records them as "Method(argument)".
class EventReceiver : public engine::Behaviour {
    ENGINE_COMPONENT(EventReceiver, engine::Behaviour)
public:
    std::vector<std::string> calls;
    static void Reflect(engine::TypeBuilder<EventReceiver>& t) {
        t.Handler("OnPlaySFX", &EventReceiver::OnPlaySFX);
        t.Handler("OnFlap", &EventReceiver::OnFlap);
        t.Handler("OnStep", &EventReceiver::OnStep);
        t.Handler("OnCount", &EventReceiver::OnCount);
    }
    void OnPlaySFX(std::string name) { calls.push_back("OnPlaySFX(" + name + ")"); }
    void OnFlap(float speed) { calls.push_back("OnFlap(" + std::to_string(speed).substr(0, 3) + ")"); }
    void OnStep() { calls.push_back("OnStep"); }
    void OnCount(int n) { calls.push_back("OnCount(" + std::to_string(n) + ")"); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

/// A controller read from JSON text; its states may name the Recorder behaviour.
inline std::shared_ptr<engine::AnimatorController> Controller(const std::string& text) {
    engine::StateMachineBehaviour::RegisterType<Recorder>("Recorder");
    std::string error;
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(text), "test", error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

/// An object named `name` with an animator playing `controller`.
inline engine::Animator* MakeAnimator(const std::shared_ptr<engine::AnimatorController>& controller,
                                      const std::string& name = "Machine") {
    engine::GameObject* g = engine::GameObject::Create(name);
    auto* animator = g->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    return animator;
}

/// The name of the clip layer 0 plays, or "" when none plays.
inline std::string ClipName(const engine::Animator& animator) {
    auto clips = animator.GetCurrentAnimatorClipInfo(0);
    return clips.empty() ? std::string() : clips.front().clip->name();
}

} // namespace animtest
