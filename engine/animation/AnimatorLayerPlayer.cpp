/*
 * Plays one layer: moves its clock through a frame, follows transitions and appends notes of
 * states entered, states left and clip events passed. Run drives it all, after Reset has bound a
 * layer; a play request waits until the next Run. Within a frame, time is cut at exit points and
 * blend ends, so one call may cross several states and each gets its own share of the seconds.
 * current_ is the state that counts, and next_ is in use just while a blend runs. Clocks hold
 * unwrapped clip seconds, so a looping state's time keeps growing.
 */
#include "engine/animation/AnimatorLayerPlayer.h"

#include "engine/animation/ClipPlayback.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Steps land on exit points through sums of floats; this much short of a point counts as on it.
constexpr double kSlack = 1e-6;
} // namespace

// Keeps the pointer, so the layer must outlive its use here. Nothing is reported yet:
// entryPending_ leaves the default state's Enter to the next Run, where a play request can still
// replace it.
void AnimatorLayerPlayer::Reset(const AnimatorControllerLayer* layer, int layerIndex) {
    layer_ = layer;
    layerIndex_ = layerIndex;
    current_ = Clock{layer ? layer->defaultState : -1, 0, true};
    next_ = Clock{};
    transitioning_ = false;
    blendElapsed_ = blendDuration_ = 0;
    entryPending_ = current_.state >= 0;
    play_.reset();
    settled_ = SettledAt{};
}

// A later request replaces one still waiting. The state must be a valid index, since ApplyPlay
// uses it unchecked; a time that is not finite means no time was given.
void AnimatorLayerPlayer::RequestPlay(int state, float normalizedTime) {
    play_ = PlayRequest{state, normalizedTime};
}

// Passes since the start, not wrapped: 3 seconds into a 2 second clip is 1.5.
double AnimatorLayerPlayer::Normalized(const Clock& c) const {
    const AnimatorState* s = StateOf(c);
    return s ? c.time / s->passLength() : 0;
}

AnimatorStateInfo AnimatorLayerPlayer::Info(const Clock& c) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(c);
    if (!s)
        return info;
    info.name = s->name;
    info.fullPath = s->fullPath;
    info.normalizedTime = static_cast<float>(Normalized(c));
    info.speed = s->speed;
    // Real seconds of one pass: a 2 second clip at speed 2 or -2 takes 1. Speed 0 gives the
    // unscaled length to avoid dividing by zero.
    info.length = s->speed != 0 ? s->passLength() / std::abs(s->speed) : s->passLength();
    info.loop = s->loops();
    return info;
}

// Copies the clock's state as it is now, so an Exit has to be reported before that clock is
// overwritten.
void AnimatorLayerPlayer::Report(Note::Kind kind, const Clock& c, std::vector<Note>& notes) const {
    Note note;
    note.kind = kind;
    note.layer = layerIndex_;
    note.state = c.state;
    note.info = Info(c);
    notes.push_back(std::move(note));
}

void AnimatorLayerPlayer::Step(Clock& c, double seconds, std::vector<Note>& notes) {
    const AnimatorState* s = StateOf(c);
    double dt = s ? seconds * Rate(*s) : 0;
    // A clock that does not advance fires no events and keeps `fresh`, so the flag is still there
    // for the first step that moves.
    if (dt <= 0)
        return;
    double from = c.time;
    c.time += dt;
    if (s->clip && !s->clip->events().empty()) {
        std::vector<AnimationEvent> fired;
        CollectClipEvents(*s->clip, from, c.time, c.fresh, fired);
        for (AnimationEvent& e : fired) {
            Note note;
            note.kind = Note::Kind::Event;
            note.layer = layerIndex_;
            note.state = c.state;
            // Taken after the clock moved: all events of one step carry the time at its end, not
            // their own.
            note.info = Info(c);
            note.event = std::move(e);
            notes.push_back(std::move(note));
        }
    }
    c.fresh = false;
}

