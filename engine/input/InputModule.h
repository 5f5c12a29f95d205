#pragma once
// The input layer of one engine: owns the frame's input state and changes it at the input poll
// (step 1 of the frame) from queued changes, in the order they were queued. Changes come from the
// `--input` script (handed over by the app, or played here) and from tests. A press queued for a
// frame reads as down in that frame only.

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class InputModule : public EngineModule {
public:
    /// Created by the engine with its other services.
    explicit InputModule(Engine& engine);
    ~InputModule() override;
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    /// The input layer of the current engine; without one, a fault of the caller, thrown as
    /// std::logic_error. Inline: game code reads input dozens of times a frame, and each read
    /// starts here; the layer found last is kept with its engine, and forgotten when any goes.
    static InputModule& Current() {
        Engine* engine = Engine::TryCurrent();
        const Found& found = found_;
        if (engine && found.engine == engine && found.ends == ends_.load(std::memory_order_acquire))
            return *found.module;
        return Find();
    }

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
    static InputModule& Find();
    // The layer this thread found last, for its engine, while no layer has ended since: an
    // engine made where an ended one stood must not be given the ended one's layer.
    struct Found {
        Engine* engine;
        InputModule* module;
        std::uint64_t ends;
    };
    static inline thread_local Found found_{};         // zeros: no engine
    static inline std::atomic<std::uint64_t> ends_{0}; // layers destroyed so far, by any thread

    Engine& engine_;
    InputState state_;
    std::vector<std::function<void(InputState&)>> queue_;
    std::optional<InputScript> script_;
    int polledFrame_ = -1;
    bool quit_ = false;
};

} // namespace engine
