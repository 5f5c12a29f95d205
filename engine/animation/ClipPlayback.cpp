/*
 * Maps running playback time to a place in a clip, picks out the events a step passes, and
 * delivers an event to the handlers on an object. Times come in unwrapped, so pass boundaries can
 * be told from them.
 */
#include "engine/animation/ClipPlayback.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

namespace engine {

double ClipPosition(const AnimationClip& clip, double seconds) {
    double length = clip.length();
    if (seconds <= 0 || length <= 0)
        return 0;
    if (!clip.isLooping())
        return seconds < length ? seconds : length;
    // With length 2, 5 seconds gives 1, and exactly 2 gives 0.
    return std::fmod(seconds, length);
}

void CollectClipEvents(const AnimationClip& clip, double from, double to, bool fromStart,
                       std::vector<AnimationEvent>& out) {
    const auto& events = clip.events();
    if (events.empty() || to < from)
        return;
    double length = clip.length();
    auto add = [&](auto keep) {
        for (const AnimationEvent& e : events)
            if (keep(static_cast<double>(e.time)))
                out.push_back(e);
    };
    if (!clip.isLooping() || length <= 0) {
        double end = length > 0 ? std::min(to, length) : 0;
        // Leaving out `from` keeps an event on the border of two steps from firing twice; one at 0
        // therefore needs `fromStart`.
        add([&](double t) { return t <= end && (t > from || (fromStart && t == 0)); });
        return;
    }
    // Must precede the wrapped comparison, which assumes at most one pass boundary is crossed.
    if (to - from >= length) {
        add([&](double t) { return t <= length; });
        return;
    }
    // With length 2, a step from 1.5 to 2.5 gives a = 1.5 and b = 0.5 in different passes, so
    // events after 1.5 and those up to 0.5 fire.
    double a = std::fmod(from, length);
    double b = std::fmod(to, length);
    bool samePass = std::floor(from / length) == std::floor(to / length);
    if (samePass)
        add([&](double t) { return (t > a || (fromStart && t == 0)) && t <= b; });
    else
        add([&](double t) { return (t > a && t <= length) || t <= b; });
}

void SendAnimationEvent(GameObject& target, const AnimationEvent& event) {
    if (!target.activeInHierarchy())
        return;
    // Delivered as a message is: components a handler adds are not reached, ones it destroys are
    // passed by, and the object stays in place until the delivery ends.
    target.ForEachReceiver(event.functionName, [&](Component& c, const Handler& handler) {
        // Stays empty for handler kinds not listed below.
        Value arg;
        switch (handler.kind) {
        case ParamKind::String:
            arg = Value(event.stringParameter);
            break;
        case ParamKind::Float:
            arg = Value(event.floatParameter);
            break;
        case ParamKind::Int:
        case ParamKind::Enum:
        // Enum and bool handlers are fed from the event's int.
        case ParamKind::Bool:
            arg = Value(event.intParameter);
            break;
        default:
            break;
        }
        if (!handler.Call(c, arg))
            c.LogError("animation event {}: a handler taking {} cannot be called from an animation event",
                       event.functionName.Str(), handler.ParameterType());
    });
}

} // namespace engine
