/*
 * Collects input changes in a queue and applies them to the engine's input state once per frame.
 * Scripted events and the feeding methods such as PressKey all end up as functions in queue_, and
 * PollInput runs them in order between the state's BeginFrame and EndPoll. Nothing queued is
 * visible to readers before that poll.
 */
#include "engine/input/InputModule.h"

#include "engine/base/Log.h"
#include "engine/input/InputEventApplier.h"

#include <memory>
#include <stdexcept>

namespace engine {

InputModule::InputModule(Engine& engine) : engine_(engine) {}

InputModule::~InputModule() {
    // Outdates the layer each thread has remembered: one found when the count was 0 no longer
    // matches once it is 1, so Current looks it up again.
    ends_.fetch_add(1, std::memory_order_release);
}

InputModule& InputModule::Find() {
    // Read before the lookup. If a layer ends meanwhile, the remembered count is already old and
    // the next call searches again; read afterwards, it could vouch for a layer that is gone.
    const std::uint64_t ends = ends_.load(std::memory_order_acquire);
    auto* module = Engine::Current().GetModule<InputModule>();
    if (!module)
        throw std::logic_error("the engine has no input module");
    found_ = {&Engine::Current(), module, ends};
    return *module;
}

void InputModule::Queue(const InputEvent& e) {
    std::string why;
    if (e.device == "quit") {
        // Takes effect at once, without waiting for a poll.
        quit_ = true;
        return;
    }
    // Checking now lets the error name the event's line, and the later run inside the poll can
    // ignore its result.
    if (!InputEventApplier::Apply(e, nullptr, why)) {
        Log::Error("Input event{}: {}; skipped",
                   e.line > 0 ? " of line " + std::to_string(e.line) : std::string(), why);
        return;
    }
    // The event is copied because the caller's may be gone by the time of the poll.
    queue_.push_back([e](InputState& s) {
        std::string unused;
        InputEventApplier::Apply(e, &s, unused);
    });
}

void InputModule::Queue(std::function<void(InputState&)> change) {
    queue_.push_back(std::move(change));
}

void InputModule::PlayScript(InputScript script) {
    // Replaces a script that is still playing, along with its remaining events; changes already in
    // the queue stay.
    script_ = std::move(script);
}

void InputModule::PressKey(KeyCode key) {
    Queue([key](InputState& s) { s.SetKey(key, true); });
}
void InputModule::ReleaseKey(KeyCode key) {
    Queue([key](InputState& s) { s.SetKey(key, false); });
}
void InputModule::SetMousePosition(Vector2 position) {
    Queue([position](InputState& s) { s.SetMousePosition(position); });
}
void InputModule::PressMouseButton(int button) {
    PressKey(MouseButtonKey(button));
}
void InputModule::ReleaseMouseButton(int button) {
    ReleaseKey(MouseButtonKey(button));
}
void InputModule::ScrollWheel(float delta) {
    Queue([delta](InputState& s) { s.AddScroll(Vector2(0, delta)); });
}
void InputModule::SetAxis(std::string axis, float value) {
    Queue([axis = std::move(axis), value](InputState& s) { s.SetAxisOverride(axis, value); });
}
void InputModule::SetTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Queue([=](InputState& s) { s.SetTouch(fingerId, phase, position); });
}
void InputModule::SetStick(bool left, Vector2 value) {
    Queue([=](InputState& s) {
        (left ? s.Device().LeftStick : s.Device().RightStick).Set(value);
        s.Device().attached = true;
    });
}
void InputModule::SetTrigger(bool left, float value) {
    // Clamped here because a trigger's Set does not clamp: 1.5 is stored as 1. Stick and pad
    // values are clamped by their own Set.
    Queue([=](InputState& s) {
        (left ? s.Device().LeftTrigger : s.Device().RightTrigger).Set(value < 0 ? 0 : value > 1 ? 1 : value);
        s.Device().attached = true;
    });
}
void InputModule::SetDPad(Vector2 value) {
    Queue([=](InputState& s) {
        s.Device().DPad.Set(value);
        s.Device().attached = true;
    });
}
void InputModule::SetDeviceName(std::string name) {
    Queue([name = std::move(name)](InputState& s) {
        s.Device().name = name;
        s.Device().attached = true;
    });
}

void InputModule::PollInput() {
    const TimeState& clock = engine_.Clock();
    // A second poll in one frame would make this frame's presses count as the previous frame's, so
    // whichever of PollInput and EnsurePolled comes later does nothing.
    if (polledFrame_ == clock.frameCount)
        return;
    // Noted before the changes run, so a change that asks for a poll returns at once instead of
    // starting another one.
    polledFrame_ = clock.frameCount;
    // Has to come before the changes, which would otherwise be taken for last frame's state.
    // Script events join the queue behind changes already waiting, and time events are measured
    // against the frame's start: at time 2.0 with a step of 0.5, one for 1.5s is due and one for
    // 1.8s waits.
    state_.BeginFrame();
    // As the app hands events over: frame events in their frame, time events in the first frame
    // after the clock has reached their time.
    if (script_)
        for (const InputEvent& e :
             script_->TakeDue(clock.frameCount, clock.unscaledTime - clock.unscaledDeltaTime))
            Queue(e);
    // A change may queue another; take the list first so those wait for the next frame.
    auto due = std::move(queue_);
    // A moved-from vector has no promised content, so it is emptied before changes can add to it.
    queue_.clear();
    for (auto& change : due)
        change(state_);
    // Runs after all due changes, with the unscaled frame time, so slowing or pausing game time
    // does not alter the step it is given.
    state_.EndPoll(static_cast<float>(clock.unscaledDeltaTime));
}

void InputModule::EnsurePolled() {
    PollInput();
}

} // namespace engine