int AnimatorLayerPlayer::Destination(const AnimatorTransition& t) const {
    return t.to == AnimatorTransition::kExit ? layer_->defaultState : t.to;
}

// Looks at conditions, not at time. The first test stops an any-state transition from restarting
// its own destination over and over while its conditions hold.
bool AnimatorLayerPlayer::Eligible(const AnimatorTransition& t, const AnimatorParameters& parameters) const {
    if (t.from == AnimatorTransition::kAnyState && !t.canTransitionToSelf && Destination(t) == current_.state)
        return false;
    return parameters.Holds(t);
}

// Slack counts in passes: with exitTime 1, a normalized time of 0.9999995 is accepted.
bool AnimatorLayerPlayer::ExitReachedNow(const AnimatorTransition& t) const {
    const AnimatorState* s = StateOf(current_);
    // A looping state offers a fraction below 1 once per pass, when the pass crosses it (NextExit).
    if (s->loops() && t.exitTime < 1)
        return false;
    return Normalized(current_) >= t.exitTime - kSlack;
}

// Gives the first transition that can start at this instant, any-state ones first, each list in
// data order, or -1.
int AnimatorLayerPlayer::FindReady(const AnimatorParameters& parameters) {
    bool anyEligible = false;
    auto ready = [&](int index) {
        const AnimatorTransition& t = layer_->transitions[static_cast<size_t>(index)];
        if (!Eligible(t, parameters))
            return false;
        anyEligible = true;
        return !t.hasExitTime || ExitReachedNow(t);
    };
    for (int index : layer_->anyStateTransitions)
        if (ready(index))
            return index;
    for (int index : layer_->stateTransitions[static_cast<size_t>(current_.state)])
        if (ready(index))
            return index;
    // If conditions rule out every candidate, passing time alone cannot change that. The parameter
    // revision and state are noted so that Run can skip the search; one merely waiting for its
    // exit time prevents this.
    if (!anyEligible)
        settled_ = SettledAt{parameters.revision(), current_.state, true};
    return -1;
}

// Finds the transition whose exit point comes soonest and puts the real seconds until then in
// `wait`, which has meaning only when the result is not -1.
int AnimatorLayerPlayer::NextExit(const AnimatorParameters& parameters, double& wait) const {
    const AnimatorState* s = StateOf(current_);
    double rate = Rate(*s);
    if (rate <= 0)
        return -1;
    double norm = Normalized(current_);
    int best = -1;
    wait = std::numeric_limits<double>::infinity();
    auto consider = [&](int index) {
        const AnimatorTransition& t = layer_->transitions[static_cast<size_t>(index)];
        if (!t.hasExitTime || !Eligible(t, parameters))
            return;
        double point = t.exitTime;
        // At 2.3 passes with exitTime 0.75: floor(1.55) + 1 + 0.75 = 2.75. Exactly at 2.75 it
        // gives 3.75, so a crossing just used is not offered again.
        if (s->loops() && t.exitTime < 1)
            point = std::floor(norm - t.exitTime) + 1 + t.exitTime; // the next pass's crossing
        if (point <= norm)
            return;
        // Turns passes into real seconds: 0.45 of a pass of a 2 second clip at rate 1.5 is 0.9 /
        // 1.5 = 0.6.
        double seconds = (point - norm) * s->passLength() / rate;
        // The strict comparison lets the earlier candidate win a tie, the same priority as in
        // FindReady.
        if (seconds < wait) {
            wait = seconds;
            best = index;
        }
    };
    for (int index : layer_->anyStateTransitions)
        consider(index);
    for (int index : layer_->stateTransitions[static_cast<size_t>(current_.state)])
        consider(index);
    return best;
}

