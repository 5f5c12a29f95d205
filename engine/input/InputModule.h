#pragma once
// The input layer of one engine: owns the frame's input state and changes it at the input poll
// (step 1 of the frame) from queued changes, in the order they were queued. Changes come from the
// `--input` script (handed over by the app, or played here) and from tests. A press queued for a
// frame reads as down in that frame only.

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class InputModule : public EngineModule {
public:
    /// Created by the engine with its other services.
    explicit InputModule(Engine& engine);

    /// The input layer of the current engine.
    static InputModule& Current();

    /// This frame's input.
    const InputState& State() const { return state_; }
    InputState& State() { return state_; }

    /// Queues a scripted event for the next poll; a malformed one is logged (with its line) and dropped.
    void Queue(const InputEvent& e);
    /// Queues any change of the state for the next poll.
    void Queue(std::function<void(InputState&)> change);
    /// Plays a whole script: its events are taken at the poll of the frame (or time) they name.
    void PlayScript(InputScript script);
    /// A played script asked to quit.
    bool quitRequested() const { return quit_; }

    // Feeding from tests (applied at the next poll).
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void SetMousePosition(Vector2 position);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void ScrollWheel(float delta);
    /// Holds a named axis at `value` on top of its keys and device.
    void SetAxis(std::string axis, float value);
    void SetTouch(int fingerId, TouchPhase phase, Vector2 position);
    void SetStick(bool left, Vector2 value);
    void SetTrigger(bool left, float value);
    void SetDPad(Vector2 value);
    /// Connects a controller of that name.
    void SetDeviceName(std::string name);

    /// Step 1: ends last frame's presses, then applies what is due.
    void PollInput() override;
    /// Polls now unless this frame was polled already (for services that read input at the poll).
    void EnsurePolled();

private:
    Engine& engine_;
    InputState state_;
    std::vector<std::function<void(InputState&)>> queue_;
    std::optional<InputScript> script_;
    int polledFrame_ = -1;
    bool quit_ = false;
};

} // namespace engine
