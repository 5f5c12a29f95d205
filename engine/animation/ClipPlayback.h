#pragma once
// Time bookkeeping of a clip being played, shared by the animator and the legacy clip player:
// where in the clip a playback time falls, which events a step of playback passes, and the call
// of an event's handler on the animated object.

#include "engine/animation/AnimationClip.h"

#include <vector>

namespace engine {

class GameObject;

/// Seconds into the clip after `seconds` of playback: wrapped when it loops, held at its end otherwise.
double ClipPosition(const AnimationClip& clip, double seconds);

/// Appends the events passed by playback moving from `from` to `to` seconds (from <= to): those after
/// `from` up to and including `to`, and those at 0 too when `fromStart` (the first step of a play).
/// A step that covers a whole pass of a looping clip or more fires each event once, so a very fast
/// animator does bounded work per frame.
void CollectClipEvents(const AnimationClip& clip, double from, double to, bool fromStart,
                       std::vector<AnimationEvent>& out);

/// Calls the event's method on every component of `target` that has a handler of that name, passing
/// the parameter of the handler's type (string, float, int or bool); nothing happens when none answers
/// or the object is inactive.
void SendAnimationEvent(GameObject& target, const AnimationEvent& event);

} // namespace engine
