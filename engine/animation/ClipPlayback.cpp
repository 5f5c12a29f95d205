#include "engine/animation/ClipPlayback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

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
        add([&](double t) { return t <= end && (t > from || (fromStart && t == 0)); });
        return;
    }
    if (to - from >= length) {
        add([&](double t) { return t <= length; });
        return;
    }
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
    // Index loop over a snapshot size: handlers may add components.
    const auto& components = target.Components();
    size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyRequested())
            continue;
        const Handler* handler = c->GetType().FindHandler(event.functionName);
        if (!handler)
            continue;
        Value arg;
        if (handler->takesArgument) {
            std::string_view type = handler->parameterType;
            if (type == "string")
                arg = Value(event.stringParameter);
            else if (type == "float")
                arg = Value(event.floatParameter);
            else if (type == "int" || type == "enum" || type == "bool")
                arg = Value(event.intParameter);
        }
        if (!handler->call(*c, arg))
            Log::Error(fmt::format(
                "Animation event {} on '{}' ({}): a handler taking {} cannot be called from "
                "an animation event",
                event.functionName.Str(), target.name(), c->GetType().Name(), handler->parameterType));
    }
}

} // namespace engine
