#pragma once
// An animation clip: a name, a length, whether it loops, its events and its curves. Most clips only
// tell which clip plays, how far it is, and which methods it calls on the way; those that move
// things (a train along its track, a lift's platform) carry curves that the animator samples at its
// time every frame (ClipCurve.h).
//
// Data: {"kind": "AnimationClip", "length": 1.5, "loop": false,
//        "events": [{"time": 0.1, "function": "OnPlaySFX", "stringParameter": "Peck",
//                    "floatParameter": 0, "intParameter": 0}],
//        "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1.5, 4]]}]}
// Only "length" is required; an event needs "time" and "function". Controllers can also describe
// clips inline with the same keys plus "name" (see AnimatorController.h).

#include "engine/animation/ClipCurve.h"
#include "engine/assets/Asset.h"
#include "engine/core/Name.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A method called by name on the animated object when playback passes `time`.
struct AnimationEvent {
    /// Seconds from the start of the clip.
    float time = 0;
    /// The handler called on every component of the animator's object.
    Name functionName;
    /// Passed to a handler that takes a string.
    std::string stringParameter;
    /// Passed to a handler that takes a float.
    float floatParameter = 0;
    /// Passed to a handler that takes an int, an enum or a bool.
    int intParameter = 0;
};

class AnimationClip : public Asset {
public:
    /// "AnimationClip".
    const char* Kind() const override { return "AnimationClip"; }

    /// A clip made in code.
    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);
    /// Reads the clip format above; null with `error` naming the field when it is malformed.
    static std::shared_ptr<AnimationClip> FromJson(const DataValue& data, std::string& error);

    /// Seconds of one pass.
    float length() const { return length_; }
    /// Sets the length (negative lengths become 0).
    void SetLength(float seconds) { length_ = seconds > 0 ? seconds : 0; }
    /// True when playback starts over at the end instead of holding the last frame.
    bool isLooping() const { return loop_; }
    /// Makes the clip loop or hold its end.
    void SetLooping(bool loop) { loop_ = loop; }

    /// The events in time order (events of equal time in the order they were added).
    const std::vector<AnimationEvent>& events() const { return events_; }
    /// Adds an event; every animator and clip player playing this clip fires it from now on.
    void AddEvent(AnimationEvent event);
    /// True when an event lies at exactly `time` (whatever it calls).
    bool HasEventAt(float time) const;

    /// The curves, in data order.
    const std::vector<ClipCurve>& curves() const { return curves_; }
    /// Adds a curve; animators playing this clip drive it from their next step.
    void AddCurve(ClipCurve curve) { curves_.push_back(std::move(curve)); }

    /// The events as read, dropping those added since (game code adds events to shared clips).
    bool RestoreAsRead() override;

private:
    float length_ = 0;
    bool loop_ = false;
    std::vector<AnimationEvent> events_;
    // A read clip keeps its read events aside at the first event added after the read, so that
    // RestoreAsRead can put them back; clips made in code and clips never added to copy nothing.
    bool read_ = false;
    bool eventsAdded_ = false;
    std::vector<AnimationEvent> readEvents_;
    std::vector<ClipCurve> curves_;
};

/// Makes "AnimationClip" records loadable; from RegisterEngineTypes.
void RegisterAnimationClipAssets();

} // namespace engine