void AnimatorLayerPlayer::Begin(int transition, AnimatorParameters& parameters, std::vector<Note>& notes) {
    const AnimatorTransition& t = layer_->transitions[static_cast<size_t>(transition)];
    parameters.ConsumeTriggers(t);
    int dest = Destination(t);
    // The offset is in passes and the clock in seconds: 0.25 into a 2 second clip starts at 0.5.
    Clock entered{dest, t.offset * layer_->states[static_cast<size_t>(dest)].passLength(), true};
    if (t.duration <= 0) {
        Report(Note::Kind::Exit, current_, notes);
        current_ = entered;
        Report(Note::Kind::Enter, current_, notes);
        return;
    }
    // In a blend the new state's Enter comes now and the old state's Exit when the blend ends, the
    // reverse of the cut above.
    next_ = entered;
    Report(Note::Kind::Enter, next_, notes);
    transitioning_ = true;
    blendElapsed_ = 0;
    blendDuration_ = t.duration;
}

void AnimatorLayerPlayer::ApplyPlay(std::vector<Note>& notes) {
    PlayRequest request = *play_;
    play_.reset();
    bool fromStart = !std::isfinite(request.normalizedTime);
    if (fromStart && request.state == current_.state)
        return; // already playing: Play without a time does not restart it
    Clock target{request.state,
                 (fromStart ? 0.0 : request.normalizedTime) *
                     layer_->states[static_cast<size_t>(request.state)].passLength(),
                 true};
    if (entryPending_) {
        current_ = target; // the default state's entry was never reported; report this one instead
        return;
    }
    // The blend's destination has already reported Enter, so it needs an Exit of its own before
    // both states are abandoned.
    if (transitioning_) {
        Report(Note::Kind::Exit, next_, notes);
        transitioning_ = false;
        next_ = Clock{};
    }
    Report(Note::Kind::Exit, current_, notes);
    current_ = target;
    Report(Note::Kind::Enter, current_, notes);
}

// False means the transition limit was reached and the rest of the frame's time was not played.
bool AnimatorLayerPlayer::Run(double seconds, AnimatorParameters& parameters, std::vector<Note>& notes) {
    if (!layer_ || current_.state < 0)
        return true;
    // Comes before the pending entry, so a request made before the first Run enters its state
    // without the default one being reported.
    if (play_)
        ApplyPlay(notes);
    if (entryPending_) {
        entryPending_ = false;
        Report(Note::Kind::Enter, current_, notes);
    }
    double remaining = std::max(0.0, seconds);
    int transitions = 0;
    while (true) {
        // No transitions are looked for during a blend. When it ends, the loop goes on with the
        // time left over.
        if (transitioning_) {
            double step = std::min(remaining, blendDuration_ - blendElapsed_);
            if (step > 0) {
                Step(current_, step, notes);
                Step(next_, step, notes);
                blendElapsed_ += step;
                remaining -= step;
            }
            if (blendElapsed_ < blendDuration_ - kSlack)
                return true; // the frame's time ran out inside the blend
            Report(Note::Kind::Exit, current_, notes);
            current_ = next_;
            next_ = Clock{};
            transitioning_ = false;
            continue;
        }
        // Cuts between states whose conditions keep holding use up no time, so without this limit
        // the loop might not end.
        if (transitions >= kMaxTransitionsPerStep)
            return false;
        if (Settled(parameters)) {
            Step(current_, remaining, notes); // nothing can be ready: the clock only runs on
            return true;
        }
        if (int ready = FindReady(parameters); ready >= 0) {
            Begin(ready, parameters, notes);
            ++transitions;
            continue;
        }
        // Placed after FindReady so that a frame of zero seconds can still start a transition that
        // is ready.
        if (remaining <= 0)
            return true;
        double wait = 0;
        int exit = NextExit(parameters, wait);
        if (exit >= 0 && wait <= remaining) {
            // Begins the transition directly instead of asking FindReady again: for a looping
            // state with exitTime below 1, ExitReachedNow says no even on the exact point.
            Step(current_, wait, notes);
            remaining -= wait;
            Begin(exit, parameters, notes);
            ++transitions;
            continue;
        }
        Step(current_, remaining, notes);
        return true;
    }
}

} // namespace engine
